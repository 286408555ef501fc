#include "game/save/iCloudGameSaving.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/CloudSavePump.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/SaveRecordCodec.h"

namespace wh {

Event<> iCloudGameSaving::OnLoadedDataCompleted;
Event<> iCloudGameSaving::OnFaildLoadedData;
Event<bool> iCloudGameSaving::OnGameSaved;

namespace {
std::unique_ptr<iCloudGameSaving>& theInstance() {
  static std::unique_ptr<iCloudGameSaving> instance;
  return instance;
}
// The run's service, with its answers delivered by the running engine's frames.
CloudSaveService& service() {
  if (Engine* e = Engine::current()) e->system<CloudSavePump>();
  return CloudSaveService::current();
}
}  // namespace

iCloudGameSaving::iCloudGameSaving(SaveRecordFile file) : file_(std::move(file)) {}
iCloudGameSaving::~iCloudGameSaving() = default;

iCloudGameSaving& iCloudGameSaving::instance() {
  auto& p = theInstance();
  if (!p) {
    p.reset(new iCloudGameSaving(SaveRecordFile(DataDirectory::path())));
    p->localdata = p->file_.load();
    // A device with no progress of its own has no history to set against the
    // cloud's: until its first cloud answer, whatever it records loses to the
    // cloud copy (see `SaveDataLoaded`), in this run and the next ones.
    if (p->localdata.empty()) {
      KeyValueStore::shared().setInt(kFirstMergePendingKey, 1);
      KeyValueStore::shared().flush();
    }
    LoadData();
  }
  return *p;
}

bool iCloudGameSaving::hasInstance() { return theInstance() != nullptr; }

void iCloudGameSaving::destroyInstance() { theInstance().reset(); }

// An answer handler that does nothing once the instance it was made for is gone.
template <typename Answer>
auto iCloudGameSaving::guarded(void (iCloudGameSaving::*handler)(const Answer&)) {
  return [self = this, alive = std::weak_ptr<int>(alive_), handler](const Answer& a) {
    if (alive.lock()) (self->*handler)(a);
  };
}

const DataInfo* iCloudGameSaving::find(std::string_view key) const {
  auto it = localdata.find(key);
  return it == localdata.end() ? nullptr : &it->second;
}

bool iCloudGameSaving::ContainsKey(std::string_view key) { return instance().find(key) != nullptr; }

void iCloudGameSaving::SetInt(std::string_view key, std::int32_t value) {
  SetData(key, SaveRecordCodec::intValue(value), DataType::Int);
}
void iCloudGameSaving::SetFloat(std::string_view key, float value) {
  SetData(key, SaveRecordCodec::floatValue(value), DataType::Float);
}
void iCloudGameSaving::SetString(std::string_view key, std::string_view value) {
  SetData(key, SaveRecordCodec::stringValue(value), DataType::String);
}
void iCloudGameSaving::SetObject(std::string_view key, std::vector<std::uint8_t> bytes) {
  SetData(key, std::move(bytes), DataType::Object);
}

void iCloudGameSaving::SetData(std::string_view key, std::vector<std::uint8_t> value, DataType type) {
  if (key.size() > SaveRecordCodec::kMaxKeyBytes) {
    Log::error(
        fmt::format("save records: key of {} bytes refused (at most {})", key.size(), SaveRecordCodec::kMaxKeyBytes));
    return;
  }
  auto& table = instance().localdata;
  DataInfo& info = table[std::string(key)];
  info.DataType = type;
  info.saveTime = FileTime::now();
  info.value = std::move(value);
}

std::int32_t iCloudGameSaving::GetInt(std::string_view key, std::int32_t defaultValue) {
  return FindInt(key).value_or(defaultValue);
}

std::optional<std::int32_t> iCloudGameSaving::FindInt(std::string_view key) {
  const DataInfo* info = instance().find(key);
  if (!info || info->DataType != DataType::Int) return std::nullopt;
  return SaveRecordCodec::readInt(info->value);
}

float iCloudGameSaving::GetFloat(std::string_view key, float defaultValue) {
  const DataInfo* info = instance().find(key);
  if (!info || info->DataType != DataType::Float) return defaultValue;
  return SaveRecordCodec::readFloat(info->value).value_or(defaultValue);
}

std::string iCloudGameSaving::GetString(std::string_view key, std::string_view defaultValue) {
  const DataInfo* info = instance().find(key);
  if (!info || info->DataType != DataType::String) return std::string(defaultValue);
  return SaveRecordCodec::readString(info->value);
}

std::optional<std::vector<std::uint8_t>> iCloudGameSaving::GetObject(std::string_view key) {
  const DataInfo* info = instance().find(key);
  if (!info || info->DataType != DataType::Object) return std::nullopt;
  return info->value;
}

std::optional<std::vector<std::uint8_t>> iCloudGameSaving::GetByteArray(std::string_view key) {
  const DataInfo* info = instance().find(key);
  if (!info) return std::nullopt;
  return info->value;
}

std::vector<std::string> iCloudGameSaving::MergeDictionary(const DataTable& from, DataTable& to) {
  std::vector<std::string> taken;
  for (const auto& [key, record] : from) {
    auto it = to.find(key);
    if (it == to.end()) {
      to.emplace(key, record);
      taken.push_back(key);
    } else if (it->second.saveTime < record.saveTime) {
      it->second = record;
      taken.push_back(key);
    }
  }
  return taken;
}

bool iCloudGameSaving::SaveData() {
  // Called from gold changes in the middle of a mission's end: nothing may escape.
  try {
    iCloudGameSaving& self = instance();
    // A file that cannot be written (logged by the file) does not stop the
    // upload: the cloud copy then holds what the device could not.
    const bool written = self.file_.save(self.localdata);
    if (self.dataLoaded) {
      MergeDictionary(self.localdata, self.remoteData);
      self.upload(self.remoteData);
    } else {
      self.loadAndSave = true;
      LoadData();
    }
    return written;
  } catch (const std::exception& e) {
    Log::error(fmt::format("save records: saving failed: {}", e.what()));
    return false;
  }
}

void iCloudGameSaving::upload(const DataTable& table) {
  // Merged with what the cloud holds at the moment of writing, which another
  // device may have changed since this one last read it.
  auto merge = [table](const std::vector<std::uint8_t>* present, std::string& unreadable) {
    DataTable merged;
    if (present) {
      SaveRecordCodec::Error error;
      if (auto cloud = SaveRecordCodec::decode(*present, &error))
        merged = std::move(*cloud);
      else
        unreadable = fmt::format("{} at byte {}", error.message, error.offset);
    }
    MergeDictionary(table, merged);
    return SaveRecordCodec::encode(merged);
  };
  service().mergeGame(kSavedGameName, std::move(merge), guarded(&iCloudGameSaving::HandleActionGameSaved));
}

void iCloudGameSaving::LoadData() {
  iCloudGameSaving& self = instance();
  if (self.requestInFlight_) return;
  self.requestInFlight_ = true;
  service().fetchSavedGames(self.guarded(&iCloudGameSaving::OnCloudDataReceivedAction));
}

void iCloudGameSaving::ClearSaveData() {
  iCloudGameSaving& self = instance();
  self.remoteData.clear();
  service().saveGame(kSavedGameName, SaveRecordCodec::encode(self.remoteData),
                     self.guarded(&iCloudGameSaving::HandleActionGameSaved));
}

void iCloudGameSaving::DeleteAll() {
  iCloudGameSaving& self = instance();
  self.localdata.clear();
  self.file_.save(self.localdata);
  ClearSaveData();
  destroyInstance();
}

void iCloudGameSaving::OnCloudDataReceivedAction(const CloudFetchResult& result) {
  requestInFlight_ = false;
  if (!result.succeeded) {
    // Not "no cloud copy": the copy may be there and newer. Fetch again with the next save.
    failures_.write(
        LogLevel::Warning, "fetch",
        fmt::format("cloud saved games could not be listed ({}); trying again with the next save", result.error));
    return;
  }
  if (result.games.empty()) {
    firstMergeDone();
    OnFaildLoadedData();
    dataLoaded = true;
    return;
  }
  for (const std::string& name : result.games) {
    if (name == kSavedGameName) {
      requestInFlight_ = true;
      service().loadSavedGame(name, guarded(&iCloudGameSaving::SaveDataLoaded));
      return;
    }
  }
  firstMergeDone();
  dataLoaded = true;
  OnFaildLoadedData();
}

void iCloudGameSaving::firstMergeDone() {
  KeyValueStore& kv = KeyValueStore::shared();
  if (!kv.hasKey(kFirstMergePendingKey)) return;
  kv.deleteKey(kFirstMergePendingKey);
  kv.flush();
}

void iCloudGameSaving::SaveDataLoaded(const CloudLoadResult& loaded) {
  requestInFlight_ = false;
  if (!loaded.succeeded) {
    failures_.write(LogLevel::Warning, "load",
                    fmt::format("cloud saved game \"{}\" could not be loaded ({}); trying again with the next save",
                                kSavedGameName, loaded.error));
    return;
  }
  SaveRecordCodec::Error error;
  std::optional<DataTable> table = SaveRecordCodec::decode(loaded.data, &error);
  if (!table) {
    Log::error(fmt::format("cloud saved game \"{}\" is unreadable ({} at byte {}); the device copy stands in for it",
                           kSavedGameName, error.message, error.offset));
    table = localdata;
  }
  remoteData = std::move(*table);
  lastMergedKeys.clear();
  if (loadAndSave && dataLoaded) {
    loadAndSave = false;
    SaveData();
  } else if (KeyValueStore::shared().hasKey(kFirstMergePendingKey)) {
    // A fresh install's records are younger than the cloud's but hold less:
    // 20 gold earned before this answer must not replace a total of 200.
    for (const auto& [key, record] : remoteData) {
      auto [it, added] = localdata.try_emplace(key, record);
      if (!added && it->second == record) continue;
      it->second = record;
      lastMergedKeys.push_back(key);
    }
  } else {
    lastMergedKeys = MergeDictionary(remoteData, localdata);
  }
  firstMergeDone();
  dataLoaded = true;
  OnLoadedDataCompleted();
}

void iCloudGameSaving::HandleActionGameSaved(const CloudSaveResult& result) {
  OnGameSaved(result.succeeded);
  if (result.succeeded) {
    Log::info("================== Saved Succeeded ======================");
  } else {
    // An upload that keeps failing (a share gone after the first answer)
    // fails at every save: once a minute is news enough.
    failures_.write(LogLevel::Warning, "upload banner", "================ Saved Not Succeeded ====================");
    if (!result.error.empty())
      failures_.write(LogLevel::Warning, "upload",
                      fmt::format("cloud saved game \"{}\": {}", kSavedGameName, result.error));
  }
}

}  // namespace wh
