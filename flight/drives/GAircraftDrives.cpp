// The drive stage of the fixed step (GAircraft::ProcessDrives) and the keys of
// node-configured drives (GAircraft::ReadLabeledDriveTags; listed in GDrive.h).
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/pivots/GPivot.h"
#include "flight/drives/GBasicRotor.h"
#include "flight/drives/GDrive.h"
#include "flight/drives/GDriveBlades.h"
#include "flight/tags/TagFields.h"
#include "flight/wind/GWindBasic.h"

#include <cctype>
#include <cmath>

namespace wh {
namespace {

using Type = GDriveSettings::TDriveType;
using Source = GDriveSettings::TDrivePowerControlBy;

/// Shaft positions are kept within ±this many revolutions (600 minutes at 6000 rpm).
constexpr float kShaftWrap = 3600000.0f;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

/// Named-value key "<id>.rpm" in a buffer that keeps its capacity between
/// steps, so publishing allocates nothing once the longest id has been seen.
const std::string& rpmName(std::string_view id) {
  static std::string buffer;
  buffer.assign(id);
  buffer.append(".rpm");
  return buffer;
}

float fixedStepLength(const GAircraft& a) {
  const Engine* e = a.engine() ? a.engine() : Engine::current();
  return e ? e->time().fixedDeltaTime : 0.02f;
}

/// The node's drawn model: its first renderer that is not a line.
Renderer* modelRenderer(Node& node) {
  for (auto& c : node.components()) {
    auto* r = dynamic_cast<Renderer*>(c.get());
    if (r && !c->isDestroyed() && !dynamic_cast<LineRenderer*>(r)) return r;
  }
  return nullptr;
}

}  // namespace

// --- keys of node-configured drives -------------------------------------------------

void GAircraft::ReadLabeledDriveTags(LabeledSurfaceDriveDesc& d, const std::string& n) {
  auto number = [&](std::string_view key, float& field) { field = ReplaceFloatIgnoreCase(n, key, field); };

  // 1. presets
  const std::string preset = ReplaceStringIgnoreCase(n, "preset", "");
  if (equalsIgnoreCase(preset, "attackHelicopter")) {
    d.type = Type::rotor_basic;
    d.bladeMass = 100.0f;
    d.bladeLength = 5.0f;
    d.bladeNumber = 4;
    d.throttleMax = d.throttleAfterburner = 12857.0f;
    d.throttleRpmConversionFilter = 0.00005f;
    d.shaftOutputPivotId = "drive1";
  } else if (equalsIgnoreCase(preset, "acrobatic")) {
    d.throttleRpmConversionRatio = 23000.0f;
    d.throttleMax = d.throttleAfterburner = 1.0f;
    d.shaftOutputPivotId = "drive1";
  }

  // 2. type, 3. rpms by the type now set
  d.type = GDrive::toTDriveType(ReplaceStringIgnoreCase(n, "type", GDrive::fromTDriveType(d.type)));
  if (d.type == Type::rotor_basic) {
    number("rpms", d.theoreticalTargetRpms);
  } else if (d.type == Type::forward_rotor2 || d.type == Type::up_rotor2 || d.type == Type::right_rotor2) {
    number("rpms", d.theoreticalTargetRpms);
    number("power", d.theoreticalEnginePower);
  } else {
    number("rpms", d.throttleRpmConversionRatio);
  }

  // 4. force shortcuts: this order makes max prefer dryForce, then force,
  // then aftForce, and the afterburner prefer aftForce, then force, then dryForce.
  number("dryForce", d.throttleAfterburner);
  number("aftForce", d.throttleMax);
  number("force", d.throttleMax);
  number("force", d.throttleAfterburner);
  number("idleForce", d.throttleIdle);
  number("dryForce", d.throttleMax);
  number("aftForce", d.throttleAfterburner);

  // 5.
  number("conversion", d.throttleRpmConversionRatio);
  number("conversionFilter", d.throttleRpmConversionFilter);
  number("mass", d.bladeMass);
  d.bladeWidthMin = ReplaceFloatIgnoreCase(n, "bladeWidth", d.bladeWidthMin);
  d.bladeWidthMax = ReplaceFloatIgnoreCase(n, "bladeWidth", d.bladeWidthMax);

  // 6.
  d.powered = ReplaceBoolIgnoreCase(n, "powered", d.powered);
  number("poweredFactor", d.poweredFactor);
  number("poweredFactorFilter", d.poweredFactorFilter);

  // 7. control sources
  auto source = [&](std::string_view byKey, std::string_view pivotKey, Source& by, std::string& pivot) {
    if (ReplaceIsSetIgnoreCase(n, pivotKey)) by = Source::pivot;
    by = GDrive::toTDrivePowerControlBy(ReplaceStringIgnoreCase(n, byKey, GDrive::fromTDrivePowerControlBy(by)));
    pivot = ReplaceStringIgnoreCase(n, pivotKey, pivot);
  };
  source("powerControlBy", "powerControlByPivot", d.powerControlBy, d.powerControlByPivot);
  source("powerCollectiveControlBy", "powerCollectiveControlByPivot", d.powerCollectiveControlBy,
         d.powerCollectiveControlByPivot);
  source("powerCyclicForwardControlBy", "powerCyclicForwardControlByPivot", d.powerCyclicForwardControlBy,
         d.powerCyclicForwardControlByPivot);
  source("powerCyclicSideControlBy", "powerCyclicSideControlByPivot", d.powerCyclicSideControlBy,
         d.powerCyclicSideControlByPivot);

  // 8. every remaining setting under its own name, in the order of the field list
  readTaggedFields(d, n, *this);
}

// --- the drive stage ----------------------------------------------------------------

namespace {

/// What one drive needs from its aircraft in this step, and the blade
/// model's working values of the drive being processed.
struct DriveStep {
  GAircraft& a;
  Vec3 windSample;
  float dt;
  bool engineToggled;
  GDriveBlades::Working blades;
};

float channel(const GAircraft& a, Source by, const std::string& pivot, float fallback) {
  switch (by) {
    case Source::throttle: return a.inputThrottle_output;
    case Source::pivot: return a.flight().anyPivots.get(pivot);
    case Source::elevator: return a.inputElevator_output;
    case Source::ailerons: return a.inputAilerons_output;
    case Source::rudder: return a.inputRudder_output;
    default: return fallback;
  }
}

/// rpm towards the throttle map's target for power input c.
void followThrottle(const GAircraft& a, GDriveSettings& d, float c) {
  const float level = c <= 1.0f ? d.throttleIdle + (d.throttleMax - d.throttleIdle) * c
                                : d.throttleMax + (d.throttleAfterburner - d.throttleMax) * (c - 1.0f);
  const float target = level * d.throttleRpmConversionRatio * a.kThrottle_ntr_multiplier;
  const float f = d.throttleRpmConversionFilter;
  d.drive_rpm = d.drive_rpm * (1.0f - f) + f * target;
}

void followFixedTarget(GDriveSettings& d) {
  const float f = d.throttleRpmConversionFilter;
  d.drive_rpm = d.drive_rpm * (1.0f - f) + f * d.throttleMax * d.throttleRpmConversionRatio;
}

bool followsThrottleMap(Type t) {
  return t == Type::basic || t == Type::propeller || t == Type::turbofan || t == Type::sin || t == Type::cos;
}

/// `record`: the basic rotor model runs only for node-configured drives.
void processDrive(DriveStep& step, GDriveSettings& d, Node& node, LabeledSurfaceDriveDesc* record) {
  GAircraft& a = step.a;
  const Vec3 position = node.position();

  const float k = a.kineticsSurfaceDeltaFilter * a.globalSimulationScale;
  d.lastPosition = d.lastPosition * (1.0f - k) + position * k;

  if (step.engineToggled) d.powered = !d.powered;

  // Air velocity of the drive node (used by the basic rotor).
  using Method = GAircraft::TSurfaceMethod;
  Vec3 v(0);
  const Method method = a.kineticsSurfaceMethod;
  if (method == Method::bodyPointVelocity || method == Method::bodyPointVelocityWithPropwash) {
    if (Rigidbody* body = a.rigidbody()) v = body->getPointVelocity(position);
    v -= step.windSample;
  } else if (method == Method::deltaFiltered || method == Method::deltaFilteredWithPropwash) {
    v = (position - d.lastPosition) / step.dt - step.windSample;
  }
  if ((method == Method::bodyPointVelocityWithPropwash || method == Method::deltaFilteredWithPropwash) &&
      a.kineticsPropwash_internal > 0.0f)
    v += a.node()->forward() * a.kineticsPropwash_internal * a.kineticsPropwashFactor_internal;
  if (a.flight().GAircraftDropPointVelocity)
    v = Vec3(0);
  else
    v /= a.globalSimulationScale;

  const bool rudderByDefault = d.type == Type::tailrotor || d.type == Type::right_rotor2;
  const float power = channel(a, d.powerControlBy, d.powerControlByPivot,
                              rudderByDefault ? a.inputRudder_output : a.inputThrottle_output);
  const float cyclicForward =
      channel(a, d.powerCyclicForwardControlBy, d.powerCyclicForwardControlByPivot, a.inputElevator_output);
  const float cyclicSide =
      channel(a, d.powerCyclicSideControlBy, d.powerCyclicSideControlByPivot, a.inputAilerons_output);

  // Engine speed
  if (followsThrottleMap(d.type)) {
    followThrottle(a, d, power);
  } else if (d.type == Type::rotor || d.type == Type::tailrotor) {
    followFixedTarget(d);
  } else if (d.type == Type::rotor_basic && record) {
    GBasicRotor::step(a, *record, node, v, cyclicForward, cyclicSide);
  }

  // Force value
  switch (d.type) {
    case Type::basic:
    case Type::turbofan: d.drive_output = d.drive_rpm; break;
    case Type::propeller: GDriveBlades::propeller(a, d, step.windSample, step.blades); break;
    case Type::rotor: GDriveBlades::rotor(a, d, power, cyclicForward, cyclicSide, step.blades); break;
    case Type::tailrotor: GDriveBlades::tailrotor(a, d, power, step.blades); break;
    case Type::sin:
    case Type::cos:
      d.drive_output = 0.0f;
      d.bladeWashSpeed = 0.0f;
      break;
    default: break;
  }

  // Shaft, wrapped both ways so that reverse running cannot drift without bound.
  d.drive_shaft += d.drive_rpm / 60.0f * step.dt;
  if (d.drive_shaft > kShaftWrap) d.drive_shaft -= kShaftWrap;
  if (d.drive_shaft < -kShaftWrap) d.drive_shaft += kShaftWrap;

  if (a.isCrashed) {
    d.drive_rpm = 0.0f;
    d.drive_shaft = 0.0f;
  }

  // Named outputs; the sine and cosine take the shaft's revolutions as radians.
  if (!d.shaftOutputPivotId.empty()) {
    NamedValues& named = a.flight().anyPivots;
    if (d.type == Type::cos) {
      named.set(d.shaftOutputPivotId, std::cos(d.drive_shaft));
    } else if (d.type == Type::sin) {
      named.set(d.shaftOutputPivotId, std::sin(d.drive_shaft));
    } else {
      named.set(d.shaftOutputPivotId, d.drive_shaft);
      named.set(rpmName(d.shaftOutputPivotId), d.drive_rpm);
    }
  }

  // Forces
  Rigidbody* body = a.rigidbody();
  if (a.simulationForcesActive && body) {
    switch (d.type) {
      case Type::basic:
      case Type::propeller:
      case Type::turbofan:
      case Type::sin:
      case Type::cos:
        body->addForceAtPosition(node.forward() * d.drive_output * a.globalSimulationScale, position);
        break;
      case Type::tailrotor:
        body->addForceAtPosition(node.right() * d.drive_output * a.globalSimulationScale, position);
        break;
      default: break;
    }
  }
  if (d.type == Type::rotor) GDriveBlades::rotorForces(a, d, node, step.blades);

  if (d.lineRenderer && a.globalRenderForceVectors) {
    // Two points at the node; the colour tells the engine speed against its top.
    const float top = std::fabs(d.throttleAfterburner * d.throttleRpmConversionRatio);
    const float t = top > 0.0f ? clamp01(std::fabs(d.drive_rpm) / top) : 0.0f;
    const bool rotorType = d.type == Type::rotor || d.type == Type::tailrotor || d.type == Type::rotor_basic;
    const Vec4 hot = rotorType ? Vec4(1, 1, 0, 1) : Vec4(1, 0, 0, 1);
    const Vec4 colour = Vec4(0, 0, 1, 1) * (1.0f - t) + hot * t;
    if (d.lineRenderer->points.size() != 2) d.lineRenderer->setPositionCount(2);
    d.lineRenderer->setPosition(0, position);
    d.lineRenderer->setPosition(1, position);
    d.lineRenderer->startColor = d.lineRenderer->endColor = colour;
  }

  d.lastPosition = node.position();
}

}  // namespace

void GAircraft::ProcessDrives() {
  Node* root = node();
  if (!root) return;
  DriveStep step{*this, GWindBasic::windAt(flight(), root->position()) + vibrationGet(), fixedStepLength(*this),
                 inputEngineToggle_pressed, {}};

  bool shaftGauge = false;
  auto gauge = [&](const GDriveSettings& d) {
    // The first drive is the aircraft's engine for the shaft gauge (degrees).
    if (!shaftGauge) gaugesShaft_output = d.drive_shaft * 360.0f;
    shaftGauge = true;
  };
  for (int i = 0; i < surfacedrives_count; ++i) {
    GDrive* d = surfacedrives[static_cast<std::size_t>(i)];
    if (!d || !d->node()) continue;
    processDrive(step, *d, *d->node(), nullptr);
    gauge(*d);
  }
  for (int i = 0; i < labeled_surfacedrives_count; ++i) {
    LabeledSurfaceDriveDesc* d = labeled_surfacedrives[static_cast<std::size_t>(i)];
    if (!d || !d->node) continue;
    processDrive(step, *d, *d->node, d);
    gauge(*d);
  }

  // Engine-speed visuals: still propeller below the threshold, blurred disc above.
  for (int i = 0; i < labeled_surfacemisc_count; ++i) {
    const LabeledSurfaceMiscDesc* m = labeled_surfacemisc[static_cast<std::size_t>(i)];
    if (!m || !m->node || !(m->lospeed || m->hispeed)) continue;
    Renderer* r = modelRenderer(*m->node);
    if (!r) continue;
    const bool fast = m->rpmThreshold <= flight().anyPivots.get(rpmName(m->pivotId));
    r->setEnabled(m->lospeed ? !fast : fast);
  }
}

}  // namespace wh
