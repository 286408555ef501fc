/*
 * Runs the save store against a real cloud folder and device directory and checks which copy of a
 * record survives. A test usually lays down cloud and device files first, then touches store(),
 * which creates the singleton and asks for the cloud copy. Answers wait until pump() delivers
 * them, so whatever stands between store() and pump() happens before the cloud has answered.
 * SaveData() writes the device file at once, but uploads only after a fetch has been answered;
 * until then it leaves the cloud copy alone. The results are read back from localdata, from the
 * bytes on disk and from the counters that the event handlers fill.
 */
#include <sys/wait.h>

#include "game/SaveTestSupport.h"
#include "game/save/SaveRecordCodec.h"
#include "game/save/SaveRecordFile.h"
#include "engine/services/KeyValueStore.h"
#include "game/save/PlayerPrefsHelper.h"
#include "game/save/iCloudGameSaving.h"

namespace wh::test {
namespace {

// The time is chosen by the caller rather than taken from a clock, so a test can decide which side
// of a merge is newer.
DataInfo intRecord(std::int32_t v, std::int64_t time) { return {DataType::Int, time, SaveRecordCodec::intValue(v)}; }

class CloudSyncTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    useCloudFolder();
    // The order matters: TearDown removes index 0 from the completed event and index 1 from the
    // other one.
    subscriptions_ = {iCloudGameSaving::OnLoadedDataCompleted.add([this] { ++loaded_; }),
                      iCloudGameSaving::OnFaildLoadedData.add([this] { ++noCopy_; })};
    savedSubscription_ = iCloudGameSaving::OnGameSaved.add([this](bool ok) { saved_.push_back(ok); });
  }
  // The events belong to the class and outlive the fixture. A handler left behind would write
  // through a dangling this when a later test raises the event.
  void TearDown() override {
    iCloudGameSaving::OnLoadedDataCompleted.remove(subscriptions_[0]);
    iCloudGameSaving::OnFaildLoadedData.remove(subscriptions_[1]);
    iCloudGameSaving::OnGameSaved.remove(savedSubscription_);
    SaveTest::TearDown();
  }

  std::filesystem::path cloudFile() const { return cloudFolder() / "GameSaveData"; }
  void writeCloud(const DataTable& t) { writeBytes(cloudFile(), SaveRecordCodec::encode(t)); }
  // Bytes that do not decode come back as an empty table, so an empty result alone does not tell a
  // valid empty copy from an unreadable one.
  DataTable readCloud() const { return SaveRecordCodec::decode(readBytes(cloudFile())).value_or(DataTable{}); }
  // Has to run before the first store() of a test, because the store takes its starting records
  // from this file.
  void writeDevice(const DataTable& t) { ASSERT_TRUE(SaveRecordFile(dataDir_).save(t)); }
  DataTable readDevice() const { return SaveRecordCodec::decode(readBytes(saveFile())).value_or(DataTable{}); }
  /// Counts the writes of "GameSaveData.sav" from now on.
  int* countFileWrites() {
    // Reaching for the instance creates the store if there is none yet, so this call can also
    // start the first fetch.
    iCloudGameSaving::instance().file().beforeRename = [this] { ++fileWrites_; };
    return &fileWrites_;
  }
  static iCloudGameSaving& store() { return iCloudGameSaving::instance(); }

  int loaded_ = 0, noCopy_ = 0, fileWrites_ = 0;
  std::vector<bool> saved_;
  std::vector<Event<>::Id> subscriptions_;
  Event<bool>::Id savedSubscription_ = 0;
};

TEST_F(CloudSyncTest, SettingARecordTwiceKeepsOneWithTheLaterTime) {
  iCloudGameSaving::SetInt("gold", 5);
  // Copied by value, since the next set replaces the record it came from.
  const auto first = store().localdata.at("gold").saveTime;
  iCloudGameSaving::SetString("gold", "five");
  ASSERT_EQ(store().localdata.size(), 1u);
  // Strictly greater, even for two sets in quick succession: on equal times a merge keeps the
  // target's record, so a repeated time could hide the later change.
  EXPECT_GT(store().localdata.at("gold").saveTime, first);
  EXPECT_EQ(store().localdata.at("gold").DataType, DataType::String);
}

TEST_F(CloudSyncTest, ReadsGiveTheDefaultUnlessTypeAndLengthFit) {
  // The records go straight into the table, past the setters, because no setter would produce an
  // Int of two bytes such as "short".
  store().localdata["int"] = intRecord(7, 1);
  store().localdata["short"] = {DataType::Int, 1, {1, 2}};
  store().localdata["float"] = {DataType::Float, 1, SaveRecordCodec::floatValue(2.5f)};
  store().localdata["text"] = {DataType::String, 1, SaveRecordCodec::stringValue("abc")};
  store().localdata["obj"] = {DataType::Object, 1, {0xAC, 0xED}};

  EXPECT_EQ(iCloudGameSaving::GetInt("int", -1), 7);
  // The type fits but an Int needs four bytes and there are two, so the default comes back.
  EXPECT_EQ(iCloudGameSaving::GetInt("short", -1), -1);
  EXPECT_EQ(iCloudGameSaving::GetInt("float", -1), -1);
  EXPECT_EQ(iCloudGameSaving::GetInt("absent", -1), -1);
  EXPECT_EQ(iCloudGameSaving::GetFloat("float", 0), 2.5f);
  EXPECT_EQ(iCloudGameSaving::GetFloat("int", -1), -1);
  EXPECT_EQ(iCloudGameSaving::GetString("text", "-"), "abc");
  EXPECT_EQ(iCloudGameSaving::GetString("int", "-"), "-");
  EXPECT_EQ(iCloudGameSaving::GetObject("obj"), (std::vector<std::uint8_t>{0xAC, 0xED}));
  EXPECT_FALSE(iCloudGameSaving::GetObject("int"));
  // This record is marked Int, yet its bytes are returned: unlike GetObject, GetByteArray does not
  // insist on its own type.
  EXPECT_EQ(iCloudGameSaving::GetByteArray("short"), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(iCloudGameSaving::GetByteArray("absent"));
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("short"));
  EXPECT_FALSE(iCloudGameSaving::ContainsKey("absent"));
}

TEST(MergeDictionaryTest, NewerWinsOnEqualTimesTheTargetKeepsItsOwnKeysUnite) {
  struct Case {
    std::int64_t fromTime, toTime;
    std::int32_t expected;
  };
  // from holds 1, to holds 2
  for (const Case& c : {Case{200, 100, 1}, Case{100, 200, 2}, Case{150, 150, 2}}) {
    DataTable from{{"gold", intRecord(1, c.fromTime)}, {"fromOnly", intRecord(1, 1)}};
    DataTable to{{"gold", intRecord(2, c.toTime)}, {"toOnly", intRecord(2, 1)}};
    // Changes to in place and returns the keys it took over from from.
    auto taken = iCloudGameSaving::MergeDictionary(from, to);
    EXPECT_EQ(SaveRecordCodec::readInt(to.at("gold").value), c.expected) << c.fromTime << " vs " << c.toTime;
    // The time travels with the value. For 200 against 100 the target ends with value 1 and time
    // 200; a fresh stamp would make the merged record look newer than it is.
    EXPECT_EQ(to.at("gold").saveTime, std::max(c.fromTime, c.toTime));
    EXPECT_TRUE(to.contains("fromOnly") && to.contains("toOnly"));
    EXPECT_EQ(to.size(), 3u);
    // A tie takes nothing over, so at 150 against 150 "gold" is not listed.
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "gold"), c.expected == 1 ? 1 : 0);
  }
}

TEST_F(CloudSyncTest, TheFirstAnswerBringsInNewerCloudRecordsAndKeepsNewerDeviceOnes) {
  // Gold is newer in the cloud (200 against 100), the plane is newer on the device (300 against
  // 250), and the star exists in the cloud alone.
  writeDevice({{"gold", intRecord(10, 100)}, {"plane_unlocked1", intRecord(1, 300)}});
  writeCloud(
      {{"gold", intRecord(20, 200)}, {"plane_unlocked1", intRecord(1, 250)}, {"mission7star1", intRecord(1, 5)}});
  store();
  pump();
  EXPECT_TRUE(store().dataLoaded);
  EXPECT_EQ(loaded_, 1);
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", 0), 20);
  EXPECT_EQ(store().localdata.at("plane_unlocked1").saveTime, 300);
  // A star only the cloud had counts as earned.
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("mission7star1"));
  // The plane is missing here because the device's record won. The keys stand in ascending order.
  EXPECT_EQ(store().lastMergedKeys, (std::vector<std::string>{"gold", "mission7star1"}));
  // Merged records reach the file with the next save, and the cloud gets the device's newer unlock.
  EXPECT_FALSE(readDevice().contains("mission7star1"));
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(readDevice(), store().localdata);
  EXPECT_EQ(readCloud().at("plane_unlocked1").saveTime, 300);
  EXPECT_EQ(saved_, std::vector<bool>{true});
}

TEST_F(CloudSyncTest, AFirstLaunchOnANewDeviceTakesTheWholeCloudCopy) {
  const DataTable cloud = {
      {"gold", intRecord(900, 50)}, {"plane_unlocked2", intRecord(1, 60)}, {"mission3star0", intRecord(1, 70)}};
  writeCloud(cloud);
  store();
  pump();
  // Compares the times as well: records taken from the cloud keep 50, 60 and 70 instead of being
  // stamped anew.
  EXPECT_EQ(store().localdata, cloud);
  iCloudGameSaving::SaveData();
  // No pump is needed before this read, because the device file is written inside SaveData().
  EXPECT_EQ(readDevice(), cloud);
}

TEST_F(CloudSyncTest, DeleteAllEmptiesBothStoresAndTheCloudAndNoAnswerOnItsWayBringsThemBack) {
  writeCloud({{"gold", intRecord(900, 50)}, {"plane_unlocked2", intRecord(1, 60)}, {"mission3star0", intRecord(1, 70)}});
  store();
  pump();
  PlayerPrefsHelper::SaveGold(950);
  // The volume lives in KeyValueStore, not in the record table, so it shows whether DeleteAll
  // reaches the second store too.
  PlayerPrefsHelper::SetMusicVolume(0.3f);
  pump();
  ASSERT_TRUE(PlayerPrefsHelper::IsPlaneUnlocked(2));
  // A fetch asked for just before the log-out answers after it.
  iCloudGameSaving::destroyInstance();
  // The new store asks for the cloud copy while that copy still holds records, so the answer
  // waiting during DeleteAll carries old data. Merging it afterwards would undo the deletion.
  store();
  PlayerPrefsHelper::DeleteAll();
  pump();
  EXPECT_TRUE(readDevice().empty());
  EXPECT_TRUE(readCloud().empty());
  // A new run reads the device file and the cloud again, which would reveal a record that had been
  // cleared in memory but not in storage.
  relaunch();
  store();
  pump();
  EXPECT_TRUE(store().localdata.empty());
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 0);
  EXPECT_FALSE(PlayerPrefsHelper::IsPlaneUnlocked(2));
  EXPECT_FALSE(PlayerPrefsHelper::GetStar(3, 0));
  EXPECT_FALSE(KeyValueStore::shared().hasKey(PlayerPrefsHelper::_musicVolumeTag));
}

TEST_F(CloudSyncTest, GoldChangedThreeTimesBeforeTheFirstAnswerWritesTheFileThriceAndUploadsNothing) {
  writeCloud({{"mission1star0", intRecord(1, 5)}});
  // Raw bytes, so that even rewriting the same records in another form would be noticed.
  const auto cloudBefore = readBytes(cloudFile());
  int* writes = countFileWrites();
  for (int gold : {10, 20, 30}) {
    iCloudGameSaving::SetInt("gold", gold);
    iCloudGameSaving::SaveData();
  }
  EXPECT_EQ(*writes, 3);
  // The three saves leave one flag behind, not a queue of three uploads.
  EXPECT_TRUE(store().loadAndSave);
  EXPECT_FALSE(store().dataLoaded);
  pump();
  // The first answer only merges; the waiting save goes up with the next one.
  EXPECT_TRUE(store().dataLoaded);
  EXPECT_EQ(readBytes(cloudFile()), cloudBefore);
  // Writing the device file does not raise OnGameSaved; the event reports on uploads.
  EXPECT_TRUE(saved_.empty());
  iCloudGameSaving::SetInt("gold", 40);
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(SaveRecordCodec::readInt(readCloud().at("gold").value), 40);
  // The star was merged from the first answer, so uploading the device table does not drop it.
  EXPECT_TRUE(readCloud().contains("mission1star0"));
}

TEST_F(CloudSyncTest, NoCloudCopyMeansTheNextSaveCreatesIt) {
  store();
  pump();
  // A missing copy counts as an answer. If it did not, the store would go on waiting and the first
  // cloud copy would never be created.
  EXPECT_TRUE(store().dataLoaded);
  EXPECT_EQ(noCopy_, 1);
  EXPECT_EQ(loaded_, 0);
  iCloudGameSaving::SetInt("plane_unlocked4", 1);
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_TRUE(readCloud().contains("plane_unlocked4"));
  EXPECT_EQ(saved_, std::vector<bool>{true});
}

// A passing failure (share not mounted) must not let a nearly empty device
// table replace the real cloud copy.
TEST_F(CloudSyncTest, AFailedFetchIsNotAMissingCopy) {
  const DataTable cloud = {{"gold", intRecord(5000, 50)},
                           {"plane_unlocked1", intRecord(1, 60)},
                           {"plane_unlocked2", intRecord(1, 61)},
                           {"mission9star2", intRecord(1, 62)}};
  writeCloud(cloud);
  const auto mounted = cloudFolder(), unmounted = root_ / "cloud-away";
  // With its folder renamed away the copy still exists but cannot be reached, which must be told
  // apart from a folder that holds no copy.
  std::filesystem::rename(mounted, unmounted);
  QuietLog log;
  store();
  pump();
  EXPECT_FALSE(store().dataLoaded);
  EXPECT_EQ(noCopy_, 0);
  EXPECT_EQ(log.capture.texts(LogLevel::Warning).size(), 1u);

  std::filesystem::rename(unmounted, mounted);
  // This record is later than the cloud's time of 50, so by time alone 10 would replace 5000.
  iCloudGameSaving::SetInt("gold", 10);
  iCloudGameSaving::SaveData();  // fetches again
  pump();
  EXPECT_TRUE(store().dataLoaded);
  // The save only led to a fetch and a merge. The upload is left to the next SaveData(), by which
  // time the table holds the cloud's records too.
  EXPECT_EQ(readCloud(), cloud);
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("plane_unlocked2"));
  iCloudGameSaving::SaveData();
  pump();
  DataTable after = readCloud();
  // The device added nothing but gold, a key the cloud already had, so the four keys stay four.
  EXPECT_EQ(after.size(), 4u);
  // The device had no progress of its own when it started: its younger gold
  // loses to the cloud's total at its first answer.
  EXPECT_EQ(SaveRecordCodec::readInt(after.at("gold").value), 5000);
}

TEST_F(CloudSyncTest, UnreadableCloudDataIsReplacedByTheDeviceTable) {
  writeDevice({{"plane_unlocked1", intRecord(1, 10)}});
  // Begins like a real table but ends after five bytes, long before the header is complete.
  writeBytes(cloudFile(), {'W', 'H', 'S', 'V', 0xFF});
  QuietLog log;
  store();
  pump();
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("GameSaveData"));
  EXPECT_TRUE(store().dataLoaded);
  // Unreadable data still completes the fetch, with the device table standing in for the remote
  // one, so later saves are not held back.
  EXPECT_EQ(store().remoteData, store().localdata);
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(readCloud(), store().localdata);
}

// The cloud copy is never overwritten unread: what could not be read is kept
// aside, byte for byte, before the device's table takes its place.
TEST_F(CloudSyncTest, ADamagedCloudCopyIsSetAsideBeforeANewOneIsWritten) {
  writeDevice({{"plane_unlocked1", intRecord(1, 10)}});
  // The magic and version are right, so the copy fails on its count and checksum rather than on
  // its first bytes.
  const std::vector<std::uint8_t> damaged = {'W', 'H', 'S', 'V', 1, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 0xFF};
  writeBytes(cloudFile(), damaged);
  QuietLog log;
  store();
  pump();
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(readCloud(), store().localdata);
  const auto aside = filesStartingWith(cloudFolder(), "GameSaveData.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(cloudFolder() / aside[0]), damaged);
  EXPECT_TRUE(log.capture.contains("moved aside to " + aside[0]));
  EXPECT_EQ(saved_, std::vector<bool>{true});
}

// Two devices saving into one cloud folder at the same time, each its own
// records: every record of both ends up in the cloud copy.
TEST_F(CloudSyncTest, TwoProcessesSavingIntoOneCloudFolderLoseNoRecord) {
  constexpr int kSaves = 40;
  // Runs in a forked child. The store is one instance per process, so two devices need two
  // processes; each child gets its own device directory and shares the cloud folder made before
  // the fork.
  auto device = [&](int id) {
    startRun("device" + std::to_string(id));
    QuietLog quiet;
    store();
    pump();
    for (int i = 0; i < kSaves; ++i) {
      // The id is part of the key, so the two devices never write the same record and 80 different
      // keys are expected in the end.
      iCloudGameSaving::SetInt(fmt::format("mission{}star{}", i, id), 1);
      iCloudGameSaving::SaveData();
      pump();
    }
    endRun();
  };
  std::vector<pid_t> children;
  for (int id : {1, 2}) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: going on would let it fork again, wait for its sibling
    // and run the remaining tests as a second test program.
    if (child == 0) {
      device(id);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows only that the child ended normally. Checks that fail inside a child are not seen here;
    // whether records were lost is judged from the cloud copy below.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const DataTable cloud = readCloud();
  for (int id : {1, 2})
    for (int i = 0; i < kSaves; ++i) EXPECT_TRUE(cloud.contains(fmt::format("mission{}star{}", i, id))) << i << id;
  // A half-written copy met by the other process would have been set aside as damaged, so none may
  // exist.
  EXPECT_TRUE(filesStartingWith(cloudFolder(), "GameSaveData.damaged-").empty());
}

// A fresh install that earns 20 gold before the cloud ever answers (here: a
// whole run without a service) must not replace the cloud's 200; after its
// first answer the usual rule holds again.
TEST_F(CloudSyncTest, AFreshInstallDoesNotReplaceALongerCloudHistory) {
  writeCloud({{"gold", intRecord(200, 50)}, {"plane_unlocked2", intRecord(1, 40)}});
  CloudSaveService::setCurrent(nullptr);
  iCloudGameSaving::SetInt("gold", 20);
  iCloudGameSaving::SetInt("mission1star0", 1);
  iCloudGameSaving::SaveData();
  // The device file already holds 20 gold, with a later time than the cloud's 50, when the next
  // run starts. The store must still know that no answer has ever come, or 20 would win over 200.
  relaunch();
  useCloudFolder();
  store();
  pump();
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", 0), 200);
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("plane_unlocked2"));
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("mission1star0"));  // what the cloud lacks stays
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(SaveRecordCodec::readInt(readCloud().at("gold").value), 200);
  EXPECT_TRUE(readCloud().contains("mission1star0"));

  // The first answer has been received, and that too has to survive a restart: now the later 230
  // may replace 200.
  relaunch();
  useCloudFolder();
  store();
  pump();
  iCloudGameSaving::SetInt("gold", 230);
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_EQ(SaveRecordCodec::readInt(readCloud().at("gold").value), 230);
}

// A cloud folder that is not there fails every fetch the same way: said once, not at every save.
TEST_F(CloudSyncTest, AMissingCloudFolderIsReportedOnceNotAtEverySave) {
  std::filesystem::remove_all(cloudFolder());
  QuietLog log;
  store();
  pump();
  for (int i = 0; i < 50; ++i) {
    iCloudGameSaving::SetInt("gold", i);
    iCloudGameSaving::SaveData();
    pump();
  }
  EXPECT_EQ(log.capture.texts(LogLevel::Warning).size(), 1u);
  // Fifty saves do not turn a failing fetch into an answer, so uploads remain held back.
  EXPECT_FALSE(store().dataLoaded);
}

TEST_F(CloudSyncTest, AFailedUploadIsReportedAndTheNextSaveTriesAgain) {
  store();
  pump();
  // Removed after the first answer, so it is the upload that fails and not the fetch.
  std::filesystem::remove_all(cloudFolder());
  iCloudGameSaving::SetInt("gold", 1);
  {
    QuietLog log;
    iCloudGameSaving::SaveData();
    pump();
    EXPECT_TRUE(log.capture.contains("================ Saved Not Succeeded ===================="));
  }
  std::filesystem::create_directories(cloudFolder());
  LogCapture log;
  // No record is set in between: gold is still in the table, and a save uploads it without needing
  // a new change.
  iCloudGameSaving::SaveData();
  pump();
  EXPECT_TRUE(log.contains("================== Saved Succeeded ======================"));
  EXPECT_EQ(saved_, (std::vector<bool>{false, true}));
  EXPECT_TRUE(readCloud().contains("gold"));
}

// The file cannot be written: the save says so in the log, returns, and the
// cloud copy still receives what the device could not keep.
TEST_F(CloudSyncTest, AFileThatCannotBeWrittenIsLoggedAndTheUploadStillHappens) {
  store();
  pump();
  // A directory occupies the name of the temporary file, process id included, so that file cannot
  // be opened. The name has to match the one SaveRecordFile uses, or the write succeeds and the
  // test loses its point.
  std::filesystem::create_directories(dataDir_ / (".GameSaveData.sav." + std::to_string(::getpid()) + ".tmp"));
  QuietLog log;
  iCloudGameSaving::SetInt("mission2star2", 1);
  EXPECT_FALSE(iCloudGameSaving::SaveData());
  pump();
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(readCloud().contains("mission2star2"));
}

TEST_F(CloudSyncTest, ClearSaveDataEmptiesTheCloudCopyOnly) {
  writeCloud({{"gold", intRecord(3, 3)}});
  store();
  pump();
  iCloudGameSaving::ClearSaveData();
  pump();
  EXPECT_TRUE(readCloud().empty());
  // The device table is untouched, so clearing the cloud costs the player nothing on this device.
  EXPECT_TRUE(iCloudGameSaving::ContainsKey("gold"));
}

TEST_F(CloudSyncTest, AnswersForAStoreThatIsGoneAreDropped) {
  writeCloud({{"gold", intRecord(3, 3)}});
  store();
  iCloudGameSaving::destroyInstance();
  pump();
  // The late answer must not create a new store either, which a handler going through instance()
  // would do.
  EXPECT_FALSE(iCloudGameSaving::hasInstance());
  EXPECT_EQ(loaded_ + noCopy_, 0);
}

// Built on SaveTest, so useCloudFolder() is not called and no cloud answers.
TEST_F(SaveTest, WithoutAServiceTheDeviceFileIsTheOnlyCopy) {
  iCloudGameSaving::SetInt("gold", 7);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(iCloudGameSaving::SaveData());
  pump();
  EXPECT_FALSE(iCloudGameSaving::instance().dataLoaded);
  // Saves without a service must not pile up requests that nobody will answer.
  EXPECT_EQ(CloudSaveService::current().pendingAnswers(), 0u);
  relaunch();
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", 0), 7);
}

}  // namespace
}  // namespace wh::test
