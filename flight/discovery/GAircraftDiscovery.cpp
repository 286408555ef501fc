// Node discovery: the two passes over the aircraft's hierarchy that fill the
// element tables at set-up. The tags read here are listed in flight/tags/TAGS.md;
// keep that page in step with this file.
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/GCenter.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/drives/GDrive.h"
#include "flight/tags/TagFields.h"
#include "flight/trails/GTrail.h"

#include <algorithm>
#include <cctype>

namespace wh {
namespace {

// Deepest call that still scans children: nodes down to 11 levels below the root are examined.
constexpr int kDeepestScanningCall = 9;

bool has(const std::string& name, std::string_view flag) { return TagReader::hasFlag(name, flag); }

bool hasAny(const std::string& name, std::initializer_list<std::string_view> flags) {
  for (std::string_view f : flags)
    if (has(name, f)) return true;
  return false;
}

/// The node's drawn model: its first renderer that is not a line (the force
/// and trail lines that discovery adds are governed by their own settings).
void switchOffRenderer(Node& node) {
  // Stops at the first match, so any further renderers on the node stay on. Destroyed components
  // can still be in the list and are passed over.
  for (auto& c : node.components()) {
    auto* r = dynamic_cast<Renderer*>(c.get());
    if (r && !c->isDestroyed() && !dynamic_cast<LineRenderer*>(r)) {
      r->setEnabled(false);
      return;
    }
  }
}

std::string lowered(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Hands out the record at index, reusing it when discovery runs again. A reused record is reset to
// its defaults so that tags from the earlier scan don't linger. The index may be at most the
// pool's size, which holds because callers pass their running count. The pool holds pointers, so
// records keep their address as it grows and the tables can point at them.
template <typename T>
T* GAircraft::takeRecord(std::vector<std::unique_ptr<T>>& pool, int index) {
  const auto i = static_cast<std::size_t>(index);
  if (i < pool.size()) {
    *pool[i] = T{};
  } else {
    pool.push_back(std::make_unique<T>());
  }
  return pool[i].get();
}

// Measures the node's unit length along x in world space, so the scales of all its parents count,
// then takes the simulation scale out again. A span of 8 world units at a globalSimulationScale of
// 2 gives 4. The scale must not be 0.
float GAircraft::calcXScale(const Node& n) const {
  return distance(n.transformPoint(Vec3(0.5f, 0, 0)), n.transformPoint(Vec3(-0.5f, 0, 0))) / globalSimulationScale;
}
float GAircraft::calcYScale(const Node& n) const {
  return distance(n.transformPoint(Vec3(0, 0.5f, 0)), n.transformPoint(Vec3(0, -0.5f, 0))) / globalSimulationScale;
}
float GAircraft::calcZScale(const Node& n) const {
  return distance(n.transformPoint(Vec3(0, 0, 0.5f)), n.transformPoint(Vec3(0, 0, -0.5f))) / globalSimulationScale;
}

// Each area belongs to the face across its axis: scales of 10, 0.2 and 2 give 0.4 for x, 20 for y
// and 2 for z. The lift curve is resolved from these scales, so this has to run first.
void GAircraft::measure(GSurfaceSettings& s, const Node& n) {
  s.cachedXScale = calcXScale(n);
  s.cachedYScale = calcYScale(n);
  s.cachedZScale = calcZScale(n);
  s.cachedXSurface = s.cachedYScale * s.cachedZScale;
  s.cachedYSurface = s.cachedXScale * s.cachedZScale;
  s.cachedZSurface = s.cachedXScale * s.cachedYScale;
}

// Works in the aircraft's own coordinates, so its position and heading don't matter. Only the
// node's origin counts, not its extent, and the bounds are only ever widened here.
void GAircraft::growBox(const Node& n) {
  const Vec3 p = node()->inverseTransformPoint(n.position());
  body_min_x = std::min(body_min_x, p.x);
  body_max_x = std::max(body_max_x, p.x);
  body_min_y = std::min(body_min_y, p.y);
  body_max_y = std::max(body_max_y, p.y);
  body_min_z = std::min(body_min_z, p.z);
  body_max_z = std::max(body_max_z, p.z);
}

// Reusing an existing line avoids a second one when discovery runs again, and means that a node
// which is both surface and drive shares one line between them.
LineRenderer* GAircraft::lineRendererFor(Node& n) {
  if (auto* lr = n.getComponent<LineRenderer>()) return lr;
  return n.addComponent<LineRenderer>();
}

// --- first pass -----------------------------------------------------------------

void GAircraft::FindNodes(Node* n, int depth) {
  if (!n) return;
  // Only the outermost call clears the tables; doing so in the nested calls would throw away what
  // was found so far.
  if (depth == 0) {
    surfaces.fill(nullptr);
    labeled_surfaces.fill(nullptr);
    surfacepivots.fill(nullptr);
    labeled_surfacepivots.fill(nullptr);
    surfacedrives.fill(nullptr);
    labeled_surfacedrives.fill(nullptr);
    labeled_surfacemisc.fill(nullptr);
    surfaces_count = labeled_surfaces_count = surfacepivots_count = labeled_surfacepivots_count = 0;
    surfacedrives_count = labeled_surfacedrives_count = labeled_surfacemisc_count = 0;
    // Starts from the body's present centre of mass, which stays in force when no centre node
    // turns up.
    if (rigidbody_) center = rigidbody_->centerOfMass();
  }
  // The node passed in is not examined itself, only what lies below it. The walk is depth first,
  // so everything under one child is handled before the next child, and this order decides the
  // table slots.
  for (const auto& child : n->children()) {
    // Skips the whole branch, since the recursion below is not reached either.
    if (!child->activeSelf() || child->isDestroyed()) continue;
    discoverFirst(*child, depth);
    // The call at depth 9 still recurses; the one at depth 10 examines its children and stops
    // there.
    if (depth <= kDeepestScanningCall) FindNodes(child.get(), depth + 1);
  }
}

// The five rules are independent, so one node can be a surface, a pivot, a marker and a drive at
// once. For surfaces, pivots and drives the component wins over the name: a node that carries one
// doesn't have that rule's name tags read.
void GAircraft::discoverFirst(Node& child, int /*depth*/) {
  const std::string& n = child.name();

  // 1. Surface
  if (GSurface* s = child.getComponent<GSurface>()) {
    // Comes before the capacity check, so surfaces that no longer fit the table still widen the
    // body box.
    growBox(child);
    // A full table drops the surface from the simulation's list, but it is still logged and its
    // renderer still follows the global setting.
    if (surfaces_count < surfaces_maxcount) {
      surfaces[static_cast<std::size_t>(surfaces_count++)] = s;
      s->lastPosition = child.position();
      measure(*s, child);
      // Needs the scales that measure() has just stored.
      s->liftCurve.resolve(s->cachedXScale, s->cachedZScale);
      s->lineRenderer = initializeLineRenderersHold ? lineRendererFor(child) : nullptr;
    }
    log(n + " has GSurface");
    if (!globalRenderPhysicSurfaces) switchOffRenderer(child);
  } else if (has(n, "_surface_")) {
    growBox(child);
    log(n + " has <Labeled>Surface");
    if (labeled_surfaces_count < labeled_surfaces_maxcount) {
      LabeledSurfaceDesc* s = takeRecord(labeledSurfacePool_, labeled_surfaces_count);
      // Must be set before the tags are read, because readLabeledSurfaceTags() fetches the line
      // renderer through it.
      s->node = &child;
      s->lastPosition = child.position();
      measure(*s, child);
      readLabeledSurfaceTags(*s, n);
      // The count rises only once the record is complete, and it was also the record's index in
      // the pool.
      labeled_surfaces[static_cast<std::size_t>(labeled_surfaces_count++)] = s;
    }
    if (has(n, "_hide_") || !globalRenderPhysicSurfaces) switchOffRenderer(child);
  } else if (has(n, "_hide_")) {
    // Lets any node that is not a surface be hidden by name. A node with a GSurface component
    // doesn't get here; its visibility follows globalRenderPhysicSurfaces.
    switchOffRenderer(child);
  }

  // 2. Pivot
  if (GPivot* p = child.getComponent<GPivot>()) {
    // Pivots beyond the table's size are logged but not stored.
    if (surfacepivots_count < surfacepivots_maxcount) surfacepivots[static_cast<std::size_t>(surfacepivots_count++)] = p;
    log(n + " has GPivot");
  } else if (hasAny(n, {"_pivot_", "_pivotforward_", "_pivotfwd_", "_pivotup_", "_pivotright_", "_pivot:forward_",
                        "_pivot:fwd_", "_pivot:up_", "_pivot:right_"})) {
    log(n + " has <Labeled>Pivot");
    if (labeled_surfacepivots_count < labeled_surfacepivots_maxcount) {
      LabeledSurfacePivotDesc* p = takeRecord(labeledPivotPool_, labeled_surfacepivots_count);
      p->node = &child;
      readLabeledPivotTags(*p, n);
      labeled_surfacepivots[static_cast<std::size_t>(labeled_surfacepivots_count++)] = p;
    }
  }

  // 3. Marker: the first matching rule only
  const char* markerLine = nullptr;
  bool lospeed = false, hispeed = false, camera = false, canRotate = true;
  // The order sets the priority: a node tagged as both an engine marker and a camera becomes the
  // engine marker and takes no part in SortCameras().
  if (has(n, "_enginelospeed_")) {
    lospeed = true;
    markerLine = " has <Labeled>LoSpeed";
  } else if (has(n, "_enginehispeed_")) {
    hispeed = true;
    markerLine = " has <Labeled>HiSpeed";
  } else if (has(n, "_camera_")) {
    camera = true;
    markerLine = " has <Labeled>CameraPosition";
  } else if (has(n, "_fixedcamera_")) {
    camera = true;
    canRotate = false;
    markerLine = " has <Labeled>CameraPosition";
  }
  // Engine markers and cameras share this one table, so either kind can use up the room of the
  // other. Unlike the rules around it, this one logs a node only when it is stored.
  if (markerLine && labeled_surfacemisc_count < labeled_surfacemisc_maxcount) {
    LabeledSurfaceMiscDesc* m = takeRecord(labeledMiscPool_, labeled_surfacemisc_count);
    m->node = &child;
    m->lospeed = lospeed;
    m->hispeed = hispeed;
    m->cameraPosition = camera;
    m->cameraCanRotate = canRotate;
    log(n + markerLine);
    // Passing the current value as the default keeps the record's own setting when the name lacks
    // the key.
    m->pivotId = ReplaceStringIgnoreCase(n, "pivotId", m->pivotId);
    m->rpmThreshold = ReplaceFloatIgnoreCase(n, "rpmThreshold", m->rpmThreshold);
    labeled_surfacemisc[static_cast<std::size_t>(labeled_surfacemisc_count++)] = m;
  }

  // 4. Drive
  if (GDrive* d = child.getComponent<GDrive>()) {
    if (surfacedrives_count < surfacedrives_maxcount) {
      surfacedrives[static_cast<std::size_t>(surfacedrives_count++)] = d;
      // With line renderers switched off the pointer is null, so code that draws must check it.
      d->lineRenderer = initializeLineRenderersHold ? lineRendererFor(child) : nullptr;
    }
    log(n + " has GDrive");
  } else if (has(n, "_drive_") || has(n, "_engine_")) {
    log(n + " has <Labeled>Drive");
    if (labeled_surfacedrives_count < labeled_surfacedrives_maxcount) {
      LabeledSurfaceDriveDesc* d = takeRecord(labeledDrivePool_, labeled_surfacedrives_count);
      d->node = &child;
      ReadLabeledDriveTags(*d, n);
      d->lineRenderer = initializeLineRenderersHold ? lineRendererFor(child) : nullptr;
      labeled_surfacedrives[static_cast<std::size_t>(labeled_surfacedrives_count++)] = d;
    }
    if (!globalRenderPhysicSurfaces) switchOffRenderer(child);
  }

  // 5. Centre of mass: a later centre node overrides an earlier one
  const bool centerComponent = child.getComponent<GCenter>() != nullptr;
  if (centerComponent || has(n, "_center_")) {
    if (rigidbody_) {
      // The body takes its centre of mass in the aircraft's local coordinates, so the node's world
      // position is converted first.
      center = node()->inverseTransformPoint(child.position());
      rigidbody_->setCenterOfMass(center);
    }
    if (centerComponent) log(n + " has GCenter");
  }
}

// Reads from the broad to the specific, so that a later, narrower key overrides an earlier one;
// values derived from the texts and scales come after the tags they depend on. Reordering the
// blocks changes which tag wins. The caller must have set the node and measured the scales.
void GAircraft::readLabeledSurfaceTags(LabeledSurfaceDesc& s, const std::string& n) {
  using Shape = GSurface::TSurfaceShapeType;
  using Behaviour = GSurface::TSurfaceBehaviourType;

  std::string exactId;
  // The short form takes the text between "_id:" and the next underscore. It then serves as the
  // default for the "id" key further down, so it stays unless that key is present.
  if (FindString(n, "_id:", "_", exactId)) {
    s.id = exactId;
    log("  " + n + " id is [" + exactId + "]");
  }
  // Zeroes all twelve cross-axis lift coefficients before the numeric tags are read, so a name can
  // switch lift off and still give single coefficients a value.
  if (has(n, "_nolift_")) {
    s.coefficientXLiftWhenYPositiveFlow = s.coefficientXLiftWhenYNegativeFlow = 0.0f;
    s.coefficientXLiftWhenZPositiveFlow = s.coefficientXLiftWhenZNegativeFlow = 0.0f;
    s.coefficientYLiftWhenXPositiveFlow = s.coefficientYLiftWhenXNegativeFlow = 0.0f;
    s.coefficientYLiftWhenZPositiveFlow = s.coefficientYLiftWhenZNegativeFlow = 0.0f;
    s.coefficientZLiftWhenXPositiveFlow = s.coefficientZLiftWhenXNegativeFlow = 0.0f;
    s.coefficientZLiftWhenYPositiveFlow = s.coefficientZLiftWhenYNegativeFlow = 0.0f;
  }
  // The plain word covers all three axes, while each suffixed word covers both directions of its
  // own axis.
  const bool laminar = has(n, "_laminarflow_");
  if (laminar || has(n, "_laminarflowx_"))
    s.behaviourXPositive = s.behaviourXNegative = Behaviour::laminar_analysis;
  if (laminar || has(n, "_laminarflowy_"))
    s.behaviourYPositive = s.behaviourYNegative = Behaviour::laminar_analysis;
  if (laminar || has(n, "_laminarflowz_"))
    s.behaviourZPositive = s.behaviourZNegative = Behaviour::laminar_analysis;
  if (has(n, "_debug_")) s.surfaceDebug = true;
  s.id = ReplaceStringIgnoreCase(n, "id", s.id);

  // A key that sets several fields replaces them all when present, and leaves them otherwise.
  auto readText = [&](std::string_view key, std::initializer_list<std::string*> fields) {
    // Without this check a missing key would copy the first field's default over the others and
    // erase any difference between them. The list must not be empty, as its first entry supplies
    // the default.
    if (!ReplaceIsSetIgnoreCase(n, key)) return;
    const std::string v = ReplaceStringIgnoreCase(n, key, *fields.begin()[0]);
    for (std::string* f : fields) *f = v;
  };
  auto readNumber = [&](std::string_view key, std::initializer_list<float*> fields) {
    if (!ReplaceIsSetIgnoreCase(n, key)) return;
    const float v = ReplaceFloatIgnoreCase(n, key, *fields.begin()[0]);
    for (float* f : fields) *f = v;
  };

  // From general to particular: with "shape" set to A and "shapex" to B, both x directions end up
  // as B while y and z keep A.
  readText("shape", {&s.shapeXPositiveParameter, &s.shapeXNegativeParameter, &s.shapeYPositiveParameter,
                     &s.shapeYNegativeParameter, &s.shapeZPositiveParameter, &s.shapeZNegativeParameter});
  readText("shapex", {&s.shapeXPositiveParameter, &s.shapeXNegativeParameter});
  readText("shapey", {&s.shapeYPositiveParameter, &s.shapeYNegativeParameter});
  readText("shapez", {&s.shapeZPositiveParameter, &s.shapeZNegativeParameter});
  readTaggedFields<std::string>(s, n, *this);

  // The shape types are derived only now, when the texts have their final values. The type held so
  // far is passed along with each text.
  s.shapeXPositive = GSurface::shapeTypeFromParameter(s.shapeXPositiveParameter, s.shapeXPositive);
  s.shapeXNegative = GSurface::shapeTypeFromParameter(s.shapeXNegativeParameter, s.shapeXNegative);
  s.shapeYPositive = GSurface::shapeTypeFromParameter(s.shapeYPositiveParameter, s.shapeYPositive);
  s.shapeYNegative = GSurface::shapeTypeFromParameter(s.shapeYNegativeParameter, s.shapeYNegative);
  s.shapeZPositive = GSurface::shapeTypeFromParameter(s.shapeZPositiveParameter, s.shapeZPositive);
  s.shapeZNegative = GSurface::shapeTypeFromParameter(s.shapeZNegativeParameter, s.shapeZNegative);
  auto name = [](Shape sh) { return GSurface::fromTSurfaceShapeType(sh); };
  log("  " + n + " shape is [x+" + name(s.shapeXPositive) + ", x-" + name(s.shapeXNegative) + ", y+" +
      name(s.shapeYPositive) + ", y-" + name(s.shapeYNegative) + ", z+" + name(s.shapeZPositive) + ", z-" +
      name(s.shapeZNegative) + "]");

  readTaggedFields<bool>(s, n, *this);

  // One key sets both flow directions of its axis to the same drag.
  readNumber("coefficientXDrag", {&s.coefficientXDragWhenXPositiveFlow, &s.coefficientXDragWhenXNegativeFlow});
  readNumber("coefficientYDrag", {&s.coefficientYDragWhenYPositiveFlow, &s.coefficientYDragWhenYNegativeFlow});
  readNumber("coefficientZDrag", {&s.coefficientZDragWhenZPositiveFlow, &s.coefficientZDragWhenZNegativeFlow});

  // The own lift coefficients, then wash and exponent with their long names.
  readTaggedFields<float>(s, n, *this);

  s.lineRenderer = initializeLineRenderersHold ? lineRendererFor(*s.node) : nullptr;
  // The curve's own tags have to be read before it is resolved, and the scales come from the
  // measure() call made before this method.
  s.liftCurve.readTags(n);
  s.liftCurve.resolve(s.cachedXScale, s.cachedZScale);
}

// Short words such as "_up_" are unambiguous here because the caller has already found a pivot tag
// in the name.
void GAircraft::readLabeledPivotTags(LabeledSurfacePivotDesc& p, const std::string& n) {
  using Axis = GPivotSettings::TAxisOrientation;
  // The three tests are separate rather than chained, so when a name holds several axis words the
  // last test wins: right over up over forward. With none of them the record's default axis stays.
  if (hasAny(n, {"_forward_", "_fwd_", "_pivotforward_", "_pivotfwd_", "_pivot:forward_", "_pivot:fwd_"})) {
    p.rotationPivotAxis = Axis::forward;
    log("  " + n + " axis_rotation is <forward>");
  }
  if (hasAny(n, {"_up_", "_pivotup_", "_pivot:up_"})) {
    p.rotationPivotAxis = Axis::up;
    log("  " + n + " axis_rotation is <up>");
  }
  if (hasAny(n, {"_right_", "_pivotright_", "_pivot:right_"})) {
    p.rotationPivotAxis = Axis::right;
    log("  " + n + " axis_rotation is <right>");
  }

  // Each channel's `axisN` word sets its source and names the value an `any` source reads.
  struct Channel {
    const char* key;
    GPivotSettings::TAxisSource GPivotSettings::*source;
    std::string GPivotSettings::*sourceName;
  };
  // Pointers to members let one loop serve all three channels; a further channel would need just
  // another row.
  static constexpr Channel kChannels[] = {
      {"axis1", &GPivotSettings::ch1Source, &GPivotSettings::ch1SourceName},
      {"axis2", &GPivotSettings::ch2Source, &GPivotSettings::ch2SourceName},
      {"axis3", &GPivotSettings::ch3Source, &GPivotSettings::ch3SourceName},
  };
  for (const Channel& c : kChannels) {
    const std::string current = GPivot::fromTAxisSource(p.*c.source);
    // The text "any" alone would lose which named value is meant, so for that source the stored
    // name is the default instead.
    const std::string defaultText = current == "any" ? p.*c.sourceName : current;
    // The name is rewritten even when the key is missing, and then holds the current source as
    // text. The next line turns that text back into the source, so the order of the two matters.
    p.*c.sourceName = ReplaceStringIgnoreCase(n, c.key, defaultText);
    p.*c.source = GPivot::toTAxisSource(p.*c.sourceName);
  }

  // Offsets, the channels' own keys and the limits, each after its short keys.
  readTaggedFields(p, n, *this);
}

// Works on the table that FindNodes() filled, so it has to run after the first pass. With the
// slots holding camera B, an engine marker and camera A, slots 0 and 2 are collected and the
// result is camera A, the marker, camera B.
void GAircraft::SortCameras() {
  // Bubble passes over the camera slots give the stable ascending order; the
  // other markers keep their slots.
  std::array<int, labeled_surfacemisc_maxcount> slots{};
  int count = 0;
  for (int i = 0; i < labeled_surfacemisc_count; ++i)
    if (labeled_surfacemisc[static_cast<std::size_t>(i)]->cameraPosition) slots[static_cast<std::size_t>(count++)] = i;
  std::array<LabeledSurfaceMiscDesc*, labeled_surfacemisc_maxcount> cameras{};
  for (int i = 0; i < count; ++i)
    cameras[static_cast<std::size_t>(i)] = labeled_surfacemisc[static_cast<std::size_t>(slots[static_cast<std::size_t>(i)])];
  // The range ends at count because the remaining entries are null and the comparison reads each
  // entry's node.
  std::stable_sort(cameras.begin(), cameras.begin() + count,
                   [](const LabeledSurfaceMiscDesc* a, const LabeledSurfaceMiscDesc* b) {
                     // Upper and lower case count as equal, and cameras whose names match that way
                     // stay in the order they were discovered.
                     return lowered(a->node->name()) < lowered(b->node->name());
                   });
  for (int i = 0; i < count; ++i)
    labeled_surfacemisc[static_cast<std::size_t>(slots[static_cast<std::size_t>(i)])] = cameras[static_cast<std::size_t>(i)];
}

// --- second pass ----------------------------------------------------------------

void GAircraft::FindNodes2ndPass(Node* n, int depth) {
  if (!n) return;
  // Only the trail tables are cleared. The surface tables must still hold the first pass's result,
  // because trails look up their surface there by id.
  if (depth == 0) {
    surfacetrails.fill(nullptr);
    labeled_surfacetrails.fill(nullptr);
    surfacetrails_count = labeled_surfacetrails_count = 0;
  }
  for (const auto& child : n->children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    discoverSecond(*child);
    // The same depth limit as the first pass, so both passes reach the same nodes.
    if (depth <= kDeepestScanningCall) FindNodes2ndPass(child.get(), depth + 1);
  }
}

void GAircraft::discoverSecond(Node& child) {
  const std::string& n = child.name();
  if (GTrail* t = child.getComponent<GTrail>()) {
    // A trail is drawn through a line renderer, so with those switched off none is stored and both
    // trail tables stay empty; the node is still logged.
    if (initializeLineRenderersHold && surfacetrails_count < surfacetrails_maxcount) {
      surfacetrails[static_cast<std::size_t>(surfacetrails_count++)] = t;
      prepareTrailLine(*t, child);
    }
    log(n + " has GTrail");
  } else if (has(n, "_trail_")) {
    log(n + " has <Labeled>Surface");
    if (initializeLineRenderersHold && labeled_surfacetrails_count < labeled_surfacetrails_maxcount) {
      LabeledSurfaceTrailDesc* t = takeRecord(labeledTrailPool_, labeled_surfacetrails_count);
      t->node = &child;
      // The tags must be read before prepareTrailLine(), which uses the surface id, the material
      // name and the widths.
      readLabeledTrailTags(*t, n);
      prepareTrailLine(*t, child);
      labeled_surfacetrails[static_cast<std::size_t>(labeled_surfacetrails_count++)] = t;
    }
  }
}

void GAircraft::readLabeledTrailTags(LabeledSurfaceTrailDesc& t, const std::string& n) {
  // Sets both ends, after which the two specific keys can change one: a "width" of 2 with an
  // "endWidth" of 0 gives a trail that tapers from 2 to nothing.
  if (ReplaceIsSetIgnoreCase(n, "width")) t.startWidth = t.endWidth = ReplaceFloatIgnoreCase(n, "width", t.startWidth);
  t.startWidth = ReplaceFloatIgnoreCase(n, "startWidth", t.startWidth);
  t.endWidth = ReplaceFloatIgnoreCase(n, "endWidth", t.endWidth);
  // The present mode goes in as text and comes back through the same conversion, so a missing key
  // leaves it as it was.
  t.mode = GTrailSettings::toTTrailMode(ReplaceStringIgnoreCase(n, "mode", GTrailSettings::fromTTrailMode(t.mode)));
  t.materialName = ReplaceStringIgnoreCase(n, "material", t.materialName);
  // Read second with the first result as its default, so "materialName" wins when both keys are
  // present.
  t.materialName = ReplaceStringIgnoreCase(n, "materialName", t.materialName);
  t.surfaceId = ReplaceStringIgnoreCase(n, "surfaceId", t.surfaceId);
}

void GAircraft::linkTrailSurface(GTrailSettings& trail) {
  // Reset first, so −1 stands for no link, also when a trail is prepared again and its old surface
  // is gone.
  trail.surfaceId_int = -1;
  // An empty surfaceId links nothing, even to surfaces that have no id.
  if (trail.surfaceId.empty()) return;
  // Component surfaces are searched before the tagged ones, and the first match ends the search,
  // so of several equal ids the earliest found is linked.
  for (int i = 0; i < surfaces_count; ++i)
    if (surfaces[static_cast<std::size_t>(i)]->id == trail.surfaceId) return void(trail.surfaceId_int = i);
  for (int i = 0; i < labeled_surfaces_count; ++i)
    if (labeled_surfaces[static_cast<std::size_t>(i)]->id == trail.surfaceId) return void(trail.surfaceId_int = i);
}

// Readies a trail's sample buffers and its line. Both kinds of trail pass through here, and since
// everything is assigned anew, running it again starts the trail from empty.
void GAircraft::prepareTrailLine(GTrailSettings& trail, Node& n) {
  linkTrailSurface(trail);
  LineRenderer* lr = lineRendererFor(n);
  trail.lineRenderer = lr;
  trail.linePoints.assign(static_cast<std::size_t>(surfacetrails_points), Vec3(0));
  // No sample counts as recorded yet, so the zero positions above are placeholders and not points
  // of the trail.
  trail.linePointsEnabled.assign(static_cast<std::size_t>(surfacetrails_points), false);
  trail.linePoint = 0;
  // Materials are named; a name the client does not know leaves its default material.
  if (!trail.materialName.empty()) lr->material = trail.materialName;
  lr->textureScale = Vec2(static_cast<float>(surfacetrails_points), 1.0f);
  lr->startColor = trail.startColor;
  lr->endColor = trail.endColor;
  // Trail widths are given without the simulation scale, so they are multiplied by it here: 0.5 at
  // a scale of 2 draws 1 world unit wide.
  lr->startWidth = trail.startWidth * globalSimulationScale;
  lr->endWidth = trail.endWidth * globalSimulationScale;
  // Drops any points left on a reused line, so nothing old is drawn.
  lr->setPositionCount(0);
  // The trail pass draws up to all samples; reserve now so it never allocates.
  lr->points.reserve(static_cast<std::size_t>(surfacetrails_points));
}

}  // namespace wh
