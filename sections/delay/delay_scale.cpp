/*
 * Builds a child window with radio buttons for scale and frame rate, a tempo knob and information
 * labels, and fills them from the common setup. Create stores the options and opens the window;
 * the WM_CREATE handler then makes the children from those options. Refresh reads the whole state,
 * while the Show methods take a value from the caller and update one part. Positions are written
 * for the titled form and moved left by m_nShift, which is zero when the title is present.
 */
#include "sections/delay/delay_scale.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/maps/setup_addresses.h"
#include "sections/delay/delay_unit.h"

// Indexed by the stored frame rate, as the buttons are, so the order has to match the stored
// values.
const std::array<const char*, DELAY_FRAME_RATES> DelayFrameRateNames = {"30DF", "30ND", "29.97DF", "29.97ND", "25", "24"};

namespace {

constexpr int kWidth = 563;
constexpr int kHeight = 82;
constexpr int kPair = 9;
constexpr ui::COLORREF kInfoBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kGrey = ui::RGB(128, 128, 128);
constexpr int kScaleLefts[] = {116, 173, 230, 291, 335, 436};
constexpr int kScaleWidths[] = {48, 48, 52, 35, 92, 121};
constexpr int kFrameLefts[] = {436, 476, 533};
constexpr int kFrameRights[] = {473, 530, 556};
constexpr int kSeparators[] = {111, 168, 225, 286, 330, 431};
constexpr int kShortSeparator = 1;   // the second ends higher, above the information labels' edge
constexpr int kSeparatorTop = 3;
constexpr int kSeparatorBottom = 79;
constexpr int kShortSeparatorBottom = 60;
constexpr int kTempoMax = 280;
constexpr double kRate441 = 44.1;

int CommonByte(int address) { return param::GetByte(AREA_COMMON_SETUP, address); }

}  // namespace

// Destroying the window here lets its last messages reach this class's WindowProc while the child
// controls still exist; in the base destructor both would be gone.
CCDelayScale::~CCDelayScale() { Destroy(); }

CCDelayScale* CCDelayScale::Create(int x, int y, ui::Window* parent, bool withTitle, ui::UINT id) {
  // These three are set before the base Create because WM_CREATE arrives during that call and
  // CreateChildren reads them.
  m_bWithTitle = withTitle;
  m_nId = id;
  m_nShift = withTitle ? 0 : DELAY_SCALE_SHIFT_WITHOUT_TITLE;
  CCGroupPanel::Create(nullptr, {x, y, x + kWidth - m_nShift, y + kHeight}, parent, id, GROUP_FILL_DEFAULT);
  return this;
}

ui::LRESULT CCDelayScale::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE:
      // -1 makes the window creation fail, so no children are built for it.
      if (OnCreate() == -1) return -1;
      CreateChildren();
      return 0;
    case ui::WM_PAINT: PaintSeparators(); return 0;
    default: return CCGroupPanel::WindowProc(msg, wParam, lParam);
  }
}

void CCDelayScale::CreateChildren() {
  const int s = m_nShift;
  const ui::UINT id = m_nId;
  if (m_bWithTitle)
    m_lblTitle.Create("DELAY SCALE", {0, 26, 90, 50}, this, id + DELAY_SCALE_TITLE)
        ->SetFont(kPair)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  // WS_GROUP on the first button opens the radio group; the frame buttons open their own in the
  // same way.
  for (int i = 0; i < DELAY_SCALE_COUNT; ++i) {
    // Without the title the first button lands at 116 - 110 = 6.
    const int x = kScaleLefts[i] - s;
    m_btnScale[static_cast<size_t>(i)].Create(DelayScaleNames[static_cast<size_t>(i)],
                                              ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u), {x, 7, x + kScaleWidths[i], 24},
                                              this, id + DELAY_SCALE_BUTTON_FIRST + static_cast<ui::UINT>(i),
                                              BUTTON_RADIO, true, 0, 0);
  }
  for (int i = 0; i < 3; ++i) {
    // The labels stand under the first three scale buttons, METER, FEET and SAMPLE, and borrow
    // their left edges and widths.
    const int x = kScaleLefts[i] - s;
    m_lblInfo[static_cast<size_t>(i)]
        .Create("", {x, 28, x + kScaleWidths[i], 58}, this, id + DELAY_SCALE_INFO_FIRST + static_cast<ui::UINT>(i))
        ->SetFont(kPair)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
        ->SetBackColour(kInfoBack);
  }
  // The literal is split because a hex escape takes every hex digit after it: joined up, the C
  // would become part of the escape.
  m_lblTemperature.Create("(20\x07" "C)", {116 - s, 64, 215 - s, 79}, this, CONTROL_ID_NONE)->SetFont(kPair);
  m_knbTempo.Create({380 - s, 28, 425 - s, 78}, {335 - s, 28, 380 - s, 43}, this, id + DELAY_SCALE_TEMPO, kTempoMax, 0);
  for (int i = 0; i < DELAY_FRAME_RATES; ++i) {
    // Filled column by column: button 3 goes to column 1, lower row.
    const int column = i / 2;
    const int top = i % 2 == 0 ? 38 : 58;
    m_btnFrame[static_cast<size_t>(i)].Create(DelayFrameRateNames[static_cast<size_t>(i)],
                                              ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u),
                                              {kFrameLefts[column] - s, top, kFrameRights[column] - s, top + 17}, this,
                                              id + DELAY_SCALE_FRAME_FIRST + static_cast<ui::UINT>(i), BUTTON_RADIO, true,
                                              0, 0);
  }
}

void CCDelayScale::ShowScale(int scale) {
  for (int i = 0; i < DELAY_SCALE_COUNT; ++i) m_btnScale[static_cast<size_t>(i)].SetState(i == scale ? 1 : 0, false);
  // Tempo and frame rate each serve one scale, so their controls are enabled only while that scale
  // is chosen.
  m_knbTempo.SetEnable(scale == SCALE_BEAT, true);
  for (CCButton& b : m_btnFrame) b.SetEnable(scale == SCALE_FRAME);
}

void CCDelayScale::ShowFrameRate(int frame) {
  for (int i = 0; i < DELAY_FRAME_RATES; ++i) m_btnFrame[static_cast<size_t>(i)].SetState(i == frame ? 1 : 0, false);
}

void CCDelayScale::ShowTempo(int tempo) {
  // Clamped before both uses so that knob and caption agree: for 300 the knob stands at 280 and
  // the text is built from 280 as well.
  tempo = std::clamp(tempo, 0, kTempoMax);
  m_knbTempo.SetValue(tempo);
  char text[16];
  std::snprintf(text, sizeof text, "\x92\x93=%d", tempo + TEMPO_BPM_OFFSET);
  m_knbTempo.SetName(text);
}

void CCDelayScale::Refresh() {
  ShowScale(CommonByte(CM_DELAY_SCALE));
  char text[32];
  // Only an exact match with 44.1 shows that rate; any other value is shown as 48.
  std::snprintf(text, sizeof text, "Fs =\n%skHz", GetSampleRateKhz() == kRate441 ? "44.1" : "48");
  m_lblInfo[2].SetText(text);
  // The two speeds are fixed texts, 343.59 and 1127.26, and follow no setting.
  std::snprintf(text, sizeof text, "%3d.%2d\nm/s", 343, 59);
  m_lblInfo[0].SetText(text);
  std::snprintf(text, sizeof text, "%4d.%2d\nft/s", 1127, 26);
  m_lblInfo[1].SetText(text);
  ShowTempo(param::GetWord(AREA_COMMON_SETUP, CM_TEMPO));
  ShowFrameRate(CommonByte(CM_FRAME_RATE));
}

void CCDelayScale::PaintSeparators() {
  ui::PaintDC dc(this);
  const bool popupOpen = GetTopPopupIndex() != PAGE_LEVEL;
  for (size_t i = 0; i < std::size(kSeparators); ++i) {
    // An open popup drops the line beside the title place, at 111; the other five are still drawn.
    if (i == 0 && popupOpen) continue;
    const int x = kSeparators[i] - m_nShift;
    const int bottom = i == kShortSeparator ? kShortSeparatorBottom : kSeparatorBottom;
    // A black line with a grey one directly to its right gives the look of a groove.
    dc.SelectPen(ui::Pen::Solid(0));
    dc.MoveTo(x, kSeparatorTop);
    dc.LineTo(x, bottom);
    dc.SelectPen(ui::Pen::Solid(kGrey));
    dc.MoveTo(x + 1, kSeparatorTop);
    dc.LineTo(x + 1, bottom);
  }
}
