#pragma once
// The flight lab's envelope report: flies an aircraft prefab through standard
// tests, headless on the virtual clock, and compares what it measures with the
// figures written for that aircraft.
//
//   windhop-lab envelope FILE... [--figures F] [--plots DIR] [--csv DIR] [--markdown OUT] [--step S]
//
// The figures of an aircraft are its entry (matched by prefab file name) in
// "envelopes.json" beside the prefab (content/aircraft/envelopes.json), or in
// the file given with --figures. Each entry names the real aircraft it stands
// for, its published figures with their sources, the test speeds and the
// tolerances (fractions of the published figure; see content/aircraft/README.md).
//
// The test world is flat and calm: sea-level air, no wind, a paved ground on
// the ground layer (kGroundLayer) with its top at y = 0, or for aircraft that start from
// water a water body on the water layer (kWaterLayer) with its top at y = 0. A simple
// autopilot writes the control channels (their sources are set to `user`):
// elevator on pitch attitude (outer loops on airspeed or height), ailerons on
// bank, rudder neutral.
//
// Tests (speeds in m/s of true airspeed, distances in m, s of simulated time):
//   takeoff   from rest at full throttle; rotation at the rotate speed, then a
//             climb at the climb speed. Ground roll: distance until no wheel
//             (or float ray) touches; distance to 15 m: until the root node is
//             15 m above its resting height.
//   climb     released at 300 m at the climb speed, full throttle, airspeed
//             held: mean climb rate from 8 s to 28 s.
//   top speed released at 300 m at the published top speed, full throttle,
//             height held: mean airspeed over the last 5 s of 45 s.
//   stall     released at 300 m at 1.6 × the published stall speed, throttle 0,
//             height held while the speed decays: the airspeed when the
//             sink rate first exceeds 2 m/s.
//   landing   placed on the ground (or water) at the touch-down speed, throttle
//             0, full brakes (wheels only): distance until below 1 m/s (2 m/s
//             on water).
//   glide     released at 600 m at the glide speed, throttle 0, airspeed held:
//             horizontal distance over height lost from 10 s to 40 s.
//   roll      released at 300 m at the cruise speed, throttle 0.75, 3 s of level
//             flight, then full right aileron held for 2 s with the elevator
//             where level flight left it: the largest roll rate about the nose
//             (deg/s) and the time from the input to 90 % of it (for a roll mode
//             of time constant τ, about 2.3 τ).
// The stall test also gives the speed where the lift breaks: the airspeed when
// the aircraft's `stall` value (the stalled share of its analysed surfaces)
// first exceeds 0.5.
//
// A figure passes when |measured − published| ≤ tolerance × published.
#include "engine/core/Time.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace wh {
class Engine;
class GAircraft;
class Node;
class Rigidbody;
}  // namespace wh

namespace wh::lab {

struct LoadedAircraft {
  Node* root = nullptr;
  GAircraft* aircraft = nullptr;
  Rigidbody* body = nullptr;
};

/// Loads the prefab's first root into the engine's active scene (not yet
/// started) and gives every control channel to the caller (source `user`);
/// an error naming the file and the fault, or empty.
std::string loadAircraft(Engine& engine, const std::string& file, LoadedAircraft& out);


/// One published figure of the real aircraft.
struct EnvelopeFigure {
  double value = 0;        ///< SI: m/s, m, or a ratio
  std::string published;   ///< as published, with its unit ("48 KCAS")
  std::string source;      ///< where it comes from
  bool given = false;
};

/// s: the fixed step the tests fly at unless told otherwise, the Game world's
/// (content/scenes/Game.json keeps the engine's default step), so the figures
/// hold for the game as flown.
constexpr double kGameFixedStep = Time{}.fixedDeltaTime;
/// s between two rows of a reference flight (--csv).
constexpr double kReferenceInterval = 0.5;

/// The figures file's entry for one aircraft.
struct EnvelopePlan {
  std::string file;          ///< prefab file name the entry belongs to ("trainer.json")
  std::string name;          ///< hangar name
  std::string counterpart;   ///< the real aircraft
  std::string conditions;    ///< mass, configuration, air of the published figures
  bool fromWater = false;    ///< take-off and landing on water (floats or hull)
  double rotateSpeed = 0;    ///< m/s
  double climbSpeed = 0;     ///< m/s, Vy
  double glideSpeed = 0;     ///< m/s, best glide
  double touchdownSpeed = 0; ///< m/s
  double cruiseSpeed = 0;    ///< m/s of the roll test; "cruise", else 0.8 × the top-speed figure
  double cruiseThrottle = 0.75;
  double rotatePitch = 8;    ///< deg, attitude after rotation
  double groundPitch = 0;    ///< deg, attitude held during the take-off roll
  double landingPitch = 0;   ///< deg, attitude held on the landing roll; the ground pitch unless given
  /// Autopilot gains: elevator per degree of pitch error and per deg/s of pitch rate.
  double pitchGain = 0.06, pitchDamping = 0.03;
  double bankGain = 0.03, bankDamping = 0.01;
  /// Flaps channel (0..1) during the take-off run and climb-out, and in the stall test
  /// (the published figures' configuration).
  double takeoffFlaps = 0, stallFlaps = 0;
  std::map<std::string, double> tolerance;  ///< per figure key, fraction
  std::map<std::string, EnvelopeFigure> figures;  ///< keys: kEnvelopeKeys
  double fixedStep = kGameFixedStep;  ///< s; not a key of the figures file (the command's --step)
};

/// The figure keys in report order.
extern const char* const kEnvelopeKeys[10];

/// One flight of a test, sampled every fixed step.
struct EnvelopeSample {
  double t, distance, height, airspeed, vario, pitch, roll, elevator, throttle;
};
struct EnvelopeFlight {
  std::string test;  ///< "takeoff", "climb", "topspeed", "stall", "landing", "glide"
  std::vector<EnvelopeSample> samples;
};

struct EnvelopeResult {
  std::string key;
  double measured = 0;
  bool valid = false;      ///< false: the test could not measure (e.g. never lifted off)
  std::string note;        ///< why not, or a remark
  double tolerance = 0;    ///< fraction
  bool given = false;      ///< a published figure exists
  bool pass = false;
};

struct EnvelopeReport {
  EnvelopePlan plan;
  std::vector<EnvelopeResult> results;  ///< in kEnvelopeKeys order
  std::vector<EnvelopeFlight> flights;
  double mass = 0;                      ///< kg
  double restHeight = 0;                ///< m, root node above the surface at rest (for placing it in scenes)
  bool allPass() const;
};

/// Reads the figures file; on failure an error naming the file and the place.
std::string loadEnvelopePlans(const std::string& path, std::vector<EnvelopePlan>& out);
/// The figures file used for a prefab when none is given: envelopes.json in its folder.
std::string defaultFiguresFile(const std::string& prefab);
/// Finds the entry of a prefab (by file name); an error text when there is none.
std::string findPlan(const std::vector<EnvelopePlan>& plans, const std::string& prefab, EnvelopePlan& out);

/// Flies every test. An error text when the prefab cannot be loaded or flown.
std::string runEnvelope(const std::string& prefab, const EnvelopePlan& plan, EnvelopeReport& out);

void printEnvelope(const EnvelopeReport& report, std::FILE* out);
/// The flights as CSV, one row every `every` samples (columns: kEnvelopeCsvColumns).
std::string flightCsv(const EnvelopeFlight& flight, int every);
extern const char* const kEnvelopeCsvColumns;
/// Parses a CSV written by flightCsv; false with an error text on a malformed file.
bool parseFlightCsv(const std::string& text, std::vector<EnvelopeSample>& out, std::string& error);
/// The markdown page of every report: each figure beside its counterpart's.
std::string envelopeMarkdown(const std::vector<EnvelopeReport>& reports);

struct EnvelopeOptions {
  std::vector<std::string> files;
  std::string figures;   ///< figures file; empty: beside each prefab
  std::string plots;     ///< folder for PNG plots (gnuplot); empty: none
  std::string csv;       ///< folder for the reference flights; empty: none
  std::string markdown;  ///< file for the markdown table; empty: none
  double fixedStep = kGameFixedStep;  ///< s, physics step of every test flight
};

/// The `envelope` command: 0 when every figure passes, 1 on a fault, 2 when a figure fails.
int envelope(const EnvelopeOptions& options, std::FILE* out);

}  // namespace wh::lab
