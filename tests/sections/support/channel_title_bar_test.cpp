/*
 * Runs the channel title bar inside the real main view and store, and checks its layout by type,
 * the labels that ShowChannel fills and the messages it sends to the view. The console function in
 * the setup image decides whether the bar acts for inputs or outputs, the selected channels come
 * from the same image and the pairing from the scene image, so a test sets these before it makes
 * the bar act. Popups are recorded by the fixture instead of opened, and their results are sent to
 * the bar by hand.
 */
#include "sections/support/channel_title_bar.h"

#include <cstring>

#include "controls/text/text_source.h"
#include "data/maps/name_layout.h"
#include "tests/sections/section_fixture.h"

namespace {

// The bar's own id; its child controls are addressed as this id plus a TITLE_ offset.
constexpr ui::UINT kId = 1792;
constexpr int kInputScreen = 16;
constexpr int kOutputScreen = 10;

class TitleBarTest : public SectionTest {
 protected:
  CCChannelTitleBar& Make(int type, bool hasSel, bool showPartner = false, ui::Point at = {6, 5}) {
    bar.Create(at, &view, kId, hasSel, showPartner, type, 0, 0);
    return bar;
  }
  CCChannelTitleBar bar;
};

}  // namespace

TEST_F(TitleBarTest, TheTypeFixesTheWindow) {
  struct Case {
    int type;
    bool horizontal;
    ui::Rect rect;
  };
  // Rectangles are left, top, right, bottom for a bar asked for at 20, 30. Type 1, for example,
  // becomes 185 by 21 there, while types 13, 14 and 15 take a place of their own whatever position
  // is given.
  const Case cases[] = {
      {0, false, {20, 30, 256, 61}},  {5, false, {20, 30, 256, 61}},   {1, true, {20, 30, 205, 51}},
      {4, false, {20, 30, 115, 69}},  {6, false, {20, 30, 117, 48}},   {9, false, {20, 30, 101, 48}},
      {13, false, {7, 5, 243, 64}},   {14, false, {42, 42, 242, 100}}, {15, false, {7, 5, 243, 64}},
  };
  for (const Case& c : cases) {
    CCChannelTitleBar b;
    b.Create({20, 30}, &view, kId, true, c.horizontal, c.type, 0, 0);
    EXPECT_EQ(b.GetWindowRect(), c.rect) << c.type;
  }
}

TEST_F(TitleBarTest, WideLayoutWithoutSelMovesLeftAndDisablesThePairButton) {
  SetFunction(kInputScreen);
  Make(TITLE_WIDE, true);
  EXPECT_TRUE(bar.SelButton().IsCreated());
  EXPECT_EQ(bar.ChannelLabel().GetWindowRect().left, 38);
  EXPECT_TRUE(bar.PairButton().IsEnabled());
  EXPECT_EQ(bar.ChannelLabel().GetColour(), 0xFFFF80u);   // input screens: light cyan
  CCChannelTitleBar noSel;
  noSel.Create({6, 40}, &view, kId, false, false, TITLE_WIDE, 0, 0);
  EXPECT_FALSE(noSel.SelButton().IsCreated());
  // Both bars start at x 6. The channel label sits 32 pixels in when there is a SEL button and 1
  // pixel in without it.
  EXPECT_EQ(noSel.ChannelLabel().GetWindowRect().left, 7);
  EXPECT_EQ(noSel.PairButton().GetWindowRect().left, 179);
  EXPECT_FALSE(noSel.PairButton().IsEnabled());
}

TEST_F(TitleBarTest, StereoOutputsHaveNoPairButton) {
  Make(TITLE_WIDE, true);
  for (int ch : {0, 47, 71, 72, 75}) {
    bar.ShowChannel(true, ch, false);
    EXPECT_EQ(bar.PairButton().IsWindowVisible(), ch < TITLE_STEREO_OUTPUT_FIRST) << ch;
    EXPECT_EQ(bar.ShortNameLabel().GetSourceKind(), TEXTSRC_OUT_SHORT);
    // The name label is bound to the output's own index, also for the stereo outputs that lose the
    // pair button.
    EXPECT_EQ(bar.ShortNameLabel().GetSourceIndex(), ch);
  }
}

TEST_F(TitleBarTest, OneSidedPairModesGreyTheUnusedSide) {
  Make(TITLE_CH_VIEW, true, true);
  struct Case {
    int mode, channel;
    bool enabled;
  };
  // Mode 1 uses only the even channel of the pair and mode 2 only the odd one; mode 0 links them,
  // so both sides stay enabled.
  const Case cases[] = {{1, 96, true}, {1, 97, false}, {2, 96, false}, {2, 97, true}, {0, 97, true}};
  for (const Case& c : cases) {
    PairInputs(96, c.mode);
    // Called again after each change of the pair mode, so that the labels are set from the new
    // state.
    bar.ShowChannel(false, c.channel, true);
    EXPECT_EQ(bar.ChannelLabel().IsEnabled(), c.enabled) << c.mode << " " << c.channel;
    EXPECT_EQ(bar.ShortNameLabel().IsTextEnabled(), c.enabled) << c.mode << " " << c.channel;
  }
}

TEST_F(TitleBarTest, PartnerShowsOnlyForALinkedPairExceptOnTheSurroundBar) {
  Make(TITLE_CH_VIEW, true, true);
  PairInputs(96, 0);
  bar.ShowChannel(false, 96, true);
  EXPECT_STREQ(bar.PartnerLabel().GetText(), "STIN1[R]");
  EXPECT_TRUE(bar.PartnerLabel().IsEnabled());
  EXPECT_EQ(bar.PartnerShortNameLabel().GetSourceIndex(), 97);
  PairInputs(96, 1);   // paired but not linked
  bar.ShowChannel(false, 96, true);
  EXPECT_STREQ(bar.PartnerLabel().GetText(), "");
  EXPECT_FALSE(bar.PartnerLabel().IsEnabled());
  // The text source is taken away as well as the caption, so the partner's name from the linked
  // state cannot remain on show.
  EXPECT_EQ(bar.PartnerShortNameLabel().GetSourceKind(), TEXTSRC_NONE);

  CCChannelTitleBar surround;
  surround.Create({0, 0}, &view, kId, true, true, TITLE_SURROUND, 0, 0);
  // Index 4 is CH 5, so its partner is CH 6. It shows although the two are not paired.
  surround.ShowChannel(false, 4, true);   // single channel
  EXPECT_STREQ(surround.PartnerLabel().GetText(), "CH 6");
}

TEST_F(TitleBarTest, SelAndPairAskTheViewBySide) {
  SetFunction(kInputScreen);
  Make(TITLE_WIDE, true);
  // The two selections differ, so the notices below show which one was used: side 0 with channel 9
  // for inputs, side 1 with channel 3 for outputs.
  store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = 9;
  store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = 3;
  bar.ShowSelPressed();
  ASSERT_EQ(view.Of(WMU_OPEN_SELECT_POPUP).size(), 1u);
  EXPECT_EQ(view.Of(WMU_OPEN_SELECT_POPUP)[0].wParam, 0u);
  // A real press and release covers the button's own path to the bar; the later requests send the
  // resulting command directly.
  bar.PairButton().SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, 0);
  bar.PairButton().SendMessage(ui::WM_LBUTTONUP, 0, 0);
  SetFunction(kOutputScreen);
  bar.SendMessage(WMU_BUTTON_COMMAND, kId + TITLE_PAIR_OFFSET, 0);
  SetFunction(2);   // neither side: nothing
  bar.SendMessage(WMU_BUTTON_COMMAND, kId + TITLE_PAIR_OFFSET, 0);
  EXPECT_EQ(view.Of(WMU_OPEN_PAIR_POPUP),
            (std::vector<ViewNotice>{{WMU_OPEN_PAIR_POPUP, 0, 9}, {WMU_OPEN_PAIR_POPUP, 1, 3}}));
}

TEST_F(TitleBarTest, NameEditorOpensForPairedPartnersOnlyAndWritesOnOk) {
  SetFunction(kInputScreen);
  Make(TITLE_CH_VIEW, true, true);
  // Index 4 is CH 5, whose partner CH 6 has index 5.
  store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = 4;
  bar.SendMessage(WMU_LABEL_CLICKED, kId + TITLE_PARTNER_SHORT_OFFSET, 0);   // CH 5/6 single
  EXPECT_TRUE(popups.nameRequests.empty());
  EXPECT_FALSE(bar.IsNamePopupOpen());

  // Writes exactly four characters with no terminator into the partner's name. It must be there
  // before the click, since the request carries the current name to the editor.
  std::memcpy(&store->m_abyName[InputNameOffset(5, 0)], "SNR ", 4);
  PairInputs(4, 0);
  bar.SendMessage(WMU_LABEL_CLICKED, kId + TITLE_PARTNER_SHORT_OFFSET, 0);
  ASSERT_EQ(popups.nameRequests.size(), 1u);
  EXPECT_EQ(popups.nameRequests[0].channel, 5);
  EXPECT_EQ(popups.nameRequests[0].shortName, "SNR ");
  bar.SendMessage(WMU_POPUP_RESULT, 0, 0);   // cancelled: nothing read, popup gone
  EXPECT_EQ(popups.namesRead, 0);
  EXPECT_FALSE(bar.IsNamePopupOpen());
  bar.SendMessage(WMU_LABEL_CLICKED, kId + TITLE_SHORT_NAME_OFFSET, 0);
  bar.SendMessage(WMU_POPUP_RESULT, 0, 1);
  // Still 1 after two popups: only the confirmed result makes the bar read the names back.
  EXPECT_EQ(popups.namesRead, 1);
  EXPECT_FALSE(bar.IsNamePopupOpen());
}

TEST_F(TitleBarTest, MatrixBarPicksItsOwnChannel) {
  store->m_abyConsoleSetup[0][CS_FUNCTION] = kOutputScreen;
  CCChannelTitleBar matrix;
  matrix.Create({0, 0}, &view, kId, true, true, TITLE_MATRIX, 7, 0);
  matrix.SendMessage(WMU_CONTROL_CLICKED, kId + TITLE_SEL_OFFSET, 255);
  ASSERT_EQ(popups.selects.size(), 1u);
  // The request holds mode 13, the bar's present matrix 7 and 0.
  EXPECT_EQ(popups.selects[0], (std::array<int, 3>{13, 7, 0}));
  EXPECT_TRUE(matrix.IsSelectPopupOpen());
  matrix.SendMessage(WMU_POPUP_RESULT, 0, 0);   // no choice
  EXPECT_EQ(matrix.GetChannel(), 7);
  // A cancelled choice changes neither the bar's channel nor anything in the view.
  EXPECT_TRUE(view.Of(WMU_POPUP_RESULT).empty());
  EXPECT_FALSE(matrix.IsSelectPopupOpen());
  matrix.SendMessage(WMU_CONTROL_CLICKED, kId + TITLE_SEL_OFFSET, 255);
  // The popup answers with a base plus the matrix number. The bar keeps the bare number 5 and
  // passes 53 on to the view.
  matrix.SendMessage(WMU_POPUP_RESULT, 0, TITLE_MATRIX_RESULT_BASE + 5);
  EXPECT_EQ(matrix.GetChannel(), 5);
  EXPECT_EQ(view.Of(WMU_POPUP_RESULT), (std::vector<ViewNotice>{{WMU_POPUP_RESULT, 0, 53}}));
  EXPECT_TRUE(view.Of(WMU_OPEN_SELECT_POPUP).empty());
}
