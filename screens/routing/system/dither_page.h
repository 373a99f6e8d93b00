#pragma once
// CFDither: the DITHER page of the SYSTEM CONNECTION function. The user picks one of the six
// output units on the left; the right side shows a grid of its sixteen channel pairs, laid out
// by card slot after the unit's type, each with dither on or off and its word length (16 to 24
// bits). Edits go out as checked Unit writes under the parameter lock; a cell shows the value
// when the write comes back.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr ui::UINT DITHER_UNIT_ID = 1536;         // + output unit
constexpr ui::UINT DITHER_ON_ID = 1568;           // + 10 row + column
constexpr ui::UINT DITHER_LENGTH_ID = 1632;       // + 50 row + 10 column + word length index
constexpr int DITHER_UNITS = 6;
constexpr int DITHER_ROWS = 4;
constexpr int DITHER_COLUMNS = 4;
constexpr int DITHER_LENGTHS = 9;                 // 16-24 bits
constexpr int DITHER_SLOTS = 8;
constexpr uint8_t DITHER_ON = 0x80;
constexpr uint8_t DITHER_LENGTH_MASK = 0x7F;

// What the page keeps over the closing of its function, for the whole program run.
struct DitherPageMemory {
  int unit = 0;   // the selected output unit 0-5
};
DitherPageMemory& DitherMemory();
void ResetDitherMemory();

// The unit type the page shows for output unit n: what the selected engine detects, else what
// is configured; a unit of the input side in an output slot reads 254.
int DitherUnitType(int n);

class CFDither : public ui::Window {
 public:
  ~CFDither() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void RefreshUnitButtons();
  void RedrawGrid();
  void RedrawCell(int address);

  CCButton& UnitButton(int n) { return m_aUnit[At(n)]; }
  CCButton& OnButton(int r, int c) { return m_aOn[At(r)][At(c)]; }
  CCButton& LengthButton(int r, int c, int k) { return m_aLength[At(r)][At(c)][At(k)]; }
  CCLabel& SlotCaption(int s) { return m_aSlot[At(s)]; }
  CCLabel& PairCaption(int r, int c) { return m_aPair[At(r)][At(c)]; }

 private:
  static size_t At(int i) { return static_cast<size_t>(i); }
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnUnitData(int address);
  void OnDetectedUnits(int address);
  void LayOut(int type);
  // Keys (dither_page_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift) const;

  CCLabel m_lblEngine;
  std::array<CCLabel, DITHER_UNITS> m_aUnitCaption;
  std::array<CCButton, DITHER_UNITS> m_aUnit;
  std::array<std::array<CCLabel, DITHER_COLUMNS>, DITHER_ROWS> m_aPair;
  std::array<std::array<CCButton, DITHER_COLUMNS>, DITHER_ROWS> m_aOn;
  std::array<std::array<std::array<CCButton, DITHER_LENGTHS>, DITHER_COLUMNS>, DITHER_ROWS> m_aLength;
  std::array<std::array<CCLabel, DITHER_COLUMNS>, DITHER_ROWS> m_aBit;
  std::array<CCLabel, DITHER_SLOTS> m_aSlot;
  int m_nLaidOutType = 0;
};
