// The FADER START page: the lines' texts, the mode change behind its confirmation, and the
// page following the Engine Setup echo.
#include "controls/base/message_popup.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"

namespace {

// Drives the page through a real store: a test writes Engine Setup words or the mode byte, the
// store takes the echo, and the page redraws its lines, name labels and mode buttons from it.
// Records are 16-bit words, so byte offsets from ES_FADER_START_RECORDS step by two per line. The
// mode byte at ES_FADER_START_UNIT decides which lines the list shows. The page pointer is filled
// by each test, and Cell needs it set, while EngineWord works before any page is open.
class FaderStartTest : public MidiGpiPageTest {
 protected:
  void EngineWord(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetEngineSetupWord(address, value, -1); },
        [&] { return store->GetEngineSetupWord(address, -1) == value; }));
  }
  std::string Cell(int row, int column) { return page->List().GetRowText(row, column); }
  CFFaderStart* page = nullptr;
};

TEST(FaderStartEntryTexts, ByKindAndUnit) {
  struct Case {
    // The cases bear out this packing: in the high byte the low three bits are the kind and the
    // bits above them the port. For GPI the low byte holds two zero-based three-bit ports, start
    // lowest. 0x0111 has kind 1, port 0, start 1 and end 2, hence PORT 2 and PORT 3.
    uint16_t entry;
    const char* type;
    const char* port;
    // Trailing blanks belong to the text and are compared exactly.
    const char* parameter;
  };
  const Case cases[] = {
      {0x0111, "GPI", "CONSOLE 1", "START = GPI OUT PORT 2, END = GPI OUT PORT 3"},
      {0x127F, "MMC", "ENGINE", "MMC ID = ALL                                  "},
      {0x0205, "MMC", "CONSOLE 1", "MMC ID =   6                                  "},
      {0x0B00, "RS422", "CONSOLE 2", "                                              "},
      {0x1901, "GPI", "??????", "START = GPI OUT PORT 2, END = GPI OUT PORT 1"},
      {0x0600, "", "", ""},   // kinds 4-7 are not in use
  };
  for (const Case& c : cases) {
    const FaderStartTexts texts = FormatFaderStartEntry(c.entry);
    EXPECT_EQ(texts.type, c.type) << c.entry;
    EXPECT_EQ(texts.port, c.port) << c.entry;
    EXPECT_EQ(texts.parameter, c.parameter) << c.entry;
  }
}

TEST_F(FaderStartTest, ChannelLinesShowTheirEntries) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  EngineWord(ES_FADER_START_RECORDS, 0x0111);
  // 56 lines of one word each make up the 112 bytes that a mode change clears.
  EXPECT_EQ(page->List().GetRowCount(), 56);
  EXPECT_EQ(Cell(0, 0), "GPI");
  EXPECT_EQ(Cell(0, 1), "CONSOLE 1");
  EXPECT_STREQ(page->NameLabel(0).GetText(), "CH 1");
  EXPECT_EQ(page->ModeButton(0).GetState(), 1);
}

TEST_F(FaderStartTest, ModeChangeClearsTheLinesAfterOk) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  // Ten bytes in is the sixth record, so the test also sees that clearing reaches past the first
  // line.
  EngineWord(ES_FADER_START_RECORDS + 10, 0x0111);
  // CANCEL writes nothing.
  Press(page, FS_MODE_FIRST_ID + 2);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  EXPECT_EQ(page->OpenConfirmation()->Title(), "FADER START INITIALIZE");
  page->OpenConfirmation()->Button1().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenConfirmation() == nullptr; }));
  // A write that must not happen gives nothing to wait for, so time is served for a stray one to
  // arrive before the record is read.
  Serve(50);
  EXPECT_EQ(store->GetEngineSetupWord(ES_FADER_START_RECORDS + 10, -1), 0x0111);
  EXPECT_EQ(page->ModeButton(0).GetState(), 1);
  // OK clears the 112 bytes, then writes the mode, and the page follows the echo.
  Press(page, FS_MODE_FIRST_ID + 2);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  page->OpenConfirmation()->Button2().SetState(0, true);
  // The mode is written after the clearing, so once it reads 2 the record below must already be 0
  // and needs no wait of its own.
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupByte(ES_FADER_START_UNIT, -1) == 2; }));
  EXPECT_EQ(store->GetEngineSetupWord(ES_FADER_START_RECORDS + 10, -1), 0);
  ASSERT_TRUE(ServeUntil([&] { return page->ShownMode() == 2; }));
  EXPECT_EQ(page->ModeButton(2).GetState(), 1);
  // Only a lower bound, because the line count here depends on the units present.
  EXPECT_GE(page->List().GetRowCount(), 12);
}

TEST_F(FaderStartTest, AWholeEngineSetupWriteShowsItsModeAndBadModesAreLeftAlone) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  std::vector<uint8_t> area(688, 0);
  // The current area is read first so that the block written back differs in the mode byte alone.
  // Reading from address 0 makes the setup address usable as the index into the buffer.
  store->GetEngineSetupStr(0, area.data(), int(area.size()), -1);
  area[ES_FADER_START_UNIT] = 3;
  store->SetEngineSetupStr(0, area.data(), int(area.size()), -1);
  ASSERT_TRUE(ServeUntil([&] { return page->ShownMode() == 3; }));
  EXPECT_EQ(page->ModeButton(3).GetState(), 1);
  // A mode byte of 9 or more changes nothing on a data change, and shows the channel lines
  // with no mode lit on a refresh, writing nothing.
  ASSERT_TRUE(WriteEchoed(
      ES_FADER_START_UNIT, [&] { store->SetEngineSetupByte(ES_FADER_START_UNIT, 9, -1); },
      [&] { return store->GetEngineSetupByte(ES_FADER_START_UNIT, -1) == 9; }));
  EXPECT_EQ(page->ShownMode(), 3);
  page->SendMessage(WMU_PAGE_REFRESH, 4, 0);
  EXPECT_EQ(page->List().GetRowCount(), 56);
  for (int m = 0; m < FADER_START_MODES; ++m) EXPECT_EQ(page->ModeButton(m).GetState(), 0) << m;
  // Shows that the refresh does not replace the bad mode with a valid one.
  Serve(50);
  EXPECT_EQ(store->GetEngineSetupByte(ES_FADER_START_UNIT, -1), 9);
}

TEST_F(FaderStartTest, OnlineWithAConsoleOnlyTheListIsLive) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_CONSOLE;
  // The two fields above are set directly, so the page has to be told to read them again.
  page->SendMessage(WMU_PAGE_REFRESH, 4, 0);
  for (int m = 0; m < FADER_START_MODES; ++m) EXPECT_FALSE(page->ModeButton(m).IsEnabled()) << m;
  EXPECT_FALSE(page->Initialize().IsEnabled());
  for (int r = 0; r < FADER_START_VISIBLE_ROWS; ++r) EXPECT_FALSE(page->RowButton(r).IsEnabled()) << r;
  // The checks above are EXPECTs, not ASSERTs, so a failing one still lets the test get here and
  // leave the store offline.
  store->m_bOffline = 1;
}
TEST_F(FaderStartTest, UnitLinesListOnlyThePortsThatExist) {
  // Units 1 and 3 hold a two-channel card; unit 2 is absent.
  for (int n = 0; n < 10; ++n) SetInputUnitType(n, 255);
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  for (int n : {0, 2}) {
    // The slots are emptied before slot 0 gets its card; in the other order the 255s would wipe
    // the card out.
    SetInputUnitType(n, 0);
    SetUnitSlotCards(n, none);
    SetInputUnitCardType(n, 0, 126);
  }
  ASSERT_TRUE(WriteEchoed(ES_FADER_START_UNIT, [&] { store->SetEngineSetupByte(ES_FADER_START_UNIT, 1, -1); },
                          [&] { return store->GetEngineSetupByte(ES_FADER_START_UNIT, -1) == 1; }));
  EngineWord(ES_FADER_START_RECORDS + 2, 0x0205);    // ports 3-4 of unit 1
  // Unit 3's records start at 64, two units of 32 bytes further on, and 2 more bytes reach its
  // second line.
  EngineWord(ES_FADER_START_RECORDS + 66, 0x127F);   // ports 3-4 of unit 3
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  // Unit 1 takes rows 0 and 1, and the absent unit 2 takes none, so unit 3 starts at row 2. A row
  // is therefore not a record index: row 3 shows record 33.
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->NameLabel(2).GetText()) == "I3RQ3:1-1"; }));
  EXPECT_EQ(page->List().GetRowCount(), 12);
  EXPECT_STREQ(page->NameLabel(1).GetText(), "I1RQ3:1-3");
  EXPECT_EQ(Cell(1, 2), "MMC ID =   6                                  ");
  EXPECT_EQ(Cell(3, 1), "ENGINE");
  // Row 4 is the first one past the four existing lines; it is shown blank and its button is
  // disabled.
  EXPECT_STREQ(page->NameLabel(4).GetText(), "--------");
  EXPECT_TRUE(page->RowButton(3).IsEnabled());
  EXPECT_FALSE(page->RowButton(4).IsEnabled());
}

}  // namespace
