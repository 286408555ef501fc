/*
 * Turns the state of the running mission into one target at a time for the bot. dueTarget asks the
 * components on the mission's node in a fixed order and returns the first target that is still
 * open; targetAt turns the chosen node into a position, a direction and a radius. Nothing is
 * remembered between calls except the mission itself, so a served target gives way to the next one
 * on the following call. The class reaches the bot through a factory that is set during static
 * initialisation.
 */
#include "missions/bot/MissionTargets.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "missions/bot/BotFire.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/core/Mission.h"
#include "missions/fire/Scoop.h"
#include "missions/fire/WaterUi.h"
#include "missions/waypoints/ConditionWaypoints.h"
#include "missions/waypoints/LandWaypoint.h"
#include "missions/waypoints/TimeCondition.h"
#include "missions/waypoints/TimerStarter.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

Mission* activeMission(Scene& scene) {
  for (auto& root : scene.roots())
    for (Mission* m : root->getComponentsInChildren<Mission>(false))
      if (m->isActiveAndEnabled()) return m;
  return nullptr;
}

BotTarget targetAt(const Node& n, BotTarget::Kind kind) {
  BotTarget t;
  t.kind = kind;
  t.position = n.position();
  t.forward = n.forward();
  const Vec3 s = n.lossyScale();
  if (const auto* box = n.getComponent<BoxCollider>()) {
    // Absolute scale keeps a mirrored node's size positive. A box of 10 x 6 x 2 with scale (-2, 1,
    // 1) measures 20 x 6 x 2: the radius is 3 for a gate (smaller of x and y) and 1 for a landing
    // zone (smaller of x and z).
    const Vec3 size = box->size * Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    t.position = n.transformPoint(box->center);
    const bool onGround = kind == BotTarget::Kind::Land || kind == BotTarget::Kind::Drop;
    t.radius = 0.5 * (onGround ? std::min(size.x, size.z) : std::min(size.x, size.y));
  } else if (const auto* sphere = n.getComponent<SphereCollider>()) {
    t.position = n.transformPoint(sphere->center);
    t.radius = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  }
  return t;
}

}  // namespace

MissionTargets::MissionTargets(Scene& scene) : scene_(scene) {}

Mission* MissionTargets::mission() {
  // The pointer must be kept: a mission that ends switches its node off, a new search would pass
  // it over, and outcome() could no longer read its result.
  if (!mission_) mission_ = activeMission(scene_);
  return mission_;
}

std::optional<BotTarget> MissionTargets::dueTarget() {
  Mission* m = mission();
  if (!m || m->Outcome() || !m->isActiveAndEnabled()) return std::nullopt;
  for (const TimeCondition* timer : m->node()->getComponents<TimeCondition>())
    if (!timer->Started() && timer->_startTrigger && timer->_startTrigger->node()->activeInHierarchy())
      return targetAt(*timer->_startTrigger->node(), BotTarget::Kind::FlyThrough);
  // A fire-fighting mission's drop targets are its fires, which BotFire orders with the scoops.
  const bool fireFighting = m->node()->getComponent<FirefightMissionSetup>() != nullptr;
  for (const DropCargoCondition* drops : m->node()->getComponents<DropCargoCondition>())
    if (!fireFighting && drops->Type == ConditionType::WIN)
      for (const CargoTrigger* t : drops->_triggers)
        if (t && t->node()->activeInHierarchy()) return targetAt(*t->node(), BotTarget::Kind::Drop);
  for (const ConditionWaypoints* course : m->node()->getComponents<ConditionWaypoints>())
    if (const MissionWaypoint* w = course->DueWaypoint()) {
      // Scoops are picked out first, because the test below knows only landing and flying through
      // and would send the bot through the scoop as if it were a gate.
      if (dynamic_cast<const ScoopWaypoint*>(w)) return scoopTarget(*w->node());
      const bool land = dynamic_cast<const LandWaypoint*>(w) != nullptr;
      return targetAt(*w->node(), land ? BotTarget::Kind::Land : BotTarget::Kind::FlyThrough);
    }
  if (auto fire = dueFireTarget(*m)) return fire;
  return std::nullopt;
}

std::optional<bool> MissionTargets::outcome() {
  Mission* m = mission();
  return m ? m->Outcome() : std::nullopt;
}

namespace {
const bool registered = [] {
  setMissionTargetFactory([](Scene& scene) -> std::unique_ptr<BotTargetSource> {
    return std::make_unique<MissionTargets>(scene);
  });
  return true;
}();
}  // namespace

}  // namespace wh
