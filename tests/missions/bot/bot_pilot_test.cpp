// The mission bot's pilot in the Game world (50 steps per second) with the
// real crash detector, which takes any touch of a collider but the gear for a
// crash: the trainer takes off from runway 36 and flies two courses of three
// rings in order, each within its radius and well clear of the hills, and
// lands on the grass strip over the ridge before it, softly and nose low
// enough for the tail, and stops in the zone; the aerobatic turns tightly
// between rings and passes low over the runway; the bot flies only through the
// control channels.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "missions/bot/bot_flight.h"

#include "common/AllocationCounter.h"
#include "missions/bot/BotPilot.h"
#include "missions/crash/CrashDetector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

using testing_missions::BotFlight;
using Phase = BotPilot::Phase;

struct Course {
  const char* name;
  std::vector<BotTarget> targets;
};

TEST(BotPilot, TrainerFliesThreeRingsInOrderWithinTheirRadiusClearOfTheHills) {
  for (const Course& c : {Course{"around the airfield", testing_missions::threeRings()},
                          Course{"the ring course", testing_missions::ringCourse()}}) {
    SCOPED_TRACE(c.name);
    BotFlight f(0, c.targets);
    ASSERT_NE(f.pilot, nullptr);
    ASSERT_NE(f.aircraft->getComponent<CrashDetector>(), nullptr);
    const auto outcome = f.run(900);
    for (const auto& p : f.source->passages())
      std::fprintf(stderr, "%s: ring at %.1f s, %.1f m from its centre\n", c.name, p.time, p.offCentre);
    std::fprintf(stderr, "%s: at least %.1f m above the ground\n", c.name, f.pilot->record().lowestHeight);
    ASSERT_TRUE(outcome.has_value()) << "not done after 900 s";
    EXPECT_TRUE(*outcome) << "crashed";
    ASSERT_EQ(f.source->passages().size(), 3u) << "a ring was missed and flown again";
    // Within half the radius: a ring flown through at its edge is a miss on another day.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(f.source->passages()[i].offCentre, 0.5 * c.targets[i].radius);
    EXPECT_FALSE(f.model->isCrashed);
    // Once up, never within half the least height of the ground: a ridge seen late is a crash on another day.
    EXPECT_GT(f.pilot->record().lowestHeight, 0.5f * f.pilot->settings.minHeight);
  }
}

TEST(BotPilot, TrainerLandsOnTheGrassStripSoftlyAndStopsInTheZone) {
  for (const Course& c : {Course{"the whole strip", testing_missions::grassStrip()},
                          Course{"a mission's zone", testing_missions::stripZone()}}) {
    SCOPED_TRACE(c.name);
    BotFlight f(0, c.targets);
    ASSERT_NE(f.pilot, nullptr);
    ASSERT_NE(f.aircraft->getComponent<CrashDetector>(), nullptr);
    const auto outcome = f.run(900);
    ASSERT_TRUE(outcome.has_value()) << "not landed after 900 s";
    ASSERT_TRUE(*outcome) << "crashed";
    ASSERT_TRUE(f.touchdown.has_value());
    const BotPilot::Record& r = f.pilot->record();
    std::fprintf(stderr, "%s: touched down at (%.0f %.1f %.0f) at %.1f m/s sinking %.2f m/s at %.1f deg, stopped at %.1f s\n",
                 c.name, f.touchdown->at.x, f.touchdown->at.y, f.touchdown->at.z, f.touchdown->speed,
                 r.touchdownSinkRate, r.touchdownPitch, f.source->passages().back().time);
    EXPECT_GT(f.touchdown->at.z, 640.0f) << "touched down short of the strip";
    ASSERT_TRUE(r.touchedDown);
    // The gear takes a metre a second; the tail touches from about 7 degrees nose up.
    EXPECT_LT(r.touchdownSinkRate, 1.0f);
    EXPECT_LT(r.touchdownPitch, 6.0f);
    EXPECT_GT(r.touchdownPitch, -2.0f) << "nose wheel first";
    EXPECT_TRUE(f.pilot->onGround());
    EXPECT_FALSE(f.model->isCrashed);
    EXPECT_LT(f.model->speed, 5.0f);
  }
}

TEST(BotPilot, ItsStepAllocatesNothingInFlight) {
  BotFlight f(0, testing_missions::threeRings());
  ASSERT_NE(f.pilot, nullptr);
  ASSERT_FALSE(f.run(50).has_value());  // climbing towards the first ring
  ASSERT_NE(f.pilot->phase(), Phase::TakeOff);
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 50; ++i) f.pilot->fixedUpdate();
  EXPECT_EQ(counter.count(), 0u);
}

// The aerobatic plans its turns between gates (BotCourse): a ring north of
// the runway, one 500 m east of it facing back south, then a gate 12 m over
// the runway (10 m in radius), all on their first crossing and without the
// long detour to an entry point behind each; its step allocates nothing there either.
TEST(BotPilot, AerobaticTurnsTightlyBetweenRingsAndPassesLowOverTheRunway) {
  const std::vector<BotTarget> course = {{BotTarget::Kind::FlyThrough, {0, 80, 700}, {0, 0, 1}, 20},
                                         {BotTarget::Kind::FlyThrough, {500, 90, 800}, {0, 0, -1}, 20},
                                         {BotTarget::Kind::FlyThrough, {0, 24.1f, -100}, {0, 0, -1}, 10}};
  BotFlight f(1, course);
  ASSERT_NE(f.pilot, nullptr);
  ASSERT_TRUE(f.pilot->settings.planTurns);
  ASSERT_FALSE(f.run(55).has_value());
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 50; ++i) f.pilot->fixedUpdate();
  EXPECT_EQ(counter.count(), 0u);
  const auto outcome = f.run(200);
  for (const auto& p : f.source->passages()) std::fprintf(stderr, "ring at %.1f s, %.1f m from its centre\n", p.time, p.offCentre);
  ASSERT_TRUE(outcome.has_value()) << "not done after 200 s";
  EXPECT_TRUE(*outcome) << "crashed";
  EXPECT_EQ(f.source->passages().size(), 3u) << "a ring was missed and flown again";
}

TEST(BotCourse, BanksOnlyAsFarAsTheSpeedAllowsAndKeepsALowGatesHeight) {
  // deg: the stall speed rises by 1 / sqrt(cos bank); 1.4 x its level value is kept.
  EXPECT_NEAR(BotCourse::safeBank(60, 30, 48), 48, 1e-3);           // fast: the most allowed
  EXPECT_NEAR(BotCourse::safeBank(45, 30, 48), 29.4f, 0.3f);        // acos((42 / 45)^2)
  EXPECT_NEAR(BotCourse::safeBank(35, 30, 48), 10, 1e-3);           // under 1.4 x the stall: wings nearly level
  const struct {
    float overGround, usual, want;
  } gates[] = {{80, 25, 25}, {12, 25, 10.84f}, {3, 25, 4}};  // m; the aerobatic's root stands 1.16 m up
  for (const auto& g : gates) EXPECT_NEAR(BotCourse::gateClearance(g.overGround, 1.16f, g.usual), g.want, 1e-3) << g.overGround;
}

}  // namespace
}  // namespace wh
