#pragma once
// Input state of one frame: keys by name, named axes, pointer and touches,
// and the device's gravity (tilt) vector.
//
// The state is fed once per frame, before the frame runs: by the window client
// from SDL, or by tests and bots through the set… functions (headless form).
// Key names are lower case: "a".."z", "0".."9", "left shift", "left ctrl",
// "space", "tab", "delete", "escape", "return", "backspace", "f1".."f12",
// "up", "down", "left", "right", "[+]" and "[-]" (keypad plus and minus),
// "[0]".."[9]" (keypad digits).
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       ///< screen pixels, origin bottom-left
  Vec2 deltaPosition{0};  ///< pixels since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMaxKeys = 160;

  /// Key code for a key name, -1 for an unknown name.
  static int keyCode(std::string_view name);
  static std::string_view keyName(int code);

  bool getKey(int code) const { return valid(code) && held_[code]; }
  bool getKeyDown(int code) const { return valid(code) && down_[code]; }
  bool getKeyUp(int code) const { return valid(code) && up_[code]; }
  bool getKey(std::string_view name) const { return getKey(keyCode(name)); }
  bool getKeyDown(std::string_view name) const { return getKeyDown(keyCode(name)); }
  bool getKeyUp(std::string_view name) const { return getKeyUp(keyCode(name)); }
  bool anyKey() const;

  /// Named axis in -1..1; an axis nobody defined reads 0.
  float getAxis(std::string_view name) const;
  bool hasAxis(std::string_view name) const;

  // Pointer (mouse as finger 0 when no real touch is present).
  Vec2 mousePosition() const { return mouse_; }
  bool getMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }

  /// Gravity vector of the device in g, device axes (x right, y up the
  /// screen, z out of the screen); (0, 0, -1) for a phone lying flat face up.
  Vec3 acceleration() const { return acceleration_; }
  bool hasGravitySensor() const { return gravitySensor_; }

  /// Whether the window has the keyboard focus, and whether it lost it in this frame.
  bool hasFocus() const { return focused_; }
  bool focusLost() const { return focusLost_; }

  // --- feeding (window client, tests, bots)
  /// Starts a new frame: pressed/released flags of the last frame end.
  void beginFrame();
  void setKey(int code, bool held);
  void setKey(std::string_view name, bool held) { setKey(keyCode(name), held); }
  void setAxis(std::string_view name, float value);
  void setMouse(Vec2 position);
  void setMouseButton(int b, bool held);
  void setTouches(std::vector<Touch> t) { touches_ = std::move(t); }
  void setAcceleration(Vec3 g, bool fromSensor = true) {
    acceleration_ = g;
    gravitySensor_ = fromSensor;
  }
  void releaseAll();
  void setFocus(bool focused) {
    if (focused_ && !focused) focusLost_ = true;
    focused_ = focused;
  }

 private:
  static bool valid(int c) { return c >= 0 && c < kMaxKeys; }
  std::array<bool, kMaxKeys> held_{}, down_{}, up_{};
  /// Looked up by string_view without building a string: the fixed step reads axes.
  struct AxisNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, float, AxisNameHash, std::equal_to<>> axes_;
  Vec2 mouse_{0};
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::vector<Touch> touches_;
  Vec3 acceleration_{0, 0, -1};
  bool gravitySensor_ = false;
  bool focused_ = true;
  bool focusLost_ = false;
};

}  // namespace wh
