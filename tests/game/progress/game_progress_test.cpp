#include <sqlite3.h>
#include <sys/wait.h>

#include <climits>
#include <functional>

#include "game/SaveTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/progress/GameProgress.h"
#include "game/progress/Gold.h"
#include "game/menus/GoldLabel.h"
#include "game/save/PlayerPrefsHelper.h"
#include "game/menus/RestoredDataPopup.h"
#include "game/save/SaveRecordCodec.h"
#include "game/save/SaveRecordFile.h"

namespace wh::test {
namespace {

DataInfo intRecord(std::int32_t v, std::int64_t time) { return {DataType::Int, time, SaveRecordCodec::intValue(v)}; }

// One launch of the game: an engine with the game-manager node and a gold label
// (a Text and its GoldLabel).
class GameTest : public SaveTest {
 protected:
  void TearDown() override {
    quit();
    SaveTest::TearDown();
  }
  void launch(int planes = 4) {
    engine_ = std::make_unique<Engine>();
    Node* manager = engine_->createNode("GameManager");
    gold_ = manager->addComponent<Gold>();
    progress_ = manager->addComponent<GameProgress>();
    progress_->_gold = gold_;
    progress_->_isPlaneUnlocked.assign(static_cast<std::size_t>(planes), false);
    frames(1);
    Node* goldText = engine_->createNode("GoldText");
    goldText_ = goldText->addComponent<Text>();
    label_ = goldText->addComponent<GoldLabel>();
    frames(2);
  }
  void quit() {
    engine_.reset();
    endRun();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60.0f);
  }

  std::unique_ptr<Engine> engine_;
  Gold* gold_ = nullptr;
  GameProgress* progress_ = nullptr;
  GoldLabel* label_ = nullptr;
  Text* goldText_ = nullptr;
  /// What the gold label's widget shows.
  const std::string& shown() const { return goldText_->text; }
};

TEST_F(GameTest, AFreshInstall) {
  launch();
  EXPECT_TRUE(progress_->IsPlaneUnlocked(0));
  for (int id = 1; id < 4; ++id) EXPECT_FALSE(progress_->IsPlaneUnlocked(id)) << id;
  for (int i = 0; i < 153; ++i)
    EXPECT_FALSE(progress_->IsStarUnlocked(GameProgress::GetMissionID(i), GameProgress::GetStarID(i))) << i;
  EXPECT_EQ(gold_->Amount(), 0);
  EXPECT_EQ(shown(), "0");
  EXPECT_FALSE(progress_->GetSocialMediaLike());
  EXPECT_FALSE(progress_->IsGameRated());
}

TEST_F(GameTest, BuyingAtExactlyTheTotalSucceedsOneShortFails) {
  launch();
  gold_->Add(1500);
  std::vector<std::int32_t> heard;
  gold_->AmountChanged.add([&](std::int32_t total) { heard.push_back(total); });
  EXPECT_FALSE(gold_->Remove(1501));
  EXPECT_EQ(gold_->Amount(), 1500);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(gold_->Remove(1500));
  EXPECT_EQ(gold_->Amount(), 0);
  EXPECT_EQ(heard, std::vector<std::int32_t>{0});
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 0);
  EXPECT_EQ(shown(), "0");
}

TEST(GoldTest, FormatGroupsDigitsByThree) {
  const std::vector<std::pair<std::int32_t, std::string>> cases = {{0, "0"},
                                                                   {999, "999"},
                                                                   {1000, "1,000"},
                                                                   {1234567, "1,234,567"},
                                                                   {-1500, "-1,500"},
                                                                   {INT_MAX, "2,147,483,647"},
                                                                   {INT_MIN, "-2,147,483,648"},
                                                                   {100000, "100,000"}};
  for (auto& [gold, text] : cases) EXPECT_EQ(Gold::Format(gold), text) << gold;
}

TEST(GoldTest, TotalsSaturateInsteadOfWrapping) {
  Engine engine;
  Gold* gold = engine.createNode("G")->addComponent<Gold>();
  gold->Add(INT_MAX);
  gold->Add(1);
  EXPECT_EQ(gold->Amount(), INT_MAX);
  gold->SetGold(INT_MIN + 1);
  EXPECT_TRUE(gold->Remove(INT_MIN + 1));
  EXPECT_TRUE(gold->Remove(INT_MIN));  // removing a negative amount adds, up to the limit
  EXPECT_EQ(gold->Amount(), INT_MAX);
}

TEST(GameProgressIndexTest, StarIndexArithmetic) {
  struct Case {
    int mission, star, index;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 2, 2}, Case{1, 0, 3}, Case{12, 2, 38}, Case{50, 2, 152}}) {
    EXPECT_EQ(GameProgress::GetStarIndex(c.mission, c.star), c.index);
    EXPECT_EQ(GameProgress::GetMissionID(c.index), c.mission);
    EXPECT_EQ(GameProgress::GetStarID(c.index), c.star);
  }
  EXPECT_EQ(PlayerPrefsHelper::GetStarString(12, 2), "mission12star2");
  EXPECT_EQ(PlayerPrefsHelper::GetPlaneUnlockString(3), "plane_unlocked3");
}

TEST_F(GameTest, ProgressComesBackAtTheNextLaunch) {
  launch();
  gold_->Add(250);
  progress_->UnlockPlane(2);
  progress_->UnlockStar(50, 2);
  progress_->SetSocialMediaLike();
  quit();
  relaunch();
  launch();
  EXPECT_TRUE(progress_->IsPlaneUnlocked(2));
  EXPECT_FALSE(progress_->IsPlaneUnlocked(1));
  EXPECT_TRUE(progress_->IsStarUnlocked(50, 2));
  EXPECT_EQ(gold_->Amount(), 250);
  EXPECT_EQ(shown(), "250");
  EXPECT_TRUE(progress_->GetSocialMediaLike());
  // Unlocks are kept in both stores.
  EXPECT_EQ(KeyValueStore::shared().getInt("plane_unlocked2"), 1);
  EXPECT_EQ(KeyValueStore::shared().getInt("mission50star2"), 1);
}

// The channel's log-out clears the key-value store only.
TEST_F(GameTest, AfterTheKeyValueStoreIsClearedUnlocksRemainAndGoldWaitsForARestore) {
  launch();
  gold_->Add(700);
  progress_->UnlockPlane(1);
  progress_->UnlockStar(4, 1);
  KeyValueStore::shared().deleteAll();
  KeyValueStore::shared().flush();
  quit();
  relaunch();
  launch();
  EXPECT_TRUE(progress_->IsPlaneUnlocked(1));
  EXPECT_TRUE(progress_->IsStarUnlocked(4, 1));
  EXPECT_EQ(gold_->Amount(), 0);
  progress_->RestoreData();
  EXPECT_EQ(gold_->Amount(), 700);
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 700);
  EXPECT_EQ(shown(), "700");
}

// Runs one SQL statement on a store file from outside the game.
void runSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct DamagedStore {
  const char* what;
  std::function<void(const std::filesystem::path& kv)> damage;
  std::size_t errors;  ///< error lines at the launch after the damage
  bool setAside;       ///< the damaged file is kept as prefs.sqlite.damaged-…
};

// Whatever happened to the key-value store, the gold comes back from the save
// file, which holds the same total, and the next change builds on it instead
// of writing 0 plus the change over the good record.
TEST_F(GameTest, GoldSurvivesADamagedEmptyOrUnreadableKeyValueStore) {
  const DamagedStore cases[] = {
      {"garbage header",
       [](const auto& kv) { writeBytes(kv, std::vector<std::uint8_t>(8192, 'x')); }, 1, true},
      {"a damaged page",
       [](const auto& kv) {
         runSql(kv, "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 400) INSERT INTO filler SELECT randomblob(200) FROM n;");
         std::vector<std::uint8_t> bytes = readBytes(kv);
         ASSERT_GT(bytes.size(), 5u * 4096);
         std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 4 * 4096, 0xA5);
         writeBytes(kv, bytes);
       },
       1, true},
      {"an empty file", [](const auto& kv) { writeBytes(kv, {}); }, 0, false},
      {"gold stored as text", [](const auto& kv) { runSql(kv, "UPDATE prefs SET value = 'lots' WHERE key = 'gold'"); },
       0, false},
      {"gold past 32 bits",
       [](const auto& kv) { runSql(kv, "UPDATE prefs SET value = 9000000000 WHERE key = 'gold'"); }, 0, false},
      {"no file can be made: the store lives in memory",
       [](const auto& kv) {
         std::filesystem::remove(kv);
         std::filesystem::create_directories(kv);
       },
       1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startRun(c.what);
    launch();
    gold_->Add(300);
    progress_->UnlockPlane(1);
    quit();
    const auto kv = dataDir_ / KeyValueStore::kFileName;
    c.damage(kv);
    const auto damaged = std::filesystem::is_regular_file(kv) ? readBytes(kv) : std::vector<std::uint8_t>{};

    relaunch();
    QuietLog log;
    launch();
    EXPECT_EQ(gold_->Amount(), 300);
    EXPECT_EQ(shown(), "300");
    EXPECT_TRUE(progress_->IsPlaneUnlocked(1));
    EXPECT_EQ(log.errors(), c.errors);
    if (c.errors > 0) {
      EXPECT_TRUE(log.capture.contains(kv.string()));
    }
    const auto aside = filesStartingWith(dataDir_, "prefs.sqlite.damaged-");
    EXPECT_EQ(aside.size(), c.setAside ? 1u : 0u);
    if (c.setAside && aside.size() == 1) {
      EXPECT_EQ(readBytes(dataDir_ / aside[0]), damaged);
    }

    gold_->Add(5);
    quit();
    const auto saved = SaveRecordCodec::decode(readBytes(saveFile())).value_or(DataTable{});
    ASSERT_TRUE(saved.contains("gold"));
    EXPECT_EQ(SaveRecordCodec::readInt(saved.at("gold").value), 305);
    relaunch();
    launch();
    EXPECT_EQ(gold_->Amount(), 305);
    // A damaged store is dealt with once, not at every start.
    EXPECT_EQ(filesStartingWith(dataDir_, "prefs.sqlite.damaged-").size(), c.setAside ? 1u : 0u);
    quit();
  }
}

TEST_F(GameTest, AStarRecordWithAnyValueCounts) {
  ASSERT_TRUE(SaveRecordFile(dataDir_).save(
      {{"mission4star1", intRecord(0, 1)}, {"mission4star2", DataInfo{DataType::String, 1, {}}}}));
  launch();
  EXPECT_TRUE(progress_->IsStarUnlocked(4, 1));
  EXPECT_TRUE(progress_->IsStarUnlocked(4, 2));
  EXPECT_FALSE(progress_->IsStarUnlocked(4, 0));
}

TEST_F(GameTest, UnlockingAStarAgainMovesItsSaveTimeOn) {
  launch();
  progress_->UnlockStar(3, 0);
  const auto first = iCloudGameSaving::instance().localdata.at("mission3star0").saveTime;
  progress_->UnlockStar(3, 0);
  EXPECT_GT(iCloudGameSaving::instance().localdata.at("mission3star0").saveTime, first);
}

TEST_F(GameTest, IdsOutsideTheTablesAreRefusedWithAnError) {
  launch(3);
  QuietLog log;
  progress_->UnlockPlane(3);
  progress_->UnlockPlane(-1);
  progress_->UnlockStar(51, 0);
  progress_->UnlockStar(0, 3);
  EXPECT_FALSE(progress_->IsPlaneUnlocked(3));
  EXPECT_FALSE(progress_->IsStarUnlocked(51, 0));
  EXPECT_EQ(log.errors(), 5u);
  EXPECT_FALSE(iCloudGameSaving::ContainsKey("plane_unlocked3"));
  EXPECT_FALSE(iCloudGameSaving::ContainsKey("mission0star3"));
}

// A prize paid while the save file cannot be written: the gold is counted,
// the key-value store keeps it, the error is logged, and the game runs on.
TEST_F(GameTest, AGoldChangeWhoseFileWriteFailsCarriesOn) {
  launch();
  std::filesystem::create_directories(dataDir_ / (".GameSaveData.sav." + std::to_string(::getpid()) + ".tmp"));
  QuietLog log;
  gold_->Add(100);
  EXPECT_EQ(gold_->Amount(), 100);
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 100);
  EXPECT_EQ(log.errors(), 1u);
  EXPECT_TRUE(log.capture.contains("GameSaveData.sav"));
}

class CloudGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    useCloudFolder();
  }
  void writeCloud(const DataTable& t) { writeBytes(cloudFolder() / "GameSaveData", SaveRecordCodec::encode(t)); }
  DataTable readCloud() const {
    return SaveRecordCodec::decode(readBytes(cloudFolder() / "GameSaveData")).value_or(DataTable{});
  }
};

// Device gold written at time 100, the cloud's at 200: the cloud amount
// becomes the total, and the next prize adds to it rather than overwriting it.
TEST_F(CloudGameTest, NewerCloudGoldBecomesTheTotal) {
  KeyValueStore::shared().setInt("gold", 100);
  KeyValueStore::shared().flush();
  ASSERT_TRUE(SaveRecordFile(dataDir_).save({{"gold", intRecord(100, 100)}}));
  writeCloud({{"gold", intRecord(900, 200)}});
  KeyValueStore::closeShared();
  launch();
  EXPECT_EQ(gold_->Amount(), 900);
  EXPECT_EQ(shown(), "900");
  gold_->Add(50);
  frames(2);
  EXPECT_EQ(PlayerPrefsHelper::GetGold(), 950);
  EXPECT_EQ(SaveRecordCodec::readInt(readCloud().at("gold").value), 950);
}

TEST_F(CloudGameTest, OlderCloudGoldLeavesTheTotalAlone) {
  launch();
  gold_->Add(300);  // written now, long after the cloud's record
  quit();
  writeCloud({{"gold", intRecord(5, 1)}});
  relaunch();
  launch();
  EXPECT_EQ(gold_->Amount(), 300);
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", 0), 300);
}

// Two machines (two data directories) sharing one cloud folder.
TEST_F(CloudGameTest, AnUnlockTravelsThroughTheCloudFolderToAnotherDevice) {
  startRun("laptop");
  launch();
  progress_->UnlockPlane(2);
  progress_->UnlockStar(5, 0);
  gold_->Add(300);
  frames(2);
  quit();

  startRun("desktop");
  launch();
  // The first answer is merged into the record store and restores the gold at once;
  // the running progress sees the unlock from the next launch.
  EXPECT_TRUE(PlayerPrefsHelper::IsPlaneUnlocked(2));
  EXPECT_EQ(gold_->Amount(), 300);
  frames(2);
  quit();
  relaunch();
  launch();
  EXPECT_TRUE(progress_->IsPlaneUnlocked(2));
  EXPECT_TRUE(progress_->IsStarUnlocked(5, 0));
  EXPECT_FALSE(progress_->IsPlaneUnlocked(1));
  EXPECT_EQ(gold_->Amount(), 300);

  // And back: a star earned on the desktop reaches the laptop.
  progress_->UnlockStar(6, 2);
  frames(2);
  quit();
  startRun("laptop");
  launch();
  frames(2);
  quit();
  relaunch();
  launch();
  EXPECT_TRUE(progress_->IsStarUnlocked(6, 2));
}

TEST_F(GameTest, GoldLabelFollowsEveryChangeAndLetsGoWhenDestroyed) {
  launch();
  gold_->Add(1234);
  EXPECT_EQ(shown(), "1,234");
  gold_->SetGold(1000000);
  EXPECT_EQ(shown(), "1,000,000");
  gold_->Remove(1000000);
  EXPECT_EQ(shown(), "0");
  gold_->SetGold(1000000);
  EXPECT_EQ(label_->_gold, gold_);
  Node::destroy(label_->node());
  frames(1);
  gold_->Add(1);  // the label is gone; nothing may call into it
  EXPECT_EQ(gold_->Amount(), 1000001);
}

TEST_F(GameTest, AGoldLabelWithoutATextSaysSoAndStillFollowsTheGold) {
  launch();
  Node* bare = engine_->createNode("BareGold");
  {
    QuietLog quiet;
    bare->addComponent<GoldLabel>();
    frames(1);
    EXPECT_TRUE(quiet.capture.contains("GoldLabel on BareGold: no Text on the node"));
  }
  // A Text added later shows the next change.
  Text* late = bare->addComponent<Text>();
  gold_->Add(2500);
  EXPECT_EQ(late->text, "2,500");
  EXPECT_EQ(shown(), "2,500");
}

TEST_F(GameTest, TheRestoredNoticeShowsOnceWhenAskedFor) {
  launch();
  auto openMenu = [&] {
    Node* n = engine_->createNode("RestoredDataPopup");
    n->addComponent<RestoredDataPopup>();
    return n->activeSelf();
  };
  EXPECT_FALSE(openMenu());
  KeyValueStore::shared().setInt("restoredData", 1);
  EXPECT_TRUE(openMenu());
  EXPECT_EQ(KeyValueStore::shared().getInt("restoredData", -1), 0);
  EXPECT_FALSE(openMenu());
}

// Buying an aircraft is one save: a process killed after the key-value store
// took the purchase and before the save record file did keeps the purchase
// whole at the next launch (the aircraft and the gold paid for it), never the
// gold deduction without the aircraft.
TEST_F(GameTest, APurchaseCutShortBetweenTheTwoStoresIsWholeAtTheNextLaunch) {
  launch();
  gold_->Add(5000);
  quit();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::setEchoToStderr(false);
    relaunch();
    launch();
    iCloudGameSaving::instance().file().beforeRename = [] { ::_exit(3); };
    progress_->BuyPlane(2, 2100);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3) << "the child must die inside the save record write";

  relaunch();
  {
    QuietLog log;
    launch();
    EXPECT_TRUE(log.capture.contains("aircraft 2 was bought but not saved there"));
  }
  EXPECT_TRUE(progress_->IsPlaneUnlocked(2));
  EXPECT_EQ(gold_->Amount(), 2900);
  // The record file was completed: it alone now holds the purchase.
  EXPECT_TRUE(PlayerPrefsHelper::IsPlaneUnlocked(2));
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", -1), 2900);
  quit();
  relaunch();
  KeyValueStore::shared().deleteAll();  // the log-out: only the record file is left
  launch();
  EXPECT_TRUE(progress_->IsPlaneUnlocked(2));
}

TEST_F(GameTest, APurchaseIsRefusedWithNothingChangedWhenItCannotBeMade) {
  launch();
  gold_->Add(1000);
  const struct {
    const char* what;
    int id;
    std::int32_t cost;
  } cases[] = {{"gold short", 1, 1001}, {"no such aircraft", 4, 10}, {"negative price", 1, -5}, {"aircraft 0", 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuietLog log;
    EXPECT_FALSE(progress_->BuyPlane(c.id, c.cost));
    EXPECT_EQ(gold_->Amount(), 1000);
    EXPECT_EQ(PlayerPrefsHelper::GetGold(), 1000);
  }
  EXPECT_TRUE(progress_->BuyPlane(3, 1000));
  EXPECT_EQ(gold_->Amount(), 0);
  EXPECT_TRUE(PlayerPrefsHelper::IsPlaneUnlocked(3));
  EXPECT_EQ(iCloudGameSaving::GetInt("gold", -1), 0);
  EXPECT_FALSE(progress_->BuyPlane(3, 0)) << "bought once";
}

}  // namespace
}  // namespace wh::test
