/*
 * Runs the cloud save services through their request and answer cycle: a request takes a callback,
 * and a later pump() delivers the answer to it. The fixture's fetch, load and save each wrap one
 * full cycle and hand the answer back by value, so the folder tests read like plain synchronous
 * calls. The tests then look at the folder itself, because a saved game is an ordinary file there,
 * next to hidden lock and temporary files. The last two tests need no such cycle: they cover the
 * service that drops its requests and the choice made by configure().
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "game/SaveTestSupport.h"
#include "engine/services/FolderCloudSaveService.h"
#include "engine/services/NoCloudSaveService.h"

namespace wh::test {
namespace {

class FolderCloudTest : public SaveTest {
 protected:
  // The folder has to exist before a service uses it, since the service reports a missing one as a
  // failure instead of creating it.
  void SetUp() override {
    SaveTest::SetUp();
    std::filesystem::create_directories(cloudFolder());
  }
  // The callback writes to a local by reference, which works because pump() runs before this
  // returns. The check before pump() proves that the request itself did not answer. With no answer
  // at all the test is marked failed and a default result is returned, so the empty optional is
  // not dereferenced.
  CloudFetchResult fetch(CloudSaveService& s) {
    std::optional<CloudFetchResult> got;
    s.fetchSavedGames([&](const CloudFetchResult& r) { got = r; });
    EXPECT_FALSE(got) << "answered inside the request";
    s.pump();
    EXPECT_TRUE(got);
    return got.value_or(CloudFetchResult{});
  }
  CloudLoadResult load(CloudSaveService& s, const std::string& name) {
    std::optional<CloudLoadResult> got;
    s.loadSavedGame(name, [&](const CloudLoadResult& r) { got = r; });
    EXPECT_FALSE(got);
    s.pump();
    return got.value_or(CloudLoadResult{});
  }
  CloudSaveResult save(CloudSaveService& s, const std::string& name, std::vector<std::uint8_t> data) {
    std::optional<CloudSaveResult> got;
    s.saveGame(name, std::move(data), [&](const CloudSaveResult& r) { got = r; });
    EXPECT_FALSE(got);
    s.pump();
    return got.value_or(CloudSaveResult{});
  }
};

TEST_F(FolderCloudTest, SaveListAndLoad) {
  FolderCloudSaveService cloud(cloudFolder());
  auto empty = fetch(cloud);
  EXPECT_TRUE(empty.succeeded);
  EXPECT_TRUE(empty.games.empty());

  EXPECT_TRUE(save(cloud, "GameSaveData", {1, 2, 3}).succeeded);
  // Same name again: the new content replaces the old, so one name is listed below and {4, 5} is
  // loaded.
  EXPECT_TRUE(save(cloud, "GameSaveData", {4, 5}).succeeded);
  // Sync tools' and our own hidden files, and folders, are not saved games.
  writeBytes(cloudFolder() / ".syncthing.GameSaveData.tmp", {9});
  std::filesystem::create_directories(cloudFolder() / "Other");

  auto listed = fetch(cloud);
  EXPECT_TRUE(listed.succeeded);
  EXPECT_EQ(listed.games, std::vector<std::string>{"GameSaveData"});
  auto loaded = load(cloud, "GameSaveData");
  EXPECT_TRUE(loaded.succeeded);
  EXPECT_EQ(loaded.name, "GameSaveData");
  EXPECT_EQ(loaded.data, (std::vector<std::uint8_t>{4, 5}));
  // A leftover temporary file of the service would match this prefix. The lock file and the sync
  // tool's file start differently and do not count.
  EXPECT_EQ(filesStartingWith(cloudFolder(), ".GameSaveData").size(), 0u);
}

// An unmounted share or a vanished folder is a failure, never "no saved games".
TEST_F(FolderCloudTest, AMissingFolderFailsAndIsNotCreated) {
  FolderCloudSaveService cloud(root_ / "unmounted");
  auto listed = fetch(cloud);
  EXPECT_FALSE(listed.succeeded);
  EXPECT_NE(listed.error.find("unmounted"), std::string::npos);
  // Saving must not make the folder either, or progress would land on the local disk under the
  // mount point and look uploaded.
  EXPECT_FALSE(save(cloud, "GameSaveData", {1}).succeeded);
  EXPECT_FALSE(std::filesystem::exists(root_ / "unmounted"));
  EXPECT_FALSE(load(cloud, "GameSaveData").succeeded);
}

// A FIFO under the saved game's name would hold a read in open() for good.
TEST_F(FolderCloudTest, AFifoInThePlaceOfTheSavedGameIsRefusedAtOnce) {
  FolderCloudSaveService cloud(cloudFolder());
  ASSERT_EQ(::mkfifo((cloudFolder() / "GameSaveData").c_str(), 0644), 0);
  // The listing skips the FIFO without failing, while asking for it by name gives an error.
  EXPECT_TRUE(fetch(cloud).games.empty());
  auto loaded = load(cloud, "GameSaveData");
  EXPECT_FALSE(loaded.succeeded);
  EXPECT_NE(loaded.error.find("not a regular file"), std::string::npos) << loaded.error;
}

// While another process holds the folder's lock for longer than the wait (a
// device stuck on a slow share), an upload gives up with a clear error and
// leaves the cloud file untouched; the lock goes with the process that held
// it, so the next upload goes ahead.
TEST_F(FolderCloudTest, AnUploadGivesUpAfterItsTimeOutWhileAnotherHoldsTheFolderLock) {
  // The second argument is the longest wait for the lock, in milliseconds. The holder below keeps
  // the lock for 600 ms, so an upload that waits 200 ms gives up well before it is released.
  FolderCloudSaveService cloud(cloudFolder(), 200);
  ASSERT_TRUE(save(cloud, "GameSaveData", {1}).succeeded);
  // The child writes one byte once it has the lock, and the parent's read blocks until then.
  // Without this the upload could run before the lock is taken and succeed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Opened without O_CREAT, so this relies on the lock file left by the first save above.
    int fd = ::open((cloudFolder() / ".lock.GameSaveData").c_str(), O_RDWR);
    ::flock(fd, LOCK_EX);
    (void)!::write(ready[1], "x", 1);
    ::usleep(600'000);
    ::_exit(0);  // the lock goes with the process
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  auto late = save(cloud, "GameSaveData", {2});
  EXPECT_FALSE(late.succeeded);
  EXPECT_NE(late.error.find("stayed locked by another upload for 200 ms"), std::string::npos) << late.error;
  EXPECT_EQ(readBytes(cloudFolder() / "GameSaveData"), std::vector<std::uint8_t>{1});
  int status = 0;
  // Waiting for the child's exit guarantees that the lock is gone. Some 400 ms of the hold can
  // remain at this point, longer than the next save would wait.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(save(cloud, "GameSaveData", {3}).succeeded);
  EXPECT_EQ(readBytes(cloudFolder() / "GameSaveData"), std::vector<std::uint8_t>{3});
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(FolderCloudTest, NamesOutsideTheFolderAreRefused) {
  FolderCloudSaveService cloud(cloudFolder());
  // The explicit length keeps the NUL inside the last name; built from the bare literal it would
  // be the acceptable name "nul".
  for (const std::string& name : std::vector<std::string>{"", ".hidden", "../escape", "a/b", std::string("nul\0", 4)}) {
    EXPECT_FALSE(save(cloud, name, {1}).succeeded) << name;
    EXPECT_FALSE(load(cloud, name).succeeded) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "escape"));
  // An acceptable name with no file behind it is a failure too, not a success with empty data.
  EXPECT_FALSE(load(cloud, "NotThere").succeeded);
}

TEST_F(FolderCloudTest, AnswersToRequestsMadeByAnAnswerWaitForTheNextPump) {
  FolderCloudSaveService cloud(cloudFolder());
  int answers = 0;
  // The first pump() delivers the outer answer, whose callback queues another request: one answer
  // counted, one pending. If pump() drained the queue until it was empty, the count would be 2 at
  // once, and a callback that keeps asking would hold it forever.
  cloud.fetchSavedGames([&](const CloudFetchResult&) {
    ++answers;
    cloud.fetchSavedGames([&](const CloudFetchResult&) { ++answers; });
  });
  cloud.pump();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(cloud.pendingAnswers(), 1u);
  cloud.pump();
  EXPECT_EQ(answers, 2);
}

TEST_F(SaveTest, NoServiceNeverAnswersAndHoldsNothing) {
  NoCloudSaveService none;
  int answers = 0;
  // 200 requests in all. Nothing may pile up, since no answer will ever release the callbacks.
  for (int i = 0; i < 100; ++i) {
    none.fetchSavedGames([&](const CloudFetchResult&) { ++answers; });
    none.saveGame("GameSaveData", {1}, [&](const CloudSaveResult&) { ++answers; });
  }
  none.pump();
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(none.pendingAnswers(), 0u);
}

// A folder path selects the folder service and an empty path goes back to none. The service is
// fetched again through current() after each configure(), because the object behind it changes.
TEST_F(SaveTest, ConfigureChoosesTheService) {
  EXPECT_NE(dynamic_cast<NoCloudSaveService*>(&CloudSaveService::current()), nullptr);
  CloudSaveService::configure(cloudFolder());
  auto* folder = dynamic_cast<FolderCloudSaveService*>(&CloudSaveService::current());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->folder(), cloudFolder());
  CloudSaveService::configure({});
  EXPECT_NE(dynamic_cast<NoCloudSaveService*>(&CloudSaveService::current()), nullptr);
}

}  // namespace
}  // namespace wh::test
