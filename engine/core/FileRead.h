#pragma once
// Whole-file reads of files that come from outside the program (scene and
// aircraft files, saved progress, cloud copies): only a regular file is read,
// and only up to a stated size, so that a device (/dev/zero), a pipe
// (/dev/stdin) or a FIFO in the place of a file gives one clear error instead
// of filling memory or waiting for ever. Nothing throws.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wh {

enum class FileReadStatus { Ok, Missing, Failed };

/// Reads all of `file` into `out`; a file above `maxBytes` (or one that grows
/// past it while being read) fails. On failure `error` names the file and why.
FileReadStatus readRegularFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error,
                               std::size_t maxBytes);
FileReadStatus readRegularFile(const std::filesystem::path& file, std::string& out, std::string& error,
                               std::size_t maxBytes);

}  // namespace wh
