#pragma once
// A data directory of the benchmark's own for the saved progress and
// settings that a game run writes, removed afterwards.
#include "engine/services/DataDirectory.h"
#include "engine/services/KeyValueStore.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace wh::bench {

struct TempDataDir {
  explicit TempDataDir(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("windhop-" + name + "-" + std::to_string(::getpid()))) {
    DataDirectory::set(dir);
  }
  ~TempDataDir() {
    KeyValueStore::closeShared();
    DataDirectory::set({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

}  // namespace wh::bench
