/*
 * Shows and edits the sends from a page of MIX outputs, or from the STEREO outputs on the last
 * page, to one chosen matrix. Activation picks the matrix and restores the remembered page, then
 * RefreshHeader sets the labels and RefreshAll the values and the layout. Most methods turn a
 * column into an output by adding m_nF, so it has to match the page before a refresh. Clicks and
 * fader moves are only written through the accessors; scene and pairing messages make the page
 * read the values again. Pairing decides which of two columns keeps its controls and which matrix
 * byte a fader uses.
 */
#include "screens/routing/routing/mix_to_matrix.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/routing_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"
#include "sections/channel/channel_module_blocks.h"

namespace {

constexpr ui::Point kTitleAt{12, 10};
constexpr int kPairPitch = 126;
constexpr int kOddOffset = 57;
constexpr int kFaderLeft = 82 - kOddOffset;       // of an even column; + 126 p
// Halfway between the pair's two fader positions, 25 and 82, for the case where one fader serves
// both outputs. The centred buttons follow the same idea with 24 and 81.
constexpr int kCentredFaderLeft = 53;
constexpr int kButtonLeft = 81 - kOddOffset;      // of an even column
constexpr int kCentredButtonLeft = 52;
constexpr int kButtonWidth = 45;
constexpr int kFaderTop = 74;
constexpr int kReadoutTop = 240;
constexpr int kReadoutWidth = 37;
constexpr int kReadoutHeight = 13;
constexpr int kLabelLeft = 19;
constexpr int kMixOddLabelOffset = 69;
constexpr int kStereoOddLabelOffset = 64;
constexpr int kMixLabelWidth = 45;
constexpr int kStereoLabelWidth = 50;
constexpr int kNumberTop = 58;
constexpr int kNameTop = 258;
constexpr int kLabelHeight = 13;
constexpr int kToMatrixTop = 282;
constexpr int kToMatrixHeight = 17;
constexpr int kPointTop = 304;
constexpr int kPointPitch = 34;
constexpr int kPointHeight = 31;
constexpr int kPairButtonTop = 56;
constexpr int kPairButtonLeft = 58;
constexpr ui::Point kScrollAt{12, 424};
constexpr int kScrollLength = 757;
constexpr int kNameBytes = 16;
// The index is the send point number itself: it selects the button to light and is what a click
// passes to the setters.
constexpr const char* kPointTexts[M2M_POINTS] = {"PRE\nFADER", "POST\nFADER", "POST\nON"};

// The frame around the strips and the lines that cut it.
constexpr ui::Rect kFrame{12, 54, 768, 418};
// One line runs just above the fader readouts at 240, the other between the name labels, which end
// at 271, and the TO MATRIX buttons at 282.
constexpr int kCutLines[] = {236, 277};
constexpr ui::COLORREF kFrameGrey = 0x808080;

// Column 3 is the second of pair 1: 25 + 126 + 57 = 208.
int FaderLeft(int k) { return kFaderLeft + kPairPitch * (k / 2) + kOddOffset * (k % 2); }
int ButtonLeft(int k) { return kButtonLeft + kPairPitch * (k / 2) + kOddOffset * (k % 2); }
ui::Point ReadoutAt(int faderLeft) { return {faderLeft, kReadoutTop}; }
// A number or name label of column k, with its top edge at `top`, in the MIX or STEREO layout.
ui::Rect LabelRect(int k, bool stereo, int top) {
  const int left = kLabelLeft + kPairPitch * (k / 2) + (stereo ? kStereoOddLabelOffset : kMixOddLabelOffset) * (k % 2);
  return {left, top, left + (stereo ? kStereoLabelWidth : kMixLabelWidth), top + kLabelHeight};
}

int Clamped(int page) { return std::clamp(page, 0, M2M_STEREO_PAGE); }
// The STEREO page does not continue the count of the MIX pages, so its first output is set apart
// from the multiplication.
int FirstSourceOf(int page) { return page == M2M_STEREO_PAGE ? OUTPUT_STEREO_FIRST : M2M_COLUMNS * page; }

}  // namespace

MixToMatrixMemory& CFMixToMatrix::Memory() {
  // One instance is shared by all page objects, so the page number outlives the window that set
  // it.
  static MixToMatrixMemory memory;
  return memory;
}
void CFMixToMatrix::ResetMemory() { Memory() = MixToMatrixMemory{}; }

CFMixToMatrix::CFMixToMatrix() = default;
// Destroy is called while the control members still exist; they are destructed only after this
// body ends.
CFMixToMatrix::~CFMixToMatrix() { Destroy(); }

// Builds every control once, in the MIX layout and without real values. Outputs, levels and
// pairing are filled in by OnPageActivate.
int CFMixToMatrix::OnCreate() {
  m_nMatrix = 0;
  m_nF = 0;
  for (int k = 0; k < M2M_COLUMNS; ++k) {
    const size_t i = static_cast<size_t>(k);
    const int fl = FaderLeft(k);
    m_aFader[i].Create({fl, kFaderTop}, ui::Rect::FromSize(fl, kReadoutTop, kReadoutWidth, kReadoutHeight), this,
                       M2M_FADER_ID + static_cast<ui::UINT>(k), FADER_LEVEL_MAX, true, false);
    const int bl = ButtonLeft(k);
    m_aToMatrix[i].Create("OFF", ui::WS_VISIBLE, {bl, kToMatrixTop, bl + kButtonWidth, kToMatrixTop + kToMatrixHeight}, this,
                          M2M_TO_MATRIX_ID + static_cast<ui::UINT>(k), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    for (int n = 0; n < M2M_POINTS; ++n) {
      const int top = kPointTop + kPointPitch * n;
      // WS_GROUP on the first point starts a new radio group in each column, so choosing a point
      // in one column does not clear another column's choice.
      Point(k, n).Create(kPointTexts[n], ui::WS_VISIBLE | (n == 0 ? WS_GROUP : 0u),
                         {bl, top, bl + kButtonWidth, top + kPointHeight}, this,
                         M2M_POINT_ID + static_cast<ui::UINT>(M2M_POINTS * k + n), BUTTON_RADIO, true, ui::kWhite,
                         ui::kBlack);
    }
    // Created in the MIX layout; a page that opens on STEREO moves them at its first refresh.
    m_aNumber[i].Create("", LabelRect(k, false, kNumberTop), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    m_aName[i].Create("", LabelRect(k, false, kNameTop), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_LIGHT_CYAN);
  }
  for (int p = 0; p < M2M_PAIRS; ++p)
    m_aPair[static_cast<size_t>(p)].Create({kPairButtonLeft + kPairPitch * p, kPairButtonTop}, this,
                                           M2M_PAIR_ID + static_cast<ui::UINT>(p), true);
  m_Title.Create(kTitleAt, this, M2M_TITLE_ID, true, true, TITLE_MATRIX, 0, 0);
  // One scroll step is one page, with the STEREO page as the top of the range.
  m_Scroll.Create(kScrollAt, this, kScrollLength, false, false, M2M_SCROLL_ID)->SetRange(0, M2M_STEREO_PAGE, false);
  return 0;
}

// ---- Refresh ----------------------------------------------------------------------------

void CFMixToMatrix::OnPageActivate() {
  CSystemData* sd = CSystemData::Instance();
  GetSkinHost().RegisterPageFocus(&m_Title.SelButton(), 0);
  const int selected = sd ? sd->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0) : 0;
  // If the console's selected output is not a matrix, or there is no system data, the page falls
  // back to the first matrix.
  m_nMatrix = selected >= OUTPUT_MATRIX_FIRST && selected < OUTPUT_STEREO_FIRST ? selected - OUTPUT_MATRIX_FIRST : 0;
  m_Title.SetChannel(m_nMatrix);
  m_Title.ShowChannel(true, OUTPUT_MATRIX_FIRST + m_nMatrix, false);
  MixToMatrixMemory& mem = Memory();
  // The remembered page is clamped before m_nF is derived from it, and m_nF has to be set before
  // RefreshHeader uses it to name the columns.
  mem.page = Clamped(mem.page);
  m_nF = FirstSourceOf(mem.page);
  m_Scroll.SetPos(mem.page, true);
  RefreshHeader();
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
}

void CFMixToMatrix::RefreshHeader() {
  const bool stereo = IsStereoPage();
  const CSystemData* sd = CSystemData::Instance();
  // m_bStereoLabels records the layout the labels stand in, so they are moved only when the page
  // crosses between MIX and STEREO.
  if (stereo != m_bStereoLabels) {
    // The labels change places with the layout.
    for (int k = 0; k < M2M_COLUMNS; ++k) {
      m_aNumber[static_cast<size_t>(k)].SetRect(LabelRect(k, stereo, kNumberTop), true);
      m_aName[static_cast<size_t>(k)].SetRect(LabelRect(k, stereo, kNameTop), true);
    }
    m_bStereoLabels = stereo;
  }
  char name[kNameBytes] = {};
  for (int k = 0; k < ShownColumns(); ++k) {
    const int x = m_nF + k;
    if (stereo) {
      // STEREO columns show a name where the MIX columns show a number; the MIX number counts from
      // one, so output 0 reads as 1.
      if (sd) sd->GetOutputChannelName(x, name, 0);
      m_aNumber[static_cast<size_t>(k)].SetText(name);
    } else {
      m_aNumber[static_cast<size_t>(k)].SetText(TwoDigitNumberText(x + 1));
    }
    m_aName[static_cast<size_t>(k)].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(x));
  }
  RefreshAll();
}

void CFMixToMatrix::RefreshAll() {
  // ShowFaders, LayOutPair and OnFaderMove all rely on this cached flag, so it is renewed before
  // anything else is refreshed.
  m_bMatrixPaired = IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + m_nMatrix);
  const bool mix = !IsStereoPage();
  // The columns past the STEREO ones exist only in the MIX layout. This loop shows all their
  // buttons, and LayOutPair below then hides those that pairing makes redundant, so the order
  // matters.
  for (int k = M2M_STEREO_COLUMNS; k < M2M_COLUMNS; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (!mix) m_aFader[i].SetValue(0);
    m_aFader[i].Show(mix);
    m_aNumber[i].Show(mix);
    m_aName[i].Show(mix);
    ShowButtons(k, mix);
  }
  for (int p = M2M_STEREO_COLUMNS / 2; p < M2M_PAIRS; ++p) m_aPair[static_cast<size_t>(p)].Show(mix);
  for (int k = 0; k < ShownColumns(); ++k) {
    const int x = m_nF + k;
    ShowSendPoint(x);
    ShowToMatrix(x);
    // Faders and layout are handled for two columns at once, and both methods expect the first
    // output of the pair.
    if (k % 2 == 0) {
      ShowFaders(x);
      LayOutPair(x);
    }
  }
}

// STEREO A's buttons stand in column 1, STEREO B's in column 3.
int CFMixToMatrix::ButtonColumn(int x) const { return IsStereoPage() ? x - OUTPUT_STEREO_FIRST + 1 : x - m_nF; }

int CFMixToMatrix::ShownColumnOf(int x) const {
  const int c = x - m_nF;
  // Returns -1 for an output that is not on the page. A negative x, as left by a lookup that found
  // no channel, gives the same answer.
  return x >= 0 && c >= 0 && c < ShownColumns() ? c : -1;
}

void CFMixToMatrix::ShowSendPoint(int x) {
  const int c = ButtonColumn(x);
  if (c < 0 || c >= M2M_COLUMNS) return;
  const int point = std::clamp(IsStereoPage() ? GetStereoMatrixSendPoint(x) : GetMixMatrixSendPoint(x), 0, M2M_POINTS - 1);
  m_aShownPoint[static_cast<size_t>(c)] = static_cast<uint8_t>(point);
  // In a pair the even column's buttons are hidden and the odd column's stand for both, so only
  // the remembered value is updated. On STEREO, ButtonColumn is shifted by one: the first side
  // falls on column 1 and is shown, the second on column 2 and is skipped when paired.
  if (IsOutputChannelPaired(x) && c % 2 == 0) return;
  Point(c, point).SetState(1, false);
}

void CFMixToMatrix::ShowToMatrix(int x) {
  const int c = ButtonColumn(x);
  if (c < 0 || c >= M2M_COLUMNS) return;
  const bool on = GetOutputToMatrixOn(x) != 0;
  // The state is remembered even when the button of this column is hidden by pairing and the
  // method returns on the next line.
  m_aShownOn[static_cast<size_t>(c)] = on ? 1 : 0;
  if (IsOutputChannelPaired(x) && c % 2 == 0) return;
  m_aToMatrix[static_cast<size_t>(c)].SetState(on ? 1 : 0, false);
  m_aToMatrix[static_cast<size_t>(c)].SetText(on ? "ON" : "OFF");
}

// A paired matrix takes its level from the odd matrix's byte; a paired output pair with a
// paired matrix has one fader, the second.
void CFMixToMatrix::ShowFaders(int x) {
  const int c = x - m_nF;
  // Setting the lowest bit gives the odd matrix of the pair from either member: 4 and 5 both give
  // 5.
  const int odd = m_nMatrix | 1;
  const int target = m_bMatrixPaired ? odd : m_nMatrix;
  auto show = [&](int k, int ch) {
    const int v = std::clamp(GetOutputMatrixSendLevel(ch, target), 0, FADER_LEVEL_MAX);
    m_aFader[static_cast<size_t>(k)].SetValue(v);
  };
  // When both the outputs and the matrix are paired, the first fader is hidden and left alone; the
  // second shows the level of output x + 1.
  if (!(IsOutputChannelPaired(x) && m_bMatrixPaired)) show(c, x);
  show(c + 1, x + 1);
}

void CFMixToMatrix::ShowButtons(int k, bool show) {
  m_aToMatrix[static_cast<size_t>(k)].Show(show);
  for (int n = 0; n < M2M_POINTS; ++n) Point(k, n).Show(show);
}

void CFMixToMatrix::MoveButtons(int k, int left) {
  m_aToMatrix[static_cast<size_t>(k)].MoveTo({left, kToMatrixTop}, true);
  for (int n = 0; n < M2M_POINTS; ++n) Point(k, n).MoveTo({left, kPointTop + kPointPitch * n}, true);
}

// Arranges one pair of columns for its pairing state. x has to be the first output of the pair,
// since the second column is taken as c + 1.
void CFMixToMatrix::LayOutPair(int x) {
  const int c = x - m_nF;
  const int p = c / 2;
  const bool paired = IsOutputChannelPaired(x);
  CCFader& first = m_aFader[static_cast<size_t>(c)];
  CCFader& second = m_aFader[static_cast<size_t>(c + 1)];
  // Only when both sides are paired is there a single fader, and it is centred: for pair 1 at 53 +
  // 126 = 179. Otherwise the second fader keeps its own place at 208.
  const int secondLeft = paired && m_bMatrixPaired ? kCentredFaderLeft + kPairPitch * p : FaderLeft(c + 1);
  first.Show(!(paired && m_bMatrixPaired));
  second.Show(true);
  second.MoveTo({secondLeft, kFaderTop}, ReadoutAt(secondLeft), true);
  CCPairButton& button = m_aPair[static_cast<size_t>(p)];
  // The buttons move only if the pairing differs from what the pair button holds, or if it has no
  // channel yet. The test has to stay ahead of SetChannel, which binds the button to the new
  // output.
  if (button.IsPaired() != paired || button.ChannelKind() == PAIR_UNBOUND)
    MoveButtons(c + 1, paired ? kCentredButtonLeft + kPairPitch * p : ButtonLeft(c + 1));
  ShowButtons(c, !paired);
  button.SetChannel(PAIR_OUTPUT, x);
  // Only MIX pairs get a pair button; for STEREO outputs it is hidden.
  button.Show(x < MIX_COUNT);
}

// ---- Scrolling --------------------------------------------------------------------------

void CFMixToMatrix::OnHScroll(ui::WPARAM code, int position) {
  const int now = m_Scroll.GetPos();
  int next = now;
  switch (code) {
    // Line and page steps are the same here, because the bar already counts in pages.
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP: next = now - 1; break;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN: next = now + 1; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = M2M_STEREO_PAGE; break;
    default: return;   // the end of a scroll, and codes no bar sends
  }
  next = Clamped(next);
  // Stepping past either end is clamped back to the current page and ends here without a refresh.
  if (next != now) TakePage(next);
}

void CFMixToMatrix::TakePage(int page) {
  m_Scroll.SetPos(page, true);
  Memory().page = page;
  // The refresh reads m_nF and the page kind, so both the scroll position and the first output are
  // set before it.
  m_nF = FirstSourceOf(page);
  RefreshHeader();
}

// ---- Writes -----------------------------------------------------------------------------

void CFMixToMatrix::OnCtrlClick(ui::UINT id, int state) {
  if (id >= M2M_TO_MATRIX_ID && id < M2M_TO_MATRIX_ID + M2M_COLUMNS) {
    SetOutputToMatrixOn(m_nF + static_cast<int>(id - M2M_TO_MATRIX_ID), state);
    return;
  }
  if (id >= M2M_POINT_ID && id < M2M_POINT_ID + M2M_POINTS * M2M_COLUMNS) {
    // Ids run point by point within a column, so with three points i = 7 is column 2, point 1.
    const int i = static_cast<int>(id - M2M_POINT_ID);
    const int x = m_nF + i / M2M_POINTS;
    if (x >= OUTPUT_MATRIX_FIRST) {
      SetStereoMatrixSendPoint(x, i % M2M_POINTS);
    } else {
      SetMixMatrixSendPoint(x, i % M2M_POINTS);
    }
  }
}

void CFMixToMatrix::OnFaderMove(ui::UINT id, int value) {
  if (id < M2M_FADER_ID || id >= M2M_FADER_ID + M2M_COLUMNS) return;
  const int x = m_nF + static_cast<int>(id - M2M_FADER_ID);
  // Writes to the same matrix that ShowFaders reads, the odd one of a paired matrix, so the fader
  // and its stored level stay in step.
  SetOutputMatrixSendLevel(x, m_bMatrixPaired ? m_nMatrix | 1 : m_nMatrix, value);
}

void CFMixToMatrix::OnPairButton(ui::UINT id) {
  // Nothing is changed here. The main view is asked to open the pairing popup for the titled
  // matrix or for the first output of the clicked column pair, and without a main view the click
  // is dropped.
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  if (id == M2M_TITLE_PAIR_ID) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT, OUTPUT_MATRIX_FIRST + m_nMatrix);
  } else if (id >= M2M_PAIR_ID && id < M2M_PAIR_ID + M2M_PAIRS) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT, m_nF + 2 * static_cast<int>(id - M2M_PAIR_ID));
  }
}

void CFMixToMatrix::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  // Accepts only a result with wParam 0 that names a matrix output; it is then treated like a
  // selection on the console.
  if (wParam != 0 || result < OUTPUT_MATRIX_FIRST || result >= OUTPUT_STEREO_FIRST) return;
  OnOutputSelect(static_cast<int>(result));
}

// ---- Data changes -----------------------------------------------------------------------

void CFMixToMatrix::OnSceneChange(int address, int length) {
  // A change may span several parameters, so each byte is looked up by itself.
  for (int a = address; a < address + length; ++a) {
    int ch = -1;
    int index = -1;
    const int id = SceneAddressToParam(a, &ch, &index, SCENE_NO_BIT);
    if (id == SC_MIX_PAIR_ON) {
      // One byte holds several pair flags, so all eight bits are tried. The first one that belongs
      // to a shown MIX refreshes the whole page, which makes the rest of the range redundant.
      for (int bit = 0; bit < 8; ++bit) {
        int first = -1;
        SceneParamOf(a, &first, bit);
        if (first >= 0 && first < MIX_COUNT && ShownColumnOf(first) >= 0) {
          RefreshAll();
          return;
        }
      }
    } else if (id == SC_MATRIX_SEND && ShownColumnOf(ch) >= 0 && (index | 1) == (m_nMatrix | 1)) {
      // Reached for either matrix of the titled pair, as both sides are compared with the low bit
      // set. ch is rounded down because ShowFaders needs the first output of the pair.
      ShowFaders(ch & ~1);
    }
  }
}

void CFMixToMatrix::OnSceneBitChange(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  if (id == SC_MIX_PAIR_ON) {
    // Pairing of the titled matrix affects every column, as it decides the byte and the number of
    // faders, so it is checked apart from the outputs on the page.
    const int matrixPair = OUTPUT_MATRIX_FIRST + (m_nMatrix & ~1);
    if (ch == matrixPair || ch == (matrixPair | 1)) {
      m_Title.ShowViewButton(true, ch);
      RefreshAll();
    } else if (ShownColumnOf(ch) >= 0) {
      RefreshAll();
    }
    return;
  }
  if (ShownColumnOf(ch) < 0) return;
  if (id == SC_OUTPUT_TO_MATRIX) ShowToMatrix(ch);
  // The send point depends on two separate flags, so a change of either one reads the whole point
  // again.
  if (id == SC_MATRIX_SEND_PRE || id == SC_MATRIX_SEND_POST_ON) ShowSendPoint(ch);
}

void CFMixToMatrix::OnChannelRefresh(int kind, int channel) {
  if (kind != PAIR_OUTPUT || channel < 0 || channel >= OUTPUT_CHANNELS) return;
  // The titled matrix also needs its title renewed; for an output on the page the columns are
  // enough, and other channels are ignored.
  if (channel == OUTPUT_MATRIX_FIRST + m_nMatrix) {
    RefreshHeader();
    m_Title.ShowChannel(true, OUTPUT_MATRIX_FIRST + m_nMatrix, false);
  } else if (ShownColumnOf(channel) >= 0) {
    RefreshHeader();
  }
}

// ---- Drawing ----------------------------------------------------------------------------

void CFMixToMatrix::OnPaint() {
  ui::PaintDC dc(this);
  // The background is painted first because WM_ERASEBKGND does nothing; the lines are then drawn
  // over it.
  PaintBehind(*this, dc);
  const ui::Rect f = kFrame;
  dc.SelectPen(ui::Pen::Solid(kFrameGrey));
  dc.MoveTo(f.left, f.bottom);
  dc.LineTo(f.left, f.top);
  dc.LineTo(f.right, f.top);
  // The pen changes in mid-path: the white right and bottom edges continue from the corner where
  // the grey ones stopped. With the black line inside the top and left edges the frame looks
  // sunken.
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  dc.LineTo(f.right, f.bottom);
  dc.LineTo(f.left, f.bottom);
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.MoveTo(f.left + 1, f.bottom - 1);
  dc.LineTo(f.left + 1, f.top + 1);
  dc.LineTo(f.right - 1, f.top + 1);
  // Each cut is a grey line with a white one directly below it, which reads as an engraved groove.
  for (int y : kCutLines) {
    dc.SelectPen(ui::Pen::Solid(kFrameGrey));
    dc.MoveTo(f.left, y);
    dc.LineTo(f.right, y);
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(f.left, y + 1);
    dc.LineTo(f.right, y + 1);
  }
  for (int i = 1; i < M2M_PAIRS; ++i) {
    // The dividers fall on the pair pitch measured from the frame's left edge, the first at 12 +
    // 126 = 138.
    const int x = kPairPitch * i + f.left;
    dc.SelectPen(ui::Pen::Solid(kFrameGrey));
    dc.MoveTo(x, f.top);
    dc.LineTo(x, f.bottom);
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(x + 1, f.top);
    dc.LineTo(x + 1, f.bottom);
  }
}

ui::LRESULT CFMixToMatrix::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Returning 1 tells Windows that the background is dealt with, which avoids a flash before
    // OnPaint covers it.
    case ui::WM_ERASEBKGND: return 1;
    // The thumb position arrives in the high word and is sign-extended from 16 bits, so a negative
    // value stays negative and is clamped to page 0.
    case ui::WM_HSCROLL: OnHScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_FADER_CHANGED: OnFaderMove(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(a); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // Here lParam is a pointer, so it is used directly and not through n, which could cut it
      // short on a 64-bit build. OnSceneBitChange runs once for each changed bit of the byte at
      // address a.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBitChange(a, b); });
      return 0;
    case WMU_PAIRING_CHANGED: OnChannelRefresh(a, n); return 0;
    case WMU_KEY: OnCursorKey(a, lParam != 0); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
