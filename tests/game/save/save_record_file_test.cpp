#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/SaveTestSupport.h"
#include "game/save/SaveRecordCodec.h"
#include "game/save/SaveRecordFile.h"

namespace wh::test {
namespace {

DataTable progress(std::initializer_list<const char*> keys, std::int64_t time) {
  DataTable t;
  for (const char* k : keys) t[k] = DataInfo{DataType::Int, time, SaveRecordCodec::intValue(1)};
  return t;
}

class SaveRecordFileTest : public SaveTest {
 protected:
  // Two saves: the first becomes the backup, the second the file.
  void writeBackupAndFile() {
    SaveRecordFile f(dataDir_);
    ASSERT_TRUE(f.save(older_));
    ASSERT_TRUE(f.save(newer_));
    ASSERT_EQ(readBytes(backupFile()), SaveRecordCodec::encode(older_));
  }
  // A process that loads, saves `table` and is killed once the new content is
  // on disk, before it replaces the file.
  void killedBeforeTheRename(const DataTable& table) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveRecordFile f(dataDir_);
      f.load();
      f.beforeRename = [] { ::_exit(3); };
      f.save(table);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
  }
  const DataTable older_ = progress({"plane_unlocked1", "mission1star0", "mission1star1"}, 10);
  const DataTable newer_ = progress({"plane_unlocked1", "mission1star0", "mission1star1", "mission2star0"}, 20);
};

TEST_F(SaveRecordFileTest, AFreshInstallReadsEmptyWithoutAMessage) {
  QuietLog log;
  EXPECT_TRUE(SaveRecordFile(dataDir_).load().empty());
  EXPECT_TRUE(log.capture.lines().empty());
}

TEST_F(SaveRecordFileTest, SavesKeepThePreviousGoodFileAsBackup) {
  writeBackupAndFile();
  EXPECT_EQ(SaveRecordFile(dataDir_).load(), newer_);
  // No temporary files are left behind.
  EXPECT_TRUE(filesStartingWith(dataDir_, ".").empty());
}

// The heart of it: whatever happened to the file, the backup's progress is
// read, the damaged file is kept aside, and one error says so.
TEST_F(SaveRecordFileTest, ATruncatedOrFlippedFileFallsBackToTheBackup) {
  writeBackupAndFile();
  const auto good = readBytes(saveFile());
  const auto backupBytes = readBytes(backupFile());

  auto check = [&](const std::vector<std::uint8_t>& damaged, const std::string& what) {
    writeBytes(saveFile(), damaged);
    QuietLog log;
    SaveRecordFile f(dataDir_);
    EXPECT_EQ(f.load(), older_) << what;
    EXPECT_EQ(log.errors(), 1u) << what;
    EXPECT_TRUE(log.capture.contains("GameSaveData.sav")) << what;
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << what;
    EXPECT_EQ(readBytes(backupFile()), backupBytes) << what;
    auto aside = filesStartingWith(dataDir_, "GameSaveData.sav.damaged-");
    ASSERT_EQ(aside.size(), 1u) << what;
    EXPECT_EQ(readBytes(dataDir_ / aside[0]), damaged) << what;
    std::filesystem::remove(dataDir_ / aside[0]);
  };
  for (std::size_t n = 0; n < good.size(); ++n)
    check(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
          "truncated to " + std::to_string(n));
  for (std::size_t at = 0; at < good.size(); ++at) {
    auto flipped = good;
    flipped[at] ^= 0x5A;
    check(flipped, "byte " + std::to_string(at) + " flipped");
  }
}

TEST_F(SaveRecordFileTest, ProgressReadFromTheBackupIsKeptByTheNextSaves) {
  writeBackupAndFile();
  writeBytes(saveFile(), {'W', 'H', 'S', 'V', 1});
  QuietLog log;
  SaveRecordFile f(dataDir_);
  DataTable t = f.load();
  t["mission9star2"] = DataInfo{DataType::Int, 30, SaveRecordCodec::intValue(1)};
  ASSERT_TRUE(f.save(t));
  ASSERT_TRUE(f.save(t));
  DataTable reread = SaveRecordFile(dataDir_).load();
  EXPECT_EQ(reread, t);
  EXPECT_TRUE(reread.contains("plane_unlocked1"));
  EXPECT_EQ(SaveRecordCodec::decode(readBytes(backupFile())), t);
}

TEST_F(SaveRecordFileTest, AMissingFileWithABackupReadsTheBackup) {
  writeBackupAndFile();
  std::filesystem::remove(saveFile());
  QuietLog log;
  EXPECT_EQ(SaveRecordFile(dataDir_).load(), older_);
  EXPECT_EQ(log.errors(), 0u);
  EXPECT_EQ(log.capture.texts(LogLevel::Warning).size(), 1u);
}

TEST_F(SaveRecordFileTest, FileAndBackupBothDamagedStartEmptyAndKeepBoth) {
  writeBackupAndFile();
  writeBytes(saveFile(), {1, 2, 3});
  writeBytes(backupFile(), {4, 5, 6});
  QuietLog log;
  EXPECT_TRUE(SaveRecordFile(dataDir_).load().empty());
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_EQ(filesStartingWith(dataDir_, "GameSaveData.sav.damaged-").size(), 1u);
  EXPECT_EQ(filesStartingWith(dataDir_, "GameSaveData.sav.bak.damaged-").size(), 1u);
}

TEST_F(SaveRecordFileTest, AFileThatIsNotAFileIsSetAsideToo) {
  std::filesystem::create_directories(saveFile());
  QuietLog log;
  EXPECT_TRUE(SaveRecordFile(dataDir_).load().empty());
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("not a regular file"));
}

// A process killed after the new content is on disk and before it replaces
// the old file: the old file is still the file.
TEST_F(SaveRecordFileTest, AWriteInterruptedBeforeTheRenameLeavesThePreviousFile) {
  writeBackupAndFile();
  const auto before = readBytes(saveFile());
  killedBeforeTheRename(progress({"everything", "lost"}, 99));

  EXPECT_EQ(readBytes(saveFile()), before);
  QuietLog log;
  SaveRecordFile f(dataDir_);
  EXPECT_EQ(f.load(), newer_);
  EXPECT_EQ(log.errors(), 0u);
  // The crashed write's temporary file is cleared away by the load.
  EXPECT_TRUE(filesStartingWith(dataDir_, ".").empty());
}

// Killed after the backup step and before the new file is renamed in: the file
// and its backup are two names of one file. The next saves must still leave
// the previous content as the backup and no staging file behind.
TEST_F(SaveRecordFileTest, AKillBetweenTheTwoRenamesStillLeavesACorrectBackup) {
  writeBackupAndFile();
  killedBeforeTheRename(progress({"lost"}, 99));
  ASSERT_EQ(std::filesystem::hard_link_count(saveFile()), 2u);

  const DataTable third = progress({"plane_unlocked1", "plane_unlocked2"}, 30);
  const DataTable fourth = progress({"plane_unlocked1", "plane_unlocked2", "plane_unlocked3"}, 40);
  QuietLog log;
  SaveRecordFile f(dataDir_);
  EXPECT_EQ(f.load(), newer_);
  ASSERT_TRUE(f.save(third));
  EXPECT_EQ(readBytes(backupFile()), SaveRecordCodec::encode(newer_));
  EXPECT_EQ(readBytes(saveFile()), SaveRecordCodec::encode(third));
  EXPECT_EQ(std::filesystem::hard_link_count(saveFile()), 1u);
  EXPECT_EQ(filesStartingWith(dataDir_, "GameSaveData.sav").size(), 2u);  // the file and its backup, nothing else
  ASSERT_TRUE(f.save(fourth));
  EXPECT_EQ(readBytes(backupFile()), SaveRecordCodec::encode(third));
  EXPECT_EQ(filesStartingWith(dataDir_, "GameSaveData.sav").size(), 2u);
  EXPECT_TRUE(filesStartingWith(dataDir_, ".").empty());
  EXPECT_EQ(log.capture.lines().size(), 0u);
}

// A FIFO in the place of the save file would stop the start-up in open() for
// good; it is refused at once and moved aside like any unreadable file.
TEST_F(SaveRecordFileTest, AFifoInThePlaceOfTheFileIsRefusedAtOnce) {
  writeBackupAndFile();
  std::filesystem::remove(saveFile());
  ASSERT_EQ(::mkfifo(saveFile().c_str(), 0644), 0);
  QuietLog log;
  EXPECT_EQ(SaveRecordFile(dataDir_).load(), older_);
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("not a regular file"));
  EXPECT_EQ(filesStartingWith(dataDir_, "GameSaveData.sav.damaged-").size(), 1u);
}

TEST_F(SaveRecordFileTest, AFailedWriteIsLoggedAndLeavesTheOldFile) {
  writeBackupAndFile();
  const auto before = readBytes(saveFile());
  // A directory where the temporary file would go stops the write, even for root.
  SaveRecordFile f(dataDir_);
  f.load();
  std::filesystem::create_directories(dataDir_ / (".GameSaveData.sav." + std::to_string(::getpid()) + ".tmp"));
  QuietLog log;
  EXPECT_FALSE(f.save(progress({"x"}, 1)));
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("progress not saved"));
  EXPECT_EQ(readBytes(saveFile()), before);
  // A full disk fails every save in the same way: said once, not at every save.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(f.save(progress({"x"}, 2 + i)));
  EXPECT_EQ(log.errors(), 1u);
}

}  // namespace
}  // namespace wh::test
