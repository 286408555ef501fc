#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wh {
namespace {

std::string errnoText(std::string_view step, const std::filesystem::path& p) {
  return fmt::format("{} {}: {}", step, p.string(), std::strerror(errno));
}

template <typename Buffer>
FileReadStatus readInto(const std::filesystem::path& file, Buffer& out, std::string& error, std::size_t maxBytes) {
  out.clear();
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return FileReadStatus::Missing;
    error = errnoText("cannot open", file);
    return FileReadStatus::Failed;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return error = errnoText("cannot inspect", file), FileReadStatus::Failed;
  if (!S_ISREG(st.st_mode))
    return error = fmt::format("{} is not a regular file", file.string()), FileReadStatus::Failed;
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    error = fmt::format("{} is {} bytes, more than the {} allowed", file.string(), st.st_size, maxBytes);
    return FileReadStatus::Failed;
  }
  // The size is a hint only: the file may change while it is read.
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (out.size() >= maxBytes + 1) break;
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return error = errnoText("cannot read", file), FileReadStatus::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  if (got > maxBytes) {
    out.clear();
    return error = fmt::format("{} grew past the {} bytes allowed", file.string(), maxBytes), FileReadStatus::Failed;
  }
  return FileReadStatus::Ok;
}

}  // namespace

FileReadStatus readRegularFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                               std::size_t maxBytes) {
  return readInto(file, out, error, maxBytes);
}

FileReadStatus readRegularFile(const std::filesystem::path& file, std::string& out, std::string& error,
                               std::size_t maxBytes) {
  return readInto(file, out, error, maxBytes);
}

}  // namespace wh
