// The pairing, releasing and LR-MONO popups through the real view and the simulation: what a
// pair button's request opens, the texts, the requests sent and the answers that close them.
#include "screens/processing/pairing/pairing_popups.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/base/message_popup.h"
#include "data/accessors/param_access.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/dialog_flags.h"
#include "screens/processing/pairing/lr_mono_select.h"
#include "sections/support/section_support.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// The popups are opened by messages to the view, as a pair button's request would do, and found
// again on the popup stack.
class PairingTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ProcessingPageTest::SetUp();
    Open(FUNCTION_INPUT_DELAY, 0);
  }
  template <class Popup>
  Popup* Top() {
    // Gives null both when no popup is open and when the top one is of another type, so a test can
    // check for the right popup with one assertion.
    return PopupStack.depth > 0 ? dynamic_cast<Popup*>(PopupStack.entries[PopupStack.depth - 1]) : nullptr;
  }
  // Side 0 stands for inputs and 1 for outputs; channels count from 0, so channel 4 is CH 5.
  // Whether a popup opened is left to the caller to check, as some requests are meant to be
  // refused.
  void Request(int side, int channel) {
    view.SendMessage(WMU_OPEN_PAIR_POPUP, static_cast<ui::WPARAM>(side), channel);
    Serve(20);
  }
  static std::string Text(CCButton& b) { return b.GetText(); }
};

TEST_F(PairingTest, RequestValueCarriesModeChannelAndSide) {
  // The mode sits in the high byte, the side in bit 7 and the channel below it: 0x200 + 0x80 +
  // 0x25 (37) = 0x02A5.
  EXPECT_EQ(PairingRequestValue(2, 1, 37), 0x02A5);
  EXPECT_EQ(PairingRequestValue(0, 0, 5), 0x0005);
  EXPECT_EQ(PairingRequestValue(3, 0, 95), 0x035F);
}

TEST_F(PairingTest, MixPairingPairsThroughTheConsoleAndTheAnswerClosesIt) {
  // Output 37 is MIX 38, the second half of its pair. The popup still names the pair from its
  // first half, 37 to 38.
  Request(1, 37);
  auto* popup = Top<CPPairing>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_PAIRING);
  EXPECT_EQ(popup->GetWindowText(), "MIX PAIRING");
  EXPECT_EQ(Text(popup->ModeButton(1)), "MIX 37 to 38");
  EXPECT_EQ(Text(popup->ModeButton(2)), "MIX 38 to 37");
  EXPECT_EQ(Text(popup->ModeButton(3)), "RESET BOTH");
  SaveImage(*popup, "pairing_mix.png");

  popup->SendMessage(WMU_CONTROL_CLICKED, PAIRING_MODE_FIRST_ID + 1, 1);
  // The click alone does not finish the job: the simulation has to be served until its answer
  // arrives and closes the popup.
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  // Outputs 36 and 37 are the pair shown as MIX 37 and 38.
  EXPECT_TRUE(IsOutputChannelPaired(36));
  EXPECT_EQ(view.Popup(PopupSlot::Pairing), nullptr);
}

TEST_F(PairingTest, MatrixNumbersAndTheInputReleaseText) {
  // The matrices follow the 48 mixes in the output numbering, so 50 - 48 = 2 is MATRIX 3.
  Request(1, 50);
  auto* matrix = Top<CPPairing>();
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix->GetWindowText(), "MATRIX PAIRING");
  EXPECT_EQ(Text(matrix->ModeButton(1)), "MATRIX 3 to 4");
  EXPECT_EQ(Text(matrix->ModeButton(2)), "MATRIX 4 to 3");
  // Leaving by ESC must also give the dialog flag back.
  Key(KEY_ESC);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);

  Request(0, 4);
  auto* input = Top<CPPairing>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Text(input->ModeButton(1)), "CH 5 to 6");
  // Offline the dynamics LINK flags go first, then the request pairs the channels.
  input->SendMessage(WMU_CONTROL_CLICKED, PAIRING_MODE_FIRST_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  EXPECT_TRUE(IsInputChannelPaired(4));
  // Both LINK flags must be set for the pair as well as the pairing itself.
  EXPECT_EQ(store->GetSceneBit(InputPairFlagAddress(SC_INPUT_GATE_LINK, 4), param::PairBit(4)), 1);
  EXPECT_EQ(store->GetSceneBit(InputPairFlagAddress(SC_INPUT_COMP_LINK, 4), param::PairBit(4)), 1);

  // The same button request now opens the releasing popup, since channels 4 and 5 are paired. It
  // comes from the second half, yet the text names both.
  Request(0, 5);
  auto* release = Top<CPPairingRelease>();
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_PAIRING_RELEASE);
  EXPECT_EQ(release->GetWindowText(), "RELEASING CHANNEL PAIRING");
  EXPECT_EQ(std::string(release->Message().GetText()), "Releasing\nCH 5 & 6 Pair.\nAre you sure ?");
  SaveImage(*release, "pairing_release.png");
  release->SendMessage(WMU_CONTROL_CLICKED, PAIRING_RELEASE_OK_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  EXPECT_FALSE(IsInputChannelPaired(4));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
}

TEST_F(PairingTest, RequestsTheViewRefuses) {
  // The surround buses do not pair in surround mode; the STEREO outputs and ST IN halves never.
  SurroundMode(1);
  Request(1, 20);
  EXPECT_EQ(PopupStack.depth, 0);
  // Output 72 belongs to STEREO and input 96 is the first ST IN half.
  Request(1, 72);
  Request(0, 96);
  EXPECT_EQ(PopupStack.depth, 0);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);

  SurroundMode(0);
  // The pair is set up in the Scene directly. With surround off and the pair on, output 20 now
  // gets the releasing popup where it was refused before.
  SceneByte(OutputPairByteAddress(SC_MIX_PAIR_ON, 20), 1 << param::PairBit(20));
  Request(1, 20);
  ASSERT_NE(Top<CPPairingRelease>(), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_PAIRING_RELEASE);
  Request(1, 0);
  EXPECT_EQ(PopupStack.depth, 1) << "one pairing popup at a time";
  Key(KEY_ESC);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));

  // Three popups open: the view keeps nothing and clears nothing it did not set.
  std::vector<std::unique_ptr<CPMessage>> open;
  for (int i = 0; i < 3; ++i) {
    // The popups refer to the view as their parent. The vector is local to the test, so they are
    // destroyed before the fixture's view.
    open.push_back(std::make_unique<CPMessage>(ui::Rect{0, 0, 200, 100}, &view, "BUSY", MESSAGE_CANCEL_OK));
    open.back()->Run();
  }
  // With three popups already on the stack this request gets no place, so neither the view's slot
  // nor the dialog flag may be left set.
  Request(1, 0);
  EXPECT_EQ(view.Popup(PopupSlot::Pairing), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
}

TEST_F(PairingTest, LrMonoShowsTheModeAndAsksForAnother) {
  // Channels 2 and 3 paired in L-MONO.
  SceneByte(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 2), 1 << param::PairBit(2));
  // The whole byte is written, so only channel 2 of the pair has its mode bit set. That one-sided
  // state reads as mode 1, which the next line confirms before the popup opens.
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 2), 1 << (2 & SC_PAIR_FIELD_MASK));
  ASSERT_EQ(GetInputPairMode(2), 1);
  view.SendMessage(WMU_OPEN_LRMONO_SELECT, 0, 2);
  Serve(20);
  auto* popup = Top<CPLrMonoSelect>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_LRMONO_SELECT);
  EXPECT_EQ(popup->TypeButton(0).GetState(), 1);
  EXPECT_EQ(popup->TypeButton(1).GetState(), 0);
  EXPECT_TRUE(popup->TypeButton(2).IsEnabled());
  SaveImage(*popup, "lr_mono.png");

  // R-MONO asks for mode 2; the answer relights the buttons.
  popup->SendMessage(WMU_CONTROL_CLICKED, LRMONO_R_ID, 1);
  // OK is disabled as soon as the request is out, before any answer has been served.
  EXPECT_FALSE(popup->OkButton().IsEnabled());
  ASSERT_TRUE(ServeUntil([&] { return GetInputPairMode(2) == 2; }));
  // The store changes first and the buttons follow, so each has a wait of its own.
  ASSERT_TRUE(ServeUntil([&] { return popup->TypeButton(2).GetState() == 1; }));
  // The lit type asks back for the stereo pair.
  ASSERT_TRUE(ServeUntil([&] { return popup->TypeButton(2).IsEnabled(); }));
  // A click on the type already lit switches it off: mode 2 goes back to 0.
  popup->SendMessage(WMU_CONTROL_CLICKED, LRMONO_R_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetInputPairMode(2) == 0; }));
  Key(KEY_ESC);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);

  // Output channels have no LR-MONO choice.
  view.SendMessage(WMU_OPEN_LRMONO_SELECT, 1, 2);
  EXPECT_EQ(PopupStack.depth, 0);
}

// A one-sided pair shows the chosen channel alone; renaming it must not swap in its partner.
TEST_F(PairingTest, LrMonoRenameKeepsTheOneSidedChannelShown) {
  SceneByte(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 2), 1 << param::PairBit(2));
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 2), 1 << (2 & SC_PAIR_FIELD_MASK));
  ASSERT_TRUE(IsInputChannelPaired(3));
  // Channel 3 is paired with 2 but not linked to it, which is what makes the popup show one
  // channel alone.
  ASSERT_FALSE(IsInputPairLinked(3));
  view.SendMessage(WMU_OPEN_LRMONO_SELECT, 0, 3);
  Serve(20);
  auto* popup = Top<CPLrMonoSelect>();
  ASSERT_NE(popup, nullptr);
  CCLabel& label = popup->TitleBar().ChannelLabel();
  // A copy of the text, so that a later change of the label cannot alter what it is compared with.
  const std::string shown = label.GetText();
  for (int ch : {3, 2}) {
    // Only the message is sent and no name changes in the store, so a different text could come
    // only from the popup picking the other channel. Both halves are tried.
    popup->SendMessage(WMU_AREA_NAME, static_cast<ui::WPARAM>(InputNameOffset(ch, 0)), NAME_SHORT_SIZE);
    EXPECT_EQ(std::string(label.GetText()), shown) << "renamed channel " << ch;
  }
  Key(KEY_ESC);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
}

TEST_F(PairingTest, LrMonoOnTheChannelViewKeepsItsChannelForABadSelection) {
  view.SendMessage(WMU_OPEN_LRMONO_SELECT, 0, 6);
  Serve(20);
  auto* popup = Top<CPLrMonoSelect>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Channel(), 6);
  // Written into the image directly, without an echo, so the popup meets the new values in the
  // Refresh calls below.
  store->m_abyConsoleSetup[0][CS_FUNCTION] = FUNCTION_INPUT_CH_VIEW;
  // 120 is no input channel, so the popup has to stay on 6. The valid selection 10 further down is
  // then taken over.
  store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = 120;
  popup->Refresh(8);
  EXPECT_EQ(popup->Channel(), 6);
  store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = 10;
  popup->Refresh(8);
  EXPECT_EQ(popup->Channel(), 10);
  // Puts the function back to the page the view really shows before the popup closes.
  store->m_abyConsoleSetup[0][CS_FUNCTION] = FUNCTION_INPUT_DELAY;
  Key(KEY_ESC);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
}

}  // namespace
