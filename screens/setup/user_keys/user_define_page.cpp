/*
 * Shows eight rows, each with a name, an edit button and two text cells, and keeps their texts in
 * step with the assignment records in the system data. Clicking an edit button opens one setup
 * window for that key; its result message closes the window and rebuilds the texts. Area messages
 * carry an address and a length: a change to the records rebuilds the texts, and a change of
 * remote type may clear assignments. The texts are built from the data each time, so the page
 * holds no copy of a record.
 */
#include "screens/setup/user_keys/user_define_page.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/assign/assignment_record.h"
#include "data/assign/assignment_rules.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_popup.h"

namespace {

// The columns follow from these widths: names start at 85, functions at 207 and parameters at 407,
// ending at 701. The edit button sits at 188, inside the name column.
constexpr int kTableLeft = 85;
constexpr int kTableTop = 121;
constexpr int kHeadingHeight = 22;
constexpr int kKeyRowHeight = 20;
constexpr int kNameWidth = 122;
constexpr int kFunctionWidth = 200;
constexpr int kParameterWidth = 294;
constexpr int kEditLeft = 188;
constexpr int kEditWidth = 18;
constexpr int kEditHeight = 19;
constexpr int kRowTextFont = PAIR_FONT1_BLACK;
constexpr ui::COLORREF kCellGrey = 0x404040;
constexpr ui::COLORREF kCellShadow = 0x202020;
constexpr char kEditGlyph[] = "\x06";
constexpr int kUserRecordsSpan = USER_KEY_RECORD_SIZE * USER_DEFINE_KEYS;
constexpr int kUnitConsole = 0;
constexpr int kUnitEngine = 1;

// The first row starts at 143, below the headings, and the eighth at 283.
int RowTop(int key) { return kTableTop + kHeadingHeight + kKeyRowHeight * key; }

}  // namespace

// Defined here, as is the destructor, because the header only declares CPUserDefineKey and the
// unique_ptr member needs the full type to delete it.
CFUserDefine::CFUserDefine() = default;

CFUserDefine::~CFUserDefine() {
  // The setup window was made with this page as its parent, so it goes before the page's own
  // window. Left to the member's destructor, it would go after Destroy.
  m_pSetup.reset();
  Destroy();
}

void CFUserDefine::ClearKeysFor(int unit) {
  if (CSystemData* sd = CSystemData::Instance()) ClearUserDefineKeysFor(*sd, unit);
}

// Creates the labels with empty cells; the texts arrive with the first FormatUserDefineKey. Of the
// 26 labels, 0-1 are headings, 2-9 names, 10-17 functions and 18-25 parameters.
int CFUserDefine::OnCreate() {
  const int functionLeft = kTableLeft + kNameWidth;
  const int parameterLeft = functionLeft + kFunctionWidth;
  m_aLabel[0].Create("FUNCTION", {functionLeft, kTableTop, parameterLeft, kTableTop + kHeadingHeight}, this, 0)
      ->SetFont(PAIR_FONT1_WHITE);
  m_aLabel[1].Create("PARAMETER", {parameterLeft, kTableTop, parameterLeft + kParameterWidth, kTableTop + kHeadingHeight},
                     this, 0)
      ->SetFont(PAIR_FONT1_WHITE);
  for (int k = 0; k < USER_DEFINE_KEYS; ++k) {
    const size_t i = static_cast<size_t>(k);
    const int top = RowTop(k);
    char name[20];
    std::snprintf(name, sizeof name, " USER DEFINE %d", k + 1);
    m_aLabel[2 + i].Create(name, {kTableLeft, top, kEditLeft, top + kKeyRowHeight}, this, 0)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    // The cell fills the 19 pixels between the name label and the function column; OnPaint draws
    // it as the raised frame around the edit button.
    m_arcCell[i] = {kEditLeft, top, kTableLeft + kNameWidth, top + kKeyRowHeight};
    m_aEdit[i].Create(kEditGlyph, ui::WS_VISIBLE, {kEditLeft, top, kEditLeft + kEditWidth - 1, top + kEditHeight - 1},
                      this, USER_DEFINE_EDIT_FIRST_ID + static_cast<ui::UINT>(k), BUTTON_MOMENTARY, true, ui::kWhite,
                      ui::kBlack);
    for (int column = 0; column < 2; ++column) {
      const int left = column ? parameterLeft : functionLeft;
      const int width = column ? kParameterWidth : kFunctionWidth;
      // These offsets must agree with FunctionText and ParameterText, which find the labels by the
      // same 10 and 18.
      m_aLabel[(column ? 18 : 10) + i]
          .Create("", {left, top, left + width, top + kKeyRowHeight}, this, 0)
          ->SetFont(kRowTextFont)
          ->SetBackColour(USER_DEFINE_CELL_COLOUR)
          ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    }
  }
  return 0;
}

void CFUserDefine::OnPaint() {
  ui::PaintDC dc(this);
  for (const ui::Rect& r : m_arcCell) {
    dc.FillSolidRect(r, kCellGrey);
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, ui::kWhite);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, ui::kWhite);
    // The shadow edges are drawn after the white ones, so they win the two corner pixels where
    // both meet.
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, kCellShadow);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, kCellShadow);
  }
}

// Rebuilds all eight rows, whichever key changed. Without system data the old texts stay and the
// build isn't counted.
void CFUserDefine::FormatUserDefineKey() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  ++m_nTextBuilds;
  for (int k = 0; k < USER_DEFINE_KEYS; ++k) {
    AssignmentTexts t = FormatAssignment(*sd, ReadAssignRecord(*sd, ASSIGN_TABLE_USER_KEYS, k),
                                         AssignTextStyle::UserDefinePage);
    // Only shorter texts are padded with blanks to 41 characters; a longer one is left uncut.
    if (t.parameter.size() < static_cast<size_t>(USER_DEFINE_PARAMETER_WIDTH)) t.parameter.resize(USER_DEFINE_PARAMETER_WIDTH, ' ');
    FunctionText(k).SetText(t.function.c_str());
    ParameterText(k).SetText(t.parameter.c_str());
  }
}

void CFUserDefine::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  host.RegisterPageFocus(&m_aEdit[0], 0);
  FormatUserDefineKey();
}

// Only one setup window exists at a time, and a second request is ignored. A window that failed to
// be created is dropped here, so a non-null m_pSetup always means a usable one, which OnKey relies
// on.
void CFUserDefine::OpenSetup(int key) {
  if (m_pSetup) return;
  auto setup = std::make_unique<CPUserDefineKey>(this, USER_DEFINE_KEY_KIND_KEY, key, 0);
  if (!setup->IsCreated()) return;
  m_pSetup = std::move(setup);
  m_bSetupOpen = true;
}

void CFUserDefine::OnPopupResult() {
  // OK has written the record already; either way the texts come from the data.
  if (m_bSetupOpen) m_pSetup.reset();
  m_bSetupOpen = false;
  FormatUserDefineKey();
}

// Walks the changed range address by address, since one message may cover both the key records and
// the remote type. A length of 0 or less counts as one byte.
void CFUserDefine::OnConsoleSetup(int address, int length) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int end = address + std::max(length, 1);
  for (int a = address; a < end; ++a) {
    if (a >= CS_USER_RECORDS && a < CS_USER_RECORDS + kUserRecordsSpan) {
      // One call refreshes all the rows, so the loop jumps ahead rather than rebuild them for each
      // byte of the records.
      FormatUserDefineKey();
      a += kUserRecordsSpan - 1;
    } else if (a == CS_REMOTE_TYPE && Rs422Format(*sd, kUnitConsole) == RS422_FORMAT_IN_USE) {
      ClearKeysFor(kUnitConsole);
    }
  }
}

void CFUserDefine::OnEngineSetup(int address, int length) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Tests whether the range covers the remote type byte: a range starting two bytes before it
  // needs a length of at least 3.
  if (address <= ES_REMOTE_TYPE && address + std::max(length, 1) > ES_REMOTE_TYPE &&
      Rs422Format(*sd, kUnitEngine) == RS422_FORMAT_IN_USE)
    ClearKeysFor(kUnitEngine);
}

// While the setup window is open it gets the keys, and the page's focus stays put. Otherwise Up
// and Down move between edit buttons and stop at the first and last, with no wrap-around.
void CFUserDefine::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  if (m_pSetup) {
    m_pSetup->SendMessage(WMU_KEY, key, shift);
    return;
  }
  SkinHost& host = GetSkinHost();
  const ui::UINT from = host.GetFocusId();
  if (from < USER_DEFINE_EDIT_FIRST_ID || from >= USER_DEFINE_EDIT_FIRST_ID + USER_DEFINE_KEYS) return;
  const int k = static_cast<int>(from - USER_DEFINE_EDIT_FIRST_ID);
  int to = -1;
  if (key == KEY_UP && k > 0) to = k - 1;
  if (key == KEY_DOWN && k < USER_DEFINE_KEYS - 1) to = k + 1;
  if (key == KEY_ENTER) {
    m_aEdit[static_cast<size_t>(k)].SetState(1, true);
    return;
  }
  if (to < 0) return;
  // The host's focus id must move along with the button's focus, because the next key press starts
  // from that id.
  host.SetFocusId(USER_DEFINE_EDIT_FIRST_ID + static_cast<ui::UINT>(to));
  m_aEdit[static_cast<size_t>(to)].TakeFocus();
}

ui::LRESULT CFUserDefine::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // For the area messages these are the changed address and its length.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED:
      // The id range is checked before the subtraction, so OpenSetup only gets keys 0-7; id 1539,
      // for instance, is key 3.
      if (wParam >= USER_DEFINE_EDIT_FIRST_ID && wParam < USER_DEFINE_EDIT_FIRST_ID + USER_DEFINE_KEYS)
        OpenSetup(a - static_cast<int>(USER_DEFINE_EDIT_FIRST_ID));
      return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult();
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(a, n); return 0;
    case WMU_KEY: OnKey(wParam, lParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
