#pragma once
// A mission card of the hangar: the mission's picture, title, total prize
// (the three objective prizes summed, plain decimal) and the three stars, a
// star's "off" node shown while it is not earned. Tapping it opens the
// information screen on its mission. A card without a mission hides itself.
#include "engine/core/Component.h"

namespace wh {

class Node;
class Text;
class Image;
class MissionInfo;
class MissionInfoScreen;

class MissionButton : public Component {
 public:
  MissionInfo* _missionInfo = nullptr;
  Image* _image = nullptr;
  Text* _title = nullptr;
  Text* _money = nullptr;
  Node* _star1off = nullptr;
  Node* _star2off = nullptr;
  Node* _star3off = nullptr;
  MissionInfoScreen* _missionInfoScreen = nullptr;

  void UpdateButton();
  void ShowMissionInfoScreen();

  void onEnable() override { UpdateButton(); }
};

/// Shows `node` exactly when `shown`; an empty node is skipped.
void showNode(Node* node, bool shown);
/// Shows star `starID` of `missionID` as not earned (`off` shown) or earned, by the run's progress.
void showStarOff(Node* off, int missionID, int starID);

}  // namespace wh
