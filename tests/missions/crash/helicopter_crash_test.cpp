// Landings and crashes of the real helicopter (hangar aircraft 4) in the Game
// world: its skids' boxes sit on the gear nodes, so the crash detector takes
// their touch for a landing and any touch of the cabin's box for a crash.
#include "missions/mission_rig.h"

#include "game/flow/GameManager.h"

namespace wh::test {
namespace {

class HelicopterCrashTest : public MissionTest {
 protected:
  static constexpr int kHelicopter = 4;
  void SetUp() override {
    MissionTest::SetUp();
    GameManager::CurrentPlane(kHelicopter);
  }
  void TearDown() override {
    GameManager::CurrentPlane(0);
    MissionTest::TearDown();
  }
};

TEST_F(HelicopterCrashTest, StandingOnItsSkidsItIsOnTheGroundAndNotCrashed) {
  Mission* m = fly(kRingCourse);
  ASSERT_EQ(player_->name(), "Helicopter");
  frames(120);
  EXPECT_TRUE(aircraft()->IsGrounded());
  EXPECT_FALSE(aircraft()->IsCrashed());
  EXPECT_FALSE(m->Outcome());
}

TEST_F(HelicopterCrashTest, TheSkidsLandItAndTheCabinCrashesIt) {
  struct Case {
    const char* what;
    Vec3 euler;   // deg: pitch (nose down positive), heading, roll
    float above;  // m over its resting place, released still
    float sink;   // m/s down at release
    bool crash;
  };
  const Case cases[] = {
      {"upright from a metre and a half, sinking 1 m/s", Vec3(0), 1.5f, 1.0f, false},
      {"upright from two metres, sinking 2 m/s", Vec3(0), 2.0f, 2.0f, false},
      {"a few degrees nose up and banked", Vec3(-4, 0, 4), 1.5f, 1.0f, false},
      {"rolled on its side", Vec3(0, 0, 70), 2.0f, 0.0f, true},
      {"nose first into the ground", Vec3(80, 0, 0), 2.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mission* m = fly(kRingCourse);
    frames(60);
    ASSERT_FALSE(aircraft()->IsCrashed());
    const Vec3 standing = player_->position();
    model()->placeAt(standing + Vec3(0, c.above, 0), c.euler, true, 0.0f);
    model()->inputThrottle_output = 0;
    body()->setVelocity(Vec3(0, -c.sink, 0));
    frames(6);  // a few physics steps: the gear's contact of the last step before the move has gone
    EXPECT_FALSE(aircraft()->IsGrounded()) << "released above the ground";
    for (int i = 0; i < 180 && !aircraft()->IsCrashed(); ++i) frames(1);
    EXPECT_EQ(aircraft()->IsCrashed(), c.crash);
    if (!c.crash) {
      EXPECT_TRUE(aircraft()->IsGrounded());
    }
    frames(1);
    EXPECT_EQ(m->Outcome(), c.crash ? std::optional<bool>(false) : std::nullopt);
  }
}

}  // namespace
}  // namespace wh::test
