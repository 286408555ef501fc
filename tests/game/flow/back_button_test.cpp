/*
 * Drives the Escape key against a bare toggle component and then against the real menu. The first
 * test fills the toggle's two action lists with a target node, a type name and a method name, so
 * the counting component is registered under those names at the end. Presses go through tapEscape,
 * which runs one frame with the key down and one with it up.
 */
#include "flow_rig.h"

#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/BackButtonHandler.h"

namespace wh::test {
namespace {

/// Counts the calls a scene binding makes.
class CallCounter : public Component {
 public:
  int calls = 0;
  void Count() { ++calls; }
};

TEST_F(FlowTest, ABackButtonToggleRunsItsPressedActionsEveryPressAndItsToggleActionsEverySecond) {
  Node* n = engine().createNode("Back");
  Node* pressedTarget = n->createChild("Pressed");
  Node* toggledTarget = n->createChild("Toggled");
  auto* pressed = pressedTarget->addComponent<CallCounter>();
  auto* toggled = toggledTarget->addComponent<CallCounter>();
  auto* toggle = n->addComponent<BackButtonToggle>();
  toggle->DoThisWhenBackButtonPressed.add(pressedTarget, "CallCounter", "Count");
  toggle->DoThisWhenToggled.add(toggledTarget, "CallCounter", "Count");
  EXPECT_TRUE(toggle->IsEnabled) << "enabled with its component";
  frames(1);
  // Three presses make three pressed calls but one toggled call: the toggle list answers the
  // second press, and the third begins a new pair.
  for (int i = 0; i < 3; ++i) tapEscape();
  EXPECT_EQ(pressed->calls, 3);
  EXPECT_EQ(toggled->calls, 1);
  n->setActive(false);
  tapEscape();
  EXPECT_EQ(pressed->calls, 3) << "a handler switched off with its screen does not answer";
}

TEST_F(FlowTest, EscapeInTheMenuAsksBeforeQuittingAndAgainClosesTheQuestion) {
  startRun();
  frames(1);
  tapEscape();
  EXPECT_TRUE(ui().find("Canvas/Quit prompt")->activeInHierarchy());
  EXPECT_FALSE(ui().find("Canvas/Main")->activeInHierarchy());
  tapEscape();
  EXPECT_FALSE(ui().find("Canvas/Quit prompt")->activeInHierarchy());
  EXPECT_TRUE(ui().find("Canvas/Main")->activeInHierarchy());
  EXPECT_FALSE(engine().quitRequested());
  // Closing the question must not have quit; that takes Yes.
  ASSERT_TRUE(ui().click("Canvas/Main/Quit"));
  ASSERT_TRUE(ui().click("Canvas/Quit prompt/Panel/Yes"));
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace wh::test

using wh::test::CallCounter;
WH_REGISTER_COMPONENT(CallCounter, [](auto& t) { t.op("Count", &CallCounter::Count); })
