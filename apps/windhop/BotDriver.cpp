/*
 * Plays a mission by handing the due target to a pilot component on the player's aircraft before
 * each frame, and reports the result once the mission has an outcome. The target source and the
 * pilot belong to the current scene, so a scene load sets a flag and the next beforeFrame call
 * replaces the one and forgets the other. Stars and gold are counted early and again at the end,
 * and the differences are what the run earned. The static fly wraps this in a loop with a time
 * limit.
 */
#include "BotDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "missions/bot/BotPilot.h"
#include "missions/bot/BotTarget.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wh {

std::unique_ptr<BotDriver> BotDriver::make(Engine& engine, BotGoal goal, std::string& error) {
  auto source = makeMissionTargets(engine.activeScene());
  if (!source) {
    error = "--bot: no mission targets for scene \"" + engine.activeScene().name() +
            "\": nothing provides them (the missions library registers the source of a running mission)";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it and the object is created with
  // new.
  return std::unique_ptr<BotDriver>(new BotDriver(engine, goal, std::make_unique<GoalTargets>(std::move(source), goal)));
}

BotDriver::BotDriver(Engine& engine, BotGoal goal, std::unique_ptr<GoalTargets> source)
    : engine_(engine), goal_(goal), source_(std::move(source)) {
  // The handler captures this, so the destructor must remove it by the id kept here. It merely
  // sets a flag; the rebuilding waits for follow().
  loadedId_ = engine_.scenes().sceneLoaded.add([this](Scene&) { sceneChanged_ = true; });
}

BotDriver::~BotDriver() { engine_.scenes().sceneLoaded.remove(loadedId_); }

void BotDriver::follow() {
  if (sceneChanged_) {
    sceneChanged_ = false;
    auto source = makeMissionTargets(engine_.activeScene());
    // A scene without targets is no error here, unlike in make: the source stays null and
    // beforeFrame idles until a later scene provides one.
    source_ = source ? std::make_unique<GoalTargets>(std::move(source), goal_) : nullptr;
    pilot_ = nullptr;
  }
  // Counted once the run's progress exists, before the mission can pay anything.
  if (!counted_ && engine_.findObjectOfType<GameProgress>()) {
    // Never cleared, so one baseline serves the driver's whole life, scene changes included.
    counted_ = true;
    starsBefore_ = stars();
    goldBefore_ = gold();
  }
}

int BotDriver::stars() const {
  auto* progress = engine_.findObjectOfType<GameProgress>();
  if (!progress) return 0;
  int held = 0;
  for (int star = 0; star < GameProgress::_starsPerMission; ++star)
    held += progress->IsStarUnlocked(GameManager::CurrentMission(), star) ? 1 : 0;
  return held;
}

int BotDriver::gold() const {
  const auto* g = engine_.findObjectOfType<Gold>();
  return g ? g->Amount() : 0;
}

std::optional<int> BotDriver::beforeFrame() {
  follow();
  if (!source_) return std::nullopt;
  // Looked up again each frame until a node tagged Player exists. A BotPilot already on it is used
  // with its own settings; a newly added one gets settings for the aircraft's name and must be
  // prepared for the goal again.
  if (!pilot_)
    if (Node* plane = engine_.findWithTag("Player")) {
      pilot_ = plane->getComponent<BotPilot>();
      if (!pilot_) {
        pilot_ = plane->addComponent<BotPilot>();
        pilot_->settings = BotPilot::Settings::forAircraft(plane->name());
        prepared_ = false;
      }
    }
  // Retried each frame until prepare answers true, and placed before fly so that a successful
  // prepare takes effect in the same frame.
  if (pilot_ && !prepared_) prepared_ = source_->prepare(pilot_->settings);
  if (pilot_) pilot_->fly(source_->dueTarget());
  trace();
  // Three states: empty while the mission runs, true when won, false when lost. The test below
  // asks whether a value is present, not whether it is true.
  const std::optional<bool> won = source_->outcome();
  if (!won) return std::nullopt;
  if (pilot_) {
    const BotPilot::Record& r = pilot_->record();
    if (r.lowestHeight < 1e8f) std::printf("windhop: bot kept at least %.1f m above the ground in flight\n", r.lowestHeight);
    if (r.touchedDown)
      std::printf("windhop: bot touched down sinking at %.2f m/s, pitch %.1f deg, %.1f m/s\n", r.touchdownSinkRate,
                  r.touchdownPitch, r.touchdownSpeed);
  }
  const int held = stars();
  std::printf("windhop: bot %s mission %d after %.1f s of game time: %d stars earned (%d of %d held), %d gold earned "
              "(total %s)\n",
              *won ? "won" : "lost", GameManager::CurrentMission(), engine_.time().time, held - starsBefore_, held,
              GameProgress::_starsPerMission, gold() - goldBefore_, Gold::Format(gold()).c_str());
  bool met = true;
  if (const std::string verdict = source_->verdict(met); !verdict.empty()) std::printf("windhop: bot %s\n", verdict.c_str());
  std::fflush(stdout);
  // The comparison flips the wanted result for the lose goal: won with another goal gives true !=
  // false, lost with Lose gives false != true, and both count as met. The exit status below still
  // needs a win, so a met lose goal returns 1.
  goalMet_ = met && (*won != (goal_ == BotGoal::Lose));
  return *won && met ? 0 : 1;
}

void BotDriver::trace() {
  // WINDHOP_FLIGHT_TRACE=1: the flight once a second of game time on stderr.
  static const bool on = std::getenv("WINDHOP_FLIGHT_TRACE") != nullptr;
  if (!on || !pilot_) return;
  const double t = engine_.time().time;
  // Prints on the first frame of each new whole second: after a line at 3.98, 4.01 prints and 4.03
  // does not. Starting lastTrace_ at -1 lets time 0 print.
  if (std::floor(t) == std::floor(lastTrace_)) return;
  lastTrace_ = t;
  // Indexed by the numeric value of the pilot's phase, so the order and number of names must match
  // that enum.
  static const char* const phases[] = {"take-off", "climb", "cruise", "approach", "flare", "rollout", "stopped"};
  const Vec3 p = pilot_->node()->position();
  std::fprintf(stderr, "t=%6.1f %-8s pos=(%7.1f %6.1f %7.1f) agl=%6.1f pitch=%5.1f climb=%6.2f speed=%5.1f ground=%d lined=%d\n", t,
               phases[static_cast<int>(pilot_->phase())], p.x, p.y, p.z, pilot_->heightAboveGround(), pilot_->pitch(),
               pilot_->climbRate(), pilot_->speed(), pilot_->onGround() ? 1 : 0,
               pilot_->linedUp() ? 1 : 0);
}

std::string BotDriver::fly(Engine& engine, const std::string& goal, double seconds, const std::function<void()>& frame) {
  const std::optional<BotGoal> g = botGoalNamed(goal);
  if (!g) return "no bot goal \"" + goal + "\"";
  std::string error;
  std::unique_ptr<BotDriver> bot = make(engine, *g, error);
  if (!bot) return error;
  // The limit counts from the current game time: called at 12 s with 60 seconds, the loop stops at
  // 72 s. A quit request also leaves the loop and returns the timedOut text.
  const double until = engine.time().time + seconds;
  while (engine.time().time < until && !engine.quitRequested()) {
    if (bot->beforeFrame()) return bot->goalMet_ ? std::string() : "the bot missed its goal \"" + goal + "\"";
    frame();
  }
  return bot->timedOut(seconds);
}

std::string BotDriver::timedOut(double seconds) const {
  char line[160];
  std::snprintf(line, sizeof line, "bot: mission %d not ended after %.0f s of game time", GameManager::CurrentMission(),
                seconds);
  return line;
}

}  // namespace wh
