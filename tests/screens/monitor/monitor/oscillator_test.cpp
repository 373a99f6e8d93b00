// The OSCILLATOR page: the value texts, the mode buttons and what each mode shows, the knob,
// preset and assignment writes, the mode a frequency change brings back, and the key map.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/base/skin_host.h"
#include "screens/monitor/monitor/osc_value_texts.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Checks the oscillator page from two sides. The first two tests call the value-text functions
// directly, with no page. The fixture's tests open the page and work both ways: console writes
// change the store and the page must follow, while clicks, knob messages and keys on the page must
// end up as bytes in the store. Results arrive by way of an echo, so checks wait with CsBecomes or
// ServeUntil. A check that nothing was sent takes the count of recorded writes first, serves for a
// while, then looks only at writes after that count.
TEST(OscValueTexts, FrequencyTableRisesByTwelfthsOfAnOctave) {
  ASSERT_EQ(OscFrequencyTexts.size(), 121u);
  double last = 0;
  for (size_t n = 0; n < OscFrequencyTexts.size(); ++n) {
    const std::string text = OscFrequencyTexts[n];
    ASSERT_EQ(text.size(), 5u) << n;
    // atof skips the leading blanks and stops at the 'k', so "1.06k" reads as 1.06 and is scaled
    // to 1060.
    const double value = std::atof(text.c_str()) * (text.back() == 'k' ? 1000 : 1);
    // Each step is about 2^(1/12), rounded to the panel's figures.
    EXPECT_GT(value, last * 1.04) << text;
    // The first entry has no predecessor (last is 0), so the extra 100 gives it an upper bound of
    // its own: 20 must lie between 0 and 100.
    EXPECT_LT(value, last * 1.08 + (n == 0 ? 100 : 0)) << text;
    last = value;
  }
  struct Case {
    int code;
    const char* text;
  };
  // Codes 4 to 124 map to table entries 0 to 120, so code 72 is entry 68, " 1.0k". The codes just
  // outside, 3 and 125, must give dashes and not a neighbouring entry.
  for (const Case& c : {Case{4, "  20 "}, Case{5, " 21.2"}, Case{32, " 100 "}, Case{72, " 1.0k"}, Case{73, "1.06k"},
                        Case{112, "10.0k"}, Case{124, "20.0k"}, Case{3, "-----"}, Case{0, "-----"}, Case{125, "-----"},
                        Case{255, "-----"}})
    EXPECT_STREQ(OscFrequencyText(c.code), c.text) << c.code;
}

TEST(OscValueTexts, KnobTextsShowTheNearestEndOutOfRange) {
  struct Case {
    void (*text)(int, char*);
    int stored;
    const char* shown;
  };
  // Levels are signed bytes: 0xA0 is -96 and 0xF6 is -10. 0x80 (-128) lies below the range and
  // shows -96, while 0x10 (+16) lies above it and shows 0. Width shows (stored + 1) / 10, so 98
  // gives 9.9, and interval shows stored + 1; both stop at their top text.
  const Case cases[] = {
      {OscLevelText, 0xA0, "-96"}, {OscLevelText, 0xF6, "-10"}, {OscLevelText, 0xFF, " -1"}, {OscLevelText, 0, "  0"},
      {OscLevelText, 0x10, "  0"}, {OscLevelText, 0x80, "-96"}, {OscWidthText, 0, "0.1"},  {OscWidthText, 98, "9.9"},
      {OscWidthText, 99, "10"},    {OscWidthText, 200, "10"},   {OscIntervalText, 0, " 1"}, {OscIntervalText, 29, "30"},
      {OscIntervalText, 40, "30"},
  };
  for (const Case& c : cases) {
    char text[OSC_VALUE_TEXT_SIZE];
    c.text(c.stored, text);
    EXPECT_STREQ(text, c.shown) << c.stored;
  }
}

class OscillatorTest : public MonitorPageTest {
 protected:
  void SetUp() override {
    MonitorPageTest::SetUp();
    page = OpenTab<CFOscillator>(MONITOR_PAGE_OSCILLATOR);
    ASSERT_NE(page, nullptr);
  }
  // An id that is not found on the page counts as not shown, the same as a hidden window.
  bool Shown(ui::UINT id) {
    const ui::Window* w = page->FindDescendant(id);
    return w && w->IsWindowVisible();
  }
  CFOscillator* page = nullptr;
};

TEST_F(OscillatorTest, ModeButtonsSwitchTheOscillatorOff) {
  // Bit 0 is on/off, bits 1-2 hold the mode and bits 3-4 the filters. From 0x19, mode 1 with bit 0
  // cleared gives 0x1A; modes 3 and 2 later give 0x1E and 0x1C, with the filter bits 0x18
  // untouched.
  ConsoleWrites(OSC_CS_MODE, 0x19);   // on, SINE WAVE 1CH, both filters on
  Click(page, OSC_PINK_NOISE);
  EXPECT_TRUE(CsBecomes(OSC_CS_MODE, 0x1A)) << "mode 1, bit 0 clear, filters kept";
  EXPECT_TRUE(ServeUntil([&] { return page->Mode() == OSC_PINK && page->Button(OSC_PINK_NOISE)->GetState() == 1; }));
  // The lit mode writes nothing.
  Serve(30);
  // Counted after the short serve, so that a late echo of the first click is not taken for a write
  // of the second one.
  const size_t before = view.consoleSetupWrites.size();
  Click(page, OSC_PINK_NOISE);
  Serve(60);
  EXPECT_TRUE(WritesOver(before, OSC_CS_MODE, OSC_CS_MODE).empty());
  Click(page, OSC_SINE_2CH);
  EXPECT_TRUE(CsBecomes(OSC_CS_MODE, 0x1E));
  Click(page, OSC_BURST_NOISE);
  EXPECT_TRUE(CsBecomes(OSC_CS_MODE, 0x1C));
}

TEST_F(OscillatorTest, EachModeShowsItsKnobs) {
  struct Case {
    int byte220;
    std::array<bool, OSC_KNOBS> shown;   // knobs 1280-1287
    bool presetsR, filters;
  };
  // Bit 0 and the filter bits are clear in these bytes, so byte220 >> 1 is the mode itself: 0x04
  // is mode 2.
  const Case cases[] = {
      {0x00, {true, false, true, false, false, false, false, false}, false, false},
      {0x02, {true, false, false, false, false, false, true, true}, false, true},
      {0x04, {true, false, false, false, true, true, true, true}, false, true},
      {0x06, {true, true, true, true, false, false, false, false}, true, false},
  };
  for (const Case& c : cases) {
    ConsoleWrites(OSC_CS_MODE, c.byte220);
    // Visibility is read only once the page has taken the new mode; otherwise the loop below would
    // compare the previous mode's knobs.
    ASSERT_TRUE(ServeUntil([&] { return page->Mode() == (c.byte220 >> 1); }));
    for (int k = 0; k < OSC_KNOBS; ++k) EXPECT_EQ(Shown(OSC_LEVEL_L + static_cast<ui::UINT>(k)), c.shown[static_cast<size_t>(k)]) << c.byte220 << " knob " << k;
    EXPECT_EQ(Shown(OSC_PRESET_R), c.presetsR) << c.byte220;
    EXPECT_EQ(Shown(OSC_HPF_ON), c.filters) << c.byte220;
    EXPECT_EQ(Shown(OSC_PRESET_L), c.byte220 == 0 || c.byte220 == 6) << c.byte220;
  }
}

TEST_F(OscillatorTest, KnobsAndPresetsWriteTheirBytes) {
  ConsoleWrites(OSC_CS_MODE, 0x00);
  struct Case {
    ui::UINT id;
    int value;
    int address;
    int stored;
    const char* text;
  };
  // A level is stored as position - 96 in a signed byte: position 50 is -46, or 0xD2. A frequency
  // is stored as position + 4, so 68 becomes 72. Width and interval store the position unchanged.
  // Mode 0 shows just two knobs, so the rows also cover hidden ones, which must write as well.
  const Case cases[] = {
      {OSC_LEVEL_L, 0, 222, 0xA0, "-96"},     {OSC_LEVEL_L, 96, 222, 0, "  0"},      {OSC_FREQ_L, 0, 221, 4, "  20 "},
      {OSC_FREQ_L, 120, 221, 124, "20.0k"},   {OSC_LEVEL_R, 50, 239, 0xD2, "-46"},   {OSC_FREQ_R, 68, 238, 72, " 1.0k"},
      {OSC_WIDTH, 99, 224, 99, "10"},         {OSC_INTERVAL, 29, 225, 29, "30"},     {OSC_HPF, 0, 227, 4, "  20 "},
      {OSC_LPF, 120, 226, 124, "20.0k"},
  };
  for (const Case& c : cases) {
    // The message goes to the page and the test never moves the knob itself, so the position and
    // text awaited below have to be set by the page.
    page->SendMessage(WMU_VALUE_CHANGED, c.id, c.value);
    EXPECT_TRUE(CsBecomes(c.address, c.stored)) << c.id;
    EXPECT_TRUE(ServeUntil([&] {
      return page->Knob(c.id).GetValue() == c.value && std::string(page->Knob(c.id).NameLabel().GetText()) == c.text;
    })) << c.id << " shows " << page->Knob(c.id).NameLabel().GetText();
  }
  Click(page, OSC_PRESET_L + 1);   // " 1 kHz"
  EXPECT_TRUE(CsBecomes(OSC_CS_FREQ_L, 72));
  EXPECT_TRUE(ServeUntil([&] { return page->Button(OSC_PRESET_L + 1)->GetState() == 1; }));
  Click(page, OSC_PRESET_R);       // "10 kHz" of R
  EXPECT_TRUE(CsBecomes(OSC_CS_FREQ_R, 112));
  // 73 is one step above the 72 of the lit preset. A preset lights on an exact match only, so all
  // three must be dark.
  ConsoleWrites(OSC_CS_FREQ_L, 73);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(page->Button(OSC_PRESET_L + static_cast<ui::UINT>(k))->GetState(), 0) << k;
}

TEST_F(OscillatorTest, AssignmentAndClearAll) {
  struct Case {
    ui::UINT id;
    int address;
    int bit;
  };
  // Assignment bits are packed eight to a byte, lowest bit first: mix button 16 is bit 0 of byte
  // 230, and matrix button 8 is bit 0 of byte 235. Byte 237 holds the stereo bits and, in bit 2,
  // the output's ON.
  for (const Case& c : {Case{OSC_MIX_FIRST + 16, 230, 0}, Case{OSC_MATRIX_FIRST + 8, 235, 0}, Case{OSC_STEREO_R, 237, 1},
                        Case{OSC_OUT_ON, 237, 2}, Case{OSC_ON, 220, 0}}) {
    Click(page, c.id, 1);
    EXPECT_TRUE(ServeUntil([&] { return (store->GetConsoleSetupByte(c.address, 0) >> c.bit) & 1; })) << c.id;
    EXPECT_TRUE(ServeUntil([&] { return page->Button(c.id)->GetState() == 1; })) << c.id << " lit by the echo";
  }
  EXPECT_STREQ(page->Button(OSC_OUT_ON)->GetText(), "ON");
  // The image holds a write before it is sent: each write counted here is waited for by its echo.
  const auto wholeBlock = std::make_pair(static_cast<ui::WPARAM>(OSC_CS_ASSIGN), static_cast<ui::LPARAM>(OSC_CS_ASSIGN_BYTES));
  // Waits for one write with exactly the start address and length of the whole block, looking only
  // at writes recorded after the given count.
  const auto echoedSince = [&](size_t from) {
    return ServeUntil([&] {
      const auto writes = WritesOver(from, OSC_CS_ASSIGN, OSC_CS_ASSIGN_STEREO);
      return std::find(writes.begin(), writes.end(), wholeBlock) != writes.end();
    });
  };
  // The last byte is 0x07: both stereo bits plus the output's ON in bit 2. CLEAR ALL must drop the
  // first two and keep the third, which leaves 0x04.
  const uint8_t all[OSC_CS_ASSIGN_BYTES] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  const size_t beforeAll = view.consoleSetupWrites.size();
  store->SetConsoleSetupStr(OSC_CS_ASSIGN, all, OSC_CS_ASSIGN_BYTES, 0);
  // The fill's echo must be in before the next count is taken. It has the same address and length
  // as the write of CLEAR ALL and would pass for it.
  ASSERT_TRUE(echoedSince(beforeAll)) << "the echo of the whole assignment";
  const size_t before = view.consoleSetupWrites.size();
  Click(page, OSC_CLEAR_ALL);
  ASSERT_TRUE(echoedSince(before)) << "the echo of CLEAR ALL";
  EXPECT_EQ(store->GetConsoleSetupByte(OSC_CS_ASSIGN_STEREO, 0), 0x04);
  for (int a = OSC_CS_ASSIGN; a < OSC_CS_ASSIGN_STEREO; ++a) EXPECT_EQ(store->GetConsoleSetupByte(a, 0), 0) << a;
  // Comparing with a one-element list also rules out a clear that is sent byte by byte or sent
  // twice.
  EXPECT_EQ(WritesOver(before, OSC_CS_ASSIGN, OSC_CS_ASSIGN_STEREO), std::vector{wholeBlock}) << "one write";
}

TEST_F(OscillatorTest, AFrequencyChangeBringsANoiseOscillatorBackToSine) {
  // 0x0D is bit 0, mode 2 (0x04) and one filter bit (0x08). Clearing just the mode bits gives
  // 0x09.
  ConsoleWrites(OSC_CS_MODE, 0x0D);   // on, BURST NOISE, LPF on
  ConsoleWrites(OSC_CS_FREQ_L, 50);
  EXPECT_TRUE(CsBecomes(OSC_CS_MODE, 0x09)) << "mode 0, the on bit and the filter kept";
  EXPECT_TRUE(ServeUntil([&] { return page->Mode() == OSC_SINE_WAVE_1CH; }));
  // A whole-block write that also covers the frequencies leaves the mode alone.
  uint8_t block[20] = {0x03, 60};
  // The block starts at the mode byte, 220, so R's frequency at 238 is index 18 and the 20 bytes
  // reach it. The mode byte 0x03 is on with mode 1, a noise mode, so a wrong return to sine would
  // show.
  block[OSC_CS_FREQ_R - OSC_CS_MODE] = 80;
  store->SetConsoleSetupStr(OSC_CS_MODE, block, sizeof block, 0);
  ASSERT_TRUE(CsBecomes(OSC_CS_FREQ_R, 80));
  EXPECT_EQ(store->GetConsoleSetupByte(OSC_CS_MODE, 0), 0x03);
  EXPECT_TRUE(ServeUntil([&] { return page->Mode() == OSC_PINK; }));
  // SINE WAVE 2CH is not a noise mode.
  ConsoleWrites(OSC_CS_MODE, 0x06);
  ConsoleWrites(OSC_CS_FREQ_R, 90);
  // An unwanted mode write would arrive late, so time is given for it before the byte is compared.
  Serve(40);
  EXPECT_EQ(store->GetConsoleSetupByte(OSC_CS_MODE, 0), 0x06);
}

TEST_F(OscillatorTest, OutOfRangeBytesShowTheNearestEnd) {
  ConsoleWrites(OSC_CS_MODE, 0x04);
  struct Case {
    ui::UINT id;
    int address;
    int stored;
    int position;
    const char* text;
  };
  // Position and text are limited separately. Filter code 2 puts the knob at 0 and 200 puts it at
  // 120, yet both show dashes; level, width and interval show the text of the end they stop at.
  for (const Case& c : {Case{OSC_HPF, 227, 2, 0, "-----"}, Case{OSC_LPF, 226, 200, 120, "-----"},
                        Case{OSC_LEVEL_L, 222, 0x20, 96, "  0"}, Case{OSC_WIDTH, 224, 150, 99, "10"},
                        Case{OSC_INTERVAL, 225, 31, 29, "30"}}) {
    ConsoleWrites(c.address, c.stored);
    EXPECT_EQ(page->Knob(c.id).GetValue(), c.position) << c.id;
    EXPECT_STREQ(page->Knob(c.id).NameLabel().GetText(), c.text) << c.id;
  }
}

TEST_F(OscillatorTest, SelectedOutputChannelFocusesItsAssignButton) {
  struct Case {
    int channel;
    ui::UINT focus;
  };
  // Channels from 48 up to the stereo pair at 72 and 73 belong to the matrix, so 60 is matrix
  // button 12. Channel 90 is past them all and expects the focus the row before it left, so keep
  // these two rows in this order.
  for (const Case& c : {Case{73, OSC_STEREO_R}, Case{72, OSC_STEREO_L}, Case{10, OSC_MIX_FIRST + 10},
                        Case{60, OSC_MATRIX_FIRST + 12}, Case{90, OSC_MATRIX_FIRST + 12}}) {
    page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(c.channel), 0);
    EXPECT_EQ(GetSkinHost().GetFocusId(), c.focus) << c.channel;
  }
}

TEST_F(OscillatorTest, KeyMapFollowsTheMode) {
  // Walks the whole map, by key and then by mode, so that a renumbered or removed control is
  // noticed. A target of 0 means the key leads nowhere.
  for (const OscFocusRow& row : OscillatorFocusRows()) {
    EXPECT_NE(page->FindDescendant(row.from), nullptr) << row.from;
    for (const OscModeTargets& key : row.to) {
      for (uint16_t to : key) {
        if (to != 0) {
          EXPECT_NE(page->FindDescendant(to), nullptr) << row.from << " -> " << to;
        }
      }
    }
  }
  struct Case {
    ui::UINT from;
    ui::WPARAM key;
    int mode;
    ui::UINT to;
  };
  const ui::UINT mix = OSC_MIX_FIRST, matrix = OSC_MATRIX_FIRST;
  // The assignment buttons stand in blocks two columns wide: right from mix + 1 enters the next
  // block at mix + 24, and right from mix + 25 enters the matrix. Left from the first column goes
  // back to the knobs, and there the target depends on which of them the mode shows.
  const Case cases[] = {
      {OSC_PINK_NOISE, KEY_DOWN, 2, OSC_WIDTH},   {OSC_PINK_NOISE, KEY_DOWN, 3, OSC_FREQ_R},
      {OSC_PINK_NOISE, KEY_DOWN, 0, mix},         {OSC_FREQ_L, KEY_RIGHT, 0, mix + 4},
      {OSC_FREQ_L, KEY_RIGHT, 3, OSC_FREQ_R},     {OSC_FREQ_L, KEY_RIGHT, 1, OSC_LPF},
      {OSC_ON, KEY_UP, 0, 0},                     {mix, KEY_UP, 0, OSC_BURST_NOISE},
      {mix + 25, KEY_UP, 0, OSC_BURST_NOISE},     {matrix + 1, KEY_UP, 0, OSC_BURST_NOISE},
      {mix + 22, KEY_DOWN, 0, OSC_STEREO_L},      {mix + 46, KEY_DOWN, 0, OSC_STEREO_R},
      {mix + 47, KEY_DOWN, 0, OSC_CLEAR_ALL},     {matrix + 22, KEY_DOWN, 0, OSC_CLEAR_ALL},
      {mix + 1, KEY_RIGHT, 0, mix + 24},          {mix + 25, KEY_RIGHT, 0, matrix},
      {matrix + 1, KEY_RIGHT, 0, 0},              {mix + 24, KEY_LEFT, 0, mix + 1},
      {mix + 2, KEY_LEFT, 1, OSC_LPF},            {mix + 2, KEY_LEFT, 2, OSC_INTERVAL},
      {mix + 2, KEY_LEFT, 3, OSC_LEVEL_R},        {mix + 12, KEY_LEFT, 0, OSC_PRESET_L + 1},
      {mix + 16, KEY_LEFT, 3, OSC_PRESET_R + 2},  {mix + 20, KEY_LEFT, 2, OSC_OUT_SEL},
      {OSC_STEREO_R, KEY_UP, 0, mix + 46},        {OSC_CLEAR_ALL, KEY_UP, 0, matrix + 22},
  };
  for (const Case& c : cases) EXPECT_EQ(CFOscillator::KeyTarget(c.from, c.key, c.mode), c.to) << c.from << " key " << c.key << " mode " << c.mode;
  // On the page: the mode shown decides, and a hidden target keeps the focus.
  ConsoleWrites(OSC_CS_MODE, 0x04);
  ExpectFocusMoves(*page, {{static_cast<int>(OSC_PINK_NOISE), KEY_DOWN, 0, static_cast<int>(OSC_WIDTH)},
                           {static_cast<int>(OSC_WIDTH), KEY_RIGHT, 0, static_cast<int>(OSC_INTERVAL)}});
  ConsoleWrites(OSC_CS_MODE, 0x00);
  ExpectFocusMoves(*page, {{static_cast<int>(OSC_PINK_NOISE), KEY_DOWN, 0, static_cast<int>(mix)}});
  // The data wheel steps the focused knob.
  ConsoleWrites(OSC_CS_LEVEL_L, 0xF6);   // -10
  // The wheel message carries only the step count, so the focus decides which knob moves: -10 + 3
  // is -7, stored as 0xF9.
  GetSkinHost().SetFocusId(OSC_LEVEL_L);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(3), 0);
  EXPECT_TRUE(CsBecomes(OSC_CS_LEVEL_L, 0xF9));
}

}  // namespace
