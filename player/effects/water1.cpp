/*
 * Moves two bump map layers over a surface by writing their offsets and strengths to the
 * renderer's values every frame. For each layer stepLayer picks a new random direction by chance
 * and lets a smoothed result follow it, and update adds that result to the layer's offset. The
 * strengths swing with the summed game time, independently of the directions.
 */
#include "player/effects/water1.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace wh {

void water1::start() { renderer_ = node()->getComponent<Renderer>(); }

void water1::stepLayer(Vec3& direction, Vec3& result, float chance, const Vec3& mul, const Vec3& ofs,
                       float filter) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  // The chance applies per call, so per frame. Each component lies between ofs and ofs + mul: with
  // mul 2 and ofs −1 it falls between −1 and 1.
  if (u(random_) < chance) direction = Vec3(mul.x * u(random_), mul.y * u(random_), mul.z * u(random_)) + ofs;
  // A filter of 0 holds the old result and 1 jumps straight to the direction. With 0.1, a result
  // of 0 heading for 1 becomes 0.1, then 0.19.
  result = result * (1.0f - filter) + direction * filter;
}

void water1::update() {
  // The renderer is looked up only at start and may be destroyed later, so it is tested each
  // frame.
  if (!renderer_ || renderer_->isDestroyed()) return;
  const float dt = engine()->time().deltaTime;
  t_ += dt;
  stepLayer(direction1, direction1result, direction1random, direction1random_mul, direction1random_ofs,
            direction1filter);
  stepLayer(direction2, direction2result, direction2random, direction2random_mul, direction2random_ofs,
            direction2filter);
  // Only x and y move the offset; the z part is filtered along but not used here.
  _BumpMapOffset += Vec2(direction1result.x, direction1result.y) * (dt * direction1speed);
  _BumpMap2Offset += Vec2(direction2result.x, direction2result.y) * (dt * direction2speed);
  const float t = static_cast<float>(t_);
  // The strength swings by the amplitude around the offset: 1 and 0.5 give 0.5 to 1.5. At equal
  // frequencies the sine of the second layer runs a quarter period behind this cosine.
  _NormalMultiplier = std::cos(t * direction1frequency) * direction1amplitude + direction1offset;
  _NormalMultiplier2 = std::sin(t * direction2frequency) * direction2amplitude + direction2offset;
  MaterialValues& v = renderer_->values;
  v.setVector("_BumpMapOffset", Vec4(_BumpMapOffset, 0, 0));
  v.setVector("_BumpMap2Offset", Vec4(_BumpMap2Offset, 0, 0));
  // Both strengths share one vector, x for the first layer and y for the second.
  v.setVector("_NormalMultiplier", Vec4(_NormalMultiplier, _NormalMultiplier2, 0, 0));
}

WH_REGISTER_COMPONENT(water1, [](auto& t) {
  t.field("direction1", &water1::direction1);
  t.field("direction2", &water1::direction2);
  t.field("direction1random", &water1::direction1random);
  t.field("direction2random", &water1::direction2random);
  t.field("direction1random_mul", &water1::direction1random_mul);
  t.field("direction2random_mul", &water1::direction2random_mul);
  t.field("direction1random_ofs", &water1::direction1random_ofs);
  t.field("direction2random_ofs", &water1::direction2random_ofs);
  t.field("direction1filter", &water1::direction1filter);
  t.field("direction2filter", &water1::direction2filter);
  t.field("direction1speed", &water1::direction1speed);
  t.field("direction2speed", &water1::direction2speed);
  t.field("direction1amplitude", &water1::direction1amplitude);
  t.field("direction2amplitude", &water1::direction2amplitude);
  t.field("direction1offset", &water1::direction1offset);
  t.field("direction2offset", &water1::direction2offset);
  t.field("direction1frequency", &water1::direction1frequency);
  t.field("direction2frequency", &water1::direction2frequency);
});

}  // namespace wh
