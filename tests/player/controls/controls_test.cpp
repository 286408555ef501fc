// The touch and tilt controls on their own: tilt targets and smoothing, the
// drag pad through the real pointer routing, the throttle copy, the brake
// button's release on hiding, the accelerometer readout, and the overlay's
// binding and steering choice.
#include "player/player_rig.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "player/controls/AccelerometerLabel.h"
#include "player/aircraft/BrakeController.h"
#include "player/controls/BrakesButton.h"
#include "player/controls/FlightControls.h"
#include "player/controls/Joystick.h"
#include "player/controls/LandingGearsToggle.h"
#include "player/aircraft/ThrottleReplicator.h"
#include "player/controls/ThrottleSlider.h"
#include "player/controls/TiltControls.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

// Unit gravity vector as the accelerometer reports it with the device rolled by `deg`. 0 gives (0,
// 0, -1), 30 gives (0.5, 0, -0.866). pitched() does the same with the angle in y, so each helper
// moves one axis and leaves the other at neutral.
Vec3 rolled(float deg) { return Vec3(std::sin(deg * kDeg2Rad), 0.0f, -std::cos(deg * kDeg2Rad)); }
Vec3 pitched(float deg) { return Vec3(0.0f, std::sin(deg * kDeg2Rad), -std::cos(deg * kDeg2Rad)); }

// The expected values follow 0.5 + roll / 120 and 0.5 - pitch / 120, clamped to 0..1: 30° of roll
// gives 0.75, 75° would give 1.125 and ends at 1. The reading of 1.02 has no arcsine, and
// EXPECT_NEAR fails on NaN, so that row also demands a finite result.
TEST(TiltControls, TargetsFromTheGravityVector) {
  struct Case {
    const char* what;
    Vec3 a;
    float roll, pitch;
  };
  const Case cases[] = {
      {"as calibrated", rolled(0), 0.5f, 0.5f},
      {"rolled 30 right", rolled(30), 0.75f, 0.5f},
      {"rolled 30 left", rolled(-30), 0.25f, 0.5f},
      {"rolled 75: beyond the limit", rolled(75), 1.0f, 0.5f},
      {"on its edge, a.x = 1: no pitch to read", Vec3(1, 0, 0), 1.0f, 0.5f},
      {"sensor slightly beyond 1", Vec3(1.02f, 0, 0), 1.0f, 0.5f},
      {"pitched 30", pitched(30), 0.5f, 0.25f},
      {"pitched -30", pitched(-30), 0.5f, 0.75f},
      {"pitched 80", pitched(80), 0.5f, 0.0f},
  };
  Engine engine;
  Node* n = engine.createNode("Plane");
  auto* tilt = n->addComponent<TiltControls>();
  engine.input().setAcceleration(rolled(0));
  // Calibrate takes no argument: it works from the acceleration current at the call, so the level
  // reading has to be set before it.
  tilt->Calibrate();
  for (const Case& c : cases) {
    const Vec2 t = tilt->targets(c.a);
    EXPECT_NEAR(t.x, c.roll, 1e-4f) << c.what;
    EXPECT_NEAR(t.y, c.pitch, 1e-4f) << c.what;
  }
  // Calibrated while held at 40° nose up, that attitude reads as neutral pitch.
  engine.input().setAcceleration(pitched(40));
  tilt->Calibrate();
  EXPECT_NEAR(tilt->targets(pitched(40)).y, 0.5f, 1e-4f);
  // 10° is 30° below the new neutral of 40°, hence 0.5 + 30 / 120 = 0.75. Against the first
  // calibration it would read below 0.5, so this also shows that the second one replaces the
  // first.
  EXPECT_NEAR(tilt->targets(pitched(10)).y, 0.75f, 1e-4f);
}

TEST(TiltControls, ReachesTheTargetSmoothlyWithoutOvershoot) {
  Engine engine;
  SmallAircraft p(engine);
  auto* tilt = p.add<TiltControls>();
  // Nothing here calls Calibrate, and 0.75 at 30° is right only if level is the neutral attitude.
  // Level is therefore set, and one frame run, before the device is rolled.
  engine.input().setAcceleration(rolled(0), true);
  engine.frame(0.0f);
  engine.input().setAcceleration(rolled(30), true);
  float last = 0.5f;
  for (int i = 0; i < 20; ++i) {  // 0.4 s
    engine.stepFixed(1);
    const float v = p.aircraft->Ailerons();
    // One fixed step is 0.02 s, so the aileron channel may rise by 0.1 a step and needs at least
    // three steps for the way from 0.5 to 0.75. The 1e-5 only absorbs rounding.
    EXPECT_LE(v - last, 5.0f * 0.02f + 1e-5f);  // at most 5 per second
    EXPECT_LE(v, 0.75f);
    last = v;
  }
  EXPECT_NEAR(last, 0.75f, 0.005f);
  EXPECT_NEAR(p.aircraft->Elevator(), 0.5f, 1e-4f);
  EXPECT_EQ(tilt->_aircraft, p.aircraft);
}

// The overlay bound to a small aircraft (1280 × 720 screen: one canvas unit is one pixel).
struct OverlayRig {
  // The brake controller and tilt component are added before the overlay is loaded, and a frame
  // runs after it, so that the overlay can find them when it binds. Tests start with binding done.
  OverlayRig() : p(engine) {
    brakes = p.add<BrakeController>();
    tilt = p.add<TiltControls>();
    overlay = loadInto(engine, overlayFile());
    ui.frame();
    controls = overlay->getComponent<FlightControls>();
  }
  // Must stay the first member: members are constructed in declaration order, and both `p` and
  // `ui` take a reference to the engine.
  Engine engine;
  SmallAircraft p;
  BrakeController* brakes = nullptr;
  TiltControls* tilt = nullptr;
  UiTestDriver ui{engine};
  Node* overlay = nullptr;
  FlightControls* controls = nullptr;
};

TEST(Overlay, BindsEveryControlToThePlayerAircraft) {
  OverlayRig r;
  ASSERT_NE(r.controls, nullptr);
  EXPECT_TRUE(r.controls->isBound());
  EXPECT_EQ(r.controls->aircraft, r.p.aircraft);
  EXPECT_EQ(r.overlay->find("Throttle")->getComponent<ThrottleSlider>()->aircraft, r.p.aircraft);
  auto* b = r.overlay->find("Brakes")->getComponent<BrakesButton>();
  EXPECT_EQ(b->_aircraft, r.p.aircraft);
  EXPECT_EQ(b->_brakeController, r.brakes);
  EXPECT_EQ(r.overlay->find("Joystick pad")->getComponent<Joystick>()->_aircraft, r.p.aircraft);
  EXPECT_EQ(r.overlay->find("Gear")->getComponent<LandingGearsToggle>()->_aircraft, r.p.aircraft);
  // The pad can be in this list because the rig reports no gravity sensor; under tilt steering its
  // node is inactive.
  for (const char* control : {"FlightControls/Throttle", "FlightControls/Brakes", "FlightControls/Gear",
                              "FlightControls/Joystick pad"})
    EXPECT_TRUE(r.ui.reachable(control)) << control;
}

TEST(Overlay, DesktopWithoutGravitySensorSteersWithThePad) {
  OverlayRig r;
  ASSERT_FALSE(r.engine.input().hasGravitySensor());
  EXPECT_FALSE(r.controls->usesTilt());
  EXPECT_FALSE(r.tilt->enabled());
  EXPECT_TRUE(r.overlay->find("Joystick pad")->activeSelf());
  // Pad node and tilt component are checked as a pair after each switch: exactly one of them may
  // be on.
  r.controls->SetTiltSteering();
  EXPECT_TRUE(r.tilt->enabled());
  EXPECT_FALSE(r.overlay->find("Joystick pad")->activeSelf());
  r.controls->SetPadSteering();
  EXPECT_FALSE(r.tilt->enabled());
  EXPECT_TRUE(r.overlay->find("Joystick pad")->activeSelf());
}

TEST(Overlay, PhoneWithGravitySensorSteersByTilt) {
  Engine engine;
  SmallAircraft p(engine);
  auto* tilt = p.add<TiltControls>();
  // The sensor has to be reported before the overlay loads and its first frame runs, since the
  // steering choice depends on it.
  engine.input().setAcceleration(rolled(0), true);
  Node* overlay = loadInto(engine, overlayFile());
  engine.frame(0.0f);
  EXPECT_TRUE(overlay->getComponent<FlightControls>()->usesTilt());
  EXPECT_TRUE(tilt->enabled());
  EXPECT_FALSE(overlay->find("Joystick pad")->activeSelf());
}

TEST(Overlay, KeyboardFliesUntilAnOnScreenControlTakesTheChannel) {
  OverlayRig r;
  GAircraft& m = *r.p.model;
  // The flight model's own bindings: digit 0 is full throttle, the Horizontal axis rolls.
  r.engine.input().setKey("0", true);
  r.engine.input().setAxis("Horizontal", 1.0f);
  for (int i = 0; i < 120; ++i) r.ui.frame();
  // Released before the drag so that the slider takes over without a held key, and the press
  // further down is a new one.
  r.engine.input().setKey("0", false);
  EXPECT_GT(m.inputThrottle_output, 0.9f);
  EXPECT_GT(m.inputAilerons_output, 0.9f);
  // The slider's handle shows the keyboard's throttle.
  EXPECT_NEAR(r.overlay->find("Throttle")->getComponent<Slider>()->value, m.inputThrottle_output, 1e-6f);
  // The slider takes the throttle: from then on the keys no longer move it.
  r.ui.drag("FlightControls/Throttle", {0.5f, 1.0f}, {0.5f, 0.5f}, 2);
  // The drag lands only roughly on the middle, so the value reached is kept and later compared
  // with itself: any influence of the key would show.
  const float slider = m.inputThrottle_output;
  EXPECT_NEAR(slider, 0.5f, 0.05f);
  r.engine.input().setKey("0", true);
  for (int i = 0; i < 30; ++i) r.ui.frame();
  EXPECT_FLOAT_EQ(m.inputThrottle_output, slider);
  EXPECT_GT(m.inputAilerons_output, 0.9f);  // untouched by the overlay, still the keyboard's
}

TEST(Joystick, DragByMaxDistanceGivesFullDeflectionAndReleaseCentres) {
  OverlayRig r;
  Joystick* j = r.overlay->find("Joystick pad")->getComponent<Joystick>();
  Vec2 press;
  ASSERT_TRUE(r.ui.pointOf("FlightControls/Joystick pad", {0.5f, 0.5f}, press));
  r.ui.moveTo(press);
  r.ui.press(press);
  const Vec2 start = press + Vec2(0, 12);  // past the drag threshold: the drag begins here
  r.ui.moveTo(start);
  ASSERT_TRUE(j->isDragging());
  EXPECT_FLOAT_EQ(j->_maxDistance, 160.0f);  // half of the 320-unit pad
  const Vec2 centre = j->_center;
  r.ui.moveTo(centre + Vec2(80, 0));
  // 80 of 160 units is half deflection: 0.5 + 0.5 * 80 / 160 = 0.75.
  EXPECT_NEAR(r.p.aircraft->Rudder(), 0.75f, 1e-4f);
  EXPECT_NEAR(r.p.aircraft->Elevator(), 0.5f, 1e-4f);
  // The corner lies about 226 units from the centre, yet both channels reach their ends: the limit
  // applies to each axis separately, not to the length of the drag. Up lowers the elevator value.
  r.ui.moveTo(centre + Vec2(160, 160));  // right and up by _maxDistance
  EXPECT_FLOAT_EQ(r.p.aircraft->Rudder(), 1.0f);
  EXPECT_FLOAT_EQ(r.p.aircraft->Elevator(), 0.0f);
  r.ui.moveTo(centre + Vec2(-400, -400));  // beyond: clamped
  EXPECT_FLOAT_EQ(r.p.aircraft->Rudder(), 0.0f);
  EXPECT_FLOAT_EQ(r.p.aircraft->Elevator(), 1.0f);
  r.ui.release(centre + Vec2(-400, -400));
  EXPECT_EQ(r.p.aircraft->Rudder(), 0.5f);  // exactly, at once
  EXPECT_EQ(r.p.aircraft->Elevator(), 0.5f);
  EXPECT_FALSE(j->isDragging());
}

TEST(Joystick, HiddenDuringADragCentresTheChannels) {
  OverlayRig r;
  Vec2 p;
  ASSERT_TRUE(r.ui.pointOf("FlightControls/Joystick pad", {0.5f, 0.5f}, p));
  r.ui.press(p);
  r.ui.moveTo(p + Vec2(0, 20));
  r.ui.moveTo(p + Vec2(100, 20));
  // 100 units to the right give about 0.5 + 0.5 * 100 / 160 = 0.81. Without this check the
  // centring below could pass on a drag that never took hold.
  ASSERT_GT(r.p.aircraft->Rudder(), 0.7f);
  // The pointer is still down and no frame runs before the checks, so the centring has to come
  // from the hiding itself, not from a release event.
  r.controls->SetTiltSteering();  // hides the pad
  EXPECT_EQ(r.p.aircraft->Rudder(), 0.5f);
  EXPECT_EQ(r.p.aircraft->Elevator(), 0.5f);
}

TEST(Joystick, WithoutAircraftLogsAndSwitchesOff) {
  Engine engine;
  Node* canvas = engine.createNode("Canvas");
  canvas->addComponent<Canvas>();
  Node* pad = canvas->createChild("Pad");
  rectTransformOf(*pad).sizeDelta = Vec2(300, 200);
  pad->addComponent<Image>();
  auto* j = pad->addComponent<Joystick>();
  LogCapture log;
  // The error is expected, so it is kept out of the test output. The setting is static and would
  // carry over to later tests, hence the reset right after the frame.
  Log::setEchoToStderr(false);
  engine.frame(0.0f);
  Log::setEchoToStderr(true);
  EXPECT_TRUE(log.contains("No aircraft."));
  EXPECT_FALSE(j->enabled());
}

TEST(ThrottleSlider, WritesTheThrottleAtOnceAndTheReplicatorFollowsSlowly) {
  OverlayRig r;
  Node* sound = r.p.root->createChild("Engine sound");
  auto* copy = sound->addComponent<ThrottleReplicator>();
  // Gives the newly added replicator a frame to find the aircraft before its pointer is checked.
  r.ui.frame();
  ASSERT_EQ(copy->aircraft, r.p.model);
  r.ui.drag("FlightControls/Throttle", {0.5f, 0.0f}, {0.5f, 1.0f}, 1);
  EXPECT_FLOAT_EQ(r.p.model->inputThrottle_output, 1.0f);
  const float afterDrag = copy->throttle;
  EXPECT_LT(afterDrag, 0.01f);
  for (int i = 0; i < 300; ++i) r.ui.frame();  // 5 s at 60 frames per second
  // Matches an approach at 0.2 of the remaining gap per second: after 5 s, 1 - 1/e = 0.632.
  EXPECT_NEAR(copy->throttle, 0.63f, 0.01f);
  // One long frame does not carry the copy past the value it follows.
  r.engine.time().maximumDeltaTime = 20.0f;
  r.engine.frame(10.0f);
  EXPECT_LE(copy->throttle, 1.0f);
}

TEST(BrakesButton, HiddenWhileHeldReleasesTheBrakes) {
  OverlayRig r;
  auto* b = r.overlay->find("Brakes")->getComponent<BrakesButton>();
  // Called directly, without a pointer, so no release event can follow and only the deactivation
  // below can let go of the brakes. The press reaches two places, the model's input and the brake
  // controller, and both must return to 0.
  b->OnButtonPressed();
  EXPECT_FLOAT_EQ(r.p.model->inputBrakes_output, 1.0f);
  EXPECT_FLOAT_EQ(r.brakes->_brakeInput, 1.0f);
  r.overlay->find("Brakes")->setActive(false);
  EXPECT_FLOAT_EQ(r.p.model->inputBrakes_output, 0.0f);
  EXPECT_FLOAT_EQ(r.brakes->_brakeInput, 0.0f);
}

TEST(AccelerometerLabel, FormatsTheThreeLines) {
  // In the third line x and z are arcsines in degrees (0.5 gives 30, -0.75 gives -48.5904), while
  // y is passed through unchanged.
  EXPECT_EQ(AccelerometerLabel::readout(Vec3(0.5f, -0.25f, -0.75f)),
            "(+000.5000, -000.2500, -000.7500)\n"
            "(+000.5000, -000.2500, -000.7500)\n"
            "(+030.0000, -000.2500, -048.5904)");
  struct Case {
    // With y <= 0 the rows expect A = c and B = asin(c) in degrees. With y > 0 both continue past
    // the quarter turn: A = 2 - c and B = 180 - asin(c) for positive c, so 0.5 gives 1.5 and 150;
    // for negative c, A = -2 - c and B = -180 - asin(c). At c = 0, A takes the negative branch but
    // B is +180.
    float c, y, a, b;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 1.5f, 150.0f},    // y > 0, c > 0
      {-0.5f, 0.5f, -1.5f, -150.0f}, // y > 0, c < 0: d = 120 > 90
      {1.3f, 0.5f, 1.0f, 90.0f},     // clamped to 1
      {0.0f, 0.5f, -2.0f, 180.0f},   // c = 0 counts as not positive; d = 90
      {-1.0f, -0.2f, -1.0f, -90.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AccelerometerLabel::A(c.c, c.y), c.a, 1e-4f) << c.c << " " << c.y;
    EXPECT_NEAR(AccelerometerLabel::B(c.c, c.y), c.b, 1e-3f) << c.c << " " << c.y;
  }
}

TEST(AccelerometerLabel, RefreshesEveryHalfSecond) {
  Engine engine;
  Node* n = engine.createNode("Readout");
  auto* text = n->addComponent<Text>();
  n->addComponent<AccelerometerLabel>();
  engine.input().setAcceleration(Vec3(0, 0, -1));
  engine.frame(0.0f);
  // One bracketed triple is 33 characters: three numbers of 9, two separators of 2 and the
  // brackets. The first 10 characters are the bracket and x.
  EXPECT_EQ(text->text.substr(0, 33), "(+000.0000, +000.0000, -001.0000)");
  engine.input().setAcceleration(Vec3(1, 0, 0));
  engine.frame(0.25f);
  EXPECT_EQ(text->text.substr(0, 10), "(+000.0000");
  // 0.25 + 0.3 = 0.55 s since the first text, past the half second; the frame before it had to
  // keep the old reading.
  engine.frame(0.3f);
  EXPECT_EQ(text->text.substr(0, 10), "(+001.0000");
}

}  // namespace
}  // namespace wh::testing_player
