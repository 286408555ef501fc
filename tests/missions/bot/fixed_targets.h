#pragma once
// A fixed list of bot targets that judges them as a mission would: a gate is
// passed when the aircraft crosses its plane (along `forward`) within its
// radius of the centre, a point to collect when the aircraft comes within
// its radius, a landing zone is reached when the aircraft stands
// in it (square, half size `radius`) below 5 m/s on the ground, not crashed.
// A crash loses. Used by the bot's tests and its bench.
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "flight/aircraft/GAircraft.h"
#include "missions/bot/BotPilot.h"
#include "missions/bot/BotTarget.h"

#include <cmath>
#include <vector>

namespace wh::testing_missions {

class FixedTargets : public BotTargetSource {
 public:
  struct Passage {
    double time = 0;         ///< s of game time
    float offCentre = 0;     ///< m from the gate's centre where the plane was crossed (0 for a landing)
    bool within = false;     ///< inside the radius
  };

  FixedTargets(Engine& engine, Node& plane, std::vector<BotTarget> targets)
      : engine_(engine), plane_(plane), targets_(std::move(targets)), last_(plane.position()) {}

  std::optional<BotTarget> dueTarget() override {
    judge();
    if (lost_ || next_ >= targets_.size()) return std::nullopt;
    return targets_[next_];
  }
  std::optional<bool> outcome() override {
    if (lost_) return false;
    if (next_ >= targets_.size()) return true;
    return std::nullopt;
  }
  /// Every crossing of a gate's plane and every landing, in order (a miss too).
  const std::vector<Passage>& passages() const { return passages_; }

 private:
  void judge() {
    const Vec3 now = plane_.position();
    const auto* model = plane_.getComponent<GAircraft>();
    if (model && model->isCrashed) lost_ = true;
    if (lost_ || next_ >= targets_.size()) return;
    const BotTarget& t = targets_[next_];
    const Vec3 f = normalized(t.forward);
    if (t.kind == BotTarget::Kind::FlyThrough) {
      const float before = dot(last_ - t.position, f), after = dot(now - t.position, f);
      if (before < 0 && after >= 0) {
        const Vec3 crossing = last_ + (now - last_) * (before / (before - after));
        const float off = distance(crossing, t.position);
        passages_.push_back({engine_.time().time, off, off <= t.radius});
        if (off <= t.radius) ++next_;
      }
    } else if (t.kind == BotTarget::Kind::Collect) {
      const float off = distance(now, t.position);
      if (off <= t.radius) {
        passages_.push_back({engine_.time().time, off, true});
        ++next_;
      }
    } else {
      const Vec3 right = normalized(cross(Vec3(0, 1, 0), f));
      const Vec3 rel = now - t.position;
      const auto* pilot = plane_.getComponent<BotPilot>();
      const bool inside = std::fabs(dot(rel, f)) <= t.radius && std::fabs(dot(rel, right)) <= t.radius;
      if (inside && model && model->speed < 5 && pilot && pilot->onGround()) {
        passages_.push_back({engine_.time().time, 0, true});
        ++next_;
      }
    }
    last_ = now;
  }

  Engine& engine_;
  Node& plane_;
  std::vector<BotTarget> targets_;
  std::size_t next_ = 0;
  bool lost_ = false;
  Vec3 last_;
  std::vector<Passage> passages_;
};

/// Three rings around the airfield for a take-off from runway 36: north of it
/// facing north, north-east facing east (south of the hills), then south-east
/// of it over the town's outskirts facing west. Radius 15 m.
inline std::vector<BotTarget> threeRings() {
  return {{BotTarget::Kind::FlyThrough, {0, 100, 1300}, {0, 0, 1}, 15},
          {BotTarget::Kind::FlyThrough, {1200, 140, 1400}, {1, 0, 0}, 15},
          {BotTarget::Kind::FlyThrough, {800, 100, -600}, {-1, 0, 0}, 15}};
}

/// The ring course's rings as its mission reports them: 80 m over (0, 1000)
/// facing north, 100 m over (600, 1300) facing east, then 90 m over
/// (900, 700) facing south, 58 m over the ground with hills north of it.
/// Radius 20 m.
inline std::vector<BotTarget> ringCourse() {
  return {{BotTarget::Kind::FlyThrough, {0, 80, 1000}, {0, 0, 1}, 20},
          {BotTarget::Kind::FlyThrough, {600, 100, 1300}, {1, 0, 0}, 20},
          {BotTarget::Kind::FlyThrough, {900, 90, 700}, {0, 0, -1}, 20}};
}

/// The grass strip east of the runway (the Game scene's "Grass strip" spawn
/// point, strip centre (1500, 28, 900), 520 m long, northwards), behind a
/// ridge 35 m over it some 250 m south of its start.
inline std::vector<BotTarget> grassStrip() { return {{BotTarget::Kind::Land, {1500, 28, 900}, {0, 0, 1}, 250}}; }

/// A mission's landing zone on the strip: its trigger box's centre, 4 m over
/// the ground, 300 m along the strip from z = 850 (the square judged here is
/// 300 m across).
inline std::vector<BotTarget> stripZone() { return {{BotTarget::Kind::Land, {1500, 32, 1000}, {0, 0, 1}, 150}}; }

}  // namespace wh::testing_missions
