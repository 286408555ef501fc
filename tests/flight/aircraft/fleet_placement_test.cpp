// Several trainers in one engine re-placed in the same step: the placement
// must read as a standstill for every one of them, not only for the first
// to step after it.
#include "flight/aircraft_rig.h"

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

#include <gtest/gtest.h>

namespace wh::testing_flight {
namespace {

TEST(FleetPlacement, TenAircraftReplacedInOneStepStayFiniteAndUncrashed) {
  LogCapture log;
  Engine engine;
  engine.system<PhysicsWorld>();
  std::vector<GAircraft*> fleet;
  for (int i = 0; i < 10; ++i) {
    SceneFileResult r = SceneFile::load(std::string(WINDHOP_TEST_DATA_DIR) + "/prop_trainer.json", &engine);
    ASSERT_TRUE(r.ok()) << r.error;
    Node* root = engine.activeScene().adopt(std::move(r.roots.front()));
    root->setPosition(Vec3(static_cast<float>(i) * 30.0f, 1000, 0));
    fleet.push_back(root->getComponent<GAircraft>());
  }
  engine.frame(0.0f);
  for (GAircraft* a : fleet) a->placeAt(a->node()->position(), Vec3(0), true, 45.0f, true, 0.7f);
  engine.stepFixed(100);
  for (GAircraft* a : fleet) ASSERT_FALSE(a->isCrashed);

  // Far away and at once, as a mission restart does.
  for (std::size_t i = 0; i < fleet.size(); ++i)
    fleet[i]->placeAt(Vec3(static_cast<float>(i) * 30.0f + 20000.0f, 1200, 15000), Vec3(0, 90, 0), true, 45.0f,
                      true, 0.7f);
  engine.stepFixed(50);

  EXPECT_FALSE(log.contains("not finite"));
  for (GAircraft* a : fleet) {
    EXPECT_FALSE(a->isCrashed) << a->node()->name();
    EXPECT_TRUE(std::isfinite(a->speed));
    // Speed comes from the motion since the placement, not from the jump.
    EXPECT_LT(a->speed, 100.0f) << a->node()->name();
    EXPECT_NEAR(a->node()->position().y, 1200, 50);
  }
}

}  // namespace
}  // namespace wh::testing_flight
