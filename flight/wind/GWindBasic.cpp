#include "flight/wind/GWindBasic.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "flight/vibration/DecayingPulse.h"

#include <cmath>

namespace wh {

Vec3 GWindBasic::windAt(const Vec3& position) {
  const Engine* e = Engine::current();
  const double now = e ? e->time().realtimeSinceStartup : 0.0;
  const float step = e ? e->time().fixedDeltaTime : 0.02f;
  if (now > blowLastTime + step) {
    blowAmmount = decayingPulse(blowDuration, blowTime, blowPeak, blowFrequency, static_cast<float>(now - blowLastTime));
    blowLastTime = now;
  }

  Vec3 blast(0);
  const Vec3 d = position - blowSource;
  const float distanceToSource = magnitude(d);
  if (blowAmmount != 0.0f && distanceToSource > 0.0f)
    blast = blowAmmount * d / std::pow(distanceToSource, blowDistanceExponent);
  return windManager ? blast + windManager->windAtImplementation(position) : blast;
}

bool GWindBasic::blowSet(const Vec3& source, float amount, float duration, float frequency, float distanceExponent) {
  blowSource = source;
  blowAmmount = blowPeak = amount;
  blowDuration = blowTime = duration;
  blowFrequency = frequency;
  blowDistanceExponent = distanceExponent;
  return true;
}

float GWindBasic::calcWindForce() const {
  const float a = std::sin(gust_t * gust1TimesPerSecond);
  const float b = std::sin(gust_t * gust2TimesPerSecond);
  return biasSpeed + (gust1Speed - biasSpeed) * (1.0f + a) * 0.5f + (gust2Speed - biasSpeed) * (1.0f + b) * 0.5f;
}

Vec3 GWindBasic::windAtImplementation(const Vec3& /*position*/) { return globalWindSpeed; }

void GWindBasic::start() {
  globalWindSpeed = node()->forward() * calcWindForce();
  windManager = this;
}

void GWindBasic::fixedUpdate() {
  const Engine* e = engine();
  gust_t += e ? e->time().fixedDeltaTime : 0.02f;
  globalWindSpeed = node()->forward() * calcWindForce();
}

void GWindBasic::onDestroy() {
  // The wind source must not outlive its component.
  if (windManager == this) windManager = nullptr;
}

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
