#include "controls/base/popup_base.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/ui/cursor.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kSizeGranule = 8;   // popups are whole multiples of the frame pieces
constexpr ui::COLORREF kTitleActive = 0xFFFFFF;
constexpr ui::COLORREF kTitleInactive = 0xC6C6C6;
constexpr ui::WPARAM kKeyF4 = ui::VK_F1 + 3;

enum FramePiece { kLeftEdge, kRightEdge, kTopEdge, kBottomEdge, kTopLeft, kBottomLeft, kTopRight, kBottomRight };
constexpr std::array<int, 8> kFramePieceIds = {499, 500, 498, 497, 501, 502, 503, 504};

int RoundUpToGranule(int n) { return (n + kSizeGranule - 1) / kSizeGranule * kSizeGranule; }

}  // namespace

CPBase::CPBase() {
  for (size_t i = 0; i < kFramePieceIds.size(); ++i) m_FramePieces[i] = ui::Bitmap::FromResource(kFramePieceIds[i]);
}

CPBase::~CPBase() {
  // A popup deleted while still open leaves no entry behind on the stack.
  if (StackIndex() >= 0) EndPopupBookkeeping();
  Destroy();
}

int CPBase::StackIndex() const {
  for (int i = 0; i < PopupStack.depth; ++i) {
    if (PopupStack.entries[i] == this) return i;
  }
  return -1;
}

ui::Window* CPBase::WindowBelow(int index) const {
  if (index > 0) return PopupStack.entries[index - 1];
  return m_pOwner ? m_pOwner->GetTopLevel() : nullptr;
}

int CPBase::Create(const char* title, const ui::Rect& rect, ui::Window* owner, int idleSeconds) {
  ui::gbScreenChanging = 1;
  if (PopupStack.depth >= POPUP_STACK_MAX) {
    ui::gbScreenChanging = 0;
    return 0;
  }
  PopupStack.entries[PopupStack.depth++] = this;
  m_pOwner = owner;
  m_strTitle = title ? title : "";
  m_nIdleSeconds = idleSeconds;
  const int w = RoundUpToGranule(rect.Width() + 2 * POPUP_FRAME_WIDTH);
  const int h = RoundUpToGranule(rect.Height() + 2 * POPUP_FRAME_WIDTH);
  const bool created = ui::Window::Create(nullptr, {0, 0, w, h}, 0, ui::WS_POPUP, ui::gstrPopupClass);
  // The window system lists the popup under its title.
  if (created) SetWindowText(m_strTitle);
  if (!created) {
    // A window that could not be made leaves nothing on the stack.
    PopupStack.entries[--PopupStack.depth] = nullptr;
    m_pOwner = nullptr;
  }
  ui::gbScreenChanging = 0;
  return created ? 1 : 0;
}

int CPBase::OnCreate() {
  const ui::Rect client = GetClientRect();
  m_rcTitle = {POPUP_FRAME_WIDTH, POPUP_FRAME_WIDTH, client.right - POPUP_FRAME_WIDTH, POPUP_TITLE_BOTTOM};
  m_Title.SetText(m_strTitle.c_str());
  m_Title.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return 0;
}

void CPBase::FocusRemembered() {
  if (ui::Window* target = FindDescendant(GetSkinHost().GetFocusId())) target->SetFocus();
}

int CPBase::Run() {
  if (!IsCreated() || StackIndex() < 0) return 0;
  ui::Window* target = FindDescendant(GetSkinHost().GetFocusId());
  // Shown again, a running popup keeps what it found the first time.
  if (!m_bRunning) m_bSavedBusy = GetSkinHost().m_bOperationBusy.exchange(1);
  m_bRunning = true;
  if (ui::Window* view = GetSkinHost().MainView()) {
    const ui::Point origin = view->ClientToScreen({0, 0});
    const ui::Rect v = view->GetClientRect();
    const ui::Rect self = GetClientRect();
    MoveWindow(ui::Rect::FromSize(origin.x + (v.Width() - self.Width()) / 2, origin.y + (v.Height() - self.Height()) / 2,
                                  self.Width(), self.Height()));
  }
  if (ui::Window* below = WindowBelow(StackIndex())) below->EnableWindow(false);
  ShowWindow(ui::Show::Normal);
  EnableWindow(true);
  SetActiveWindow();   // the popup takes the keyboard, with or without a window manager
  GetSkinHost().CollectMeterAddresses();
  if (target) target->SetFocus();
  RestartIdle();
  SetTimer(POPUP_IDLE_TIMER, kPopupIdlePeriodMs);
  return 1;
}

void CPBase::EndPopupBookkeeping() {
  const int index = StackIndex();
  // A popup leaving from under a running one hands what it found to that one, which saved
  // only this popup's busy mark: the flag stays set while any popup runs and returns to its
  // first value when the last one ends, whatever the order. A popup above that has not run
  // yet saves the restored value itself.
  CPBase* above = index + 1 < PopupStack.depth ? PopupStack.entries[index + 1] : nullptr;
  if (above && above->m_bRunning) {
    above->m_bSavedBusy = m_bSavedBusy;
  } else if (m_bRunning) {
    GetSkinHost().m_bOperationBusy = m_bSavedBusy;
  }
  m_bRunning = false;
  std::copy(PopupStack.entries.begin() + index + 1, PopupStack.entries.end(), PopupStack.entries.begin() + index);
  PopupStack.entries[--PopupStack.depth] = nullptr;
  ui::Window* below = PopupStack.depth > 0 ? PopupStack.entries[PopupStack.depth - 1] : WindowBelow(0);
  if (below) {
    below->EnableWindow(true);
    below->BringToTop();
    below->SetActiveWindow();   // the keyboard goes back with the popup
  }
  GetSkinHost().CollectMeterAddresses();
  if (IsCreated()) {
    KillTimer(POPUP_IDLE_TIMER);
    ShowWindow(ui::Show::Hide);
  }
}

int CPBase::EndPopup(int result) {
  if (StackIndex() < 0) return 0;
  EndPopupBookkeeping();
  // Delivered once the message being handled now has returned: the owner deletes the popup
  // in its handler, never under the popup's own feet.
  if (m_pOwner) m_pOwner->PostMessage(WMU_POPUP_RESULT, 0, result);
  return 1;
}

int CPBase::EndPopupAndSend(int result) {
  if (StackIndex() < 0) return 0;
  EndPopupBookkeeping();
  ui::Window* owner = m_pOwner;
  if (owner) owner->SendMessage(WMU_POPUP_RESULT, 0, result);
  return 1;
}

void CPBase::RestartIdle() { m_nIdleCount = m_nIdleSeconds; }

void CPBase::StopIdle() { m_nIdleCount = 0; }

void CPBase::DrawFrame(ui::DC& dc) {
  const ui::Rect c = GetClientRect();
  const int f = POPUP_FRAME_WIDTH;
  const std::array<std::pair<FramePiece, ui::Rect>, 8> pieces = {{
      {kTopLeft, {c.left, c.top, c.left + f, c.top + f}},
      {kBottomLeft, {c.left, c.bottom - f, c.left + f, c.bottom}},
      {kTopRight, {c.right - f, c.top, c.right, c.top + f}},
      {kBottomRight, {c.right - f, c.bottom - f, c.right, c.bottom}},
      {kLeftEdge, {c.left, c.top + f, c.left + f, c.bottom - f}},
      {kRightEdge, {c.right - f, c.top + f, c.right, c.bottom - f}},
      {kTopEdge, {c.left + f, c.top, c.right - f, c.top + f}},
      {kBottomEdge, {c.left + f, c.bottom - f, c.right - f, c.bottom}},
  }};
  for (const auto& [piece, rect] : pieces) dc.FillRect(rect, ui::Brush::FromPattern(m_FramePieces[piece]));
  dc.IntersectClipRect({c.left + f, c.top + f, c.right - f, c.bottom - f});
}

void CPBase::DrawTitle(ui::DC& dc) {
  dc.FillSolidRect(GetClientRect(), POPUP_BODY_COLOUR);
  dc.FillSolidRect(m_rcTitle, m_bActive ? kTitleActive : kTitleInactive);
  m_Title.SetFont(m_bActive ? PAIR_FONT1_BLACK : PAIR_FONT1_GREY);
  m_Title.Draw(dc, m_rcTitle);
}

void CPBase::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
}

void CPBase::OnActivate(bool active) {
  m_bActive = active;
  if (!active && m_bDragging) {
    m_bDragging = false;
    if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
  }
  InvalidateRect(m_rcTitle, true);
}

void CPBase::OnMouseWheel(ui::WPARAM wParam) {
  const int steps = ui::GET_WHEEL_DELTA_WPARAM(wParam) / ui::kWheelDelta;
  const bool shift = (ui::LOWORD(wParam) & ui::MK_SHIFT) != 0;
  if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(steps), shift ? 1 : 0);
}

void CPBase::OnButtonDown(ui::Point point) {
  if (point.y >= POPUP_TITLE_BOTTOM) return;
  m_ptDragStart = point;
  SetCapture();
  m_bDragging = true;
}

void CPBase::OnButtonUp() {
  m_bDragging = false;
  if (ui::Window::GetCapture() == this) ui::Window::ReleaseCapture();
}

void CPBase::OnMouseMove(ui::Point point) {
  if (!m_bDragging) {
    SetCursor(point.y < POPUP_TITLE_BOTTOM ? ui::ghHandCursor : ui::ghArrowCursor);
    return;
  }
  SetCursor(ui::ghGrabCursor);
  const ui::Point screen = ClientToScreen(point);
  const ui::Rect self = GetClientRect();
  MoveWindow(ui::Rect::FromSize(screen.x - m_ptDragStart.x, screen.y - m_ptDragStart.y, self.Width(), self.Height()));
}

ui::LRESULT CPBase::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point point{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_SYSKEYDOWN:
      if (wParam == kKeyF4) return 0;   // Alt+F4 does not close a popup
      break;
    case ui::WM_CLOSE: return 0;        // nor does the window manager: only EndPopup ends it
    case ui::WM_ACTIVATE: OnActivate(wParam != ui::WA_INACTIVE); return 0;
    case ui::WM_SETFOCUS: FocusRemembered(); return 0;
    case ui::WM_MOUSEWHEEL: OnMouseWheel(wParam); return 0;
    case ui::WM_LBUTTONDOWN:
    case ui::WM_RBUTTONDOWN: OnButtonDown(point); return 0;
    case ui::WM_LBUTTONUP:
    case ui::WM_RBUTTONUP: OnButtonUp(); return 0;
    case ui::WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case ui::WM_TIMER:
      if (wParam == POPUP_IDLE_TIMER && m_nIdleCount > 0) --m_nIdleCount;
      return 0;
    default: break;
  }
  return ui::Window::WindowProc(msg, wParam, lParam);
}
