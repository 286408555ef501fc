// The Game scene's mission manager: it switches on the current mission's node
// and nothing else, and reads its mark icon table from the scene file.
#include "game/SaveTestSupport.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/menus/MissionManager.h"

#include <fstream>

namespace wh::test {
namespace {

// Each test loads a small scene file written on the spot into an engine of its own.
class MissionManagerTest : public SaveTest {
 protected:
  // The current mission is static and outlives the engine, so it is set back to 0 for the tests
  // that follow.
  void TearDown() override {
    GameManager::CurrentMission(0);
    SaveTest::TearDown();
  }
  std::string write(const std::string& text) {
    const auto file = dataDir_ / "missions.json";
    std::ofstream(file) << text;
    return file.string();
  }
  // A manager whose node holds missions 1 and 2 (both off), and mission 3 named in `_missions`.
  std::string scene(const std::string& meta) {
    // The extra text is spliced into the component right after `_missions`, so it must be empty or
    // begin with a comma. The first three entries of the list are null, which leaves missions 1
    // and 2 to be found under the root, while mission 3 is found through index 3.
    return write(R"({"nodes": [
      {"name": "Mission Manager", "tag": "MissionManager",
       "components": [{"type": "MissionManager", "_missionsRoot": "/Mission Manager", "_missions": [null, null, null, "/Third"])" +
                 meta + R"(}],
       "children": [{"name": "Mission 1", "active": false}, {"name": "Mission 2", "active": false}]},
      {"name": "Third", "active": false}]})");
  }
  Engine engine_;
};

TEST_F(MissionManagerTest, OnlyTheCurrentMissionsNodeIsSwitchedOn) {
  // Mission 0 has no node and that is no error; mission 9 has none either, but it was asked for,
  // so it logs one.
  const struct {
    int mission;
    bool one, two, three;
    bool error;
  } cases[] = {{0, false, false, false, false},
               {1, true, false, false, false},
               {2, false, true, false, false},
               {3, false, false, true, false},
               {9, false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission);
    // Set before the scene is loaded, so the manager finds the mission when it starts in the frame
    // below.
    GameManager::CurrentMission(c.mission);
    QuietLog log;
    // An empty string means that the load succeeded. Each case loads the scene anew, so a node
    // switched on by the case before is off again.
    ASSERT_EQ(engine_.scenes().loadSceneFile(scene(""), "Game"), "");
    engine_.frame(1.0f / 60.0f);
    EXPECT_EQ(engine_.activeScene().find("Mission Manager/Mission 1")->activeSelf(), c.one);
    EXPECT_EQ(engine_.activeScene().find("Mission Manager/Mission 2")->activeSelf(), c.two);
    EXPECT_EQ(engine_.activeScene().find("Third")->activeSelf(), c.three);
    EXPECT_EQ(log.errors(), c.error ? 1u : 0u);
  }
}

TEST_F(MissionManagerTest, TheIconTableIsOneEntryPerMarkTypeAndAFaultNamesTheEntry) {
  ASSERT_EQ(engine_.scenes().loadSceneFile(ContentPaths::resolve("missions/MissionManager.json"), "Game"), "");
  const MissionManager* manager = engine_.activeScene().find("Mission Manager")->getComponent<MissionManager>();
  // Runs over the real scene file's table, so a mark type added without an icon file fails here.
  for (int i = 0; i < kMissionTypeCount; ++i) {
    SCOPED_TRACE(i);
    const MissionMeta& m = manager->MetaOf(static_cast<MissionType>(i));
    EXPECT_TRUE(std::filesystem::exists(ContentPaths::resolve(m.Icon))) << m.Icon;
    EXPECT_GT(m.BG.w, 0.0f);
  }
  EXPECT_NE(manager->MetaOf(MissionType::CheckPoint).BG, manager->MetaOf(MissionType::Drop).BG);

  // Entries are counted from 0: [6] is the last of the seven and [1] the second. An empty object
  // is accepted as an entry, so each of the last two tables has one fault only.
  const struct {
    const char* meta;
    const char* error;
  } faults[] = {
      {R"(, "Meta": [])", "expected a list of 7 entries, one per mark type"},
      {R"(, "Meta": [{}, {}, {}, {}, {}, {}, {"Icon": 3}])", "/Meta (node \"Mission Manager\"): [6].Icon: expected string"},
      {R"(, "Meta": [{}, {"Colour": [1, 0, 0]}, {}, {}, {}, {}, {}])", "[1]: unknown key \"Colour\""},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.meta);
    QuietLog log;
    const std::string file = scene(f.meta);
    const std::string error = engine_.scenes().loadSceneFile(file, "Broken");
    // The fault is returned by the load itself, and it must name the file as well as the entry.
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(f.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wh::test
