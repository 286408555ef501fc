#include "flow_rig.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "game/flow/MonoSingleton.h"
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
  EXPECT_EQ(copy->starts, 0);
  ASSERT_TRUE(engine().scenes().loadScene("Demo"));
  frames(2);
  EXPECT_FALSE(ChannelProbe::quitting()) << "a copy's end, or a scene change, is no quit";
  EXPECT_EQ(ChannelProbe::Instance(), first);
  EXPECT_EQ(engine().findObjectsOfType<ChannelProbe>(true).size(), 1u);

  restartEngine();  // the run's engine goes: the application quits
  EXPECT_TRUE(ChannelProbe::quitting());
  EXPECT_EQ(ChannelProbe::Instance(), nullptr);
  ChannelProbe::resetQuitting();
}

struct AdManagerProbe : Singleton<AdManagerProbe> {
  int value = 7;
};

TEST(PlainSingleton, IsMadeOnFirstUseAndKeptForTheRun) {
  AdManagerProbe& a = AdManagerProbe::Instance();
  EXPECT_EQ(a.value, 7);
  a.value = 9;
  EXPECT_EQ(&AdManagerProbe::Instance(), &a);
  EXPECT_EQ(AdManagerProbe::Instance().value, 9);
}

}  // namespace
}  // namespace wh::test

using wh::test::ChannelProbe;
WH_REGISTER_COMPONENT(ChannelProbe, [](auto&) {})
