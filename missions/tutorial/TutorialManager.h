#pragma once
// The first-flight tutorial: a sequence of pages over the flight screen,
// faded in and out as a whole. The HUD shows it and listens to its events.
//
// The overlay's CanvasGroup fades over _animationDuration seconds of real
// time (the tutorial may be shown while the game is paused). A fade asked for
// while another runs turns it around from the opacity it has reached, so the
// last request always wins: finishing the pages during the fade-in still
// fades the overlay out. Once a fade ends, the overlay takes touches and is
// interactive exactly when it is shown.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <vector>

namespace wh {

class CanvasGroup;
class TutorialInfo;

class TutorialManager : public Component {
 public:
  CanvasGroup* _canvasGroup = nullptr;  ///< the overlay's opacity and input
  float _animationDuration = 1.0f;      ///< s of real time per fade
  std::vector<TutorialInfo*> _infos;    ///< the pages in order
  bool _isAnimating = false;
  float _progress = 0.0f;  ///< 0..1 of the running fade

  Event<> OnTutorialStarted;
  Event<> OnTutorialCompleted;

  void Show();
  void Hide();
  /// The continue button of page `index`.
  void OnContinue(int index);
  /// Skips to the end: raises OnTutorialCompleted.
  void TutorialCompleted();

  /// True once the overlay is (or is fading towards) shown.
  bool Showing() const { return showing_; }

  void awake() override;
  void onDestroy() override;
  void update() override;

 private:
  void fade(bool showing);
  void finishFade();
  bool showing_ = false;
  float counter_ = 0.0f;  ///< s into the running fade
  struct Listened {
    TutorialInfo* page;
    std::uint64_t handler;
  };
  std::vector<Listened> buttons_;
};

}  // namespace wh
