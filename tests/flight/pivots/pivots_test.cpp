// Pivots: channel mixing, limits, posing, the named-value table and the
// source-name conversions.
#include "flight/pivots/GPivot.h"

#include "engine/core/Node.h"
#include "common/AllocationCounter.h"
#include "flight/aircraft_rig.h"
#include "flight/tiny_aircraft.h"

#include <gtest/gtest.h>

#include <string>

namespace wh {
namespace {

using Source = GPivot::TAxisSource;
using Axis = GPivot::TAxisOrientation;

// Fills channel 1 only and leaves the rest at its defaults. Most tests here build settings this
// way, pass them with a set of inputs to pivotAngle for the bare angle, or to pose, which also
// limits the angle, turns a node and publishes the result under the pivot's id. The named values
// live in the engine, so a test that touches them creates one first. The last group runs the same
// path through a full aircraft step.
GPivotSettings channel1(Source s, float min, float max, float turns = 1.0f) {
  GPivotSettings p;
  p.ch1Source = s;
  p.ch1PivotAngleWhenMin = min;
  p.ch1PivotAngleWhenMax = max;
  p.ch1PivotTurnsPerUnit = turns;
  return p;
}

// Every input of the step differs, so a channel reading the wrong one shows.
GPivotInputs distinctInputs() {
  GPivotInputs in;
  in.elevator = 0.11f;
  in.ailerons = 0.22f;
  in.rudder = 0.33f;
  in.gears = 0.44f;
  in.flaps = 0.55f;
  in.brakes = 0.66f;
  in.throttle = 1.77f;
  in.shaft = 123.0f;
  in.altimeter = 1500.0f;
  in.vario = -3.0f;
  in.rpm = 2400.0f;
  in.airspeed = 52.0f;
  in.heading = -45.0f;
  in.gs = 0.3f;
  return in;
}

TEST(Pivot, EachSourceReadsItsOwnInput) {
  const GPivotInputs in = distinctInputs();
  const float m = -10.0f, M = 30.0f, u = 0.5f;
  // Control channels map 0 to 1 onto the span between the two angles, times the turns factor. The
  // elevator's 0.11 gives -10 + 40 * 0.5 * 0.11 = -7.8. The throttle's 1.77 is not cut at 1 and
  // gives 25.4.
  auto scaled = [&](float v) { return m + (M - m) * u * v; };
  // Gauges ignore the maximum angle: the minimum is subtracted from the reading and the rest is
  // counted in turns of 360 degrees. A vario of -3 gives (-3 + 10) * 360 * 0.5 = 1260, with no
  // wrapping.
  auto gauge = [&](float v) { return (v - m) * 360.0f * u; };
  const struct {
    Source source;
    float expected;
  } cases[] = {
      {Source::none, 0.0f},
      {Source::dummy, m},
      {Source::elevator, scaled(in.elevator)},
      {Source::ailerons, scaled(in.ailerons)},
      {Source::rudder, scaled(in.rudder)},
      {Source::gearsdown, scaled(in.gears)},
      {Source::flapsdown, scaled(in.flaps)},
      {Source::brakes, scaled(in.brakes)},
      {Source::throttle, scaled(in.throttle)},
      {Source::engine, in.shaft},  // unscaled
      {Source::altimeter, gauge(in.altimeter)},
      {Source::vario, gauge(in.vario)},
      {Source::rpm, gauge(in.rpm)},
      {Source::velocity, gauge(in.airspeed)},
      {Source::heading, gauge(in.heading)},
      {Source::gs, gauge(in.gs)},
      {static_cast<Source>(17), 0.0f},
      {static_cast<Source>(-1), 0.0f},
  };
  // The two casts at the end of the table lie outside the enum and must add nothing rather than
  // read some input. The named source is left out because it needs the table of values.
  for (const auto& c : cases) {
    SCOPED_TRACE(GPivot::fromTAxisSource(c.source));
    for (int ch = 1; ch <= 3; ++ch) {  // the same formula on every channel
      GPivotSettings p;
      // The pointer arrays pick one channel's four fields by index. The other two channels keep
      // their defaults and add 0, so the result is that channel's share alone.
      Source* source[] = {&p.ch1Source, &p.ch2Source, &p.ch3Source};
      float* min[] = {&p.ch1PivotAngleWhenMin, &p.ch2PivotAngleWhenMin, &p.ch3PivotAngleWhenMin};
      float* max[] = {&p.ch1PivotAngleWhenMax, &p.ch2PivotAngleWhenMax, &p.ch3PivotAngleWhenMax};
      float* turns[] = {&p.ch1PivotTurnsPerUnit, &p.ch2PivotTurnsPerUnit, &p.ch3PivotTurnsPerUnit};
      *source[ch - 1] = c.source;
      *min[ch - 1] = m;
      *max[ch - 1] = M;
      *turns[ch - 1] = u;
      EXPECT_NEAR(GPivot::pivotAngle(p, in), c.expected, 1e-3f) << "channel " << ch;
    }
  }
}

TEST(Pivot, ElevatorPivotSpansItsTwoAngles) {
  const GPivotSettings p = channel1(Source::elevator, -20.0f, 20.0f);
  GPivotInputs in;
  for (auto [output, angle] : {std::pair{0.0f, -20.0f}, {0.5f, 0.0f}, {1.0f, 20.0f}}) {
    in.elevator = output;
    EXPECT_FLOAT_EQ(GPivot::pivotAngle(p, in), angle) << output;
  }
}

TEST(Pivot, AltimeterNeedleTurnsOncePerThousandMetres) {
  const GPivotSettings p = channel1(Source::altimeter, 0.0f, 0.0f, 0.001f);
  GPivotInputs in;
  in.altimeter = 1000.0f;
  EXPECT_FLOAT_EQ(GPivot::pivotAngle(p, in), 360.0f);
  // The minimum angle is the gauge value that shows as 0.
  const GPivotSettings offset = channel1(Source::altimeter, 250.0f, 0.0f, 0.001f);
  in.altimeter = 500.0f;
  // 500 is 250 above the minimum, and 250 * 0.001 is a quarter turn.
  EXPECT_FLOAT_EQ(GPivot::pivotAngle(offset, in), 90.0f);
}

TEST(Pivot, NamedSourceReadsTheTableAsAGaugeOrAsARange) {
  Engine engine;  // holds the named values
  GPivot::setAnyPivot("drive1", 0.25f);
  GPivotSettings p = channel1(Source::any, 0.0f, 0.0f);
  p.ch1SourceName = "drive1";
  // With both angles at 0 the value is read as a gauge: 0.25 turns are 90 degrees.
  EXPECT_FLOAT_EQ(GPivot::pivotAngle(p, {}), 90.0f);
  p.ch1PivotAngleWhenMax = 10.0f;
  // A maximum of 10 makes it a range instead: 0 + 10 * 0.25 = 2.5. Giving a named source a
  // non-zero maximum therefore changes the unit of its result.
  EXPECT_FLOAT_EQ(GPivot::pivotAngle(p, {}), 2.5f);
  p.ch1SourceName = "never published";
  EXPECT_EQ(GPivot::pivotAngle(p, {}), 0.0f);
}

TEST(Pivot, ChannelsAddUpAndTheSumIsLimited) {
  Engine engine;  // holds the named values
  GPivotSettings p = channel1(Source::elevator, -20.0f, 20.0f);
  p.ch2Source = Source::ailerons;
  p.ch2PivotAngleWhenMin = -10.0f;
  p.ch2PivotAngleWhenMax = 10.0f;
  p.ch3Source = Source::dummy;
  p.ch3PivotAngleWhenMin = 5.0f;
  p.id = "mixer";
  GPivotInputs in;
  in.elevator = 1.0f;
  in.ailerons = 0.75f;
  // The elevator at 1 gives 20, the ailerons give -10 + 20 * 0.75 = 5, and the dummy channel adds
  // its minimum of 5.
  EXPECT_FLOAT_EQ(GPivot::pivotAngle(p, in), 20.0f + 5.0f + 5.0f);

  p.limitMax = 22.0f;
  Node node("elevon");
  EXPECT_FLOAT_EQ(GPivot::pose(p, node, in), 22.0f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("mixer"), 22.0f);  // the limited value is published
  in.elevator = 0.0f;
  in.ailerons = 0.0f;
  p.limitMin = -12.0f;
  // At zero input the sum is -20 - 10 + 5 = -25, which the lower limit raises to -12.
  EXPECT_FLOAT_EQ(GPivot::pose(p, node, in), -12.0f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("mixer"), -12.0f);
}

TEST(Pivot, PoseTurnsTheNodeAboutItsAxisOnTopOfTheOffsets) {
  const struct {
    Axis axis;
    Vec3 euler;  // about right, up, forward
  } cases[] = {
      {Axis::right, {15.0f + 1.0f, 2.0f, 3.0f}},
      {Axis::up, {1.0f, 15.0f + 2.0f, 3.0f}},
      {Axis::forward, {1.0f, 2.0f, 15.0f + 3.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    // A dummy source yields its minimum whatever the inputs, so the pivot's own angle is a
    // constant 15.
    GPivotSettings p = channel1(Source::dummy, 15.0f, 0.0f);
    p.rotationPivotAxis = c.axis;
    p.rotationAroundRightOffset = 1.0f;
    p.rotationAroundUpOffset = 2.0f;
    p.rotationAroundForwardOffset = 3.0f;
    Node node("flap");
    GPivot::pose(p, node, {});
    // The angle is added to the offset of the chosen axis, and the other two offsets stay as they
    // are. pose writes the sum back into the settings, which is why they are not const here.
    EXPECT_EQ(p.localEulerAngles, c.euler);
    EXPECT_LT(angleBetween(node.localRotation(), euler(c.euler)), 1e-3f);
  }
}

TEST(Pivot, LaterPivotsSeeValuesPublishedEarlierInTheStep) {
  Engine engine;  // holds the named values
  GPivotSettings leader = channel1(Source::rudder, 0.0f, 40.0f);
  leader.id = "leader";
  GPivotSettings follower = channel1(Source::any, 0.0f, 1.0f);
  follower.ch1SourceName = "leader";
  Node a("a"), b("b");
  GPivotInputs in;
  in.rudder = 0.25f;
  GPivot::pose(leader, a, in);
  // The leader publishes 40 * 0.25 = 10. The follower's range of 0 to 1 passes that value through
  // unchanged, but only because the leader was posed first.
  EXPECT_FLOAT_EQ(GPivot::pose(follower, b, in), 10.0f);
}

TEST(Pivot, PosingPublishedPivotsAllocatesNothing) {
  Engine engine;  // holds the named values
  GPivotSettings p = channel1(Source::any, 0.0f, 0.0f);
  // Both names are too long for a string's inline buffer, so a hidden copy of either would show up
  // as an allocation.
  p.id = "a pivot name longer than a short string";
  p.ch1SourceName = "another long named value of the table";
  GPivot::setAnyPivot(p.ch1SourceName, 0.5f);
  Node node("pivot");
  GPivot::pose(p, node, {});  // first publication inserts the name
  // Counting starts only now, because entering a new name in the table may allocate; the ten poses
  // below just overwrite it.
  const wh::testing::ScopedAllocationCounter allocations;
  for (int i = 0; i < 10; ++i) GPivot::pose(p, node, {});
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot(p.id), 180.0f);
}

TEST(NamedValues, InsertOverwriteReadAndRemove) {
  Engine engine;  // holds the named values
  // A name that is not in the table reads 0, so a reader cannot tell it from a stored 0. Only
  // delAnyPivot's result shows whether the name was there.
  EXPECT_EQ(GPivot::getAnyPivot("shaft7"), 0.0f);
  EXPECT_TRUE(GPivot::setAnyPivot("shaft7", 1.5f));
  EXPECT_EQ(GPivot::getAnyPivot("shaft7"), 1.5f);
  EXPECT_TRUE(GPivot::setAnyPivot("shaft7", -2.0f));
  EXPECT_EQ(GPivot::getAnyPivot("shaft7"), -2.0f);
  EXPECT_EQ(GPivot::getAnyPivot("Shaft7"), 0.0f);  // names are exact
  EXPECT_TRUE(GPivot::delAnyPivot("shaft7"));
  EXPECT_FALSE(GPivot::delAnyPivot("shaft7"));
  EXPECT_EQ(GPivot::getAnyPivot("shaft7"), 0.0f);
  // The empty name is a name like any other (labeled pivots publish there).
  EXPECT_TRUE(GPivot::setAnyPivot("", 4.0f));
  EXPECT_EQ(GPivot::getAnyPivot(""), 4.0f);
  EXPECT_TRUE(GPivot::delAnyPivot(""));
}

TEST(NamedValues, SourceNamesConvertBothWays) {
  const struct {
    const char* text;
    Source source;
  } cases[] = {
      {"none", Source::none},         {"dummy", Source::dummy},         {"elevator", Source::elevator},
      {"elevators", Source::elevator}, {"aileron", Source::ailerons},    {"ailerons", Source::ailerons},
      {"rudder", Source::rudder},     {"gears", Source::gearsdown},     {"gearsdown", Source::gearsdown},
      {"flaps", Source::flapsdown},   {"flapsdown", Source::flapsdown}, {"brakes", Source::brakes},
      {"engine", Source::engine},     {"throttle", Source::throttle},   {"altimeter", Source::altimeter},
      {"vario", Source::vario},       {"rpm", Source::rpm},             {"velocity", Source::velocity},
      {"heading", Source::heading},   {"gs", Source::gs},               {"drive1", Source::any},
      {"Elevator", Source::any},  // case-sensitive
      {"airspeed", Source::any},  {"any", Source::any},             {"", Source::any},
  };
  // Text that matches no source becomes the named source. That includes "airspeed", although
  // toTAxisValue does know that word when it is given an aircraft.
  for (const auto& c : cases) EXPECT_EQ(GPivot::toTAxisSource(c.text), c.source) << c.text;

  // The names go out and come back for each value from 0 to 16. Values outside that range are
  // written as "any", so they do not survive the round trip.
  for (int v = 0; v <= 16; ++v) {
    const std::string name = GPivot::fromTAxisSource(static_cast<Source>(v));
    EXPECT_EQ(GPivot::toTAxisSource(name), static_cast<Source>(v)) << name;
  }
  EXPECT_EQ(GPivot::fromTAxisSource(Source::velocity), "velocity");
  EXPECT_EQ(GPivot::fromTAxisSource(static_cast<Source>(17)), "any");
  EXPECT_EQ(GPivot::fromTAxisSource(static_cast<Source>(-1)), "any");
}

TEST(NamedValues, InputValueWithoutAnAircraftReadsTheTable) {
  Engine engine;  // holds the named values
  GPivot::setAnyPivot("gearleg", 0.8f);
  GPivot::setAnyPivot("rudder", 0.3f);
  EXPECT_EQ(GPivot::toTAxisValue("gearleg", nullptr, "x"), 0.8f);
  EXPECT_EQ(GPivot::toTAxisValue("", nullptr, "gearleg"), 0.8f);  // empty text: the default
  EXPECT_EQ(GPivot::toTAxisValue("gearleg", nullptr, ""), 0.0f);  // empty default: always 0
  // Without an aircraft even a channel's name is looked up in the table, so this 0.3 is the value
  // published above.
  EXPECT_EQ(GPivot::toTAxisValue("rudder", nullptr, "rudder"), 0.3f);
  // "none" and "dummy" read 0 and do not fall back to the default, which would have given 0.8.
  EXPECT_EQ(GPivot::toTAxisValue("none", nullptr, "gearleg"), 0.0f);
  EXPECT_EQ(GPivot::toTAxisValue("dummy", nullptr, "gearleg"), 0.0f);
}

// --- the pivot stage of a real aircraft step

class AircraftPivots : public ::testing::Test {
 protected:
  // Declared before the plane because the plane is built from it; members are destroyed in reverse
  // order, so the engine also outlives the plane.
  Engine engine;
  testing_flight::TinyAircraft plane{engine};
};

TEST_F(AircraftPivots, NeedleFollowsTheAltimeterOfTheSameStep) {
  GPivot* needle = plane.root->createChild("altimeter needle")->addComponent<GPivot>();
  needle->id = "altimeter_needle";
  needle->ch1Source = Source::altimeter;
  needle->ch1PivotTurnsPerUnit = 0.001f;  // one turn per 1000 m
  plane.root->setPosition({0.0f, 1000.0f, 0.0f});
  engine.stepFixed(1);
  EXPECT_NEAR(plane.aircraft->gaugesAltimeter_output, 1000.0f, 1e-3f);
  EXPECT_NEAR(needle->localEulerAngles.x, 360.0f, 1e-3f);
  EXPECT_NEAR(GPivot::getAnyPivot("altimeter_needle"), 360.0f, 1e-3f);

  plane.aircraft->height = 250.0f;  // altitude of the scene origin adds to the node's height
  plane.root->setPosition({0.0f, 1250.0f, 0.0f});
  engine.stepFixed(1);
  // 250 + 1250 = 1500 m, or one and a half turns. The stored angle keeps counting past 360, while
  // the node's rotation is the same as for 180.
  EXPECT_NEAR(needle->localEulerAngles.x, 540.0f, 1e-2f);
  EXPECT_LT(angleBetween(needle->node()->localRotation(), euler(540.0f, 0.0f, 0.0f)), 1e-2f);
}

TEST_F(AircraftPivots, LabeledPivotsFollowTheChannelsNamedInTheirTags) {
  Node* elevator = plane.root->createChild("elev_pivot_axis1:elevator_axis1min:-20_axis1max:20_");
  Node* rudder = plane.root->createChild("rudder_pivot:up_axis1:rudder_axis1min:-30_axis1max:30_");
  GAircraft& a = *plane.aircraft;
  a.inputElevatorSource = GAircraft::TAxisSource::user;
  a.inputRudderSource = GAircraft::TAxisSource::user;
  a.inputElevator_output = 1.0f;
  a.inputRudder_output = 0.25f;
  engine.stepFixed(1);
  // Both nodes are found by the tags in their names alone. The first names no axis and turns about
  // right, the second asks for up. The rudder at 0.25 gives -30 + 60 * 0.25 = -15.
  ASSERT_EQ(a.labeled_surfacepivots_count, 2);
  EXPECT_LT(angleBetween(elevator->localRotation(), euler(20.0f, 0.0f, 0.0f)), 1e-3f);
  EXPECT_LT(angleBetween(rudder->localRotation(), euler(0.0f, -15.0f, 0.0f)), 1e-3f);
  // Labeled pivots publish under the empty name; the last one stands.
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot(""), -15.0f);
}

TEST_F(AircraftPivots, ComponentPivotsGoFirstAndSeeTheLabeledOnesOneStepLate) {
  plane.root->createChild("flap_pivot_axis1:flaps_axis1min:0_axis1max:40_");
  // A component made under the alias name is a GPivot.
  GPivot* follower =
      testing_flight::addComponentNamed<GPivot>(plane.root->createChild("flap indicator"), "GSurfacePivot");
  ASSERT_NE(follower, nullptr);
  follower->id = "indicator";
  follower->ch1Source = Source::any;
  follower->ch1SourceName = "";
  follower->ch1PivotAngleWhenMax = 1.0f;  // follows the value as it is
  GAircraft& a = *plane.aircraft;
  a.inputFlapsSource = GAircraft::TAxisSource::user;
  a.inputFlaps_output = 0.5f;
  engine.stepFixed(1);
  ASSERT_EQ(a.surfacepivots_count, 1);
  // The component is posed before the flap has published anything, so it reads 0 in the first
  // step. The flap then publishes 40 * 0.5 = 20, which the component picks up in the second step.
  EXPECT_EQ(GPivot::getAnyPivot("indicator"), 0.0f);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot(""), 20.0f);
  engine.stepFixed(1);
  EXPECT_FLOAT_EQ(GPivot::getAnyPivot("indicator"), 20.0f);
}

TEST_F(AircraftPivots, InputValuesOfAnAircraftReadItsChannelsAndGauges) {
  GAircraft& a = *plane.aircraft;
  a.inputThrottle_output = 0.7f;
  a.inputRudder_output = 0.2f;
  a.gaugesShaft_output = 90.0f;
  a.gaugesAirspeed_output = 41.0f;
  a.gaugesGs_output = 0.4f;
  GPivot::setAnyPivot("lever", 0.9f);
  // Empty text falls back to the default, and the default is itself resolved as a channel name.
  EXPECT_EQ(GPivot::toTAxisValue("", &a, "throttle"), 0.7f);
  EXPECT_EQ(GPivot::toTAxisValue("engine", &a, "x"), 0.7f);  // the throttle, not the shaft
  // An empty default wins over everything: the result is 0 even though the text names a channel
  // whose value is 0.2.
  EXPECT_EQ(GPivot::toTAxisValue("rudder", &a, ""), 0.0f);
  EXPECT_EQ(GPivot::toTAxisValue("rudder", &a, "x"), 0.2f);
  EXPECT_EQ(GPivot::toTAxisValue("airspeed", &a, "x"), 41.0f);
  EXPECT_EQ(GPivot::toTAxisValue("velocity", &a, "x"), 41.0f);
  EXPECT_EQ(GPivot::toTAxisValue("gs", &a, "x"), 0.4f);
  // The test never sets the gears, so this is the value the aircraft starts with.
  EXPECT_EQ(GPivot::toTAxisValue("gearsdown", &a, "x"), 1.0f);
  // A name that is neither a channel nor a gauge is still looked up in the table when an aircraft
  // is given.
  EXPECT_EQ(GPivot::toTAxisValue("lever", &a, "x"), 0.9f);
  EXPECT_EQ(GPivot::toTAxisValue("dummy", &a, "x"), 0.0f);
}

}  // namespace
}  // namespace wh
