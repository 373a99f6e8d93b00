/*
 * Builds a page for naming units, ports and samples, and turns its window messages into
 * selections, edits and redraws. WindowProc passes clicks, scrolling, popup results and data
 * changes to the handlers, which call the list methods for the actual work. A click on a name
 * loads it into the shared editor, and ENTER writes it back to the place held in m_nEditTarget.
 * The shown slot, rows and scroll positions live in UnitNameMemory, outside the page object, so a
 * new page object finds them again. The controls must be created before a refresh fills them.
 */
#include "screens/routing/system/unit_name_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_draw.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/page_tab.h"
#include "screens/page/system_popups.h"
#include "screens/routing/system/system_connection_page.h"
#include "screens/routing/system/system_group.h"
#include "screens/routing/system/unit_name_layout.h"

using namespace unitname;

// The state is created on the first call and shared by every caller. It comes back by reference,
// so code that wants to change it must not take a copy.
UnitNameMemoryState& UnitNameMemory() {
  static UnitNameMemoryState memory;
  return memory;
}

// Only the stored values change here. Controls that already exist keep their texts and looks until
// the page is refreshed.
void ResetUnitNameMemory() { UnitNameMemory() = UnitNameMemoryState{}; }

// The strip may be null; GoToUnitPage then does nothing.
CFUnitName::CFUnitName(CCPageTab* strip) : m_pStrip(strip) {}

// The window is destroyed while the member controls still exist and calls to WindowProc still
// reach this class.
CFUnitName::~CFUnitName() { Destroy(); }

const CCButton& CFUnitName::Button(ui::UINT id) const {
  switch (id) {
    case UNIT_NAME_LIBRARY_ID: return m_LibraryButton;
    case UNIT_NAME_AUTO_ID: return m_AutoButton;
    case UNIT_NAME_TO_SAMPLE_ID: return m_ToSample;
    case UNIT_NAME_FROM_SAMPLE_ID: return m_FromSample;
    case UNIT_NAME_ENTER_ID: return m_EnterButton;
    // Ids not listed above are taken as unit buttons. The subtraction is unsigned, so an id below
    // the first one wraps to a large number and, like one that is too high, ends at the last unit
    // button.
    default: return m_aUnitButtons[std::min<size_t>(id - UNIT_NAME_UNIT_FIRST_ID, UNIT_SLOTS - 1)];
  }
}

// ---- Creation -----------------------------------------------------------------------------

namespace {

void CreateCaption(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent, int align) {
  label.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetAlign(align, TEXT_ALIGN_CENTRE);
}

void CreateHeader(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent) {
  label.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(kHeaderBack)->SetFrame(true);
}

void CreateInfoCell(CCLabel& label, const ui::Rect& rect, ui::Window* parent, ui::COLORREF back) {
  label.Create("", rect, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(back)->SetFrame(true);
}

// Unit and sample cells are focusable from the start. Port cells begin unfocusable, and
// DrawCardList switches them on when a row has a card entry.
void CreateNameCell(CCLabel& cell, const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool focusable) {
  cell.Create("", rect, parent, id)
      ->SetFocusable(focusable, focusable)
      ->SetFont(PAIR_FONT1_BLACK)
      ->SetBackColour(kCellBack)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetFrame(true);
}

// Column edges are inclusive and label rectangles are not, hence the added 1. The SLOT column at y
// 129 gives {134, 129, 170, 144}. The next column starts at 169 and the next row at 143, so
// neighbouring frames share one line.
ui::Rect RowRect(Columns x, int y) { return {x.left, y, x.right + 1, y + kRowHeight}; }

// Button 2 of the input column becomes {23, 104, 64, 122}. The bottom is inclusive, so the next
// button starts on the same line.
ui::Rect ButtonRect(ui::Point origin, int n) {
  const int y = origin.y + kUnitButtonPitch * n;
  return {origin.x, y, origin.x + kUnitButtonWidth, y + kUnitButtonPitch};
}

}  // namespace

// Creates the controls with fixed positions and ids but leaves the names empty; OnPageRefresh
// fills them. Ids in a group are consecutive, because the click handlers get the row or slot back
// by subtracting the group's first id.
int CFUnitName::OnCreate() {
  m_LibraryButton.CreateFitText(kLibraryText, ui::WS_VISIBLE, kLibraryOrigin, kLibraryChars, this, UNIT_NAME_LIBRARY_ID,
                                BUTTON_MOMENTARY);
  CreateCaption(m_UnitSelectCaption, "UNIT SELECT", kUnitSelectCaption, this, TEXT_ALIGN_CENTRE);
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    // Output slots are counted from 0 again for their own column, so the first output button
    // stands level with IN 1.
    const ui::Rect rect = s < INPUT_UNIT_SLOTS ? ButtonRect(kInputButtonOrigin, s)
                                               : ButtonRect(kOutputButtonOrigin, s - INPUT_UNIT_SLOTS);
    m_aUnitButtons[static_cast<size_t>(s)].Create(kUnitCaptions[static_cast<size_t>(s)], ui::WS_VISIBLE, rect, this,
                                                  UNIT_NAME_UNIT_FIRST_ID + static_cast<ui::UINT>(s), BUTTON_TOGGLE,
                                                  true, ui::kWhite, ui::kWhite);
  }
  m_AutoButton.Create("AUTO\nNUMBERING", ui::WS_VISIBLE, kAutoRect, this, UNIT_NAME_AUTO_ID, BUTTON_MOMENTARY, true,
                      ui::kWhite, ui::kWhite);
  CreateCaption(m_UnitTypeCaption, "UNIT TYPE", kUnitTypeCaption, this, TEXT_ALIGN_LEFT);
  m_Picture.Create("", kPictureRect, this, UNIT_NAME_PICTURE_ID)->SetFocusable(true, true);
  CreateCaption(m_UnitNameCaption, "UNIT NAME", kUnitNameCaption, this, TEXT_ALIGN_CENTRE);
  CreateNameCell(m_UnitName, kUnitNameRect, this, UNIT_NAME_NAME_ID, true);
  // Replaces the left alignment that CreateNameCell gives to name cells.
  m_UnitName.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);

  for (size_t h = 0; h < m_aCardHeaders.size(); ++h) {
    const Columns x = kCardColumns[h];
    // The header's bottom reaches one pixel into the first row, so the two frames share a line as
    // the rows do.
    CreateHeader(m_aCardHeaders[h], kCardHeaders[h], {x.left, kCardHeaderTop, x.right + 1, kCardFirstRowY + 1}, this);
  }
  for (int r = 0; r < UNIT_NAME_ROWS; ++r) {
    UnitCardRow& row = m_aCardRows[static_cast<size_t>(r)];
    const int y = kCardFirstRowY + kRowPitch * r;
    CreateInfoCell(row.slot, RowRect(kCardColumns[0], y), this, kInfoBack);
    CreateInfoCell(row.model, RowRect(kCardColumns[1], y), this, kInfoBack);
    CreateInfoCell(row.channel, RowRect(kCardColumns[2], y), this, kInfoBack);
    CreateNameCell(row.name, RowRect(kCardColumns[3], y), this, UNIT_NAME_PORT_FIRST_ID + static_cast<ui::UINT>(r),
                   false);
  }
  m_CardScroll.Create(kCardScrollOrigin, this, kCardScrollLength, true, false, UNIT_NAME_CARD_SCROLL_ID);
  m_ToSample.Create(kToSampleText, ui::WS_VISIBLE, kToSampleRect, this, UNIT_NAME_TO_SAMPLE_ID, BUTTON_MOMENTARY, true,
                    ui::kWhite, ui::kWhite);
  m_FromSample.Create(kFromSampleText, ui::WS_VISIBLE, kFromSampleRect, this, UNIT_NAME_FROM_SAMPLE_ID,
                      BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);

  for (size_t h = 0; h < m_aSampleHeaders.size(); ++h) {
    // Headers 0 to 2 belong to the left block and 3 to 5 to the right one, which starts at 367 +
    // 171 = 538.
    const int x0 = kSampleBlockX + kSampleBlockPitch * static_cast<int>(h / 3);
    const Columns x = kSampleColumns[h % 3];
    CreateHeader(m_aSampleHeaders[h], kSampleHeaders[h % 3],
                 {x0 + x.left, kSampleHeaderTop, x0 + x.right + 1, kSampleFirstRowY + 1}, this);
  }
  for (int i = 0; i < UNIT_NAME_SAMPLE_ROWS; ++i) {
    UnitSampleRow& row = m_aSampleRows[static_cast<size_t>(i)];
    // Row 10 falls in the right block on its third line: x0 is 538 and y is 93 + 14 * 2 = 121.
    // Rows run down the left block before the right one starts.
    const int x0 = kSampleBlockX + kSampleBlockPitch * (i / UNIT_NAME_SAMPLE_BLOCK);
    const int y = kSampleFirstRowY + kRowPitch * (i % UNIT_NAME_SAMPLE_BLOCK);
    auto at = [x0](Columns x) { return Columns{x0 + x.left, x0 + x.right}; };
    CreateInfoCell(row.number, RowRect(at(kSampleColumns[0]), y), this, kHeaderBack);
    CreateNameCell(row.shortCell, RowRect(at(kSampleColumns[1]), y), this,
                   UNIT_NAME_SHORT_FIRST_ID + static_cast<ui::UINT>(i), true);
    CreateNameCell(row.longCell, RowRect(at(kSampleColumns[2]), y), this,
                   UNIT_NAME_LONG_FIRST_ID + static_cast<ui::UINT>(i), true);
  }
  m_SampleScroll.Create(kSampleScrollOrigin, this, kSampleScrollLength, false, true, UNIT_NAME_SAMPLE_SCROLL_ID);
  // The number of sample positions is constant, so the range is set once here. The card list's
  // range depends on the unit and is set by BuildCardList.
  m_SampleScroll.SetRange(0, UNIT_NAME_SAMPLE_POSITIONS - 1, false);
  m_SampleScroll.SetPos(0, false);

  m_EnterButton.Create("ENTER", ui::WS_VISIBLE, kEnterRect, this, UNIT_NAME_ENTER_ID, BUTTON_MOMENTARY, true,
                       ui::kWhite, ui::kWhite);
  m_Editor.Create(kEditorOrigin, this, 1, UNIT_NAME_SIZE, CONTROL_ID_NONE);
  // The keyboard is handed a pointer to the editor, so the editor is created first.
  m_Keyboard.Create(kKeyboardOrigin, this, &m_Editor);
  m_Keyboard.SetMode(NAME_MODE_PLAIN);
  GetSkinHost().RegisterPageFocus(&m_LibraryButton, 0);
  return 0;
}

void CFUnitName::OnPaint() {
  ui::PaintDC dc(this);
  // The background goes first, as the grey areas are drawn over it. WM_ERASEBKGND reports the
  // erasing as done, which leaves the whole background to this method.
  PaintBehind(*this, dc);
  for (const ui::Rect& r : kAreaRects) dc.FillSolidRect(r, kAreaBack);
}

// ---- Handlers -----------------------------------------------------------------------------

void CFUnitName::OnPageRefresh() {
  CSystemData* sd = CSystemData::Instance();
  m_LibraryButton.SetEnable(sd && sd->IsVirtualCmuActive());
  // ShowUnit puts the upper selection back on the unit name and the card list back to its top. The
  // sample list keeps its position and row, which are restored from memory below. A running edit
  // ends.
  ShowUnit();
  const UnitNameMemoryState& memory = UnitNameMemory();
  m_SampleScroll.SetPos(memory.samplePosition, true);
  DrawSampleList();
  SelectSampleCell(memory.sampleRow, memory.sampleColumn, false);
}

void CFUnitName::OnCtrlClick(ui::UINT id) {
  if (id >= UNIT_NAME_UNIT_FIRST_ID && id < UNIT_NAME_UNIT_FIRST_ID + UNIT_SLOTS) {
    const int slot = static_cast<int>(id - UNIT_NAME_UNIT_FIRST_ID);
    UnitNameMemoryState& memory = UnitNameMemory();
    if (slot == memory.slot) {
      // The click has toggled the button, but the shown unit's button must stay down, so its state
      // is set back without rebuilding the page.
      m_aUnitButtons[static_cast<size_t>(slot)].SetState(1, false);
      return;
    }
    // The slot is stored first because ShowUnit and the methods it calls read it from memory.
    memory.slot = slot;
    ShowUnit();
    return;
  }
  switch (id) {
    case UNIT_NAME_AUTO_ID: OpenAutoNumbering(); return;
    case UNIT_NAME_LIBRARY_ID: OpenUnitLibrary(); return;
    case UNIT_NAME_TO_SAMPLE_ID:
    case UNIT_NAME_FROM_SAMPLE_ID: CopyName(id); return;
    case UNIT_NAME_ENTER_ID: EnterName(); return;
    case NAME_KEY_PASTE_ID: Paste(); return;
    default: return;
  }
}

// The length of the name being edited decides how much may be pasted. It stays 0 when nothing is
// edited or when the port row has no card entry, and nothing is pasted then.
void CFUnitName::Paste() {
  const UnitNameMemoryState& memory = UnitNameMemory();
  int length = 0;
  if (m_nEditTarget == UNIT_EDIT_UNIT) length = UNIT_NAME_SIZE;
  if (m_nEditTarget == UNIT_EDIT_PORT && Entry(memory.top + memory.row).slot >= 0) length = PORT_NAME_SIZE;
  if (m_nEditTarget == UNIT_EDIT_SAMPLE) length = memory.sampleColumn ? SAMPLE_LONG_NAME_SIZE : SAMPLE_SHORT_NAME_SIZE;
  if (length == 0) return;
  // The buffer has room for a unit name and a terminator. It is not read afterwards, since the
  // pasted text is meant for the editor.
  char scratch[UNIT_NAME_SIZE + 1];
  m_Editor.Paste(scratch, length);
  m_Keyboard.UpdateKeys();
}

// A click on a name starts its edit, and a second click on the same cell ends it without writing.
// The area is set before SelectNameCell, which uses it to decide between unit and port name.
void CFUnitName::OnLabelClick(ui::UINT id) {
  UnitNameMemoryState& memory = UnitNameMemory();
  if (id == UNIT_NAME_PICTURE_ID) {
    GoToUnitPage();
  } else if (id == UNIT_NAME_NAME_ID) {
    memory.upperArea = UNIT_AREA_NAME;
    SelectNameCell(memory.row, m_nEditTarget != UNIT_EDIT_UNIT, true);
  } else if (id >= UNIT_NAME_PORT_FIRST_ID && id < UNIT_NAME_PORT_FIRST_ID + UNIT_NAME_ROWS) {
    const int r = static_cast<int>(id - UNIT_NAME_PORT_FIRST_ID);
    // Rows without a card entry do not react, so no port edit starts from a click on a blank row.
    if (Entry(memory.top + r).slot < 0) return;
    memory.upperArea = UNIT_AREA_PORTS;
    memory.focusRow = r;
    // This must be worked out before SelectNameCell, which overwrites both the row and the edit
    // target.
    const bool stop = r == memory.row && m_nEditTarget == UNIT_EDIT_PORT;
    SelectNameCell(r, !stop, true);
  } else if (id >= UNIT_NAME_SHORT_FIRST_ID && id < UNIT_NAME_LONG_FIRST_ID + UNIT_NAME_SAMPLE_ROWS) {
    // The condition above treats the SHORT and LONG ids as one range, so the LONG ids must come
    // after the SHORT ones, and ids between them must not be given to other labels.
    const int column = id >= UNIT_NAME_LONG_FIRST_ID ? 1 : 0;
    const int i = static_cast<int>(id - (column ? UNIT_NAME_LONG_FIRST_ID : UNIT_NAME_SHORT_FIRST_ID));
    if (i == memory.sampleRow && column == memory.sampleColumn && m_nEditTarget == UNIT_EDIT_SAMPLE)
      SelectSampleCell(memory.sampleRow, memory.sampleColumn, false);
    else
      LoadSampleCell(column, i);
    // Numbers the four name columns from left to right: 0 and 1 are SHORT and LONG of the left
    // block, 2 and 3 those of the right. Row 10 in LONG gives 1 * 2 + 1 = 3.
    memory.sampleGroup = (i / UNIT_NAME_SAMPLE_BLOCK) * 2 + column;
  }
}

// The picture leads to the unit's own page, which is told which unit to show.
void CFUnitName::GoToUnitPage() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || !m_pStrip) return;
  const int tab = m_bOutput ? SYSTEM_TAB_OUTPUT_UNIT : SYSTEM_TAB_INPUT_UNIT;
  // The chosen tab is recorded in the console setup as well as being selected on the strip.
  sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_SYSTEM, tab, 0);
  m_pStrip->SelectPage(tab);
  // The remainder gives the unit's number within its side: with ten inputs, slot 12 becomes 2 and
  // slot 4 stays 4. It holds as long as there are no more output slots than input slots. The
  // message below then acts on the new current page like a click on that unit's button, so it has
  // to follow SelectPage.
  const ui::UINT unitId = UNIT_PAGE_SELECT_ID + static_cast<ui::UINT>(UnitNameMemory().slot % INPUT_UNIT_SLOTS);
  if (ui::Window* page = m_pStrip->GetCurrentPage()) page->SendMessage(WMU_CONTROL_CLICKED, unitId, 1);
}

void CFUnitName::OpenUnitLibrary() {
  // One popup at a time is allowed. OnPopupResult relies on this, as it tells from the pointer
  // that is set which popup has answered.
  if (m_pLibrary || m_pConfirm) return;
  m_pLibrary = SystemPopupSlot::Get().OpenUnitLibrary(this, kLibraryPopupId, m_bOutput);
}

void CFUnitName::OpenAutoNumbering() {
  if (m_pLibrary || m_pConfirm) return;
  auto popup = std::make_unique<CPMessage>(kConfirmRect, this, "AUTO NUMBERING", MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
  // The popup belongs to the local pointer until it is running. If it could not be created it is
  // dropped here and m_pConfirm stays empty, so the button can be used again.
  if (!popup->IsCreated()) return;
  popup->SetText("Will start auto numbering.", "Are you sure?");
  popup->Run();
  m_pConfirm = std::move(popup);
}

void CFUnitName::OnPopupResult(ui::LPARAM result) {
  // A result of 0 changes nothing on the page. Any other result calls ShowUnit, since names or
  // cards may differ; that also moves the upper selection back to the unit name.
  if (m_pLibrary) {
    m_pLibrary.reset();
    if (result != 0) ShowUnit();
  } else if (m_pConfirm) {
    m_pConfirm.reset();
    if (result != 0) {
      // The names are written before the redraw, so that the rebuilt list shows the new numbers.
      AutoNumber();
      ShowUnit();
    }
  }
  // The library window's keyboard shares SHIFT LOCK with this one.
  m_Keyboard.ShowShiftLock();
}

void CFUnitName::OnScroll(bool vertical, int code, int position) {
  CCScrollBar& bar = vertical ? m_CardScroll : m_SampleScroll;
  // The focus goes to the bar even when it is disabled and the request is then dropped.
  FocusControl(vertical ? UNIT_NAME_CARD_SCROLL_ID : UNIT_NAME_SAMPLE_SCROLL_ID);
  if (!bar.IsEnabled()) return;
  int min = 0;
  int max = 0;
  bar.GetRange(min, max);
  // No value means that the request asks for no new position. A page is 20 rows in the card list
  // and two blocks, a full view, in the sample list.
  const std::optional<int> next = ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, bar.GetPos(),
                                                        vertical ? kCardPageStep : kSamplePageStep, min, max);
  // The bar is not moved here: the scroll methods set its position once their list has changed.
  // Scrolling the samples from the bar uses flip, so a selection whose name leaves the list goes
  // to the other block.
  if (!next || *next == bar.GetPos()) return;
  if (vertical)
    ScrollCardList(*next);
  else
    ScrollSampleList(*next, true);
}

// The address decides how much is redrawn. Changed cards rebuild the whole page and reset the
// upper selection, while changed names only refresh their texts. Changes to units that are not
// shown are ignored.
void CFUnitName::OnUnitChange(int a) {
  const int slot = UnitNameMemory().slot;
  if (a >= UNIT_CARDS_AT && a < UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * UNIT_SLOTS) {
    if ((a - UNIT_CARDS_AT) / CARD_SLOTS_PER_UNIT == slot) ShowUnit();
  } else if (a >= UNIT_NAME_FIRST && a < INPUT_PORT_NAMES_FIRST) {
    if (a >= UnitNameOffset(slot) && a < UnitNameOffset(slot) + UNIT_NAME_SIZE) ShowUnitName();
  } else if (a >= INPUT_PORT_NAMES_FIRST && a < INPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * UNIT_SLOTS) {
    // Name blocks follow one another in slot order, so the address INPUT_PORT_NAMES_FIRST + 2 *
    // PORT_NAME_BLOCK_SIZE + 5 belongs to slot 2. No redraw takes place while a popup is open.
    if ((a - INPUT_PORT_NAMES_FIRST) / PORT_NAME_BLOCK_SIZE == slot && PopupStack.depth == 0) DrawCardList();
  }
}

void CFUnitName::OnDetectedUnits(int engine, int address, int length) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || engine != sd->GetSelectedEngine()) return;
  const int state = STATUS_SLOT_STATE + UnitNameMemory().slot;
  // The test asks whether the shown slot's state lies in the changed range. A change of length 4
  // at STATUS_SLOT_STATE covers slots 0 to 3, and a length of 0 counts as one address.
  if (state >= address && state < address + std::max(length, 1)) ShowUnit();
}

// Typed keys go to the name keyboard; while a name is edited they go nowhere else.
bool CFUnitName::PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM) {
  if (msg == ui::WM_CHAR) {
    m_Keyboard.SendMessage(WMU_NAME_KEY, wParam, 0);
    return m_nEditTarget != UNIT_EDIT_NONE;
  }
  if (msg == ui::WM_KEYDOWN) {
    // Control is tracked through its own key messages, because the shortcuts arrive as separate
    // messages with no sign of it.
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = true;
    if (wParam == ui::VK_INSERT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_INSERT, 0);
    if (wParam == ui::VK_DELETE) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_DELETE, 0);
    if (m_bCtrlDown) {
      if (wParam == 'C') m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_COPY, 0);
      if (wParam == ui::VK_LEFT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_CURSOR_LEFT, 0);
      if (wParam == ui::VK_RIGHT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_CURSOR_RIGHT, 0);
      // PASTE goes to the page and not to the keyboard, since Paste needs the edit target to know
      // the length. The check keeps the shortcut in step with the on-screen key.
      if (wParam == 'V' && m_Keyboard.KeyEnabled(NAME_KEY_PASTE_ID)) SendMessage(WMU_CONTROL_CLICKED, NAME_KEY_PASTE_ID, 0);
    }
  } else if (msg == ui::WM_KEYUP && wParam == ui::VK_CONTROL) {
    m_bCtrlDown = false;
  }
  return false;
}

ui::LRESULT CFUnitName::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // For the data-change messages wParam carries the address that changed.
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_LABEL_CLICKED: OnLabelClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(lParam); return 0;
    // The high word is taken as a signed 16-bit number, so 0xFFFF arrives as -1 and not as 65535.
    case ui::WM_VSCROLL: OnScroll(true, ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case ui::WM_HSCROLL: OnScroll(false, ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_AREA_UNIT: OnUnitChange(a); return 0;
    // The two status messages differ only in the engine they stand for, 0 for A and 1 for B.
    case WMU_AREA_ENGINE_STATUS_A: OnDetectedUnits(0, a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_ENGINE_STATUS_B: OnDetectedUnits(1, a, static_cast<int>(lParam)); return 0;
    case WMU_KEY:
      // While the library is open, keys and jog movements go to it and the page does not handle
      // them. The confirmation popup has no such forwarding here.
      if (m_pLibrary) return m_pLibrary->SendMessage(msg, wParam, lParam);
      OnKey(a, lParam == 1);
      return 0;
    case WMU_JOG:
      if (m_pLibrary) return m_pLibrary->SendMessage(msg, wParam, lParam);
      // The step is signed but travels in an unsigned parameter; going through intptr_t brings a
      // step of -1 back as -1.
      OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
