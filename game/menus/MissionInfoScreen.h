#pragma once
// The mission's information screen before a flight and its result screen
// after one. Shown (its node switched on, or Show), it makes its mission the
// current one (GameManager.CurrentMission and CurrentMissionInfo) and fills
// the picture, title, description, the three objectives with their prizes
// (plain decimal), the total prize and the stars, a star's "empty" node shown
// while it is not earned; so a result screen shown after the stars were
// unlocked shows the stars earned. Without `_missionInfo` it shows the current
// mission.
//
// A mission of an aircraft not yet bought shows `_buyButton` instead of
// `_playButton`, and the play buttons refuse it too (PlayMissionButton).
//
// AddMoneyEffect counts `_totalPrize` up from 0 in 1 s of real time (the game
// is paused under a result screen), ease-out quadratic, showing whole numbers
// (halves to the even neighbour), with a coin clink at most every 0.1 s. Show
// the screen first: on a node that is switched off the count ends at once.
#include "engine/core/Component.h"
#include "engine/ui/Tween.h"

#include <string>

namespace wh {

class Node;
class Text;
class Image;
class AudioSource;
class MissionInfo;

class MissionInfoScreen : public Component {
 public:
  MissionInfo* _missionInfo = nullptr;  ///< the description shown
  Image* _image = nullptr;
  Text* _title = nullptr;
  Text* _description = nullptr;
  Text* _objective1 = nullptr;
  Text* _objective2 = nullptr;
  Text* _objective3 = nullptr;
  Text* _objective1Prize = nullptr;
  Text* _objective2Prize = nullptr;
  Text* _objective3Prize = nullptr;
  Text* _totalPrize = nullptr;
  Node* _star1Empty = nullptr;
  Node* _star2Empty = nullptr;
  Node* _star3Empty = nullptr;
  Node* _playButton = nullptr;  ///< shown for a mission of a bought aircraft
  Node* _buyButton = nullptr;   ///< shown instead for one not yet bought (may be empty)

  // Count-up state.
  Tween tweener;           ///< the running count-up
  float total = 0;         ///< gold, the value shown
  float soundDelay = 0;    ///< s of real time since the last coin clink
  AudioSource* audioSource = nullptr;
  std::string cointSound;  ///< the coin clip, content-relative

  /// Counts the shown gold up to `amount`.
  void AddMoneyEffect(int amount);
  /// Shows the screen with `_missionInfo` (refreshing it when already shown).
  void Show();
  /// Fills the widgets again (after a purchase from the screen, say).
  void Refresh();

  void onEnable() override { Refresh(); }

 private:
  void showTotal();
};

/// Whole gold for a count-up value: the nearest integer, halves to the even one.
long roundHalfEven(float gold);

}  // namespace wh
