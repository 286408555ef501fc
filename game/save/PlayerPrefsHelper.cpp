#include "game/save/PlayerPrefsHelper.h"

#include <fmt/format.h>

#include "engine/services/KeyValueStore.h"
#include "game/save/iCloudGameSaving.h"

namespace wh {
namespace {
KeyValueStore& prefs() { return KeyValueStore::shared(); }
}  // namespace

void PlayerPrefsHelper::saveToBothStores(const std::string& key, std::int32_t value) {
  prefs().setInt(key, value);
  prefs().flush();
  iCloudGameSaving::SetInt(key, value);
  iCloudGameSaving::SaveData();
}

void PlayerPrefsHelper::saveInt(const char* key, std::int32_t value) {
  prefs().setInt(key, value);
  prefs().flush();
}

std::string PlayerPrefsHelper::GetPlaneUnlockString(int id) { return fmt::format("{}{}", _planeUnlockTag, id); }
bool PlayerPrefsHelper::IsPlaneUnlocked(int id) { return iCloudGameSaving::ContainsKey(GetPlaneUnlockString(id)); }
void PlayerPrefsHelper::SavePlaneUnlock(int id) { saveToBothStores(GetPlaneUnlockString(id), 1); }

std::int32_t PlayerPrefsHelper::GetGold() { return prefs().getInt(_goldTag, 0); }
void PlayerPrefsHelper::SaveGold(std::int32_t amount) { saveToBothStores(_goldTag, amount); }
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

bool PlayerPrefsHelper::GetSoundMute() { return prefs().getInt(_soundMuteTag, 0) != 0; }
void PlayerPrefsHelper::SetSoundMute(bool mute) { saveInt(_soundMuteTag, mute ? 1 : 0); }
bool PlayerPrefsHelper::GetMusicMute() { return prefs().getInt(_musicMuteTag, 0) != 0; }
void PlayerPrefsHelper::SetMusicMute(bool mute) { saveInt(_musicMuteTag, mute ? 1 : 0); }

}  // namespace wh
