// The hangar list that `windhop --plane` checks against: read from the scene
// file's PlaneSelector, so adding an aircraft to the Game scene is all it takes.
#include "game/menus/PlaneSelector.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wh {
namespace {

// Read from the source tree's content directory, so the test sees the scene as it is checked in.
const std::string kGame = std::string(WINDHOP_SOURCE_CONTENT_DIR) + "/scenes/Game.json";

TEST(HangarList, TheGameSceneListsTheHangarsAircraftByIndex) {
  std::string error;
  const std::vector<std::string> hangar = PlaneSelector::readHangar(kGame, error);
  EXPECT_EQ(error, "");
  // The order counts as much as the names, because an aircraft is known by its index: Trainer is 0
  // and Helicopter is 4.
  EXPECT_EQ(hangar, (std::vector<std::string>{"Trainer", "Aerobatic", "Bush plane", "Water bomber", "Helicopter"}));
}

TEST(HangarList, AFileWithoutAUsableListIsNamedWithThePlace) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("windhop-hangar-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const struct {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* error;
  } cases[] = {
      {"missing file", nullptr, "cannot open file"},
      {"broken JSON", "{\"nodes\": [", "hangar.json:"},
      {"no selector", R"({"nodes": [{"name": "World", "children": [{"name": "Sun"}]}]})",
       "no node carries a PlaneSelector"},
      {"not a list", R"({"nodes": [{"name": "Airplanes", "components": [{"type": "PlaneSelector", "_planes": 3}]}]})",
       "node \"Airplanes\", PlaneSelector._planes: expected a list of node names"},
      {"not a name",
       R"({"nodes": [{"name": "A", "children": [{"name": "Airplanes",
            "components": [{"type": "PlaneSelector", "_planes": ["Trainer", 7]}]}]}]})",
       "node \"Airplanes\", PlaneSelector._planes[1]: expected a node name or null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (dir / "hangar.json").string();
    // Every case uses the same file name, so the previous file has to go; the missing-file case
    // relies on nothing being there.
    std::filesystem::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    // A new string for each case, so that text left from the case before cannot satisfy the
    // checks.
    std::string error;
    EXPECT_TRUE(PlaneSelector::readHangar(file, error).empty());
    EXPECT_NE(error.find(file), std::string::npos) << error;
    // The place is counted from 0: in ["Trainer", 7] the bad entry is _planes[1].
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wh
