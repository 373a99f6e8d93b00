#pragma once
// CCFileListPanel: the file list of the LOAD / SAVE page with its three column headers, which
// choose the sort key, and a short horizontal scroll bar under the third column that switches
// it between date / size and comment. Rows, sorting and the size text are CCFileList's; the
// panel adds the header captions, the column switch and the cursor moves between its parts.
//
// Name mapping kept for readers of older notes: AddFile = AddFile, SetSortOrder = BeginRefill,
// Reset = EndRefill, IsSelectedLoadable = IsSelectedTypeLoadable, TrimName = TrimRight,
// SelectSavedFile = SelectFileRow, RemoveSelectedFile = RemoveSelectedRow.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/lists/file_list.h"
#include "controls/lists/list_keys.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/library/file_list_view_state.h"


constexpr int FILE_LIST_SORT_MODES = 5;
constexpr int FILE_LIST_HEADER_TEXTS = 4;
// Captions by sort mode: FILE NAME, TYPE, third column in view 0, third column in view 1.
extern const std::array<std::array<const char*, FILE_LIST_HEADER_TEXTS>, FILE_LIST_SORT_MODES> FileListHeaderTable;

// Parts of the panel by offset from its id.
constexpr int FILE_PANEL_LIST = 0, FILE_PANEL_LIST_BAR = 1, FILE_PANEL_COLUMN_BAR = 2, FILE_PANEL_HEADER = 3;

class CCFileListPanel : public ui::Window {
 public:
  explicit CCFileListPanel(FileListViewState& view);
  ~CCFileListPanel() override;

  CCFileListPanel* Create(ui::Point origin, int rows, ui::Window* parent, ui::UINT id);

  int AddFile(const char* name, const char* type, const char* comment, const uint64_t* fileTime, uint64_t size,
              bool update) {
    return m_List.AddFile(name, type, comment, fileTime, size, update);
  }
  int GetSelectedFile(char* name, char* type, char* comment, uint64_t* fileTime) const {
    return m_List.GetSelectedFile(name, type, comment, fileTime);
  }
  void RemoveSelectedRow() { m_List.RemoveSelected(); }
  void Clear() { m_List.Clear(); }
  int GetFileCount() const { return m_List.GetCount(); }
  int GetSelectedIndex() const { return m_List.GetSelectedIndex(); }
  void BeginRefill(bool resetSort) { m_List.SaveSelectionOrResetSort(resetSort); }
  void EndRefill(bool resetSort);
  void SelectFileRow(bool byName, const char* name) { m_List.SelectFileByName(byName, name); }
  int FindFile(const char* name) const;
  bool IsSelectedTypeLoadable() const { return m_List.IsSelectedFileLoadable(); }
  void ScrollToTop() { m_List.SetSelection(m_List.GetSelectedIndex()); }
  static void TrimRight(char* text);

  // Cursor keys from the owner: LIST_KEY_HANDLED, or a LIST_LEAVE_ code.
  int FocusUp(ui::UINT id, bool shift);
  int FocusDown(ui::UINT id, bool shift);
  int FocusLeft(ui::UINT id);
  int FocusRight(ui::UINT id);
  void SetFocusTo(int part);

  CCButton& Header(int column) { return m_Headers[static_cast<size_t>(column)]; }
  CCScrollBar& ColumnBar() { return m_ColumnBar; }
  CCFileList& List() { return m_List; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnHeaderClick(ui::UINT id);
  void OnHScroll(int code, int position);
  void RefreshHeaders();

  FileListViewState& m_View;
  std::array<CCButton, 3> m_Headers;
  CCScrollBar m_ColumnBar;
  CCFileList m_List;
  int m_nRows = 16;
  ui::UINT m_nBaseId = 0;
};
