#pragma once
// The user interface's part of the frame loop: layout of every root Canvas,
// the pointer routing and the draw list.
//
// Screen size: set by the window client (setScreenSize, or through
// buildDrawList); 1280 × 720 until then (headless runs and tests).
//
// Pointer routing (processPointers, run once per frame from the first
// Canvas's update): the mouse is pointer 0 (button 0) while no touch is
// present, otherwise every touch is a pointer with its finger id. Each frame,
// for each pointer: the topmost graphic under it is found (graphics drawn later
// are on top; opacity groups with blocksRaycasts off are see-through; a
// RectMask cuts off what lies outside it), Enter/Exit follow the receiver under
// the pointer (the mouse hovers; a touch only while down), Down goes to the
// receiver of Down (else of Click) under the press, a move of
// `dragThreshold` px starts a drag on the receiver of drags, and Up, Click and
// EndDrag follow the release. See PointerHandler.h for the receiver rule.
// Until the first touch, press or mouse position away from (0, 0) arrives
// there is no pointer, and routing lays out but collects nothing.
//
// The routing refreshes every enabled Selectable on an active node (their
// colours and visuals follow their state each frame) but lays out only when
// an input of the layout changed since the last one: a reported rectangle or
// widget change (RectTransform::layoutChanged), a node or component made,
// moved, switched or destroyed (hierarchyGeneration), a new screen size or
// canvas scale, or a new text, font size or wrap of a text that fits its
// height. layout(), raycast and buildDrawList always lay out.
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiDrawList.h"

#include <map>
#include <string>
#include <unordered_map>
#include <algorithm>
#include <vector>

namespace wh {

class Canvas;
class Component;
class Selectable;
class Text;
class ComponentType;
class Graphic;
class Node;
struct LocalRect;

class CanvasSystem : public EngineSystem {
 public:
  explicit CanvasSystem(Engine& engine);
  ~CanvasSystem() override;

  float dragThreshold = 10.0f;  ///< px a pressed pointer moves before a drag begins

  void setScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  /// Root canvases in draw order (valid until the next call).
  const std::vector<Canvas*>& rootCanvases();
  /// Lays out every root canvas for the current screen size.
  void layout();
  /// Layout, then this frame's primitives (cleared first) for a w × h screen.
  void buildDrawList(int width, int height, UiDrawList& out);
  /// Raised at the end of buildDrawList with the list and the screen size (px):
  /// screen pictures kept outside any canvas add their primitives over the canvases.
  Event<UiDrawList&, int, int> onScreenDraw;
  /// The pointer routing for this frame; later calls in the same frame do nothing.
  void processPointers();
  /// Node of the topmost graphic that the pointer would hit at `screen` (px, origin
  /// bottom-left), after a fresh layout; null for none.
  Node* raycast(Vec2 screen);
  /// The receiver of `kind` for a pointer at `screen`, as the routing would pick it.
  Node* receiverAt(Vec2 screen, PointerEventKind kind);

  int order() const override { return 100; }

 private:
  friend class Canvas;
  friend class Selectable;
  /// Canvases join while enabled on an active node, so no frame walks the scene to find them.
  void enlist(Canvas& c);
  void dismiss(Canvas& c);
  /// Selectables likewise, for the per-frame refresh.
  void enlist(Selectable& s);
  void dismiss(Selectable& s);
  /// Whether the rects of the last layout still hold (see the top of this file).
  bool layoutCurrent() const;
  void refreshSelectables();

  struct HitEntry {
    Node* node;
    Graphic* graphic;
    UiRect clip;  // screen px, y up
    bool clipped;
  };
  struct PointerState {
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool seen = false;
    Node* hover = nullptr;
    Node* press = nullptr;
    Node* drag = nullptr;
    Vec2 pressPosition{0};
    Vec2 last{0};
  };
  struct Group {
    float alpha = 1;
    bool blocks = true;
  };

  enum : unsigned { kRectRole = 1, kTextRole = 2, kSelectableRole = 4, kScrollRole = 8 };
  /// Which of the classes layout looks for `c` is (kRectRole …).
  unsigned rolesOf(const Component& c);
  void layoutNode(Node& n, const LocalRect& parent, bool root);
  void collect(UiDrawList* draw);
  void collectNode(Node& n, Group g, bool clipped, UiRect clip, UiDrawList* draw, float canvasScale);
  Node* hitTest(Vec2 screen) const;
  Node* findReceiver(Node* from, unsigned mask) const;
  void send(Node* n, PointerEventKind kind, const PointerEvent& base);
  bool live(Node* n) const {
    return n && std::binary_search(liveNodes_.begin(), liveNodes_.end(), n) && n->activeInHierarchy();
  }
  void processPointer(int id, Vec2 pos, bool down, bool up, bool isMouse);

  Engine& engine_;
  int width_ = 1280;
  int height_ = 720;
  std::int64_t routedFrame_ = -1;
  bool pointerSeen_ = false;  ///< a touch, a press or a mouse off the origin has been met
  std::vector<HitEntry> hits_;
  std::vector<Canvas*> canvases_;     ///< enabled canvases on active nodes, in the order they joined
  std::vector<Canvas*> roots_;        ///< rootCanvases' answer, reused
  std::vector<const Node*> liveNodes_;  ///< nodes met by the last collect, sorted by address
  std::map<int, PointerState> pointers_;
  std::unordered_map<const ComponentType*, unsigned> roles_;  ///< rolesOf's answers by registered type

  /// What the last layout was made from.
  struct FitText {
    const Text* text = nullptr;
    std::string content;  ///< reused, so a layout per frame allocates nothing once grown
    float fontSize = 0;
    bool wrap = false;
  };
  std::uint64_t laidOutRects_ = ~0ull;      ///< RectTransform::layoutGeneration
  std::uint64_t laidOutHierarchy_ = ~0ull;  ///< hierarchyGeneration
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  std::vector<std::pair<const Canvas*, float>> laidOutScales_;  ///< root canvases and their factors
  std::vector<FitText> fitTexts_;
  std::size_t fitCount_ = 0;
  std::vector<Selectable*> selectables_;  ///< enabled, in the order they joined
  std::vector<Selectable*> refreshing_;   ///< this frame's copy: a refresh may switch others
};

}  // namespace wh
