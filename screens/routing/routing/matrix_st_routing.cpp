/*
 * Shows and edits a scrolled grid of output channels against matrices: send knobs, a send switch
 * and send point per column, and the stereo controls of the mixes. The scroll positions set m_nC
 * and m_nM, the first channel and matrix shown, and control indices count from these two.
 * RefreshColumns and RefreshRows must therefore run before RefreshCells, which reads the stored
 * values. Clicks and knob turns go the other way, from control id to setter, while scene and
 * pairing messages update the controls concerned. Scroll positions and the applied pair layout
 * live in one static memory that outlasts the page object.
 */
#include "screens/routing/routing/matrix_st_routing.h"

#include <algorithm>
#include <optional>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/value_texts.h"
#include "data/link/link_message.h"
#include "data/accessors/param_access.h"
#include "data/accessors/routing_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

// Pixel layout in page coordinates. Columns come in pairs 235 wide, the even one taking 115 of
// them and the odd one the remaining 120.
constexpr int kFirstColumnLeft = 69;
constexpr int kColumnPairWidth = 235;
constexpr int kEvenColumnWidth = 115;
// About half way between the two columns of the first pair, at 69 and 184: the place of the one
// send block that serves a paired couple.
constexpr int kCentredSendLeft = 127;
constexpr int kRowPitch = 62;
constexpr int kGridTop = 12;
constexpr int kKnobInset = 12;
constexpr int kRowHeaderLeft = 8;
constexpr int kSendTop = 210;
constexpr int kStereoTop = 294;
constexpr int kHeaderTop = 362;
constexpr int kHScrollTop = 402;
constexpr int kGridRight = 770;
constexpr int kVScrollLeft = 773;
constexpr int kScrollPage = 3;

constexpr ui::COLORREF kKnobArea = 0x393939;
constexpr ui::COLORREF kSeparatorGrey = 0x808080;
constexpr ui::Rect kRowHeaderStrip{0, 0, kFirstColumnLeft - 2, kSendTop - 4};
constexpr ui::Rect kColumnHeaderStrip{kFirstColumnLeft - 2, kHeaderTop - 3, kGridRight + 1, kHeaderTop + 36};
constexpr ui::Rect kKnobArea_{kFirstColumnLeft - 2, 0, kGridRight + 1, kSendTop - 4};

// The captions of the left strip: beside the send blocks, beside the stereo blocks, and at
// the corner of the two header strips.
struct Caption {
  const char* text;
  ui::Rect rect;
};
constexpr std::array<Caption, 8> kCaptions = {{
    {"MIX", {8, 218, 60, 231}},    {"TO", {8, 234, 60, 247}},     {"MATRIX", {8, 250, 60, 263}},
    {"MIX", {8, 302, 60, 315}},    {"TO", {8, 318, 60, 331}},     {"STEREO", {8, 334, 60, 347}},
    {"MTRX", {8, 364, 60, 377}},   {"MIX", {8, 380, 60, 393}},
}};

// Codes of the scroll requests: a page is three positions; from the STEREO columns a page
// back lands on the last MIX position.
std::optional<int> NextScrollPosition(ui::WPARAM code, int position, int current, int max, bool horizontal) {
  if (horizontal && code == ui::SB_PAGEUP && current == MSR_HPOS_MAX) return MSR_HPOS_MAX - 1;
  return ScrollRequestPosition(code, position, current, kScrollPage, 0, max);
}

bool IsStereo(int channel) { return channel >= OUTPUT_STEREO_FIRST; }

}  // namespace

// One memory for all objects of this page, so a page created later opens at the position where the
// earlier one was left.
MatrixStRoutingMemory& CFMatrixStRouting::Memory() {
  static MatrixStRoutingMemory memory;
  return memory;
}
void CFMatrixStRouting::ResetMemory() { Memory() = MatrixStRoutingMemory{}; }

int CFMatrixStRouting::ColumnLeft(int c) {
  // Column 3 is the odd column of pair 1: 69 + 235 + 115 = 419.
  return kFirstColumnLeft + kColumnPairWidth * (c / 2) + kEvenColumnWidth * (c % 2);
}

CFMatrixStRouting::CFMatrixStRouting() = default;
CFMatrixStRouting::~CFMatrixStRouting() { Destroy(); }

int CFMatrixStRouting::OnCreate() {
  for (int r = 0; r < MSR_ROWS; ++r)
    m_aRow[static_cast<size_t>(r)].Create({kRowHeaderLeft, kGridTop + kRowPitch * r}, this,
                                          MSR_ROW_HEADER_ID + static_cast<ui::UINT>(r));
  // Each knob block takes two ids and each column six, so column 2, row 1 starts at MSR_KNOB_ID +
  // 14. OnCtrlValue takes the id apart with the same numbers; change both together.
  for (int c = 0; c < MSR_COLUMNS; ++c)
    for (int r = 0; r < MSR_ROWS; ++r)
      m_aKnobs[Cell(c, r)].Create({ColumnLeft(c) + kKnobInset, kGridTop + kRowPitch * r}, this,
                                  MSR_KNOB_ID + static_cast<ui::UINT>(6 * c + 2 * r));
  for (int c = 0; c < MSR_COLUMNS; ++c) {
    // Four ids per column: the on switch, then the three send points. OnCtrlClick relies on this
    // order.
    m_aSend[static_cast<size_t>(c)].Create({ColumnLeft(c), kSendTop}, this, MSR_SEND_ID + static_cast<ui::UINT>(4 * c));
    // Three ids per column: on switch, pre/post, pan. The first two come back as clicks, the pan
    // as a value change.
    m_aStereo[static_cast<size_t>(c)].Create({ColumnLeft(c) + kKnobInset, kStereoTop}, this,
                                             MSR_STEREO_ID + static_cast<ui::UINT>(3 * c), c % 2 == 0);
  }
  for (int p = 0; p < MSR_COLUMN_PAIRS; ++p)
    m_aHeader[static_cast<size_t>(p)].Create({ColumnLeft(2 * p), kHeaderTop}, this, MSR_HEADER_ID + static_cast<ui::UINT>(p));
  for (size_t i = 0; i < kCaptions.size(); ++i)
    m_aCaption[i].Create(kCaptions[i].text, kCaptions[i].rect, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_VScroll.Create({kVScrollLeft, kGridTop}, this, kRowPitch * MSR_ROWS - 4, true, true, MSR_VSCROLL_ID)
      ->SetRange(0, MSR_VPOS_MAX, false);
  m_HScroll.Create({kFirstColumnLeft, kHScrollTop}, this, kGridRight - kFirstColumnLeft, false, true, MSR_HSCROLL_ID)
      ->SetRange(0, MSR_HPOS_MAX, false);
  return 0;
}

// ---- Refresh ----------------------------------------------------------------------------

void CFMatrixStRouting::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_HScroll, 0);
  MatrixStRoutingMemory& mem = Memory();
  // Positions from an earlier run are trusted only inside the grid.
  mem.h = std::clamp(mem.h, 0, MSR_HPOS_MAX);
  mem.v = std::clamp(mem.v, 0, MSR_VPOS_MAX);
  // Each step moves by two channels, so position 3 starts at channel 6, but the last position
  // jumps to the stereo channels.
  m_nC = mem.h == MSR_HPOS_MAX ? OUTPUT_STEREO_FIRST : 2 * mem.h;
  m_nM = 2 * mem.v;
  m_HScroll.SetPos(mem.h, true);
  m_VScroll.SetPos(mem.v, true);
  // A new page object starts with every control shown.
  if (mem.shownColumns == 0) mem.shownColumns = 1;
  // Forgets the layout applied to an earlier object's controls, so that ApplyColumnPair places
  // this object's send blocks afresh.
  mem.applied.fill(MatrixStRoutingMemory::kNoneApplied);
  RefreshColumns();
  RefreshRows();
  RefreshCells();
}

void CFMatrixStRouting::RefreshColumns() {
  MatrixStRoutingMemory& mem = Memory();
  const int h = std::clamp(m_HScroll.GetPos(), 0, MSR_HPOS_MAX);
  mem.h = h;
  m_nC = h == MSR_HPOS_MAX ? OUTPUT_STEREO_FIRST : 2 * h;
  // Must be worked out before shownColumns is updated below, since it compares the old state with
  // the new position. It is 1 just for the refresh that comes back from the stereo columns;
  // ApplyColumnPair needs it.
  mem.returnedFromStereo = mem.shownColumns == 0 && h < MSR_HPOS_MAX ? 1 : 0;
  const int mix = h < MSR_HPOS_MAX ? 1 : 0;
  for (int p = 0; p < (mix ? MSR_COLUMN_PAIRS : 2); ++p) m_aHeader[static_cast<size_t>(p)].ShowPair(true, m_nC + 2 * p);
  // Showing and hiding is done only when the kind of column changes, so plain scrolling among the
  // mixes leaves these controls alone. Showing them also brings back an odd send block that
  // pairing had hidden.
  if (mix != mem.shownColumns) {
    for (int c = MSR_STEREO_COLUMNS; c < MSR_COLUMNS; ++c) {
      for (int r = 0; r < MSR_ROWS; ++r) m_aKnobs[Cell(c, r)].Show(mix != 0);
      m_aSend[static_cast<size_t>(c)].Show(mix != 0);
    }
    mem.shownColumns = mix;
  }
  // The stereo channels have no send to stereo and no pair button here, so both go away at the
  // last position, as does the third header.
  for (CCPanBlock& b : m_aStereo) b.Show(mix != 0);
  for (int p = 0; p < 2; ++p) m_aHeader[static_cast<size_t>(p)].PairButton().Show(mix != 0);
  m_aHeader[2].Show(mix != 0);
}

void CFMatrixStRouting::RefreshRows() {
  const int v = std::clamp(m_VScroll.GetPos(), 0, MSR_VPOS_MAX);
  Memory().v = v;
  m_nM = 2 * v;
  for (int r = 0; r < MSR_ROWS; ++r) m_aRow[static_cast<size_t>(r)].ShowMixPair(m_nM + 2 * r);
}

// Fills the controls from the stored values, counting from m_nC and m_nM. The pair layout comes
// last and covers only the pairs in view.
void CFMatrixStRouting::RefreshCells() {
  for (int r = 0; r < MSR_ROWS; ++r)
    m_aRow[static_cast<size_t>(r)].PairButton().SetChannel(PAIR_OUTPUT, OUTPUT_MATRIX_FIRST + m_nM + 2 * r);
  for (int c = 0; c < ShownColumns(); ++c) RefreshColumn(c);
  for (int p = 0; p < ShownColumns() / 2; ++p) ApplyColumnPair(p);
}

void CFMatrixStRouting::RefreshColumn(int c) {
  const int x = m_nC + c;
  for (int j = 0; j < 2 * MSR_ROWS; ++j) ShowKnob(c, m_nM + j);
  m_aSend[static_cast<size_t>(c)].SetOn(GetOutputToMatrixOn(x) != 0);
  ShowSendPoint(c);
  // A stereo column ends here, because its block for the send to stereo is hidden.
  if (IsStereo(x)) return;
  CCPanBlock& st = m_aStereo[static_cast<size_t>(c)];
  st.SetOn(GetOutputToStereo(x) != 0);
  st.SetPrePost(GetMixToStereoPrePost(x) != 0);
  st.SetPan(GetOutputPan(x));
}

// The byte decides the knob's form: a paired matrix's even byte holds a pan.
void CFMatrixStRouting::ShowKnob(int c, int k) {
  // k is the matrix number itself, not a row. With m_nM = 2, matrix 5 gives row 3: block 1, second
  // knob.
  const int row = k - m_nM;
  CCKnob& knob = m_aKnobs[Cell(c, row / 2)].Knob(row % 2);
  int32_t& form = m_aForm[static_cast<size_t>(c)][static_cast<size_t>(row)];
  const int byte = GetOutputMatrixSendLevel(m_nC + c, k);
  const int pan = (byte & param::PAN_FORM_BIT) ? 1 : 0;
  // Range and scale are changed only when the form differs from the one kept in m_aForm, and
  // before the byte is shown, so that the value meets the right range.
  if (pan != form) {
    knob.SetMax(pan ? PAN_MAX : FADER_LEVEL_MAX, true);
    knob.SetScale(pan ? MODULE_KNOB_PAN : MODULE_KNOB_LEVEL);
    form = pan;
  }
  ShowMatrixSendByte(knob, byte);
}

void CFMatrixStRouting::ShowSendPoint(int c) {
  const int x = m_nC + c;
  // Clamped to the three points a send block offers, since the result picks one of its mode
  // buttons.
  const int point = std::clamp(IsStereo(x) ? GetStereoMatrixSendPoint(x) : GetMixMatrixSendPoint(x), 0, 2);
  m_aSendPoint[static_cast<size_t>(c)] = static_cast<uint8_t>(point);
  m_aSend[static_cast<size_t>(c)].Mode(point).SetState(1, false);
}

void CFMatrixStRouting::ApplyColumnPair(int p) {
  MatrixStRoutingMemory& mem = Memory();
  const int x = m_nC + 2 * p;
  m_aHeader[static_cast<size_t>(p)].PairButton().SetChannel(PAIR_OUTPUT, x);
  const int paired = IsOutputChannelPaired(x) ? 1 : 0;
  int& applied = mem.applied[static_cast<size_t>(p)];
  // Nothing moves while the pairing is as last applied. The third pair is the exception after the
  // stereo columns: RefreshColumns has just shown both its send blocks, so a paired couple must
  // have its odd block hidden again even though the pairing did not change.
  if (paired == applied && !(mem.returnedFromStereo == 1 && p == 2)) return;
  CCSendModeBlock& first = m_aSend[static_cast<size_t>(2 * p)];
  if (paired) {
    // A paired couple shares its even block, centred over both columns: pair 1 moves from 304 to
    // 127 + 235 = 362.
    first.MoveTo({kCentredSendLeft + kColumnPairWidth * p, kSendTop});
    m_aSend[static_cast<size_t>(2 * p + 1)].Show(false);
  } else {
    first.MoveTo({ColumnLeft(2 * p), kSendTop});
    m_aSend[static_cast<size_t>(2 * p + 1)].Show(true);
  }
  applied = paired;
}

// ---- Scrolling --------------------------------------------------------------------------

void CFMatrixStRouting::OnHScroll(ui::WPARAM code, int position) {
  const std::optional<int> next = NextScrollPosition(code, position, m_HScroll.GetPos(), MSR_HPOS_MAX, true);
  // A request that ends at the current position, such as one past the end of the range, causes no
  // refresh.
  if (next && *next != m_HScroll.GetPos()) SetHPos(*next);
}

void CFMatrixStRouting::OnVScroll(ui::WPARAM code, int position) {
  const std::optional<int> next = NextScrollPosition(code, position, m_VScroll.GetPos(), MSR_VPOS_MAX, false);
  if (next && *next != m_VScroll.GetPos()) SetVPos(*next);
}

void CFMatrixStRouting::SetHPos(int h) {
  // The scroll bar is set first because RefreshColumns reads the position back from it; SetVPos
  // and RefreshRows work the same way.
  m_HScroll.SetPos(h, true);
  RefreshColumns();
  RefreshCells();
}

void CFMatrixStRouting::SetVPos(int v) {
  m_VScroll.SetPos(v, true);
  RefreshRows();
  RefreshCells();
}

// ---- Writes -----------------------------------------------------------------------------

void CFMatrixStRouting::OnCtrlValue(ui::UINT id, int value) {
  // Each id block is bounded by the start of the next, so the knob, send, stereo and header ids
  // must keep this ascending order.
  if (id >= MSR_KNOB_ID && id < MSR_SEND_ID) {
    const int i = static_cast<int>(id - MSR_KNOB_ID);
    const int c = i / 6;
    // Offset 15 is column 2 and matrix m_nM + 3. The column test keeps a hidden knob from writing
    // to a channel beyond the shown ones.
    if (c < ShownColumns()) SetOutputMatrixSendLevel(m_nC + c, m_nM + i % 6, value);
    return;
  }
  if (id >= MSR_STEREO_ID && id < MSR_HEADER_ID && (id - MSR_STEREO_ID) % 3 == 2)
    SetOutputPan(m_nC + static_cast<int>(id - MSR_STEREO_ID) / 3, value);
}

void CFMatrixStRouting::OnCtrlClick(ui::UINT id, int state) {
  if (id >= MSR_SEND_ID && id < MSR_STEREO_ID) {
    const int i = static_cast<int>(id - MSR_SEND_ID);
    const int x = m_nC + i / 4;
    // The on switch gives -1 and the points give 0 to 2: offset 9 is column 2, point 0.
    const int n = i % 4 - 1;
    if (n < 0) {
      SetOutputToMatrixOn(x, state);
    } else if (x >= OUTPUT_MATRIX_FIRST) {
      SetStereoMatrixSendPoint(x, n);
    } else {
      SetMixMatrixSendPoint(x, n);
    }
    return;
  }
  if (id >= MSR_STEREO_ID && id < MSR_HEADER_ID) {
    const int i = static_cast<int>(id - MSR_STEREO_ID);
    const int x = m_nC + i / 3;
    if (i % 3 == 0) SetOutputToStereo(x, state);
    if (i % 3 == 1) SetMixToStereoPrePost(x, state);
  }
}

void CFMatrixStRouting::OnPairButton(ui::UINT id) {
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  if (id >= MSR_ROW_HEADER_ID && id < MSR_ROW_HEADER_ID + MSR_ROWS) {
    // Row headers stand for matrix pairs: row 1 with m_nM = 2 asks for the pair that starts at
    // OUTPUT_MATRIX_FIRST + 4.
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT,
                      OUTPUT_MATRIX_FIRST + m_nM + 2 * static_cast<int>(id - MSR_ROW_HEADER_ID));
  } else if (id >= MSR_HEADER_ID && id < MSR_HEADER_ID + MSR_COLUMN_PAIRS) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT, m_nC + 2 * static_cast<int>(id - MSR_HEADER_ID));
  }
}

// ---- Data changes -----------------------------------------------------------------------

int CFMatrixStRouting::ColumnOf(int channel) const {
  // Gives -1 for a channel scrolled out of view, which callers use to skip data that no control
  // shows.
  const int c = channel - m_nC;
  return channel >= 0 && c >= 0 && c < ShownColumns() ? c : -1;
}

// Handles a write of length bytes, one address at a time. Pans and sends update their own control
// at once, while a pairing change is only noted, so that a long write causes one full refresh
// after the loop.
void CFMatrixStRouting::OnSceneChange(int address, int length) {
  bool refresh = false;
  for (int a = address; a < address + length; ++a) {
    int ch = -1;
    int index = -1;
    const int id = SceneAddressToParam(a, &ch, &index, SCENE_NO_BIT);
    if (id == SC_OUTPUT_PAN) {
      const int c = ColumnOf(ch);
      if (c >= 0 && !IsStereo(ch)) m_aStereo[static_cast<size_t>(c)].SetPan(GetOutputPan(ch));
    } else if (id == SC_MATRIX_SEND) {
      const int c = ColumnOf(ch);
      if (c >= 0 && IsShownMatrix(index)) ShowKnob(c, index);
    } else if (id == SC_MIX_PAIR_ON) {
      // A pairing byte holds bits for several pairs, so each bit is looked up until one concerns a
      // shown column or row. Rows matter too, since pairing two matrices turns the even one's knob
      // into a pan.
      for (int bit = 0; bit < 8 && !refresh; ++bit) {
        int first = -1;
        SceneParamOf(a, &first, bit);
        refresh = ColumnOf(first) >= 0 || IsShownMatrix(first - OUTPUT_MATRIX_FIRST) ||
                  IsShownMatrix(first + 1 - OUTPUT_MATRIX_FIRST);
      }
    }
  }
  if (!refresh) return;
  RefreshColumns();
  RefreshRows();
  RefreshCells();
}

void CFMatrixStRouting::OnSceneBitChange(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  const int c = ColumnOf(ch);
  // A change outside the shown columns needs no work: the refresh after scrolling reads the stored
  // values again.
  if (c < 0) return;
  switch (id) {
    // Either bit can change the send point, so the point is read again as a whole instead of being
    // taken from the one bit.
    case SC_MATRIX_SEND_PRE:
    case SC_MATRIX_SEND_POST_ON: ShowSendPoint(c); break;
    case SC_MIX_TO_STEREO_POST: m_aStereo[static_cast<size_t>(c)].SetPrePost(GetMixToStereoPrePost(ch) != 0); break;
    case SC_OUTPUT_TO_STEREO: m_aStereo[static_cast<size_t>(c)].SetOn(GetOutputToStereo(ch) != 0); break;
    case SC_OUTPUT_TO_MATRIX: m_aSend[static_cast<size_t>(c)].SetOn(GetOutputToMatrixOn(ch) != 0); break;
    case SC_MIX_PAIR_ON:
      // The block layout belongs to the couple, so it is applied once, from its even column.
      if (c % 2 == 0) ApplyColumnPair(c / 2);
      break;
    default: break;
  }
}

void CFMatrixStRouting::OnChannelRefresh(int kind, int channel) {
  if (kind != PAIR_OUTPUT || channel < 0 || channel >= OUTPUT_CHANNELS) return;
  // The channel may appear as a column or, when it is a matrix, as a row; either one calls for the
  // full refresh.
  if (ColumnOf(channel) < 0 && !IsShownMatrix(channel - OUTPUT_MATRIX_FIRST)) return;
  RefreshColumns();
  RefreshRows();
  RefreshCells();
}

// ---- Drawing ----------------------------------------------------------------------------

void CFMatrixStRouting::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // The grey area goes down first, then the black header strips, then the lines, each over what is
  // already there.
  dc.FillSolidRect(kKnobArea_, kKnobArea);
  dc.FillSolidRect(kRowHeaderStrip, ui::kBlack);
  dc.FillSolidRect(kColumnHeaderStrip, ui::kBlack);
  // Between the rows, and between the column pairs of the grid.
  for (int r = 1; r < MSR_ROWS; ++r) {
    // The first separator lies at 12 + 62 - 4 = 70, a black line with a grey one below it at 71,
    // just above the knobs of row 1.
    const int y = kGridTop + kRowPitch * r - 4;
    dc.SelectPen(ui::Pen::Solid(ui::kBlack));
    dc.MoveTo(kFirstColumnLeft, y);
    dc.LineTo(kGridRight, y);
    dc.SelectPen(ui::Pen::Solid(kSeparatorGrey));
    dc.MoveTo(kFirstColumnLeft, y + 1);
    dc.LineTo(kGridRight, y + 1);
  }
  for (int p = 1; p < MSR_COLUMN_PAIRS; ++p) {
    // Three pixels before the pair's first column: 301 for pair 1, whose column starts at 304.
    // These lines run on down through the column headers.
    const int x = kFirstColumnLeft + kColumnPairWidth * p - 3;
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(x, 0);
    dc.LineTo(x, kHeaderTop + 36);
    dc.SelectPen(ui::Pen::Solid(kSeparatorGrey));
    dc.MoveTo(x + 1, 0);
    dc.LineTo(x + 1, kHeaderTop + 36);
  }
}

ui::LRESULT CFMatrixStRouting::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    // The high word is read as signed, so a negative position stays negative instead of becoming a
    // large number.
    case ui::WM_HSCROLL: OnHScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(a); return 0;
    case WMU_KEY: OnCursorKey(a, lParam != 0); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For this message lParam carries a pointer to the change record, not a number; each changed
      // bit is then handled by itself.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBitChange(a, b); });
      return 0;
    case WMU_PAIRING_CHANGED: OnChannelRefresh(a, n); return 0;
    // Nothing is read from the popup's result, because pairing changes arrive through
    // WMU_PAIRING_CHANGED and the scene messages.
    case WMU_POPUP_RESULT: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
