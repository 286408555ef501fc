#pragma once
// GLSL 3.30 sources of the built-in shaders.
namespace wh::shaders {

/// Meshes, terrain, water, lines and particles: one program, `uMode` picks
/// the look (see Materials.h).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Full-screen sky gradient with the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The 2D layer: screen pixels, origin top-left.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace wh::shaders
