#pragma once
// The window client: one SDL window with OpenGL, the scene and 2D drawing,
// SDL input and OpenAL sound around an Engine. A frame is
//   input (SDL events → engine.input()) → engine.frame(dt) → 3D cameras →
//   the 2D layer (CanvasSystem's draw list) on top → present.
// Screenshots read the frame before it is presented. F3 shows the frame-rate
// overlay; F11 and Alt+Enter switch full screen.
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/gl/DebugOverlay.h"
#include "engine/platform/gl/GlWindow.h"
#include "engine/platform/gl/SceneRenderer.h"
#include "engine/platform/gl/TrueTypeFont.h"
#include "engine/platform/gl/UiRenderer.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

class Engine;
class AudioSystem;

struct FrameTiming {
  double simulationSeconds = 0;  ///< input and engine.frame
  double drawingSeconds = 0;     ///< 3D and 2D drawing until the GPU is done
};

class Client {
 public:
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  /// Opens the window and starts drawing, input and sound for `engine`.
  /// Empty string, or what failed.
  std::string open(Engine& engine, const WindowOptions& options);
  void close();
  bool isOpen() const { return window_.isOpen(); }

  /// Runs one frame of dt seconds. With present = false the frame stays in the
  /// back buffer (read it with readFrame, then call present()). Returns false
  /// once the window was closed or the engine asked to quit (and on Escape
  /// while the input's quitOnEscape is set).
  bool frame(float dt, bool present = true);
  void present();
  /// Between the window and the desktop's full screen (F11, Alt+Enter); the
  /// canvas follows the new size from the next frame on.
  void toggleFullScreen();
  /// RGBA8 rows (top to bottom) of the frame just drawn.
  std::vector<std::uint8_t> readFrame(int* width, int* height) const;

  GlWindow& window() { return window_; }
  SdlInput& input() { return input_; }
  SceneRenderer& sceneRenderer() { return scene_; }
  const FrameTiming& lastTiming() const { return timing_; }
  /// Whether a font with Chinese glyphs was found ("" if none).
  const std::string& fontPath() const { return font_.path(); }
  /// Feed input from SDL each frame (off in tests that script the input).
  bool pumpInput = true;

 private:
  Engine* engine_ = nullptr;
  GlWindow window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  TrueTypeFont font_;
  SdlInput input_;
  UiDrawList uiList_;
  FrameTiming timing_;
  DebugOverlay overlay_;
};

}  // namespace wh
