#pragma once
// water1: drifting ripples of a water surface with two normal maps. Each
// layer now and then picks a new random direction (chance `…random` per
// frame, each axis random_mul · u + random_ofs with u uniform in 0..1) and
// low-pass filters towards it (weight `…filter` per frame); the filtered
// direction scrolls its normal map by (x, y) · Δt · speed per frame; the
// normal strengths breathe:
//   _NormalMultiplier  = cos(t · direction1frequency) · direction1amplitude + direction1offset
//   _NormalMultiplier2 = sin(t · direction2frequency) · direction2amplitude + direction2offset
// with t the seconds since the surface started. The results are the fields
// below, also set as the renderer's material values "_BumpMapOffset",
// "_BumpMap2Offset" (x, y) and "_NormalMultiplier" (x: the first, y: the
// second), which the window client's water shader reads; a surface without
// a renderer is left alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <random>

namespace wh {

class Renderer;

class water1 : public Component {
 public:
  Vec3 direction1{1, 0, 0};
  Vec3 direction2{0, 1, 0};
  float direction1random = 0.02f;  ///< chance per frame of a new direction
  float direction2random = 0.02f;
  Vec3 direction1random_mul{2, 2, 2};
  Vec3 direction2random_mul{2, 2, 2};
  Vec3 direction1random_ofs{-1, -1, -1};
  Vec3 direction2random_ofs{-1, -1, -1};
  Vec3 direction1result{0, 0, 0};
  Vec3 direction2result{0, 0, 0};
  float direction1filter = 0.001f;  ///< low-pass weight per frame
  float direction2filter = 0.001f;
  float direction1speed = 0.04f;    ///< texture widths per second per unit of direction
  float direction2speed = 0.01f;
  float direction1amplitude = 0.04f;
  float direction2amplitude = 0.04f;
  float direction1offset = 0.1f;
  float direction2offset = 0.1f;
  float direction1frequency = 3.0f;  ///< rad/s
  float direction2frequency = 2.0f;  ///< rad/s

  // Material values written every frame.
  Vec2 _BumpMapOffset{0, 0};   ///< texture widths
  Vec2 _BumpMap2Offset{0, 0};  ///< texture widths
  float _NormalMultiplier = 0.0f;
  float _NormalMultiplier2 = 0.0f;

  void start() override;
  void update() override;

 private:
  void stepLayer(Vec3& direction, Vec3& result, float chance, const Vec3& mul, const Vec3& ofs, float filter);
  Renderer* renderer_ = nullptr;
  double t_ = 0.0;
  std::minstd_rand random_{20261224u};
};

}  // namespace wh
