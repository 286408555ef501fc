/*
 * Looks up three scene nodes once at start, then poses them each frame from the wind sampled at
 * this component's node. The sample is smoothed first, and the smoothed strength sets both the
 * flutter angle and the pivot's heading. The pose is skipped unless all three nodes were found.
 */
#include "flight/wind/GSWindMeterAux.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/wind/GWindBasic.h"

#include <cmath>

namespace wh {
namespace {
// Descendants win over the scene-wide search, so a second windsock with the same node names still
// drives its own parts.
Node* findNamed(Node& self, Engine* e, const std::string& name) {
  if (Node* n = self.findInDescendants(name)) return n;
  return e ? e->find(name) : nullptr;
}
}  // namespace

void GSWindMeterAux::start() {
  pivotObject = findNamed(*node(), engine(), searchPivotObjectName);
  scalerObject = findNamed(*node(), engine(), searchScalerObjectName);
  nodeObject = findNamed(*node(), engine(), searchNodeObjectName);
}

void GSWindMeterAux::update() {
  const Engine* e = engine();
  t += e ? e->time().fixedDeltaTime : 0.02f;
  if (!pivotObject || !scalerObject || !nodeObject) return;

  const Vec3 negWind = -GWindBasic::windAt(node()->position()) / globalSimulationScale;
  // Exponential smoothing per frame: with weight 0.01 a sudden change of wind is about 63% taken
  // over after 100 frames.
  neg_windspeed_filtered = neg_windspeed_filtered * (1.0f - neg_windspeed_filter) + negWind * neg_windspeed_filter;
  const float s = magnitude(neg_windspeed_filtered);
  // pangle^(−10/s) tends to 0 as s does; in a dead calm it is 0.
  auto factor = [s](float base) { return s > 0.0f ? std::pow(base, -10.0f / s) : 0.0f; };
  // At s = 10 the exponent is -1, so the three factors are 1/1.3 ≈ 0.77, 1/2.3 ≈ 0.43 and 1/3.3 ≈
  // 0.30.
  vangle = factor(pangle1) * (std::sin(2.0f * t) * 10.0f + 80.0f) + factor(pangle2) * 6.0f * std::sin(10.0f * t) +
           factor(pangle3) * 3.0f * std::sin(100.0f * t);

  const float a = vangle * kDeg2Rad;
  lastScale = Vec3(1.0f, 1.0f, std::sin(a) + vscale);
  scalerObject->setLocalScale(lastScale);
  // The tilt runs from 50 degrees at vangle 0 to -5 degrees at vangle 90.
  lastAngles = Vec3(std::cos(a) * 55.0f - 5.0f, 0.0f, 0.0f);
  nodeObject->setLocalEulerAngles(lastAngles);
  // The filtered value points against the wind, hence the minus; a zero vector has no direction to
  // look along, so a fixed rotation stands in.
  lastPivotRotation = s > 0.0f ? lookRotation(-neg_windspeed_filtered) : euler(0.0f, 90.0f, 0.0f);
  pivotObject->setRotation(lastPivotRotation);
}

WH_REGISTER_COMPONENT(GSWindMeterAux, [](auto& t) {
  t.field("searchPivotObjectName", &GSWindMeterAux::searchPivotObjectName);
  t.field("searchScalerObjectName", &GSWindMeterAux::searchScalerObjectName);
  t.field("searchNodeObjectName", &GSWindMeterAux::searchNodeObjectName);
  t.field("pangle1", &GSWindMeterAux::pangle1);
  t.field("pangle2", &GSWindMeterAux::pangle2);
  t.field("pangle3", &GSWindMeterAux::pangle3);
  t.field("vangle", &GSWindMeterAux::vangle);
  t.field("vscale", &GSWindMeterAux::vscale);
  t.field("globalSimulationScale", &GSWindMeterAux::globalSimulationScale);
  t.field("neg_windspeed_filter", &GSWindMeterAux::neg_windspeed_filter);
});

}  // namespace wh
