/*
 * Builds the NAME page for one side, input or output, restores what that side last showed, and
 * routes window messages to the list, edit, popup and focus methods. Controls report back by id,
 * and the id ranges give both the row and the short or long column. One edit target, channel or
 * sample, decides where a paste or a cancel applies, and one open-popup marker keeps a second
 * popup from opening. What must outlive the page sits in a static state with an entry for each
 * side.
 */
#include "screens/channel/name_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/channel/name_page_layout.h"
#include "screens/channel/name_page_popups.h"
#include "screens/page/function_captions.h"

using namespace namepage;

// Built on first use and held outside the page, so a page that is destroyed and built again finds
// its old position.
NamePageMemoryState& NamePageMemory() {
  static NamePageMemoryState memory;
  return memory;
}

// Assigning a fresh state runs its constructor, which puts the output side back on MIX; clearing
// the fields to zero would leave it on INPUT, a list that side has no button for.
void ResetNamePageMemory() { NamePageMemory() = NamePageMemoryState{}; }

CFName::CFName() {
  // The side is fixed for the page's life: the function it was built for.
  CSystemData* sd = CSystemData::Instance();
  // Only the function number is kept from the setup byte. Without system data the page falls back
  // to the input side.
  const int function = sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : FUNCTION_INPUT_FIRST;
  m_bInputSide = function == FUNCTION_INPUT_FIRST;
  // A kind that exists on this side, until OnPageActivate puts the remembered one in its place.
  m_nKind = m_bInputSide ? NAME_LIST_INPUT : NAME_LIST_MIX;
}

// Called in the destructor's body because the child controls are members and are destructed only
// after it; the window goes while they still exist.
CFName::~CFName() { Destroy(); }

NamePageSideMemory& CFName::Memory() { return NamePageMemory().side[m_bInputSide ? 0 : 1]; }

// An id outside the five named ones is taken for a kind button: 1793 gives index 1, MIX. The
// subtraction is unsigned, so a lower id wraps to a large number, and the clamp turns any stray id
// into the last button instead of reading past the array.
const CCButton& CFName::Button(ui::UINT id) const {
  switch (id) {
    case NAME_LIBRARY_ID: return m_LibraryButton;
    case NAME_ENTER_ID: return m_EnterButton;
    case NAME_TO_SAMPLE_ID: return m_ToSampleButton;
    case NAME_TO_CHANNEL_ID: return m_ToChannelButton;
    case NAME_UNIT_COPY_ID: return m_UnitCopyButton;
    default: return m_aKindButtons[std::min<size_t>(id - NAME_KIND_FIRST_ID, NAME_LIST_KINDS - 1)];
  }
}

// ---- Creation -----------------------------------------------------------------------------

namespace {

void CreateHeader(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent) {
  label.Create(text, rect, parent, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kHeaderBack)
      ->SetFrame(true);
}

// The cell starts empty and gets its text when the lists are refreshed. Its id carries the row,
// which is how clicks and focus moves find it again.
void CreateCell(CCLabel& cell, const ui::Rect& rect, ui::Window* parent, ui::UINT id) {
  cell.Create("", rect, parent, id)
      ->SetFocusable(true, true)
      ->SetFont(PAIR_FONT1_BLACK)
      ->SetBackColour(kCellBack)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetFrame(true);
}

// A cell reaches one pixel past its column edge, as a row reaches one past the next row's top:
// neighbouring cells share their frame line, so the grid is drawn with single lines both ways.
ui::Rect RowRect(int left, int right, int y) { return {left, y, right + 1, y + kRowHeight}; }

}  // namespace

int CFName::OnCreate() {
  m_LibraryButton.CreateFitText(kLibraryText, ui::WS_VISIBLE, kLibraryOrigin, kLibraryChars, this, NAME_LIBRARY_ID,
                                BUTTON_MOMENTARY);

  const ui::Rect& listSelect = m_bInputSide ? kInputListSelectRect : kOutputListSelectRect;
  m_ListSelectPanel.Create("LIST SELECT", {listSelect.left, listSelect.top + 2, listSelect.right, listSelect.bottom + 2},
                           this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
  // Counts only the buttons really made, so they stack without gaps: on the input side INPUT takes
  // slot 0 and DCA slot 1, although DCA is kind 4.
  int slot = 0;
  for (int k = 0; k < NAME_LIST_KINDS; ++k) {
    const bool onSide = m_bInputSide ? (k == NAME_LIST_INPUT || k == NAME_LIST_DCA) : k != NAME_LIST_INPUT;
    if (!onSide) continue;
    const int y = kKindButtonOrigin.y + kKindButtonPitch * slot++;
    // Stored by kind and not by slot, so that m_nKind can index the array directly. The kinds of
    // the other side keep their entry but are not created.
    m_aKindButtons[static_cast<size_t>(k)].Create(
        kKindCaptions[static_cast<size_t>(k)], ui::WS_VISIBLE,
        {kKindButtonOrigin.x, y, kKindButtonOrigin.x + kKindButtonSize.x - 1, y + kKindButtonSize.y - 1},
        &m_ListSelectPanel, KindButtonId(k), BUTTON_RADIO, true, ui::kWhite, ui::kWhite);
  }

  const std::array<ui::Rect, 3> channelColumns = {kChannelLabelX, kShortX, kLongX};
  // Each header reaches one pixel into the first row and the next column, sharing the frame lines
  // in the same way as the cells.
  for (size_t h = 0; h < m_aChannelHeader.size(); ++h) {
    const ui::Rect& x = channelColumns[h];
    CreateHeader(m_aChannelHeader[h], kHeaderTexts[h], {x.left, kChannelHeaderY, x.right + 1, kChannelFirstRowY + 1},
                 this);
  }
  // All 24 rows are created whatever list is shown, since the kind can change later. Row 5 gets
  // the ids 1845 for its short cell and 1877 for its long one.
  for (int r = 0; r < NAME_PAGE_ROWS; ++r) {
    NameChannelRow& row = m_aChannelRows[static_cast<size_t>(r)];
    const int y = kChannelFirstRowY + kRowPitch * r;
    row.label.Create("", RowRect(kChannelLabelX.left, kChannelLabelX.right, y), this, CONTROL_ID_NONE)
        ->SetBackColour(kChannelLabelBack)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
        ->SetFrame(true);
    CreateCell(row.shortCell, RowRect(kShortX.left, kShortX.right, y), this, NAME_SHORT_CELL_ID + static_cast<ui::UINT>(r));
    CreateCell(row.longCell, RowRect(kLongX.left, kLongX.right, y), this, NAME_LONG_CELL_ID + static_cast<ui::UINT>(r));
  }
  m_ChannelScroll.Create(kChannelScrollOrigin, this, kChannelScrollLength, true, false, NAME_CHANNEL_SCROLL_ID);

  m_ToSampleButton.Create(kToSampleText, ui::WS_VISIBLE, kToSampleRect, this, NAME_TO_SAMPLE_ID, BUTTON_MOMENTARY, true,
                          ui::kWhite, ui::kWhite);
  m_ToChannelButton.Create(kToChannelText, ui::WS_VISIBLE, kToChannelRect, this, NAME_TO_CHANNEL_ID, BUTTON_MOMENTARY,
                           true, ui::kWhite, ui::kWhite);

  // Three headers for each of the two sample blocks: h = 4 is the second block (4 / 3 = 1) and its
  // short column (4 % 3 = 1).
  for (size_t h = 0; h < m_aSampleHeader.size(); ++h) {
    const SampleColumns& columns = kSampleColumns[h / 3];
    const ui::Rect x = h % 3 == 0 ? columns.number : h % 3 == 1 ? columns.shortCell : columns.longCell;
    CreateHeader(m_aSampleHeader[h], kHeaderTexts[h % 3],
                 {x.left, kSampleHeaderY, x.right + 1, kSampleFirstRowY + 1}, this);
  }
  for (int r = 0; r < NAME_PAGE_SAMPLE_ROWS; ++r) {
    NameSampleRow& row = m_aSampleRows[static_cast<size_t>(r)];
    const SampleColumns& columns = kSampleColumns[static_cast<size_t>(r / NAME_PAGE_SAMPLE_COLUMN)];
    const int y = kSampleFirstRowY + kRowPitch * (r % NAME_PAGE_SAMPLE_COLUMN);
    row.number.Create("", RowRect(columns.number.left, columns.number.right, y), this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetBackColour(kChannelLabelBack)
        ->SetFrame(true);
    CreateCell(row.shortCell, RowRect(columns.shortCell.left, columns.shortCell.right, y), this,
               NAME_SAMPLE_SHORT_ID + static_cast<ui::UINT>(r));
    CreateCell(row.longCell, RowRect(columns.longCell.left, columns.longCell.right, y), this,
               NAME_SAMPLE_LONG_ID + static_cast<ui::UINT>(r));
  }
  m_SampleScroll.Create(kSampleScrollOrigin, this, kSampleScrollLength, false, false, NAME_SAMPLE_SCROLL_ID);
  // A position is 8 samples while 16 are visible, so the last one is 30: it starts at sample 240
  // and ends at 255. A further position would leave the right block empty.
  m_SampleScroll.SetRange(0, NAME_PAGE_SAMPLE_POSITIONS - 1, false);

  m_EnterButton.Create("ENTER", ui::WS_VISIBLE, kEnterRect, this, NAME_ENTER_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                       ui::kWhite);
  m_NameField.Create(kFieldOrigin, this, 1, NAME_LONG_SIZE, CONTROL_ID_NONE);
  m_Keyboard.Create(kKeyboardOrigin, this, &m_NameField);
  // Holds until OnPageActivate sets the mode that fits the remembered list.
  m_Keyboard.SetMode(NAME_MODE_PLAIN);
  // The output side has no such button, and the focus moves keep to that by stopping below DCA
  // there.
  if (m_bInputSide) {
    m_UnitCopyButton.Create("UNIT NAME\nCOPY", ui::WS_VISIBLE, kUnitCopyRect, this, NAME_UNIT_COPY_ID,
                            BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);
  }
  return 0;
}

void CFName::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // The areas are filled after the background, which would otherwise cover them.
  dc.FillSolidRect(m_bInputSide ? kInputListSelectRect : kOutputListSelectRect, kAreaBack);
  dc.FillSolidRect(kListRect, kAreaBack);
  if (m_bInputSide) dc.FillSolidRect(kUnitCopyAreaRect, kAreaBack);
}

// ---- Handlers -----------------------------------------------------------------------------

void CFName::OnPageActivate() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  CSystemData* sd = CSystemData::Instance();
  // The library can be opened only while system data exists and reports the virtual CMU as active.
  m_LibraryButton.SetEnable(sd && sd->IsVirtualCmuActive());
  host.RegisterPageFocus(&m_LibraryButton, 0);
  NamePageSideMemory& memory = Memory();
  // The kind has to be restored first: the button, the keyboard mode and SetKind below all depend
  // on m_nKind.
  m_nKind = memory.kind;
  m_aKindButtons[static_cast<size_t>(m_nKind)].SetState(1, false);
  SetKeyboardModeForKind();
  SetKind(false);
  // The memory holds a scroll position, the member a sample index: position 3 becomes top sample
  // 24. Both have to describe the same place before the sample list is refreshed.
  m_nSampleTop = NAME_PAGE_SAMPLE_COLUMN * memory.samplePosition;
  m_SampleScroll.SetPos(memory.samplePosition, true);
  RefreshSampleList();
  SelectSampleRow(memory.sampleRow, m_bSampleLong, false);
}

// MIX, MATRIX and STEREO names share the plain mode; only the input channels and the DCAs have one
// of their own.
int CFName::KindMode() const {
  if (m_nKind == NAME_LIST_INPUT) return NAME_MODE_INPUT_CHANNEL;
  if (m_nKind == NAME_LIST_DCA) return NAME_MODE_DCA;
  return NAME_MODE_PLAIN;
}

void CFName::SetKeyboardModeForKind() { m_Keyboard.SetMode(KindMode()); }

void CFName::OnCtrlClick(ui::UINT id, int state) {
  if (id >= NAME_KIND_FIRST_ID && id < NAME_KIND_FIRST_ID + NAME_LIST_KINDS) {
    // Only the button being switched on counts; any other state of the radio button changes
    // nothing.
    if (state != 1) return;
    const int kind = static_cast<int>(id - NAME_KIND_FIRST_ID);
    const int before = m_nKind;
    m_nKind = kind;
    // Done even when the kind stays the same, because editing a sample name may have left the
    // keyboard in plain mode. The list itself is set up again only for a new kind.
    SetKeyboardModeForKind();
    if (kind != before) {
      m_aKindButtons[static_cast<size_t>(kind)].SetState(1, false);
      SetKind(true);
    }
    return;
  }
  switch (id) {
    case NAME_LIBRARY_ID:
      if (m_nOpenPopup != NAME_POPUP_NONE) return;
      m_pLibraryPopup = NamePagePopupSlot::Get().OpenNameLibrary(this);
      // Marked open only when a window came back. After a null the marker stays clear, so the next
      // press can try again.
      if (m_pLibraryPopup) m_nOpenPopup = NAME_POPUP_LIBRARY;
      return;
    case NAME_UNIT_COPY_ID: {
      if (m_nOpenPopup != NAME_POPUP_NONE) return;
      auto popup = std::make_unique<CPMessage>(kConfirmRect, this, "UNIT NAME COPY", MESSAGE_CANCEL_OK,
                                               kConfirmIdleSeconds);
      // Leaving here lets the local pointer delete the popup, and nothing is recorded as open.
      if (!popup->IsCreated()) return;
      popup->SetText("Will copy UNIT NAMEs to CH NAMEs.", "Are you sure?");
      popup->Run();
      // OnPopupResult tells by the marker which popup has ended, so a result can be acted on only
      // once the pointer and the marker are set.
      m_pConfirmPopup = std::move(popup);
      m_nOpenPopup = NAME_POPUP_UNIT_COPY;
      return;
    }
    case NAME_ENTER_ID: CommitEdit(); return;
    case NAME_TO_SAMPLE_ID: TransferName(0); return;
    case NAME_TO_CHANNEL_ID: TransferName(1); return;
    case NAME_KEY_PASTE_ID: {
      int length = 0;
      // The paste is limited to the size of the column being edited. With no edit running the
      // length stays 0 and the paste is dropped.
      if (m_nEditTarget == NAME_EDIT_CHANNEL) length = m_bChannelLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
      if (m_nEditTarget == NAME_EDIT_SAMPLE) length = m_bSampleLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
      if (length == 0) return;
      // Sized for the long name and its terminator, which also covers the short one.
      char scratch[NAME_LONG_SIZE + 1];
      m_NameField.Paste(scratch, length);
      m_Keyboard.UpdateKeys();
      return;
    }
    default: return;
  }
}

// The control id of the cell under edit, as long column and row 3 give 1872 + 3 = 1875. The -1 for
// no edit matches no real cell, so callers can compare without checking first.
int CFName::EditedCellId() const {
  if (m_nEditTarget == NAME_EDIT_CHANNEL)
    return static_cast<int>((m_bChannelLong ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID)) + m_nRow;
  if (m_nEditTarget == NAME_EDIT_SAMPLE)
    return static_cast<int>((m_bSampleLong ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID)) + m_nSampleRow;
  return -1;
}

// Selects the same row and column again with editing off. A sample edit had put the keyboard in
// plain mode, so the mode of the list is restored first.
void CFName::CancelEdit() {
  if (m_nEditTarget == NAME_EDIT_CHANNEL) {
    SelectChannelRow(m_nRow, m_bChannelLong, false);
  } else if (m_nEditTarget == NAME_EDIT_SAMPLE) {
    SetKeyboardModeForKind();
    SelectSampleRow(m_nSampleRow, m_bSampleLong, false);
  }
}

void CFName::OnLabelClick(ui::UINT id) {
  const int n = static_cast<int>(id);
  // A second click on the cell under edit gives the edit up, whereas Enter on it commits (see
  // EnterOn).
  if (n == EditedCellId()) {
    CancelEdit();
    return;
  }
  if (id >= NAME_SHORT_CELL_ID && id < NAME_LONG_CELL_ID + NAME_PAGE_ROWS) {
    // The long ids follow the short ones, so one comparison tells the column: 1875 is long, row 3,
    // and 1843 is short, row 3.
    const bool longName = id >= NAME_LONG_CELL_ID;
    SetKeyboardModeForKind();
    EditChannelName(longName, static_cast<int>(id - (longName ? NAME_LONG_CELL_ID : NAME_SHORT_CELL_ID)));
    return;
  }
  if (id >= NAME_SAMPLE_SHORT_ID && id < NAME_SAMPLE_LONG_ID + NAME_PAGE_SAMPLE_ROWS) {
    const bool longName = id >= NAME_SAMPLE_LONG_ID;
    // Sample names are typed in plain mode whichever list is shown beside them.
    m_Keyboard.SetMode(NAME_MODE_PLAIN);
    EditSampleName(longName, static_cast<int>(id - (longName ? NAME_SAMPLE_LONG_ID : NAME_SAMPLE_SHORT_ID)));
  }
}

void CFName::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  // Any other value leaves the popup and its marker as they are.
  if (wParam != 0) return;
  if (m_nOpenPopup == NAME_POPUP_LIBRARY) {
    m_pLibraryPopup.reset();
  } else if (m_nOpenPopup == NAME_POPUP_UNIT_COPY) {
    // Only a confirmed result copies; cancelling just closes the popup.
    if (result == kConfirmed) CopyUnitNames();
    m_pConfirmPopup.reset();
  }
  // Clearing the marker is what lets the library and copy buttons open a popup again.
  m_nOpenPopup = NAME_POPUP_NONE;
  // The library window has a keyboard of its own, which shares SHIFT LOCK with this one.
  m_Keyboard.ShowShiftLock();
}

void CFName::OnScroll(bool vertical, int code, int position) {
  CCScrollBar& bar = vertical ? m_ChannelScroll : m_SampleScroll;
  // The bar takes the focus even when the request leads to no move.
  FocusControl(vertical ? NAME_CHANNEL_SCROLL_ID : NAME_SAMPLE_SCROLL_ID);
  int min = 0;
  int max = 0;
  bar.GetRange(min, max);
  const std::optional<int> requested =
      ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, bar.GetPos(),
                            vertical ? kChannelPageStep : kSamplePageStep, min, max);
  if (!requested) return;
  const int next = *requested;
  if (vertical) {
    // The two positions differ in unit: here it is the top row of the list, while the sample bar
    // counts steps of 8 samples. The sample range is fixed, so only this bar needs the enabled
    // check.
    if (m_ChannelScroll.IsEnabled()) ScrollChannelList(next);
  } else {
    ScrollSampleList(next);
  }
}

void CFName::OnInputSelect(int channel) {
  // A selection is followed only while the input list is shown; it does not switch the list.
  if (m_bInputSide && m_nKind == NAME_LIST_INPUT && channel >= 0 && channel < INPUT_CHANNELS) ShowListChannel(channel);
}

void CFName::OnOutputSelect(int channel) {
  if (m_bInputSide) return;
  // Output numbers run through all three bus kinds, but each list counts from 0: output 50 is
  // MATRIX row index 2 and output 73 is STEREO index 1. A selection of another kind than the one
  // shown is ignored.
  if (m_nKind == NAME_LIST_MIX && channel >= 0 && channel < OUTPUT_MATRIX_FIRST) ShowListChannel(channel);
  if (m_nKind == NAME_LIST_MATRIX && channel >= OUTPUT_MATRIX_FIRST && channel < OUTPUT_STEREO_FIRST)
    ShowListChannel(channel - OUTPUT_MATRIX_FIRST);
  if (m_nKind == NAME_LIST_STEREO && channel >= OUTPUT_STEREO_FIRST && channel < OUTPUT_CHANNELS)
    ShowListChannel(channel - OUTPUT_STEREO_FIRST);
}

// Typed keys go to the keyboard while a name is edited. Ctrl with a letter gives its control
// code here: the platform sends no characters for those.
bool CFName::PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM) {
  const ui::LPARAM ctrl = m_bCtrlDown ? NAME_KEY_CTRL_HELD : 0;
  if (msg == ui::WM_CHAR) {
    m_Keyboard.SendMessage(WMU_NAME_KEY, wParam, ctrl);
    // The character is claimed only during an edit; otherwise it goes on to the normal handling.
    return m_nEditTarget != NAME_EDIT_NONE;
  }
  // Key presses are passed on even when they were used here, since this branch ends in the false
  // return.
  if (msg == ui::WM_KEYDOWN) {
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = true;
    if (wParam == ui::VK_INSERT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_INSERT, ctrl);
    if (wParam == ui::VK_DELETE) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_DELETE, ctrl);
    if (m_bCtrlDown) {
      if (wParam == 'C') m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_COPY, ctrl);
      // Paste goes through the page's own click handler, because that is where the length allowed
      // for the edited column is worked out.
      if (wParam == 'V' && m_Keyboard.KeyEnabled(NAME_KEY_PASTE_ID)) SendMessage(WMU_CONTROL_CLICKED, NAME_KEY_PASTE_ID, 0);
      if (wParam == ui::VK_LEFT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_CURSOR_LEFT, ctrl);
      if (wParam == ui::VK_RIGHT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_CURSOR_RIGHT, ctrl);
      // Ctrl+A becomes 1 and Ctrl+Z 26. C and V are left out because they were handled above and
      // would act twice.
      if (wParam >= 'A' && wParam <= 'Z' && wParam != 'C' && wParam != 'V')
        m_Keyboard.SendMessage(WMU_NAME_KEY, wParam - 'A' + 1, ctrl);
    }
  } else if (msg == ui::WM_KEYUP && wParam == ui::VK_CONTROL) {
    m_bCtrlDown = false;
  }
  return false;
}

ui::LRESULT CFName::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as done, so OnPaint has to draw all of it.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_LABEL_CLICKED: OnLabelClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_NAME: OnNameChange(a, static_cast<int>(lParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    // The position is the high word read as signed 16 bits, so that a negative one stays negative.
    case ui::WM_VSCROLL: OnScroll(true, ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case ui::WM_HSCROLL: OnScroll(false, ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnInputSelect(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(a); return 0;
    case WMU_KEY: OnKey(a, lParam == 1); return 0;
    // The steps are signed but travel in an unsigned parameter; going through intptr_t brings a
    // turn of -1 back as -1.
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
