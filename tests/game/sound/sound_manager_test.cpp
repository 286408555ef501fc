// The player aircraft's engine, gear, crash and checkpoint sounds.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/services/KeyValueStore.h"
#include "game/SaveTestSupport.h"
#include "game/sound/SoundManager.h"
#include "player/aircraft/ThrottleReplicator.h"

namespace wh::test {
namespace {

// An aircraft node with the SoundManager, its "Sounds" child and a throttle replicator.
class SoundManagerTest : public SaveTest {
 protected:
  // Order matters: the volume is stored before anything wakes, the child nodes exist before the
  // SoundManager is added, and the zero-length frame then lets it find and start its sources.
  void SetUp() override {
    SaveTest::SetUp();
    // Deliberately not 1, so a source that ignores the effects volume shows up in the expected
    // values.
    KeyValueStore::shared().setFloat("Sound", 0.8f);
    engine_ = std::make_unique<Engine>();
    Node* plane = engine_->createNode("Trainer");
    Node* sounds = plane->createChild("Sounds");
    // The manager's source fields are not set here; these node names are what it has to go by.
    for (const char* n : {"Engine idle", "Engine full", "Engine inside", "Gear start", "Gear middle", "Gear end",
                          "Crash", "Crash water", "Check point"}) {
      auto* s = sounds->createChild(n)->addComponent<AudioSource>();
      // Looping sources play until stopped; the others end with their clip.
      s->loop = std::string(n).starts_with("Engine") || std::string(n) == "Gear middle";
      s->clipLength = 10;  // the headless backend knows no clip: long enough for every check here
    }
    replicator_ = plane->createChild("Propeller")->addComponent<ThrottleReplicator>();
    manager_ = plane->addComponent<SoundManager>();
    frame(0);
  }
  void TearDown() override {
    engine_.reset();
    SaveTest::TearDown();
  }
  void frame(float dt = 0.1f) { engine_->frame(dt); }
  std::unique_ptr<Engine> engine_;
  // Both pointers belong to nodes of engine_ and are valid until it is reset.
  SoundManager* manager_ = nullptr;
  ThrottleReplicator* replicator_ = nullptr;
};

TEST_F(SoundManagerTest, FindsItsSourcesAndStartsTheOutsideEngineSet) {
  SoundManager& m = *manager_;
  ASSERT_TRUE(m.engineIdle && m.engineFull && m.engineInside && m.gearStart && m.gearMiddle && m.gearEnd && m.crash &&
              m.crashWater && m.checkPoint);
  EXPECT_EQ(m.throttle, replicator_);
  EXPECT_TRUE(m.engineIdle->isPlaying());
  EXPECT_TRUE(m.engineFull->isPlaying());
  EXPECT_FALSE(m.engineInside->isPlaying());
}

// The table is linear in the throttle t. For a jet, idle pitch is 1 - 0.5t and idle volume 0.75 -
// 0.5t, while full pitch is 0.5 + 0.75t and full volume 0.25 + 0.5t. A propeller's idle sound
// rises instead, pitch 1 + 0.2t and volume 0.8 + 0.2t, and both full values are 0.5 + 0.5t. So a
// jet at 0.5 idles at volume 0.5 × 0.8 = 0.4.
TEST_F(SoundManagerTest, PitchAndVolumeFollowTheThrottleForJetsAndPropellers) {
  const struct {
    bool prop;
    float throttle, idlePitch, idleVolume, fullPitch, fullVolume;  // volumes before the effects volume
  } cases[] = {
      {false, 0.0f, 1.0f, 0.75f, 0.5f, 0.25f},    {false, 0.5f, 0.75f, 0.5f, 0.875f, 0.5f},
      {false, 1.0f, 0.5f, 0.25f, 1.25f, 0.75f},   {true, 0.0f, 1.0f, 0.8f, 0.5f, 0.5f},
      {true, 0.5f, 1.1f, 0.9f, 0.75f, 0.75f},     {true, 1.0f, 1.2f, 1.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.prop ? "propeller" : "jet") << " at " << c.throttle);
    manager_->prop = c.prop;
    replicator_->throttle = c.throttle;
    frame();
    EXPECT_NEAR(manager_->engineIdle->pitch, c.idlePitch, 1e-5f);
    EXPECT_NEAR(manager_->engineIdle->volume, c.idleVolume * 0.8f, 1e-5f);
    EXPECT_NEAR(manager_->engineFull->pitch, c.fullPitch, 1e-5f);
    EXPECT_NEAR(manager_->engineFull->volume, c.fullVolume * 0.8f, 1e-5f);
  }
  // The cockpit set: only the inside sound is driven.
  manager_->inside = true;
  // prop is still true from the last row, so these are the propeller's cockpit values at full
  // throttle; the volume is 0.5 × 0.8.
  replicator_->throttle = 1.0f;
  frame();
  EXPECT_TRUE(manager_->engineInside->isPlaying());
  EXPECT_FALSE(manager_->engineIdle->isPlaying());
  EXPECT_NEAR(manager_->engineInside->pitch, 0.5f, 1e-5f);
  EXPECT_NEAR(manager_->engineInside->volume, 0.4f, 1e-5f);
}

TEST_F(SoundManagerTest, TheGearSoundsStartLoopAndEndOverTime) {
  SoundManager& m = *manager_;
  m.Gear();
  EXPECT_TRUE(m.gearStart->isPlaying());
  EXPECT_TRUE(m.gear);
  struct Step {
    float at;  ///< s after Gear()
    bool middle, end, gear;
  };
  // The loop starts between 0.5 and 1.1 s and gives way to the end sound between 2.7 and 3.3 s,
  // which also clears the gear flag. With 10 s clips these changes come from elapsed time, not
  // from a clip running out.
  const Step steps[] = {{0.5f, false, false, true}, {1.1f, true, false, true}, {2.7f, true, false, true},
                        {3.3f, false, true, false}, {5.0f, false, true, false}};
  float t = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    // t carries over between steps, so each row only adds the frames since the previous one.
    for (; t < s.at; t += 0.1f) frame(0.1f);
    EXPECT_EQ(m.gearMiddle->isPlaying(), s.middle);
    EXPECT_EQ(m.gearEnd->isPlaying(), s.end);
    EXPECT_EQ(m.gear, s.gear);
  }
}

TEST_F(SoundManagerTest, DeathSoundsOnceAndSilencesTheEngine) {
  SoundManager& m = *manager_;
  m.Death(true);
  EXPECT_TRUE(m.crash->isPlaying());
  EXPECT_TRUE(m.crashWater->isPlaying());
  EXPECT_FALSE(m.engineIdle->isPlaying());
  EXPECT_FALSE(m.engineFull->isPlaying());
  EXPECT_FALSE(m.isDead);
  // isPlaying() would stay true through a restart of the 10 s clip; the play version tells a
  // second start apart.
  const unsigned crashPlays = m.crash->playVersion();
  m.Death(false);
  m.Death(true);
  // After a death the gear call is ignored, and the next frame must not start the engine sounds
  // again.
  m.Gear();
  frame();
  EXPECT_EQ(m.crash->playVersion(), crashPlays);
  EXPECT_FALSE(m.gearStart->isPlaying());
  EXPECT_FALSE(m.engineIdle->isPlaying());

  // The checkpoint sound is not silenced by the death.
  m.CheckPoint();
  EXPECT_TRUE(m.checkPoint->isPlaying());
}

}  // namespace
}  // namespace wh::test
