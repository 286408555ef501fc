#pragma once
// The progress of the player: bought aircraft, the 153 mission stars (index
// missionID x 3 + starID, missions 0..50, stars 0..2) and two one-time flags.
// Loaded once per run from the save record store (unlocks, stars) and the
// key-value store (gold, flags); afterwards its arrays are the run's truth and
// every write goes through to both stores. Every change of `_gold` is saved.
//
// When a cloud answer brings in a newer "gold" record, the gold total is
// restored from it, so the next prize does not overwrite the cloud's gold.
//
// Scene fields: `_gold` (the Gold component), `_isPlaneUnlocked` (one entry
// per aircraft; its length is the number of aircraft). `_gold` must live as
// long as this component: both sit on the game-manager node.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace wh {

class Gold;

class GameProgress : public Component {
 public:
  static constexpr int _starsPerMission = 3;
  static constexpr int _missions = 51;

  Gold* _gold = nullptr;
  std::vector<bool> _isPlaneUnlocked;  ///< one per aircraft; aircraft 0 is always unlocked
  bool _initOK = false;
  std::vector<bool> _stars;  ///< _missions x _starsPerMission flags, filled by Init
  bool _socialMediaLike = false;
  bool _gameRated = false;

  void Init();
  bool IsPlaneUnlocked(int id);
  void UnlockPlane(int id);
  /// Pays `cost` gold for aircraft `id` and unlocks it, saved together: the
  /// key-value store takes the new gold and the unlock in one commit, then the
  /// save record file takes both in one write, so a crash leaves either the
  /// purchase whole or nothing. False, with nothing changed, when the gold is
  /// short, the aircraft is already unlocked or `id` or `cost` is out of range.
  bool BuyPlane(int id, std::int32_t cost);
  bool IsStarUnlocked(int missionID, int starID);
  /// Writes the star again even when it is already set (its save time moves on).
  void UnlockStar(int missionID, int starID);
  bool GetSocialMediaLike();
  void SetSocialMediaLike();
  bool IsGameRated();
  void SaveGameRating();
  /// The save record store's gold (else the key-value store's) becomes the total.
  void RestoreData();
  void OnGoldChange(std::int32_t amount);

  static int GetStarIndex(int missionID, int starID) { return missionID * _starsPerMission + starID; }
  static int GetMissionID(int index) { return index / _starsPerMission; }
  static int GetStarID(int index) { return index % _starsPerMission; }

  void start() override;
  void onDestroy() override;

 private:
  void onCloudDataLoaded();
  int starIndexChecked(int missionID, int starID, const char* operation) const;
  bool buying_ = false;  ///< the purchase saves the gold itself, with the unlock
  Event<std::int32_t>::Id goldSubscription_ = 0;
  Event<>::Id cloudSubscription_ = 0;
};

}  // namespace wh
