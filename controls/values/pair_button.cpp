/*
 * Shows a channel's pairing as a bitmap face and turns clicks and key messages into requests to
 * other windows. SetChannel reads the pairing from the skin host and hands it to SetPairState,
 * which picks the face. Press and Release keep the pressed look in m_nLook and call Activate,
 * which sends the message. The pairing is read only when SetChannel runs, so the owner calls it
 * again after a change, and calls it after Create, which leaves the button unbound.
 */
#include "controls/values/pair_button.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"

const std::array<std::array<int, 4>, 2> PairBitmapTable = {{{130, 793, 791, 792}, {597, 796, 794, 795}}};

namespace {

constexpr int kExtent = 20;
constexpr int kSmallExtent = 16;
constexpr int kLookNormal = 0;
constexpr int kLookPressedSingle = 2;
constexpr int kLookPressedPaired = 3;
constexpr int kStyleRaised = 3;
constexpr int kStyleSunken = 4;
constexpr int kStyleNone = 5;

}  // namespace

CCPairButton* CCPairButton::Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool small) {
  // Set before SetPairState runs below, because the size picks the bitmap.
  m_bSmall = small;
  const int extent = small ? kSmallExtent : kExtent;
  CCButton::Create("", ui::WS_VISIBLE, {origin.x, origin.y, origin.x + extent, origin.y + extent}, parent, id, BUTTON_COMMAND,
                   true, 0xFFFFFF, 0);
  return SetPairState(m_bPaired, m_nPairMode);
}

CCPairButton* CCPairButton::CreateAt(const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool small) {
  return Create({rect.left, rect.top}, parent, id, small);
}

CCPairButton* CCPairButton::SetShowGainAdjust(bool on) {
  // Takes effect at the next SetChannel; the current face stays.
  m_bShowGainAdjust = on;
  return this;
}

CCPairButton* CCPairButton::SetPairState(bool paired, int mode) {
  m_bPaired = paired;
  m_nPairMode = mode;
  m_nState = paired ? 1 : 0;
  const size_t row = m_bSmall ? 1 : 0;
  // The mask keeps the column within 0..3. A small button paired in mode 3 reads row 1, column 3,
  // which is 795.
  m_nFace = paired ? PairBitmapTable[row][static_cast<size_t>(mode & 3)]
                   : (m_bSmall ? PAIR_BITMAP_SINGLE_SMALL : PAIR_BITMAP_SINGLE);
  SetBitmap(m_nFace);
  // A state set directly drops any channel binding, so a Shift click then does nothing.
  m_nChannelKind = PAIR_UNBOUND;
  m_nChannel = -1;
  return this;
}

CCPairButton* CCPairButton::SetChannel(int kind, int channel) {
  const SkinHost& host = GetSkinHost();
  bool paired = false;
  int mode = 0;
  if (kind == PAIR_INPUT) {
    paired = host.IsInputChannelPaired(channel);
    mode = host.GetInputPairMode(channel);
    // Gain adjust replaces only mode 0, and one adjusted channel of the pair is enough. Channel 5
    // checks 4 (5 & ~1) and 5 (5 | 1).
    if (m_bShowGainAdjust && paired && mode == 0 &&
        (host.GetInputGainAdjust(channel & ~1) || host.GetInputGainAdjust(channel | 1))) {
      mode = PAIR_MODE_GAIN_ADJUST;
    }
  } else if (kind == PAIR_OUTPUT) {
    paired = host.IsOutputChannelPaired(channel);
  } else {
    kind = PAIR_UNBOUND;
  }
  // SetPairState clears the binding, so kind and channel are stored after it.
  SetPairState(paired, mode);
  m_nChannelKind = kind;
  m_nChannel = channel;
  return this;
}

// One activation, one message: Shift asks for the LR-MONO choice of a bound input channel
// and does nothing for any other button.
void CCPairButton::Activate(bool shift) {
  if (!shift) {
    if (GetParent()) GetParent()->SendMessage(WMU_BUTTON_COMMAND, GetDlgCtrlID(), 0);
    return;
  }
  if (m_nChannelKind != PAIR_INPUT) return;
  if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_OPEN_LRMONO_SELECT, 0, m_nChannel);
}

// The parent hears of the press even when the button is disabled. A single button acts at once, a
// paired one waits for Release.
void CCPairButton::Press(ui::WPARAM flags, ui::Point) {
  if (GetParent()) GetParent()->SendMessage(WMU_BUTTON_PRESSED, GetDlgCtrlID(), m_bEnabled ? 1 : 0);
  if (!m_bEnabled) return;
  TakeFocus();
  SetCapture();
  m_bCaptured = true;
  m_bPressedInside = true;
  if (m_nState != 1) {
    m_nLook = kLookPressedSingle;
    Redraw();
    Activate((flags & ui::MK_SHIFT) != 0);
  } else {
    m_nLook = kLookPressedPaired;
    Redraw();
  }
}

void CCPairButton::Release(ui::WPARAM flags, ui::Point) {
  if (ui::Window::GetCapture() != this) return;
  ui::Window::ReleaseCapture();
  m_bCaptured = false;
  if (!m_bPressedInside) return;
  // Both tests are needed. If a press on a single button made the owner pair the channel, m_nState
  // is now 1 but the look is still kLookPressedSingle, so the same click does not act twice.
  const bool act = m_nState == 1 && m_nLook == kLookPressedPaired;
  m_nLook = kLookNormal;
  Redraw();
  if (act) Activate((flags & ui::MK_SHIFT) != 0);
}

void CCPairButton::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  int style = kStyleNone;
  ui::COLORREF face = BUTTON_FACE_DOWN;
  if (m_bEnabled) {
    const bool pressed = m_nLook != kLookNormal;
    // A paired button stays sunken, so a press shows only in its face colour.
    if (m_bPaired) {
      style = kStyleSunken;
      face = pressed ? BUTTON_FACE_ON_DOWN : BUTTON_FACE_ON;
    } else {
      style = pressed ? kStyleSunken : kStyleRaised;
      face = pressed ? BUTTON_FACE_DOWN : BUTTON_FACE_UP;
    }
  }
  PaintButton(dc, style, face);
  DrawFace(dc);
  Draw(dc, GetClientRect());
  if (m_bHasFocus) DrawFocusFrame(dc, GetClientRect(), FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH);
}

ui::LRESULT CCPairButton::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // A disabled pair button does not act on Enter either: it takes no clicks.
    case WMU_KEY:
      if (m_bEnabled) Activate(lParam == 1);
      return 1;
    default: return CCButton::WindowProc(msg, wParam, lParam);
  }
}
