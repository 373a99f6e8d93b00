// The upload of a connection: the PC's images sent to the console in a fixed order, under the
// event-399 dialogue with which the console drives it.
#include <cstring>
#include <mutex>

#include "data/io/unit_reconcile.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "platform/sys/tick.h"

namespace {

constexpr int kSetupFlagsByte = 220;

constexpr int kUploadAreaCount = 10;
// With ten areas, steps of 5 bring a split bar to 50 and steps of 10 bring an unsplit one to 100.
constexpr int kProgressStepSplit = 5;
constexpr int kProgressStepAlone = 10;
constexpr int kProgressUploadSplit = 5;
constexpr int kProgressUploadAlone = 10;

// Event 399: kind in bits 6-7, value in bits 0-5.
constexpr uint8_t kKindMask = 0xC0;
// Byte 0x4A, for example, splits into kind 0x40, a step, and value 10; 0x0A is the end of that
// same value.
constexpr uint8_t kValueMask = 0x3F;
constexpr uint8_t kKindEnd = 0x00;
constexpr uint8_t kKindStep = 0x40;
constexpr uint8_t kKindAbort = 0x80;
constexpr int kValueAll = 0;
constexpr int kValueMidiAndTcEvent = 10;
constexpr int kStepValues[] = {1, 2, 7, 8, 9};
// These steps work like kStepValues, but the view's window mask is set when they begin and changed
// again when they end.
constexpr int kMaskedStepValues[] = {3, 4, 5, 6, 11};
constexpr int kMaskUpload = 4;

constexpr int kPhaseMidiUpload = 6;
constexpr int kProgressMidi = 10;
constexpr int kProgressTcEventPreview = 20;
constexpr int kProgressMemoryRead = 30;

void Pause(const CSystemData& sd, int times) {
  for (int i = 0; i < times; ++i) plat::SleepMs(static_cast<uint32_t>(sd.m_nUploadWait));
}

// Called for each step event, so the limit applies to a single step and not to the whole upload.
// The link type selects the table entry.
void ArmUploadStep(CSystemData& sd) {
  const int entry = IsEngineLink(sd) ? TIMEOUT_UPLOAD_ENGINE : TIMEOUT_UPLOAD_CONSOLE;
  sd.SetAnswerTimeout(true, SyncTimeoutTable[entry].milliseconds);
}

// Modes 2 and 4 reset the same bytes and both keep the two last-cue bytes.
int UploadResetMode(const CSystemData& sd) { return (sd.m_byLinkFlags & LINK_FLAG_CONSOLE_ATTACHED) ? 2 : 4; }

void EndUpload(CSystemData& sd) {
  sd.SetAnswerTimeout(false, 0);
  // The records are copied under the lock and sent from the copy, so the lock is not held during
  // the send.
  uint8_t cues[CUE_RECORDS_SIZE];
  {
    std::lock_guard lock(sd.m_csEvent);
    std::memcpy(cues, gabyCueRecords, sizeof cues);
  }
  sd.SendEventStr(EVT_CUE_RECORDS, cues, CUE_RECORDS_SIZE);
  sd.SendManagerVersion(0);
  sd.SendEventByte(EVT_TRANSFER_NOTICE, 0);
  sd.SetEngineSetupStr(ES_END_SETUP, sd.m_abyEndSetupBytes, sizeof sd.m_abyEndSetupBytes, -1);
  sd.m_nSyncState = SYNC_IDLE;
  sd.PostLinkMode(1, 0);
}

}  // namespace

// Prepares the images and opens the dialogue with a step event of value 0; the areas themselves go
// out later, from OnTransferControlEvent. A chosen file upload restores its settings and returns
// early, without entering SYNC_UPLOAD_DIALOGUE here.
void StartUpload(CSystemData& sd) {
  if (sd.m_nSyncState == SYNC_FILE_UPLOAD_CHOSEN) {
    sd.RestoreOwnModeSettings();
    sd.ResetTransientState(UploadResetMode(sd));
    ReportSetupProgress(sd, 0);
    sd.SendEventByte(EVT_TRANSFER_CONTROL, kKindStep);
    return;
  }
  // This connection's scale: what an earlier one left would halve or double the bar.
  sd.m_bSplitProgress = SplitProgressOf(sd);
  sd.SetConsoleSetupByte(CS_CONSOLE_NUMBER, 0, 0);
  sd.SetConsoleSetupBit(kSetupFlagsByte, 0, 0, 0);
  // Done before the reset and before any area is sent, so the upload carries the reconciled data.
  if (IsEngineLink(sd)) ReconcileDetectedUnits();
  sd.ResetTransientState(UploadResetMode(sd));
  ReportSetupProgress(sd, sd.m_bSplitProgress ? kProgressUploadSplit : kProgressUploadAlone);
  sd.SendEventByte(EVT_TRANSFER_CONTROL, kKindStep);
  sd.m_nSyncState = SYNC_UPLOAD_DIALOGUE;
}

// Handles the console's side of the dialogue. While the connect answer flag is set, only value 0
// matters: a step starts the bulk upload and an end closes the progress display. Otherwise a step
// does the work for its value and an end finishes it.
void OnTransferControlEvent(CSystemData& sd, uint8_t byte) {
  const uint8_t kind = byte & kKindMask;
  const int value = byte & kValueMask;
  if (sd.GetConnectAnswerFlag()) {
    if (kind == kKindStep && value == 0) {
      // The bulk upload of a file-transfer connection takes over from here.
      sd.m_nSyncState = SYNC_BULK_UPLOAD;
      gnExpectedAdr = 0;
      StartSystemDataUpload(sd, sd.GetTransferArea());
    } else if (kind == kKindEnd && value == 0) {
      ReportSetupProgress(sd, PROGRESS_CLOSE);
    }
    return;
  }
  if (kind == kKindStep) {
    ArmUploadStep(sd);
    // Value 0 is in neither step list, so without m_bUpload this event only restarts the timer.
    if (value == kValueAll && sd.m_bUpload) {
      sd.UploadAllAreas();
    } else if (value == kValueMidiAndTcEvent) {
      sd.UploadMidiAndTcEvent();
    } else if (OneOf(kStepValues, value) || OneOf(kMaskedStepValues, value)) {
      if (OneOf(kMaskedStepValues, value)) sd.RequestView({ViewOp::SetWindowMask, 0, kMaskUpload});
      sd.SendEventByte(EVT_UPLOAD_STEP, 1);
      sd.m_nSyncState = SYNC_UPLOAD_DIALOGUE;
    }
  } else if (kind == kKindEnd) {
    if (value == kValueAll) {
      // The upload is closed only if the view does not answer that progress is suppressed.
      if (!sd.RequestView({ViewOp::ProgressSuppressed})) EndUpload(sd);
    } else if (value == kValueMidiAndTcEvent) {
      // In preview mode the end of this step leads on to reading the console's memory; without
      // preview the transfer ends here.
      if (sd.IsPreviewOn()) {
        sd.PostToView(WMU_LINK_PROGRESS, kProgressMemoryRead, 0);
        StartConsoleMemoryRead(sd);
      } else {
        sd.EndConsoleTransfer();
      }
    } else if (OneOf(kStepValues, value)) {
      sd.SetAnswerTimeout(false, 0);
      sd.SendEventByte(EVT_UPLOAD_STEP, 0);
      sd.m_nSyncState = SYNC_IDLE;
    } else if (OneOf(kMaskedStepValues, value)) {
      sd.SetAnswerTimeout(false, 0);
      sd.RequestView({ViewOp::SetWindowMask, 1, 0});
      sd.m_nSyncState = SYNC_IDLE;
    }
  } else if (kind == kKindAbort) {
    sd.SetAnswerTimeout(false, 0);
    sd.m_nSyncState = SYNC_IDLE;
  }
}

// Only an engine link sends the ten areas; any other link goes straight to the final event. That
// event's byte 0 means kind end, value 0. On a split bar, area 3 reports (3 + 1) * 5 = 20.
void CSystemData::UploadAllAreas() {
  if (IsEngineLink(*this)) {
    for (int n = 0; n < kUploadAreaCount; ++n) {
      UploadArea(n);
      ReportSetupProgress(*this, (n + 1) * (m_bSplitProgress ? kProgressStepSplit : kProgressStepAlone));
    }
  }
  SendEventByte(EVT_TRANSFER_CONTROL, kValueAll);
}

void CSystemData::UploadArea(int n) {
  switch (n) {
    case 0: SetCommonSetupStr(0, m_abyCommonSetup, sizeof m_abyCommonSetup); break;
    case 1: {
      const int engine = m_abyConsoleSetup[0][CS_SELECTED_ENGINE] != 0 ? 1 : 0;
      // The link flag picks the area code to send to, while the selected engine picks the image
      // that is sent; the two are independent.
      const AreaCode area = (m_byLinkFlags & LINK_FLAG_ENGINE_B) ? AREA_ENGINE_SETUP + AREA_SECOND_OFFSET : AREA_ENGINE_SETUP;
      SendAreaData(area, 0, m_abyEngineSetup[engine], static_cast<int>(ENGINE_SETUP_IMAGE_SIZE));
      break;
    }
    case 2: SendConsoleSetupStr(0, m_abyConsoleSetup[0], static_cast<int>(CONSOLE_SETUP_IMAGE_SIZE), 0); break;
    case 3:
      SetMidiStr(0, m_abyMidi, sizeof m_abyMidi);
      Pause(*this, 1);
      break;
    case 4:
      SetTcEventStr(0, m_abyTcEvent, sizeof m_abyTcEvent);
      Pause(*this, 1);
      break;
    case 5: SetTrackingStr(0, m_abyTracking, sizeof m_abyTracking); break;
    case 6: SetPatchStr(0, m_abyPatch, sizeof m_abyPatch); break;
    case 7: SetUnitStr(0, m_abyUnit, sizeof m_abyUnit); break;
    case 8:
      SetNameStr(0, m_abyName, sizeof m_abyName);
      Pause(*this, 1);
      break;
    case 9:
      SetSceneStr(0, m_abyScene, sizeof m_abyScene);
      // The wait is m_nUploadWait milliseconds, taken three times after the scene and once after
      // the MIDI, TC event and name images.
      Pause(*this, 3);
      break;
    default: break;
  }
}

// Reuses areas 3 and 4 of the full upload. The closing byte 10 has kind bits 0, so it reads as the
// end of value 10; the same byte coming from the console is what leads to EndConsoleTransfer or
// the memory read.
void CSystemData::UploadMidiAndTcEvent() {
  SendToView(WMU_SETUP_PHASE, 1, kPhaseMidiUpload);
  PostToView(WMU_LINK_PROGRESS, kProgressMidi, 0);
  UploadArea(3);
  PostToView(WMU_LINK_PROGRESS, IsPreviewOn() ? kProgressTcEventPreview : PROGRESS_DONE, 0);
  UploadArea(4);
  SendEventByte(EVT_TRANSFER_CONTROL, kValueMidiAndTcEvent);
}

void CSystemData::EndConsoleTransfer() {
  SetAnswerTimeout(false, 0);
  // Closes the phase that UploadMidiAndTcEvent opened.
  SendToView(WMU_SETUP_PHASE, 0, kPhaseMidiUpload);
  RequestView({ViewOp::SetWindowMask, 1, 0});
  PostToView(WMU_CONSOLE_DISCONNECTED, 1, 0);
}
