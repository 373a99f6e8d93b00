#pragma once
// CCGeqFader: the small fader of a graphic-EQ band and a few other GEQ parameters, in six
// types (range, scale and readout). Like the channel fader it only proposes values.
#include <array>
#include <cstdint>

#include "controls/text/fader_db_text.h"
#include "controls/text/label.h"
#include "controls/values/fader_input.h"
#include "platform/ui/window.h"

constexpr ui::UINT GEQ_FADER_REPEAT_TIMER = 700;
constexpr ui::UINT GEQ_FADER_REPEAT_PERIOD_MS = 200;
constexpr int GEQ_FADER_TYPE_COUNT = 6;
constexpr int GEQ_FADER_FINE = 4;    // 0.3125 dB steps with its own knob positions
constexpr int GEQ_FADER_LEVEL = 5;   // a channel-fader level 0-127

struct GeqFaderType {
  int min;
  int max;
  double scale;   // pixels per step (type 4 has a position table instead)
};

extern const std::array<GeqFaderType, GEQ_FADER_TYPE_COUNT> GeqFaderTypeTable;

// The readout of a type-4 value: value x 0.3125 dB, five characters ("  0.0", "+15.0").
void GeqFineText(int value, char* out, int size);
// Type 4 knob offset below y = 2 and the value of a drag offset 0-60.
int GeqFineKnobOffset(int value);
int GeqFineDragValue(int offset);

class CCGeqFader : public CCFaderInput {
 public:
  CCGeqFader();
  ~CCGeqFader() override;

  CCGeqFader* Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool labelLow, int type);
  CCGeqFader* SetValue(int value, bool onlyIfChanged = false);
  int GetValue() const { return m_nValue; }
  CCGeqFader* SetType(int type);
  void Step(int delta) override;
  void SetValueChanged(int delta);
  CCGeqFader* SetKnobColour(ui::COLORREF colour);
  CCGeqFader* Enable(bool enable);
  CCGeqFader* Show(bool show);
  CCGeqFader* SetLabelBackColour(ui::COLORREF colour);
  CCGeqFader* SetLabelTextColour(ui::COLORREF colour);
  CCLabel& Label() { return m_Label; }
  // The knob's top row for the shown value (also where it is hit).
  int KnobTop() const;


 private:
  const GeqFaderType& Type() const { return GeqFaderTypeTable[static_cast<size_t>(m_nType)]; }
  void OnMouseMove(ui::Point at) override;
  void OnPaint() override;
  void Redraw() override;

  int32_t m_nValue = 0;
  int32_t m_nLastSet = 0;
  bool m_bLabelLow = false;
  ui::COLORREF m_crKnobLine = 0;
  CCLabel m_Label;
  int32_t m_nType = 0;
  FaderThrottle m_Throttle;
  bool m_bVisible = true;
};
