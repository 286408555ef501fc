#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/DurableFile.h"

namespace wh {

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* beginTx = nullptr;
  sqlite3_stmt* commitTx = nullptr;
  bool inTransaction = false;
  bool beganEmpty = false;  ///< the file held no prefs table before this open

  /// Opens and checks the database; `damaged` tells a file that is not a sound
  /// database apart from one that could not be reached at all.
  bool open(const std::filesystem::path& file, std::string& error, bool& damaged);
  ~Impl() {
    for (sqlite3_stmt* s : {get, put, del, delAll, beginTx, commitTx}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
};

namespace {

constexpr const char* kSettings =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

// Runs a prepared statement to its end and resets it; SQLITE_DONE or SQLITE_ROW is success.
int run(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  while (rc == SQLITE_ROW) rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc;
}

void bindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// SQLite's own check: SQLITE_OK with `problem` empty when sound, SQLITE_CORRUPT
// with the first problem it names, or the code that kept it from running.
int quickCheck(sqlite3* db, std::string& problem) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      problem = text ? text : "";
      rc = problem == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
      if (rc == SQLITE_OK) problem.clear();
    }
  }
  sqlite3_finalize(s);
  return rc;
}

bool hasPrefsTable(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  bool found = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &s, nullptr) ==
                   SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW;
  sqlite3_finalize(s);
  return found;
}

bool isRegularFile(const std::filesystem::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool KeyValueStore::Impl::open(const std::filesystem::path& file, std::string& error, bool& damaged) {
  Impl& impl = *this;
  damaged = false;
  int rc = sqlite3_open_v2(file.c_str(), &impl.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(impl.db, 2000);
    rc = sqlite3_exec(impl.db, kSettings, nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // A damaged page would otherwise fail every later read and write, at every start.
    std::string problem;
    rc = quickCheck(impl.db, problem);
    if (!problem.empty()) {
      damaged = true;
      error = "integrity check: " + problem;
      return false;
    }
    if (rc == SQLITE_OK) {
      impl.beganEmpty = !hasPrefsTable(impl.db);
      rc = sqlite3_exec(impl.db, kSchema, nullptr, nullptr, nullptr);
    }
  }
  if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) damaged = true;
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(impl.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  };
  prepare("SELECT value FROM prefs WHERE key = ?1", &impl.get);
  prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
          &impl.put);
  prepare("DELETE FROM prefs WHERE key = ?1", &impl.del);
  prepare("DELETE FROM prefs", &impl.delAll);
  prepare("BEGIN IMMEDIATE", &impl.beginTx);
  prepare("COMMIT", &impl.commitTx);
  if (rc != SQLITE_OK) error = impl.db ? sqlite3_errmsg(impl.db) : sqlite3_errstr(rc);
  return rc == SQLITE_OK;
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file_(file), impl_(std::make_unique<Impl>()) {
  std::string error;
  bool damaged = false;
  persistent_ = impl_->open(file, error, damaged);
  if (!persistent_ && damaged && isRegularFile(file)) {
    // Set aside, never deleted: whoever looks into it later finds it whole.
    impl_ = std::make_unique<Impl>();
    std::string asideError;
    const std::filesystem::path aside = DurableFile::setAside(file, "damaged", asideError);
    if (!aside.empty()) {
      for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path extra = file;
        extra += companion;
        std::error_code ec;
        if (std::filesystem::exists(extra, ec)) DurableFile::setAside(extra, "damaged", asideError);
      }
      bool again = false;
      persistent_ = impl_->open(file, asideError, again);
      if (persistent_) {
        Log::error(fmt::format("key-value store {}: damaged ({}); moved aside to {} and started afresh",
                               file.string(), error, aside.filename().string()));
        return;
      }
    }
    error += "; " + asideError;
  }
  if (!persistent_) {
    Log::error(fmt::format("key-value store {}: cannot open it ({}); settings and gold of this run will not be kept",
                           file.string(), error));
    impl_ = std::make_unique<Impl>();
    bool ignored = false;
    if (!impl_->open(":memory:", error, ignored))
      Log::error(fmt::format("key-value store: in-memory fallback failed too ({})", error));
  }
}

KeyValueStore::~KeyValueStore() { flush(); }

bool KeyValueStore::beganEmpty() const { return impl_->beganEmpty; }

bool KeyValueStore::begin() {
  if (impl_->inTransaction) return true;
  if (!impl_->beginTx) return false;
  if (run(impl_->beginTx) != SQLITE_DONE) {
    failures_.write(LogLevel::Error, "begin",
                    fmt::format("key-value store {}: cannot start a write: {}", file_.string(),
                                sqlite3_errmsg(impl_->db)));
    return false;
  }
  impl_->inTransaction = true;
  return true;
}

bool KeyValueStore::flush() {
  if (!impl_ || !impl_->inTransaction) return true;
  if (run(impl_->commitTx) != SQLITE_DONE) {
    failures_.write(LogLevel::Error, "flush",
                    fmt::format("key-value store {}: flush failed: {}", file_.string(), sqlite3_errmsg(impl_->db)));
    // A failed COMMIT may leave the transaction open; SQLite tells which.
    impl_->inTransaction = !sqlite3_get_autocommit(impl_->db);
    return false;
  }
  impl_->inTransaction = false;
  return true;
}

bool KeyValueStore::hasKey(std::string_view key) {
  if (!impl_->get) return false;
  bindKey(impl_->get, key);
  bool found = sqlite3_step(impl_->get) == SQLITE_ROW;
  sqlite3_reset(impl_->get);
  return found;
}

std::optional<std::int32_t> KeyValueStore::findInt(std::string_view key) {
  if (!impl_->get) return std::nullopt;
  bindKey(impl_->get, key);
  std::optional<std::int32_t> v;
  if (sqlite3_step(impl_->get) == SQLITE_ROW) {
    const int type = sqlite3_column_type(impl_->get, 0);
    const sqlite3_int64 wide = sqlite3_column_int64(impl_->get, 0);
    // Only this program writes the file, so any other value came from outside: never wrap or convert it.
    if (type != SQLITE_INTEGER)
      failures_.write(LogLevel::Warning, fmt::format("type {}", key),
                      fmt::format("key-value store {}: \"{}\" holds no whole number; taken as absent",
                                  file_.string(), key));
    else if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
      failures_.write(LogLevel::Warning, fmt::format("range {}", key),
                      fmt::format("key-value store {}: \"{}\" = {} is outside the 32-bit range; taken as absent",
                                  file_.string(), key, wide));
    else
      v = static_cast<std::int32_t>(wide);
  }
  sqlite3_reset(impl_->get);
  return v;
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) {
  return findInt(key).value_or(defaultValue);
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) {
  if (!impl_->get) return defaultValue;
  bindKey(impl_->get, key);
  float v = defaultValue;
  if (sqlite3_step(impl_->get) == SQLITE_ROW) {
    const double wide = sqlite3_column_double(impl_->get, 0);
    if (sqlite3_column_type(impl_->get, 0) != SQLITE_FLOAT)
      failures_.write(LogLevel::Warning, fmt::format("type {}", key),
                      fmt::format("key-value store {}: \"{}\" holds no decimal number; taken as absent",
                                  file_.string(), key));
    else if (!(std::abs(wide) <= std::numeric_limits<float>::max()))
      failures_.write(LogLevel::Warning, fmt::format("range {}", key),
                      fmt::format("key-value store {}: \"{}\" = {} is outside the float range; taken as absent",
                                  file_.string(), key, wide));
    else
      v = static_cast<float>(wide);
  }
  sqlite3_reset(impl_->get);
  return v;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) {
  std::string v(defaultValue);
  if (!impl_->get) return v;
  bindKey(impl_->get, key);
  if (sqlite3_step(impl_->get) == SQLITE_ROW && sqlite3_column_type(impl_->get, 0) == SQLITE_TEXT) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 0));
    v.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 0)));
  }
  sqlite3_reset(impl_->get);
  return v;
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value) {
  if (!begin()) return;
  bindKey(impl_->put, key);
  sqlite3_bind_int64(impl_->put, 2, value);
  if (run(impl_->put) != SQLITE_DONE)
    failures_.write(LogLevel::Error, "write",
                    fmt::format("key-value store {}: cannot write \"{}\": {}", file_.string(), key,
                                sqlite3_errmsg(impl_->db)));
}

void KeyValueStore::setFloat(std::string_view key, float value) {
  if (!begin()) return;
  bindKey(impl_->put, key);
  sqlite3_bind_double(impl_->put, 2, static_cast<double>(value));
  if (run(impl_->put) != SQLITE_DONE)
    failures_.write(LogLevel::Error, "write",
                    fmt::format("key-value store {}: cannot write \"{}\": {}", file_.string(), key,
                                sqlite3_errmsg(impl_->db)));
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  if (!begin()) return;
  bindKey(impl_->put, key);
  sqlite3_bind_text(impl_->put, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  if (run(impl_->put) != SQLITE_DONE)
    failures_.write(LogLevel::Error, "write",
                    fmt::format("key-value store {}: cannot write \"{}\": {}", file_.string(), key,
                                sqlite3_errmsg(impl_->db)));
}

void KeyValueStore::deleteKey(std::string_view key) {
  if (!begin()) return;
  bindKey(impl_->del, key);
  if (run(impl_->del) != SQLITE_DONE)
    failures_.write(LogLevel::Error, "delete",
                    fmt::format("key-value store {}: cannot delete \"{}\": {}", file_.string(), key,
                                sqlite3_errmsg(impl_->db)));
}

void KeyValueStore::deleteAll() {
  if (!begin()) return;
  if (run(impl_->delAll) != SQLITE_DONE)
    failures_.write(LogLevel::Error, "delete",
                    fmt::format("key-value store {}: cannot delete every key: {}", file_.string(),
                                sqlite3_errmsg(impl_->db)));
  impl_->beganEmpty = false;
}

namespace {
std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
}  // namespace

KeyValueStore& KeyValueStore::shared() {
  auto& store = sharedStore();
  if (!store) store = std::make_unique<KeyValueStore>(DataDirectory::path() / kFileName);
  return *store;
}

void KeyValueStore::closeShared() { sharedStore().reset(); }

}  // namespace wh
