// Free flight in the game world with only the on-screen controls and one
// mouse pointer, as on a desktop without a gravity sensor: the throttle
// slider, the drag pad (rudder and elevator: the rudder's yaw banks the
// aircraft through the wings' dihedral, FlightAssist yaws it into the bank and
// levels it again) and the hold-to-brake button, all
// reached through the real pointer routing of the control overlay. One
// pointer means the pad is let go (rudder and elevator back to neutral) while
// the slider or the button is worked.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "player/player_rig.h"

#include "engine/ui/UiTestDriver.h"
#include "player/controls/FlightControls.h"

#include <cstdio>
#include <cstdlib>

namespace wh {
namespace {

class MousePilot {
 public:
  MousePilot(Engine& engine, Node* plane) : engine_(engine), ui_(engine), plane_(plane) {
    model_ = plane->getComponent<GAircraft>();
    ui_.pointOf("Flight Controls/Joystick pad", {0.5f, 0.5f}, padCentre_);
    // Full deflection is half the pad's smaller side away from where the drag starts.
    Vec2 corner;
    ui_.pointOf("Flight Controls/Joystick pad", {1.0f, 1.0f}, corner);
    padReach_ = std::min(corner.x - padCentre_.x, corner.y - padCentre_.y);
  }

  float pitch() const { return testing_player::pitchOf(*plane_); }
  float heading() const { return plane_->eulerAngles().y; }

  /// Bank in degrees, right wing down positive.
  float bank() const { return -testing_player::rollOf(*plane_); }

  /// One frame on the pad: the elevator holds `wantedPitch` (degrees, nose up
  /// positive); towards `wantedHeading` the rudder banks the aircraft (the
  /// yaw rolls it through the wings' dihedral) up to `maxBank`, and the bank
  /// turns it. On the ground the rudder steers directly.
  void fly(float wantedPitch, float wantedHeading, float maxBank = 20) {
    const float error = deltaAngle(heading(), wantedHeading);
    const float elevator = clamp((wantedPitch - pitch()) * 0.15f, -1, 1);  // +1 = full nose up
    const float wantedBank = clamp(error, -maxBank, maxBank);
    const float rudder = model_->speed < 25 ? clamp(error * 0.1f, -1, 1)    // +1 = full right
                                            : clamp((wantedBank - bank()) * 0.06f, -1, 1);
    // Right on the pad is right rudder, down is nose up.
    if (!onPad_) {
      ui_.moveTo(padCentre_);
      ui_.press(padCentre_);
      // The drag begins once the pointer has moved past the drag threshold;
      // where it begins is neutral.
      dragStart_ = padCentre_ + Vec2(0, 12);
      ui_.moveTo(dragStart_);
      onPad_ = true;
    }
    const Vec2 to = dragStart_ + Vec2(rudder, -elevator) * padReach_;
    ui_.moveTo(to);
    trace();
  }

  /// Lets go of the pad and drags the throttle slider's handle to `value` (0..1).
  void setThrottle(float value) {
    leavePad();
    // The handle travels over the track less 20 units at either end (400 units tall).
    const float now = (20 + 360 * model_->inputThrottle_output) / 400, to = (20 + 360 * value) / 400;
    ui_.drag("Flight Controls/Throttle", {0.5f, now}, {0.5f, to}, 3);
  }

  /// Holds the brake button for `seconds`, or until stopped.
  void brake(float seconds) {
    leavePad();
    Vec2 p;
    ui_.pointOf("Flight Controls/Brakes", {0.5f, 0.5f}, p);
    ui_.moveTo(p);
    ui_.press(p);
    for (int i = 0; i < seconds * 60 && model_->speed > 0.5f; ++i) {
      ui_.frame();
      trace();
    }
    ui_.release(p);
  }

  void leavePad() {
    if (!onPad_) return;
    ui_.release(engine_.input().mousePosition());
    onPad_ = false;
  }

 private:
  void trace() const {
    if (!std::getenv("WINDHOP_FLIGHT_TRACE") || engine_.time().frameCount % 60 != 0) return;
    std::fprintf(stderr, "t=%5.1f pos=(%7.1f %6.1f %7.1f) heading=%5.1f pitch=%5.1f bank=%5.1f speed=%5.1f thr=%.2f elev=%.2f rud=%.2f\n",
                 engine_.time().time, plane_->position().x, plane_->position().y, plane_->position().z, heading(), pitch(), bank(), model_->speed,
                 model_->inputThrottle_output, model_->inputElevator_output, model_->inputRudder_output);
  }

  Engine& engine_;
  UiTestDriver ui_;
  Node* plane_;
  GAircraft* model_ = nullptr;
  Vec2 padCentre_{0}, dragStart_{0};
  float padReach_ = 0;
  bool onPad_ = false;
};

// Take-off, a left-hand circuit and a landing back on runway 36, with only the
// slider, the pad and the brake button.
TEST(MouseFlight, TrainerFliesACircuitAndLandsWithTheOnScreenControls) {
  Engine engine;
  Node* plane = testing_player::openGameScene(engine);
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(plane->name(), "Trainer");
  auto* model = plane->getComponent<GAircraft>();
  engine.frame(0.0f);
  auto controls = engine.findObjectsOfType<FlightControls>();
  ASSERT_EQ(controls.size(), 1u);
  ASSERT_FALSE(controls.front()->usesTilt()) << "no gravity sensor: the pad steers";

  const Vec3 start = plane->position();
  const float runway = plane->eulerAngles().y;
  auto height = [&] { return plane->position().y - start.y; };
  // Pitch that holds a speed (m/s): nose down when fast, never below 4° near the ground.
  auto pitchFor = [&](float speed) { return clamp(8.0f + (model->speed - speed) * 1.5f, height() < 15 ? 4.0f : -4.0f, 14.0f); };
  MousePilot pilot(engine, plane);
  auto turnTo = [&](float heading) {
    for (int i = 0; i < 60 * 90 && std::fabs(deltaAngle(pilot.heading(), heading)) > 4; ++i) pilot.fly(pitchFor(36), heading);
  };

  engine.runFor(1.0);
  pilot.setThrottle(1.0f);
  EXPECT_NEAR(model->inputThrottle_output, 1.0f, 0.01f);
  while (model->speed < 30 && engine.time().time < 60) pilot.fly(0, runway, 3);
  const float rotatedAt = distance(plane->position(), start);
  EXPECT_LT(rotatedAt, 900) << "the runway is 1000 m long";
  while (height() < 80 && engine.time().time < 150) pilot.fly(pitchFor(36), runway, 5);
  ASSERT_GE(height(), 80) << "no climb to circuit height";
  EXPECT_LT(std::fabs(plane->position().x - start.x), 60) << "the climb-out wandered off the runway's line";

  // Crosswind and downwind, turning left with the rudder alone.
  const float downwind = runway + 180;
  turnTo(runway - 90);
  turnTo(downwind);
  EXPECT_LT(std::fabs(deltaAngle(pilot.heading(), downwind)), 6) << "the rudder did not turn it round";
  pilot.setThrottle(0.7f);
  while (plane->position().z > start.z - 900 && engine.time().time < 500) pilot.fly(pitchFor(36), downwind, 10);
  EXPECT_FALSE(model->isCrashed);
  const float downwindX = plane->position().x;
  EXPECT_LT(downwindX, start.x - 150) << "downwind should lie beside the runway";
  turnTo(downwind - 90);  // base
  // Turns on the pad take a while to roll into: start the turn to final early.
  while (plane->position().x < start.x - 800 && engine.time().time < 650) pilot.fly(pitchFor(36), downwind - 90, 10);
  turnTo(runway);
  EXPECT_FALSE(model->isCrashed);

  // Final: onto the centre line, a 4° path to a point 200 m into the runway
  // with the slider (moved only when well off the path: each move lets go of
  // the pad), 34 m/s on the pad, a flare, then the brake button.
  const float touchdownZ = start.z + 200;
  float throttle = 0.7f;
  while (height() > 3 && engine.time().time < 800) {
    const float onPath = (touchdownZ - plane->position().z) * 0.07f;
    const float wanted = height() > onPath + 8 ? 0.1f : height() < onPath - 8 ? 0.8f : throttle;
    if (std::fabs(wanted - throttle) > 0.05f && std::fabs(height() - onPath) > 8) {
      pilot.setThrottle(wanted);
      throttle = wanted;
    } else if (throttle != 0.45f && std::fabs(height() - onPath) < 2) {
      pilot.setThrottle(0.45f);
      throttle = 0.45f;
    }
    // Towards the centre line, damped by the drift across it.
    const float drift = plane->getComponent<Rigidbody>()->velocity().x;
    const float lineUp = runway + clamp((start.x - plane->position().x) * 0.3f - drift * 3.0f, -20, 20);
    pilot.fly(height() > 12 ? clamp((model->speed - 34) * 1.5f, -6.0f, 2.0f) : 2.0f, lineUp, 10);
  }
  pilot.setThrottle(0.0f);
  for (int i = 0; i < 60 * 8 && height() > 1.5f; ++i) pilot.fly(3, runway, 3);
  pilot.brake(40);

  testing_player::expectStoppedOnTheRunway(*plane, start);
}

}  // namespace
}  // namespace wh
