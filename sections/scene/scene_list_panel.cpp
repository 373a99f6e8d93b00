/*
 * Shows the scenes in a scrolling list with a PROTECT button beside each visible row, and lets the
 * user pick a range of scenes with the list or two knobs. The top, from and to slots are static
 * and shared by all panels; list, scroll bar, buttons and knobs are brought into line with them by
 * ShowRows and SetKnobs. Selections and knob turns go to the list first, and TakeListRange then
 * copies the range it settled on back to the shared slots. Create builds the controls, but titles
 * and button states appear only with Refresh.
 */
#include "sections/scene/scene_list_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/records/library_layout.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/window_messages.h"

namespace {

constexpr int kWidth = 230, kHeight = 344, kTopOverhang = 15;
constexpr int kRowHeight = 17;
constexpr int kScrollMax = SCENE_LIST_TOP_MAX - SCENE_LIST_FIRST_SLOT;   // 977
constexpr int kKnobMax = SCENE_LIST_LAST_SLOT - SCENE_LIST_FIRST_SLOT;   // 989
constexpr int kScrollLength = 240;
constexpr int kNumberTextSize = 8;
constexpr ui::COLORREF kHeaderBack = ui::RGB(132, 132, 132);
constexpr int kKnobType = 0;
constexpr ui::Size kKnobNameSize{42, 14};
constexpr int kCaptionPair = 9;   // the painted captions beside the knobs
constexpr const char* kBlankTitle = "                ";

struct HeaderRow {
  const char* text;
  ui::Rect rect;
};
// OnCreate takes one row for each element of m_aHeader, so the two must have the same length.
constexpr HeaderRow kHeaders[] = {
    {"No.", {2, 16, 36, 36}}, {"SCENE TITLE", {36, 16, 154, 36}}, {"PROTECT", {153, 16, 217, 36}}};

// The last digit goes behind the point: slot 123 gives "12.3" and slot 10 gives "01.0". Slots up
// to 999 fill exactly four characters, the number GetRangeTexts copies.
void NumberText(char* out, int slot) { std::snprintf(out, kNumberTextSize, "%02d.%1d", slot / 10, slot % 10); }

// A slot without a directory record counts as empty.
uint8_t Attribute(int slot) {
  const uint8_t* r = GetListDataHost().SceneDirectoryRecord(slot);
  return r ? r[kSceneDirStatusAt] : kStatusEmpty;
}

}  // namespace

// Holds a slot number, not a list row; subtract SCENE_LIST_FIRST_SLOT to get the row. Being
// static, it outlives the panel, so a new panel opens where the last one was left.
uint16_t& SceneListTopSlot() {
  static uint16_t slot = SCENE_LIST_FIRST_SLOT;
  return slot;
}
uint16_t& SceneListFromSlot() {
  static uint16_t slot = SCENE_LIST_FIRST_SLOT;
  return slot;
}
uint16_t& SceneListToSlot() {
  static uint16_t slot = SCENE_LIST_FIRST_SLOT;
  return slot;
}

CCSceneListPanel::CCSceneListPanel() = default;
CCSceneListPanel::~CCSceneListPanel() { Destroy(); }

CCSceneListPanel* CCSceneListPanel::Create(int x, int y, ui::Window* parent, ui::UINT id) {
  // Stored before the window is created, because OnCreate derives the id of nearly every child
  // from it.
  m_nId = id;
  // y is measured 15 pixels below the window's top edge: y = 100 puts the window at 85.
  ui::Window::Create(parent, ui::Rect::FromSize(x, y - kTopOverhang, kWidth, kHeight), id);
  return this;
}

int CCSceneListPanel::OnCreate() {
  m_Title.Create("DESTINATION SCENE", {56, 1, 176, 13}, this, 0xFFFF)->SetFont(PAIR_FONT1_WHITE);
  m_List.Create({2, 19, 167, 262}, SCENE_LIST_ROWS, this, m_nId + SCENE_PANEL_LIST, false, false, kRowHeight, kRowHeight);
  m_List.AddColumn("", 34, 1);
  m_List.AddColumn("", 118, 0);
  // Every slot gets a row, empty or not, so row and slot always differ by SCENE_LIST_FIRST_SLOT
  // and Refresh only has to replace texts.
  for (int slot = SCENE_LIST_FIRST_SLOT; slot <= SCENE_LIST_LAST_SLOT; ++slot) {
    char number[kNumberTextSize];
    NumberText(number, slot);
    m_List.AddRow(number, kBlankTitle);
  }
  for (size_t h = 0; h < m_aHeader.size(); ++h)
    m_aHeader[h]
        .Create(kHeaders[h].text, kHeaders[h].rect, this, m_nId + SCENE_PANEL_HEADER)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetBackColour(kHeaderBack)
        ->SetFrame(true);
  // The buttons belong to the visible rows, not to scenes: button 1 covers y 54 to 70 and shows
  // whichever scene is second from the top. They stay disabled until ShowRows has read the
  // directory.
  for (int i = 0; i < SCENE_LIST_ROWS; ++i) {
    m_aProtect[size_t(i)].Create("OFF", ui::WS_VISIBLE, {154, 37 + kRowHeight * i, 216, 53 + kRowHeight * i}, this,
                                 m_nId + SCENE_PANEL_PROTECT + ui::UINT(i), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    m_aProtect[size_t(i)].SetEnable(false);
  }
  m_Scroll.Create({217, 17}, this, kScrollLength, true, true, m_nId + SCENE_PANEL_SCROLL);
  m_Scroll.SetRange(0, kScrollMax, false);
  m_Scroll.SetPos(0, false);
  // The list is given the bar so that it can move it; OnKnobValue compares the bar's position
  // before and after to learn whether the list scrolled.
  m_List.SetScrollBar(&m_Scroll);
  // The number boxes are narrower than the knob face's own, so that the dash between them shows.
  const ui::Size face = KnobTypeTable[kKnobType].faceSize;
  const auto knob = [&](CCKnob& k, ui::Point at, ui::Point nameAt, int relative) {
    k.Create({at.x, at.y, at.x + face.cx - 1, at.y + face.cy - 1},
             ui::Rect::FromSize(nameAt.x, nameAt.y, kKnobNameSize.cx, kKnobNameSize.cy), this,
             m_nId + ui::UINT(relative), kKnobMax, kKnobType);
  };
  knob(m_From, {108, 282}, {108, 323}, SCENE_PANEL_FROM);
  knob(m_To, {170, 282}, {169, 323}, SCENE_PANEL_TO);
  m_bFirstRefresh = true;
  return 0;
}

void CCSceneListPanel::OnPaint() {
  ui::PaintDC dc(this);
  m_Text.SetFont(kCaptionPair);
  m_Text.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  const auto text = [&](const char* t, const ui::Rect& r) {
    m_Text.SetText(t);
    m_Text.Draw(dc, r);
  };
  text("From No.", {107, 271, 164, 283});
  text("To No.", {176, 271, 219, 283});
  text("-", {155, 323, 163, 335});
}

// Reads every title from the directory again and then sets list, buttons and knobs from the shared
// slots. Call it after the directory has changed.
void CCSceneListPanel::Refresh() {
  for (int slot = SCENE_LIST_FIRST_SLOT; slot <= SCENE_LIST_LAST_SLOT; ++slot) {
    char title[kTitleSize + 1];
    const uint8_t* r = GetListDataHost().SceneDirectoryRecord(slot);
    if (r && IsStoredStatus(r[kSceneDirStatusAt])) {
      std::memcpy(title, r + kSceneDirTitleAt, kTitleSize);
      // The title is copied at its fixed size, so the end mark is added here.
      title[kTitleSize] = 0;
    } else {
      std::snprintf(title, sizeof title, "%s", kBlankTitle);
    }
    m_List.SetRowText(slot - SCENE_LIST_FIRST_SLOT, nullptr, title);
  }
  const int top = SceneListTopSlot() - SCENE_LIST_FIRST_SLOT;
  // The start's notification reads the range back: both ends are taken before it runs.
  const int from = SceneListFromSlot(), to = SceneListToSlot();
  const bool first = m_bFirstRefresh;
  m_bFirstRefresh = false;
  // The list's range end is the row after the last one, hence the + 1: equal from and to slots
  // give a range of one row.
  m_List.SetRangeEnd(to - SCENE_LIST_FIRST_SLOT + 1, top, false);
  m_List.SetSelection(from - SCENE_LIST_FIRST_SLOT, top, !first, !first);
  m_List.SetRangeEnd(to - SCENE_LIST_FIRST_SLOT + 1, top, false);
  // Setting the start can raise WMU_LIST_SELECT, whose handler overwrites both shared slots
  // through TakeListRange; the saved values are put back here, before the knobs read them.
  SceneListFromSlot() = uint16_t(from);
  SceneListToSlot() = uint16_t(to);
  ShowRows();
  SetKnobs();
}

// Both results are rows counted from 0, and the to row is part of the range.
void CCSceneListPanel::GetRange(uint16_t& from, uint16_t& to) const {
  from = uint16_t(SceneListFromSlot() - SCENE_LIST_FIRST_SLOT);
  to = uint16_t(SceneListToSlot() - SCENE_LIST_FIRST_SLOT);
}

// Each buffer receives four characters and no end mark; ending the string is up to the caller.
void CCSceneListPanel::GetRangeTexts(char* fromText, char* toText) const {
  char text[kNumberTextSize];
  NumberText(text, SceneListFromSlot());
  std::memcpy(fromText, text, 4);
  NumberText(text, SceneListToSlot());
  std::memcpy(toText, text, 4);
}

void CCSceneListPanel::ShowRows() {
  const int top = SceneListTopSlot();
  // Selection and range end are passed back unchanged; the call is made for its second argument,
  // which brings the list to the shared top slot.
  m_List.SetSelection(m_List.GetSelRow(), top - SCENE_LIST_FIRST_SLOT, false, true);
  m_List.SetRangeEnd(m_List.GetRangeEnd(), top - SCENE_LIST_FIRST_SLOT, false);
  const bool online = !GetSkinHost().IsVirtualCmuActive();
  for (int i = 0; i < SCENE_LIST_ROWS; ++i) {
    const uint8_t a = Attribute(top + i);
    CCButton& b = m_aProtect[size_t(i)];
    // The buttons can be used only while the virtual CMU is active, and only for a slot that holds
    // a scene.
    b.SetEnable(!online && IsStoredStatus(a));
    b.SetState(a == kStatusProtected, false);
    b.SetText(a == kStatusProtected ? "ON" : "OFF");
  }
  m_Scroll.SetPos(top - SCENE_LIST_FIRST_SLOT, true);
}

void CCSceneListPanel::SetKnobs() {
  char text[kNumberTextSize];
  NumberText(text, SceneListFromSlot());
  m_From.SetValue(SceneListFromSlot() - SCENE_LIST_FIRST_SLOT)->SetName(text);
  NumberText(text, SceneListToSlot());
  m_To.SetValue(SceneListToSlot() - SCENE_LIST_FIRST_SLOT)->SetName(text);
}

void CCSceneListPanel::OnProtectClick(int row) {
  const int slot = SceneListTopSlot() + row;
  ListDataHost& host = GetListDataHost();
  uint8_t* r = host.SceneDirectoryRecord(slot);
  if (!r) return;
  // Only stored and protected change places; any other status is left alone. The else matters, as
  // a second plain test would turn the new status straight back.
  if (r[kSceneDirStatusAt] == kStatusStored) r[kSceneDirStatusAt] = kStatusProtected;
  else if (r[kSceneDirStatusAt] == kStatusProtected) r[kSceneDirStatusAt] = kStatusStored;
  host.ResetGlobalPasteUndo();
  host.SaveSceneDirectoryEntry(slot);
  if (GetParent()) GetParent()->SendMessage(WMU_SCENE_ENTRY_CHANGED, ui::WPARAM(slot), SCENE_PANEL_PROTECT_CHANGED);
  // The button is set from the record rather than from its own toggled state, so a slot whose
  // status did not change shows OFF again.
  const bool on = r[kSceneDirStatusAt] == kStatusProtected;
  m_aProtect[size_t(row)].SetState(on, false);
  m_aProtect[size_t(row)].SetText(on ? "ON" : "OFF");
}

void CCSceneListPanel::TakeListRange() {
  SceneListFromSlot() = uint16_t(m_List.GetSelRow() + SCENE_LIST_FIRST_SLOT);
  // The range end lies one row past the last, so selection row 4 with range end 7 means three
  // scenes, rows 4 to 6.
  SceneListToSlot() = uint16_t(m_List.GetRangeEnd() + SCENE_LIST_FIRST_SLOT - 1);
}

// Passes the knob's value to the list, which may also move the other end of the range or scroll;
// slots, rows and both knobs are then set from the outcome.
void CCSceneListPanel::OnKnobValue(int relative, int value) {
  const int top = SceneListTopSlot() - SCENE_LIST_FIRST_SLOT;
  const int before = m_Scroll.GetPos();
  if (relative == SCENE_PANEL_FROM) {
    m_List.SetSelection(value, top, true, true);
  } else {
    m_List.SetRangeEnd(value + 1, top, true);
  }
  // The list keeps the range at least one row long, so both ends are read back.
  TakeListRange();
  // The top slot follows the scroll bar only when the list has moved it; otherwise the visible
  // rows need no update.
  if (m_Scroll.GetPos() != before) {
    SceneListTopSlot() = uint16_t(m_Scroll.GetPos() + SCENE_LIST_FIRST_SLOT);
    ShowRows();
  }
  SetKnobs();
}

void CCSceneListPanel::OnVScroll(int code, int position) {
  const int p = SceneListTopSlot() - SCENE_LIST_FIRST_SLOT;
  int next = p;
  switch (code) {
    case ui::SB_LINEUP: next = p - 1; break;
    case ui::SB_LINEDOWN: next = p + 1; break;
    case ui::SB_PAGEUP: next = p - SCENE_LIST_ROWS; break;
    case ui::SB_PAGEDOWN: next = p + SCENE_LIST_ROWS; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = kScrollMax; break;
    // Other codes, such as the end of a scroll, move nothing.
    default: return;
  }
  // Paging near an end overshoots: a page up from position 5 can go below 0 and then stops at the
  // first scene.
  next = std::clamp(next, 0, kScrollMax);
  if (next == p) return;
  SceneListTopSlot() = uint16_t(next + SCENE_LIST_FIRST_SLOT);
  ShowRows();
  SetKnobs();
}

// ---- Keyboard navigation -----------------------------------------------------------------

int CCSceneListPanel::ProtectRow(int id) const {
  const int row = id - static_cast<int>(m_nId) - SCENE_PANEL_PROTECT;
  return row >= 0 && row < SCENE_LIST_ROWS ? row : -1;
}

void CCSceneListPanel::FocusControl(int id) {
  const int relative = id - static_cast<int>(m_nId);
  if (relative == SCENE_PANEL_SCROLL) m_Scroll.SetFocus();
  else if (relative == SCENE_PANEL_FROM) m_From.SetFocus();
  else if (relative == SCENE_PANEL_TO) m_To.SetFocus();
  else if (const int row = ProtectRow(id); row >= 0) m_aProtect[size_t(row)].TakeFocus();
}

// Moves the focus and returns the control's full id. The Focus functions and OnDataWheel hand that
// id on, or -1 when they moved no focus. The skin host's focus id is not set here.
int CCSceneListPanel::Focused(int relative) {
  FocusControl(Id(relative));
  return Id(relative);
}

void CCSceneListPanel::ScrollTopBy(int rows) {
  // Clamped, so callers may ask for more rows than are left. The chosen range stays as it is.
  SceneListTopSlot() = uint16_t(std::clamp(SceneListTopSlot() + rows, SCENE_LIST_FIRST_SLOT, SCENE_LIST_TOP_MAX));
  ShowRows();
}

int CCSceneListPanel::FocusUp(int id, bool shift) {
  const int relative = id - static_cast<int>(m_nId);
  // Both knobs sit below the list, so Up leads to the last visible PROTECT button.
  if (relative == SCENE_PANEL_FROM || relative == SCENE_PANEL_TO) return Focused(SCENE_PANEL_PROTECT + SCENE_LIST_ROWS - 1);
  const int row = ProtectRow(id);
  if (row > 0) return Focused(SCENE_PANEL_PROTECT + row - 1);
  // With Shift, or with the first scene already at the top, the first row leaves the key unused.
  if (row < 0 || shift || SceneListTopSlot() <= SCENE_LIST_FIRST_SLOT) return -1;
  // The first row scrolls the list and keeps the focus.
  ScrollTopBy(-1);
  return Id(SCENE_PANEL_PROTECT);
}

int CCSceneListPanel::FocusDown(int id, bool shift) {
  if (id == Id(SCENE_PANEL_SCROLL)) return Focused(SCENE_PANEL_TO);
  const int row = ProtectRow(id);
  if (row < 0) return -1;
  // Shift skips the remaining rows and goes straight to the To knob.
  if (shift) return Focused(SCENE_PANEL_TO);
  if (row < SCENE_LIST_ROWS - 1) return Focused(SCENE_PANEL_PROTECT + row + 1);
  // The sum is the slot just below the visible rows; if it exists, the list scrolls instead of the
  // focus leaving it.
  if (SceneListTopSlot() + SCENE_LIST_ROWS <= SCENE_LIST_LAST_SLOT) {
    ScrollTopBy(1);
    return -1;
  }
  return Focused(SCENE_PANEL_TO);
}

int CCSceneListPanel::FocusLeft(int id, bool) {
  if (id == Id(SCENE_PANEL_SCROLL)) return Focused(SCENE_PANEL_PROTECT);
  if (id == Id(SCENE_PANEL_TO)) return Focused(SCENE_PANEL_FROM);
  return -1;
}

int CCSceneListPanel::FocusRight(int id, bool) {
  if (ProtectRow(id) >= 0 || id == Id(SCENE_PANEL_TO)) return Focused(SCENE_PANEL_SCROLL);
  if (id == Id(SCENE_PANEL_FROM)) return Focused(SCENE_PANEL_TO);
  return -1;
}

// Moves the focus through the PROTECT buttons by 1 scene, or by 10 with Shift. Only the sign of
// steps counts, and a positive one goes up. The wheel is left unused when no PROTECT button has
// the focus or when the focused scene is the first or last in that direction.
int CCSceneListPanel::OnDataWheel(int steps, bool shift) {
  const int row = ProtectRow(static_cast<int>(GetSkinHost().GetFocusId()));
  if (row < 0) return -1;
  const int slot = SceneListTopSlot() + row;
  const int step = shift ? 10 : 1;
  const bool up = steps > 0;
  if ((up && slot <= SCENE_LIST_FIRST_SLOT) || (!up && slot >= SCENE_LIST_LAST_SLOT)) return -1;
  int target = up ? row - step : row + step;
  if (target < 0) {
    // What doesn't fit in the visible rows becomes scrolling: from row 2 with Shift, the target -8
    // scrolls up by 8 and the focus goes to row 0, ten scenes higher in all.
    ScrollTopBy(target);
    target = 0;
  } else if (target > SCENE_LIST_ROWS - 1) {
    ScrollTopBy(target - (SCENE_LIST_ROWS - 1));
    target = SCENE_LIST_ROWS - 1;
  }
  return Focused(SCENE_PANEL_PROTECT + target);
}

// The list hands its focus to the PROTECT button of its cursor row.
void CCSceneListPanel::OnListFocus() {
  // The selected row may be scrolled out of view; the clamp then picks the nearest visible button.
  const int row = std::clamp(m_List.GetSelRow() - (SceneListTopSlot() - SCENE_LIST_FIRST_SLOT), 0, SCENE_LIST_ROWS - 1);
  // Focused doesn't inform the skin host, so its focus id is set here; OnDataWheel reads it to
  // find the current row.
  GetSkinHost().SetFocusId(ui::UINT(Focused(SCENE_PANEL_PROTECT + row)));
}

ui::LRESULT CCSceneListPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), ui::HIWORD(wParam)); return 0;
    case WMU_LIST_SELECT:
      // The parent hears of the selection before TakeListRange runs, so GetRange can still return
      // the previous range while it handles the message.
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      TakeListRange();
      SetKnobs();
      return 0;
    case WMU_CONTROL_CLICKED: {
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      const int relative = int(wParam) - int(m_nId) - SCENE_PANEL_PROTECT;
      // The offset test picks out the PROTECT buttons; clicks from other children are only passed
      // to the parent.
      if (relative >= 0 && relative < SCENE_LIST_ROWS) OnProtectClick(relative);
      return 0;
    }
    case WMU_VALUE_CHANGED: {
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      const int relative = int(wParam) - int(m_nId);
      if (relative == SCENE_PANEL_FROM || relative == SCENE_PANEL_TO) OnKnobValue(relative, int(lParam));
      return 0;
    }
    case WMU_CONTROL_FOCUS:
      // Only the list passes its focus on; the other controls get the default handling.
      if (wParam != m_nId + SCENE_PANEL_LIST) return ui::Window::WindowProc(msg, wParam, lParam);
      OnListFocus();
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
