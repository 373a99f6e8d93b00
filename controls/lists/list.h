#pragma once
// CCList: the program's general list: up to four columns under an optional header row, up to
// 2176 rows of texts, a fixed number of visible rows, its own scroll bar or one of the page's,
// one selected row or a contiguous range of rows (the destination scenes of a global paste).
// It tells its parent of every selection change (WMU_LIST_SELECT).
#include <array>
#include <cstdint>
#include <memory>

#include "controls/lists/list_keys.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int LIST_MAX_COLUMNS = 4;
constexpr int LIST_MAX_ROWS = 2176;
constexpr int LIST_TEXT_SIZE = 64;   // 63 characters and the terminator
constexpr int LIST_DEFAULT_ROW_HEIGHT = 20;

class CCList : public ui::Window {
 public:
  CCList();
  ~CCList() override;

  CCList* Create(const ui::Rect& rect, int visibleRows, ui::Window* parent, ui::UINT id, bool ownScrollBar,
                 bool scrollBarBesideHeader, int headerHeight = LIST_DEFAULT_ROW_HEIGHT,
                 int rowHeight = LIST_DEFAULT_ROW_HEIGHT);

  // 0 when refused (a fifth column, a column that does not exist).
  int AddColumn(const char* title, int width, int centred);
  int SetColumn(const char* title, int width, int centred, int n);
  // Null texts leave the cell as it was (also a text left from before a Clear). 0 when full.
  int AddRow(const char* text0, const char* text1 = nullptr, const char* text2 = nullptr, const char* text3 = nullptr);
  int SetRowText(int n, const char* text0, const char* text1 = nullptr, const char* text2 = nullptr,
                 const char* text3 = nullptr);
  const char* GetRowText(int n, int column) const;
  void Clear();

  int GetRowCount() const { return m_nRows; }
  int GetSelRow() const { return m_nSel; }
  int GetSelColumn() const { return m_nTop; }   // the top row
  int GetClickedRow() const { return m_nClicked; }
  int GetRangeEnd() const { return m_nRangeEnd; }

  void SetSelection(int row, int top, bool notify, bool redraw);
  // A non-zero end turns range mode on: the range is the selected row up to end - 1.
  void SetRangeEnd(int end, int top, bool notify);
  void InvalidateRows();
  void SetHighlight(bool show, bool force);
  void ShowFocusFrame(bool on);
  void SetScrollBar(CCScrollBar* bar);
  void SetPageSize(int rows) { m_nPageSize = rows; }
  void ScrollBy(int delta);
  void SetFocusTo(int part);

  // Key functions for the page (LIST_KEY_HANDLED or a LIST_LEAVE_ code; other ids come back
  // unchanged from KeyLeft and KeyRight).
  int SelectPrev(ui::UINT focusedId, bool shift);
  int SelectNext(ui::UINT focusedId, bool shift);
  int KeyLeft(ui::UINT focusedId);
  int KeyRight(ui::UINT focusedId);

  CCScrollBar& OwnScrollBar() { return m_ScrollBar; }
  bool HasFocus() const { return m_bHasFocus; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  using RowTexts = std::array<std::array<char, LIST_TEXT_SIZE>, LIST_MAX_COLUMNS>;

  bool RangeMode() const { return m_nRangeEnd != 0; }
  void ScrollRange(int& min, int& max) const;
  CCScrollBar* Bar();
  void UpdateScrollRange();
  void StoreTexts(RowTexts& row, const char* const texts[LIST_MAX_COLUMNS]);
  void TakeTop(int top);
  // The visible row under a client point, or -1.
  int RowAt(ui::Point at) const;
  void OnClick(ui::Point at, ui::WPARAM keys);
  void OnMouseMove(ui::Point at, ui::WPARAM keys);
  void OnSetFocus();
  void OnKillFocus();
  void OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam);
  void OnJog(int steps, bool page);
  void NotifyFocus();
  int LastColumnRight() const;
  void OnPaint();
  void PaintHeader(ui::DC& dc);
  void PaintRow(ui::DC& dc, int k);

  std::array<std::array<char, LIST_TEXT_SIZE>, LIST_MAX_COLUMNS> m_szTitles{};
  std::array<CCTextDraw, LIST_MAX_COLUMNS> m_HeaderText;
  std::unique_ptr<RowTexts[]> m_pRows;
  CCTextDraw m_CellText;
  CCScrollBar m_ScrollBar;
  CCScrollBar* m_pExternalBar = nullptr;
  ui::Rect m_rcContent;
  std::array<int, LIST_MAX_COLUMNS> m_anColumnX{};
  std::array<int, LIST_MAX_COLUMNS> m_anColumnWidth{};
  std::array<int, LIST_MAX_COLUMNS> m_anCentred{};
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nVisibleRows = 0;
  int m_nPageSize = 0;
  int m_nTop = 0;
  int m_nSel = 0;
  int m_nRangeEnd = 0;
  int m_nClicked = 0;
  int m_nHeaderHeight = LIST_DEFAULT_ROW_HEIGHT;
  int m_nRowHeight = LIST_DEFAULT_ROW_HEIGHT;
  bool m_bHasFocus = false;
  bool m_bOwnScrollBar = false;
  bool m_bBarBesideHeader = false;
  bool m_bHeaderShown = true;
  bool m_bFocusFrameShown = true;
};
