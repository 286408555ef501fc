#pragma once
// BotCourse: the mission bot's turns between the gates of a tight course.
// An agile aircraft need not fly out to an entry point far behind each gate:
// it plans the shortest path of turn, straight and turn (the four
// turn-straight-turn shapes of a path of bounded curvature) from where it is
// and where its track points to the start of a short final line before the
// gate (close to the gate, of a shorter one or to the gate itself), and
// steers along that path's first part; on the final line it steers
// at a point ahead on the line, so it passes the gate's centre along its
// forward axis. The plan is made again every step from the aircraft's state:
// it holds no path, only which one it last chose, so a near tie between two
// does not make it bank left and right by turns.
//
// Also the height it keeps near a gate low over the ground: the gate's own,
// when that is less than the bot's usual clearance (a low pass, a ring over
// the water).
//
// Horizontal plane only: headings in degrees, 0 along +z, 90 along +x (a
// right turn raises them); m. Allocates nothing.
#include "engine/core/Math.h"
#include "missions/bot/BotTarget.h"

namespace wh {

class BotCourse {
 public:
  struct Steer {
    float course = 0;    ///< deg, the track to fly now
    bool final = false;  ///< on the gate's final line
  };

  /// m of the final line before a gate, for turns of `radius` m: the wings level before the gate.
  static float finalLength(float radius) { return 0.8f * radius + 80.0f; }
  /// m, the radius of a level turn at `speed` m/s banked `bank` degrees.
  static float turnRadius(float speed, float bank);
  /// deg, the steepest bank at `speed` m/s that keeps it 1.4 × over the stall speed (which a
  /// bank raises by 1 / sqrt(cos bank)), and at most `most`; at least 10.
  static float safeBank(float speed, float stallSpeed, float most);

  /// The course to pass `t` along its forward axis from `position` on `track` (deg) at `speed`
  /// m/s, turning banked `bank` degrees. The pilot banks twice the course's difference from the
  /// track: in a turn the course is `bank` / 2 off it.
  Steer steer(const BotTarget& t, const Vec3& position, float track, float speed, float bank);

  /// A new target: the next plan chooses its shape afresh.
  void reset() { shape_ = -1; }

  /// m over the ground the bot keeps lined up for a gate whose centre is `gateOverGround` m
  /// over the ground under it: `usual` unless the gate is lower, then the gate's own height
  /// less `restHeight` (the aircraft's root over its wheels), but at least `least`.
  static float gateClearance(float gateOverGround, float restHeight, float usual, float least = 4.0f);

 private:
  int shape_ = -1;  // the last path chosen: 4 × its final line's index + its shape's, -1 for none
};

}  // namespace wh
