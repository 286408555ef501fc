// The trail pass of the aircraft's fixed step: every third step each trail
// starts a new sample at its node; all samples drift with the wind, and those
// near a washing drive are blown back; the unbroken run of samples behind the
// head is drawn. With a 50 Hz step a 300-sample ring holds 18 s of smoke.
// Nothing here allocates: the rings and the line's vertex arrays are sized by
// discovery (prepareTrailLine).
#include "flight/aircraft/GAircraft.h"

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/trails/GTrail.h"
#include "flight/wind/GWindBasic.h"

namespace wh {

namespace {

/// Below this a channel (0..1) leaves its trails off.
constexpr float kTrailChannelThreshold = 0.1f;

int olderSlot(int slot, int size) { return slot == 0 ? size - 1 : slot - 1; }

}  // namespace

bool GAircraft::addTrails(const Vec3& delta) {
  addTrails_value += delta;
  return true;
}

void GAircraft::ProcessTrails() {
  bool newSample = false;
  if (surfacetrails_interval_count >= 2) {
    --surfacetrails_interval_count;
  } else {
    surfacetrails_interval_count = surfacetrails_interval_maxcount;
    newSample = true;
  }
  const float dt = flight().engine().time().fixedDeltaTime;
  const Vec3 drift = GWindBasic::windAt(node()->position()) * dt;

  if (initializeLineRenderersHold) {
    for (int i = 0; i < surfacetrails_count; ++i) {
      GTrail* t = surfacetrails[static_cast<std::size_t>(i)];
      if (t && t->node()) stepTrail(*t, *t->node(), t->trailEnabled, newSample, drift, dt);
    }
    for (int i = 0; i < labeled_surfacetrails_count; ++i) {
      LabeledSurfaceTrailDesc* t = labeled_surfacetrails[static_cast<std::size_t>(i)];
      if (t && t->node) stepTrail(*t, *t->node, true, newSample, drift, dt);
    }
  }
  addTrails_value = Vec3(0);
}

void GAircraft::stepTrail(GTrailSettings& t, const Node& n, bool enabled, bool newSample, const Vec3& drift,
                          float dt) {
  const int size = surfacetrails_points;
  // Discovery sizes the rings; a trail it did not prepare has nothing to keep.
  if (t.linePoints.size() != static_cast<std::size_t>(size) ||
      t.linePointsEnabled.size() != static_cast<std::size_t>(size))
    return;
  if (newSample) t.linePoint = t.linePoint + 1 >= size ? 0 : t.linePoint + 1;
  const int head = t.linePoint;
  const auto at = [](int slot) { return static_cast<std::size_t>(slot); };

  const float channel = t.mode == GTrailSettings::TTrailMode::throttle ? inputThrottle_output : inputTrails_output;
  const bool emitting =
      enabled && channel > kTrailChannelThreshold && node()->position().y + height < t.heightThreshold;
  t.linePoints[at(head)] = emitting ? n.position() : Vec3(0);
  t.linePointsEnabled[at(head)] = emitting;

  // The newest unbroken run of samples, from the head (or the first enabled
  // slot older than it) back to the first gap.
  int slot = head;
  int visited = 0;
  while (visited < size && !t.linePointsEnabled[at(slot)]) {
    slot = olderSlot(slot, size);
    ++visited;
  }
  const int newest = slot;
  int run = 0;
  while (visited < size && t.linePointsEnabled[at(slot)]) {
    Vec3& p = t.linePoints[at(slot)];
    p += drift;
    if (slot != head) {
      p += addTrails_value;
      washTrailSample(p, dt);
    }
    ++run;
    slot = olderSlot(slot, size);
    ++visited;
  }

  LineRenderer* line = t.lineRenderer;
  if (!line) return;
  // The head moves with the node between samples and is not drawn; without
  // it, the run's oldest sample is left off instead.
  const int count = run > 1 ? run - 1 : 0;
  line->setPositionCount(count);
  int s = t.linePointsEnabled[at(head)] ? olderSlot(head, size) : newest;
  for (int v = 0; v < count; ++v) {
    line->points[at(v)] = t.linePoints[at(s)];
    s = olderSlot(s, size);
  }
}

void GAircraft::washTrailSample(Vec3& sample, float dt) {
  const Vec3 back = node()->forward();
  for (int i = 0; i < labeled_surfacedrives_count; ++i) {
    const LabeledSurfaceDriveDesc* d = labeled_surfacedrives[static_cast<std::size_t>(i)];
    if (!d || !d->bladeWashEnabled || !d->node) continue;
    // Reach in world units; a drive with no reach (or a negative one) washes nothing.
    const float reach = d->bladeWashRadiusTangent * globalSimulationScale;
    if (!(reach > 0.0f)) continue;
    const float r = distance(sample, d->node->position());
    if (r >= reach) continue;
    const float w = d->bladeWashSpeed * globalSimulationScale;
    trailsPropwash_internal = w;
    const float falloff = (reach - r) / reach;
    sample -= back * (w * dt * falloff * falloff);
  }
}

}  // namespace wh
