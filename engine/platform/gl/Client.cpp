#include "engine/platform/gl/Client.h"

#include "engine/platform/openal/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/gl/GlApi.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/FontMetrics.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

namespace wh {
namespace {
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Client::Client() = default;
Client::~Client() { close(); }

std::string Client::open(Engine& engine, const WindowOptions& options) {
  close();
  engine_ = &engine;
  std::string err = window_.open(options);
  if (!err.empty()) return err;
  err = scene_.init();
  if (err.empty()) err = ui_.init();
  if (!err.empty()) {
    close();
    return err;
  }
  std::string fontFile = TrueTypeFont::findSystemFont();
  if (fontFile.empty()) {
    Log::warning("client: no TrueType font with Chinese glyphs found (install fonts-wqy-microhei); text is not drawn");
  } else if (std::string e = font_.load(fontFile); !e.empty()) {
    Log::warning("client: " + e);
  } else {
    FontMetrics::setCurrent(&font_);
  }
  input_.open();
  input_.onEvent = [this](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat)
      overlay_.toggle(window_.sdlWindow(), window_.glContext());
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const SDL_Scancode sc = e.key.keysym.scancode;
      const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
      if (sc == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) toggleFullScreen();
    }
    overlay_.processEvent(e);
  };
  if (const char* o = std::getenv("WINDHOP_DEBUG_OVERLAY"); o && *o && std::string(o) != "0")
    overlay_.toggle(window_.sdlWindow(), window_.glContext());
  engine.system<AudioSystem>();
  Log::info("client: " + window_.rendererName() + " on the " + window_.videoDriver() + " video driver");
  return {};
}

void Client::close() {
  if (!window_.isOpen()) return;
  if (&FontMetrics::current() == &font_) FontMetrics::setCurrent(nullptr);
  overlay_.shutdown();
  input_.onEvent = nullptr;
  font_.destroyTexture();
  ui_.shutdown();
  scene_.shutdown();
  input_.close();
  window_.close();
  engine_ = nullptr;
}

bool Client::frame(float dt, bool presentNow) {
  if (!window_.isOpen() || !engine_) return false;
  Engine& engine = *engine_;
  int w = window_.width(), h = window_.height();
  double t0 = now();
  bool running = true;
  if (pumpInput) running = input_.pump(engine.input(), dt, w, h);
  CanvasSystem& canvas = engine.system<CanvasSystem>();
  canvas.setScreenSize(w, h);
  Screen& screen = engine.system<Screen>();
  screen.width = w;
  screen.height = h;
  engine.frame(dt);
  double t1 = now();
  scene_.render(engine, w, h);
  canvas.buildDrawList(w, h, uiList_);
  ui_.render(uiList_, w, h, font_.loaded() ? &font_ : nullptr);
  overlay_.draw(timing_, scene_.stats(), window_.rendererName(), dt);
  gl::glFinish();
  double t2 = now();
  timing_.simulationSeconds = t1 - t0;
  timing_.drawingSeconds = t2 - t1;
  if (presentNow) present();
  return running && !engine.quitRequested();
}

void Client::present() { window_.swap(); }

void Client::toggleFullScreen() {
  SDL_Window* w = window_.sdlWindow();
  if (!w) return;
  const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::warning(std::string("client: full screen: ") + SDL_GetError());
}

std::vector<std::uint8_t> Client::readFrame(int* width, int* height) const {
  int w = window_.width(), h = window_.height();
  if (width) *width = w;
  if (height) *height = h;
  return window_.readPixels(w, h);
}

}  // namespace wh
