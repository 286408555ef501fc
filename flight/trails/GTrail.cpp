/*
 * Registers the GTrail component with its settings under their field names. The sample ring, its
 * head index and the line pointer are left out, being running state.
 */
#include "flight/trails/GTrail.h"

#include "flight/aircraft/InheritedField.h"

namespace wh {

WH_REGISTER_COMPONENT(GTrail, [](auto& t) {
  using S = GTrailSettings;
  t.field("trailEnabled", &GTrail::trailEnabled);
  inheritedField(t, "surfaceId_int", &S::surfaceId_int);
  inheritedField(t, "mode", &S::mode);
  inheritedField(t, "surfaceId", &S::surfaceId);
  inheritedField(t, "startWidth", &S::startWidth);
  inheritedField(t, "endWidth", &S::endWidth);
  inheritedField(t, "startColor", &S::startColor);
  inheritedField(t, "endColor", &S::endColor);
  inheritedField(t, "materialName", &S::materialName);
  inheritedField(t, "forceThreshold", &S::forceThreshold);
  inheritedField(t, "speedThreshold", &S::speedThreshold);
  inheritedField(t, "heightThreshold", &S::heightThreshold);
});
// A second name for the same component, so the field list above serves both.
WH_REGISTER_ALIAS("GSurfaceTrail", "GTrail")

}  // namespace wh
