// The GLOBAL PASTE page offline through the real store: the category layout, the group
// click rules, the enable rules, the confirmation and result texts and the range panel.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/top_bar/disp_top.h"
#include "controls/base/skin_host.h"
#include "data/accessors/selection_sets.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_selection.h"
#include "screens/scene/global_paste_page.h"
#include "screens/scene/scene_group.h"
#include "tests/support/focus_moves.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

class GlobalPastePageTest : public ScenePageTest {
 protected:
  void SetUp() override {
    ScenePageTest::SetUp();
    ResetSelection();
    ResetPasteInputSelection();
    ResetPasteOutputSelection();
    ResetGlobalPasteUndo();
    GlobalPasteCategory() = PASTE_INPUT;
    SceneListTopSlot() = SceneListFromSlot() = SceneListToSlot() = SCENE_LIST_FIRST_SLOT;
  }
  CFGlobalPaste* OpenPaste() {
    Open(FUNCTION_SCENE, SCENE_PAGE_GLOBAL_PASTE);
    return CurrentPage<CFGlobalPaste>();
  }
  static bool Shown(const ui::Window& w) { return (w.GetStyle() & ui::WS_VISIBLE) != 0; }
  static void Click(CFGlobalPaste* page, ui::UINT id) { page->SendMessage(WMU_CONTROL_CLICKED, id, 1); }
  static void Group(CFGlobalPaste* page, int n) { Click(page, GP_GROUP_FIRST_ID + ui::UINT(n)); }
  static void Answer(CFGlobalPaste* page, int result) { page->SendMessage(WMU_POPUP_RESULT, 0, result); }
};

TEST_F(GlobalPastePageTest, OutputHidesAttGateAndUpperDestinations) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page->GroupButton(PASTE_GROUP_ATT)));
  EXPECT_TRUE(Shown(page->DestinationButton(47)));
  Click(page, GP_CATEGORY_FIRST_ID + PASTE_OUTPUT);
  EXPECT_FALSE(Shown(page->GroupButton(PASTE_GROUP_ATT)));
  EXPECT_FALSE(Shown(page->GroupButton(PASTE_GROUP_GATE)));
  EXPECT_TRUE(Shown(page->GroupButton(PASTE_GROUP_EQ)));
  EXPECT_TRUE(Shown(page->DestinationButton(23)));
  EXPECT_FALSE(Shown(page->DestinationButton(24)));
  EXPECT_FALSE(Shown(page->HoldButton()));
  Click(page, GP_CATEGORY_FIRST_ID + PASTE_UNIT);
  EXPECT_FALSE(Shown(page->GroupButton(PASTE_GROUP_ALL)));
  EXPECT_FALSE(Shown(page->DestinationButton(0)));
}

// The MIX caption of INPUT (white over the picture) is gone once UNIT shows, and the MATRIX
// caption of OUTPUT comes when OUTPUT follows.
TEST_F(GlobalPastePageTest, ACategoryChangeRepaintsTheGroupArea) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  const auto whiteIn = [&](const ui::Rect& r) {
    ui::Application::ProcessEvents();
    const ui::Bitmap shot = page->Grab();
    int white = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) white += shot.GetPixel(x, y) == ui::kWhite;
    return white;
  };
  const ui::Rect mixCaption{401, 139, 506, 152}, matrixCaption{398, 140, 454, 153};
  EXPECT_GT(whiteIn(mixCaption), 0);
  Click(page, GP_CATEGORY_FIRST_ID + PASTE_UNIT);
  EXPECT_EQ(whiteIn(mixCaption), 0);
  Click(page, GP_CATEGORY_FIRST_ID + PASTE_OUTPUT);
  EXPECT_GT(whiteIn(matrixCaption), 0);
}

TEST_F(GlobalPastePageTest, GroupClicksAndPasteEnable) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  SetCopyGroupSelected(1, PASTE_GROUP_HOLD, 1);
  Group(page, PASTE_GROUP_EQ);   // ALL is chosen: EQ alone
  EXPECT_EQ(PasteInputGroups(), 1u << PASTE_GROUP_EQ | 1u << PASTE_GROUP_NAME | 1u << PASTE_GROUP_HOLD);
  Group(page, PASTE_GROUP_ALL);   // ALL again clears 1-13, keeps NAME and HOLD
  EXPECT_EQ(PasteInputGroups(), PASTE_GROUPS_DEFAULT | 1u << PASTE_GROUP_HOLD);
  Group(page, PASTE_GROUP_ALL);
  EXPECT_FALSE(page->PasteButton().IsEnabled());   // NAME and HOLD, but no channel yet
  SetInputChannelSelected(0, 1);
  page->SendMessage(WMU_CONTROL_CLICKED, GP_CHANNEL_LIST_ID + 1, 1);
  EXPECT_TRUE(page->PasteButton().IsEnabled());
}

TEST_F(GlobalPastePageTest, SurroundAndPairedDestinationsChooseTogether) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  Group(page, PASTE_GROUP_SEND);
  store->m_abyScene[SC_SURROUND_MODE] = 1;
  Click(page, GP_DESTINATION_FIRST_ID + 18);
  for (int m = 16; m <= 23; ++m) EXPECT_EQ(IsCopySendSelected(1, m), 1) << m;
  EXPECT_EQ(IsCopySendSelected(1, 24), 0);
  store->m_abyScene[SC_SURROUND_MODE] = 0;
}

// MIX 5 alone chosen as a send destination, then MIX 5/6 paired: where the INPUT destinations
// are shown the pair is chosen whole, elsewhere the one-sided choice goes.
TEST_F(GlobalPastePageTest, APairFormedAmongTheDestinationsLosesAOneSidedChoiceUnlessShown) {
  constexpr int kMix5 = 4;
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  for (const auto& [category, chosen] : {std::pair{PASTE_OUTPUT, 0}, std::pair{PASTE_INPUT, 1}}) {
    SCOPED_TRACE(category);
    SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, kMix5), (kMix5 >> 1) & 7, 0);
    Click(page, GP_CATEGORY_FIRST_ID + ui::UINT(category));
    SetCopySendSelected(1, kMix5, 1);
    SetCopySendSelected(1, kMix5 + 1, 0);
    SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, kMix5), (kMix5 >> 1) & 7, 1);
    page->SendMessage(WMU_PAIRING_CHANGED, 1, kMix5);
    EXPECT_EQ(IsCopySendSelected(1, kMix5), chosen);
    EXPECT_EQ(IsCopySendSelected(1, kMix5 + 1), chosen);
  }
}

// PROTECT of the current scene in the scene panel reaches the console and the top bar.
TEST_F(GlobalPastePageTest, ProtectingTheCurrentSceneFlagsItInTheTopBar) {
  SeedScene(10, "FIRST", 10, 0);
  store->SetConsoleSetupWord(CS_CURRENT_SCENE, 10, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupWord(CS_CURRENT_SCENE, 0) == 10; }));
  SelectSlot(10);
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  const CCLabel& flag = view.TopBar().FlagLabel(CDispTop::FLAG_PROTECT);
  ASSERT_FALSE(flag.IsWindowVisible());
  page->ScenePanel().SendMessage(WMU_CONTROL_CLICKED, GP_SCENE_PANEL_ID + SCENE_PANEL_PROTECT, 1);
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneByte(SC_STATUS) == kStatusProtected; }));
  EXPECT_TRUE(ServeUntil([&] { return flag.IsWindowVisible(); }));
}

TEST_F(GlobalPastePageTest, PasteOfEmptyRangeAsksAndAnswersNothingProcessed) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  SceneListFromSlot() = 12;
  SceneListToSlot() = 15;
  page->SendMessage(WMU_PAGE_REFRESH, SCENE_PAGE_GLOBAL_PASTE, 0);
  SetInputChannelSelected(0, 1);
  Click(page, GP_PASTE_ID);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_STREQ(page->Confirmation()->Line1().GetText(), "Will paste selected parameters to [01.2]-[01.5].");
  EXPECT_STREQ(page->Confirmation()->Line2().GetText(), "Are you sure?    [Max =  1 min.]");
  Answer(page, 1);
  ASSERT_NE(page->ResultBox(), nullptr);
  EXPECT_STREQ(page->ResultBox()->Line1().GetText(), "Pasting ... Done.");
  EXPECT_STREQ(page->ResultBox()->Line2().GetText(), "Result : Nothing was processed!");
  EXPECT_EQ(store->m_bSceneBusy.load(), 1);
  Answer(page, 0);
  EXPECT_EQ(page->ResultBox(), nullptr);
  EXPECT_EQ(store->m_bSceneBusy.load(), 0);
  EXPECT_EQ(store->m_bPopupOpen.load(), 0);
}

// The paste holds TC Event byte 0 at 7 while it runs and gives it back afterwards, unless it
// was 6; the echo of the 7 comes back only after the paste.
TEST_F(GlobalPastePageTest, APasteGivesTheTcEventStateBack) {
  struct Case {
    uint8_t before;
    std::vector<int> sent;   // the values written to the byte, in order
  };
  const Case cases[] = {{3, {7, 3}}, {0, {7, 0}}, {6, {7}}, {7, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.before));
    // Written as the user would, after the echoes of the last case.
    store->SetTcEventByte(0, c.before);
    ASSERT_TRUE(ServeUntil([&] { return store->GetTcEventByte(0) == c.before; }));
    CFGlobalPaste* page = OpenPaste();
    ASSERT_NE(page, nullptr);
    SetInputChannelSelected(0, 1);
    page->SendMessage(WMU_CONTROL_CLICKED, GP_CHANNEL_LIST_ID + 1, 1);
    Click(page, GP_PASTE_ID);
    const size_t before = library->Sent().size();
    const auto noticesBefore = static_cast<std::ptrdiff_t>(view.areaNotices.size());
    Answer(page, 1);
    ASSERT_NE(page->ResultBox(), nullptr);
    std::vector<int> sent;
    const auto all = library->Sent();
    for (size_t i = before; i < all.size(); ++i) {
      const uint8_t* m = all[i].data();
      if (all[i].size() >= LINK_HEADER_SIZE && LinkOperation(m) == LINK_OP_DATA && LinkArea(m) == AREA_TC_EVENT &&
          LinkAddress(m) == 0 && LinkDataLength(m) >= 1)
        sent.push_back(LinkData(m)[0]);
    }
    EXPECT_EQ(sent, c.sent);
    Answer(page, 0);
    // Each write comes back as a notice of its own, in order. Where the byte is given back the
    // value it had, it reads that value before the echoes are in: served until there are as many
    // notices as writes, it holds the last value written, not one an echo on its way puts back.
    ServeUntil([&] {
      return static_cast<size_t>(std::count_if(
                 view.areaNotices.begin() + noticesBefore, view.areaNotices.end(),
                 [](const MessageNotingView::AreaNotice& a) { return a.msg == WMU_AREA_TC_EVENT && a.address == 0; })) >=
             c.sent.size();
    });
    const int last = c.sent.empty() ? c.before : c.sent.back();
    EXPECT_TRUE(ServeUntil([&] { return store->GetTcEventByte(0) == last; }));
  }
}

TEST_F(GlobalPastePageTest, PasteThenUndoFaderOfStoredScenes) {
  for (int s = 12; s <= 15; ++s) SeedScene(s, "S", s, 0);
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  store->m_abyScene[2988] = 0x42;
  SceneListFromSlot() = 12;
  SceneListToSlot() = 15;
  page->SendMessage(WMU_PAGE_REFRESH, SCENE_PAGE_GLOBAL_PASTE, 0);
  Group(page, PASTE_GROUP_FADER);
  SetInputChannelSelected(0, 1);
  Click(page, GP_PASTE_ID);
  Answer(page, 1);
  Answer(page, 0);
  std::array<uint8_t, SCENE_IMAGE_SIZE> data{};
  ASSERT_EQ(Files()->ReadDataFile(data.data(), data.size(), SceneFileName(13)), 1);
  EXPECT_EQ(data[2988], 0x42);
  EXPECT_TRUE(page->UndoButton().IsEnabled());
  Click(page, GP_UNDO_ID);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_STREQ(page->Confirmation()->Line1().GetText(), "Will undo GLOBAL PASTE operation.");
  Answer(page, 1);
  ASSERT_NE(page->ResultBox(), nullptr);
  EXPECT_STREQ(page->ResultBox()->Line1().GetText(), "Undoing ... Done.");
  Answer(page, 0);
  ASSERT_EQ(Files()->ReadDataFile(data.data(), data.size(), SceneFileName(13)), 1);
  EXPECT_EQ(data[2988], 0x00);
  EXPECT_FALSE(page->UndoButton().IsEnabled());
}

TEST_F(GlobalPastePageTest, PanelRangeAndProtect) {
  SeedScene(10, "FIRST", 10, 0);
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  CCSceneListPanel& panel = page->ScenePanel();
  char from[5] = {}, to[5] = {};
  panel.GetRangeTexts(from, to);
  EXPECT_STREQ(from, "01.0");
  EXPECT_STREQ(to, "01.0");
  GlobalPasteUndo().lastKind = PASTE_INPUT;
  GlobalPasteUndo().sceneCount = 1;
  ASSERT_TRUE(panel.Protect(0).IsEnabled());
  panel.SendMessage(WMU_CONTROL_CLICKED, GP_SCENE_PANEL_ID + SCENE_PANEL_PROTECT, 1);
  EXPECT_EQ(Attribute(10), kStatusProtected);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
  EXPECT_FALSE(page->UndoButton().IsEnabled());
  // To below From pulls From along.
  panel.SendMessage(WMU_VALUE_CHANGED, GP_SCENE_PANEL_ID + SCENE_PANEL_FROM, 30);
  panel.SendMessage(WMU_VALUE_CHANGED, GP_SCENE_PANEL_ID + SCENE_PANEL_TO, 20);
  EXPECT_EQ(SceneListToSlot(), 30);
  EXPECT_EQ(SceneListFromSlot(), 30);
  // Page down stops with slot 987 in the first row.
  for (int n = 0; n < 100; ++n) panel.SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, 0);
  EXPECT_EQ(SceneListTopSlot(), SCENE_LIST_TOP_MAX);
}

TEST_F(GlobalPastePageTest, TheRangeNumbersStandEitherSideOfTheDash) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  CCSceneListPanel& panel = page->ScenePanel();
  EXPECT_EQ(panel.FromKnob().NameLabel().GetWindowRect(), (ui::Rect{108, 323, 150, 337}));
  EXPECT_EQ(panel.ToKnob().NameLabel().GetWindowRect(), (ui::Rect{169, 323, 211, 337}));
  // The painted "-" between them is not covered: its box shows the panel's background and ink.
  const ui::Bitmap picture = panel.Grab();
  const ui::COLORREF background = picture.GetPixel(100, 330);
  EXPECT_EQ(picture.GetPixel(155, 323), background);
  int ink = 0;
  for (int y = 323; y < 335; ++y)
    for (int x = 155; x < 163; ++x) ink += picture.GetPixel(x, y) != background;
  EXPECT_GT(ink, 0);
}

// The cursor keys on the INPUT layout, each from a focus set beforehand.
TEST_F(GlobalPastePageTest, CursorKeysMoveByThePagesRules) {
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  const int category = GP_CATEGORY_FIRST_ID, group = GP_GROUP_FIRST_ID, destination = GP_DESTINATION_FIRST_ID;
  const int item = GP_CHANNEL_LIST_ID + LIST_ID_ITEM;
  const int protect = GP_SCENE_PANEL_ID + SCENE_PANEL_PROTECT;
  const int hold = GP_HOLD_ID, paste = GP_PASTE_ID, undo = GP_UNDO_ID;
  ExpectFocusMoves(*page, {
      {category + 1, KEY_RIGHT, 0, category + 2},  {category, KEY_LEFT, 0, category},
      {category + 3, KEY_RIGHT, 0, protect},       {category + 1, KEY_DOWN, 0, item + 24},
      {group, KEY_UP, 0, category + 3},            {group, KEY_RIGHT, 0, destination},
      {group, KEY_DOWN, 1, group + 14},            {group + 2, KEY_UP, 1, group},
      {group + 14, KEY_DOWN, 0, group + 14},       {group + 14, KEY_RIGHT, 0, hold},
      {group + 2, KEY_RIGHT, 0, destination},      // the destination row at the same height
      {destination, KEY_UP, 0, group},             {destination + 2, KEY_UP, 0, destination},
      {destination + 10, KEY_DOWN, 0, hold},       {destination + 1, KEY_RIGHT, 0, destination + 24},
      {destination + 25, KEY_RIGHT, 0, paste},     {destination + 24, KEY_LEFT, 0, destination + 1},
      {destination + 1, KEY_LEFT, 0, destination}, {destination, KEY_LEFT, 0, group + 2},
      {hold, KEY_UP, 0, destination + 22},         {hold, KEY_RIGHT, 0, undo},
      {hold, KEY_LEFT, 0, group + 14},             {paste, KEY_UP, 0, protect + 12},
      {paste, KEY_DOWN, 0, undo},                  {paste, KEY_RIGHT, 0, GP_SCENE_PANEL_ID + SCENE_PANEL_FROM},
      {paste, KEY_LEFT, 0, destination + 47},      {undo, KEY_UP, 0, paste},
      {undo, KEY_LEFT, 0, hold},                   {GP_SCENE_PANEL_ID + SCENE_PANEL_FROM, KEY_LEFT, 0, paste},
      {protect, KEY_UP, 0, category + 3},          {protect + 1, KEY_UP, 0, protect},
      {protect + 1, KEY_UP, 1, category + 3},      {item, KEY_UP, 0, category},
      {item + 26, KEY_UP, 0, item + 24},           {item + 26, KEY_RIGHT, 0, item + 27},
  });
  // A channel chosen on the console takes the focus to its button.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 5, 0);
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), item + 5);
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 7, 0);   // not the INPUT list's business
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), item + 5);
}

TEST_F(GlobalPastePageTest, PanelKeysAndWheelScrollTheSceneRows) {
  SceneListTopSlot() = 20;
  SceneListFromSlot() = SceneListToSlot() = 25;
  CFGlobalPaste* page = OpenPaste();
  ASSERT_NE(page, nullptr);
  CCSceneListPanel& panel = page->ScenePanel();
  const int protect = GP_SCENE_PANEL_ID + SCENE_PANEL_PROTECT;
  const int toKnob = GP_SCENE_PANEL_ID + SCENE_PANEL_TO;
  EXPECT_EQ(panel.FocusUp(protect, false), protect);   // the first row scrolls up and keeps the focus
  EXPECT_EQ(SceneListTopSlot(), 19);
  EXPECT_EQ(panel.FocusDown(protect + 3, true), toKnob);
  EXPECT_EQ(panel.FocusRight(toKnob, false), GP_SCENE_PANEL_ID + SCENE_PANEL_SCROLL);
  // The list hands its focus to the PROTECT button of its cursor row.
  panel.SendMessage(WMU_CONTROL_FOCUS, GP_SCENE_PANEL_ID + SCENE_PANEL_LIST, 0);
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), protect + 6);
  page->SendMessage(WMU_JOG, 1, 1);                    // ten rows up: past the first row shown
  EXPECT_EQ(SceneListTopSlot(), 15);
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), protect);
  EXPECT_EQ(panel.ScrollBar().GetPos(), 5);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 0);
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), protect + 1);
  SceneListTopSlot() = SCENE_LIST_TOP_MAX;
  page->SendMessage(WMU_PAGE_REFRESH, SCENE_PAGE_GLOBAL_PASTE, 0);
  EXPECT_EQ(panel.FocusDown(protect + 12, false), toKnob);   // 99.9 in the last row: no further
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(protect + 12));
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 0);
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), protect + 12);
}

}  // namespace
