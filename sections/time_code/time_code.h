#pragma once
// CCTimeCode: one hh:mm:ss.ff time as four knobs in a titled frame. The owner shows a time
// field by field with SetField and, when a knob is turned, asks StepField for the time that
// results, with carry and borrow into the neighbouring fields, then stores it. The OFFSET kind
// shows a signed offset: a negative one is held as its complement to 24 hours and shown as its
// magnitude with a minus.
#include <array>
#include <cstdint>

#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

enum TimeCodeKind : uint32_t { TIME_CODE_START_TIME = 0, TIME_CODE_OFFSET = 1, TIME_CODE_TIME = 2 };
constexpr int TIME_CODE_FIELDS = 4;   // hours, minutes, seconds, frames
constexpr int TIME_CODE_HOURS = 0;
constexpr int TIME_CODE_FRAMES = 3;
constexpr int TIME_CODE_WIDTH = 200;
constexpr int TIME_CODE_HEIGHT = 80;
// The colour the pages give the field: it fills the panel and stands behind the knobs.
constexpr ui::COLORREF TIME_CODE_PANEL_GREY = ui::RGB(57, 57, 57);

class CCTimeCode : public CCGroupPanel {
 public:
  CCTimeCode();
  ~CCTimeCode() override;

  // Knob f gets the id id + 1 + f; `colour` fills the panel and the knobs' backs.
  CCTimeCode* Create(ui::Point origin, ui::Window* parent, ui::UINT id, uint32_t kind, ui::COLORREF colour);

  // Shows field f from its stored byte; `negative` is kept for the offset kind.
  void SetField(int f, int value, bool negative);
  int GetField(int f) const;
  // The time as field values when knob f moves to position newPosition. Returns 1.
  int StepField(int f, int newPosition, std::array<int, TIME_CODE_FIELDS>& times) const;
  void SetFieldMax(int f, int max);
  // Limits the frames to the frame rate of TC Event byte 1; unless keepOffsetText the frames
  // field is shown again from TC Event byte 9.
  void UpdateFrameLimit(bool keepOffsetText);
  int GetCurrentFrameRate() const;
  static int FramesPerSecond(int code);

  CCKnob& Knob(int f) { return m_aKnob[static_cast<size_t>(f)]; }
  int FieldMax(int f) const { return m_anMax[static_cast<size_t>(f)]; }
  bool IsNegative() const { return m_bNegative; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void ApplyKnobRange(int f);
  bool LowerOffsetFieldsZero(int f) const;

  uint32_t m_nKind = TIME_CODE_TIME;
  ui::COLORREF m_nColour = 0;
  std::array<CCLabel, TIME_CODE_FIELDS - 1> m_aSeparator;
  std::array<CCKnob, TIME_CODE_FIELDS> m_aKnob;
  std::array<int32_t, TIME_CODE_FIELDS> m_anMax{23, 60, 60, 30};
  std::array<int32_t, TIME_CODE_FIELDS> m_anMin{0, 1, 1, 1};
  bool m_bNegative = false;
};
