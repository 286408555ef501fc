// The Game world as the headless program runs it: once the start has
// settled, a frame (update, fixed steps, physics, UI routing) allocates
// nothing from the heap.
#include "common/AllocationCounter.h"
#include "player/player_rig.h"

#include <gtest/gtest.h>

namespace wh::testing_player {
namespace {

TEST(HeadlessFrame, GameWorldFramesAllocateNothingOnceSettled) {
  Engine engine;
  ASSERT_NE(openGameScene(engine), nullptr);
  engine.runFor(5.0, 1.0f / 60.0f);
  testing::ScopedAllocationCounter counter;
  engine.runFor(2.0, 1.0f / 60.0f);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace wh::testing_player
