// The hangar's other aircraft in the "Game" world, flown with only the keys
// and arrow axes a player at the desk has: the aerobatic tail-dragger and the
// water bomber from runway 36 and back onto it, the bush plane from the lake
// and back onto the water. Each takes off, climbs to circuit height, flies a
// whole circuit, lands and stops without a crash.
// WINDHOP_FLIGHT_TRACE=1 prints the flight once a second.
#include "player/player_rig.h"

#include "engine/physics/WheelCollider.h"
#include "flight/aircraft/WorldLayers.h"
#include "flight/gear/GSLandingGearAux.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace wh {
namespace {

bool tracing() { return std::getenv("WINDHOP_FLIGHT_TRACE") != nullptr; }

/// Where and how one aircraft flies its circuit. Speeds in m/s over the
/// ground (GAircraft::speed), heights in m above the starting point, pitch in
/// degrees nose up, distances in m along and across the take-off direction
/// from the starting point, throttle as 0..1.
struct Circuit {
  const char* name;
  int plane;  ///< hangar index
  // Take-off run at full throttle, then the climb.
  float runLength;    ///< of the runway or water ahead of the start point
  float groundPitch;  ///< held on the take-off run
  float rotateSpeed;
  float rotatePitch;  ///< at least this until 15 m up
  float climbSpeed;
  float climbThrottle;
  float crosswindHeight;  ///< the first turn starts here, or at `crosswindAlong` if that comes first
  float crosswindAlong;
  float crosswindLeg;  ///< the turn onto the downwind leg waits until this far out
  // Level legs: the elevator holds the height, the throttle the speed.
  float circuitHeight;
  float circuitSpeed;
  float circuitThrottle;  ///< about level flight at `circuitSpeed`
  float levelPitch;       ///< about the attitude of level flight at `circuitSpeed`; the climb and the descent start from it
  float bank;             ///< in the turns
  int side;               ///< +1 right-hand circuit, −1 left-hand
  float downwindEnd;      ///< the base turn starts this far behind the start point
  float finalTurnLead;    ///< the final turn starts this far from the centre line
  // Base leg and final: the throttle holds the glide path, the elevator the speed.
  float approachSpeed;
  float approachThrottle;  ///< about the glide path at `approachSpeed`
  float glideSlope;        ///< m of height per m to the aim point
  float touchdownAlong;    ///< the aim point
  float flareHeight;
  float flarePitch;
  float minPitch, maxPitch;  ///< limits of the pitch attitude in the air
  float rolloutPitch;        ///< held after touch-down (stick back on the tail-dragger)
  bool water;                ///< takes off from and lands on the lake
  bool takeoffFlaps;         ///< flaps down (key F) for the take-off run, up again 60 m up

  friend std::ostream& operator<<(std::ostream& os, const Circuit& c) { return os << c.name; }
};

// clang-format off
const Circuit kCircuits[] = {
    // name        plane run  gPit rot rotP climb cThr xwH  xwAl  xwL  hgt  cSpd cThr  lvlP bank side dwEnd lead  app aThr  slope  tdAl flH flP minP maxP roll water flaps
    {"Aerobatic",     1, 970,  3,   29, 5, 45, 0.7f,   70, 1500,   0, 100, 45, 0.35f, 6, 25,  -1,  500, 500,  40, 0.3f, 0.06f, 170, 3,  8,  -6, 20,  15, false, false},
    {"BushPlane",     2, 1350, 0,   25, 6, 33, 1.0f,   60, 1250,   0, 130, 40, 0.6f,  7, 25,  +1,  200, 500,  40, 0.4f, 0.12f, 650, 3,  8,  -5, 12,   3, true,  true},
    {"WaterBomber",   3, 970,  2,   36, 7, 45, 1.0f,   55, 1300, 400,  90, 55, 0.6f,  6, 25,  -1,  900, 900,  50, 0.5f, 0.06f,   0, 4,  2,  -5,  9,   3, false, true},
};
// clang-format on

/// Flies the player aircraft with the arrow-key axes, the rudder, throttle and
/// brake keys, one frame at a time, as a player at the desk would: the stick
/// follows the attitude error and creeps on while the error stays (as a
/// player keeps pulling when the nose does not come up).
struct KeyboardPilot {
  Engine& engine;
  Node* plane;
  GAircraft* model;
  float stickHold = 0;  ///< the creeping part of "Vertical", −0.7..0.7
  float lastYaw = 0;
  std::function<void()> afterFrame;  ///< called after every frame

  float pitch() const { return testing_player::pitchOf(*plane); }
  float roll() const { return testing_player::rollOf(*plane); }
  float yaw() const { return plane->eulerAngles().y; }
  /// The throttle key nearest to `fraction` (0..1): "delete" is 0 %, "1".."9" 10..90 %, "0" 100 %.
  void throttle(float fraction) {
    static const char* const keys[] = {"delete", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    const int wanted = static_cast<int>(std::lround(clamp(fraction, 0.0f, 1.0f) * 10));
    for (int i = 0; i <= 10; ++i) engine.input().setKey(keys[i], i == wanted);
  }
  void brakes(bool held) { engine.input().setKey("b", held); }
  /// Rudder keys "q" / "e" towards `heading` (degrees), leading the yaw rate by half a second.
  void steer(float heading) {
    const float rate = deltaAngle(lastYaw, yaw()) * 60.0f;
    const float error = deltaAngle(yaw() + rate * 0.5f, heading);
    engine.input().setKey("e", error > 0.5f);
    engine.input().setKey("q", error < -0.5f);
  }
  void rudderOff() {
    engine.input().setKey("e", false);
    engine.input().setKey("q", false);
  }
  /// Holds a pitch attitude with "Vertical" (negative = down arrow = nose up)
  /// and the wings at `bank` degrees (roll()'s sign) with "Horizontal", one frame.
  void fly(float wantedPitch, float bank = 0) {
    const float error = pitch() - wantedPitch;
    stickHold = clamp(stickHold + error * 0.1f / 60.0f, -0.7f, 0.7f);
    engine.input().setAxis("Vertical", clamp(error * 0.15f + stickHold, -1, 1));
    engine.input().setAxis("Horizontal", clamp((bank - roll()) * -0.05f, -1, 1));
    lastYaw = yaw();
    engine.frame(1.0f / 60.0f);
    if (afterFrame) afterFrame();
    if (tracing() && engine.time().frameCount % 60 == 0)
      std::fprintf(stderr,
                   "yaw=%5.1f t=%5.1f pos=(%7.1f %6.1f %7.1f) pitch=%5.1f roll=%5.1f speed=%5.1f thr=%.2f elev=%.2f rud=%.2f flaps=%.2f crashed=%d\n",
                   yaw(), engine.time().time, plane->position().x, plane->position().y, plane->position().z, pitch(), roll(), model->speed,
                   model->inputThrottle_output, model->inputElevator_output, model->inputRudder_output, model->inputFlaps_output, model->isCrashed);
  }
};

/// The lake's water (the terrain below y = 0 inside its shore ellipse, centre (−1650, 900), 420 m × 760 m).
bool onTheLake(Vec3 p) { return std::hypot((p.x + 1650) / 420, (p.z - 900) / 760) < 0.95f; }

class HangarCircuit : public testing::TestWithParam<Circuit> {};

TEST_P(HangarCircuit, TakesOffFliesACircuitAndLandsWithTheKeyboard) {
  const Circuit& c = GetParam();
  Engine engine;
  Node* plane = testing_player::openGameScene(engine, c.plane);
  ASSERT_NE(plane, nullptr);
  auto* model = plane->getComponent<GAircraft>();
  auto* body = plane->getComponent<Rigidbody>();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(body, nullptr);
  KeyboardPilot pilot{engine, plane, model, 0, 0, nullptr};

  const Vec3 start = plane->position();
  const float runwayHeading = pilot.yaw();
  const Vec3 forward(std::sin(runwayHeading * kDeg2Rad), 0, std::cos(runwayHeading * kDeg2Rad));
  const Vec3 right(forward.z, 0, -forward.x);
  auto height = [&] { return plane->position().y - start.y; };
  auto along = [&] { return dot(plane->position() - start, forward); };
  auto offCentre = [&] { return dot(plane->position() - start, right); };  // m to the right of the centre line
  auto across = [&] { return offCentre() * static_cast<float>(c.side); };  // m towards the circuit's side
  auto bankFor = [&](float heading, float maxBank) { return clamp(-deltaAngle(pilot.yaw(), heading), -maxBank, maxBank); };
  // Any wheel on the ground or any float ray on the water.
  const auto wheels = plane->getComponentsInChildren<WheelCollider>();
  const auto floats = plane->getComponentsInChildren<GSLandingGearAux>();
  auto touching = [&] {
    for (const WheelCollider* w : wheels)
      if (w->isGrounded()) return true;
    for (const GSLandingGearAux* f : floats) {
      const Node& n = *f->node();
      const Vec3 dir = normalized(n.transformDirection(f->projectorLocalDirection));
      for (const RaycastHit& h : engine.system<PhysicsWorld>().raycastAll(n.position() + dir * f->projectorBaseDistance, dir,
                                                                          f->projectorMaxDistance - f->projectorBaseDistance))
        if (h.rigidbody != body) return true;
    }
    return false;
  };
  auto pathHeight = [&] { return (c.touchdownAlong - along()) * c.glideSlope; };
  auto going = [&](float until) { return engine.time().time < until && !model->isCrashed; };
  // Level flight at `target`: the elevator on height and climb rate, the throttle on speed.
  auto level = [&](float target, float bank) {
    pilot.throttle(c.circuitThrottle + (c.circuitSpeed - model->speed) * 0.05f);
    const float wanted = c.levelPitch + (target - height()) * 0.15f - body->velocity().y * 0.8f;
    pilot.fly(clamp(wanted, c.minPitch, c.maxPitch), bank);
  };
  // Descent to `target`: the throttle on height, the elevator on speed (nose up when fast).
  auto descend = [&](float target, float bank) {
    pilot.throttle(c.approachThrottle + (target - height()) * 0.06f + (c.approachSpeed - model->speed) * 0.04f);
    pilot.fly(clamp(c.levelPitch + (model->speed - c.approachSpeed) * 1.5f, c.minPitch, c.levelPitch + 3), bank);
  };
  // Bank for a turn in the circuit's direction towards `heading`, rolling out over the last 30°.
  auto turnBank = [&](float heading) {
    return std::fabs(deltaAngle(pilot.yaw(), heading)) > 30 ? -c.side * c.bank : bankFor(heading, c.bank);
  };
  auto turning = [&](float heading) { return std::fabs(deltaAngle(pilot.yaw(), heading)) > 3 && !model->isCrashed; };
  const float crosswind = runwayHeading + 90.0f * c.side, downwind = runwayHeading + 180, base = runwayHeading - 90.0f * c.side;

  // Take-off run at full throttle, straight with the rudder keys, then
  // rotation and the climb at the climb speed.
  engine.runFor(1.0);
  // m from the root down to the land or water (the ground and water layers) below it; `restHeight` at the start.
  auto surfaceBelow = [&] {
    auto hit = engine.system<PhysicsWorld>().raycast(plane->position(), Vec3(0, -1, 0), 2000, layerBit(kGroundLayer) | layerBit(kWaterLayer));
    return hit ? hit->distance : 2000.0f;
  };
  const float restHeight = surfaceBelow();
  // Key F toggles the flaps; a tap is held for three frames.
  auto tapFlaps = [&] {
    engine.input().setKey("f", true);
    for (int i = 0; i < 3; ++i) pilot.fly(pilot.pitch());
    engine.input().setKey("f", false);
  };
  bool flapsDown = c.takeoffFlaps;
  if (flapsDown) tapFlaps();
  auto flapsUp = [&] {
    if (!flapsDown || height() <= 60) return;
    tapFlaps();
    flapsDown = false;
  };
  pilot.throttle(1);
  while (model->speed < c.rotateSpeed && going(60)) {
    pilot.steer(runwayHeading);
    pilot.fly(c.groundPitch, bankFor(runwayHeading, 5));
  }
  ASSERT_GE(model->speed, c.rotateSpeed) << "never reached rotation speed";
  const float rotatedAt = along();
  float liftOffAt = rotatedAt;  // where a wheel or float last touched
  auto climbPitch = [&] {
    return clamp(c.levelPitch + (model->speed - c.climbSpeed) * 1.5f, height() < 15 ? c.rotatePitch : c.minPitch,
                 c.maxPitch);
  };
  while (height() < c.crosswindHeight && along() < c.crosswindAlong && going(150)) {
    const bool down = touching();
    if (down) liftOffAt = along();
    if (down) {
      pilot.steer(runwayHeading);
    } else {
      pilot.rudderOff();
    }
    if (height() > 15) pilot.throttle(c.climbThrottle);
    flapsUp();
    pilot.fly(climbPitch(), bankFor(runwayHeading, 10));
  }
  EXPECT_LT(liftOffAt, c.runLength) << "last touched the surface beyond its end";
  EXPECT_GT(height(), 20) << "no climb before the first turn";
  ASSERT_FALSE(model->isCrashed);
  const float turnedAt = along(), turnedHeight = height();
  // From here to the final: the least height above the land or water below.
  float clearance = 1e9f;
  Vec3 lowPoint(0);
  pilot.afterFrame = [&] {
    const float above = surfaceBelow() - restHeight;
    if (above < clearance) {
      clearance = above;
      lowPoint = plane->position();
    }
  };

  // The turn onto the downwind leg (through a crosswind leg if there is
  // one), climbing on to circuit height, and the downwind leg.
  float top = height(), lowest = 1e9f;
  for (bool climbing = true; turning(downwind) && going(400);) {
    climbing = climbing && height() < c.circuitHeight;
    const float bank = turnBank(across() < c.crosswindLeg ? crosswind : downwind);
    if (climbing) {
      pilot.throttle(c.climbThrottle);
      flapsUp();
      pilot.fly(climbPitch(), bank);
    } else {
      level(c.circuitHeight, bank);
    }
  }
  while (along() > -c.downwindEnd && going(600)) {
    level(c.circuitHeight, bankFor(downwind, 10));
    top = std::max(top, height());
    lowest = std::min(lowest, height());
  }
  EXPECT_GT(top, c.circuitHeight - 15) << "did not reach circuit height";
  EXPECT_GT(lowest, c.circuitHeight - 30) << "lost height on the downwind leg";
  const float downwindAcross = across();
  EXPECT_GT(downwindAcross, 300) << "no downwind leg";

  // Base leg down to the glide path, final turn, final.
  while (turning(base) && going(700)) descend(std::min(c.circuitHeight, pathHeight()), turnBank(base));
  while (across() > c.finalTurnLead && going(800)) descend(std::min(c.circuitHeight, pathHeight()), bankFor(base, 10));
  while (turning(runwayHeading) && going(900)) descend(pathHeight(), turnBank(runwayHeading));
  ASSERT_FALSE(model->isCrashed);
  pilot.afterFrame = nullptr;
  EXPECT_GT(clearance, 25) << "too close to the ground in the circuit";
  const Vec3 finalFrom = plane->position();
  const float finalFromPath = pathHeight();
  EXPECT_LT(along(), 0) << "the final does not start behind the start point";
  while (height() > c.flareHeight && going(1000)) {
    const float lineUp = runwayHeading - clamp(offCentre() * 0.5f, -25, 25);
    descend(pathHeight(), bankFor(lineUp, 10));
  }
  // Flare, touch down, stop (brakes on wheels; floats have none).
  pilot.throttle(0);
  float touchdownAt = 1e9f;
  for (int i = 0; i < 60 * 90 && model->speed >= 2 && !model->isCrashed; ++i) {
    const bool down = touching();
    if (down && touchdownAt > 1e8f) touchdownAt = along();
    pilot.brakes(down && !c.water);
    if (down) pilot.steer(runwayHeading - clamp(offCentre() * 0.3f, -5, 5));
    pilot.fly(down ? c.rolloutPitch : c.flarePitch, bankFor(runwayHeading, 3));
  }
  ASSERT_LT(touchdownAt, 1e8f) << "never touched down";
  const Vec3 stop = plane->position();
  const float stopDistance = along() - touchdownAt;
  // Held a while longer: stopped means it stays below 2 m/s.
  for (int i = 0; i < 60 * 5; ++i) pilot.fly(c.rolloutPitch, bankFor(runwayHeading, 3));
  pilot.brakes(false);
  pilot.rudderOff();
  std::fprintf(stderr,
               "%s: rotated at %.0f m, lifted off at %.0f m, first turn at %.0f m and %.0f m high, downwind %.0f..%.0f m high and "
               "%.0f m out, at least %.0f m above the ground in the circuit (at x %.0f z %.0f), final from (%.0f %.0f %.0f) with "
               "the path at %.0f m, touched down %.0f m from the start, stopped at (%.1f %.1f %.1f) %.0f m further, %.0f s\n",
               c.name, rotatedAt, liftOffAt, turnedAt, turnedHeight, lowest, top, downwindAcross, clearance, lowPoint.x, lowPoint.z,
               finalFrom.x, finalFrom.y - start.y, finalFrom.z, finalFromPath, touchdownAt, stop.x, stop.y, stop.z, stopDistance,
               engine.time().time);

  const Vec3 end = plane->position();
  EXPECT_FALSE(model->isCrashed);
  EXPECT_TRUE(isFinite(end));
  EXPECT_LT(model->speed, 2.0f) << "did not stop";
  EXPECT_LT(magnitude(body->angularVelocity()), 0.5f);
  if (c.water) {
    EXPECT_TRUE(onTheLake(end)) << "not on the lake";
    EXPECT_LT(std::fabs(height()), 1.0f) << "not afloat";
  } else {
    EXPECT_NEAR(end.x, 0.0f, 15.0f) << "not on the runway";
    EXPECT_LT(std::fabs(end.z), 500.0f) << "beyond the runway's end";
    EXPECT_LT(std::fabs(height()), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Hangar, HangarCircuit, testing::ValuesIn(kCircuits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh
