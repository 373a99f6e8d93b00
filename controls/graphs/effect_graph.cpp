/*
 * Shows the bitmap that belongs to an effect type, plain or dimmed, with an optional notice on
 * top. Create and SetType clamp the type and load its picture; SetDisplayMode just selects how
 * OnPaint combines the loaded picture, the background colour and the text.
 */
#include "controls/graphs/effect_graph.h"

#include <algorithm>

#include "controls/base/control_paint.h"
#include "controls/base/masked_bitmap.h"
#include "controls/text/text_draw.h"
#include "platform/ui/window_class.h"

const std::array<int, EFFECT_TYPE_COUNT> EffectPictureTable = {
    218, 434, 427, 424, 417, 428, 433, 425, 426, 423, 432, 422, 431, 431, 627, 626, 629, 630, 625, 624,
    632, 631, 633, 628, 623, 430, 420, 421, 419, 418, 429, 912, 913, 914, 915, 916, 917, 918, 919, 920,
};

namespace {

constexpr const char* kNotAvailableText = "This EFFECT is\nnot available.";
constexpr int kNotAvailablePair = 16;
constexpr ui::COLORREF kNotAvailableColour = 0x0000FF;

}  // namespace

CCEffectGraph::CCEffectGraph() { CheckerboardBitmap(); }
CCEffectGraph::~CCEffectGraph() = default;

// The table is indexed unchecked, so m_nType must be clamped before the call.
void CCEffectGraph::LoadPicture() {
  m_Picture = ui::Bitmap::FromResource(EffectPictureTable[static_cast<size_t>(m_nType)]);
}

CCEffectGraph* CCEffectGraph::Create(ui::Point origin, ui::Window* parent, int type, bool clickable, ui::UINT id) {
  // Create resets the mode, so a display mode set earlier is lost.
  m_nDisplayMode = EFFECT_SHOW_PICTURE;
  m_crBack = EFFECT_BACK_COLOUR;
  m_nType = std::clamp(type, 0, EFFECT_TYPE_COUNT - 1);
  m_bClickable = clickable;
  LoadPicture();
  // Registered on the first call and shared by later effect graphs.
  static const ui::WindowClass* plainClass = ui::RegisterWindowClass(nullptr, nullptr);
  CreateGraph(ui::Rect::FromSize(origin.x, origin.y, EFFECT_PICTURE_SIZE.cx, EFFECT_PICTURE_SIZE.cy), parent, id,
              plainClass);
  return this;
}

CCEffectGraph* CCEffectGraph::SetType(int type) {
  m_nType = std::clamp(type, 0, EFFECT_TYPE_COUNT - 1);
  LoadPicture();
  // Before the window exists the new type is just stored; Create then replaces it with its own
  // argument.
  if (IsCreated()) RedrawNow(*this);
  return this;
}

CCEffectGraph* CCEffectGraph::SetDisplayMode(int mode) {
  if (mode == m_nDisplayMode) return this;
  m_nDisplayMode = mode;
  if (IsCreated()) RedrawNow(*this);
  return this;
}

void CCEffectGraph::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  if (m_nDisplayMode == EFFECT_NOT_AVAILABLE_TEXT || m_nDisplayMode == EFFECT_NOT_AVAILABLE) {
    // The picture is dimmed by showing it only through the checkerboard.
    dc.FillSolidRect(client, m_crBack);
    // A picture that failed to load leaves the plain background, and the notice is still drawn
    // over it.
    if (!m_Picture.IsNull())
      DrawMaskedBitmap(0, 0, client.Width(), client.Height(), dc, m_Picture, CheckerboardBitmap());
    if (m_nDisplayMode == EFFECT_NOT_AVAILABLE_TEXT) {
      CCTextDraw text;
      text.SetFont(kNotAvailablePair);
      text.SetColour(kNotAvailableColour);
      text.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
      text.SetText(kNotAvailableText);
      text.Draw(dc, client);
    }
  } else if (!m_Picture.IsNull()) {
    dc.DrawBitmap(m_Picture, 0, 0);
  }
  // Drawn last so that the picture does not cover it.
  DrawFocus(dc);
}
