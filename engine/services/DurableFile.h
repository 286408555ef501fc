#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// `write` puts the bytes in a hidden temporary file beside the target
// (".NAME.PID.tmp"), flushes it to disk, optionally keeps the present target
// as a backup (hard link, or a synced copy where links are not allowed),
// renames the temporary file over the target and syncs the directory. A crash
// or power loss at any moment leaves either the old or the new target, never
// a part of one. Nothing throws; failures come back as text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"

namespace wh {

class DurableFile {
 public:
  struct WriteOptions {
    /// When set and the target exists, the target's present content becomes this file.
    std::filesystem::path backup;
    /// Runs after the new content is on disk and before it replaces the target.
    /// Tests use it to stop a process at the worst moment.
    std::function<void()> beforeRename;
  };
  /// True on success; else false with `error` describing the failed step.
  static bool write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, const WriteOptions& options,
                    std::string& error);
  static bool write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    return write(file, bytes, WriteOptions{}, error);
  }

  using ReadStatus = FileReadStatus;
  /// Reads the whole file; only a regular file, and files above `maxBytes`
  /// fail rather than fill memory.
  static ReadStatus read(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                         std::size_t maxBytes = kDefaultMaxBytes);
  static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

  /// Renames `file` to "NAME.SUFFIX-YYYYMMDDTHHMMSSZ" (with "-2", "-3"... if
  /// taken) so that nothing overwrites it; the new path, or empty on failure.
  static std::filesystem::path setAside(const std::filesystem::path& file, std::string_view suffix, std::string& error);

  /// Makes a rename or delete inside `dir` durable.
  static bool syncDirectory(const std::filesystem::path& dir, std::string& error);
};

}  // namespace wh
