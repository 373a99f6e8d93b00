// The channel module blocks on a host window over the real store: what each setter shows,
// the send block's forms, the headers' numbers, the level and pan block's two layouts, and the
// send mode block's fixed places in the output channel library window.
#include "sections/channel/channel_module_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/text/value_texts.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Creates each module block on the host window, calls its setters and reads captions, ranges,
// places and visibility back from its child controls. Nothing is clicked: where a block depends on
// the store, the test writes the console function or the pair bits straight into the arrays and
// then creates the block or sets it up again, since such writes announce nothing. The function has
// to be in place before Create, because it decides the layout a block gets. The last test needs no
// window and checks the level and pan text tables row by row.
class ModuleBlockTest : public LiveStoreTest {
 protected:
  void OnFunction(int f) { store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(f); }
  // Matrix channels are renumbered from 0 before halving, as their pair bits have an address of
  // their own. OUTPUT_MATRIX_FIRST + 2 gives pair 1, so bit 1 of the first byte at
  // SC_MATRIX_PAIR_ON.
  void PairOutput(int ch) {
    const int id = ch < OUTPUT_MATRIX_FIRST ? SC_MIX_PAIR_ON : SC_MATRIX_PAIR_ON;
    const int pair = (ch < OUTPUT_MATRIX_FIRST ? ch : ch - OUTPUT_MATRIX_FIRST) / 2;
    store->m_abyScene[id + pair / 8] |= static_cast<uint8_t>(1 << (pair % 8));
  }
  static bool Shown(const ui::Window& w) { return w.IsWindowVisible(); }
  static std::string Text(const CCLabel& l) { return l.GetText(); }
};

TEST_F(ModuleBlockTest, SendBlockFormsAndCaptions) {
  CCSendBlock block;
  block.Create({10, 10}, &host, 100);
  // FIX and paired: one ON button, side 1's, and nothing else.
  block.ShowForMode(true, true);
  EXPECT_TRUE(Shown(block.On(1)));
  EXPECT_FALSE(Shown(block.On(0)));
  for (int s = 0; s < 2; ++s) {
    EXPECT_FALSE(Shown(block.PrePost(s))) << s;
    EXPECT_FALSE(Shown(block.Knob(s))) << s;
  }
  // The first argument is the pairing and the second is FIX. This is FIX unpaired, where side 0
  // has its own ON button again but still no knob.
  block.ShowForMode(false, true);
  EXPECT_TRUE(Shown(block.On(0)));
  EXPECT_FALSE(Shown(block.Knob(0)));
  block.ShowForMode(true, false);   // VARI paired: side 0 has no buttons of its own
  EXPECT_TRUE(Shown(block.Knob(0)));
  EXPECT_FALSE(Shown(block.PrePost(0)));
  EXPECT_TRUE(Shown(block.PrePost(1)));

  // True means PRE here, while the pan block's SetPrePost shows POST for true. A caller that feeds
  // both from one flag has to invert it for one of them.
  block.SetPrePost(0, true);
  EXPECT_STREQ(block.PrePost(0).GetText(), "PRE");
  block.SetOn(1, false);
  EXPECT_STREQ(block.On(1).GetText(), "OFF");
  // Child ids count up from the base given to Create: 100 + 5 is side 1's knob.
  EXPECT_EQ(block.Knob(1).GetDlgCtrlID(), 105u);
}

TEST_F(ModuleBlockTest, PanBlockTextsAndTheOppositePrePostSense) {
  OnFunction(FUNCTION_ROUTING);
  CCPanBlock block;
  block.Create({0, 0}, &host, 200, true);
  struct Case {
    int pan;
    const char* text;
  };
  // Pan runs from 0 to 126 with the centre at 63, and the text is the distance from it, padded to
  // three characters: 63 - 54 = 9 gives " L9", 73 - 63 = 10 gives "R10".
  for (const Case& c : {Case{63, " C "}, Case{0, "L63"}, Case{126, "R63"}, Case{54, " L9"}, Case{73, "R10"}}) {
    block.SetPan(c.pan);
    EXPECT_EQ(block.Knob().GetValue(), c.pan);
    EXPECT_EQ(Text(block.Knob().NameLabel()), c.text) << c.pan;
  }
  block.SetPrePost(true);
  EXPECT_STREQ(block.Button(1).GetText(), "POST");
  block.SetPrePost(false);
  EXPECT_STREQ(block.Button(1).GetText(), "PRE");
  block.SetOn(true);
  EXPECT_STREQ(block.Button(0).GetText(), "ON");
}

TEST_F(ModuleBlockTest, HeadersShowTwoCharacterNumbers) {
  OnFunction(FUNCTION_ROUTING);
  CCPairHeaderBlock header;
  header.Create({0, 0}, &host, 300);
  header.ShowPair(true, 0);
  EXPECT_EQ(Text(header.ChannelLabel(0)), " 1");
  EXPECT_EQ(Text(header.ChannelLabel(1)), " 2");
  header.ShowPair(true, OUTPUT_STEREO_FIRST);
  EXPECT_EQ(Text(header.ChannelLabel(0)), "ST A[L]");
  EXPECT_EQ(Text(header.ChannelLabel(1)), "ST A[R]");

  CCMixTypeBlock row;
  row.Create({0, 100}, &host, 310);
  // The argument is the pair's first channel counted from 0, not a pair number: 10 shows 11 and
  // 12.
  row.ShowMixPair(10);
  EXPECT_EQ(Text(row.Number(0)), "11");
  EXPECT_EQ(Text(row.Number(1)), "12");
  EXPECT_STREQ(TwoDigitNumberText(96), "96");
  EXPECT_STREQ(TwoDigitNumberText(97), "  ") << "past the table";
}

TEST_F(ModuleBlockTest, LevelPanBlockFollowsTheMatrixPairing) {
  CCLevelPanBlock block;
  block.Create({0, 0}, &host, 520);
  // The 2 counts from the first matrix, which is why the pair bit set below for
  // OUTPUT_MATRIX_FIRST + 2 changes this block.
  block.SetupForChannel(2);
  for (int j = 0; j < CCLevelPanBlock::KNOBS; ++j) {
    EXPECT_EQ(Text(block.Caption(j)), "LEVEL") << j;
    EXPECT_EQ(block.Knob(j).GetMax(), 127) << j;
  }
  PairOutput(OUTPUT_MATRIX_FIRST + 2);
  // The pair bit was written without a message, so only this second setup makes the block read it
  // and swap the layout.
  block.SetupForChannel(2);
  const char* paired[] = {"PAN[L]", "LEVEL", "PAN[R]", "LEVEL"};
  for (int j = 0; j < CCLevelPanBlock::KNOBS; ++j) {
    EXPECT_EQ(Text(block.Caption(j)), paired[j]) << j;
    // Pan knobs end at 126 so that 63 lies exactly in the middle, while level knobs use the full 0
    // to 127. Setting up a pair has to change the range along with the caption and type.
    EXPECT_EQ(block.Knob(j).GetMax(), j % 2 == 0 ? 126 : 127) << j;
    EXPECT_EQ(block.Knob(j).GetType(), j % 2 == 0 ? MODULE_KNOB_PAN : MODULE_KNOB_LEVEL) << j;
  }
  EXPECT_TRUE(block.PairButton().IsPaired());
}

TEST_F(ModuleBlockTest, SendModeBlockLayoutsByFunction) {
  OnFunction(MODULE_FUNCTION_OUTPUT_LIBRARY);
  CCSendModeBlock library;
  library.Create({300, 200}, &host, 400);
  // The position passed to Create, {300, 200}, has no effect in the library window, where the
  // places are fixed. The rectangle's right and bottom are exclusive, one past the inclusive
  // corner.
  EXPECT_EQ(library.On().GetWindowRect(), (ui::Rect{127, 303, 181, 334})) << "inclusive (127, 303, 180, 333)";
  EXPECT_STREQ(library.On().GetText(), "OFF");
  EXPECT_EQ(library.Mode(2).GetWindowRect().top, 282 + 36);
  EXPECT_EQ(library.Mode(0).GetDlgCtrlID(), 401u);

  OnFunction(FUNCTION_ROUTING);
  CCSendModeBlock routing;
  routing.Create({69, 210}, &host, 1576);
  // Here the position does count: the button sits 10 to the right of the origin (69 + 10 = 79) and
  // the panel 9. MoveTo has to keep both offsets, giving 137 and 136 for an origin of 127.
  EXPECT_EQ(routing.On().GetWindowRect().left, 79);
  routing.MoveTo({127, 210});
  EXPECT_EQ(routing.On().GetWindowRect().left, 137);
  EXPECT_EQ(routing.Panel().GetWindowRect().left, 136);
  EXPECT_STREQ(routing.Mode(1).GetText(), "POST FADER");

  OnFunction(4);   // a screen without a layout
  CCSendModeBlock none;
  none.Create({0, 0}, &host, 450);
  // Without a layout Create makes no controls, so a caller can't assume the children exist after
  // it.
  EXPECT_FALSE(none.On().IsCreated());
}

// The expected 0.0 row, number 99, is split into two literals because a hex escape takes in every
// hex digit after it, and joined to \x08 the first 0 would become part of the escape.
TEST(ValueTextTables, EveryLevelAndPanRow) {
  // Every level step's text as the routing pages list them.
  static const char* const kLevels[128] = {
      " -\x10\x11 ", "-90.0", "-80.0", "-70.0", "-60.0", "-58.6", "-57.1", "-55.7", "-54.3", "-52.9", "-51.4",
      "-50.0", "-48.8", "-47.5", "-46.3", "-45.0", "-43.8", "-42.5", "-41.3", "-40.0", "-39.4", "-38.8",
      "-38.2", "-37.5", "-36.9", "-36.3", "-35.6", "-35.0", "-34.4", "-33.8", "-33.2", "-32.5", "-31.9",
      "-31.3", "-30.6", "-30.0", "-29.4", "-28.8", "-28.2", "-27.5", "-26.9", "-26.3", "-25.6", "-25.0",
      "-24.4", "-23.8", "-23.2", "-22.5", "-21.9", "-21.3", "-20.6", "-20.0", "-19.4", "-18.8", "-18.2",
      "-17.5", "-16.9", "-16.3", "-15.6", "-15.0", "-14.4", "-13.8", "-13.2", "-12.5", "-11.9", "-11.3",
      "-10.6", "-10.0", " -9.7", " -9.4", " -9.1", " -8.8", " -8.4", " -8.1", " -7.8", " -7.5", " -7.2",
      " -6.9", " -6.6", " -6.3", " -5.9", " -5.6", " -5.3", " -5.0", " -4.7", " -4.4", " -4.1", " -3.8",
      " -3.4", " -3.1", " -2.8", " -2.5", " -2.2", " -1.9", " -1.6", " -1.3", " -0.9", " -0.6", " -0.3",
      " \x08" "0.0", " +0.3", " +0.6", " +0.9", " +1.3", " +1.6", " +1.9", " +2.2", " +2.5", " +2.8", " +3.1",
      " +3.4", " +3.8", " +4.1", " +4.4", " +4.7", " +5.0", " +5.3", " +5.6", " +5.9", " +6.3", " +6.6",
      " +6.9", " +7.2", " +7.5", " +8.1", " +8.8", " +9.4", "+10.0",
  };
  for (int n = 0; n <= FADER_LEVEL_MAX; ++n) EXPECT_STREQ(LevelText(n), kLevels[n]) << n;
  EXPECT_STREQ(LevelText(200), "+10.0") << "clamped";
  for (int p = 0; p <= PAN_MAX; ++p) {
    // Room for exactly three characters and the terminator, the fixed width of every pan text.
    char want[4];
    if (p == 63) {
      std::snprintf(want, sizeof want, " C ");
    } else {
      // Distance from the centre on either side. A single digit gets a leading blank: p = 54 gives
      // d = 9 and " L9", p = 53 gives d = 10 and "L10".
      const int d = p < 63 ? 63 - p : p - 63;
      std::snprintf(want, sizeof want, d < 10 ? " %c%d" : "%c%d", p < 63 ? 'L' : 'R', d);
    }
    EXPECT_STREQ(PanText(p), want) << p;
  }
  EXPECT_STREQ(PanText(PAN_MAX + 1), "R63") << "the 128th row";
}

}  // namespace
