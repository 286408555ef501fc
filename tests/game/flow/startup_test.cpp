/*
 * Plays the start-up scene frame by frame, once through to the menu and once with a menu file
 * whose contents cannot be loaded. The first test reads the loader's counter, state and slider
 * between frames, so what it sees depends on how many frames have run. The second replaces the
 * engine and UI driver of the fixture, because it needs its own scene registrations. The last part
 * needs no engine: a small struct records its callbacks to show in which order a StateMachine
 * calls its handlers.
 */
#include "flow_rig.h"

#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "game/flow/Initialization.h"

#include <fstream>
#include <vector>

namespace wh::test {
namespace {

// The start-up scene's own clock: a 2 s logo, 60 frames per second.
TEST_F(FlowTest, TheSliderFillsOverTheLogoAndTheLoadBeginsTheFirstFrameAfterIt) {
  ASSERT_TRUE(engine().scenes().loadScene("Startup"));
  auto* init = engine().findObjectOfType<Initialization>();
  ASSERT_NE(init, nullptr);
  ASSERT_EQ(init->logoTime, 2.0f);
  ASSERT_NE(init->slider, nullptr);
  std::vector<float> values;
  // Added before any frame is run here, so the list also covers the logo's own fill.
  init->slider->valueChanged.add([&](float v) { values.push_back(v); });

  frames(60);  // 1 s
  EXPECT_NEAR(init->loadCounter, 1.0f, 1e-4f);
  // Half of the 2 s logo has passed and the logo fills the slider to 0.6, so 0.6 * 0.5 = 0.3.
  EXPECT_NEAR(init->slider->value, 0.3f, 1e-4f);

  // Loops on the counter instead of a fixed 120 frames, since summed float steps may land just
  // under or over 2 s. The null check comes before each frame, so the frame that takes the counter
  // past the logo time must itself begin the load.
  while (init->loadCounter <= init->logoTime) {
    EXPECT_EQ(init->async, nullptr) << "loading before the logo time is over, at " << init->loadCounter << " s";
    ui().frame();
  }
  EXPECT_NE(init->async, nullptr) << "the load begins in the first frame after the logo time";
  EXPECT_EQ(init->state.currentState, Initialization::State::LoadScene);

  ASSERT_TRUE(runUntilScene("Menu", 5));
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 1.0f) << "the slider is full at the hand-over";
  for (float v : values) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  // Between the logo's 0.6 and the hand-over the load's progress moves it, never past 0.94.
  auto loading = std::find(values.begin(), values.end(), 0.6f);
  // The search compares exactly: the logo's fill has to report 0.6f itself, not a value near it.
  ASSERT_NE(loading, values.end());
  // The last value is left out because it is the 1 of the hand-over.
  for (auto it = loading; it + 1 < values.end(); ++it) EXPECT_LE(*it, 0.6f + 0.85f * 0.4f + 1e-5f);
}

TEST_F(FlowTest, AMenuFileThatDoesNotLoadIsNamedAndTheStartUpSceneStays) {
  const auto broken = root_ / "Menu.json";
  {
    std::ofstream out(broken);
    // The JSON is well formed; the fault is the component type, so the error has to name that
    // word.
    out << "{ \"nodes\": [ { \"name\": \"Canvas\", \"components\": [ { \"type\": \"Cnavas\" } ] } ] }\n";
  }
  // The driver was built on the old engine, so it goes before that engine is replaced.
  ui_.reset();
  engine_ = std::make_unique<Engine>();
  ui_ = std::make_unique<UiTestDriver>(engine());
  engine().scenes().registerScene("Startup", ContentPaths::resolve("scenes/Startup.json"));
  engine().scenes().registerScene("Menu", broken.string());
  QuietLog quiet;
  // Scene 0 is the one registered first, so the order of the two registrations matters.
  ASSERT_TRUE(engine().scenes().loadScene(0));
  EXPECT_TRUE(runUntil([&] { return quiet.capture.contains("Initialization:"); }));
  // Another second of frames gives a repeated attempt time to log again; the count at the end
  // allows one report.
  frames(60);
  EXPECT_EQ(scene(), "Startup");
  const auto errors = quiet.capture.texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("Initialization: the game cannot start: " + broken.string()), std::string::npos)
      << errors.back();
  EXPECT_NE(errors.back().find("Cnavas"), std::string::npos) << errors.back();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.starts_with("Initialization:"); }),
            1);
}

enum class Light { Red, Green, Yellow, Count_ };

struct TrafficLight {
  std::vector<std::string> calls;
  StateMachine<Light, TrafficLight> machine{this};
  TrafficLight() {
    machine.bind(Light::Red, &TrafficLight::Begin_Red, &TrafficLight::Update_Red, &TrafficLight::End_Red);
    // Green has no Update or End, so leaving it must pass over the null handlers.
    machine.bind(Light::Green, &TrafficLight::Begin_Green, nullptr, nullptr);
  }
  void Begin_Red() { calls.push_back("Begin_Red"); }
  void Update_Red() { calls.push_back("Update_Red"); }
  void End_Red() { calls.push_back("End_Red"); }
  void Begin_Green() { calls.push_back("Begin_Green"); }
};

TEST(StateMachine, TheFirstStateRunsWithoutAnEndAndARequestForTheStateJustEnteredIsIgnored) {
  TrafficLight light;
  light.machine.Update();
  EXPECT_TRUE(light.calls.empty()) << "no state before the first SetState";

  light.machine.SetState(Light::Red, true);  // already the current value, yet the first call goes through
  // No machine.Update() ran after SetState, so SetState, called with true, ran Update_Red itself.
  EXPECT_EQ(light.calls, (std::vector<std::string>{"Begin_Red", "Update_Red"}));
  light.machine.SetState(Light::Red);
  light.machine.SetState(Light::Green);
  light.machine.SetState(Light::Green);
  light.machine.SetState(Light::Yellow);  // no handlers: the slot is empty
  EXPECT_EQ(light.calls, (std::vector<std::string>{"Begin_Red", "Update_Red", "End_Red", "Begin_Green"}));
  // Yellow records no call, but it is still entered: the state fields move on from Green.
  EXPECT_EQ(light.machine.oldState, Light::Green);
  EXPECT_EQ(light.machine.currentState, Light::Yellow);
  EXPECT_EQ(light.machine.newState, Light::Yellow);
}

}  // namespace
}  // namespace wh::test
