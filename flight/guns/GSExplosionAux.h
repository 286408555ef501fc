#pragma once
// GSExplosionAux: the explosion a projectile leaves, on the explosion
// template. While alive it shrinks linearly from `size` to nothing over its
// life (uniform local scale = remaining / total × size) and drifts by
// `speed` (world units/s); then it goes back to its gun's free list (or is
// destroyed without a gun). The wind blast is started by the gun.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace wh {

class AudioSource;
class GSGunAux;

class GSExplosionAux : public Component {
 public:
  bool debugEnabled = false;
  bool alive = false;
  bool isActive = true;
  float totalLifeTime = 0.0f;  ///< s
  float lifeTime = -1.0f;      ///< s left; negative: asleep
  AudioSource* explosionSound = nullptr;
  bool ownSound = true;  ///< take the node's audio source when explosionSound is unset
  float size = 1.0f;     ///< world units, starting scale
  Vec3 speed{0};         ///< world units/s
  Vec3 scale{1};

  GSExplosionAux* nextSleeped = nullptr;
  std::uint64_t launchStamp = 0;
  GSGunAux* controller() const;

  bool explosionWakeUp(GSGunAux* gun, float lifeTime, bool debugEnabled);
  bool explosionSleep(GSExplosionAux* next);
  GSExplosionAux* explosionNextSleeped() const { return nextSleeped; }

  void fixedUpdate() override;
  void onDestroy() override;

 private:
  friend class GSGunAux;
  std::weak_ptr<GSGunAux*> controller_;
};

}  // namespace wh
