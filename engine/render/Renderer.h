#pragma once
// Drawing data as plain components, so game code runs and is tested headless.
// The window client draws what these describe; the headless engine keeps them as data.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Camera;

/// Values a renderer's material reads besides its colour and texture, by
/// name: a water surface's ripple offsets and strengths, a mirror's picture
/// and its projection. Components set them every frame; setting a name that
/// is already there allocates nothing.
class MaterialValues {
 public:
  void setVector(std::string_view name, const Vec4& value) { set(vectors_, name, value); }
  void setMatrix(std::string_view name, const Mat4& value) { set(matrices_, name, value); }
  /// A picture by name: a render texture or a content-relative file.
  void setTexture(std::string_view name, std::string_view texture);
  const Vec4* vector(std::string_view name) const { return get(vectors_, name); }
  const Mat4* matrix(std::string_view name) const { return get(matrices_, name); }
  const std::string* texture(std::string_view name) const { return get(textures_, name); }
  void clear();

 private:
  template <typename T>
  struct Slot {
    std::string name;
    T value;
  };
  template <typename T>
  static void set(std::vector<Slot<T>>& slots, std::string_view name, const T& value) {
    for (Slot<T>& s : slots)
      if (s.name == name) {
        s.value = value;
        return;
      }
    slots.push_back({std::string(name), value});
  }
  template <typename T>
  static const T* get(const std::vector<Slot<T>>& slots, std::string_view name) {
    for (const Slot<T>& s : slots)
      if (s.name == name) return &s.value;
    return nullptr;
  }
  std::vector<Slot<Vec4>> vectors_;
  std::vector<Slot<Mat4>> matrices_;
  std::vector<Slot<std::string>> textures_;
};

/// Anything drawn for a node. Switching `enabled` off hides it.
class Renderer : public Component {
 public:
  std::string material;          ///< material or shader name; empty or unknown: the default lit material
  Vec4 color{1, 1, 1, 1};        ///< rgba 0..1, multiplied with the texture
  std::string texture;           ///< picture file (content-relative), empty for none
  bool castShadows = true;
  MaterialValues values;         ///< set by the node's components at run time, never saved
  bool visible() const { return isActiveAndEnabled(); }
};

/// A component that readies its node's renderer before a screen camera
/// draws it. The window client calls it once per frame for each screen
/// camera whose view holds the renderer; headless runs never call it.
class WillRenderObject : public Component {
 public:
  /// Returns a camera the client draws first, into that camera's render
  /// texture and with its faces culled as in a mirror (a planar
  /// reflection), or null for none.
  virtual Camera* OnWillRenderObject(Camera& current, float aspect) = 0;
};

/// Marks a tree of scenery that never moves (trees, houses, runways): the
/// window client merges the opaque, untextured meshes under this node into a
/// few large meshes per area of the world, made once when first drawn, and
/// draws those instead of one mesh per node. A renderer under it that is
/// switched off, moved, recoloured or destroyed makes its area merge again.
class StaticBatch : public Component {
 public:
  float cellSize = 500;  ///< m, side of the square areas merged and culled together
};

/// A primitive mesh ("box", "cylinder", "sphere", "capsule", "plane", "cone",
/// "quad", "ring": a torus of diameter 1 whose hole faces Z) of unit size
/// scaled by the node, or a glTF file ("models/x.gltf").
class MeshRenderer : public Renderer {
 public:
  std::string mesh = "box";
};

}  // namespace wh
