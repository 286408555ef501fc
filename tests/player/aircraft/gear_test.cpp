// The landing-gear toggle on the overlay (clicked through the real pointer
// routing), its blink reminder, and the gear animation of the trainer's
// visual model with its wheel events.
#include "player/player_rig.h"

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestDriver.h"
#include "player/controls/FlightControls.h"
#include "player/aircraft/GearAnimation.h"
#include "player/controls/LandingGearsToggle.h"
#include "player/aircraft/WheelEvent.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

constexpr const char* kGear = "FlightControls/Gear";

// Owns a trainer with the control overlay loaded into its engine and records what the gear code
// reports. The callbacks added in the constructor capture this, so a rig must stay where it was
// built: a copy or a move would leave them writing to the old object.
struct GearRig {
  GearRig() {
    overlay = loadInto(t.engine, overlayFile());
    t.begin();
    gearToggle = overlay->find("Gear")->getComponent<LandingGearsToggle>();
    toggle = overlay->find("Gear")->getComponent<Toggle>();
    highlight = overlay->find("Gear/Highlight");
    models = t.root->find("Visual models");
    animation = models->getComponent<GearAnimation>();
    animator = models->getComponent<Animator>();
    wheels = models->find("Wheels");
    animation->OnAnimationStarted.add([this] { ++started; });
    animation->OnAnimationDone.add([this] { ++done; });
    gearToggle->OnStateChanged.add([this](bool on) { states.push_back(on); });
  }
  // Rounds to whole frames of 1/60 s, so 0.5 s runs 30 frames and 0.6 s runs 36. Each one goes
  // through the test driver's frame rather than the engine's directly.
  void frames(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) ui.frame();
  }
  PlayerTrainer t;
  // Built from t.engine, so it has to stay declared after t.
  UiTestDriver ui{t.engine};
  Node* overlay = nullptr;
  LandingGearsToggle* gearToggle = nullptr;
  Toggle* toggle = nullptr;
  Node* highlight = nullptr;
  Node* models = nullptr;
  GearAnimation* animation = nullptr;
  Animator* animator = nullptr;
  Node* wheels = nullptr;
  int started = 0, done = 0;
  std::vector<bool> states;
};

TEST(LandingGear, ToggleRetractsAndExtendsTheGearAndRunsTheAnimation) {
  GearRig g;
  ASSERT_NE(g.animation, nullptr);
  ASSERT_TRUE(g.toggle->isOn);
  EXPECT_FLOAT_EQ(g.t.aircraft->LandingGears(), 1.0f);
  // On the ground the reminder does not blink, so the highlight checks below see the toggle's own
  // state.
  g.t.aircraft->setIsGrounded(true);

  ASSERT_TRUE(g.ui.click(kGear));
  EXPECT_FALSE(g.toggle->isOn);
  EXPECT_FLOAT_EQ(g.t.model->inputGears_output, 0.0f);
  EXPECT_EQ(g.t.model->inputGearsSource, GAircraftTypes::TAxisSource::user);
  EXPECT_FALSE(g.highlight->activeSelf());
  EXPECT_EQ(g.states, std::vector<bool>{false});
  g.ui.frame();
  EXPECT_EQ(g.started, 1);
  // The flag marks a movement in progress, not its direction: it is true here while the gear goes
  // up, and false once the movement is done.
  EXPECT_TRUE(g.animator->getBool("Deploying"));
  EXPECT_TRUE(g.animation->isMoving());
  g.frames(0.5f);
  EXPECT_EQ(g.animator->currentState(), "Retracting");
  EXPECT_TRUE(g.wheels->activeSelf());

  // deployTime 4: the movement ends 1 s after it began; the model then enters "Up".
  g.frames(0.6f);
  // 30 and 36 frames have run since the frame that started the movement, which is 1.1 s against
  // its 1 s.
  EXPECT_EQ(g.done, 1);
  EXPECT_FALSE(g.animator->getBool("Deploying"));
  EXPECT_EQ(g.animator->currentState(), "Up");
  EXPECT_FALSE(g.wheels->activeSelf());  // WheelEvent of "Up" hid them

  ASSERT_TRUE(g.ui.click(kGear));
  EXPECT_TRUE(g.toggle->isOn);
  EXPECT_FLOAT_EQ(g.t.model->inputGears_output, 1.0f);
  EXPECT_TRUE(g.highlight->activeSelf());
  g.frames(0.2f);
  EXPECT_EQ(g.started, 2);
  EXPECT_EQ(g.animator->currentState(), "Extending");
  EXPECT_TRUE(g.wheels->activeSelf());  // WheelEvent of "Extending" showed them
  // With the 0.2 s before it this makes 1.2 s, again just past the 1 s the movement takes.
  g.frames(1.0f);
  EXPECT_EQ(g.done, 2);
  EXPECT_EQ(g.animator->currentState(), "Down");
  // The extra parentheses are needed: the comma inside the braces would otherwise split the
  // macro's arguments.
  EXPECT_EQ(g.states, (std::vector<bool>{false, true}));
}

TEST(LandingGear, ASecondChangeDuringAMovementStartsItsOwnAfterIt) {
  GearRig g;
  g.t.aircraft->setIsGrounded(true);
  g.gearToggle->ToggleLandingGears(false);
  g.ui.frame();
  ASSERT_EQ(g.started, 1);
  g.frames(0.3f);
  g.gearToggle->ToggleLandingGears(true);  // back down, halfway through
  // Now 0.6 s into the first movement. The request to lower the gear is held back, so only one
  // start has been counted.
  g.frames(0.3f);
  EXPECT_EQ(g.started, 1);
  g.frames(0.5f);  // first movement over; the change is picked up
  EXPECT_EQ(g.done, 1);
  EXPECT_EQ(g.started, 2);
  // Already holds the second movement's target although only the first has finished.
  EXPECT_FLOAT_EQ(g.animation->wasDeployed, 1.0f);
}

TEST(LandingGear, ShortDeployTimeEndsTheMovementInTheNextFrame) {
  GearRig g;
  g.animation->deployTime = 2.0f;  // deployTime − 3 < 0
  g.gearToggle->ToggleLandingGears(false);
  g.ui.frame();
  ASSERT_EQ(g.started, 1);
  // The start and the end never share a frame here, so listeners hear of the start a frame before
  // the end.
  EXPECT_EQ(g.done, 0);
  g.ui.frame();
  EXPECT_EQ(g.done, 1);
}

TEST(LandingGear, ModelSwitchedOffMidMovementStillEndsIt) {
  GearRig g;
  g.gearToggle->ToggleLandingGears(false);
  g.ui.frame();
  ASSERT_TRUE(g.animation->isMoving());
  // No frame runs between this and the checks, so switching the component off must itself raise
  // the done event and clear the flag. Otherwise whoever waits for the end would wait forever.
  g.animation->setEnabled(false);
  EXPECT_EQ(g.done, 1);
  EXPECT_FALSE(g.animator->getBool("Deploying"));
}

TEST(LandingGear, HighlightBlinksOnceAirborneUntilLandedOrRaised) {
  GearRig g;
  g.t.aircraft->setIsGrounded(true);
  // Longer than the 2.5 s after which the highlight would first flip in the air.
  g.frames(3.0f);
  EXPECT_FALSE(g.gearToggle->_blinking);
  EXPECT_TRUE(g.highlight->activeSelf());

  g.t.aircraft->setIsGrounded(false);  // take-off
  g.ui.frame();
  // Set in the first airborne frame, long before the highlight first changes.
  ASSERT_TRUE(g.gearToggle->_blinking);
  // Highlight flips at 2.5 s, 3.0 s, 3.5 s after leaving the ground.
  std::vector<int> flipFrames;
  bool last = g.highlight->activeSelf();
  // Together with the frame above this covers 231 frames, or 3.85 s: past the third flip at 3.5 s
  // and short of a fourth at 4.0 s.
  for (int f = 1; f <= 230; ++f) {
    g.ui.frame();
    if (g.highlight->activeSelf() != last) {
      flipFrames.push_back(f);
      last = g.highlight->activeSelf();
    }
  }
  ASSERT_EQ(flipFrames.size(), 3u);
  // 2.5 s is 150 frames, and one of them ran before the loop began counting.
  EXPECT_NEAR(flipFrames[0], 149, 2);
  EXPECT_NEAR(flipFrames[1] - flipFrames[0], 30, 1);
  EXPECT_NEAR(flipFrames[2] - flipFrames[1], 30, 1);

  // Landing stops the blink and shows the toggle's state again.
  g.t.aircraft->setIsGrounded(true);
  g.ui.frame();
  EXPECT_FALSE(g.gearToggle->_blinking);
  // Three flips from on leave the highlight off, so finding it on shows that landing restored it.
  EXPECT_TRUE(g.highlight->activeSelf());

  // Airborne with a non-interactable toggle (gear moving): no blink either.
  g.t.aircraft->setIsGrounded(false);
  g.toggle->interactable = false;
  g.frames(3.0f);
  EXPECT_FALSE(g.gearToggle->_blinking);
  EXPECT_TRUE(g.highlight->activeSelf());
  // Gear raised while airborne: no blink, highlight off.
  g.toggle->interactable = true;
  ASSERT_TRUE(g.ui.click(kGear));
  g.frames(3.0f);
  EXPECT_FALSE(g.gearToggle->_blinking);
  EXPECT_FALSE(g.highlight->activeSelf());
}

TEST(LandingGear, AnimatorWithoutDeployingParameterIsReported) {
  Engine engine;
  SmallAircraft p(engine);
  Node* model = p.root->createChild("Visual models");
  model->addComponent<Animator>();
  model->addComponent<GearAnimation>();
  LogCapture log;
  // Keeps the expected error off the console while the capture still records it. The setting is
  // static, so it must be switched back on below or later tests would run silenced.
  Log::setEchoToStderr(false);
  engine.frame(0.0f);
  p.aircraft->setLandingGears(0.0f);
  engine.frame(0.1f);
  Log::setEchoToStderr(true);
  EXPECT_TRUE(log.contains("no \"Deploying\" parameter"));
  // Exactly one error may come out of both frames, the start-up and the gear change.
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace wh::testing_player
