// The output CH VIEW page over the real view, store and simulation: the shown bus and its
// pair, the controls that write and show only after the echo, the TO MATRIX panels, the data
// changes and the meters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/routing_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "tests/screens/channel/out_ch_view_fixture.h"

namespace {

// Framed compares a pixel with this exact colour, so it tells whether a section frame was painted
// at a point.
constexpr ui::COLORREF kSectionColour = ui::RGB(57, 57, 57);
constexpr ui::Point kInSecondDelay{600, 20};      // inside frame 10, clear of its controls
constexpr ui::Point kInFirstMatrixPanel{300, 420}; // inside frame 9, clear of its controls

// Finishes pending painting before grabbing, as the pixel would otherwise be the one from before
// the last selection. One pixel decides the answer, so the point must stay clear of controls: a
// control drawn over it would read as a missing frame.
bool Framed(CFOutChView& page, ui::Point at) {
  page.UpdateWindow();
  return page.Grab().GetPixel(at.x, at.y) == kSectionColour;
}

std::string Text(const CCLabel& l) { return l.GetText(); }
// The cast only gives access to NameLabel through a const reference; nothing is changed.
std::string KnobText(const CCKnob& k) { return const_cast<CCKnob&>(k).NameLabel().GetText(); }

}  // namespace

TEST_F(OutChViewTest, TheSelectedBusAndItsPairChooseTheSidesAndFrames) {
  // Pair k covers channels 2k and 2k+1, so this sets bit 0 of the first pair byte for channels 0
  // and 1. It comes before the page opens, so the page meets the pair in its first reading.
  Pair(0);   // MIX 1/2
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Channel(), 0) << "MIX 1 at first";
  Select(*page, 2);   // MIX 3, unpaired
  EXPECT_FALSE(page->Paired());
  EXPECT_FALSE(Framed(*page, kInSecondDelay)) << "frames 0-9";
  EXPECT_TRUE(Framed(*page, kInFirstMatrixPanel));
  // The bar's place depends on the pairing: its left edge is at 432 for a single bus and at 608
  // for a pair, 176 pixels further right.
  EXPECT_EQ(Origin(page->ScrollBar()), (ui::Point{432, 85}));
  // A single bus uses the second PAN knob, not the first. Its control id is therefore OUTV_PAN +
  // 1, which the edit test relies on.
  EXPECT_FALSE(Visible(page->Pan(0)));
  EXPECT_TRUE(Visible(page->Pan(1)));
  EXPECT_FALSE(Visible(page->Balance()));
  SaveImage(view, "out_ch_view_single.png");

  // Selecting the odd member shows the same two sides as selecting the even one: Channel() is the
  // selection with its lowest bit cleared, here 1 to 0. The title bar is therefore compared with
  // the name of channel 0.
  Select(*page, 1);   // MIX 2 of the pair
  EXPECT_EQ(page->Channel(), 0) << "the even member on the first side";
  EXPECT_TRUE(page->Paired());
  EXPECT_TRUE(Framed(*page, kInSecondDelay)) << "frames 0-11";
  EXPECT_EQ(Origin(page->ScrollBar()), (ui::Point{608, 85}));
  EXPECT_TRUE(Visible(page->Pan(0)));
  EXPECT_TRUE(Visible(page->Panel(1).knob[0]));
  auto& bar = const_cast<CCChannelTitleBar&>(page->TitleBar());
  char name[16] = {};
  EXPECT_STREQ(bar.ChannelLabel().GetText(), store->GetOutputChannelName(0, name, 0));
  EXPECT_TRUE(Visible(bar.PartnerLabel()));
  EXPECT_NE(std::strstr(page->Panel(0).channelName.GetText(), " [L]"), nullptr);
  EXPECT_NE(std::strstr(page->Panel(1).channelName.GetText(), " [R]"), nullptr);
  EXPECT_EQ(SendRowPixelsApart(*page), 0) << "the second panel, shown late, paints over the page's frame as the first";
  SaveImage(view, "out_ch_view_pair.png");

  // Matrices follow the mixes in the channel numbering, so MATRIX 1 is channel 48 and MATRIX 3 is
  // channel 50.
  Select(*page, 48);   // MATRIX 1
  EXPECT_FALSE(Visible(page->Pan(1))) << "no TO ST";
  EXPECT_FALSE(Visible(page->Panel(0).knob[0])) << "no TO MATRIX";
  EXPECT_FALSE(Visible(page->ScrollBar()));
  EXPECT_FALSE(Visible(*page->Button(OUTV_DCA)));
  EXPECT_FALSE(Visible(page->DcaLabel()));
  EXPECT_TRUE(Visible(*page->Button(OUTV_MUTE_GROUP)));
  EXPECT_FALSE(Visible(*page->Button(OUTV_LCR_MONO)));
  EXPECT_FALSE(Framed(*page, kInFirstMatrixPanel)) << "no frame 9";
  SaveImage(view, "out_ch_view_matrix.png");
  // Returning to a MIX checks that what the MATRIX layout hid is shown again, which opening a
  // fresh page would not prove.
  Select(*page, 2);
  EXPECT_TRUE(Visible(page->Panel(0).knob[0])) << "back from a MATRIX";
  EXPECT_TRUE(Visible(page->ScrollBar()));

  struct Stereo {
    int channel;
    const char* label;
    bool button;
  };
  // No pair bit is set for these channels, yet they must come up paired. 73 shows from 72 and has
  // no MONO button; 74 is already even and has one. The label is compared only where the button is
  // visible, so the empty text for 73 is not checked.
  for (const Stereo& s : {Stereo{73, "", false}, Stereo{74, "MONO", true}}) {
    Select(*page, s.channel);
    EXPECT_TRUE(page->Paired()) << s.channel;
    EXPECT_EQ(page->Channel(), s.channel & ~1);
    EXPECT_EQ(Visible(*page->Button(OUTV_LCR_MONO)), s.button) << s.channel;
    if (s.button) {
      EXPECT_EQ(Text(page->LcrMonoLabel()), s.label);
    }
    EXPECT_TRUE(std::strstr(page->Panel(1).channelName.GetText(), " [R]") == nullptr) << "a STEREO pair's names";
  }
  SaveImage(view, "out_ch_view_stereo_b.png");

  // The loop left the page on 74, so that is the channel which must survive the request for 76.
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 76, 0);
  EXPECT_EQ(page->Channel(), 74) << "a channel past the outputs changes nothing";
}

// A page opened on STEREO A, a pair by itself, draws both TO MATRIX panels as a page that
// selected it in place does.
TEST_F(OutChViewTest, OpenedOnStereoAItDrawsWhatSelectingItInPlaceDraws) {
  // No page exists yet to be told, so the selection has to reach the page through its own first
  // reading.
  SelectEchoed(CS_SELECTED_OUTPUT, OUTPUT_STEREO_FIRST);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Paired());
  page->UpdateWindow();
  const ui::Bitmap opened = page->Grab();
  // The detour through an unpaired MIX hides the second panel, so selecting the STEREO pair has to
  // bring it back and paint it again. Without it the second picture could be just the first one
  // left untouched.
  Select(*page, 2);
  Select(*page, OUTPUT_STEREO_FIRST);
  page->UpdateWindow();
  EXPECT_EQ(PixelsApart(opened, page->Grab()), 0);
}

TEST_F(OutChViewTest, EditsGoThroughTheSimulationAndShowWithTheEcho) {
  // This bit works the other way round from the button: 1 reads as OFF and 0 as ON. The click
  // below asks for ON and so has to clear it.
  SceneBit(SC_STEREO_ON, 4, 1);   // STEREO B's MONO off
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // The first reading happens before the page is shown: MIX 1 alone has no second side.
  EXPECT_FALSE(Visible(page->Panel(1).knob[0]));
  EXPECT_FALSE(Visible(page->Balance()));
  Select(*page, 74);
  const CCButton& mono = *page->Button(OUTV_LCR_MONO);
  ASSERT_STREQ(mono.GetText(), "OFF");
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_LCR_MONO, 1);
  EXPECT_STREQ(mono.GetText(), "OFF") << "nothing moves before the echo";
  // The store takes the echo before the page hears of it, so the bit and the button's text are
  // waited for separately.
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(SC_STEREO_ON, 4) == 0; }));
  ASSERT_TRUE(ServeUntil([&] { return std::strcmp(mono.GetText(), "ON") == 0; }));

  // An unpaired MIX's visible PAN is 1235 and writes the shown bus; insert point 3.
  Select(*page, 2);
  page->SendMessage(WMU_VALUE_CHANGED, OUTV_PAN + 1, 20);
  ASSERT_TRUE(ServeUntil([&] { return page->Pan(1).GetValue() == 20; }));
  EXPECT_EQ(GetOutputPan(2), 20);
  EXPECT_EQ(KnobText(page->Pan(1)), PanTextTable[20]);
  SetOutputInsertPoint(2, 3);
  ASSERT_TRUE(ServeUntil([&] { return Text(page->InsertPoint()) == "PRE\nFADER"; }));
  // The byte goes straight into the image, followed by the message that announces it. An insert
  // point outside the known texts must leave the label empty, not index past them.
  store->m_abyScene[OutputInsertPointAddress(2224, 2)] = 9;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(OutputInsertPointAddress(2224, 2)), 1);
  EXPECT_EQ(Text(page->InsertPoint()), "") << "a point past POST ON";

  // The fader and ON.
  const int target = GetOutputFader(2) == 100 ? 101 : 100;
  // The target is 100, or 101 if the fader already stands at 100. It always differs from the
  // present level, so the check that nothing moved yet means something and the wait after it
  // cannot succeed at once.
  page->SendMessage(WMU_FADER_CHANGED, OUTV_FADER, target);
  EXPECT_NE(page->Fader().GetValue(), target);
  ASSERT_TRUE(ServeUntil([&] { return page->Fader().GetValue() == target; }));
  EXPECT_STREQ(const_cast<CCFader&>(page->Fader()).Readout().GetText(), LevelTextTable[static_cast<size_t>(target)]);
  const int on = GetOutputChannelOn(2);
  // The click asks for the opposite of the present state, so the test holds whichever way the
  // channel starts.
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_ON, on ? 0 : 1);
  ASSERT_TRUE(ServeUntil([&] { return std::strcmp(page->Button(OUTV_ON)->GetText(), on ? "OFF" : "ON") == 0; }));
}

TEST_F(OutChViewTest, SharedGroupsAreRefusedWhileAnInputUsesThemAndSafesActOnTheSelectedMember) {
  // Input 1 takes the DCA with index 9, shown as DCA-10. The wait lets that assignment arrive
  // before the page is asked to use the same group for an output.
  SetInputDcaAssign(0, 9, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetDcaMuteGroupUser(1, 1, 0) == 2; }));
  Pair(0);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // The count marks where the log stands now; SentAfter then returns only what was sent later. A
  // refused click must add nothing to it.
  const size_t sent = library->Sent().size();
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_DCA + 1, 1);
  EXPECT_TRUE(SentAfter(sent).empty());
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], (std::pair<int, std::string>{3, "DCA-10 IS FOR INPUTS NOW."}));
  // The buttons start at DCA index 8, so + 1 was the refused index 9 and + 2 is index 10, which no
  // input holds and which goes through.
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_DCA + 2, 1);
  ASSERT_TRUE(ServeUntil([&] { return page->Button(OUTV_DCA + 2)->GetState() == 1; }));
  EXPECT_EQ(GetOutputDcaAssign(0, 10), 1);

  Select(*page, 1);   // MIX 2: the first side shows MIX 1
  // The channel a click wrote to is found by comparing messages: the click's bytes are kept, then
  // the accessor is called directly for MIX 2 and must send the same. The call for MIX 1 must send
  // something different, which shows that the bytes do tell the channels apart.
  size_t before = library->Sent().size();
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_RECALL_SAFE, 1);
  const auto clicked = SentAfter(before);
  before = library->Sent().size();
  SetOutputRecallSafe(1, 1);
  EXPECT_EQ(clicked, SentAfter(before)) << "MIX 2's recall safe";
  before = library->Sent().size();
  SetOutputRecallSafe(0, 1);
  EXPECT_NE(clicked, SentAfter(before));
  ASSERT_TRUE(ServeUntil([&] { return page->Button(OUTV_RECALL_SAFE)->GetState() == 1; }));
}

TEST_F(OutChViewTest, AGraphClickAsksTheOpenerAndUnansweredOpensNothing) {
  OutputPopupOpener opener;
  // The opener is left with open false, so it records the request and returns null. The page must
  // then stay without a popup kind, or it would go on as if a popup had the keys.
  InChViewPopupSlot::Set(&opener);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_GRAPH_CLICKED, OUTV_EQ_GRAPH, 0);
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_LIBRARY, 0);
  EXPECT_EQ(opener.asked, (std::vector<OutputPopupOpener::Ask>{{OUT_POPUP_EQ, 0}, {OUT_POPUP_LIBRARY, 0}}));
  EXPECT_EQ(page->PopupKind(), OUT_POPUP_NONE);
  // The slot was given the address of a local object, so it is cleared before that object goes out
  // of scope.
  InChViewPopupSlot::Set(nullptr);
}

TEST_F(OutChViewTest, MatrixSendsShowLevelsAndPansAndAPairedMatrixTurnsItsFirstKnobIntoPan) {
  // Knob k of a panel stands for the matrix k places after the first one shown, two to a row. With
  // MATRIX 1/2 paired, knobs 0 and 1 become PAN and LEVEL, while knob 2, MATRIX 3, stays a LEVEL.
  Pair(0, true);   // MATRIX 1/2
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const MatrixSendPanel& p = page->Panel(0);
  EXPECT_EQ(Text(p.role[0]), "PAN");
  EXPECT_EQ(p.knob[0].GetMax(), PAN_MAX);
  EXPECT_STREQ(const_cast<CCKnob&>(p.knob[0]).Caption(0).GetText(), "L63");
  EXPECT_FALSE(Visible(p.dbLabel[0]));
  EXPECT_EQ(Text(p.role[1]), "LEVEL");
  EXPECT_EQ(p.knob[1].GetMax(), FADER_LEVEL_MAX);
  EXPECT_EQ(Text(p.role[2]), "LEVEL");

  page->SendMessage(WMU_VALUE_CHANGED, OUTV_SEND_KNOB, PAN_CENTRE);
  // The store takes the echo before the page hears of it: wait for the knob itself.
  ASSERT_TRUE(ServeUntil([&] { return p.knob[0].GetValue() == PAN_CENTRE; }));
  // Pan and level share one send byte, so a pan is stored in a form that cannot be taken for a
  // level.
  EXPECT_EQ(GetOutputMatrixSendLevel(0, 0), 0x80) << "the centre as a pan byte";

  const int send = OutputMatrixSendAddress(0, 1);
  struct Case {
    uint8_t byte;
    int value;
    const char* text;
  };
  // The cases fit a byte whose top bit marks a pan and whose low seven bits are a signed offset
  // from the centre, 63. 0xFF is -1 and gives 62, " L1"; 0x80 is 0 and gives 63; 0xC0 is -64,
  // which would be -1 and shows as 0, "L63". 0x3F has the top bit clear, so it is the level 63:
  // the same knob value as the centre, but with a level's text.
  for (const Case& c : {Case{0xFF, 62, " L1"}, Case{0x80, 63, " C "}, Case{0x3F, 63, LevelTextTable[63]},
                        Case{0xC0, 0, "L63"}}) {
    SceneByte(*page, send, c.byte);
    EXPECT_EQ(p.knob[1].GetValue(), c.value) << int{c.byte};
    EXPECT_EQ(KnobText(p.knob[1]), c.text) << int{c.byte};
  }

  // Pairing MATRIX 3/4 turns row 1's first knob into a PAN.
  Pair(1, true);
  ASSERT_TRUE(ServeUntil([&] { return Text(p.role[2]) == "PAN"; }));
  // Row 1 begins with MATRIX 3, so the request carries channel 48 + 2 = 50.
  page->SendMessage(WMU_BUTTON_COMMAND, OUTV_MATRIX_PAIR + 1, 0);
  ASSERT_EQ(view.pairRequests.size(), 1u);
  EXPECT_EQ(view.pairRequests[0], (std::pair<ui::WPARAM, ui::LPARAM>{1, 50}));
}

TEST_F(OutChViewTest, TheRowsScrollThroughTheMatricesAndALaterPageOpensWhereTheLastLeft) {
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // The request goes in the low word and the position in the high word. A position is a row of two
  // matrices, so 9 gives first matrix 18, and the six knobs then show MATRIX 19 to 24. That is the
  // last full view, which is why 9 is also the limit that 40 is clamped to.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 9), 0);
  EXPECT_EQ(page->FirstMatrix(), 18);
  EXPECT_EQ(Text(page->Panel(0).number[0]), "19      ");
  EXPECT_EQ(Text(page->Panel(0).number[5]), "24      ");
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(page->FirstMatrix(), 18) << "past the last rows";
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 40), 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 9) << "clamped";

  // A thumb request to where the rows are, repeated, reads nothing again.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 4), 0);
  ASSERT_EQ(CFOutChView::LastThumbPos(), 4);
  const int send = OutputMatrixSendAddress(0, 8);
  // The byte is changed without a message, so the knob can show 33 only if the page reads the rows
  // again. Matrix 8 is the first one shown at position 4.
  store->m_abyScene[send] = 33;
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 4), 0);
  EXPECT_NE(page->Panel(0).knob[0].GetValue(), 33);
  // One line down and one up ends at the same position, but both are real moves and read the rows,
  // so the silent change now appears.
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEUP, 0);
  EXPECT_EQ(page->Panel(0).knob[0].GetValue(), 33);

  // Opening another page in between makes the next one a new page. Position 4 outlives the old one
  // in the shared state, giving first matrix 8; the fixture clears that state only before a test.
  Open(4, 0);
  page = OpenChView();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FirstMatrix(), 8);
}

TEST_F(OutChViewTest, TheSecondSidesSendPointShowsTheFirstSidesAndWritesItsOwnBus) {
  Pair(0);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Paired());
  SetMixMatrixSendPoint(0, MATRIX_POST_ON);
  ASSERT_TRUE(ServeUntil(
      [&] { return page->Panel(1).sendPoint[2].GetState() == 1 && page->Panel(0).sendPoint[2].GetState() == 1; }));
  size_t before = library->Sent().size();
  // Each panel has three send point buttons, so + 3 skips the first panel's and reaches the
  // second's.
  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_SEND_POINT + 3 + MATRIX_POST_FADER, 1);
  const auto clicked = SentAfter(before);
  ASSERT_FALSE(clicked.empty());
  before = library->Sent().size();
  // Repeats the write directly for MIX 2 to compare its bytes with the click's, as in the recall
  // safe test. The bytes were checked not to be empty first, since two empty results would match
  // as well.
  SetMixMatrixSendPoint(1, MATRIX_POST_FADER);
  EXPECT_EQ(clicked, SentAfter(before)) << "written for MIX 2";
  ASSERT_TRUE(ServeUntil([&] { return page->Panel(0).sendPoint[MATRIX_POST_FADER].GetState() == 1; }));
}

TEST_F(OutChViewTest, DataChangesReadWhatTheyConcern) {
  Pair(0);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // A recall-sized write reads the whole page; a pair's level is the odd member's byte.
  const int level = QuickOutputByteAddress(SC_OUTPUT_FADER, 1);
  store->m_abyScene[level] = 77;
  // The range starts 40 bytes before the fader's byte and runs for 101, so the changed byte lies
  // inside it but is not its start.
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(level - 40), 101);
  EXPECT_EQ(page->Fader().GetValue(), 77);
  SceneByte(*page, level, 88);
  EXPECT_EQ(page->Fader().GetValue(), 88) << "MIX 2's fader write";
  // The second side's COMP ON.
  const int compOn = NormalOutputBitAddress(14824, 0);
  // Both members' bits are set, but only bit 1 is announced. The page must therefore answer to its
  // partner's bit and not just to that of the channel it is named after.
  store->m_abyScene[compOn] |= 3;
  BitChangeInfo info{1, 1};   // bit 1 alone, as the store sends it
  page->SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(compOn), reinterpret_cast<ui::LPARAM>(&info));
  EXPECT_STREQ(page->Button(OUTV_COMP_ON)->GetText(), "ON");

  // The console's touched fader shows live until it is let go.
  store->m_abyFader[SlowOutputBitAddress(0)] |= 1;
  store->m_abyFader[SlowOutputByteAddress(0)] = 120;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Fader().GetValue(), 120);
  EXPECT_TRUE(page->FaderTouched());
  // Only the touch bit is cleared and the live byte stays at 120, so the 88 can come only from the
  // Scene.
  store->m_abyFader[SlowOutputBitAddress(0)] = 0;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Fader().GetValue(), 88) << "the Scene's level again";

  // CUE of MIX 9 lives in byte 217: a write of that byte alone reads it.
  Select(*page, 8);
  uint8_t& cueByte = store->m_abyEngineSetup[0][217];
  // Channel 8 is bit 0 of this byte, the eight channels before it taking up a byte of their own.
  cueByte |= 1;
  page->SendMessage(WMU_AREA_ENGINE_SETUP, 217, 1);
  EXPECT_EQ(page->Button(OUTV_CUE)->GetState(), 1);
  cueByte &= static_cast<uint8_t>(~1);
  // The range starts one byte early, so a page that compared only the start address with 217 would
  // miss the change.
  page->SendMessage(WMU_AREA_ENGINE_SETUP, 216, 2);
  EXPECT_EQ(page->Button(OUTV_CUE)->GetState(), 0) << "a write over bytes 216-217";
}

TEST_F(OutChViewTest, MetersPointAtTheChannelsAndTheSetupBitsFollow) {
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // Meters take their sources only while online.
  auto show = [&](int channel) {
    // Online just for the length of the call, so that the meters take their sources, and offline
    // again at once for the edits that follow. SetChannel is called directly, so no selection has
    // to be echoed in between.
    store->m_bOffline = 0;
    page->SetChannel(channel);
    store->m_bOffline = 1;
  };
  show(2);
  auto at = [](int base, int ch) { return static_cast<uint32_t>(SlowOutputAddress(base, ch)); };
  EXPECT_EQ(page->ChannelMeter(0).MeterIndex(), at(1264, 2));
  EXPECT_EQ(page->ChannelMeter(0).HoldIndex(), at(1312, 2));
  EXPECT_EQ(page->EqMeter(0).MeterIndex(), at(1072, 2));
  EXPECT_EQ(page->EqMeter(0).HoldIndex(), METER_NO_SOURCE);
  EXPECT_EQ(page->CompAMeter(0).MeterIndex(), at(1216, 2));
  EXPECT_EQ(page->CompBMeter(0).MeterIndex(), at(1168, 2));
  EXPECT_EQ(page->CompBMeter(0).HoldIndex(), METER_NO_SOURCE);
  EXPECT_FALSE(Visible(page->ChannelMeter(1)));
  // The same channel is set again after pairing, as the sources are taken when the channel is set.
  Pair(1);   // MIX 3/4
  show(2);
  ASSERT_TRUE(page->Paired());
  // In a pair the meters are crossed: index 1 reads the even member, channel 2, and index 0 the
  // odd one, channel 3. For a single bus index 0 reads the bus itself, so an index alone does not
  // say which member is metered.
  EXPECT_EQ(page->ChannelMeter(1).MeterIndex(), at(1264, 2));
  EXPECT_EQ(page->ChannelMeter(0).MeterIndex(), at(1264, 3));
  EXPECT_EQ(page->EqMeter(0).MeterIndex(), at(1072, 3));

  page->SendMessage(WMU_CONTROL_CLICKED, OUTV_METER_POINT + 1, 1);
  // First the store's bit, then the buttons, which must change together: choosing the second point
  // also releases the first.
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(158, 5, -1) == 1; }));
  ASSERT_TRUE(ServeUntil([&] {
    return page->Button(OUTV_METER_POINT + 1)->GetState() == 1 && page->Button(OUTV_METER_POINT)->GetState() == 0;
  }));

  // The delay's units follow the DELAY SCALE.
  auto& unit = const_cast<CCDelayUnit&>(page->DelayUnit(0));
  // A copy of the text, not the pointer, so the old wording is still there to compare after the
  // label changes.
  const std::string before = unit.ScaleLabel().GetText();
  // Switches to whichever of the two scales is not in use, so the unit text has to change from
  // either start.
  store->m_abyCommonSetup[CM_DELAY_SCALE] = store->m_abyCommonSetup[CM_DELAY_SCALE] == SCALE_SAMPLE ? SCALE_MSEC : SCALE_SAMPLE;
  page->SendMessage(WMU_AREA_COMMON_SETUP, CM_DELAY_SCALE, 1);
  EXPECT_NE(unit.ScaleLabel().GetText(), before);

  // No CUE while the selected engine is the simulation's.
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 1;
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_FALSE(page->Button(OUTV_CUE)->IsEnabled());
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_TRUE(page->Button(OUTV_CUE)->IsEnabled());
}
