#pragma once
// FlightSystem: the flight model's shared values, one set per engine. Every
// aircraft, pivot, drive and wind source of an engine shares them; a fresh
// engine starts with fresh ones (no teleport, no pause, calm air, an empty
// named-value table, no singleton), so tests, the lab and benchmarks need
// no resets. One thread: the engine's main thread, no locks.
//
// Game code reaches the values by their own names on the classes that
// own them in the model, which answer for the current engine:
//   GAircraft::singleton(), GAircraft::globalVolume(),
//   GAircraft::GAircraftDropPointVelocity(), GAircraft::isSimulationPaused(),
//   GAircraft::isPhysicsPaused(), GWindBasic::windAt / blowSet / shared(),
//   GPivot::setAnyPivot / getAnyPivot / delAnyPivot.
// Components that know their engine use FlightSystem::of(engine). During a
// frame the current engine is the one running it, so the static accessors
// called from a step never reach another engine's values either.
#include "engine/core/Engine.h"
#include "flight/pivots/NamedValues.h"
#include "flight/wind/GWindState.h"

#include <cstdint>
#include <string>

namespace wh {

class GAircraft;

class FlightSystem : public EngineSystem {
 public:
  explicit FlightSystem(Engine& engine) : engine_(engine) {}
  ~FlightSystem() override;
  Engine& engine() const { return engine_; }

  /// The flight values of `engine`, made on first use.
  static FlightSystem& of(Engine& engine) { return engine.system<FlightSystem>(); }
  /// Those of the current engine; none while no engine exists. Remembers
  /// the last answer, since the stages ask several times per step.
  static FlightSystem* find();
  /// Those of the current engine. Asking with no engine is a fault of the
  /// caller (every flight component lives on one): it is logged and ends the program.
  static FlightSystem& current();

  /// The first aircraft whose set-up found a rigid body; the tag readers log
  /// through it. Cleared when that aircraft goes away; later ones never take its place.
  GAircraft* singleton = nullptr;
  float globalVolume = 1.0f;  ///< 0..1, master factor of the camera rig's aircraft sounds
  /// The teleport flag: while set, velocities derived from motion count as zero.
  /// It is lowered when a fixed step ends in which the aircraft stepped with
  /// it raised (all of them, not only the first), so one placement reaches
  /// every aircraft of the engine; while the flight model is paused it stays up.
  bool GAircraftDropPointVelocity = false;
  /// Raises the flag for the rest of this fixed step and the whole next one
  /// (aircraft that stepped already see it then).
  void raiseTeleport() {
    GAircraftDropPointVelocity = true;
    teleportRaisedInStep_ = engine_.time().fixedStepCount;
  }
  /// An aircraft completed its fixed step with the flag raised.
  void teleportSeen() { teleportSeenInStep_ = engine_.time().fixedStepCount; }
  bool isSimulationPaused = false;  ///< the flight model skips its steps; physics goes on
  bool isPhysicsPaused = false;     ///< the body is frozen (kinematic) and the steps skipped
  GWindState wind;
  /// Pivot angles, drive shafts and engine speeds by name; never cleared
  /// while the engine lives (outlives scene changes and restarts).
  NamedValues anyPivots;

  /// The node named `name` anywhere in the engine's scenes (Engine::find).
  /// Every aircraft of a fleet asks for the same boost sound node at set-up,
  /// so the answer is kept while no node is made, renamed, moved or destroyed
  /// (a walk of the whole scene per aircraft grew with the square of the fleet).
  Node* findNode(const std::string& name);

  // --- EngineSystem
  void physicsStep(float dt) override;

 private:
  Engine& engine_;
  std::int64_t teleportRaisedInStep_ = -1;  ///< fixed step count when raiseTeleport last ran
  std::int64_t teleportSeenInStep_ = -1;    ///< fixed step count when an aircraft last stepped with the flag
  std::string foundName_;                   ///< findNode's last question and answer
  Node* found_ = nullptr;
  std::uint64_t foundGeneration_ = 0;       ///< Node::lookupGeneration() of that answer
  bool foundValid_ = false;
};

}  // namespace wh
