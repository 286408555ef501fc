#pragma once
// One mission of the Game scene: a node with this component and its
// conditions. Conditions announce map marks through AddLandMark and
// RemoveLandMark; the radar subscribes to OnAddLandMark and OnRemoveLandMark
// (the sender is the mission).
//
// Switching the node on wires the node's WIN and LOSE conditions, and before
// its first frame the mission places the player aircraft at `_spawnPoint`; the first of them that becomes met ends
// the mission (EndMission): the game pauses, the stars and prizes are paid,
// the win or lose screen is shown, OnMissionEnded is raised once, and the node
// switches itself off, which unwires the conditions.
//
// Prizes of a win (gold): _objective1Prize, plus _objective3Prize only when
// star 2 (no restart) is earned in this very run; every win pays again, also
// of a mission won before. The amount the win screen counts up to is the sum
// of the prizes of every star of the mission now unlocked (the hidden star's
// included, though it was paid when it was found).
//
// The Game scene holds several aircraft and shows one (PlaneSelector): when
// `_player` is not set or not shown, the shown aircraft (the active node
// tagged "Player") is the player. Screens not set are looked up by node name
// ("Mission won", "Mission lost").
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "missions/core/MissionType.h"

#include <optional>
#include <string>
#include <vector>

namespace wh {

class Node;
class MissionCondition;
class MissionInfoScreen;

class Mission : public Component {
 public:
  static constexpr const char* kWinScreenName = "Mission won";
  static constexpr const char* kLoseScreenName = "Mission lost";

  Node* _player = nullptr;      ///< the player aircraft's node
  Node* _spawnPoint = nullptr;  ///< position and rotation the aircraft takes at start
  MissionInfoScreen* _winScreen = nullptr;
  MissionInfoScreen* _loseScreen = nullptr;

  Event<Mission*, const LandmarkMessageEvent&> OnAddLandMark;
  Event<Mission*, const LandmarkMessageEvent&> OnRemoveLandMark;
  /// Raised once, when the mission ends: true when won.
  Event<Mission*, bool> OnMissionEnded;

  void AddLandMark(const std::string& id, const Vec3& position, MissionType type);
  void RemoveLandMark(const std::string& id);

  /// Condition handlers: they end the mission as won or lost whatever the value.
  void Win(bool);
  void Lose(bool);
  void EndMission(bool win);

  /// Empty while the mission runs (or never ran); then true when won.
  std::optional<bool> Outcome() const { return outcome_; }
  /// The player node of this run (`_player`, or the shown aircraft).
  Node* Player() const { return player_; }
  /// Gold the win screen was asked to count up to (0 before a win).
  int ShownAmount() const { return shownAmount_; }

  void onEnable() override;
  void start() override;
  void onDisable() override;

 private:
  void findPlayer();
  void wire();
  void unwire();
  void spawn();
  void payWin(MissionInfoScreen* screen);
  MissionInfoScreen* screen(bool win) const;

  struct Wired {
    MissionCondition* condition;
    std::uint64_t handler;
  };
  std::vector<Wired> wired_;
  Node* player_ = nullptr;
  std::optional<bool> outcome_;
  int shownAmount_ = 0;
};

}  // namespace wh
