#pragma once
// The save record store: the device table `localdata`, kept in
// "GameSaveData.sav" in the data directory, and its copy in the player's
// cloud saved game "GameSaveData", merged record by record by `saveTime`.
//
// One instance per run, created on first use: it loads the file, then asks
// the cloud service (CloudSaveService::current()) for its saved games.
// Cloud answers arrive through that service's pump, on the main thread.
// A fetch or load that fails (as opposed to "no cloud copy") leaves
// `dataLoaded` false, so the next save fetches again; nothing of the cloud
// copy is replaced until it has been read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/services/CloudSaveService.h"
#include "game/save/DataInfo.h"
#include "game/save/SaveRecordFile.h"

namespace wh {

class iCloudGameSaving {
 public:
  static constexpr const char* kSavedGameName = "GameSaveData";
  /// Key-value store key, int 1: this device started with no progress and has
  /// not had a cloud answer yet, so the cloud's records win over its own.
  static constexpr const char* kFirstMergePendingKey = "cloudFirstMergePending";

  DataTable localdata;       ///< the device copy
  DataTable remoteData;      ///< the last cloud copy, as loaded, then as merged for upload
  bool dataLoaded = false;   ///< a fetch has been answered (with or without a cloud copy)
  bool loadAndSave = false;  ///< a save was asked for before the first answer
  /// Keys whose cloud record entered `localdata` in the last merge of a cloud answer.
  std::vector<std::string> lastMergedKeys;

  /// Raised after the cloud copy has been loaded and handled.
  static Event<> OnLoadedDataCompleted;
  /// Raised when the fetch found no cloud copy.
  static Event<> OnFaildLoadedData;
  /// Raised with the service's success flag after an upload.
  static Event<bool> OnGameSaved;

  static iCloudGameSaving& instance();
  static bool hasInstance();
  /// Ends the run's store; the next use loads it again from the data directory.
  /// Answers still on their way to it are dropped.
  static void destroyInstance();

  static bool ContainsKey(std::string_view key);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  /// `Object` records hold opaque bytes: nothing is ever decoded from them.
  static void SetObject(std::string_view key, std::vector<std::uint8_t> bytes);
  static void SetData(std::string_view key, std::vector<std::uint8_t> value, DataType type);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  /// The Int record's value; nothing when absent, of another type or too short.
  static std::optional<std::int32_t> FindInt(std::string_view key);
  static float GetFloat(std::string_view key, float defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static std::optional<std::vector<std::uint8_t>> GetObject(std::string_view key);
  static std::optional<std::vector<std::uint8_t>> GetByteArray(std::string_view key);

  /// Writes the file, then uploads (or, before the first answer, fetches).
  /// False when the file could not be written (already logged); never throws.
  static bool SaveData();
  /// Asks for the cloud's saved games, unless a request is already on its way.
  static void LoadData();
  /// Records of `from` enter `to` when `to` lacks the key or holds an
  /// older record (strictly); on equal times `to` keeps its own. Returns the keys taken.
  static std::vector<std::string> MergeDictionary(const DataTable& from, DataTable& to);
  /// Uploads an empty table as the cloud copy; the device copy is untouched.
  static void ClearSaveData();
  /// Empties the device copy (the file written at once) and the cloud copy,
  /// then ends this run's store, so that an answer still on its way cannot
  /// bring old records back.
  static void DeleteAll();

  void OnCloudDataReceivedAction(const CloudFetchResult& result);
  void SaveDataLoaded(const CloudLoadResult& loaded);
  void HandleActionGameSaved(const CloudSaveResult& result);

  SaveRecordFile& file() { return file_; }
  ~iCloudGameSaving();

 private:
  explicit iCloudGameSaving(SaveRecordFile file);
  const DataInfo* find(std::string_view key) const;
  void upload(const DataTable& table);
  void firstMergeDone();
  template <typename Answer>
  auto guarded(void (iCloudGameSaving::*handler)(const Answer&));

  SaveRecordFile file_;
  bool requestInFlight_ = false;  ///< a fetch or a load has been sent and not answered
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  RepeatLimiter failures_;
};

}  // namespace wh
