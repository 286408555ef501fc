// The window client's frame loop (input, engine frame, scene drawing, the 2D
// layer, present) on SDL's offscreen driver: once the scene has been drawn a
// while (particle emitters full), a frame allocates nothing from the heap.
#if WINDHOP_HAS_CLIENT
#include "common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/gl/Client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace wh {
namespace {

TEST(ClientFrame, DemoSceneFramesAllocateNothingOnceSettled) {
  setenv("WINDHOP_NO_AUDIO", "1", 1);
  Engine engine;
  Client client;
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.offscreen = true;
  o.vsync = false;
  if (std::string err = client.open(engine, o); !err.empty())
    GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << err;
  SceneManager& scenes = engine.scenes();
  ASSERT_EQ(scenes.registerFromList(std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/scenes/scenes.json"), "");
  ASSERT_TRUE(scenes.loadScene("Demo"));
  // Long enough for the particle emitters to reach their steady count.
  for (int i = 0; i < 600; ++i) client.frame(1.0f / 60.0f);
  testing::ScopedAllocationCounter counter;
  for (int i = 0; i < 60; ++i) client.frame(1.0f / 60.0f);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh
#endif
