#include "engine/physics/WheelCollider.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace wh {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float k = std::max(0.0f, stiffness);
  if (!(s > 0)) return 0;
  if (!(extremumSlip > 0)) return extremumValue * k;
  if (s < extremumSlip) {
    // Rises with 1.5 times the secant slope and meets the peak with a flat tangent.
    float t = s / extremumSlip;
    return extremumValue * (1.5f * t - 0.5f * t * t * t) * k;
  }
  if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return (extremumValue + (asymptoteValue - extremumValue) * u * u * (3 - 2 * u)) * k;
  }
  return asymptoteValue * k;
}

namespace physics_detail {

namespace {

// Below this speed (m/s) slips are measured against it, so they stay finite at rest.
constexpr double kSlipReferenceSpeed = 1.0;

struct WheelRay : btCollisionWorld::RayResultCallback {
  WheelRay(const World& w, const Body* self, int layer) : world(w), self(self), layer(layer) {}
  const World& world;
  const Body* self;
  int layer;
  Object* hitObject = nullptr;
  Collider* hitCollider = nullptr;
  btVector3 normal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const Object*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!o || o == self) return false;
    if (o->kind == Object::Kind::Shape) {
      auto* s = static_cast<const Shape*>(o);
      if (s->params.trigger || s->body == self) return false;
    }
    return (world.layerMatrix[layer] >> world.bodyFilterLayer(o)) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    auto* o = static_cast<Object*>(r.m_collisionObject->getUserPointer());
    int child = (o->kind == Object::Kind::Body && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hitObject = o;
    hitCollider = world.colliderOf(o, child);
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    normal.safeNormalize();
    return m_closestHitFraction;
  }
};

double effectiveMass(const btRigidBody& r, const btVector3& arm, const btVector3& dir) {
  btVector3 ad = arm.cross(dir);
  double k = r.getInvMass() + ad.dot(r.getInvInertiaTensorWorld() * ad);
  return k > 0 ? 1.0 / k : 0.0;
}

btVector3 groundVelocity(const Object* ground, const btVector3& p) {
  if (!ground || ground->kind != Object::Kind::Body) return btVector3(0, 0, 0);
  const btRigidBody& g = *static_cast<const Body*>(ground)->rigid;
  return g.getVelocityInLocalPoint(p - g.getCenterOfMassPosition());
}

/// Contact frame on the ground: the wheel's heading (turned by its steer angle,
/// degrees) laid onto the ground plane, and the side direction across it.
ContactFrame contactFrame(const WheelEntry& e, float steerAngle) {
  ContactFrame f;
  const btVector3 up = e.up;
  f.nrm = e.hitNormal;
  Vec3 localForward = kVecForward;
  if (steerAngle != 0) {
    float a = steerAngle * kDeg2Rad;
    localForward = Vec3(std::sin(a), 0, std::cos(a));
  }
  btVector3 fwd0 = toBt(e.rotation * localForward);
  f.fwd = fwd0 - f.nrm * fwd0.dot(f.nrm);
  if (f.fwd.length2() < 1e-12) f.fwd = up.cross(f.nrm).cross(f.nrm);
  f.fwd.safeNormalize();
  f.side = f.nrm.cross(f.fwd);
  return f;
}

/// Forward: wheel spin, brake and tyre solved together while the tyre grips
/// (impulses in N·s, spin in rad/s, `vx` the forward speed at the contact in m/s).
ForwardGrip forwardGrip(const WheelFrictionCurve& curve, const TyreSpin& spin, double omega, double vx, double vref,
                        double mFwd, double pxMax, double load) {
  const double dt = spin.dt, radius = spin.radius, inertia = spin.inertia;
  double bMax = spin.brake * dt;
  double denom = inertia / radius + mFwd * radius;
  double bStop = -(inertia * omega + mFwd * radius * vx);
  double b = std::clamp(bStop, -bMax, bMax);
  double vx2 = (inertia * omega + mFwd * radius * vx + b) / denom;
  ForwardGrip g;
  g.impulse = mFwd * (vx2 - vx);
  g.omega = vx2 / radius;
  if (std::fabs(g.impulse) > pxMax) {
    // Sliding: the tyre gives the curve's grip at the slip the wheel ends with.
    double sign = g.impulse > 0 ? 1.0 : -1.0;
    auto spinAfter = [&](double impulse) { return spin.brakeAlone(omega - impulse * radius / inertia); };
    double trial = sign * pxMax;
    double slip = (spinAfter(trial) * radius - (vx + trial / std::max(mFwd, 1e-12))) / vref;
    g.impulse = sign * curve.evaluate(static_cast<float>(slip)) * load * dt;
    g.omega = spinAfter(g.impulse);
    double vxAfter = vx + g.impulse / std::max(mFwd, 1e-12);
    g.slip = (g.omega * radius - vxAfter) / vref;
  }
  return g;
}

}  // namespace

void World::addWheel(WheelCollider& w) {
  WheelEntry e;
  e.wheel = &w;
  wheels.push_back(e);
  w.registered_ = true;
}

void World::removeWheel(WheelCollider& w) {
  wheels.erase(std::remove_if(wheels.begin(), wheels.end(), [&](const WheelEntry& e) { return e.wheel == &w; }),
               wheels.end());
  w.registered_ = false;
}

void World::stepWheels(double dt) {
  bindWheelBodies();
  castSuspensionRays();
  solveSuspension(dt);
  applySuspensionImpulses(dt);
  for (WheelEntry& e : wheels) solveTyre(e, dt);
  applyTyreImpulses();
}

void World::bindWheelBodies() {
  for (WheelEntry& e : wheels) {
    if (!e.body) {
      Rigidbody* rb = e.wheel->attachedRigidbody();
      e.body = rb ? rb->body_ : nullptr;
    }
    if (e.body) e.body->groundedWheels = 0;
  }
}

// Every suspension ray first, so each wheel knows how many share its body.
void World::castSuspensionRays() {
  for (WheelEntry& e : wheels) {
    WheelCollider& w = *e.wheel;
    e.hit = false;
    Node& n = *w.node();
    double sy = std::fabs(n.lossyScale().y);
    e.travel = std::max(0.0, static_cast<double>(w.suspensionDistance)) * sy;
    e.radius = std::max(1e-3, static_cast<double>(w.radius) * sy);
    if (!e.body || e.body->kinematic) continue;
    e.rotation = n.rotation();
    e.up = toBt(e.rotation * kVecUp);
    const double travel = e.travel, radius = e.radius;
    const btVector3 up = e.up;
    btVector3 top = toBt(n.transformPoint(w.center));
    btVector3 end = top - up * (travel + radius);
    WheelRay ray(*this, e.body, e.body->rb->node()->layer());
    world.rayTest(top, end, ray);
    if (!ray.hitObject) continue;
    e.hit = true;
    e.hitPoint = top.lerp(end, ray.m_closestHitFraction);
    e.hitNormal = ray.normal;
    e.hitDistance = (travel + radius) * ray.m_closestHitFraction;
    e.ground = ray.hitObject;
    e.groundCollider = ray.hitCollider;
    ++e.body->groundedWheels;
  }
}

// The suspension of every wheel, applied before any tyre force is worked out,
// so the tyres see the body as all springs have pushed it.
void World::solveSuspension(double dt) {
  for (WheelEntry& e : wheels) {
    if (!e.hit) continue;
    WheelCollider& w = *e.wheel;
    btRigidBody& r = *e.body->rigid;
    const double travel = e.travel, radius = e.radius;
    const double share = 1.0 / std::max(1, e.body->groundedWheels);
    const btVector3 up = e.up;
    btVector3 arm = e.hitPoint - r.getCenterOfMassPosition();
    btVector3 vrel = r.getVelocityInLocalPoint(arm) - groundVelocity(e.ground, e.hitPoint);
    // Spring from its relaxed length at targetPosition, damper on the closing speed.
    double extension = std::clamp(e.hitDistance - radius, 0.0, travel);
    double c = travel - extension;
    double closing = -vrel.dot(up);
    double springF = w.spring * (c - std::clamp(static_cast<double>(w.targetPosition), 0.0, 1.0) * travel);
    // The damper never does more than stop the closing motion within the step.
    double mUp = effectiveMass(r, arm, up) * share;
    double damperMax = mUp * std::fabs(closing) / dt;
    double damperF = std::clamp(w.damper * closing, -damperMax, damperMax);
    e.load = std::max(0.0, springF + damperF);
    if (!std::isfinite(e.load)) e.load = 0;
    w.compression_ = static_cast<float>(c);
  }
}

void World::applySuspensionImpulses(double dt) {
  for (WheelEntry& e : wheels) {
    if (!e.hit || e.load <= 0) continue;
    btRigidBody& r = *e.body->rigid;
    btVector3 impulse = e.up * (e.load * dt);
    r.applyImpulse(impulse, e.hitPoint - r.getCenterOfMassPosition());
    if (e.ground && e.ground->kind == Object::Kind::Body) {
      auto* g = static_cast<Body*>(e.ground);
      if (!g->kinematic) g->rigid->applyImpulse(-impulse, e.hitPoint - g->rigid->getCenterOfMassPosition());
    }
  }
}

// Tyres, all from the same state of the body, each taking its share.
void World::solveTyre(WheelEntry& e, double dt) {
  WheelCollider& w = *e.wheel;
  TyreSpin spin;
  spin.radius = e.radius;
  spin.inertia = std::max(1e-3, 0.5 * std::max(0.0f, w.mass) * spin.radius * spin.radius);
  const double motor = std::isfinite(w.motorTorque) ? w.motorTorque : 0.0;
  spin.brake = std::isfinite(w.brakeTorque) ? std::max(0.0f, w.brakeTorque) : 0.0;
  spin.dt = dt;
  const double omega = w.omega_ + motor * dt / spin.inertia;
  e.tyreImpulse.setZero();
  if (!e.hit) {
    w.grounded_ = false;
    w.compression_ = 0;
    w.omega_ = static_cast<float>(spin.brakeAlone(omega));
  } else {
    gripTyre(e, spin, omega);
  }
  w.rpm_ = w.omega_ * 60.0f / (2.0f * kPi);
  w.spinAngle_ = std::fmod(w.spinAngle_ + w.omega_ * static_cast<float>(dt), 2.0f * kPi);
}

void World::gripTyre(WheelEntry& e, const TyreSpin& spin, double omega) {
  WheelCollider& w = *e.wheel;
  btRigidBody& r = *e.body->rigid;
  const double dt = spin.dt;
  const double share = 1.0 / std::max(1, e.body->groundedWheels);
  const double load = e.load;
  btVector3 p = e.hitPoint;
  btVector3 arm = p - r.getCenterOfMassPosition();
  btVector3 vrel = r.getVelocityInLocalPoint(arm) - groundVelocity(e.ground, p);

  const ContactFrame f = contactFrame(e, w.steerAngle);
  double vx = vrel.dot(f.fwd), vy = vrel.dot(f.side);
  double vref = std::max(std::fabs(vx), kSlipReferenceSpeed);

  // Sideways: cancel the side speed within the step, at most the curve's grip.
  double sySlip = vy / vref;
  double mSide = effectiveMass(r, arm, f.side) * share;
  double pyMax = w.sidewaysFriction.evaluate(static_cast<float>(sySlip)) * load * dt;
  double py = std::clamp(-vy * mSide, -pyMax, pyMax);

  const double mFwd = effectiveMass(r, arm, f.fwd) * share;
  const double peak = std::max(0.0f, w.forwardFriction.extremumValue * std::max(0.0f, w.forwardFriction.stiffness));
  const ForwardGrip g = forwardGrip(w.forwardFriction, spin, omega, vx, vref, mFwd, peak * load * dt, load);
  double px = g.impulse;

  // Friction circle: both directions share the larger peak grip.
  double peakY = std::max(0.0f, w.sidewaysFriction.extremumValue * std::max(0.0f, w.sidewaysFriction.stiffness));
  double circle = std::max(peak, peakY) * load * dt;
  double total = std::sqrt(px * px + py * py);
  if (total > circle && total > 0) {
    px *= circle / total;
    py *= circle / total;
  }
  e.tyreImpulse = f.fwd * px + f.side * py;
  if (!finite(e.tyreImpulse)) e.tyreImpulse.setZero();
  w.grounded_ = true;
  w.omega_ = static_cast<float>(std::isfinite(g.omega) ? g.omega : 0.0);
  WheelHit& h = w.hit_;
  h.point = toVec(p);
  h.normal = toVec(f.nrm);
  h.forwardDir = toVec(f.fwd);
  h.sidewaysDir = toVec(f.side);
  h.force = static_cast<float>(load);
  h.forwardSlip = static_cast<float>(g.slip);
  h.sidewaysSlip = static_cast<float>(sySlip);
  h.collider = e.groundCollider;
}

void World::applyTyreImpulses() {
  for (WheelEntry& e : wheels) {
    if (!e.hit || e.tyreImpulse.isZero()) continue;
    btRigidBody& r = *e.body->rigid;
    btVector3 at = e.hitPoint + e.up * e.wheel->forceAppPointDistance;
    r.applyImpulse(e.tyreImpulse, at - r.getCenterOfMassPosition());
    if (e.ground && e.ground->kind == Object::Kind::Body) {
      auto* g = static_cast<Body*>(e.ground);
      if (!g->kinematic) g->rigid->applyImpulse(-e.tyreImpulse, at - g->rigid->getCenterOfMassPosition());
    }
  }
}

}  // namespace physics_detail

using namespace physics_detail;

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& pos, Quat& rot) const {
  Node& n = *node();
  float sy = std::fabs(n.lossyScale().y);
  float extension = std::max(0.0f, suspensionDistance) * sy - compression_;
  if (!grounded_) extension = std::max(0.0f, suspensionDistance) * sy;
  pos = n.transformPoint(center) - n.up() * extension;
  rot = n.rotation() * wh::angleAxis(steerAngle, kVecUp) * wh::angleAxis(spinAngle_ * kRad2Deg, kVecRight);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return node() ? node()->getComponentInParent<Rigidbody>() : nullptr; }

void WheelCollider::onEnable() {
  if (registered_) return;
  if (World* w = worldFor(*this, true)) w->addWheel(*this);
}

void WheelCollider::onDisable() {
  if (!registered_) return;
  if (World* w = worldFor(*this, false)) w->removeWheel(*this);
  registered_ = false;
  grounded_ = false;
}

WheelCollider::~WheelCollider() {
  if (registered_)
    if (World* w = worldFor(*this, false)) w->removeWheel(*this);
}

template <>
struct FieldCodec<WheelFrictionCurve> {
  static const char* typeName() { return "frictionCurve"; }
  static Json toJson(const WheelFrictionCurve& c) {
    return Json{{"extremumSlip", c.extremumSlip},
                {"extremumValue", c.extremumValue},
                {"asymptoteSlip", c.asymptoteSlip},
                {"asymptoteValue", c.asymptoteValue},
                {"stiffness", c.stiffness}};
  }
  static std::string fromJson(WheelFrictionCurve& c, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return jsonTypeError(j, "friction curve object");
    for (auto& [k, v] : j.items()) {
      float* target = k == "extremumSlip"     ? &c.extremumSlip
                      : k == "extremumValue"  ? &c.extremumValue
                      : k == "asymptoteSlip"  ? &c.asymptoteSlip
                      : k == "asymptoteValue" ? &c.asymptoteValue
                      : k == "stiffness"      ? &c.stiffness
                                              : nullptr;
      if (!target)
        return "unknown friction curve key \"" + k +
               "\" (expected extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)";
      if (auto err = FieldCodec<float>::fromJson(*target, v, ctx); !err.empty()) return k + ": " + err;
    }
    return {};
  }
};

}  // namespace wh

using namespace wh;
WH_REGISTER_COMPONENT(WheelCollider, [](auto& t) {
  t.field("center", &WheelCollider::center);
  t.field("radius", &WheelCollider::radius);
  t.field("mass", &WheelCollider::mass);
  t.field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.field("spring", &WheelCollider::spring);
  t.field("damper", &WheelCollider::damper);
  t.field("targetPosition", &WheelCollider::targetPosition);
  t.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  t.field("forwardFriction", &WheelCollider::forwardFriction);
  t.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  t.field("motorTorque", &WheelCollider::motorTorque);
  t.field("brakeTorque", &WheelCollider::brakeTorque);
  t.field("steerAngle", &WheelCollider::steerAngle);
})
