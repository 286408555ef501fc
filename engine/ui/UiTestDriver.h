#pragma once
// Drives the user interface headless, through the real pointer routing: it
// moves the mouse (pointer 0) to a widget and presses, drags and releases it,
// one engine frame per step. For tests and bots.
//
//   wh::UiTestDriver ui(engine);
//   ui.click("Canvas/Panel/Play");
//   ui.drag("Canvas/Panel/Volume", {0.1f, 0.5f}, {0.9f, 0.5f});
//   EXPECT_EQ(ui.text("Canvas/Panel/Label"), "Ready");
//
// Paths start with a root node's name ("Canvas/Panel/Play"); a failure (no such
// node, no rectangle, the widget covered by another) is logged and returns false.
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace wh {

class Engine;
class Node;

class UiTestDriver {
 public:
  explicit UiTestDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f);

  Node* find(std::string_view path) const;
  /// Screen point (px, origin bottom-left) at fractions of the node's rectangle
  /// ((0.5, 0.5) is the centre), after a fresh layout.
  bool pointOf(std::string_view path, Vec2 fraction, Vec2& out) const;
  /// Text of the node's Text (or of the first Text below it); empty if none.
  std::string text(std::string_view path) const;

  /// Hover, press and release at the widget's centre (three frames).
  bool click(std::string_view path);
  /// Press at `from`, move in `steps` frames to `to` (fractions of the
  /// widget's rectangle), release there.
  bool drag(std::string_view path, Vec2 from, Vec2 to, int steps = 8);

  // Raw pointer steps, one frame each.
  void moveTo(Vec2 screen);
  void press(Vec2 screen);
  void release(Vec2 screen);
  void frame();
  /// Runs one frame of `frameSeconds()` instead of Engine::frame when set (the
  /// window client draws its frames this way).
  std::function<void(float)> frameFunction;
  float frameSeconds() const { return frameSeconds_; }

  /// True when a press at the widget's centre would reach this node or one below it.
  bool reachable(std::string_view path) const;

 private:
  bool centreOf(std::string_view path, Vec2& out) const;
  Engine& engine_;
  float frameSeconds_;
};

}  // namespace wh
