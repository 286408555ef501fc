// The stall warning: light and horn when the wing's stalled share rises in
// flight, held while it hovers between the two thresholds, off when it falls
// or the aircraft is parked or crashed.
#include "player/player_rig.h"

#include "engine/audio/AudioSource.h"
#include "player/hud/StallWarning.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

TEST(StallWarning, LightAndHornWhileTheWingStallsInFlight) {
  Engine engine;
  Node* plane = engine.createNode("Plane");
  plane->setTag("Player");
  auto* model = plane->addComponent<GAircraft>();
  model->globalDebugNodes = false;
  model->initializeLineRenderers = false;
  model->setEnabled(false);  // the test writes its public state
  Node* lamp = engine.createNode("Stall light");
  auto* horn = lamp->addComponent<AudioSource>();
  horn->clip = "sounds/stall_warning.wav";
  Node* light = lamp->createChild("Light");
  lamp->addComponent<StallWarning>();
  engine.frame(0.0f);
  EXPECT_FALSE(light->activeSelf());

  struct Step {
    const char* what;
    float stall, speed;
    bool crashed;
    bool warns;
  };
  const Step steps[] = {
      {"cruise", 0.0f, 40.0f, false, false},
      {"a few faces stalled", 0.2f, 40.0f, false, false},
      {"a quarter stalled", 0.25f, 30.0f, false, true},
      {"falls back between the thresholds: held", 0.15f, 30.0f, false, true},
      {"below a tenth: off", 0.05f, 30.0f, false, false},
      {"deep stall", 0.9f, 20.0f, false, true},
      {"crashed", 0.9f, 20.0f, true, false},
      {"parked with no airflow", 1.0f, 0.0f, false, false},
  };
  for (const Step& s : steps) {
    model->stall = s.stall;
    model->speed = s.speed;
    model->isCrashed = s.crashed;
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(light->activeSelf(), s.warns) << s.what;
    EXPECT_EQ(horn->isPlaying(), s.warns) << s.what;
    if (s.warns) {
      EXPECT_TRUE(horn->loop) << s.what;
    }
  }
}

}  // namespace
}  // namespace wh::testing_player
