#pragma once
// CCFloatWnd: the drag image. While a graph is dragged from one channel panel to another the
// page shows this borderless window under the pointer with the dragged channel's curve or
// picture. It holds one graph of each family and creates the one that fits what is dragged;
// the page points that graph at its own copy of the dragged bytes. Switching to another
// program hides it.
#include <cstdint>

#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/effect_graph.h"
#include "controls/graphs/eq_graph.h"

enum FloatKind { FLOAT_DYNAMICS = 0, FLOAT_EQ = 1, FLOAT_GEQ = 2, FLOAT_EFFECT = 3 };
// A borderless popup owned by its page, so that it floats above everything and hears when the
// program is switched away from.
constexpr uint32_t FLOAT_WND_STYLE = ui::WS_POPUP;

class CCFloatWnd : public ui::Window {
 public:
  CCFloatWnd();
  ~CCFloatWnd() override;

  // Kind 0: a small compressor curve over the Scene bytes at `dataOffset`; kind 1: a tiny EQ
  // (output or input). Any other kind creates nothing (false).
  bool Create(ui::Window* parent, int kind, int dataOffset, bool output, ui::UINT id);
  bool CreateGeq(ui::Window* parent, int kind, const uint8_t* geq, const uint8_t* notch, ui::UINT id);
  bool CreateEffect(ui::Window* parent, int kind, int effectType);
  // Places the window so that its top-left corner is `point` plus (strip left - 1, strip
  // bottom - 1) of the page tab strip on the screen: `point` is relative to the page area
  // under the strip. Shows the drag cursor and brings the window to the top.
  void ShowAt(ui::Point point);
  void Show(int flag);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCDynaGraph m_DynaGraph;
  CCEqGraph m_EqGraph;
  CCEffectGraph m_EffectGraph;

 private:
  bool CreateFrame(ui::Window* parent, ui::Size size);
};
