#pragma once
// The twenty achievements and their detection, on the node "AchievementManager"
// of the menu and the game scene. An achievement is earned here (state 1,
// stored) and claimed on its card in the menu (state 2); a claimed one is
// never set back.
//
// Rules by index (heights are the aircraft node's world y in metres, speeds
// the rigid body's in m/s):
//   0, 1   a mission is won
//   2      every mission of one aircraft (a block of ten) is won
//   3      all 30 stars of one aircraft's missions
//   4      all 50 missions are won
//   5      all 150 mission stars
//   6      an aircraft is bought; 7: after a purchase exactly 5 aircraft are unlocked
//   8      belly landing: above 100, gear raised, then at rest (≤ 0.1) with the gear up
//   9      full circuit: above 100, gear raised, lowered again, then at rest
//   10     a load is delivered (OnHitTarget)
//   11     a fire is put out (OnFireExtinguished)
//   12     speed ≥ reachSpeed (120); 13: height ≥ reachHeight (10000); 14: ≥ reachKarman (100000)
//   15     a mission is won without a restart
//   16     a load hits a target at least dropDistance (1000) from where it was dropped
//   17     sinking at diveSpeed (135) or faster
//   18     flying at reachLowHeight (5) or less above the ground, at 30 m/s or more
//   19     the aircraft flies into a crash trigger (OnDeath)
// Missions won and stars come from GameProgress (star 0 of a mission is its win).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "missions/achievements/AchievementNames.h"

namespace wh {

class GAircraft;
class GameProgress;
class Rigidbody;

class Achievements : public Component {
 public:
  static constexpr int kCount = 20;
  std::vector<AchievementNames> achievements;  ///< kCount entries, scene data
  Node* aircraft = nullptr;                    ///< the player aircraft ("Airplane", else the active "Player")
  GAircraft* _Aircraft = nullptr;
  Rigidbody* rb = nullptr;
  Node* cargo = nullptr;  ///< the load of cargo missions (a mission's load: see TrackCargo)
  Vec3 dropPos{0};        ///< world position of the load at the last drop
  GameProgress* gameProgress = nullptr;
  int levelAmount = 50;
  int starAmount = 150;
  bool isIngame = false;
  int score = 0;
  float reachSpeed = 120;        ///< m/s
  float reachHeight = 10000;     ///< m
  float reachLowHeight = 5;      ///< m above the ground
  float reachLowSpeed = 30;      ///< m/s; slower than this near the ground is no low pass
  float reachKarman = 100000;    ///< m
  float dropDistance = 1000;     ///< m
  float diveSpeed = 135;         ///< m/s, downwards
  std::vector<bool> proBools = {false, false, false};  ///< above 100 m, gear raised after, lowered after

  static constexpr int kMissionsPerPlane = 10;
  static constexpr float kCircuitHeight = 100;  ///< m
  static constexpr float kAtRest = 0.1f;        ///< m/s
  static constexpr float kSearchPeriod = 1.0f;  ///< s between looks for an aircraft switched on later

  /// Raised with the name when an achievement is earned / claimed (the analytics layer listens).
  static Event<const std::string&>& AchievementFinished();
  static Event<const std::string&>& AchievementClaimed();

  void start() override;
  void update() override;

  void OnLevelComplete();
  void OnHitTarget();
  void OnDeath();
  void OnDrop();
  /// The running mission's load, hung under the aircraft: it lives in the mission and may go
  /// before the achievements do, so it is read only while `load` lives.
  void TrackCargo(const Component& load);
  void OnBuyAircraft();
  /// A fire of a fire-fighting mission was put out.
  void OnFireExtinguished();
  /// The completion step: stores 1 unless already claimed, and reports it.
  void SetAchievementCompleted(int achievementnr);
  /// Earns entry i if it is not earned yet.
  void Earn(int i);

 private:
  Node* liveCargo() const;
  std::weak_ptr<const void> cargoAlive_;  ///< the tracked load's lifetime
  bool cargoTracked_ = false;
  bool earned(int i) const;
  void findAircraft();
  double nextSearch_ = 0;  ///< s of real time; the aircraft may be switched on after this starts
  void checkFlight();
  void checkProgress();
};

}  // namespace wh
