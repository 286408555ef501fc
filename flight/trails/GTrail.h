#pragma once
// GTrail: marks a node as a trail of the aircraft above it; its public fields
// (GTrailSettings) are the trail's settings. A node named with "_trail_" and no
// GTrail gets a LabeledSurfaceTrailDesc record instead. Trails are collected
// only while the aircraft's initializeLineRenderers is set.
#include "engine/core/Component.h"
#include "flight/trails/GTrailSettings.h"

namespace wh {

class GTrail : public Component, public GTrailSettings {
 public:
  bool trailEnabled = true;  ///< master switch (components only)
};

}  // namespace wh
