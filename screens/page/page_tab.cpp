/*
 * Draws the tab strip, turns clicks into page requests and switches page windows. AddPage fills
 * parallel arrays indexed by tab, of which the first m_nCount entries count. A click writes the
 * wanted page to the console setup through RequestTabAt and leaves the strip as it is; SelectPage
 * does the switch. SelectPage raises gbScreenChanging, and FinishSelection lowers it, called
 * either by SelectPage itself or later by the view while a whole function is being built.
 */
#include "screens/page/page_tab.h"

#include <cstdio>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/store/system_data.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"
#include "screens/page/function_captions.h"
#include "screens/page/page_leave_hooks.h"

namespace {

// A tab is 7 pixels per character plus 9: "GEQ PARAMETER" has 13 characters, so its tab is 13 * 7
// + 9 = 100 wide.
constexpr int kPixelsPerCharacter = 7;
constexpr int kTabPadding = 9;
constexpr int kStripHeight = 16;
constexpr int kTabTop = 4;
constexpr ui::COLORREF kStripColour = ui::RGB(33, 33, 33);
constexpr ui::COLORREF kCurrentColour = ui::RGB(255, 247, 165);
// Buffer size with the terminator, so a longer caption is cut to 27 characters, and the width is
// computed from the cut text.
constexpr int kCaptionSize = 28;
// The pages whose state survives a switch among their own function's pages.
constexpr int kSceneMemoryPage = 1;
constexpr int kLoadSavePage = 2;

void Line(ui::DC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

}  // namespace

bool CCPageTab::Create(ui::Window* parent, PageTabOwner* owner) {
  m_pView = owner;
  return ui::Window::Create(parent, PAGE_TAB_RECT, 0, ui::WS_CHILD | ui::WS_VISIBLE, ui::gstrLabelClass);
}

int CCPageTab::AddPage(ui::Window* page, const char* caption) {
  if (m_nCount >= PAGE_TAB_MAX) return 1;
  const size_t n = static_cast<size_t>(m_nCount);
  m_apPage[n] = page;
  SkinHost& focus = GetSkinHost();
  focus.ClearFocusList(m_nCount);
  // Tabs that share one page window also share a focus list, that of the first tab with the page.
  // The new page is already stored, so the search ends at the new tab at the latest.
  for (int first = 0; first <= m_nCount; ++first) {
    if (m_apPage[static_cast<size_t>(first)] == page) {
      focus.SetFocusListAlias(m_nCount, first);
      break;
    }
  }
  char text[kCaptionSize];
  std::snprintf(text, sizeof text, "%s", caption ? caption : "");
  m_Captions[n].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_Captions[n].SetText(text);
  m_anWidth[n] = kPixelsPerCharacter * static_cast<int>(std::char_traits<char>::length(text)) + kTabPadding;
  m_nWidthSum += m_anWidth[n];
  ++m_nCount;
  RedrawNow();
  return 0;
}

ui::Window* CCPageTab::GetCurrentPage() const {
  if (m_nCurrent < 0 || m_nCurrent >= m_nCount) return nullptr;
  ui::Window* page = m_apPage[static_cast<size_t>(m_nCurrent)];
  return page && page->IsCreated() ? page : nullptr;
}

// Forgets the pages without hiding or destroying their windows. Setting m_nCurrent to -1 matters:
// otherwise selecting the same index in the next function would count as a repeat and do nothing.
void CCPageTab::RemoveAllPages() {
  for (int n = 0; n < PAGE_TAB_MAX; ++n) {
    m_apPage[static_cast<size_t>(n)] = nullptr;
    GetSkinHost().ClearFocusList(n);
  }
  m_nCount = 0;
  m_nCurrent = -1;
  m_nWidthSum = 0;
  if (IsCreated()) Invalidate(true);
}

void CCPageTab::SelectPage(int n) {
  if (n == m_nCurrent || n < 0 || n >= m_nCount) return;
  ui::gbScreenChanging = 1;
  CSystemData* sd = CSystemData::Instance();
  const int b = sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) : 0;
  const int f = b & FUNCTION_NUMBER_MASK;
  const int p = b == FUNCTION_MENU || !sd ? 0 : sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + f, 0);
  if (m_pView) m_pView->ApplyLeavingRules(f, p);
  // The function on screen can differ from f, which is what the console names now, so the state of
  // the page being left is judged by the view's function.
  const int shownFunction = m_pView ? m_pView->FunctionNo() : f;
  if (shownFunction == FUNCTION_SCENE && (f != FUNCTION_SCENE || p != kSceneMemoryPage))
    PageLeaveSlot::Get().ClearScenePageState();
  if (shownFunction == FUNCTION_UTILITY && (f != FUNCTION_UTILITY || p != kLoadSavePage))
    PageLeaveSlot::Get().ClearFileUtilityBusy();

  // The outgoing tab index is needed here to store the last page and hide its window, so this runs
  // before m_nCurrent takes n.
  if (m_nCurrent >= 0 && m_nCurrent < m_nCount) {
    if (sd && f != FUNCTION_MENU && (shownFunction != f || m_nCurrent != p)) {
      sd->SetConsoleSetupByte(CS_LAST_PAGE, m_nCurrent, 0);
      sd->SetConsoleSetupByte(CS_LAST_FUNCTION, f, 0);
    }
    ui::Window* current = m_apPage[static_cast<size_t>(m_nCurrent)];
    // When both tabs share one window it stays visible instead of being hidden and shown again.
    if (current != m_apPage[static_cast<size_t>(n)] && current && current->IsCreated()) current->ShowWindow(ui::Show::Hide);
  }
  m_nCurrent = n;
  RedrawNow();

  ui::Window* page = m_apPage[static_cast<size_t>(n)];
  // The window is created without WS_VISIBLE, so the refresh message below can fill it before it
  // appears. A shared window keeps the id of the tab that first created it.
  if (page && !page->IsCreated()) page->Create(GetParent(), PAGE_RECT, PAGE_FIRST_ID + static_cast<ui::UINT>(n), ui::WS_CHILD);
  if (page && page->IsCreated()) {
    page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(n), 0);
    page->ShowWindow(ui::Show::Normal);
  }
  if (!m_pView || !m_pView->BuildingFunction()) FinishSelection();
}

void CCPageTab::FinishSelection() {
  ui::gbScreenChanging = 0;
  GetSkinHost().RestoreFocus();
  if (CSystemData* sd = CSystemData::Instance()) {
    sd->CollectMeterAddresses();
    sd->SendMeterRequests();
  }
  GetSkinHost().EnableFocusRestore();
}

int CCPageTab::SelectTabAt(int x) const {
  int left = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const int width = m_anWidth[static_cast<size_t>(i)];
    // Both ends are included and the left tab is tested first. With widths 100 and 114, x = 100 is
    // tab 0 and 101 to 214 is tab 1.
    if (x >= left && x <= left + width) return i;
    left += width;
  }
  return -1;
}

bool CCPageTab::RequestTabAt(int x) {
  const int i = SelectTabAt(x);
  CSystemData* sd = CSystemData::Instance();
  if (i < 0 || i == m_nCurrent || !sd) return false;
  const int f = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  // The function menu has no page byte, and a page the console already holds needs no second
  // request.
  if (f >= FUNCTION_COUNT || i == sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + f, 0)) return false;
  return sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + f, i, 0);
}

void CCPageTab::OnButtonDown(ui::WPARAM flags, int x, ui::UINT heldOther) {
  // A press is ignored while the other mouse button is held down.
  if (flags & heldOther) return;
  RequestTabAt(x);
}

void CCPageTab::RedrawNow() {
  // Tabs can be added before the strip has a window; then there is nothing to paint.
  if (!IsCreated()) return;
  Invalidate(true);
  UpdateWindow();
}

void CCPageTab::OnPaint() {
  ui::PaintDC dc(this);
  dc.FillSolidRect({0, 0, PAGE_TAB_RECT.Width(), kStripHeight}, kStripColour);
  int left = 0;
  for (int i = 0; i < m_nCount; ++i) {
    const int right = left + m_anWidth[static_cast<size_t>(i)];
    const ui::Rect tab{left, kTabTop, right, kStripHeight};
    CCTextDraw& caption = m_Captions[static_cast<size_t>(i)];
    if (i == m_nCurrent) {
      dc.SelectPen(ui::Pen::Solid(kCurrentColour));
      Line(dc, left + 2, 1, right - 2, 1);
      Line(dc, left + 1, 2, right - 1, 2);
      Line(dc, left, 3, right, 3);
      Line(dc, right, kStripHeight, right, 3);
      dc.FillSolidRect(tab, kCurrentColour);
      caption.SetFont(PAIR_FONT1_BLACK);
      caption.Draw(dc, {tab.left, tab.top - 1, tab.right, tab.bottom - 1});
    } else {
      dc.SelectPen(ui::Pen::Solid(ui::kWhite));
      // Only the first tab draws a left edge; the others use the right edge of the tab before
      // them.
      const ui::Point start = i == 0 ? ui::Point{left, kStripHeight} : ui::Point{left + 1, 4};
      dc.MoveTo(start.x, start.y);
      if (i == 0) dc.LineTo(left, 5);
      dc.LineTo(left + 3, 2);
      dc.LineTo(right - 3, 2);
      dc.LineTo(right, 5);
      dc.LineTo(right, kStripHeight);
      caption.SetFont(PAIR_FONT1_WHITE);
      caption.Draw(dc, {tab.left + 2, tab.top, tab.right + 2, tab.bottom});
    }
    left = right;
  }
}

ui::LRESULT CCPageTab::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole strip itself, so skipping the erase avoids flicker.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_LBUTTONDOWN: OnButtonDown(wParam, ui::GET_X_LPARAM(lParam), ui::MK_RBUTTON); return 0;
    case ui::WM_RBUTTONDOWN: OnButtonDown(wParam, ui::GET_X_LPARAM(lParam), ui::MK_LBUTTON); return 0;
    case ui::WM_MOUSEMOVE:
      SetCursor(ui::GET_X_LPARAM(lParam) <= m_nWidthSum ? ui::ghHandCursor : ui::ghArrowCursor);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
