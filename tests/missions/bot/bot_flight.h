#pragma once
// A hangar aircraft in the Game world (50 steps per second) flown by the
// mission bot to a fixed list of targets (FixedTargets), in frames of 1/60 s,
// for the bot's tests. WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "missions/bot/fixed_targets.h"
#include "player/player_rig.h"

#include "missions/bot/BotPilot.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace wh::testing_missions {

inline const char* phaseName(BotPilot::Phase p) {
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
      if (!touchdown && pilot->phase() == BotPilot::Phase::Rollout) touchdown = Touchdown{aircraft->position(), model->speed};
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

}  // namespace wh::testing_missions
