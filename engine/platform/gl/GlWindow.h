#pragma once
// The SDL window and its OpenGL 3.3 core context. Offscreen (no X server:
// SDL_VIDEODRIVER=offscreen, Mesa's software renderer behind EGL) works the
// same way; screenshots read the back buffer before the swap.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace wh {

struct WindowOptions {
  int width = 1280;  ///< px
  int height = 720;  ///< px
  std::string title = "Windhop";
  bool offscreen = false;  ///< force SDL's offscreen video driver (no display needed)
  bool vsync = true;
  bool resizable = true;
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  /// Opens the window and the context and loads the GL entry points. Returns
  /// an empty string, or what failed (SDL's or the driver's message).
  std::string open(const WindowOptions& options);
  void close();
  bool isOpen() const { return context_ != nullptr; }

  void swap();
  /// Drawable size in pixels.
  int width() const;
  int height() const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  /// "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
  const std::string& rendererName() const { return renderer_; }
  const std::string& videoDriver() const { return driver_; }

  /// RGBA8 pixels of the framebuffer now bound for reading, rows top to bottom.
  std::vector<std::uint8_t> readPixels(int w, int h) const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string renderer_;
  std::string driver_;
};

/// Writes RGBA8 rows (top to bottom) as a PNG file; empty string or the error.
std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace wh
