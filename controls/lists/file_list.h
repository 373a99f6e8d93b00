#pragma once
// CCFileList: the list of whole-system files on the LOAD / SAVE page: name, type and either
// the comment or the time stamp and size of each file, its own scroll bar, sorting by any
// column in either direction, the same file kept selected across sorting and removal.
#include <array>
#include <cstdint>

#include "controls/lists/file_list_store.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr int FILE_LIST_ROW_HEIGHT = 20;
constexpr int FILE_LIST_TABLE_WIDTH = 416;
// The x positions of the column edges; the panel's header buttons stand on the same edges.
constexpr std::array<int, 4> FILE_LIST_COLUMN_EDGES{0, 86, 161, FILE_LIST_TABLE_WIDTH};

class CCFileList : public ui::Window {
 public:
  explicit CCFileList(int visibleRows = 10);
  ~CCFileList() override;

  // The window is 416 + 13 pixels wide and 20 x visible rows high; the rows given here win
  // over the constructor's.
  CCFileList* Create(ui::Point origin, int visibleRows, ui::Window* parent, ui::UINT id);

  int AddFile(const char* name, const char* type, const char* comment, const uint64_t* fileTime, uint64_t size, bool replace);
  void Clear();
  int GetCount() const { return m_Store.Count(); }
  int GetSelectedIndex() const { return m_Store.Selection(); }
  int GetTop() const { return m_Store.Top(); }
  void SetSelection(int position);
  void SelectAndShow(int position);
  void SelectFileByName(bool byName, const char* name);
  int GetSelectedFile(char* name, char* type, char* comment, uint64_t* fileTime) const {
    return m_Store.GetSelectedFile(name, type, comment, fileTime);
  }
  bool IsSelectedFileLoadable() const { return m_Store.IsSelectedFileLoadable(); }
  void RemoveSelected();
  void SortByColumn(int column);
  void SaveSelectionOrResetSort(bool reset) { m_Store.SaveSelectionOrResetSort(reset); }
  void Resort(bool noSort);
  void SetThirdColumnMode(bool showComment);
  void SetFocusPart(int part);
  int FindRowByExactName(const char* name) const { return m_Store.FindRowByExactName(name); }
  const FileListStore& Store() const { return m_Store; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }

  // Cursor keys passed on by the page: LIST_KEY_HANDLED or a LIST_LEAVE_ code.
  int OnKeyUp(ui::UINT focusedId, bool leave);
  int OnKeyDown(ui::UINT focusedId, bool leave);
  int OnKeyRight(ui::UINT focusedId);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void SyncScrollBar();
  void Redraw();
  void NotifySelection();
  void OnPress(ui::Point at);
  void OnMouseMove(ui::Point at, ui::WPARAM keys);
  void OnJog(int steps, bool page);
  void OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam);
  void OnSetFocus();
  void OnKillFocus();
  void OnPaint();
  void DrawRow(ui::DC& dc, int position, int line);

  FileListStore m_Store;
  CCTextDraw m_CellText;
  CCScrollBar m_ScrollBar;
  bool m_bFocused = false;
};
