/*
 * Resolves a material or shader name to the way a surface is shaded and blended. The name is
 * lower-cased and looked up in a fixed table; a miss still gives usable values, with a flag that
 * tells the caller about it.
 */
#include "engine/platform/gl/Materials.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace wh {

MaterialInfo lookUpMaterial(const std::string& raw) {
  // Built on the first call and reused afterwards. Keys must be lower case, because the lookup
  // name is.
  static const std::unordered_map<std::string, MaterialInfo> table = {
      {"default", {ShadeMode::Lit, BlendMode::Opaque}},
      {"lit", {ShadeMode::Lit, BlendMode::Opaque}},
      {"standard", {ShadeMode::Lit, BlendMode::Opaque}},
      {"diffuse", {ShadeMode::Lit, BlendMode::Opaque}},
      {"transparent", {ShadeMode::Lit, BlendMode::Alpha}},
      {"transparent/diffuse", {ShadeMode::Lit, BlendMode::Alpha}},
      {"glass", {ShadeMode::Lit, BlendMode::Alpha}},
      {"unlit", {ShadeMode::Unlit, BlendMode::Opaque}},
      {"unlit/color", {ShadeMode::Unlit, BlendMode::Opaque}},
      {"unlit/texture", {ShadeMode::Unlit, BlendMode::Opaque}},
      {"unlit/transparent", {ShadeMode::Unlit, BlendMode::Alpha}},
      {"water", {ShadeMode::Water, BlendMode::Alpha}},
      {"terrain", {ShadeMode::Terrain, BlendMode::Opaque}},
      {"line", {ShadeMode::VertexColor, BlendMode::Alpha}},
      {"trail", {ShadeMode::VertexColor, BlendMode::Alpha}},
      {"sprites/default", {ShadeMode::VertexColor, BlendMode::Alpha}},
      {"particle", {ShadeMode::Particle, BlendMode::Alpha}},
      {"particles/alpha blended", {ShadeMode::Particle, BlendMode::Alpha}},
      {"additive", {ShadeMode::Particle, BlendMode::Additive}},
      {"particles/additive", {ShadeMode::Particle, BlendMode::Additive}},
  };
  std::string name(raw);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // An empty name gives the member defaults with known = true, so it does not count as a miss.
  if (name.empty()) return {};
  auto it = table.find(name);
  if (it == table.end()) return {ShadeMode::Lit, BlendMode::Opaque, false};
  return it->second;
}

}  // namespace wh
