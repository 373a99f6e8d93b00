#pragma once
// CCPairButton: the small heart that shows whether a channel is paired with its neighbour
// (whole when linked, broken when single, half lit in the one-sided modes). A click asks the
// owner to act (WMU_BUTTON_COMMAND); Shift on an input-bound button asks the main view for the
// LR-MONO choice instead. It only reads the pairing, never changes it.
#include <array>

#include "controls/base/button.h"
#include "controls/base/control_messages.h"

enum PairChannelKind { PAIR_UNBOUND = -1, PAIR_INPUT = 0, PAIR_OUTPUT = 1 };
constexpr int PAIR_MODE_GAIN_ADJUST = 3;
constexpr int PAIR_BITMAP_SINGLE = 131;
constexpr int PAIR_BITMAP_SINGLE_SMALL = 598;
// The paired faces by [small][mode].
extern const std::array<std::array<int, 4>, 2> PairBitmapTable;

class CCPairButton : public CCButton {
 public:
  CCPairButton* Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool small);
  CCPairButton* CreateAt(const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool small);
  CCPairButton* SetShowGainAdjust(bool on);
  CCPairButton* SetPairState(bool paired, int mode);
  CCPairButton* SetChannel(int kind, int channel);
  bool IsPaired() const { return m_bPaired; }
  int PairMode() const { return m_nPairMode; }
  int ChannelKind() const { return m_nChannelKind; }
  int FaceBitmap() const { return m_nFace; }

  void Press(ui::WPARAM flags, ui::Point point) override;
  void Release(ui::WPARAM flags, ui::Point point) override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Activate(bool shift);
  void OnPaint();

  int32_t m_nChannelKind = PAIR_UNBOUND;
  int32_t m_nChannel = -1;
  bool m_bPaired = false;
  bool m_bSmall = false;
  bool m_bShowGainAdjust = false;
  int32_t m_nPairMode = 0;
  int m_nFace = PAIR_BITMAP_SINGLE;
};
