#pragma once
// The layer numbers (0..31, see engine/physics/PhysicsWorld.h) that the flight
// model's probes and the worlds it flies in agree on. Scene and world files
// write the same numbers ("layer": 8); the game-world tests check them.
#include <cstdint>

namespace wh {

/// Land: terrain, runways, a test world's floor. Seen by the ground probe and the wheels.
inline constexpr int kGroundLayer = 8;
/// Water bodies: the floats' rays rest on them; the ground-effect probe skips them.
inline constexpr int kWaterLayer = 4;

/// A raycast mask of the given layer.
constexpr std::uint32_t layerBit(int layer) { return 1u << layer; }

}  // namespace wh
