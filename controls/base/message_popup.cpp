/*
 * Builds a popup from a style table and turns its buttons and keys into a result for the owner.
 * Creation lays out the buttons, icon and two text lines from the style's row. A click
 * notification from either button ends the popup through the base class, which posts the result to
 * the owner. Keys only move the focus or set a button's state. Dragging, activation and the idle
 * count stay with the base class.
 */
#include "controls/base/message_popup.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/message_styles.h"
#include "controls/text/font_colour_pair_table.h"

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHalfWidth = kButtonWidth / 2;
constexpr int kButtonTopFromBottom = 50;
constexpr int kButtonBottomFromBottom = 25;
// The divisors place button centres at a quarter of the width from each side, or in the middle for
// a single button. In a client 400 wide the pair starts at x = 60 and x = 260, a single one at x =
// 160.
constexpr int kTwoButtonDivisor = 4;
constexpr int kOneButtonDivisor = 2;
constexpr int kLineLeft = 58;
constexpr int kLineRightMargin = 2;
constexpr int kLine1Top = 54, kLine1Bottom = 74;
constexpr int kLine2Top = 79, kLine2Bottom = 99;
constexpr int kBoxInset = 36;
constexpr int kBoxTop = 44;
constexpr int kBoxBottomFromBottom = 60;
constexpr ui::COLORREF kBoxColour = 0x7BA56B;
constexpr ui::Point kIconAt{44, 60};

// A negative style converts to a huge size_t and would land on the last row; the constructor has
// already clamped m_nStyle, so that does not arise for a popup.
const MessageStyleLayout& StyleLayout(int style) { return MessageStyleTable[std::clamp<size_t>(style, 0, MessageStyleTable.size() - 1)]; }

}  // namespace

// The style is clamped to 0 to 5 (9 becomes 5, -1 becomes 0) and set before Create, because
// OnCreate reads it.
CPMessage::CPMessage(const ui::Rect& rect, ui::Window* owner, const char* title, int style, int idleSeconds)
    : m_nStyle(std::clamp<int32_t>(style, MESSAGE_CANCEL_OK, MESSAGE_WARNING_NO_BUTTON)) {
  Create(title, rect, owner, idleSeconds);
}

CPMessage::~CPMessage() {
  // Members go before the base: take their windows down with the popup's first.
  Destroy();
}

int CPMessage::OnCreate() {
  // The base sets up the title strip that OnPaint draws later, so it has to run first.
  if (CPBase::OnCreate() == -1) return -1;
  const MessageStyleLayout& layout = StyleLayout(m_nStyle);
  const ui::Rect client = GetClientRect();
  const int W = client.Width();
  const int H = client.Height();
  const int top = H - kButtonTopFromBottom;
  const int bottom = H - kButtonBottomFromBottom;
  if (layout.button1) {
    const int x = W / kTwoButtonDivisor - kButtonHalfWidth;
    m_Button1.Create(layout.button1, ui::WS_VISIBLE, {x, top, x + kButtonWidth, bottom}, this, MESSAGE_BUTTON1_ID,
                     BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  if (layout.button2) {
    const int d = layout.button1 ? kTwoButtonDivisor : kOneButtonDivisor;
    const int x = W - W / d - kButtonHalfWidth;
    m_Button2.Create(layout.button2, ui::WS_VISIBLE, {x, top, x + kButtonWidth, bottom}, this, MESSAGE_BUTTON2_ID,
                     BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  }
  m_Icon = ui::Bitmap::FromResource(layout.iconId);
  m_Line1.Create("", {kLineLeft, kLine1Top, W - kLineRightMargin, kLine1Bottom}, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_Line2.Create("", {kLineLeft, kLine2Top, W - kLineRightMargin, kLine2Bottom}, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  if (layout.focusButton == 1) m_Button1.TakeFocus();
  if (layout.focusButton == 2) m_Button2.TakeFocus();
  return 0;
}

void CPMessage::SetText(const char* line1, const char* line2) {
  if (!IsCreated()) return;
  m_Line1.SetText(line1);
  m_Line2.SetText(line2);
}

void CPMessage::OnPaint() {
  ui::PaintDC dc(this);
  // The order matters: DrawFrame clips to the inside of the frame, then DrawTitle fills the whole
  // body, so the box and icon must follow or they would be covered.
  DrawFrame(dc);
  DrawTitle(dc);
  const ui::Rect client = GetClientRect();
  dc.FillSolidRect({kBoxInset, kBoxTop, client.right - kBoxInset, client.bottom - kBoxBottomFromBottom}, kBoxColour);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kIconAt.x, kIconAt.y);
}

// Returns 1 when the key was used and 0 when not. Testing button1 is enough to know there are two,
// since no style has a left button alone.
ui::LRESULT CPMessage::OnKey(ui::WPARAM key) {
  const bool twoButtons = StyleLayout(m_nStyle).button1 != nullptr;
  switch (key) {
    case KEY_RIGHT:
      if (!twoButtons) return 0;
      m_Button2.TakeFocus();
      return 1;
    case KEY_LEFT:
      if (!twoButtons) return 0;
      m_Button1.TakeFocus();
      return 1;
    case KEY_PAGE_UP:
      // In this style the single button reads CANCEL, so the key that works OK or YES elsewhere
      // leaves it alone.
      if (m_nStyle == MESSAGE_WARNING_CANCEL || !m_Button2.IsCreated()) return 0;
      m_Button2.SetState(0, true);
      return 1;
    case KEY_PAGE_DOWN:
    case KEY_ESC:
      if (!twoButtons) return 0;
      m_Button1.SetState(0, true);
      return 1;
    default:
      return 0;
  }
}

ui::LRESULT CPMessage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      // Ids 1361 and 1362 become results 0 and 1, so the two ids must stay consecutive.
      if (wParam == MESSAGE_BUTTON1_ID || wParam == MESSAGE_BUTTON2_ID) EndPopup(static_cast<int>(wParam - MESSAGE_BUTTON1_ID));
      return 0;
    case WMU_KEY: return OnKey(wParam);
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
