// The CH to MIX page through the real store and simulation: the scroll ranges, the two
// confirmations, surround buses, pan-coded send bytes, live pans from the Fader area, the
// console's selection, key moves over the matrix edges and the MIX MINUS request.
#include "screens/processing/ch_to_mix/ch_to_mix_page.h"

#include <gtest/gtest.h>

#include <string>

#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/ch_to_mix/ch_to_mix_focus_table.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

class ChToMixPageTest : public ProcessingPageTest {
 protected:
  CFChToMix* OpenPage() {
    Open(FUNCTION_CH_TO_MIX, 0);
    return CurrentPage<CFChToMix>();
  }
  void Scroll(CFChToMix* page, bool vertical, int position) {
    page->SendMessage(vertical ? ui::WM_VSCROLL : ui::WM_HSCROLL,
                      ui::SB_THUMBPOSITION | (static_cast<unsigned>(position) << 16), 0);
  }
  std::string KnobName(CFChToMix* page, int c, int k, int side) { return page->Send(c, k).Knob(side).NameLabel().GetText(); }
};

TEST_F(ChToMixPageTest, ScrollRangesReachTheLastChannelsAndMixes) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  SaveImage(view, "ch_to_mix.png");
  EXPECT_EQ(page->HMax(), 54);
  Scroll(page, false, 60);
  EXPECT_EQ(page->HBar().GetPos(), 54);
  EXPECT_EQ(page->FirstChannel(), 108);
  Scroll(page, true, 25);
  EXPECT_EQ(page->VBar().GetPos(), 20);
  EXPECT_EQ(page->FirstMix(), 40);
  EXPECT_EQ(std::string(page->MixType(3).Number(1).GetText()), "48");
}

TEST_F(ChToMixPageTest, MixBusModeAndNominalPositionAskFirst) {
  SceneBit(SC_MIX_BUS_MODE, 0, 1);
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  CCButton& mode = page->MixType(0).FixVari();
  ASSERT_EQ(std::string(mode.GetText()), "FIX");
  page->SendMessage(WMU_CONTROL_CLICKED, CTM_MIX_TYPE_FIRST_ID, 0);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(std::string(page->Confirmation()->Line1().GetText()), "Will change to VARI.");
  EXPECT_EQ(std::string(page->Confirmation()->Line2().GetText()), "Are you sure ?");
  SaveImage(view, "ch_to_mix_confirm.png");
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  Serve(50);
  EXPECT_EQ(IsMixBusFixed(0), 1) << "CANCEL writes nothing";
  EXPECT_EQ(std::string(mode.GetText()), "FIX");
  page->SendMessage(WMU_CONTROL_CLICKED, CTM_MIX_TYPE_FIRST_ID, 0);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return std::string(mode.GetText()) == "VARI"; }));

  ASSERT_EQ(page->Center().GetState(), 1);
  page->SendMessage(WMU_CONTROL_CLICKED, CTM_CENTER_ID, 1);
  EXPECT_EQ(page->Confirmation(), nullptr) << "CENTER is on already";
  page->SendMessage(WMU_CONTROL_CLICKED, CTM_LEFT_RIGHT_ID, 1);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(std::string(page->Confirmation()->Line1().GetText()), "Will change pan nominal position.");
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(2824, 0) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->LeftRight().GetState() == 1 && page->Center().GetState() == 0; }));
}

TEST_F(ChToMixPageTest, SurroundRowsAndPanCodedSends) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Scroll(page, true, 8);   // MIX 17-24
  store->m_abyScene[SC_SURROUND_MODE] = 3;
  // Pan-coded send bytes of channel 0 to the even MIX of rows 0-2 (MIX 17, 19, 21).
  const uint8_t bytes[3] = {0xC1, 0x80, 0xBF};
  for (int k = 0; k < 3; ++k) store->m_abyScene[InputMixSendLevelAddress(0, 16 + 2 * k)] = bytes[k];
  store->m_abyScene[InputMixSendLevelAddress(1, 16)] = 0xC0;
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  for (int k = 0; k < CTM_ROWS; ++k) {
    EXPECT_EQ(std::string(page->MixType(k).FixVari().GetText()), "SURR") << k;
    EXPECT_FALSE(page->MixType(k).FixVari().IsEnabled()) << k;
    EXPECT_FALSE(page->Send(0, k).PrePost(1).IsEnabled()) << k;
    EXPECT_FALSE(page->Send(0, k).Knob(1).IsEnabled()) << k;
  }
  EXPECT_EQ(KnobName(page, 0, 0, 0), "L63");
  EXPECT_EQ(KnobName(page, 0, 1, 0), " C ");
  EXPECT_EQ(KnobName(page, 0, 2, 0), "R63");
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetMax(), 126);
  EXPECT_EQ(KnobName(page, 1, 0, 0), "L63") << "0xC0 (-64) shows pan 0";
  store->m_abyScene[InputMixSendLevelAddress(0, 16)] = 99;
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetMax(), 127) << "back to a level knob";
  EXPECT_EQ(KnobName(page, 0, 0, 0), " \x08" "0.0");
  SaveImage(view, "ch_to_mix_surround.png");
  store->m_abyScene[SC_SURROUND_MODE] = 0;
}

TEST_F(ChToMixPageTest, LivePansMoveThePanAndLinkedSends) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  store->m_abyScene[InputMixSendLevelAddress(0, 0)] = 0x80;   // a centred pan send
  store->m_abyScene[InputMixSendLevelAddress(0, 2)] = 90;     // a level send
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  store->m_abyFader[SlowInputBitAddress(242, 0)] |= 1;
  store->m_abyFader[SlowInputRowAddress(258, 0)] = static_cast<uint8_t>(-20);
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Pan(0).Knob().GetValue(), 43);
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetValue(), 63) << "VARI PAN LINK off: the send keeps its pan";
  store->m_abyScene[QuickInputBitAddress(SC_INPUT_VARI_PAN_LINK, 0)] |= 1;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetValue(), 43);
  EXPECT_EQ(page->Send(0, 1).Knob(0).GetValue(), 90) << "a level send is not touched";
  store->m_abyFader[SlowInputRowAddress(258, 0)] = 0x7F;   // beyond +63
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Pan(0).Knob().GetValue(), 126);
  store->m_abyFader[SlowInputBitAddress(242, 0)] &= ~1;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Pan(0).Knob().GetValue(), 63) << "the Scene values come back";
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetValue(), 63);
  EXPECT_EQ(LivePanValue(0xC0), 0);
}

TEST_F(ChToMixPageTest, SelectionKeysAndMixMinus) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 40, 0);
  Serve(20);
  EXPECT_EQ(page->HBar().GetPos(), 19);
  EXPECT_EQ(page->FirstChannel(), 38);

  ASSERT_TRUE(FocusControl(*page, CTM_SEND_FIRST_ID + 24 * 3 + 6 * 1 + 1));
  Key(KEY_RIGHT);
  EXPECT_EQ(page->HBar().GetPos(), 20);
  EXPECT_EQ(Focused(), CTM_SEND_FIRST_ID + 24 * 2 + 6 * 1) << "side-0 ON of the same row, column 2";

  ASSERT_TRUE(FocusControl(*page, CTM_SEND_FIRST_ID + 24 * 1 + 6 * 2 + SEND_KNOB));
  Key(KEY_LEFT, true);
  EXPECT_EQ(Focused(), CTM_MIX_TYPE_FIRST_ID + 3 * 2 + MIX_TYPE_SURROUND);

  page->SendMessage(WMU_CONTROL_CLICKED, CTM_HEADER_FIRST_ID + 3 + 2, 0);
  ASSERT_EQ(view.sendRequests.size(), 1u);
  EXPECT_EQ(view.sendRequests[0].first, 1u);
  EXPECT_EQ(view.sendRequests[0].second, (40 + 3) * 256 + 0) << "channel x 256 + the selected MIX";

  // Every target of the cursor table is a control of the page.
  for (const FocusRow& row : CFChToMixFocusTable())
    for (const int t : {row.id, row.up, row.down, row.left, row.right})
      EXPECT_TRUE(t == -1 || page->FindDescendant(static_cast<ui::UINT>(t))) << row.id << " -> " << t;
}

// Up from the top row's ON button scrolls one line with or without Shift.
TEST_F(ChToMixPageTest, UpFromTheTopRowScrollsAlsoWithShift) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (const bool shift : {false, true}) {
    Scroll(page, true, 5);
    ASSERT_TRUE(FocusControl(*page, CTM_SEND_FIRST_ID));
    Key(KEY_UP, shift);
    EXPECT_EQ(page->VBar().GetPos(), 4) << shift;
    EXPECT_EQ(Focused(), CTM_SEND_FIRST_ID + 2) << shift;
  }
}

// Every edit goes out as a write and shows only when it comes back: the matrix sends, the
// controls below it, the pan modes, a row's post point and a MIX pair's pairing.
TEST_F(ChToMixPageTest, EditsShowAfterTheEcho) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  CCButton& on = page->Send(0, 0).On(0);
  page->SendMessage(WMU_CONTROL_CLICKED, CTM_SEND_FIRST_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return std::string(on.GetText()) == "ON"; }));
  page->SendMessage(WMU_VALUE_CHANGED, CTM_SEND_FIRST_ID + SEND_KNOB, 99);
  ASSERT_TRUE(ServeUntil([&] { return page->Send(0, 0).Knob(0).GetValue() == 99; }));
  EXPECT_EQ(KnobName(page, 0, 0, 0), " \x08" "0.0");

  const auto button = [&](ui::UINT id) { return dynamic_cast<CCButton*>(page->FindDescendant(id)); };
  // Rows: the clicked control, and the control (the same or its radio partner) and state that follow.
  struct Click {
    ui::UINT id;
    ui::UINT off;   // a radio partner that goes off, 0 none
  };
  const Click clicks[] = {
      {CTM_MODE_FIRST_ID + 1, CTM_MODE_FIRST_ID},           // GANG PAN of pair 0
      {CTM_MODE_FIRST_ID + 4 + 3, CTM_MODE_FIRST_ID + 4},   // BALANCE of pair 1
      {CTM_PAN_FIRST_ID, 0},                                // FIXED MIX PAN of column 0
      {CTM_PAN_FIRST_ID + 3 + 1, 0},                        // TO ST of column 1
      {CTM_PRE_FADER_FIRST_ID + 6 + 1, CTM_PRE_FADER_FIRST_ID + 6},   // PRE EQ of column 2
      {CTM_VARI_LINK_FIRST_ID + 3, 0},
      {CTM_MIX_TYPE_FIRST_ID + 3 + MIX_TYPE_SURROUND, 0},   // post point of row 1
      {CTM_SEND_FIRST_ID + 6 * 2 + SEND_PRE_POST + 1, 0},   // PRE/POST side 1, row 2, column 0
  };
  for (const Click& c : clicks) {
    ASSERT_NE(button(c.id), nullptr) << c.id;
    page->SendMessage(WMU_CONTROL_CLICKED, c.id, 1);
    EXPECT_TRUE(ServeUntil([&] { return button(c.id)->GetState() == 1; })) << c.id;
    if (c.off) {
      EXPECT_EQ(button(c.off)->GetState(), 0) << c.id;
    }
  }
  EXPECT_EQ(button(CTM_MIX_TYPE_FIRST_ID + 3 + MIX_TYPE_SURROUND)->BitmapId(), 826);
  EXPECT_TRUE(page->Pan(3).BalLabel().IsWindowVisible()) << "BALANCE shows BAL";
  EXPECT_FALSE(page->Pan(3).PanLabel().IsWindowVisible());

  page->SendMessage(WMU_VALUE_CHANGED, CTM_PAN_FIRST_ID + 3 + 2, 100);
  EXPECT_TRUE(ServeUntil([&] { return page->Pan(1).Knob().GetValue() == 100; }));
  SceneBit(SC_MIX_PAIR_ON, 0, 1);   // MIX 1-2 paired: the side-0 knob becomes the send's pan
  EXPECT_TRUE(ServeUntil([&] { return !page->Send(0, 0).On(0).IsWindowVisible(); }));
  page->SendMessage(WMU_VALUE_CHANGED, CTM_SEND_FIRST_ID + SEND_KNOB, 30);
  EXPECT_TRUE(ServeUntil([&] { return KnobName(page, 0, 0, 0) == "L33"; }));
  EXPECT_EQ(page->Send(0, 0).Knob(0).GetMax(), 126);
}

// The caption of the two nominal-position buttons stands at the left of its box.
TEST_F(ChToMixPageTest, NominalPositionCaptionIsLeftAligned) {
  CFChToMix* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const CCLabel* caption = nullptr;
  for (ui::Window* w : page->Children()) {
    const auto* label = dynamic_cast<const CCLabel*>(w);
    if (label && std::string(label->GetText()) == "PAN\nNOMINAL\nPOSITION") caption = label;
  }
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetHAlign(), TEXT_ALIGN_LEFT);
}

}  // namespace
