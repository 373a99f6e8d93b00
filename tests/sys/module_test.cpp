/*
 * Checks the library loader, version text and local clock against facts the process can obtain by
 * another route: the C library already mapped into it, the link at /proc/self/exe, the
 * VX4E_PROJECT_VERSION macro and plain calendar ranges. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sys/dynamic_library.h"
#include "platform/sys/local_time.h"
#include "platform/sys/version.h"

namespace {

TEST(DynamicLibraryTest, LoadsByFullPathAndExplainsFailures) {
  // The C library is loaded already; its own path is a real shared object to open again.
  const std::string libc = plat::ModulePathOf(reinterpret_cast<const void*>(&strlen));
  ASSERT_FALSE(libc.empty());
  ASSERT_TRUE(std::filesystem::path(libc).is_absolute()) << libc;

  plat::DynamicLibrary library;
  ASSERT_TRUE(library.Open(libc)) << library.Error();
  EXPECT_NE(library.Symbol("strlen"), nullptr);
  EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
  EXPECT_NE(library.Error().find("NoSuchExport"), std::string::npos) << library.Error();
  library.Close();
  EXPECT_FALSE(library.IsOpen());

  // The object closed above is used again: a failed Open must leave it closed and name the path it
  // was given.
  EXPECT_FALSE(library.Open("/nonexistent/libzep.so"));
  EXPECT_NE(library.Error().find("/nonexistent/libzep.so"), std::string::npos) << library.Error();
  // A bare name would be looked up on the system search path: refused.
  EXPECT_FALSE(library.Open(std::filesystem::path(libc).filename().string()));
  EXPECT_FALSE(library.IsOpen());
  EXPECT_FALSE(library.Error().empty());
}

TEST(DynamicLibraryTest, ModulePathOfTheProgramIsTheExecutable) {
  // Static storage puts the address inside the executable's own image; an ordinary local would lie
  // on the stack, which belongs to no module.
  static const int inThisProgram = 0;
  EXPECT_EQ(plat::ModulePathOf(&inThisProgram), std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(VersionTest, TextAndNumbersFollowTheProjectVersion) {
  std::string expected = VX4E_PROJECT_VERSION;
  for (size_t dot = expected.find('.'); dot != std::string::npos; dot = expected.find('.', dot))
    expected.replace(dot, 1, ", ");
  EXPECT_EQ(plat::ProductVersionText(), expected);

  int numbers[4] = {};
  plat::ProductVersionNumbers(numbers);
  EXPECT_EQ(std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]) +
                "." + std::to_string(numbers[3]),
            VX4E_PROJECT_VERSION);
}

TEST(LocalTimeTest, NowIsACalendarTime) {
  const plat::LocalTime t = plat::Now();
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  // Second 60 is allowed because C calendar time leaves room for a leap second.
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60);
  EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
  EXPECT_TRUE(t.dayOfWeek >= 0 && t.dayOfWeek <= 6);
}

}  // namespace
