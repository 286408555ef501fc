/*
 * Bends a mission towards a chosen ending by sitting between the mission's target source and the
 * pilot. prepare() adjusts the pilot's settings, then dueTarget() passes on the wrapped source's
 * target or puts a star, a missed drop, a point above a gate or a dive in its place. The losing
 * plan is made once, by whichever call needs it first, and shared by the rest. verdict() compares
 * the outcome with it and belongs after the mission's end.
 */
#include "missions/bot/BotGoals.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "missions/bot/MissionTargets.h"
#include "missions/cargo/DropCargoCondition.h"
#include "missions/core/Mission.h"
#include "missions/core/Star.h"
#include "missions/crash/ConditionCrash.h"
#include "missions/waypoints/TimeCondition.h"
#include "missions/waypoints/TimerStarter.h"

#include <cmath>

namespace wh {

namespace {

constexpr double kDiveAhead = 1500;  // m ahead of the spawn point: the dive's aim, far enough to stay lined up
constexpr double kDiveDepth = -500;  // m, world y of that aim: under any ground, so the sink never eases

// Unit heading on the ground plane; with almost no horizontal part it gives +z, so the result is
// never zero.
Vec3 flat(const Vec3& v) {
  const Vec3 h(v.x, 0, v.z);
  const float m = magnitude(h);
  return m > 1e-3f ? h / m : Vec3(0, 0, 1);
}

template <class C>
const C* loseCondition(const Mission& m) {
  for (const C* c : m.node()->getComponents<C>())
    if (c->Type == ConditionType::LOSE) return c;
  return nullptr;
}

}  // namespace

std::optional<BotGoal> botGoalNamed(std::string_view name) {
  if (name == "win") return BotGoal::Win;
  if (name == "star") return BotGoal::Star;
  if (name == "lose") return BotGoal::Lose;
  return std::nullopt;
}

const char* loseWayName(LoseWay way) {
  switch (way) {
    case LoseWay::Countdown: return "the countdown";
    case LoseWay::MissedDrops: return "missed drops";
    case LoseWay::Crash: return "a crash";
  }
  return "?";
}

// The order of the tests is the priority: with both a LOSE countdown and a LOSE crash, the
// countdown is flown. The plan only points at the condition and does not own it.
std::optional<LosePlan> chooseLoseWay(const Mission& mission) {
  if (const auto* c = loseCondition<TimeCondition>(mission)) return LosePlan{LoseWay::Countdown, c};
  if (const auto* c = loseCondition<DropCargoCondition>(mission)) return LosePlan{LoseWay::MissedDrops, c};
  if (const auto* c = loseCondition<ConditionCrash>(mission)) return LosePlan{LoseWay::Crash, c};
  return std::nullopt;
}

std::optional<BotTarget> dropAway(const std::optional<BotTarget>& due) {
  if (!due || due->kind != BotTarget::Kind::Drop) return due;
  BotTarget t = *due;
  const Vec3 f = flat(t.forward);
  // (f.z, 0, -f.x) is the line's right-hand side: heading +z gives (1, 0, 0), so a drop at x = 100
  // moves to x = 500, its height unchanged.
  t.position += Vec3(f.z, 0, -f.x) * static_cast<float>(GoalTargets::kMissDistance);
  return t;
}

// targets_ is cast from inner_, as the argument is already moved from, so inner_ must stay
// declared first. For another kind of source it is null, and dueTarget() passes everything
// through.
GoalTargets::GoalTargets(std::unique_ptr<BotTargetSource> mission, BotGoal goal)
    : inner_(std::move(mission)), targets_(dynamic_cast<MissionTargets*>(inner_.get())), goal_(goal) {}

GoalTargets::~GoalTargets() = default;

Mission* GoalTargets::mission() { return targets_ ? targets_->mission() : nullptr; }

Star* GoalTargets::star() {
  Mission* m = mission();
  if (!m) return nullptr;
  const auto stars = m->node()->getComponentsInChildren<Star>(true);
  return stars.empty() ? nullptr : stars.front();
}

std::optional<bool> GoalTargets::outcome() { return inner_->outcome(); }

bool GoalTargets::prepare(BotPilot::Settings& s) {
  if (goal_ != BotGoal::Lose) return true;
  if (!mission()) return false;
  // planned_ is separate from plan_ so that a search that found nothing is remembered too.
  if (!planned_) plan_ = chooseLoseWay(*mission()), planned_ = true;
  if (!plan_ || plan_->way != LoseWay::Crash) return true;
  // m, deg, m/s: no height kept over the ground and a dive steep enough that
  // the nose, not the wheels, meets it.
  s.minHeight = s.gateClearance = -1e4f;
  s.minPitch = -30;
  s.maxSinkRate = 40;
  s.crash = true;  // a dive, by the aeroplane's limits above or the helicopter's own loops
  return true;
}

std::optional<BotTarget> GoalTargets::dueTarget() {
  std::optional<BotTarget> due = inner_->dueTarget();
  Mission* m = mission();
  if (goal_ == BotGoal::Win || !m || !due) return due;

  if (goal_ == BotGoal::Star) {
    Star* s = star();
    if (!s || starTaken_) return due;
    // An inactive star node counts as taken; from then on the mission's own targets go out again,
    // so the win can follow.
    if (!s->node()->activeSelf()) {
      starTaken_ = true;
      return due;
    }
    BotTarget t;
    t.kind = BotTarget::Kind::Collect;
    t.position = s->node()->position();
    t.radius = 6;
    if (const auto* sphere = s->node()->getComponent<SphereCollider>())
      t.position = s->node()->transformPoint(sphere->center), t.radius = sphere->radius;
    // The line to the star from where the aircraft first heads for it: any way through it takes it.
    if (starForward_ == Vec3(0, 0, 0))
      starForward_ = m->Player() ? flat(t.position - m->Player()->position()) : Vec3(0, 0, 1);
    // Kept from the first sighting: a direction taken afresh each step would swing as the aircraft
    // moves.
    t.forward = starForward_;
    return t;
  }

  if (!planned_) plan_ = chooseLoseWay(*m), planned_ = true;
  if (!plan_) return due;
  switch (plan_->way) {
    case LoseWay::Countdown: {
      // The cast holds because chooseLoseWay() pairs Countdown only with a TimeCondition.
      const auto* timer = static_cast<const TimeCondition*>(plan_->condition);
      // Until the clock has started the mission's own target stays due.
      if (!timer->Started() || !timer->_startTrigger) return due;
      // Circling well above the gate, which would start the clock again, passing nothing due.
      const Node& gate = *timer->_startTrigger->node();
      BotTarget t;
      t.kind = BotTarget::Kind::FlyThrough;
      t.position = gate.position() + Vec3(0, static_cast<float>(kDawdleHeight), 0);
      t.forward = flat(gate.forward());
      t.radius = 20;
      return t;
    }
    case LoseWay::MissedDrops: return dropAway(due);
    case LoseWay::Crash: {
      // BotPilot needs a target to take off; once diving it holds minPitch and ignores this one. A
      // spawn at (0, 40, 0) facing +z gives (0, -500, 1500).
      const Node* spawn = m->_spawnPoint;
      const Vec3 at = spawn ? spawn->position() : Vec3(0, 0, 0);
      const Vec3 f = flat(spawn ? spawn->forward() : Vec3(0, 0, 1));
      BotTarget t;
      t.kind = BotTarget::Kind::FlyThrough;
      t.position = at + f * static_cast<float>(kDiveAhead);
      t.position.y = static_cast<float>(kDiveDepth);
      t.forward = f;
      t.radius = 20;
      return t;
    }
  }
  return due;
}

std::string GoalTargets::verdict(bool& met) {
  met = true;
  const std::optional<bool> won = inner_->outcome();
  if (goal_ == BotGoal::Win || !won) return {};
  if (goal_ == BotGoal::Star) {
    // The star may have gone since the last dueTarget() call.
    if (!starTaken_ && star() && !star()->node()->activeSelf()) starTaken_ = true;
    met = *won && starTaken_;
    if (!star()) return "goal star: the mission has no hidden star";
    return starTaken_ ? "goal star: took the hidden star" : "goal star: did not take the hidden star";
  }
  if (!planned_ && mission()) plan_ = chooseLoseWay(*mission()), planned_ = true;
  if (!plan_) {
    met = false;
    return "goal lose: the mission has no LOSE condition";
  }
  // Losing is not enough: a crash while the countdown was planned, its clock still running, counts
  // as lost otherwise.
  met = !*won && plan_->condition->IsConditionMet();
  if (met) return std::string("goal lose: lost by ") + loseWayName(plan_->way) + ", as meant";
  return std::string("goal lose: meant to lose by ") + loseWayName(plan_->way) + (*won ? ", but won" : ", but lost otherwise");
}

}  // namespace wh
