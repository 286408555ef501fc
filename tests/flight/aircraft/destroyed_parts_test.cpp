// Parts destroyed in flight: the aircraft's tables let go of every surface,
// pivot, drive, marker and trail of a destroyed node (or of a component
// removed on its own) before it is deleted, so the next step flies with what
// is left, reads no freed memory (the test build runs under the sanitizers)
// and still allocates nothing.
#include "apps/lab/envelope/Envelope.h"
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneFile.h"
#include "engine/render/LineRenderer.h"
#include "flight/drives/GDrive.h"
#include "flight/drives/LabeledSurfaceDriveDesc.h"
#include "flight/pivots/GPivot.h"
#include "flight/pivots/LabeledSurfacePivotDesc.h"
#include "flight/trails/GTrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

const std::string kTrainer = std::string(WINDHOP_TEST_DATA_DIR) + "/../../../content/aircraft/trainer.json";

Node* childStartingWith(Node& parent, std::string_view prefix) {
  for (const auto& c : parent.children())
    if (c->name().starts_with(prefix)) return c.get();
  return nullptr;
}

/// Every node the tables refer to; only live entries may be asked.
std::set<const Node*> tableNodes(const GAircraft& a) {
  std::set<const Node*> out;
  auto take = [&](const auto& table, int count) {
    for (int i = 0; i < count; ++i) {
      const auto* e = table[static_cast<std::size_t>(i)];
      if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<decltype(*e)>>)
        out.insert(e->node());
      else
        out.insert(e->node);
    }
  };
  take(a.surfaces, a.surfaces_count);
  take(a.labeled_surfaces, a.labeled_surfaces_count);
  take(a.surfacepivots, a.surfacepivots_count);
  take(a.labeled_surfacepivots, a.labeled_surfacepivots_count);
  take(a.labeled_surfacemisc, a.labeled_surfacemisc_count);
  take(a.surfacedrives, a.surfacedrives_count);
  take(a.labeled_surfacedrives, a.labeled_surfacedrives_count);
  take(a.surfacetrails, a.surfacetrails_count);
  take(a.labeled_surfacetrails, a.labeled_surfacetrails_count);
  return out;
}

bool finiteBody(const Rigidbody& b) {
  return isFinite(b.position()) && isFinite(b.velocity()) && isFinite(b.angularVelocity());
}

TEST(DestroyedParts, TrainerFliesOnWithOneWingAfterLosingTheOtherAndItsEngine) {
  Engine engine;
  LogCapture quiet;
  engine.time().fixedDeltaTime = static_cast<float>(lab::kGameFixedStep);
  engine.system<PhysicsWorld>();
  SceneFileResult r = SceneFile::load(kTrainer, &engine);
  ASSERT_TRUE(r.ok()) << r.error;
  Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
  root->setActive(true);
  Node* smoke = child(root, "Smoke_trail_", Vec3(0, 0, -4));
  GAircraft& a = *root->getComponent<GAircraft>();
  engine.frame(0.0f);
  using S = GAircraftTypes::TAxisSource;
  a.inputThrottleSource = a.inputGearsSource = S::user;
  a.inputGears_output = 0;
  a.placeAt(Vec3(0, 600, 0), Vec3(0), 45.0f, 0.7f);
  engine.stepFixed(200);

  Node* wingL = childStartingWith(*root, "WingL_");
  Node* wingR = childStartingWith(*root, "WingR_");
  Node* propeller = childStartingWith(*root, "Propeller_");
  ASSERT_TRUE(wingL && wingR && propeller);
  const int surfaces = a.labeled_surfaces_count, drives = a.labeled_surfacedrives_count;
  const int pivots = a.labeled_surfacepivots_count, markers = a.labeled_surfacemisc_count;
  const int trails = a.labeled_surfacetrails_count;
  ASSERT_EQ(trails, 1);
  const std::set<const Node*> before = tableNodes(a);
  ASSERT_TRUE(before.contains(wingL) && before.contains(propeller) && before.contains(smoke));
  // The propeller takes its blades (a pivot) and its slow and fast discs (markers) along.
  std::set<const Node*> gone{wingL, propeller, smoke};
  auto addSubtree = [&](auto& self, const Node& n) -> void {
    gone.insert(&n);
    for (const auto& c : n.children()) self(self, *c);
  };
  addSubtree(addSubtree, *propeller);

  Node::destroy(wingL);
  Node::destroy(propeller);
  engine.stepFixed(1);  // this frame's step still has them; its end-of-frame destruction drops them
  Node::destroy(smoke);
  engine.stepFixed(1);

  EXPECT_EQ(a.labeled_surfaces_count, surfaces - 1);
  EXPECT_EQ(a.labeled_surfacedrives_count, drives - 1);
  EXPECT_EQ(a.labeled_surfacepivots_count, pivots - 1);
  EXPECT_EQ(a.labeled_surfacemisc_count, markers - 2);
  EXPECT_EQ(a.labeled_surfacetrails_count, 0);
  std::set<const Node*> expected;
  for (const Node* n : before)
    if (!gone.contains(n)) expected.insert(n);
  EXPECT_EQ(tableNodes(a), expected);  // the others keep their places, none is lost

  std::size_t allocations = 0;
  {
    // Half a second: enough to show it flies on, before the lone wing has rolled it over.
    testing::ScopedAllocationCounter counter;
    engine.stepFixed(static_cast<int>(std::lround(0.5 / lab::kGameFixedStep)));
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  ASSERT_TRUE(finiteBody(*a.rigidbody()));
  EXPECT_TRUE(isFinite(a.neg_windspeed));
  EXPECT_GT(a.rigidbody()->position().y, 500.0f);
  const GSurfaceSettings* right = nullptr;
  for (int i = 0; i < a.labeled_surfaces_count; ++i)
    if (a.labeled_surfaces[static_cast<std::size_t>(i)]->node == wingR) right = a.labeled_surfaces[static_cast<std::size_t>(i)];
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(isFinite(right->lift));
  EXPECT_GT(right->lift.y, 1000.0f);  // N × scale: the right wing still carries
}

/// An aircraft built of components: two wings, a drive with a spinner pivot
/// below it, a wing-tip trail and a nitro sound, in level flight.
struct ComponentPlane {
  explicit ComponentPlane(Engine& engine) : rig(engine) {
    rig.aircraft->globalDebugNodes = false;
    sound = engine.createNode("sound_nitro")->addComponent<AudioSource>();
    wingA = child(rig.root, "wingA", Vec3(-2, 0, 0), Vec3(3, 0.1f, 1))->addComponent<GSurface>();
    wingB = child(rig.root, "wingB", Vec3(2, 0, 0), Vec3(3, 0.1f, 1))->addComponent<GSurface>();
    Node* motor = child(rig.root, "motor", Vec3(0, 0, 2));
    drive = motor->addComponent<GDrive>();
    spinner = child(motor, "spinner")->addComponent<GPivot>();
    spinner->ch1Source = GPivot::TAxisSource::engine;
    trail = child(rig.root, "tip", Vec3(3.5f, 0, 0))->addComponent<GTrail>();
    rig.root->setPosition(Vec3(0, 500, 0));
    rig.setUp();
    rig.body->setVelocity(Vec3(0, -4, 40));  // a little from below: the wings lift
    engine.stepFixed(20);
  }
  AircraftRig rig;
  AudioSource* sound = nullptr;
  GSurface* wingA = nullptr;
  GSurface* wingB = nullptr;
  GDrive* drive = nullptr;
  GPivot* spinner = nullptr;
  GTrail* trail = nullptr;
};

TEST(DestroyedParts, ComponentElementsAndLoneComponentsLeaveTheirTables) {
  const struct {
    const char* what;
    void (*destroy)(ComponentPlane&);
    int surfaces, pivots, drives, trails;  // entries left
  } cases[] = {
      {"a wing node", [](ComponentPlane& p) { Node::destroy(p.wingA->node()); }, 1, 1, 1, 1},
      {"a wing's surface on its own", [](ComponentPlane& p) { Component::destroy(p.wingA); }, 1, 1, 1, 1},
      {"a drive node with its pivot below", [](ComponentPlane& p) { Node::destroy(p.drive->node()); }, 2, 0, 0, 1},
      {"a pivot on its own", [](ComponentPlane& p) { Component::destroy(p.spinner); }, 2, 0, 1, 1},
      {"a trail node", [](ComponentPlane& p) { Node::destroy(p.trail->node()); }, 2, 1, 1, 0},
      {"a wing's force line on its own", [](ComponentPlane& p) { Component::destroy(p.wingB->lineRenderer); }, 2, 1,
       1, 1},
      {"the nitro sound", [](ComponentPlane& p) { Node::destroy(p.sound->node()); }, 2, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    ComponentPlane p(engine);
    GAircraft& a = *p.rig.aircraft;
    ASSERT_EQ(a.surfaces_count, 2);
    ASSERT_EQ(a.nitroSound(), p.sound);
    ASSERT_NE(p.wingB->lineRenderer, nullptr);
    c.destroy(p);
    engine.stepFixed(1);
    EXPECT_EQ(a.surfaces_count, c.surfaces);
    EXPECT_EQ(a.surfacepivots_count, c.pivots);
    EXPECT_EQ(a.surfacedrives_count, c.drives);
    EXPECT_EQ(a.surfacetrails_count, c.trails);

    testing::ScopedAllocationCounter counter;
    engine.stepFixed(50);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(finiteBody(*p.rig.body));
    // wingB is never destroyed: it still works (one wing alone rolls the body, so not always upwards).
    EXPECT_EQ(a.surfaces[static_cast<std::size_t>(a.surfaces_count - 1)], p.wingB);
    EXPECT_TRUE(isFinite(p.wingB->lift));
    EXPECT_GT(magnitude(p.wingB->lift), 1.0f);
  }
  // What a lone component takes with it.
  Engine engine;
  ComponentPlane p(engine);
  Component::destroy(p.wingB->lineRenderer);
  Node::destroy(p.sound->node());
  engine.stepFixed(1);
  EXPECT_EQ(p.wingB->lineRenderer, nullptr);
  EXPECT_EQ(p.rig.aircraft->nitroSound(), nullptr);
  Component::destroy(p.rig.body);  // without its body the aircraft is inert, as at a set-up without one
  engine.stepFixed(1);
  EXPECT_EQ(p.rig.aircraft->rigidbody(), nullptr);
  engine.stepFixed(5);
}

}  // namespace
}  // namespace wh
