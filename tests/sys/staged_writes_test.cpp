/*
 * Covers plat::StagedWrites, which writes new contents under staging names and moves them onto
 * their targets at Commit. The tests stage through Stage, which takes the staging name from Aside,
 * and then read both names to see which holds what. A batch ends in Commit, Discard or
 * destruction, and the last two remove the staging files it still holds.
 */
#include "platform/sys/staged_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sys/file_io.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

std::string StagedFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The suffix goes on the full path, so the staging file sits in its target's folder and a rename
// stays within one directory: Scene/Scene.005 gives Scene/Scene.005.new.
fs::path Aside(const fs::path& target) { return fs::path(target.string() + ".new"); }

bool Stage(plat::StagedWrites& batch, const fs::path& target, const std::string& text) {
  return batch.Stage(Aside(target), target, text.data(), text.size());
}

TEST(StagedWritesTest, TargetsChangeOnlyAtCommitAndThenAllOfThem) {
  testsupport::TempProgramFolder root;
  fs::create_directory(root / "Scene");
  const fs::path old = root / "Lib.dat", fresh = root / "Scene/Scene.005";
  std::ofstream(old) << "old";
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // This leftover is longer than the text staged over it, so a write that did not truncate would
  // leave a tail and fail the comparison below.
  std::ofstream(Aside(fresh)) << "left by a cut-off load";

  plat::StagedWrites batch;
  ASSERT_TRUE(Stage(batch, old, "new library"));
  ASSERT_TRUE(Stage(batch, fresh, "new scene"));
  EXPECT_EQ(StagedFileText(old), "old");
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(StagedFileText(Aside(fresh)), "new scene");

  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(StagedFileText(old), "new library");
  EXPECT_EQ(StagedFileText(fresh), "new scene");
  // The staging file takes the old file's place, so the old permissions last only if they are
  // carried over to it.
  EXPECT_EQ(fs::status(old).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(Aside(old)));
  EXPECT_FALSE(fs::exists(Aside(fresh)));
  EXPECT_EQ(batch.Count(), 0u);
}

TEST(StagedWritesTest, WhatCannotBeStagedOrPutInPlaceLeavesNoStagingFile) {
  testsupport::TempProgramFolder root;
  const fs::path first = root / "A.dat", blocked = root / "B.dat", last = root / "C.dat";
  std::ofstream(last) << "old C";
  {
    plat::StagedWrites batch;
    ASSERT_TRUE(Stage(batch, first, "A"));
    // A folder under the staging name, and a write that fails as on a full disk.
    fs::create_directory(Aside(blocked));
    EXPECT_FALSE(Stage(batch, blocked, "B"));
    // The folder was there before the attempt and is not the batch's own, so the failed Stage must
    // not remove it.
    EXPECT_TRUE(fs::is_directory(Aside(blocked)));
    // The hook is asked about the final target, not the staging name. It is cleared below because
    // C.dat has to be staged successfully later on.
    plat::SetWriteFailureForTesting([&](const fs::path& target) { return target == last; });
    EXPECT_FALSE(Stage(batch, last, "C"));
    plat::SetWriteFailureForTesting({});
    EXPECT_FALSE(fs::exists(Aside(last)));
  }
  // A batch that goes uncommitted takes its staging files with it.
  EXPECT_FALSE(fs::exists(Aside(first)));
  EXPECT_FALSE(fs::exists(first));
  fs::remove(Aside(blocked));

  // A target that cannot be replaced (a folder with something in it) stops the renames there.
  fs::create_directories(blocked / "in-the-way");
  plat::StagedWrites batch;
  ASSERT_TRUE(Stage(batch, first, "A"));
  ASSERT_TRUE(Stage(batch, blocked, "B"));
  ASSERT_TRUE(Stage(batch, last, "C"));
  // Renames follow staging order: A.dat is replaced, B.dat fails and C.dat is not reached. A.dat
  // is not rolled back, so a failed Commit can leave a batch partly applied.
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(StagedFileText(first), "A");
  EXPECT_EQ(StagedFileText(last), "old C");
  // Three were staged and one was put in place, so two are still pending for Discard.
  EXPECT_EQ(batch.Count(), 2u);
  batch.Discard();
  EXPECT_FALSE(fs::exists(Aside(blocked)));
  EXPECT_FALSE(fs::exists(Aside(last)));
  EXPECT_EQ(StagedFileText(last), "old C");
}

}  // namespace
