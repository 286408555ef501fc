#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace wh {
namespace {
struct KeyTable {
  std::vector<std::string> names;
  std::unordered_map<std::string, int, std::hash<std::string>> codes;
  KeyTable() {
    auto add = [&](std::string n) {
      codes.emplace(n, static_cast<int>(names.size()));
      names.push_back(std::move(n));
    };
    for (char c = 'a'; c <= 'z'; ++c) add(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) add(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) add(std::string("[") + c + "]");
    for (int i = 1; i <= 12; ++i) add("f" + std::to_string(i));
    for (const char* n : {"left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "space",
                          "tab", "delete", "escape", "return", "backspace", "up", "down", "left", "right", "[+]",
                          "[-]", "[*]", "[/]", "enter", "insert", "home", "end", "page up", "page down", "-", "=",
                          "[", "]", ",", ".", "/", ";", "'", "`", "\\"})
      add(n);
  }
};
const KeyTable& table() {
  static const KeyTable t;
  return t;
}
}  // namespace

int Input::keyCode(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "leftshift") lower = "left shift";
  if (lower == "leftcontrol" || lower == "left control") lower = "left ctrl";
  auto& t = table();
  auto it = t.codes.find(lower);
  return it == t.codes.end() ? -1 : it->second;
}

std::string_view Input::keyName(int code) {
  auto& t = table();
  return code >= 0 && code < static_cast<int>(t.names.size()) ? std::string_view(t.names[code]) : "";
}

bool Input::anyKey() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::hasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }

void Input::beginFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  focusLost_ = false;
}

void Input::setKey(int code, bool held) {
  if (!valid(code)) return;
  if (held && !held_[code]) down_[code] = true;
  if (!held && held_[code]) up_[code] = true;
  held_[code] = held;
}

void Input::setAxis(std::string_view name, float value) {
  const float v = clamp(value, -1.0f, 1.0f);
  if (auto it = axes_.find(name); it != axes_.end())
    it->second = v;
  else
    axes_.emplace(std::string(name), v);
}

void Input::setMouse(Vec2 position) { mouse_ = position; }

void Input::setMouseButton(int b, bool held) {
  if (b < 0 || b >= 3) return;
  if (held && !mouseHeld_[b]) mouseDown_[b] = true;
  if (!held && mouseHeld_[b]) mouseUp_[b] = true;
  mouseHeld_[b] = held;
}

void Input::releaseAll() {
  for (int i = 0; i < kMaxKeys; ++i) setKey(i, false);
  for (int b = 0; b < 3; ++b) setMouseButton(b, false);
  touches_.clear();
}

}  // namespace wh
