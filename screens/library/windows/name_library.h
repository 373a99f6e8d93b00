#pragma once
// CPNameLibrary: the NAME LIBRARY window. Its entries are whole sets of channel and DCA names;
// the preview lists one kind of channel at a time with its short and long names, and a name
// is edited in place with the on-screen keyboard and written back with APPLY EDIT.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "screens/library/windows/record_library.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"

// The lists the window shows, in the order of their LIST SELECT buttons.
enum NameListKind : int {
  NAME_LIBRARY_INPUT = 0,
  NAME_LIBRARY_MIX = 1,
  NAME_LIBRARY_MATRIX = 2,
  NAME_LIBRARY_STEREO = 3,
  NAME_LIBRARY_DCA = 4,
};
constexpr int NAME_LIBRARY_LISTS = 5;
constexpr int NAME_LIBRARY_ROWS = 8;
constexpr ui::UINT NAME_LIBRARY_BASE_ID = 2049;
constexpr ui::UINT NAME_LIBRARY_LIST_FIRST_ID = 2059;
constexpr ui::UINT NAME_LIBRARY_SHORT_ID = 2064;   // + row
constexpr ui::UINT NAME_LIBRARY_LONG_ID = 2072;    // + row
constexpr ui::UINT NAME_LIBRARY_SCROLL_ID = 2080;
constexpr ui::UINT NAME_LIBRARY_ENTER_ID = 2081;

class CPNameLibrary : public CPRecordLibrary {
 public:
  explicit CPNameLibrary(ui::Window* owner);
  ~CPNameLibrary() override;

  void SelectList(int kind);
  void ShowRows();
  void BeginEdit(bool longName, int row);
  void CommitEdit();
  void EndEdit();
  void ScrollTo(int top);

  int ListKind() const { return m_nList; }
  int Top() const { return m_nTop; }
  int EditedRow() const { return m_nEditRow; }
  bool EditingLong() const { return m_bEditLong; }
  CCNameEdit& Field() { return m_Field; }
  CCNameKeyboard& Keyboard() { return m_Keyboard; }
  const CCLabel& ChannelLabel(int r) const { return m_aRows[static_cast<size_t>(r)].channel; }
  const CCLabel& NameLabel(bool longName, int r) const;
  CCScrollBar& ScrollBar() { return m_Scroll; }
  const CCButton& EnterButton() const { return m_Enter; }

  bool PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  struct Row {
    CCLabel channel;
    CCLabel shortName;
    CCLabel longName;
  };
  void CreatePreview() override;
  void ShowPreview() override;
  const uint8_t* EntryRecord(int n) const override;
  void Recall() override;
  int FocusFromPanel(int leaveCode) override;
  void FocusTo(ui::UINT id) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;
  int PageKeySteps(ui::UINT focus, int direction, bool shift) const override;
  void OnEnterKey(ui::UINT focus);
  // Where a cursor key moves the focus, -1 for no move: from a name row, from the LIST SELECT
  // buttons, the scroll bar and ENTER, and out of the keyboard at its edge keys.
  int NameRowMove(ui::UINT focus, int key, bool shift);
  int ControlMove(ui::UINT focus, int key);
  int KeyboardExit(ui::UINT key, int code);
  // The remembered row's label, limited to the rows shown.
  int RememberedRowLabel(bool longName) const;
  void OnLabelClicked(ui::UINT id);
  void OnVScroll(int code, int position);
  void SetEditing(bool on);
  int Count() const;
  int RowsShown() const;
  // Where entry i's short or long name sits in the record; -1 where the list has none.
  int NameOffset(int entry, bool longName) const;
  CCLabel& Label(bool longName, int r);

  CCGroupPanel m_ListPanel;
  std::array<CCButton, NAME_LIBRARY_LISTS> m_aListButtons;
  std::array<CCLabel, 3> m_aHeadings;
  std::array<Row, NAME_LIBRARY_ROWS> m_aRows;
  CCScrollBar m_Scroll;
  CCNameEdit m_Field;
  CCNameKeyboard m_Keyboard;
  CCButton m_Enter;
  int m_nList = NAME_LIBRARY_INPUT;
  int m_nTop = 0;
  int m_nEditRow = -1;
  bool m_bEditLong = false;
  int m_nFocusRow = 0;
  bool m_bCtrlDown = false;
};
