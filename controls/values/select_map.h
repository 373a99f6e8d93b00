#pragma once
// CCSelectMap: a one-line value field with an arrow box at each end. An arrow press (or a
// data-wheel step) proposes the next value with WMU_SELECTMAP_RANGE, a press on the text asks
// the owner to act (WMU_SELECTMAP_CHANGED); the owner decides with SetSelection.
#include <cstdint>

#include "controls/text/text_draw.h"
#include "controls/values/auto_repeat.h"
#include "platform/ui/window.h"

constexpr ui::UINT SELECT_MAP_REPEAT_TIMER = 1400;
constexpr ui::UINT SELECT_MAP_REPEAT_PERIOD_MS = 50;
constexpr uint16_t SELECT_MAP_READ_ONLY = 0x200;
constexpr int SELECT_MAP_TEXT_BUFFER = 128;

// (user argument, control id, value, buffer of 128 characters) -> the text to show.
using SelectMapTextCallback = const char* (*)(uintptr_t arg, ui::UINT id, int value, char* buffer);

enum SelectMapPart { SELECT_MAP_NONE = 0, SELECT_MAP_LEFT = 1, SELECT_MAP_TEXT = 2, SELECT_MAP_RIGHT = 3 };

class CCSelectMap : public ui::Window, public CCTextDraw {
 public:
  CCSelectMap();
  ~CCSelectMap() override;

  CCSelectMap* Create(const ui::Rect& rect, ui::Window* parent, uint16_t flags, ui::UINT id, SelectMapTextCallback text,
                      uintptr_t arg);
  CCSelectMap* SetRange(int min, int max);
  CCSelectMap* SetSelection(int value);
  int GetValue() const { return m_nValue; }
  CCSelectMap* SetTable(const char* table, uint8_t entryLength);
  CCSelectMap* SetColour(ui::COLORREF colour);
  CCSelectMap* SetMode(bool enabled);
  bool IsEnabled() const { return m_bEnabled; }
  void Step(int steps, bool shift);
  int PartAt(ui::Point at) const;
  // Whether the arrow glyph of a side is drawn now (none at the end of the range).
  bool ShowsArrow(int part) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  bool ReadOnly() const { return (m_wFlags & SELECT_MAP_READ_ONLY) != 0; }
  void Press(ui::Point at);
  void Release(ui::Point at);
  void OnTimer(ui::UINT id);
  void OnPaint();
  void Redraw();

  bool m_bPressed = false;
  uint16_t m_wFlags = 0;
  uint8_t m_byArrowState = 0;   // bit 2 left arrow held, bit 3 right arrow held
  int32_t m_nValue = 0;
  int32_t m_nMin = 0;
  int32_t m_nMax = 0;
  const char* m_pTable = nullptr;
  uint8_t m_byEntryLength = 0;
  ui::COLORREF m_crEnabledText = 0xFFFFFF;
  ui::Rect m_rcText;
  ui::Rect m_rcLeft;
  ui::Rect m_rcRight;
  ui::Point m_ptPress;
  int32_t m_nPressedPart = SELECT_MAP_NONE;
  bool m_bFocused = false;
  bool m_bEnabled = true;
  ui::Point m_ptOrigin;
  SelectMapTextCallback m_pfnText = nullptr;
  uintptr_t m_pTextArg = 0;
  AutoRepeat m_Repeat{SELECT_MAP_REPEAT_TIMER, SELECT_MAP_REPEAT_PERIOD_MS};
};
