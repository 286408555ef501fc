#include "missions/bot/BotFire.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "missions/bot/BotPilot.h"
#include "missions/cargo/CargoTrigger.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/core/Mission.h"
#include "missions/fire/Scoop.h"
#include "missions/fire/Water.h"
#include "missions/fire/WaterUi.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

/// The horizontal unit direction of `v` (north when it has none).
Vec3 level(const Vec3& v) {
  const Vec3 h(v.x, 0, v.z);
  const float m = magnitude(h);
  return m > 1e-3f ? h / m : Vec3(0, 0, 1);
}

/// m: half the box's ground extent across (x) and along (z) its node, scaled.
Vec2 halfFootprint(const Node& n) {
  const Vec3 s = n.lossyScale();
  if (const auto* box = n.getComponent<BoxCollider>())
    return Vec2(0.5f * box->size.x * std::fabs(s.x), 0.5f * box->size.z * std::fabs(s.z));
  if (const auto* sphere = n.getComponent<SphereCollider>()) return Vec2(sphere->radius * std::fabs(s.x));
  return Vec2(10);
}

}  // namespace

BotTarget scoopTarget(const Node& scoop) {
  BotTarget t;
  t.kind = BotTarget::Kind::Scoop;
  t.position = scoop.position();
  t.forward = scoop.forward();
  t.radius = halfFootprint(scoop).y;
  return t;
}

std::optional<BotTarget> dueFireTarget(const Mission& mission) {
  const Node* m = mission.node();
  const auto* setup = m->getComponent<FirefightMissionSetup>();
  if (!setup) return std::nullopt;
  const WaterGun* gun = setup->_waterGun ? setup->_waterGun->getComponent<WaterGun>() : nullptr;
  if (gun && gun->Empty())
    if (const auto* scoop = m->getComponentInChildren<ScoopWaypoint>()) return scoopTarget(*scoop->node());
  // A fire with a drop falling over it is as good as out: the bot flies on to the next one (a drop
  // takes some 2.5 s to come down, 130 m of flight).
  const auto watered = [gun](const Node& fire, const Vec2& half) {
    if (!gun) return false;
    for (const Node* drop : gun->Drops()) {
      if (drop->isDestroyed() || !drop->activeSelf()) continue;
      const Vec3 rel = fire.inverseTransformPoint(drop->position());
      if (rel.y > 0 && std::fabs(rel.x) < half.x && std::fabs(rel.z) < half.y) return true;
    }
    return false;
  };
  std::optional<BotTarget> due;
  m->forEachComponent<DropCargoCondition>([&](const DropCargoCondition& c) {
    if (due || c.Type != ConditionType::WIN) return;
    for (const CargoTrigger* fire : c._triggers) {
      if (!fire || !fire->node()->activeInHierarchy()) continue;
      if (watered(*fire->node(), halfFootprint(*fire->node()))) continue;
      BotTarget t;
      t.kind = BotTarget::Kind::Drop;
      t.position = fire->node()->position();
      t.forward = fire->node()->forward();
      const Vec2 half = halfFootprint(*fire->node());
      t.radius = std::min(half.x, half.y);
      due = t;
      return;
    }
  });
  return due;
}

bool BotFire::fly(BotPilot& pilot, const BotTarget& t) {
  if (t.kind == BotTarget::Kind::Scoop) {
    scoop(pilot, t);
    return true;
  }
  if (t.kind != BotTarget::Kind::Drop) return false;
  if (!looked_) {
    looked_ = true;
    gun_ = pilot.node()->getComponentInChildren<WaterGun>();
  }
  if (!gun_) return false;
  drop(pilot, t, *gun_);
  return true;
}

void BotFire::scoop(BotPilot& p, const BotTarget& t) {
  p.setBrakes(false);
  p.setFlaps(0);
  const float half = static_cast<float>(t.radius);
  const BotPilot::Guidance g = p.lateral(t, half + 2 * p.turnRadius() + 900, half);
  const float skim = t.position.y + p.restHeight_ + kSkimHeight;
  if (!p.lined_) {
    p.flyLevel(skim + p.settings.patternHeight, p.settings.cruiseSpeed, p.settings.minHeight);
    p.holdBank(p.bankFor(g.course));
    return;
  }
  // Down a shallow path that meets the water 400 m before the stretch begins:
  // the height follows a falling set point some 15 m behind, and the tank
  // fills only inside the stretch.
  const Vec3 f = level(t.forward);
  const float along = dot(p.node()->position() - t.position, f);
  const float before = std::max(0.0f, -(along + half + 400));
  const float height = skim + std::min(before * kScoopGlide, p.settings.patternHeight);
  // On the last of the path and over the stretch the water is all there is
  // below: the ground ahead (the far shore) must not lift the skim.
  const bool overWater = along > -half - 600;
  p.flyLevel(height, kScoopSpeed, overWater ? -1e4f : p.settings.approachClearance);
  p.holdBank(p.bankFor(g.course));
}

void BotFire::drop(BotPilot& p, const BotTarget& t, WaterGun& gun) {
  p.setBrakes(false);
  p.setFlaps(0);
  const float r = static_cast<float>(t.radius);
  const BotPilot::Guidance g = p.lateral(t, 2 * p.turnRadius() + 300, 60);
  if (!p.lined_) passedTarget_ = Vec3(1e9f);
  p.flyLevel(t.position.y + kDropHeight, p.settings.cruiseSpeed,
             p.lined_ ? kDropHeight - 15 : p.settings.minHeight);
  p.holdBank(p.bankFor(g.course));
  if (!p.lined_ || passedTarget_ == t.position) return;
  const Vec3 f = level(t.forward);
  const Vec3 right(f.z, 0, -f.x);
  const Vec3 rel = gun.node()->position() - t.position;
  const double now = p.engine()->time().time;
  if (std::fabs(dot(rel, f)) > 0.5f * r || std::fabs(dot(rel, right)) > 0.7f * r || now - lastRelease_ < kDropInterval ||
      rel.y < kLowestRelease)
    return;
  gun.DropWater();
  lastRelease_ = now;
  passedTarget_ = t.position;
  ++releases_;
}

}  // namespace wh
