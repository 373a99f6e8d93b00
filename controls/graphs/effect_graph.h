#pragma once
// CCEffectGraph: the picture of an effect type on the effect pages. It can be clicked, dragged
// to copy an effect onto another rack and, when clickable, focused. A rack that cannot run its
// effect shows the picture dimmed, with or without a two-line notice.
#include <array>
#include <cstdint>

#include "controls/graphs/graph_window.h"
#include "platform/ui/bitmap.h"

constexpr int EFFECT_TYPE_COUNT = 40;
constexpr ui::Size EFFECT_PICTURE_SIZE{121, 73};
constexpr ui::COLORREF EFFECT_BACK_COLOUR = 0xA0A0A0;

// The picture of each effect type (12 and 13 share one).
extern const std::array<int, EFFECT_TYPE_COUNT> EffectPictureTable;

enum EffectDisplayMode { EFFECT_SHOW_PICTURE = 0, EFFECT_NOT_AVAILABLE_TEXT = 1, EFFECT_NOT_AVAILABLE = 2 };

class CCEffectGraph : public CCGraphWindow {
 public:
  CCEffectGraph();
  ~CCEffectGraph() override;

  CCEffectGraph* Create(ui::Point origin, ui::Window* parent, int type, bool clickable, ui::UINT id);
  CCEffectGraph* SetType(int type);
  CCEffectGraph* SetDisplayMode(int mode);
  int Type() const { return m_nType; }
  int DisplayMode() const { return m_nDisplayMode; }

 protected:
  bool TakesFocus() const override { return m_bClickable; }
  void OnPaint() override;

 private:
  void LoadPicture();

  ui::Bitmap m_Picture;
  int32_t m_nType = 0;
  bool m_bClickable = false;
  int32_t m_nDisplayMode = EFFECT_SHOW_PICTURE;
  ui::COLORREF m_crBack = EFFECT_BACK_COLOUR;
};
