// The version check: the texts of version words and their comparison, and the check of a
// console or an engine with its result bits, messages and the rows the window shows.
#include <gtest/gtest.h>

#include "app/dialogs/version_check.h"
#include "tests/app/view/connection_fixture.h"

namespace {

// The low seven bits are the minor number and the next four above bit 7 hold the major number less
// one, so 0x0900 reads 10.00. A minor number of 100 shows as dashes. Bit 7 adds an X and the top
// nibble a suffix, where F gives R and suppresses the X. An R text ranks as older than the same
// number without a suffix.
TEST(VersionTextTest, WordsReadAndCompareAsTheirTexts) {
  struct Case {
    uint16_t word;
    const char* text;
    int code;   // against 1.23 without suffix
  };
  const Case cases[] = {
      {0x0017, " 1.23   ", VERSION_SAME},   {0x0016, " 1.22   ", VERSION_OLDER},
      {0x0018, " 1.24   ", VERSION_NEWER},  {0x1017, " 1.23S1 ", VERSION_DIFFERENT_BUILD},
      {0xF017, " 1.23R  ", VERSION_OLDER},  {0x0097, " 1.23  X", VERSION_DIFFERENT_BUILD},
      {0x0100, " 2.00   ", VERSION_NEWER},  {0x0900, "10.00   ", VERSION_NEWER},
      {0x0005, " 1.05   ", VERSION_OLDER},  {0x0064, " 1.--   ", VERSION_OLDER},
      {0xA017, " 1.23SA ", VERSION_DIFFERENT_BUILD}, {0xF097, " 1.23R  ", VERSION_OLDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VersionText(c.word), c.text);
    EXPECT_EQ(CompareVersionTexts(VersionText(c.word), " 1.23   "), c.code);
  }
}

// The same type can be valid on one side and illegal on the other: 3 gives kind 1 as an input but
// 3 as an output, and 7 gives 4 as an input but 1 as an output. Type 255 gives 0.
TEST(VersionTextTest, UnitTypesIndexTheirSideOnly) {
  struct Case {
    int type;
    bool output;
    int kind;
  };
  for (const Case& c : {Case{255, false, 0}, Case{0, false, 2}, Case{2, false, 2}, Case{3, false, 1}, Case{7, false, 4},
                        Case{3, true, 3}, Case{5, true, 4}, Case{7, true, 1}, Case{200, true, 1}}) {
    EXPECT_EQ(UnitKind(c.type, c.output), c.kind) << c.type << (c.output ? " out" : " in");
  }
}

class VersionCheckTest : public ConnectionViewTest {
 protected:
  // The base fixture runs first because it provides the store. The console image is then built in
  // a local buffer and copied over the store's first console, so each test starts from matching
  // versions and changes single bytes.
  void SetUp() override {
    ConnectionViewTest::SetUp();
    testsupport::Bytes status(CONSOLE_STATUS_IMAGE_SIZE, 0);
    ReportVersion(status, kVersion123);
    std::copy(status.begin(), status.end(), store->m_abyConsoleStatus[0]);
  }
  // Engine `e` with nine boards and every unit slot reporting 1.23, the second IDB absent.
  void PrepareEngine(int e) {
    uint8_t* s = store->m_abyEngineStatus[e];
    // A board takes four bytes, with its version in the second and its reply flag in the fourth.
    for (int n = 0; n < ENGINE_BOARD_COUNT; ++n) s[4 * n + 1] = static_cast<uint8_t>(kVersion123), s[4 * n + 3] = 1;
    // These five bytes belong to boards 4 to 8, so the 0xFF in fourth place marks board 7 as
    // absent.
    const uint8_t ids[] = {0x14, 0x15, 0x16, 0xFF, 0x17};
    std::copy(std::begin(ids), std::end(ids), s + 70);
    for (int u = 0; u < 16; ++u) {
      // The first ten slots are inputs and the last six outputs, so they get type 0 and type 3,
      // which are valid on their own sides. Version and reply flag of a unit lie in its own block
      // of 160 bytes.
      s[80 + u] = u < 10 ? 0 : 3;
      s[160 * u + 99] = static_cast<uint8_t>(kVersion123);
      s[160 * u + 101] = 1;
    }
    store->m_byLinkFlags = static_cast<uint8_t>(0x01 | (e == 1 ? 0x02 : 0));
  }
  CPVersion check{&view};
};

TEST_F(VersionCheckTest, AStrictRefusalNamesTheRefusingBitNotTheIgnorableOne) {
  // Byte 61 is 4 * 15 + 1, the version of board 15, and 0x18 reads 1.24 against the expected 1.23.
  store->m_abyConsoleStatus[0][61] = 0x18;   // the display application is newer
  store->m_abyConsoleStatus[0][4 * 10 + 3] = 0;   // METER does not reply
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_STRICT), 20);
  EXPECT_EQ(check.Message(), "Software version conflict! Connection denied.");
  // The same image gives a different result in the lenient check, which returns the conflict and
  // the silent board as combined bits.
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_LENIENT), VERSION_ESSENTIAL_CONFLICT | VERSION_OPTIONAL_SILENT);
  EXPECT_EQ(check.Message(), "Firmware version conflict! Please update firmware.");
  // The rows have their own order: the board at record 10 is shown in row 14.
  EXPECT_EQ(check.ConsoleBoard(14).text, "NO REPLY");
}

TEST_F(VersionCheckTest, AnEngineBWithoutItsSecondIdbAndAnIllegalUnitStillPasses) {
  PrepareEngine(1);
  store->m_abyEngineStatus[1][80 + 4] = 3;   // an output unit in an input slot
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_STRICT), 0);
  EXPECT_EQ(check.Message(), "Version Check ... OK");
  const EngineBlock& b = check.Engine(1);
  EXPECT_EQ(b.boards[7].text, "--------");
  // An absent board counts as the same version, which is why it does not spoil the result of 0.
  EXPECT_EQ(b.boards[7].code, VERSION_SAME);
  EXPECT_EQ(b.inputs[4].text, "ILLEGAL!");
  // Slots are counted from 0 in the image but named from 1, so slot 4 reads 5.
  EXPECT_EQ(b.inputNames[4], "5  ????");
  EXPECT_TRUE(b.shown);
  EXPECT_FALSE(check.Engine(0).shown);

  // The window is opened after the check, whose results decide what is visible: engine 1 has its
  // labels, engine 0 stays hidden.
  check.Open();
  ASSERT_TRUE(check.IsCreated());
  EXPECT_TRUE(check.VersionLabelOf(check.Engine(1).summary)->IsWindowVisible());
  EXPECT_FALSE(check.VersionLabelOf(check.Engine(0).summary)->IsWindowVisible());
  EXPECT_FALSE(check.VersionLabelOf(check.AppCell())->IsWindowVisible());
  EXPECT_STREQ(check.MarkLabelOf(b.inputs[4])->GetText(), "????");
}

TEST_F(VersionCheckTest, EngineFaultsAndAMissingFile) {
  PrepareEngine(0);
  store->m_abyEngineStatus[0][160 * 2 + 99] = 0x16;   // a unit with older firmware
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_STRICT), VERSION_ESSENTIAL_CONFLICT);
  EXPECT_EQ(check.Message(), "Firmware version conflict! Please update firmware.");
  // The version is put back before the next fault is set, so the silent unit is judged alone.
  store->m_abyEngineStatus[0][160 * 2 + 99] = static_cast<uint8_t>(kVersion123);
  store->m_abyEngineStatus[0][160 * 3 + 101] = 0;   // a unit that does not reply alone passes
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_STRICT), 0);
  // Unit 3 is still silent from the step before, so this check meets two faults at once and
  // returns two bits.
  store->m_abyEngineStatus[0][70] = 0xFF;   // no PDB
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_LENIENT), VERSION_ESSENTIAL_SILENT | VERSION_OPTIONAL_SILENT);
  EXPECT_EQ(check.Engine(0).boards[4].text, "--------");
  EXPECT_STREQ(VersionMark(check.Engine(0).boards[4].code), "----");

  // Earlier runs had read the file successfully. Removing it shows that a new check reads it again
  // and drops the loaded state, leaving blanks in the program line.
  std::remove((store->m_szAppDir + "VERSION.DAT").c_str());
  EXPECT_EQ(check.RunVersionCheck(*store, VERSION_CHECK_STRICT), VERSION_FILE_UNREADABLE);
  EXPECT_EQ(check.Message(), "Cannot read Version.dat file!");
  EXPECT_FALSE(check.Loaded());
  EXPECT_EQ(check.ProgramLine(), std::string("VX4E MANAGER   Version ") + std::string(27, ' '));
}

}  // namespace
