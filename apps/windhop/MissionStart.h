#pragma once
// --mission N and --missions FILE: a run that starts at a mission, through the
// game manager as the menu would, and a file of extra missions added to the
// Game scene each time it loads (the fixture missions of the mission bot).
#include <string>

namespace wh {

class SceneManager;

/// Empty when `mission` is a mission number (0 free flight, 1..50); else why not.
std::string checkMission(int mission);
/// Empty when `file` loads as a scene file of missions; else the error naming the file and the place.
std::string checkMissionsFile(const std::string& file);
/// When the menu first loads, the run goes on to mission `mission` (-1: not
/// asked for); every Game scene the run loads gets the nodes of `missionsFile`
/// (empty: none).
void startAtMission(SceneManager& scenes, int mission, const std::string& missionsFile);

}  // namespace wh
