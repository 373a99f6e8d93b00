#pragma once
// CCPageTab: the strip of page tabs above the page area. A display function adds its pages
// with their captions; the strip creates a page's window on its first selection, shows the
// selected page and hides the one before. A click on a tab only asks the console for the page
// (Console Setup byte 64 + f): the page switch follows when the change comes back.
#include <array>

#include "controls/text/text_draw.h"
#include "platform/ui/window.h"

// What the strip asks of the view that holds it: the function it shows, the rules that run
// when a page is left, and whether a whole function is being built. While it is, a page
// selected leaves the screen changing: the view finishes the selection once the function
// is complete, so that the screen takes the whole new function in one paint.
class PageTabOwner {
 public:
  virtual ~PageTabOwner() = default;
  virtual int FunctionNo() const = 0;
  virtual void ApplyLeavingRules(int function, int page) = 0;
  virtual bool BuildingFunction() const { return false; }
};

constexpr int PAGE_TAB_MAX = 20;
constexpr ui::UINT PAGE_FIRST_ID = 1376;   // + tab index: the id of a page window
constexpr ui::Rect PAGE_TAB_RECT{8, 74, 715, 90};
constexpr ui::Rect PAGE_RECT{8, 90, 790, 524};

class CCPageTab : public ui::Window {
 public:
  // `owner` is also the parent window.
  bool Create(ui::Window* parent, PageTabOwner* owner);

  // 1 (refused) when the strip is full; 0 when the tab was added.
  int AddPage(ui::Window* page, const char* caption);
  // The page window of the current tab, null when none is current or it has no window yet.
  ui::Window* GetCurrentPage() const;
  void RemoveAllPages();
  // Shows the page of tab n (creating its window on first use); nothing for the current tab
  // or an index outside the strip.
  void SelectPage(int n);
  // The end of a page selection: the screen no longer changes, the page's focus is restored
  // and its meters are requested.
  void FinishSelection();
  // The tab under strip x (a boundary pixel belongs to the left tab), -1 past the last.
  int SelectTabAt(int x) const;
  // Asks the console for the page of the tab under x, as a click does; true when it asked.
  bool RequestTabAt(int x);

  int Count() const { return m_nCount; }
  int Current() const { return m_nCurrent; }
  int TabWidth(int n) const { return m_anWidth[static_cast<size_t>(n)]; }
  const char* Caption(int n) const { return m_Captions[static_cast<size_t>(n)].GetText(); }
  ui::Window* Page(int n) const { return m_apPage[static_cast<size_t>(n)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnPaint();
  void OnButtonDown(ui::WPARAM flags, int x, ui::UINT heldOther);
  void RedrawNow();

  PageTabOwner* m_pView = nullptr;
  std::array<ui::Window*, PAGE_TAB_MAX> m_apPage{};
  std::array<CCTextDraw, PAGE_TAB_MAX> m_Captions;
  std::array<int, PAGE_TAB_MAX> m_anWidth{};
  int m_nWidthSum = 0;
  int m_nCount = 0;
  int m_nCurrent = -1;
};
