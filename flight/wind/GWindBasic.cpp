/*
 * Answers wind queries by adding a decaying radial blast to whatever source is registered in the
 * engine's shared wind state. Each component advances its own gust clock in the fixed step and
 * writes the resulting vector to that state, from where queries read it back. The blast has no
 * such step: the queries themselves advance its decay.
 */
#include "flight/wind/GWindBasic.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/vibration/DecayingPulse.h"

#include <cmath>

namespace wh {

GWindState& GWindBasic::shared() { return FlightSystem::current().wind; }

Vec3 GWindBasic::windAt(const Vec3& position) {
  FlightSystem* f = FlightSystem::find();
  return f ? windAt(*f, position) : Vec3(0);
}

Vec3 GWindBasic::windAt(FlightSystem& f, const Vec3& position) {
  GWindState& w = f.wind;
  const Time& clock = f.engine().time();
  const double now = clock.realtimeSinceStartup;
  const float step = clock.fixedDeltaTime;
  if (now > w.blowLastTime + step) {
    // blowDuration is the countdown passed by reference, while blowTime stays at the full length;
    // swapping them would break the decay ratio.
    w.blowAmmount = decayingPulse(w.blowDuration, w.blowTime, w.blowPeak, w.blowFrequency,
                                  static_cast<float>(now - w.blowLastTime));
    w.blowLastTime = now;
  }

  Vec3 blast(0);
  const Vec3 d = position - w.blowSource;
  const float distanceToSource = magnitude(d);
  if (w.blowAmmount != 0.0f && distanceToSource > 0.0f)
    blast = w.blowAmmount * d / std::pow(distanceToSource, w.blowDistanceExponent);
  return w.windManager ? blast + w.windManager->windAtImplementation(position) : blast;
}

bool GWindBasic::blowSet(const Vec3& source, float amount, float duration, float frequency, float distanceExponent) {
  FlightSystem* f = FlightSystem::find();
  if (!f) return false;
  GWindState& w = f->wind;
  w.blowSource = source;
  w.blowAmmount = w.blowPeak = amount;
  // Both start at the full length, so the remaining share begins at 1.
  w.blowDuration = w.blowTime = duration;
  w.blowFrequency = frequency;
  w.blowDistanceExponent = distanceExponent;
  return true;
}

float GWindBasic::calcWindForce() const {
  // At gust_t = 0 both sines are 0, and the defaults give 1 + 0.5 + 0.5 = 2.
  const float a = std::sin(gust_t * gust1TimesPerSecond);
  const float b = std::sin(gust_t * gust2TimesPerSecond);
  return biasSpeed + (gust1Speed - biasSpeed) * (1.0f + a) * 0.5f + (gust2Speed - biasSpeed) * (1.0f + b) * 0.5f;
}

Vec3 GWindBasic::windAtImplementation(const Vec3& /*position*/) {
  const Engine* e = engine();
  return e ? FlightSystem::of(*const_cast<Engine*>(e)).wind.globalWindSpeed : Vec3(0);
}

void GWindBasic::start() {
  GWindState& w = FlightSystem::of(*engine()).wind;
  // The speed is written before the source is registered, so a query made before the first fixed
  // step already gets this node's wind.
  w.globalWindSpeed = node()->forward() * calcWindForce();
  w.windManager = this;
}

void GWindBasic::fixedUpdate() {
  Engine* e = engine();
  gust_t += e->time().fixedDeltaTime;
  FlightSystem::of(*e).wind.globalWindSpeed = node()->forward() * calcWindForce();
}

void GWindBasic::onDestroy() {
  // The wind source must not outlive its component. Teardown only looks: it
  // does not make flight values for an engine that never had any.
  Engine* e = engine();
  FlightSystem* f = e ? e->findSystem<FlightSystem>() : nullptr;
  // The comparison keeps a source that started later registered when an older one goes away.
  if (f && f->wind.windManager == this) f->wind.windManager = nullptr;
}

// Covers destruction without a prior onDestroy; a repeated call finds the pointer already cleared
// and changes nothing.
GWindBasic::~GWindBasic() { onDestroy(); }

WH_REGISTER_COMPONENT(GWindBasic, [](auto& t) {
  t.field("biasSpeed", &GWindBasic::biasSpeed);
  t.field("gust1Speed", &GWindBasic::gust1Speed);
  t.field("gust1TimesPerSecond", &GWindBasic::gust1TimesPerSecond);
  t.field("gust2Speed", &GWindBasic::gust2Speed);
  t.field("gust2TimesPerSecond", &GWindBasic::gust2TimesPerSecond);
  t.field("gust_t", &GWindBasic::gust_t);
});
WH_REGISTER_ALIAS("GSurfaceWindZone", "GWindBasic")

}  // namespace wh
