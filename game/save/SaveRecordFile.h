#pragma once
// "GameSaveData.sav" in a directory, kept so that no crash, power loss or
// damaged file loses the progress in it.
//
// Writing: the new table goes to disk through DurableFile (temporary file,
// flush, rename, directory sync); the file it replaces, if it was good, is
// kept as "GameSaveData.sav.bak".
// Reading: a damaged file is moved aside to
// "GameSaveData.sav.damaged-<UTC time>" (never overwritten), the backup is
// tried next, and one error line names what happened. No file at all is a
// fresh install: an empty table, no message. Temporary files left by a write
// that a crash cut short are removed.
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "game/save/DataInfo.h"

namespace wh {

class SaveRecordFile {
 public:
  static constexpr const char* kFileName = "GameSaveData.sav";
  static constexpr const char* kBackupName = "GameSaveData.sav.bak";

  explicit SaveRecordFile(std::filesystem::path directory);

  /// The table kept in the directory (see above); empty when there is none.
  DataTable load();
  /// Writes the table; false after logging an error.
  bool save(const DataTable& table);

  std::filesystem::path file() const { return directory_ / kFileName; }
  std::filesystem::path backupFile() const { return directory_ / kBackupName; }
  /// Runs inside `save` after the new file is on disk and before it replaces the old one.
  std::function<void()> beforeRename;

 private:
  std::filesystem::path directory_;
  /// The present file was read or written by us without fault, so it may become the backup.
  bool fileIsGood_ = false;
  RepeatLimiter failures_;
};

}  // namespace wh
