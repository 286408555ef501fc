#pragma once
// The flight lab's commands, headless on the virtual clock.
//
//   discover FILE   loads an aircraft prefab (a scene-format file whose first
//                   root carries a Rigidbody and a GAircraft), runs its set-up,
//                   prints the discovery log (whatever the file's
//                   globalDebugNodes says) and a table of what was found.
//   fly FILE ...    places the aircraft in the lab's flat test world
//                   (LabWorld.h) and flies it with fixed control inputs and an
//                   optional timeline of them (InputsFile.h), one CSV row per
//                   fixed step (columns: kFlyColumns). The flight ends at
//                   a crash (the last row has isCrashed 1; stderr says
//                   "crashed at t = … s") or when the aircraft's guard puts it
//                   at rest (GAircraft::kMaxSpeed, kMaxHeight).
//   trim FILE ...   see Trim.h;  envelope FILE...  see Envelope.h.
//
// discover and fly answer 0 on success and 1, with one line on stderr naming the file and
// the fault, when the aircraft or the inputs file cannot be loaded, the
// aircraft has no GAircraft/Rigidbody or its set-up refuses it (mass,
// inertia, a tag number that is not finite), the CSV cannot be written, or
// the guard stopped the flight (its line names the time).
#include <cstdio>
#include <string>

namespace wh::lab {

struct FlyOptions {
  std::string file;
  double seconds = 10;    ///< s of simulated time
  double fixedStep = 0;   ///< s per fixed step; 0: the Game world's
  float altitude = 500;   ///< m above the ground of the test world
  float speed = 40;       ///< m/s at release: along the nose, or level when a pitch is given
  float throttle = 0;     ///< 0..1 at release, the engines spun up to it
  /// deg, nose up at release with the velocity level (a trimmed release); unset: the prefab's attitude.
  bool pitchGiven = false;
  float pitch = 0;
  // Channel outputs held from the release (until the inputs file changes them).
  float elevator = 0.5f;  ///< 0..1, 0.5 neutral
  float ailerons = 0.5f;  ///< 0..1, 0.5 neutral
  float rudder = 0.5f;    ///< 0..1, 0.5 neutral
  float flaps = 0;        ///< 0..1
  std::string inputs;     ///< timeline of channel values (InputsFile.h); empty: none
  std::string csv;        ///< output file; empty: standard output
};

/// The CSV header of `fly`, stable across versions (new columns only at the end).
extern const char* const kFlyColumns;

int discover(const std::string& file, std::FILE* out);
int fly(const FlyOptions& options, std::FILE* out);

}  // namespace wh::lab
