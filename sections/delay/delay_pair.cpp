/*
 * Builds and places the controls of a two-channel delay strip and turns clicks and knob turns into
 * writes to the delay data. Control ids carry the position: the handlers subtract the page's id
 * base, divide the rest to find a strip or a channel position, and let DelayStripChannel look up
 * the channel in the side's list. A negative result from that lookup ends the handler without a
 * write. Create has to run before Layout or Show, which work on the controls it made.
 */
#include "sections/delay/delay_pair.h"

#include "controls/base/control_messages.h"
#include "data/accessors/delay_accessors.h"
#include "data/io/channel_lists.h"
#include "sections/support/section_support.h"

namespace {

constexpr ui::Rect kGang{0, 0, 120, 16};
constexpr ui::Rect kGangLaidOut{0, 0, 121, 17};
constexpr ui::Point kPair{50, 125};
constexpr ui::Rect kPairLaidOut{50, 125, 71, 146};
constexpr int kUnitStep = 61;
constexpr int kUnitTop = 16;
// Unit k gets the id base idBase + 8k + 3 and adds 1 for ON/OFF and 2 for its knob, so a strip
// uses 4 and 5, then 12 and 13. The handlers' division by kOnIdsPerPosition relies on the first
// two staying below 9 and the others from 9 to 17.
constexpr int kUnitIdStep = 8;
constexpr int kUnitIdOffset = 3;
constexpr int kNameIdStep = 7;
constexpr int kNameIdOffset = 11;
constexpr int kNameStep = 71;
constexpr int kNameWidth = 50;
constexpr int kWideNameWidth = 59;
constexpr int kNameTop = 122;
constexpr int kCaptionTop = 139;
constexpr int kCaptionBottom = 156;
constexpr int kInputNamePair = 11;
constexpr int kOutputNamePair = 13;
constexpr int kCaptionPair = 12;
constexpr int kOnIdsPerPosition = 9;

ui::Rect NameRect(int k, int step, int width, int top, int bottom) { return {step * k, top, step * k + width, bottom}; }

}  // namespace

// Tab 1, position 3 gives index 27. A missing list counts as empty and also gives -1, so callers
// must test the result before using it as a channel.
int DelayStripChannel(bool isInput, int tab, int position) {
  const int index = tab * DELAY_STRIP_CHANNELS + position;
  // The index is cast to size_t below, where a negative one would become huge.
  if (index < 0) return -1;
  if (isInput) {
    const auto list = InputChannelList();
    return list && index < list->count ? list->channelAt[static_cast<size_t>(index)] : -1;
  }
  const auto list = OutputChannelList();
  return list && index < list->count ? list->channelAt[static_cast<size_t>(index)] : -1;
}

CCDelayPair::CCDelayPair() = default;
CCDelayPair::~CCDelayPair() = default;

void CCDelayPair::Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, int kind) {
  const auto at = [&](ui::Rect r) { return r.Offset(origin.x, origin.y); };
  m_btnGang.Create("GANG", ui::WS_VISIBLE, at(kGang), parent, idBase + 1, BUTTON_TOGGLE, true, 0, 0);
  m_btnPair.Create({origin.x + kPair.x, origin.y + kPair.y}, parent, idBase + 2, false);
  for (int k = 0; k < 2; ++k)
    m_Unit[static_cast<size_t>(k)].Create({origin.x + kUnitStep * k, origin.y + kUnitTop}, parent,
                                          idBase + kUnitIdStep * k + kUnitIdOffset, true, kind);
  // The current function decides the names' font pair, not `kind`, so it must already be the right
  // one when the strip is created.
  const int function = CurrentFunction();
  const int namePair =
      function == FUNCTION_INPUT_DYNAMICS || function == FUNCTION_INPUT_DELAY ? kInputNamePair : kOutputNamePair;
  for (int k = 0; k < 2; ++k) {
    const size_t i = static_cast<size_t>(k);
    m_lblName[i]
        .Create("", at(NameRect(k, kNameStep, kNameWidth, kNameTop, kCaptionTop)), parent, idBase + kNameIdStep * k + kNameIdOffset)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
        ->SetBackColour(0)
        ->SetStaticEdge(true)
        ->SetFont(namePair);
    m_lblNameCaption[i]
        .Create("NAME", at(NameRect(k, kNameStep, kNameWidth, kCaptionTop, kCaptionBottom)), parent, CONTROL_ID_NONE)
        ->SetFont(kCaptionPair)
        ->SetBackColour(0)
        ->SetStaticEdge(true);
  }
}

void CCDelayPair::OnCtrlClick(ui::UINT id, int tab, int state, bool isInput, ui::UINT pageIdBase) {
  const int kind = isInput ? DELAY_INPUT : DELAY_OUTPUT;
  const int offset = static_cast<int>(id - pageIdBase);
  const int strip = offset / DELAY_STRIP_ID_STEP;
  // GANG has the strip's first id. Offset 55 is 3 * 18 + 1, so strip 3, and the gang is written
  // for position 6, the first of its two channels.
  if (offset == strip * DELAY_STRIP_ID_STEP + 1) {
    const int first = DelayStripChannel(isInput, tab, strip * 2);
    if (first >= 0) SetDelayGang(kind, first, state != 0);
    return;
  }
  // Offset 30 is the second ON/OFF of strip 1 (18 + 12) and gives position 3.
  const int ch = DelayStripChannel(isInput, tab, offset / kOnIdsPerPosition);
  if (ch >= 0) SetDelayOn(kind, ch, state != 0);
}

void CCDelayPair::OnCtrlValue(ui::UINT id, int tab, int value, bool isInput, ui::UINT pageIdBase) {
  const int kind = isInput ? DELAY_INPUT : DELAY_OUTPUT;
  const int ch = DelayStripChannel(isInput, tab, static_cast<int>(id - pageIdBase) / kOnIdsPerPosition);
  if (ch < 0) return;
  // Parity selects the unit: channel 27 uses unit 1. The delay is stored under `ch`, whichever
  // strip this unit stands in.
  CCDelayUnit& unit = m_Unit[static_cast<size_t>(ch & 1)];
  // The scale may have changed on another screen since the range was set.
  unit.SetRange(kind, true);
  unit.SetDelay(kind, ch, DelayUnitsToTime(kind, value));
}

void CCDelayPair::Show(bool on) {
  for (int k = 0; k < 2; ++k) {
    const size_t i = static_cast<size_t>(k);
    m_Unit[i].Show(on);
    m_lblName[i].Show(on);
    m_lblNameCaption[i].Show(on);
  }
  m_btnGang.Show(on);
  m_btnPair.Show(on);
}

void CCDelayPair::Layout(ui::Point origin, bool wideLabels) {
  const auto at = [&](ui::Rect r) { return r.Offset(origin.x, origin.y); };
  const int function = CurrentFunction();
  m_btnGang.SetRect(at(kGangLaidOut), true);
  if (function == FUNCTION_INPUT_DELAY) {
    m_btnPair.SetRect(at(kPairLaidOut), true);
  } else {
    m_btnPair.MoveTo({origin.x + kPair.x, origin.y + kPair.y}, true);
  }
  for (int k = 0; k < 2; ++k) m_Unit[static_cast<size_t>(k)].MoveTo({origin.x + kUnitStep * k, origin.y + kUnitTop});
  // The wide places belong to the output DELAY page only.
  const bool wide = wideLabels && function == FUNCTION_OUTPUT_DELAY;
  // Name 1 runs from 71 to 121 in the narrow form and from 61 to 120 in the wide one, which lines
  // it up with unit 1.
  const int step = wide ? kUnitStep : kNameStep;
  const int width = wide ? kWideNameWidth : kNameWidth;
  for (int k = 0; k < 2; ++k) {
    m_lblName[static_cast<size_t>(k)].SetRect(at(NameRect(k, step, width, kNameTop, kCaptionTop)), true);
    m_lblNameCaption[static_cast<size_t>(k)].SetRect(at(NameRect(k, step, width, kCaptionTop, kCaptionBottom)), true);
  }
}
