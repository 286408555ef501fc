/*
 * Hangs the load under the aircraft and holds a few small helpers for cargo missions.
 * DropCargoMissionSetup notes the load's place at start, waits in a routine and then calls
 * HangCargo, which places, connects and switches on the load in that order. The other components
 * each react to a single engine callback, apart from AutoDestroyer, which is armed on enable and
 * checks the clock in update.
 */
#include "missions/cargo/CargoSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "missions/achievements/Achievements.h"
#include "missions/cargo/Cargo.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/core/Mission.h"
#include "missions/core/MissionScene.h"

namespace wh {

namespace {
Routine hangLater(DropCargoMissionSetup* self) {
  co_await waitSeconds(DropCargoMissionSetup::kDelay);
  self->HangCargo();
}
}  // namespace

void DropCargoMissionSetup::start() {
  if (!_cargo) return;
  // Read now, because HangCargo overwrites the node's position with a world pose.
  hangPoint_ = _cargo->localPosition();
  startRoutine(hangLater(this));
}

void DropCargoMissionSetup::HangCargo() {
  if (!_cargo || hung_) return;
  Mission* mission = node()->getComponentInParent<Mission>();
  Node* player = mission && mission->Player() ? mission->Player() : engine()->findWithTag("Player");
  if (!player) {
    Log::error("DropCargoMissionSetup on '" + node()->name() + "': no player aircraft to hang the cargo under");
    return;
  }
  // Set only once a player is found, so a call that failed for want of one can be repeated.
  hung_ = true;
  _cargo->setPositionAndRotation(player->transformPoint(hangPoint_), player->rotation());
  if (Rigidbody* load = _cargo->getComponent<Rigidbody>()) {
    // The load starts at the aircraft's own velocity, so the joint has no difference in speed to
    // take up when the node comes on.
    load->setVelocity(player->getComponent<Rigidbody>() ? player->getComponent<Rigidbody>()->velocity() : Vec3(0));
  }
  if (FixedJoint* joint = _cargo->getComponent<FixedJoint>()) joint->connectedBody = player->getComponent<Rigidbody>();
  _cargo->setActive(true);
  if (Node* a = engine()->find("AchievementManager"))
    if (Achievements* achievements = a->getComponent<Achievements>())
      if (const Cargo* load = _cargo->getComponent<Cargo>()) achievements->TrackCargo(*load);
}

void DropDisable::start() {
  if (Node* button = engine()->find(kDropButtonName)) button->setActive(false);
}

void CargoDissapear::onTriggerEnter(Collider& other) {
  if (aircraftOf(other)) node()->setActive(false);
}

void AutoDestroyer::onEnable() {
  armed_ = true;
  enabledAt_ = engine()->time().time;
}

void AutoDestroyer::onDisable() { armed_ = false; }

void AutoDestroyer::update() {
  if (!armed_ || engine()->time().time - enabledAt_ < _time) return;
  // Disarmed before reporting, so later frames do not report again.
  armed_ = false;
  reportMissedLoad(engine());
}

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(DropCargoMissionSetup, [](auto& t) { t.field("_cargo", &DropCargoMissionSetup::_cargo); })
WH_REGISTER_COMPONENT(DropDisable, [](auto&) {})
WH_REGISTER_COMPONENT(CargoDissapear, [](auto&) {})
WH_REGISTER_COMPONENT(AutoDestroyer, [](auto&) {})
