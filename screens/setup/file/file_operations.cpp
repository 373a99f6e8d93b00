// The four commands of the LOAD / SAVE page from the button to the result message: the
// popups that ask first, the operation lock, the load and save workers and what the page
// does with their results.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/system_data_files.h"
#include "files/backups/data_files.h"
#include "files/system_file/system_file_load_host.h"
#include "files/system_file/system_file_loader.h"
#include "files/system_file/system_file_saver.h"
#include "platform/sys/message.h"
#include "platform/sys/paths.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"
#include "screens/setup/file/drive_select_popup.h"
#include "screens/setup/file/file_viewer_popup.h"
#include "screens/setup/file/utility_file_page.h"
#include "sections/library/file_list_panel.h"

namespace {

constexpr int kFilePopupIdleSeconds = 30;
constexpr int kFileNoticeWidth = 300, kFileErrorWidth = 350, kFileAskWidth = 400, kFilePopupHeight = 150;
constexpr uint8_t kTcLockedSource = 7;   // time-code input OFF, event recall disabled
constexpr int kFileLoadingOn = 1;
// Placed in m_nFileResult before the worker starts, so the field does not show the result of an
// earlier operation while the new one runs.
constexpr int kFileResultNone = 255;
constexpr ui::WPARAM kProgressOpen = 1;
constexpr uint32_t kWorkerWaitSliceMs = 200;

// Texts of results 1-11 (index = result); 7 is a notice and has its own words.
constexpr const char* kFileErrorTexts[] = {
    nullptr,
    "[ERROR] File not found!",
    "[ERROR] Couldn't read file!",
    "[ERROR] Couldn't write file!",
    "[ERROR] Couldn't close file!",
    "[ERROR] No card in slot!",
    "[ERROR] Couldn't delete file!",
    nullptr,
    "[ERROR] No enough space to write!",
    " ",
    "[ERROR] Couldn't open file!",
    "[ERROR] Illegal VX4E File Format!",
};

// Mode, numbers and categories of a load or save, the same for the reader and the writer.
template <typename Operation>
void ConfigureFileOperation(Operation& operation, const FileUtilitySettings& choice) {
  // Advanced mode passes its own ranges and selects one category. Basic mode passes the basic
  // ranges and sets each category on or off from its mask bit.
  operation.SetOptions(choice.selectMode, choice.advancedCategory);
  if (choice.selectMode == FILE_MODE_ADVANCED) {
    for (unsigned i = 0; i < choice.advancedRanges.size(); ++i) operation.SetRange(i, choice.advancedRanges[i]);
    operation.SetKindSelected(choice.advancedCategory, true);
    return;
  }
  for (unsigned i = 0; i < choice.basicRanges.size(); ++i) operation.SetRange(i, choice.basicRanges[i]);
  for (int n = 0; n < FILE_CATEGORY_COUNT; ++n) operation.SetKindSelected(n, ((choice.categoryMask >> n) & 1) != 0);
}

// What stops a load or a save: the progress popup's STOP (or CANCEL), and a link error the
// view saw while it ran. Both start clear.
void ClearStopFlags(CSystemData& sd) {
  // Has to run before the progress popup opens and the worker starts. A stop left over from the
  // last operation would end the new one, and clearing later could wipe a STOP the user has just
  // pressed.
  FileAbortFlag() = 0;
  sd.m_bAbortFileOperation = 0;
}
// Hands over the addresses of the live flags, not their values, so a stop raised on the UI thread
// reaches a worker that is already running. The CSystemData object must therefore outlive the
// worker.
sysfile::FileOperationContext StopFlags(CSystemData& sd, plat::HWND view) {
  return {view, &FileAbortFlag(), &sd.m_bAbortFileOperation};
}

const char* FileOperationTitle(uint8_t operation) {
  return operation == FILE_OP_LOAD ? "VX4E LOAD FILE" : operation == FILE_OP_SAVE ? "VX4E SAVE FILE" : "VX4E DELETE FILE";
}

}  // namespace

// Turns a result code into the popup's title, text, style and width. A null text means that no
// popup is wanted, and ShowFileResult then unlocks the page at once.
FileResultMessage FileResultText(uint8_t operation, int result) {
  const char* title = FileOperationTitle(operation);
  const bool load = operation == FILE_OP_LOAD;
  if (result == sysfile::kResultDone) {
    if (operation == FILE_OP_DELETE) return {title, nullptr, false, 0};
    return {title, load ? "Loading completed." : "Saving completed.", false, kFileNoticeWidth};
  }
  if (result == sysfile::kResultCanceled) {
    return {title, load ? "Loading aborted." : "Saving canceled.", false, kFileNoticeWidth};
  }
  // These two endings are silent: the null text makes ShowFileResult release the lock without
  // asking for an OK.
  if (result == sysfile::kResultBackupAborted || result == sysfile::kResultAborted) return {title, nullptr, false, 0};
  // The bounds keep the index inside the table: result 5 gives the "No card in slot!" text, while
  // 12 or a negative code drops to the read error below.
  if (result > 0 && result < static_cast<int>(std::size(kFileErrorTexts))) {
    return {title, kFileErrorTexts[result], true, kFileErrorWidth};
  }
  // 12 and anything unknown: the operation still ends through a message, so the lock goes.
  return {title, kFileErrorTexts[sysfile::kResultReadFailed], true, kFileErrorWidth};
}

// Builds and starts a message popup whose answer arrives in OnPopupResult. Returns null when the
// popup could not be created, and m_bPopupOpen is then left as it was, so callers that hold the
// lock must check.
std::unique_ptr<CPMessage> FUtilityFile::MakeMessage(const char* title, int style, int width, const char* line1,
                                                     const char* line2) {
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, kFilePopupHeight}, this, title, style,
                                           kFilePopupIdleSeconds);
  if (!popup->IsCreated()) return nullptr;
  popup->SetText(line1, line2);
  popup->Run();
  m_bPopupOpen = true;
  return popup;
}

// Fetches the trimmed name of the selected row, without folder or extension, and its comment if
// asked. Returns false when there is no list, no selection or nothing but padding in the name.
bool FUtilityFile::SelectedName(std::string& name, std::string* comment) const {
  char row[16] = {}, type[24] = {}, text[40] = {};
  uint64_t time = 0;
  if (!m_pList->IsCreated() || !m_pList->GetSelectedFile(row, type, text, &time)) return false;
  CCFileListPanel::TrimRight(row);
  name = row;
  // The length is bounded because a comment that fills its field need not have a terminating zero
  // within kCommentLength.
  if (comment) *comment = std::string(text, strnlen(text, sysfile::kCommentLength));
  return !name.empty();
}

// Succeeds only if the complete header was read, so a file shorter than the header is refused. The
// contents are not checked here.
bool FUtilityFile::ReadHeader(const std::string& path, sysfile::MainHeader& header) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  return static_cast<size_t>(in.gcount()) == header.size();
}

// Only opens the popup that belongs to the button; the work starts in OnPopupResult once the user
// has answered. A row whose name or header cannot be read opens nothing.
void FUtilityFile::OnCommandButton(ui::UINT id) {
  FileUtilitySettings& s = FileUtilitySettings::Get();
  // One operation at a time: commands are ignored while a worker runs and until its result message
  // has been closed.
  if (m_bWorkerRunning || m_pResult) return;
  std::string name;
  switch (id) {
    case FILE_SAVE_ID: {
      std::string proposed = s.defaultFileName;
      // Brings the proposed name to exactly FILE_NAME_CHARS characters, padding a short one with
      // spaces and cutting a long one.
      proposed.resize(FILE_NAME_CHARS, ' ');
      auto popup = std::make_unique<CPStore>(this, STORE_MODE_FILE, 0, 0, proposed.c_str(), s.defaultComment.c_str(),
                                             FILE_NAME_CHARS, static_cast<int>(sysfile::kCommentLength));
      popup->SetReferenceText(m_szFolder.c_str());
      popup->Run();
      m_pSave = std::move(popup);
      m_bPopupOpen = true;
      return;
    }
    case FILE_LOAD_ID: {
      sysfile::MainHeader header{};
      if (!SelectedName(name) || !ReadHeader(m_szFolder + name + FILE_EXTENSION, header)) return;
      // The header is compared with the current choice before anything is locked. Which member
      // receives the popup decides what OK does: m_pLoadConfirm leads to StartFileLoad, while
      // m_pAttention is merely dismissed.
      const LoadPrompt prompt = MakeLoadPrompt(header, s, name);
      auto popup = MakeMessage(prompt.title.c_str(), prompt.confirm ? MESSAGE_CANCEL_OK : MESSAGE_WARNING_OK,
                               prompt.width, prompt.firstLine.c_str(), prompt.secondLine.c_str());
      (prompt.confirm ? m_pLoadConfirm : m_pAttention) = std::move(popup);
      return;
    }
    case FILE_DELETE_ID: {
      if (!SelectedName(name)) return;
      const std::string line = "Will delete  \"" + name + FILE_EXTENSION + "\"";
      m_pDeleteConfirm = MakeMessage("FILE DELETE", MESSAGE_CANCEL_OK, kFileAskWidth, line.c_str(), "Are you sure?");
      return;
    }
    case FILE_VIEW_ID: {
      sysfile::MainHeader header{};
      const std::string path = m_szFolder;
      if (!SelectedName(name) || !ReadHeader(path + name + FILE_EXTENSION, header)) return;
      auto viewer = std::make_unique<CPFileViewer>(path + name + FILE_EXTENSION, header, this);
      // A viewer that was not created is dropped before m_pViewer and m_bPopupOpen are set, so the
      // page does not wait for a popup that is not there.
      if (!viewer->IsCreated()) return;
      viewer->Run();
      m_pViewer = std::move(viewer);
      m_bPopupOpen = true;
      return;
    }
    default: return;
  }
}

// The popup pointer that is set tells which question was answered. Each branch must empty its
// pointer, or the next answer would go to the same branch again.
void FUtilityFile::OnPopupResult(int result) {
  // The operation lock is held until this point, so the user has closed the result message before
  // the commands come back.
  if (m_pResult) {
    m_pResult.reset();
    ReleaseOperationLock();
  } else if (m_pSave) {
    StartFileSave(result);
  } else if (m_pLoadConfirm) {
    StartFileLoad(result);
  } else if (m_pDeleteConfirm) {
    DeleteSelectedFile(result);
  } else if (m_pViewer) {
    CloseFileViewer();
  } else if (m_pDriveSelect) {
    ApplyDriveSelect(result);
  } else if (m_pAttention) {
    m_pAttention.reset();
  }
  m_bPopupOpen = false;
}

// Takes the page and the console out of use for a load or save. Whoever calls it must make sure
// the operation ends in ShowFileResult, which leads to ReleaseOperationLock.
void FUtilityFile::SetOperationLock() {
  FileUtilitySettings& s = FileUtilitySettings::Get();
  CSystemData* sd = CSystemData::Instance();
  if (sd) {
    // Remembered before it is overwritten. It is needed twice: to restore the source afterwards,
    // and by the save worker, which could otherwise read only the locked value 7 from the live
    // data.
    s.savedTcSource = static_cast<uint8_t>(sd->GetTcEventByte(0));
    if (s.savedTcSource != kTcLockedSource) sd->SetTcEventByte(0, kTcLockedSource);
  }
  GetSkinHost().m_bOperationBusy = 1;
  if (sd) {
    sd->SendEventByte(EVT_SCENE_MEMORY_BUSY, 1);
    sd->DialogFlag = DLG_FILE_OPERATION;
  }
  UpdateButtons(false, false);
}

// Undoes the lock according to lastFileOp and m_nLastResult, so both must be up to date before
// this is called. A delete never changed the time-code source, so it is left alone in that case.
void FUtilityFile::ReleaseOperationLock() {
  FileUtilitySettings& s = FileUtilitySettings::Get();
  CSystemData* sd = CSystemData::Instance();
  GetSkinHost().m_bOperationBusy = 0;
  if (sd && s.lastFileOp == FILE_OP_SAVE) sd->SendEventByte(EVT_SCENE_MEMORY_BUSY, 0);
  // The time-code source held off during the operation comes back, unless a load brought
  // its own.
  const bool loadedTc = s.lastFileOp == FILE_OP_LOAD && m_nLastResult == sysfile::kResultDone;
  // With 2 saved and 7 in the data, an aborted load writes 2 back. After a completed load the byte
  // stays as it is, and an equal value is not written again.
  if (sd && (s.lastFileOp == FILE_OP_SAVE || s.lastFileOp == FILE_OP_LOAD) && !loadedTc &&
      sd->GetTcEventByte(0) != s.savedTcSource) {
    sd->SetTcEventByte(0, s.savedTcSource);
  }
  UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
}

// The worker may be sending to the view while this waits on the UI thread (a range check's
// report, the restore after a link error stopped it): its sends are served meanwhile.
void FUtilityFile::JoinWorker() {
  while (!plat::WaitServingSends([this] { return !m_Worker.Running(); }, kWorkerWaitSliceMs)) {
  }
  // The wait above has seen the thread end, so this does not block on a worker that needs the UI
  // thread. It runs before each new start as well as after each completion.
  m_Worker.Join(plat::kInfinite);
  m_bWorkerRunning = false;
}

// Takes the name and comment from the store popup, locks the page and starts the save worker. A
// result of 0 means that the user canceled.
void FUtilityFile::StartFileSave(int result) {
  m_szOperationPath.clear();
  // Moving the popup out empties m_pSave first, so it is destroyed on each way out and
  // OnPopupResult cannot pick it again.
  std::unique_ptr<CPStore> popup = std::move(m_pSave);
  if (result == 0 || !popup) return;
  CSystemData* sd = CSystemData::Instance();
  CDataFiles* files = CurrentDataFiles();
  // These checks come before SetOperationLock because a return after it would leave the page
  // locked with no result message to free it.
  if (!sd || !files) return;
  FileUtilitySettings& s = FileUtilitySettings::Get();
  char title[16] = {}, comment[sysfile::kCommentLength + 1] = {};
  popup->GetTitle(title, 12);
  CCFileListPanel::TrimRight(title);
  popup->GetComment(comment, static_cast<int>(sysfile::kCommentLength));
  // The popup may go only now that both texts have been copied out of it.
  popup.reset();
  SetOperationLock();
  m_szOperationPath = m_szFolder + title + FILE_EXTENSION;
  s.defaultFileName = title;
  s.defaultComment = std::string(comment, strnlen(comment, sysfile::kCommentLength));
  s.defaultComment.resize(sysfile::kCommentLength, ' ');
  sd->m_nFileResult = kFileResultNone;
  ClearStopFlags(*sd);
  // Has to be asked before the worker writes the file. OnFileSaveComplete uses the answer to
  // replace the existing row instead of adding a second one.
  m_bSaveReplacesRow = m_pList->FindFile(title) != -1;
  std::error_code error;
  m_bSavedFileExisted = std::filesystem::is_regular_file(m_szOperationPath, error);
  // Opened before the worker starts, so the view has its progress popup ready when the first
  // report arrives.
  if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_FILE_PROGRESS_OPEN, kProgressOpen, 0);

  // The worker works from a copy of the choice taken now.
  const FileUtilitySettings choice = s;
  // These values are read here on the UI thread and captured by copy, so later changes to the page
  // do not reach a save in progress.
  const std::string path = m_szOperationPath;
  const std::string appDir = sd->m_szAppDir;
  const uint16_t version = sd->m_VersionData.FieldWord(VersionKey::ConsoleAppWord);
  const plat::HWND viewHandle = GetSkinHost().MainView();
  JoinWorker();
  // Set before Start, because a worker that finished at once would clear the flag first and a
  // later assignment would leave it stuck at true.
  m_bWorkerRunning = true;
  m_Worker.Start([this, choice, path, appDir, version, viewHandle, files, sd] {
    plat::LowerThreadPriority();
    DataStoreSaveSource source(files->Images(), appDir, version, choice.savedTcSource);
    CSystemFileSaver saver(source, StopFlags(*sd, viewHandle));
    ConfigureFileOperation(saver, choice);
    saver.SetComment(choice.defaultComment);
    const int saved = saver.Save(path, nullptr);
    // The result is stored before the message is posted, since WMU_INITIALIZE_COMPLETE carries no
    // result in its parameters.
    if (CSystemData* store = CSystemData::Instance()) store->m_nFileResult = saved;
    m_nLastResult = saved;
    FileUtilitySettings::Get().lastFileOp = FILE_OP_SAVE;
    if (viewHandle) plat::PostMessage(viewHandle, WMU_INITIALIZE_COMPLETE, 0, 0);
    m_bWorkerRunning = false;
  });
}

// Runs after the load confirmation; only result 1 goes on. The name is taken from the list again,
// so the row selected now is the one loaded.
void FUtilityFile::StartFileLoad(int result) {
  m_pLoadConfirm.reset();
  std::string name, comment;
  if (result != 1 || !SelectedName(name, &comment)) return;
  CSystemData* sd = CSystemData::Instance();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return;
  FileUtilitySettings& s = FileUtilitySettings::Get();
  SetOperationLock();
  sd->SendEventByte(EVT_LOADING_FILE, kFileLoadingOn);
  m_szOperationPath = m_szFolder + name + FILE_EXTENSION;
  // The loaded file's name and comment become the proposal in the next save popup.
  s.defaultFileName = name;
  s.defaultComment = comment;
  s.defaultComment.resize(sysfile::kCommentLength, ' ');
  sd->m_nFileResult = kFileResultNone;
  ClearStopFlags(*sd);
  const std::filesystem::path log = std::filesystem::path(sd->m_szAppDir) / FILE_LOAD_LOG;
  std::error_code error;
  // Each load starts with a fresh log. The error_code form does not throw, so a missing or
  // undeletable old log does not stop the load.
  std::filesystem::remove(log, error);
  sd->m_LoadLog.Open(log);
  sd->m_LoadLog.LogOut("***File Load Start.***");
  ui::Window* view = GetSkinHost().MainView();
  if (view) view->SendMessage(WMU_FILE_PROGRESS_OPEN, kProgressOpen, 0);

  const FileUtilitySettings choice = s;
  const std::string path = m_szOperationPath;
  const plat::HWND viewHandle = view;
  JoinWorker();
  m_bWorkerRunning = true;
  m_Worker.Start([this, choice, path, viewHandle, files, sd] {
    plat::LowerThreadPriority();
    // The host and the loader live on the worker's stack and end with it, while files and sd are
    // only borrowed.
    DataStoreLoadHost host(*sd);
    CSystemFileLoader loader(*files, host, StopFlags(*sd, viewHandle));
    ConfigureFileOperation(loader, choice);
    const int loaded = loader.Load(path);
    sd->m_nFileResult = loaded;
    m_nLastResult = loaded;
    FileUtilitySettings::Get().lastFileOp = FILE_OP_LOAD;
    if (viewHandle) plat::PostMessage(viewHandle, WMU_FILE_LOAD_COMPLETE, 0, loaded);
    m_bWorkerRunning = false;
  });
}

// Deletes directly on the UI thread, without a worker. It sets only the busy flag, not the full
// operation lock, so the time-code source and the dialog flag stay untouched.
void FUtilityFile::DeleteSelectedFile(int result) {
  std::unique_ptr<CPMessage> confirm = std::move(m_pDeleteConfirm);
  std::string name;
  if (!confirm || result != 1 || !SelectedName(name)) return;
  GetSkinHost().m_bOperationBusy = 1;
  m_szOperationPath = m_szFolder + name + FILE_EXTENSION;
  std::error_code error;
  // remove() returns false both on an error and when the file was already gone, so either case
  // becomes result 6, "Couldn't delete file!".
  const int outcome = std::filesystem::remove(m_szOperationPath, error) ? sysfile::kResultDone : 6;
  FileUtilitySettings::Get().lastFileOp = FILE_OP_DELETE;
  ShowFileResult(FILE_OP_DELETE, outcome);
}

void FUtilityFile::CloseFileViewer() { m_pViewer.reset(); }

// Finishes a load on the UI thread, whatever its result. The worker is joined first so that
// nothing is still being loaded when the resync begins.
void FUtilityFile::OnFileLoadComplete(int result) {
  CSystemData* sd = CSystemData::Instance();
  JoinWorker();
  if (sd) {
    sd->m_LoadLog.LogOut("[FUtilityFile]Call OnFileLoadComplete.");
    // An offline remote link is marked whole when it comes online.
    SyncServiceHooks& remote = SyncServiceSlot::Get();
    // A resync that is already under way is not started a second time.
    if (!remote.RemoteResyncing(*sd)) {
      sd->StartRemoteResync();
      remote.MarkRemoteAll(*sd);
    }
    sd->DialogFlag = DLG_NONE;
  }
  FileUtilitySettings::Get().lastFileOp = FILE_OP_LOAD;
  // Comes before the end line so that the log stays open while the result is shown.
  ShowFileResult(FILE_OP_LOAD, result);
  if (sd) {
    sd->m_LoadLog.LogOut("***File Load End.***");
    sd->m_LoadLog.Close();
  }
}

// Finishes a save on the UI thread. The list is updated before the message appears, because a
// failure to add the entry changes the result that is reported.
void FUtilityFile::OnFileSaveComplete(int result) {
  JoinWorker();
  FileUtilitySettings& s = FileUtilitySettings::Get();
  s.lastFileOp = FILE_OP_SAVE;
  if (result == sysfile::kResultDone) {
    // The file was saved but could not be entered in the list, so the user sees the read error
    // instead of "Saving completed."
    if (!AddFileEntry(s.defaultFileName + FILE_EXTENSION, m_bSaveReplacesRow)) {
      result = sysfile::kResultReadFailed;
    } else {
      m_pList->SelectFileRow(m_bSaveReplacesRow, s.defaultFileName.c_str());
    }
  }
  if (CSystemData* sd = CSystemData::Instance()) sd->DialogFlag = DLG_NONE;
  ShowFileResult(FILE_OP_SAVE, result);
}

// The common end of load, save and delete. Either a message popup keeps the lock until it is
// closed, or the lock is released here.
void FUtilityFile::ShowFileResult(uint8_t operation, int result) {
  if (operation != FILE_OP_LOAD && operation != FILE_OP_SAVE && operation != FILE_OP_DELETE) return;
  // Stored first because ReleaseOperationLock uses it to decide whether the old time-code source
  // comes back.
  m_nLastResult = result;
  if (operation == FILE_OP_DELETE && result == sysfile::kResultDone) {
    // A delete took only the busy flag, so that is all it gives back. LOAD, DELETE and VIEW may
    // have no file left to act on, hence the new count for the buttons.
    GetSkinHost().m_bOperationBusy = 0;
    m_pList->RemoveSelectedRow();
    UpdateButtons(m_bDrivePresent, m_pList->GetFileCount() > 0);
    return;
  }
  const FileResultMessage message = FileResultText(operation, result);
  if (!message.text) {
    ReleaseOperationLock();
  } else {
    m_pResult = MakeMessage(message.title, message.error ? MESSAGE_ERROR_OK : MESSAGE_WARNING_OK, message.width,
                            message.text, " ");
    // Without a popup no answer would ever reach OnPopupResult, so the lock has to go now.
    if (!m_pResult) ReleaseOperationLock();
  }
  // The saver leaves the old file whole and nothing partial behind, so a failed save removes
  // nothing; the list is read again so it shows the folder as it is.
  if (operation == FILE_OP_SAVE && result != sysfile::kResultDone) MakeFileList(nullptr, false, true);
}
