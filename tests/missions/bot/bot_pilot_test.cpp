// The mission bot's pilot in the Game world (50 steps per second): the
// trainer takes off from runway 36 and flies three rings around the airfield
// in order, each within its radius, and lands on the grass strip from the
// runway and stops there; the bot flies only through the control channels.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "missions/bot/fixed_targets.h"
#include "player/player_rig.h"

#include "common/AllocationCounter.h"
#include "missions/bot/BotPilot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

using testing_missions::FixedTargets;
using Phase = BotPilot::Phase;

const char* phaseName(Phase p) {
  static const char* const names[] = {"take-off", "climb", "cruise", "approach", "flare", "rollout", "stopped"};
  return names[static_cast<int>(p)];
}

struct BotFlight {
  explicit BotFlight(int plane, std::vector<BotTarget> targets) {
    aircraft = testing_player::openGameScene(engine, plane);
    if (!aircraft) return;
    pilot = aircraft->addComponent<BotPilot>();
    pilot->settings = BotPilot::Settings::forAircraft(aircraft->name());
    model = aircraft->getComponent<GAircraft>();
    source = std::make_unique<FixedTargets>(engine, *aircraft, std::move(targets));
  }
  /// Flies frames of 1/60 s until the source's outcome is set or `seconds` of game time have passed.
  std::optional<bool> run(double seconds) {
    const bool trace = std::getenv("WINDHOP_FLIGHT_TRACE") != nullptr;
    while (engine.time().time < seconds) {
      pilot->fly(source->dueTarget());
      if (auto o = source->outcome()) return o;
      engine.frame(1.0f / 60.0f);
      if (!touchdown && pilot->phase() == Phase::Rollout) touchdown = Touchdown{aircraft->position(), model->speed};
      if (trace && engine.time().frameCount % 60 == 0) {
        const Vec3 p = aircraft->position();
        std::fprintf(stderr, "t=%5.1f %-8s pos=(%7.1f %6.1f %7.1f) agl=%6.1f pitch=%5.1f bank=%5.1f hdg=%6.1f speed=%5.1f thr=%.2f elev=%.2f ail=%.2f rud=%.2f\n",
                     engine.time().time, phaseName(pilot->phase()), p.x, p.y, p.z, pilot->heightAboveGround(),
                     testing_player::pitchOf(*aircraft), -testing_player::rollOf(*aircraft),
                     aircraft->eulerAngles().y, model->speed, model->inputThrottle_output, model->inputElevator_output,
                     model->inputAilerons_output, model->inputRudder_output);
      }
    }
    return std::nullopt;
  }
  struct Touchdown {
    Vec3 at;
    float speed;  // m/s
  };
  std::optional<Touchdown> touchdown;
  Engine engine;
  Node* aircraft = nullptr;
  BotPilot* pilot = nullptr;
  GAircraft* model = nullptr;
  std::unique_ptr<FixedTargets> source;
};

TEST(BotPilot, TrainerFliesThreeRingsInOrderWithinTheirRadius) {
  BotFlight f(0, testing_missions::threeRings());
  ASSERT_NE(f.pilot, nullptr);
  const auto outcome = f.run(900);
  for (const auto& p : f.source->passages())
    std::fprintf(stderr, "ring at %.1f s, %.1f m from its centre\n", p.time, p.offCentre);
  ASSERT_TRUE(outcome.has_value()) << "not done after 900 s";
  EXPECT_TRUE(*outcome) << "crashed";
  ASSERT_EQ(f.source->passages().size(), 3u) << "a ring was missed and flown again";
  for (const auto& p : f.source->passages()) EXPECT_TRUE(p.within);
  EXPECT_FALSE(f.model->isCrashed);
}

TEST(BotPilot, TrainerLandsOnTheGrassStripFromTheRunwayAndStops) {
  BotFlight f(0, testing_missions::grassStrip());
  ASSERT_NE(f.pilot, nullptr);
  const auto outcome = f.run(900);
  ASSERT_TRUE(outcome.has_value()) << "not landed after 900 s";
  ASSERT_TRUE(*outcome) << "crashed";
  ASSERT_TRUE(f.touchdown.has_value());
  std::fprintf(stderr, "touched down at (%.0f %.1f %.0f) at %.1f m/s, stopped in the zone at %.1f s\n", f.touchdown->at.x,
               f.touchdown->at.y, f.touchdown->at.z, f.touchdown->speed, f.source->passages().back().time);
  EXPECT_GT(f.touchdown->at.z, 640.0f) << "touched down short of the strip";
  EXPECT_TRUE(f.pilot->onGround());
  EXPECT_FALSE(f.model->isCrashed);
  EXPECT_LT(f.model->speed, 5.0f);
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

}  // namespace
}  // namespace wh
