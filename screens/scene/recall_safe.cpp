/*
 * Runs the recall safe page as a window around a shared grid, which shows and edits the cells,
 * while the page itself handles the flags byte with the key mode and mute master bits.
 * WMU_PAGE_REFRESH fills the whole page from stored data, and later area messages redraw the parts
 * their addresses touch. Clicks either send one bit of the flags byte or go on to the grid. The
 * UNIT column depends on both Engine Setup and the patch, so messages from either area can redraw
 * it.
 */
#include "screens/scene/recall_safe.h"

#include "controls/base/skin_host.h"
#include "data/accessors/param_access.h"
#include "data/accessors/recall_safe_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/window_messages.h"

namespace {

constexpr int kSafeChannelBlock = 80;
constexpr int kSafeGroupBlock = 484;
// Offset in AREA_ENGINE_SETUP of the one byte that holds both flags below. At value 2, for
// example, MUTE MASTER is clear and CH+UNIT is lit.
constexpr int kSafeFlags = 109;
constexpr int kSafeMuteMasterBit = 0;
constexpr int kSafeKeyModeBit = 1;   // 0 CH, 1 CH+UNIT
// Which SET ALL / CLEAR ALL the console is told of.
constexpr int kSafeInputSetAll = 1;
constexpr int kSafeInputClearAll = 2;
constexpr int kSafeOutputSetAll = 3;
constexpr int kSafeOutputClearAll = 4;
// A patch change here can move an input channel to another port.
constexpr int kSafePatchUnitsFirst = 4;
// The ends are exclusive, as Overlaps expects, so the two ranges are bytes 4 to 13 and 148 to 371.
constexpr int kSafePatchUnitsEnd = 14;
constexpr int kSafePatchInputsFirst = 148;
constexpr int kSafePatchInputsEnd = 372;

constexpr ui::Rect kSafeChRect{87, 8, 148, 29};
constexpr ui::Rect kSafeChUnitRect{149, 8, 210, 29};
// Paired by index with kSafeHeads, so both tables must keep the same order. Two-line captions get
// a box 39 high (58 to 97), one-line captions 15 (58 to 73).
constexpr ui::Rect kSafeHeadRects[RS_HEAD_COUNT] = {
    {7, 58, 57, 97}, {63, 58, 385, 73}, {407, 58, 457, 97}, {464, 58, 665, 73}, {687, 58, 780, 73}};
constexpr const char* kSafeHeads[RS_HEAD_COUNT] = {"SAFE\nON/OFF", "SAFE PARAMETER SELECT", "SAFE\nON/OFF",
                                                   "SAFE PARAMETER SELECT", "SAFE ON/OFF"};


// Filled by position, so the values must stay in the field order of RecallGridBinding.
constexpr RecallGridBinding kSafeBinding{true,
                                         kSafeChannelBlock,
                                         kSafeGroupBlock,
                                         RS_CH_ID,
                                         RS_CH_UNIT_ID,
                                         RS_CH_ID,
                                         RS_CH_UNIT_ID,
                                         AREA_ENGINE_SETUP,
                                         SetInputRecallSafeFlag,
                                         SetInputRecallSafeGroup,
                                         SetOutputRecallSafeFlag,
                                         SetOutputRecallSafeGroup};

// Tests [address, address + length) against [first, end). Address 100 with length 10 meets the
// flags byte, since 110 > 109; with length 9 the sum is 109 and the test fails.
bool Overlaps(int address, int length, int first, int end) { return address < end && address + length > first; }

}  // namespace

CFRecallSafe::CFRecallSafe() : m_Grid(kSafeBinding), m_Background(ui::Bitmap::FromResource(RECALL_SAFE_BACKGROUND_BITMAP)) {}

// Destroy runs here, while the grid and buttons still exist and messages still reach this class's
// WindowProc; by the time the base destructor runs, both are gone.
CFRecallSafe::~CFRecallSafe() { Destroy(); }

int CFRecallSafe::OnCreate() {
  m_Grid.Create(this);
  m_Ch.Create("", ui::WS_VISIBLE, kSafeChRect, this, RS_CH_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  m_ChUnit.Create("", ui::WS_VISIBLE, kSafeChUnitRect, this, RS_CH_UNIT_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  for (int n = 0; n < RS_HEAD_COUNT; ++n) {
    CCLabel& head = m_Heads[static_cast<size_t>(n)];
    CreateRecallHead(head, kSafeHeadRects[n], this);
    ShowRecallHead(head, kSafeHeads[n], false);
  }
  return 0;
}

void CFRecallSafe::OnPaint() {
  ui::PaintDC dc(this);
  if (!m_Background.IsNull()) dc.DrawBitmap(m_Background, 0, 0);
}

// Both key mode buttons are set from the same bit, so exactly one of them is lit.
void CFRecallSafe::ShowSafeFlags() {
  const int flags = param::ComposedByte(AREA_ENGINE_SETUP, kSafeFlags);
  const bool unit = (flags >> kSafeKeyModeBit & 1) != 0;
  m_Grid.ShowMuteMaster((flags >> kSafeMuteMasterBit & 1) != 0);
  m_Ch.SetText("CH")->SetState(unit ? 0 : 1, false);
  m_ChUnit.SetText("CH+UNIT")->SetState(unit ? 1 : 0, false);
}

// The lists are redrawn from their current first channel, so a refresh keeps the scroll position.
void CFRecallSafe::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  host.RegisterPageFocus(m_Grid.Cell(RecallCellId(RECALL_INPUT_CH, 0, 0)), 0);
  m_Grid.ShowInputList(m_Grid.InputFirst());   // with the UNIT column
  m_Grid.ShowOutputList(m_Grid.OutputFirst());
  m_Grid.ShowOthers();
  ShowSafeFlags();
  m_Grid.ShowAllPairs();
}

void CFRecallSafe::OnClicked(ui::UINT id, int state) {
  const bool on = state != 0;
  const RecallCell cell = RecallCellOf(id);
  switch (id) {
    case RS_CH_ID:
    case RS_CH_UNIT_ID:
      // The two toggles act as a pair: the one switched on sends its value, 0 for CH or 1 for
      // CH+UNIT, and switching one off sends nothing.
      if (on) param::SendBit(AREA_ENGINE_SETUP, kSafeFlags, kSafeKeyModeBit, id == RS_CH_UNIT_ID ? 1 : 0);
      return;
    default: break;
  }
  if (cell.kind == RECALL_MUTE_MASTER) {
    param::SendBit(AREA_ENGINE_SETUP, kSafeFlags, kSafeMuteMasterBit, state);
    return;
  }
  m_Grid.OnClicked(id, state);
  // The console hears which of the channel SET ALL / CLEAR ALL was used, after the data.
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Row 0 is SET ALL, another row CLEAR ALL: input row 1 sends 2, output row 0 sends 3. The ALL
  // cells of the UNIT column have a kind of their own and send no event.
  if (cell.kind == RECALL_INPUT_CH_ALL) sd->SendRecallSafeAllEvent(cell.row == 0 ? kSafeInputSetAll : kSafeInputClearAll);
  if (cell.kind == RECALL_OUTPUT_CH_ALL) sd->SendRecallSafeAllEvent(cell.row == 0 ? kSafeOutputSetAll : kSafeOutputClearAll);
}

// One block of bytes can cover the flags, grid cells and unit bytes together, so each part is
// checked in turn, unlike the single address in OnEngineSetupBit.
void CFRecallSafe::OnEngineSetupBytes(int address, int length) {
  if (Overlaps(address, length, kSafeFlags, kSafeFlags + 1)) ShowSafeFlags();
  m_Grid.ApplyBytes(address, length);
  bool unit = false;
  // Stops at the first hit, because ShowUnitColumn redraws every row anyway.
  for (int a = address; a < address + length && !unit; ++a) unit = CRecallGrid::IsUnitAddress(a);
  if (unit) m_Grid.ShowUnitColumn();
}

void CFRecallSafe::OnEngineSetupBit(int address, int bit) {
  if (address == kSafeFlags) {
    ShowSafeFlags();
  } else if (CRecallGrid::IsUnitAddress(address)) {
    m_Grid.ShowUnitColumn();
  } else {
    m_Grid.ApplyBit(address, bit);
  }
}

void CFRecallSafe::OnPatch(int address, int length) {
  if (Overlaps(address, length, kSafePatchUnitsFirst, kSafePatchUnitsEnd) ||
      Overlaps(address, length, kSafePatchInputsFirst, kSafePatchInputsEnd))
    m_Grid.ShowUnitColumn();
}

ui::LRESULT CFRecallSafe::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, so nothing is cleared before OnPaint draws the bitmap.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupBytes(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      // Here lParam is a pointer to a BitChangeInfo, not a length as in the byte messages.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnEngineSetupBit(a, b); });
      return 0;
    case WMU_AREA_PATCH: OnPatch(a, static_cast<int>(lParam)); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case ui::WM_VSCROLL:
      m_Grid.OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam)), reinterpret_cast<ui::Window*>(lParam));
      return ui::Window::WindowProc(msg, wParam, lParam);
    case WMU_SEL_INPUT_CHANNEL: m_Grid.FollowInput(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: m_Grid.FollowOutput(a); return 0;
    case WMU_KEY: m_Grid.OnKey(a, lParam == 1); return 0;
    // The cast through intptr_t keeps the sign, so a turn in the negative direction stays
    // negative.
    case WMU_JOG: m_Grid.OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    case WMU_CONTROL_FOCUS: m_Grid.OnControlFocus(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
