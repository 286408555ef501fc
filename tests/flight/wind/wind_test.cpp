// Wind: the gusting global wind with and without a registered manager, the
// radial blast and its real-time decay, the windsock, and the wind as the
// aircraft's airspeed gauge feels it.
#include "flight/aircraft_rig.h"
#include "flight/expect_vec.h"

#include "flight/wind/GSWindMeterAux.h"
#include "flight/wind/GWindBasic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wh {
namespace {

using testing_flight::AircraftRig;
using testing_flight::child;
using testing_flight::expectNear;

TEST(Wind, WithoutManagerOrBlastThereIsNoWind) {
  Engine engine;
  engine.stepFixed(3);
  EXPECT_EQ(GWindBasic::windAt(Vec3(0)), Vec3(0));
  EXPECT_EQ(GWindBasic::windAt(Vec3(1000, -5, 3)), Vec3(0));
}

TEST(Wind, GustsBlowAlongTheWindNodesForwardAxis) {
  Engine engine;
  Node* n = engine.createNode("Wind");
  n->setEulerAngles(Vec3(0, 90, 0));  // forward = +X
  auto* wind = n->addComponent<GWindBasic>();
  engine.frame(0.0f);  // start: registers and blows at gust_t = 0
  EXPECT_EQ(GWindBasic::shared().windManager, wind);
  expectNear(GWindBasic::windAt(Vec3(0)), Vec3(2, 0, 0), 1e-5f);  // 1 + 0.5 + 0.5
  expectNear(GWindBasic::windAt(Vec3(-300, 50, 7)), Vec3(2, 0, 0), 1e-5f);

  engine.stepFixed(500);  // 10 s of wind time
  EXPECT_NEAR(wind->gust_t, 10.0f, 1e-3f);
  const float expected = 1.0f + 0.5f * (1.0f + std::sin(10.0f * 0.1f)) + 0.5f * (1.0f + std::sin(10.0f * 0.03f));
  EXPECT_NEAR(wind->calcWindForce(), expected, 1e-4f);
  expectNear(GWindBasic::windAt(Vec3(0)), Vec3(expected, 0, 0), 1e-3f);
}

TEST(Wind, GustSpeedStaysBetweenOneAndThree) {
  GWindBasic wind;
  for (int i = 0; i < 5000; ++i) {
    wind.gust_t = static_cast<float>(i) * 0.37f;
    ASSERT_GE(wind.calcWindForce(), 1.0f - 1e-5f);
    ASSERT_LE(wind.calcWindForce(), 3.0f + 1e-5f);
  }
}

TEST(Wind, TheLastStartedZoneWinsAndADestroyedOneIsUnregistered) {
  Engine engine;
  Node* first = engine.createNode("First");
  first->addComponent<GWindBasic>();
  engine.frame(0.0f);
  Node* second = engine.createNode("Second");
  second->setEulerAngles(Vec3(0, 180, 0));
  auto* zone = testing_flight::addComponentNamed<GWindBasic>(second, "GSurfaceWindZone");
  ASSERT_NE(zone, nullptr);
  engine.frame(0.0f);
  EXPECT_EQ(GWindBasic::shared().windManager, zone);
  expectNear(GWindBasic::windAt(Vec3(0)), Vec3(0, 0, -2), 1e-5f);

  zone->setEnabled(false);  // a switched-off zone stays registered and keeps its last wind
  engine.stepFixed(5);
  EXPECT_EQ(GWindBasic::shared().windManager, zone);

  Node::destroy(second);
  engine.frame(0.0f);
  EXPECT_EQ(GWindBasic::shared().windManager, nullptr);
  EXPECT_EQ(GWindBasic::windAt(Vec3(0)), Vec3(0));
}

TEST(Wind, BlastPointsAwayFromItsSourceAndDecaysInRealTime) {
  Engine engine;
  engine.frame(0.0f);
  GWindBasic::windAt(Vec3(0));  // the decay clock starts now
  EXPECT_TRUE(GWindBasic::blowSet(Vec3(10, 0, 0), 10.0f, 2.0f, 1.0f, 1.5f));
  // 4 units away: 10 × D / 4^1.5 = 10 × D / 8, that is 5 along D.
  expectNear(GWindBasic::windAt(Vec3(10, 4, 0)), Vec3(0, 5, 0), 1e-4f);
  expectNear(GWindBasic::windAt(Vec3(6, 0, 0)), Vec3(-5, 0, 0), 1e-4f);
  EXPECT_EQ(GWindBasic::windAt(Vec3(10, 0, 0)), Vec3(0));  // at the source itself

  // Real time goes on while the game is paused.
  engine.time().timeScale = 0.0f;
  engine.frame(1.0f);
  const Vec3 after = GWindBasic::windAt(Vec3(10, 4, 0));
  EXPECT_NEAR(GWindBasic::shared().blowAmmount, 10.0f * 0.5f * std::cos(0.5f), 1e-4f);
  expectNear(after, Vec3(0, 10.0f * 0.5f * std::cos(0.5f) / 2.0f, 0), 1e-4f);

  engine.frame(1.5f);  // past the end: never a pull towards the source
  GWindBasic::windAt(Vec3(0));
  EXPECT_GE(GWindBasic::shared().blowAmmount, 0.0f);
  engine.frame(0.1f);
  EXPECT_EQ(GWindBasic::windAt(Vec3(10, 4, 0)), Vec3(0));
}

TEST(Wind, BlastAddsToTheManagersWind) {
  Engine engine;
  engine.createNode("Wind")->addComponent<GWindBasic>();
  engine.frame(0.0f);
  GWindBasic::windAt(Vec3(0));
  GWindBasic::blowSet(Vec3(0, 0, 0), 8.0f, 1.0f, 1.0f, 1.0f);
  expectNear(GWindBasic::windAt(Vec3(0, 3, 0)), Vec3(0, 8, 2), 1e-4f);
}

TEST(Wind, AirspeedGaugeAddsTheApparentWind) {
  for (bool withManager : {false, true}) {
    SCOPED_TRACE(withManager);
    Engine engine;
    AircraftRig rig(engine);
    rig.aircraft->globalDebugNodes = false;
    if (withManager) engine.createNode("Wind")->addComponent<GWindBasic>()->gust1TimesPerSecond = 0.0f;
    rig.setUp();
    rig.body->setVelocity(Vec3(0, 0, 30));
    engine.stepFixed(3);
    const float wind = withManager ? magnitude(GWindBasic::windAt(Vec3(0))) : 0.0f;
    EXPECT_NEAR(rig.aircraft->gaugesAirspeed_output, 30.0f + wind, 1e-3f);
    // The wind node steps after the aircraft, so the gauge saw the wind of the step before.
    expectNear(rig.aircraft->neg_windspeed, -GWindBasic::windAt(rig.root->position()), 1e-3f);
  }
}

TEST(Windsock, FacesEastInACalmAndAlongAStrongWind) {
  Engine engine;
  Node* sock = engine.createNode("Windsock");
  Node* pivot = child(sock, "WindMeterPivot");
  Node* scaler = child(pivot, "WindMeterScaler");
  Node* cloth = child(scaler, "WindMeterNode");
  auto* meter = sock->addComponent<GSWindMeterAux>();
  engine.frame(1.0f / 60.0f);
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(meter->pivotObject, pivot);
  EXPECT_LT(angleBetween(pivot->rotation(), euler(0, 90, 0)), 0.01f);
  EXPECT_NEAR(scaler->localScale().z, 0.0f, 1e-6f);  // a calm sock hangs

  Node* windNode = engine.createNode("Wind");
  auto* wind = windNode->addComponent<GWindBasic>();
  wind->biasSpeed = wind->gust1Speed = wind->gust2Speed = 30.0f;  // along +Z
  for (int i = 0; i < 1200; ++i) engine.frame(1.0f / 60.0f);
  expectNear(pivot->forward(), Vec3(0, 0, 1), 1e-3f);  // the sock points downwind
  EXPECT_GT(meter->vangle, 50.0f);
  EXPECT_GT(scaler->localScale().z, 0.75f);
  EXPECT_TRUE(isFinite(cloth->localEulerAngles()));
}

}  // namespace
}  // namespace wh
