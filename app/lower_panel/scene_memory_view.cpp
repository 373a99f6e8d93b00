/*
 * Carries out scene recall, store and store undo. A recall checks the directory, may ask for
 * confirmation, loads the scene into m_RecallBuffer and then changes the live images (mode 0) or
 * feeds the simulation (mode 1); when neither the virtual console nor the preview is on, it
 * becomes a request over the link. A store is a chain of popups whose current step is kept in the
 * data store's DialogFlag, and ends by writing the scene file. The images are changed under
 * m_csImages, while the busy flag and DialogFlag tell how far an operation has come.
 */
#include "app/lower_panel/scene_memory_view.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "controls/base/skin_host.h"
#include "data/io/record_merge.h"
#include "data/io/unit_entry_recall.h"
#include "data/link/link_message.h"
#include "data/link/simulation_link.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/block_trailer.h"
#include "data/records/library_layout.h"
#include "data/records/store_image_defaults.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/default_contents.h"
#include "files/defaults/library_init.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"
#include "screens/page/function_captions.h"
#include "screens/scene/scene_memory_edits.h"

namespace {

CSystemData* Store() { return CSystemData::Instance(); }

// Console Setup A.
constexpr int CS_NAME_LINK = 114;
constexpr int CS_PATCH_LINK = 116;
constexpr int CS_UNIT_LINK = 118;
// Scene image.
constexpr int SC_SUM_SL = 2686, SC_SUM_QK = 10046, SC_SUM_NR = 20478;
// A run of Scene bytes from `first` up to but not including `end`, with its checksum word stored
// at `at`.
struct ChecksumBlock {
  int first, end, at;
};
// The two bytes between a block's end and its sum are left out: the first block sums bytes 0 to
// 2683 and stores the result at 2686, so 2684 and 2685 are in no sum.
constexpr ChecksumBlock kSceneBlocks[] = {{0, 2684, SC_SUM_SL}, {2688, 10044, SC_SUM_QK}, {10048, 20476, SC_SUM_NR}};

constexpr int EVENT_RECALL_DONE = 6;
constexpr int EVENT_STORE_UNDO = 30;
constexpr int EVENT_SCENE_UPDATE = 338;
constexpr int EVENT_PROGRAM_RECALL = 288;
constexpr int kSceneUpdateAfterUndo = 0x8000;
constexpr int MSG_NO_DATA = 5;
constexpr int MSG_READ_ONLY = 7;
constexpr int MSG_PROTECTED = 8;
constexpr int MSG_CANNOT_UNDO = 4;
constexpr int MSG_LOCKED = 59;
constexpr int MASK_RECALL_CONFIRMED = 1;
constexpr int kDirectRecallWords = 12;

// Flags of a direct recall: bits 5, 6, 7 say no unit, patch or name record was taken.
constexpr uint16_t kNoUnit = 0x20, kNoPatch = 0x40, kNoName = 0x80;

// These values are also offsets from kSceneDirUnitLinkAt in a directory entry and bit numbers in
// the changed flags, so they cannot be renumbered on their own.
constexpr int kKindUnit = 0, kKindPatch = 1, kKindName = 2;

int SceneStatus(int scene) {
  CDataFiles* files = CurrentDataFiles();
  return files && scene >= 0 && scene < SCENE_COUNT ? files->GetSceneStatus(scene) : 0;
}
// A protected slot can be empty too, so both empty states have to be ruled out.
bool Recallable(int status) { return status != kStatusEmpty && status != kStatusProtectedEmpty; }

// Points into the directory itself: what is written through it changes the directory at once. Null
// without data files or for a scene out of range.
uint8_t* DirectoryEntry(int scene) {
  CDataFiles* files = CurrentDataFiles();
  return files && scene >= 0 && scene < SCENE_COUNT ? files->SceneDirectoryRecord(scene) : nullptr;
}

}  // namespace

bool CSceneMemoryView::Virtual() const {
  CSystemData* sd = Store();
  return sd && sd->IsVirtualCmuActive();
}

// The preview counts as local like the virtual console, but its scenes come from the console.
// Where both are on, the recall paths treat the case as virtual.
bool CSceneMemoryView::Simulated() const {
  CSystemData* sd = Store();
  return sd && sd->IsPreviewOn();
}

// 0 means the link is on and its entry holds data, 1 that the link is off or cannot be looked up,
// 2 that it leads to an empty entry. Callers take a library record for a recall only on 0.
int CSceneMemoryView::GetLinkState(int scene, int kind) const {
  const uint8_t* entry = DirectoryEntry(scene);
  CDataFiles* files = CurrentDataFiles();
  if (!entry || !files || kind < 0 || kind > 2) return 1;
  const uint8_t link = entry[kSceneDirUnitLinkAt + static_cast<size_t>(kind)];
  if (link & kLibraryLinkOff) return 1;
  const uint8_t status =
      IndexRegionOf(kind).Record(files->LibraryMemory(), link & kLibraryLinkNumberMask)[kLibraryStatusAt];
  return status == kStatusEmpty || status == kStatusProtectedEmpty ? 2 : 0;
}

// The off flag is masked away, so a link that is switched off still yields a record here. Whether
// the record may be used is decided by GetLinkState.
const uint8_t* CSceneMemoryView::LibraryRecord(int kind, int link) const {
  CDataFiles* files = CurrentDataFiles();
  if (!files) return nullptr;
  const int n = link & kLibraryLinkNumberMask;
  if (static_cast<size_t>(n) >= kIndexedLibraryEntries) return nullptr;
  if (kind == kKindName) return files->GetNameLibraryRecord(n);
  return DataRegionOf(kind).Record(files->LibraryMemory(), static_cast<size_t>(n));
}

// ---- Recall ---------------------------------------------------------------------------------

void CSceneMemoryView::OnSceneRecall(int kind, int conflict) {
  CSystemData* sd = Store();
  if (!sd) return;
  const int scene = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  if (scene >= SCENE_COUNT) {
    sd->ShowViewMessage(MSG_NO_DATA);
    return;
  }
  m_nRecallScene = static_cast<uint16_t>(scene);
  const bool local = Virtual() || Simulated();
  if (!Recallable(SceneStatus(scene))) {
    sd->ShowViewMessage(MSG_NO_DATA);
    // Offline no console will report the end of the recall, so the event goes out from here; 0
    // says that nothing was recalled.
    if (local) sd->SendEventByte(EVENT_RECALL_DONE, 0);
    return;
  }
  // Stays set while a confirmation is open. It is lowered when the images have been changed, when
  // the load fails or when the user declines.
  if (local) sd->m_bSceneBusy = 1;
  m_Host.CloseAllPopups();
  // Offline the PC judges the conflict itself: a linked unit entry that does not fit the
  // engine's units.
  if (local) {
    const uint8_t* entry = DirectoryEntry(scene);
    const uint8_t unitLink = entry ? entry[kSceneDirUnitLinkAt] : kLibraryLinkOff;
    // The caller's conflict value is replaced when working locally. A link that is off cannot
    // conflict, so it gives 0 without asking the store.
    conflict = (!(unitLink & kLibraryLinkOff) &&
                sd->IsLibraryEntryConflicting(sd->GetSelectedEngine(), 1, unitLink & kLibraryLinkNumberMask))
                   ? 2
                   : 0;
  }
  // Any kind other than 0 recalls at once, whatever the confirmation setting says.
  if (kind == 0 && sd->GetConsoleSetupBit(CS_RECALL_CONFIRM, 1, 0)) {
    sd->DialogFlag = DLG_SCENE_RECALL;
    char line[64];
    int width = 300;
    if (conflict == 2 || conflict == 3) {
      std::snprintf(line, sizeof(line), "CONFLICT SYSTEM CONFIGURATION WITH RECALLED SCENE.");
      width = 500;
    } else {
      // The last digit is shown after a point: scene 57 appears as #05.7.
      std::snprintf(line, sizeof(line), "Will recall scene #%02d.%1d", scene / 10, scene % 10);
    }
    m_Host.OpenRecallConfirmation(width, line, "Are you sure ?");
    return;
  }
  DoSceneRecall();
}

// Any answer but 1 declines. The busy flag is then lowered only if the recall question was the one
// open, so that a stray answer does not end another operation.
void CSceneMemoryView::OnSceneRecallResult(int result) {
  CSystemData* sd = Store();
  if (!sd) return;
  if (result == 1) {
    m_Host.SetWindowMask(0, MASK_RECALL_CONFIRMED);
    DoSceneRecall();
  } else if (sd->DialogFlag == DLG_SCENE_RECALL) {
    sd->m_bSceneBusy = 0;
    if (Virtual() || Simulated()) sd->SendEventByte(EVENT_RECALL_DONE, 0);
  }
  sd->DialogFlag = DLG_NONE;
}

// The order of the tests matters: with the virtual console active the scene is taken from the PC's
// own files, even if the preview is on as well.
void CSceneMemoryView::DoSceneRecall() {
  if (Virtual()) {
    OfflineSceneRecall();
    return;
  }
  CSystemData* sd = Store();
  if (Simulated()) {
    // The console holds the scene: the store reads it with its libraries, and the end of that
    // setup phase recalls what it read (OfflineSceneRecall).
    m_nRecallMode = 0;
    sd->StartSimulatedRecall(sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0));
    return;
  }
  RequestConsoleRecall();
}

// The scene number goes high byte first after the fixed bytes 1 and 0: 300 is sent as 1, 0, 1, 44.
void CSceneMemoryView::RequestConsoleRecall() {
  CSystemData* sd = Store();
  const int scene = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  const uint8_t data[4] = {1, 0, static_cast<uint8_t>(scene >> 8), static_cast<uint8_t>(scene)};
  sd->SendAreaData(AREA_EVENT, EVENT_PROGRAM_RECALL, data, sizeof(data));
}

// Reads the selected scene again, because this is also reached later, when the console's data has
// arrived. On success RecallSceneIntoImages lowers the busy flag and sends the event; on failure
// both have to be done here.
void CSceneMemoryView::OfflineSceneRecall() {
  CSystemData* sd = Store();
  if (!sd) return;
  m_nRecallScene = static_cast<uint16_t>(sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0));
  m_nRecallMode = 0;
  if (!LoadRecallScene()) {
    sd->m_bSceneBusy = 0;
    sd->ShowViewMessage(MSG_NO_DATA);
    sd->SendEventByte(EVENT_RECALL_DONE, 0);
  }
}

// Prepares a scene for the simulation and leaves the live images alone. The engine number is not
// used, and a flag other than 0 is refused. Returns 0 when the scene was loaded and handed on, -1
// otherwise.
int CSceneMemoryView::RecallSceneNumber(int /*engine*/, int scene, int flag) {
  if (flag != 0 || scene < 0 || scene >= SCENE_COUNT) return -1;
  m_nRecallMode = 1;
  m_nRecallScene = static_cast<uint16_t>(scene);
  if (!Recallable(SceneStatus(scene))) return -1;
  return LoadRecallScene() ? 0 : -1;
}

// False when the scene cannot be read: nothing is changed then.
bool CSceneMemoryView::LoadRecallScene() {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  uint8_t* entry = DirectoryEntry(m_nRecallScene);
  if (!sd || !files || !entry) return false;
  // Mode 1 does not take this branch even in the preview: a direct recall is read from the PC's
  // files.
  if (!Virtual() && Simulated() && m_nRecallMode == 0) {
    // The scene and its libraries as the store has just read them from the console.
    MemoryStage& read = sd->m_Transfer.storedScene;
    if (read.bytes.empty()) return false;
    std::memcpy(m_RecallBuffer.data(), read.Scene(), m_RecallBuffer.size());
    m_pRecallUnitRec = read.Unit();
    m_pRecallPatchRec = read.Patch();
    m_pRecallNameRec = read.Name();
  } else {
    // The first scenes are generated and have no file, so no file number is looked up for them.
    if (m_nRecallScene < kBuiltInSceneCount) {
      BuildDefaultScene(m_RecallBuffer.data(), m_nRecallScene);
    } else {
      const int fileNumber = files->SceneFileNumberOf(m_nRecallScene);
      if (fileNumber < 0 || fileNumber >= static_cast<int>(kSceneFileNumberLimit)) return false;
      if (!files->ReadDataFile(m_RecallBuffer.data(), m_RecallBuffer.size(), SceneFileName(fileNumber))) return false;
    }
    // Status, title and comment come from the directory, replacing whatever the file or the
    // generated scene carries.
    m_RecallBuffer[SC_STATUS] = entry[kSceneDirStatusAt];
    std::memcpy(&m_RecallBuffer[SC_TITLE], entry + kSceneDirTitleAt, kTitleSize);
    std::memcpy(&m_RecallBuffer[SC_COMMENT], entry + kSceneDirCommentAt, kCommentSize);
    // These are pointers to records and not copies. They are followed below, before this method
    // returns; a record may be null or belong to a link that is off.
    m_pRecallUnitRec = LibraryRecord(kKindUnit, entry[kSceneDirUnitLinkAt]);
    m_pRecallPatchRec = LibraryRecord(kKindPatch, entry[kSceneDirUnitLinkAt + 1]);
    m_pRecallNameRec = LibraryRecord(kKindName, entry[kSceneDirUnitLinkAt + 2]);
  }
  if (m_nRecallMode == 0)
    RecallSceneIntoImages();
  else
    RecallSceneIntoSimulation();
  MarkRemoteAfterRecall();
  return true;
}

// While a resync is running nothing is marked and the hold timer is not started.
void CSceneMemoryView::MarkRemoteAfterRecall() {
  CSystemData* sd = Store();
  SyncServiceHooks& remote = SyncServiceSlot::Get();
  if (remote.RemoteResyncing(*sd)) return;
  remote.StartRemoteHoldTimer(*sd);
  remote.MarkRemoteAfterRecall(*sd);
}

// Merges the linked libraries and the scene into the live images. A library is taken over only if
// its link is good and its record is there; otherwise the current image stays and the scene's link
// is marked off. The link states are worked out before the lock is taken and used again after it,
// for the setup bytes and the modified marks.
void CSceneMemoryView::RecallSceneIntoImages() {
  CSystemData* sd = Store();
  const int scene = m_nRecallScene;
  const bool simulated = Simulated();
  const uint8_t* entry = DirectoryEntry(scene);
  UnitRecallLockHit = 0;
  PatchRecallLockHit = 0;
  // Bit 0 says the unit image now differs from its library entry, bit 1 the same for the patch.
  int changes = 0;
  uint8_t* recalled = m_RecallBuffer.data();
  const bool autoGain = recalled[SC_AUTO_GAIN] != 0;
  const SimulationEntries& simulation = GetSimulationEntries();
  const bool patchLinked = GetLinkState(scene, kKindPatch) == 0 && m_pRecallPatchRec;
  const bool unitLinked = GetLinkState(scene, kKindUnit) == 0 && m_pRecallUnitRec;
  const bool nameLinked = GetLinkState(scene, kKindName) == 0 && m_pRecallNameRec;
  {
    // The images change together under the lock; the link bytes go out after it.
    std::lock_guard images(sd->m_csImages);
    if (autoGain && simulation.prepareAutoGainRecall) simulation.prepareAutoGainRecall(recalled, sd->m_abyUnit, sd->m_abyScene);
    // The patch goes in before the unit, because the unit merge and the clearing step after it
    // both work on the patch image as recalled.
    if (patchLinked) {
      if (autoGain && simulation.dropChangedPatches) simulation.dropChangedPatches(sd->m_abyPatch, m_pRecallPatchRec, simulated);
      changes |= CopyPatchRecordWithLocks(sd->m_abyPatch, m_pRecallPatchRec, simulated ? 1 : 0);
      recalled[SC_PATCH_LINK] = entry[kSceneDirUnitLinkAt + 1];
    } else {
      // The number of the current link is kept and only marked off, so it still tells where the
      // data came from.
      recalled[SC_PATCH_LINK] = sd->m_abyScene[SC_PATCH_LINK] | kLibraryLinkOff;
    }
    if (unitLinked) {
      if (MergeUnitEntry(sd->m_abyUnit, sd->m_abyPatch, m_pRecallUnitRec, simulated ? 1 : 0, autoGain).changed) changes |= 1;
      recalled[SC_UNIT_LINK] = entry[kSceneDirUnitLinkAt];
    } else {
      recalled[SC_UNIT_LINK] = sd->m_abyScene[SC_UNIT_LINK] | kLibraryLinkOff;
    }
    if (ClearPatchForUnitRecord(sd->m_abyUnit, sd->m_abyPatch, sd->m_abyScene)) changes |= 2;
    if (nameLinked) {
      std::memcpy(sd->m_abyName, m_pRecallNameRec, NAME_IMAGE_SIZE);
      recalled[SC_NAME_LINK] = entry[kSceneDirUnitLinkAt + 2];
    } else {
      recalled[SC_NAME_LINK] = sd->m_abyScene[SC_NAME_LINK] | kLibraryLinkOff;
    }
    // Copied last: the fallback links above are read from the old Scene image, which this
    // overwrites.
    std::memcpy(sd->m_abyScene, recalled, SCENE_IMAGE_SIZE);
  }
  if (patchLinked) sd->SetConsoleSetupByte(CS_PATCH_LINK, entry[kSceneDirUnitLinkAt + 1], 0);
  if (unitLinked) sd->SetConsoleSetupByte(CS_UNIT_LINK, entry[kSceneDirUnitLinkAt], 0);
  if (nameLinked) {
    sd->SetConsoleSetupByte(CS_NAME_LINK, entry[kSceneDirUnitLinkAt + 2], 0);
    SetCurrentDataModified(kKindName, 0);
  }
  // A change made by the merge outweighs a good link: the image then no longer matches the entry
  // and counts as modified. With no link and no change the mark is left as it was.
  if (changes & 1)
    SetCurrentDataModified(kKindUnit, 1);
  else if (unitLinked)
    SetCurrentDataModified(kKindUnit, 0);
  if (changes & 2)
    SetCurrentDataModified(kKindPatch, 1);
  else if (patchLinked)
    SetCurrentDataModified(kKindPatch, 0);
  if (UnitRecallLockHit || PatchRecallLockHit) sd->ShowViewMessage(MSG_LOCKED);
  if (!simulated) sd->SetEngineSetupWord(ES_RECALLED_SCENE, scene, -1);
  sd->m_bSceneBusy = 0;
  sd->SendEventByte(EVENT_RECALL_DONE, 1);
}

// Works on local copies of the three libraries, so the live images stay as they are. A library
// without a record is passed on as zeros, and the flags tell the simulation which of them to count
// as missing.
void CSceneMemoryView::RecallSceneIntoSimulation() {
  CSystemData* sd = Store();
  const int scene = m_nRecallScene;
  const uint8_t* entry = DirectoryEntry(scene);
  uint8_t* recalled = m_RecallBuffer.data();
  // Starts with all three libraries reported as missing; the loop below clears the bit of each one
  // whose link is good. Other bits from earlier are carried along.
  uint16_t flags = static_cast<uint16_t>(m_wDirectRecallFlags | kNoUnit | kNoPatch | kNoName);
  uint8_t unit[UNIT_IMAGE_SIZE] = {};
  uint8_t patch[PATCH_IMAGE_SIZE] = {};
  uint8_t name[NAME_IMAGE_SIZE] = {};
  if (m_pRecallPatchRec) std::memcpy(patch, m_pRecallPatchRec, sizeof(patch));
  if (m_pRecallUnitRec) std::memcpy(unit, m_pRecallUnitRec, sizeof(unit));
  if (m_pRecallNameRec) std::memcpy(name, m_pRecallNameRec, sizeof(name));
  SetUnitTypeDefaults(unit, sd->GetCommonSetupByte(48));
  struct Link {
    int kind, sceneByte;
    uint16_t flag;
  };
  for (const Link& link : {Link{kKindPatch, SC_PATCH_LINK, kNoPatch}, Link{kKindUnit, SC_UNIT_LINK, kNoUnit},
                           Link{kKindName, SC_NAME_LINK, kNoName}}) {
    const uint8_t number = entry[kSceneDirUnitLinkAt + static_cast<size_t>(link.kind)];
    if (GetLinkState(scene, link.kind) == 0) {
      recalled[link.sceneByte] = number;
      flags = static_cast<uint16_t>(flags & ~link.flag);
    } else {
      recalled[link.sceneByte] = number | kLibraryLinkOff;
    }
  }
  m_wDirectRecallFlags = flags;
  // Bits 5 to 7 of the flags move to bits 10 to 12, above the scene number. Scene 57 with just the
  // patch missing (0x40) gives 0x800 | 0x39 = 0x839. The scene must stay below 1024 or it would
  // run into these bits.
  const uint16_t request = static_cast<uint16_t>(((flags << 5) & 0x1C00) | scene);
  const SimulationEntries& simulation = GetSimulationEntries();
  if (simulation.prepareRecallSource) simulation.prepareRecallSource(recalled, patch, unit, name, request, flags);
}

// ---- Store ----------------------------------------------------------------------------------

void CSceneMemoryView::OnSceneStore(int mode) {
  CSystemData* sd = Store();
  if (!sd) return;
  const int scene = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  m_nStoreScene = static_cast<uint16_t>(scene);
  const int status = SceneStatus(scene);
  // The refusals come before the popups are closed and the busy flag is set, so a refused store
  // has nothing to take back.
  if (status == kStatusProtected) {
    sd->ShowViewMessage(MSG_PROTECTED);
    return;
  }
  if (status == kStatusBuiltIn || status == kStatusProtectedEmpty) {
    sd->ShowViewMessage(MSG_READ_ONLY);
    return;
  }
  m_Host.CloseAllPopups();
  char title[kTitleSize] = {};
  char comment[kCommentSize] = {};
  // Mode 0 stores the current data and offers the title now in the Scene image. Other modes edit
  // the title of the stored scene, so the texts come from its directory entry.
  if (mode == 0) {
    sd->m_bSceneBusy = 1;
    sd->GetSceneStr(SC_TITLE, title, kTitleSize);
    sd->GetSceneStr(SC_COMMENT, comment, kCommentSize);
  } else if (const uint8_t* entry = DirectoryEntry(scene)) {
    std::memcpy(title, entry + kSceneDirTitleAt, kTitleSize);
    std::memcpy(comment, entry + kSceneDirCommentAt, kCommentSize);
  }
  const int flag = mode == 0 ? DLG_SCENE_STORE : DLG_SCENE_TITLE;
  if (!m_Host.OpenStorePopup(flag, mode == 0 ? 0 : 1, scene, title, comment) && mode == 0) {
    // No window to answer: the store never started.
    sd->m_bSceneBusy = 0;
  }
}

// Changes the title and comment of a stored scene without writing the current images. Any result
// but 1 drops the edit; the popup is deleted and DialogFlag cleared in both cases.
void CSceneMemoryView::OnStoreTitleResult(int result) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  CPStore* popup = m_Host.StorePopup();
  if (sd && files && popup && result == 1) {
    char title[kTitleSize];
    char comment[kCommentSize];
    popup->GetTitle(title, kTitleSize);
    popup->GetComment(comment, kCommentSize);
    files->StoreSceneTitle(title, comment, 0);
    SyncServiceHooks& remote = SyncServiceSlot::Get();
    if (!remote.RemoteResyncing(*sd)) remote.MarkRemoteSceneTitleDirty(*sd, sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0), true);
  }
  if (sd) sd->DialogFlag = DLG_NONE;
  m_Host.DeleteStorePopup();
}

// Moves the store on by one answer. From the store popup, 1 goes through the library windows, 2
// stores the libraries chosen in the popup straight away and anything else cancels; from a library
// window -1 cancels. Answers that arrive while DialogFlag names another operation are ignored.
void CSceneMemoryView::OnStoreResult(int result) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return;
  bool cancel = false;
  switch (sd->DialogFlag.load()) {
    case DLG_SCENE_STORE:
      if (result == 1 || result == 2) {
        files->SetMidiBusy(1);
        // Remembered so that a cancel knows it has to lift the MIDI busy state. After a write this
        // is done by the success or failure path of StoreCurrentScene.
        m_bMidiBracketOpen = true;
      }
      if (result == 1) {
        sd->DialogFlag = DLG_STORE_UNIT_LIBRARY;
        OpenNextLibraryWindow();
      } else if (result == 2) {
        sd->DialogFlag = DLG_SCENE_WRITING;
        StoreLinkedLibraries(false);
      } else {
        cancel = true;
      }
      break;
    case DLG_STORE_UNIT_LIBRARY:
    case DLG_STORE_PATCH_LIBRARY:
    case DLG_STORE_NAME_LIBRARY: {
      const int step = sd->DialogFlag.load();
      m_Host.DeleteStoreChainWindow();
      if (result == -1) {
        cancel = true;
        break;
      }
      // The flag has to move on before the next window is looked for, since OpenNextLibraryWindow
      // finds its step by it.
      sd->DialogFlag = step == DLG_STORE_UNIT_LIBRARY    ? DLG_STORE_PATCH_LIBRARY
                       : step == DLG_STORE_PATCH_LIBRARY ? DLG_STORE_NAME_LIBRARY
                                                         : DLG_SCENE_WRITING;
      OpenNextLibraryWindow();
      break;
    }
    default: return;
  }
  if (cancel) {
    CancelSceneStore();
    return;
  }
  // Tested after the switch, because the chain may have skipped all its remaining steps and
  // reached the writing state within this same call.
  if (sd->DialogFlag == DLG_SCENE_WRITING) {
    StoreCurrentScene(false);
    m_Host.DeleteStorePopup();
    m_bMidiBracketOpen = false;
  }
}

// OnStoreResult comes here before the scene itself is written, so the directory needs no repair:
// the popup, the MIDI state, the busy flag and DialogFlag are enough.
void CSceneMemoryView::CancelSceneStore() {
  CSystemData* sd = Store();
  m_Host.DeleteStorePopup();
  if (m_bMidiBracketOpen) {
    if (CDataFiles* files = CurrentDataFiles()) files->SetMidiBusy(0);
    m_bMidiBracketOpen = false;
  }
  sd->m_bSceneBusy = 0;
  sd->DialogFlag = DLG_NONE;
}

// Opens the window of the current step, or skips ahead to the first later step that needs one. If
// none does, DialogFlag is left at DLG_SCENE_WRITING and the caller writes the scene.
void CSceneMemoryView::OpenNextLibraryWindow() {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  // The steps in chain order: their DialogFlag, library kind, Scene link byte and whether a
  // built-in linked entry needs storing too.
  struct Step {
    int flag, kind, sceneByte;
    bool builtInStores;
  };
  constexpr Step kSteps[] = {{DLG_STORE_UNIT_LIBRARY, kKindUnit, SC_UNIT_LINK, true},
                             {DLG_STORE_PATCH_LIBRARY, kKindPatch, SC_PATCH_LINK, false},
                             {DLG_STORE_NAME_LIBRARY, kKindName, SC_NAME_LINK, false}};
  const int modified = sd->GetConsoleSetupByte(CS_CHANGED_FLAGS, 0);
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    if (sd->DialogFlag != step.flag) continue;
    const int link = sd->GetSceneByte(step.sceneByte) & kLibraryLinkNumberMask;
    // A link past the directory names no entry: the library is stored as into an empty one.
    const uint8_t status = static_cast<size_t>(link) < kIndexedLibraryEntries
                               ? IndexRegionOf(step.kind).Record(files->LibraryMemory(), static_cast<size_t>(link))[kLibraryStatusAt]
                               : kStatusEmpty;
    // A step is needed if its changed bit is set or its entry is empty, and for units also if the
    // entry is built in. With flags of 4 and three stored entries, unit and patch are skipped and
    // the name window opens.
    const bool needed = ((modified >> step.kind) & 1) || status == kStatusEmpty || (step.builtInStores && status == kStatusBuiltIn);
    // A window that cannot be opened is passed over like a step that is not needed, so the chain
    // does not wait for an answer that cannot come.
    if (needed && m_Host.OpenStoreChainWindow(step.flag, step.kind)) return;
    // The next turn of the loop compares against this new flag, which is how several steps are
    // skipped in one call.
    sd->DialogFlag = i + 1 < std::size(kSteps) ? kSteps[i + 1].flag : DLG_SCENE_WRITING;
  }
}

std::string CSceneMemoryView::FormatTimeStamp(int month, int day, int year, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
  return text;
}

// Stores the current unit, patch and name images into the chosen library entries and links the
// scene to them. The numbers come from the console's request or from the popup. Each image gets
// its trailer and is copied under the lock; the files are then written from the copies, and
// entries written without error are also placed in the library memory.
void CSceneMemoryView::StoreLinkedLibraries(bool fromConsole) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  CPStore* popup = fromConsole ? nullptr : m_Host.StorePopup();
  if (!sd || !files || (!fromConsole && !popup)) return;
  // 255 stands for a kind that is not stored; the last loop skips such kinds.
  uint8_t numbers[4] = {255, 255, 255, 255};
  uint8_t chosen[3] = {255, 255, 255};
  uint8_t storeFlags[3] = {0, 0, 0};
  if (popup) popup->GetLibraryLinks(chosen, storeFlags);
  struct Kind {
    uint8_t* image;
    int bytes;
    const char* tag;
    int tagAt;
    ChecksumOrder order;
    int setupByte, sceneByte;
  };
  const Kind kinds[3] = {
      {sd->m_abyUnit, UNIT_IMAGE_SIZE, "UN", 2972, ChecksumOrder::HighFirst, CS_UNIT_LINK, SC_UNIT_LINK},
      {sd->m_abyPatch, PATCH_IMAGE_SIZE, "PT", 1276, ChecksumOrder::LowFirst, CS_PATCH_LINK, SC_PATCH_LINK},
      {sd->m_abyName, NAME_IMAGE_SIZE, "NM", 2556, ChecksumOrder::LowFirst, CS_NAME_LINK, SC_NAME_LINK},
  };
  // Each stored kind's image as the lock saw it once its trailer was written: what goes into
  // the file and the library memory alike.
  std::vector<uint8_t> stored[3];
  for (int kind = 0; kind < 3; ++kind) {
    int number = 0;
    int valid = 0;
    if (fromConsole) {
      files->GetStoreLibraryNumber(kind, number, valid);
    } else {
      number = chosen[kind];
      valid = storeFlags[kind];
    }
    // A kind without a valid number is left out while the others are still stored.
    if (!valid || number < 0 || static_cast<size_t>(number) >= kIndexedLibraryEntries) continue;
    const Kind& k = kinds[kind];
    {
      std::lock_guard images(sd->m_csImages);
      if (kind == kKindUnit) {
        // The unit image has two summed blocks. The first covers bytes 0 to 763, with its tag at
        // 764 and sum at 766; byte 762 lies inside it and so must be cleared before summing.
        k.image[762] = 0;
        std::memcpy(k.image + 764, "UT", 2);
        StoreChecksum(k.image + 766, BlockChecksum(k.image, 764), ChecksumOrder::HighFirst);
      }
      std::memcpy(k.image + k.tagAt, k.tag, 2);
      // The second unit block starts at 768, behind the first one's trailer. The other images have
      // a single block from 0: the patch sums bytes 0 to 1275, with the tag at 1276 and the sum at
      // 1278.
      const int first = kind == kKindUnit ? 768 : 0;
      StoreChecksum(k.image + k.tagAt + 2, BlockChecksum(k.image + first, static_cast<size_t>(k.tagAt - first)), k.order);
      // Copied while the lock is held, so that later edits cannot make the file differ from its
      // checksum.
      stored[kind].assign(k.image, k.image + k.bytes);
      sd->m_abyScene[k.sceneByte] = static_cast<uint8_t>(number);
    }
    uint8_t* index = IndexRegionOf(kind).Record(files->LibraryMemory(), static_cast<size_t>(number));
    index[kLibraryStatusAt] = kStatusStored;
    if (fromConsole)
      std::memcpy(index, files->m_szStoreTitle, kTitleSize);
    else
      popup->ApplyLibraryTitle(kind);
    // The setters run after the lock is released. From here the image counts as unmodified, since
    // it matches the entry it is linked to.
    sd->SetConsoleSetupByte(k.setupByte, number, 0);
    sd->SetSceneByte(k.sceneByte, number);
    SetCurrentDataModified(kind, 0);
    numbers[kind] = static_cast<uint8_t>(number);
  }
  uint8_t results[4];
  // The call gets the entry numbers in this array and leaves a result for each kind in it, so the
  // numbers are kept separately for the loop below.
  std::memcpy(results, numbers, sizeof(results));
  const uint8_t* const records[3] = {stored[0].data(), stored[1].data(), stored[2].data()};
  files->StoreLinkedLibraryEntries(results, records);
  // What was written is kept in the library memory as a reload would read it back.
  for (int kind = 0; kind < 3; ++kind) {
    // An entry that failed to write keeps its old contents in the library memory.
    if (numbers[kind] == 255 || results[kind] != 0) continue;
    uint8_t* record = DataRegionOf(kind).Record(files->LibraryMemory(), numbers[kind]);
    std::memcpy(record, stored[kind].data(), stored[kind].size());
    if (kind == kKindUnit) ResetFlaggedPortLabels(record);
    if (kind == kKindName && numbers[kind] < kVerticalNameRegion.count)
      BuildReorderedNameRecord(kVerticalNameRegion.Record(files->LibraryMemory(), numbers[kind]), record);
  }
}

// Writes the Scene image to the selected scene's file and brings its directory entry up to date.
// The old entry is saved first, then title, image and entry are prepared, and the result of the
// file write decides between FinishSceneStore and RestoreAfterStoreFailure. With titleFromBuffer
// the title comes from m_szStoreTitle and the comment is left alone.
void CSceneMemoryView::StoreCurrentScene(bool titleFromBuffer) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return;
  m_nStoreScene = static_cast<uint16_t>(sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0));
  uint8_t* entry = DirectoryEntry(m_nStoreScene);
  if (!entry) return;
  // Taken before anything in the entry changes; a failed store gets the old links and checksums
  // back from it.
  std::memcpy(m_SavedEntry.data(), entry, m_SavedEntry.size());
  const int status = entry[kSceneDirStatusAt];
  int fileNumber = files->SceneFileNumberOf(m_nStoreScene);
  // An overwritten scene can be brought back by an undo, so its entry and slot are kept. A store
  // into an empty slot has no earlier scene, hence kNoUndoSlot.
  if (status != kStatusEmpty) {
    std::memcpy(files->m_abyUndoDirectoryRecord, entry, kSceneDirRecordSize);
    files->m_wUndoSceneSlot = m_nStoreScene;
  } else {
    // What a failed store puts back: the blank entry of an empty slot, which the directory's
    // checks accept, not a zeroed one.
    std::memset(files->m_abyUndoDirectoryRecord, 0, kSceneDirRecordSize);
    CLibraryInit().BlankSceneEntry(files->m_abyUndoDirectoryRecord);
    files->m_wUndoSceneSlot = kNoUndoSlot;
  }
  char title[kTitleSize];
  char comment[kCommentSize];
  CPStore* popup = titleFromBuffer ? nullptr : m_Host.StorePopup();
  if (titleFromBuffer) {
    // The comment buffer is not filled on this path, which is why the later uses of it test
    // titleFromBuffer.
    std::memcpy(title, files->m_szStoreTitle, kTitleSize);
  } else if (popup) {
    popup->GetTitle(title, kTitleSize);
    popup->GetComment(comment, kCommentSize);
  } else {
    sd->GetSceneStr(SC_TITLE, title, kTitleSize);
    sd->GetSceneStr(SC_COMMENT, comment, kCommentSize);
  }
  sd->SetSceneStr(SC_TITLE, title, kTitleSize);
  if (!titleFromBuffer) sd->SetSceneStr(SC_COMMENT, comment, kCommentSize);
  sd->SetSceneByte(SC_STATUS, status);
  std::memcpy(entry + kSceneDirTitleAt, title, kTitleSize);
  if (!titleFromBuffer) std::memcpy(entry + kSceneDirCommentAt, comment, kCommentSize);
  // Sums, links, file number and time are renewed only when the store came through the writing
  // step; otherwise the entry keeps them and only its texts change.
  const bool writing = sd->DialogFlag == DLG_SCENE_WRITING;
  {
    // The file, its checksums and the directory's copy of them are one state of the image.
    std::lock_guard images(sd->m_csImages);
    std::memcpy(&sd->m_abyScene[SC_TITLE], title, kTitleSize);
    if (!titleFromBuffer) std::memcpy(&sd->m_abyScene[SC_COMMENT], comment, kCommentSize);
    sd->m_abyScene[SC_STATUS] = 1;
    // Summed after the title, comment and status are in place, so the sums agree with the bytes
    // copied to the file.
    if (writing)
      for (const ChecksumBlock& block : kSceneBlocks)
        StoreChecksum(&sd->m_abyScene[block.at],
                      BlockChecksum(&sd->m_abyScene[block.first], static_cast<size_t>(block.end - block.first)),
                      ChecksumOrder::LowFirst);
    // The file is written from this copy, which lets the lock go before the disk is touched.
    std::copy_n(sd->m_abyScene, SCENE_IMAGE_SIZE, m_StoreBuffer.begin());
  }
  const uint8_t links[3] = {m_StoreBuffer[SC_UNIT_LINK], m_StoreBuffer[SC_PATCH_LINK], m_StoreBuffer[SC_NAME_LINK]};
  if (writing) {
    // An empty slot has no file yet and gets a number, kept low byte first: 300 is stored as 44,
    // 1. An occupied slot goes on using its own file.
    if (status == kStatusEmpty) {
      entry[kSceneDirStatusAt] = kStatusStored;
      fileNumber = files->AllocSceneFileNumber();
      entry[kSceneDirFileNumberAt] = static_cast<uint8_t>(fileNumber);
      entry[kSceneDirFileNumberAt + 1] = static_cast<uint8_t>(fileNumber >> 8);
    }
    std::memcpy(entry + kSceneDirUnitLinkAt, links, sizeof(links));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string stamp = FormatTimeStamp(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour,
                                              local.tm_min, local.tm_sec);
    std::memcpy(entry + kSceneDirTimeAt, stamp.data(), kTimeTextSize);
    entry[kSceneDirTimeEnd] = 0;
    // The sums are copied byte for byte from the stored image, in the low-first order they were
    // written with.
    for (int n = 0; n < 3; ++n) std::memcpy(entry + kSceneDirSumsAt + 2 * n, &m_StoreBuffer[kSceneBlocks[n].at], 2);
  }
  files->Environment().ResetGlobalPasteUndo();
  const int result = files->StoreSceneFile(m_nStoreScene, fileNumber, m_StoreBuffer.data());
  if (result == 0)
    FinishSceneStore();
  else
    RestoreAfterStoreFailure(result);
  // Stored or not, a scene list UNDO no longer takes back what was edited before.
  ClearSceneChangedRange();
}

// Makes the stored scene the current one and tells the other parts about it: the scene page if it
// is shown, the link, the direct recall data and the remote side, the last unless it is resyncing.
void CSceneMemoryView::FinishSceneStore() {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  files->SetMidiBusy(0);
  // Number 3 follows the three library kinds and stands for the scene itself.
  SetCurrentDataModified(3, 0);
  sd->SetConsoleSetupWord(CS_CURRENT_SCENE, m_nStoreScene, 0);
  // In the preview the engine setup is left alone, so the event below can carry a scene other than
  // the one stored.
  if (!Simulated()) {
    sd->SetEngineSetupWord(ES_RECALLED_SCENE, m_nStoreScene, -1);
    sd->SetEngineSetupWord(ES_CURRENT_SCENE, m_nStoreScene, -1);
  }
  if (m_Host.ScenePageShown()) m_Host.SendToScenePage(WMU_SCENE_STORED, m_nStoreScene, 0);
  sd->SendEventWord(EVENT_SCENE_UPDATE, sd->GetEngineSetupWord(ES_RECALLED_SCENE, -1));
  files->RefreshDirectRecall(m_nStoreScene);
  SyncServiceHooks& remote = SyncServiceSlot::Get();
  if (!remote.RemoteResyncing(*sd)) remote.MarkRemoteSceneDirty(*sd, m_nStoreScene, true);
}

// Ends the busy state and, for codes 1 to 7, puts back the directory entry, the links and the
// checksums. Other codes leave those as the store set them. The edited data stays in the images
// and is marked modified, since it is not safely in a file.
void CSceneMemoryView::RestoreAfterStoreFailure(int code) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  files->SetMidiBusy(0);
  files->ClearSceneUndo();
  sd->m_bSceneBusy = 0;
  sd->DialogFlag = DLG_NONE;
  if (code >= 1 && code <= 7) {
    if (uint8_t* entry = DirectoryEntry(m_nStoreScene))
      std::memcpy(entry, files->m_abyUndoDirectoryRecord, kSceneDirRecordSize);
    // Taken from the saved entry and not from the undo record, which for an empty slot holds a
    // blank entry.
    const uint8_t* saved = m_SavedEntry.data();
    sd->SetConsoleSetupByte(CS_UNIT_LINK, saved[kSceneDirUnitLinkAt], 0);
    sd->SetConsoleSetupByte(CS_PATCH_LINK, saved[kSceneDirUnitLinkAt + 1], 0);
    sd->SetConsoleSetupByte(CS_NAME_LINK, saved[kSceneDirUnitLinkAt + 2], 0);
    sd->SetSceneByte(SC_UNIT_LINK, saved[kSceneDirUnitLinkAt]);
    sd->SetSceneByte(SC_PATCH_LINK, saved[kSceneDirUnitLinkAt + 1]);
    sd->SetSceneByte(SC_NAME_LINK, saved[kSceneDirUnitLinkAt + 2]);
    // The directory keeps its checksum copies low byte first; the scene words are big-endian.
    for (int n = 0; n < 3; ++n)
      sd->SetSceneWord(kSceneBlocks[n].at, saved[kSceneDirSumsAt + 2 * n] | saved[kSceneDirSumsAt + 2 * n + 1] << 8);
  }
  SetCurrentDataModified(3, 1);
}

// The undo runs between SetMidiBusy(1) here and SetMidiBusy(0) in FinishStoreUndo, so that method
// has to be called whatever code the undo returns.
void CSceneMemoryView::OnStoreUndo() {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return;
  sd->m_bSceneBusy = 1;
  GetSkinHost().m_bOperationBusy = 1;
  sd->SendEventByte(EVENT_STORE_UNDO, 1);
  files->SetMidiBusy(1);
  const int code = files->UndoSceneStore();
  // The scene file is the stored one again: an older paste must not be undone over it.
  files->Environment().ResetGlobalPasteUndo();
  FinishStoreUndo(code);
}

void CSceneMemoryView::FinishStoreUndo(int code) {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  // The images were not touched by the undo, so they no longer count as matching the stored scene.
  SetCurrentDataModified(3, 1);
  files->SetMidiBusy(0);
  // Looks for the undone scene among the twelve direct recall words. On a match the whole table of
  // 24 bytes is written back with the values just read; one match is enough, as the write covers
  // all the words.
  for (int n = 0; n < kDirectRecallWords; ++n) {
    if (sd->GetCommonSetupWord(2 * n) != files->m_wUndoSceneSlot) continue;
    uint8_t table[2 * kDirectRecallWords];
    sd->GetCommonSetupStr(0, table, sizeof(table));
    sd->SetCommonSetupStr(0, table, sizeof(table));
    break;
  }
  // Sent in place of a scene number, for a failed undo as well.
  sd->SendEventWord(EVENT_SCENE_UPDATE, kSceneUpdateAfterUndo);
  if (code != 0) {
    char text[48];
    std::snprintf(text, sizeof(text), "%s%d", "Store Undo Error ERRCODE:", code);
    sd->ShowViewMessage(MSG_CANNOT_UNDO, text);
  }
  // The scene page is told whatever the code was.
  if (m_Host.ScenePageShown()) m_Host.SendToScenePage(WMU_STORE_UNDO, files->m_wUndoSceneSlot, 0);
}
