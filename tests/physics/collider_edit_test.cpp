// Edits of a collider's shape settings after it has joined the world reach
// Bullet at the next step once reported, for every setting, on a static
// collider and on a body's compound.
#include "engine/core/TypeRegistry.h"
#include "physics/physics_fixture.h"

#include <functional>

using namespace wh;
using namespace wh::physics_test;

namespace {

constexpr float kMiss = -1;  // the ray meets nothing
// m: Bullet's ray test against a rounded convex side is this close; every
// edit below moves the surface by 0.5 m or more.
constexpr float kTolerance = 0.02f;

struct EditCase {
  const char* name;
  std::function<Collider*(Node&)> make;  ///< on a node at the origin
  std::function<void(Collider&)> edit;
  float before;  ///< m from (0, 10, 0) straight down, or kMiss
  float after;
  bool onBody = false;
};

float distanceDown(PhysicsWorld& w) {
  auto hit = w.raycast({0, 10, 0}, {0, -1, 0});
  return hit ? hit->distance : kMiss;
}

TEST_F(PhysicsTest, EveryReportedSettingEditReachesBullet) {
  auto box = [](Vec3 size) {
    return [size](Node& n) -> Collider* {
      auto* b = n.addComponent<BoxCollider>();
      b->size = size;
      return b;
    };
  };
  auto capsule = [](float radius, float height, int direction) {
    return [=](Node& n) -> Collider* {
      auto* c = n.addComponent<CapsuleCollider>();
      c->radius = radius;
      c->height = height;
      c->direction = direction;
      return c;
    };
  };
  auto flatField = [](float height) {
    return std::vector<float>(25, height);
  };
  const EditCase cases[] = {
      {"box size", box({2, 2, 2}),
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {2, 6, 2};
         c.settingsChanged();
       },
       9, 7},
      {"box size on a body", box({2, 2, 2}),
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {2, 6, 2};
         c.settingsChanged();
       },
       9, 7, true},
      {"center", box({2, 2, 2}),
       [](Collider& c) {
         c.center = {0, 2, 0};
         c.settingsChanged();
       },
       9, 7},
      {"center on a body", box({2, 2, 2}),
       [](Collider& c) {
         c.center = {0, 2, 0};
         c.settingsChanged();
       },
       9, 7, true},
      {"isTrigger", box({2, 2, 2}),
       [](Collider& c) {
         c.isTrigger = true;
         c.settingsChanged();
       },
       9, kMiss},
      {"sphere radius",
       [](Node& n) -> Collider* { return n.addComponent<SphereCollider>(); },
       [](Collider& c) {
         static_cast<SphereCollider&>(c).radius = 3;
         c.settingsChanged();
       },
       9.5f, 7},
      {"capsule radius", capsule(0.5f, 2, 1),
       [](Collider& c) {
         static_cast<CapsuleCollider&>(c).radius = 1.5f;
         c.settingsChanged();
       },
       9, 8.5f},
      {"capsule height", capsule(0.5f, 2, 1),
       [](Collider& c) {
         static_cast<CapsuleCollider&>(c).height = 6;
         c.settingsChanged();
       },
       9, 7},
      {"capsule direction", capsule(0.5f, 6, 0),
       [](Collider& c) {
         static_cast<CapsuleCollider&>(c).direction = 1;
         c.settingsChanged();
       },
       9.5f, 7},
      {"mesh (setMesh reports itself)",
       [](Node& n) -> Collider* {
         auto* m = n.addComponent<MeshCollider>();
         m->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
         return m;
       },
       [](Collider& c) {
         static_cast<MeshCollider&>(c).setMesh({{-5, 2, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 2, 5}}, {0, 2, 1, 0, 3, 2});
       },
       10, 8},
      {"height field (setHeights reports itself)",
       [&](Node& n) -> Collider* {
         auto* t = n.addComponent<TerrainCollider>();
         t->center = {-2, 0, -2};
         t->setHeights(5, 5, {1, 1}, flatField(0));
         return t;
       },
       [&](Collider& c) { static_cast<TerrainCollider&>(c).setHeights(5, 5, {1, 1}, flatField(3)); }, 10, 7},
      {"box size written as a scene file writes it", box({2, 2, 2}),
       [](Collider& c) {
         FieldContext ctx;
         ctx.node = c.node();
         ASSERT_EQ(c.type()->findField("size")->set(c, Json::array({2, 6, 2}), ctx), "");
       },
       9, 7},
      {"an unreported edit, picked up when the node moves", box({2, 2, 2}),
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {2, 6, 2};
         c.node()->setPosition({0, 0, 0.01f});
       },
       9, 7},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own engine: the ray sees only this collider.
    Engine e;
    PhysicsWorld& w = e.system<PhysicsWorld>();
    Node* n = e.createNode(c.name);
    Collider* collider = c.make(*n);
    if (c.onBody) {
      auto* rb = n->addComponent<Rigidbody>();
      rb->isKinematic = true;
    }
    e.stepFixed(1);
    EXPECT_NEAR(distanceDown(w), c.before, kTolerance);
    e.stepFixed(3);
    EXPECT_NEAR(distanceDown(w), c.before, kTolerance);
    c.edit(*collider);
    e.stepFixed(1);
    EXPECT_NEAR(distanceDown(w), c.after, kTolerance);
  }
}

}  // namespace
