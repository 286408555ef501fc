#include "missions/bot/BotDrops.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/WorldLayers.h"
#include "missions/bot/BotPilot.h"
#include "missions/cargo/Cargo.h"

#include <cmath>

namespace wh {
namespace {

constexpr float kGravity = 9.81f;  // m/s²
constexpr float kLongestFall = 60;  // s
constexpr float kNearTarget = 800;  // m from a drop target: from there on the run in is flown at its line's height

Vec3 flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

}  // namespace

LoadFall predictFall(const Vec3& from, const Vec3& velocity, float ground, float drag, float dt) {
  // The physics step's own order: gravity into the velocity, the move, then the damping.
  LoadFall fall;
  Vec3 p = from, v = velocity;
  const float damping = 1 / (1 + std::max(drag, 0.0f) * dt);
  while (p.y > ground && fall.seconds < kLongestFall) {
    v.y -= kGravity * dt;
    const Vec3 next = p + v * dt;
    if (next.y <= ground) {
      // The last step in part, to where it meets the ground.
      const float part = (p.y - ground) / (p.y - next.y);
      fall.impact = p + (next - p) * part;
      fall.seconds += dt * part;
      return fall;
    }
    p = next;
    v = v * damping;
    fall.seconds += dt;
  }
  fall.impact = p;
  return fall;
}

BotTarget awayFromTarget(const BotTarget& target) {
  const Vec3 f = flat(target.forward);
  const float m = magnitude(f);
  const Vec3 along = m > 1e-3f ? f / m : Vec3(0, 0, 1);
  BotTarget away = target;
  away.position = target.position + Vec3(along.z, 0, -along.x) * static_cast<float>(3 * target.radius + 60);
  return away;
}

Cargo* BotDrops::load(Engine& engine) {
  // A delivered load is switched off; the next one hung is another node.
  if (load_ && (loadAlive_.expired() || !load_->isActiveAndEnabled())) load_ = nullptr;
  if (!load_ && ++sinceLook_ >= kLookEvery) {
    sinceLook_ = 0;
    if ((load_ = engine.findObjectOfType<Cargo>())) loadAlive_ = load_->lifetime();
  }
  return load_;
}

bool BotDrops::step(Engine& engine, const BotTarget& target, float ground, const Vec3& velocity, bool linedUp) {
  Input& input = engine.input();
  if (pressed_) {
    input.setKey(kDropKey, false);
    pressed_ = false;
  }
  Cargo* cargo = load(engine);
  if (!linedUp || !cargo || !cargo->Hanging()) return false;
  const Vec3 f = flat(target.forward) / std::max(magnitude(flat(target.forward)), 1e-3f);
  const Vec3 right(f.z, 0, -f.x);
  const Rigidbody* body = cargo->node()->getComponent<Rigidbody>();
  const float dt = engine.time().fixedDeltaTime;
  const LoadFall fall = predictFall(cargo->node()->position(), velocity - Vec3(0, Cargo::kDropKick, 0), ground,
                                    body ? body->drag : 0.0f, dt);
  const Vec3 off = fall.impact - target.position;
  // Released in the step the fall's end reaches the centre: half a step's flight early at most.
  const float along = dot(off, f), across = dot(off, right);
  if (along < -0.5f * magnitude(flat(velocity)) * dt || along > static_cast<float>(target.radius) * 0.5f) return false;
  if (std::fabs(across) > settings.accuracy * static_cast<float>(target.radius)) return false;
  input.setKey(kDropKey, true);
  pressed_ = true;
  return true;
}

void BotPilot::flyDrop(const BotTarget& t) {
  setBrakes(false);
  setFlaps(0);
  // The run in is flown over the ground under the target, not the trigger's middle.
  float ground = t.position.y;
  if (auto* physics = engine()->findSystem<PhysicsWorld>())
    if (auto hit = physics->raycastDown(t.position + Vec3(0, 1000, 0), 3000, layerBit(kGroundLayer) | layerBit(kWaterLayer)))
      ground = hit->point.y;
  BotTarget line = t;
  line.position.y = ground + drops.settings.height;
  const float entry = 2 * turnRadius() + 400;
  const Guidance g = lateral(line, entry, 80);
  const float speed = drops.settings.speed > 0 ? drops.settings.speed : settings.cruiseSpeed;
  // Lined up far out, the run in still crosses the hills on the way: the line's own height
  // counts only over the last of it.
  const Vec3 to = t.position - node()->position();
  const bool near = std::hypot(to.x, to.z) < kNearTarget;
  flyLevel(line.position.y, speed, lined_ && near ? settings.gateClearance : settings.minHeight);
  holdBank(bankFor(g.course));
  BotTarget aim = t;
  aim.position.y = ground;
  drops.step(*engine(), aim, ground, body_ ? body_->velocity() : Vec3(0), lined_);
}

}  // namespace wh
