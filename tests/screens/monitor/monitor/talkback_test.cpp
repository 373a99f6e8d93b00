// The TALKBACK page: what its controls write, CLEAR ALL, what it shows of the console, the TB
// OUT port, the selected output channel, a real console's link and the key map.
#include <string>

#include "controls/base/skin_host.h"
#include "data/accessors/patch_accessors.h"
#include "data/link/link_message.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Drives the TALKBACK page with clicks, messages and keys, then checks the bytes in the store and
// what the controls show. SetUp opens a fresh page for each test, and a failed open stops the test
// before its body. A click goes from the page to the store and comes back as an echo that updates
// the buttons, so such results are awaited with ServeUntil. Bytes put straight into the store's
// image send nothing and need a message before the page reads them.
class TalkbackTest : public MonitorPageTest {
 protected:
  void SetUp() override {
    MonitorPageTest::SetUp();
    page = OpenTab<CFTalkback>(MONITOR_PAGE_TALKBACK);
    ASSERT_NE(page, nullptr);
  }
  bool CmBecomes(int address, int value) { return ServeUntil([&] { return store->GetCommonSetupByte(address) == value; }); }
  // Borrowed from OpenTab and not deleted here. SetUp asserts that it is not null, so the test
  // bodies use it unchecked.
  CFTalkback* page = nullptr;
};

TEST_F(TalkbackTest, ClicksWriteTheirBits) {
  struct Case {
    ui::UINT id;
    int state;
    int address;
    int value;   // the byte after the echo
  };
  ConsoleWrites(TB_CS_SWITCHES, 0x80);
  const uint8_t none[TB_CS_ASSIGN_BYTES] = {};
  // The table below compares whole bytes, so a bit left over in 200-209 would spoil its values.
  // The first click waits until the whole block reads zero.
  store->SetConsoleSetupStr(TB_CS_ASSIGN, none, TB_CS_ASSIGN_BYTES, 0);
  ASSERT_TRUE(ServeUntil([&] {
    for (int a = TB_CS_ASSIGN; a < TB_CS_ASSIGN + TB_CS_ASSIGN_BYTES; ++a)
      if (store->GetConsoleSetupByte(a, 0) != 0) return false;
    return true;
  }));
  // The rows run in order and build on each other: byte 196 gains bit 6 (0xC0), bit 2 (0xC4), bit
  // 5 (0xE4) and bit 0 (0xE5). Assignment n of a block is bit n % 8 of byte n / 8 from the block's
  // start: MIX 48 is n = 47, so bit 7 of 200 + 5. In 209 STEREO is bit 0 and MONITOR B bit 2, so
  // taking STEREO out of 0x05 leaves 0x04.
  const Case cases[] = {
      {TB_LEVEL_HIGH + 3, 1, 196, 0x00},   // "-44dB" of TALKBACK 2 clears bit 7
      {TB_LEVEL_HIGH + 2, 1, 196, 0x80},   // "+10dB" sets it
      {TB_LEVEL_HIGH, 1, 196, 0xC0},
      {TB_48V, 1, 196, 0xC4},
      {TB_GLYPH + 1, 1, 196, 0xE4},
      {TB_ON, 1, 196, 0xE5},
      {TB_MIX_FIRST, 1, 200, 0x01},
      {TB_MIX_FIRST + 47, 1, 205, 0x80},
      {TB_MATRIX_FIRST + 2, 1, 206, 0x04},
      {TB_MATRIX_FIRST + 23, 1, 208, 0x80},
      {TB_STEREO, 1, 209, 0x01},
      {TB_MONITOR_B, 1, 209, 0x05},
      {TB_STEREO, 0, 209, 0x04},
  };
  for (const Case& c : cases) {
    Click(page, c.id, c.state);
    EXPECT_TRUE(CsBecomes(c.address, c.value)) << c.id << " wrote " << store->GetConsoleSetupByte(c.address, 0);
  }
  // The echo lights the assignment buttons.
  EXPECT_TRUE(ServeUntil([&] {
    return page->Button(TB_MIX_FIRST)->GetState() == 1 && page->Button(TB_MONITOR_B)->GetState() == 1 &&
           page->Button(TB_STEREO)->GetState() == 0;
  }));
}

TEST_F(TalkbackTest, TbOutSourceAndSwitchGoToCommonSetup) {
  // 0x05 is source 1 in bits 0-1 plus the on bit, bit 2. Source 2 replaces the low two bits and
  // gives 0x06; switching off then clears bit 2 and leaves 0x02.
  CommonWrites(TB_CM_OUT, 0x05);
  Click(page, TB_SOURCE + 2);   // CONSOLE 1+2 keeps the on bit
  EXPECT_TRUE(CmBecomes(TB_CM_OUT, 0x06));
  Click(page, TB_OUT_ON, 0);
  EXPECT_TRUE(CmBecomes(TB_CM_OUT, 0x02));
  EXPECT_TRUE(ServeUntil([&] {
    return page->Button(TB_SOURCE + 2)->GetState() == 1 && std::string(page->Button(TB_OUT_ON)->GetText()) == "OFF";
  }));
  // A source of 3 lights none.
  CommonWrites(TB_CM_OUT, 0x07);
  EXPECT_TRUE(ServeUntil([&] {
    bool none = true;
    for (ui::UINT id = TB_SOURCE; id < TB_SOURCE + 3; ++id) none = none && page->Button(id)->GetState() == 0;
    return none && std::string(page->Button(TB_OUT_ON)->GetText()) == "ON";
  }));
}

TEST_F(TalkbackTest, ClearAllIsOneWriteThatKeepsTheOtherBitsOf209) {
  // Nonzero bytes make the clear visible at each address. In the last one, 0x07, bits 0 and 2 are
  // STEREO and MONITOR B; bit 1 is not the clear's to touch, so 0x02 must remain.
  const uint8_t pattern[TB_CS_ASSIGN_BYTES] = {0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x07};
  const size_t start = view.consoleSetupWrites.size();
  store->SetConsoleSetupStr(TB_CS_ASSIGN, pattern, TB_CS_ASSIGN_BYTES, 0);
  // The pattern's own write is in before the count the clear is measured from.
  ASSERT_TRUE(ServeUntil([&] { return !WritesOver(start, TB_CS_ASSIGN, TB_CS_ASSIGN_STEREO).empty(); }));
  ASSERT_TRUE(CsBecomes(209, 0x07));
  const size_t before = view.consoleSetupWrites.size();
  Click(page, TB_CLEAR_ALL);
  // Waiting for the logged write as well as the stored byte keeps the count below from being taken
  // before the write is recorded.
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetConsoleSetupByte(209, 0) == 0x02 &&
           !WritesOver(before, TB_CS_ASSIGN, TB_CS_ASSIGN_STEREO).empty() &&
           page->Button(TB_MIX_FIRST)->GetState() == 0;
  }));
  Serve(50);   // room for a second write, which would be a fault
  for (int a = TB_CS_ASSIGN; a < TB_CS_ASSIGN_STEREO; ++a) EXPECT_EQ(store->GetConsoleSetupByte(a, 0), 0) << a;
  const auto writes = WritesOver(before, TB_CS_ASSIGN, TB_CS_ASSIGN_STEREO);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first, static_cast<ui::WPARAM>(TB_CS_ASSIGN));
  EXPECT_EQ(writes[0].second, TB_CS_ASSIGN_BYTES);
}

TEST_F(TalkbackTest, RefreshShowsTheInputsAndBitChangesFollow) {
  // 0x65 has bits 0, 2, 5 and 6 set. The two level buttons of an input share one bit: bit 6 set
  // lights "+10dB" of TALKBACK 1, and bit 7 clear lights "-44dB" of TALKBACK 2.
  store->m_abyConsoleSetup[0][TB_CS_SWITCHES] = 0x65;   // on, +48V 1, glyph 2, +10dB 1, -44dB 2
  page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_TALKBACK, 0);
  EXPECT_STREQ(page->Button(TB_ON)->GetText(), "ON");
  EXPECT_EQ(page->Button(TB_48V)->GetState(), 1);
  EXPECT_EQ(page->Button(TB_48V + 1)->GetState(), 0);
  EXPECT_EQ(page->Button(TB_GLYPH + 1)->GetState(), 1);
  EXPECT_EQ(page->Button(TB_LEVEL_HIGH)->GetState(), 1);
  EXPECT_EQ(page->Button(TB_LEVEL_HIGH + 1)->GetState(), 0);
  EXPECT_EQ(page->Button(TB_LEVEL_HIGH + 3)->GetState(), 1);
  // A bit write of 196 re-reads it; a data write of 196 alone does not.
  store->SetConsoleSetupBit(TB_CS_SWITCHES, 0, 0, 0);
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->Button(TB_ON)->GetText()) == "OFF"; }));
  // Bit 0 is set again in the image, so a page that re-read 196 on this message would go back to
  // ON. The text staying OFF shows that it did not.
  store->m_abyConsoleSetup[0][TB_CS_SWITCHES] = 0x01;
  page->SendMessage(WMU_AREA_CONSOLE_SETUP_A, TB_CS_SWITCHES, 1);
  EXPECT_STREQ(page->Button(TB_ON)->GetText(), "OFF");
}

TEST_F(TalkbackTest, TbOutPortFollowsTheOutputPatch) {
  EXPECT_STREQ(page->OutTitle().ChannelLabel().GetText(), "NO ASSIGN");
  // Output port 10 patched from TB OUT.
  store->SetPatchWord(784, TALKBACK_OUT_ID);
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(784) == TALKBACK_OUT_ID; }));
  char name[DISPLAY_NAME_SIZE] = "";
  int unassigned = 0;
  store->GetOutputPortName(10, name, &unassigned);
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->OutTitle().ChannelLabel().GetText()) == name; }));
  store->SetPatchWord(784, 0);
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->OutTitle().ChannelLabel().GetText()) == "NO ASSIGN"; }));
  // A change above word 1147 is not where the page looks for it.
  ASSERT_TRUE(WriteEchoed(
      1150, [&] { store->SetPatchWord(1150, TALKBACK_OUT_ID); },
      [&] { return store->GetPatchWord(1150) == TALKBACK_OUT_ID; }));
  EXPECT_STREQ(page->OutTitle().ChannelLabel().GetText(), "NO ASSIGN");
}

TEST_F(TalkbackTest, SelectedOutputChannelMovesTheFocus) {
  struct Case {
    int channel;
    ui::UINT focus;
  };
  // Channels 0-47 are MIX 1-48 and MATRIX starts at 48, so 50 gives index 2, MATRIX 3. The higher
  // numbers tried here, even 200, land on STEREO.
  for (const Case& c : {Case{50, TB_MATRIX_FIRST + 2}, Case{0, TB_MIX_FIRST}, Case{47, TB_MIX_FIRST + 47}, Case{74, TB_STEREO},
                        Case{76, TB_STEREO}, Case{200, TB_STEREO}}) {
    page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(c.channel), 0);
    EXPECT_EQ(GetSkinHost().GetFocusId(), c.focus) << c.channel;
  }
}

TEST_F(TalkbackTest, LinkedToAConsoleTheInputsAndTbOutAreGreyed) {
  // The page from SetUp was created before this switch, so it serves as the offline comparison at
  // the end.
  store->m_bOffline = 0;   // linked to a console
  ASSERT_FALSE(store->IsVirtualCmuActive());
  CFTalkback linked;
  linked.Create(&view, {0, 0, 800, 440}, 0x7700, ui::WS_CHILD);
  store->m_bOffline = 1;   // the decision is taken once, at creation
  for (ui::UINT id = TB_48V; id <= TB_SOURCE + 2; ++id) EXPECT_FALSE(linked.Button(id)->IsEnabled()) << id;
  EXPECT_FALSE(linked.OutTitle().SelButton().IsEnabled());
  EXPECT_FALSE(linked.OutTitle().ChannelLabel().IsEnabled());
  for (ui::UINT id : {TB_STEREO, TB_MONITOR_B, TB_MIX_FIRST + 1, TB_MATRIX_FIRST, TB_CLEAR_ALL})
    EXPECT_TRUE(linked.Button(id)->IsEnabled()) << id;
  Click(&linked, TB_MIX_FIRST + 1);
  EXPECT_TRUE(CsBecomes(200, 0x02));
  // Offline the page keeps them.
  EXPECT_TRUE(page->Button(TB_48V)->IsEnabled());
  EXPECT_TRUE(page->OutTitle().SelButton().IsEnabled());
}

TEST_F(TalkbackTest, EveryKeyMapRowNamesControlsOfThePage) {
  // A target of 0 means that the key has no move in that row. The other ids are looked up on the
  // live page, which catches a row that names a control no longer there.
  for (const TabFocusRow& row : TalkbackFocusRows()) {
    EXPECT_NE(page->FindDescendant(row.from), nullptr) << row.from;
    for (uint16_t to : row.to) {
      if (to != 0) {
        EXPECT_NE(page->FindDescendant(to), nullptr) << row.from << " -> " << to;
      }
    }
  }
}

TEST_F(TalkbackTest, KeysWalkTheMapAndTheGrid) {
  const int mix1 = static_cast<int>(TB_MIX_FIRST), matrix1 = static_cast<int>(TB_MATRIX_FIRST);
  // The grid is twelve rows deep, with MIX 1-24, MIX 25-48 and MATRIX 1-24 side by side, two
  // columns each. Up and Down change an index by 2, and Right from an even MIX enters the next
  // block in the same row: index 1 goes to 24. Where Left leaves the grid depends on the row,
  // index / 2: index 6 is row 3 and 18 is row 9.
  ExpectFocusMoves(*page, {
                              {1285, KEY_DOWN, 0, 1281},            // -44dB of TB 1 to +48V of TB 2
                              {1283, KEY_UP, 0, 1285},
                              {1283, KEY_RIGHT, 0, 1289},
                              {1288, KEY_RIGHT, 0, mix1},
                              {1294, KEY_UP, 0, 1288},
                              {1290, KEY_UP, 0, 1289},
                              {1292, KEY_RIGHT, 0, 1372},
                              {1298, KEY_RIGHT, 0, mix1 + 14},       // MIX 15
                              {1372, KEY_UP, 0, matrix1 + 22},       // MATRIX 23
                              {mix1, KEY_UP, 0, mix1},               // the first row stays
                              {mix1 + 2, KEY_UP, 0, mix1},
                              {mix1 + 22, KEY_DOWN, 0, 1372},        // the last row to CLEAR ALL
                              {mix1 + 1, KEY_RIGHT, 0, mix1 + 24},   // MIX 2 to MIX 25
                              {mix1 + 25, KEY_RIGHT, 0, matrix1},    // MIX 26 to MATRIX 1
                              {matrix1 + 1, KEY_RIGHT, 0, matrix1 + 1},
                              {matrix1, KEY_LEFT, 0, mix1 + 25},
                              {mix1 + 6, KEY_LEFT, 0, 1288},         // MIX 7, row 3
                              {mix1 + 8, KEY_LEFT, 0, 1298},         // MIX 9, row 4
                              {mix1 + 18, KEY_LEFT, 0, 1299},        // MIX 19, row 9
                              {1288, KEY_ENTER, 0, 1288},
                          });
  // The last move above sent Enter with the focus on 1288. A press of the on switch would have set
  // bit 0.
  EXPECT_EQ(store->GetConsoleSetupByte(TB_CS_SWITCHES, 0) & 1, 0) << "Enter does nothing here";
}

}  // namespace
