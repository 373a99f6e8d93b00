// The send operation popup through the real view, store and simulation: opening by message,
// the MIX MINUS rows, a send point job carried out by the simulation, level and pan copies of
// a paired MIX, the list chooser and the values a copy carries.
#include "screens/channel/send_operation_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/skin_host.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "platform/ui/input_simulation.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class ResultOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && wParam == 0) results.push_back(static_cast<int>(lParam));
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> results;
};

class SendOperationTest : public ChannelPageTest {
 protected:
  CPSendOperation* OpenThroughView(int kind, int channel, int mix) {
    view.SendMessage(WMU_OPEN_SEND_OPERATION, static_cast<ui::WPARAM>(kind), channel << 8 | mix);
    Serve(20);
    return dynamic_cast<CPSendOperation*>(view.Popup(PopupSlot::SendOperation));
  }
  void PairMix(int mix) {
    SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, mix), (mix >> 1) & 7, 1);
  }
  static void Click(ui::Window& w) {
    ui::SimulateClick(&w, {w.GetClientRect().Width() / 2, w.GetClientRect().Height() / 2});
    Serve(20);
  }
  // CANCEL, and the view has deleted the popup.
  void Close(CPSendOperation& popup) {
    Click(popup.CancelButton());
    ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::SendOperation) == nullptr; }));
  }
  static std::string Row(CPSendOperation& p, int r) { return p.List().GetRowText(r, 0); }
};

TEST_F(SendOperationTest, TheViewOpensItForAChannelAndAMixOnly) {
  EXPECT_EQ(OpenThroughView(2, 112, 0), nullptr) << "0x7000: channel 112";
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  CPSendOperation* popup = OpenThroughView(2, 111, 47);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_SEND_OPERATION);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SEND_OPERATION_CANCEL_ID);
  EXPECT_EQ(OpenThroughView(3, 0, 0), popup) << "nothing over it";
  SaveImage(*popup, "send_operation_point.png");
  Click(popup->CancelButton());
  EXPECT_EQ(view.Popup(PopupSlot::SendOperation), nullptr) << "the view deletes it";
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  EXPECT_EQ(OpenThroughView(9, 0, 0), nullptr) << "no such job";
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
}

TEST_F(SendOperationTest, MixMinusRowsCountAPairOnce) {
  PairMix(0);
  CPSendOperation* popup = OpenThroughView(1, 0, 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Row(*popup, 0), "MIX MINUS [MIX 1& 2]");
  EXPECT_EQ(Row(*popup, 1), "MIX MINUS [MIX 3]   ");
  EXPECT_EQ(popup->List().GetRowCount(), 47);
  EXPECT_EQ(popup->List().GetSelRow(), 0) << "MIX 2 is the pair's row";
  popup->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 4, 0);
  EXPECT_EQ(popup->List().GetSelRow(), 3);
  SaveImage(*popup, "send_operation_mix_minus.png");
  Close(*popup);

  // Any pair mode but horizontal pairs names the pair vertically.
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
  // Straight into the image: the view rebuilds the function, closing every popup, when the
  // byte comes as a data change.
  store->m_abyCommonSetup[CM_PAIR_MODE] = 2;
  popup = OpenThroughView(1, 0, 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Header(), "JOB SELECT for CH 1&49");
  Close(*popup);
}

TEST_F(SendOperationTest, AllPreForTheMixIsCarriedOutByTheSimulation) {
  CPSendOperation* popup = OpenThroughView(2, 0, 2);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Row(*popup, 3), "ALL PRE  [ALL CH   \x1C\x1D]     ");
  popup->List().SetSelection(3, LIST_TOP_AUTO, true, true);
  ASSERT_TRUE(popup->OkButton().IsEnabled());
  Click(popup->OkButton());
  EXPECT_FALSE(popup->OkButton().IsEnabled()) << "one selection, one job";
  EXPECT_TRUE(ServeUntil([] {
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      if (!GetInputMixSendPrePost(ch, 2)) return false;
    return true;
  })) << "every input's send to MIX 3 is PRE";
  EXPECT_EQ(GetInputMixSendPrePost(0, 5), 0) << "other MIXes keep theirs";
  popup->List().SetSelection(1, LIST_TOP_AUTO, true, true);
  EXPECT_TRUE(popup->OkButton().IsEnabled());
  Click(popup->CancelButton());
}

TEST_F(SendOperationTest, ACopyOfAPairedMixTakesTheMemberThatHoldsTheValue) {
  PairMix(2);
  SetInputMixSendLevel(0, 3, 90);
  ASSERT_TRUE(ServeUntil([] { return GetInputMixSendLevel(0, 3) == 90; }));
  CPSendOperation* popup = OpenThroughView(3, 0, 2);
  ASSERT_NE(popup, nullptr);
  popup->List().SetSelection(1, LIST_TOP_AUTO, true, true);   // every channel's send to the MIX
  Click(popup->OkButton());
  EXPECT_EQ(popup->Mix(), 3) << "the level lives in MIX 4's byte";
  EXPECT_TRUE(ServeUntil([] { return GetInputMixSendLevel(7, 3) == 90; }));
  Close(*popup);

  // Kind 5 names the balance and copies the pan of the even member.
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
  SetInputPairPanMode(0, 3);
  ASSERT_TRUE(ServeUntil([] { return GetInputPairPanMode(0) == 3; }));
  popup = OpenThroughView(5, 0, 3);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Row(*popup, 0).rfind("BAL COPY ", 0), 0u);
  EXPECT_TRUE(popup->OkButton().IsEnabled()) << "a paired MIX";
  Click(popup->CancelButton());
}

// PAN COPY carries the send byte with its pan bit: the simulation copies pans into pan bytes
// only and leaves every send level as it was; a balance pair's pan goes to balance pairs only.
TEST_F(SendOperationTest, PanCopyCopiesPansAndLeavesSendLevels) {
  PairMix(0);
  PairMix(2);
  constexpr uint8_t kPan = 0x80 | 20;   // R20 in the send byte's pan form
  SendInputMixSendByte(0, 0, kPan);
  SendInputMixSendByte(0, 5, 100);
  SendInputMixSendByte(7, 1, 90);
  ASSERT_TRUE(ServeUntil([] {
    return GetInputMixSendLevel(0, 0) == kPan && GetInputMixSendLevel(0, 5) == 100 && GetInputMixSendLevel(7, 1) == 90;
  }));
  const auto copy = [&](int channel, int row) {
    CPSendOperation* popup = OpenThroughView(SEND_JOB_PAN, channel, 0);
    ASSERT_NE(popup, nullptr);
    popup->List().SetSelection(row, LIST_TOP_AUTO, true, true);
    ASSERT_TRUE(popup->OkButton().IsEnabled());
    Click(popup->OkButton());
    Close(*popup);
  };
  copy(0, 0);   // [ALL MIX]: CH 1's sends
  EXPECT_TRUE(ServeUntil([] { return GetInputMixSendLevel(0, 2) == kPan; })) << "MIX 3/4's pan byte";
  EXPECT_EQ(GetInputMixSendLevel(0, 5), 100) << "a level stays";
  copy(0, 1);   // [ALL CH]: every channel's send to MIX 1/2
  EXPECT_TRUE(ServeUntil([] { return GetInputMixSendLevel(7, 0) == kPan; }));
  EXPECT_EQ(GetInputMixSendLevel(7, 1), 90) << "the pair's level byte stays";
  EXPECT_EQ(GetInputMixSendLevel(0, 5), 100);

  // A balance pair's pan: the index byte's bit 7 keeps it from the other channels.
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
  SetInputPairPanMode(0, 3);
  ASSERT_TRUE(ServeUntil([] { return GetInputPairPanMode(0) == 3; }));
  constexpr uint8_t kBalance = 0x80 | (-10 & 0x7F);   // L10
  SendInputMixSendByte(0, 0, kBalance);
  ASSERT_TRUE(ServeUntil([] { return GetInputMixSendLevel(0, 0) == kBalance; }));
  copy(0, 1);
  EXPECT_TRUE(ServeUntil([] { return GetInputMixSendLevel(1, 0) == kBalance; })) << "the partner of the balance pair";
  EXPECT_EQ(GetInputMixSendLevel(7, 0), kPan) << "a channel without a balance keeps its pan";
}

TEST_F(SendOperationTest, TheListChooserAnswersTheRow) {
  ResultOwner owner;
  owner.Create(&view, {0, 0, 10, 10}, 0);
  const char* texts[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", nullptr};
  {
    CPSendOperation chooser(&owner, 0, "GPI OUT SETUP", "TALLY SELECT", texts);
    ASSERT_TRUE(chooser.IsCreated());
    chooser.Run();
    EXPECT_EQ(chooser.List().GetRowCount(), 5);
    chooser.List().SetSelection(2, LIST_TOP_AUTO, true, true);
    Click(chooser.OkButton());
    Serve(20);
    ASSERT_EQ(owner.results, std::vector<int>{3});
  }
  {
    CPSendOperation chooser(&owner, 4, "GPI OUT SETUP", "TALLY SELECT", texts);
    chooser.Run();
    EXPECT_EQ(chooser.List().GetSelRow(), 4);
    chooser.SendMessage(WMU_KEY, KEY_ESC, 0);
    Serve(20);
    EXPECT_EQ(owner.results.back(), 0);
  }
  store->DialogFlag = DLG_SEND_OPERATION;
  CPSendOperation refused(&owner, 48, "GPI OUT SETUP", "TALLY SELECT", texts);
  EXPECT_FALSE(refused.IsCreated());
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  owner.Destroy();
}

}  // namespace
