#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/TimeSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wh;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  std::string label = "r";
  void awake() override { g_calls.push_back(label + ".awake"); }
  void onEnable() override { g_calls.push_back(label + ".onEnable"); }
  void start() override { g_calls.push_back(label + ".start"); }
  void update() override { g_calls.push_back(label + ".update"); }
  void fixedUpdate() override { g_calls.push_back(label + ".fixedUpdate"); }
  void lateUpdate() override { g_calls.push_back(label + ".lateUpdate"); }
  void onDisable() override { g_calls.push_back(label + ".onDisable"); }
  void onDestroy() override { g_calls.push_back(label + ".onDestroy"); }
};

class Ticker : public Component {
 public:
  int ticks = 0;
  int realTicks = 0;
  int invoked = 0;
  static Routine gameTime(Ticker* self) {
    for (;;) {
      co_await waitSeconds(0.1f);
      ++self->ticks;
    }
  }
  static Routine realTime(Ticker* self) {
    for (;;) {
      co_await waitRealSeconds(0.1f);
      ++self->realTicks;
    }
  }
};
/// Raises an event that others listen to, as a mission does for the radar.
class Speaker : public Component {
 public:
  Event<> said;
};
/// Listens to a speaker on another root and stops listening when disabled.
class Listener : public Component {
 public:
  Speaker* speaker = nullptr;
  Event<>::Id id = 0;
  void start() override { id = speaker->said.add([] {}); }
  void onDisable() override {
    if (id) speaker->said.remove(id);
    id = 0;
  }
};
/// Takes its root across scene changes as soon as it wakes, as the game's managers do.
class Survivor : public Component {
 public:
  void awake() override { node()->dontDestroyOnLoad(); }
};
}  // namespace

TEST(Lifecycle, CallPointsRunInOrder) {
  Engine engine;
  g_calls.clear();
  Node* n = engine.createNode("A");
  n->addComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.onEnable"}));
  g_calls.clear();
  engine.frame(0.02f);  // one fixed step of 0.02 s
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
  g_calls.clear();
  n->setActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.onDisable"}));
  g_calls.clear();
  engine.frame(0.02f);
  EXPECT_TRUE(g_calls.empty());
  n->setActive(true);
  Node::destroy(n);
  engine.frame(0.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.onEnable", "r.update", "r.lateUpdate", "r.onDisable", "r.onDestroy"}));
  EXPECT_EQ(engine.find("A"), nullptr);
}

TEST(Lifecycle, ARootThatMovesToThePersistentSceneWhileWakingSkipsNoOtherRoot) {
  Engine engine;
  g_calls.clear();
  engine.scenes().registerScene("Two roots", [](Scene& s) {
    s.createRoot("Manager")->addComponent<Survivor>();
    s.createRoot("Canvas")->addComponent<Recorder>()->label = "canvas";
    s.createRoot("World")->addComponent<Recorder>()->label = "world";
  });
  ASSERT_TRUE(engine.scenes().loadScene("Two roots"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"canvas.awake", "canvas.onEnable", "world.awake", "world.onEnable"}));
  EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
  EXPECT_EQ(engine.activeScene().roots().size(), 2u);
}

// Whatever order the roots go in, none is freed while another may still be
// told it is disabled (the address sanitizer sees a use after free otherwise).
TEST(Lifecycle, ASceneChangeAndTheEngineEndTellEveryComponentBeforeFreeingAny) {
  for (bool speakerFirst : {true, false}) {
    Engine engine;
    engine.scenes().registerScene("Talk", [speakerFirst](Scene& s) {
      Node* a = s.createRoot(speakerFirst ? "Speaker" : "Listener");
      Node* b = s.createRoot(speakerFirst ? "Listener" : "Speaker");
      Node* speakerNode = speakerFirst ? a : b;
      Node* listenerNode = speakerFirst ? b : a;
      auto* speaker = speakerNode->addComponent<Speaker>();
      listenerNode->addComponent<Listener>()->speaker = speaker;
    });
    engine.scenes().registerScene("Empty", [](Scene&) {});
    ASSERT_TRUE(engine.scenes().loadScene("Talk"));
    engine.frame(0.02f);
    ASSERT_TRUE(engine.scenes().loadScene("Empty"));
    ASSERT_TRUE(engine.scenes().loadScene("Talk"));
    engine.frame(0.02f);
  }  // the engine's end frees the second "Talk"
}

TEST(Lifecycle, InactiveNodeWakesOnFirstActivation) {
  Engine engine;
  g_calls.clear();
  Node* parent = engine.createNode("P");
  parent->setActive(false);
  Node* child = parent->createChild("C");
  child->addComponent<Recorder>()->label = "c";
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable"}));
}

TEST(Lifecycle, FixedStepsFollowGameTime) {
  Engine engine;
  g_calls.clear();
  engine.createNode("A")->addComponent<Recorder>();
  engine.frame(0.1f);  // 5 fixed steps of 0.02 s
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.fixedUpdate"), 5);
  g_calls.clear();
  engine.time().timeScale = 0;
  engine.frame(0.1f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.fixedUpdate"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.update"), 1);
}

namespace {
// Systems that record their steps; the first one asks for the second (and
// that one for a third) from inside its own step, as a collision callback may.
struct LateThird : EngineSystem {
  explicit LateThird(Engine&) {}
  int steps = 0;
  void physicsStep(float) override { ++steps; }
};
struct LateSecond : EngineSystem {
  explicit LateSecond(Engine& e) : engine(e) {}
  Engine& engine;
  int steps = 0, frames = 0;
  void physicsStep(float) override { ++steps; }
  void afterFrame() override {
    ++frames;
    engine.system<LateThird>();
  }
  int order() const override { return -1; }  // sorted in ahead of the one that made it
};
struct FirstSystem : EngineSystem {
  explicit FirstSystem(Engine& e) : engine(e) {}
  Engine& engine;
  int steps = 0;
  void physicsStep(float) override {
    ++steps;
    engine.system<LateSecond>();
  }
};
}  // namespace

TEST(Lifecycle, ASystemMadeDuringTheSystemsStepsJoinsFromTheNextStep) {
  Engine engine;
  auto& first = engine.system<FirstSystem>();
  engine.stepFixed(1);
  auto& second = engine.system<LateSecond>();
  EXPECT_EQ(first.steps, 1);
  EXPECT_EQ(second.steps, 0) << "made inside the walk, it waits for the next";
  EXPECT_EQ(second.frames, 1) << "it joins once the steps are done, for the frame's end";
  engine.stepFixed(2);
  EXPECT_EQ(first.steps, 3) << "no system steps twice in one step";
  EXPECT_EQ(second.steps, 2);
  EXPECT_EQ(engine.system<LateThird>().steps, 2);
}

TEST(Routines, TimeScaleZeroStopsGameTimeButNotRealTime) {
  Engine engine;
  auto* t = engine.createNode("T")->addComponent<Ticker>();
  t->startRoutine(Ticker::gameTime(t));
  t->startRoutine(Ticker::realTime(t));
  engine.runFor(1.0, 0.05f);
  EXPECT_NEAR(t->ticks, 10, 1);
  EXPECT_NEAR(t->realTicks, 10, 1);
  engine.time().timeScale = 0;
  int before = t->ticks;
  engine.runFor(1.0, 0.05f);
  EXPECT_EQ(t->ticks, before);
  EXPECT_NEAR(t->realTicks, 20, 1);
}

TEST(Routines, DeactivationStopsRoutinesAndDelayedCalls) {
  Engine engine;
  Node* n = engine.createNode("T");
  auto* t = n->addComponent<Ticker>();
  t->startRoutine(Ticker::gameTime(t));
  t->invokeRepeating("count", 0.1f, 0.1f, [t] { ++t->invoked; });
  engine.runFor(0.5, 0.05f);
  EXPECT_GT(t->ticks, 0);
  EXPECT_GT(t->invoked, 0);
  EXPECT_TRUE(t->isInvoking("count"));
  n->setActive(false);
  int ticks = t->ticks, invoked = t->invoked;
  n->setActive(true);
  engine.runFor(0.5, 0.05f);
  EXPECT_EQ(t->ticks, ticks);
  EXPECT_EQ(t->invoked, invoked);
  EXPECT_FALSE(t->isInvoking("count"));
}

TEST(Routines, NestedRoutineAndWaitUntil) {
  Engine engine;
  auto* t = engine.createNode("T")->addComponent<Ticker>();
  std::vector<std::string> trace;
  bool gate = false;
  auto inner = [&]() -> Routine {
    trace.push_back("inner begin");
    co_await waitSeconds(0.2f);
    trace.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    trace.push_back("outer begin");
    co_await inner();
    trace.push_back("after inner");
    co_await waitUntil([&] { return gate; });
    trace.push_back("after gate");
  };
  t->startRoutine(outer());
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begin", "inner begin"}));
  engine.runFor(0.5, 0.05f);
  EXPECT_EQ(trace.back(), "after inner");
  gate = true;
  engine.frame(0.05f);
  EXPECT_EQ(trace.back(), "after gate");
}

TEST(Routines, DelayedCallOnRealTimeRunsWhilePaused) {
  Engine engine;
  auto* t = engine.createNode("T")->addComponent<Ticker>();
  engine.time().timeScale = 0;
  t->invoke("a", 0.3f, [t] { ++t->invoked; }, /*realTime=*/true);
  t->invoke("b", 0.3f, [t] { t->invoked += 10; });
  engine.runFor(0.5, 0.05f);
  EXPECT_EQ(t->invoked, 1);
}

TEST(Lookups, FindByNameTagAndType) {
  Engine engine;
  Node* a = engine.createNode("A");
  Node* b = a->createChild("B");
  b->setTag("Player");
  b->addComponent<Recorder>();
  Node* c = a->createChild("C");
  c->addComponent<Recorder>();
  c->setActive(false);
  EXPECT_EQ(engine.find("B"), b);
  EXPECT_EQ(engine.find("C"), nullptr);  // inactive
  EXPECT_EQ(engine.find("A/B"), b);
  EXPECT_EQ(a->find("B"), b);
  EXPECT_EQ(b->find("../C"), c);
  EXPECT_EQ(engine.findWithTag("Player"), b);
  EXPECT_EQ(engine.findObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(engine.findObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(b->getComponentInParent<Recorder>(), b->getComponent<Recorder>());
  EXPECT_EQ(a->getComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(Transforms, WorldAndLocalStayConsistent) {
  Engine engine;
  Node* a = engine.createNode("A");
  a->setPosition({10, 0, 0});
  a->setEulerAngles({0, 90, 0});
  a->setLocalScale({2, 2, 2});
  Node* b = a->createChild("B");
  b->setLocalPosition({0, 0, 1});
  // Local +Z of A points to world +X; scale 2 doubles the offset.
  EXPECT_NEAR(b->position().x, 12, 1e-4f);
  EXPECT_NEAR(a->inverseTransformPoint(b->position()).z, 1, 1e-4f);
  b->setParent(nullptr, true);
  EXPECT_NEAR(b->position().x, 12, 1e-4f);
  auto v = b->transformVersion();
  b->setPosition({0, 0, 0});
  EXPECT_GT(b->transformVersion(), v);
}

TEST(TimeSettingsComponent, SetsTheFixedStepWhenTheSceneWakes) {
  Engine engine;
  auto* ts = engine.createNode("Time")->addComponent<TimeSettings>();
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);  // fields are set after awake in code…
  ts->fixedDeltaTime = 0.01f;
  ts->awake();  // …scene files set them before
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.01f);
  g_calls.clear();
  engine.createNode("A")->addComponent<Recorder>();
  engine.frame(0.1f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.fixedUpdate"), 10);
  LogCapture log;
  Log::setEchoToStderr(false);
  ts->fixedDeltaTime = 0;
  ts->awake();
  Log::setEchoToStderr(true);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.01f);
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}
