/*
 * Shows a time on four knobs and turns a knob movement into a new time. SetField goes from a
 * stored byte to knob position and text; StepField goes the other way but changes neither knobs
 * nor store, so its caller has to store the result and show it. A position is the field's value
 * plus its minimum, which puts minutes 0 to 59 at positions 1 to 60. Both directions share the
 * limits in m_anMin and m_anMax.
 */
#include "sections/time_code/time_code.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/store/system_data.h"

namespace {

// TC Event bytes the field reads: the frame rate code and the offset, hours first.
constexpr int kTcEventFrameRate = 1;
constexpr int kTcEventOffset = 6;

constexpr const char* kTimeCodeTitles[3] = {"CONSOLE INT GEN START TIME", "OFFSET", "TIME CODE"};
constexpr const char* kTimeCodeSeparators[TIME_CODE_FIELDS - 1] = {":", ":", "."};
constexpr int kTimeCodeKnobType = 0;
constexpr int kTimeCodeKnobPitch = 48;
constexpr int kOffsetSignBit = 0x80;
constexpr int kOffsetHoursMask = 0x7F;
constexpr int kHoursPerDay = 24;
constexpr int kSeparatorFont = PAIR_FONT1_WHITE;

}  // namespace

CCTimeCode::CCTimeCode() = default;
CCTimeCode::~CCTimeCode() { Destroy(); }

CCTimeCode* CCTimeCode::Create(ui::Point origin, ui::Window* parent, ui::UINT id, uint32_t kind, ui::COLORREF colour) {
  // A kind past the last one becomes TIME_CODE_TIME, which keeps the title index in range. Kind
  // and colour are stored before the panel is created because OnCreate reads the colour.
  m_nKind = std::min<uint32_t>(kind, TIME_CODE_TIME);
  m_nColour = colour;
  CCGroupPanel::Create(kTimeCodeTitles[m_nKind],
                       ui::Rect{origin.x, origin.y, origin.x + TIME_CODE_WIDTH, origin.y + TIME_CODE_HEIGHT}, parent, id,
                       GROUP_FILL_COLOUR);
  return this;
}

int CCTimeCode::OnCreate() {
  if (CCGroupPanel::OnCreate() == -1) return -1;
  SetFrameColour(m_nColour);
  const ui::UINT id = GetDlgCtrlID();
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
    const int x = kTimeCodeKnobPitch * f;
    CCKnob& knob = Knob(f);
    knob.Create({7 + x, 18, 48 + x, 59}, {7 + x, 59, 48 + x, 75}, this, id + 1 + static_cast<ui::UINT>(f),
                m_anMax[static_cast<size_t>(f)] + 1, kTimeCodeKnobType, KNOB_BACK_COLOUR, m_nColour);
    knob.SetRange(m_anMin[static_cast<size_t>(f)], m_anMax[static_cast<size_t>(f)]);
    if (f < TIME_CODE_FIELDS - 1)
      m_aSeparator[static_cast<size_t>(f)]
          .Create(kTimeCodeSeparators[f], {51 + x, 62, 55 + x, 72}, this, CONTROL_ID_NONE)
          ->SetFont(kSeparatorFont);
  }
  return 0;
}

void CCTimeCode::ApplyKnobRange(int f) {
  const size_t i = static_cast<size_t>(f);
  Knob(f).SetMax(m_anMax[i] + 1, true);
  Knob(f).SetRange(m_anMin[i], m_anMax[i]);
}

void CCTimeCode::SetFieldMax(int f, int max) {
  if (f < 0 || f >= TIME_CODE_FIELDS) return;
  m_anMax[static_cast<size_t>(f)] = max;
  ApplyKnobRange(f);
}

// Reads the store, not the knobs, so the whole offset must be stored before its fields are shown.
// The frames have no lower field and give true.
bool CCTimeCode::LowerOffsetFieldsZero(int f) const {
  const CSystemData* sd = CSystemData::Instance();
  for (int g = f + 1; g < TIME_CODE_FIELDS; ++g)
    if (sd && sd->GetTcEventByte(kTcEventOffset + g) != 0) return false;
  return true;
}

void CCTimeCode::SetField(int f, int value, bool negative) {
  if (f < 0 || f >= TIME_CODE_FIELDS) return;
  const size_t i = static_cast<size_t>(f);
  value = static_cast<int8_t>(value);
  const bool offset = m_nKind == TIME_CODE_OFFSET;
  // A positive offset hour is moved up by 24, so +5 stands at position 29. A negative one has bit
  // 7 set, and its low seven bits, 0 to 23, are the position.
  if (offset && f == TIME_CODE_HOURS) value = (value & kOffsetSignBit) ? (value & kOffsetHoursMask) : value + kHoursPerDay;
  Knob(f).SetValue(value + m_anMin[i]);
  int shown = value;
  if (offset) {
    m_bNegative = negative;
    const bool lowerZero = LowerOffsetFieldsZero(f);
    // A negative offset is shown as its distance from 24 hours. For -01:30:00.00 the stored time
    // is 22:30:00.00: the hours show 23 - 22 = 1 because lower fields are not zero, the minutes
    // show 59 + 1 - 30 = 30 because those below them are, and a zero with only zeros below stays
    // zero.
    const int span = f == TIME_CODE_HOURS ? kHoursPerDay - 1 : m_anMax[i] - m_anMin[i];
    if (!negative) {
      shown = f == TIME_CODE_HOURS ? value - kHoursPerDay : value;
    } else if (!lowerZero) {
      shown = span - value;
    } else {
      shown = value != 0 ? span + 1 - value : 0;
    }
  }
  char text[8];
  if (offset && negative && f == TIME_CODE_HOURS) {
    std::snprintf(text, sizeof text, "-%02d", shown);
  } else {
    std::snprintf(text, sizeof text, "%02d", shown);
    text[2] = '\0';   // two characters, whatever the value
  }
  Knob(f).SetName(text);
}

int CCTimeCode::GetField(int f) const {
  if (f < 0 || f >= TIME_CODE_FIELDS) return 0;
  return m_aKnob[static_cast<size_t>(f)].GetValue() - m_anMin[static_cast<size_t>(f)];
}

int CCTimeCode::StepField(int f, int newPosition, std::array<int, TIME_CODE_FIELDS>& times) const {
  for (int g = 0; g < TIME_CODE_FIELDS; ++g) times[static_cast<size_t>(g)] = m_aKnob[static_cast<size_t>(g)].GetValue();
  if (f < 0 || f >= TIME_CODE_FIELDS) f = TIME_CODE_FRAMES;
  const size_t fi = static_cast<size_t>(f);
  times[fi] = newPosition;
  // Past either end, the nearest higher field with room takes the carry or borrow. At 01:59:59
  // with the frames at position 30 of 30, a step to 31 passes over the full seconds and minutes
  // and gives 02:00:00.00.
  if (newPosition > m_anMax[fi] || newPosition < m_anMin[fi]) {
    const bool carry = newPosition > m_anMax[fi];
    int h = f - 1;
    while (h >= 0 && (carry ? times[static_cast<size_t>(h)] >= m_anMax[static_cast<size_t>(h)]
                            : times[static_cast<size_t>(h)] <= m_anMin[static_cast<size_t>(h)]))
      --h;
    // No higher field has room, so the turned field stops at its end and the others keep their
    // values.
    if (h < 0) {
      times[fi] = carry ? m_anMax[fi] : m_anMin[fi];
    } else {
      times[static_cast<size_t>(h)] += carry ? 1 : -1;
      for (int g = h + 1; g <= f; ++g)
        times[static_cast<size_t>(g)] = carry ? m_anMin[static_cast<size_t>(g)] : m_anMax[static_cast<size_t>(g)];
    }
  }
  for (int g = 0; g < TIME_CODE_FIELDS; ++g) times[static_cast<size_t>(g)] -= m_anMin[static_cast<size_t>(g)];
  return 1;
}

int CCTimeCode::FramesPerSecond(int code) { return code == 0 ? 24 : code == 1 ? 25 : 30; }

int CCTimeCode::GetCurrentFrameRate() const {
  const CSystemData* sd = CSystemData::Instance();
  return FramesPerSecond(sd ? sd->GetTcEventByte(kTcEventFrameRate) : 0);
}

void CCTimeCode::UpdateFrameLimit(bool keepOffsetText) {
  const int fps = GetCurrentFrameRate();
  // Set before SetField, which uses this limit to work out the shown frames of a negative offset.
  m_anMax[TIME_CODE_FRAMES] = fps;
  if (!keepOffsetText) {
    const CSystemData* sd = CSystemData::Instance();
    SetField(TIME_CODE_FRAMES, sd ? sd->GetTcEventByte(kTcEventOffset + TIME_CODE_FRAMES) : 0, m_bNegative);
  }
  CCKnob& frames = Knob(TIME_CODE_FRAMES);
  // After a change from 30 to 25 frames a second, position 30 would lie outside the range; it is
  // brought down to 25, which is frame 24.
  if (frames.GetValue() > fps) frames.SetValue(fps);
  frames.SetMax(fps + m_anMin[TIME_CODE_FRAMES], true);
  frames.SetRange(m_anMin[TIME_CODE_FRAMES], fps);
}

ui::LRESULT CCTimeCode::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_CREATE) return OnCreate();
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}
