/*
 * Runs the grid page that assigns channels to mute groups, with a master and a clear button per
 * group, a MUTE SAFE button per visible column and a choice of two modes. Edits go to the data
 * store, and the messages about changed data bring the new state back to the controls. Scrolling
 * changes which channel a column stands for, so the grid, MUTE SAFE row, headers and numbers must
 * all be drawn for the same position. On the output side columns and channel numbers differ at the
 * stereo end, and a pair of helpers converts between them.
 */
#include "screens/processing/dca_mute/mute_group_assign_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kCell = GRID_CELL_PITCH;
constexpr int kMuteMasters = 10006;        // a bit per group
constexpr int kMuteAssignInput = 10120;    // the reverse map's id of the input assignments
constexpr int kInputMuteSafe = 110;        // the reverse map's bases of MUTE SAFE
constexpr int kOutputMuteSafe = 124;
constexpr int kStereoA = 72;               // output column and channel
constexpr int kStereoBColumn = 73;
constexpr int kStereoBChannel = 74;
constexpr int kMatrixFirst = MIX_COUNT;
constexpr int kLabelFont = 9;
constexpr ui::Rect kModePanelRect{325, 43, 451, 120};
constexpr ui::Rect kDirectRecallRect{5, 18, 121, 42};
constexpr ui::Rect kMuteMasterRect{5, 47, 121, 71};
constexpr ui::Rect kHeaderRect{63, 138, 472, 155};
constexpr int kRowTop = 170;
constexpr int kOnOffLeft = 572, kOnOffRight = 652;
constexpr int kClearLeft = 653, kClearRight = 706;
constexpr int kGridLeft = 164;
constexpr ui::COLORREF kGrey = 0x737373;
constexpr ui::COLORREF kTitleGrey = 0x393939;
constexpr int kMatrixBytes = MATRIX_COUNT / 2;
constexpr int kMixBytes = MIX_COUNT / 2;

ui::Rect RowRect(int left, int right, int r) { return {left, kRowTop + kCell * r, right, kRowTop + 16 + kCell * r}; }

// The last value is the furthest scroll position on the output side, where the final column stands
// at the right edge.
const CFAssignPage::Geometry kGeometry{{kGridLeft, kRowTop}, {64, 170, 164, 187}, {kGridLeft, 187}, MUTE_GRID_ID,
                                       MUTE_SCROLL_ID, 2, 1, 465, MUTE_OUTPUT_COLUMNS - ASSIGN_COLUMNS};

}  // namespace

// Lives outside the page object, so the scroll position and the last mode button are still there
// when the page is opened again. It is created on the first call.
MuteGroupAssignMemory& MuteGroupMemory() {
  static MuteGroupAssignMemory memory;
  return memory;
}

void ResetMuteGroupMemory() { MuteGroupMemory() = MuteGroupAssignMemory{}; }

CFMuteGroupAssign::CFMuteGroupAssign() : CFAssignPage(kGeometry, MuteGroupMemory()) {}

// The window is closed while the buttons it contains are still members of a complete object; after
// this body they are gone.
CFMuteGroupAssign::~CFMuteGroupAssign() { Destroy(); }

int CFMuteGroupAssign::OnCreate() {
  ChooseSide();
  m_ModePanel.Create("MODE", kModePanelRect, this, MUTE_MODE_PANEL_ID, GROUP_FILL_DEFAULT_FRAMED);
  m_btnDirectRecall.Create("DIRECT RECALL", ui::WS_VISIBLE, kDirectRecallRect, &m_ModePanel, MUTE_DIRECT_RECALL_ID,
                           BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_btnMuteMaster.Create("MUTE MASTER", ui::WS_VISIBLE, kMuteMasterRect, &m_ModePanel, MUTE_MASTER_ID, BUTTON_RADIO, true,
                         ui::kWhite, ui::kBlack);
  CreateCornerTitle();
  CreateHeaders(kHeaderRect, 3);
  CreateCornerBox();
  CreateGroupNumbers();
  CreateGrid();
  for (int r = 0; r < m_nRows; ++r) {
    const auto u = static_cast<ui::UINT>(r);
    m_aMuteOnOff[static_cast<size_t>(r)].Create("MUTE OFF", ui::WS_VISIBLE, RowRect(kOnOffLeft, kOnOffRight, r), this,
                                                MUTE_ON_OFF_ID + u, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    m_aClear[static_cast<size_t>(r)].Create("CLEAR", ui::WS_VISIBLE, RowRect(kClearLeft, kClearRight, r), this,
                                            MUTE_CLEAR_ID + u, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  CreateChannelNumbers();
  // The MUTE SAFE row sits directly under the last group row, so it moves up on the side with
  // fewer groups.
  const int safeTop = kRowTop + kCell * m_nRows;
  for (int c = 0; c < ASSIGN_COLUMNS; ++c) {
    m_aMuteSafe[static_cast<size_t>(c)].Create("-", ui::WS_VISIBLE,
                                               {kGridLeft + kCell * c, safeTop, kGridLeft + 17 + kCell * c, safeTop + 16},
                                               this, MUTE_SAFE_ID + static_cast<ui::UINT>(c), BUTTON_TOGGLE, true,
                                               ui::kWhite, ui::kBlack)
        ->SetBorder(false);
  }
  CreateScrollBar();
  m_lblMuteSafe.Create("MUTE SAFE", {64, safeTop, 164, safeTop + 18}, this, MUTE_SAFE_TITLE_ID)->SetBackColour(kTitleGrey)
      ->SetFrame(true)->SetFont(kLabelFont);
  return 0;
}

void CFMuteGroupAssign::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // The grey panel's lower edge and the black strip behind the MUTE SAFE row shift with the number
  // of group rows, as the buttons do.
  const int rows = kCell * m_nRows;
  dc.FillSolidRect({57, 135, 712, 204 + rows}, kGrey);
  dc.FillSolidRect({314, 34, 461, 126}, kGrey);
  dc.FillSolidRect({163, 138, 572, 170}, ui::kBlack);
  dc.FillSolidRect({163, 171 + rows, 572, 188 + rows}, ui::kBlack);
}

void CFMuteGroupAssign::OnPageRefresh() {
  Invalidate(true);
  ScrollBar().SetPos(StoredPos(), true);
  // The extra headers are hidden before RefreshAll, because its layout step places the ones the
  // current position needs. Hiding them afterwards would remove those again.
  Header(1).Show(false);
  Header(2).Show(false);
  RefreshAll();
  GetSkinHost().RegisterPageFocus(&Grid(), 0);
}

void CFMuteGroupAssign::ShowMuteOnOff(int row, int state) {
  // Callers pass a group number less m_nFirstGroup without checking it. On the output side that is
  // negative for groups 1-8, which have no row.
  if (row < 0 || row >= m_nRows) return;
  m_aMuteOnOff[static_cast<size_t>(row)].SetState(state, false);
  m_aMuteOnOff[static_cast<size_t>(row)].SetText(state ? "MUTE ON" : "MUTE OFF");
}

void CFMuteGroupAssign::ShowMode() {
  const CSystemData* sd = CSystemData::Instance();
  // 0 stands for DIRECT RECALL and 1 for MUTE MASTER, the values OnCtrlClick writes. Without a
  // store, -1 leaves both buttons as they are.
  const int mode = sd ? sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) : -1;
  // Any other value selects neither.
  if (mode == 0) m_btnDirectRecall.SetState(1, false);
  if (mode == 1) m_btnMuteMaster.SetState(1, false);
}

void CFMuteGroupAssign::RefreshAll() {
  const int pos = Pos();
  ScrollBar().SetRange(0, m_nScrollMax, false);
  if (const CSystemData* sd = CSystemData::Instance()) {
    for (int g = m_nFirstGroup; g < ASSIGN_GROUPS; ++g) ShowMuteOnOff(g - m_nFirstGroup, sd->GetSceneBit(kMuteMasters + g / 8, g % 8));
  }
  ShowMode();
  RefreshGrid(pos);
  RefreshForPos(pos);
  RefreshChannelNumbers(pos);
}

// Covers what depends on the scroll position besides the cells and the channel numbers, which
// RefreshAll draws separately.
void CFMuteGroupAssign::RefreshForPos(int pos) {
  RefreshMuteSafe(pos);
  LayoutColumnHeaders(pos);
}

// Column 72 is stereo A and column 73 stereo B, but B's first channel is 74, since A takes up
// channels 72 and 73. All other columns equal their channel.
int CFMuteGroupAssign::OutputChannelOf(int k) { return k == kStereoBColumn ? kStereoBChannel : k; }

// The way back is not one to one: channels 72 and 73 both give column 72, and 74 gives column 73.
// Numbers past the last output give -1, and a negative input comes back unchanged, so callers can
// treat a negative column as not shown.
int CFMuteGroupAssign::OutputColumnOf(int channel) {
  if (channel < kStereoA) return channel;
  if (channel < kStereoBChannel) return kStereoA;
  return channel < OUTPUT_CHANNELS ? kStereoBColumn : -1;
}

int CFMuteGroupAssign::CellValue(int k, int g) const {
  // Only the output side converts the column; on the input side column and channel are the same
  // number.
  return m_bInput ? GetInputMuteGroupAssign(k, g) : GetOutputMuteGroupAssign(OutputChannelOf(k), g);
}

void CFMuteGroupAssign::WriteCell(int k, int g, bool on) {
  if (m_bInput) {
    SetInputMuteGroupAssign(k, g, on ? 1 : 0);
  } else {
    SetOutputMuteGroupAssign(OutputChannelOf(k), g, on ? 1 : 0);
  }
}

void CFMuteGroupAssign::OutputColumnNumber(int k, char* text) const {
  if (k == kStereoA || k == kStereoBColumn) {
    // The size of 2 covers the letter and its terminator.
    std::snprintf(text, 2, "%c", k == kStereoA ? 'A' : 'B');
  } else {
    // Numbering starts again with the matrices: column 47 is mix 48, column 48 is matrix 1 and
    // column 71 is matrix 24.
    TwoDigitNumber(k < kMatrixFirst ? k + 1 : k - kMatrixFirst + 1, text);
  }
}

int CFMuteGroupAssign::MuteSafeOf(int k) const {
  return m_bInput ? GetInputMuteSafe(k) : GetOutputMuteSafe(OutputChannelOf(k));
}

void CFMuteGroupAssign::ShowMuteSafe(int column, int state) {
  // The column is the visible one, counted from the left edge, not the channel. Callers subtract
  // Pos() first.
  if (column < 0 || column >= ASSIGN_COLUMNS) return;
  CCButton& button = m_aMuteSafe[static_cast<size_t>(column)];
  button.SetText(state ? "ON" : "-");
  button.SetState(state ? 1 : 0, false);
  // Keeps a record of what the button shows. RefreshMuteSafe trusts it, so a change to a button's
  // text or state that bypassed this method could leave a stale button on screen.
  m_anDrawnSafe[static_cast<size_t>(column)] = state ? 1 : 0;
}

void CFMuteGroupAssign::RefreshMuteSafe(int pos) {
  for (int c = 0; c < ASSIGN_COLUMNS; ++c) {
    const int bit = MuteSafeOf(pos + c) ? 1 : 0;
    // Only buttons that differ from what is drawn are touched, so a scroll over channels with
    // equal settings redraws none of them.
    if (bit != m_anDrawnSafe[static_cast<size_t>(c)]) ShowMuteSafe(c, bit);
  }
}

void CFMuteGroupAssign::LayoutColumnHeaders(int pos) {
  if (m_bInput) {
    LayoutInputHeaders(pos);
    return;
  }
  constexpr int kMixEnd = MIX_COUNT;                  // columns 0-47
  constexpr int kMatrixEnd = MIX_COUNT + MATRIX_COUNT;  // 48-71; then ST
  // The number of mix columns still in view decides the layout. At position 30 it is 18, so MIX
  // covers columns 0-17 and MATRIX the other six. Stereo cannot appear in that case: even at
  // position 47 the last column is 70, and stereo starts at 72.
  const int mixColumns = kMixEnd - pos;
  if (mixColumns >= ASSIGN_COLUMNS) {
    PlaceHeader(0, 0, ASSIGN_COLUMNS, "MIX", false);
    PlaceHeader(1, 0, 0, "", false);
  } else if (mixColumns > 0) {
    PlaceHeader(0, 0, mixColumns, "MIX", mixColumns == 1);
    PlaceHeader(1, mixColumns, ASSIGN_COLUMNS, "MATRIX", ASSIGN_COLUMNS - mixColumns <= 2);
  } else {
    // With no mixes left, the matrices fill the columns up to 72 and ST takes the rest. At
    // position 50 that is 22 columns of MATRIX and two of ST; at 48 the matrices take all 24 and
    // ST gets an empty span.
    const int matrixColumns = std::min(ASSIGN_COLUMNS, kMatrixEnd - pos);
    PlaceHeader(0, 0, matrixColumns, "MATRIX", false);
    PlaceHeader(1, matrixColumns, ASSIGN_COLUMNS, "ST", false);
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFMuteGroupAssign::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const auto inRange = [&](ui::UINT first, int count) { return id >= first && id < first + static_cast<ui::UINT>(count); };
  if (inRange(MUTE_ON_OFF_ID, m_nRows)) {
    const int g = m_nFirstGroup + static_cast<int>(id - MUTE_ON_OFF_ID);
    // Only the data is written here. The text changes between MUTE ON and MUTE OFF in
    // ShowMuteOnOff, which OnSceneBit calls when the change is reported.
    sd->SetSceneBit(GroupMasterBitAddress(kMuteMasters, g), g % 8, state);
  } else if (inRange(MUTE_CLEAR_ID, m_nRows)) {
    ConfirmClear(static_cast<int>(id - MUTE_CLEAR_ID), "MUTE GROUP ASSIGN", "Will clear MUTE GROUP");
  } else if (inRange(MUTE_SAFE_ID, ASSIGN_COLUMNS)) {
    // The button's place plus the scroll position gives the column in the whole range, which the
    // output side still has to convert to a channel.
    const int k = Pos() + static_cast<int>(id - MUTE_SAFE_ID);
    if (m_bInput) {
      SetInputMuteSafe(k, state);
    } else {
      SetOutputMuteSafe(OutputChannelOf(k), state);
    }
  } else if (id == MUTE_DIRECT_RECALL_ID || id == MUTE_MASTER_ID) {
    // Remembered so that shift with the up key can return to this button from the grid or the
    // group rows.
    MuteGroupMemory().lastMode = id;
    sd->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, id == MUTE_MASTER_ID ? 1 : 0, 0);
  }
}

void CFMuteGroupAssign::ClearAssigns() {
  const int r = ClearRow();
  const int g = m_nFirstGroup + r;
  if (m_bInput) {
    // The first argument picks the kind of group: 1 for mute groups, where the DCA page passes 0.
    ClearInputGroup(1, g);
  } else {
    // Two channels share a byte, four bits each, so the mask names the row in both halves: row 3
    // gives 0x08 | 0x80 = 0x88. The same mask serves mixes, matrices and the single stereo byte.
    const auto mask = static_cast<uint8_t>((1u << r) | (1u << (r + 4)));
    ClearGroupBits(SC_MIX_MUTE_ASSIGN, kMixBytes, 0, 1, mask);
    ClearGroupBits(SC_MATRIX_MUTE_ASSIGN, kMatrixBytes, 0, 1, mask);
    ClearGroupBits(SC_STEREO_MUTE_ASSIGN, 1, 0, 1, mask);
  }
  RefreshGrid(Pos());
}

void CFMuteGroupAssign::OnCtrlFocus(ui::UINT id) {
  const auto inRange = [&](ui::UINT first, int count) { return id >= first && id < first + static_cast<ui::UINT>(count); };
  if (inRange(MUTE_ON_OFF_ID, m_nRows)) {
    Highlight(-1, static_cast<int>(id - MUTE_ON_OFF_ID));
  } else if (inRange(MUTE_CLEAR_ID, m_nRows)) {
    Highlight(-1, static_cast<int>(id - MUTE_CLEAR_ID));
  } else if (inRange(MUTE_SAFE_ID, ASSIGN_COLUMNS)) {
    // A MUTE SAFE button marks its column, where the group buttons mark their row.
    Highlight(static_cast<int>(id - MUTE_SAFE_ID), -1);
  } else if (id == MUTE_DIRECT_RECALL_ID || id == MUTE_MASTER_ID || id == MUTE_SCROLL_ID) {
    Highlight(-1, -1);
  }
}

// ---- Data changes -----------------------------------------------------------------------

void CFMuteGroupAssign::OnScene(int address, int length) {
  bool grid = false;
  bool all = false;
  ForEachSceneParam(address, length, [&](int id, int, int) {
    if (id == kMuteAssignInput || id == SC_MIX_MUTE_ASSIGN) grid = true;
    // A change to the masters as a block leads to a full refresh, done once after the walk however
    // many parameters the range covers.
    if (id == kMuteMasters) all = true;
    return 1;
  });
  if (grid) RefreshGrid(Pos());
  if (all) RefreshAll();
}

void CFMuteGroupAssign::OnSceneBit(int address, int bit) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  int channel = -1;
  int group = -1;
  const int id = SceneAddressToParam(address, &channel, &group, bit);
  const int value = sd->GetSceneBit(address, bit);
  if (id == kMuteMasters) {
    // For the masters, channel holds the group number; ShowMuteOnOff drops groups that have no row
    // on this side.
    ShowMuteOnOff(channel - m_nFirstGroup, value);
  } else if (id == kMuteAssignInput && m_bInput) {
    DrawCellOf(channel, group, value);
  } else if (id == SC_MIX_MUTE_ASSIGN && !m_bInput) {
    // The address map gives a channel, while the grid is drawn by column, so it is converted
    // first.
    DrawCellOf(OutputColumnOf(channel), group, value);
  }
}

void CFMuteGroupAssign::OnEngineSetupBit(int address, int bit) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  int channel = -1;
  int index = -1;
  const int base = EngineSetupAddressToParam(address, &channel, &index, bit);
  // Each side has its own MUTE SAFE parameter, and bits of the other side or of unrelated settings
  // end here.
  if (base != (m_bInput ? kInputMuteSafe : kOutputMuteSafe)) return;
  // Channel 74 is column 73; at scroll position 50 that is visible column 23, the last one.
  // Channels scrolled out of view fall outside the range and are read later by RefreshMuteSafe.
  const int column = (m_bInput ? channel : OutputColumnOf(channel)) - Pos();
  if (column >= 0 && column < ASSIGN_COLUMNS) ShowMuteSafe(column, sd->GetEngineSetupBit(address, bit, sd->GetSelectedEngine()));
}

void CFMuteGroupAssign::OnSelect(int channel) {
  // The limit is in channels, not columns, because the conversion to a column comes after it.
  const int last = m_bInput ? INPUT_CHANNELS - 1 : OUTPUT_CHANNELS - 1;
  if (channel < 0 || channel > last) return;
  const int k = m_bInput ? channel : OutputColumnOf(channel);
  // Read before the scroll and the focus change below, so the choice rests on where the user was.
  const ui::UINT focused = FocusedControlId();
  const int pos = PosShowing(k);
  if (pos != Pos()) ScrollTo(pos);
  const int c = k - Pos();
  // The focus stays in the MUTE SAFE row if it was there and only changes column. From anywhere
  // else it goes to the grid, keeping the row of a group button or of the grid's cursor.
  if (focused >= MUTE_SAFE_ID && focused < MUTE_SAFE_ID + ASSIGN_COLUMNS) {
    FocusControl(*this, MUTE_SAFE_ID + static_cast<ui::UINT>(c));
    return;
  }
  int row = 0;
  if (focused >= MUTE_ON_OFF_ID && focused < MUTE_ON_OFF_ID + static_cast<ui::UINT>(m_nRows)) {
    row = static_cast<int>(focused - MUTE_ON_OFF_ID);
  } else if (focused >= MUTE_CLEAR_ID && focused < MUTE_CLEAR_ID + static_cast<ui::UINT>(m_nRows)) {
    row = static_cast<int>(focused - MUTE_CLEAR_ID);
  } else {
    int column = GRID_NO_CURSOR;
    Grid().GetCursor(column, row);
    if (row < 0) row = 0;
  }
  FocusCell(c, row);
}

ui::LRESULT CFMuteGroupAssign::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_HSCROLL: OnScroll(wParam); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_GRID_CELL: OnGridCell(*reinterpret_cast<const GridCellRecord*>(lParam)); return 0;
    case WMU_GRID_CURSOR: {
      const auto* cell = reinterpret_cast<const GridCellRecord*>(lParam);
      Highlight(cell->column, cell->row);
      return 0;
    }
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnConfirmResult(n);
      return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_JOG: {
      const ui::UINT f = FocusedControlId();
      // The MUTE SAFE row counts as part of the grid for the jog, as its buttons follow the same
      // columns.
      OnJog(a, lParam != 0, IsCellId(f) || (f >= MUTE_SAFE_ID && f < MUTE_SAFE_ID + ASSIGN_COLUMNS));
      return 0;
    }
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // The message covers n bytes from address a, so the mode is read again only if its own byte
      // lies in that span.
      if (CS_MUTE_DIRECT_RECALL >= a && CS_MUTE_DIRECT_RECALL < a + n) ShowMode();
      return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnEngineSetupBit(a, b); });
      return 0;
    case WMU_PAIRING_CHANGED:
      if ((a == 0) == m_bInput) RefreshAll();
      return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      // Matrices and stereo have columns here too, so no output channel is held back at this
      // point; OnSelect checks the range.
      if (!m_bInput) OnSelect(a);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
