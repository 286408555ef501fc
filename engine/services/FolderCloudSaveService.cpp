#include "engine/services/FolderCloudSaveService.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/DurableFile.h"

namespace wh {

FolderCloudSaveService::FolderCloudSaveService(std::filesystem::path folder, int lockWaitMs)
    : folder_(std::move(folder)), lockWaitMs_(lockWaitMs) {}

bool FolderCloudSaveService::isValidName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

void FolderCloudSaveService::fetchSavedGames(FetchAnswer answer) {
  CloudFetchResult result;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec), end;
  if (ec) {
    result.error = fmt::format("cloud folder {}: {}", folder_.string(), ec.message());
  } else {
    for (; it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      std::error_code typeEc;
      if (isValidName(name) && it->is_regular_file(typeEc)) result.games.push_back(std::move(name));
    }
    if (ec) {
      result.games.clear();
      result.error = fmt::format("cloud folder {}: {}", folder_.string(), ec.message());
    } else {
      std::sort(result.games.begin(), result.games.end());
      result.succeeded = true;
    }
  }
  deliverLater([answer = std::move(answer), result = std::move(result)] {
    if (answer) answer(result);
  });
}

void FolderCloudSaveService::loadSavedGame(const std::string& name, LoadAnswer answer) {
  CloudLoadResult result;
  result.name = name;
  if (!isValidName(name)) {
    result.error = fmt::format("cloud folder {}: \"{}\" is not a saved-game name", folder_.string(), name);
  } else {
    auto status = DurableFile::read(folder_ / name, result.data, result.error);
    if (status == DurableFile::ReadStatus::Missing)
      result.error = fmt::format("cloud folder {}: no saved game \"{}\"", folder_.string(), name);
    result.succeeded = status == DurableFile::ReadStatus::Ok;
  }
  deliverLater([answer = std::move(answer), result = std::move(result)] {
    if (answer) answer(result);
  });
}

namespace {

// An exclusive flock on a lock file, held until destruction.
class FolderLock {
 public:
  FolderLock(const std::filesystem::path& file, int waitMs, std::string& error) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      error = fmt::format("cannot open lock {}: {}", file.string(), std::strerror(errno));
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(errno));
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        error = fmt::format("{} stayed locked by another upload for {} ms", file.string(), waitMs);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    held_ = true;
  }
  ~FolderLock() {
    // Never unlinked: a process that opened the old name would lock a file nobody else sees.
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace

CloudSaveResult FolderCloudSaveService::underLock(const std::string& name,
                                                  const std::function<bool(std::string& error)>& write) {
  CloudSaveResult result;
  std::error_code ec;
  if (!isValidName(name)) {
    result.error = fmt::format("cloud folder {}: \"{}\" is not a saved-game name", folder_.string(), name);
  } else if (!std::filesystem::is_directory(folder_, ec)) {
    // Never created here: a missing folder may be a share that is not mounted.
    result.error = fmt::format("cloud folder {}: not there", folder_.string());
  } else {
    FolderLock lock(folder_ / (".lock." + name), lockWaitMs_, result.error);
    if (lock.held()) result.succeeded = write(result.error);
  }
  return result;
}

void FolderCloudSaveService::saveGame(const std::string& name, std::vector<std::uint8_t> data, SaveAnswer answer) {
  CloudSaveResult result =
      underLock(name, [&](std::string& error) { return DurableFile::write(folder_ / name, data, error); });
  deliverLater([answer = std::move(answer), result = std::move(result)] {
    if (answer) answer(result);
  });
}

void FolderCloudSaveService::mergeGame(const std::string& name, Merge merge, SaveAnswer answer) {
  CloudSaveResult result = underLock(name, [&](std::string& error) {
    const std::filesystem::path file = folder_ / name;
    std::vector<std::uint8_t> present;
    std::string unreadable;
    const auto status = DurableFile::read(file, present, unreadable);
    std::vector<std::uint8_t> merged;
    if (status == DurableFile::ReadStatus::Ok) {
      unreadable.clear();
      merged = merge(&present, unreadable);
    } else {
      std::string ignored;
      merged = merge(nullptr, ignored);
    }
    if (status != DurableFile::ReadStatus::Missing && !unreadable.empty()) {
      std::string asideError;
      const auto aside = DurableFile::setAside(file, "damaged", asideError);
      if (aside.empty()) {
        error = fmt::format("{} is unreadable ({}) and {}", file.string(), unreadable, asideError);
        return false;
      }
      Log::error(fmt::format("cloud folder {}: saved game \"{}\" is unreadable ({}); moved aside to {}",
                             folder_.string(), name, unreadable, aside.filename().string()));
    }
    return DurableFile::write(file, merged, error);
  });
  deliverLater([answer = std::move(answer), result = std::move(result)] {
    if (answer) answer(result);
  });
}

}  // namespace wh
