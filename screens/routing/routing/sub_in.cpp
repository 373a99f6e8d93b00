/*
 * Runs the SUB IN page as a view of stored data: user actions write to the system data, and change
 * messages make the page read the stored values again and show them. WindowProc hands each message
 * to its handler; creation only builds the controls, and a page refresh fills them. A control id
 * carries its block and knob, which KnobOf, BlockOf and SendOf turn into a matrix and a source for
 * writing, while KnobFor goes the other way for showing. Both directions depend on the current
 * pairing of the block's matrices. Cursor keys follow a fixed table that also uses the knob index
 * kept in Memory().
 */
#include "screens/routing/routing/sub_in.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/value_texts.h"
#include "data/accessors/routing_accessors.h"
#include "data/io/port_lists.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

enum CursorKey { kKeyUp = 0, kKeyDown = 1, kKeyRight = 2, kKeyLeft = 3 };
constexpr ui::UINT kNone = 0;
constexpr ui::UINT kFirstFocusId = 512;

constexpr int kSubInSourceWord = PATCH_SPECIAL_WORDS;   // + 2 side: the port feeding SUB IN [L] / [R]
constexpr int kBlockColumns = 3;
constexpr int kBlockLeft = 152;
constexpr int kBlockPitchX = 210;
constexpr int kBlockBottomRow = 320;
constexpr int kBlockPitchY = 100;
constexpr ui::Rect kBlockArea{0, 0, 207, 99};   // from the captions' top to the name labels' bottom
constexpr int kPreviewConsole = 0;

struct Placed {
  const char* text;
  ui::Rect rect;
};
constexpr Placed kCaptions[SUBIN_SOURCES] = {{"SUB IN[L]", {20, 30, 110, 43}}, {"SUB IN[R]", {20, 90, 110, 103}}};
constexpr ui::Point kTitleAt[SUBIN_SOURCES] = {{20, 46}, {20, 106}};
constexpr ui::Rect kCueRect{20, 160, 110, 185};
constexpr ui::Rect kToMatrixGroup{14, 236, 116, 296};
constexpr ui::Rect kToMatrixButton{16, 22, 86, 44};   // in the group

// The separators between the block columns, and the short one under the cue.
constexpr ui::COLORREF kSeparatorGrey = 0x808080;
constexpr int kSeparatorLeft = 148;
constexpr int kSeparatorTop = 20;
constexpr int kSeparatorBottom = 420;
constexpr int kShortSeparatorY = 199;
constexpr int kShortSeparatorLeft = 122;

// The last digit of the offset, less one, is the knob: 543 is offset 23, so block 2, knob 2. A
// pair button has digit 0 and gives -1, as does an id outside the blocks.
int KnobOf(ui::UINT id) {
  if (id < SUBIN_BLOCK_ID + 1 || id >= CFSubIn::PairId(SUBIN_BLOCKS)) return -1;
  const int j = static_cast<int>(id - SUBIN_BLOCK_ID) % 10 - 1;
  return j >= 0 && j < CCLevelPanBlock::KNOBS ? j : -1;
}
// Meaningful only for an id that KnobOf or IsPairId has accepted; one below SUBIN_BLOCK_ID would
// wrap in the unsigned subtraction.
int BlockOf(ui::UINT id) { return static_cast<int>(id - SUBIN_BLOCK_ID) / 10; }
bool IsPairId(ui::UINT id) {
  return id >= SUBIN_BLOCK_ID && id < CFSubIn::PairId(SUBIN_BLOCKS) && (id - SUBIN_BLOCK_ID) % 10 == 0;
}
bool PairIsPaired(int b) { return IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + 2 * b); }

// The knob of block b that shows (matrix, source), and the send a knob writes: a paired
// matrix swaps the middle two, so that each source's pan stands beside its level.
int KnobFor(int matrix, int src) {
  // Unpaired, the knobs run matrix by matrix; paired, source by source. Matrix 5 with source 0 is
  // knob 2 when unpaired and knob 1 when paired.
  int j = src + 2 * (matrix % 2);
  if (PairIsPaired(matrix / 2) && (j == 1 || j == 2)) j = 3 - j;
  return j;
}
// The inverse of KnobFor, as swapping 1 and 2 twice restores them. Block 2, knob 1 is matrix 4,
// source 1 when unpaired, and matrix 5, source 0 when paired. The two functions must change
// together.
void SendOf(int b, int j, int& matrix, int& src) {
  if (PairIsPaired(b) && (j == 1 || j == 2)) j = 3 - j;
  matrix = 2 * b + j / 2;
  src = j % 2;
}

}  // namespace

SubInMemory& CFSubIn::Memory() {
  // One memory for all instances, so the knob index outlives the page object.
  static SubInMemory memory;
  return memory;
}
void CFSubIn::ResetMemory() { Memory() = SubInMemory{}; }

// Rows count upwards from the bottom: block 0 is at (152, 320) and block 11 at (572, 20).
ui::Point CFSubIn::BlockOrigin(int b) {
  return {kBlockLeft + kBlockPitchX * (b % kBlockColumns), kBlockBottomRow - kBlockPitchY * (b / kBlockColumns)};
}

CFSubIn::CFSubIn() = default;
// Destroying the window here, in the destructor's body, comes before the member controls are
// destructed.
CFSubIn::~CFSubIn() { Destroy(); }

int CFSubIn::OnCreate() {
  // [L]'s title and its select button (513) stand before [R]'s title, which shares that id:
  // a look-up of 513 finds the button.
  for (int side = 0; side < SUBIN_SOURCES; ++side)
    m_aTitle[static_cast<size_t>(side)].Create(kTitleAt[side], this, SUBIN_TITLE_ID + static_cast<ui::UINT>(side), true,
                                               false, TITLE_SUB_IN, static_cast<uint32_t>(side), 0);
  for (int side = 0; side < SUBIN_SOURCES; ++side)
    m_aCaption[static_cast<size_t>(side)].Create(kCaptions[side].text, kCaptions[side].rect, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
  m_Cue.Create("SUB IN CUE", ui::WS_VISIBLE, kCueRect, this, SUBIN_CUE_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  m_ToMatrixGroup.Create("TO MATRIX", kToMatrixGroup, this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
  m_ToMatrix.Create("OFF", ui::WS_VISIBLE, kToMatrixButton, &m_ToMatrixGroup, SUBIN_TO_MATRIX_ID, BUTTON_TOGGLE, true,
                    ui::kWhite, ui::kBlack);
  // The pair button's id is the base of the block, and KnobId counts the knobs from it.
  for (int b = 0; b < SUBIN_BLOCKS; ++b) m_aBlock[static_cast<size_t>(b)].Create(BlockOrigin(b), this, PairId(b));
  return 0;
}

// ---- Refresh ----------------------------------------------------------------------------

int CFSubIn::OwnCueByte() const {
  // Console number 0 uses the first cue bank and any other number the second; without system data
  // it is the first.
  const CSystemData* sd = CSystemData::Instance();
  const bool second = sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  return ES_SUB_IN_CUE + (second ? ES_CUE_BANK_STRIDE : 0);
}

bool CFSubIn::CueLinked() const {
  const CSystemData* sd = CSystemData::Instance();
  // Either setting alone is enough to link the cues.
  return sd && (sd->GetCommonSetupBit(CM_CUE_LINK, 0) || sd->GetConsoleSetupBit(CS_CUE_MODE, 0, 0));
}

void CFSubIn::ShowSource(int side) {
  const CSystemData* sd = CSystemData::Instance();
  // Patch addresses count bytes, so [R] is two further on than [L].
  const int port = sd ? sd->GetPatchWord(kSubInSourceWord + 2 * side) : -1;
  char name[32] = "NO ASSIGN";
  // A word that names no input port (65535 is "none") shows as unassigned.
  if (sd && port >= 0 && port < INPUT_PORT_COUNT) {
    char portName[24] = {};
    int unassigned = 0;
    sd->GetInputPortName(port, portName, &unassigned);
    std::snprintf(name, sizeof name, "%s", portName);
  }
  m_aTitle[static_cast<size_t>(side)].ChannelLabel().SetText(name);
}

void CFSubIn::ShowCue() {
  const CSystemData* sd = CSystemData::Instance();
  // Without system data the cue shows as off.
  m_Cue.SetState(sd && sd->GetEngineSetupBit(OwnCueByte(), ES_SUB_IN_CUE_BIT, -1) ? 1 : 0, false);
}

void CFSubIn::ShowToMatrix() {
  const CSystemData* sd = CSystemData::Instance();
  const bool on = sd && sd->GetSceneBit(SC_SUB_IN_TO_MATRIX, 0);
  m_ToMatrix.SetState(on ? 1 : 0, false);
  m_ToMatrix.SetText(on ? "ON" : "OFF");
}

// Block b serves matrices 2b and 2b + 1, and is set up by the even one.
void CFSubIn::SetupBlock(int b) { m_aBlock[static_cast<size_t>(b)].SetupForChannel(2 * b); }

void CFSubIn::ShowKnob(int matrix, int src) {
  // KnobFor looks up the pairing at each call, so a value lands on the right knob only if the
  // block is already set up for that same pairing.
  ShowMatrixSendByte(m_aBlock[static_cast<size_t>(matrix / 2)].Knob(KnobFor(matrix, src)), GetSubInMatrixLevel(matrix, src));
}

void CFSubIn::ShowBlock(int b) {
  // The setup goes first, then the four sends of the block's two matrices are shown.
  SetupBlock(b);
  for (int src = 0; src < SUBIN_SOURCES; ++src)
    for (int k = 2 * b; k <= 2 * b + 1; ++k) ShowKnob(k, src);
}

void CFSubIn::InvalidateBlock(int b) {
  const ui::Point o = BlockOrigin(b);
  InvalidateRect(kBlockArea.Offset(o.x, o.y), true);
}

void CFSubIn::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  for (int side = 0; side < SUBIN_SOURCES; ++side) ShowSource(side);
  ShowCue();
  ShowToMatrix();
  const CSystemData* sd = CSystemData::Instance();
  char number[12] = {};
  for (int b = 0; b < SUBIN_BLOCKS; ++b) {
    ShowBlock(b);
    for (int side = 0; side < 2; ++side) {
      // The block's matrices by number; their names follow beneath.
      std::snprintf(number, sizeof number, "%d", 2 * b + side + 1);
      m_aBlock[static_cast<size_t>(b)].Name(side).SetText(number);
      m_aBlock[static_cast<size_t>(b)].ShowName(2 * b + side);
    }
  }
  GetSkinHost().RegisterPageFocus(&m_ToMatrix, 0);
  // The cue listens only on the Virtual CMU, and not while the engine is in preview.
  const bool cueUsable =
      sd && sd->IsVirtualCmuActive() && !sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), kPreviewConsole);
  m_Cue.SetEnable(cueUsable);
}

// ---- Writes -----------------------------------------------------------------------------

void CFSubIn::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (id == SUBIN_CUE_ID) {
    // The own bank is written first. With linked cues the same state goes to the other bank too,
    // so that both consoles agree.
    const int own = OwnCueByte();
    sd->SetEngineSetupBit(own, ES_SUB_IN_CUE_BIT, state, -1);
    if (CueLinked()) {
      const int other = own == ES_SUB_IN_CUE ? ES_SUB_IN_CUE + ES_CUE_BANK_STRIDE : ES_SUB_IN_CUE;
      sd->SetEngineSetupBit(other, ES_SUB_IN_CUE_BIT, state, -1);
    }
  } else if (id == SUBIN_TO_MATRIX_ID) {
    // The ON or OFF text isn't touched here; ShowToMatrix sets it when the scene bit change is
    // reported.
    sd->SetSceneBit(SC_SUB_IN_TO_MATRIX, 0, state);
  }
}

void CFSubIn::OnCtrlValue(ui::UINT id, int value) {
  const int j = KnobOf(id);
  if (j < 0) return;
  int matrix = 0;
  int src = 0;
  // Pairing decides which send is written: id 542 is block 2, knob 1, so matrix 4, source 1 when
  // unpaired, but matrix 5, source 0 when paired.
  SendOf(BlockOf(id), j, matrix, src);
  SetSubInMatrixLevel(matrix, src, value);
}

void CFSubIn::OnPairButton(ui::UINT id) {
  ui::Window* view = GetSkinHost().MainView();
  // This only asks the main view for the popup, naming the even matrix of the pair. The block is
  // redrawn later, when a pairing change is reported.
  if (IsPairId(id) && view) view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT, OUTPUT_MATRIX_FIRST + 2 * BlockOf(id));
}

void CFSubIn::OnDataWheel(int steps, bool shift) {
  const ui::UINT f = FocusedControlId();
  const int j = KnobOf(f);
  // The wheel acts only while a knob has the focus.
  if (j >= 0) m_aBlock[static_cast<size_t>(BlockOf(f))].Knob(j).StepNow(steps, shift);
}

void CFSubIn::OnCtrlFocus(ui::UINT id) {
  const int j = KnobOf(id);
  // Other controls leave the index alone, so going through a pair button returns to the same knob
  // column.
  if (j >= 0) Memory().knobColumn = j;
}

// ---- Data changes -----------------------------------------------------------------------

void CFSubIn::OnSceneChange(int address, int length) {
  // A change may span many addresses, so each one is looked up and those that aren't SUB IN sends
  // are passed over.
  for (int a = address; a < address + length; ++a) {
    // Reset on each pass, so that a look-up that fills in nothing can't reuse the previous
    // address's matrix.
    int matrix = -1;
    int src = -1;
    if (SceneAddressToParam(a, &matrix, &src, SCENE_NO_BIT) != SC_SUB_IN_SEND) continue;
    if (matrix >= 0 && matrix < MATRIX_COUNT && src >= 0 && src < SUBIN_SOURCES) ShowKnob(matrix, src);
  }
}

void CFSubIn::OnSceneBitChange(int address, int bit) {
  if (address == SC_SUB_IN_TO_MATRIX && bit == 0) {
    ShowToMatrix();
    return;
  }
  // Bits 4-7 of the second pairing byte name no MATRIX pair.
  if (address != SC_MATRIX_PAIR_ON && address != SC_MATRIX_PAIR_ON + 1) return;
  // Eight pairs to a byte: bit 2 of the second byte is pair 10.
  const int q = bit + 8 * (address - SC_MATRIX_PAIR_ON);
  if (q < 0 || q >= SUBIN_BLOCKS) return;
  // Only the setup is redone here; the knob values are read again in OnChannelRefresh.
  SetupBlock(q);
  InvalidateBlock(q);
}

void CFSubIn::OnEngineSetupChange(int address, int length) {
  const int own = OwnCueByte();
  // Only this console's own bank is shown, so a change confined to the other one is ignored.
  if (own >= address && own < address + length) ShowCue();
}

void CFSubIn::OnEngineSetupBitChange(int address, int bit) {
  if (address == OwnCueByte() && bit == ES_SUB_IN_CUE_BIT) ShowCue();
}

void CFSubIn::OnPatchChange(int address, int length) {
  // Rounding down to an even address catches a change that starts in the second byte of a word:
  // address 7 is checked as word 6. This relies on kSubInSourceWord being even.
  for (int w = address - address % 2; w < address + length; w += 2)
    if (w == kSubInSourceWord || w == kSubInSourceWord + 2) ShowSource((w - kSubInSourceWord) / 2);
}

void CFSubIn::OnChannelRefresh(int kind, int channel) {
  if (kind != PAIR_OUTPUT || channel < OUTPUT_MATRIX_FIRST || channel >= OUTPUT_STEREO_FIRST) return;
  // Either matrix of a pair leads to the same block.
  const int b = (channel - OUTPUT_MATRIX_FIRST) / 2;
  ShowBlock(b);
  InvalidateBlock(b);
}

// ---- Focus ------------------------------------------------------------------------------

void CFSubIn::OnOutputSelect(int x) {
  if (x < OUTPUT_MATRIX_FIRST || x >= OUTPUT_STEREO_FIRST) return;
  const int k = x - OUTPUT_MATRIX_FIRST;
  const int b = k / 2;
  const int side = k % 2;
  const bool paired = IsOutputChannelPaired(x);
  const ui::UINT f = FocusedControlId();
  ui::UINT target = 0;
  if (const int j = KnobOf(f); j >= 0) {
    // The place within the half: knobs 0 and 1 belong to the even matrix of an unpaired block, 2
    // and 3 to the odd one.
    const int q = j % 2;
    if (!paired) {
      target = KnobId(b, 2 * side + q);
      // Selecting the matrix that already has the focus moves to its other source. With knob 1 of
      // block 2 focused, selecting matrix 4 goes to knob 0.
      if (target == f) target = KnobId(b, 2 * side + 1 - q);
    } else {
      const int ownMatrix = 2 * BlockOf(f) + j / 2;
      // Between paired blocks the place within the half is kept; coming from an unpaired block,
      // the focus takes the second knob of the half.
      target = KnobId(b, IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + ownMatrix) ? 2 * side + q : 2 * side + 1);
    }
  } else if (IsPairId(f)) {
    // From a pair button the focus stays among the pair buttons.
    target = PairId(b);
  } else {
    // From elsewhere it enters at the first knob of the half, or at the second for a paired
    // matrix.
    target = KnobId(b, 2 * side + (paired ? 1 : 0));
  }
  if (target != f) FocusControl(*this, target);
}

// Not a pure look-up: sideways moves between pair buttons also change the remembered knob index.
ui::UINT CFSubIn::KeyTarget(ui::UINT f, int key) {
  int& w = Memory().knobColumn;
  switch (f) {
    case SUBIN_SELECT_L_ID:
      // Blocks 9, 6, 3 and 0 form the left column from top to bottom, which is why the controls at
      // the side lead to those numbers.
      return key == kKeyDown ? SUBIN_SELECT_R_ID : key == kKeyRight ? KnobId(9, 0) : kNone;
    case SUBIN_SELECT_R_ID:
      return key == kKeyUp ? SUBIN_SELECT_L_ID : key == kKeyDown ? SUBIN_CUE_ID : key == kKeyRight ? PairId(9) : kNone;
    case SUBIN_CUE_ID:
      return key == kKeyUp ? SUBIN_SELECT_R_ID : key == kKeyDown ? SUBIN_TO_MATRIX_ID : key == kKeyRight ? KnobId(6, 0) : kNone;
    case SUBIN_TO_MATRIX_ID:
      return key == kKeyUp ? SUBIN_CUE_ID : key == kKeyDown ? KnobId(3, 0) : key == kKeyRight ? PairId(6) : kNone;
    default: break;
  }
  if (IsPairId(f)) {
    const int b = BlockOf(f);
    switch (key) {
      case kKeyUp: return KnobId(b, w);
      // The block below has the lower number, three less; the bottom row has nothing beneath it.
      case kKeyDown: return b >= kBlockColumns ? KnobId(b - kBlockColumns, w) : kNone;
      case kKeyRight:
        if (b % kBlockColumns == 2) return kNone;
        // Entering a block from the left sets the first knob as the one Up will reach; the Left
        // case sets the last one.
        w = 0;
        return PairId(b + 1);
      default:
        // Block 9 leaves for the [R] select button; the other blocks of the left column leave for
        // TO MATRIX.
        if (b == 9) return SUBIN_SELECT_R_ID;
        if (b % kBlockColumns == 0) return SUBIN_TO_MATRIX_ID;
        w = CCLevelPanBlock::KNOBS - 1;
        return PairId(b - 1);
    }
  }
  const int j = KnobOf(f);
  if (j < 0) return kNone;
  const int b = BlockOf(f);
  switch (key) {
    // Up from a knob reaches the pair button of the block above, so block 4 leads to block 7, and
    // the top row stops.
    case kKeyUp: return b + kBlockColumns < SUBIN_BLOCKS ? PairId(b + kBlockColumns) : kNone;
    case kKeyDown: return PairId(b);
    case kKeyRight:
      if (j < CCLevelPanBlock::KNOBS - 1) return KnobId(b, j + 1);
      return b % kBlockColumns != 2 ? KnobId(b + 1, 0) : kNone;
    default:
      // The ways out at the left edge are tested first, as the last line of this case would answer
      // kNone for them.
      if (j == 0 && (b == 0 || b == 3)) return SUBIN_TO_MATRIX_ID;
      if (j == 0 && b == 6) return SUBIN_CUE_ID;
      if (j == 0 && b == 9) return SUBIN_SELECT_L_ID;
      if (j > 0) return KnobId(b, j - 1);
      return b % kBlockColumns != 0 ? KnobId(b - 1, CCLevelPanBlock::KNOBS - 1) : kNone;
  }
}

void CFSubIn::OnCursorKey(int key) {
  const ui::UINT f = FocusedControlId();
  // The page's ids start at 512, so with a lower focus id the key does nothing.
  if (f < kFirstFocusId || key < kKeyUp || key > kKeyLeft) return;
  const ui::UINT target = KeyTarget(f, key);
  if (target != kNone) FocusControl(*this, target);
}

// ---- Drawing ----------------------------------------------------------------------------

void CFSubIn::OnPaint() {
  ui::PaintDC dc(this);
  // The background goes down first, since the lines are drawn over it.
  PaintBehind(*this, dc);
  // Three columns need four lines, at x = 148, 358, 568 and 778, each a grey line with a white one
  // just to its right.
  for (int i = 0; i <= kBlockColumns; ++i) {
    const int x = kSeparatorLeft + kBlockPitchX * i;
    dc.SelectPen(ui::Pen::Solid(kSeparatorGrey));
    dc.MoveTo(x, kSeparatorTop);
    dc.LineTo(x, kSeparatorBottom);
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(x + 1, kSeparatorTop);
    dc.LineTo(x + 1, kSeparatorBottom);
  }
  dc.SelectPen(ui::Pen::Solid(kSeparatorGrey));
  dc.MoveTo(kShortSeparatorLeft, kShortSeparatorY);
  dc.LineTo(kSeparatorLeft, kShortSeparatorY);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  dc.MoveTo(kShortSeparatorLeft, kShortSeparatorY + 1);
  dc.LineTo(kSeparatorLeft, kShortSeparatorY + 1);
}

ui::LRESULT CFSubIn::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // Means something only where lParam is a number; the bit change messages carry a pointer to a
  // BitChangeInfo there and read it directly.
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint draws it through PaintBehind.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBitChange(a, reinterpret_cast<const BitChangeInfo*>(lParam)->bit); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnEngineSetupBitChange(a, reinterpret_cast<const BitChangeInfo*>(lParam)->bit); return 0;
    case WMU_AREA_PATCH: OnPatchChange(a, n); return 0;
    case WMU_PAIRING_CHANGED: OnChannelRefresh(a, n); return 0;
    case WMU_KEY: OnCursorKey(a); return 0;
    // The signed cast keeps negative steps negative, so the wheel can turn both ways.
    case WMU_JOG: OnDataWheel(static_cast<int>(static_cast<intptr_t>(wParam)), lParam != 0); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(a); return 0;
    // Taken without any action; the page follows the pairing messages instead.
    case WMU_POPUP_RESULT: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
