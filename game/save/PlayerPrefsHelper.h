#pragma once
// The fixed keys of the key-value store and the typed access to them.
//
// Integers are appended in plain decimal: "plane_unlocked3", "mission12star2".
// Aircraft unlocks, stars and gold are written to both stores (the key-value
// store, flushed, then an Int record in the save record store followed by
// `iCloudGameSaving::SaveData`); unlocks and stars are read only from the save
// record store, gold only from the key-value store.
#include <cstdint>
#include <string>

namespace wh {

class PlayerPrefsHelper {
 public:
  static constexpr const char* _planeUnlockTag = "plane_unlocked";
  static constexpr const char* _goldTag = "gold";
  static constexpr const char* _missionTag = "mission";
  static constexpr const char* _starTag = "star";
  static constexpr const char* _socialTag = "like";
  static constexpr const char* _rateTag = "rate";
  static constexpr const char* _victoriesTag = "victories";
  static constexpr const char* _executionCountTag = "executionCount";
  static constexpr const char* _soundMuteTag = "SoundBool";
  static constexpr const char* _musicMuteTag = "MusicBool";
  static constexpr const char* _soundVolumeTag = "Sound";
  static constexpr const char* _musicVolumeTag = "Music";

  // Keys owned by other parts of the game, kept here so that every persisted name is in one place.
  static constexpr const char* kTutorialKey = "Tutorial";                  ///< int 0/1, completed when exactly 1
  static constexpr const char* kFirstStartKey = "FirstStart";              ///< int, 1 once default volumes are written
  static constexpr const char* kRestoredDataKey = "restoredData";          ///< int 0/1, show the restored notice once
  static constexpr const char* kFreeCoinsDateKey = "freeCoinsDate";        ///< string, file time in decimal
  static constexpr const char* kCheckTimeHourKey = "CHECK_TIME_HOUR_KEY";  ///< int, UTC hour of the last check
  static constexpr const char* kPmInstSecondTimeKey = "pminstsecondtime";  ///< int 1
  static constexpr const char* kPmInstShowTimeoutKey = "pminstshowtimeout";        ///< int, Unix seconds
  static constexpr const char* kPrivacyPolicyKey = "Agree to the privacy policy";  ///< string "Agreed"
  static constexpr const char* kAchievementTag = "Achievement";                    ///< + achievement name, int
  static constexpr const char* kMissionIdTag = "MissionID";                        ///< + number, int

  /// Everything saved, at once: the key-value store (gold, settings, consent)
  /// and the save record store with its cloud copy (aircraft, stars). The
  /// account log-out of a distribution channel, whose account owns the progress.
  static void DeleteAll();

  static bool IsPlaneUnlocked(int id);
  static void SavePlaneUnlock(int id);
  static std::string GetPlaneUnlockString(int id);
  /// A bought aircraft: the gold left and the unlock, committed to the
  /// key-value store together, then to the save record store in one SaveData.
  static void SavePurchase(int id, std::int32_t goldLeft);
  /// True when the key-value store holds aircraft `id`'s unlock and the save
  /// record store does not: a purchase whose record write was cut short. The
  /// record store then takes the unlock and the key-value store's gold, and the
  /// save is written; the purchase counts.
  static bool CompleteInterruptedPurchase(int id);

  static std::int32_t GetGold();
  static void SaveGold(std::int32_t amount);
  /// The save record store's gold, when it has one, becomes the gold of both stores.
  static void RestoreData();

  static bool GetStar(int missionID, int starID);
  static void SaveStar(int missionID, int starID);
  static std::string GetStarString(int missionID, int starID);

  static bool GetSocialMediaLike();
  static void SaveSocialMediaLike();
  static bool GetRating();
  static void SaveGameRating();
  static std::int32_t GetVictories();
  static void SetVictories(std::int32_t victories);
  static std::int32_t GetExecutionCount();
  static void SetExecutionCount(std::int32_t count);
  static float GetSoundVolume();  ///< 0..1, 0 when never set
  static void SetSoundVolume(float volume);
  static float GetMusicVolume();  ///< 0..1, 0 when never set
  static void SetMusicVolume(float volume);
  static bool GetSoundMute();
  static void SetSoundMute(bool mute);
  static bool GetMusicMute();
  static void SetMusicMute(bool mute);

 private:
  static void saveToBothStores(const std::string& key, std::int32_t value);
  static void saveInt(const char* key, std::int32_t value);
};

}  // namespace wh
