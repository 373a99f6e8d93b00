/*
 * Lets the user choose what to paste over a range of scenes, then runs the paste or its undo. The
 * category decides what is laid out, and clicks write to a shared selection record from which the
 * buttons and the PASTE enable are derived. A paste passes through OpenConfirmation,
 * OnPopupResult, RunConfirmed and ShowResult, and a second OnPopupResult ends it. The MIDI busy
 * mark is held from the first box to the end of the run, the scene locks from the run until the
 * result box closes. Key, wheel and channel messages go to the focus handlers.
 */
#include "screens/scene/global_paste_page.h"

#include <cstdio>
#include <string>

#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "data/records/library_layout.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/selection_sets.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/sync/event_numbers.h"
#include "files/backups/system_data_files.h"
#include "files/global_paste/global_paste_engine.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_selection.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dc.h"
#include "platform/ui/window_messages.h"
#include "screens/scene/scene_memory_edits.h"

namespace {

// Selects which half of the selection record is meant: the groups and sends of INPUT or those of
// OUTPUT.
constexpr int kOutputSide = 0, kInputSide = 1;
constexpr int kTcEventBusy = 7;          // TC Event byte 0 while a paste runs
constexpr int kTcEventKeep = 6;
constexpr uint8_t kTcBusyBits = 0xA0;    // bits 7 and 5
constexpr int kCommonSetupSent = 24;
constexpr int kIdleSeconds = 30;
// Output channels below 48 are the mixes, the INPUT destinations. The OUTPUT destinations start at
// 48, so button 5 stands for channel 53 there.
constexpr int kMatrixFirst = 48;
// These indices carry the captions 17 to 24.
constexpr int kSurroundFirst = 16, kSurroundLast = 23;
constexpr ui::COLORREF kPanelBack = ui::RGB(0x39, 0x39, 0x39);
constexpr ui::COLORREF kRangeBack = ui::RGB(0x73, 0x73, 0x73);
// The group area: the picture behind the groups and destinations for INPUT and OUTPUT.
constexpr ui::Rect kGroupArea{314, 97, 314 + 517, 97 + 427};

constexpr const char* kCategoryCaptions[GP_CATEGORIES] = {"UNIT", "INPUT", "OUTPUT", "DCA,GEQ\nEFFECT"};
constexpr ui::Rect kCategoryRects[GP_CATEGORIES] = {{7, 19, 74, 51}, {91, 19, 158, 51}, {158, 19, 225, 51}, {225, 19, 292, 51}};
// Group captions by group number; an empty OUTPUT caption keeps the button hidden.
constexpr const char* kInputGroups[GP_GROUPS] = {"ALL", "ATT", "EQ", "GATE", "COMP", "DELAY", "FADER", "ON",
                                                 "PAN/BAL", "INSERT", "SEND", "DCA", "MUTE", "LCR", "NAME"};
constexpr const char* kOutputGroups[GP_GROUPS] = {"ALL", "", "EQ", "", "COMP", "DELAY", "FADER", "ON",
                                                  "BAL", "INSERT", "TO MTRX", "DCA", "MUTE", "LCR", "NAME"};

// Rows are 17 high except ALL and NAME, which are 20, and the jumps in `top` leave gaps between
// the blocks. Group 3 gets top 140 + 17 * 2 = 174 and the rectangle {326, 174, 379, 190}.
ui::Rect GroupRect(int n) {
  int top = 0, height = 17;
  if (n == 0) top = 103, height = 20;
  else if (n <= 8) top = 140 + 17 * (n - 1);
  else if (n == 9) top = 285;
  else if (n == 10) top = 311;
  else if (n <= 13) top = 339 + 17 * (n - 11);
  else top = 400, height = 20;
  return {326, top, 326 + 54 - 1, top + height - 1};
}

// Two column pairs 56 apart each hold two blocks of six rows. Index 30 is pair 1, block 0, row 3,
// left side: left 457, top 212, rectangle {457, 212, 479, 229}.
ui::Rect DestinationRect(int i) {
  const int g = i / 24, b = (i % 24) / 12, r = (i % 12) / 2, s = i % 2;
  const int left = 401 + 56 * g + 23 * s, top = 158 + 116 * b + 18 * r;
  return {left, top, left + 23 - 1, top + 18 - 1};
}

CSystemData* Store() { return CSystemData::Instance(); }
bool InputOrOutput(int category) { return category == PASTE_INPUT || category == PASTE_OUTPUT; }
bool Surround() {
  const CSystemData* sd = Store();
  return sd && sd->GetSceneByte(SC_SURROUND_MODE) != 0;
}

}  // namespace

int& GlobalPasteCategory() {
  // Being static, the category outlives the page object, and a page created later opens on the one
  // chosen last. The key handlers read it through the same reference.
  static int category = PASTE_INPUT;
  return category;
}

CFGlobalPaste::CFGlobalPaste() = default;
CFGlobalPaste::~CFGlobalPaste() { Destroy(); }

// Every category except INPUT yields the output side, also UNIT and the last one, which have no
// groups. LayoutCategory therefore tests for a group category before it trusts the side.
int CFGlobalPaste::Side() const { return GlobalPasteCategory() == PASTE_INPUT ? kInputSide : kOutputSide; }

int CFGlobalPaste::OnCreate() {
  // Parents are created before their children: this panel before the category buttons, the scene
  // panel before PASTE and UNDO.
  m_ModePanel.Create("PASTE MODE", {9, 9, 312, 67}, this, 0xFFFF, GROUP_FILL_DEFAULT);
  for (int n = 0; n < GP_CATEGORIES; ++n)
    m_aCategory[size_t(n)].Create(kCategoryCaptions[n], ui::WS_VISIBLE, kCategoryRects[n], &m_ModePanel,
                                  GP_CATEGORY_FIRST_ID + ui::UINT(n), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  m_CurrentScene.Create("CURRENT SCENE", {215, 81, 307, 93}, this, GP_CURRENT_SCENE_ID)->SetFont(PAIR_FONT1_WHITE);
  m_Background = ui::Bitmap::FromResource(GP_BACKGROUND_BITMAP);
  m_ChannelList.Create(6, 96, this, GP_CHANNEL_LIST_ID, CHANNEL_LIST_SOURCE);
  for (int n = 0; n < GP_GROUPS; ++n)
    m_aGroup[size_t(n)].Create(kInputGroups[n], ui::WS_VISIBLE, GroupRect(n), this, GP_GROUP_FIRST_ID + ui::UINT(n),
                               BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  for (int i = 0; i < GP_DESTINATIONS; ++i) {
    char caption[4];
    std::snprintf(caption, sizeof caption, "%2d", i + 1);
    m_aDestination[size_t(i)].Create(caption, ui::WS_VISIBLE, DestinationRect(i), this, GP_DESTINATION_FIRST_ID + ui::UINT(i),
                                     BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  }
  m_Hold.Create("VARI PAN LINK\nHOLD", ui::WS_VISIBLE, {401, 390, 503, 420}, this, GP_HOLD_ID, BUTTON_TOGGLE, true,
                ui::kWhite, ui::kBlack);
  m_ScenePanel.Create(544, 95, this, GP_SCENE_PANEL_ID);
  m_Paste.Create("PASTE \x1D", ui::WS_VISIBLE, {15, 275, 87, 314}, &m_ScenePanel, GP_PASTE_ID, BUTTON_MOMENTARY, true,
                 ui::kWhite, ui::kBlack);
  m_Undo.Create("UNDO", ui::WS_VISIBLE, {32, 314, 70, 335}, &m_ScenePanel, GP_UNDO_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                ui::kBlack);
  // The channel copy panel may have used the record last: take back this page's choices.
  if (CopySelectionOwner() != 0) {
    // The order matters: the record still holds the other panel's choices, and loading first would
    // overwrite them before they were stored. Setting the owner to 0 marks the record as this
    // page's.
    SaveCopySelection(COPY_SET_CH_COPY);
    LoadCopySelection(COPY_SET_GLOBAL_PASTE);
    CopySelectionOwner() = 0;
  }
  return 0;
}

void CFGlobalPaste::OnPaint() {
  ui::PaintDC dc(this);
  const int category = GlobalPasteCategory();
  // Without the group area's picture the area stays as plain as the page, with nothing left of
  // the category shown before.
  if (!InputOrOutput(category)) dc.FillSolidRect(kGroupArea, ui::kBlack);
  dc.FillSolidRect({9, 9, 312, 67}, kPanelBack);
  dc.FillSolidRect({8, 97, 311, 427}, kPanelBack);
  // Black and white lines drawn side by side form the two dividing grooves; single white lines
  // flank the captions.
  const auto line = [&](ui::COLORREF colour, int x0, int y0, int x1, int y1) {
    dc.SelectPen(ui::Pen::Solid(colour, 1));
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  line(ui::kBlack, 8, 72, 775, 72);
  line(ui::kWhite, 8, 73, 775, 73);
  line(ui::kBlack, 531, 72, 531, 432);
  line(ui::kWhite, 532, 72, 532, 432);
  // Drawn after the plain fills and before the captions, which lie on top of the picture. If the
  // bitmap did not load, the area is left without it.
  if (InputOrOutput(category) && !m_Background.IsNull()) dc.DrawBitmap(m_Background, kGroupArea.left, kGroupArea.top);
  dc.FillSolidRect({546, 97, 776, 426}, kRangeBack);
  dc.FillSolidRect({646, 348, 764, 423}, kPanelBack);
  const auto caption = [&](const char* text, const ui::Rect& r) {
    m_Caption.SetText(text);
    m_Caption.Draw(dc, r);
  };
  if (category == PASTE_INPUT) {
    caption("MIX", {442, 139, 464, 151});
    line(ui::kWhite, 401, 145, 438, 145);
    line(ui::kWhite, 468, 145, 505, 145);
  } else if (category == PASTE_OUTPUT) {
    caption("MATRIX", {404, 140, 447, 152});
    line(ui::kWhite, 398, 145, 402, 145);
    line(ui::kWhite, 449, 145, 453, 145);
  }
}

void CFGlobalPaste::OnPageRefresh() {
  // The list is reset before FullRefresh gives it its kind and the rest of the page is laid out to
  // match.
  m_ChannelList.Reset();
  FullRefresh();
  EnableUndo();
  m_ScenePanel.Refresh();
  GetSkinHost().RegisterPageFocus(&m_aCategory[0], 0);
}

void CFGlobalPaste::FullRefresh() {
  const int category = GlobalPasteCategory();
  for (int n = 0; n < GP_CATEGORIES; ++n) m_aCategory[size_t(n)].SetState(n == category, false);
  // The buttons shown and hidden meanwhile would pull the focus about.
  GetSkinHost().DisableFocusRestore();
  // The list must have its new kind before the focus restore is switched on again, as this call
  // and LayoutCategory both change which controls are visible.
  m_ChannelList.SetListKind(category);
  LayoutCategory();
  GetSkinHost().EnableFocusRestore();
  EnablePaste();
  InvalidateControlArea(this);
  // The page paints the category's own background and captions: none of the last one stays.
  Invalidate(true);
}

void CFGlobalPaste::LayoutCategory() {
  const int category = GlobalPasteCategory();
  const bool groups = InputOrOutput(category);
  const bool input = category == PASTE_INPUT;
  const int side = Side();
  // The record is put in order first, here for output pairs and below for the surround mixes,
  // because the button states further down are read from it.
  if (groups) NormalizeOutputPairSelection();
  if (input && Surround())
    for (int m = kSurroundFirst; m <= kSurroundLast; ++m) SetCopySendSelected(kInputSide, m, 0);
  // Destinations can be clicked only while SEND is among the chosen groups, though their states
  // are shown either way.
  const bool sendChosen = groups && IsCopyGroupSelected(side, PASTE_GROUP_SEND);
  for (int n = 0; n < GP_GROUPS; ++n) {
    const char* caption = input ? kInputGroups[n] : kOutputGroups[n];
    CCButton& b = m_aGroup[size_t(n)];
    b.SetText(caption);
    b.SetState(groups && IsCopyGroupSelected(side, n), false);
    b.Show(groups && caption[0] != 0);
  }
  for (int i = 0; i < GP_DESTINATIONS; ++i) {
    CCButton& b = m_aDestination[size_t(i)];
    // INPUT shows all destinations, OUTPUT the first 24. The rest are hidden and their states left
    // alone.
    const bool shown = input || (category == PASTE_OUTPUT && i < 24);
    b.Show(shown);
    if (!shown) continue;
    b.SetState(IsCopySendSelected(side, input ? i : kMatrixFirst + i), false);
    b.SetEnable(sendChosen);
  }
  m_Hold.Show(input);
  if (input) {
    m_Hold.SetState(IsCopyGroupSelected(kInputSide, PASTE_GROUP_HOLD), false);
    EnableHold();
  }
}

// Without a store the answer is no, so PASTE and UNDO stay disabled until there is data to work
// on. Both mask bits of the TC Event byte must be clear.
bool CFGlobalPaste::Idle() const {
  const CSystemData* sd = Store();
  return sd && sd->IsVirtualCmuActive() && (sd->GetTcEventByte(0) & kTcBusyBits) == 0;
}

bool CFGlobalPaste::PasteAllowed() const {
  const CSystemData* sd = Store();
  if (!Idle()) return false;
  // The preview byte has one bit for each engine; with engine 1 selected, bit 1 blocks the paste.
  if ((sd->GetConsoleSetupByte(CS_PREVIEW, 0) >> sd->GetSelectedEngine()) & 1) return false;
  switch (GlobalPasteCategory()) {
    case PASTE_UNIT: return HasPortSelection();
    case PASTE_INPUT: {
      const uint32_t mask = PasteInputGroups();
      // 0x7FFF keeps bits 0 to 14, one for each captioned group, so a bit above them cannot enable
      // PASTE by itself.
      if (!IsInputChannelSelected(-1) || (mask & 0x7FFF) == 0) return false;
      // SEND among the groups also requires a chosen destination. Without SEND the destinations
      // play no part.
      return !((mask >> PASTE_GROUP_SEND) & 1) || IsCopySendSelected(kInputSide, -1);
    }
    case PASTE_OUTPUT: {
      const uint32_t mask = PasteOutputGroups();
      if (!IsOutputChannelSelected(-1) || mask == 0) return false;
      return !((mask >> PASTE_GROUP_SEND) & 1) || IsCopySendSelected(kOutputSide, -1);
    }
    default: return HasMiscSelection();
  }
}

void CFGlobalPaste::EnablePaste() { m_Paste.SetEnable(PasteAllowed()); }
void CFGlobalPaste::EnableUndo() { m_Undo.SetEnable(Idle() && IsGlobalPasteUndoAvailable()); }
void CFGlobalPaste::EnableHold() {
  // HOLD can be switched only while PAN or SEND is chosen itself; ALL does not enable it, since
  // choosing ALL clears both.
  m_Hold.SetEnable(IsCopyGroupSelected(kInputSide, PASTE_GROUP_PAN) || IsCopyGroupSelected(kInputSide, PASTE_GROUP_SEND));
}

void CFGlobalPaste::OnClicked(ui::UINT id) {
  if (id >= GP_CATEGORY_FIRST_ID && id < GP_CATEGORY_FIRST_ID + GP_CATEGORIES) {
    const int category = int(id - GP_CATEGORY_FIRST_ID);
    if (category == GlobalPasteCategory()) {
      // The click has toggled the button of the category already shown, so it is lit again and
      // nothing is laid out anew.
      m_aCategory[size_t(category)].SetState(1, false);
      return;
    }
    GlobalPasteCategory() = category;
    FullRefresh();
    return;
  }
  if (id >= GP_GROUP_FIRST_ID && id < GP_GROUP_FIRST_ID + GP_GROUPS) return OnGroupClick(int(id - GP_GROUP_FIRST_ID));
  if (id >= GP_DESTINATION_FIRST_ID && id < GP_DESTINATION_FIRST_ID + GP_DESTINATIONS) {
    ToggleDestination(int(id - GP_DESTINATION_FIRST_ID));
    return EnablePaste();
  }
  if (id == GP_HOLD_ID) {
    const int on = !IsCopyGroupSelected(kInputSide, PASTE_GROUP_HOLD);
    SetCopyGroupSelected(kInputSide, PASTE_GROUP_HOLD, on);
    m_Hold.SetState(on, false);
    return;
  }
  if (id == GP_PASTE_ID) return OpenConfirmation(0);
  if (id == GP_UNDO_ID) return OpenConfirmation(1);
  // By the time a click from the list arrives here, only the PASTE enable is left to work out
  // again.
  if (id >= GP_CHANNEL_LIST_ID && id < GP_SCENE_PANEL_ID) EnablePaste();
}

// Keeps ALL and the single groups up to LCR exclusive of each other, while NAME stands apart and
// can go with either. The record is changed first and the buttons are then set from it, since one
// click can change many groups.
void CFGlobalPaste::OnGroupClick(int n) {
  const int side = Side();
  const auto show = [&](int g) { m_aGroup[size_t(g)].SetState(IsCopyGroupSelected(side, g), false); };
  const auto enableDestinations = [&](bool on) {
    for (CCButton& b : m_aDestination) b.SetEnable(on);
  };
  if (n == PASTE_GROUP_NAME) {
    SetCopyGroupSelected(side, n, !IsCopyGroupSelected(side, n));
    show(n);
    return EnablePaste();
  }
  if (n == PASTE_GROUP_ALL) {
    if (IsCopyGroupSelected(side, PASTE_GROUP_ALL)) {
      SetCopyGroupSelected(side, PASTE_GROUP_ALL, 0);
    } else {
      SetCopyGroupSelected(side, PASTE_GROUP_ALL, 1);
      // Choosing ALL clears the single groups, SEND with them, so the destinations are disabled
      // too. The loop stops at LCR and leaves NAME as it is.
      for (int g = 1; g <= PASTE_GROUP_LCR; ++g) SetCopyGroupSelected(side, g, 0);
      enableDestinations(false);
    }
  } else {
    // Must run before the record changes: the new state is worked out as the opposite of the old
    // one. It also holds when ALL was on, because SEND is off then and the click turns it on.
    if (n == PASTE_GROUP_SEND) enableDestinations(!IsCopyGroupSelected(side, PASTE_GROUP_SEND));
    if (IsCopyGroupSelected(side, PASTE_GROUP_ALL)) {
      // Leaving ALL keeps only the clicked group: a click on EQ (2) sets group 2 and clears the
      // others from 0 to LCR, ALL included.
      for (int g = 0; g <= PASTE_GROUP_LCR; ++g) SetCopyGroupSelected(side, g, g == n);
    } else {
      SetCopyGroupSelected(side, n, !IsCopyGroupSelected(side, n));
    }
  }
  for (int g = 0; g <= PASTE_GROUP_LCR; ++g) show(g);
  if (GlobalPasteCategory() == PASTE_INPUT) EnableHold();
  EnablePaste();
}

void CFGlobalPaste::ToggleDestination(int i) {
  const bool input = GlobalPasteCategory() == PASTE_INPUT;
  const int side = Side();
  const int d = input ? i : kMatrixFirst + i;
  // Taken once from the clicked destination and applied to its partners, so they end up equal to
  // it even if they differed before.
  const int on = !IsCopySendSelected(side, d);
  const auto set = [&](int k) {
    SetCopySendSelected(side, input ? k : kMatrixFirst + k, on);
    m_aDestination[size_t(k)].SetState(on, false);
  };
  set(i);
  if (input && Surround() && i >= kSurroundFirst && i <= kSurroundLast)
    for (int k = kSurroundFirst; k <= kSurroundLast; ++k) set(k);
  // The partner is the other member of the even and odd couple: 4 brings 5 along, and 5 brings 4.
  // Pairing is asked by output channel, hence `d` and not the button index.
  if (IsOutputChannelPaired(d)) set(i % 2 ? i - 1 : i + 1);
}

// Clears the surround mixes whichever category is shown, as the record serves INPUT later too. The
// buttons are touched only while they stand for mixes.
void CFGlobalPaste::ApplySurroundRule() {
  for (int m = kSurroundFirst; m <= kSurroundLast; ++m) {
    SetCopySendSelected(kInputSide, m, 0);
    if (GlobalPasteCategory() == PASTE_INPUT) m_aDestination[size_t(m)].SetState(0, false);
  }
  EnablePaste();
}

void CFGlobalPaste::OnPairingChanged(bool output, int c) {
  const int category = GlobalPasteCategory();
  if (!output) {
    // When INPUT is shown and the normalizing call returns false, the list is given its kind again
    // here.
    if (!NormalizeInputChannelPairs() && category == PASTE_INPUT) m_ChannelList.SetListKind(category);
    return EnablePaste();
  }
  if (!NormalizeOutputChannelPairs() && category == PASTE_OUTPUT) m_ChannelList.SetListKind(category);
  // A pair formed among the destinations loses a one-sided choice; where the destinations
  // are shown the toggle then chooses both sides of the new pair.
  const bool mix = c < kMatrixFirst;
  const int side = mix ? kInputSide : kOutputSide;
  // Clearing the lowest bit gives the even member of the pair: for both 50 and 51 this is 50,
  // which is OUTPUT button 2.
  const int even = c & ~1;
  if (IsCopySendSelected(side, even) != IsCopySendSelected(side, even + 1)) {
    const bool shown = mix ? category == PASTE_INPUT : category == PASTE_OUTPUT;
    const int button = mix ? even : even - kMatrixFirst;
    if (shown) {
      // The unchosen side is the one toggled, because ToggleDestination switches on what was off
      // and carries the partner along. Toggling the chosen side would switch both off.
      if (!IsCopySendSelected(side, even)) ToggleDestination(button);
      else ToggleDestination(button + 1);
    } else {
      // With the destinations out of sight, a one-sided choice is dropped on both sides.
      SetCopySendSelected(side, even, 0);
      SetCopySendSelected(side, even + 1, 0);
    }
  }
  EnablePaste();
}

void CFGlobalPaste::OpenConfirmation(int mode) {
  // One box at a time: a second request while either is open is ignored, so the mode and the marks
  // of the first stay valid.
  if (m_pConfirm || m_pResult) return;
  m_nMode = mode;
  std::string line1, line2 = "Are you sure?";
  int width = 400;
  if (mode == 0) {
    char from[5] = {}, to[5] = {};
    m_ScenePanel.GetRangeTexts(from, to);
    line1 = std::string("Will paste selected parameters to [") + from + "]-[" + to + "].";
    line2 += "    [Max =  1 min.]";
    width = 450;
  } else {
    line1 = "Will undo GLOBAL PASTE operation.";
  }
  // Marked before the box opens and held until the run ends or the user declines. If the box
  // cannot be created, it is taken back at once, as no answer would come to do it.
  if (CDataFiles* files = CurrentDataFiles()) files->SetMidiBusy(1);
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, 150}, this, "GLOBAL PASTE", MESSAGE_CANCEL_OK, kIdleSeconds);
  if (!popup->IsCreated()) {
    if (CDataFiles* files = CurrentDataFiles()) files->SetMidiBusy(0);
    return;
  }
  popup->SetText(line1.c_str(), line2.c_str());
  popup->Run();
  // OnPopupResult tells a confirmation from a result by which of the two pointers is set, so the
  // box is kept here until it is answered.
  m_pConfirm = std::move(popup);
}

void CFGlobalPaste::RunConfirmed() {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return;
  uint16_t first = 0, last = 0;
  m_ScenePanel.GetRange(first, last);
  sd->SendEventByte(EVT_SCENE_MEMORY_BUSY, 1);
  // The byte is read before the busy value is written, so that ShowResult can put it back
  // afterwards.
  const int kept = sd->GetTcEventByte(0);
  if (kept != kTcEventBusy) sd->SetTcEventByte(0, kTcEventBusy);
  // Both flags stay up through the result box. OnPopupResult clears them when it closes, or
  // ShowResult if it cannot open.
  sd->m_bPopupOpen = 1;
  sd->m_bSceneBusy = 1;
  // Created at the first run and then kept, so an undo uses the same engine as the paste before
  // it.
  if (!m_pEngine) m_pEngine = std::make_unique<CGlobalPaste>(*files, sd->m_PasteLog, &sd->m_csImages);
  int code = 0;
  {
    // The inner block limits the wait cursor to the engine's work; it is gone before the result
    // box appears.
    const ui::WaitCursor wait;
    code = m_nMode == 0 ? m_pEngine->GlobalPaste(GlobalPasteCategory(), first + SCENE_LIST_FIRST_SLOT, last + SCENE_LIST_FIRST_SLOT)
                        : m_pEngine->UndoGlobalPaste();
  }
  ShowResult(code, kept);
}

void CFGlobalPaste::ShowResult(int code, int keptTcEvent) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  files->ClearSceneUndo();
  ClearSceneChangedRange();
  sd->SetCommonSetupStr(0, sd->m_abyCommonSetup, kCommonSetupSent);
  // The busy value sent before the paste may not have come back yet; while the image still
  // shows the kept value, the byte is the busy value all the same.
  const int image = sd->GetTcEventByte(0);
  // Example: the kept value is 0, 7 was sent, and the image still reads 0. Comparing 0 with 0
  // would skip the restore, and the 7 arriving later would stay. Treating the byte as 7 makes the
  // next line write the 0. A kept value of 6 is not written back.
  const int current = keptTcEvent != kTcEventBusy && image == keptTcEvent ? kTcEventBusy : image;
  if (keptTcEvent != kTcEventKeep && current != keptTcEvent) sd->SetTcEventByte(0, keptTcEvent);
  // MIDI is released as soon as the work is done, while the scene flags wait for the result box.
  files->SetMidiBusy(0);
  std::string text;
  const int icon = GlobalPasteCategory() == PASTE_UNIT ? UnitRecallResultText(code, text) : RecallResultText(code, text);
  const int style = icon == RESULT_ICON_ERROR ? MESSAGE_ERROR_OK : MESSAGE_WARNING_OK;
  // Errors and results with flags set get the wide box, the rest the narrow one.
  const int width = style == MESSAGE_ERROR_OK || PasteResultFlags() != 0 ? 400 : 300;
  EnableUndo();
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, 150}, this, "GLOBAL PASTE", style, kIdleSeconds);
  if (!popup->IsCreated()) {
    // No box can open: nothing would ever end the locks, so they end now.
    sd->m_bSceneBusy = 0;
    sd->m_bPopupOpen = 0;
    sd->DialogFlag = DLG_NONE;
    return;
  }
  popup->SetText(m_nMode == 0 ? "Pasting ... Done." : "Undoing ... Done.", text.c_str());
  popup->Run();
  m_pResult = std::move(popup);
}

void CFGlobalPaste::OnPopupResult(int result) {
  if (m_pConfirm) {
    // The confirmation goes first, because OpenPopup prefers it to the result box that
    // RunConfirmed may open.
    m_pConfirm.reset();
    if (result == 1) RunConfirmed();
    else if (CDataFiles* files = CurrentDataFiles()) files->SetMidiBusy(0);
    // Returning here matters: m_pResult may have been set just above, and falling through would
    // close the new box with the answer meant for the old one.
    return;
  }
  if (m_pResult) {
    m_pResult.reset();
    if (CSystemData* sd = Store()) {
      sd->m_bSceneBusy = 0;
      sd->m_bPopupOpen = 0;
      sd->DialogFlag = DLG_NONE;
    }
    // The run may have changed whether an undo exists, so both buttons are worked out again once
    // the locks are off.
    EnableUndo();
    EnablePaste();
  }
}

ui::LRESULT CFGlobalPaste::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    // Reports the background as erased, which leaves the painting to OnPaint.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(int(lParam));
      return 0;
    case WMU_AREA_SCENE:
      // Only switching surround on changes the selection. Switching it off leaves the mixes as
      // they are, to be chosen again by hand.
      if (int(wParam) == SC_SURROUND_MODE && Surround()) ApplySurroundRule();
      return 0;
    case WMU_AREA_SCENE_BIT:
    case WMU_AREA_PATCH: return m_ChannelList.SendMessage(msg, wParam, lParam);
    case WMU_AREA_CONSOLE_SETUP_A_BIT: {
      const CSystemData* sd = Store();
      const auto* info = reinterpret_cast<const BitChangeInfo*>(lParam);
      // Of the preview byte only the selected engine's bit counts, the same one PasteAllowed
      // tests.
      if (sd && int(wParam) == CS_PREVIEW && ChangeNamesBit(info, sd->GetSelectedEngine())) EnablePaste();
      return 0;
    }
    case WMU_AREA_TC_EVENT:
      if (wParam == 0) {
        EnablePaste();
        EnableUndo();
      }
      return 0;
    case WMU_AREA_TC_EVENT_BIT: {
      const auto* info = reinterpret_cast<const BitChangeInfo*>(lParam);
      // Bits 7 and 5 are those Idle() tests; changes of other bits cannot alter the two enables.
      if (wParam == 0 && (ChangeNamesBit(info, 7) || ChangeNamesBit(info, 5))) {
        EnablePaste();
        EnableUndo();
      }
      return 0;
    }
    case WMU_PAIRING_CHANGED: OnPairingChanged(wParam != 0, int(lParam)); return 0;
    case WMU_KEY: OnKey(int(wParam), lParam == 1); return 0;
    // The step count is signed but travels in an unsigned parameter; the cast through intptr_t
    // brings a negative count back.
    case WMU_JOG: OnJog(int(intptr_t(wParam)), lParam == 1); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelectedChannel(false, int(wParam)); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectedChannel(true, int(wParam)); return 0;
    case WMU_SCENE_ENTRY_CHANGED: {
      CSystemData* sd = Store();
      const int slot = int(wParam);
      if (sd && slot == sd->GetConsoleSetupWord(CS_CURRENT_SCENE, 0)) {
        // When the changed entry is the current scene's, its status byte is copied from the
        // directory record into the scene data, so the two agree. Without a record the byte stays
        // as it was.
        if (const uint8_t* r = GetListDataHost().SceneDirectoryRecord(slot)) sd->SetSceneByte(SC_STATUS, r[kSceneDirStatusAt]);
      }
      // The top bar shows the current scene's PROTECT flag.
      if (sd) sd->RequestView({ViewOp::RefreshTopBar});
      InvalidateControlArea(this);
      EnableUndo();
      return 0;
    }
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
