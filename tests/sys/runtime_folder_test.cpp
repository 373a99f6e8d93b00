/*
 * Exercises plat::EnsureRuntimeFolder, which returns the runtime folder in use, or an empty path
 * when it refuses what it finds. The fixture gives each test its own parent folder and an unset
 * variable; the tests then compare the returned path, the variable and the state on disk. The
 * environment belongs to the whole process, so no other thread may read or change it meanwhile.
 */
#include "platform/sys/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr char kVariable[] = "XDG_RUNTIME_DIR";

// Each test starts with the variable unset and a fresh parent folder; both are restored after.
class RuntimeFolderTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so pattern holds the real name afterwards. own_ is only
  // computed here, not created: it is the name the call is expected to choose, ending in
  // vx4e-runtime-1000 for user id 1000.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vx4e-rtparent-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    parent_ = pattern;
    own_ = parent_ / ("vx4e-runtime-" + std::to_string(getuid()));
    // The value is copied before unsetenv, which may invalidate the pointer from getenv. hadOld_
    // tells a variable that was set but empty from one that was not set.
    if (const char* old = std::getenv(kVariable)) saved_ = old, hadOld_ = true;
    unsetenv(kVariable);
  }
  void TearDown() override {
    if (hadOld_) setenv(kVariable, saved_.c_str(), 1);
    else unsetenv(kVariable);
    fs::remove_all(parent_);
  }
  // lstat reports on a link itself, not on its target. The mask drops the file type bits, and a
  // path that cannot be read gives 0.
  static mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  static std::string Variable() {
    const char* v = std::getenv(kVariable);
    return v ? v : "";
  }
  fs::path parent_, own_;
  std::string saved_;
  bool hadOld_ = false;
};

TEST_F(RuntimeFolderTest, WithoutOneAPrivateFolderIsMadeAndSetAndTakenAgainOnTheNextStart) {
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), own_);
  EXPECT_TRUE(fs::is_directory(own_));
  EXPECT_EQ(ModeOf(own_), 0700u);
  EXPECT_EQ(Variable(), own_.string());
  unsetenv(kVariable);
  chmod(own_.c_str(), 0755);   // loosened in between: set back
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), own_);
  EXPECT_EQ(ModeOf(own_), 0700u);
}

TEST_F(RuntimeFolderTest, ASessionsOwnFolderIsKeptAndNothingIsMade) {
  setenv(kVariable, "/run/user/4321", 1);
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), fs::path("/run/user/4321"));
  EXPECT_EQ(Variable(), "/run/user/4321");
  EXPECT_FALSE(fs::exists(own_));
}

// What another user may have put in the folder's place is never taken for it: a link (its
// target left as it is), a file, a folder of theirs.
TEST_F(RuntimeFolderTest, ALinkAFileOrAnotherUsersFolderInItsPlaceIsRefused) {
  const fs::path elsewhere = parent_ / "elsewhere";
  fs::create_directory(elsewhere);
  chmod(elsewhere.c_str(), 0755);
  fs::create_directory_symlink(elsewhere, own_);
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), fs::path());
  EXPECT_EQ(Variable(), "");
  // An unchanged 0755 shows that the mode was not tightened to 0700 through the link.
  EXPECT_EQ(ModeOf(elsewhere), 0755u);
  fs::remove(own_);
  std::FILE* file = std::fopen(own_.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), fs::path());
  EXPECT_EQ(Variable(), "");
  fs::remove(own_);
  fs::create_directory(own_);
  // A group of -1 leaves the group as it is. Without the right to change owners the test ends here
  // as skipped, after the link and file cases have been checked.
  if (chown(own_.c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "only root can hand a folder over";
  EXPECT_EQ(plat::EnsureRuntimeFolder(parent_), fs::path());
  EXPECT_EQ(Variable(), "");
}

}  // namespace
