#pragma once
// Rectangle layout of a user-interface node, the way a screen canvas lays it
// out. Units are canvas units (reference pixels; the canvas scales them to
// screen pixels). Axes: x right, y up, like the node transform.
//
// Within the parent's rectangle, `anchorMin`/`anchorMax` (fractions 0..1 of
// the parent's size) mark the anchor box; the node's size is the anchor box's
// size plus `sizeDelta`; its `pivot` (fraction of its own size) sits at the
// anchor box's pivot point plus `anchoredPosition`. Layout (CanvasSystem) writes
// the node's local x and y from this in every frame in which a layout input
// changed; a direct write of the node's local position between layouts moves
// `anchoredPosition` by the same amount at the next layout, so either may be
// used. Rotation and scale are the node's own.
//
// The frame's layout runs only after a reported change: set, setSize, stretch,
// scene files and action lists report their own; code that writes the fields
// below directly calls changed() after it. Nodes made, moved, switched on or
// off, components added, enabled or destroyed and a new screen size are seen
// without a report.
//
// Under a root Canvas, world space is screen pixels with the origin at the
// bottom-left corner (the same frame as Input pointer positions).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace wh {

/// Rectangle in a RectTransform's local space: corner (x, y) and size (w, h).
struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;
  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};       ///< fraction of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};       ///< fraction of the parent's rectangle
  Vec2 pivot{0.5f, 0.5f};           ///< fraction of the own rectangle
  Vec2 sizeDelta{100.0f, 100.0f};   ///< canvas units, added to the anchor box's size
  Vec2 anchoredPosition{0.0f, 0.0f};  ///< canvas units, pivot from the anchor box's pivot point

  /// The node's rectangle in its local space (origin at the pivot), from the last layout.
  const LocalRect& rect() const { return rect_; }
  Vec2 size() const { return {rect_.w, rect_.h}; }
  /// Corners in world space (screen pixels under a root canvas), in the order
  /// bottom-left, top-left, top-right, bottom-right.
  void getWorldCorners(Vec3 out[4]) const;
  /// World position of the rectangle's centre.
  Vec3 worldCenter() const;
  /// Sets the size keeping the anchors: sizeDelta so that the rectangle is w × h.
  void setSize(Vec2 size);
  /// Anchors, pivot, size and position in one call.
  void set(Vec2 aMin, Vec2 aMax, Vec2 pivotFraction, Vec2 sizeDeltaUnits, Vec2 position);
  /// Stretches over the whole parent rectangle (with an inset margin in canvas units).
  void stretch(float margin = 0);
  /// Reports a direct write of the fields above: the next frame lays out
  /// again. The fields now stand for the node's place: a move of the node's
  /// local position made before the report is not added to anchoredPosition
  /// (one made after it still is).
  void changed();
  void onFieldWritten() { changed(); }

  /// Reports a change of any layout input that the node trees do not show
  /// (rectangle fields, canvas settings, a widget's layout): across every engine.
  static void layoutChanged();
  /// Grows with every layoutChanged.
  static std::uint64_t layoutGeneration();

  /// Where a screen-pixel ray straight into the screen meets this rectangle's
  /// plane, in local coordinates; false when the plane is edge-on.
  bool screenToLocal(Vec2 screen, Vec2& local) const;
  bool containsScreenPoint(Vec2 screen) const;

  /// Layout step: places this rectangle inside `parent` (the parent's local
  /// rectangle); used by CanvasSystem.
  void layoutIn(const LocalRect& parent);
  /// Root canvas step: the rectangle is `size` with a centre pivot.
  void layoutAsRoot(Vec2 size);

 private:
  LocalRect rect_;
  Vec2 written_{0.0f, 0.0f};
  bool hasWritten_ = false;
};

/// The RectTransform of a node, added if missing.
RectTransform& rectTransformOf(Node& node);

}  // namespace wh
