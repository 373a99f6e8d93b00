/*
 * Builds a column of label and button rows and lets a press on a button edit that channel's short
 * and long names. Create fixes the row count, WM_CREATE builds the controls from it, and SetRow
 * then ties each row to a channel. Clicks, focus reports and the popup's result all arrive in
 * WindowProc; a confirmed result is written to the system data for the row in m_nCurrentRow. The
 * four cursor-direction functions change no state and only answer the next control id or a code
 * for the owner.
 */
#include "sections/name/channel_column.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/maps/name_layout.h"
#include "data/store/system_data.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kLabelWidth = 61;
constexpr int kButtonRight = 107;
constexpr ui::COLORREF kLabelBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kHighlightBack = ui::RGB(255, 255, 255);
constexpr ui::COLORREF kHighlightText = ui::RGB(0, 0, 0);
constexpr int kInputEditorMode = 4;    // its keyboard offers UNIT NAME ASSIGN
constexpr int kOutputEditorMode = 5;
constexpr int kPopupConfirmed = 1;

int LabelFont(bool isOutput) { return isOutput ? PAIR_FONT1_ORANGE : PAIR_FONT1_LIGHT_CYAN; }

}  // namespace

CCChannelColumn::~CCChannelColumn() { Destroy(); }

bool CCChannelColumn::Create(ui::Window* parent, ui::Point origin, int rows, bool readOnly) {
  // OnCreate and the rectangle both depend on m_nRows, so it is set before the window is created.
  // The clamp keeps it within the 16-entry arrays: 20 rows asked for become 16, a height of 16 *
  // 17 = 272.
  m_nRows = std::clamp(rows, 0, CHANNEL_COLUMN_MAX_ROWS);
  m_bReadOnly = readOnly;
  m_nCurrentRow = -1;
  const ui::Rect rect{origin.x, origin.y, origin.x + CHANNEL_COLUMN_WIDTH,
                      origin.y + m_nRows * CHANNEL_COLUMN_ROW_HEIGHT};
  return ui::Window::Create(parent, rect, CONTROL_ID_NONE, ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCChannelColumn::OnCreate() {
  for (int r = 0; r < m_nRows; ++r) {
    const int y = CHANNEL_COLUMN_ROW_HEIGHT * r;
    m_aNameLabels[static_cast<size_t>(r)]
        .Create("", {0, y, kLabelWidth, y + CHANNEL_COLUMN_ROW_HEIGHT}, this, CONTROL_ID_NONE)
        ->SetBackColour(kLabelBack)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetFrame(true);
    CCButton& button = m_aRowButtons[static_cast<size_t>(r)];
    // The id carries the row as 2704 + r, which is how the handlers find the row again. The button
    // ends one pixel above its label: row 1 has its label at y 17 to 34 and its button at 17 to
    // 33.
    button.Create("", ui::WS_VISIBLE, {kLabelWidth, y, kButtonRight, y + CHANNEL_COLUMN_ROW_HEIGHT - 1}, this,
                  CHANNEL_COLUMN_FIRST_ID + static_cast<ui::UINT>(r), BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);
    button.SetEnable(!m_bReadOnly);
  }
  return 0;
}

// m_bIsOutput is one flag for the whole column, so the latest call decides the highlight font and
// name offsets of every row; all rows must show the same kind of channel. Without system data the
// label goes blank.
void CCChannelColumn::SetRow(int r, bool isOutput, int channel) {
  if (r < 0 || r >= m_nRows) return;
  m_anChannels[static_cast<size_t>(r)] = channel;
  m_bIsOutput = isOutput;
  CSystemData* sd = CSystemData::Instance();
  char name[DISPLAY_NAME_SIZE] = "";
  CCLabel& label = m_aNameLabels[static_cast<size_t>(r)];
  CCButton& button = m_aRowButtons[static_cast<size_t>(r)];
  if (isOutput) {
    if (sd) sd->GetOutputChannelName(channel, name, 0);
    button.SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(channel));
  } else {
    if (sd) sd->GetInputChannelName(channel, name, nullptr, 0);
    button.SetTextSource(TEXTSRC_IN_SHORT_ONLY, static_cast<uint8_t>(channel));
  }
  // Refilling a row also puts back its normal colours, so an earlier highlight is lost.
  label.SetText(name)->SetBackColour(kLabelBack)->SetFont(LabelFont(isOutput));
}

void CCChannelColumn::HighlightRow(int r, bool on) {
  if (r < 0 || r >= m_nRows) return;
  CCLabel& label = m_aNameLabels[static_cast<size_t>(r)];
  if (on) {
    label.SetBackColour(kHighlightBack)->SetTextColour(kHighlightText);
  } else {
    label.SetBackColour(kLabelBack)->SetFont(LabelFont(m_bIsOutput));
  }
}

// ---- Focus --------------------------------------------------------------------------------

bool CCChannelColumn::IsRowId(int id) const {
  return id >= static_cast<int>(CHANNEL_COLUMN_FIRST_ID) && id < static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + m_nRows;
}

// The answer is either an id or a code; ids start at 2704, so they cannot be mistaken for 10, 11,
// 12 or -1. From 2706 the answer is 2705; from 2704, or with shift, it is CHANNEL_COLUMN_LEAVE_UP.
int CCChannelColumn::FocusUp(int id, bool shift) const {
  const int first = static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  if (shift || id == first) return CHANNEL_COLUMN_LEAVE_UP;
  if (id < first) return CHANNEL_COLUMN_STAY;
  return id - 1;
}

int CCChannelColumn::FocusDown(int id, bool shift) const {
  const int last = static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + m_nRows - 1;
  if (shift || id == last) return CHANNEL_COLUMN_LEAVE_DOWN;
  if (id > last) return CHANNEL_COLUMN_STAY;
  return id + 1;
}

int CCChannelColumn::FocusRight(int, bool) const { return CHANNEL_COLUMN_LEAVE_RIGHT; }

int CCChannelColumn::FocusLeft(int, bool) const { return CHANNEL_COLUMN_STAY; }

int CCChannelColumn::ReleaseButton(int id) {
  if (IsRowId(id))
    m_aRowButtons[static_cast<size_t>(id - static_cast<int>(CHANNEL_COLUMN_FIRST_ID))].SetState(0, true);
  return CHANNEL_COLUMN_STAY;
}

void CCChannelColumn::FocusRow(int id) {
  if (!IsRowId(id)) return;
  m_nCurrentRow = id - static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  CCButton& button = m_aRowButtons[static_cast<size_t>(m_nCurrentRow)];
  // OnRowFocus comes here when a button reports focus, so a button that already has it is not told
  // to take it again.
  if (!button.HasFocus()) button.TakeFocus();
}

// ---- The name editor ----------------------------------------------------------------------

int CCChannelColumn::NameOffset(int channel, int longName) const {
  return m_bIsOutput ? OutputNameOffset(channel, longName) : InputNameOffset(channel, longName);
}

void CCChannelColumn::OnRowButton(int id) {
  // A second popup would replace m_pPopup and move m_nCurrentRow while the first edit is still
  // running.
  if (!IsRowId(id) || m_bReadOnly || m_bPopupOpen) return;
  m_nCurrentRow = id - static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  const int channel = m_anChannels[static_cast<size_t>(m_nCurrentRow)];
  CSystemData* sd = CSystemData::Instance();
  char shortName[NAME_SHORT_SIZE + 1] = "";
  char longName[NAME_LONG_SIZE + 1] = "";
  if (sd) {
    sd->GetNameStr(NameOffset(channel, 0), shortName, NAME_SHORT_SIZE);
    sd->GetNameStr(NameOffset(channel, 1), longName, NAME_LONG_SIZE);
  }
  NameEditRequest request;
  request.mode = m_bIsOutput ? kOutputEditorMode : kInputEditorMode;
  request.channel = channel;
  request.kind = m_bIsOutput ? 0 : 1;
  request.shortName = shortName;
  request.longName = longName;
  request.shortLength = NAME_SHORT_SIZE;
  request.longLength = NAME_LONG_SIZE;
  m_pPopup = SectionPopupSlot::Get().OpenNameEditor(this, request);
  m_bPopupOpen = m_pPopup != nullptr;
}

// The written names come back through the Name area: the row's caption follows its text
// source, so a write the console refuses never shows as done.
void CCChannelColumn::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (!m_pPopup) return;
  CSystemData* sd = CSystemData::Instance();
  if (wParam == 0 && result == kPopupConfirmed && sd && m_nCurrentRow >= 0) {
    const int channel = m_anChannels[static_cast<size_t>(m_nCurrentRow)];
    char shortName[NAME_SHORT_SIZE + 1] = "";
    char longName[NAME_LONG_SIZE + 1] = "";
    // The names are read out of the popup itself, so this must come before m_pPopup is reset
    // below.
    SectionPopupSlot::Get().ReadEditedNames(*m_pPopup, shortName, longName);
    const int shortOffset = NameOffset(channel, 0);
    const int longOffset = NameOffset(channel, 1);
    // An offset of 0 counts as no place for that name. The two are checked separately, so one can
    // be written without the other.
    if (shortOffset != 0) sd->SetNameStr(shortOffset, shortName, NAME_SHORT_SIZE);
    if (longOffset != 0) sd->SetNameStr(longOffset, longName, NAME_LONG_SIZE);
  }
  // A cancel passes through here too, so the rows accept presses again whatever the result was.
  m_bPopupOpen = false;
  m_pPopup.reset();
  if (m_nCurrentRow >= 0) m_aRowButtons[static_cast<size_t>(m_nCurrentRow)].TakeFocus();
}

void CCChannelColumn::OnRowFocus(ui::WPARAM wParam, ui::LPARAM lParam) {
  // The parent handles this before FocusRow runs, so a handler that reads CurrentRow() sees the
  // value from before this call.
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, wParam, lParam);
  FocusRow(static_cast<int>(wParam));
}

ui::LRESULT CCChannelColumn::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnRowButton(static_cast<int>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_CONTROL_FOCUS: OnRowFocus(wParam, lParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
