// The copy option panel on the real store: the group toggles and their ALL rule, the send
// grid with pairs and the surround block, the hold toggle, the output form, the focus movers
// and the hand-over of the copy picks between the copy pages and the global paste.
#include "sections/channel/ch_copy_option.h"

#include <gtest/gtest.h>

#include <string>

#include "data/accessors/selection_sets.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/ui/input_simulation.h"
#include "tests/sections/live_store_fixture.h"

namespace {

constexpr ui::UINT kPanelId = 1424;
constexpr int kIn = 1, kOut = 0;   // the records

class ChCopyOptionTest : public LiveStoreTest {
 protected:
  void SetUp() override {
    LiveStoreTest::SetUp();
    ResetSelection();
  }
  void TearDown() override {
    panel.Destroy();
    LiveStoreTest::TearDown();
  }
  void Make(int mode) {
    panel.Create(132, 88, &host, kPanelId, mode);
    panel.ShowOptions(mode);
  }
  static void Click(const CCButton& b) {
    auto& w = const_cast<CCButton&>(b);
    ui::SimulateClick(&w, {w.GetClientRect().Width() / 2, w.GetClientRect().Height() / 2});
  }
  void SceneBit(int address, int bit, int value) {
    store->SetSceneBit(address, bit, value);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(address, bit) == value; }));
  }
  void SceneByte(int address, int value) {
    store->SetSceneByte(address, value);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(address) == value; }));
  }
  void PairMix(int mix) { SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, mix), (mix >> 1) & 7, 1); }
  bool Group(int g) const { return IsCopyGroupSelected(kIn, g) != 0; }

  CCChCopyOption panel;
};

TEST_F(ChCopyOptionTest, TheInputPanelShowsItsIdsAndCaptions) {
  Make(COPY_OPTION_INPUT);
  EXPECT_EQ(panel.Toggle(0).GetDlgCtrlID(), 1425u);
  EXPECT_EQ(panel.Toggle(14).GetDlgCtrlID(), 1439u);
  EXPECT_STREQ(panel.Toggle(8).GetText(), "PAN/BAL");
  EXPECT_EQ(panel.SendButton(0).GetDlgCtrlID(), 1440u);
  EXPECT_EQ(panel.SendButton(47).GetDlgCtrlID(), 1487u);
  EXPECT_STREQ(panel.SendButton(0).GetText(), " 1");
  EXPECT_STREQ(panel.SendButton(47).GetText(), "48");
  EXPECT_EQ(panel.HoldToggle().GetDlgCtrlID(), 1488u);
  // MIX 13 opens the lower half of the left block, MIX 25 the right block.
  EXPECT_EQ(panel.SendButton(12).GetWindowRect().top, 178);
  EXPECT_EQ(panel.SendButton(24).GetWindowRect().left, 144);
  SavePicture("ch_copy_option_input.png");
}

TEST_F(ChCopyOptionTest, AllStandsForEveryGroupButTheName) {
  Make(COPY_OPTION_INPUT);
  Click(panel.Toggle(0));
  EXPECT_TRUE(Group(0));
  Click(panel.Toggle(2));   // EQ while ALL is on
  EXPECT_EQ(GetCopyGroupMask(kIn), 1u << 2) << "exactly EQ";
  EXPECT_TRUE(panel.Toggle(2).GetState());
  EXPECT_FALSE(panel.Toggle(0).GetState());

  Click(panel.Toggle(4));   // COMP
  Click(panel.Toggle(10));  // SEND opens the grid
  EXPECT_TRUE(panel.SendButton(0).IsEnabled());
  Click(panel.Toggle(14));  // NAME
  Click(panel.Toggle(0));
  EXPECT_EQ(GetCopyGroupMask(kIn), (1u << 0) | (1u << 14)) << "ALL clears EQ, COMP and SEND, never NAME";
  EXPECT_FALSE(panel.Toggle(4).GetState());
  EXPECT_FALSE(panel.SendButton(0).IsEnabled());
  Click(panel.Toggle(14));
  EXPECT_FALSE(Group(14)) << "NAME toggles on its own while ALL is on";
  EXPECT_TRUE(Group(0));
}

TEST_F(ChCopyOptionTest, SendsGoByPairsAndTheSurroundBlock) {
  PairMix(2);
  Make(COPY_OPTION_INPUT);
  Click(panel.Toggle(10));
  Click(panel.SendButton(2));
  EXPECT_TRUE(IsCopySendSelected(kIn, 2));
  EXPECT_TRUE(IsCopySendSelected(kIn, 3)) << "MIX 3/4 paired";
  EXPECT_TRUE(panel.SendButton(3).GetState());
  Click(panel.SendButton(3));
  EXPECT_FALSE(IsCopySendSelected(kIn, 2));

  // A half pair left from before is dropped when the panel shows.
  SetCopySendSelected(kIn, 2, 1);
  panel.ShowOptions(COPY_OPTION_INPUT);
  EXPECT_FALSE(IsCopySendSelected(kIn, 2));

  SceneByte(SC_SURROUND_MODE, 1);
  Click(panel.SendButton(16));
  for (int k = 16; k < 24; ++k) EXPECT_TRUE(IsCopySendSelected(kIn, k)) << "MIX " << k + 1;
  EXPECT_FALSE(IsCopySendSelected(kIn, 24));
  Click(panel.SendButton(20));
  for (int k = 16; k < 24; ++k) EXPECT_FALSE(IsCopySendSelected(kIn, k));
  SetCopySendSelected(kIn, 18, 1);
  panel.ShowOptions(COPY_OPTION_INPUT);
  EXPECT_FALSE(IsCopySendSelected(kIn, 18)) << "surround mode clears MIX 17-24";
}

TEST_F(ChCopyOptionTest, HoldIsOpenOnlyWithPanOrSend) {
  Make(COPY_OPTION_INPUT);
  EXPECT_FALSE(panel.HoldToggle().IsEnabled());
  Click(panel.Toggle(8));
  EXPECT_TRUE(panel.HoldToggle().IsEnabled());
  Click(panel.HoldToggle());
  EXPECT_TRUE(Group(15));
  // A click on the hold toggle leaves the one id the keys know it by, and goes on to the
  // owner with it.
  EXPECT_EQ(skinHost.GetFocusId(), 1488u);
  EXPECT_EQ(panel.FocusLeft(1488, false), 1439);
  ASSERT_FALSE(host.Of(WMU_CONTROL_CLICKED).empty());
  EXPECT_EQ(host.Of(WMU_CONTROL_CLICKED).back().wParam, 1488u);
  Click(panel.Toggle(8));
  EXPECT_FALSE(panel.HoldToggle().IsEnabled());
  EXPECT_TRUE(Group(15)) << "its own bit stays";
  Click(panel.Toggle(10));
  EXPECT_TRUE(panel.HoldToggle().IsEnabled());
}

TEST_F(ChCopyOptionTest, TheOutputPanelOffersMatricesWithoutAttGateOrHold) {
  Make(COPY_OPTION_OUTPUT);
  EXPECT_FALSE(panel.Toggle(1).IsWindowVisible());
  EXPECT_FALSE(panel.Toggle(3).IsWindowVisible());
  EXPECT_STREQ(panel.Toggle(10).GetText(), "TO MTRX");
  EXPECT_TRUE(panel.SendButton(23).IsWindowVisible());
  EXPECT_STREQ(panel.SendButton(23).GetText(), "24");
  EXPECT_FALSE(panel.SendButton(24).IsWindowVisible());
  EXPECT_FALSE(panel.HoldToggle().IsWindowVisible());
  Click(panel.Toggle(10));
  Click(panel.SendButton(5));
  EXPECT_TRUE(IsCopySendSelected(kOut, 5));
  EXPECT_FALSE(IsCopySendSelected(kIn, 5));
  uint8_t groups[2] = {}, sends[3] = {};
  panel.GetOptions(groups, sends);
  EXPECT_EQ(groups[0], 0x04);
  EXPECT_EQ(groups[1], 0x00);
  EXPECT_EQ(sends[0], 0x20);
  SavePicture("ch_copy_option_output.png");
}

TEST_F(ChCopyOptionTest, FocusMovesPassHiddenControls) {
  Make(COPY_OPTION_OUTPUT);
  struct Move {
    const char* what;
    int id;
    int key;   // 0 up, 1 down, 2 right, 3 left
    bool shift;
    int expected;
  };
  const Move moves[] = {
      {"up from COMP past the hidden GATE", 1429, 0, false, 1427},
      {"up from EQ past the hidden ATT", 1427, 0, false, 1425},
      {"down from ALL past ATT", 1425, 1, false, 1427},
      {"shift down to NAME", 1427, 1, true, 1439},
      {"right from MIX button 1 to its neighbour", 1440, 2, false, 1441},
      {"right from an odd first-block button: no block beside it", 1441, 2, false, -1},
      {"left from an even button by the row table", 1442, 3, false, 1427},
      {"down from the bottom row without the hold: NAME", 1462, 1, false, 1439},
      {"right from NAME to the hidden hold: none", 1439, 2, false, -1},
  };
  for (const Move& m : moves) {
    const int got = m.key == 0   ? panel.FocusUp(m.id, m.shift)
                    : m.key == 1 ? panel.FocusDown(m.id, m.shift)
                    : m.key == 2 ? panel.FocusRight(m.id, m.shift)
                                 : panel.FocusLeft(m.id, m.shift);
    EXPECT_EQ(got, m.expected) << m.what;
  }
}

TEST_F(ChCopyOptionTest, ANewPanelTakesTheCopyPicksOverFromTheGlobalPaste) {
  // The CH COPY picks, saved while the global paste held the record.
  SetCopyGroupSelected(kIn, 2, 1);
  SaveCopySelection(COPY_SET_CH_COPY);
  // The global paste's own picks in the working record.
  SetCopyGroupSelected(kIn, 2, 0);
  SetCopyGroupSelected(kIn, 7, 1);
  ASSERT_EQ(CopySelectionOwner(), 0);
  Make(COPY_OPTION_INPUT);
  EXPECT_EQ(GetCopyGroupMask(kIn), 1u << 2) << "the CH COPY picks, unchanged";
  EXPECT_TRUE(panel.Toggle(2).GetState());
  EXPECT_EQ(CopySelectionOwner(), COPY_OPTION_INPUT);
  LoadCopySelection(COPY_SET_GLOBAL_PASTE);
  EXPECT_EQ(GetCopyGroupMask(kIn), 1u << 7) << "the global paste's picks were kept";
  // A second panel while a copy page holds the record takes nothing over.
  LoadCopySelection(COPY_SET_CH_COPY);
  CCChCopyOption second;
  second.Create(0, 0, &host, 1600, COPY_OPTION_OUTPUT);
  EXPECT_EQ(GetCopyGroupMask(kIn), 1u << 2);
  EXPECT_EQ(CopySelectionOwner(), COPY_OPTION_OUTPUT);
}

}  // namespace
