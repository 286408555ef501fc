#pragma once
// Bullet-side records of the physics layer. Only engine/physics/*.cpp include
// this header; game code sees the component headers alone.
//
// Every collision object's user pointer is an Object: either a Body (a rigid
// body whose compound holds its solid colliders) or a Shape with an object of
// its own (a static collider, or a trigger, which never joins a compound so it
// can stay free of contact response). Ids grow with creation and give every
// ordering the layer needs, so runs are reproducible.
#include "engine/core/Collision.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace wh::physics_detail {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 toVec(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat toQuat(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}
inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
/// The node's world pose without scale.
btTransform nodePose(const Node& n);

struct World;
struct Body;

/// Collider classes, as shapeKindOf tells them.
enum ShapeType { kBox = 1, kSphere, kCapsule, kMesh, kTerrain };

struct Object {
  enum class Kind { Body, Shape };
  explicit Object(Kind k) : kind(k) {}
  Kind kind;
  std::uint64_t id = 0;
};

/// What a collider's shape was built from; a change rebuilds the shape.
struct ShapeParams {
  int type = 0;
  Vec3 center{0};
  Vec3 dims{0};   ///< size, or (radius, height, direction)
  Vec3 scale{1};  ///< node's world scale
  bool trigger = false;
  std::uint64_t dataRevision = 0;  ///< mesh / height data
  bool operator==(const ShapeParams&) const = default;
};

struct Shape : Object {
  Shape() : Object(Kind::Shape) {}
  Collider* collider = nullptr;
  int kind = 0;          ///< shapeKindOf(collider)
  Body* body = nullptr;  ///< the body it belongs to (compound child or attached trigger); null: static
  ShapeParams params;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;  ///< kept alive for the mesh shape
  std::vector<int> meshIndices;
  std::vector<float> heights;          ///< kept alive for the height field
  /// Own collision object: static colliders and triggers.
  std::unique_ptr<btCollisionObject> object;
  btTransform localPose = btTransform::getIdentity();  ///< node frame of the body (or world, static), shape centre
  btTransform shapeOffset = btTransform::getIdentity();  ///< height fields: corner → Bullet's centred origin
  int fieldX = 0, fieldZ = 0;  ///< height fields: samples along X and Z as built
  double fieldMid = 0;         ///< height fields: m, Bullet's centre height between the lowest and highest sample
  int childIndex = -1;   ///< in the body's compound
  double volume = 0;     ///< m³, for the mass distribution
  std::uint64_t writtenVersion = ~0ull;
  /// The collider's settingsVersion when its settings were last compared;
  /// none yet, so the first step after the collider joins reads them.
  std::uint64_t settingsRead = ~0ull;
  bool inWorld = false;
};

inline bool isTriggerObject(const Object* o) {
  return o->kind == Object::Kind::Shape && static_cast<const Shape*>(o)->params.trigger;
}

struct Body : Object {
  Body() : Object(Kind::Body) {}
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<Shape*> solids;    ///< compound child i is solids[i]
  std::vector<Shape*> triggers;  ///< triggers moving with the body
  btTransform comLocal = btTransform::getIdentity();  ///< centre-of-mass frame in the node frame
  std::uint64_t writtenVersion = ~0ull;
  int depth = 0;
  bool shapeDirty = true;
  bool massDirty = true;
  bool kinematic = false;
  bool inWorld = false;
  bool moveQueued = false;
  bool writeNode = false;  ///< a kinematic body moved by movePosition hands its pose to the node
  double appliedMass = -1;  ///< kg last given to Bullet
  btTransform moveTarget = btTransform::getIdentity();  ///< node pose wanted by movePosition/moveRotation
  // Accumulated for the next step (world frame).
  btVector3 force{0, 0, 0};       ///< N
  btVector3 torque{0, 0, 0};      ///< N·m
  btVector3 impulse{0, 0, 0};     ///< N·s
  btVector3 angImpulse{0, 0, 0};  ///< N·m·s
  btVector3 angAccel{0, 0, 0};    ///< rad/s²
  btVector3 angVelChange{0, 0, 0};  ///< rad/s
  int groundedWheels = 0;
  // Motion as the step began: contacts report the approach speed, not the solved one.
  btVector3 velBefore{0, 0, 0}, angBefore{0, 0, 0}, comBefore{0, 0, 0};
  float appliedDrag = -1, appliedAngularDrag = -1;

  btTransform nodeFromBody() const;  ///< node pose from the body's pose
};

struct Joint {
  FixedJoint* fj = nullptr;
  Body* a = nullptr;
  Body* b = nullptr;  ///< null: the world
  std::unique_ptr<btFixedConstraint> constraint;
  btJointFeedback feedback;
  btVector3 anchorInA{0, 0, 0};  ///< the joint node's origin in A's centre-of-mass frame
};

/// A touching pair of objects (lower id first) in one step.
struct Pair {
  Object* a = nullptr;
  Object* b = nullptr;
  bool trigger = false;
  Collider* colliderA = nullptr;  ///< collider of a at the first contact
  Collider* colliderB = nullptr;
  int contactCount = 0;
  std::array<btVector3, Collision::kMaxContacts> pointA{}, pointB{}, normalOnB{};
  std::array<double, Collision::kMaxContacts> separation{}, impulse{};
  std::array<Collider*, Collision::kMaxContacts> contactColliderA{}, contactColliderB{};
};

enum class EventKind { Enter, Stay, Exit };

/// A call point to make: refers to components only, so it stays valid while
/// callbacks switch colliders off (the records may go, the components stay
/// until the end of the frame).
struct PendingEvent {
  EventKind kind;
  bool trigger;
  Collider* colliderA;
  Collider* colliderB;
  Rigidbody* bodyA;
  Rigidbody* bodyB;
  int pairIndex;  ///< into the step's pair list, or -1 (no contacts: an exit)
};

struct WheelEntry {
  WheelCollider* wheel = nullptr;
  Body* body = nullptr;  ///< resolved each step it is missing
  bool hit = false;
  btVector3 hitPoint{0, 0, 0}, hitNormal{0, 0, 0};
  double hitDistance = 0;
  Object* ground = nullptr;
  Collider* groundCollider = nullptr;
  // The wheel's frame this step, read once from its node.
  btVector3 up{0, 1, 0};
  Quat rotation{1, 0, 0, 0};
  double travel = 0, radius = 0;  ///< m, scaled
  // Worked out in the step, applied once every wheel of the body has its share.
  double load = 0;  ///< N
  btVector3 tyreImpulse{0, 0, 0};  ///< N·s
};

/// A wheel's spin figures for one step: m, kg·m², N·m, s.
struct TyreSpin {
  double radius = 0, inertia = 0, brake = 0, dt = 0;
  /// Spin (rad/s) after the brake alone has acted for the step; it stops, never reverses, the wheel.
  double brakeAlone(double omega) const {
    double stop = brake * dt / inertia;
    return std::fabs(omega) <= stop ? 0.0 : omega - std::copysign(stop, omega);
  }
};
struct ContactFrame {
  btVector3 nrm{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0};
};
/// The forward tyre impulse (N·s), the spin it leaves (rad/s) and the slip (0 while gripping).
struct ForwardGrip {
  double impulse = 0, omega = 0, slip = 0;
};

class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(World& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  World& world_;
};

struct World {
  explicit World(PhysicsWorld& owner);
  ~World();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter{*this};
  std::uint32_t layerMatrix[32];
  std::uint64_t nextId = 1;

  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<std::unique_ptr<Shape>> shapes;
  std::vector<Shape*> terrains;  ///< static height fields in the Bullet world, for straight-down queries
  std::vector<std::unique_ptr<Joint>> joints;
  std::vector<WheelEntry> wheels;
  std::vector<Body*> writeOrder;  ///< parents before children
  bool writeOrderDirty = true;

  std::vector<Pair> pairs, previous;
  std::vector<PendingEvent> events;
  std::vector<std::pair<FixedJoint*, float>> brokenJoints;  ///< this step's, with the force that broke them
  bool dispatching = false;
  float lastDt = 0.02f;

  // reused by queries
  mutable std::unique_ptr<btSphereShape> querySphere;
  mutable std::unique_ptr<btCollisionObject> queryObject;

  // --- bodies and shapes
  Body* addBody(Rigidbody& rb);
  void removeBody(Body* b);
  Shape* addShape(Collider& c);
  void removeShape(Shape* s);
  /// Puts the shape where its collider now belongs (a body's compound, a
  /// trigger following a body, or a static object).
  void placeShape(Shape* s);
  void detachShape(Shape* s);
  Body* ownerOf(const Collider& c) const;
  bool buildShape(Shape& s);
  void rebuildCompound(Body& b);
  void updateMass(Body& b);
  void addBodyToWorld(Body& b);
  void removeBodyFromWorld(Body& b);
  void syncBody(Body& b, double dt);
  void syncShape(Shape& s);
  /// Places the body at its node's pose; `sweep` lets a kinematic body push what
  /// lies on its way (it gets the velocity of the move), otherwise it jumps.
  void teleportBody(Body& b, bool sweep);
  void moveAttachedTriggers(Body& b);
  int bodyFilterLayer(const Object* o) const;
  void refilterPairs();

  // --- joints
  void addJoint(FixedJoint& j);
  void removeJoint(FixedJoint& j);
  void attachJoint(Joint& j);
  void detachJoint(Joint& j);
  void checkJointBreaks(double dt);

  // --- wheels
  void addWheel(WheelCollider& w);
  void removeWheel(WheelCollider& w);
  void stepWheels(double dt);
  // The steps of stepWheels, in order.
  void bindWheelBodies();
  void castSuspensionRays();
  void solveSuspension(double dt);
  void applySuspensionImpulses(double dt);
  void solveTyre(WheelEntry& e, double dt);
  void gripTyre(WheelEntry& e, const TyreSpin& spin, double omega);
  void applyTyreImpulses();

  // --- step and events
  void step(double dt);
  void collectPairs();
  void makeEvents();
  void dispatchEvents();
  /// Ends every pair that involves object `o` or reports collider `c` (exit call points).
  void endPairs(const Object* o, const Collider* c);
  void deliver(const PendingEvent& e);

  Collider* colliderOf(const Object* o, int childIndex) const;
  Rigidbody* rigidbodyOf(const Object* o) const;
};

/// Which collider class a collider is (found once per shape).
int shapeKindOf(const Collider& c);
/// The parameters a collider's shape is built from.
ShapeParams paramsOf(const Collider& c, int kind);
/// The same with the node's world scale (absolute) already known.
ShapeParams paramsOf(const Collider& c, int kind, const Vec3& scale);

/// The world of the engine a component lives in; `create` makes it on first use.
World* worldFor(const Component& c, bool create);

}  // namespace wh::physics_detail
