#pragma once
// The flight lab's two commands, headless on the virtual clock.
//
//   discover FILE   loads an aircraft prefab (a scene-format file whose first
//                   root carries a Rigidbody and a GAircraft), runs its set-up,
//                   prints the discovery log (whatever the file's
//                   globalDebugNodes says) and a table of what was found.
//   fly FILE ...    places the aircraft in a flat test world with placeAt and
//                   flies it, one CSV row per fixed step (columns: kFlyColumns).
//
// Both answer 0 on success and 1, with one line on stderr naming the file and
// the fault, when the aircraft cannot be loaded or has no GAircraft/Rigidbody.
#include <cstdio>
#include <string>

namespace wh::lab {

struct FlyOptions {
  std::string file;
  double seconds = 10;    ///< s of simulated time
  float altitude = 500;   ///< m above the ground of the test world
  float speed = 40;       ///< m/s along the aircraft's forward axis at release
  float throttle = 0;     ///< 0..1 at release
  std::string csv;        ///< output file; empty: standard output
};

/// The CSV header of `fly`, stable across versions (new columns only at the end).
extern const char* const kFlyColumns;

int discover(const std::string& file, std::FILE* out);
int fly(const FlyOptions& options, std::FILE* out);

}  // namespace wh::lab
