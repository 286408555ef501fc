/*
 * Runs the fire counter, the drop button's pause and the mounting of the water gun. WaterIndicator
 * redraws its label after each change, and WaterDropButton times its own lock.
 * FirefightMissionSetup tries to mount the gun at start and then each frame until it succeeds.
 */
#include "missions/fire/WaterUi.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "missions/core/Mission.h"

#include <algorithm>

namespace wh {

std::string WaterIndicator::LabelText() const { return std::to_string(_chargesLeft) + "/" + std::to_string(_charges); }

void WaterIndicator::show() {
  if (_label) _label->text = LabelText();
}

void WaterIndicator::start() {
  if (_indicatorGO) _indicatorGO->setActive(true);
  show();
}

void WaterIndicator::SpendCharge() {
  _chargesLeft = std::max(0, _chargesLeft - 1);
  show();
}

void WaterDropButton::OnClick() {
  if (Button* b = node()->getComponent<Button>()) b->interactable = false;
  cooling_ = true;
  // The pause is measured from the latest call, so another OnClick() during it starts the wait
  // again.
  clickedAt_ = engine()->time().time;
}

void WaterDropButton::update() {
  // With the default 1 s, a click at 10 s frees the button in the first frame at or after 11 s.
  if (!cooling_ || engine()->time().time - clickedAt_ < _disabledTime) return;
  cooling_ = false;
  if (Button* b = node()->getComponent<Button>()) b->interactable = true;
}

void FirefightMissionSetup::start() {
  if (_waterDropButton) _waterDropButton->setActive(true);
  MountGun();
}

void FirefightMissionSetup::update() {
  if (!mounted_) MountGun();
}

bool FirefightMissionSetup::MountGun() {
  // With no gun assigned this counts as mounted, which ends the retries in update().
  if (mounted_ || !_waterGun) return mounted_ = true;
  Mission* mission = node()->getComponentInParent<Mission>();
  Node* player = mission && mission->Player() ? mission->Player() : engine()->findWithTag("Player");
  // Leaves mounted_ false, so update() tries again in the next frame.
  if (!player) return false;
  Node* hatch = player->findInDescendants(kHatchName);
  _waterGun->setParent(hatch ? hatch : player, false);
  // A hatch node marks the exact spot, so the offset is zero; under the player's root the gun
  // needs the fallback offset.
  _waterGun->setLocalPosition(hatch ? Vec3(0) : kHatchFallback);
  _waterGun->setLocalRotation(kQuatIdentity);
  // Switched on last, when the gun already has its parent and pose.
  _waterGun->setActive(true);
  return mounted_ = true;
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(WaterIndicator, [](auto& t) {
  t.field("_indicatorGO", &WaterIndicator::_indicatorGO);
  t.field("_label", &WaterIndicator::_label);
  t.field("_charges", &WaterIndicator::_charges);
  t.field("_chargesLeft", &WaterIndicator::_chargesLeft);
  t.op("SpendCharge", &WaterIndicator::SpendCharge);
})
WH_REGISTER_COMPONENT(WaterDropButton, [](auto& t) {
  t.field("_disabledTime", &WaterDropButton::_disabledTime);
  t.op("OnClick", &WaterDropButton::OnClick);
})
WH_REGISTER_COMPONENT(FirefightMissionSetup, [](auto& t) {
  t.field("_waterDropButton", &FirefightMissionSetup::_waterDropButton);
  t.field("_waterGun", &FirefightMissionSetup::_waterGun);
})
