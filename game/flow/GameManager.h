#pragma once
// The game manager: the current mission and aircraft for the whole run, and
// the ways between the menu and the game. It sits on the game-manager node
// with GameProgress, Gold and MissionInfoManager; the first one that wakes
// keeps its node across scene changes, and every later copy (a "Menu" or
// "Game" scene loaded again) destroys its node before its state is touched.
//
// The menu writes CurrentMission, CurrentMissionInfo and CurrentPlane; the game
// scene reads them when it starts. Scene changes go through the loading screen
// and restore the time scale 1.
#include "engine/core/Component.h"

#include <cstdint>

namespace wh {

class Node;
class GameProgress;
class MissionInfo;
class MissionInfoManager;
class SceneManager;

class GameManager : public Component {
 public:
  static constexpr const char* _menuSceneName = "Menu";
  static constexpr const char* _gameSceneName = "Game";
  static constexpr const char* TUTORIAL_SAVE_KEY = "Tutorial";

  int _startingMission = 0;        ///< mission id the run starts with (0 = free flight)
  int _startingPlane = 0;          ///< aircraft index the run starts with
  Node* _loadingScreen = nullptr;  ///< kept for the scene files; the loading screen is a singleton

  // Class-wide state: one value for the run, whichever instance reads it.
  static int CurrentMission() { return _mission; }
  static void CurrentMission(int id) { _mission = id; }
  static int CurrentPlane() { return _plane; }
  static void CurrentPlane(int index) { _plane = index; }
  static bool DidRestart() { return _didRestart; }
  static void DidRestart(bool b) { _didRestart = b; }
  static MissionInfo* CurrentMissionInfo() { return _currentInfo; }
  static void CurrentMissionInfo(MissionInfo* info) { _currentInfo = info; }
  static std::int32_t Victories() { return _victories; }
  /// Also stored (and flushed) under "victories".
  static void Victories(std::int32_t v);
  static bool TutorialCompleted();
  /// Stored under "Tutorial" and flushed, so a crash right after the first
  /// flight does not show the tutorial again.
  static void TutorialCompleted(bool completed);

  /// The game manager that survives scene changes, null before one woke.
  static GameManager* Get() { return live_; }
  /// The run starts with aircraft `plane` (the command line's --plane): the
  /// starting plane of the first game manager is set before it wakes, so it
  /// becomes CurrentPlane whichever scene the run opens with.
  static void StartRunWithPlane(SceneManager& scenes, int plane);

  GameProgress* GetProgress() const;
  void PlayFreeFlight();
  void PlayMission();
  void RestartMission();
  /// The next entry of the mission table; the last mission of each group of
  /// ten, and free flight, go back to the hangar instead.
  void NextMission();
  void GoToHangar();
  /// Time scale 0: the simulation and game-time timers stop, the user
  /// interface and real-time timers go on.
  static void PauseGame();
  static void UnpauseGame();

  void awake() override;
  void onDestroy() override;

 private:
  void loadThroughLoadingScreen(const char* scene);
  MissionInfoManager* missions() const;

  static inline int _mission = 0;
  static inline int _plane = 0;
  static inline std::int32_t _victories = 0;
  static inline bool _didRestart = false;
  static inline MissionInfo* _currentInfo = nullptr;
  static inline GameManager* live_ = nullptr;
};

}  // namespace wh
