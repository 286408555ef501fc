// The lift-and-drag stage: apparent wind, air density and the ground probe
// once per step, then one drag and one lift vector per surface element, then
// a second pass that applies the filtered forces to the rigid body.
//
// Per element (units: velocities in m/s after dividing by the simulation
// scale k, areas in m², forces in world units):
//  - air velocity u by kineticsSurfaceMethod: the body's point velocity or the
//    filtered position change over the step, plus the apparent wind, plus the
//    propeller wash of the labeled drives along the aircraft's forward axis;
//  - u split along the element's right, up and forward axes into x, y, z;
//  - per axis an optional laminar analysis (faces with laminar_analysis): the
//    flow angle to the axis fades that axis's forces out between
//    globalDefaultLaminarLimitAngle and globalDefaultTurbulentLimitAngle and
//    marks the axis stalled beyond globalDefaultStallLimitAngle above 5 m/s;
//  - drag: the flat-plate force −n·a·|a|^(e−1)·C·A·kdrag of the face that
//    meets the flow (one face per element: the last one in X+, X−, Y+, Y−,
//    Z+, Z− order), lift: the sum of the twelve face/flow combinations,
//    always along the element's up axis;
//  - or, for an element marked _liftcurve_, the wing-panel force law of
//    flight/surfaces/GLiftCurve.h in place of the faces.
// The second pass adds each element's filtered drag + lift at its position
// while forces are active and applied; holding the keyboard key "z" suspends
// it (the forces are still computed, stored and drawn).
//
// Guarded against the formulas' singular cases (each tested in
// tests/flight/lift_drag_test.cpp): an empty laminar band (equal limit
// angles) switches sharply instead of dividing by zero; the propeller wash
// uses the bounded form min(1, 1/(s·limit)) so a zero limit cannot divide by
// zero; the airplanesoft ground effect is limited to
// kineticsGroundEffectMaxValue and an element at or below the probed ground
// gets that largest factor instead of 1/0; the airplanesoft2 form with a zero
// distance coefficient is a step at the ground, and any non-number factor is 1.
//
// Nothing here allocates in the steady state: the only text is the debug
// line of elements marked surfaceDebug (with globalDebugMore).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "flight/aircraft/GAircraft.h"
#include "flight/wind/GWindBasic.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>

namespace wh {
namespace {

using Shape = GSurface::TSurfaceShapeType;
using Behaviour = GSurface::TSurfaceBehaviourType;

// Force-line colours (red, green, blue, alpha).
const Vec4 kLineStall{1.0f, 1.0f, 0.6f, 0.25f};
const Vec4 kLineAxis[3] = {{0.9f, 0.2f, 0.2f, 0.25f}, {0.2f, 0.9f, 0.2f, 0.25f}, {0.2f, 0.2f, 0.9f, 0.25f}};

constexpr float kNoGround = 1000000000.0f;

// Faces in the order of the drag pass: X+, X−, Y+, Y−, Z+, Z−; face f lies on axis f / 2.
enum Face { XP = 0, XN, YP, YN, ZP, ZN };

// One lift combination: face that must be on, axis and sign of the flow
// component, the coefficient and how it resolves (shape of which face, which
// table column, the caller's default).
struct LiftCombination {
  Face faceOn;
  int axis;
  bool positive;
  float GSurfaceSettings::*own;
  Face shapeFace;
  bool vertical;  ///< liftFromTSurfaceShapeTypeV, else …H
  float defaultValue;
};

using S = GSurfaceSettings;
constexpr LiftCombination kLift[12] = {
    {XP, 1, true, &S::coefficientXLiftWhenYNegativeFlow, YN, false, 0.0f},
    {XN, 1, false, &S::coefficientXLiftWhenYPositiveFlow, YP, false, 0.0f},
    {XP, 2, true, &S::coefficientXLiftWhenZNegativeFlow, ZN, false, 0.0f},
    {XN, 2, false, &S::coefficientXLiftWhenZPositiveFlow, ZP, false, 0.0f},
    {YP, 0, true, &S::coefficientYLiftWhenXNegativeFlow, XN, true, 0.0f},
    {YN, 0, false, &S::coefficientYLiftWhenXPositiveFlow, XP, true, 0.0f},
    {YP, 2, true, &S::coefficientYLiftWhenZNegativeFlow, ZN, true, 0.1f},
    {YN, 2, false, &S::coefficientYLiftWhenZPositiveFlow, ZP, true, 0.0f},
    {ZP, 0, true, &S::coefficientZLiftWhenXNegativeFlow, XN, false, 0.0f},
    {ZN, 0, false, &S::coefficientZLiftWhenXPositiveFlow, XP, false, 0.0f},
    {ZP, 1, true, &S::coefficientZLiftWhenYNegativeFlow, YN, false, 0.0f},
    {ZN, 1, false, &S::coefficientZLiftWhenYPositiveFlow, YP, false, 0.0f},
};

constexpr float GSurfaceSettings::*kOwnDrag[6] = {
    &S::coefficientXDragWhenXPositiveFlow, &S::coefficientXDragWhenXNegativeFlow,
    &S::coefficientYDragWhenYPositiveFlow, &S::coefficientYDragWhenYNegativeFlow,
    &S::coefficientZDragWhenZPositiveFlow, &S::coefficientZDragWhenZNegativeFlow,
};

// The six faces' fields, indexed by Face.
constexpr Shape GSurfaceSettings::*kShape[6] = {&S::shapeXPositive, &S::shapeXNegative, &S::shapeYPositive,
                                                &S::shapeYNegative, &S::shapeZPositive, &S::shapeZNegative};
constexpr std::string GSurfaceSettings::*kShapeParameter[6] = {
    &S::shapeXPositiveParameter, &S::shapeXNegativeParameter, &S::shapeYPositiveParameter,
    &S::shapeYNegativeParameter, &S::shapeZPositiveParameter, &S::shapeZNegativeParameter};
constexpr Behaviour GSurfaceSettings::*kBehaviour[6] = {&S::behaviourXPositive, &S::behaviourXNegative,
                                                        &S::behaviourYPositive, &S::behaviourYNegative,
                                                        &S::behaviourZPositive, &S::behaviourZNegative};

// The lift combinations that apply, as a bit set over kLift, for every set of
// switched-on faces (6 bits) and of faces meeting the flow (6 bits).
constexpr std::array<std::uint16_t, 64 * 64> makeLiftTable() {
  std::array<std::uint16_t, 64 * 64> table{};
  for (unsigned on = 0; on < 64; ++on)
    for (unsigned flow = 0; flow < 64; ++flow) {
      std::uint16_t used = 0;
      for (int i = 0; i < 12; ++i) {
        const unsigned flowBit = 1u << (2 * kLift[i].axis + (kLift[i].positive ? 0 : 1));
        if ((on >> kLift[i].faceOn) & 1u && (flow & flowBit) != 0) used = static_cast<std::uint16_t>(used | 1u << i);
      }
      table[on * 64 + flow] = used;
    }
  return table;
}
constexpr std::array<std::uint16_t, 64 * 64> kLiftUsed = makeLiftTable();
static_assert(kLiftUsed[(1u << YP) * 64 + (1u << ZP)] == 1u << 6, "forward flow over Y+ is combination 7");

// |a|^(e−1), with the usual square law (e = 2) kept free of pow.
inline float speedPower(float absA, float e) { return e == 2.0f ? absA : std::pow(absA, e - 1.0f); }

// Appends "(x, y, z)".
void appendVec(std::string& out, const Vec3& v) {
  out += '(';
  out += formatShortDecimal(v.x);
  out += ", ";
  out += formatShortDecimal(v.y);
  out += ", ";
  out += formatShortDecimal(v.z);
  out += ')';
}

// Laminar state of one axis of one element in this step.
struct AxisFlow {
  float laminar = 1.0f;
  bool analysed = false;
  bool stalled = false;
};

}  // namespace

// Values shared by every element of one stage call.
struct GAircraft::LiftnDragStep {
  float k = 1.0f;   ///< globalSimulationScale
  float dt = 0.02f; ///< s, fixed step length
  bool teleport = false;
  Vec3 rootForward{0, 0, 1};
  float laminarLimit = 0, turbulentLimit = 0, stallLimit = 0;  ///< rad
  bool applyForces = false;  ///< second pass: forces active, applied, key "z" not held
};

GAircraft::LiftnDragStep GAircraft::liftnDragStep() const {
  LiftnDragStep step;
  Engine* e = engine() ? engine() : Engine::current();
  step.k = globalSimulationScale;
  step.dt = e ? e->time().fixedDeltaTime : 0.02f;
  step.teleport = flight().GAircraftDropPointVelocity;
  step.rootForward = node() ? node()->forward() : kVecForward;
  step.laminarLimit = globalDefaultLaminarLimitAngle * kDeg2Rad;
  step.turbulentLimit = globalDefaultTurbulentLimitAngle * kDeg2Rad;
  step.stallLimit = globalDefaultStallLimitAngle * kDeg2Rad;
  step.applyForces = simulationForcesActive && globalApplyForceVectors && !inputForcesOff_held;
  return step;
}

// --- the stage ---------------------------------------------------------------------

void GAircraft::ProcessLiftnDrag() {
  Node* root = node();
  if (!root || !rigidbody_) return;
  const Vec3 rootPosition = root->position();

  neg_windspeed = -GWindBasic::windAt(flight(), rootPosition) - vibrationGet();

  airdensity = 1.196f * std::pow(0.00055f, (rootPosition.y + height) / 60000.0f);
  kdrag = 0.5f * airdensity * globalDragMultiplier;
  klift = 0.5f * airdensity * globalLiftMultiplier;

  distanceToGround = kNoGround;
  if (Engine* e = engine())
    if (PhysicsWorld* world = e->findSystem<PhysicsWorld>()) {
      const Vec3 origin = rigidbody_->worldCenterOfMass() - Vec3(0.0f, kineticsGroundEffectProbeMinDistance, 0.0f);
      if (auto hit = world->raycastDown(origin, kInfinity, kineticsGroundEffectLayermask)) {
        distanceToGround = hit->distance;
        yPositionOfGround = hit->point.y;
      }
    }

  if (flight().GAircraftDropPointVelocity) speed_lastPosition = rootPosition;

  stalled_surfaces = laminar_surfaces = analysis_surfaces = total_surfaces = 0.0f;

  const LiftnDragStep step = liftnDragStep();
  for (int i = 0; i < surfaces_count; ++i)
    if (GSurface* s = surfaces[static_cast<std::size_t>(i)]; s && !s->isDestroyed() && s->node())
      liftnDragOfElement(*s, *s->node(), step);
  for (int i = 0; i < labeled_surfaces_count; ++i)
    if (LabeledSurfaceDesc* s = labeled_surfaces[static_cast<std::size_t>(i)]; s && s->node)
      liftnDragOfElement(*s, *s->node, step);

  if (step.applyForces) {
    for (int i = 0; i < surfaces_count; ++i)
      if (GSurface* s = surfaces[static_cast<std::size_t>(i)]; s && !s->isDestroyed() && s->node())
        liftnDragOfElement2ndPass(*s, *s->node());
    for (int i = 0; i < labeled_surfaces_count; ++i)
      if (LabeledSurfaceDesc* s = labeled_surfaces[static_cast<std::size_t>(i)]; s && s->node)
        liftnDragOfElement2ndPass(*s, *s->node);
  }

  stall = analysis_surfaces > 0.0f ? stalled_surfaces / analysis_surfaces : 0.0f;
  max_magnitude = std::max(0.1f, max_magnitude * 0.999f + max_magnitude_running * 0.001f);
}

// Without a rigid body (an inert aircraft) there is nothing to compute against.
// A component marked for destruction in this frame keeps its node untouched.
void GAircraft::ProcessLiftnDragOfElement(GSurface& surface) {
  if (rigidbody_ && !surface.isDestroyed() && surface.node())
    liftnDragOfElement(surface, *surface.node(), liftnDragStep());
}

void GAircraft::ProcessLiftnDragOfElement(LabeledSurfaceDesc& surface) {
  if (rigidbody_ && surface.node) liftnDragOfElement(surface, *surface.node, liftnDragStep());
}

void GAircraft::ProcessLiftnDragOfElement2ndPass(GSurface& surface) {
  if (rigidbody_ && !surface.isDestroyed() && surface.node() && liftnDragStep().applyForces)
    liftnDragOfElement2ndPass(surface, *surface.node());
}

void GAircraft::ProcessLiftnDragOfElement2ndPass(LabeledSurfaceDesc& surface) {
  if (rigidbody_ && surface.node && liftnDragStep().applyForces) liftnDragOfElement2ndPass(surface, *surface.node);
}

// --- one element -------------------------------------------------------------------

// The working values of one element in one step, and the steps of its
// computation in the order they run.
struct GAircraft::LiftnDragElement {
  GAircraft& a;
  GSurfaceSettings& s;
  Node& n;
  const LiftnDragStep& step;

  Vec3 P{0.0f};     ///< world position of the element node
  Vec3 axis[3];     ///< right, up, forward
  float W = 0.0f;   ///< propeller wash speed, world units/s
  Vec3 u{0.0f};     ///< air velocity of the element, world units/s, then m/s
  float g = 1.0f;   ///< ground-effect lift factor
  float v[3] = {};  ///< u along right, up, forward, m/s
  unsigned flowMask = 0;  ///< bit f: face f meets the flow (X+ = 0 … Z− = 5)
  AxisFlow flow[3];
  unsigned onMask = 0;    ///< bit f: face f is switched on
  unsigned dragUsed = 0;  ///< faces that gave drag
  unsigned liftUsed = 0;  ///< lift combinations that gave lift, bit i for kLift[i]
  Vec3 D{0.0f}, L{0.0f};  ///< world units of force
  float lift = 0.0f;      ///< signed length of L

  LiftnDragElement(GAircraft& aircraft, GSurfaceSettings& settings, Node& node, const LiftnDragStep& s0)
      : a(aircraft), s(settings), n(node), step(s0) {
    P = n.position();
    const Mat3 axes = glm::mat3_cast(n.rotation());
    axis[0] = axes[0];
    axis[1] = axes[1];
    axis[2] = axes[2];
  }

  void propellerWash();
  void airVelocity();
  void groundEffect();
  void localComponents();
  void laminarAnalysis();
  void enableFaces();
  void count(int axisIndex, float A);
  void faceDrag();
  void faceLift();
  void liftCurveForces();
  void limitForces();
  void drawForceLine();
  void store();
  void debugLine() const;
};

// Propeller wash of the labeled drives, bounded: k·mult·min(1, 1/(s·limit·k))·speed·0.18.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::propellerWash() {
  const float k = step.k;
  const float washLimit = a.kineticsPropwashLimit * k;
  for (int i = 0; i < a.labeled_surfacedrives_count; ++i) {
    const LabeledSurfaceDriveDesc* d = a.labeled_surfacedrives[static_cast<std::size_t>(i)];
    if (!d || !d->bladeWashEnabled || !d->node) continue;
    const Vec3 rel = (P - d->node->position()) * k;
    const Mat3 da = glm::mat3_cast(d->node->rotation());
    const float x = dot(rel, da[0]), y = dot(rel, da[1]), z = dot(rel, da[2]);
    const float x2 = x * x, z2 = z * z;
    const float spread = y * y + x2 * x2 + (z > 0.0f ? z2 * z2 * z2 : 0.1f * z2);
    const float sl = spread * washLimit;
    const float share = sl > 1.0f ? 1.0f / sl : 1.0f;
    W += k * a.kineticsPropwashMultiplier * share * d->bladeWashSpeed * 0.18f;
  }
  W *= k;
  a.kineticsPropwash_internal = W;
  a.kineticsPropwashFactor_internal = s.propWashFactor;
}

// By kineticsSurfaceMethod: the body's point velocity or the filtered position
// change over the step, plus the apparent wind and the wash along the aircraft's forward axis.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::airVelocity() {
  switch (a.kineticsSurfaceMethod) {
    case TSurfaceMethod::bodyPointVelocity:
    case TSurfaceMethod::bodyPointVelocityWithPropwash:
      u = a.rigidbody_->getPointVelocity(P) + a.neg_windspeed;
      break;
    case TSurfaceMethod::deltaFiltered:
    case TSurfaceMethod::deltaFilteredWithPropwash: {
      const float filter = a.kineticsSurfaceDeltaFilter * step.k;
      const Vec3 R = s.lastPosition * (1.0f - filter) + P * filter;
      u = (P - R) / step.dt + a.neg_windspeed;
      break;
    }
  }
  const bool withWash = a.kineticsSurfaceMethod == TSurfaceMethod::bodyPointVelocityWithPropwash ||
                        a.kineticsSurfaceMethod == TSurfaceMethod::deltaFilteredWithPropwash;
  if (withWash && W > 0.0f) u += W * s.propWashFactor * step.rootForward;
}

// Only with deltaFilteredWithPropwash and while the probed ground is near.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::groundEffect() {
  if (a.kineticsSurfaceMethod != TSurfaceMethod::deltaFilteredWithPropwash ||
      !(a.distanceToGround < a.kineticsGroundEffectProbeMaxDistance))
    return;
  const float h = P.y - a.yPositionOfGround;
  const float m = a.kineticsGroundEffectMaxValue;
  const float c = a.kineticsGroundEffectCoeficient;
  const float cd = a.kineticsGroundEffectCoeficientDistance;
  switch (a.kineticsGroundEffect) {
    case TGroundEffectType::airplanesoft:
      g = h > 0.0f ? std::min(c * cd / h, m) : m;
      if (!(g >= 1.0f)) g = 1.0f;
      break;
    case TGroundEffectType::airplanesoft2:
    case TGroundEffectType::helicoptersoft:
      if (cd != 0.0f)
        g = m * std::pow(m / c, -h / cd);
      else
        g = h > 0.0f ? 1.0f : m;
      if (!(g >= 1.0f)) g = 1.0f;
      if (g > m) g = m;
      break;
    default:
      break;
  }
}

// u in m/s (zero while teleporting) along the element's axes, and the faces the flow meets.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::localComponents() {
  if (step.teleport)
    u = Vec3(0.0f);
  else
    u /= step.k;
  for (int i = 0; i < 3; ++i) v[i] = dot(u, axis[i]);
  for (int i = 0; i < 3; ++i) flowMask |= v[i] > 0.0f ? 1u << (2 * i) : v[i] < 0.0f ? 1u << (2 * i + 1) : 0u;
}

// An axis is analysed when the face its flow meets resolves to
// laminar_analysis; the others keep factor 1 and never stall.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::laminarAnalysis() {
  unsigned laminarFaces = 0;
  if (a.globalAnalysisLaminarEnabled)
    for (unsigned bits = flowMask; bits != 0; bits &= bits - 1) {
      const int f = std::countr_zero(bits);
      const Behaviour b = GSurface::behaviourFromTSurfaceBehaviourType(s.*kBehaviour[f], a.globalDefaultBehaviour,
                                                                       Behaviour::default_behaviour);
      if (GSurface::laminarFromTSurfaceBehaviourType(b)) laminarFaces |= 1u << f;
    }
  for (unsigned bits = laminarFaces; bits != 0; bits &= bits - 1) {
    const int i = std::countr_zero(bits) / 2;
    AxisFlow& af = flow[i];
    af.analysed = true;
    const float va = v[i], vb = v[(i + 1) % 3], vc = v[(i + 2) % 3];
    const float theta = std::atan2(std::sqrt(vb * vb + vc * vc), std::fabs(va));
    float t;
    if (theta < step.laminarLimit)
      t = 0.0f;
    else if (theta > step.turbulentLimit)
      t = 1.0f;
    else
      t = step.turbulentLimit > step.laminarLimit
              ? (theta - step.laminarLimit) / (step.turbulentLimit - step.laminarLimit)
              : 0.0f;
    const float fade = t == 0.0f ? 0.0f : std::pow(t, a.globalAnalysisLaminarStallExponent);
    const float factor = 1.0f - fade * a.globalAnalysisLaminarStallMultiplier;
    af.laminar = factor > 0.0f ? (factor < 1.0f ? factor : 1.0f) : 0.0f;
    af.stalled = std::fabs(va) > 5.0f && theta > step.stallLimit;
  }
}

// The explicit faces, then the automatic ones (the thinnest axis, or all);
// the force line takes the thin axis's colour.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::enableFaces() {
  onMask = (s.surfaceEnableXPositive ? 1u << XP : 0u) | (s.surfaceEnableXNegative ? 1u << XN : 0u) |
           (s.surfaceEnableYPositive ? 1u << YP : 0u) | (s.surfaceEnableYNegative ? 1u << YN : 0u) |
           (s.surfaceEnableZPositive ? 1u << ZP : 0u) | (s.surfaceEnableZNegative ? 1u << ZN : 0u);
  const unsigned positiveFaces = (1u << XP) | (1u << YP) | (1u << ZP);
  if (s.surfaceEnableThin) {
    const float sx = s.cachedXScale, sy = s.cachedYScale, sz = s.cachedZScale;
    const int thin = (sx < sy && sx < sz) ? 0 : (sy < sx && sy < sz) ? 1 : (sz < sx && sz < sy) ? 2 : -1;
    if (thin >= 0) {
      if (s.surfaceEnablePositive) onMask |= 1u << (2 * thin);
      if (s.surfaceEnableNegative) onMask |= 1u << (2 * thin + 1);
      if (a.globalRenderForceVectors && s.lineRenderer) {
        const Vec4& colour = flow[thin].laminar < 0.9f ? kLineStall : kLineAxis[thin];
        s.lineRenderer->startColor = colour;
        s.lineRenderer->endColor = colour;
      }
    }
  } else {
    if (s.surfaceEnablePositive) onMask |= positiveFaces;
    if (s.surfaceEnableNegative) onMask |= positiveFaces << 1;
  }
}

// Face statistics of one contributing face or combination of area A (m²).
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::count(int axisIndex, float A) {
  const AxisFlow& af = flow[axisIndex];
  a.total_surfaces += A;
  if (af.stalled) a.stalled_surfaces += A;
  if (af.analysed) {
    a.laminar_surfaces += A * af.laminar;
    a.analysis_surfaces += A;
  }
}

// Faces in X+, X−, Y+, Y−, Z+, Z− order; each replaces the last.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::faceDrag() {
  const float area[3] = {s.cachedXSurface, s.cachedYSurface, s.cachedZSurface};
  const float e = s.coefficientExponent;
  dragUsed = onMask & flowMask;
  for (unsigned bits = dragUsed; bits != 0; bits &= bits - 1) {
    const int f = std::countr_zero(bits);
    const int i = f / 2;
    const float va = v[i];
    const float C = GSurface::dragFromTSurfaceShapeTypeV(s.*kShape[f], s.*kShapeParameter[f], a.globalShapeDefaultSurface,
                                                         a.globalShapeDefaultSurfaceParameter, s.*kOwnDrag[f], 1.0f);
    const float A = area[i];
    D = -axis[i] * (va * speedPower(std::fabs(va), e) * C * A * a.kdrag * flow[i].laminar);
    count(i, A);
  }
}

// The twelve combinations in order, summed along the element's up axis.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::faceLift() {
  const float area[3] = {s.cachedXSurface, s.cachedYSurface, s.cachedZSurface};
  const float e = s.coefficientExponent;
  const Shape parentShape = a.globalShapeDefaultSurface;
  const std::string& parentParameter = a.globalShapeDefaultSurfaceParameter;
  liftUsed = kLiftUsed[onMask * 64 + flowMask];
  for (unsigned bits = liftUsed; bits != 0; bits &= bits - 1) {
    const LiftCombination& lc = kLift[std::countr_zero(bits)];
    const float va = v[lc.axis];
    const Shape shape = s.*kShape[lc.shapeFace];
    const std::string& parameter = s.*kShapeParameter[lc.shapeFace];
    const float C = lc.vertical ? GSurface::liftFromTSurfaceShapeTypeV(shape, parameter, parentShape, parentParameter,
                                                                       s.*lc.own, lc.defaultValue)
                                : GSurface::liftFromTSurfaceShapeTypeH(shape, parameter, parentShape, parentParameter,
                                                                       s.*lc.own, lc.defaultValue);
    const float absA = std::fabs(va);
    const float A = area[lc.axis];
    lift += absA * speedPower(absA, e) * A * C * a.klift * g * flow[lc.axis].laminar;
    count(lc.axis, A);
  }
  L = axis[1] * lift;
}

// The lift-curve behaviour in place of the faces (flight/surfaces/GLiftCurve.h):
// lift across and drag along the flow in the chord plane (Y, Z), the profile
// drag of the spanwise flow, and the element's planform in the statistics.
void GAircraft::LiftnDragElement::liftCurveForces() {
  const GLiftCurve& c = s.liftCurve;
  const float x = v[0], y = v[1], z = v[2];
  const float e = s.coefficientExponent;
  const float S = s.cachedYSurface;
  const float V = std::sqrt(y * y + z * z);  // m/s in the chord plane
  float stalled = 0.0f;
  if (V > 0.0f) {
    const float flap = c.flapChannel ? c.flapLow + c.flapRange * (a.*c.flapChannel) : c.flapLow;
    const GLiftCurve::Coefficients k = c.coefficients(std::atan2(-y, z), flap);
    const float Ve1 = speedPower(V, e);  // V^(e−1): the flow vector's length brings the last V
    L = (axis[1] * z - axis[2] * y) * (a.klift * g * S * k.cl * Ve1);
    D = -(axis[1] * y + axis[2] * z) * (a.kdrag * S * k.cd * Ve1);
    stalled = k.stalled;
  }
  if (x != 0.0f) D -= axis[0] * (x * speedPower(std::fabs(x), e) * a.kdrag * S * c.profileDrag);
  lift = magnitude(L);

  a.total_surfaces += S;
  a.analysis_surfaces += S;
  a.laminar_surfaces += S * (1.0f - stalled);
  if (V > 5.0f) a.stalled_surfaces += S * stalled;
  if (a.globalRenderForceVectors && s.lineRenderer) {
    const Vec4& colour = stalled > 0.5f ? kLineStall : kLineAxis[1];
    s.lineRenderer->startColor = colour;
    s.lineRenderer->endColor = colour;
  }
}

// The running maximum, then each force limited to its share per unit of mass.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::limitForces() {
  const float dragLength = magnitude(D);
  const float liftLength = std::fabs(lift);
  a.max_magnitude_running = std::max({a.max_magnitude_running, dragLength, liftLength});
  if (a.simulationForcesActive && a.globalApplyForceVectors && a.kineticsFiltersEnabled) {
    const float mass = a.rigidbody_->mass;
    const float dragLimit = mass * a.kineticsDragForceByMassUnitLimit / step.k;
    if (dragLength > dragLimit) D *= dragLimit / dragLength;
    const float liftLimit = mass * a.kineticsLiftForceByMassUnitLimit / step.k;
    if (liftLength > liftLimit) L *= liftLimit / liftLength;
  }
}

void GAircraft::LiftnDragElement::drawForceLine() {
  if (!a.globalRenderForceVectors || !s.lineRenderer) return;
  LineRenderer& line = *s.lineRenderer;
  if (line.material != a.tmp_lineRenderer_material) line.material = a.tmp_lineRenderer_material;
  if (line.positionCount() != 2) line.setPositionCount(2);
  line.startWidth = 0.1f * step.k;
  line.endWidth = 0.0f;
  line.points[0] = P;
  line.points[1] = P + (D + L) / a.max_magnitude * 3.0f;
}

// The position for the next step and the filtered forces.
[[gnu::always_inline]] inline void GAircraft::LiftnDragElement::store() {
  s.lastPosition = P;
  const float dragWeight = a.kineticsDragFilter * step.k;
  const float liftWeight = a.kineticsLiftFilter * step.k;
  s.drag = s.drag * (1.0f - dragWeight) + D * dragWeight;
  s.lift = s.lift * (1.0f - liftWeight) + L * liftWeight;
}

void GAircraft::LiftnDragElement::debugLine() const {
  if (!s.surfaceDebug || !a.globalDebugMore) return;
  std::string flags;
  for (int f = 0; f < 6; ++f) flags += (dragUsed >> f) & 1u ? '1' : '0';
  flags += '-';
  for (int i = 0; i < 12; ++i) flags += (liftUsed >> i) & 1u ? '1' : '0';
  std::string line = "surf name(";
  line += n.name();
  line += ") flags(";
  line += flags;
  line += ") speed";
  appendVec(line, Vec3(v[0], v[1], v[2]));
  line += " turbulence";
  appendVec(line, Vec3(flow[0].laminar, flow[1].laminar, flow[2].laminar));
  line += " drag-n-lift";
  appendVec(line, D);
  line += " shape-lift";
  appendVec(line, L);
  Log::info(line);
}

void GAircraft::liftnDragOfElement(GSurfaceSettings& s, Node& n, const LiftnDragStep& step) {
  LiftnDragElement el(*this, s, n, step);
  if (step.teleport) s.lastPosition = el.P;
  el.propellerWash();
  el.airVelocity();
  el.groundEffect();
  el.localComponents();
  if (s.liftCurve.enabled) {
    el.liftCurveForces();
  } else {
    el.laminarAnalysis();
    el.enableFaces();
    el.faceDrag();
    el.faceLift();
  }
  el.limitForces();
  el.drawForceLine();
  el.store();
  el.debugLine();
}

void GAircraft::liftnDragOfElement2ndPass(const GSurfaceSettings& s, const Node& n) {
  rigidbody_->addForceAtPosition((s.drag + s.lift) * globalSimulationScale, n.position());
}

}  // namespace wh
