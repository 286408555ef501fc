#include "engine/render/TerrainRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace wh {
namespace {

float hash2(int x, int z, std::uint32_t seed) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in 0..1 on a unit lattice.
float valueNoise(float x, float z, std::uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  float fx = smooth(x - static_cast<float>(ix)), fz = smooth(z - static_cast<float>(iz));
  float a = hash2(ix, iz, seed), b = hash2(ix + 1, iz, seed);
  float c = hash2(ix, iz + 1, seed), d = hash2(ix + 1, iz + 1, seed);
  return lerpUnclamped(lerpUnclamped(a, b, fx), lerpUnclamped(c, d, fx), fz);
}

}  // namespace

void TerrainRenderer::setHeights(int samplesX, int samplesZ, Vec2 cell, std::vector<float> h) {
  countX = samplesX;
  countZ = samplesZ;
  cellSize = cell;
  heights = std::move(h);
  ++version_;
}

void TerrainRenderer::generateHills() {
  if (countX < 2 || countZ < 2) return;
  heights.assign(static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ), 0.0f);
  float scale = hillScale > 1 ? hillScale : 1;
  for (int iz = 0; iz < countZ; ++iz) {
    for (int ix = 0; ix < countX; ++ix) {
      float x = static_cast<float>(ix) * cellSize.x, z = static_cast<float>(iz) * cellSize.y;
      // Three octaves, squared so valleys are wide and tops are sharp.
      float n = 0, amp = 1, freq = 1, total = 0;
      for (int o = 0; o < 3; ++o) {
        n += amp * valueNoise(x * freq / scale, z * freq / scale, seed + static_cast<std::uint32_t>(o) * 101u);
        total += amp;
        amp *= 0.45f;
        freq *= 2.1f;
      }
      n /= total;
      float h = n * n * hillHeight * 1.6f - hillHeight * 0.15f;
      if (flatRadius > 0) {
        float d = glm::length(Vec2(x, z) - flatCenter);
        float t = clamp01((d - flatRadius) / (flatRadius * 0.8f));
        h = lerpUnclamped(flatHeight, h, smooth(t));
      }
      heights[static_cast<std::size_t>(iz) * static_cast<std::size_t>(countX) + static_cast<std::size_t>(ix)] = h;
    }
  }
  ++version_;
}

float TerrainRenderer::heightAt(float x, float z) const {
  if (countX < 2 || countZ < 2 || heights.size() < static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ))
    return 0;
  float gx = x / cellSize.x, gz = z / cellSize.y;
  if (gx < 0 || gz < 0 || gx > static_cast<float>(countX - 1) || gz > static_cast<float>(countZ - 1)) return 0;
  int ix = std::min(static_cast<int>(gx), countX - 2), iz = std::min(static_cast<int>(gz), countZ - 2);
  float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto at = [&](int i, int k) {
    return heights[static_cast<std::size_t>(k) * static_cast<std::size_t>(countX) + static_cast<std::size_t>(i)];
  };
  return lerpUnclamped(lerpUnclamped(at(ix, iz), at(ix + 1, iz), fx),
                       lerpUnclamped(at(ix, iz + 1), at(ix + 1, iz + 1), fx), fz);
}

void TerrainRenderer::awake() {
  if (heights.empty() && hillHeight > 0) generateHills();
}

const RenderSettings* RenderSettings::find(Engine& engine) { return engine.findObjectOfType<RenderSettings>(); }

}  // namespace wh

using namespace wh;

WH_REGISTER_COMPONENT(TerrainRenderer, [](auto& t) {
  t.base("Renderer");
  t.field("countX", &TerrainRenderer::countX);
  t.field("countZ", &TerrainRenderer::countZ);
  t.field("cellSize", &TerrainRenderer::cellSize);
  t.field("heights", &TerrainRenderer::heights);
  t.field("hillHeight", &TerrainRenderer::hillHeight);
  t.field("hillScale", &TerrainRenderer::hillScale);
  t.field("flatRadius", &TerrainRenderer::flatRadius);
  t.field("flatCenter", &TerrainRenderer::flatCenter);
  t.field("flatHeight", &TerrainRenderer::flatHeight);
  t.field("seed", &TerrainRenderer::seed);
  t.field("waterLevel", &TerrainRenderer::waterLevel);
  t.field("snowHeight", &TerrainRenderer::snowHeight);
})
WH_REGISTER_COMPONENT(RenderSettings, [](auto& t) {
  t.field("skyTopColor", &RenderSettings::skyTopColor);
  t.field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  t.field("groundColor", &RenderSettings::groundColor);
  t.field("fog", &RenderSettings::fog);
  t.field("fogColor", &RenderSettings::fogColor);
  t.field("fogStartDistance", &RenderSettings::fogStartDistance);
  t.field("fogEndDistance", &RenderSettings::fogEndDistance);
})
