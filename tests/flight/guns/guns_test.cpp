// Guns, projectiles and explosions: aiming past 90°, fire rate, alternation
// and the muzzle flash, a dragged path against the analytic one, the
// look-ahead ray, the pool cap, the blast as wind, recoil and the
// allocation-free step at the cap.
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "flight/guns/GSExplosionAux.h"
#include "flight/guns/GSGunAux.h"
#include "flight/guns/GSProjectileAux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;

constexpr int kShotLayer = 8;
constexpr std::uint32_t kAllButShots = ~(1u << kShotLayer);

/// Inactive templates of a projectile (0.1 kg sphere, no gravity) and an explosion.
struct Templates {
  explicit Templates(Engine& e) {
    e.system<PhysicsWorld>().ignoreLayerCollision(kShotLayer, kShotLayer);
    projectile = e.createNode("Shell");
    projectile->setLayer(kShotLayer);
    auto* body = projectile->addComponent<Rigidbody>();
    body->mass = 0.1f;
    body->useGravity = false;
    projectile->addComponent<SphereCollider>()->radius = 0.1f;
    shell = projectile->addComponent<GSProjectileAux>();
    shell->raycastImprovedCollisionLayermask = kAllButShots;
    projectile->setActive(false);
    explosion = e.createNode("Blast");
    explosion->addComponent<GSExplosionAux>();
    explosion->setActive(false);
  }
  Node* projectile = nullptr;
  Node* explosion = nullptr;
  GSProjectileAux* shell = nullptr;
};

GSGunAux* addGun(Node* n, const Templates& t) {
  auto* gun = n->addComponent<GSGunAux>();
  gun->projectileClass = t.projectile;
  gun->explosionClass = t.explosion;
  gun->projectilePerpendicularDrag = 0.0f;
  gun->raycastEnabled = false;
  return gun;
}

void holdTrigger(Engine& e) { e.input().setAxis("Fire1", 1.0f); }

std::vector<GSProjectileAux*> liveShots(Engine& e) {
  std::vector<GSProjectileAux*> out;
  for (auto* p : e.findObjectsOfType<GSProjectileAux>())
    if (p->alive) out.push_back(p);
  return out;
}

TEST(GunAim, SignedAngleReadsPast90Degrees) {
  struct Case {
    Vec3 to;
    float degrees;
  };
  const Case cases[] = {
      {Vec3(0, 0, 1), 0.0f},    {Vec3(1, 0, 0), 90.0f},     {Vec3(-1, 0, 0), -90.0f},
      {Vec3(1, 0, -1), 135.0f}, {Vec3(-1, 0, -1), -135.0f}, {Vec3(0.2f, 0, -1), 168.69f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(GSGunAux::signedAngle(kVecForward, c.to, kVecUp), c.degrees, 0.01f);
  }
}

TEST(GunAim, TurnsTheYawPivotToATargetBehindAndToTheSide) {
  Engine engine;
  Templates t(engine);
  Node* turret = engine.createNode("Turret");
  Node* yaw = child(turret, "Yaw");
  Node* pitch = child(yaw, "Pitch");
  auto* gun = addGun(turret, t);
  gun->gunYawPivot = yaw;
  gun->gunPitchPivot = pitch;
  // The camera looks back and to the right and down; the pointer is at the screen centre.
  Node* cam = engine.createNode("Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>();
  cam->setEulerAngles(Vec3(20, 135, 0));
  engine.input().setMouse(Vec2(640, 360));
  engine.stepFixed(1);
  EXPECT_NEAR(gun->yawWanted, 135.0f, 0.1f);
  EXPECT_NEAR(gun->pitchWanted, 20.0f, 0.1f);  // down is positive about the right axis
  EXPECT_NEAR(gun->yawCurrent, 1.0f, 1e-3f);   // 50 °/s for one 0.02 s step
  engine.stepFixed(200);
  EXPECT_NEAR(gun->yawCurrent, 135.0f, 0.1f);
  EXPECT_NEAR(gun->pitchCurrent, 20.0f, 0.1f);
  const Vec3 barrelAim = pitch->forward();
  EXPECT_NEAR(dot(barrelAim, cam->forward()), 1.0f, 1e-4f);
}

TEST(GunAim, NearHitsAimAlongThePointerRayAndFarHitsAtThePoint) {
  for (float wallDistance : {20.0f, 60.0f}) {
    SCOPED_TRACE(wallDistance);
    Engine engine;
    Templates t(engine);
    Node* wall = engine.createNode("Wall");
    wall->setLayer(9);
    wall->setPosition(Vec3(0, 0, wallDistance));
    wall->addComponent<BoxCollider>()->size = Vec3(100, 100, 1);
    Node* turret = engine.createNode("Turret");
    turret->setPosition(Vec3(5, 0, 0));
    auto* gun = addGun(turret, t);
    gun->raycastEnabled = true;
    Node* cam = engine.createNode("Camera");
    cam->addComponent<Camera>();
    engine.input().setMouse(Vec2(640, 360));
    engine.stepFixed(1);
    if (wallDistance < gun->raycastMinDistance) {
      EXPECT_NEAR(dot(gun->targetDirection, kVecForward), 1.0f, 1e-5f);
      EXPECT_NEAR(gun->targetPosition.z, 1000.0f, 1e-2f);
    } else {
      EXPECT_NEAR(gun->targetPosition.z, wallDistance - 0.5f, 1e-3f);
      EXPECT_NEAR(gun->yawWanted, -std::atan2(5.0f, wallDistance - 0.5f) * kRad2Deg, 0.01f);
    }
  }
}

/// Fixed-step times (s) at which each gun's shot count grew.
std::vector<std::pair<int, float>> shotTimes(Engine& engine, const std::vector<GSGunAux*>& guns, int steps) {
  std::vector<std::pair<int, float>> out;
  std::vector<int> seen(guns.size(), 0);
  for (int i = 1; i <= steps; ++i) {
    engine.stepFixed(1);
    for (std::size_t g = 0; g < guns.size(); ++g) {
      const int n = guns[g]->projectileCount();
      if (n > seen[g]) out.push_back({static_cast<int>(g), static_cast<float>(i) * 0.02f});
      seen[g] = n;
    }
  }
  return out;
}

TEST(GunFire, FirstShotAfterOneSecondThenAtTheRate) {
  Engine engine;
  Templates t(engine);
  auto* gun = addGun(engine.createNode("Gun"), t);
  gun->inputShotRate = 2.0f;
  holdTrigger(engine);
  const auto shots = shotTimes(engine, {gun}, 135);
  ASSERT_EQ(shots.size(), 4u);  // 1.0, 1.5, 2.0, 2.5 s
  EXPECT_NEAR(shots[0].second, 1.0f, 0.041f);  // the step that finds the countdown run out
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i].second - shots[i - 1].second, 0.5f, 0.021f);
}

TEST(GunFire, CoupledGunsAlternate) {
  Engine engine;
  Templates t(engine);
  auto* left = addGun(engine.createNode("Left"), t);
  auto* right = addGun(engine.createNode("Right"), t);
  left->dualGunCouple = right;
  right->dualGunCouple = left;
  holdTrigger(engine);
  const auto shots = shotTimes(engine, {left, right}, 200);
  ASSERT_GE(shots.size(), 6u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_NE(shots[i].first, shots[i - 1].first) << "shot " << i;
    EXPECT_NEAR(shots[i].second - shots[i - 1].second, 0.5f, 0.021f) << "shot " << i;
  }
}

TEST(GunFire, WithAFlashTheProjectileLeavesWhenTheFlashEnds) {
  Engine engine;
  Templates t(engine);
  Node* n = engine.createNode("Gun");
  Node* halo = child(n, "Halo");
  auto* sound = n->addComponent<AudioSource>();
  auto* gun = addGun(n, t);
  gun->gunHalo = halo;
  engine.stepFixed(1);
  EXPECT_FALSE(halo->activeSelf());
  gun->projectileShot();
  EXPECT_TRUE(halo->activeSelf());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(gun->projectileCount(), 0);
  engine.stepFixed(5);  // 0.1 s
  EXPECT_EQ(gun->projectileCount(), 0);
  engine.stepFixed(1);
  EXPECT_FALSE(halo->activeSelf());
  EXPECT_EQ(gun->projectileCount(), 1);
}

TEST(GunFire, ACrashedAircraftNeitherAimsNorFires) {
  Engine engine;
  Templates t(engine);
  AircraftRig rig(engine);
  auto* gun = addGun(child(rig.root, "Gun"), t);
  gun->inputShotRate_value = 0.0f;
  holdTrigger(engine);
  rig.setUp();
  rig.aircraft->isCrashed = true;
  engine.stepFixed(100);
  EXPECT_EQ(gun->projectileCount(), 0);
  rig.aircraft->isCrashed = false;
  engine.stepFixed(1);
  EXPECT_EQ(gun->projectileCount(), 1);
}

TEST(Projectile, DraggedPathFollowsTheAnalyticOne) {
  Engine engine;
  Templates t(engine);
  Node* shot = engine.instantiate(*t.projectile);
  auto* p = shot->getComponent<GSProjectileAux>();
  p->dragParallel = 0.5f;       // 1/s along its nose (+Z)
  p->dragPerpendicular = 2.0f;  // 1/s across it
  p->projectileWakeUp(nullptr, 30.0f, false);
  auto* body = shot->getComponent<Rigidbody>();
  body->setVelocity(Vec3(0, 30, 400));
  const int steps = 100;
  engine.stepFixed(steps);
  const float time = steps * 0.02f;
  // v(t) = v0·e^(−k t), x(t) = v0/k·(1 − e^(−k t)); steps of 0.02 s stay within k × 0.02 of it.
  EXPECT_NEAR(body->velocity().z, 400.0f * std::exp(-0.5f * time), 146.0f * 0.01f);
  EXPECT_NEAR(body->velocity().y, 30.0f * std::exp(-2.0f * time), 0.55f * 0.04f + 0.1f);
  EXPECT_NEAR(shot->position().z, 400.0f / 0.5f * (1 - std::exp(-0.5f * time)), 506.0f * 0.01f);
  EXPECT_NEAR(shot->position().y, 30.0f / 2.0f * (1 - std::exp(-2.0f * time)), 14.7f * 0.04f);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

struct WallRange {
  Engine engine;
  Templates t{engine};
  GSGunAux* gun = nullptr;
  explicit WallRange(float wallZ, bool lookAhead) {
    Node* wall = engine.createNode("Wall");
    wall->setPosition(Vec3(0, 0, wallZ));
    wall->addComponent<BoxCollider>()->size = Vec3(20, 20, 0.1f);
    t.shell->raycastImprovedCollision = lookAhead;
    gun = addGun(engine.createNode("Gun"), t);
    engine.stepFixed(1);
    gun->projectileLaunch();  // 500 units/s along +Z from z = 1
  }
};

TEST(Projectile, LookAheadStopsAFastShotAtAThinWall) {
  WallRange range(100.0f, true);
  // Every fifth step casts the 50 units it flies until the next cast (500 × 0.02 × 5):
  // from z = 42 to 92 on the fifth, then from 92, which reaches the wall.
  range.engine.stepFixed(9);
  EXPECT_EQ(liveShots(range.engine).size(), 1u);
  range.engine.stepFixed(1);
  auto blasts = range.engine.findObjectsOfType<GSExplosionAux>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_TRUE(blasts[0]->alive);
  EXPECT_NEAR(blasts[0]->node()->position().z, 99.95f, 1e-3f);
  EXPECT_NE(range.gun->firstSleepedProjectile, nullptr);
  EXPECT_TRUE(liveShots(range.engine).empty());
}

TEST(Projectile, WithoutLookAheadAFastShotPassesAThinWall) {
  WallRange range(100.0f, false);
  range.engine.stepFixed(20);
  EXPECT_TRUE(range.engine.findObjectsOfType<GSExplosionAux>().empty());
  ASSERT_EQ(liveShots(range.engine).size(), 1u);
  EXPECT_GT(liveShots(range.engine)[0]->node()->position().z, 150.0f);
}

TEST(Projectile, LookAheadReachesOnlyTheWayOfItsSteps) {
  WallRange range(2000.0f, true);
  range.engine.stepFixed(5);
  ASSERT_EQ(liveShots(range.engine).size(), 1u);
  EXPECT_NEAR(liveShots(range.engine)[0]->node()->position().z, 51.0f, 0.5f);
  range.engine.stepFixed(200);  // it gets there by flying, and stops at the wall
  auto blasts = range.engine.findObjectsOfType<GSExplosionAux>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_NEAR(blasts[0]->node()->position().z, 1999.95f, 1e-2f);
}

TEST(Projectile, RememberedHitIsTakenWhenThePointIsPassed) {
  WallRange range(80.0f, true);
  range.t.shell->raycastImprovedCollisionApplyDirectly = false;
  for (auto* p : range.engine.findObjectsOfType<GSProjectileAux>()) p->raycastImprovedCollisionApplyDirectly = false;
  range.engine.stepFixed(5);
  auto shots = liveShots(range.engine);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0]->projected());
  range.engine.stepFixed(3);  // z = 71 at the eighth step, in front of the wall
  EXPECT_TRUE(range.engine.findObjectsOfType<GSExplosionAux>().empty());
  range.engine.stepFixed(1);  // z = 81: past the wall's face at 79.95, without touching it
  auto blasts = range.engine.findObjectsOfType<GSExplosionAux>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_NEAR(blasts[0]->node()->position().z, 79.95f, 1e-3f);
}

TEST(Projectile, AHitIsDrawnUpToItsImpactPointWhereTheExplosionIs) {
  struct Case {
    const char* name;
    float speed;       ///< m/s
    bool lookAhead, applyDirectly;
    float wallZ, wallDepth;  ///< m
    float tolerance;         ///< m, of the impact point against the wall's face
    bool drawnShortBefore;   ///< the frame before the impact ended short of the wall
  };
  const Case cases[] = {
      // Caught by the ray up to five steps (50 m) ahead: the shell jumps onto the wall.
      {"look-ahead, at once", 500.0f, true, true, 100.0f, 0.1f, 1e-3f, true},
      // Passed the wall's face inside a step and is put back on it.
      {"look-ahead, when passed", 500.0f, true, false, 80.0f, 0.1f, 1e-3f, false},
      // A slow shell (0.5 m a step) struck inside the physics step: the contact.
      {"collision", 25.0f, false, true, 10.0f, 1.0f, 0.15f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Templates t(engine);
    t.projectile->addComponent<LineRenderer>();
    t.shell->raycastImprovedCollision = c.lookAhead;
    t.shell->raycastImprovedCollisionApplyDirectly = c.applyDirectly;
    Node* wall = engine.createNode("Wall");
    wall->setPosition(Vec3(0, 0, c.wallZ));
    wall->addComponent<BoxCollider>()->size = Vec3(20, 20, c.wallDepth);
    const float face = c.wallZ - c.wallDepth / 2;
    auto* gun = addGun(engine.createNode("Gun"), t);
    gun->projectileInitialSpeed = c.speed;
    engine.stepFixed(1);
    ASSERT_TRUE(gun->projectileLaunch());
    auto shots = liveShots(engine);
    ASSERT_EQ(shots.size(), 1u);
    GSProjectileAux* shot = shots[0];
    auto* tracer = shot->node()->getComponent<LineRenderer>();
    Vec3 headBefore(0);
    for (int i = 0; i < 200 && shot->alive; ++i) {
      headBefore = tracer->getPosition(1);
      engine.stepFixed(1);
    }
    ASSERT_FALSE(shot->alive);
    auto blasts = engine.findObjectsOfType<GSExplosionAux>();
    ASSERT_EQ(blasts.size(), 1u);
    const Vec3 impact = blasts[0]->node()->position();
    EXPECT_NEAR(impact.z, face, c.tolerance);
    EXPECT_NEAR(impact.x, 0.0f, 1e-3f);
    if (c.drawnShortBefore) {
      EXPECT_LT(headBefore.z, face - 5.0f);
    }
    // The frame after the step of the impact: the tracer runs into the impact point.
    EXPECT_TRUE(tracer->enabled());
    EXPECT_NEAR(distance(tracer->getPosition(1), impact), 0.0f, 1e-4f);
    const float length = impact.z - tracer->getPosition(0).z;
    EXPECT_NEAR(length, c.speed * shot->tracerSeconds, 0.01f * c.speed * shot->tracerSeconds);
    // Its tail runs on at the shell's speed into that point, and then the tracer goes.
    const int steps = static_cast<int>(std::ceil(shot->tracerSeconds / 0.02f));
    for (int i = 1; i < steps; ++i) {
      engine.stepFixed(1);
      EXPECT_TRUE(tracer->enabled()) << i;
      EXPECT_NEAR(distance(tracer->getPosition(1), impact), 0.0f, 1e-4f);
      EXPECT_NEAR(impact.z - tracer->getPosition(0).z, length - c.speed * 0.02f * i, 1e-2f * c.speed) << i;
    }
    engine.stepFixed(1);
    EXPECT_FALSE(tracer->enabled());
    EXPECT_FALSE(shot->tracingImpact());
  }
}

TEST(Pools, StayAtTheirCapAndReuseTheOldestShot) {
  Engine engine;
  Templates t(engine);
  auto* gun = addGun(engine.createNode("Gun"), t);
  gun->projectilePoolMax = 4;
  gun->inputShotRate = 50.0f;  // one per step
  gun->inputShotRate_value = 0.0f;
  holdTrigger(engine);
  engine.stepFixed(20);
  EXPECT_EQ(gun->projectileCount(), 4);
  EXPECT_EQ(engine.findObjectsOfType<GSProjectileAux>(true).size(), 5u);  // the template too
  auto shots = liveShots(engine);
  ASSERT_EQ(shots.size(), 4u);
  // The four in flight are the last four fired: the newest has flown 1 step, the oldest 4.
  std::vector<float> z;
  for (auto* p : shots) z.push_back(p->node()->position().z);
  std::sort(z.begin(), z.end());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(z[i], 11.0f + 10.0f * i, 0.5f) << i;
}

TEST(Pools, ExpiredShotsAreReusedBeforeNewOnesAreMade) {
  Engine engine;
  Templates t(engine);
  auto* gun = addGun(engine.createNode("Gun"), t);
  gun->projectileLifetime = 0.1f;
  gun->inputShotRate = 25.0f;
  gun->inputShotRate_value = 0.0f;
  holdTrigger(engine);
  engine.stepFixed(100);
  EXPECT_LE(gun->projectileCount(), 4);  // at most 0.1 s × 25 /s (+1) in flight at once
  EXPECT_GE(gun->projectileCount(), 2);
}

TEST(Explosion, BlastIsFeltByANearbyAircraftAsWindAndFades) {
  Engine engine;
  Templates t(engine);
  AircraftRig rig(engine);
  rig.root->setPosition(Vec3(4, 0, 0));
  rig.setUp();
  auto* gun = addGun(engine.createNode("Gun"), t);
  gun->explosionForce = 100.0f;
  gun->explosionLifetime = 1.0f;
  gun->explosionSize = 3.0f;
  engine.stepFixed(1);
  ASSERT_TRUE(gun->explosionPlace(Vec3(0), kQuatIdentity, gun->explosionSize, Vec3(0, 2, 0)));
  // 100 × D / |D|^1.75 at 4 units: 100 × 4^−0.75 outwards.
  const Vec3 felt = GWindBasic::windAt(rig.root->position());
  EXPECT_NEAR(felt.x, 100.0f * std::pow(4.0f, -0.75f), 1e-3f);
  EXPECT_NEAR(felt.y, 0.0f, 1e-5f);
  engine.stepFixed(3);
  EXPECT_NEAR(magnitude(rig.aircraft->neg_windspeed), magnitude(GWindBasic::windAt(rig.root->position())), 1e-2f);

  auto* blast = engine.findObjectsOfType<GSExplosionAux>()[0];
  engine.stepFixed(22);  // half its life: half its size, drifted 1 unit up
  EXPECT_NEAR(blast->node()->localScale().x, 1.5f, 0.1f);
  EXPECT_NEAR(blast->node()->position().y, 1.0f, 0.05f);
  float bound = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.stepFixed(1);
    bound = std::max(bound, magnitude(GWindBasic::windAt(rig.root->position())));
  }
  EXPECT_LE(bound, 100.0f * std::pow(4.0f, -0.75f) * 0.55f);  // the amount fades with the remaining time
  engine.stepFixed(5);
  EXPECT_EQ(GWindBasic::windAt(rig.root->position()), Vec3(0));
  EXPECT_FALSE(blast->alive);
  EXPECT_FALSE(blast->node()->activeSelf());
  EXPECT_EQ(gun->firstSleepedExplosion, blast);
}

TEST(Recoil, PushesTheParentBackByTheMuzzleVelocityOnly) {
  struct Case {
    float parentMass;
    Vec3 parentVelocity;
    float expectedDeltaZ;  ///< m/s after one step
    bool shakes;
  };
  // F = −500 × 0.1 / 1000 × 10000 = −500 N for 0.02 s on 1000 kg: −0.01 m/s.
  const Case cases[] = {
      {1000.0f, Vec3(0), -0.01f, true},
      {1000.0f, Vec3(0, 0, 50), -0.01f, true},
      {0.0f, Vec3(0), 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parentMass);
    Engine engine;
    Templates t(engine);
    AircraftRig rig(engine);
    rig.body->mass = c.parentMass;
    auto* gun = addGun(child(rig.root, "Gun", Vec3(0, 0, 4)), t);
    rig.setUp();
    rig.aircraft->simulationFirstFrames = 0;
    rig.body->setVelocity(c.parentVelocity);
    engine.stepFixed(1);
    const Vec3 before = rig.body->velocity();
    ASSERT_TRUE(gun->projectileLaunch());
    engine.stepFixed(1);
    const Vec3 delta = rig.body->velocity() - before;
    if (c.parentMass > 0) {
      EXPECT_NEAR(delta.z, c.expectedDeltaZ, 2e-3f);
    } else {
      EXPECT_EQ(delta, Vec3(0));
    }
    EXPECT_EQ(rig.aircraft->vibrationAmplitudePeak != 0.0f, c.shakes);
    if (c.shakes) {
      EXPECT_NEAR(rig.aircraft->vibrationAmplitudePeak, -250.0f * 500.0f * 1e-4f, 1e-3f);
    }
    auto shots = liveShots(engine);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->node()->getComponent<Rigidbody>()->velocity().z, 500.0f + c.parentVelocity.z, 1.0f);
  }
}

TEST(Pools, AShotOutlivesItsGunAndThenGoes) {
  Engine engine;
  Templates t(engine);
  Node* n = engine.createNode("Gun");
  auto* gun = addGun(n, t);
  gun->projectileLifetime = 0.2f;
  engine.stepFixed(1);
  gun->projectileLaunch();
  gun->projectileLaunch();
  engine.stepFixed(15);  // both asleep in the free list
  gun->projectileLifetime = 0.5f;
  gun->projectileLaunch();
  Node::destroy(n);
  engine.stepFixed(1);
  auto shots = liveShots(engine);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->controller(), nullptr);
  EXPECT_EQ(engine.findObjectsOfType<GSProjectileAux>(true).size(), 2u);  // the asleep one went with the gun
  engine.stepFixed(30);
  EXPECT_EQ(engine.findObjectsOfType<GSProjectileAux>(true).size(), 1u);  // the template alone
}

TEST(Pools, FiringAtTheCapAllocatesNothingPerFixedStep) {
  Engine engine;
  Templates t(engine);
  Node* wall = engine.createNode("Wall");
  wall->setPosition(Vec3(0, 0, 60));
  wall->addComponent<BoxCollider>()->size = Vec3(50, 50, 1);
  AircraftRig rig(engine);
  rig.root->setPosition(Vec3(0, 0, -10));
  auto* gun = addGun(child(rig.root, "Gun", Vec3(0, 0, 4)), t);
  gun->projectilePoolMax = 6;
  gun->explosionPoolMax = 3;
  gun->inputShotRate = 50.0f;
  gun->explosionForce = 10.0f;
  Node* cam = engine.createNode("Camera");
  cam->addComponent<Camera>();
  gun->raycastEnabled = true;
  holdTrigger(engine);
  rig.setUp();
  engine.stepFixed(200);  // fills both pools
  ASSERT_EQ(gun->projectileCount(), 6);
  ASSERT_EQ(gun->explosionCount(), 3);
  std::vector<GSExplosionAux*> blasts;
  for (auto* x : engine.findObjectsOfType<GSExplosionAux>(true))
    if (x->node() != t.explosion) blasts.push_back(x);
  ASSERT_EQ(blasts.size(), 3u);
  // Whole frames counted: the gun, its shots and explosions, the physics step
  // that moves and re-places them, and the aircraft.
  std::size_t allocations = 0;
  for (int i = 0; i < 200; ++i) {
    testing::ScopedAllocationCounter counter;
    engine.stepFixed(1);
    allocations += counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(gun->projectileCount(), 6);
  EXPECT_EQ(gun->explosionCount(), 3);
  EXPECT_TRUE(std::any_of(blasts.begin(), blasts.end(), [](auto* x) { return x->alive; }));
}

}  // namespace
}  // namespace wh
