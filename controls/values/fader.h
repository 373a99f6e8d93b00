#pragma once
// CCFader: the channel fader, level 0-127 with a decibel readout. Dragging the knob, clicking
// beside it, holding a button or the wheel only proposes a value (WMU_FADER_CHANGED); the knob
// moves when the page calls SetValue after the data change came back.
#include <cstdint>

#include "controls/text/fader_db_text.h"
#include "controls/text/label.h"
#include "controls/values/fader_input.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

constexpr ui::UINT FADER_REPEAT_TIMER = 600;
constexpr ui::UINT FADER_REPEAT_PERIOD_MS = 200;
constexpr int FADER_NAME_LENGTH = 7;

class CCFader : public CCFaderInput {
 public:
  CCFader();
  ~CCFader() override;

  // The 46 x 158 fader; the readout over `labelRect` with "dB" below it (or to its right).
  CCFader* Create(ui::Point origin, const ui::Rect& labelRect, ui::Window* parent, ui::UINT id, int max, bool readout,
                  bool below);
  // The 64 x 160 fader with its name and readout inside.
  CCFader* CreateNamed(ui::Point origin, ui::Window* parent, ui::UINT id, int max, bool readout, const char* name);

  CCFader* SetValue(int value, bool onlyIfChanged = false);
  int GetValue() const { return m_nValue; }
  void Step(int delta) override;
  void SetValueChanged(int delta);
  CCFader* SetMaximum(int max);
  CCFader* Enable(bool enable);
  bool IsEnabled() const { return m_bEnabled; }
  CCFader* Show(bool show);
  CCFader* MoveTo(ui::Point origin, ui::Point labelAt, bool redraw);
  CCFader* SetKnobColour(ui::COLORREF colour);
  CCFader* SetReadoutFont(int pair);
  CCFader* SetReadoutText(const char* text);
  CCFader* SetReadoutBackColour(ui::COLORREF colour);
  CCFader* SetReadoutTextColour(ui::COLORREF colour);
  CCLabel& Readout() { return m_Readout; }
  CCLabel& SecondLabel() { return m_Second; }


 private:
  void Begin(int max, bool named);
  int KnobTop() const { return FADER_LEVEL_MAX - m_nValue + 2; }
  void OnMouseMove(ui::Point at) override;
  void OnPaint() override;
  void Redraw() override;
  const ui::Cursor* RestingCursor() const override;

  bool m_bNamed = false;
  int32_t m_nMax = FADER_LEVEL_MAX;
  int32_t m_nMin = 0;
  int32_t m_nValue = 0;
  int32_t m_nLastSet = 0;
  bool m_bReadout = false;
  ui::COLORREF m_crKnobLine = 0;
  CCLabel m_Readout;
  CCLabel m_Second;
  char m_szName[FADER_NAME_LENGTH + 1] = {};
  ui::Point m_ptOrigin;
  bool m_bPointer = true;
  FaderThrottle m_Throttle;
  bool m_bVisible = true;
  ui::Bitmap m_Back;
};
