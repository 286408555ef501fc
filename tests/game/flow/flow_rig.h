#pragma once
// A game run for the flow tests: a real engine with the content's scenes
// registered, the save stores in a temporary folder, and the widget driver
// that clicks through the real pointer routing.
#include "../SaveTestSupport.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiTestDriver.h"
#include "game/flow/GameManager.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace wh::test {

class FlowTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine_ = std::make_unique<Engine>();
    ASSERT_EQ(engine().scenes().registerFromList(ContentPaths::resolve("scenes/scenes.json")), "");
    ui_ = std::make_unique<UiTestDriver>(engine());
  }
  void TearDown() override {
    ui_.reset();
    engine_.reset();
    GameManager::CurrentPlane(0);
    GameManager::CurrentMission(0);
    SaveTest::TearDown();
  }

  /// A fresh engine (the run's class-wide game-manager state stays, as it would).
  void restartEngine() {
    ui_.reset();
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    ASSERT_EQ(engine().scenes().registerFromList(ContentPaths::resolve("scenes/scenes.json")), "");
    ui_ = std::make_unique<UiTestDriver>(engine());
  }

  Engine& engine() { return *engine_; }
  UiTestDriver& ui() { return *ui_; }
  std::string scene() { return engine().activeScene().name(); }

  /// Frames until `done()`; false after `seconds` of frames and of the wall
  /// clock (scene files are read on a worker thread, which a busy machine may
  /// keep waiting longer than the frames take). `eachFrame` runs after each frame.
  bool runUntil(const std::function<bool()>& done, double seconds = 10, const std::function<void()>& eachFrame = {}) {
    const auto began = std::chrono::steady_clock::now();
    const auto wallClock = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    const int frameBudget = static_cast<int>(seconds * 60);
    for (int i = 0; !done() && (i < frameBudget || wallClock() < seconds); ++i) {
      if (i >= frameBudget) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ui().frame();
      if (eachFrame) eachFrame();
    }
    return done();
  }
  bool runUntilScene(const std::string& name, double seconds = 10) {
    return runUntil([&] { return scene() == name; }, seconds);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ui().frame();
  }
  /// Escape pressed in one frame and released in the next, as the window client feeds it.
  void tapEscape() {
    engine().input().setKey("escape", true);
    ui().frame();
    engine().input().setKey("escape", false);
    ui().frame();
  }
  /// From the start-up scene to the menu, as a run begins.
  void startRun() {
    ASSERT_TRUE(engine().scenes().loadScene(engine().scenes().startSceneIndex()));
    ASSERT_EQ(scene(), "Startup");
    ASSERT_TRUE(runUntilScene("Menu", 5));
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiTestDriver> ui_;
};

}  // namespace wh::test
