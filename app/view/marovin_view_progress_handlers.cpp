// The view's progress popups: the whole-system file load and save driven by the LOAD / SAVE
// page's workers, and the setup of the console link driven by the data store. Workers post;
// the data-receive thread sends; everything here runs on the UI thread.
#include <mutex>

#include "app/view/marovin_view.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "platform/ui/message_box.h"
#include "screens/page/function_captions.h"
#include "screens/setup/file/file_utility_settings.h"

namespace {

constexpr const char* kSettingUp = "Now, It is setting up.";
constexpr const char* kPleaseWait = "Please wait for a moment.";

constexpr int kUtilityFunction = 4;
constexpr int kLoadSavePage = 2;
constexpr int kFileSave = 1, kFileLoad = 2;
constexpr const char* kNoLoadSavePage = "[ERROR]Load/Save DisplayWnd None.";
constexpr const char* kOtherPageShown = "[ERROR]Cannot Destroy ProgressBar Popup.";
constexpr const char* kUnknownFileKind = "[ERROR]Cannot Send to Load/Save Display of Message.";
constexpr const char* kProgramTitle = "VX4E Manager";
constexpr int kNothingLoaded = 255;

// The outcome of a setup phase's end that refreshes the screens.
constexpr int kPhaseRefresh = 1;

constexpr int kTransferAbortValue = 0x80;
constexpr int kReasonCancelledTransfer = 5;
constexpr int kReasonUploadCompleted = 4, kReasonDownloadCompleted = 3, kReasonTransferError = 6;

CSystemData* Store() { return CSystemData::Instance(); }

// A loaded setup names the function and page its console showed, but the LOAD / SAVE page
// stays on screen to tell the load's result: what is shown goes back into the image before the
// refresh, so that the top bar and the function keys go by the screen.
void KeepShownFunction(CSystemData& sd, int function, int page) {
  if (function < 0 || function >= FUNCTION_COUNT) return;
  std::lock_guard lock(sd.m_csImages);
  sd.m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
  if (page >= 0) sd.m_abyConsoleSetup[0][CS_FUNCTION_PAGE + function] = static_cast<uint8_t>(page);
}

}  // namespace

void CMarovinView::ReportSetupProgress(int value) {
  CSystemData* sd = Store();
  if (!sd || (m_bSetupAborted && value != PROGRESS_CLOSE)) return;
  sd->SendEventByte(EVT_SETUP_PROGRESS, value);
}

void CMarovinView::FinishSetupProgress() {
  CSystemData* sd = Store();
  if (!sd || sd->DialogFlag != DLG_SETUP_PROGRESS) return;
  if (m_pSetupProgWnd) ReportSetupProgress(PROGRESS_CLOSE);
  GetSkinHost().m_bOperationBusy = 0;
}

int CMarovinView::OnFileProgressOpen(int open) {
  if (!open) {
    if (m_pLoadSaveProgWnd && m_pLoadSaveProgWnd->IsCreated()) m_pLoadSaveProgWnd->End(0);
    return 0;
  }
  if (!m_pLoadSaveProgWnd) {
    m_pLoadSaveProgWnd = std::make_unique<CPProgress>(this, PROGRESS_FILE_BASE_ID, PROGRESS_TITLE, PROGRESS_NO_BUTTON);
    m_pLoadSaveProgWnd->ClearCancelRequest();
    // STOP reaches the running load or save through its abort flag.
    m_pLoadSaveProgWnd->ShareCancelRequest(&FileAbortFlag());
    m_pLoadSaveProgWnd->Run();
  }
  return 1;
}

void CMarovinView::OnFileProgressText(const std::string& line1) {
  // A kind past the tables names nothing.
  if (line1.empty() || !m_pLoadSaveProgWnd || !m_pLoadSaveProgWnd->IsCreated()) return;
  m_pLoadSaveProgWnd->SetText(line1.c_str(), kPleaseWait);
}

void CMarovinView::OnFileLoadComplete(int result) {
  CSystemData* sd = Store();
  // Nothing was loaded: nothing follows that would end the popup, so it ends here.
  if (result != kNothingLoaded && sd) {
    KeepShownFunction(*sd, m_nFunctionNo, m_PageTab.Current());
    if (sd->GetLoadChangeMask() & LOADED_INIT_HANDSHAKE) {
      // The console takes the loaded system first; its answer runs the completion and ends
      // the popup.
      sd->SendEventByte(EVT_INIT_REQ, INIT_REQ_LOADED);
      return;
    }
    sd->InitializeComplete();
  }
  OnFileProgressOpen(0);
}

void CMarovinView::OnInitializeComplete() {
  // The worker posts only once its result stands, so the popup closes whatever it is: a save
  // that failed with 255 must still reach the page, which alone releases its lock.
  OnFileProgressOpen(0);
}

void CMarovinView::OnSetupProgress(int position) {
  CSystemData* sd = Store();
  if (!sd || m_bSetupAborted) return;
  if (position == PROGRESS_CLOSE) {
    m_nSetupProgressMark = 0;
    if (m_pSetupProgWnd && m_pSetupProgWnd->IsCreated()) {
      sd->DialogFlag = DLG_NONE;
      m_pSetupProgWnd->End(0);
    }
    return;
  }
  if (position < 0 || position > PROGRESS_RANGE) return;
  if (!m_pSetupProgWnd || !m_pSetupProgWnd->IsCreated()) {
    CloseAllPopups();
    sd->DialogFlag = DLG_SETUP_PROGRESS;
    const bool cancellable = sd->m_bOffline != 0 || sd->m_nSyncState != SYNC_IDLE;
    m_pSetupProgWnd = std::make_unique<CPProgress>(this, PROGRESS_FILE_BASE_ID, PROGRESS_TITLE,
                                                   cancellable ? PROGRESS_CANCEL_ENDS : PROGRESS_NO_BUTTON);
    m_pSetupProgWnd->SetText(kSettingUp, " ");
    m_pSetupProgWnd->Run();
    m_nSetupProgressMark = 0;
    if (sd->DialogFlag == DLG_SETUP_PROGRESS) sd->RunInitialSync(0, 0, 0);
  }
  // The bar never moves back.
  if (position > m_nSetupProgressMark && m_pSetupProgWnd) {
    m_nSetupProgressMark = position;
    m_pSetupProgWnd->SetPos(position);
  }
}

void CMarovinView::OnSetupPhase(int begin, int outcome) {
  CSystemData* sd = Store();
  if (!sd || sd->m_bOffline) return;
  if (begin == 1) {
    sd->SetMeterRequestOnOff(1);
    if (sd->DialogFlag != DLG_LRMONO_SELECT) {
      CloseAllPopups();
      sd->DialogFlag = DLG_NONE;
    }
    m_pSetupProgWnd = std::make_unique<CPProgress>(this, PROGRESS_PHASE_BASE_ID, PROGRESS_TITLE, PROGRESS_NO_BUTTON);
    m_pSetupProgWnd->SetText(kSettingUp, " ");
    m_pSetupProgWnd->SetRange(PROGRESS_RANGE);
    m_pSetupProgWnd->Run();
    // A new bar at 0: what the last popup reached does not hold back this one's positions.
    m_nSetupProgressMark = 0;
    return;
  }
  if (m_pSetupProgWnd) m_pSetupProgWnd->End(0);
  sd->SetMeterRequestOnOff(0);
  if (outcome == kPhaseRefresh) {
    sd->RefreshAfterDataChange(0);
  } else if (outcome == SETUP_PHASE_STORED_SCENE) {
    m_SceneKeys.Scenes().OfflineSceneRecall();
  }
}

bool CMarovinView::OnProgressPopupResult(int) {
  CSystemData* sd = Store();
  if (!sd) return false;
  if (m_pSetupProgWnd) {
    const int cause = sd->m_nTransferResult;
    if (sd->DialogFlag == DLG_SETUP_PROGRESS && cause != TRANSFER_CAUSE_TIMEOUT) {
      // The user cancelled the setup.
      m_bSetupAborted = true;
      if (sd->GetConnectAnswerFlag()) {
        sd->m_nTransferResult = TRANSFER_LINK_ERROR;
        if (sd->m_nSyncState == SYNC_BULK_UPLOAD) sd->SendEventByte(EVT_TRANSFER_CONTROL, kTransferAbortValue);
        ReportSetupProgress(PROGRESS_CLOSE);
        sd->DialogFlag = DLG_NONE;
        if (IsCreated()) SendMessage(WMU_SET_OFFLINE, 1, kReasonCancelledTransfer);
      } else {
        sd->m_nTransferResult = TRANSFER_CAUSE_SETUP_CANCELLED;
        sd->SendEventByte(EVT_TRANSFER_NOTICE, 0);
        ReportSetupProgress(PROGRESS_CLOSE);
        sd->DialogFlag = DLG_NONE;
        SendMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
      }
    } else if (sd->GetConnectAnswerFlag()) {
      if (cause == TRANSFER_COMPLETED) {
        sd->DialogFlag = DLG_NONE;
        SendMessage(WMU_SET_OFFLINE, 1, sd->m_nSyncState == SYNC_BULK_UPLOAD ? kReasonUploadCompleted : kReasonDownloadCompleted);
      } else if (cause == TRANSFER_ABORTED) {
        sd->DialogFlag = DLG_NONE;
        SendMessage(WMU_SET_OFFLINE, 1, kReasonTransferError);
      }
    }
    m_pSetupProgWnd.reset();
    return true;
  }
  if (m_pLoadSaveProgWnd) {
    if (m_pLoadSaveProgWnd->IsCreated()) m_pLoadSaveProgWnd.reset();
    VX4EFileLoadSaveCompleteMessageSend(m_nFileOperationKind);
    sd->DialogFlag = DLG_NONE;
    return true;
  }
  return false;
}

int CMarovinView::VX4EFileLoadSaveCompleteMessageSend(int kind) {
  CSystemData* sd = Store();
  if (kind != kFileSave && kind != kFileLoad) {
    ui::MessageBox(nullptr, kUnknownFileKind, kProgramTitle, ui::MessageIcon::Stop);
    return 0;
  }
  ui::Window* page = m_PageTab.GetCurrentPage();
  // What is on screen, not the remembered page: a load has just replaced the setup that
  // remembers it, and a page left untold would keep its lock for good.
  const bool loadSaveShown = m_nFunctionNo == kUtilityFunction && sd && m_PageTab.Current() == kLoadSavePage;
  if (!page || !loadSaveShown) {
    if (kind == kFileLoad) sd->m_LoadLog.Close();
    ui::MessageBox(nullptr, page ? kOtherPageShown : kNoLoadSavePage, kProgramTitle, ui::MessageIcon::Stop);
    return 0;
  }
  page->SendMessage(kind == kFileLoad ? WMU_FILE_LOAD_COMPLETE : WMU_INITIALIZE_COMPLETE,
                    static_cast<ui::WPARAM>(sd->m_nFileResult.load()), 0);
  return 1;
}

ui::LRESULT CMarovinView::OnProgressMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled) {
  handled = true;
  const bool fileShown = m_pLoadSaveProgWnd && m_pLoadSaveProgWnd->IsCreated();
  switch (msg) {
    case WMU_FILE_PROGRESS_OPEN: return OnFileProgressOpen(static_cast<int>(wParam));
    case WMU_FILE_PROGRESS_BUTTON:
      if (fileShown) m_pLoadSaveProgWnd->SetCancelMode(static_cast<int>(wParam & 0xFF));
      return 0;
    case WMU_FILE_PROGRESS_POS:
      if (fileShown) m_pLoadSaveProgWnd->SetPos(static_cast<int>(wParam & 0xFF));
      return 0;
    case WMU_FILE_PROGRESS_TEXT:
      m_nFileOperationKind = kFileLoad;
      OnFileProgressText(FileLoadProgressText(static_cast<int>(wParam & 0xFFFF), static_cast<int>(lParam & 0xFFFF)));
      return 0;
    case WMU_FILE_SAVE_PROGRESS:
      m_nFileOperationKind = kFileSave;
      OnFileProgressText(FileSaveProgressText(static_cast<int>(wParam & 0xFFFF), static_cast<int>(lParam & 0xFFFF)));
      return 0;
    case WMU_FILE_LOAD_COMPLETE:
      m_nFileOperationKind = kFileLoad;
      OnFileLoadComplete(static_cast<int>(lParam)); return 1;
    case WMU_INITIALIZE_COMPLETE:
      m_nFileOperationKind = kFileSave;
      OnInitializeComplete();
      return 0;
    case WMU_LINK_PROGRESS:
      if (m_pSetupProgWnd && m_pSetupProgWnd->IsCreated()) m_pSetupProgWnd->SetPos(static_cast<int>(wParam & 0xFF));
      return 0;
    case WMU_SETUP_PROGRESS: OnSetupProgress(static_cast<int>(wParam)); return 0;
    case WMU_SETUP_PHASE: OnSetupPhase(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    default: handled = false; return 0;
  }
}
