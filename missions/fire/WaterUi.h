#pragma once
// The HUD side of a fire-fighting mission.
//
// WaterIndicator (on the mission node, beside the DropCargoCondition that
// counts the fires): shows the fires left, "4/5", on `_label`; SpendCharge()
// takes one off for each fire put out and stops at 0 (the gun then drops
// nothing).
//
// WaterDropButton (on the drop button): OnClick() makes the button
// non-interactable for `_disabledTime` seconds of game time.
//
// FirefightMissionSetup: switches the water drop button on when the mission
// starts.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class Node;
class Text;

class WaterIndicator : public Component {
 public:
  Node* _indicatorGO = nullptr;  ///< the counter's HUD node, off until the mission starts
  Text* _label = nullptr;
  int _charges = 5;
  int _chargesLeft = 5;

  void SpendCharge();
  std::string LabelText() const;
  void start() override;

 private:
  void show();
};

class WaterDropButton : public Component {
 public:
  float _disabledTime = 1.0f;  ///< s

  void OnClick();
  void update() override;

 private:
  bool cooling_ = false;
  double clickedAt_ = 0;  ///< s of game time
};

class FirefightMissionSetup : public Component {
 public:
  Node* _waterDropButton = nullptr;
  void start() override;
};

}  // namespace wh
