#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace wh {
namespace {

std::string errnoText(std::string_view step, const std::filesystem::path& p) {
  return fmt::format("{} {}: {}", step, p.string(), std::strerror(errno));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A new file at `to` holding `bytes`, on disk before it returns.
bool writeSyncedFile(const std::filesystem::path& to, std::span<const std::uint8_t> bytes, std::string& error) {
  Fd fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return error = errnoText("cannot create", to), false;
  if (!writeAll(fd.get(), bytes.data(), bytes.size())) return error = errnoText("cannot write", to), false;
  if (::fsync(fd.get()) != 0) return error = errnoText("cannot flush", to), false;
  if (!fd.close()) return error = errnoText("cannot close", to), false;
  return true;
}

bool keepBackup(const std::filesystem::path& file, const std::filesystem::path& backup, std::string& error) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    return errno == ENOENT ? true : (error = errnoText("cannot inspect", file), false);
  std::filesystem::path staging = backup;
  staging += ".tmp";
  ::unlink(staging.c_str());
  if (::link(file.c_str(), staging.c_str()) != 0) {
    // Some file systems (FAT, some network shares) have no hard links: copy.
    std::vector<std::uint8_t> old;
    if (DurableFile::read(file, old, error) != DurableFile::ReadStatus::Ok) return false;
    if (!writeSyncedFile(staging, old, error)) return false;
  }
  if (::rename(staging.c_str(), backup.c_str()) != 0) {
    error = errnoText("cannot rename backup to", backup);
    ::unlink(staging.c_str());
    return false;
  }
  // A kill between this rename and the one that installs the new content
  // leaves target and backup as two names of one file; renaming a name onto
  // another name of the same file does nothing and leaves the staging name.
  // The backup then already holds the content it should, so the staging
  // name just goes.
  ::unlink(staging.c_str());
  return true;
}

}  // namespace

bool DurableFile::syncDirectory(const std::filesystem::path& dir, std::string& error) {
  Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return error = errnoText("cannot sync directory", dir), false;
  return true;
}

bool DurableFile::write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                        const WriteOptions& options, std::string& error) {
  const std::filesystem::path dir = file.parent_path();
  const std::filesystem::path temp =
      dir / fmt::format(".{}.{}.tmp", file.filename().string(), static_cast<long>(::getpid()));
  if (!writeSyncedFile(temp, bytes, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!options.backup.empty() && !keepBackup(file, options.backup, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (options.beforeRename) options.beforeRename();
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    error = errnoText("cannot rename new content to", file);
    ::unlink(temp.c_str());
    return false;
  }
  return syncDirectory(dir, error);
}

DurableFile::ReadStatus DurableFile::read(const std::filesystem::path& file, std::vector<std::uint8_t>& out,
                                          std::string& error, std::size_t maxBytes) {
  return readRegularFile(file, out, error, maxBytes);
}

std::filesystem::path DurableFile::setAside(const std::filesystem::path& file, std::string_view suffix,
                                            std::string& error) {
  std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = fmt::format("{}.{}-{}", file.filename().string(), suffix, stamp);
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path to = file.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
    // link + unlink rather than rename: never replaces an existing file.
    if (::link(file.c_str(), to.c_str()) == 0) {
      ::unlink(file.c_str());
      syncDirectory(file.parent_path(), error);
      error.clear();
      return to;
    }
    if (errno == EEXIST) continue;
    // No hard links here: take a free name and rename onto it.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) continue;
    if (::rename(file.c_str(), to.c_str()) == 0) {
      syncDirectory(file.parent_path(), error);
      error.clear();
      return to;
    }
    error = errnoText("cannot move aside", file);
    return {};
  }
  error = fmt::format("cannot move aside {}: no free name", file.string());
  return {};
}

}  // namespace wh
