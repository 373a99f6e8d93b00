#pragma once
// CFSceneMemory: the MEMORY page of the SCENE function. The 1000 scene memories in the scene
// list; recall, recall undo, preview, store, store undo and title edit of the selected scene
// (handed to the view or, while the simulation answers, to the simulation as an event); the
// list edits CUT, COPY, CLEAR, INSERT, PASTE and UNDO; the library link popup; BLANK SKIP and
// BYPASS. The page keeps no scene data: the selection is the console's (Console Setup word
// 58), and the list shows what the console echoes.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/lists/lib_browser.h"
#include "controls/values/scroll_bar.h"
#include "data/records/library_layout.h"
#include "platform/ui/window.h"
#include "screens/scene/scene_link_popup.h"
#include "screens/scene/scene_memory_edits.h"

// Control ids.
constexpr ui::UINT SCENE_RECALL_ID = 1536;
constexpr ui::UINT SCENE_RECALL_UNDO_ID = 1537;
constexpr ui::UINT SCENE_PREVIEW_ID = 1538;
constexpr ui::UINT SCENE_TITLE_EDIT_ID = 1539;
constexpr ui::UINT SCENE_STORE_ID = 1540;
constexpr ui::UINT SCENE_STORE_UNDO_ID = 1541;
constexpr ui::UINT SCENE_CUT_ID = 1547;
constexpr ui::UINT SCENE_COPY_ID = 1548;
constexpr ui::UINT SCENE_CLEAR_ID = 1549;
constexpr ui::UINT SCENE_INSERT_ID = 1550;
constexpr ui::UINT SCENE_PASTE_ID = 1551;
constexpr ui::UINT SCENE_MEMORY_UNDO_ID = 1552;
constexpr ui::UINT SCENE_BLANK_SKIP_ID = 1555;
constexpr ui::UINT SCENE_LIST_ID = 1556;
constexpr ui::UINT SCENE_LIST_LAST_ID = 1648;   // the list's own children end here
constexpr ui::UINT SCENE_LIST_BAR_ID = 1557;    // the list's own scroll bar
constexpr ui::UINT SCENE_LINK_POPUP_ID = 1648;
constexpr ui::UINT SCENE_BYPASS_ID = 1649;
constexpr ui::UINT SCENE_COLUMN_BAR_ID = 1792;

constexpr int SCENE_LIST_CENTRE_ROW = 6;        // a centred slot is the seventh of the 13 rows
constexpr int SCENE_COLUMN_SET_LAST = 2;

// The six confirmations of the list edits.
enum SceneEditButton : int { EDIT_CUT, EDIT_COPY, EDIT_CLEAR, EDIT_INSERT, EDIT_PASTE, EDIT_UNDO, EDIT_COUNT };

// The column set of the scene list, kept for the rest of the run.
int& SceneColumnSet();

class CFSceneMemory : public ui::Window {
 public:
  CFSceneMemory();
  ~CFSceneMemory() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The list edits on the selected slot (confirmed already).
  void CutSceneMem();
  void CopySceneMem();
  void ClearSceneMem();
  void InsertSceneMem();
  void PasteSceneMem();
  void UndoSceneMem();

  CCLibBrowser& List() { return m_List; }
  CCScrollBar& ColumnBar() { return m_ColumnBar; }
  CCButton* Button(ui::UINT id);
  CPMessage* OpenConfirmation() const;
  CPSceneLink* LinkPopup() const { return m_pLinkPopup.get(); }
  int SelectedSlot() const;

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnListSelect(int slot);
  void OnControlClicked(ui::UINT id, int state);
  void OnSceneStored(int slot);
  void OnStoreUndo(int slot);
  void OnEntryChanged(int slot, int kind);
  void OnPopupResult(ui::LPARAM result);
  void OnCommonSetup(int address, int length);
  void OnConsoleSetup(int address, int length);
  void OnConsoleSetupBit(int address, int bit);
  void OnTcEvent();
  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void OnColumnScroll(ui::WPARAM code, int position);

  void Recall();
  void RecallUndo();
  void Preview(int state);
  void OpenConfirmation(SceneEditButton which);
  void RunConfirmed(SceneEditButton which);
  void OpenLinkPopup(int slot, int kind);
  void OnLinkResult(ui::LPARAM result);

  void SelectCentred(int slot);
  void RefreshEnables();
  void RefreshStoreUndo();
  void RefreshPreview();
  void RedrawTopBarTitle();
  bool FocusInList() const;
  void MoveFocus(ui::UINT id);
  ui::Window* FindControl(ui::UINT id);

  // The edits' parts.
  uint8_t* Record(int slot) const;
  int Attribute(int slot) const;
  void BeginSceneMemoryOperation(int on);
  void SceneMemoryBracket(int on);
  void UpdateSceneTable(int slot);
  void SaveDirectory();
  void MarkAllRemoteScenes();
  void CopyIntoBuffer(std::array<uint8_t, kSceneDirRecordSize>& buffer, int slot) const;
  bool PlaceClipRecord(int slot, int k);
  void ReportCopyFailure(int slot);
  void FinishEdit(bool markAll);

  CCGroupPanel m_RecallPanel;
  CCGroupPanel m_SortPanel;
  CCGroupPanel m_IncDecPanel;
  CCGroupPanel m_SelectivePanel;
  CCButton m_Recall;
  CCButton m_RecallUndo;
  CCButton m_Preview;
  CCButton m_Store;
  CCButton m_StoreUndo;
  CCButton m_TitleEdit;
  std::array<CCButton, EDIT_COUNT> m_EditButtons;
  CCButton m_BlankSkip;
  CCButton m_Bypass;
  CCLibBrowser m_List;
  CCScrollBar m_ColumnBar;

  // The list edits: the records a cut, clear or paste replaced, the clipboard's records, the
  // edit the last UNDO took back, and the scene data of a copy on its way.
  std::array<uint8_t, kSceneDirRecordSize> m_UndoRecord{};
  std::array<uint8_t, kSceneDirRecordSize> m_ClipRecord{};
  uint32_t m_nUndone = SCENE_OP_NONE;
  std::unique_ptr<uint8_t[]> m_pSceneBuffer;
  std::array<std::unique_ptr<CPMessage>, EDIT_COUNT> m_Confirm;

  // The library link popup, the slot and kind it edits, and what the slot held when it opened.
  std::unique_ptr<CPSceneLink> m_pLinkPopup;
  int m_nLinkSlot = -1;
  int m_nLinkKind = -1;
  uint8_t m_byLinkAttribute = 0;
  std::array<uint8_t, 3> m_abyLinkBytes{};
};
