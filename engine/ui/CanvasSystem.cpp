#include "engine/ui/CanvasSystem.h"

#include "engine/core/HierarchyChanges.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace wh {

namespace {
bool contains(const UiRect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }
UiRect intersect(const UiRect& a, const UiRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

namespace {

/// Whether `a` comes before `b` in a walk of the loaded scenes (the active
/// scene first, each tree depth first, earlier siblings first).
bool walkedBefore(Engine& engine, const Node* a, const Node* b) {
  if (a == b) return false;
  auto depth = [](const Node* n) {
    int d = 0;
    for (; n->parent(); n = n->parent()) ++d;
    return d;
  };
  int da = depth(a), db = depth(b);
  for (; da > db; --da) {
    a = a->parent();
    if (a == b) return false;  // b is an ancestor of a
  }
  for (; db > da; --db) {
    b = b->parent();
    if (a == b) return true;
  }
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  if (a->parent()) return a->siblingIndex() < b->siblingIndex();
  Scene* sa = a->scene();
  Scene* sb = b->scene();
  if (sa != sb) return sa == &engine.activeScene();
  for (auto& r : sa->roots()) {
    if (r.get() == a) return true;
    if (r.get() == b) return false;
  }
  return false;
}

/// A registry entry: `item` in `list` once, `owner` naming the system that lists it.
template <typename T>
void join(std::vector<T*>& list, T* item, CanvasSystem*& owner, CanvasSystem* self) {
  if (owner == self) return;
  list.push_back(item);
  owner = self;
}

template <typename T>
void leave(std::vector<T*>& list, T* item, CanvasSystem*& owner, CanvasSystem* self) {
  if (owner != self) return;
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  owner = nullptr;
}

}  // namespace

CanvasSystem::CanvasSystem(Engine& engine) : engine_(engine) {}

CanvasSystem::~CanvasSystem() {
  for (Canvas* c : canvases_) c->enlistedIn_ = nullptr;
  for (Selectable* s : selectables_) s->enlistedIn_ = nullptr;
}

void CanvasSystem::enlist(Selectable& s) { join(selectables_, &s, s.enlistedIn_, this); }
void CanvasSystem::dismiss(Selectable& s) { leave(selectables_, &s, s.enlistedIn_, this); }
void CanvasSystem::enlist(Canvas& c) { join(canvases_, &c, c.enlistedIn_, this); }
void CanvasSystem::dismiss(Canvas& c) { leave(canvases_, &c, c.enlistedIn_, this); }

void CanvasSystem::refreshSelectables() {
  refreshing_.assign(selectables_.begin(), selectables_.end());
  Scene* active = &engine_.activeScene();
  Scene* persistent = &engine_.persistentScene();
  for (Selectable* s : refreshing_) {
    if (s->enlistedIn_ != this || !s->isActiveAndEnabled()) continue;
    Scene* sc = s->node()->scene();
    if (sc == active || sc == persistent) s->refresh();
  }
}

bool CanvasSystem::layoutCurrent() const {
  if (laidOutRects_ != RectTransform::layoutGeneration() || laidOutHierarchy_ != hierarchyGeneration() ||
      laidOutWidth_ != width_ || laidOutHeight_ != height_)
    return false;
  // Nothing was destroyed since (that moves the hierarchy count), so these still exist.
  for (const auto& [canvas, scale] : laidOutScales_)
    if (canvas->scaleFor(width_, height_) != scale) return false;
  for (std::size_t i = 0; i < fitCount_; ++i) {
    const FitText& f = fitTexts_[i];
    if (f.text->text != f.content || f.text->fontSize != f.fontSize || f.text->wrap != f.wrap || !f.text->fitHeight)
      return false;
  }
  return true;
}

void CanvasSystem::setScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

const std::vector<Canvas*>& CanvasSystem::rootCanvases() {
  roots_.clear();
  Scene* active = &engine_.activeScene();
  Scene* persistent = &engine_.persistentScene();
  for (Canvas* c : canvases_) {
    Scene* s = c->node()->scene();
    if ((s == active || s == persistent) && c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
  }
  // Insertion sort: stable, and no scratch buffer for the handful of roots there are.
  auto before = [this](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return walkedBefore(engine_, a->node(), b->node());
  };
  for (std::size_t i = 1; i < roots_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(roots_[j], roots_[j - 1]); --j) std::swap(roots_[j], roots_[j - 1]);
  return roots_;
}

void CanvasSystem::layout() {
  fitCount_ = 0;
  laidOutScales_.clear();
  for (Canvas* c : rootCanvases()) {
    const float s = c->scaleFor(width_, height_);
    c->scaleFactor_ = s;
    laidOutScales_.emplace_back(c, s);
    Node& n = *c->node();
    const Vec3 centre{0.5f * static_cast<float>(width_), 0.5f * static_cast<float>(height_), 0.0f};
    if (n.position() != centre) n.setPosition(centre);
    if (n.rotation() != kQuatIdentity) n.setRotation(kQuatIdentity);
    if (n.localScale() != Vec3{s, s, s}) n.setLocalScale({s, s, s});
    auto& rt = rectTransformOf(n);
    rt.layoutAsRoot({static_cast<float>(width_) / s, static_cast<float>(height_) / s});
    layoutNode(n, rt.rect(), true);
  }
  // Taken after the walk: what the layout itself wrote (fitted heights, a
  // slider's anchors, a scroll view's content) is part of its answer.
  laidOutRects_ = RectTransform::layoutGeneration();
  laidOutHierarchy_ = hierarchyGeneration();
  laidOutWidth_ = width_;
  laidOutHeight_ = height_;
}

unsigned CanvasSystem::rolesOf(const Component& c) {
  // Cached per registered type: a dynamic_cast across the shared libraries
  // compares type names as strings, four times per component and frame.
  const ComponentType* type = c.type();
  if (type)
    if (auto it = roles_.find(type); it != roles_.end()) return it->second;
  const unsigned r = (dynamic_cast<const RectTransform*>(&c) ? kRectRole : 0u) |
                     (dynamic_cast<const Text*>(&c) ? kTextRole : 0u) |
                     (dynamic_cast<const Selectable*>(&c) ? kSelectableRole : 0u) |
                     (dynamic_cast<const ScrollView*>(&c) ? kScrollRole : 0u);
  if (type) roles_.emplace(type, r);
  return r;
}

void CanvasSystem::layoutNode(Node& n, const LocalRect& parent, bool root) {
  if (!n.activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  unsigned present = 0;
  for (auto& comp : n.components()) {
    if (comp->isDestroyed()) continue;
    const unsigned r = rolesOf(*comp);
    if ((r & kRectRole) && !rt) rt = static_cast<RectTransform*>(comp.get());
    present |= r;
  }
  if (rt && !root) {
    rt->layoutIn(parent);
    if (present & kTextRole)
      n.forEachComponent<Text>([&](Text& t) {
        if (!t.enabled() || !t.fitHeight) return;
        rt->setSize({rt->rect().w, t.preferredSize(rt->rect().w).height});
        if (fitCount_ == fitTexts_.size()) fitTexts_.emplace_back();
        FitText& f = fitTexts_[fitCount_++];
        f.text = &t;
        f.content.assign(t.text);
        f.fontSize = t.fontSize;
        f.wrap = t.wrap;
      });
  }
  if (present & kSelectableRole)
    n.forEachComponent<Selectable>([](Selectable& s) {
      if (s.enabled()) s.refresh();
    });
  const LocalRect own = rt ? rt->rect() : LocalRect{};
  for (int i = 0; i < n.childCount(); ++i) layoutNode(*n.child(i), own, false);
  if (!(present & kScrollRole)) return;
  n.forEachComponent<ScrollView>([&](ScrollView& sv) {
    if (!sv.enabled() || !sv.afterLayout() || !sv.content) return;
    Node* cp = sv.content->parent();
    auto* prt = cp ? cp->getComponent<RectTransform>() : nullptr;
    if (prt) layoutNode(*sv.content, prt->rect(), false);
  });
}

void CanvasSystem::collect(UiDrawList* draw) {
  hits_.clear();
  liveNodes_.clear();
  for (Canvas* c : rootCanvases()) collectNode(*c->node(), Group{}, false, UiRect{}, draw, c->scaleFactor());
  std::sort(liveNodes_.begin(), liveNodes_.end());
}

void CanvasSystem::collectNode(Node& n, Group g, bool clipped, UiRect clip, UiDrawList* draw, float canvasScale) {
  if (!n.activeInHierarchy()) return;
  liveNodes_.push_back(&n);
  n.forEachComponent<CanvasGroup>([&](CanvasGroup& cg) {
    if (!cg.enabled()) return;
    if (cg.ignoreParentGroups) g = Group{};
    g.alpha *= clamp01(cg.alpha);
    g.blocks = g.blocks && cg.blocksRaycasts;
  });
  bool masked = false;
  if (auto* rt = n.getComponent<RectTransform>()) {
    Vec3 wc[4];
    rt->getWorldCorners(wc);
    const float H = static_cast<float>(height_);
    const Vec2 sc[4] = {{wc[0].x, H - wc[0].y}, {wc[1].x, H - wc[1].y}, {wc[2].x, H - wc[2].y}, {wc[3].x, H - wc[3].y}};
    const float w = rt->rect().w;
    const float scale = w > 0 ? glm::length(Vec2{wc[3] - wc[0]}) / w : canvasScale;
    for (auto& comp : n.components()) {
      auto* gr = dynamic_cast<Graphic*>(comp.get());
      if (!gr || !gr->isActiveAndEnabled()) continue;
      if (g.blocks) hits_.push_back({&n, gr, clip, clipped});
      if (draw && g.alpha > 0.0f) {
        UiDrawContext ctx{*draw, H, scale, g.alpha};
        gr->draw(ctx, *rt, sc);
      }
    }
    if (auto* m = n.getComponent<RectMask>(); m && m->enabled()) {
      float x0 = wc[0].x, x1 = wc[0].x, y0 = wc[0].y, y1 = wc[0].y;
      for (const Vec3& p : wc) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      const UiRect box{x0, y0, x1 - x0, y1 - y0};
      clip = clipped ? intersect(clip, box) : box;
      clipped = true;
      masked = true;
      if (draw) draw->pushClip({clip.x, H - (clip.y + clip.h), clip.w, clip.h});
    }
  }
  for (int i = 0; i < n.childCount(); ++i) collectNode(*n.child(i), g, clipped, clip, draw, canvasScale);
  if (masked && draw) draw->popClip();
}

void CanvasSystem::buildDrawList(int width, int height, UiDrawList& out) {
  setScreenSize(width, height);
  out.clear();
  layout();
  collect(&out);
  onScreenDraw(out, width, height);
}

Node* CanvasSystem::hitTest(Vec2 screen) const {
  for (std::size_t i = hits_.size(); i > 0; --i) {
    const HitEntry& e = hits_[i - 1];
    if (!e.graphic->raycastTarget) continue;
    if (e.clipped && !contains(e.clip, screen)) continue;
    auto* rt = e.node->getComponent<RectTransform>();
    if (rt && rt->containsScreenPoint(screen)) return e.node;
  }
  return nullptr;
}

Node* CanvasSystem::raycast(Vec2 screen) {
  layout();
  collect(nullptr);
  return hitTest(screen);
}

Node* CanvasSystem::receiverAt(Vec2 screen, PointerEventKind kind) {
  return findReceiver(raycast(screen), pointerBit(kind));
}

Node* CanvasSystem::findReceiver(Node* from, unsigned mask) const {
  for (Node* n = from; n; n = n->parent()) {
    for (auto& comp : n->components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(comp.get()); h && (h->pointerEvents() & mask)) return n;
    }
    if (auto* c = n->getComponent<Canvas>(); c && c->isRootCanvas()) break;
  }
  return nullptr;
}

void CanvasSystem::send(Node* n, PointerEventKind kind, const PointerEvent& base) {
  if (!live(n)) return;
  PointerEvent e = base;
  e.kind = kind;
  std::vector<PointerHandler*> handlers;
  for (auto& comp : n->components()) {
    if (!comp->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(comp.get()); h && (h->pointerEvents() & pointerBit(kind)))
      handlers.push_back(h);
  }
  for (PointerHandler* h : handlers) h->onPointerEvent(e);
}

void CanvasSystem::processPointers() {
  const std::int64_t frame = engine_.time().frameCount;
  if (routedFrame_ == frame) return;
  routedFrame_ = frame;
  // Widgets and game code read the rects the layout leaves: it runs whenever
  // one of its inputs changed, in time for this frame's reads.
  refreshSelectables();
  if (!layoutCurrent()) layout();
  Input& in = engine_.input();
  // Until a pointer shows itself (never, in a headless run) there is nothing to
  // route, so the frame pays for no collect on its behalf.
  if (!pointerSeen_) {
    pointerSeen_ = in.touchCount() > 0 || in.mousePosition() != Vec2{0} || in.getMouseButton(0) ||
                   in.getMouseButtonDown(0) || in.getMouseButtonUp(0);
    if (!pointerSeen_) return;
  }
  collect(nullptr);
  for (auto& [id, st] : pointers_) st.seen = false;
  if (in.touchCount() > 0) {
    for (const Touch& t : in.touches()) {
      const bool began = t.phase == TouchPhase::Began;
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      processPointer(t.fingerId, t.position, began, ended, false);
    }
  } else {
    processPointer(0, in.mousePosition(), in.getMouseButtonDown(0), in.getMouseButtonUp(0), true);
  }
  // A pointer that vanished without its release (touch list cleared) is released where it was.
  for (auto& [id, st] : pointers_)
    if (!st.seen && st.pressed) processPointer(id, st.last, false, true, false);
  std::erase_if(pointers_, [](const auto& p) { return !p.second.seen && !p.second.pressed; });
}

void CanvasSystem::processPointer(int id, Vec2 pos, bool down, bool up, bool isMouse) {
  const bool known = pointers_.count(id) > 0;
  PointerState& st = pointers_[id];
  if (!known) st.last = pos;
  if (!live(st.hover)) st.hover = nullptr;
  if (!live(st.press)) st.press = nullptr;
  if (!live(st.drag)) st.drag = nullptr;
  Node* hit = hitTest(pos);

  PointerEvent base;
  base.pointerId = id;
  base.position = pos;
  base.delta = pos - st.last;
  base.pressPosition = st.pressPosition;
  base.hit = hit;
  base.pressed = st.press;
  base.dragging = st.dragging;

  const unsigned hoverMask = pointerBit(PointerEventKind::Enter) | pointerBit(PointerEventKind::Exit);
  Node* over = (isMouse || st.pressed || down) ? findReceiver(hit, hoverMask) : nullptr;
  if (over != st.hover) {
    send(st.hover, PointerEventKind::Exit, base);
    st.hover = over;
    send(over, PointerEventKind::Enter, base);
  }

  if (down) {
    st.pressed = true;
    st.dragging = false;
    st.eligibleForClick = true;
    st.pressPosition = pos;
    st.press = findReceiver(hit, pointerBit(PointerEventKind::Down));
    if (!st.press) st.press = findReceiver(hit, pointerBit(PointerEventKind::Click));
    st.drag = findReceiver(hit, pointerBit(PointerEventKind::BeginDrag) | pointerBit(PointerEventKind::Drag) |
                                    pointerBit(PointerEventKind::EndDrag));
    base.pressPosition = pos;
    base.pressed = st.press;
    send(st.press, PointerEventKind::Down, base);
  }

  if (st.pressed) {
    if (st.drag && !st.dragging && glm::length(pos - st.pressPosition) >= dragThreshold) {
      st.dragging = true;
      base.dragging = true;
      send(st.drag, PointerEventKind::BeginDrag, base);
      if (st.press != st.drag) {
        send(st.press, PointerEventKind::Up, base);
        st.press = nullptr;
        st.eligibleForClick = false;
      }
    }
    if (st.dragging && (base.delta.x != 0.0f || base.delta.y != 0.0f)) send(st.drag, PointerEventKind::Drag, base);
  }

  if (up && st.pressed) {
    if (st.press) {
      send(st.press, PointerEventKind::Up, base);
      if (st.eligibleForClick && findReceiver(hit, pointerBit(PointerEventKind::Click)) == st.press)
        send(st.press, PointerEventKind::Click, base);
    }
    if (st.dragging) send(st.drag, PointerEventKind::EndDrag, base);
    st.pressed = false;
    st.dragging = false;
    st.press = nullptr;
    st.drag = nullptr;
    if (!isMouse && st.hover) {
      send(st.hover, PointerEventKind::Exit, base);
      st.hover = nullptr;
    }
  }
  st.last = pos;
  st.seen = true;
}

}  // namespace wh
