#pragma once
// The lab's flat test world: one aircraft prefab over a paved ground whose
// top is at y = 0, calm sea-level air, the control channels written from
// outside (every source set to `user`), stepped on the virtual clock.
// `fly` and `trim` both fly in it, so what `trim` finds is what `fly` shows.
//
// Heights are m above the ground, speeds m/s of true airspeed, angles in
// degrees (pitch nose up > 0, roll right wing up > 0). The aircraft's
// globalSimulationScale is applied here: callers speak metres.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "apps/lab/envelope/Envelope.h"

#include <string>

namespace wh {
class GAircraft;
class Node;
class Rigidbody;
}  // namespace wh

namespace wh::lab {

/// Mutes the log's stderr echo while it lives, restoring it after: the lab
/// reports the set-up's problems itself, once, after its output.
struct QuietLog {
  QuietLog() : echo(Log::echoToStderr()) { Log::setEchoToStderr(false); }
  ~QuietLog() { Log::setEchoToStderr(echo); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
  bool echo;
};

/// Prints the captured warnings and errors to stderr, one line each.
void printProblems(const LogCapture& capture);

class LabWorld {
 public:
  /// Loads `file` and runs the set-up at `fixedStep` s per step; see error().
  LabWorld(const std::string& file, double fixedStep);
  LabWorld(const LabWorld&) = delete;
  LabWorld& operator=(const LabWorld&) = delete;

  const std::string& error() const { return error_; }
  /// The set-up's warnings and errors (the discovery log without its info lines).
  const LogCapture& log() const { return capture_; }

  /// Releases the aircraft `altitude` m above the ground at `speed` along its
  /// heading with the engines spun up to `throttle` (0..1). With
  /// `levelVelocity`, the nose is raised to `pitch` while the velocity stays
  /// horizontal (a trimmed release); otherwise the prefab's own attitude is
  /// kept and the velocity is along the nose.
  void release(double altitude, double speed, double throttle, bool levelVelocity = false, double pitch = 0);
  void step();

  GAircraft& aircraft() { return *loaded_.aircraft; }
  const GAircraft& aircraft() const { return *loaded_.aircraft; }
  Node& root() { return *loaded_.root; }
  Rigidbody& body() { return *loaded_.body; }
  Engine& engine() { return engine_; }
  double fixedStep() const { return dt_; }
  double time() const { return static_cast<double>(engine_.time().fixedTime); }

  double height() const;    ///< m, root node above the ground
  double airspeed() const;  ///< m/s
  double vario() const;     ///< m/s, climb > 0
  double pitch() const;     ///< deg
  double roll() const;      ///< deg
  /// deg, between the nose and the air flow in the aircraft's symmetry plane (nose above the flow > 0).
  double angleOfAttack() const;
  /// N, the airframe's aerodynamic force against the flight path (every
  /// surface's lift and drag; the drives' thrust is not in it).
  double drag() const;
  /// N, the drives' push along the flight path: those that push along their
  /// node's forward axis (basic, propeller, turbofan); rotors are not counted.
  double thrust() const;
  bool finite() const;

 private:
  Engine engine_;
  LogCapture capture_;
  QuietLog quiet_;
  std::string error_;
  LoadedAircraft loaded_;
  double dt_ = 0;
  double scale_ = 1;  ///< world units per metre
};

}  // namespace wh::lab
