#pragma once
// CCLibList: the two-column list of library entries: a 3-character number and a 16-character
// title per row under the header "No." / "LIBRARY TITLE", its own scroll bar, a marker at the
// right end of built-in and protected entries, one selected entry.
#include <array>
#include <cstdint>

#include "controls/lists/list_keys.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int LIB_LIST_CAPACITY = 200;
constexpr int LIB_LIST_NUMBER_SIZE = 3;
constexpr int LIB_LIST_TITLE_SIZE = 16;
constexpr int LIB_LIST_WIDTH = 251;
constexpr int LIB_LIST_ROW_HEIGHT = 20;

// Entry values: 0 an empty entry (its title shows blank), 2 and 3 built-in or read-only
// (marker 271), 4 protected (marker 272); other values show the title without a marker.
constexpr int32_t LIB_ENTRY_EMPTY = 0;
constexpr int32_t LIB_ENTRY_PROTECTED = 4;

class CCLibList : public ui::Window {
 public:
  CCLibList();
  ~CCLibList() override;

  // Null (and no window) when maxIndex does not fit the list's 200 entries.
  CCLibList* Create(ui::Point origin, int visibleRows, int firstIndex, int maxIndex, ui::Window* parent, ui::UINT id);

  // 0 once maxIndex + 1 entries are there.
  int AddItem(int32_t value, const char* number, const char* title);
  int SetItem(int n, int32_t value, const char* number, const char* title);
  void Clear() { m_nCount = 0; }
  // The selected entry; each output may be null. The title is 16 characters.
  void GetSelItem(char* numberOut, char* titleOut, int32_t* valueOut) const;
  int GetCount() const { return m_nCount; }
  int GetSel() const { return m_nSel; }
  int GetTop() const { return m_nTop; }
  void SetSel(int index, int top, bool notify);
  void Jog(int delta);
  void SetFocusTo(int part);

  int SelectPrev(ui::UINT focusedId, bool shift);
  int SelectNext(ui::UINT focusedId, bool shift);
  int KeyLeft(ui::UINT focusedId);
  int KeyRight(ui::UINT focusedId);

  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  bool HasFocus() const { return m_bHasFocus; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Range(int& min, int& max) const { m_ScrollBar.GetRange(min, max); }
  int RowAt(ui::Point at) const;
  void Store(int n, int32_t value, const char* number, const char* title);
  void OnClick(ui::Point at);
  void OnMouseMove(ui::Point at, ui::WPARAM keys);
  void OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam);
  void OnSetFocus();
  void OnKillFocus();
  void OnPaint();

  std::array<CCTextDraw, 2> m_HeaderText;
  CCTextDraw m_CellText;
  CCScrollBar m_ScrollBar;
  std::array<std::array<char, LIB_LIST_NUMBER_SIZE + 1>, LIB_LIST_CAPACITY> m_szNumbers{};
  std::array<std::array<char, LIB_LIST_TITLE_SIZE + 1>, LIB_LIST_CAPACITY> m_szTitles{};
  std::array<int32_t, LIB_LIST_CAPACITY> m_anValues{};
  ui::Rect m_rcContent;
  int m_nCount = 0;
  int m_nVisibleRows = 0;
  int m_nTop = 0;
  int m_nSel = 0;
  int m_nFirstIndex = 0;
  int m_nMaxIndex = 0;
  bool m_bHasFocus = false;
};
