// SDL events into the engine's Input: key names, smoothed axes, the mouse as
// finger 0 and the keypad's gravity vector. The events are made here, as SDL
// would deliver them; no window is needed.
#if WINDHOP_HAS_CLIENT
#include "engine/platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

SDL_Event key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  return e;
}

SDL_Event mouseButton(int x, int y, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMove(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override { sdl.setWindowSize(800, 600); }
  // One frame with these events.
  void frame(std::initializer_list<SDL_Event> events, float dt = 0.02f) {
    input.beginFrame();
    for (const SDL_Event& e : events) sdl.handleEvent(e, input);
    sdl.finishFrame(input, dt);
  }
  SdlInput sdl;
  Input input;
};

TEST_F(SdlInputTest, EveryKeyTheGameNamesHasAnSdlKey) {
  int named = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const char* n = SdlInput::keyName(static_cast<SDL_Scancode>(sc));
    if (!n) continue;
    ++named;
    EXPECT_GE(Input::keyCode(n), 0) << "SDL key " << sc << " maps to unknown name " << n;
  }
  EXPECT_GT(named, 90);
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_LSHIFT), "left shift");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_LCTRL), "left ctrl");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_KP_PLUS), "[+]");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_KP_MINUS), "[-]");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_F4), "f4");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_0), "0");
  EXPECT_STREQ(SdlInput::keyName(SDL_SCANCODE_KP_0), "[0]");
}

TEST_F(SdlInputTest, KeysAreHeldPressedAndReleased) {
  frame({key(SDL_SCANCODE_SPACE, true)});
  EXPECT_TRUE(input.getKeyDown("space"));
  EXPECT_TRUE(input.getKey("space"));
  frame({});
  EXPECT_FALSE(input.getKeyDown("space"));
  EXPECT_TRUE(input.getKey("space"));
  SDL_Event repeat = key(SDL_SCANCODE_SPACE, true);
  repeat.key.repeat = 1;
  frame({repeat});
  EXPECT_FALSE(input.getKeyDown("space")) << "auto-repeat is not a new press";
  frame({key(SDL_SCANCODE_SPACE, false)});
  EXPECT_TRUE(input.getKeyUp("space"));
  EXPECT_FALSE(input.getKey("space"));
}

TEST_F(SdlInputTest, EscapeAndClosingTheWindowQuit) {
  frame({key(SDL_SCANCODE_ESCAPE, true)});
  EXPECT_TRUE(input.getKeyDown("escape"));
  EXPECT_TRUE(sdl.quitRequested());

  SdlInput keepGoing;
  keepGoing.quitOnEscape = false;
  keepGoing.handleEvent(key(SDL_SCANCODE_ESCAPE, true), input);
  EXPECT_FALSE(keepGoing.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  keepGoing.handleEvent(quit, input);
  EXPECT_TRUE(keepGoing.quitRequested());
}

TEST_F(SdlInputTest, LosingTheFocusReleasesEverythingAndIsSeenForOneFrame) {
  SDL_Event lost{}, gained{};
  lost.type = gained.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  frame({key(SDL_SCANCODE_W, true)});
  frame({lost});
  EXPECT_FALSE(input.getKey("w"));
  EXPECT_FALSE(input.hasFocus());
  EXPECT_TRUE(input.focusLost());
  frame({});
  EXPECT_FALSE(input.focusLost()) << "only in the frame it happened";
  frame({gained});
  EXPECT_TRUE(input.hasFocus());
  EXPECT_FALSE(input.focusLost());
}

TEST_F(SdlInputTest, ArrowAxesMoveSmoothlyAndSnapWhenReversed) {
  frame({key(SDL_SCANCODE_RIGHT, true)}, 0.1f);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5f);
  for (int i = 0; i < 5; ++i) frame({}, 0.1f);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
  // Reversing goes through 0 at once, then builds up the other way.
  frame({key(SDL_SCANCODE_RIGHT, false), key(SDL_SCANCODE_LEFT, true)}, 0.1f);
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5f);
  frame({key(SDL_SCANCODE_LEFT, false)}, 0.05f);
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.15f, 1e-5f);
  frame({}, 0.1f);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
  frame({key(SDL_SCANCODE_DOWN, true)}, 1.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -1.0f);
  EXPECT_TRUE(input.hasAxis("Mouse X"));
}

TEST_F(SdlInputTest, MouseIsFingerZeroWithTheOriginBottomLeft) {
  frame({mouseButton(100, 500, true)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].position, Vec2(100, 100));
  EXPECT_TRUE(input.getMouseButtonDown(0));

  frame({mouseMove(130, 480, 30, -20)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].deltaPosition, Vec2(30, 20));
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f);  // 30 px × 0.1, clamped to −1..1

  frame({});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  frame({mouseButton(130, 480, false)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.getMouseButtonUp(0));
  frame({});
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, RealTouchesWinOverTheMouse) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 77;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.25f;
  SDL_Event emulated = mouseButton(400, 150, true);
  emulated.button.which = SDL_TOUCH_MOUSEID;
  frame({down, emulated});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[0].position, Vec2(400, 450));
  EXPECT_FALSE(input.getMouseButton(0)) << "SDL's mouse copy of a touch is not a second pointer";
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  frame({up});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  frame({});
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, KeypadTiltsTheGravityVector) {
  frame({});
  EXPECT_EQ(input.acceleration(), Vec3(0, 0, -1));
  EXPECT_FALSE(input.hasGravitySensor());
  frame({key(SDL_SCANCODE_KP_6, true)}, 1.0f);
  Vec3 g = input.acceleration();
  EXPECT_NEAR(g.x, 0.6f, 1e-5f);
  EXPECT_NEAR(glm::length(g), 1.0f, 1e-5f);
  frame({key(SDL_SCANCODE_KP_6, false)}, 1.0f);
  EXPECT_NEAR(input.acceleration().x, 0.6f, 1e-5f) << "the tilt holds when the key is let go";
  frame({key(SDL_SCANCODE_KP_5, true)});
  EXPECT_EQ(input.acceleration(), Vec3(0, 0, -1));
}

}  // namespace
#endif
