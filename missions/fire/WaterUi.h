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
// starts, and carries the mission's `_waterGun` (a node with a WaterGun) to
// the player's aircraft: under its "Water hatch" node where it has one (the
// water bomber and the bush plane), else kHatchFallback m under its root.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
  static constexpr const char* kHatchName = "Water hatch";
  static inline const Vec3 kHatchFallback{0, -1.5f, 0};  ///< m in the aircraft's frame

  Node* _waterDropButton = nullptr;
  Node* _waterGun = nullptr;

  void start() override;
  void update() override;
  /// Moves the gun under the player's aircraft; false while there is none yet.
  bool MountGun();

 private:
  bool mounted_ = false;
};

}  // namespace wh
