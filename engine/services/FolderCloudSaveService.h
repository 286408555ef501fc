#pragma once
// Cloud saved games kept as files in a folder that a sync tool or a network
// share carries between machines: saved game NAME is the file FOLDER/NAME.
// Writes are atomic (temporary file, flush, rename, directory sync), so a
// reader on another machine sees the old or the new data, never a mix.
// Hidden files (sync tools' and our own temporary files) are not listed.
//
// The file work is done when the request is made; the answer waits for the
// next `pump()`, as a network service's would.
//
// A missing or unreadable folder makes a fetch fail (it is not "no saved
// games"): the folder may be an unmounted share.
//
// Uploads from several machines (or processes) take turns: each holds an
// advisory lock on the hidden file ".lock.NAME" from the read of the present
// data to the rename of the new, waiting at most kLockWait for it. The lock
// goes with the process that holds it, so a crash never leaves it taken. Data
// that `mergeGame` finds unreadable is moved aside to "NAME.damaged-<UTC time>"
// before anything replaces it.
#include "engine/services/CloudSaveService.h"

namespace wh {

class FolderCloudSaveService final : public CloudSaveService {
 public:
  /// How long an upload waits for another one to finish before it fails.
  static constexpr int kLockWaitMs = 3000;

  explicit FolderCloudSaveService(std::filesystem::path folder, int lockWaitMs = kLockWaitMs);

  void fetchSavedGames(FetchAnswer answer) override;
  void loadSavedGame(const std::string& name, LoadAnswer answer) override;
  void saveGame(const std::string& name, std::vector<std::uint8_t> data, SaveAnswer answer) override;
  void mergeGame(const std::string& name, Merge merge, SaveAnswer answer) override;

  const std::filesystem::path& folder() const { return folder_; }
  /// Names that map to one plain file in the folder: no separators, not hidden.
  static bool isValidName(const std::string& name);

 private:
  /// Runs `write` with the folder's lock for `name` held; the result to answer with.
  CloudSaveResult underLock(const std::string& name, const std::function<bool(std::string& error)>& write);
  std::filesystem::path folder_;
  int lockWaitMs_;
};

}  // namespace wh
