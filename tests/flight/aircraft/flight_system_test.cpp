// The flight model's shared values belong to an engine: a fresh engine starts
// with the defaults whatever an earlier one was left with, and an aircraft
// flies with its own engine's values even while another engine is the current one.
#include "flight/aircraft_rig.h"

#include "engine/audio/AudioSource.h"
#include "flight/aircraft/FlightSystem.h"
#include "flight/pivots/GPivot.h"
#include "flight/wind/GWindBasic.h"

#include <gtest/gtest.h>

#include <optional>

namespace wh {
namespace {

using testing_flight::AircraftRig;

TEST(FlightSystem, AFreshEngineStartsWithTheDefaultsWhateverTheLastOneLeft) {
  // The second engine takes the first one's place in memory, as engines made
  // one after another in a test or a tool often do.
  std::optional<Engine> place;
  {
    Engine& engine = place.emplace();
    AircraftRig rig(engine);
    rig.aircraft->globalDebugNodes = false;
    engine.createNode("Wind")->addComponent<GWindBasic>();
    rig.setUp();
    GAircraft::GAircraftDropPointVelocity() = true;
    GAircraft::isSimulationPaused() = true;
    GAircraft::isPhysicsPaused() = true;
    GAircraft::globalVolume() = 0.25f;
    GPivot::setAnyPivot("flap", 12.0f);
    GWindBasic::blowSet(Vec3(1, 2, 3), 9.0f, 4.0f, 2.0f, 1.0f);
    ASSERT_EQ(GAircraft::singleton(), rig.aircraft);
    ASSERT_NE(GWindBasic::shared().windManager, nullptr);
  }
  place.reset();
  Engine& engine = place.emplace();
  const FlightSystem fresh(engine);
  const FlightSystem& now = FlightSystem::of(engine);
  EXPECT_EQ(GAircraft::singleton(), nullptr);
  EXPECT_EQ(now.GAircraftDropPointVelocity, fresh.GAircraftDropPointVelocity);
  EXPECT_EQ(now.isSimulationPaused, fresh.isSimulationPaused);
  EXPECT_EQ(now.isPhysicsPaused, fresh.isPhysicsPaused);
  EXPECT_EQ(now.globalVolume, 1.0f);
  EXPECT_EQ(GPivot::getAnyPivot("flap"), 0.0f);
  const GWindState& wind = GWindBasic::shared();
  EXPECT_EQ(wind.windManager, nullptr);
  EXPECT_EQ(wind.blowSource, Vec3(0));
  EXPECT_EQ(wind.blowAmmount, 0.0f);
  EXPECT_EQ(wind.blowPeak, 0.0f);
  EXPECT_EQ(wind.blowTime, 1.0f);
  EXPECT_EQ(wind.blowDistanceExponent, 1.5f);
  EXPECT_EQ(GWindBasic::windAt(Vec3(0, 3, 0)), Vec3(0));
}

TEST(FlightSystem, AnAircraftReadsItsOwnEnginesValuesWhileAnotherIsCurrent) {
  Engine flying;
  AircraftRig rig(flying);
  rig.aircraft->globalDebugNodes = false;
  testing_flight::child(rig.root, "p_pivot_axis1:dummy_axis1min:7_");  // publishes 7 under ""
  rig.setUp();
  rig.body->setVelocity(Vec3(0, 0, 30));
  flying.stepFixed(5);
  {
    Engine other;  // now the current engine
    GAircraft::isSimulationPaused() = true;
    GPivot::setAnyPivot("", 99.0f);
    const float speed = rig.aircraft->speed;
    flying.stepFixed(20);
    EXPECT_GT(rig.aircraft->speed, speed);  // not paused: the other engine's flag is not its own
    EXPECT_FALSE(FlightSystem::of(flying).isSimulationPaused);
    EXPECT_EQ(FlightSystem::of(flying).anyPivots.get(""), 7.0f);  // its pivot publishes at home
    EXPECT_EQ(GPivot::getAnyPivot(""), 99.0f);
  }
  // With the other engine gone the flying one is current again.
  EXPECT_FALSE(GAircraft::isSimulationPaused());
  EXPECT_EQ(GAircraft::singleton(), rig.aircraft);
}

// The boost sound node is looked up once for a whole fleet; the kept answer
// must still follow every change of the scene that could alter it.
TEST(FlightSystem, TheKeptNodeAnswerFollowsNodesMadeRenamedMovedAndDestroyed) {
  Engine engine;
  FlightSystem& shared = FlightSystem::of(engine);
  EXPECT_EQ(shared.findNode("sound_nitro"), nullptr);
  Node* holder = engine.createNode("Sounds");
  Node* made = holder->createChild("sound_nitro");
  EXPECT_EQ(shared.findNode("sound_nitro"), made);
  EXPECT_EQ(shared.findNode("Sounds"), holder);  // another question, another answer
  made->setName("sound_engine");
  EXPECT_EQ(shared.findNode("sound_nitro"), nullptr);
  Node* second = engine.createNode("sound_nitro");
  EXPECT_EQ(shared.findNode("sound_nitro"), second);
  made->setName("sound_nitro");
  made->setParent(nullptr);  // now a root after `second`: the walk meets `second` first
  EXPECT_EQ(shared.findNode("sound_nitro"), second);
  Node::destroy(second);
  EXPECT_EQ(shared.findNode("sound_nitro"), made);
  engine.frame(0.0f);
  EXPECT_EQ(shared.findNode("sound_nitro"), made);
  Node::destroy(made);
  engine.frame(0.0f);
  EXPECT_EQ(shared.findNode("sound_nitro"), nullptr);

  // Aircraft set up after the node appears find it, those before kept none.
  AircraftRig early(engine);
  early.aircraft->globalDebugNodes = false;
  early.setUp();
  auto* sound = engine.createNode("sound_nitro")->addComponent<AudioSource>();
  AircraftRig late(engine);
  late.aircraft->globalDebugNodes = false;
  late.setUp();
  EXPECT_EQ(early.aircraft->nitroSound(), nullptr);
  EXPECT_EQ(late.aircraft->nitroSound(), sound);
}

TEST(FlightSystem, WithoutAnEngineTheNamedValuesAndTheWindAreEmpty) {
  ASSERT_EQ(Engine::current(), nullptr);
  EXPECT_EQ(GAircraft::singleton(), nullptr);
  EXPECT_FALSE(GPivot::setAnyPivot("flap", 1.0f));
  EXPECT_EQ(GPivot::getAnyPivot("flap"), 0.0f);
  EXPECT_FALSE(GWindBasic::blowSet(Vec3(0), 1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(GWindBasic::windAt(Vec3(1, 0, 0)), Vec3(0));
}

}  // namespace
}  // namespace wh
