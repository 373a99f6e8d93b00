/*
 * Runs a value selector: a text between a left and a right arrow. Arrow presses, timer repeats and
 * WMU_JOG all end in Step, which sends the wanted value to the parent without storing it; the
 * display changes when the owner calls SetSelection. OnPaint gets the text for the current value
 * from the callback or, without one, from the table. The range should be set before the selection,
 * which is clamped to it.
 */
#include "controls/values/select_map.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kArrowBox = 11;
constexpr int kTextInset = 12;
constexpr uint8_t kLeftHeld = 1 << 2;
constexpr uint8_t kRightHeld = 1 << 3;
constexpr ui::COLORREF kFrameShadow = ui::RGB(132, 132, 132);
constexpr ui::COLORREF kFrameLight = ui::RGB(255, 255, 255);
constexpr ui::COLORREF kBoxFace = ui::RGB(90, 90, 90);
constexpr ui::COLORREF kDisabledText = ui::RGB(57, 57, 57);
constexpr int kGlyphInset = 4;
constexpr ui::Size kGlyph{3, 6};
constexpr int kTextPair = 9;
constexpr int kShiftDivisor = 50;
constexpr int kShiftMax = 100;
enum { kLeftGlyph, kLeftHeldGlyph, kRightGlyph, kRightHeldGlyph };
// In the order of the enum above, which indexes the loaded bitmaps.
constexpr int kGlyphIds[] = {908, 909, 910, 911};

const ui::Bitmap& Glyph(int which) {
  static const auto loaded = [] {
    std::array<ui::Bitmap, 4> b;
    for (size_t i = 0; i < b.size(); ++i) b[i] = ui::Bitmap::FromResource(kGlyphIds[i]);
    return b;
  }();
  return loaded[static_cast<size_t>(which)];
}

}  // namespace

CCSelectMap::CCSelectMap() { Glyph(0); }

CCSelectMap::~CCSelectMap() {
  // Leaves the host's focus list first, so the host keeps no pointer to a destroyed control.
  GetSkinHost().RemoveFocusControl(this);
  Destroy();
}

CCSelectMap* CCSelectMap::Create(const ui::Rect& rect, ui::Window* parent, uint16_t flags, ui::UINT id, SelectMapTextCallback text,
                                 uintptr_t arg) {
  m_wFlags = flags;
  m_ptOrigin = {rect.left, rect.top};
  m_pfnText = text;
  m_pTextArg = arg;
  m_bFocused = false;
  m_bPressed = false;
  CCTextDraw::SetFont(kTextPair);
  CCTextDraw::SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrLabelClass);
  const int w = rect.Width();
  const int h = rect.Height();
  m_rcLeft = {0, 0, kArrowBox, h};
  m_rcRight = {w - kArrowBox, 0, w, h};
  // The text starts at 12 while the arrow box ends at 11, which leaves a one-pixel gap on each
  // side that belongs to no part. At width 100 the parts are 0..11, 12..88 and 89..100.
  m_rcText = {kTextInset, 0, w - kTextInset, h};
  GetSkinHost().AddFocusControl(this);
  SetCursor(ReadOnly() ? ui::ghArrowCursor : ui::ghHandCursor);
  return this;
}

void CCSelectMap::Redraw() { RedrawNow(*this); }

CCSelectMap* CCSelectMap::SetRange(int min, int max) {
  m_nMin = min;
  m_nMax = max;
  // std::clamp needs its low bound not above the high one, hence the max: a reversed range such as
  // 5..2 puts the value at 5.
  m_nValue = std::clamp(m_nValue, min, std::max(min, max));
  Redraw();
  return this;
}

CCSelectMap* CCSelectMap::SetSelection(int value) {
  m_nValue = std::clamp(value, m_nMin, std::max(m_nMin, m_nMax));
  Redraw();
  return this;
}

CCSelectMap* CCSelectMap::SetTable(const char* table, uint8_t entryLength) {
  // Only the pointer is kept, so the table must outlive its use here. Its first entry belongs to
  // m_nMin, and entries follow each other every entryLength bytes.
  m_pTable = table;
  m_byEntryLength = entryLength;
  Redraw();
  return this;
}

CCSelectMap* CCSelectMap::SetColour(ui::COLORREF colour) {
  m_crEnabledText = colour;
  Redraw();
  return this;
}

CCSelectMap* CCSelectMap::SetMode(bool enabled) {
  m_bEnabled = enabled;
  SetCursor(enabled && !ReadOnly() ? ui::ghHandCursor : ui::ghArrowCursor);
  Redraw();
  return this;
}

void CCSelectMap::Step(int steps, bool shift) {
  if (!m_bEnabled) return;
  // Shift enlarges the step with the size of the range. 0..999 has 1000 values, so a step becomes
  // 1000 / 50 = 20; with 0..30 the division gives 0, raised to 1.
  if (shift) steps *= std::clamp((m_nMax - m_nMin + 1) / kShiftDivisor, 1, kShiftMax);
  // An empty range has nowhere to go, and a reversed one would break the clamp below.
  if (m_nMax <= m_nMin) return;
  const int target = std::clamp(m_nValue + steps, m_nMin, m_nMax);
  // Sent even when the target equals the current value, as for a step past either end.
  if (GetParent()) GetParent()->SendMessage(WMU_SELECTMAP_RANGE, GetDlgCtrlID(), target);
}

int CCSelectMap::PartAt(ui::Point at) const {
  if (m_rcLeft.Contains(at)) return SELECT_MAP_LEFT;
  if (m_rcRight.Contains(at)) return SELECT_MAP_RIGHT;
  if (m_rcText.Contains(at)) return SELECT_MAP_TEXT;
  return SELECT_MAP_NONE;
}

bool CCSelectMap::ShowsArrow(int part) const {
  if (ReadOnly() || !m_bEnabled) return false;
  // An arrow disappears when the value stands at its end of the range.
  return part == SELECT_MAP_LEFT ? m_nValue != m_nMin : m_nValue != m_nMax;
}

void CCSelectMap::Press(ui::Point at) {
  // A read-only control ignores the mouse entirely, while a disabled one still takes the focus.
  if (ReadOnly()) return;
  if (!m_bEnabled) {
    SetFocus();
    return;
  }
  SetCapture();
  m_bPressed = true;
  m_ptPress = at;
  m_nPressedPart = PartAt(at);
  switch (m_nPressedPart) {
    case SELECT_MAP_LEFT:
      // Set before Step, so that a redraw caused by the parent's answer already shows the held
      // arrow. The Redraw after it covers a parent that changes nothing.
      m_byArrowState |= kLeftHeld;
      Step(-1, false);
      Redraw();
      break;
    case SELECT_MAP_TEXT:
      // A click on the text sends no value; what follows is up to the parent.
      if (GetParent()) GetParent()->SendMessage(WMU_SELECTMAP_CHANGED, GetDlgCtrlID(), 0);
      break;
    case SELECT_MAP_RIGHT:
      m_byArrowState |= kRightHeld;
      Step(1, false);
      Redraw();
      break;
    default: break;
  }
  SetFocus();
  m_Repeat.Begin(*this);
}

void CCSelectMap::Release(ui::Point at) {
  m_Repeat.Stop(*this);
  if (ui::Window::GetCapture() != this) return;
  ui::Window::ReleaseCapture();
  m_bPressed = false;
  m_ptPress = at;
  // Nonzero only after an arrow press, so a click on the text needs no repaint here.
  if (m_byArrowState) {
    m_byArrowState = 0;
    Redraw();
  }
}

void CCSelectMap::OnTimer(ui::UINT id) {
  if (!m_Repeat.OnTimer(*this, id, m_bPressed) || !m_bPressed) return;
  // Tests the point of the press, as mouse moves are not followed: a held arrow keeps stepping
  // even if the pointer slides off it.
  switch (PartAt(m_ptPress)) {
    case SELECT_MAP_LEFT:
      m_byArrowState |= kLeftHeld;
      Step(-1, false);
      break;
    case SELECT_MAP_RIGHT:
      m_byArrowState |= kRightHeld;
      Step(1, false);
      break;
    // A hold on the text or in a gap has nothing to repeat.
    default: m_Repeat.Stop(*this); break;
  }
}

void CCSelectMap::OnPaint() {
  ui::PaintDC dc(this);
  char buffer[SELECT_MAP_TEXT_BUFFER] = {};
  const char* text = nullptr;
  if (m_pfnText) {
    // The callback may fill the buffer or return a string of its own. If it returns null, the text
    // set earlier stays.
    text = m_pfnText(m_pTextArg, GetDlgCtrlID(), m_nValue, buffer);
  } else if (m_pTable && m_byEntryLength) {
    // With minimum 1, value 3 and entries of 8 bytes, the copy starts at byte 16. It leaves at
    // least the last byte of the zeroed buffer alone, so the text is terminated even when an entry
    // has no zero.
    std::memcpy(buffer, m_pTable + static_cast<ptrdiff_t>(m_nValue - m_nMin) * m_byEntryLength,
                std::min<size_t>(m_byEntryLength, SELECT_MAP_TEXT_BUFFER - 1));
    text = buffer;
  }
  if (text) CCTextDraw::SetText(text);

  const ui::Rect client = GetClientRect();
  dc.FillSolidRect(client, ui::kBlack);
  dc.FillSolidRect({0, 0, client.right, 1}, kFrameShadow);
  dc.FillSolidRect({0, 0, 1, client.bottom}, kFrameShadow);
  dc.FillSolidRect({0, client.bottom - 1, client.right, client.bottom}, kFrameLight);
  dc.FillSolidRect({client.right - 1, 0, client.right, client.bottom}, kFrameLight);
  const ui::Rect inner{1, 1, client.right - 1, client.bottom - 1};
  const int ih = inner.Height();
  ui::Rect textArea = inner;
  if (!ReadOnly()) {
    for (int box : {inner.left, inner.right - kArrowBox}) {
      // Two overlapping rectangles, 9 and 7 pixels wide, the narrower one taller, make a box with
      // its corners cut off.
      dc.FillSolidRect(ui::Rect::FromSize(box + 1, inner.top + 2, kArrowBox - 2, ih - 4), kBoxFace);
      dc.FillSolidRect(ui::Rect::FromSize(box + 2, inner.top + 1, kArrowBox - 4, ih - 2), kBoxFace);
    }
    // Centres the glyph roughly by height: an inner height of 16 gives (16 - 5) / 2 = 5. The max
    // keeps it inside a very low control.
    const int d = std::max((ih - 5) / 2, 0);
    if (ShowsArrow(SELECT_MAP_LEFT)) {
      dc.BitBlt(inner.left + kGlyphInset, inner.top + d, kGlyph.cx, kGlyph.cy, Glyph(m_byArrowState & kLeftHeld ? kLeftHeldGlyph : kLeftGlyph),
                0, 0, ui::SRCCOPY);
    }
    if (ShowsArrow(SELECT_MAP_RIGHT)) {
      dc.BitBlt(inner.right - kArrowBox + kGlyphInset, inner.top + d, kGlyph.cx, kGlyph.cy,
                Glyph(m_byArrowState & kRightHeld ? kRightHeldGlyph : kRightGlyph), 0, 0, ui::SRCCOPY);
    }
    // Without arrows the text has the whole inner area; with them it is centred between the boxes.
    textArea = {inner.left + kArrowBox, inner.top, inner.right - kArrowBox, inner.bottom};
  }
  CCTextDraw::SetColour(m_bEnabled ? m_crEnabledText : kDisabledText);
  Draw(dc, textArea);
  if (m_bFocused) {
    const int w = client.Width();
    const int h = client.Height();
    const ui::Pen old = dc.SelectPen(ui::Pen::Solid(FOCUS_FRAME_COLOUR, FOCUS_FRAME_WIDTH));
    const ui::Point frame[] = {{0, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 0}};
    dc.Polyline(frame, 5);
    dc.SelectPen(old);
  }
}

ui::LRESULT CCSelectMap::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK:
      // One hold at a time: a press is ignored while the other mouse button is down, and a release
      // counts only when neither remains down.
      if (!(wParam & ui::MK_RBUTTON)) Press(at);
      return 0;
    case ui::WM_RBUTTONDOWN:
    case ui::WM_RBUTTONDBLCLK:
      if (!(wParam & ui::MK_LBUTTON)) Press(at);
      return 0;
    case ui::WM_LBUTTONUP:
      if (!(wParam & ui::MK_RBUTTON)) Release(at);
      return 0;
    case ui::WM_RBUTTONUP:
      if (!(wParam & ui::MK_LBUTTON)) Release(at);
      return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_SETFOCUS:
      // A read-only control neither reports the focus to the host and parent nor shows the frame.
      if (ReadOnly()) return 0;
      m_bFocused = true;
      GetSkinHost().SetFocusId(GetDlgCtrlID());
      if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, GetDlgCtrlID(), 0);
      Redraw();
      return 0;
    case ui::WM_KILLFOCUS:
      m_bFocused = false;
      // A hold ends with the focus, since the release may then never arrive here.
      if (m_bPressed) {
        m_Repeat.Stop(*this);
        if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
        m_bPressed = false;
        m_byArrowState = 0;
      }
      Redraw();
      return 0;
    // The inner cast restores the sign of the step count; an lParam of 1 asks for the larger Shift
    // step.
    case WMU_JOG: Step(static_cast<int>(static_cast<ui::LPARAM>(wParam)), lParam == 1); return 1;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
