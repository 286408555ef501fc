/*
 * Checks where the data directory comes from: the environment by default, an override given to
 * set(), or the --data-dir option, which works through the same override. That override outlives a
 * single call, so the tests put it in a known state before they rely on it.
 */
#include <cstdlib>
#include <optional>

#include "game/SaveTestSupport.h"
#include "engine/services/DataDirectory.h"

namespace wh::test {
namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the literals used here do.
  const char* name_;
  // No value means the variable was not set, which the destructor restores by unsetting it; an
  // empty string is a different state.
  std::optional<std::string> old_;
};

TEST(DataDirectoryTest, DefaultFollowsXdgThenHome) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/tmp/xdg-data");
    EnvVar home("HOME", "/home/pilot");
    EXPECT_EQ(DataDirectory::defaultPath(), std::filesystem::path("/tmp/xdg-data/windhop"));
  }
  {
    // Set but empty counts as not set, so the path is built from HOME.
    EnvVar xdg("XDG_DATA_HOME", "");
    EnvVar home("HOME", "/home/pilot");
    EXPECT_EQ(DataDirectory::defaultPath(), std::filesystem::path("/home/pilot/.local/share/windhop"));
  }
}

TEST_F(SaveTest, DataDirectoryOverrideIsCreatedOnUseAndCanBeUndone) {
  const auto dir = root_ / "players" / "second";
  DataDirectory::set(dir);
  EXPECT_EQ(DataDirectory::path(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  DataDirectory::set({});
  EXPECT_EQ(DataDirectory::path(), DataDirectory::defaultPath());
}

TEST_F(SaveTest, DataDirectoryFromTheCommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool found;
    std::string dir;  ///< relative to the test folder; empty: unchanged
  };
  // The cases keep raw pointers into these two strings, so both must stay alive and unchanged
  // through the loop.
  const std::string a = (root_ / "a").string(), b = "--data-dir=" + (root_ / "b").string();
  const std::vector<Case> cases = {
      {{"windhop", "--data-dir", a.c_str()}, true, "a"},
      {{"windhop", "--mission", "3", b.c_str()}, true, "b"},
      {{"windhop", "--mission", "3"}, false, ""},
  };
  for (const Case& c : cases) {
    // Reset for each case, or the third would still see the "b" left by the second.
    DataDirectory::set(dataDir_);
    EXPECT_EQ(DataDirectory::applyCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.found);
    EXPECT_EQ(DataDirectory::path(), c.dir.empty() ? dataDir_ : root_ / c.dir);
  }

  QuietLog log;
  DataDirectory::set(dataDir_);
  // The option comes last with no value: it is refused and logged, and the directory stays as it
  // was.
  const char* missing[] = {"windhop", "--data-dir"};
  EXPECT_FALSE(DataDirectory::applyCommandLine(2, missing));
  EXPECT_EQ(DataDirectory::path(), dataDir_);
  EXPECT_TRUE(log.capture.contains("--data-dir needs a directory"));
}

}  // namespace
}  // namespace wh::test
