#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

constexpr float kAxisSensitivity = 3;  // units per second towards the pressed direction
constexpr float kAxisGravity = 3;      // units per second back to rest
constexpr float kStickDeadZone = 0.19f;
constexpr float kTiltRate = 2;    // g per second of keypad tilt change
constexpr float kTiltMax = 0.6f;  // g sideways at full keypad tilt
constexpr float kStandardGravity = 9.80665f;

}  // namespace

SdlInput::~SdlInput() { close(); }

void SdlInput::open() {
  if (opened_) return;
  opened_ = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
}

void SdlInput::close() {
  if (!opened_) return;
  if (controller_) SDL_GameControllerClose(controller_);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  controller_ = nullptr;
  accelerometer_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  opened_ = false;
}

const char* SdlInput::keyName(SDL_Scancode sc) {
  static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  static const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const pad[] = {"[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[0]"};
  static const char* const fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letters[sc - SDL_SCANCODE_A];
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return digits[sc - SDL_SCANCODE_1];
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) return pad[sc - SDL_SCANCODE_KP_1];
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return fkeys[sc - SDL_SCANCODE_F1];
  switch (sc) {
    case SDL_SCANCODE_LSHIFT: return "left shift";
    case SDL_SCANCODE_RSHIFT: return "right shift";
    case SDL_SCANCODE_LCTRL: return "left ctrl";
    case SDL_SCANCODE_RCTRL: return "right ctrl";
    case SDL_SCANCODE_LALT: return "left alt";
    case SDL_SCANCODE_RALT: return "right alt";
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_ESCAPE: return "escape";
    case SDL_SCANCODE_RETURN: return "return";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_UP: return "up";
    case SDL_SCANCODE_DOWN: return "down";
    case SDL_SCANCODE_LEFT: return "left";
    case SDL_SCANCODE_RIGHT: return "right";
    case SDL_SCANCODE_KP_PLUS: return "[+]";
    case SDL_SCANCODE_KP_MINUS: return "[-]";
    case SDL_SCANCODE_KP_MULTIPLY: return "[*]";
    case SDL_SCANCODE_KP_DIVIDE: return "[/]";
    case SDL_SCANCODE_KP_ENTER: return "enter";
    case SDL_SCANCODE_INSERT: return "insert";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_PAGEUP: return "page up";
    case SDL_SCANCODE_PAGEDOWN: return "page down";
    case SDL_SCANCODE_MINUS: return "-";
    case SDL_SCANCODE_EQUALS: return "=";
    case SDL_SCANCODE_LEFTBRACKET: return "[";
    case SDL_SCANCODE_RIGHTBRACKET: return "]";
    case SDL_SCANCODE_COMMA: return ",";
    case SDL_SCANCODE_PERIOD: return ".";
    case SDL_SCANCODE_SLASH: return "/";
    case SDL_SCANCODE_SEMICOLON: return ";";
    case SDL_SCANCODE_APOSTROPHE: return "'";
    case SDL_SCANCODE_GRAVE: return "`";
    case SDL_SCANCODE_BACKSLASH: return "\\";
    default: return nullptr;
  }
}

bool SdlInput::pump(Input& input, float dt, int windowWidth, int windowHeight) {
  setWindowSize(windowWidth, windowHeight);
  input.beginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (onEvent) onEvent(e);
    handleEvent(e, input);
  }
  finishFrame(input, dt);
  return !quit_;
}

void SdlInput::handleEvent(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      if (const char* name = keyName(e.key.keysym.scancode)) input.setKey(name, down);
      if (down && quitOnEscape && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quit_ = true;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.releaseAll();
        input.setFocus(false);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.setFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch events carry these
      input.setMouse(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      mouseDelta_ += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      input.setMouse(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      input.setMouseButton(b, down);
      if (b == 0) {
        if (down && !mouseFinger_) {
          mouseFinger_ = true;
          mouseFingerBegan_ = true;
          mouseFingerLast_ = input.mousePosition();
        } else if (!down && mouseFinger_) {
          mouseFingerEnded_ = true;
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL: wheel_ += e.wheel.preciseY; break;
    case SDL_FINGERDOWN: {
      Vec2 pos =
          toScreen(e.tfinger.x * static_cast<float>(windowWidth_), e.tfinger.y * static_cast<float>(windowHeight_));
      fingers_.push_back({e.tfinger.fingerId, nextFingerId_++, pos, pos, TouchPhase::Began});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 pos =
          toScreen(e.tfinger.x * static_cast<float>(windowWidth_), e.tfinger.y * static_cast<float>(windowHeight_));
      for (Finger& f : fingers_) {
        if (f.id != e.tfinger.fingerId || f.phase == TouchPhase::Ended) continue;
        f.position = pos;
        if (e.type == SDL_FINGERUP)
          f.phase = TouchPhase::Ended;
        else if (f.phase != TouchPhase::Began)
          f.phase = TouchPhase::Moved;
      }
      break;
    }
    default: break;
  }
}

float SdlInput::smoothAxis(float current, float target, float dt) const {
  if (target != 0) {
    if (current * target < 0) current = 0;  // reversing snaps through rest
    return moveTowards(current, target, kAxisSensitivity * dt);
  }
  return moveTowards(current, 0, kAxisGravity * dt);
}

float SdlInput::stick(SDL_GameControllerAxis a) const {
  if (!controller_) return 0;
  float v = static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
  if (std::fabs(v) < kStickDeadZone) return 0;
  return clamp((v - sign(v) * kStickDeadZone) / (1 - kStickDeadZone), -1, 1);
}

void SdlInput::updateTouches(Input& input) {
  touchBuffer_.clear();
  if (!fingers_.empty()) {
    for (Finger& f : fingers_) {
      Touch t;
      t.fingerId = f.fingerId;
      t.position = f.position;
      t.deltaPosition = f.position - f.last;
      t.phase = f.phase;
      touchBuffer_.push_back(t);
      f.last = f.position;
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended; });
    for (Finger& f : fingers_)
      if (f.phase == TouchPhase::Began || f.phase == TouchPhase::Moved) f.phase = TouchPhase::Stationary;
    if (fingers_.empty()) nextFingerId_ = 0;
  } else if (mouseFinger_) {
    Touch t;
    t.fingerId = 0;
    t.position = input.mousePosition();
    t.deltaPosition = mouseFingerBegan_ ? Vec2(0) : t.position - mouseFingerLast_;
    t.phase = mouseFingerEnded_              ? TouchPhase::Ended
              : mouseFingerBegan_            ? TouchPhase::Began
              : (t.deltaPosition != Vec2(0)) ? TouchPhase::Moved
                                             : TouchPhase::Stationary;
    touchBuffer_.push_back(t);
    mouseFingerLast_ = t.position;
    if (mouseFingerEnded_) mouseFinger_ = false;
  }
  mouseFingerBegan_ = mouseFingerEnded_ = false;
  input.setTouches(touchBuffer_);
}

void SdlInput::finishFrame(Input& input, float dt) {
  float h = (input.getKey("right") ? 1.0f : 0.0f) - (input.getKey("left") ? 1.0f : 0.0f);
  float v = (input.getKey("up") ? 1.0f : 0.0f) - (input.getKey("down") ? 1.0f : 0.0f);
  horizontal_ = smoothAxis(horizontal_, h, dt);
  vertical_ = smoothAxis(vertical_, v, dt);
  float sx = stick(SDL_CONTROLLER_AXIS_LEFTX), sy = -stick(SDL_CONTROLLER_AXIS_LEFTY);
  input.setAxis("Horizontal", std::fabs(sx) > std::fabs(horizontal_) ? sx : horizontal_);
  input.setAxis("Vertical", std::fabs(sy) > std::fabs(vertical_) ? sy : vertical_);
  input.setAxis("Mouse X", mouseDelta_.x * 0.1f);
  input.setAxis("Mouse Y", mouseDelta_.y * 0.1f);
  input.setAxis("Mouse ScrollWheel", wheel_);
  mouseDelta_ = Vec2(0);
  wheel_ = 0;

  updateTouches(input);

  if (accelerometer_) {
    float data[3] = {0, 0, 0};
    if (SDL_SensorGetData(accelerometer_, data, 3) == 0) {
      // SDL reports the reaction to gravity (+z lying face up); the engine wants gravity itself.
      input.setAcceleration(Vec3(-data[0], -data[1], -data[2]) / kStandardGravity, true);
      return;
    }
  }
  Vec2 target(0);
  float rx = stick(SDL_CONTROLLER_AXIS_RIGHTX), ry = -stick(SDL_CONTROLLER_AXIS_RIGHTY);
  if (rx != 0 || ry != 0) {
    tilt_ = Vec2(rx, ry) * kTiltMax;
  } else {
    if (input.getKey("[4]")) target.x -= kTiltMax;
    if (input.getKey("[6]")) target.x += kTiltMax;
    if (input.getKey("[8]")) target.y += kTiltMax;
    if (input.getKey("[2]")) target.y -= kTiltMax;
    bool anyPad = input.getKey("[4]") || input.getKey("[6]") || input.getKey("[8]") || input.getKey("[2]");
    if (input.getKey("[5]")) tilt_ = Vec2(0);
    // The keypad holds its tilt when released, like a device that stays where it was tilted to.
    if (anyPad) {
      tilt_.x = moveTowards(tilt_.x, target.x != 0 ? target.x : tilt_.x, kTiltRate * dt);
      tilt_.y = moveTowards(tilt_.y, target.y != 0 ? target.y : tilt_.y, kTiltRate * dt);
    }
  }
  float z2 = std::max(0.0f, 1 - tilt_.x * tilt_.x - tilt_.y * tilt_.y);
  input.setAcceleration(Vec3(tilt_.x, tilt_.y, -std::sqrt(z2)), false);
}

}  // namespace wh
