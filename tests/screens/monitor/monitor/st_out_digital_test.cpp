// The ST OUT DIGITAL page: what it shows of bytes 244-245, what its buttons write, the
// parameter lock, and the key map.
#include <algorithm>
#include <string>

#include "controls/base/skin_host.h"
#include "data/io/patch_lock.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Checks a page where one byte per output holds two fields: bit 7 is dither and the low seven bits
// are the index of the word length. Tests write a byte and read the buttons, or click and press
// keys and read the byte back, and a change to one field must leave the other alone. The lock test
// sets the lock word through Lock, which waits for its echo, because the clicks that follow depend
// on it.
class StOutDigitalTest : public MonitorPageTest {
 protected:
  void SetUp() override {
    MonitorPageTest::SetUp();
    page = OpenTab<CFStOutDigital>(MONITOR_PAGE_ST_OUT_DIGITAL);
    ASSERT_NE(page, nullptr);
  }
  void Lock(int word) {
    ASSERT_TRUE(WriteEchoed(
        PARAMETER_LOCK_WORD, [&] { store->SetCommonSetupWord(PARAMETER_LOCK_WORD, word); },
        [&] { return store->GetCommonSetupWord(PARAMETER_LOCK_WORD) == word; }));
  }
  // The lit word-length index of an output, -1 for none.
  int LitLength(int output) {
    // The buttons of an output are consecutive, SOD_LENGTHS of them, and output 1 follows output
    // 0. The first lit one is returned.
    for (int i = 0; i < SOD_LENGTHS; ++i) {
      if (page->Button(SOD_LENGTH_FIRST + static_cast<ui::UINT>(SOD_LENGTHS * output + i))->GetState()) return i;
    }
    return -1;
  }
  long LockMessages() const {
    return std::count_if(view.messages.begin(), view.messages.end(), [](const auto& m) { return m.first == 59; });
  }
  CFStOutDigital* page = nullptr;
};

TEST_F(StOutDigitalTest, ShowsDitherAndWordLength) {
  struct Case {
    int stored;
    const char* dither;
    int lit;
  };
  // 0x84 is dither on with index 4. Indexes run from 0 to 8, so 9 (0x89) and 127 (0x7F) light no
  // length, while dither is still read from bit 7.
  for (const Case& c : {Case{0x84, "ON", 4}, Case{0x08, "OFF", 8}, Case{0x00, "OFF", 0}, Case{0x89, "ON", -1},
                        Case{0x7F, "OFF", -1}}) {
    ConsoleWrites(SOD_CS_DITHER, c.stored);
    EXPECT_STREQ(page->Button(SOD_DITHER)->GetText(), c.dither) << c.stored;
    EXPECT_EQ(page->Button(SOD_DITHER)->GetState(), std::string(c.dither) == "ON" ? 1 : 0) << c.stored;
    EXPECT_EQ(LitLength(0), c.lit) << c.stored;
  }
}

TEST_F(StOutDigitalTest, ClicksKeepTheOtherField) {
  struct Case {
    int before;
    ui::UINT id;
    int state;
    int after;
  };
  const ui::UINT b18 = SOD_LENGTH_FIRST + SOD_LENGTHS + 2;
  // A length click replaces the low bits and keeps bit 7: 0x80 with index 2 gives 0x82. A dither
  // click changes bit 7 alone: 0x88 becomes 0x08 and 0x05 becomes 0x85.
  for (const Case& c : {Case{0x80, b18, 1, 0x82}, Case{0x02, b18, 1, 0x02}, Case{0x88, SOD_DITHER + 1, 0, 0x08},
                        Case{0x05, SOD_DITHER + 1, 1, 0x85}}) {
    ConsoleWrites(SOD_CS_DITHER + 1, c.before);
    Click(page, c.id, c.state);
    EXPECT_TRUE(CsBecomes(SOD_CS_DITHER + 1, c.after)) << c.before << " wrote " << store->GetConsoleSetupByte(245, 0);
  }
  ConsoleWrites(SOD_CS_DITHER + 1, 0x80);
  Click(page, b18, 1);
  EXPECT_TRUE(ServeUntil([&] { return LitLength(1) == 2; })) << "lit after the echo";
}

TEST_F(StOutDigitalTest, TheParameterLockRefusesBothWrites) {
  ConsoleWrites(SOD_CS_DITHER, 0x84);
  // Bit 15 puts the lock word in force and bit 2 covers byte 244; both are needed for a refusal.
  Lock(0x8004);
  view.messages.clear();
  const size_t before = view.consoleSetupWrites.size();
  Click(page, SOD_DITHER, 0);
  Click(page, SOD_LENGTH_FIRST + 1, 1);
  Serve(100);
  EXPECT_EQ(store->GetConsoleSetupByte(SOD_CS_DITHER, 0), 0x84);
  EXPECT_TRUE(WritesOver(before, SOD_CS_DITHER, SOD_CS_DITHER + 1).empty()) << "nothing sent";
  // One message for each refused click, dither and length; the list was emptied after the lock was
  // set.
  EXPECT_EQ(LockMessages(), 2);
  EXPECT_EQ(LitLength(0), 4) << "the stored length shows";
  EXPECT_STREQ(page->Button(SOD_DITHER)->GetText(), "ON");
  // Without bit 15 the lock bits count for nothing; without bit 2 byte 244 is free.
  for (int word : {0x0004, 0x8001}) {
    Lock(word);
    Click(page, SOD_LENGTH_FIRST + 6, 1);
    EXPECT_TRUE(CsBecomes(SOD_CS_DITHER, 0x86)) << word;
    // Puts index 4 back, so that the second lock word also has to change the byte to reach 0x86.
    ConsoleWrites(SOD_CS_DITHER, 0x84);
  }
  Lock(0);
}

TEST_F(StOutDigitalTest, KeysAndEnter) {
  const int a = static_cast<int>(SOD_LENGTH_FIRST), b = a + SOD_LENGTHS, da = static_cast<int>(SOD_DITHER);
  // The lengths stand in rows of four, with index 8 alone on a third row. Down from a + 4
  // therefore reaches a + 8, while a + 5 has nothing below it and goes to dither. Rows whose
  // target equals their start are edges where the focus stays.
  ExpectFocusMoves(*page, {
                              {da, KEY_UP, 0, a + 8},
                              {a + 8, KEY_UP, 0, a + 4},
                              {a + 2, KEY_UP, 0, a + 2},
                              {a + 4, KEY_DOWN, 0, a + 8},
                              {a + 5, KEY_DOWN, 0, da},
                              {da, KEY_RIGHT, 0, da + 1},
                              {da, KEY_RIGHT, 1, da + 1},
                              {a + 3, KEY_RIGHT, 0, b},
                              {a + 7, KEY_RIGHT, 0, b + 4},
                              {a + 1, KEY_RIGHT, 1, b + 1},
                              {b + 3, KEY_RIGHT, 0, b + 3},
                              {b + 4, KEY_LEFT, 0, a + 7},
                              {b + 8, KEY_LEFT, 0, a + 8},
                              {b + 6, KEY_LEFT, 1, a + 6},
                              {a, KEY_LEFT, 0, a},
                          });
  for (const TabFocusRow& row : StOutDigitalFocusRows()) {
    EXPECT_NE(page->FindDescendant(row.from), nullptr) << row.from;
    for (uint16_t to : row.to) {
      if (to != 0) {
        EXPECT_NE(page->FindDescendant(to), nullptr) << row.from << " -> " << to;
      }
    }
  }
  // Enter acts on the focused button: dither turns 0x03 into 0x83, then length 5 turns that into
  // 0x85 with bit 7 kept. The second step builds on the byte left by the first.
  ConsoleWrites(SOD_CS_DITHER, 0x03);
  GetSkinHost().SetFocusId(SOD_DITHER);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_TRUE(CsBecomes(SOD_CS_DITHER, 0x83));
  GetSkinHost().SetFocusId(SOD_LENGTH_FIRST + 5);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_TRUE(CsBecomes(SOD_CS_DITHER, 0x85));
}

}  // namespace
