#include "missions/bot/BotCourse.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wh {
namespace {

constexpr float kGravity = 9.81f;  // m/s²

struct Flat {
  float x = 0, z = 0;
};
Flat operator+(Flat a, Flat b) { return {a.x + b.x, a.z + b.z}; }
Flat operator-(Flat a, Flat b) { return {a.x - b.x, a.z - b.z}; }
Flat operator*(Flat a, float k) { return {a.x * k, a.z * k}; }
float length(Flat a) { return std::hypot(a.x, a.z); }
float headingOf(Flat a) { return std::atan2(a.x, a.z) * kRad2Deg; }
/// The unit vector to the right of `heading`: the centre of a right turn lies along it.
Flat rightOf(float heading) { return {std::cos(heading * kDeg2Rad), -std::sin(heading * kDeg2Rad)}; }
/// deg turned from `from` to `to` turning to the side `side` (+1 right, -1 left), 0..360.
float turned(float from, float to, float side) { return repeat(side * (to - from), 360.0f); }

/// One turn-straight-turn path from (start, h0) to (end, h1) on circles of radius r.
struct Path {
  bool ok = false;
  float first = 0, second = 0;  // deg of the two turns
  float straight = 0;           // m
  float heading = 0;            // deg of the straight
  Flat exit;                    // where the straight ends, on the second circle
  float length = 0;             // m in all
};

Path plan(Flat start, float h0, Flat end, float h1, float r, float side1, float side2) {
  Path p;
  const Flat c1 = start + rightOf(h0) * (side1 * r), c2 = end + rightOf(h1) * (side2 * r);
  const Flat d = c2 - c1;
  const float dist = length(d);
  if (side1 == side2) {
    p.heading = headingOf(d);
    p.straight = dist;
  } else {
    // The crossing tangent: only between circles that do not overlap.
    if (dist < 2 * r) return p;
    p.heading = headingOf(d) + side1 * std::asin(2 * r / dist) * kRad2Deg;
    p.straight = std::sqrt(dist * dist - 4 * r * r);
  }
  p.first = turned(h0, p.heading, side1);
  p.second = turned(p.heading, h1, side2);
  p.exit = c2 - rightOf(p.heading) * (side2 * r);
  p.length = r * (p.first + p.second) * kDeg2Rad + p.straight;
  p.ok = true;
  return p;
}

constexpr std::array<std::array<float, 2>, 4> kShapes{{{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};

}  // namespace

float BotCourse::turnRadius(float speed, float bank) {
  return speed * speed / (kGravity * std::tan(clamp(bank, 5.0f, 80.0f) * kDeg2Rad));
}

float BotCourse::safeBank(float speed, float stallSpeed, float most) {
  const float ratio = 1.4f * stallSpeed / std::max(speed, 1.0f);
  const float bank = ratio >= 1 ? 0.0f : std::acos(ratio * ratio) * kRad2Deg;
  return clamp(bank, 10.0f, std::max(most, 10.0f));
}

float BotCourse::gateClearance(float gateOverGround, float restHeight, float usual, float least) {
  return clamp(gateOverGround - restHeight, least, usual);
}

BotCourse::Steer BotCourse::steer(const BotTarget& t, const Vec3& position, float track, float speed, float bank) {
  const float r = turnRadius(speed, bank);
  Flat f{t.forward.x, t.forward.z};
  f = length(f) > 1e-3f ? f * (1 / length(f)) : Flat{0, 1};
  const float line = headingOf(f);
  const Flat gate{t.position.x, t.position.z}, pos{position.x, position.z};
  const Flat rel = pos - gate;
  const float ahead = rel.x * f.x + rel.z * f.z;  // m, negative before the gate
  const float across = rel.x * f.z - rel.z * f.x;  // m, right of the line
  const float lineUp = finalLength(r);
  // Steering into a turn: the course the pilot banks `bank` for.
  const float turn = 0.5f * bank;

  Steer s;
  // Near the line before the gate, facing along it, the line itself is flown: a plan from there
  // would go past the start of the final line and come round again for it.
  if (ahead > -2 * lineUp && ahead < 20 && std::fabs(across) < 0.3f * r + 10 &&
      std::fabs(deltaAngle(track, line)) < 40) {
    // On the final line: a point ahead on it, closer with the gate (half the way left), so the last
    // of the offset is taken out before the gate.
    const float lead = clamp(-0.5f * ahead, 25.0f, std::max(0.5f * r, 60.0f));
    const Flat carrot = gate + f * (ahead + lead);
    s.course = headingOf(carrot - pos);
    s.final = true;
    return s;
  }
  // Paths to the start of a final line of the full length, of half of it, or to the gate itself:
  // close to the gate the full final line would lie behind the aircraft and the plan would come
  // round again for it. Each costs its own length and a fifth of its final line's: the full
  // line is given up only where reaching it takes a detour.
  const std::array<float, 3> finals{lineUp, 0.5f * lineUp, 0.0f};
  Path best;
  int chosen = -1;
  float bestCost = 0;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i) {
      const Path p = plan(pos, track, gate - f * finals[k], line, r, kShapes[i][0], kShapes[i][1]);
      if (!p.ok) continue;
      const float cost = p.length + 0.2f * finals[k];  // m
      if (!best.ok || cost < bestCost) best = p, chosen = k * 4 + i, bestCost = cost;
    }
  if (!best.ok) {
    s.course = headingOf(gate - pos);
    return s;
  }
  // The path chosen before stays while it is nearly as short: no banking back and forth on a tie.
  if (shape_ >= 0 && shape_ != chosen) {
    const int k = shape_ / 4, i = shape_ % 4;
    const Path kept = plan(pos, track, gate - f * finals[k], line, r, kShapes[i][0], kShapes[i][1]);
    const float cost = kept.length + 0.2f * finals[k];
    if (kept.ok && cost < bestCost * 1.1f + 30) best = kept, chosen = shape_;
  }
  shape_ = chosen;
  chosen %= 4;
  const float side1 = kShapes[chosen][0], side2 = kShapes[chosen][1];
  if (best.first > 4) {
    s.course = track + side1 * turn;
  } else if (best.straight > 40) {
    s.course = headingOf(best.exit - pos);
  } else {
    s.course = best.second > 4 ? track + side2 * turn : length(best.exit - pos) > 15 ? headingOf(best.exit - pos) : line;
  }
  return s;
}

}  // namespace wh
