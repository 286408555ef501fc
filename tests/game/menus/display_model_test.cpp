// The hangar's display model: what the aircraft prefab draws, followed into
// its included files, and nothing that flies or collides.
#include "game/SaveTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "game/menus/AircraftDisplayModel.h"

#include <fstream>

namespace wh::test {
namespace {

// Writes prefab files into the test's data directory and shows them on a stand in a bare engine,
// without loading a scene.
class DisplayModelTest : public SaveTest {
 protected:
  // The prefab path is set before the single frame runs, and the tests read the built model
  // straight after it. The stand is put at x = 5 so that a display placed at the world origin
  // would be noticed.
  Node* show(const std::string& prefab) {
    Node* n = engine_.createNode("Stand");
    n->setLocalPosition({5, 0, 0});
    n->addComponent<AircraftDisplayModel>()->aircraft = prefab;
    engine_.frame(1.0f / 60.0f);
    return n;
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // prefab is read.
  void write(const std::string& name, const std::string& text) { std::ofstream(dataDir_ / name) << text; }
  Engine engine_;
};

TEST_F(DisplayModelTest, ShowsThePrefabsMeshesWithTheirTransformsAndNothingThatFlies) {
  // The part's own name and position differ from those given where it is included: the display
  // must show "Tail" at z = -4, not "Part" at z = 9.
  write("part.json", R"({"nodes": [{"name": "Part", "position": [0, 0, 9],
      "components": [{"type": "MeshRenderer", "mesh": "box"}, {"type": "WheelCollider"}]}]})");
  write("plane.json", R"({"nodes": [{"name": "Plane", "position": [100, 50, 0],
      "components": [{"type": "Rigidbody", "mass": 900}, {"type": "BoxCollider"}],
      "children": [
        {"name": "Wing", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
        {"name": "Disc_enginehispeed_", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]},
        {"include": "part.json", "name": "Tail", "position": [0, 0, -4]}]}]})");
  Node* stand = show((dataDir_ / "plane.json").string());
  ASSERT_TRUE(stand->getComponent<AircraftDisplayModel>()->built());
  Node* plane = stand->find("Plane");
  ASSERT_NE(plane, nullptr);
  // The prefab root's own position (100, 50, 0) is dropped, otherwise the plane would stand at
  // (105, 50, 0). The children keep their local positions.
  EXPECT_EQ(plane->position(), Vec3(5, 0, 0)) << "the display stands where its stand stands";
  EXPECT_EQ(plane->getComponent<Rigidbody>(), nullptr);
  ASSERT_NE(plane->find("Wing"), nullptr);
  EXPECT_NE(plane->find("Wing")->getComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(plane->find("Wing")->localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(plane->find("Disc_enginehispeed_"), nullptr) << "a fast propeller's blur is left out";
  Node* tail = plane->find("Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->localPosition(), Vec3(0, 0, -4));
  EXPECT_NE(tail->getComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(tail->getComponent<WheelCollider>(), nullptr);
}

TEST_F(DisplayModelTest, APrefabThatCannotBeReadIsNamedAndShowsNothing) {
  write("broken.json", "{\"nodes\": [");
  // One file does not exist and the other stops in the middle of its JSON; both must end the same
  // way.
  for (const char* file : {"missing.json", "broken.json"}) {
    SCOPED_TRACE(file);
    // A new log for each file, so the count of one error below belongs to that file alone.
    QuietLog log;
    Node* stand = show((dataDir_ / file).string());
    EXPECT_FALSE(stand->getComponent<AircraftDisplayModel>()->built());
    EXPECT_EQ(stand->childCount(), 0);
    EXPECT_EQ(log.errors(), 1u);
    EXPECT_TRUE(log.capture.contains(file));
  }
}

}  // namespace
}  // namespace wh::test
