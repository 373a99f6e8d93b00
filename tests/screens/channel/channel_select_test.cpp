// The channel select popup: its layout by mode, the current value it opens on, what a pick
// writes through the store and the simulation, the GEQ steal question, the end of the popup
// and its cursor keys.
#include "controls/base/control_messages.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/accessors/patch_accessors.h"
#include "data/io/port_lists.h"
#include "data/maps/scene_map.h"
#include "data/store/dialog_flags.h"
#include "data/sync/event_numbers.h"
#include "sections/support/channel_title_bar.h"
#include "sections/support/section_popups.h"
#include "tests/screens/channel/select_popup_fixture.h"

namespace {

// A control's window rectangle for an inclusive rectangle as the popup creates it.
ui::Rect Inclusive(int left, int top, int right, int bottom) { return {left, top, right + 1, bottom + 1}; }

std::string Text(CCButton& button) { return button.GetText() ? button.GetText() : ""; }

}  // namespace

TEST_F(SelectPopupTest, InputSelectionLayoutAndFocus) {
  CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SELECT_CANCEL_ID);
  EXPECT_TRUE(p.CancelButton().HasFocus());
  EXPECT_EQ(p.TabPanel().GetWindowRect(), (ui::Rect{18, 28, 647, 78}));
  ASSERT_EQ(p.GetTabCount(), 2);
  for (int t = 0; t < 2; ++t) EXPECT_EQ(p.TabButton(t).GetWindowRect(), Inclusive(6 + 88 * t, 10, 91 + 88 * t, 44));
  EXPECT_EQ(Text(p.TabButton(0)), "IN 1-48");
  EXPECT_EQ(Text(p.TabButton(1)), "IN 49-96");
  EXPECT_TRUE(p.TabButton(1).IsEnabled());
  EXPECT_EQ(p.GridButton(0).GetWindowRect(), (ui::Rect::FromSize(22, 93, 41, 27)));
  EXPECT_EQ(p.GridButton(1).GetWindowRect(), (ui::Rect::FromSize(79, 93, 41, 27)));
  EXPECT_EQ(p.CancelButton().GetWindowRect(), Inclusive(560, 388, 621, 419));
  // The pair marks show the whole of their 15 x 15 bitmap.
  EXPECT_EQ(p.PairMark(7).GetWindowRect(), (ui::Rect::FromSize(168, 166, 15, 15)));
  EXPECT_EQ(p.StereoMark(1).GetWindowRect(), (ui::Rect::FromSize(168, 382, 15, 15)));
  // The name labels carry no id: a lookup by a button's id finds the button.
  EXPECT_EQ(p.GetDlgItem(SELECT_GRID_FIRST_ID + 5), &p.GridButton(5));
  EXPECT_EQ(p.GridLabel(5).GetDlgCtrlID(), CONTROL_ID_NONE);
  EXPECT_FALSE(p.OffButton().IsCreated());
}

TEST_F(SelectPopupTest, PairedNumberingRenamesTheInputTabs) {
  store->m_abyCommonSetup[45] = 1;
  CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
  EXPECT_EQ(Text(p.TabButton(0)), "IN 1,49-");
  EXPECT_EQ(Text(p.TabButton(1)), "IN 25,73-");
}

TEST_F(SelectPopupTest, OpensOnTheTabAndButtonOfTheCurrentValue) {
  // The selected input channel in Console Setup 132: the tab that holds it, the button pressed.
  struct Case {
    int value;
    int tab;
    int grid;     // -1 none
    int stereo;   // -1 none
  };
  const Case cases[] = {{5, 0, 5, -1}, {60, 1, 12, -1}, {101, 0, -1, 5}, {107, 1, -1, 3}, {150, 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    store->m_abyConsoleSetup[0][132] = static_cast<uint8_t>(c.value);
    CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
    EXPECT_EQ(p.GetCurrentTab(), c.tab);
    for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) EXPECT_EQ(p.GridButton(i).GetState(), i == c.grid ? 1 : 0) << i;
    for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j) EXPECT_EQ(p.StereoButton(j).GetState(), j == c.stereo ? 1 : 0) << j;
    owner.popup.reset();
  }
}

TEST_F(SelectPopupTest, AValueNoButtonStandsForOpensTheTabOfItsRange) {
  // A direct out feeding an effect input or a GEQ, a key-in word past the ports: no button
  // stands for them, yet the popup opens on the tab whose range holds them, with nothing on.
  struct Case {
    uint32_t mode;
    bool scene;   // the value's word is in the Scene area, else in the Patch area
    int word;
    int value;
    int tab;
  };
  const Case cases[] = {{SELECT_EFFECT_INPUT, false, 1148, 150, 1},
                        {SELECT_GEQ_PATCH, false, 1180, 150, 1},
                        {SELECT_KEY_IN_1, true, 2348, 600, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    uint8_t* image = c.scene ? store->m_abyScene : store->m_abyPatch;
    image[c.word] = static_cast<uint8_t>(c.value >> 8);
    image[c.word + 1] = static_cast<uint8_t>(c.value & 0xFF);
    CPChannelSelect& p = OpenSelect(c.mode);
    EXPECT_EQ(p.GetCurrentTab(), c.tab);
    if (c.tab == 4) {
      EXPECT_EQ(p.PortList().GetSelRow(), 0);
    } else {
      for (int i = 0; i < SELECT_GRID_BUTTONS; ++i) EXPECT_EQ(p.GridButton(i).GetState(), 0) << i;
      for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j) EXPECT_EQ(p.StereoButton(j).GetState(), 0) << j;
      EXPECT_EQ(p.OffButton().GetState(), 0);
    }
    owner.popup.reset();
  }
}

TEST_F(SelectPopupTest, EffectInputWithoutSourceOpensOnMixWithOff) {
  // Patch word 1148 + 2 (argB + 2 argA) of effect 2's input 1 holds nothing.
  store->m_abyPatch[1148 + 2 * 5] = 0xFF;
  store->m_abyPatch[1148 + 2 * 5 + 1] = 0xFF;
  CPChannelSelect& p = OpenSelect(SELECT_EFFECT_INPUT, 2, 1);
  EXPECT_EQ(p.GetCurrentTab(), 2);
  EXPECT_EQ(Text(p.TabButton(2)), "MIX");
  EXPECT_EQ(p.OffButton().GetState(), 1);
  EXPECT_EQ(p.OffButton().GetWindowRect(), Inclusive(560, 353, 601, 380));
  EXPECT_EQ(p.GetTabCount(), 6);
}

TEST_F(SelectPopupTest, MatrixSelectionPressesItsMatrixAndHasNoStereoRow) {
  CPChannelSelect& p = OpenSelect(SELECT_MATRIX, 5);
  EXPECT_EQ(p.GetTabCount(), 0);
  EXPECT_EQ(p.GridButton(5).GetState(), 1);
  EXPECT_EQ(Text(p.GridButton(5)), " 6");
  EXPECT_FALSE(p.StereoButton(0).IsCreated());
  EXPECT_FALSE(p.GridButton(24).IsWindowVisible());
  EXPECT_TRUE(p.GridButton(23).IsWindowVisible());
}

TEST_F(SelectPopupTest, StereoInputPickWritesSideBitAndChannelAndEnds) {
  CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
  ASSERT_EQ(p.GetCurrentTab(), 0);
  Click(SELECT_STEREO_FIRST_ID + 5);   // ST IN 3 R
  ASSERT_TRUE(Ended());
  EXPECT_EQ(owner.notices.front(), (OwnerNotice{WMU_SELECT_RESULT, 0, 101}));
  EXPECT_EQ(EndResult(), 0);
  EXPECT_TRUE(Echoed([&] { return store->GetConsoleSetupByte(132, 0); }, 101));
  EXPECT_TRUE(Echoed([&] { return store->GetConsoleSetupBit(140, 2, 0); }, 1));
}

TEST_F(SelectPopupTest, KeyInPicksAddTheOutputOffsetOrThePortBase) {
  {
    OpenSelect(SELECT_KEY_IN_1);
    Click(SELECT_TAB_FIRST_ID + 3);   // MATRIX
    Click(SELECT_GRID_FIRST_ID + 3);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(Echoed([&] { return store->GetSceneWord(2348); }, 163));
  }
  owner.notices.clear();
  CPChannelSelect& p = OpenSelect(SELECT_KEY_IN_1);
  auto rowOf = [&](uint32_t value) {
    for (int r = 0; r < p.PortList().GetRowCount(); ++r)
      if (p.RowValue(r) == value) return r;
    return -1;
  };
  EXPECT_EQ(p.RowValue(0), SELECT_VALUE_NONE);
  ASSERT_EQ(rowOf(188 + 5), -1);
  // An input unit with cards in its first two slots arrives while the list is hidden: the
  // list is made again when DIRECT IN opens.
  store->m_abyUnit[4] = 0;
  store->m_abyUnit[20] = 126;
  store->m_abyUnit[21] = 126;
  BuildInputPortList();
  p.SendMessage(WMU_AREA_UNIT, 4, 1);
  EXPECT_EQ(rowOf(188 + 5), -1);
  Click(SELECT_TAB_FIRST_ID + 4);   // DIRECT IN
  EXPECT_TRUE(p.PortList().IsWindowVisible());
  EXPECT_FALSE(p.GridButton(0).IsWindowVisible());
  const int row = rowOf(188 + 5);
  ASSERT_GT(row, 0);
  p.PortList().SetSelection(row, 0, false, false);
  Click(SELECT_OK_ID);
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(Echoed([&] { return store->GetSceneWord(2348); }, 193));
}

TEST_F(SelectPopupTest, MatrixPickEndsWithTheOutputChannel) {
  OpenSelect(SELECT_MATRIX, 0);
  Click(SELECT_GRID_FIRST_ID + 3);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(EndResult(), 51);
  EXPECT_TRUE(Echoed([&] { return store->GetConsoleSetupByte(137, 0); }, 51));
}

// An output tab hides the second half of the stereo row whichever tab came before it and
// however often it is shown again; a click on a hidden button names no output.
TEST_F(SelectPopupTest, OutputTabsKeepTheSecondStereoHalfHiddenOnEveryRoad) {
  auto expectRowFor = [&](CPChannelSelect& p) {
    const int kind = p.GetTabKind();
    const bool outputs = kind == TAB_MIX || kind == TAB_MATRIX;
    const bool row = kind != TAB_PORT_LIST;
    for (int j = 0; j < SELECT_STEREO_BUTTONS; ++j) {
      EXPECT_EQ(p.StereoButton(j).IsWindowVisible(), row && (!outputs || j < 4)) << "button " << j;
      EXPECT_EQ(p.StereoLabel(j).IsWindowVisible(), row && (!outputs || j < 4)) << "name " << j;
    }
    for (int k = 0; k < SELECT_STEREO_BUTTONS / 2; ++k) {
      EXPECT_EQ(p.StereoMark(k).IsWindowVisible(), row && !outputs) << "mark " << k;
      EXPECT_EQ(p.StereoCaption(k).IsWindowVisible(), row && (!outputs || k < 2)) << "caption " << k;
    }
  };
  // The output tabs of each mode with more than one.
  const struct {
    uint32_t mode;
    std::vector<int> outputTabs;
  } modes[] = {{SELECT_GEQ_PATCH, {2, 3}}, {SELECT_EFFECT_INPUT, {2, 3, 4, 5}}, {SELECT_EFFECT_RETURN, {4, 5}},
               {SELECT_KEY_IN_1, {2, 3}}};
  for (const auto& m : modes) {
    for (int first : m.outputTabs) {
      for (int second : m.outputTabs) {
        SCOPED_TRACE(testing::Message() << "mode " << m.mode << " tabs " << first << " " << second);
        CPChannelSelect& p = OpenSelect(m.mode);
        Click(SELECT_TAB_FIRST_ID + 0);
        Click(SELECT_TAB_FIRST_ID + first);
        Click(SELECT_TAB_FIRST_ID + second);
        expectRowFor(p);
        const uint32_t before = p.Value();
        for (int j = 4; j < SELECT_STEREO_BUTTONS; ++j) Click(SELECT_STEREO_FIRST_ID + j);
        EXPECT_EQ(p.Value(), before);
        EXPECT_TRUE(owner.notices.empty());
        // An output pairing change shows the current value again, on whichever tab holds it.
        p.SendMessage(WMU_PAIRING_CHANGED, 1, 0);
        expectRowFor(p);
        owner.popup.reset();
      }
    }
  }
  // Opened on an output tab, the same tab shown again by a pairing change.
  store->m_abyPatch[1148] = 0xFF;
  store->m_abyPatch[1149] = 0xFF;
  CPChannelSelect& p = OpenSelect(SELECT_EFFECT_INPUT, 0, 0);
  ASSERT_EQ(p.GetTabKind(), TAB_MIX);
  p.SendMessage(WMU_PAIRING_CHANGED, 1, 0);
  expectRowFor(p);
}

TEST_F(SelectPopupTest, StealingALinkedGeqAsksFirst) {
  // ST IN 1 is a linked pair; GEQ 2, the partner of GEQ 1, is inserted on CH 10.
  ASSERT_TRUE(IsInputPairLinked(96));
  ASSERT_EQ(AssignGeqInsert(1, 9), 0);
  ASSERT_TRUE(Echoed([&] { return GetGeqInsertTarget(1); }, 9));

  CPChannelSelect& p = OpenSelect(SELECT_GEQ_PATCH, 0);
  const uint32_t before = p.Value();
  Click(SELECT_STEREO_FIRST_ID + 0);   // ST IN 1 L
  ASSERT_TRUE(p.ConfirmOpen());
  EXPECT_EQ(std::string(p.Confirmation()->Line1().GetText()), "A GEQ in use will be stolen.");
  EXPECT_EQ(std::string(p.Confirmation()->Line2().GetText()), "Are you sure ?");
  p.Confirmation()->SendMessage(WMU_CONTROL_CLICKED, MESSAGE_BUTTON1_ID, 1);   // CANCEL
  ASSERT_TRUE(ServeUntil([&] { return !p.ConfirmOpen(); }));
  EXPECT_NE(owner.popup, nullptr);
  EXPECT_EQ(p.Value(), before);
  EXPECT_EQ(GetGeqInsertTarget(0), 0xFFFF);

  Click(SELECT_STEREO_FIRST_ID + 0);
  ASSERT_TRUE(p.ConfirmOpen());
  p.Confirmation()->SendMessage(WMU_CONTROL_CLICKED, MESSAGE_BUTTON2_ID, 1);   // OK
  ASSERT_TRUE(Ended());
  EXPECT_EQ(EndResult(), 1);
  EXPECT_TRUE(Echoed([&] { return GetGeqInsertTarget(0); }, 96));
  EXPECT_TRUE(Echoed([&] { return GetGeqInsertTarget(1); }, 97));
}

TEST_F(SelectPopupTest, AnOutsideSelectionChangeEndsTheChannelSelection) {
  struct Case {
    uint32_t mode;
    ui::UINT msg;
    int result;
  };
  const Case cases[] = {{SELECT_INPUT_CHANNEL, WMU_SEL_INPUT_CHANNEL, 1},
                        {SELECT_OUTPUT_CHANNEL, WMU_SEL_OUTPUT_CHANNEL, 1},
                        {SELECT_MATRIX, WMU_SEL_OUTPUT_CHANNEL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    owner.notices.clear();
    OpenSelect(c.mode);
    // The other side's change leaves it open.
    owner.popup->SendMessage(c.msg == WMU_SEL_INPUT_CHANNEL ? WMU_SEL_OUTPUT_CHANNEL : WMU_SEL_INPUT_CHANNEL, 3, 0);
    Serve(20);
    ASSERT_NE(owner.popup, nullptr);
    owner.popup->SendMessage(c.msg, 3, 0);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(EndResult(), c.result);
  }
}

TEST_F(SelectPopupTest, CursorKeysWalkTabsGridStereoAndButtons) {
  CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
  struct Step {
    ui::WPARAM key;
    ui::UINT to;
  };
  // From CANCEL: left to ST IN 4 R, up into the grid, up to the top row and the tab, right
  // along the tabs, down into the grid under the pressed tab, and along a row to its end.
  const Step walk[] = {
      {KEY_LEFT, SELECT_STEREO_FIRST_ID + 7}, {KEY_UP, SELECT_GRID_FIRST_ID + 43}, {KEY_UP, SELECT_GRID_FIRST_ID + 31},
      {KEY_UP, SELECT_GRID_FIRST_ID + 19},    {KEY_UP, SELECT_GRID_FIRST_ID + 7},  {KEY_UP, SELECT_TAB_FIRST_ID + 0},
      {KEY_UP, SELECT_TAB_FIRST_ID + 0},      {KEY_RIGHT, SELECT_TAB_FIRST_ID + 1}, {KEY_RIGHT, SELECT_TAB_FIRST_ID + 1},
      {KEY_DOWN, SELECT_GRID_FIRST_ID + 0},   {KEY_RIGHT, SELECT_GRID_FIRST_ID + 1}, {KEY_LEFT, SELECT_GRID_FIRST_ID + 0},
      {KEY_LEFT, SELECT_GRID_FIRST_ID + 0},   {KEY_DOWN, SELECT_GRID_FIRST_ID + 12}, {KEY_DOWN, SELECT_GRID_FIRST_ID + 24},
      {KEY_DOWN, SELECT_GRID_FIRST_ID + 36},  {KEY_DOWN, SELECT_STEREO_FIRST_ID + 0}, {KEY_RIGHT, SELECT_STEREO_FIRST_ID + 1},
  };
  for (const Step& s : walk) {
    p.SendMessage(WMU_KEY, s.key, 0);
    EXPECT_EQ(GetSkinHost().GetFocusId(), s.to) << "key " << s.key;
  }
  // Down from the last grid row's right half goes to CANCEL when there is no OFF.
  p.SendMessage(WMU_KEY, KEY_UP, 0);    // grid 36
  for (int i = 0; i < 11; ++i) p.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SELECT_GRID_FIRST_ID + 47);
  p.SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SELECT_CANCEL_ID);
  // Esc ends as CANCEL.
  p.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(EndResult(), 0);
}

// A port list takes Shift+Up as Up: from OK to the scroll bar, from CANCEL to OK.
TEST_F(SelectPopupTest, ShiftUpInTheDirectInPortListStaysBelowTheTabs) {
  CPChannelSelect& p = OpenSelect(SELECT_KEY_IN_1);
  Click(SELECT_TAB_FIRST_ID + 4);   // DIRECT IN
  ASSERT_TRUE(p.PortList().IsWindowVisible());
  const struct {
    ui::UINT from, to;
  } steps[] = {{SELECT_OK_ID, SELECT_LIST_BAR_ID}, {SELECT_CANCEL_ID, SELECT_OK_ID}};
  for (const auto& s : steps) {
    GetSkinHost().SetFocusId(s.from);
    p.SendMessage(WMU_KEY, KEY_UP, 1);
    EXPECT_EQ(GetSkinHost().GetFocusId(), s.to) << "from " << s.from;
  }
}

TEST_F(SelectPopupTest, MatrixCancelLeftGoesToButton21) {
  CPChannelSelect& p = OpenSelect(SELECT_MATRIX, 0);
  p.SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SELECT_GRID_FIRST_ID + 21);
  p.SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), SELECT_CANCEL_ID);
}

TEST_F(SelectPopupTest, RendersToPng) {
  store->m_abyConsoleSetup[0][132] = 3;
  CPChannelSelect& p = OpenSelect(SELECT_INPUT_CHANNEL);
  Serve(30);
  SaveImage(p, "channel_select_inputs.png");
  owner.popup.reset();
  CPChannelSelect& k = OpenSelect(SELECT_KEY_IN_1);
  Click(SELECT_TAB_FIRST_ID + 4);
  Serve(30);
  SaveImage(k, "channel_select_key_in_ports.png");
}

TEST_F(SelectPopupTest, TheViewOpensTheSelectionAndDeletesItAfterThePick) {
  SelectPopupArgs args;
  view.SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_INPUT_CHANNEL, reinterpret_cast<ui::LPARAM>(&args));
  auto* p = dynamic_cast<CPChannelSelect*>(view.Popup(PopupSlot::Select));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_SELECT);
  EXPECT_EQ(PopupStack.depth, 1);
  p->SendMessage(WMU_CONTROL_CLICKED, SELECT_GRID_FIRST_ID + 4, 1);   // CH 5
  ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Select) == nullptr; }));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  EXPECT_EQ(PopupStack.depth, 0);
  EXPECT_TRUE(Echoed([&] { return store->GetConsoleSetupByte(132, 0); }, 4));
}

TEST_F(SelectPopupTest, ARefusedOrUnknownSelectionChangesNothing) {
  // A mode that is none opens nothing.
  view.SendMessage(WMU_OPEN_SELECT_POPUP, 11, 0);
  EXPECT_EQ(view.Popup(PopupSlot::Select), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  // Three popups open: the fourth is refused and the flag of the top one stays.
  std::vector<std::unique_ptr<CPMessage>> open;
  for (int i = 0; i < 3; ++i) {
    open.push_back(std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &view, "T", MESSAGE_CANCEL_OK));
    open.back()->Run();
  }
  store->DialogFlag = DLG_EXIT_CONFIRMATION;
  view.SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_OUTPUT_CHANNEL, 0);
  EXPECT_EQ(view.Popup(PopupSlot::Select), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_EXIT_CONFIRMATION);
  EXPECT_EQ(PopupStack.depth, 3);
  store->DialogFlag = DLG_NONE;
  while (!open.empty()) {
    open.back()->EndPopupAndSend(0);
    open.pop_back();
  }
}

// The console's "popups closed" clears the flag under an open selection; its result then means
// nothing to the view, and the next request still opens a selection.
TEST_F(SelectPopupTest, ASelectionEndedUnderAnotherFlagDoesNotBlockTheNext) {
  view.SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_OUTPUT_CHANNEL, 0);
  CPBase* first = view.Popup(PopupSlot::Select);
  ASSERT_NE(first, nullptr);
  const uint8_t closed[2] = {0, 0};
  store->EventProc(LINK_OP_DATA, EVT_POPUPS_CLOSED, closed, 2);
  ASSERT_EQ(store->DialogFlag.load(), DLG_NONE);
  first->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return PopupStack.depth == 0; }));
  view.SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_INPUT_CHANNEL, 0);
  EXPECT_EQ(PopupStack.depth, 1);
  EXPECT_EQ(store->DialogFlag.load(), DLG_SELECT);
  view.CloseAllPopups();
  EXPECT_EQ(view.Popup(PopupSlot::Select), nullptr);
}

TEST_F(SelectPopupTest, OverAnotherPopupTheViewStillTakesTheResult) {
  CPMessage below(ui::Rect{0, 0, 300, 150}, &owner, "T", MESSAGE_CANCEL_OK);
  below.Run();
  store->DialogFlag = DLG_EXIT_CONFIRMATION;
  view.SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_OUTPUT_CHANNEL, 0);
  CPBase* p = view.Popup(PopupSlot::Select);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Owner(), &view);
  p->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Select) == nullptr; }));
  // The popup below heard nothing of it and keeps its flag.
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_EQ(store->DialogFlag.load(), DLG_EXIT_CONFIRMATION);
  EXPECT_EQ(PopupStack.depth, 1);
  store->DialogFlag = DLG_NONE;
  below.EndPopupAndSend(0);
}

TEST_F(SelectPopupTest, TitleBarsOpenTheSelectionTheirWay) {
  // An input screen's SEL asks the view; Esc through the view ends it as CANCEL.
  Open(23, 0);
  CCChannelTitleBar input;
  ASSERT_NE(input.Create({300, 300}, &owner, 1225, true, false, TITLE_WIDE, 0, 0), nullptr);
  input.ShowSelPressed();
  auto* p = dynamic_cast<CPChannelSelect*>(view.Popup(PopupSlot::Select));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Mode(), SELECT_INPUT_CHANNEL);
  EXPECT_EQ(p->GetWindowText(), "CHANNEL SELECT");
  view.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Select) == nullptr; }));
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);

  // The matrix title bar holds its own popup; a pick ends it with 48 + the matrix.
  CCChannelTitleBar matrix;
  ASSERT_NE(matrix.Create({300, 300}, &owner, 1600, true, false, TITLE_MATRIX, 2, 0), nullptr);
  matrix.SetChannel(2);
  matrix.ShowSelPressed();
  ASSERT_TRUE(matrix.IsSelectPopupOpen());
  ASSERT_EQ(PopupStack.depth, 1);
  auto* top = dynamic_cast<CPChannelSelect*>(PopupStack.entries[0]);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GridButton(2).GetState(), 1);
  top->SendMessage(WMU_CONTROL_CLICKED, SELECT_GRID_FIRST_ID + 3, 1);
  ASSERT_TRUE(ServeUntil([&] { return !matrix.IsSelectPopupOpen(); }));
  EXPECT_EQ(matrix.GetChannel(), 3);
  EXPECT_EQ(owner.notices.back(), (OwnerNotice{WMU_POPUP_RESULT, 0, 51}));
  EXPECT_TRUE(Echoed([&] { return store->GetConsoleSetupByte(137, 0); }, 51));
}
