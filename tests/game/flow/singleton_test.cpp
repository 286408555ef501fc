/*
 * Compares three singleton bases by the lifetime of their instance: one that remembers the
 * application quitting, one that is found in the scenes or created on demand, and a plain object
 * without a node. The first two are components, so the tests create rival copies and run frames to
 * let those destroy themselves. Static state outlives an engine, which is why the quitting flag is
 * reset around its test.
 */
#include "flow_rig.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/MonoSingleton.h"
#include "game/flow/PelmoraSingleton.h"
#include "game/flow/Singleton.h"

namespace wh::test {
namespace {

class ChannelProbe : public MonoSingleton<ChannelProbe> {
 public:
  int starts = 0;
  static bool quitting() { return applicationIsQuitting; }
  static void resetQuitting() { applicationIsQuitting = false; }

 protected:
  void OnStart() override { ++starts; }
};

TEST_F(FlowTest, AMonoSingletonMarksTheApplicationQuittingOnlyOnARealQuit) {
  ChannelProbe::resetQuitting();
  QuietLog quiet;  // every creation writes its "Awake" warning
  auto* first = engine().createNode("Channel")->addComponent<ChannelProbe>();
  EXPECT_EQ(ChannelProbe::Instance(), first);
  EXPECT_EQ(first->starts, 1);
  EXPECT_TRUE(quiet.capture.contains("ChannelProbe["));

  // A copy in a later scene destroys itself; a scene change goes by.
  auto* copy = engine().createNode("Channel copy")->addComponent<ChannelProbe>();
  // Read before any frame runs, because the copy's node is destroyed later and the pointer must
  // not be used after that.
  EXPECT_EQ(copy->starts, 0);
  ASSERT_TRUE(engine().scenes().loadScene("Demo"));
  frames(2);
  EXPECT_FALSE(ChannelProbe::quitting()) << "a copy's end, or a scene change, is no quit";
  EXPECT_EQ(ChannelProbe::Instance(), first);
  EXPECT_EQ(engine().findObjectsOfType<ChannelProbe>(true).size(), 1u);

  restartEngine();  // the run's engine goes: the application quits
  EXPECT_TRUE(ChannelProbe::quitting());
  // A new engine is already running here, yet with the flag set Instance() gives null instead of
  // making another.
  EXPECT_EQ(ChannelProbe::Instance(), nullptr);
  ChannelProbe::resetQuitting();
}

/// A publisher singleton without a template among the resources.
class StoreProbe : public Pelmora::Singleton<StoreProbe> {};

TEST_F(FlowTest, APublisherSingletonIsTheOneInTheScenesElseANewNodeNamedAfterItsType) {
  Node* waiting = engine().createNode("Store");
  // Switched off before the component is added, so the component does not wake and instance() has
  // to pass it over.
  waiting->setActive(false);
  auto* asleep = waiting->addComponent<StoreProbe>();

  StoreProbe* made = StoreProbe::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, asleep) << "only a live one can be the instance";
  EXPECT_EQ(made->node()->name(), "StoreProbe");
  EXPECT_EQ(made->node()->scene(), &engine().persistentScene());
  engine().createNode("Another store")->addComponent<StoreProbe>();
  frames(1);
  EXPECT_EQ(StoreProbe::instance(), made);
  // Counts active objects, so the sleeping store is left out; the last check passes true and would
  // include it.
  EXPECT_EQ(engine().findObjectsOfType<StoreProbe>().size(), 1u) << "the copy destroyed its node when it woke";
  waiting->setActive(true);  // wakes now, and goes as a copy
  frames(1);
  EXPECT_EQ(StoreProbe::instance(), made);
  EXPECT_EQ(engine().findObjectsOfType<StoreProbe>(true).size(), 1u);
}

struct AdManagerProbe : Singleton<AdManagerProbe> {
  int value = 7;
};

TEST(PlainSingleton, IsMadeOnFirstUseAndKeptForTheRun) {
  AdManagerProbe& a = AdManagerProbe::Instance();
  EXPECT_EQ(a.value, 7);
  // The changed value must still be there on the next call, which a newly made object with its
  // default 7 would not show.
  a.value = 9;
  EXPECT_EQ(&AdManagerProbe::Instance(), &a);
  EXPECT_EQ(AdManagerProbe::Instance().value, 9);
}

}  // namespace
}  // namespace wh::test

using wh::test::ChannelProbe;
using wh::test::StoreProbe;
WH_REGISTER_COMPONENT(ChannelProbe, [](auto&) {})
WH_REGISTER_COMPONENT(StoreProbe, [](auto&) {})
