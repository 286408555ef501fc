#pragma once
// A fixture for everything that persists: each test gets its own temporary
// folder, data directories inside it, a stepping clock for record times and a
// way to end one "run" of the game and start the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CloudSaveService.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/FileTime.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/iCloudGameSaving.h"

namespace wh::test {

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("windhop-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    clock_ = 1'000'000;
    FileTime::setSource([this] { return ++clock_; });
    startRun("device");
  }

  void TearDown() override {
    endRun();
    CloudSaveService::setCurrent(nullptr);
    DataDirectory::set({});
    FileTime::setSource({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  /// Ends the running game (stores closed, answers in flight dropped).
  void endRun() {
    iCloudGameSaving::destroyInstance();
    KeyValueStore::closeShared();
  }
  /// A new launch of the game with data directory `name` inside the test folder.
  void startRun(const std::string& name) {
    endRun();
    dataDir_ = root_ / name;
    DataDirectory::set(dataDir_);
    DataDirectory::path();  // creates it
  }
  /// Same device and cloud, next launch.
  void relaunch() {
    endRun();
    DataDirectory::set(dataDir_);
  }

  std::filesystem::path saveFile() const { return dataDir_ / "GameSaveData.sav"; }
  std::filesystem::path backupFile() const { return dataDir_ / "GameSaveData.sav.bak"; }
  std::filesystem::path cloudFolder() const { return root_ / "cloud"; }
  void useCloudFolder() {
    std::filesystem::create_directories(cloudFolder());
    CloudSaveService::configure(cloudFolder());
  }
  void pump(int times = 3) {
    for (int i = 0; i < times; ++i) CloudSaveService::current().pump();
  }

  static std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  /// Files in `dir` whose names start with `prefix`.
  static std::vector<std::string> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().filename().string());
    return out;
  }

  std::filesystem::path root_;
  std::filesystem::path dataDir_;
  std::int64_t clock_ = 0;
};

/// Mutes the error echo for tests that provoke errors, and collects the lines.
class QuietLog {
 public:
  QuietLog() : echo_(Log::echoToStderr()) { Log::setEchoToStderr(false); }
  ~QuietLog() { Log::setEchoToStderr(echo_); }
  LogCapture capture;
  std::size_t errors() const { return capture.texts(LogLevel::Error).size(); }

 private:
  bool echo_;
};

}  // namespace wh::test
