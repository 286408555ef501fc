#pragma once
// Blip: on every radar blip, the map mark it stands for. The radar places
// the blip from `WorldPosition` every frame; a blip whose mark was removed
// fades out for 1 s and then goes back to the radar's pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

#include <string>

namespace wh {

class Blip : public Component {
 public:
  Vec3 WorldPosition{0};  ///< m, the mark's world position
  std::string MarkID;     ///< empty while the blip waits in the pool

  bool removing = false;  ///< fading out after its mark was removed
  Tween fade;             ///< the running fade in or out
};

}  // namespace wh
