// The transfer areas: whole items without an area image (the connection handshake, the scene
// directory, library files, stored scenes, the scene-recall answer), handled by the state the
// connection or the started event left.
#include <algorithm>
#include <cstring>

#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "data/sync/sync_tables.h"
#include "data/sync/system_data_bulk_transfer.h"

namespace {

constexpr int kConnectAnswerAddress = 257;
// Marks the end of an item: it arrives where a block number, or a scene number in the directory,
// would otherwise stand.
constexpr uint16_t kItemEnd = 0xFFFF;
// Third argument of SendRequest: 0 opens an item, and this value asks for the block after the one
// just handled. The receivers here send it once per block, so the next block is not requested
// before the current one is dealt with.
constexpr int kNextBlock = 256;
constexpr int kBlockNumberSize = 2;

// Where the SceneHeaderRecord's fields go in the staging entry and the directory entry.
struct HeaderField {
  int record;
  int length;
  int stage;
  int directory;
};
// The status byte sits behind the comment in a staging entry but in front of it in a directory
// entry, hence two offset columns. Record bytes 0 and 1 hold the scene number and are not listed.
constexpr HeaderField kHeaderFields[] = {
    {2, 16, 0, 0},      // title
    {18, 32, 20, 21},   // comment
    {50, 1, 56, 20},    // status
    {51, 3, 57, 57},    // unit, patch and name library numbers
    {54, 19, 61, 62},   // date and time of storing
};
// Staging entry ranges copied into the directory at the end of the directory download.
struct StageCopy {
  int stage;
  int length;
  int directory;
};
// These ranges are wider than the received fields, so the padding is copied as well: the 16-byte
// title travels as 20 bytes. The comment moves from 20 to 21 because the status byte goes in at
// 20. The last range, 61 + 20, ends exactly at the staging entry size of 81.
constexpr StageCopy kStageCopies[] = {{0, 20, 0}, {56, 1, 20}, {20, 36, 21}, {57, 3, 57}, {61, 20, 62}};


// Progress of the directory and library download.
constexpr int kRecordsPerStep = 200;
constexpr int kDirectoryProgressBase = 45;
constexpr int kDirectoryProgressDone = 50;
constexpr int kLibraryProgressBase = 50;
constexpr int kLibraryProgressStep = 5;
constexpr int kLibraryKindFirst = 1;
constexpr int kLibraryKindLast = 12;
constexpr int kInputChannelKind = 9;
constexpr int kOutputChannelKind = 10;
struct KindProgress {
  int kind;
  int blocks;
  int base;
};
// Kinds 9 and 10 also report while they run. Kind 8 ends at 5 * 8 + 50 = 90, which is the base of
// kind 9; its first 80 blocks give 91, and its end gives 95, the base of kind 10.
constexpr KindProgress kDownloadKindProgress[] = {{kInputChannelKind, 80, 90}, {kOutputChannelKind, 40, 95}};
constexpr int kUpdateBlocksPerStep = 40;
constexpr int kUpdateChannelBase = 10, kUpdateChannelStep = 10;
constexpr int kUpdateBase = 50, kUpdateStep = 20;

constexpr int kTransferEndReset = 1;

// Directory update modes in which a single answer, for m_wTransferScene, completes the exchange.
constexpr int kModesOneScene[] = {0, 1, 3};

// The stored-scene read: its items, where each lands, and what follows at its end.
constexpr int kItemAddressBit = 0x80;
// From this address on, bit 0x80 is removed before the item is looked up: 24709 becomes 24581,
// entry 5. That works because these items have at most 100 entries on bases whose low byte is 0.
// Stored scenes lie below the limit, since their numbers run to 999 and need that bit.
constexpr int kItemAddressFlagFrom = 24576;
constexpr int kItemCount = 100;
constexpr int kStoredSceneAddress = 20480;
constexpr int kStoredSceneCount = 1000;
// The values are used as indexes into images[] in OnStoredSceneBlock and, except for Scene, into
// m_abyStoredSceneLibs. Reordering them means changing both.
enum class StoredItem { Unit, Patch, Name, Scene };
struct StoredItemRange {
  StoredItem item;
  int first;   // address of entry 0
  int count;
  size_t size;
  int progress;   // posted at its end; 0 for the scene
};
// The rows are in reading order: the end of one item requests the row after it. Scene has to stay
// last, because it is the one row that ends the read instead of looking at the next.
constexpr StoredItemRange kStoredItems[] = {
    {StoredItem::Unit, 24576, kItemCount, UNIT_IMAGE_SIZE, 25},
    {StoredItem::Patch, 28672, kItemCount, PATCH_IMAGE_SIZE, 50},
    {StoredItem::Name, 32768, kItemCount, NAME_IMAGE_SIZE, 75},
    {StoredItem::Scene, kStoredSceneAddress, kStoredSceneCount, SCENE_IMAGE_SIZE, 0},
};
constexpr int kSceneBlocksPerStep = 45;
constexpr int kSceneProgressBase = 80;
constexpr int kSceneProgressStep = 10;

bool IsOneSceneMode(int mode) { return OneOf(kModesOneScene, mode); }

}  // namespace

// The sync state, not the area code, decides who handles a message. Bulk states come before the
// check for empty data, so their handler also sees empty messages; every other state drops them.
void CSystemData::OnTransferReceived(AreaCode area, int operation, int address, const uint8_t* data,
                                     int length) {
  if (m_nSyncState == SYNC_BULK_UPLOAD || m_nSyncState == SYNC_BULK_DOWNLOAD) {
    OnTransferMessage(*this, area, operation, address, data, length);
    return;
  }
  if (!data || length <= 0) return;
  switch (m_nSyncState) {
    case SYNC_CONNECT_REQUESTED:
      if (address == kConnectAnswerAddress) OnConnectAnswer(data[0]);
      return;
    case SYNC_CONNECT_INFO: OnConnectInfoReceived(address, data, length); return;
    case SYNC_DIRECTORY_DOWNLOAD:
    case SYNC_LIBRARY_DOWNLOAD: OnDownloadDirectoryAndLibraries(address, data, length); return;
    case SYNC_DIRECTORY_UPDATE: OnSceneDirectoryUpdate(address, data, length); return;
    case SYNC_LIBRARY_UPDATE: OnLibraryFileUpdate(address, data, length); return;
    case SYNC_STORED_SCENE: OnStoredSceneBlock(address, data, length); return;
    case SYNC_SCENE_RECALL:
      if (address != TRANSFER_SCENE_RECALL_ADDRESS) return;
      m_nSyncState = SYNC_IDLE;
      SendToView(WMU_SCENE_RECALL, 0, data[0] ? 2 : 0);
      return;
    default: return;
  }
}

// Collects one library item in the temporary file and returns true at its end marker. Callers must
// have checked that at least the two bytes of the block number are there. Each block except the
// end marker is answered with a request for the next, even when the file could not be created, so
// the dialogue still runs to its end.
bool CSystemData::ReceiveLibraryBlock(int kind, const uint8_t* data, int length) {
  const int block = BigEndianWord(data);
  if (block == 0) {
    m_Transfer.downloadFile.reset(std::fopen(DataPath(DOWNLOAD_FILE_NAME).c_str(), "wb"));
    m_Transfer.downloadFailed = !m_Transfer.downloadFile;
    if (m_Transfer.downloadFailed) {
      m_ErrorLog.LogOut("%s could not be created", DOWNLOAD_FILE_NAME);
      ShowViewMessage(0, "CANNOT CREATE DOWNLOAD.TMP!");
    }
  }
  if (block == kItemEnd) {
    const bool complete = m_Transfer.downloadFile && !m_Transfer.downloadFailed;
    // Closing the file flushes its buffered data, so this must come before LoadLibraries reads it.
    m_Transfer.downloadFile.reset();
    if (complete) SyncServiceSlot::Get().LoadLibraries(*this, kind, 1);
    return true;
  }
  if (m_Transfer.downloadFile && length > kBlockNumberSize) {
    const size_t n = static_cast<size_t>(length - kBlockNumberSize);
    // A short write only marks the item as failed. Later blocks are still accepted, the end marker
    // then skips the load, and block 0 of the next item clears the mark.
    if (std::fwrite(data + kBlockNumberSize, 1, n, m_Transfer.downloadFile.get()) != n) m_Transfer.downloadFailed = true;
  }
  SendRequest(GetTransferArea(), kind, kNextBlock, TRANSFER_SOURCE_ID);
  return false;
}

// Copies all listed fields without a length check, so the caller must hold a complete header
// record.
void CSystemData::StoreSceneHeader(const uint8_t* record, uint8_t* entry, bool toStage) {
  for (const HeaderField& f : kHeaderFields) {
    std::memcpy(entry + (toStage ? f.stage : f.directory), record + f.record, static_cast<size_t>(f.length));
  }
}

// The reverse of StoreSceneHeader for a directory entry. The number goes out high byte first, so
// scene 300 becomes 0x01, 0x2C; bytes outside the field table stay 0.
void CSystemData::BuildSceneHeader(const uint8_t* entry, int number, uint8_t* record) {
  std::memset(record, 0, kSceneHeaderRecordSize);
  record[0] = static_cast<uint8_t>(number >> 8);
  record[1] = static_cast<uint8_t>(number);
  for (const HeaderField& f : kHeaderFields) {
    std::memcpy(record + f.record, entry + f.directory, static_cast<size_t>(f.length));
  }
}

// Runs in two phases chosen by the sync state. Directory records are staged until the end marker,
// then merged into m_pLibMemory; after that the library kinds 1 to 12 are fetched one after the
// other. The end of kind 12 closes the whole connection dialogue.
void CSystemData::OnDownloadDirectoryAndLibraries(int address, const uint8_t* data, int length) {
  if (length < kBlockNumberSize) return;
  if (m_nSyncState == SYNC_DIRECTORY_DOWNLOAD) {
    if (address != LINK_ITEM_REQUEST_ADDRESS) return;
    m_Transfer.EnsureSceneDirectory();
    const int number = BigEndianWord(data);
    if (number != kItemEnd) {
      // Records of built-in scenes, short records and numbers out of range are not staged, but
      // they still count for progress and the next record is still requested.
      if (length >= int(kSceneHeaderRecordSize) && number >= int(kBuiltInSceneCount) && number <= LAST_SCENE) {
        StoreSceneHeader(data, m_Transfer.sceneDirectory.data() + number * SCENE_STAGE_ENTRY_SIZE, true);
        m_Transfer.sceneStaged[static_cast<size_t>(number)] = true;
      }
      if (++m_Transfer.blockCount == kRecordsPerStep) {
        m_Transfer.blockCount = 0;
        ReportSetupProgress(*this, kDirectoryProgressBase + ++m_Transfer.groupCount);
      }
      SendRequest(GetTransferArea(), LINK_ITEM_REQUEST_ADDRESS, kNextBlock, TRANSFER_SOURCE_ID);
      return;
    }
    ReportSetupProgress(*this, kDirectoryProgressDone);
    if (m_pLibMemory) {
      for (int n = int(kBuiltInSceneCount); n <= LAST_SCENE; ++n) {
        // Scenes the console did not send keep the directory entry they had.
        if (!m_Transfer.sceneStaged[static_cast<size_t>(n)]) continue;
        const uint8_t* stage = m_Transfer.sceneDirectory.data() + n * SCENE_STAGE_ENTRY_SIZE;
        uint8_t* entry = m_pLibMemory.get() + n * kSceneDirRecordSize;
        for (const StageCopy& c : kStageCopies) std::memcpy(entry + c.directory, stage + c.stage, static_cast<size_t>(c.length));
      }
    }
    m_nSyncState = SYNC_LIBRARY_DOWNLOAD;
    SendRequest(GetTransferArea(), kLibraryKindFirst, 0, TRANSFER_SOURCE_ID);
    m_Transfer.blockCount = m_Transfer.groupCount = 0;
    return;
  }

  const int kind = address;
  if (kind < kLibraryKindFirst || kind > kLibraryKindLast) return;
  if (BigEndianWord(data) != kItemEnd) {
    for (const KindProgress& p : kDownloadKindProgress) {
      // The kind is tested first, so blocks of other kinds do not advance the counter.
      if (p.kind == kind && ++m_Transfer.blockCount % p.blocks == 0) ReportSetupProgress(*this, p.base + ++m_Transfer.groupCount);
    }
    ReceiveLibraryBlock(kind, data, length);
    return;
  }
  ReceiveLibraryBlock(kind, data, length);
  ReportSetupProgress(*this, kLibraryProgressStep * kind + kLibraryProgressBase);
  // Kind 10 counts from zero; without this its reports would continue from the groups of kind 9.
  if (kind == kInputChannelKind) m_Transfer.blockCount = m_Transfer.groupCount = 0;
  if (kind < kLibraryKindLast) {
    SendRequest(GetTransferArea(), kind + 1, 0, TRANSFER_SOURCE_ID);
    return;
  }
  m_Transfer.blockCount = m_Transfer.groupCount = 0;
  ResetTransientState(kTransferEndReset);
  SetAnswerTimeout(false, 0);
  SendManagerVersion(0);
  SendEventByte(EVT_TRANSFER_NOTICE, 0);
  m_nSyncState = SYNC_IDLE;
  SyncServiceSlot::Get().RecheckGpiAssignments(*this);
  PostLinkMode(1, 0);
  StartRemoteAfterConnect(*this);
  if (GetEngineSetupWord(ES_RECALLED_SCENE, -1) == 0 &&
      ReconcileEngineUnits(GetSelectedEngine(), STATUS_SLOT_RECORD, 0, 0) != -1) {
    SendToView(WMU_UNIT_STATE, 0, 0);
  }
}

void CSystemData::OnSceneDirectoryUpdate(int address, const uint8_t* data, int length) {
  if (address != LINK_ITEM_REQUEST_ADDRESS || length < kBlockNumberSize) return;
  const int number = BigEndianWord(data);
  const int mode = m_byDirectoryUpdateMode;
  // The end marker never counts as a record, and a short record is not stored, though its number
  // still steers the dialogue below.
  const bool stored = number <= LAST_SCENE && length >= int(kSceneHeaderRecordSize);
  if (stored && m_pLibMemory) StoreSceneHeader(data, m_pLibMemory.get() + number * kSceneDirRecordSize, false);
  if (IsOneSceneMode(mode)) {
    // An end marker instead of a record means there is no header for the requested scene, so its
    // entry is cleared.
    if (number == kItemEnd) ClearSceneEntries(m_wTransferScene, m_wTransferScene);
  } else if (number <= LAST_SCENE) {
    SendToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(number / 10), 0);
    SendRequest(GetTransferArea(), LINK_ITEM_REQUEST_ADDRESS, kNextBlock, TRANSFER_SOURCE_ID);
    return;
  }
  SendToView(WMU_LINK_PROGRESS, PROGRESS_DONE, 0);
  SetAnswerTimeout(false, 0);
  SendToView(WMU_SETUP_PHASE, 0, SETUP_PHASE_DIRECTORY);
  m_nSyncState = SYNC_IDLE;
  RefreshAfterDataChange(0);
  // Freeing the slot starts the next waiting event, so the state must be idle by now; setting it
  // afterwards would overwrite the state of the new exchange.
  RemovePendingEvent();
}

void CSystemData::OnLibraryFileUpdate(int address, const uint8_t* data, int length) {
  const int kind = address;
  if (length < kBlockNumberSize || kind < kLibraryKindFirst || kind > kLibraryKindLast) return;
  const bool channel = kind == kInputChannelKind || kind == kOutputChannelKind;
  const int base = channel ? kUpdateChannelBase : kUpdateBase;
  const int block = BigEndianWord(data);
  if (block == 0) {
    PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(base), 0);
    m_Transfer.blockCount = m_Transfer.groupCount = 0;
  }
  if (block != kItemEnd) {
    if (++m_Transfer.blockCount % kUpdateBlocksPerStep == 0) {
      // After 40 blocks kind 9 shows 10 + 10 = 20, kind 10 shows 10 + 20 = 30 and the other kinds
      // 50 + 20 = 70.
      const int step = kind == kInputChannelKind ? kUpdateChannelStep : kUpdateStep;
      PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(base + ++m_Transfer.groupCount * step), 0);
    }
    ReceiveLibraryBlock(kind, data, length);
    return;
  }
  SetAnswerTimeout(false, 0);
  SendToView(WMU_LINK_PROGRESS, PROGRESS_DONE, 0);
  ReceiveLibraryBlock(kind, data, length);
  SendToView(WMU_SETUP_PHASE, 0, SETUP_PHASE_LIBRARY);
  m_nSyncState = SYNC_IDLE;
  RequestView({ViewOp::RefreshEditLamp});
  RefreshAfterDataChange(0);
  RemovePendingEvent();
}

void CSystemData::StartSimulatedRecall(int scene) {
  m_wTransferScene = static_cast<uint16_t>(scene);
  StartStoredSceneRead();
}

// Reads a stored scene in four items, Unit, Patch, Name and Scene, taking the library numbers from
// the scene's directory entry. With numbers 5, 7 and 9 for scene 120 the requests go to 24581,
// 28679, 32777 and 20600. m_wTransferScene must be set before the call.
void CSystemData::StartStoredSceneRead() {
  if (m_wTransferScene < kStoredSceneCount && m_pLibMemory) {
    std::memcpy(m_abyStoredSceneLibs, m_pLibMemory.get() + m_wTransferScene * kSceneDirRecordSize + kSceneDirUnitLinkAt,
                sizeof m_abyStoredSceneLibs);
  }
  m_Transfer.storedScene.Ensure();
  m_Transfer.storedOffset = 0;
  m_Transfer.blockCount = m_Transfer.groupCount = 0;
  m_nSyncState = SYNC_STORED_SCENE;
  if (m_pView.load()) SendToView(WMU_SETUP_PHASE, 1, SETUP_PHASE_STORED_SCENE);
  SetAnswerTimeout(true, STORED_SCENE_TIMEOUT_MS);
  SendRequest(GetTransferArea(), kStoredItems[0].first + m_abyStoredSceneLibs[0], 0, TRANSFER_SOURCE_ID);
}

void CSystemData::OnStoredSceneBlock(int address, const uint8_t* data, int length) {
  if (length < kBlockNumberSize || m_Transfer.storedScene.bytes.empty()) return;
  if (address >= kItemAddressFlagFrom) address &= ~kItemAddressBit;
  const StoredItemRange* range = std::find_if(std::begin(kStoredItems), std::end(kStoredItems), [address](const StoredItemRange& r) {
    return address >= r.first && address < r.first + r.count;
  });
  if (range == std::end(kStoredItems)) return;
  MemoryStage& stage = m_Transfer.storedScene;
  // Ordered by StoredItem, which differs from the order of the images within the stage.
  uint8_t* images[] = {stage.Unit(), stage.Patch(), stage.Name(), stage.Scene()};
  const int block = BigEndianWord(data);
  if (block != kItemEnd) {
    // Blocks follow each other in the staging image; one that would run past it is dropped.
    if (block == 0) m_Transfer.storedOffset = 0;
    const int n = length - kBlockNumberSize;
    if (m_Transfer.storedOffset + n <= static_cast<int>(range->size)) {
      std::memcpy(images[static_cast<int>(range->item)] + m_Transfer.storedOffset, data + kBlockNumberSize, static_cast<size_t>(n));
    }
    // The offset advances for a dropped block too, so a later block cannot land in its place.
    m_Transfer.storedOffset += n;
    if (range->item == StoredItem::Scene && ++m_Transfer.blockCount % kSceneBlocksPerStep == 0) {
      // The group count is raised after use: 45 scene blocks report 80, and 90 blocks report 90.
      PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(kSceneProgressBase + kSceneProgressStep * m_Transfer.groupCount++), 0);
    }
    SendRequest(GetTransferArea(), address, kNextBlock, TRANSFER_SOURCE_ID);
    return;
  }
  m_Transfer.storedOffset = 0;
  if (range->item == StoredItem::Scene) {
    SetAnswerTimeout(false, 0);
    SendToView(WMU_SETUP_PHASE, 0, SETUP_PHASE_STORED_SCENE);
    m_nSyncState = SYNC_IDLE;
    RefreshAfterDataChange(0);
    return;
  }
  PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(range->progress), 0);
  // There is always a next row here, because Scene, the last one, has returned above.
  const StoredItemRange& next = *(range + 1);
  const int number = next.item == StoredItem::Scene ? m_wTransferScene : m_abyStoredSceneLibs[static_cast<int>(next.item)];
  SendRequest(GetTransferArea(), next.first + number, 0, TRANSFER_SOURCE_ID);
}
