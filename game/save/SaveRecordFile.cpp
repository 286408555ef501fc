/*
 * Keeps the record table in a main file with one backup. load tries the main file, then the
 * backup, and returns an empty table when neither can be used; save encodes the table and replaces
 * the main file. fileIsGood_ links the two, as it decides whether the file being replaced becomes
 * the backup. Call load before save: without it, the first save keeps no backup of the file it
 * replaces.
 */
#include "game/save/SaveRecordFile.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/services/DurableFile.h"
#include "game/save/SaveRecordCodec.h"

namespace wh {
namespace {

enum class Outcome { Good, Missing, Damaged };

struct Attempt {
  Outcome outcome = Outcome::Missing;
  DataTable table;
  std::string problem;  ///< what is wrong with a damaged file, with the place
};

Attempt readTable(const std::filesystem::path& path) {
  Attempt a;
  std::vector<std::uint8_t> bytes;
  switch (DurableFile::read(path, bytes, a.problem)) {
    case DurableFile::ReadStatus::Missing:
      return a;
    case DurableFile::ReadStatus::Failed:
      // A file that could not be read counts as damaged, so load moves it aside just like one that
      // does not decode.
      a.outcome = Outcome::Damaged;
      return a;
    case DurableFile::ReadStatus::Ok:
      break;
  }
  SaveRecordCodec::Error error;
  if (auto table = SaveRecordCodec::decode(bytes, &error)) {
    a.outcome = Outcome::Good;
    a.table = std::move(*table);
  } else {
    a.outcome = Outcome::Damaged;
    a.problem = fmt::format("{} at byte {}", error.message, error.offset);
  }
  return a;
}

// Moves a damaged file out of the way and says where it went.
std::string moveAside(const std::filesystem::path& path) {
  std::string error;
  auto to = DurableFile::setAside(path, "damaged", error);
  return to.empty() ? fmt::format("could not move it aside ({})", error)
                    : fmt::format("moved aside to {}", to.filename().string());
}

// Temporary files of writes that a crash cut short: never read, only removed.
void removeLeftovers(const std::filesystem::path& dir) {
  const std::string prefix = std::string(".") + SaveRecordFile::kFileName + ".";
  const std::string backupStaging = std::string(SaveRecordFile::kBackupName) + ".tmp";
  std::error_code ec;
  // With the error_code forms, a directory that is absent or cannot be listed ends the loop
  // without an exception.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if ((name.starts_with(prefix) && name.ends_with(".tmp")) || name == backupStaging) {
      // A separate code, because a failed removal stored in ec would end the walk.
      std::error_code removeEc;
      std::filesystem::remove(it->path(), removeEc);
    }
  }
}

}  // namespace

SaveRecordFile::SaveRecordFile(std::filesystem::path directory) : directory_(std::move(directory)) {}

DataTable SaveRecordFile::load() {
  // Stays false unless the main file decodes, so after falling back to the backup the next save
  // does not overwrite that backup.
  fileIsGood_ = false;
  removeLeftovers(directory_);
  Attempt main = readTable(file());
  if (main.outcome == Outcome::Good) {
    fileIsGood_ = true;
    return std::move(main.table);
  }
  std::string mainNote;
  if (main.outcome == Outcome::Damaged) mainNote = moveAside(file());

  Attempt backup = readTable(backupFile());
  if (main.outcome == Outcome::Missing) {
    if (backup.outcome == Outcome::Good)
      Log::warning(fmt::format("{} is missing; saved progress read from {}", file().string(), kBackupName));
    else if (backup.outcome == Outcome::Damaged)
      Log::error(fmt::format("{} is missing and its backup {} is unreadable ({}), {}; starting with no saved progress",
                             file().string(), backupFile().string(), backup.problem, moveAside(backupFile())));
    // readTable fills the table only for a good file, so a missing or damaged backup gives an
    // empty one here.
    return std::move(backup.table);
  }

  std::string what = fmt::format("{} is unreadable ({}), {}", file().string(), main.problem, mainNote);
  if (backup.outcome == Outcome::Good)
    Log::error(fmt::format("{}; saved progress read from {}", what, kBackupName));
  else if (backup.outcome == Outcome::Missing)
    Log::error(fmt::format("{}; there is no backup, starting with no saved progress", what));
  else
    Log::error(fmt::format("{}; the backup {} is unreadable too ({}), {}; starting with no saved progress", what,
                           kBackupName, backup.problem, moveAside(backupFile())));
  return std::move(backup.table);
}

bool SaveRecordFile::save(const DataTable& table) {
  const std::vector<std::uint8_t> bytes = SaveRecordCodec::encode(table);
  DurableFile::WriteOptions options;
  // Only a file known to be good may replace the backup.
  if (fileIsGood_) options.backup = backupFile();
  options.beforeRename = beforeRename;
  std::string error;
  if (!DurableFile::write(file(), bytes, options, error)) {
    failures_.write(LogLevel::Error, "save", fmt::format("{}: progress not saved: {}", file().string(), error));
    return false;
  }
  // After a load that used the backup, the first save leaves the backup alone; this line lets the
  // second save replace it with what the first one wrote.
  fileIsGood_ = true;
  return true;
}

}  // namespace wh
