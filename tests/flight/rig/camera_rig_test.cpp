// The rig's aircraft sounds (levels, tags, pitch ticks, pause, stall and
// crash), the recovery of a crashed aircraft and the particle node that
// follows the camera.
#include "flight/aircraft_rig.h"
#include "flight/expect_vec.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneFile.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/rig/GSCameraAux.h"
#include "flight/rig/GSCameraParticleAux.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using testing_flight::expectNear;

TEST(RigSoundLevels, FollowTheInputWithinTheMasterVolume) {
  const GSCameraSoundParams low{"", 1, 1, 1}, high{"", 1, 0.1f, 1};
  struct Case {
    float input, volumeMin, pitchMin, volumeMax, pitchMax;  // volumes as shares of the master volume
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 0.0f, 0.1f},       // idle: silent, base pitches
      {0.25f, 0.5f, 1.5f, 0.0f, 0.1f},      // the low sound half way in, the high one not yet
      {0.5f, 1.0f, 2.0f, 0.0f, 0.1f},       // the low sound full, the high one at its threshold
      {0.625f, 1.0f, 2.25f, 0.5f, 0.88125f},
      {1.0f, 1.0f, 3.0f, 1.0f, 1.35f},      // both full: never more than the master volume
  };
  for (float master : {1.0f, 0.6f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "master " << master << " input " << c.input);
      const GSCameraSoundLevels l = GSCameraAux::levels(c.input, low, c.input, high, master);
      EXPECT_NEAR(l.volumeMin, c.volumeMin * master, 1e-5f);
      EXPECT_NEAR(l.pitchMin, c.pitchMin, 1e-5f);
      EXPECT_NEAR(l.volumeMax, c.volumeMax * master, 1e-5f);
      EXPECT_NEAR(l.pitchMax, c.pitchMax, 1e-5f);
    }
  }
  // The fixed-parameter forms: the rpm form reads 20000 rpm as full.
  const GSCameraSoundLevels rpm = GSCameraAux::levels(10000.0f, 1.0f);
  EXPECT_NEAR(rpm.volumeMin, 1.0f, 1e-5f);
  EXPECT_NEAR(rpm.pitchMin, 2.0f, 1e-5f);
  EXPECT_NEAR(rpm.pitchMax, 1.0f, 1e-5f);
  // A scale of 0 reads as 1 instead of dividing by zero.
  const GSCameraSoundLevels zero = GSCameraAux::levels(0.25f, 0.0f, 1.0f);
  EXPECT_NEAR(zero.volumeMin, 0.5f, 1e-5f);
  EXPECT_NEAR(zero.pitchMin, 1.5f, 1e-5f);
}

// An aircraft with two low copies, a high, a stall and a crash sound below it.
struct SoundRig {
  SoundRig() : plane(engine) {
    Node* sounds = child(plane.root, "Sounds");
    low1 = child(sounds, "idle_soundmin_pitchbase:0.8_")->addComponent<AudioSource>();
    low2 = child(sounds, "idle copy_soundmin_pitchbase:1.2_pivotscale:2_")->addComponent<AudioSource>();
    high = child(sounds, "full_soundmax_")->addComponent<AudioSource>();
    stall = child(sounds, "buffet_soundstall_")->addComponent<AudioSource>();
    crash = child(sounds, "bang_soundcrash_")->addComponent<AudioSource>();
    child(sounds, "no source_soundmin_");  // not counted
    Node* off = child(sounds, "switched off_soundmax_");
    off->addComponent<AudioSource>();
    off->setActive(false);
    rig = plane.root->addComponent<GSCameraAux>();
    plane.setUp();
  }
  void sounds(float dt = 0.01f) { rig->processSounds(dt); }

  Engine engine;
  AircraftRig plane;
  GSCameraAux* rig = nullptr;
  AudioSource *low1 = nullptr, *low2 = nullptr, *high = nullptr, *stall = nullptr, *crash = nullptr;
};

TEST(RigSounds, TaggedSourcesAreFoundStaggeredAndShareTheLastTags) {
  SoundRig r;
  GSCameraAux& rig = *r.rig;
  EXPECT_EQ(rig.sm, r.plane.aircraft);
  EXPECT_EQ(rig.soundmin_count, 2);
  EXPECT_EQ(rig.soundmax_count, 1);
  EXPECT_EQ(rig.soundstall_count, 1);
  EXPECT_EQ(rig.soundcrash_count, 1);
  EXPECT_EQ(rig.soundmin[1], r.low2);
  // The copy found last sets the shared parameters; tags it does not name keep theirs.
  EXPECT_FLOAT_EQ(rig.soundmin_pitchBase, 1.2f);
  EXPECT_FLOAT_EQ(rig.soundmin_pivotScale, 2.0f);
  EXPECT_FLOAT_EQ(rig.soundmax_pitchBase, 0.1f);
  for (AudioSource* s : {r.low1, r.low2, r.high, r.stall}) {
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying());
  }
  EXPECT_FALSE(r.crash->isPlaying());
  // The second low copy starts 1.7 s after the first, in seconds whatever the clip's rate.
  EXPECT_FALSE(r.low1->isDelayed());
  EXPECT_TRUE(r.low2->isDelayed());
  r.engine.runFor(1.6);
  EXPECT_TRUE(r.low2->isDelayed());
  r.engine.runFor(0.2);
  EXPECT_FALSE(r.low2->isDelayed());
}

TEST(RigSounds, ThrottleDrivesTheEngineSoundsAndPauseSilencesThemButNotTheStall) {
  SoundRig r;
  GAircraft& a = *r.plane.aircraft;
  GAircraft::globalVolume() = 0.5f;
  a.inputThrottle_output = 1.0f;
  a.stall = 0.4f;
  r.sounds();
  r.sounds();  // the timers run out on the second update
  // Low: r = 1 / 2 (pivotScale 2): volume 0.5 × clamp(1) , pitch 0.5 × 2 + 1.2.
  EXPECT_NEAR(r.low1->volume, 0.5f, 1e-5f);
  EXPECT_NEAR(r.low1->pitch, 2.2f, 1e-5f);
  EXPECT_NEAR(r.high->volume, 0.5f, 1e-5f);
  EXPECT_NEAR(r.high->pitch, 1.35f, 1e-5f);
  EXPECT_NEAR(r.stall->volume, 0.2f, 1e-5f);

  GAircraft::isSimulationPaused() = true;
  r.sounds();
  EXPECT_EQ(r.low1->volume, 0.0f);
  EXPECT_EQ(r.high->volume, 0.0f);
  EXPECT_NEAR(r.stall->volume, 0.2f, 1e-5f);
}

TEST(RigSounds, SmallPitchChangesWaitForTheLongTick) {
  SoundRig r;
  GAircraft& a = *r.plane.aircraft;
  a.inputThrottle_output = 0.5f;
  r.sounds();
  r.sounds();  // both timers run out on the second update
  const float pitch = r.low1->pitch;  // 0.25 × 2 + 1.2
  EXPECT_NEAR(pitch, 1.7f, 1e-5f);
  a.inputThrottle_output = 0.5f + 0.005f;  // low pitch moves by 0.005
  float t = 0;
  for (; t < 5.0f; t += 0.05f) r.sounds(0.05f);  // several short ticks
  EXPECT_FLOAT_EQ(r.low1->pitch, pitch);
  for (; t < 5.6f; t += 0.05f) r.sounds(0.05f);  // the long tick
  EXPECT_NEAR(r.low1->pitch, 1.705f, 1e-5f);
  a.inputThrottle_output = 0.6f;  // 0.05 apart: the next short tick takes it
  for (int i = 0; i < 6; ++i) r.sounds(0.05f);
  EXPECT_NEAR(r.low1->pitch, 1.8f, 1e-5f);
}

TEST(RigSounds, TheCrashSoundPlaysOncePerCrash) {
  SoundRig r;
  GAircraft& a = *r.plane.aircraft;
  a.inputThrottle_output = 1.0f;
  a.stall = 1.0f;
  a.isCrashed = true;
  r.sounds();
  EXPECT_TRUE(r.crash->isPlaying());
  EXPECT_FLOAT_EQ(r.crash->volume, 1.0f);
  EXPECT_EQ(r.low1->volume, 0.0f);
  EXPECT_EQ(r.stall->volume, 0.0f);
  const unsigned plays = r.crash->playVersion();
  for (int i = 0; i < 5; ++i) r.sounds();
  EXPECT_EQ(r.crash->playVersion(), plays);  // still the same crash
  a.isCrashed = false;
  r.sounds();
  a.isCrashed = true;
  r.sounds();
  EXPECT_GT(r.crash->playVersion(), plays);  // a new crash plays again
}

// The trainer of tests/flight/data on a runway, with gravity and its rig.
struct CrashedTrainer {
  CrashedTrainer() {
    engine.system<PhysicsWorld>();
    Node* ground = engine.createNode("runway");
    ground->setPosition(Vec3(0, -1, 0));
    ground->addComponent<BoxCollider>()->size = Vec3(4000, 2, 4000);
    SceneFileResult r = SceneFile::load(std::string(WINDHOP_TEST_DATA_DIR) + "/prop_trainer.json", &engine);
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok() || r.roots.empty()) return;
    root = engine.activeScene().adopt(std::move(r.roots.front()));
    root->setPosition(Vec3(10, 1, 20));
    rig = root->addComponent<GSCameraAux>();
    engine.frame(0.0f);
    aircraft = root->getComponent<GAircraft>();
  }
  Engine engine;
  Node* root = nullptr;
  GSCameraAux* rig = nullptr;
  GAircraft* aircraft = nullptr;
};

TEST(RecoverVehicle, PutsACrashedAircraftBackIntoTheAirFlying) {
  CrashedTrainer t;
  ASSERT_TRUE(t.aircraft);
  expectNear(t.rig->enableRecoverVehiclePosition, Vec3(10, 1, 20), 1e-4f);
  t.engine.stepFixed(20);
  t.aircraft->isCrashed = true;
  const float heading = t.root->eulerAngles().y;
  EXPECT_TRUE(t.rig->recoverVehicle());
  EXPECT_FALSE(t.aircraft->isCrashed);
  EXPECT_NEAR(t.root->position().y, 51.0f, 0.5f);  // 50 above where it lay
  EXPECT_NEAR(t.root->eulerAngles().y, heading, 1e-2f);
  t.aircraft->inputThrottle_output = 1.0f;
  t.engine.stepFixed(150);  // 3 s
  const float speed = magnitude(t.root->getComponent<Rigidbody>()->velocity());
  EXPECT_FALSE(t.aircraft->isCrashed);
  EXPECT_GT(t.root->position().y, 40.0f);
  EXPECT_GT(speed, 25.0f);
}

TEST(RecoverVehicle, WithResetReturnsToTheStartPlacementAtRest) {
  CrashedTrainer t;
  ASSERT_TRUE(t.aircraft);
  t.rig->enableRecoverVehicleReset = true;
  t.root->setPosition(Vec3(300, 2, -50));
  t.aircraft->isCrashed = true;
  EXPECT_TRUE(t.rig->recoverVehicle());
  EXPECT_FALSE(t.aircraft->isCrashed);
  expectNear(t.root->position(), Vec3(10, 1, 20), 1e-3f);
  EXPECT_FLOAT_EQ(t.aircraft->inputThrottle_output, 0.0f);
  EXPECT_LT(magnitude(t.root->getComponent<Rigidbody>()->velocity()), 1e-3f);
}

TEST(CameraParticles, RunAheadOfTheCameraBelowTheCeiling) {
  Engine engine;
  Node* camera = engine.createNode("Camera");
  camera->setPosition(Vec3(0, 3000, 0));
  auto* rain = engine.createNode("Rain")->addComponent<GSCameraParticleAux>();
  rain->followCamera = camera;
  engine.stepFixed(1);
  for (int i = 0; i < 200; ++i) {
    camera->translate(Vec3(1, 0, 0));  // 1 unit per step along x
    engine.stepFixed(1);
  }
  // The filtered motion has settled on 1 unit per step: the effect leads by 30 units, capped at 2500 high.
  expectNear(rain->deltaFiltered, Vec3(1, 0, 0), 1e-3f);
  expectNear(rain->node()->position(), Vec3(230, 2500, 0), 0.05f);
}

}  // namespace
}  // namespace wh
