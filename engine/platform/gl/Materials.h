#pragma once
// Built-in materials and shaders by name. A renderer's `material` names one
// of these (case-insensitive); an empty name or a name that is neither a
// material nor a shader gives the default lit material.
//
//   "default", "lit", "standard", "diffuse"                 lit, opaque
//   "transparent", "transparent/diffuse", "glass"           lit, alpha blended
//   "unlit", "unlit/color", "unlit/texture"                 unlit, opaque
//   "unlit/transparent"                                     unlit, alpha blended
//   "water"                                                 animated water surface, blended
//   "terrain"                                               height/slope colouring
//   "line", "sprites/default", "trail"                      unlit vertex colour, blended
//   "particle", "particles/alpha blended"                   soft billboards, blended
//   "additive", "particles/additive"                        soft billboards, added
// Lit materials turn alpha blending on by themselves when the colour's alpha is below 1.
#include <string>

namespace wh {

enum class ShadeMode { Lit = 0, Unlit = 1, Water = 2, Terrain = 3, Particle = 4, VertexColor = 5 };
enum class BlendMode { Opaque, Alpha, Additive };

struct MaterialInfo {
  ShadeMode shade = ShadeMode::Lit;
  BlendMode blend = BlendMode::Opaque;
  bool known = true;  ///< false: the name was not found and the default stands in
};

MaterialInfo lookUpMaterial(const std::string& name);

}  // namespace wh
