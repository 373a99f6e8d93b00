#pragma once
// CCLibraryPanel: the part of every library window the user works with: the list of the kind's
// entries and the buttons RECALL, TITLE EDIT, STORE, APPLY EDIT, CLEAR and EXIT, with the EDIT
// marker of unsaved preview edits. The panel owns the list, the operation's title and
// confirmation popups, an entry's title and status, the clearing of an entry in memory and the
// saving of a retitled one; the owner window owns the data (preview, recall, store, the files
// of stored and cleared entries) and is told what happened by WMU_CONTROL_CLICKED,
// WMU_LIST_SELECT and WMU_POPUP_RESULT.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/base/message_popup.h"
#include "controls/lists/lib_list.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "sections/library/library_kinds.h"

class CPStore;

// Child ids relative to the panel's base id.
enum LibraryPanelChild : int {
  LIBRARY_PANEL_TITLE = 1,
  LIBRARY_PANEL_LIST = 2,
  LIBRARY_PANEL_SCROLL = 3,
  LIBRARY_PANEL_RECALL = 4,
  LIBRARY_PANEL_TITLE_EDIT = 5,
  LIBRARY_PANEL_STORE = 6,
  LIBRARY_PANEL_APPLY_EDIT = 7,
  LIBRARY_PANEL_CLEAR = 8,
  LIBRARY_PANEL_EXIT = 9,
  LIBRARY_PANEL_EDITED = 10,
};
constexpr int LIBRARY_PANEL_WIDTH = 266;
constexpr int LIBRARY_PANEL_HEIGHT = 414;
constexpr int LIBRARY_PANEL_ROWS = 12;
constexpr int LIBRARY_EDIT_MARKER_BITMAP = 437;

// What the panel's open popup is for.
enum LibraryPendingOperation : int32_t {
  LIBRARY_PENDING_NONE = 0,
  LIBRARY_PENDING_STORE = 1,
  LIBRARY_PENDING_TITLE_EDIT = 2,
  LIBRARY_PENDING_RECALL_CONFIRM = 3,
  LIBRARY_PENDING_CLEAR_CONFIRM = 6,
  LIBRARY_PENDING_PROTECTED_NOTICE = 7,
};
// The operations the owner names in ShowProtectedError.
constexpr int LIBRARY_OP_TITLE_EDIT = 0;
constexpr int LIBRARY_OP_STORE = 1;
constexpr int LIBRARY_OP_APPLY_EDIT = 2;
constexpr int LIBRARY_OP_CLEAR = 3;
// The store popup's modes the panel opens.
constexpr int LIBRARY_STORE_MODE_STORE = 2;
constexpr int LIBRARY_STORE_MODE_TITLE_EDIT = 3;
// Leave codes of the focus moves.
constexpr int LIBRARY_LEAVE_UP = 10;
constexpr int LIBRARY_LEAVE_DOWN = 11;
constexpr int LIBRARY_LEAVE_RIGHT = 12;
constexpr int LIBRARY_LEAVE_LEFT = 13;

// The focus table: offsets from the base id; -1 stay, -2 leave the panel. Up, down, left, right.
struct LibraryPanelFocusRow {
  int id;
  std::array<int, 4> next;
};
extern const std::array<LibraryPanelFocusRow, 9> LibraryPanelFocusTable;

class CCLibraryPanel : public ui::Window {
 public:
  CCLibraryPanel();
  ~CCLibraryPanel() override;

  bool Create(const char* title, ui::Point origin, ui::Window* parent, ui::UINT id, int initialNumber, int kind);

  void UpdateButtons();
  void EnableApplyEdit(bool enable);
  void EnableRecall(bool enable);
  void SetEdited(bool edited);
  int GetCurrentNumber() const;
  void GetSelItem(char* numberOut, char* titleOut, int32_t* statusOut) const;
  void FillList();

  void Store(int mode);
  void AskClear();
  int IsFreeOfProtectedScene(int link) const;
  void ShowProtectedError(int op);

  // Keyboard navigation: the next id, -1 nothing to do, or a leave code 10-13.
  int FocusUp(ui::UINT id, int shift);
  int FocusDown(ui::UINT id, int shift);
  int FocusLeft(ui::UINT id, int shift);
  int FocusRight(ui::UINT id, int shift);
  void FocusControl(ui::UINT id);
  int PressFocusedButton(ui::UINT id, int shift);
  void Jog(int steps);
  void ForwardCursorKey(ui::WPARAM key, ui::LPARAM shift);
  int NextFocus(ui::UINT id, int direction);

  int Kind() const { return m_nLibraryKind; }
  ui::UINT BaseId() const { return m_nBaseId; }
  ui::UINT ChildId(int offset) const { return m_nBaseId + static_cast<ui::UINT>(offset); }
  int PendingOp() const { return m_nPendingOp; }
  bool IsEdited() const { return m_bEdited != 0; }
  CCButton& OperationButton(int offset);
  CCLibList& List() { return m_List; }
  const CCLabel& EditMarker() const { return m_EditMarker; }
  CPStore* StorePopup() const { return m_pStorePopup.get(); }
  CPMessage* MessagePopup() const { return m_pMessagePopup.get(); }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnCtrlClick(ui::UINT id, ui::LPARAM value);
  void OnListSelect(int row);
  void OnPopupResult(ui::WPARAM wParam, int result);
  void ApplyStoreResult();
  int SaveEntry();
  void ClearEntry();
  void RefreshRow();
  uint8_t* SelectedRecord() const;
  int SelectedStatus() const;
  bool EditingLocked() const;
  void OpenMessage(int width, const char* title, int style, const char* line1, const char* line2);
  void SetButtonEnable(CCButton& button, bool on);

  CCLabel m_TitleLabel;
  CCLabel m_EditMarker;
  std::array<CCButton, 5> m_aButtons;   // RECALL, TITLE EDIT, STORE, APPLY EDIT, CLEAR
  CCButton m_Exit;
  std::unique_ptr<CPStore> m_pStorePopup;
  std::unique_ptr<CPMessage> m_pMessagePopup;
  int32_t m_nPendingOp = LIBRARY_PENDING_NONE;
  int32_t m_bEdited = 0;
  CCLibList m_List;
  std::string m_szTitle;
  ui::UINT m_nBaseId = 0;
  int32_t m_nInitialIndex = 0;
  int32_t m_nLibraryKind = LIBRARY_KIND_GEQ;
  int32_t m_bApplyEdit = 0;
};
