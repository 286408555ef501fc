#include "engine/ui/UiTestDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wh {

UiTestDriver::UiTestDriver(Engine& engine, float frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {}

Node* UiTestDriver::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Scene* s : engine_.loadedScenes())
    for (auto& r : s->roots()) {
      if (r->name() != rootName) continue;
      if (slash == std::string_view::npos) return r.get();
      if (Node* n = r->find(path.substr(slash + 1))) return n;
    }
  return nullptr;
}

bool UiTestDriver::pointOf(std::string_view path, Vec2 fraction, Vec2& out) const {
  Node* n = find(path);
  if (!n) {
    Log::error("ui driver: no node \"" + std::string(path) + "\"");
    return false;
  }
  auto* rt = n->getComponent<RectTransform>();
  if (!rt) {
    Log::error("ui driver: \"" + std::string(path) + "\" has no RectTransform");
    return false;
  }
  engine_.system<CanvasSystem>().layout();
  const LocalRect& r = rt->rect();
  const Vec3 p = n->transformPoint({r.x + r.w * fraction.x, r.y + r.h * fraction.y, 0});
  out = {p.x, p.y};
  return true;
}

bool UiTestDriver::centreOf(std::string_view path, Vec2& out) const { return pointOf(path, {0.5f, 0.5f}, out); }

std::string UiTestDriver::text(std::string_view path) const {
  Node* n = find(path);
  if (!n) return {};
  if (auto* t = n->getComponent<Text>()) return t->text;
  if (auto* t = n->getComponentInChildren<Text>()) return t->text;
  return {};
}

bool UiTestDriver::reachable(std::string_view path) const {
  Node* n = find(path);
  Vec2 c;
  if (!n || !centreOf(path, c)) return false;
  Node* hit = engine_.system<CanvasSystem>().raycast(c);
  return hit && (hit == n || hit->isChildOf(n));
}

void UiTestDriver::frame() {
  if (frameFunction)
    frameFunction(frameSeconds_);
  else
    engine_.frame(frameSeconds_);
}

void UiTestDriver::moveTo(Vec2 screen) {
  engine_.input().setMouse(screen);
  frame();
}

void UiTestDriver::press(Vec2 screen) {
  engine_.input().setMouse(screen);
  engine_.input().setMouseButton(0, true);
  frame();
}

void UiTestDriver::release(Vec2 screen) {
  engine_.input().setMouse(screen);
  engine_.input().setMouseButton(0, false);
  frame();
}

bool UiTestDriver::click(std::string_view path) {
  Vec2 c;
  if (!centreOf(path, c)) return false;
  moveTo(c);
  press(c);
  release(c);
  return true;
}

bool UiTestDriver::drag(std::string_view path, Vec2 from, Vec2 to, int steps) {
  Vec2 a, b;
  if (!pointOf(path, from, a) || !pointOf(path, to, b)) return false;
  moveTo(a);
  press(a);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) moveTo(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
  release(b);
  return true;
}

}  // namespace wh
