#pragma once
// Drawing data as plain components, so game code runs and is tested headless.
// The window client draws what these describe; the headless engine keeps them as data.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace wh {

/// Anything drawn for a node. Switching `enabled` off hides it.
class Renderer : public Component {
 public:
  std::string material;          ///< material or shader name; empty or unknown: the default lit material
  Vec4 color{1, 1, 1, 1};        ///< rgba 0..1, multiplied with the texture
  std::string texture;           ///< picture file (content-relative), empty for none
  bool castShadows = true;
  bool visible() const { return isActiveAndEnabled(); }
};

/// A primitive mesh ("box", "cylinder", "sphere", "capsule", "plane", "cone",
/// "quad", "ring": a torus of diameter 1 whose hole faces Z) of unit size
/// scaled by the node, or a glTF file ("models/x.gltf").
class MeshRenderer : public Renderer {
 public:
  std::string mesh = "box";
};

}  // namespace wh
