/*
 * Tests the key-value store from both sides: through its typed getters and setters, and through
 * the SQLite file beneath it, read or altered directly. Writes reach the file on flush() or when
 * the store is closed, so most tests that reopen a file end a scope or flush first. One test forks
 * a process that exits without either, to show what is lost.
 */
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/SaveTestSupport.h"
#include "engine/services/KeyValueStore.h"

namespace wh::test {
namespace {

using KeyValueStoreTest = SaveTest;

TEST_F(KeyValueStoreTest, EachKeyKeepsTheTypeItWasWrittenWith) {
  QuietLog log;  // the reads of another type below are reported
  KeyValueStore kv(dataDir_ / "kv.sqlite");
  kv.setInt("gold", 1234);
  kv.setFloat("Sound", 0.75f);
  kv.setString("freeCoinsDate", "133000000000000000");

  EXPECT_EQ(kv.getInt("gold"), 1234);
  // Exact comparison is fine here because 0.75 has an exact binary form.
  EXPECT_EQ(kv.getFloat("Sound"), 0.75f);
  EXPECT_EQ(kv.getString("freeCoinsDate"), "133000000000000000");
  // Another type than written gives the default, never a conversion.
  EXPECT_EQ(kv.getFloat("gold", -1.0f), -1.0f);
  EXPECT_EQ(kv.getInt("Sound", -1), -1);
  EXPECT_EQ(kv.getString("gold", "none"), "none");
  // The stored text is all digits, yet it is not parsed as a number.
  EXPECT_EQ(kv.getInt("freeCoinsDate", 7), 7);
  EXPECT_EQ(kv.getInt("absent", 42), 42);

  // Rewriting a key with another type replaces its type.
  kv.setString("gold", "many");
  // The old integer must be gone; had it survived next to the text, this would give 1234.
  EXPECT_EQ(kv.getInt("gold", -1), -1);
  EXPECT_EQ(kv.getString("gold"), "many");
}

TEST_F(KeyValueStoreTest, HasDeleteAndDeleteAll) {
  KeyValueStore kv(dataDir_ / "kv.sqlite");
  kv.setInt("like", 1);
  kv.setInt("rate", 1);
  EXPECT_TRUE(kv.hasKey("like"));
  kv.deleteKey("like");
  EXPECT_FALSE(kv.hasKey("like"));
  EXPECT_TRUE(kv.hasKey("rate"));
  kv.deleteAll();
  EXPECT_FALSE(kv.hasKey("rate"));
  // A second store is about to open the same file while this one is still open, so the pending
  // changes are written out first.
  kv.flush();
  KeyValueStore again(dataDir_ / "kv.sqlite");
  EXPECT_FALSE(again.hasKey("rate"));
}

TEST_F(KeyValueStoreTest, ExtremeValuesAndOddKeysRoundTripThroughTheFile) {
  const auto file = dataDir_ / "kv.sqlite";
  {
    KeyValueStore kv(file);
    kv.setInt("min", INT32_MIN);
    kv.setInt("max", INT32_MAX);
    // Smaller than the smallest normal float (about 1.18e-38), so the value is lost if anything on
    // the way rounds such numbers to zero.
    kv.setFloat("tiny", 1.0e-38f);
    kv.setString("Agree to the privacy policy", "Agreed");
    // Explicit lengths keep the embedded NULs. Code that relied on C strings would store the key
    // as "nul" and the value as "a".
    kv.setString(std::string("nul\0key", 7), std::string("a\0b", 3));
    kv.setString("empty", "");
  }  // closing flushes
  KeyValueStore kv(file);
  EXPECT_EQ(kv.getInt("min"), INT32_MIN);
  EXPECT_EQ(kv.getInt("max"), INT32_MAX);
  EXPECT_EQ(kv.getFloat("tiny"), 1.0e-38f);
  EXPECT_EQ(kv.getString("Agree to the privacy policy"), "Agreed");
  EXPECT_EQ(kv.getString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  // An empty string is a stored value, not an absent key, so the default "x" is not used.
  EXPECT_TRUE(kv.hasKey("empty"));
  EXPECT_EQ(kv.getString("empty", "x"), "");
}

// A process that dies without closing keeps exactly what it flushed.
TEST_F(KeyValueStoreTest, FlushedWritesSurviveACrashUnflushedOnesDoNot) {
  const auto file = dataDir_ / "kv.sqlite";
  // SQLite connections must not be carried across a fork, so each process opens its own store
  // afterwards, the parent only once the child is gone.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore kv(file);
    kv.setInt("gold", 500);
    kv.setInt("victories", 3);
    // Commits gold 500 and victories 3. The later 999 and 8 are still pending when the process
    // ends, so the parent finds 500 and no executionCount.
    kv.flush();
    kv.setInt("gold", 999);
    kv.setInt("executionCount", 8);
    ::_exit(0);  // no destructor, no flush: a crash
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));

  KeyValueStore kv(file);
  EXPECT_EQ(kv.getInt("gold"), 500);
  EXPECT_EQ(kv.getInt("victories"), 3);
  EXPECT_FALSE(kv.hasKey("executionCount"));
}

// Anyone with SQLite can read the store: one table, the value's own type.
TEST_F(KeyValueStoreTest, TheFileIsAPlainSqliteDatabase) {
  const auto file = dataDir_ / "kv.sqlite";
  {
    KeyValueStore kv(file);
    kv.setInt("gold", 77);
    kv.setFloat("Music", 0.5f);
    kv.setString("freeCoinsDate", "1");
  }
  sqlite3* db = nullptr;
  // The store was closed by the end of the scope above, so its values are in the file; read-only
  // access is enough to see them.
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value, typeof(value) FROM prefs ORDER BY key", -1, &s, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(s) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + ":" +
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  // Keys sort by byte value, so the capital M comes before the lower-case f and g. The "1" is
  // still text, which shows that the value column does not turn digits into numbers.
  EXPECT_EQ(rows, (std::vector<std::string>{"Music=0.5:real", "freeCoinsDate=1:text", "gold=77:integer"}));
}

// Values only another program could have written: never wrapped, cut or
// converted, but reported and read as absent.
TEST_F(KeyValueStoreTest, NumbersOfTheWrongTypeOrRangeAreReportedAndReadAsAbsent) {
  const auto file = dataDir_ / "kv.sqlite";
  { KeyValueStore kv(file); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // 9000000000 is beyond the 32-bit limit of 2147483647 and would become 410065408 if cut to 32
  // bits; 1e300 is beyond the float range and would become infinity. The last value is exactly
  // INT32_MIN, so it is in range and must be read normally.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('gold', 9000000000), ('victories', 'many'),"
                         " ('Sound', 1e300), ('Music', 'loud'), ('executionCount', -2147483648)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  QuietLog log;
  KeyValueStore kv(file);
  EXPECT_EQ(kv.findInt("gold"), std::nullopt);
  EXPECT_EQ(kv.getInt("gold", -1), -1);
  EXPECT_EQ(kv.findInt("victories"), std::nullopt);
  EXPECT_EQ(kv.getFloat("Sound", 0.25f), 0.25f);
  EXPECT_EQ(kv.getFloat("Music", 0.5f), 0.5f);
  EXPECT_EQ(kv.findInt("executionCount"), INT32_MIN);
  EXPECT_EQ(kv.findInt("absent"), std::nullopt);
  const auto warnings = log.capture.texts(LogLevel::Warning);
  // One warning each for gold, victories, Sound and Music. The valid executionCount and the absent
  // key cause none.
  ASSERT_EQ(warnings.size(), 4u);  // gold read twice: said once
  for (const char* key : {"\"gold\" = 9000000000", "\"victories\"", "\"Sound\" = 1e+300", "\"Music\""})
    EXPECT_TRUE(log.capture.contains(key)) << key;
  EXPECT_TRUE(log.capture.contains(file.string()));
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedRunsInMemoryAndSaysSo) {
  writeBytes(dataDir_ / "a-file", {1, 2, 3});
  // Two ways to fail: a parent that is a regular file, and a parent directory that does not exist.
  for (const auto& file : {dataDir_ / "a-file" / "kv.sqlite", dataDir_ / "gone" / "kv.sqlite"}) {
    QuietLog log;
    KeyValueStore kv(file);
    EXPECT_FALSE(kv.persistent());
    EXPECT_EQ(log.errors(), 1u);
    EXPECT_TRUE(log.capture.contains(file.string()));
    kv.setInt("gold", 5);
    EXPECT_EQ(kv.getInt("gold"), 5);
    // flush() reports success although nothing reaches the disk, so persistent() is what tells a
    // caller that the values will not last.
    EXPECT_TRUE(kv.flush());
  }
}

TEST_F(KeyValueStoreTest, TheSharedStoreLivesInTheDataDirectory) {
  KeyValueStore::shared().setInt("gold", 12);
  // Closing writes the value out, and the next shared() opens the store again, so the 12 read
  // below comes from the file.
  KeyValueStore::closeShared();
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / KeyValueStore::kFileName));
  EXPECT_EQ(KeyValueStore::shared().getInt("gold"), 12);
  // After this the shared store is a different one, and the first player's gold must not show up
  // in it.
  startRun("other-player");
  EXPECT_FALSE(KeyValueStore::shared().hasKey("gold"));
}

}  // namespace
}  // namespace wh::test
