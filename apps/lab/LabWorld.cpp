/*
 * Builds a small world around one loaded aircraft, flies it one fixed step at a time and reads its
 * flight state back in metres, degrees and newtons. The constructor loads the prefab, lays the
 * ground and runs the set-up; release() then sets the starting state, and each step() advances the
 * engine that the readings look at. Lengths and speeds are multiplied by scale_ on the way in and
 * divided by it on the way out. Check error() before anything else.
 */
#include "LabWorld.h"

#include "engine/core/Node.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/drives/GDrive.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/wind/GWindBasic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wh::lab {

namespace {

constexpr float kGroundWidth = 100000.0f;  // world units, 100 km at scale 1
constexpr float kGroundDepth = 1000.0f;    // world units

// A NaN comes out as lo, because std::max keeps its first argument when the comparison fails.
// Pitch and roll then read -90, so ask finite() rather than the angles.
double clampd(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }


}  // namespace

void printProblems(const LogCapture& capture) {
  for (const LogLine& l : capture.lines())
    if (l.level != LogLevel::Info)
      std::fprintf(stderr, "%s: %s\n", l.level == LogLevel::Error ? "error" : "warning", l.text.c_str());
}


LabWorld::LabWorld(const std::string& file, double fixedStep) {
  engine_.time().fixedDeltaTime = static_cast<float>(fixedStep);
  error_ = loadAircraft(engine_, file, loaded_);
  // On this exit and the refusal below, dt_ stays 0, and callers divide by fixedStep().
  if (!error_.empty()) return;

  Node* ground = engine_.createNode("Ground");
  ground->setLayer(kGroundLayer);
  // Top face at y = 0 and deep: the contacts are discrete, and a body falling
  // faster than (slab + its own height) per step passes a thin slab unseen.
  ground->setPosition(Vec3(0, -0.5f * kGroundDepth, 0));
  ground->addComponent<BoxCollider>()->size = Vec3(kGroundWidth, kGroundDepth, kGroundWidth);

  GAircraft& a = *loaded_.aircraft;
  // refusal() is read only after this zero-length frame, since the set-up that fills it runs here.
  engine_.frame(0.0f);  // the set-up, when the components start
  if (!a.refusal().empty()) {
    error_ = file + ": " + a.refusal();
    return;
  }
  // The set-up's log is kept; per-step lines and force lines would only cost time here.
  a.globalDebugMore = false;
  a.globalRenderForceVectors = false;
  // Read back after the float conversion, so 0.02 becomes about 0.01999999955, the step the engine
  // holds.
  dt_ = static_cast<double>(engine_.time().fixedDeltaTime);
  scale_ = static_cast<double>(a.globalSimulationScale);
}

void LabWorld::release(double altitude, double speed, double throttle, bool levelVelocity, double pitch) {
  GAircraft& a = aircraft();
  const float k = static_cast<float>(scale_);
  Vec3 attitude = root().eulerAngles();
  if (levelVelocity) attitude = Vec3(static_cast<float>(-pitch), attitude.y, 0);  // euler x: nose down > 0
  a.placeAt(Vec3(0, static_cast<float>(altitude) * k, 0), attitude, static_cast<float>(speed) * k,
            static_cast<float>(throttle));
  a.inputThrottle_output = static_cast<float>(throttle);
  if (levelVelocity) {
    Vec3 heading = root().forward();
    heading.y = 0;
    // Replaces the along-the-nose velocity from placeAt, so it must follow that call. With pitch 5
    // the level flow meets the nose at 5 deg. A vertical nose has no level heading to normalize
    // and keeps placeAt's velocity.
    if (magnitude(heading) > 1e-6f) body().setVelocity(normalized(heading) * static_cast<float>(speed) * k);
  }
}

void LabWorld::step() { engine_.stepFixed(1); }

double LabWorld::height() const { return static_cast<double>(loaded_.root->position().y) / scale_; }
double LabWorld::airspeed() const { return static_cast<double>(magnitude(loaded_.body->velocity())) / scale_; }
double LabWorld::vario() const { return static_cast<double>(loaded_.body->velocity().y) / scale_; }
// Rounding can push the component just past 1, where asin gives NaN, hence the clamp.
double LabWorld::pitch() const {
  return std::asin(clampd(static_cast<double>(loaded_.root->forward().y), -1, 1)) * static_cast<double>(kRad2Deg);
}
// Stays within -90..90, so level inverted flight also reads 0.
double LabWorld::roll() const {
  return std::asin(clampd(static_cast<double>(loaded_.root->right().y), -1, 1)) * static_cast<double>(kRad2Deg);
}

// Sideslip drops out, and scale_ cancels in the ratio: 40 along the nose and 4 below it give about
// 5.7 deg.
double LabWorld::angleOfAttack() const {
  const Vec3 v = loaded_.body->velocity();
  const double along = static_cast<double>(dot(v, loaded_.root->forward()));
  const double below = -static_cast<double>(dot(v, loaded_.root->up()));
  return std::atan2(below, along) * static_cast<double>(kRad2Deg);
}

double LabWorld::drag() const {
  const Vec3 v = loaded_.body->velocity();
  const float speed = magnitude(v);
  if (speed < 1e-6f) return 0;
  const Vec3 back = v * (-1.0f / speed);
  const GAircraft& a = *loaded_.aircraft;
  double d = 0;
  // Lift is included because a surface's lift need not be square to the aircraft's own path.
  for (int i = 0; i < a.surfaces_count; ++i)
    d += static_cast<double>(dot(a.surfaces[i]->drag + a.surfaces[i]->lift, back));
  for (int i = 0; i < a.labeled_surfaces_count; ++i)
    d += static_cast<double>(dot(a.labeled_surfaces[i]->drag + a.labeled_surfaces[i]->lift, back));
  return d;
}

double LabWorld::thrust() const {
  const Vec3 v = loaded_.body->velocity();
  const float speed = magnitude(v);
  if (speed < 1e-6f) return 0;
  const Vec3 path = v * (1.0f / speed);
  const GAircraft& a = *loaded_.aircraft;
  auto push = [&](const GDriveSettings& d, const Node& n) {
    using T = GDriveSettings::TDriveType;
    // Other drive types add 0. An output of 1000 with the axis 10 deg off the path counts as about
    // 985.
    const bool forward = d.type == T::basic || d.type == T::propeller || d.type == T::turbofan;
    return forward ? static_cast<double>(d.drive_output * dot(n.forward(), path)) : 0.0;
  };
  double t = 0;
  for (int i = 0; i < a.surfacedrives_count; ++i) t += push(*a.surfacedrives[i], *a.surfacedrives[i]->node());
  for (int i = 0; i < a.labeled_surfacedrives_count; ++i)
    t += push(*a.labeled_surfacedrives[i], *a.labeled_surfacedrives[i]->node);
  return t;
}

bool LabWorld::finite() const {
  return isFinite(loaded_.root->position()) && isFinite(loaded_.body->velocity()) &&
         std::isfinite(loaded_.aircraft->speed);
}

}  // namespace wh::lab
