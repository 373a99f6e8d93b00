/*
 * Checks that a named lock admits one holder at a time, across processes and within one, and that
 * it is free again once the holder is destroyed or killed. The tests look at the lock from outside
 * as well, through the files it leaves in the runtime folder or in /tmp.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sys/instance_lock.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLockName[] = "Check [VX4E Manager] already running.";

// Points the runtime folder at a fresh folder for the test and restores it afterwards.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the string must be modifiable.
    std::string pattern = (fs::temp_directory_path() / "vx4e-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    runtime_ = pattern;
    // The value is copied because setenv may invalidate the pointer, and the flag tells an unset
    // variable from an empty one.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old, hadOld_ = true;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(runtime_);
  }
  fs::path runtime_;
  std::string saved_;
  bool hadOld_ = false;
};

TEST_F(InstanceLockTest, SecondProcessIsRefusedUntilTheHolderDies) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Taken after the fork, so that the child alone holds the lock.
    plat::InstanceLock lock(kLockName);
    const char held = lock.Acquired() ? '1' : '0';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried the lock; without this the parent could get there first.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(held, '1');

  EXPECT_FALSE(plat::InstanceLock(kLockName).Acquired());
  kill(holder, SIGKILL);   // no clean-up runs: the kernel must free the lock
  // Waiting for the child makes sure it is gone, and its lock with it, before the next try.
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(plat::InstanceLock(kLockName).Acquired());
}

TEST_F(InstanceLockTest, NamesBecomeOneFileInTheRuntimeFolder) {
  {
    plat::InstanceLock first(kLockName);
    ASSERT_TRUE(first.Acquired());
    EXPECT_FALSE(plat::InstanceLock(kLockName).Acquired());   // also within one process
    EXPECT_TRUE(plat::InstanceLock("another name").Acquired());
    plat::InstanceLock escaping("../../x/..");
    EXPECT_TRUE(escaping.Acquired());
  }
  EXPECT_TRUE(plat::InstanceLock(kLockName).Acquired());
  // Every lock file stays directly inside the runtime folder.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(runtime_)) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    ++files;
  }
  // Three names were used, and their files remain after the locks are released; taking the first
  // name again reuses its file.
  EXPECT_EQ(files, 3);
}

TEST_F(InstanceLockTest, WithoutARuntimeFolderTheLockLivesInTmp) {
  unsetenv("XDG_RUNTIME_DIR");
  const std::string name = "vx4e lock test " + std::to_string(getpid());
  // Blanks become underscores and the user id follows: process 1234 of user 1000 gives
  // vx4e_lock_test_1234-1000.lock.
  const fs::path file = fs::path("/tmp") / ("vx4e_lock_test_" + std::to_string(getpid()) + "-" +
                                            std::to_string(getuid()) + ".lock");
  {
    plat::InstanceLock lock(name);
    ASSERT_TRUE(lock.Acquired());
    EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_FALSE(plat::InstanceLock(name).Acquired());
  }
  // TearDown clears only the runtime folder, so this file is removed here.
  fs::remove(file);
}

}  // namespace
