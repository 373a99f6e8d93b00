// The drives a user can keep files on, read from a prepared mount table, and the folder
// notices the LOAD / SAVE page and its folder chooser wait for.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/sys/drives.h"
#include "platform/sys/folder_watch.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

class DrivesTest : public ::testing::Test {
 protected:
  // The mount table is set for the whole process, so it is reset here or the next test would read
  // this one's.
  void TearDown() override { plat::SetMountTableForTesting({}); }
  fs::path Folder(const std::string& name) {
    const fs::path p = folder.Path() / name;
    fs::create_directories(p);
    return p;
  }
  testsupport::TempProgramFolder folder;
};

TEST_F(DrivesTest, OnlyPlacesForFilesAreListedWithTheirKind) {
  const std::string disk = Folder("disk").string(), net = Folder("net").string(), cd = Folder("cd").string(), spaced = Folder("my disk").string(),
                    snap = Folder("snap").string();
  std::ofstream(folder.Path() / "hosts") << "a file bound over a file";
  const fs::path table = folder.Path() / "mounts";
  // Nine rows go in and five drives come out, in table order. The proc, tmpfs and squashfs rows
  // are dropped, and so is the row mounted on the plain file "hosts". The last row writes its
  // blank as \040, the octal escape mount tables use.
  std::ofstream(table) << "overlay / overlay rw 0 0\n"
                       << "proc /proc proc rw 0 0\n"
                       << "tmpfs /run tmpfs rw 0 0\n"
                       << "/dev/vx4e-disk " << disk << " ext4 rw 0 0\n"
                       << "server:/share " << net << " nfs4 rw 0 0\n"
                       << "/dev/vx4e-cd " << cd << " iso9660 ro 0 0\n"
                       << "/dev/vx4e-loop " << snap << " squashfs ro 0 0\n"
                       << "/dev/vx4e-disk " << (folder.Path() / "hosts").string() << " ext4 rw 0 0\n"
                       << "/dev/vx4e-disk " << folder.Path().string() << "/my\\040disk ext4 rw 0 0\n";
  plat::SetMountTableForTesting(table);
  const std::vector<plat::Drive> drives = plat::ListDrives();
  ASSERT_EQ(drives.size(), 5u);
  EXPECT_EQ(drives[0].root, "/");
  EXPECT_EQ(drives[1].root, disk + "/");
  EXPECT_EQ(drives[1].kind, plat::DriveKind::Fixed);
  EXPECT_EQ(drives[2].kind, plat::DriveKind::Remote);
  EXPECT_EQ(drives[3].kind, plat::DriveKind::CdRom);
  EXPECT_EQ(drives[4].root, spaced + "/") << "blanks in the table are escaped";

  // The root "/" also contains this path, so the answer 1 shows that the deeper mount wins. A path
  // under no other mount falls back to index 0, the root.
  EXPECT_EQ(plat::DriveOfPath(drives, disk + "/shows/"), 1);
  EXPECT_EQ(plat::DriveOfPath(drives, disk), 1) << "the mount path without its slash";
  EXPECT_EQ(plat::DriveOfPath(drives, "/home/user/"), 0);
  EXPECT_TRUE(plat::IsSystemFolder("/proc/1"));
  // A stick mounted below /run still counts as a user's place, although /run itself is not listed
  // as a drive.
  EXPECT_FALSE(plat::IsSystemFolder("/run/media/user/STICK"));
  // Only whole path parts count: "/processing" merely begins with the same letters as "/proc".
  EXPECT_FALSE(plat::IsSystemFolder("/processing"));
}

TEST_F(DrivesTest, FolderNoticesCountWhatWasAskedFor) {
  const fs::path watched = Folder("watched");
  plat::FolderWatch watch;
  ASSERT_TRUE(watch.IsOpen());
  ASSERT_TRUE(watch.Watch(watched, plat::FOLDER_CHANGE_FOLDER_NAMES));
  EXPECT_FALSE(watch.Watch(folder.Path() / "missing", plat::FOLDER_CHANGE_FOLDER_NAMES));

  std::ofstream(watched / "file.txt") << "x";
  EXPECT_TRUE(watch.Wait(50).empty()) << "a file is not a folder name";
  fs::create_directory(watched / "sub");
  // The notice names the watched folder, not the new one inside it.
  EXPECT_EQ(watch.Wait(1000), std::vector<fs::path>{watched});

  // A folder that goes answers once and is watched no more.
  fs::remove_all(watched);
  EXPECT_EQ(watch.Wait(1000), std::vector<fs::path>{watched});
  // Removing "sub" may already have caused the notice above, before the watched folder itself
  // went. Up to ten waits of 100 ms take in the notices still to come.
  for (int pass = 0; pass < 10 && watch.IsWatching(watched); ++pass) watch.Wait(100);
  EXPECT_FALSE(watch.IsWatching(watched));
}

TEST_F(DrivesTest, WakeEndsAWaitWithoutATimeLimit) {
  plat::FolderWatch watch;
  ASSERT_TRUE(watch.Watch(Folder("watched"), plat::FOLDER_CHANGE_FILE_NAMES));
  ASSERT_TRUE(watch.WatchMounts());
  // A wake that comes before the wait is not lost.
  watch.Wake();
  EXPECT_TRUE(watch.Wait(plat::kFolderWaitForever).empty());

  auto waiting = std::async(std::launch::async, [&] { return watch.Wait(plat::kFolderWaitForever); });
  // Still waiting after 100 ms: the earlier wake was used up by the one wait it ended.
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  watch.Wake();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(waiting.get().empty());
}

TEST_F(DrivesTest, AWatchThatCouldNotOpenWaitsRatherThanSpins) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit none = old;
  // Only the soft limit drops, so the old value can be put back without privileges. Descriptors
  // already open keep working.
  none.rlim_cur = 0;   // no descriptor left: neither the notices nor the wake open
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  plat::FolderWatch watch;
  // Restored before the first check, so that the rest of the test can open files again.
  setrlimit(RLIMIT_NOFILE, &old);
  ASSERT_FALSE(watch.IsOpen());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(watch.Wait(plat::kFolderWaitForever).empty());
  // With no descriptor to wait on, even a wait without limit returns empty, but only after at
  // least 100 ms, so a caller's loop does not take up the processor.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "a wait, not a spin";
}

}  // namespace
