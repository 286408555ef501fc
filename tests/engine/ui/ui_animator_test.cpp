/*
 * Runs an Animator through a small controller parsed from JSON, and checks what the parser and the
 * name lookups reject. Parameters set by the test choose the transition taken at the next frame.
 * The entered state plays its clip, which turns the leg and then sends an event, by component and
 * operation name, to a listener on the gear. A state behaviour on the same node logs entry and
 * exit in order.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorStateBehaviour.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

// A behaviour on a state, like a wheel event of a landing gear.
class StateLog : public AnimatorStateBehaviour {
 public:
  // Not owned, and used without a null check: set it before the watched state can be entered.
  std::vector<std::string>* log = nullptr;
  void onStateEnter(Animator&, const std::string& s) override { log->push_back("enter " + s); }
  void onStateExit(Animator&, const std::string& s) override { log->push_back("exit " + s); }
};

// Receives clip events by name, as a gear animation's AnimationDone.
class ClipListener : public Component {
 public:
  int done = 0;
  void AnimationDone() { ++done; }
};

// The exitTime of 1 stands for one full play of the clip, not one second: the event at 2 s must
// still fire before Lowered is reached. The transition from Any needs both parameters false, so
// either one being true holds it off.
const char* kGear = R"({
  "parameters": { "Deploying": false, "Down": false },
  "defaultState": "Up",
  "states": [
    { "name": "Up" },
    { "name": "Lowering", "clip": { "length": 2,
        "tracks": [ { "path": "Leg", "property": "localEulerAngles", "keys": [ [0, [90, 0, 0]], [2, [0, 0, 0]] ] } ],
        "events": [ { "time": 2, "component": "ClipListener", "operation": "AnimationDone" } ] } },
    { "name": "Lowered" } ],
  "transitions": [
    { "from": "Up", "to": "Lowering", "conditions": { "Deploying": true } },
    { "from": "Lowering", "to": "Lowered", "exitTime": 1 },
    { "from": "Any", "to": "Up", "conditions": { "Deploying": false, "Down": false } } ]
})";

}  // namespace

// The clip event names its component and operation as strings, so both must be registered under
// exactly the names used in kGear.
WH_REGISTER_COMPONENT(ClipListener, [](auto& t) { t.op("AnimationDone", &ClipListener::AnimationDone); });

TEST(Animator, BoolParameterStartsAClipThatPlaysOverItsLengthAndTellsItsStates) {
  Engine engine;
  Node* gear = engine.createNode("Gear");
  Node* leg = gear->createChild("Leg");
  std::vector<std::string> log;
  auto* anim = gear->addComponent<Animator>();
  // fromJson returns the error text, which is empty on success.
  ASSERT_EQ(AnimatorController::fromJson(anim->controller, Json::parse(kGear)), "");
  auto* onLowering = gear->addComponent<StateLog>();
  onLowering->state = "Lowering";
  onLowering->log = &log;
  auto* listener = gear->addComponent<ClipListener>();
  engine.stepFixed(1);
  EXPECT_EQ(anim->currentState(), "Up");

  anim->setBool("Deploying", true);
  anim->setBool("Down", true);
  engine.frame(0.1f);
  EXPECT_EQ(anim->currentState(), "Lowering");
  EXPECT_EQ(log, std::vector<std::string>{"enter Lowering"});
  // The frame that enters a state does not advance its clip: after 0.1 s the leg is still at the
  // first key.
  EXPECT_NEAR(leg->localEulerAngles().x, 90.0f, 1e-3f);
  engine.runFor(1.0, 0.1f);
  EXPECT_NEAR(leg->localEulerAngles().x, 45.0f, 0.5f);  // half way through the clip
  EXPECT_EQ(listener->done, 0);
  // Brings the clip past its length of 2 s, which fires the event at its end and meets the exit
  // time.
  engine.runFor(1.05, 0.1f);
  EXPECT_EQ(listener->done, 1);
  EXPECT_EQ(anim->currentState(), "Lowered");
  EXPECT_NEAR(leg->localEulerAngles().x, 0.0f, 1e-3f);
  // The behaviour is bound to Lowering alone, so entering Lowered adds no line.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Lowering", "exit Lowering"}));

  // Paused: a game-time animator stands still.
  anim->setBool("Deploying", false);
  // With both parameters false the transition from Any applies, and Lowered goes back to Up.
  anim->setBool("Down", false);
  engine.time().timeScale = 0;
  engine.frame(0.1f);
  EXPECT_EQ(anim->currentState(), "Up");  // transitions still run; only the clip time stops
  anim->setBool("Deploying", true);
  engine.frame(0.1f);
  engine.runFor(1.0, 0.1f);
  // Lowering was entered while paused, and a further second of unscaled time must add nothing to
  // its clip time.
  EXPECT_NEAR(anim->stateTime(), 0.0f, 1e-6f);
}

TEST(Animator, BadControllersAreRejectedWithThePlace) {
  // Each bad controller is paired with text its error must contain. The match is on a substring,
  // so a fragment may leave out the start of the path, as the one for "length" does. List
  // positions count from zero: the second "A" is states[1].
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": []})", "states: expected a non-empty list"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: state \"A\" appears twice"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "transitions[0].to: no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": {"X": true}}]})",
       "transitions[0].conditions: no parameter \"X\""},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
       "states[0].clip.tracks[0].property: unknown \"colour\""},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "defaultState: no state \"Z\""},
      // Numbers a float cannot hold are refused, not made infinite.
      {R"({"states": [{"name": "A", "speed": 1e39}]})", "states[0].speed: expected a number"},
      {R"({"states": [{"name": "A", "clip": {"length": 1e39}}]})", "length: expected a number >= 0"},
  };
  for (auto& [json, fragment] : cases) {
    AnimatorController c;
    const std::string err = AnimatorController::fromJson(c, Json::parse(json));
    EXPECT_NE(err.find(fragment), std::string::npos) << json << " -> " << err;
  }
}

TEST(Animator, UnknownParameterIsAnErrorLineNotACrash) {
  Engine engine;
  Node* n = engine.createNode("N");
  auto* anim = n->addComponent<Animator>();
  ASSERT_EQ(AnimatorController::fromJson(anim->controller, Json::parse(kGear)), "");
  engine.frame(0.1f);
  // The error lines are expected here, so they are kept off the test's output. The setting is
  // static and would outlast this test, which is why it is switched back on below.
  Log::setEchoToStderr(false);
  LogCapture logs;
  anim->setBool("Nope", true);
  EXPECT_FALSE(anim->getBool("Nope"));
  EXPECT_TRUE(logs.contains("no parameter \"Nope\""));
  EXPECT_FALSE(anim->play("Nowhere"));
  Log::setEchoToStderr(true);
  // Neither the unknown parameter nor the failed play() may move the animator out of its state.
  EXPECT_EQ(anim->currentState(), "Up");
}
