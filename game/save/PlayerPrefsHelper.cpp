/*
 * Reads and writes progress and settings under fixed keys. Settings go to the key-value store
 * alone, while gold, unlocks and stars go there first and then to the save records. When the two
 * stores disagree, values are carried across: CompleteInterruptedPurchase brings the records up to
 * date from the key-value store, and GetGold and RestoreData take gold from the records.
 */
#include "game/save/PlayerPrefsHelper.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/iCloudGameSaving.h"

namespace wh {
namespace {
KeyValueStore& prefs() { return KeyValueStore::shared(); }
}  // namespace

// The flush comes before the records are touched, so a run that ends between the two steps leaves
// the value in the key-value store.
void PlayerPrefsHelper::saveToBothStores(const std::string& key, std::int32_t value) {
  prefs().setInt(key, value);
  prefs().flush();
  iCloudGameSaving::SetInt(key, value);
  iCloudGameSaving::SaveData();
}

// Values saved this way never enter the save records, so they are not part of the cloud copy.
void PlayerPrefsHelper::saveInt(const char* key, std::int32_t value) {
  prefs().setInt(key, value);
  prefs().flush();
}

std::string PlayerPrefsHelper::GetPlaneUnlockString(int id) { return fmt::format("{}{}", _planeUnlockTag, id); }
void PlayerPrefsHelper::DeleteAll() {
  KeyValueStore& kv = prefs();
  kv.deleteAll();
  kv.flush();
  // This also destroys the record store's instance, so the next access to it loads from disk
  // again.
  iCloudGameSaving::DeleteAll();
  Log::info("Saved progress and settings deleted");
}

// Presence alone counts; the stored 1 is not looked at.
bool PlayerPrefsHelper::IsPlaneUnlocked(int id) { return iCloudGameSaving::ContainsKey(GetPlaneUnlockString(id)); }
void PlayerPrefsHelper::SavePlaneUnlock(int id) { saveToBothStores(GetPlaneUnlockString(id), 1); }

// The key-value store first: its commit is where the purchase happens, and a
// record write cut short after it is completed at the next load.
void PlayerPrefsHelper::SavePurchase(int id, std::int32_t goldLeft) {
  const std::string unlock = GetPlaneUnlockString(id);
  prefs().setInt(_goldTag, goldLeft);
  prefs().setInt(unlock, 1);
  prefs().flush();
  // SetInt changes only the table in memory, so the one SaveData below puts both records into the
  // same file write.
  iCloudGameSaving::SetInt(_goldTag, goldLeft);
  iCloudGameSaving::SetInt(unlock, 1);
  iCloudGameSaving::SaveData();
}

bool PlayerPrefsHelper::CompleteInterruptedPurchase(int id) {
  const std::string unlock = GetPlaneUnlockString(id);
  // Once the records hold the unlock this returns false, so calling it again after the repair
  // changes nothing.
  if (iCloudGameSaving::ContainsKey(unlock) || prefs().getInt(unlock, 0) != 1) return false;
  Log::warning(fmt::format("{}: aircraft {} was bought but not saved there; saving it now", SaveRecordFile::kFileName,
                           id));
  // The records still hold the gold from before the purchase. With 500 gold and a price of 300,
  // the key-value store has 200 and the records 500; saving the unlock alone would let RestoreData
  // bring the 500 back.
  iCloudGameSaving::SetInt(_goldTag, GetGold());
  iCloudGameSaving::SetInt(unlock, 1);
  iCloudGameSaving::SaveData();
  return true;
}

std::int32_t PlayerPrefsHelper::GetGold() {
  KeyValueStore& kv = prefs();
  // The test is for presence, so a stored 0 is returned as it is and starts no restore.
  if (auto gold = kv.findInt(_goldTag)) return *gold;
  // No usable gold where gold is read. When the store lost it (made afresh,
  // held in memory, or holding a value that is no number), the save record
  // holds the same total: take it back rather than let the next change write
  // 0 plus the change over the good record. A store cleared on purpose (the
  // log-out) keeps its 0.
  if (kv.beganEmpty() || kv.hasKey(_goldTag)) {
    if (auto saved = iCloudGameSaving::FindInt(_goldTag)) {
      Log::warning(fmt::format("key-value store {}: gold {} restored from {}", kv.file().string(), *saved,
                               SaveRecordFile::kFileName));
      // Only the key-value store is written, because the records already hold this total; SaveGold
      // would also rewrite the record file and start cloud work.
      kv.setInt(_goldTag, *saved);
      kv.flush();
      return *saved;
    }
  }
  return 0;
}
void PlayerPrefsHelper::SaveGold(std::int32_t amount) { saveToBothStores(_goldTag, amount); }
// With 200 in the records and 50 in the key-value store, both end at 200. Without a usable gold
// record the 50 is written to both. Either way the record gets a new saveTime, which counts in
// later merges.
void PlayerPrefsHelper::RestoreData() { SaveGold(iCloudGameSaving::GetInt(_goldTag, GetGold())); }

std::string PlayerPrefsHelper::GetStarString(int missionID, int starID) {
  return fmt::format("{}{}{}{}", _missionTag, missionID, _starTag, starID);
}
bool PlayerPrefsHelper::GetStar(int missionID, int starID) {
  return iCloudGameSaving::ContainsKey(GetStarString(missionID, starID));
}
void PlayerPrefsHelper::SaveStar(int missionID, int starID) { saveToBothStores(GetStarString(missionID, starID), 1); }

bool PlayerPrefsHelper::GetSocialMediaLike() { return prefs().hasKey(_socialTag); }
void PlayerPrefsHelper::SaveSocialMediaLike() { saveInt(_socialTag, 1); }
bool PlayerPrefsHelper::GetRating() { return prefs().hasKey(_rateTag); }
void PlayerPrefsHelper::SaveGameRating() { saveInt(_rateTag, 1); }

std::int32_t PlayerPrefsHelper::GetVictories() { return prefs().getInt(_victoriesTag, 0); }
void PlayerPrefsHelper::SetVictories(std::int32_t victories) { saveInt(_victoriesTag, victories); }
std::int32_t PlayerPrefsHelper::GetExecutionCount() { return prefs().getInt(_executionCountTag, 0); }
void PlayerPrefsHelper::SetExecutionCount(std::int32_t count) { saveInt(_executionCountTag, count); }

float PlayerPrefsHelper::GetSoundVolume() { return prefs().getFloat(_soundVolumeTag, 0.0f); }
void PlayerPrefsHelper::SetSoundVolume(float volume) {
  prefs().setFloat(_soundVolumeTag, volume);
  prefs().flush();
}
float PlayerPrefsHelper::GetMusicVolume() { return prefs().getFloat(_musicVolumeTag, 0.0f); }
void PlayerPrefsHelper::SetMusicVolume(float volume) {
  prefs().setFloat(_musicVolumeTag, volume);
  prefs().flush();
}

// A missing key reads as not muted, and any value other than 0 as muted.
bool PlayerPrefsHelper::GetSoundMute() { return prefs().getInt(_soundMuteTag, 0) != 0; }
void PlayerPrefsHelper::SetSoundMute(bool mute) { saveInt(_soundMuteTag, mute ? 1 : 0); }
bool PlayerPrefsHelper::GetMusicMute() { return prefs().getInt(_musicMuteTag, 0) != 0; }
void PlayerPrefsHelper::SetMusicMute(bool mute) { saveInt(_musicMuteTag, mute ? 1 : 0); }

}  // namespace wh
