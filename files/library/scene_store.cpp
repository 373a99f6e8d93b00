// Title edit, store, clear and protection of the scene slot selected on the SCENE MEMORY
// page, and the library entries that go with a stored scene. Online the console does the
// work and its answer updates the PC; while the simulation answers, the PC does it here.
#include <cstring>

#include "data/maps/setup_addresses.h"
#include "data/records/record_bytes.h"
#include "files/backups/data_files.h"

namespace {

// Scene image.
constexpr size_t kSceneTitleAt = 4;
constexpr size_t kSceneCommentAt = 20;
// Indexed by library kind, so the three offsets follow the order of the kinds and not of the
// image.
constexpr size_t kSceneLinkAt[kIndexedLibraryKinds] = {54, 52, 53};
// Common Setup.
constexpr size_t kStoreBackFlagAt = 24;
constexpr size_t kProtectionCountsAt = 105;
constexpr size_t kDirectRecallKeys = 12;
constexpr int kDirectRecallTableBytes = 24;

// The scene store message, laid out as a scene header record: a data write to area 55 at 514.
constexpr int kStoreMessageSize = int(kSceneHeaderRecordSize);
constexpr size_t kStoreTitleAt = 2;
constexpr size_t kStoreCommentAt = 18;
constexpr size_t kStoreCommandAt = 50;
constexpr size_t kStoreLinksAt = 51;
constexpr uint8_t kCommandTitleEdit = 0x82;
constexpr uint8_t kCommandStore = 0x80;
constexpr uint8_t kNoNewLink = 0xFF;
constexpr int kNoLibraryNumber = 255;
constexpr int kSceneKind = 3;
// The search for a free entry starts here, so entries 0 to 9 are not given to a new store; one
// already linked can still be reused.
constexpr unsigned kFirstFreeSearch = 10;

bool ValidKind(int kind) { return kind >= 0 && kind < kIndexedLibraryKinds; }

}  // namespace

int CDataFiles::SelectedSceneSlot() const { return GetWordBigEndian(m_Images.consoleSetup[0] + CS_SELECTED_SCENE); }
int CDataFiles::CurrentScene() const { return GetWordBigEndian(m_Images.consoleSetup[0] + CS_CURRENT_SCENE); }

// The shift binds tighter than the &, so this tests one bit per engine: for engine 1, 0x02 gives
// true and 0x01 gives false.
bool CDataFiles::SelectedEngineSimulated() const {
  return (m_Images.consoleSetup[0][CS_PREVIEW] >> m_Env.GetSelectedEngine() & 1) != 0;
}

// Saves the slot's record and tells the SCENE MEMORY page when it is on screen.
void CDataFiles::SaveAndAnnounceSlot(int slot) {
  SaveSceneDirectoryEntry(slot);
  if ((m_Images.consoleSetup[0][CS_FUNCTION] & FUNCTION_NUMBER_MASK) == FUNCTION_SCENE) {
    m_Env.NotifyScenePage(slot);
  }
}

// `title` must supply kTitleSize bytes, since memcpy does not stop at a terminator. On the local
// path a null `comment` leaves the stored one alone. With `viaConsole` set and no simulation
// running, only a request goes out and no record changes here.
void CDataFiles::StoreSceneTitle(const char* title, const char* comment, int viaConsole) {
  const int slot = SelectedSceneSlot();
  if (size_t(slot) >= kSceneSlotCount) return;
  if (viaConsole && !m_Env.IsVirtualCmuActive()) {
    if (SelectedEngineSimulated()) return;
    uint8_t message[kStoreMessageSize] = {};
    PutWordBigEndian(message, uint16_t(slot));
    std::memcpy(message + kStoreTitleAt, title, kTitleSize);
    std::memset(message + kStoreCommentAt, ' ', kCommentSize);
    message[kStoreCommandAt] = kCommandTitleEdit;
    m_Env.SendSceneStore(message, kStoreMessageSize);
    return;
  }
  // The current scene also has a live image, which takes the same text; for another slot only the
  // directory record changes.
  if (slot == CurrentScene()) {
    m_Env.SetSceneStr(int(kSceneTitleAt), title, int(kTitleSize));
    if (comment != nullptr) m_Env.SetSceneStr(int(kSceneCommentAt), comment, int(kCommentSize));
    m_Env.SetCurrentDataModified(kSceneKind, true);
  }
  uint8_t* record = SceneDirectoryRecord(slot);
  record[kSceneDirStatusAt] = kStatusStored;
  std::memcpy(record + kSceneDirTitleAt, title, kTitleSize);
  if (comment != nullptr) std::memcpy(record + kSceneDirCommentAt, comment, kCommentSize);
  RefreshDirectRecall(slot);
  SaveAndAnnounceSlot(slot);
}

void CDataFiles::StoreCurrentScene() {
  if (m_Env.IsVirtualCmuActive()) {
    SetMidiBusy(1);
    m_Env.RunViewSceneStore();
    return;
  }
  if (SelectedEngineSimulated()) return;
  // Slot number at 0, title from 2, comment from 18, command at 50, then one link byte per library
  // kind from 51.
  uint8_t message[kStoreMessageSize] = {};
  PutWordBigEndian(message, uint16_t(SelectedSceneSlot()));
  std::memcpy(message + kStoreTitleAt, m_szStoreTitle, kTitleSize);
  {
    // The lock covers just this copy and is released before the loop below, where
    // GetStoreLibraryNumber takes it itself.
    const auto lock = LockImages(m_Images);
    std::memcpy(message + kStoreCommentAt, m_Images.scene + kSceneCommentAt, kCommentSize);
  }
  message[kStoreCommandAt] = kCommandStore;
  for (int kind = 0; kind < kIndexedLibraryKinds; ++kind) {
    int number = kNoLibraryNumber, valid = 0;
    GetStoreLibraryNumber(kind, number, valid);
    message[kStoreLinksAt + size_t(kind)] = valid ? uint8_t(number) : kNoNewLink;
  }
  m_Env.SendSceneStore(message, kStoreMessageSize);
}

void CDataFiles::ClearCurrentScene() {
  if (!m_Env.IsVirtualCmuActive()) return;
  const int slot = SelectedSceneSlot();
  if (size_t(slot) >= kSceneSlotCount) return;
  uint8_t* record = SceneDirectoryRecord(slot);
  record[kSceneDirStatusAt] = kStatusEmpty;
  std::memset(record + kSceneDirTitleAt, ' ', kTitleSize);
  record[kSceneDirTitleEnd] = 0;
  std::memset(record + kSceneDirCommentAt, ' ', kCommentSize);
  record[kSceneDirCommentEnd] = 0;
  std::memset(record + kSceneDirTimeAt, ' ', kTimeTextSize);
  record[kSceneDirTimeEnd] = 0;
  // Clears everything from the links up to the time text, so it depends on the links lying before
  // the time in the record.
  std::memset(record + kSceneDirUnitLinkAt, 0, kSceneDirTimeAt - kSceneDirUnitLinkAt);
  std::memset(record + kSceneDirSumsAt, 0, kSceneDirRecordSize - kSceneDirSumsAt);
  // The slot no longer holds what a global paste backed up: its undo must not be offered.
  m_Env.ResetGlobalPasteUndo();
  RefreshDirectRecall(slot);
  if (slot == CurrentScene()) m_Env.SetCurrentDataModified(kSceneKind, true);
  SaveAndAnnounceSlot(slot);
}

void CDataFiles::SetCurrentSceneProtect(int on) {
  if (!m_Env.IsVirtualCmuActive()) return;
  const int slot = SelectedSceneSlot();
  if (size_t(slot) >= kSceneSlotCount) return;
  uint8_t* record = SceneDirectoryRecord(slot);
  // An empty slot has nothing to protect and keeps its status.
  if (!IsStoredStatus(record[kSceneDirStatusAt])) return;
  record[kSceneDirStatusAt] = on ? kStatusProtected : kStatusStored;
  // As the PROTECT switches of the scene lists: a changed record forgets the paste's undo.
  m_Env.ResetGlobalPasteUndo();
  SaveAndAnnounceSlot(slot);
}

// The common setup begins with twelve big-endian slot numbers, 12 x 2 = 24 bytes. Their values
// stay as they are; the table is written again only when a key points at this slot. One write
// covers all keys, so the first match ends the search.
void CDataFiles::RefreshDirectRecall(int slot) {
  for (size_t k = 0; k < kDirectRecallKeys; ++k) {
    if (GetWordBigEndian(m_Images.commonSetup + 2 * k) == slot) {
      m_Env.SetCommonSetupStr(0, m_Images.commonSetup, kDirectRecallTableBytes);
      return;
    }
  }
}

// `valid` is 0 when the scene can keep its present link, and 1 when `number` is to replace it.
// With an unchanged memory linked to stored entry 12 it is 0; changed, with store-back on and 12
// usable, the number is 12; changed with store-back off, it is a free entry.
void CDataFiles::GetStoreLibraryNumber(int kind, int& number, int& valid) {
  number = kNoLibraryNumber;
  valid = 0;
  if (!ValidKind(kind)) return;
  int linked = 0;
  bool changed = false;
  bool storeBack = false;
  {
    // The line marks the memories changed meanwhile.
    const auto lock = LockImages(m_Images);
    linked = m_Images.scene[kSceneLinkAt[kind]] & kLibraryLinkNumberMask;
    changed = (m_Images.consoleSetup[0][CS_CHANGED_FLAGS] >> kind & 1) != 0;
    storeBack = (m_Images.commonSetup[kStoreBackFlagAt] & 1) != 0;
  }
  // A link number past the table counts as empty, which leads to a new number instead of a read
  // outside the index.
  const uint8_t status = size_t(linked) < kIndexedLibraryEntries
                             ? IndexRegionOf(kind).Record(LibraryMemory(), size_t(linked))[kLibraryStatusAt]
                             : kStatusEmpty;
  // Only a plain stored entry may be overwritten; a changed memory linked to a protected or
  // built-in one gets a new number.
  const bool reuse = status == kStatusStored && changed && storeBack && IsLibraryNumberUsable(kind, linked) == 1;
  const bool needsNew = changed || status == kStatusEmpty || (kind == kLibraryKindUnit && status == kStatusBuiltIn);
  if (!reuse && !needsNew) return;
  valid = 1;
  number = reuse ? linked : FindFreeLibraryNumber(kind);
}

int CDataFiles::FindFreeLibraryNumber(int kind) {
  if (!ValidKind(kind)) return kNoLibraryNumber;
  const LibraryRegion& index = IndexRegionOf(kind);
  for (unsigned n = kFirstFreeSearch; n < kIndexedLibraryEntries; ++n) {
    if (index.Record(LibraryMemory(), n)[kLibraryStatusAt] == kStatusEmpty && IsLibraryNumberUsable(kind, int(n)) == 1) {
      return int(n);
    }
  }
  m_bLibraryFull = 1;
  return kNoLibraryNumber;
}

// Returns 0 when a protected scene links to the entry, because overwriting it would change what
// that scene refers to. A zero byte at kProtectionCountsAt answers 1 without scanning the slots.
int CDataFiles::IsLibraryNumberUsable(int kind, int entry) {
  if (m_Images.commonSetup[kProtectionCountsAt] == 0 || !ValidKind(kind)) return 1;
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) {
    const uint8_t* record = SceneDirectoryRecord(int(slot));
    if (record[kSceneDirStatusAt] == kStatusProtected &&
        (record[kSceneDirUnitLinkAt + size_t(kind)] & kLibraryLinkNumberMask) == entry) {
      return 0;
    }
  }
  return 1;
}
