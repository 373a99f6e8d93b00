// A corrupt library entry saved through the data files of the real data store comes out
// repaired in its file, and the repair is one line of the error log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "files/backups/system_data_files.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each "\r\n" as two characters, which the expected log line at the end of the
// test relies on.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SavedEntryCheck, ACorruptEntryIsSavedRepairedAndLoggedOnce) {
  testsupport::TempProgramFolder folder;
  {
    // The inner block closes the stream, so the settings are on disk before the store is built.
    std::ofstream ini(folder / "VX4E.ini");
    ini << "[HOST]\r\nDEBUG=1\r\n";
  }
  // The slot is filled before the store is constructed and emptied only after the block below has
  // destroyed the store.
  DataFileSlot::Set(&ProgramDataFiles());
  {
    CSystemData store;
    CDataFiles* files = CurrentDataFiles();
    ASSERT_NE(files, nullptr);
    constexpr int kEntry = 40;
    uint8_t* entry = kInputEqRegion.Record(store.m_pLibMemory.get(), kEntry);
    entry[kLibraryStatusAt] = kStatusStored;
    // The save repairs the caller's memory as well as the file: 0x01 at offset 3 becomes 0x20, a
    // space, and the log line quotes the old value.
    entry[3] = 0x01;
    ASSERT_EQ(files->SaveLibraryEntry(LibraryFileId::InputEq, kEntry), 0);
    EXPECT_EQ(entry[3], 0x20);

    const LibraryFileRow& row = LibraryFileRowOf(LibraryFileId::InputEq);
    std::vector<uint8_t> file(row.FileSize());
    ASSERT_EQ(files->ReadDataFile(file.data(), file.size(), row.name), 1);
    // The file starts with entry row.first, so the record of entry 40 lies (40 - row.first) file
    // records in.
    const uint8_t* saved = file.data() + (kEntry - row.first) * row.fileRecordSize;
    EXPECT_EQ(saved[3], 0x20);
    EXPECT_EQ(std::vector<uint8_t>(saved, saved + row.region->recordSize),
              std::vector<uint8_t>(entry, entry + row.region->recordSize));
  }
  DataFileSlot::Set(nullptr);
  const std::string log = ReadText(folder / "DATA" / "LOG" / "ERROR.LOG");
  EXPECT_EQ(Count(log, "[Data Error]"), 1u) << log;
  EXPECT_EQ(Count(log, " : [Data Error] IN EQ :  40   [3] 0x0001\r\n"), 1u) << log;
}

}  // namespace
