#pragma once
// Feeds the engine's Input from SDL once per frame, before Engine::frame:
//  - keys by name (SDL scan codes, so the physical key counts, not the layout);
//  - "Horizontal" and "Vertical": arrow keys with smoothing (towards the
//    pressed direction at 3 units/s, back to 0 at 3 units/s, snapping to 0
//    when reversed), or the first game controller's left stick (dead zone
//    0.19) when it is pushed further; "Mouse X", "Mouse Y" (pointer movement,
//    0.1 per pixel, clamped to −1..1) and "Mouse ScrollWheel";
//  - pointer and touches in screen pixels with the origin bottom-left: real
//    touch events when SDL has them, else the left mouse button as finger 0;
//  - the gravity vector: a real accelerometer when SDL finds one, else the
//    controller's right stick or the numeric keypad ([4]/[6] roll, [8]/[2]
//    pitch, [5] level) tilting a device that lies flat, (0, 0, −1).
// Closing the window, and Escape when quitOnEscape is set, ask to quit.
#include "engine/core/Input.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace wh {

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Starts SDL's game-controller and sensor subsystems and opens what is plugged in.
  void open();
  void close();

  /// One frame: input.beginFrame(), every pending SDL event, then axes,
  /// touches and gravity. The window size (px) scales touch positions and
  /// turns SDL's top-left y around. Returns false once quitting was asked for.
  bool pump(Input& input, float dt, int windowWidth, int windowHeight);

  // The two halves of pump, for tests that make their own events.
  void handleEvent(const SDL_Event& e, Input& input);
  void finishFrame(Input& input, float dt);

  bool quitRequested() const { return quit_; }
  /// Sees every SDL event pump handles (the developer overlay).
  std::function<void(const SDL_Event&)> onEvent;
  bool quitOnEscape = true;
  void setWindowSize(int w, int h) {
    windowWidth_ = w;
    windowHeight_ = h;
  }

  /// The engine's key name of an SDL scan code, or nullptr for keys the engine does not name.
  static const char* keyName(SDL_Scancode sc);

 private:
  struct Finger {
    SDL_FingerID id;
    int fingerId;
    Vec2 position;
    Vec2 last;
    TouchPhase phase;
  };
  Vec2 toScreen(float x, float y) const { return {x, static_cast<float>(windowHeight_) - y}; }
  void updateTouches(Input& input);
  float smoothAxis(float current, float target, float dt) const;
  float stick(SDL_GameControllerAxis a) const;

  SDL_GameController* controller_ = nullptr;
  SDL_Sensor* accelerometer_ = nullptr;
  bool opened_ = false;
  bool quit_ = false;
  int windowWidth_ = 1280;
  int windowHeight_ = 720;
  float horizontal_ = 0, vertical_ = 0;
  Vec2 mouseDelta_{0};
  float wheel_ = 0;
  Vec2 tilt_{0};
  // Mouse as finger 0.
  bool mouseFinger_ = false;
  Vec2 mouseFingerLast_{0};
  bool mouseFingerBegan_ = false, mouseFingerEnded_ = false;
  std::vector<Finger> fingers_;
  int nextFingerId_ = 0;
  std::vector<Touch> touchBuffer_;
};

}  // namespace wh
