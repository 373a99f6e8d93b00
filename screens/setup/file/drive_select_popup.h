#pragma once
// CPDriveSelect: "DRIVE SELECT", where the user picks the folder of the LOAD / SAVE page: a
// tree of the drives and their folders, kept current while it is open by two watcher threads
// (one for folders made or removed under what the tree lists, one for drives mounted or
// taken away), with OK (result 1) and CANCEL (result 0). The owner reads the chosen path,
// stops the threads and deletes the popup.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/sys/drives.h"
#include "platform/sys/folder_watch.h"
#include "platform/sys/thread.h"
#include "platform/ui/tree_ctrl.h"

class CPMessage;

constexpr ui::UINT DRIVE_SELECT_POPUP_ID = 2048;
// Controls, relative to the popup's id.
constexpr ui::UINT DRIVE_SELECT_TREE = 1, DRIVE_SELECT_LABEL = 2, DRIVE_SELECT_CANCEL = 3, DRIVE_SELECT_OK = 4;
constexpr int DRIVE_SELECT_PATH_CHARS = 36;

// The label's text in front of the chosen path.
extern const char* const DriveSelectLabel;

// What a watcher of this popup saw (WMU_DRIVE_CHANGE).
constexpr ui::WPARAM DRIVE_CHANGE_FOLDERS = 1;
constexpr ui::WPARAM DRIVE_CHANGE_DRIVES = 2;

// The tree of drives and folders: a plain tree control.
class CCDriveTree : public ui::TreeCtrl {};

class CPDriveSelect : public CPBase {
 public:
  CPDriveSelect(ui::Window* owner, ui::UINT popupId, const std::string& initialFolder);
  ~CPDriveSelect() override;

  // Empty after CANCEL; a folder ending with '/', or a drive's mount path.
  const std::string& ChosenPath() const { return m_strChosen; }
  // Stops and joins both watchers; again does nothing.
  void StopThreads();

  CCDriveTree& Tree() { return m_Tree; }
  CCLabel& Label() { return m_Label; }
  CCButton& OkButton() { return m_Ok; }
  CCButton& CancelButton() { return m_Cancel; }
  CPMessage* ErrorPopup() const { return m_pError.get(); }
  ui::TreeItem DefaultItem() const { return m_DefaultItem; }
  std::string GetItemPath(ui::TreeItem item) const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnControlClicked(ui::UINT id);
  void OnKey(ui::WPARAM key);
  void OnItemExpanded(ui::TreeItem item);
  void OnSelChanged(ui::TreeItem item);
  void OnDriveChange(ui::WPARAM what);
  void StartThreads();

  ui::TreeItem AddDriveItem(const plat::Drive& drive);
  void RemoveDriveItem(ui::TreeItem root);
  void ListSubfolders(ui::TreeItem item, const std::string& folder, bool withChildren = true);
  void AddMissingFolders(ui::TreeItem item, const std::string& folder);
  void RefreshDrive(ui::TreeItem root);
  bool SelectInitialFolder();
  const plat::Drive* DriveOfItem(ui::TreeItem item) const;
  ui::TreeItem RootOf(ui::TreeItem item) const;
  bool IsWithin(ui::TreeItem item, ui::TreeItem ancestor) const;
  void ShowChosen();
  ui::UINT ChildId(ui::UINT offset) const { return m_nPopupId + offset; }

  ui::UINT m_nPopupId;
  std::string m_strInitial;
  std::string m_strChosen;
  std::vector<plat::Drive> m_Drives;   // as the tree shows them, root item data = mount path
  bool m_bSkipRemovable = false;
  ui::TreeItem m_DefaultItem = ui::TREE_NO_ITEM;
  ui::TreeItem m_InitialDriveItem = ui::TREE_NO_ITEM;
  ui::TreeItem m_LastAccepted = ui::TREE_NO_ITEM;

  CCLabel m_Label;
  CCDriveTree m_Tree;
  CCButton m_Ok, m_Cancel;
  std::unique_ptr<CPMessage> m_pError;

  // The drive poller's last finding, handed to the UI thread.
  std::mutex m_PolledLock;
  std::vector<plat::Drive> m_Polled;
  plat::FolderWatch m_FolderWatch;
  plat::Thread m_FolderThread, m_DriveThread;   // last: stopped before the members they use go
};
