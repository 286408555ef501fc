// Keeping the element tables true when parts of the aircraft are destroyed:
// the engine announces a node (with its subtree) or a lone component just
// before deleting it, and every entry that refers to it leaves its table.
// The tables are compacted in place, in order, so the stages keep walking
// entries 0 .. count−1 and later pivots still read the values published by
// earlier ones. Nothing here allocates.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/drives/GDrive.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/trails/GTrail.h"

#include <array>
#include <type_traits>

namespace wh {
namespace {

template <typename T>
const Node* nodeOf(const T* entry) {
  if constexpr (std::is_base_of_v<Component, T>)
    return entry->node();
  else
    return entry->node;
}

/// Removes the entries for which `gone` holds, keeping the order of the rest;
/// answers whether any went.
template <typename T, std::size_t N, typename Gone>
bool dropIf(std::array<T*, N>& table, int& count, const Gone& gone) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    T* entry = table[static_cast<std::size_t>(i)];
    if (entry && !gone(entry)) table[static_cast<std::size_t>(kept++)] = entry;
  }
  const bool dropped = kept != count;
  for (int i = kept; i < count; ++i) table[static_cast<std::size_t>(i)] = nullptr;
  count = kept;
  return dropped;
}

template <typename T, std::size_t N>
void forgetLine(std::array<T*, N>& table, int count, const Component& line) {
  for (int i = 0; i < count; ++i) {
    T* entry = table[static_cast<std::size_t>(i)];
    if (entry->lineRenderer && static_cast<const Component*>(entry->lineRenderer) == &line) entry->lineRenderer = nullptr;
  }
}

/// Drops the entries of every table for which `gone` holds; answers whether a surface went.
template <typename Gone>
bool dropEntries(GAircraft& a, const Gone& gone) {
  const bool surfacesWent =
      dropIf(a.surfaces, a.surfaces_count, gone) | dropIf(a.labeled_surfaces, a.labeled_surfaces_count, gone);
  dropIf(a.surfacepivots, a.surfacepivots_count, gone);
  dropIf(a.labeled_surfacepivots, a.labeled_surfacepivots_count, gone);
  dropIf(a.labeled_surfacemisc, a.labeled_surfacemisc_count, gone);
  dropIf(a.surfacedrives, a.surfacedrives_count, gone);
  dropIf(a.labeled_surfacedrives, a.labeled_surfacedrives_count, gone);
  dropIf(a.surfacetrails, a.surfacetrails_count, gone);
  dropIf(a.labeled_surfacetrails, a.labeled_surfacetrails_count, gone);
  return surfacesWent;
}

}  // namespace

void GAircraft::watchDestruction() {
  Engine* e = engine();
  if (!e || e == watchedEngine_) return;
  if (watchedEngine_) {
    watchedEngine_->onNodeDestroying.remove(nodeWatch_);
    watchedEngine_->onComponentDestroying.remove(componentWatch_);
  }
  watchedEngine_ = e;
  nodeWatch_ = e->onNodeDestroying.add([this](Node& n) { dropEntriesUnder(n); });
  componentWatch_ = e->onComponentDestroying.add([this](Component& c) { dropEntriesOf(c); });
}

void GAircraft::dropEntriesUnder(const Node& gone) {
  auto under = [&gone](const auto* entry) {
    const Node* n = nodeOf(entry);
    return !n || n->isChildOf(&gone);
  };
  if (dropEntries(*this, under)) relinkTrailSurfaces();
  // The nitro sound is found by name anywhere in the scene, not only below the aircraft.
  if (nitroSound_ && under(static_cast<const Component*>(nitroSound_))) nitroSound_ = nullptr;
  if (rigidbody_ && under(static_cast<const Component*>(rigidbody_))) rigidbody_ = nullptr;
}

void GAircraft::dropEntriesOf(const Component& gone) {
  auto is = [&gone](const auto* entry) {
    if constexpr (std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<decltype(entry)>>>)
      return entry == &gone;
    else
      return false;  // records made from node names go with their nodes only
  };
  if (dropEntries(*this, is)) relinkTrailSurfaces();
  // Force and trail lines live on the elements' nodes but may be removed alone.
  forgetLine(surfaces, surfaces_count, gone);
  forgetLine(labeled_surfaces, labeled_surfaces_count, gone);
  forgetLine(surfacedrives, surfacedrives_count, gone);
  forgetLine(labeled_surfacedrives, labeled_surfacedrives_count, gone);
  forgetLine(surfacetrails, surfacetrails_count, gone);
  forgetLine(labeled_surfacetrails, labeled_surfacetrails_count, gone);
  if (static_cast<const Component*>(nitroSound_) == &gone) nitroSound_ = nullptr;
  // Without its body the aircraft is inert, as when set-up finds none.
  if (static_cast<const Component*>(rigidbody_) == &gone) rigidbody_ = nullptr;
}

void GAircraft::relinkTrailSurfaces() {
  for (int i = 0; i < surfacetrails_count; ++i) linkTrailSurface(*surfacetrails[static_cast<std::size_t>(i)]);
  for (int i = 0; i < labeled_surfacetrails_count; ++i)
    linkTrailSurface(*labeled_surfacetrails[static_cast<std::size_t>(i)]);
}

}  // namespace wh
