// The gunship fixture: the trainer with a nose gun, flown in the lab and
// standing in the gunnery scene, where its shots must strike the wall.
#include "apps/lab/LabWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "flight/guns/GSExplosionAux.h"
#include "flight/guns/GSGunAux.h"
#include "flight/guns/GSProjectileAux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wh {
namespace {

const std::string kData = WINDHOP_TEST_DATA_DIR;

TEST(Gunship, FiresInFlightInTheLab) {
  lab::LabWorld lab(kData + "/aircraft/gunship.json", 0.02);
  ASSERT_EQ(lab.error(), "");
  lab.release(300, 50, 0.7, true);
  GSGunAux* gun = lab.root().getComponentInChildren<GSGunAux>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->parent, &lab.aircraft());
  for (int i = 0; i < 100; ++i) lab.step();  // 2 s: the first shot after 0.2 s, then 8 a second
  EXPECT_GE(gun->projectileCount(), 12);
  int traced = 0;
  for (auto* shot : lab.engine().findObjectsOfType<GSProjectileAux>()) {
    // Shots out for more than a tenth of a second: their tracers have grown to full length.
    if (!shot->alive || shot->lifeTime > gun->projectileLifetime - 0.1f) continue;
    ++traced;
    // Muzzle speed plus the aircraft's own, ahead of it, with a tracer behind it.
    EXPECT_GT(dot(shot->node()->getComponent<Rigidbody>()->velocity(), lab.root().forward()), 300.0f);
    auto* tracer = shot->node()->getComponent<LineRenderer>();
    ASSERT_NE(tracer, nullptr);
    ASSERT_EQ(tracer->positionCount(), 2);
    EXPECT_NEAR(distance(tracer->getPosition(0), tracer->getPosition(1)), 350.0f * shot->tracerSeconds, 1.5f);
    EXPECT_GT(dot(tracer->getPosition(1) - tracer->getPosition(0), lab.root().forward()), 0.0f);
  }
  EXPECT_GE(traced, 5);
  EXPECT_TRUE(lab.finite());
  EXPECT_GT(lab.airspeed(), 30.0);
  EXPECT_GT(lab.height(), 200.0);
}

TEST(Gunship, StrikesTheWallOfTheGunneryRange) {
  Engine engine;
  LogCapture capture;
  ASSERT_EQ(engine.scenes().loadSceneFile(kData + "/scenes/gunnery.json", "Gunnery"), "");
  engine.stepFixed(150);  // 3 s
  GSGunAux* gun = engine.findObjectOfType<GSGunAux>();
  ASSERT_NE(gun, nullptr);
  EXPECT_GE(gun->explosionCount(), 6);
  int onTheWall = 0;
  for (auto* blast : engine.findObjectsOfType<GSExplosionAux>()) {
    if (!blast->alive) continue;
    const Vec3 p = blast->node()->position();
    // On the face at z = 44.5, drifting up at 2 units/s for at most 1.2 s.
    if (std::fabs(p.z - 44.5f) < 0.05f && std::fabs(p.x) < 1.0f && p.y > 0.5f) ++onTheWall;
  }
  EXPECT_GE(onTheWall, 3);
  EXPECT_LE(gun->projectileCount(), gun->projectilePoolMax);
  EXPECT_TRUE(capture.texts(LogLevel::Error).empty());
}

TEST(Gunship, TracersEndOnTheShotsAsDrawn) {
  // A frame is drawn after the fixed step has moved the shots: each tracer
  // must end on its shot then, fresh ones included (a shot covers 6 m a step).
  Engine engine;
  ASSERT_EQ(engine.scenes().loadSceneFile(kData + "/scenes/gunnery.json", "Gunnery"), "");
  int fresh = 0, seen = 0;
  for (int i = 0; i < 60; ++i) {
    engine.stepFixed(1);
    for (auto* shot : engine.findObjectsOfType<GSProjectileAux>()) {
      if (!shot->alive) continue;
      auto* tracer = shot->node()->getComponent<LineRenderer>();
      ASSERT_NE(tracer, nullptr);
      const float length = distance(tracer->getPosition(0), tracer->getPosition(1));
      ++seen;
      if (length < 10.0f) ++fresh;
      EXPECT_NEAR(distance(tracer->getPosition(1), shot->node()->position()), 0.0f, 0.1f) << "step " << i;
      EXPECT_GT(length, 5.5f) << "step " << i;
      EXPECT_LE(length, 300.0f * shot->tracerSeconds + 0.1f) << "step " << i;
      // Never back past the muzzle, 3.5 m ahead of the aircraft's centre.
      EXPECT_GT(tracer->getPosition(0).z, 3.3f) << "step " << i;
    }
  }
  EXPECT_GE(fresh, 3);
  EXPECT_GE(seen, 10);
}

}  // namespace
}  // namespace wh
