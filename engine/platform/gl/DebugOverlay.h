#pragma once
// A developer overlay drawn with Dear ImGui (F3 toggles it): frame rate, the
// split between simulation and drawing, draw calls, triangles, the renderer.
// ImGui starts on first use only, so screenshots and tests never touch it.
// WINDHOP_DEBUG_OVERLAY=1 shows it from the first frame.
#include <string>

union SDL_Event;
struct SDL_Window;

namespace wh {

struct FrameTiming;
struct RenderStats;

class DebugOverlay {
 public:
  ~DebugOverlay();
  bool visible() const { return visible_; }
  void toggle(SDL_Window* window, void* glContext);
  void processEvent(const SDL_Event& e);
  void draw(const FrameTiming& timing, const RenderStats& stats, const std::string& renderer, float dt);
  void shutdown();

 private:
  bool visible_ = false;
  bool started_ = false;
  float fps_ = 0;
};

}  // namespace wh
