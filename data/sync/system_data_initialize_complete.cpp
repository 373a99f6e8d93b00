// The services that end a phase: the refresh after a large data change, the EVT_INIT_REQ
// handshake after a whole-system file load with InitializeComplete, the scene-number copies,
// the line test and the USB-MIDI keep-alive check.
#include "data/io/io_refresh.h"
#include "data/io/unit_reconcile.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_support.h"

namespace {

// Console Setup A.
constexpr int kFaderFlipByte = 133;
constexpr int kFaderFlipBytes[] = {260, 135, 132};
constexpr int kLastCueBit = 1;
constexpr int kMixBusNumberByte = 134;
// Both ends are inclusive, so four bytes are sent.
constexpr int kMixBusBytesFirst = 34, kMixBusBytesLast = 37;
// Used as a Common Setup address, in ResetCommonSetupByte49.
constexpr int kStepModeByte = 49;
constexpr int kStepModeMask = 0x3F;

// Common Setup direct recall list and time code.
constexpr int kDirectRecallWords = 12;
constexpr uint8_t kTimeCodeOff[] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr int kNoSceneWord = 0xFFFF;

// Loaded edit flags: bits 0-3 what the load replaced (scene, unit, patch, name); the
// handshake's bit (LOADED_INIT_HANDSHAKE) also makes the library notice due.
constexpr uint8_t kLoadedAnyMask = 0x0F;
// Each of these bits also lies within kLoadedAnyMask, so a loaded unit, patch or name library
// marks the scene as edited too.
constexpr uint8_t kLoadedUnit = 0x02, kLoadedPatch = 0x04, kLoadedName = 0x08;

constexpr int kUserKeyCount = 8;
constexpr int kFirstBank = 1;

// Scene numbers of the selected engine's Engine Setup and their Console Setup A places.
struct SceneNumberPlace {
  int console;
  int engine;
  bool word;
};
// Each engine address is its console address plus 104. The two copy functions walk this table in
// opposite directions, so a row added here is copied both ways.
constexpr SceneNumberPlace kSceneNumbers[] = {{60, 164, true}, {58, 162, true}, {56, 160, false}};

constexpr int kLoadingFileResult = 7;

}  // namespace

// The I/O tables are rebuilt before the view is asked to redraw. A nonzero changeFunction requests
// a function change in place of a page refresh, and the popups are told to reload when at least
// one is open.
void CSystemData::RefreshAfterDataChange(int changeFunction) {
  RebuildIoTables();
  RequestView({ViewOp::RefreshTopBar});
  RequestView({ViewOp::RefreshLowerPanels});
  if (changeFunction) {
    RequestView({ViewOp::ChangeFunction, 1});
  } else {
    RequestView({ViewOp::RefreshCurrentPage});
  }
  if (RequestView({ViewOp::PopupDepth}) > 0) SendToView(WMU_RELOAD_POPUPS, 0, 0);
}

// Handles both halves of the handshake. INIT_REQ_LOADED applies the loaded system settings and
// answers with INIT_REQ_APPLIED; receiving INIT_REQ_APPLIED runs InitializeComplete and then
// closes the progress display. Empty data and other first bytes do nothing.
void CSystemData::OnInitReqEvent(const uint8_t* data, int length) {
  if (length < 1) return;
  const int dialog = DialogFlag;
  if (data[0] == INIT_REQ_LOADED) {
    m_LoadLog.LogOut("[PC]EventRecv: EVT_INIT_REQ = 0");
    m_LoadLog.LogOut("[EventRecv1]Dialog Flag = %d", dialog);
    PrepareInitRequest();
    m_LoadLog.LogOut("[PC]EventSend: EVT_INIT_REQ = 2");
    m_LoadLog.LogOut("[MarovinView::OnFileLoadComplete4]Dialog Flag = %d", DialogFlag.load());
    // Sent after PrepareInitRequest, so the setup writes made there go out ahead of the answer.
    SendEventByte(EVT_INIT_REQ, INIT_REQ_APPLIED);
  } else if (data[0] == INIT_REQ_APPLIED) {
    m_LoadLog.LogOut("[PC]EventRecv: EVT_INIT_REQ = 2");
    m_LoadLog.LogOut("[EventRecv2]Dialog Flag = %d", dialog);
    m_LoadLog.LogOut("[PC]Start InitializeComplete Function");
    InitializeComplete();
    m_LoadLog.LogOut("[EventRecv3]Dialog Flag = %d", DialogFlag.load());
    m_LoadLog.LogOut("[PC]End InitializeComplete Function");
    m_bPopupOpen = 0;
    SendToView(WMU_FILE_PROGRESS_OPEN, 0, 0);
  }
}

// Brings the system byte and the selected engine to the loaded values. If the system byte already
// matches, nothing is sent and the selected engine is set in the store.
void CSystemData::PrepareInitRequest() {
  if (m_abyCommonSetup[CM_SYSTEM] != m_byLoadedCommon47) {
    // A loaded system without the dual console bit while engine 1 is selected: the loaded engine
    // is sent before the system byte changes.
    if (!((m_byLoadedCommon47 >> CM_SYSTEM_DUAL_CONSOLE_BIT) & 1) && GetSelectedEngine() == 1) {
      SetConsoleSetupByte(CS_SELECTED_ENGINE, m_byLoadedEngine, 0);
    }
    SetCommonSetupByte(CM_SYSTEM, m_byLoadedCommon47);
    // Written directly so that the loaded value is in the store before ReconcileDetectedUnits
    // runs.
    m_abyCommonSetup[CM_SYSTEM] = m_byLoadedCommon47;
    if (ReconcileDetectedUnits()) {
      SendUnitConfiguration(*this, true);
      SnapshotUnitSlotStates();
    }
  }
  // Outside the condition, so the store takes the loaded engine even when the system byte did not
  // differ.
  m_abyConsoleSetup[0][CS_SELECTED_ENGINE] = m_byLoadedEngine;
}

// Sends the loaded settings piece by piece and ends with a redraw. The step numbers in the log run
// from 1 to 12, of which 4 to 7 come from the edit mark loop. It consumes m_byLoadedEditFlags, so
// those must be set before the handshake reaches it.
void CSystemData::InitializeComplete() {
  StoreStateHooks& marks = StoreStateSlot::Get();
  auto step = [this](int n) { m_LoadLog.LogOut("[InitializeComplete%d]Dialog Flag = %d", n, DialogFlag.load()); };
  const uint8_t loaded = m_byLoadedEditFlags;
  // Points into the live store and is no snapshot, so each send below reads the value held at that
  // moment.
  const uint8_t* console = m_abyConsoleSetup[0];

  m_LoadLog.LogOut("[InitializeComplete] Send Fader Flip.");
  // Only bits 0 and 1 of this byte are sent, each as a bit write. A value of 0x02 sends 0 for bit
  // 0 and 1 for bit 1.
  for (int bit = 0; bit < 2; ++bit) SendConsoleSetupBit(kFaderFlipByte, bit, (console[kFaderFlipByte] >> bit) & 1, 0);
  for (int address : kFaderFlipBytes) SendConsoleSetupByte(address, console[address], 0);
  step(1);

  const int lastCue = (console[CS_CUE_MODE] >> kLastCueBit) & 1;
  // Sent only when the stored bit differs from the one noted for the load.
  if (lastCue != m_byLoadedLastCue) {
    m_LoadLog.LogOut("[InitializeComplete] Send LastCue.");
    SendConsoleSetupBit(CS_CUE_MODE, kLastCueBit, lastCue, 0);
  }
  step(2);

  m_LoadLog.LogOut("[InitializeComplete] Send Mix Bus Number.");
  SendConsoleSetupByte(kMixBusNumberByte, console[kMixBusNumberByte], 0);
  for (int a = kMixBusBytesFirst; a <= kMixBusBytesLast; ++a) SendConsoleSetupByte(a, console[a], 0);
  step(3);

  struct EditMark {
    uint8_t flags;
    int kind;
    const char* line;
  };
  // With loaded flags 0x02 the scene and the unit library are marked; with 0x01 just the scene is.
  const EditMark editMarks[] = {
      {kLoadedAnyMask, MEMORY_SCENE, "[InitializeComplete] Send Scene edit ON."},
      {kLoadedUnit, MEMORY_UNIT, "[InitializeComplete] Send Unit Lib Edit ON."},
      {kLoadedPatch, MEMORY_PATCH, "[InitializeComplete] Send Patch Lib Edit ON."},
      {kLoadedName, MEMORY_NAME, "[InitializeComplete] Send Name Lib Edit ON."},
  };
  int n = 4;
  for (const EditMark& mark : editMarks) {
    if (loaded & mark.flags) {
      m_LoadLog.LogOut("%s", mark.line);
      marks.SetCurrentDataModified(*this, mark.kind);
    }
    step(n++);
  }

  m_LoadLog.LogOut("[InitializeComplete] Direct Recall Assign.");
  m_byPreviewEditFlags = IsPreviewOn() ? loaded : 0;
  for (int i = 0; i < kDirectRecallWords; ++i) {
    uint8_t* word = m_abyCommonSetup + 2 * i;
    const int scene = word[0] << 8 | word[1];
    const int status = scene < SCENE_COUNT ? GetSceneStatus(scene) : -1;
    // A direct recall entry is a scene number with the high byte first: 0x01 0x2C is scene 300.
    // Status 0 or 3 turns it into 0xFFFF, no scene. Numbers from SCENE_COUNT up get status -1 and
    // stay as they are, which includes entries already at 0xFFFF.
    if (status == 0 || status == 3) word[0] = word[1] = static_cast<uint8_t>(kNoSceneWord & 0xFF);
  }
  SetCommonSetupStr(0, m_abyCommonSetup, 2 * kDirectRecallWords);
  step(8);

  step(9);
  const int scene = GetConsoleSetupWord(CS_CURRENT_SCENE, 0);
  m_LoadLog.LogOut("[InitializeComplete] EventSend: EVT_SCENE_UPDATE = %d.", scene);
  SendEventWord(EVT_SCENE_UPDATE, scene);

  m_LoadLog.LogOut("[InitializeComplete] Send TimeCode OFF.");
  SetCommonSetupStr(CM_TIME_CODE, kTimeCodeOff, sizeof kTimeCodeOff);
  step(10);

  m_LoadLog.LogOut("[InitializeComplete] Check UserDefine LED.");
  const int bank = static_cast<int>(RequestView({ViewOp::UserKeyBank}));
  for (int key = 0; key < kUserKeyCount; ++key) {
    // When another bank is shown, the first bank's LEDs are refreshed as well, and the shown bank
    // comes last for each key.
    if (bank != kFirstBank) RequestView({ViewOp::RefreshUserKeyLed, key, kFirstBank});
    RequestView({ViewOp::RefreshUserKeyLed, key, bank});
  }
  step(11);

  m_LoadLog.LogOut("[InitializeComplete] Call DisplayUpdate Function.");
  RequestView({ViewOp::SnapshotFaderLevels});
  RefreshAfterDataChange(0);
  SyncServiceSlot::Get().RecheckGpiAssignments(*this);
  if (loaded & LOADED_INIT_HANDSHAKE) SendLibraryOpKind17(0);
  // Cleared at the end, so a repeated INIT_REQ_APPLIED without a new load marks nothing as edited
  // and sends no library notice.
  m_byLoadedEditFlags = 0;
  step(12);
}

// Copies from the selected engine to the console; StartPendingEvent uses it for directory events
// of mode 0.
void CSystemData::CopySceneNumbersToConsole() {
  for (const SceneNumberPlace& place : kSceneNumbers) {
    if (place.word) {
      SetConsoleSetupWord(place.console, GetEngineSetupWord(place.engine, -1), 0);
    } else {
      SetConsoleSetupByte(place.console, GetEngineSetupByte(place.engine, -1), 0);
    }
  }
}

void CSystemData::CopySceneNumbersToEngine() {
  for (const SceneNumberPlace& place : kSceneNumbers) {
    if (place.word) {
      SetEngineSetupWord(place.engine, GetConsoleSetupWord(place.console, 0), -1);
    } else {
      SetEngineSetupByte(place.engine, GetConsoleSetupByte(place.console, 0), -1);
    }
  }
}

void CSystemData::SetCommTest(int on) {
  // Loop-back is 1 only when the test is being switched off while offline; every other combination
  // gives 0. The entry point may be null and is then skipped, but the timer message is still
  // posted.
  if (LoopBackModeChangeFn loopBack = gInterfaceEntryPoints.LoopBackModeChange) loopBack(on || !m_bOffline ? 0 : 1);
  PostToView(WMU_KEEPALIVE_TIMER, on ? 1 : 0, 0);
}

// Does something only while offline. Without a MIDI output device the connecting flag is cleared,
// so connect is called again once a device appears; while the flag is set, repeated checks do not
// call it again.
void CSystemData::CheckUsbConnection() {
  if (!m_bOffline) return;
  if (!EnumMidiOutDevices()) {
    m_bUsbConnecting = 0;
    PostToView(WMU_PORT_FALLBACK, 0, 0);
    return;
  }
  if (!m_bUsbConnecting) {
    if (UsbConnectOnOffFn connect = gInterfaceEntryPoints.UsbConnectOnOff) connect(1);
    m_bUsbConnecting = 1;
  }
}

void CSystemData::ResetCommonSetupByte49() {
  // Bits 0 to 5 decide, but the whole byte is zeroed: 0x41 becomes 0, while 0x40 is left alone.
  if (!((m_abyCommonSetup[CM_SYSTEM] >> CM_SYSTEM_DUAL_CONSOLE_BIT) & 1) && (m_abyCommonSetup[kStepModeByte] & kStepModeMask)) {
    SetCommonSetupByte(kStepModeByte, 0);
  }
}

void CSystemData::StartRemoteResync() { SyncServiceSlot::Get().StartRemoteHoldTimer(*this); }

void CSystemData::OnConsoleLoadingFile(const uint8_t* data, int length) {
  // Needs a first byte of 1, and is ignored while the virtual CMU is active.
  if (length < 1 || data[0] != 1 || IsVirtualCmuActive()) return;
  m_nTransferResult = kLoadingFileResult;
  DialogFlag = 0;
  PostLinkMode(0, LINK_MODE_REASON_CONSOLE_LOADING);
}

void CSystemData::OnEvent19Preview() { m_bSceneBusy = 0; }
