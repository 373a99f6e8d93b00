/*
 * Builds and runs one block of twelve channel strips or four stereo meters, choosing positions,
 * fonts and meter scale by layout number. Create stores the layout, pair button base id and
 * channel offset, and the WM_CREATE handler then builds the child controls from them. The
 * rectangles of the channel number labels come from one helper, so hiding the pair buttons later
 * can move the labels without rebuilding anything. A pair button's message is turned into a side
 * and a channel from the stored offset and the METER tab shown at that moment, then sent to the
 * main view.
 */
#include "sections/meter/meter_group.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kMeterGroupLevelFont = 36;
constexpr int kMeterGroupNumberFont = 11;
constexpr int kMeterGroupWideNumberFont = 13;
// Added to reach CH 49-96. Channels count from zero here, so CH 49 is 48 and the last input, CH
// 96, is 95.
constexpr int kMeterGroupInputHalf = 48;
constexpr int kMeterGroupLastInput = 95;
constexpr int kMeterGroupLastOutput = 71;
// Console Setup A byte 63 bit 0: the INPUT GR page shows CH 49-96.
constexpr int kMeterGroupGrHighBit = 0;

// Sizes and the meter scale and style of each layout: the level layouts use the tall scale,
// the gain-reduction ones the normal scale with amber segments from the top. A stereo group
// ends with its last label: wider, it would stand over the first strip of the channel group
// beside it, and a window here does not show the sibling windows behind it.
struct MeterGroupShape {
  int width;
  int height;
  // Top of the meters inside the group; the level and number rows below have fixed positions of
  // their own.
  int meterTop;
  int scale;
  int kind;
  int numberFont;
};
// Rows: layouts 0-7.
constexpr MeterGroupShape kMeterGroupShapeTable[] = {
    {292, 206, 31, 0, 0, kMeterGroupNumberFont},
    {88, 206, 31, 0, 0, kMeterGroupNumberFont},
    {292, 206, 31, 0, 0, kMeterGroupWideNumberFont},
    {364, 221, 30, 0, 0, kMeterGroupWideNumberFont},
    {292, 206, 43, 1, METER_KIND_GAIN_REDUCTION, kMeterGroupNumberFont},
    {88, 206, 43, 1, METER_KIND_GAIN_REDUCTION, kMeterGroupNumberFont},
    {292, 206, 43, 1, METER_KIND_GAIN_REDUCTION, kMeterGroupWideNumberFont},
    {292, 206, 43, 1, METER_KIND_GAIN_REDUCTION, kMeterGroupWideNumberFont},
};

// Number label `member` (0 left, 1 right) of pair p; `wide` while the pair buttons are hidden,
// when the two share the button's place between them.
ui::Rect NumberLabelRect(int layout, int p, int member, bool wide) {
  // The matrix strips are 29 apart instead of 22, so a pair takes 58, and this layout ignores
  // `wide`.
  if (layout == METER_LAYOUT_MATRIX) {
    return member == 0 ? ui::Rect{18 + 58 * p, 188, 37 + 58 * p, 207} : ui::Rect{54 + 58 * p, 188, 72 + 58 * p, 207};
  }
  // The wide labels meet in the middle and line up with the level labels above: pair 0 gets 16-38
  // and 38-60 instead of 16-31 and 46-61.
  if (wide) return member == 0 ? ui::Rect{16 + 44 * p, 187, 38 + 44 * p, 206} : ui::Rect{38 + 44 * p, 187, 60 + 44 * p, 206};
  return member == 0 ? ui::Rect{16 + 44 * p, 187, 31 + 44 * p, 206} : ui::Rect{46 + 44 * p, 187, 61 + 44 * p, 206};
}

// A layout outside 0-7 falls back to row 0, so the table is never indexed out of range.
const MeterGroupShape& ShapeOf(int layout) { return kMeterGroupShapeTable[layout >= 0 && layout <= METER_LAYOUT_SPARE ? layout : 0]; }

CCLabel& MeterGroupLabel(CCLabel& label, const ui::Rect& rect, ui::Window* parent, int font) {
  label.Create("", rect, parent, CONTROL_ID_NONE)->SetFont(font)->SetBackColour(ui::kBlack)->SetStaticEdge(true);
  return label;
}

}  // namespace

// The window is destroyed here, while the member controls that are its children still exist; they
// are destructed only after this body ends.
CCMeterGroup::~CCMeterGroup() { Destroy(); }

CCMeterGroup* CCMeterGroup::Create(ui::Point origin, ui::Window* parent, int layout, ui::UINT pairBaseId, int channelOffset,
                                   bool visible) {
  // These fields must be set before the window is created, because OnCreate reads the layout and
  // the base id.
  m_nLayout = layout >= 0 && layout <= METER_LAYOUT_SPARE ? layout : METER_LAYOUT_INPUT;
  m_nPairBaseId = pairBaseId;
  m_nChannelOffset = channelOffset;
  const MeterGroupShape& shape = ShapeOf(m_nLayout);
  ui::Window::Create(parent, ui::Rect::FromSize(origin.x, origin.y, shape.width, shape.height), CONTROL_ID_NONE,
                     ui::WS_CHILD | (visible ? ui::WS_VISIBLE : 0u));
  return this;
}

int CCMeterGroup::OnCreate() {
  if (IsStereo()) CreateStereoStrips();
  else CreateChannelStrips();
  return 0;
}

void CCMeterGroup::CreateChannelStrips() {
  const MeterGroupShape& shape = ShapeOf(m_nLayout);
  const bool matrix = m_nLayout == METER_LAYOUT_MATRIX;
  for (int i = 0; i < METER_GROUP_STRIPS; ++i) {
    const ui::Point at = matrix ? ui::Point{24 + 29 * i, shape.meterTop} : ui::Point{25 + 22 * i, shape.meterTop};
    Meter(i).Create(at, this, METER_NO_SOURCE, METER_NO_SOURCE, shape.scale, shape.kind);
    const ui::Rect level = matrix ? ui::Rect{18 + 29 * i, 172, 43 + 29 * i, 186} : ui::Rect{16 + 22 * i, 173, 38 + 22 * i, 185};
    MeterGroupLabel(LevelLabel(i), level, this, kMeterGroupLevelFont);
  }
  // Number labels 2p and 2p+1 belong to strips 2p and 2p+1. The button's id is the base id plus p,
  // which PairTarget subtracts again to find the pair.
  for (int p = 0; p < METER_GROUP_PAIRS; ++p) {
    MeterGroupLabel(NumberLabel(2 * p), NumberLabelRect(m_nLayout, p, 0, false), this, shape.numberFont);
    const ui::Point button = matrix ? ui::Point{37 + 58 * p, 188} : ui::Point{30 + 44 * p, 187};
    PairButton(p).Create(button, this, m_nPairBaseId + static_cast<ui::UINT>(p), true);
    MeterGroupLabel(NumberLabel(2 * p + 1), NumberLabelRect(m_nLayout, p, 1, false), this, shape.numberFont);
  }
}

void CCMeterGroup::CreateStereoStrips() {
  const MeterGroupShape& shape = ShapeOf(m_nLayout);
  // Only the first four meters and level labels and the first two number labels are created; the
  // other array elements and the pair buttons stay without a window. Each name spans two meters,
  // 44 wide.
  for (int j = 0; j < METER_GROUP_STEREO_METERS; ++j) {
    Meter(j).Create({8 + 22 * j, shape.meterTop}, this, METER_NO_SOURCE, METER_NO_SOURCE, shape.scale, shape.kind);
    MeterGroupLabel(LevelLabel(j), {22 * j, 173, 22 + 22 * j, 185}, this, kMeterGroupLevelFont);
  }
  for (int n = 0; n < METER_GROUP_STEREO_NAMES; ++n) {
    MeterGroupLabel(NumberLabel(n), {44 * n, 187, 44 + 44 * n, 206}, this, shape.numberFont);
  }
}

void CCMeterGroup::PlaceNumberLabels(bool wide) {
  for (int p = 0; p < METER_GROUP_PAIRS; ++p) {
    NumberLabel(2 * p).SetRect(NumberLabelRect(m_nLayout, p, 0, wide), true);
    NumberLabel(2 * p + 1).SetRect(NumberLabelRect(m_nLayout, p, 1, wide), true);
  }
}

// `hide` also serves as the `wide` flag, so the labels fill the buttons' place exactly when the
// buttons are gone.
void CCMeterGroup::ShowPairButtons(bool hide) {
  if (m_nLayout != METER_LAYOUT_INPUT && m_nLayout != METER_LAYOUT_INPUT_GR) return;
  for (CCPairButton& button : m_aPair) button.Show(!hide);
  PlaceNumberLabels(hide);
}

// The outputs count only when this returns true, since `channel` and `kind` may already be changed
// on a false return. With offset 12, the third button gives 12 + 2 * 2 = 16, and 64 on the high
// input tab.
bool CCMeterGroup::PairTarget(ui::UINT id, int& kind, int& channel) const {
  if (IsStereo() || id < m_nPairBaseId || id >= m_nPairBaseId + METER_GROUP_PAIRS) return false;
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return false;
  const int tab = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_METER, 0);
  channel = m_nChannelOffset + 2 * static_cast<int>(id - m_nPairBaseId);
  switch (tab) {
    case METER_TAB_INPUT_LOW: kind = PAIR_INPUT; break;
    case METER_TAB_INPUT_HIGH:
      kind = PAIR_INPUT;
      channel += kMeterGroupInputHalf;
      break;
    // Gain reduction has one tab for both input halves, so a console bit picks the half instead of
    // the tab.
    case METER_TAB_INPUT_GR:
      kind = PAIR_INPUT;
      if (sd->GetConsoleSetupBit(CS_METER_BANKS, kMeterGroupGrHighBit, 0)) channel += kMeterGroupInputHalf;
      break;
    case METER_TAB_MIX:
    case METER_TAB_MATRIX:
    case METER_TAB_OUTPUT_GR: kind = PAIR_OUTPUT; break;
    default: return false;
  }
  // The limit is checked after the half is added; an output group with offset 72 is refused.
  const int last = kind == PAIR_INPUT ? kMeterGroupLastInput : kMeterGroupLastOutput;
  return channel >= 0 && channel <= last;
}

// The popup belongs to the main view, not to the page.
void CCMeterGroup::OnPairButton(ui::UINT id) {
  int kind = PAIR_INPUT;
  int channel = 0;
  if (!PairTarget(id, kind, channel)) return;
  if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_OPEN_PAIR_POPUP, static_cast<ui::WPARAM>(kind), channel);
}

void CCMeterGroup::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
}

ui::LRESULT CCMeterGroup::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Nonzero reports the background as erased, leaving all drawing to OnPaint.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_BUTTON_COMMAND: OnPairButton(static_cast<ui::UINT>(wParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
