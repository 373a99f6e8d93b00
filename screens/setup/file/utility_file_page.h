#pragma once
// FUtilityFile: the LOAD / SAVE page of the UTILITY function. It lists the whole-system files
// of one folder with what each holds, holds the MEMORY SELECT choice (which categories and
// numbers a load or save covers), estimates the size of a save and shows the free space, and
// runs SAVE, LOAD and DELETE: the load and save on a worker thread while the page holds the
// operation lock (input masked, time-code recall off), ending in a result message. VIEW
// shows what a file holds and the drive button opens the folder chooser.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/select_map.h"
#include "platform/sys/folder_watch.h"
#include "platform/sys/thread.h"
#include "platform/ui/window.h"
#include "screens/setup/file/file_utility_settings.h"

class CPMessage;
class CPStore;
class CPFileViewer;
class CPDriveSelect;
class CCFileListPanel;

constexpr ui::UINT FILE_SAVE_ID = 1536, FILE_LOAD_ID = 1537, FILE_DELETE_ID = 1538, FILE_VIEW_ID = 1539;
constexpr ui::UINT FILE_BASIC_ID = 1540, FILE_ADVANCED_ID = 1541;
constexpr ui::UINT FILE_CATEGORY_FIRST_ID = 1542;   // 16 category buttons
constexpr ui::UINT FILE_RANGE_FIRST_ID = 1558;      // 8 BASIC From / To selectors
constexpr ui::UINT FILE_ADV_CATEGORY_ID = 1566;
constexpr ui::UINT FILE_ADV_RANGE_FIRST_ID = 1567;  // SOURCE From, To, DESTINATION From, To
constexpr ui::UINT FILE_DRIVE_ID = 1571, FILE_SCAN_ID = 1572, FILE_SELECT_ALL_ID = 1573, FILE_CLEAR_ALL_ID = 1574;
constexpr ui::UINT FILE_LIST_ID = 1576;
constexpr int FILE_LIST_ROWS = 16;
constexpr int FILE_LIST_NAME_LIMIT = 13;   // names of this many characters or more are not listed
constexpr const char* FILE_EXTENSION = ".VX4";
constexpr const char* FILE_LOAD_LOG = "DATALOAD.LOG";
constexpr const char* FILE_SETTINGS_NAME = "VX4E.ini";

// The result popup's title and text of a finished operation; nullptr text for no popup.
struct FileResultMessage {
  const char* title;
  const char* text;
  bool error;
  int width;
};
FileResultMessage FileResultText(uint8_t operation, int result);

// The folder the page lists, kept in the settings file; a missing, unreadable or non-folder
// entry gives the documents folder, written back.
std::string ReadLastFolder();
void WriteLastFolder(const std::string& folder);
std::string DocumentsFolder();

class FUtilityFile : public ui::Window {
 public:
  FUtilityFile();
  ~FUtilityFile() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // Builds the list from the folder (rescan) or re-sorts what it holds; true when a file was found.
  bool MakeFileList(int* count, bool reset, bool rescan);
  bool AddFileEntry(const std::string& fileName, bool replace);
  void UpdateButtons(bool drivePresent, bool hasFiles);
  void DispDiskFreeSpace();

  const std::string& Folder() const { return m_szFolder; }
  CCFileListPanel& List() { return *m_pList; }
  CCButton& Command(ui::UINT id) { return m_aCommands[id - FILE_SAVE_ID]; }
  CCButton& CategoryButton(int n) { return m_aCategories[static_cast<size_t>(n)]; }
  CCLabel& SizeLabel() { return m_aSize[1]; }
  CCLabel& FreeLabel() { return m_aSize[2]; }
  CPStore* SavePopup() const { return m_pSave.get(); }
  CPMessage* LoadConfirmation() const { return m_pLoadConfirm.get(); }
  CPMessage* DeleteConfirmation() const { return m_pDeleteConfirm.get(); }
  CPMessage* Attention() const { return m_pAttention.get(); }
  CPMessage* ResultPopup() const { return m_pResult.get(); }
  CPFileViewer* Viewer() const { return m_pViewer.get(); }
  CPDriveSelect* DriveSelect() const { return m_pDriveSelect.get(); }
  bool DriveWatchRunning() const { return m_DriveWatch.Running(); }
  CCLabel& FolderLabel() { return m_FolderLabel; }
  // The ADVANCED panels' captions: CATEGORY, SOURCE, its From / To, DESTINATION, its From / To.
  CCLabel& AdvancedCaption(int i) { return m_aAdvLabels[static_cast<size_t>(i)]; }
  bool WorkerRunning() const { return m_bWorkerRunning.load(); }
  int LastResult() const { return m_nLastResult; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void GateOnTcRecall();
  void OnControlClicked(ui::UINT id, int state);
  void OnSelectMapRange(ui::UINT id, int value);
  void OnKey(int key, ui::LPARAM lParam);
  void ShowModePanels();
  void SetMode();
  void ShowSelectedSize();
  void SyncMemorySelect();
  void OnScan();
  void OnScanHoldEnd();
  void MoveFocus(int key, bool shift);
  bool CanTakeFocus(ui::UINT id) const;
  void OpenDriveSelect();
  void ApplyDriveSelect(int result);
  void StartDriveWatch();
  void StopDriveWatch();

  // Operations and their popups.
  void OnCommandButton(ui::UINT id);
  void OnPopupResult(int result);
  void StartFileSave(int result);
  void StartFileLoad(int result);
  void DeleteSelectedFile(int result);
  void CloseFileViewer();
  void SetOperationLock();
  void ReleaseOperationLock();
  void OnFileLoadComplete(int result);
  void OnFileSaveComplete(int result);
  void ShowFileResult(uint8_t operation, int result);
  bool SelectedName(std::string& name, std::string* comment = nullptr) const;
  bool ReadHeader(const std::string& path, sysfile::MainHeader& header) const;
  std::unique_ptr<CPMessage> MakeMessage(const char* title, int style, int width, const char* line1,
                                         const char* line2);
  void JoinWorker();

  std::string m_szFolder;
  std::string m_szOperationPath;
  bool m_bDrivePresent = true;
  bool m_bListRead = false;   // the list has been filled from the folder
  bool m_bBusy = false;
  std::atomic<int> m_nLastResult{0};
  bool m_bSaveReplacesRow = false;
  bool m_bSavedFileExisted = false;

  CCGroupPanel m_DrivePanel, m_ModePanel, m_BasicPanel, m_RangePanel, m_AllPanel, m_AdvCategoryPanel,
      m_SourcePanel, m_DestinationPanel;
  CCLabel m_FolderLabel, m_MemorySelectLabel, m_RangeTitle;
  std::array<CCLabel, 3> m_aSize;
  std::array<CCLabel, 6> m_aAdvLabels;
  CCButton m_Drive, m_Scan, m_SelectAll, m_ClearAll, m_Basic, m_Advanced;
  std::array<CCButton, 4> m_aCommands;
  std::array<CCButton, FILE_CATEGORY_COUNT> m_aCategories;
  std::array<CCSelectMap, 2 * FILE_RANGED_CATEGORIES> m_aRanges;
  CCSelectMap m_AdvCategory;
  std::array<CCSelectMap, 4> m_aAdvRanges;
  std::unique_ptr<CCFileListPanel> m_pList;

  std::unique_ptr<CPStore> m_pSave;
  std::unique_ptr<CPMessage> m_pLoadConfirm, m_pDeleteConfirm, m_pAttention, m_pResult;
  std::unique_ptr<CPFileViewer> m_pViewer;
  std::unique_ptr<CPDriveSelect> m_pDriveSelect;
  bool m_bPopupOpen = false;

  std::atomic<bool> m_bWorkerRunning{false};
  // The drive watcher's notices; the page wakes it when it is shown or hidden, or to stop.
  plat::FolderWatch m_DriveNotices;
  std::atomic<bool> m_bFreeSpaceDue{false};   // the watcher's showing of the free space is posted
  plat::Thread m_Worker;       // last: joined before the members they use go
  plat::Thread m_DriveWatch;   // keeps the free space current while the page is shown
};
