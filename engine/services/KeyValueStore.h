#pragma once
// The persistent key-value store: string keys with 32-bit integer,
// single-precision float or string values, one type per key. Reading a key
// as another type than it was written with gives the default.
//
// Backed by an SQLite file (table `prefs`, columns `key` and `value`; the
// value's SQLite type is the value type: INTEGER, REAL or TEXT), so the store
// can be read with the sqlite3 tool:
//   sqlite3 ~/.local/share/windhop/prefs.sqlite "select key, value, typeof(value) from prefs"
// Writes collect in one open transaction; `flush` commits it to disk, after
// which they survive a crash or power loss. Closing the store flushes.
// Failures are logged (a failure that repeats, once a minute at most) and
// never thrown. A file that is not a sound database (bad header, a page that
// fails SQLite's integrity check) is moved aside as
// "prefs.sqlite.damaged-<UTC time>" and a fresh store is made; a file that
// cannot be reached at all is replaced by an in-memory store so the game
// runs on. Either way `beganEmpty` tells the game to take what it can from
// its other store.
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

class KeyValueStore {
 public:
  /// Opens (creating) the store file.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool hasKey(std::string_view key);
  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
  /// The key's integer; nothing when absent, and nothing (with a warning) when
  /// it holds another type or a number outside 32 bits.
  std::optional<std::int32_t> findInt(std::string_view key);
  /// A value of another type, or one outside the float range, gives the default (with a warning).
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  std::string getString(std::string_view key, std::string_view defaultValue = {});
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();
  /// Commits every write so far; false (and a log line) on failure.
  bool flush();

  const std::filesystem::path& file() const { return file_; }
  /// False when the file could not be opened and the store lives in memory.
  bool persistent() const { return persistent_; }
  /// The store held no table when it was opened (a new file, one made afresh
  /// after damage, or the in-memory fallback) and has not been cleared since.
  bool beganEmpty() const;

  /// File name of the shared store inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite";
  /// The run's store in DataDirectory::path(), opened on first use.
  static KeyValueStore& shared();
  /// Flushes and closes the shared store; the next `shared()` opens it again
  /// (in the data directory in force then).
  static void closeShared();

 private:
  struct Impl;
  bool begin();
  std::filesystem::path file_;
  bool persistent_ = false;
  std::unique_ptr<Impl> impl_;
  RepeatLimiter failures_;
};

}  // namespace wh
