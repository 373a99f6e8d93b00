// The expected-version record read from "VERSION.DAT": the line rules, the text and library
// fields, the version words, and what a missing file leaves.
#include <gtest/gtest.h>

#include <fstream>

#include "data/store/version_data.h"
#include "tests/support/temp_program_folder.h"

namespace {

std::string LoadManagerText(const std::string& fileText) {
  testsupport::TempProgramFolder folder;
  std::ofstream(folder / "VERSION.DAT", std::ios::binary) << fileText;
  CVersionData data;
  EXPECT_EQ(data.Load(folder.Path().string() + "/"), 0);
  return data.FieldText(VersionKey::ManagerText);
}

TEST(VersionDataTest, LinesAreReadByTheirRules) {
  struct Case {
    const char* file;
    const char* field;   // MANAGER_VER_T as stored, 8 characters
  };
  const Case cases[] = {
      {"[MANAGER]\r\nMANAGER_VER_T=\"1.0.0.1\"\r\n", "1.0.0.1 "},
      {"manager_ver_t=abc\n", "abc     "},                 // keys ignore case, values keep it
      {"MANAGER_VER_T =   x y\n", "x y     "},             // blanks after "=" are skipped
      {"MANAGER_VER_T=\" x \"\n", " x      "},             // quoted: the leading blank stays
      {"MANAGER_VER_T=1.2\tremark\n", "1.2     "},         // a tab ends the value
      {"MANAGER_VER_T=\"\n", "        "},                  // a lone quote stores nothing
      {"MANAGER_VER_T=1\nMANAGER_VER_T=2\n", "2       "},  // the last one holds
      {"MANAGER_VER_T 1.0\n", "        "},                 // no "=": ignored
      {"[MANAGER\nMANAGER_VER_T=9\n", "9       "},         // a broken section is only skipped
      {"MANAGER_VER_TX=9\n", "        "},                  // unknown key
  };
  for (const Case& c : cases) EXPECT_EQ(LoadManagerText(c.file), c.field) << c.file;
  // More than 300 characters after the leading blanks reject the line; 300 are read.
  const std::string key = "MANAGER_VER_T=";
  EXPECT_EQ(LoadManagerText("  " + key + std::string(300 - key.size() + 1, '7') + "\n"), "        ");
  EXPECT_EQ(LoadManagerText("  " + key + std::string(300 - key.size(), '7') + "\n"), "77777777");
}

TEST(VersionDataTest, EachLineEndEndsALine) {
  for (const char* end : {"\r", "\n", "\r\n"}) {
    testsupport::TempProgramFolder folder;
    std::ofstream(folder / "VERSION.DAT", std::ios::binary)
        << "[CONSOLE]" << end << "HR6N_VER_T=\" 1.10\"" << end << "KM5TB_VER_T=2.20" << end << end
        << "manager_ver_t=3.30" << end;
    CVersionData data;
    ASSERT_EQ(data.Load(folder.Path().string() + "/"), 0);
    const std::string shown = end[1] ? "CR LF" : end[0] == '\r' ? "CR" : "LF";
    EXPECT_EQ(data.FieldText(VersionKey::ConsoleText), " 1.10   ") << shown;
    EXPECT_EQ(data.FieldText(VersionKey::EngineText), "2.20    ") << shown;
    EXPECT_EQ(data.FieldText(VersionKey::ManagerText), "3.30    ") << shown;
  }
}

TEST(VersionDataTest, RecordHoldsTheLibraryTextsAndWordsAtTheirPlaces) {
  testsupport::TempProgramFolder folder;
  std::ofstream(folder / "VERSION.DAT", std::ios::binary)
      << "ZEPDLL_VER_T=\"1, 0, 0, 1 build 7\"\nQUILLONDLL_VER_T=2.0\nMANAGER_VER_WD=V02.05R\nMANAGER_VER_T= 1.0.0.1 \n";
  CVersionData data;
  ASSERT_EQ(data.Load(folder.Path().string() + "/"), 0);
  VersionRecord record;
  data.GetRecord(record);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 250), 10), "1, 0, 0, 1");
  EXPECT_EQ(record[260], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 270), 10), "2.0       ");
  EXPECT_EQ(data.FieldWord(VersionKey::ManagerWord), 0xF105);   // suffix R, major 2 - 1, minor 5
  EXPECT_EQ(data.ManagerVersion(), "1.0.0.1");
  EXPECT_EQ(record[0], ' ');   // SYSTEM_VER_T stays blank
}

TEST(VersionDataTest, VersionWordsAreReadByPosition) {
  EXPECT_EQ(ParseVersionWord("U01.10A"), 0x80 | 0x000A | 10 << 12);
  EXPECT_EQ(ParseVersionWord("V03.01"), 0x0201);
  EXPECT_EQ(ParseVersionWord("U02.05R"), 0xF185);
  EXPECT_EQ(ParseVersionWord("V01.00 "), 0x0000);
  // Missing places read as blanks: no suffix, and a blank digit counts 0.
  EXPECT_EQ(ParseVersionWord("U02.05"), 0x0185);
  EXPECT_EQ(ParseVersionWord("U02.5"), 0x01B2);   // minor "5" and a blank: 50
  EXPECT_EQ(ParseVersionWord(""), 0x0F00);   // major 0: bits 8-11 hold 0 - 1
}

TEST(VersionDataTest, AMissingFileKeepsTheBlankRecord) {
  testsupport::TempProgramFolder folder;
  CVersionData data;
  EXPECT_EQ(data.Load(folder.Path().string() + "/"), -1);
  EXPECT_EQ(data.FieldText(VersionKey::SerialLibrary), std::string(10, ' '));
  EXPECT_EQ(data.FieldWord(VersionKey::ManagerWord), 0);
}

}  // namespace

namespace {

// The file built beside the programs, which the tests share.
TEST(VersionDataTest, TheShippedFileNamesEveryKey) {
  std::ifstream in(std::string(VX4E_BINARY_DIR) + "/VERSION.DAT", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (int k = 0; k < VERSION_KEY_COUNT; ++k) {
    const std::string key = CVersionData::KeyName(static_cast<VersionKey>(k));
    EXPECT_NE(text.find("\n" + key + "="), std::string::npos) << key;
  }
  CVersionData data;
  ASSERT_EQ(data.Load(std::string(VX4E_BINARY_DIR) + "/"), 0);
  EXPECT_EQ(data.FieldText(VersionKey::ConsoleAppText), " 1.00   ");
  EXPECT_EQ(data.FieldWord(VersionKey::ConsoleAppWord), 0x0000);
}

}  // namespace
