// The small effect components: blob shadow strength, throttle smoke, the
// paraglider's hanging pilot, the rotor strike and the area height.
#include "flight/aircraft_rig.h"
#include "flight/expect_vec.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "flight/effects/GSAreaHeight.h"
#include "flight/effects/GSParagliderAux.h"
#include "flight/effects/GSParticleAux.h"
#include "flight/effects/GSRotorBreakAux.h"
#include "flight/effects/GSShadowAux.h"
#include "flight/pivots/GPivot.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using testing_flight::expectNear;

// The blob is shown only within a range of distances: 20 is too near and 1100 too far. Inside the
// range the strength does not simply fall with distance, as 75 and 575 give the same 0.9 while 125
// gives 0.8. For the hidden cases alfa is only a filler and is not compared.
TEST(BlobShadow, StrengthFollowsTheHitDistance) {
  struct Case {
    float distance;  ///< world units from the ray's start to the ground
    bool shown;
    float alfa;
  };
  const Case cases[] = {{75, true, 0.9f}, {125, true, 0.8f}, {575, true, 0.9f}, {20, false, 0}, {1100, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Engine engine;
    engine.system<PhysicsWorld>();
    Node* ground = engine.createNode("Ground");
    ground->setLayer(8);
    ground->setPosition(Vec3(0, -0.5f, 0));
    // The box is 1 high and centred at -0.5, which puts its top at height 0, the level that the
    // distances are measured to.
    ground->addComponent<BoxCollider>()->size = Vec3(5000, 1, 5000);
    Node* sun = engine.createNode("Sunlight");
    // The light looks straight down, so the shadow falls right below the plane. The second
    // argument has to be kVecForward, because kVecUp is parallel to the view direction and could
    // not fix the roll.
    sun->setRotation(lookRotation(-kVecUp, kVecForward));
    Node* container = engine.createNode("ShadowContainer");
    auto* blob = child(container, "Shadow")->addComponent<MeshRenderer>();
    Node* plane = engine.createNode("Plane");
    // The extra 25 covers the gap between the plane and the start of the ray, so that c.distance
    // is what the ray itself measures.
    plane->setPosition(Vec3(3, 25 + c.distance, 7));
    auto* shadow = plane->addComponent<GSShadowAux>();
    engine.stepFixed(2);  // the ground joins the ray casts with the first physics step
    // The test does not assign sun; the component has to find the node itself.
    EXPECT_EQ(shadow->sun, sun);
    EXPECT_EQ(blob->enabled(), c.shown);
    expectNear(blob->node()->localScale(), Vec3(10, 3.3f, 10), 1e-5f);
    if (c.shown) {
      EXPECT_NEAR(shadow->shadowAlfa, c.alfa, 1e-4f);
      expectNear(container->position(), Vec3(3, 0.1f, 7), 1e-4f);
    }
  }
}

// The rate is rounded down to a whole number: 0.456 gives 45.6 and then 45. The emitter sits two
// levels below the root, so the component must find its aircraft without a direct parent link.
TEST(ThrottleSmoke, EmissionRateIsAHundredTimesTheThrottle) {
  for (float throttle : {0.0f, 0.456f, 1.0f}) {
    SCOPED_TRACE(throttle);
    Engine engine;
    AircraftRig rig(engine);
    Node* exhaust = child(child(rig.root, "Engine"), "Exhaust");
    auto* emitter = exhaust->addComponent<ParticleEmitter>();
    exhaust->addComponent<GSParticleAux>();
    rig.setUp();
    rig.aircraft->inputThrottle_output = throttle;
    engine.frame(0.0f);
    EXPECT_EQ(emitter->rate, std::floor(throttle * 100.0f));
  }
}

// Neutral controls are 0.5 and let the pilot hang 1 lower than the start, at height -5. Full
// ailerons move him 3 sideways and raise him by 1.8 to -3.2, as on a pendulum; elevator 0 moves
// him 2 forward and raises him by 0.8.
TEST(Paraglider, PilotHangsBelowAndSwingsOutWithTheControls) {
  struct Case {
    float ailerons, elevator;
    Vec3 offset;  ///< world units from the start position, wing level
  };
  const Case cases[] = {
      {0.5f, 0.5f, Vec3(0, -1, 0)},
      {1.0f, 0.5f, Vec3(3, -1 + 1.8f, 0)},
      {0.5f, 0.0f, Vec3(0, -1 + 0.8f, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ailerons << ", " << c.elevator);
    Engine engine;
    AircraftRig rig(engine);
    Node* pilot = child(rig.root, "Pilot", Vec3(0, -4, 0));
    auto* glider = rig.root->addComponent<GSParagliderAux>();
    glider->moveableMassBody = pilot;
    rig.setUp();
    rig.aircraft->inputAilerons_output = c.ailerons;
    rig.aircraft->inputElevator_output = c.elevator;
    // Called directly and not through an engine step, so the control values just written and the
    // level wing stay as they are.
    glider->fixedUpdate();
    expectNear(pilot->position(), Vec3(0, -4, 0) + c.offset, 1e-4f);
  }
}

TEST(Paraglider, LogsTheOffsetOnlyWhenItChanges) {
  Engine engine;
  AircraftRig rig(engine);
  rig.aircraft->globalDebugNodes = true;
  auto* glider = rig.root->addComponent<GSParagliderAux>();
  glider->moveableMassBody = child(rig.root, "Pilot", Vec3(0, -4, 0));
  rig.setUp();
  // Created after setUp(), so lines logged during the setup are not counted.
  testing_flight::InfoLines log;
  auto count = [&] {
    int n = 0;
    // rfind with position 0 matches only at the start of the line, so this adds 1 for each line
    // that begins with the component's name.
    for (auto& l : log.lines()) n += l.rfind("GSParagliderAux", 0) == 0;
    return n;
  };
  for (int i = 0; i < 10; ++i) glider->fixedUpdate();
  // The first call counts as a change, and the nine that follow with the same offset stay silent.
  // The later count of 2 is the total since the capture began.
  EXPECT_EQ(count(), 1);
  rig.aircraft->inputAilerons_output = 0.8f;
  for (int i = 0; i < 10; ++i) glider->fixedUpdate();
  EXPECT_EQ(count(), 2);
}

TEST(RotorStrike, CrashesTheAircraftOnlyAtSpeedAfterTheGraceTime) {
  struct Case {
    float rpm;
    bool inGraceTime;
    bool crashes;
  };
  // The limit lies above 150 and at or below 200 rpm. The last case is well over it and is held
  // back by the grace time alone.
  const Case cases[] = {{150, false, false}, {200, false, true}, {900, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    Engine engine;
    AircraftRig rig(engine);
    Node* rotor = child(rig.root, "Rotor", Vec3(0, 3, 0));
    auto* strike = rotor->addComponent<GSRotorBreakAux>();
    rig.setUp();
    engine.stepFixed(2);
    EXPECT_EQ(strike->parentGAircraft, rig.aircraft);
    rig.aircraft->ignoreCrashUntil = c.inGraceTime ? 1e9 : 0.0;
    // No drive node exists in this rig, so the rotor speed is supplied by hand under the name that
    // the component reads.
    GPivot::setAnyPivot("drive1.rpm", c.rpm);
    Node* ground = engine.createNode("Ground");
    Collision hit;
    hit.node = ground;
    testing_flight::InfoLines log;
    strike->onCollisionEnter(hit);
    EXPECT_EQ(rig.aircraft->isCrashed, c.crashes);
    if (c.crashes) {
      ASSERT_FALSE(log.lines().empty());
      EXPECT_EQ(log.lines().back(), R"(Crash detected! (D) between "Ground" and "")");
    }
  }
}

// At 20 units per second the aircraft moves 0.4 in each step. A rotor body lagging by a single
// step would miss its local position by far more than the 0.001 allowed.
TEST(RotorStrike, ARotorBodyRidesAlongWithoutBeingPutBack) {
  Engine engine;
  AircraftRig rig(engine);
  Node* rotor = child(rig.root, "Rotor", Vec3(0, 3, 0));
  auto* body = rotor->addComponent<Rigidbody>();
  rotor->addComponent<SphereCollider>()->radius = 0.5f;
  rotor->addComponent<GSRotorBreakAux>();
  rig.setUp();
  EXPECT_TRUE(body->isKinematic);
  rig.body->setVelocity(Vec3(0, 0, 20));
  engine.stepFixed(50);
  // One second of flight at 20 would cover 20 units; the lower bound of 15 leaves room for some
  // loss of speed.
  EXPECT_GT(rig.root->position().z, 15.0f);
  expectNear(rotor->localPosition(), Vec3(0, 3, 0), 1e-3f);
}

// A viewer exactly at the base height of 10 still counts as below, so the area returns to 10. From
// 30 the area keeps the height of 2 that it was given.
TEST(AreaHeight, StaysUpWhileTheViewerIsAtOrBelowItsBase) {
  struct Case {
    float viewerHeight;
    float expectedHeight;  ///< after being pushed down to 2
  };
  const Case cases[] = {{5, 10}, {10, 10}, {30, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewerHeight);
    Engine engine;
    Node* viewer = engine.createNode("Viewer");
    viewer->setPosition(Vec3(0, c.viewerHeight, 0));
    Node* area = engine.createNode("Area");
    area->setPosition(Vec3(4, 10, -6));
    area->addComponent<GSAreaHeight>()->viewer = viewer;
    // This frame has to run before the area is pushed down, so that the component takes 10 and not
    // 2 as its base height.
    engine.frame(0.0f);
    area->setPosition(Vec3(4, 2, -6));
    engine.frame(0.0f);
    expectNear(area->position(), Vec3(4, c.expectedHeight, -6), 1e-5f);
  }
}

}  // namespace
}  // namespace wh
