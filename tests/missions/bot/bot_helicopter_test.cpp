// The mission bot flying the helicopter (hangar aircraft 4) in the Game world
// with the real crash detector, through its control channels only: off the
// apron, through a gate along its axis, a touch of a point, and a landing on
// a small pad, on the skids, within a metre and a half of its centre; and,
// set to crash, into the ground.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "missions/bot/bot_flight.h"

#include "common/AllocationCounter.h"
#include "flight/controller/GAircraftController.h"
#include "missions/bot/BotPilot.h"
#include "missions/crash/CrashDetector.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wh {
namespace {

using testing_missions::BotFlight;
constexpr int kHelicopter = 4;

// The apron's helicopter stands at (110, 13, -150) facing north.
const Vec3 kPad(0, 12.1f, -300);  // on runway 36, 150 m south-west of it

TEST(BotHelicopter, LiftsOffPassesAGateTouchesAPointAndLandsOnAPadWithinAMetreAndAHalf) {
  const Vec3 point(300, 45, 150);
  BotFlight f(kHelicopter, {{BotTarget::Kind::FlyThrough, {110, 40, 150}, {0, 0, 1}, 20},
                            {BotTarget::Kind::Collect, point, {0, 0, 1}, 6},
                            {BotTarget::Kind::Land, kPad, {0, 0, 1}, 2}});
  ASSERT_NE(f.pilot, nullptr);
  ASSERT_NE(f.aircraft->getComponent<CrashDetector>(), nullptr);
  const auto outcome = f.run(300);
  for (const auto& p : f.source->passages())
    std::fprintf(stderr, "target at %.1f s, %.1f m off its centre\n", p.time, p.offCentre);
  ASSERT_TRUE(outcome.has_value()) << "not landed after 300 s";
  ASSERT_TRUE(*outcome) << "crashed";
  ASSERT_EQ(f.source->passages().size(), 3u) << "the gate was missed and flown again";
  EXPECT_LT(f.source->passages()[0].offCentre, 10.0f) << "the gate's centre, give or take half its radius";
  const Vec3 at = f.aircraft->position();
  EXPECT_LT(std::hypot(at.x - kPad.x, at.z - kPad.z), 1.5f) << "m from the pad's centre";
  const BotPilot::Record& r = f.pilot->record();
  ASSERT_TRUE(r.touchedDown);
  EXPECT_LT(r.touchdownSinkRate, 1.0f) << "m/s onto the skids";
  EXPECT_FALSE(f.model->isCrashed);
  // Heading along the pad's forward axis, level on the skids.
  EXPECT_LT(std::fabs(deltaAngle(GAircraftController::attitude(*f.aircraft).y, 0)), 5.0f);
  EXPECT_LT(std::fabs(testing_player::pitchOf(*f.aircraft)), 3.0f);
}

TEST(BotHelicopter, SetToCrashItDivesIntoTheGroundNoseFirstSoon) {
  BotFlight f(kHelicopter, {{BotTarget::Kind::Land, kPad, {0, 0, 1}, 2}});
  ASSERT_NE(f.pilot, nullptr);
  f.pilot->settings.crash = true;
  const auto outcome = f.run(30);
  ASSERT_TRUE(outcome.has_value()) << "still flying after 30 s";
  EXPECT_FALSE(*outcome) << "landed instead";
  EXPECT_TRUE(f.model->isCrashed);
}

TEST(BotHelicopter, ItsStepAllocatesNothingInFlight) {
  BotFlight f(kHelicopter, {{BotTarget::Kind::Land, kPad, {0, 0, 1}, 2}});
  ASSERT_NE(f.pilot, nullptr);
  ASSERT_FALSE(f.run(15).has_value());  // on the way to the pad
  ASSERT_GT(f.pilot->heightAboveGround(), 5.0f);
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 50; ++i) f.pilot->fixedUpdate();
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh
