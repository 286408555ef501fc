#pragma once
// The first-flight tutorial: a sequence of pages over the flight screen,
// faded in and out as a whole. The HUD shows it and listens to its events.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class TutorialManager : public Component {
 public:
  Event<> OnTutorialStarted;
  Event<> OnTutorialCompleted;

  void Show();
  void Hide();
  /// The continue button of page `index`.
  void OnContinue(int index);
  /// Skips to the end: raises OnTutorialCompleted.
  void TutorialCompleted();
};

}  // namespace wh
