/*
 * Shows and edits the LCR switch and CSR of up to eighteen input channels or MIX buses at a time,
 * in nine pair blocks that scroll over the channel list. LayOut turns the scroll position into a
 * first channel for each block, and drawing, knob and switch edits and scene notifications look
 * channels up in that table. Edits write to the scene data without touching the control; the scene
 * messages that follow make the block show the stored value. The scroll position is also kept
 * outside the window, so a page opened again resumes there.
 */
#include "screens/processing/ch_to_mix/lcr_page.h"

#include <algorithm>
#include <cstdint>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/group_panel.h"
#include "controls/base/skin_host.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/io/channel_lists.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kCaptionFont = 9;
constexpr ui::Rect kTitleRect{15, 5, 132, 20};
constexpr ui::Rect kCenterBusRect{504, 13, 629, 23};
constexpr ui::Rect kStereoBRect{655, 9, 741, 26};
constexpr ui::Point kScrollAt{758, 33};
constexpr int kScrollLength = 395;
constexpr int kStereoBBit = 5;
constexpr int kFunctionRouting = 14;
// Block grid: columns 245 pixels apart, rows 133 apart from the bottom; a row of ST IN pairs
// (two blocks) stands 121 pixels further right.
constexpr int kBlockX = 17;
constexpr int kStereoBlockX = 138;
constexpr int kBlockPitchX = 245;
constexpr int kBlockY = 294;
constexpr int kBlockPitchY = 133;
// Blocks are created on this slightly different grid; LayOut gives each of them its final origin
// on a page refresh.
constexpr int kCreateY = 298;
constexpr int kCreatePitchY = 134;
constexpr int kRowChannels = 6;
constexpr int kStereoFirstRow = 100;   // position 0 of the input side: ST IN 3-8
// CSR counts tenths, so 10 means 1.0. The same limit caps stored values, bounds knob edits and
// sizes the text table.
constexpr int kCsrMax = 10;
constexpr int kBalance = 3;
constexpr ui::COLORREF kGridGrey = 0x808080;
constexpr ui::COLORREF kHeaderFill = 0x393939;
constexpr ui::Rect kHeaderRect{495, 7, 751, 30};
constexpr int kCsrId = 4190;
constexpr int kLcrId = 4191;
constexpr int kOutputCsrId = 9894;
constexpr int kOutputLcrId = 9888;
constexpr int kPanNominalByte = 2824;
// One-pixel grey lines of the grid: {x0, y0, x1, y1}, both ends drawn.
constexpr ui::Rect kGridLines[] = {{15, 49, 755, 49},   {15, 175, 754, 175}, {15, 302, 754, 302},
                                   {15, 430, 755, 430}, {16, 48, 16, 429},   {755, 48, 755, 429}};

const char* const kCsrTexts[kCsrMax + 1] = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                            "0.6", "0.7", "0.8", "0.9", "1.0"};

}  // namespace

// The static is built on first use and handed out by reference, so all callers share one copy that
// outlives the page window.
LcrPageMemory& LcrMemory() {
  static LcrPageMemory memory;
  return memory;
}

void ResetLcrMemory() { LcrMemory() = LcrPageMemory{}; }

// Clamping keeps the table index valid: -1 reads as "0.0" and 12 as "1.0".
const char* CsrText(int csr) { return kCsrTexts[std::clamp(csr, 0, kCsrMax)]; }

// The window goes here, while the child control members still exist; they are destroyed after this
// body.
CFLcr::~CFLcr() { Destroy(); }

int CFLcr::OnCreate() {
  // The side must be known first, because the scroll range below comes from Maximum(): 17 for
  // inputs, 5 for MIX buses.
  m_bInput = ShownFunction() == FUNCTION_CH_TO_MIX;
  m_lblTitle.Create("CH LCR CONTROL", kTitleRect, this, CONTROL_ID_NONE)->SetFont(kCaptionFont);
  m_lblCenterBus.Create("CENTER BUS CONTROL", kCenterBusRect, this, LCR_CENTER_LABEL_ID)->SetFont(kCaptionFont);
  m_btnStereoB.Create("STEREO B", ui::WS_VISIBLE, kStereoBRect, this, LCR_STEREO_B_ID, BUTTON_TOGGLE, true,
                      BUTTON_FACE_ON, 0);
  m_ScrollBar.Create(kScrollAt, this, kScrollLength, true, true, LCR_SCROLL_ID)->SetRange(0, Maximum(), false);
  for (int b = 0; b < LCR_BLOCKS; ++b) {
    // Blocks count from the bottom left, three to a row and upwards: block 7 is column 1 of the
    // top row.
    const ui::Point at{kBlockX + kBlockPitchX * (b % LCR_COLUMNS), kCreateY - kCreatePitchY * (b / LCR_COLUMNS)};
    CCLcrBlock& block = m_Blocks[static_cast<size_t>(b)];
    block.Create(at, this, LCR_BLOCK_FIRST_ID + static_cast<ui::UINT>(LCR_BLOCK_IDS * b));
    for (int h = 0; h < 2; ++h) block.Knob(h).SetName("0.0")->SetMax(kCsrMax, false);
  }
  m_ScrollBar.SetPos(Maximum(), false);
  m_nLastPosition = Maximum();
  return 0;
}

void CFLcr::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // The fill leaves out the right and bottom edges, so one is added to each; without it a line
  // such as {15, 49, 755, 49} would have no height.
  for (const ui::Rect& l : kGridLines) dc.FillSolidRect({l.left, l.top, l.right + 1, l.bottom + 1}, kGridGrey);
  dc.FillSolidRect(kHeaderRect, kHeaderFill);
}

// The set bit is added when four conditions meet on an input channel: nominal position 1, a paired
// channel, a pan mode other than balance, and a pair mode with either no mask bits or all of them
// set. MIX buses return the bare CSR.
int CFLcr::PictureValue(int ch) const {
  const int csr = std::min(m_bInput ? GetInputCsr(ch) : GetOutputCsr(ch), kCsrMax);
  if (!m_bInput) return csr;
  const int mode = GetInputPairMode(ch);
  const bool secondSet = GetPanNominalPosition() == 1 && GetInputPairPanMode(ch) != kBalance &&
                         IsInputChannelPaired(ch) && (mode == 0 || mode == SC_PAIR_MODE_MASK);
  return secondSet ? csr | PICTURE_SET_BIT : csr;
}

void CFLcr::ShowStereoB() {
  const CSystemData* sd = CSystemData::Instance();
  // With no data store the switch shows as off.
  m_btnStereoB.SetState(sd && sd->GetSceneBit(SC_STEREO_ON, kStereoBBit) ? 1 : 0, false);
}

void CFLcr::OnPageRefresh() {
  Invalidate(true);
  LcrMemory().lastSide = 0;
  ShowStereoB();
  // The remembered position replaces the one set at creation. It must be in the scroll bar before
  // LayOut, which reads it from there.
  m_ScrollBar.SetPos(LcrMemory().position[static_cast<size_t>(Side())], true);
  m_nLastPosition = m_ScrollBar.GetPos();
  LayOut();
  if (ui::Window* home = FindDescendant(LCR_BLOCK_FIRST_ID + LCR_BUTTON_LEFT)) GetSkinHost().RegisterPageFocus(home, 0);
}

// Rebuilds the block-to-channel table from the scroll bar, then fills the blocks. Positions run
// against the channels: on the input side 17 starts at channel 0 and 16 at channel 6, so one step
// moves the view by one row. Redraw is off meanwhile, so the blocks do not appear half moved.
void CFLcr::LayOut() {
  const int position = m_ScrollBar.GetPos();
  m_nFirst = (Maximum() - position) * kRowChannels;
  // The formula would give 102 here, but ST IN rows hold four channels instead of six. Position 1
  // starts at 96, so one row further is 100.
  if (m_bInput && position == 0) m_nFirst = kStereoFirstRow;
  int c = m_nFirst;
  SetRedraw(false);
  for (int b = 0; b < LCR_BLOCKS; ++b) {
    CCLcrBlock& block = m_Blocks[static_cast<size_t>(b)];
    const int column = b % LCR_COLUMNS;
    const int y = kBlockY - kBlockPitchY * (b / LCR_COLUMNS);
    // ST IN pairs fill two blocks of a row.
    const bool stereoRow = m_bInput && c >= STEREO_HALF_FIRST;
    block.SetOrigin({(stereoRow ? kStereoBlockX : kBlockX) + kBlockPitchX * column, y});
    // The third block of an ST IN row is hidden and takes no channel, so c advances by 4 over that
    // row and by 6 over an ordinary one. Its table entry becomes -1, which the other methods test
    // before using the block.
    const bool shown = !(stereoRow && column == LCR_COLUMNS - 1);
    block.Show(shown);
    m_aChannel[static_cast<size_t>(b)] = shown ? c : -1;
    if (shown) c += 2;
  }
  Refresh();
  SetRedraw(true);
}

// The caller passes a block that is shown; a hidden one would turn -1 + h into a channel number.
void CFLcr::ShowCsr(int b, int h) {
  const int ch = BlockChannel(b) + h;
  const int csr = std::min(m_bInput ? GetInputCsr(ch) : GetOutputCsr(ch), kCsrMax);
  CCLcrBlock& block = m_Blocks[static_cast<size_t>(b)];
  block.Knob(h).SetValue(csr)->SetName(CsrText(csr));
  block.Picture(h).SetPicture(static_cast<uint8_t>(PictureValue(ch)));
}

void CFLcr::ShowLcr(int b, int h) {
  const int ch = BlockChannel(b) + h;
  m_Blocks[static_cast<size_t>(b)].LcrButton(h).SetState(m_bInput ? GetInputLcrOn(ch) : GetOutputLcrOn(ch), false);
}

void CFLcr::ShowHalf(int b, int h) {
  const int ch = BlockChannel(b) + h;
  CCLcrBlock& block = m_Blocks[static_cast<size_t>(b)];
  ShowChannelLabels(block.NameLabel(h), block.ShortLabel(h), m_bInput, ch, ch);
  ShowCsr(b, h);
  ShowLcr(b, h);
}

void CFLcr::Refresh() {
  for (int b = 0; b < LCR_BLOCKS; ++b) {
    const int ch = BlockChannel(b);
    // A hidden block has no channel to read, and it keeps its old contents until it is shown
    // again.
    if (ch < 0) continue;
    m_Blocks[static_cast<size_t>(b)].ShowChannel(m_bInput ? LCR_KIND_INPUT : LCR_KIND_OUTPUT, ch);
    for (int h = 0; h < 2; ++h) ShowHalf(b, h);
  }
}

// Blocks start on even channels, so clearing the lowest bit gives the pair's first channel: 21
// looks for 20 and yields half 1. The outputs are left untouched when nothing matches.
bool CFLcr::FindChannel(int channel, int* block, int* half) const {
  for (int b = 0; b < LCR_BLOCKS; ++b) {
    const int ch = BlockChannel(b);
    if (ch >= 0 && (channel & ~1) == ch) {
      *block = b;
      *half = channel & 1;
      return true;
    }
  }
  return false;
}

// Common path for the scroll bar, keys and channel selection. It sets the bar first, since LayOut
// reads it, and stores the clamped position for the next time the page opens.
void CFLcr::ScrollTo(int position) {
  const int p = std::clamp(position, 0, Maximum());
  const int last = m_nLastPosition;
  m_ScrollBar.SetPos(p, true);
  // A request that runs against either end changes nothing, so the layout is skipped there.
  const bool stays = p == last && (p == 0 || p == Maximum());
  if (!stays) LayOut();
  m_nLastPosition = p;
  LcrMemory().position[static_cast<size_t>(Side())] = p;
}

void CFLcr::OnScroll(ui::WPARAM wParam) {
  m_ScrollBar.SetFocus();
  int min = 0;
  int max = 0;
  m_ScrollBar.GetRange(min, max);
  constexpr int kPage = 3;
  // The high word is cast to a signed 16-bit value before it is widened. A page is three
  // positions, the height of the grid, and an empty result means there is nothing to scroll to.
  const std::optional<int> next = ScrollRequestPosition(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam)),
                                                        m_ScrollBar.GetPos(), kPage, min, max);
  if (next) ScrollTo(*next);
}

// ---- Edits ------------------------------------------------------------------------------

void CFLcr::OnCtrlClick(ui::UINT id, int state) {
  if (id == LCR_STEREO_B_ID) {
    // The bit is written as 0 or 1 whatever nonzero state the control sends.
    if (CSystemData* sd = CSystemData::Instance()) sd->SetSceneBit(SC_STEREO_ON, kStereoBBit, state != 0 ? 1 : 0);
    return;
  }
  if (id < LCR_BLOCK_FIRST_ID || id >= LCR_BLOCK_FIRST_ID + LCR_BLOCK_IDS * LCR_BLOCKS) return;
  // Undoes the ID scheme: with five IDs per block, 1566 is 22 past the first, which gives block 4
  // and kind 2.
  const int b = static_cast<int>(id - LCR_BLOCK_FIRST_ID) / LCR_BLOCK_IDS;
  const int kind = static_cast<int>(id - LCR_BLOCK_FIRST_ID) % LCR_BLOCK_IDS;
  // Knobs and the pair button share the ID range but are not switches, and a hidden block has no
  // channel to write.
  if ((kind != LCR_BUTTON_LEFT && kind != LCR_BUTTON_RIGHT) || BlockChannel(b) < 0) return;
  const int ch = BlockChannel(b) + kind - LCR_BUTTON_LEFT;
  if (m_bInput) {
    SetInputLcrOn(ch, state != 0);
  } else {
    SetOutputLcrOn(ch, state != 0);
  }
}

void CFLcr::OnCtrlValue(ui::UINT id, int value) {
  if (id < LCR_BLOCK_FIRST_ID || id >= LCR_BLOCK_FIRST_ID + LCR_BLOCK_IDS * LCR_BLOCKS) return;
  const int b = static_cast<int>(id - LCR_BLOCK_FIRST_ID) / LCR_BLOCK_IDS;
  const int kind = static_cast<int>(id - LCR_BLOCK_FIRST_ID) % LCR_BLOCK_IDS;
  // The kind doubles as the half, 0 or 1, so anything above the right knob is dropped. Values
  // outside 0 to 10 are ignored, not clamped.
  if (kind > LCR_KNOB_RIGHT || BlockChannel(b) < 0 || value < 0 || value > kCsrMax) return;
  const int ch = BlockChannel(b) + kind;
  if (m_bInput) {
    SetInputCsr(ch, value);
  } else {
    SetOutputCsr(ch, value);
  }
}

void CFLcr::OnPairButton(ui::UINT id) {
  if (id < LCR_BLOCK_FIRST_ID || (id - LCR_BLOCK_FIRST_ID) % LCR_BLOCK_IDS != LCR_PAIR) return;
  const int b = static_cast<int>(id - LCR_BLOCK_FIRST_ID) / LCR_BLOCK_IDS;
  ui::Window* view = GetSkinHost().MainView();
  if (b < LCR_BLOCKS && view) view->SendMessage(WMU_OPEN_PAIR_POPUP, static_cast<ui::WPARAM>(Side()), m_nFirst + 2 * b);
}

// ---- Data changes -----------------------------------------------------------------------

void CFLcr::OnScene(int address, int length) {
  // Pairing changes are gathered into one flag, so a long scene change costs a single full refresh
  // instead of one per parameter.
  bool refresh = false;
  ForEachSceneParam(address, length, [&](int id, int ch, int a) {
    int b = 0;
    int h = 0;
    if (id == (m_bInput ? kCsrId : kOutputCsrId)) {
      if (FindChannel(ch, &b, &h)) ShowCsr(b, h);
    } else if (id == (m_bInput ? kLcrId : kOutputLcrId)) {
      if (m_bInput) {
        if (FindChannel(ch, &b, &h)) ShowLcr(b, h);
      } else {
        // One byte holds eight MIX buses.
        for (int bit = 0; bit < 8; ++bit)
          if (FindChannel((ch & ~7) + bit, &b, &h)) ShowLcr(b, h);
      }
    } else if (m_bInput && id == SC_INPUT_PAIR_ON) {
      // One byte holds the pair flags of eight pairs. The channel belonging to bit 0 is looked up,
      // and the pairs follow two channels apart: a first channel of 16 covers 16, 18 and so on up
      // to 30.
      int first = -1;
      SceneParamOf(a, &first, 0);
      for (int p = 0; p < 8 && first >= 0; ++p)
        if (FindChannel(first + 2 * p, &b, &h)) refresh = true;
    } else if (m_bInput && id == SC_INPUT_PAIR_PAN_MODE) {
      refresh = true;
    }
    return 1;
  });
  if (refresh) Refresh();
}

void CFLcr::OnSceneBit(int address, int bit) {
  if (address == SC_STEREO_ON && bit == kStereoBBit) {
    ShowStereoB();
    return;
  }
  // The nominal position takes part in the picture of every paired input, so all blocks are shown
  // again.
  if (address == kPanNominalByte) {
    Refresh();
    return;
  }
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  int b = 0;
  int h = 0;
  // An address that leaves ch at -1 stops here too: no shown block matches it.
  if (!FindChannel(ch, &b, &h)) return;
  if ((m_bInput && id == SC_INPUT_PAIR_ON) || (!m_bInput && id == SC_MIX_PAIR_ON)) {
    m_Blocks[static_cast<size_t>(b)].ShowChannel(m_bInput ? LCR_KIND_INPUT : LCR_KIND_OUTPUT, BlockChannel(b));
  } else if ((m_bInput && id == kLcrId) || (!m_bInput && id == kOutputLcrId)) {
    ShowLcr(b, h);
  }
}

void CFLcr::OnPairingChanged(int side, int channel) {
  const int function = ShownFunction();
  const bool mine = (function == FUNCTION_CH_TO_MIX && side == 0) || (function == kFunctionRouting && side == 1);
  // The range spans three full rows of six. Rows of ST IN show fewer channels, so this can refresh
  // once too often but does not miss a shown one.
  if (mine && channel >= m_nFirst && channel < m_nFirst + 3 * kRowChannels) Refresh();
}

// Follows a channel selection: scrolls as little as needed to show the channel, then moves the
// focus to its block, keeping the kind of control that had it.
void CFLcr::OnSelect(bool output, int channel) {
  if (output == m_bInput) return;
  const int q = ChannelPosition(m_bInput, channel);
  if (q < 0 || (!m_bInput && channel >= MIX_COUNT)) return;
  const int max = Maximum();
  const bool stereo = m_bInput && q >= STEREO_HALF_FIRST;
  // t is the position that puts the channel in the top row; t - 2 puts it in the bottom row. Input
  // channel 20 is in row 3, so t is 17 + 2 - 3 = 16: from position 17 the page scrolls to 16,
  // while from 14 to 16 it stays.
  const int t = stereo ? 3 - (q - STEREO_HALF_FIRST) / 4 : max + 2 - q / kRowChannels;
  const int position = m_ScrollBar.GetPos();
  if (t < position) {
    ScrollTo(t);
  } else if (t > position + 2) {
    ScrollTo(t - 2);
  }
  const int p = m_ScrollBar.GetPos();
  int s = 0;
  if (!stereo) {
    // s counts half-blocks from the bottom left, hidden blocks included. Channel 20 at position 16
    // gives 20 - 6 = 14, the left half of block 7.
    s = q - kRowChannels * (max - p);
  } else if (p <= 1) {
    const int d = q - STEREO_HALF_FIRST - 4 * (1 - p);
    // Each full ST IN row below the channel adds two for its hidden block: at position 1 the
    // seventh ST IN channel has d = 6 and s = 8, which is block 4.
    s = d + 2 * (d / 4);
  } else if (p == 2) {
    // The bottom row still holds six ordinary channels here, hence the extra 6.
    s = (q - STEREO_HALF_FIRST) + 2 * ((q - STEREO_HALF_FIRST) / 4) + 6;
  } else {
    // Position 3 starts at channel 84, and the ST IN channels stand in the top row with no hidden
    // block below them.
    s = q - 84;
  }
  if (s < 0 || s >= 2 * LCR_BLOCKS) return;
  const ui::UINT focused = FocusedControlId();
  int kind = LCR_KNOB_LEFT;
  if (focused >= LCR_BLOCK_FIRST_ID && focused < LCR_BLOCK_FIRST_ID + LCR_BLOCK_IDS * LCR_BLOCKS) {
    const int k = static_cast<int>(focused - LCR_BLOCK_FIRST_ID) % LCR_BLOCK_IDS;
    if (k == LCR_BUTTON_LEFT || k == LCR_BUTTON_RIGHT) kind = LCR_BUTTON_LEFT;
    if (k == LCR_PAIR) kind = LCR_PAIR;
  }
  const int b = s / 2;
  ui::UINT target = LCR_BLOCK_FIRST_ID + static_cast<ui::UINT>(LCR_BLOCK_IDS * b + kind);
  // An odd s asks for the right half, but the left control is used when the right one is not
  // shown.
  if (kind != LCR_PAIR && s % 2 && Shown(target + 1)) ++target;
  if (target != focused) MoveTo(target);
}

ui::LRESULT CFLcr::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, since OnPaint draws all of it; erasing first would
    // flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_VSCROLL: OnScroll(wParam); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For this message lParam is a pointer to the change record, not a number, and it is read
      // before the call returns.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam))); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelect(false, a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelect(true, a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
