// The CH COPY tabs through the program's composition, the real view, store and simulation:
// a copy and a move from the option panel and the list through the confirmation to the
// simulation's echo, the refusals, EXECUTE's rule, the targets a source allows and the keys.
#include "screens/channel/copy/ch_copy_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/accessors/eq_accessors.h"
#include "data/accessors/selection_sets.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/ui/input_simulation.h"
#include "controls/base/skin_host.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

// Drives a channel copy page by clicking its options, list and EXECUTE button, and checks what
// each step leaves in the copy or move event, the confirmation popup and the store. A click marks
// a group or a destination in a selection record that lives outside the page. EXECUTE then builds
// the event and opens the popup, unless the move is refused, and OK or CANCEL ends it. The helpers
// that write the store wait until the value reads back, so pairs and selected channels are in
// place before the page is checked. Notices tested on their own are sent to the page directly.
constexpr int kChCopyTab = 2;
// Group indexes, used for the toggles and as bit numbers in the copy event: 2 gives 1 << 2 = 0x04,
// and 15 gives bit 7 of the upper byte, 0x80. Index 15 is the hold on the input page but WITH MIX
// SEND on the output page.
constexpr int kEq = 2, kSend = 10, kHold = 15;

class ChCopyPageTest : public ChannelPageTest {
 protected:
  // The page modes are reset because they outlive a page: after a case that ended in move mode,
  // the next page would open with its list locked. The selection has to be cleared after the base
  // SetUp, not before it.
  void SetUp() override {
    ResetCopyPageModes();
    ResetChannelListKind();
    ChannelPageTest::SetUp();
    // The store's reset puts the paste defaults (ALL and NAME) into the shared record; these
    // cases start from nothing chosen.
    ResetSelection();
  }
  // The result is checked for null by each caller before use. Opening the other view gives a page
  // of its own, so a case that visits both works on with the newer pointer.
  CFChCopyPage* OpenPage(bool output) {
    Open(output ? FUNCTION_OUTPUT_CH_VIEW : FUNCTION_INPUT_CH_VIEW, kChCopyTab);
    return CurrentPage<CFChCopyPage>();
  }
  // Clicks the middle of the button, so a client area of 40 by 20 gives {20, 10}. The const_cast
  // is needed because the page hands out const references while the click takes a mutable window.
  // Serving afterwards lets the program react before the next check.
  static void Click(const ui::Window& button) {
    auto& w = const_cast<ui::Window&>(button);
    ui::SimulateClick(&w, {w.GetClientRect().Width() / 2, w.GetClientRect().Height() / 2});
    Serve(10);
  }
  // Input and output have separate selection bytes. The channel goes through the store, and the
  // wait ends when the store reads back the new number.
  void Select(bool output, int channel) {
    const int address = output ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT;
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetConsoleSetupByte(address, channel, 0); },
        [&] { return store->GetConsoleSetupByte(address, 0) == channel; }));
  }
  // One bit stands for a whole pair: c >> 1 drops the odd half and & 7 picks the bit within the
  // byte, so channels 6 and 7 both give bit 3.
  void PairInput(int c) { SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, c), (c >> 1) & 7, 1); }
  void SceneByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetSceneByte(address, value); }, [&] { return store->GetSceneByte(address) == value; }));
  }
  // The EQ bytes of a channel: four bands of three parameter bytes.
  static std::string EqBytes(int ch) {
    // Bytes are appended one by one, so a parameter of 0 stays in the string. The result has 4 * 3
    // = 12 characters, and two channels compare equal only when all of them match.
    std::string bytes;
    for (int band = 0; band < 4; ++band)
      for (int b = 0; b < 3; ++b) bytes += static_cast<char>(GetInputEqBandParam(ch, band, b));
    return bytes;
  }
  // A child's top in its parent's client area.
  static int Top(const ui::Window& child, const ui::Window&) { return child.GetWindowRect().top; }
};

TEST_F(ChCopyPageTest, CopyingTheEqOfCh1ToCh3GoesThroughTheConfirmationToTheEcho) {
  // CH 1 needs values of its own: if CH 3 already held the same EQ, the comparison after OK would
  // succeed without any copy.
  SetInputEqBandParam(0, 1, 1, 77);
  SetInputEqBandParam(0, 2, 2, 55);
  ASSERT_TRUE(ServeUntil([] { return GetInputEqBandParam(0, 2, 2) == 55; }));
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Options().IsWindowVisible());
  EXPECT_FALSE(page->Execute().IsEnabled());
  SaveImage(view, "ch_copy_input.png");

  Click(page->Options().Toggle(kEq));
  Click(page->List().Item(2));
  ASSERT_TRUE(page->Execute().IsEnabled());
  Click(page->Execute());
  CPDataCopy* popup = page->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Kind(), DATA_COPY_CHANNEL);
  EXPECT_STREQ(popup->Line(0), "[CH 1]");
  EXPECT_STREQ(popup->Line(2), "[CH 3]");
  EXPECT_EQ(Top(popup->SourceLabel(0), *popup), 102);
  EXPECT_EQ(Top(popup->DestinationLabel(0), *popup), 102);
  // Byte 2 is 0x04 for group 2, the EQ, and byte 9 is 0x04 for the destination at index 2, CH 3;
  // only the position tells the two apart. The source CH 1 is index 0 and leaves no nonzero byte.
  const uint8_t expected[22] = {0x00, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(page->CopyEvent().length, 22);
  EXPECT_EQ(std::memcmp(page->CopyEvent().bytes.data(), expected, sizeof expected), 0);
  SaveImage(view, "ch_copy_confirmation.png");

  Click(popup->OkButton());
  // The copied bytes arrive with the simulation's answer, some time after the click, so this polls
  // instead of comparing once.
  EXPECT_TRUE(ServeUntil([&] { return EqBytes(2) == EqBytes(0); })) << "the simulation copied CH 1's EQ";
  EXPECT_EQ(page->Popup(), nullptr);
  EXPECT_FALSE(IsInputChannelSelected(-1)) << "the destinations are emptied";
  EXPECT_TRUE(IsCopyGroupSelected(1, kEq)) << "the groups stay for the next copy";
  EXPECT_FALSE(page->Execute().IsEnabled());
  EXPECT_EQ(GetSkinHost().GetFocusId(), static_cast<ui::UINT>(ID_CH_COPY_SEL));
}

TEST_F(ChCopyPageTest, SeveralDestinationsAndCancel) {
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  Click(page->Options().Toggle(kEq));
  Click(page->List().Item(2));
  Click(page->List().Item(5));
  Click(page->Execute());
  ASSERT_NE(page->Popup(), nullptr);
  // With more than one destination the popup changes its kind and names just the first, followed
  // by dots.
  EXPECT_EQ(page->Popup()->Kind(), DATA_COPY_CHANNELS);
  EXPECT_STREQ(page->Popup()->Line(2), "[CH 3]...");
  const std::string before = EqBytes(2);
  Click(page->Popup()->CancelButton());
  Serve(100);
  EXPECT_EQ(page->Popup(), nullptr);
  EXPECT_EQ(EqBytes(2), before) << "CANCEL sends nothing";
  // CANCEL empties the destinations as OK does, while the EQ toggle stays on.
  EXPECT_FALSE(IsInputChannelSelected(-1));
  EXPECT_TRUE(page->Options().Toggle(kEq).GetState());
}

TEST_F(ChCopyPageTest, ExecuteWaitsForSomethingToCopy) {
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  Click(page->List().Item(4));
  EXPECT_FALSE(page->Execute().IsEnabled()) << "no group";
  Click(page->Options().Toggle(8));   // PAN/BAL opens the hold
  // The hold is set while PAN/BAL is on; the next click takes PAN/BAL off again and leaves group
  // 15 chosen by itself.
  Click(page->Options().HoldToggle());
  Click(page->Options().Toggle(8));
  ASSERT_TRUE(IsCopyGroupSelected(1, kHold));
  EXPECT_FALSE(page->Execute().IsEnabled()) << "VARI PAN LINK HOLD alone copies nothing";
  Click(page->Options().Toggle(kSend));
  EXPECT_FALSE(page->Execute().IsEnabled()) << "SEND with no MIX";
  // The first send button supplies the missing MIX. Destination and group were already there, so
  // this click alone enables EXECUTE.
  Click(page->Options().SendButton(0));
  EXPECT_TRUE(page->Execute().IsEnabled());

  // A new selected channel empties the destinations.
  Select(false, 10);
  EXPECT_EQ(page->Source(), 10);
  EXPECT_FALSE(IsInputChannelSelected(-1));
  EXPECT_FALSE(page->Execute().IsEnabled());
}

TEST_F(ChCopyPageTest, TheSourceDecidesTheTargets) {
  // Both pairs are linked before the page opens, so it starts with CH 1/2 as a paired source and
  // CH 5/6 as a linked pair to offer.
  PairInput(0);
  PairInput(4);
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  const CCChannelListSelect& list = page->List();
  EXPECT_TRUE(page->SourcePaired());
  EXPECT_FALSE(list.Item(0).IsEnabled()) << "the source pair";
  EXPECT_FALSE(list.Item(1).IsEnabled());
  EXPECT_TRUE(list.Item(4).IsEnabled()) << "a paired pair";
  EXPECT_FALSE(list.Item(2).IsEnabled()) << "a mono pair";
  EXPECT_TRUE(list.Item(96).IsEnabled()) << "ST IN";

  Select(false, 2);
  // CH 3 is a mono source, which turns the rule round: its single partner is offered, while the
  // linked CH 5/6 and the ST INs are not.
  EXPECT_FALSE(list.Item(2).IsEnabled());
  EXPECT_TRUE(list.Item(3).IsEnabled()) << "the unpaired partner of a mono source";
  EXPECT_FALSE(list.Item(4).IsEnabled());
  EXPECT_FALSE(list.Item(96).IsEnabled());

  Select(false, 99);   // ST IN 2 R
  // 99 is the right side of ST IN 2 and the source becomes its left side, 99 & ~1 = 98. The list
  // has one item per ST IN, so channel 98 is item 96 + (98 - 96) / 2 = 97, the one refused below.
  EXPECT_EQ(page->Source(), 98);
  EXPECT_FALSE(list.Item(97).IsEnabled()) << "never its own ST IN";
  EXPECT_TRUE(list.Item(96).IsEnabled());
  EXPECT_TRUE(list.Item(0).IsEnabled());

  // A selected channel byte past the channels moves no source.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 112, 0);
  EXPECT_EQ(page->Source(), 98);
}

TEST_F(ChCopyPageTest, AMoveGoesByPairsWhenTheRangeHoldsALinkedPair) {
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  Select(false, 5);
  Click(page->ModeButton(CH_MOVE_MODE));
  EXPECT_TRUE(page->List().IsLocked());
  EXPECT_FALSE(page->Options().Toggle(0).IsEnabled());
  Click(page->List().Item(8));
  ASSERT_TRUE(page->Execute().IsEnabled());
  Click(page->Execute());
  ASSERT_NE(page->Popup(), nullptr);
  EXPECT_EQ(page->Popup()->Kind(), DATA_MOVE_CHANNEL);
  EXPECT_STREQ(page->Popup()->ActionLabel().GetText(), "Moving data :");
  // No pair is linked between 5 and 8, so the event carries both indexes unchanged.
  EXPECT_EQ(page->MoveEvent().source, 5);
  EXPECT_EQ(page->MoveEvent().destination, 8);
  EXPECT_EQ(page->MoveEvent().pairFlag, 0);
  Click(page->Popup()->CancelButton());
  Serve(50);

  PairInput(6);   // CH 7/8, inside the range
  Click(page->List().Item(8));
  Click(page->Execute());
  ASSERT_NE(page->Popup(), nullptr);
  // Both ends drop to the even channel of their pair: 5 & ~1 = 4 and 8 & ~1 = 8. The link at 6/7
  // is enough for this, although neither end of the move is linked itself.
  EXPECT_EQ(page->MoveEvent().source, 4);
  EXPECT_EQ(page->MoveEvent().destination, 8);
  EXPECT_EQ(page->MoveEvent().pairFlag, 1);
  Click(page->Popup()->CancelButton());
  Serve(50);
  EXPECT_EQ(CopyPageModes().gbyInChCopyMode, CH_MOVE_MODE) << "the mode outlives the page";
}

TEST_F(ChCopyPageTest, TheOutputPage) {
  CFChCopyPage* page = OpenPage(true);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->WithoutMixSend().GetText(), "WITHOUT\nMIX SEND");
  EXPECT_STREQ(page->WithMixSend().GetText(), "WITH\nMIX SEND");
  EXPECT_TRUE(page->WithoutMixSend().GetState());
  SaveImage(view, "ch_copy_output.png");

  // WITH MIX SEND alone is a copy.
  Click(page->List().Item(4));
  EXPECT_FALSE(page->Execute().IsEnabled());
  Click(page->WithMixSend());
  EXPECT_TRUE(page->Execute().IsEnabled());
  // The first argument picks the bank of groups: 0 for output, 1 for input.
  EXPECT_TRUE(IsCopyGroupSelected(0, kHold));
  Click(page->Execute());
  ASSERT_NE(page->Popup(), nullptr);
  EXPECT_EQ(page->CopyEvent().length, 16);
  EXPECT_EQ(page->CopyEvent().bytes[0], 0x80);
  // Group 15 is bit 7 of this upper byte. In byte 6 below, 1 << 4 = 0x10 is the destination at
  // index 4.
  EXPECT_EQ(page->CopyEvent().bytes[1], 0x80);
  EXPECT_EQ(page->CopyEvent().bytes[6], 0x10);
  Click(page->Popup()->CancelButton());
  Serve(50);

  // A MATRIX source has no TO MTRX, DCA or LCR.
  Click(page->Options().Toggle(kSend));
  ASSERT_TRUE(IsCopyGroupSelected(0, kSend));
  Select(true, 50);
  EXPECT_FALSE(page->Options().Toggle(kSend).IsEnabled());
  // A source without this group also clears it, so a choice made for the earlier source is not
  // carried into a copy behind a disabled toggle.
  EXPECT_FALSE(IsCopyGroupSelected(0, kSend));
  EXPECT_FALSE(page->Options().Toggle(11).IsEnabled());
  EXPECT_FALSE(page->Options().Toggle(13).IsEnabled());
  EXPECT_FALSE(page->WithMixSend().IsEnabled()) << "only a MIX copies its input sends";
  EXPECT_FALSE(page->List().Item(4).IsEnabled()) << "a MATRIX copies to matrices";
  EXPECT_TRUE(page->List().Item(52).IsEnabled());

  // A move across the surround buses is refused.
  Select(true, 9);
  SurroundMode(1);
  Click(page->ModeButton(CH_MOVE_MODE));
  EXPECT_FALSE(page->Options().Toggle(11).IsEnabled());
  Click(page->List().Item(29));
  Click(page->Execute());
  // The refusal comes at EXECUTE, before a popup opens. The message reaches the view while the
  // program is served, hence the wait.
  EXPECT_EQ(page->Popup(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return !view.messages.empty(); }));
  EXPECT_EQ(view.messages.back(), (std::pair<int, std::string>{37, "DATA TYPE CONFLICT! CANCELED."}));
  EXPECT_TRUE(IsOutputChannelSelected(29)) << "the selection stays";
}

// The console unpairs the output source while a popup keeps the page from being refreshed:
// the page's own pairing notice must take the source again, or EXECUTE steps through the
// destinations by pairs and finds none of the single ones picked.
TEST_F(ChCopyPageTest, AnOutputSourceUnpairedOnTheConsoleCopiesToSingleDestinations) {
  // Outputs 2 and 3 share bit 1, since 2 >> 1 = 1.
  SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, 2), 1, 1);
  ASSERT_TRUE(IsOutputChannelPaired(2));
  CFChCopyPage* page = OpenPage(true);
  ASSERT_NE(page, nullptr);
  Select(true, 3);
  EXPECT_EQ(page->Source(), 2);
  EXPECT_TRUE(page->SourcePaired());
  SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, 2), 1, 0);
  ASSERT_FALSE(IsOutputChannelPaired(2));
  // Before this notice the source is 2, the even half of the pair; afterwards it is the selected
  // channel 3 itself.
  page->SendMessage(WMU_PAIRING_CHANGED, 1, 2);
  EXPECT_FALSE(page->SourcePaired());
  EXPECT_EQ(page->Source(), 3);
  Click(page->Options().Toggle(kEq));
  // An odd item shows the difference: steps of two from an even channel visit 4 and 6 and miss 5.
  Click(page->List().Item(5));
  EXPECT_TRUE(page->Execute().IsEnabled());
  Click(page->Execute());
  ASSERT_NE(page->Popup(), nullptr);
  EXPECT_EQ(page->Popup()->Kind(), DATA_COPY_CHANNEL);
  Click(page->Popup()->CancelButton());
}

// The surround mode turns the source MIX 17 into a surround bus while the page is not
// refreshed: WITH MIX SEND is taken back, and with it the only group EXECUTE had to copy.
TEST_F(ChCopyPageTest, ASurroundSourceLosesWithMixSendAndExecuteWithIt) {
  CFChCopyPage* page = OpenPage(true);
  ASSERT_NE(page, nullptr);
  Select(true, 16);
  Click(page->WithMixSend());
  Click(page->List().Item(18));
  ASSERT_TRUE(page->Execute().IsEnabled());
  // Written straight into the scene without waiting for an echo; the message sent next is what
  // tells the page.
  store->m_abyScene[SC_SURROUND_MODE] = 1;
  page->SendMessage(WMU_AREA_SCENE, SC_SURROUND_MODE, 1);
  EXPECT_FALSE(page->WithMixSend().IsEnabled());
  EXPECT_FALSE(IsCopyGroupSelected(0, kHold));
  EXPECT_FALSE(page->Execute().IsEnabled());
}

TEST_F(ChCopyPageTest, CursorKeys) {
  CFChCopyPage* page = OpenPage(false);
  ASSERT_NE(page, nullptr);
  // These lines check the answer alone, not the focus. The way back need not mirror the way out:
  // RIGHT from 1488 gives 1224, but LEFT from 1224 gives 1475.
  EXPECT_EQ(page->KeyTarget(KEY_RIGHT, 1488, false), 1224);
  EXPECT_EQ(page->KeyTarget(KEY_LEFT, 1224, false), 1475);
  EXPECT_EQ(page->KeyTarget(KEY_RIGHT, 1224, false), 1535);
  EXPECT_EQ(page->KeyTarget(KEY_RIGHT, 1465, false), 1224) << "an odd button of the right block";
  EXPECT_EQ(page->KeyTarget(KEY_LEFT, 1426, false), 1226);
  EXPECT_EQ(page->KeyTarget(KEY_LEFT, 1525, false), 1224) << "the list's left column";
  EXPECT_EQ(page->KeyTarget(KEY_UP, 1526, false), 1632) << "the list's top row";
  EXPECT_EQ(page->KeyTarget(KEY_LEFT, 1530, true), 1224);
  EXPECT_EQ(page->KeyTarget(KEY_DOWN, 1325, false), 1225);
  // The keys move the keyboard focus and record it.
  GetSkinHost().SetFocusId(1488);
  page->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), 1224u);

  CFChCopyPage* out = OpenPage(true);
  ASSERT_NE(out, nullptr);
  // The same id leads elsewhere on each page: LEFT from 1224 gave 1475 on the input page and gives
  // 1451 here.
  EXPECT_EQ(out->KeyTarget(KEY_LEFT, 1224, false), 1451);
  EXPECT_EQ(out->KeyTarget(KEY_LEFT, 1437, false), 1227);
  EXPECT_EQ(out->KeyTarget(KEY_RIGHT, 1439, false), 1462);
  EXPECT_EQ(out->KeyTarget(KEY_RIGHT, 1441, false), 1224) << "every odd button on the output page";
}

}  // namespace
