#include "engine/core/Log.h"
#include "physics/physics_fixture.h"

#include <cmath>

using namespace wh;
using namespace wh::physics_test;

namespace {

// Along +X from the origin: a box on layer 3 at x = 5, a trigger at x = 10,
// a box on layer 4 at x = 15 (each 1 m wide).
class QueryTest : public PhysicsTest {
 protected:
  Node* near = nullptr;
  Node* zone = nullptr;
  Node* far = nullptr;
  void SetUp() override {
    near = box("Near", {5, 0, 0}, {1, 1, 1}, 0);
    near->setLayer(3);
    zone = box("Zone", {10, 0, 0}, {1, 1, 1}, 0);
    zone->getComponent<Collider>()->isTrigger = true;
    far = box("Far", {15, 0, 0}, {1, 1, 1}, 2);
    far->setLayer(4);
    far->getComponent<Rigidbody>()->useGravity = false;
    engine.stepFixed(1);
  }
};

TEST_F(QueryTest, RaycastHonoursMasksTriggersAndDistance) {
  struct Case {
    std::uint32_t mask;
    bool triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {kAllLayers, false, kInfinity, "Near", 4.5f},
      {kAllLayers & ~(1u << 3), false, kInfinity, "Far", 14.5f},
      {kAllLayers & ~(1u << 3), true, kInfinity, "Zone", 9.5f},
      {1u << 4, true, kInfinity, "Far", 14.5f},
      {kAllLayers, false, 4.0f, nullptr, 0},
      {1u << 7, true, kInfinity, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = world().raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << c.expected;
    EXPECT_EQ(hit->node()->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5);
  }
  auto hit = world().raycast({0, 0, 0}, {1, 0, 0}, kInfinity, 1u << 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, far->getComponent<Rigidbody>());
  EXPECT_EQ(world().raycast({0, 0, 0}, {0, 0, 0}), std::nullopt);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
  std::vector<RaycastHit> hits;
  int n = world().raycastAll(hits, {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, true);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].node(), near);
  EXPECT_EQ(hits[1].node(), zone);
  EXPECT_EQ(hits[2].node(), far);
  EXPECT_EQ(world().raycastAll({0, 0, 0}, {1, 0, 0}, 100).size(), 2u);
}

TEST_F(QueryTest, OverlapSphereAndSphereCast) {
  auto found = world().overlapSphere({10, 0, 0}, 5.2f, kAllLayers, true);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(world().overlapSphere({10, 0, 0}, 5.2f).size(), 2u);
  EXPECT_TRUE(world().overlapSphere({10, 5, 0}, 1).empty());

  auto hit = world().sphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node(), near);
  EXPECT_NEAR(hit->distance, 4.5f - std::sqrt(0.5f * 0.5f - 0.3f * 0.3f), 0.03f);  // sweep tolerance
}

TEST_F(PhysicsTest, TerrainRaycastMatchesSampleHeight) {
  Node* t = engine.createNode("Terrain");
  t->setPosition({-10, 0, -10});
  auto* terrain = t->addComponent<TerrainCollider>();
  const int nx = 9, nz = 7;
  std::vector<float> h;
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) h.push_back(std::sin(0.7f * x) * 2 + 0.3f * z);
  terrain->setHeights(nx, nz, {2.5f, 3}, h);
  engine.stepFixed(1);
  for (Vec3 p : {Vec3(-9, 0, -9), Vec3(0.3f, 0, 1.1f), Vec3(7.4f, 0, 6.2f), Vec3(-2.6f, 0, 4.9f)}) {
    auto hit = world().raycast(p + Vec3(0, 50, 0), {0, -1, 0});
    ASSERT_TRUE(hit) << p.x << "," << p.z;
    EXPECT_EQ(hit->collider, terrain);
    EXPECT_NEAR(hit->point.y, terrain->sampleHeight(p), 1e-3) << p.x << "," << p.z;
  }
  EXPECT_TRUE(std::isnan(terrain->sampleHeight({-11, 0, 0})));
}

TEST_F(PhysicsTest, StaticMeshCollider) {
  Node* n = engine.createNode("Ramp");
  auto* mesh = n->addComponent<MeshCollider>();
  mesh->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  engine.stepFixed(1);
  auto hit = world().raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mesh);
  EXPECT_NEAR(hit->distance, 3, 1e-4);
  Node* b = ball("Ball", {0, 2, 0}, 0.5f, 1);
  engine.stepFixed(100);
  EXPECT_NEAR(b->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BadMeshIsRefusedWithAWarning) {
  LogCapture capture;
  Log::setEchoToStderr(false);
  Node* n = engine.createNode("Broken");
  n->addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5});
  engine.stepFixed(2);
  Log::setEchoToStderr(true);
  EXPECT_TRUE(capture.contains("Broken"));
  EXPECT_TRUE(capture.contains("outside"));
  EXPECT_FALSE(world().raycast({0.2f, 1, 0}, {0, -1, 0}));
}

}  // namespace

// The straight-down query must give the ray's answer wherever it is asked:
// on a bumpy terrain turned about the vertical, on a box runway lying on it,
// over water (a layer the mask leaves out, and a trigger), under a body in
// flight, beside a tilted terrain that has to be cast, and off every edge.
TEST_F(PhysicsTest, RaycastDownGivesTheRaysAnswer) {
  const int nx = 33, nz = 25;
  std::vector<float> h;
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) h.push_back(std::sin(0.7f * x) * 3 + std::cos(0.45f * z) * 2 + 0.1f * x);
  Node* t = engine.createNode("Terrain");
  t->setPosition({-40, -5, -30});
  t->setRotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
  t->addComponent<TerrainCollider>()->setHeights(nx, nz, {2.5f, 3}, h);
  Node* tilted = engine.createNode("Tilted");
  tilted->setPosition({200, -5, 0});
  tilted->setRotation(glm::angleAxis(0.2f, Vec3(1, 0, 0)));
  tilted->addComponent<TerrainCollider>()->setHeights(nx, nz, {2, 2}, h);
  box("Runway", {0, 3, 0}, {10, 1, 60}, 0);
  Node* water = box("Water", {-20, 4, 10}, {15, 0.2f, 15}, 0);
  water->setLayer(4);
  Node* mist = box("Mist", {20, 6, -10}, {10, 2, 10}, 0);
  mist->getComponent<Collider>()->isTrigger = true;
  Node* flyer = box("Flyer", {8, 20, 8}, {4, 1, 4}, 50);
  flyer->getComponent<Rigidbody>()->useGravity = false;
  engine.stepFixed(1);

  const std::uint32_t noWater = kDefaultRaycastLayers & ~(1u << 4);
  struct Case {
    std::uint32_t mask;
    bool triggers;
    float maxDistance;
  };
  const Case cases[] = {{kDefaultRaycastLayers, false, kInfinity},
                        {noWater, false, kInfinity},
                        {noWater, true, kInfinity},
                        {kAllLayers, true, 12.0f}};
  int fieldHits = 0, otherHits = 0, misses = 0;
  for (const Case& c : cases)
    for (float x = -70; x <= 260; x += 3.7f)
      for (float z = -50; z <= 50; z += 4.3f)
        for (float y : {30.0f, 9.0f, -20.0f}) {
          const Vec3 p(x, y, z);
          const auto ray = world().raycast(p, {0, -1, 0}, c.maxDistance, c.mask, c.triggers);
          const auto down = world().raycastDown(p, c.maxDistance, c.mask, c.triggers);
          ASSERT_EQ(ray.has_value(), down.has_value()) << x << "," << y << "," << z << " mask " << c.mask;
          if (!ray) {
            ++misses;
            continue;
          }
          (ray->node() == t ? fieldHits : otherHits)++;
          EXPECT_EQ(ray->collider, down->collider) << x << "," << y << "," << z;
          EXPECT_EQ(ray->rigidbody, down->rigidbody);
          EXPECT_NEAR(ray->distance, down->distance, 1e-4) << x << "," << y << "," << z;
          EXPECT_NEAR(glm::length(ray->point - down->point), 0, 1e-4);
          EXPECT_NEAR(glm::length(ray->normal - down->normal), 0, 1e-4) << x << "," << y << "," << z;
        }
  // Every kind of answer was met.
  EXPECT_GT(fieldHits, 100);
  EXPECT_GT(otherHits, 100);
  EXPECT_GT(misses, 100);
}

// A vehicle's probe of the ground under itself: its own colliders (on child
// nodes too) and the trigger it carries are passed over, while another body
// below it and the terrain still answer, nearest first.
TEST_F(PhysicsTest, RaycastDownPassesOverTheSkippedBody) {
  Node* t = engine.createNode("Ground");
  t->setPosition({-20, 0, -20});
  t->addComponent<TerrainCollider>()->setHeights(5, 5, {10, 10}, std::vector<float>(25, 0.0f));
  Node* plane = box("Plane", {0, 4, 0}, {2, 0.5f, 2}, 100);
  plane->getComponent<Rigidbody>()->useGravity = false;
  Node* gear = plane->createChild("Gear");
  gear->setLocalPosition({0, -1.5f, 0});
  gear->addComponent<SphereCollider>()->radius = 0.3f;
  Node* sensor = plane->createChild("Sensor");
  sensor->setLocalPosition({0, -2.5f, 0});
  auto* zone = sensor->addComponent<BoxCollider>();
  zone->size = {1, 0.5f, 1};
  zone->isTrigger = true;
  Node* other = box("Other", {6, 1, 0}, {1, 1, 1}, 50);
  other->getComponent<Rigidbody>()->useGravity = false;
  engine.stepFixed(1);
  const auto* own = plane->getComponent<Rigidbody>();

  struct Case {
    Vec3 from;
    bool triggers;
    const Rigidbody* skip;
    const Node* expected;
    float distance;
  };
  const Case cases[] = {
      {{0, 6, 0}, false, nullptr, plane, 1.75f},
      {{0, 4, 0}, false, nullptr, gear, 1.2f},
      {{0, 4, 0}, true, nullptr, gear, 1.2f},
      {{0, 4, 0}, false, own, t, 4.0f},
      {{0, 4, 0}, true, own, t, 4.0f},
      {{6, 4, 0}, false, own, other, 2.5f},
  };
  for (const Case& c : cases) {
    const auto hit = world().raycastDown(c.from, kInfinity, kAllLayers, c.triggers, c.skip);
    ASSERT_TRUE(hit) << c.expected->name();
    EXPECT_EQ(hit->node(), c.expected) << c.expected->name();
    EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.expected->name();
  }
  EXPECT_FALSE(world().raycastDown({0, 4, 0}, 3.0f, kAllLayers, false, own));
}
