// The scene list's edits: CUT closes the gap after the selected scene, COPY takes it into the
// clipboard, CLEAR empties it, INSERT opens a gap for the clipboard, PASTE puts the clipboard
// into an empty slot, UNDO takes the last of these back. A directory record names its data
// file; only a copy gets a new one. Each edit writes the directory file and tells the
// console (or the simulation) and the remote link that the scene table changed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "controls/lists/list_data_host.h"
#include "data/maps/setup_addresses.h"
#include "data/records/data_file_names.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/default_contents.h"
#include "files/global_paste/global_paste_undo.h"
#include "platform/ui/cursor.h"
#include "screens/scene/scene_memory.h"

namespace {

constexpr int kConsoleA = 0;
constexpr int kSceneTableChanged = 0x8000;
constexpr int kDirectRecallKeys = 12;          // Common Setup words 0, 2, ... 22, big-endian
constexpr uint16_t kUnassigned = 65535;
constexpr int kConfirmIdleSeconds = 30;
constexpr ui::Rect kConfirmRect{0, 0, 400, 150};
constexpr int MSG_RUN_TIME_TEXT = 0;           // the console message whose text is given

// Rows: a confirmation's title and first line, in SceneEditButton order.
struct ConfirmText {
  const char* title;
  const char* line1;
};
constexpr ConfirmText kConfirmTexts[EDIT_COUNT] = {
    {"CUT SCENE MEMORY", "Will cut selected scene."},     {"COPY SCENE MEMORY", "Will copy selected scene."},
    {"CLEAR SCENE MEMORY", "Will clear selected scene."}, {"INSERT SCENE MEMORY", "Will insert scene."},
    {"PASTE SCENE MEMORY", "Will paste scene."},          {"UNDO SCENE MEMORY", "Will Undo Scene."},
};

CSystemData* Store() { return CSystemData::Instance(); }

int FileNumberOf(const uint8_t* record) {
  return record[kSceneDirFileNumberAt] | record[kSceneDirFileNumberAt + 1] << 8;
}

void SetFileNumber(uint8_t* record, int number) {
  record[kSceneDirFileNumberAt] = static_cast<uint8_t>(number);
  record[kSceneDirFileNumberAt + 1] = static_cast<uint8_t>(number >> 8);
}

// The receive thread reads the library memory: moves and copies of records take its lock.
std::unique_lock<plat::CriticalSection> DirectoryLock() {
  CSystemData* sd = Store();
  return sd ? std::unique_lock(sd->m_csImages) : std::unique_lock<plat::CriticalSection>();
}

uint8_t* RecordOf(int slot) { return GetListDataHost().SceneDirectoryRecord(slot); }

void MoveRecords(int to, int from, int count) {
  uint8_t* target = RecordOf(to);
  const uint8_t* source = RecordOf(from);
  if (count > 0 && target && source) std::memmove(target, source, kSceneDirRecordSize * static_cast<size_t>(count));
}

}  // namespace

void ClearSceneRecord(int slot) {
  uint8_t* r = RecordOf(slot);
  if (!r) return;
  r[kSceneDirStatusAt] = kStatusEmpty;
  std::memset(r + kSceneDirTitleAt, ' ', kTitleSize);
  r[kSceneDirTitleEnd] = 0;
  std::memset(r + kSceneDirCommentAt, ' ', kCommentSize);
  r[kSceneDirCommentEnd] = 0;
  std::memset(r + kSceneDirTimeAt, ' ', kTimeTextSize);
  r[kSceneDirTimeEnd] = 0;
  SetFileNumber(r, 0);
  std::memset(r + kSceneDirUnitLinkAt, 0, 3);
  std::memset(r + kSceneDirSumsAt, 0, 6);
}

// ---- Confirmations ---------------------------------------------------------------------------

void CFSceneMemory::OpenConfirmation(SceneEditButton which) {
  CSystemData* sd = Store();
  if (!sd || OpenConfirmation() || m_pLinkPopup) return;
  // Until the console has answered the last edit only COPY may start.
  if (which != EDIT_COPY && sd->m_bPopupOpen) return;
  const ConfirmText& text = kConfirmTexts[which];
  auto popup = std::make_unique<CPMessage>(kConfirmRect, this, text.title, MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
  if (!popup->IsCreated()) return;
  popup->SetText(text.line1, "Are you sure?");
  sd->DialogFlag = DLG_SCENE_PAGE_CONFIRM;
  popup->Run();
  m_Confirm[which] = std::move(popup);
}

void CFSceneMemory::RunConfirmed(SceneEditButton which) {
  if (which == EDIT_UNDO && SceneClipboardState().lastOperation == SCENE_OP_NONE) return;
  // An edit reads and writes scene files on this thread.
  const ui::WaitCursor wait;
  if (which != EDIT_COPY) {
    BeginSceneMemoryOperation(1);
    ResetGlobalPasteUndo();
  }
  switch (which) {
    case EDIT_CUT: CutSceneMem(); return;
    case EDIT_COPY: CopySceneMem(); return;
    case EDIT_CLEAR: ClearSceneMem(); return;
    case EDIT_INSERT: InsertSceneMem(); return;
    case EDIT_PASTE: PasteSceneMem(); return;
    case EDIT_UNDO: UndoSceneMem(); return;
    default: return;
  }
}

void CFSceneMemory::BeginSceneMemoryOperation(int on) {
  CSystemData* sd = Store();
  if (!sd) return;
  // Both end when event 4 answers the scene table's change.
  sd->m_bPopupOpen = on;
  sd->m_bSceneBusy = on;
  sd->SendEventByte(EVT_SCENE_MEMORY_BUSY, on ? 1 : 0);
}

void CFSceneMemory::SceneMemoryBracket(int on) {
  if (CSystemData* sd = Store()) sd->DialogFlag = on ? DLG_SCENE_MIDI_BUSY : DLG_NONE;
  if (CDataFiles* files = CurrentDataFiles()) files->SetMidiBusy(on);
}

// ---- Helpers -----------------------------------------------------------------------------------

void CFSceneMemory::CopyIntoBuffer(std::array<uint8_t, kSceneDirRecordSize>& buffer, int slot) const {
  buffer.fill(0);
  auto lock = DirectoryLock();
  if (const uint8_t* record = RecordOf(slot)) std::memcpy(buffer.data(), record, kSceneDirRecordSize);
}

void CFSceneMemory::SaveDirectory() {
  if (CDataFiles* files = CurrentDataFiles()) files->SaveSceneDirectory();
}

void CFSceneMemory::MarkAllRemoteScenes() {
  CSystemData* sd = Store();
  if (!sd) return;
  SyncServiceHooks& remote = SyncServiceSlot::Get();
  if (!remote.RemoteResyncing(*sd)) remote.MarkRemoteScenesAll(*sd, true);
}

void CFSceneMemory::ReportCopyFailure(int slot) {
  char text[64];
  std::snprintf(text, sizeof text, "SCENE %02d.%1d NOT COPIED: DATA FILE ERROR!", slot / 10, slot % 10);
  if (CSystemData* sd = Store()) sd->ShowViewMessage(MSG_RUN_TIME_TEXT, text);
}

// Clipboard record k into `slot`. A stored record becomes an ordinary stored scene; a copy
// gets a data file of its own, filled from the source's file or, for a preset, the built-in
// scene. A copy whose data cannot be read or written leaves the slot empty and says so.
bool CFSceneMemory::PlaceClipRecord(int slot, int k) {
  {
    auto lock = DirectoryLock();
    if (uint8_t* record = RecordOf(slot)) std::memcpy(record, m_ClipRecord.data(), kSceneDirRecordSize);
  }
  uint8_t* record = RecordOf(slot);
  if (!record || record[kSceneDirStatusAt] == kStatusEmpty) return true;
  record[kSceneDirStatusAt] = kStatusStored;
  const SceneClipboard& s = SceneClipboardState();
  if (s.cut) return true;
  CDataFiles* files = CurrentDataFiles();
  const int source = s.clipFirst + k;
  const int sourceFile = FileNumberOf(m_ClipRecord.data());
  const int number = files ? files->AllocSceneFileNumber() : -1;
  bool copied = number >= 0;
  if (copied) {
    uint8_t* scene = m_pSceneBuffer.get();
    std::fill_n(scene, SCENE_IMAGE_SIZE, 0);
    if (source < static_cast<int>(kBuiltInSceneCount)) {
      BuildDefaultScene(scene, static_cast<unsigned>(source));
    } else {
      copied = sourceFile < static_cast<int>(kSceneFileNumberLimit) &&
               files->ReadDataFile(scene, SCENE_IMAGE_SIZE, SceneFileName(sourceFile)) == 1;
    }
    copied = copied && files->WriteDataFile(scene, SCENE_IMAGE_SIZE, SceneFileName(number)) == 1;
  }
  if (copied) {
    SetFileNumber(record, number);
    return true;
  }
  if (number >= 0) files->FreeSceneFileNumber(number);
  {
    auto lock = DirectoryLock();
    ClearSceneRecord(slot);
  }
  ReportCopyFailure(slot);
  return false;
}

// ---- The edits ---------------------------------------------------------------------------------

void CFSceneMemory::CutSceneMem() {
  const int first = SelectedSlot();
  if (first < 0) return;
  constexpr int n = 1;
  SceneMemoryBracket(1);
  SceneClipboard& s = SceneClipboardState();
  s.cut = 1;
  s.clipFirst = s.clipLast = static_cast<uint16_t>(first);
  s.changedFirst = s.changedLast = static_cast<uint16_t>(first);
  m_nUndone = SCENE_OP_NONE;
  CopyIntoBuffer(m_UndoRecord, first);
  CopyIntoBuffer(m_ClipRecord, first);
  {
    auto lock = DirectoryLock();
    MoveRecords(first, first + n, LAST_SCENE + 1 - n - first);
    for (int k = 0; k < n; ++k) ClearSceneRecord(LAST_SCENE - k);
  }
  // The cut record names a data file that no directory record names now: it stays reserved
  // as long as the clipboard holds the record, also after an insert or paste of it, which an
  // UNDO can take out of the list again.
  if (CDataFiles* files = CurrentDataFiles(); files && m_ClipRecord[kSceneDirStatusAt] != kStatusEmpty)
    files->HoldSceneFileNumber(FileNumberOf(m_ClipRecord.data()));
  SaveDirectory();
  s.lastOperation = SCENE_OP_CUT;
  FinishEdit(true);
}

void CFSceneMemory::CopySceneMem() {
  const int slot = SelectedSlot();
  if (slot < 0) return;
  if (CDataFiles* files = CurrentDataFiles()) {
    // A cut waiting in the clipboard is given up: its data file is free again.
    files->HoldSceneFileNumber(-1);
    files->RebuildSceneFileMap();
  }
  SceneClipboard& s = SceneClipboardState();
  s.cut = 0;
  s.clipFirst = s.clipLast = static_cast<uint16_t>(slot);
  CopyIntoBuffer(m_ClipRecord, slot);
  SelectCentred(slot);
  RefreshEnables();
}

void CFSceneMemory::ClearSceneMem() {
  const int slot = SelectedSlot();
  if (slot < 0) return;
  SceneMemoryBracket(1);
  SceneClipboard& s = SceneClipboardState();
  s.changedFirst = s.changedLast = static_cast<uint16_t>(slot);
  m_nUndone = SCENE_OP_NONE;
  CopyIntoBuffer(m_UndoRecord, slot);
  {
    auto lock = DirectoryLock();
    ClearSceneRecord(slot);
  }
  ListDataHost& data = GetListDataHost();
  data.SaveSceneDirectoryEntry(slot);
  data.MarkRemoteSceneDirty(slot);
  s.lastOperation = SCENE_OP_CLEAR;
  FinishEdit(false);
}

void CFSceneMemory::InsertSceneMem() {
  const int s0 = SelectedSlot();
  SceneClipboard& s = SceneClipboardState();
  const int n = s.ClipCount();
  if (s0 < 0 || n != 1) return;
  SceneMemoryBracket(1);
  s.changedFirst = static_cast<uint16_t>(s0);
  s.changedLast = static_cast<uint16_t>(s0 + n - 1);
  m_nUndone = SCENE_OP_NONE;
  {
    auto lock = DirectoryLock();
    MoveRecords(s0 + n, s0, LAST_SCENE + 1 - n - s0);
  }
  for (int k = 0; k < n; ++k) PlaceClipRecord(s0 + k, k);
  SaveDirectory();
  // The cut record is in the directory again; a second insert makes a true copy.
  s.cut = 0;
  s.lastOperation = SCENE_OP_INSERT;
  FinishEdit(true);
}

void CFSceneMemory::PasteSceneMem() {
  const int first = SelectedSlot();
  SceneClipboard& s = SceneClipboardState();
  const int n = s.ClipCount();
  if (first < 0 || n != 1) return;
  SceneMemoryBracket(1);
  s.changedFirst = static_cast<uint16_t>(first);
  s.changedLast = static_cast<uint16_t>(first + n - 1);
  m_nUndone = SCENE_OP_NONE;
  CopyIntoBuffer(m_UndoRecord, first);
  for (int k = 0; k < n; ++k) {
    PlaceClipRecord(first + k, k);
    GetListDataHost().SaveSceneDirectoryEntry(first + k);
  }
  s.lastOperation = SCENE_OP_PASTE;
  s.cut = 0;
  FinishEdit(true);
}

void CFSceneMemory::UndoSceneMem() {
  SceneClipboard& s = SceneClipboardState();
  if (s.lastOperation == SCENE_OP_NONE || !s.HasChangedRange()) return;
  m_nUndone = s.lastOperation;
  SceneMemoryBracket(1);
  const int first = s.changedFirst;
  const int last = s.changedLast;
  {
    auto lock = DirectoryLock();
    uint8_t* target = RecordOf(first);
    switch (s.lastOperation) {
      case SCENE_OP_CUT: {
        const int n = s.ClipCount();
        MoveRecords(last + 1, last + 1 - n, LAST_SCENE - last);
        if (target) std::memcpy(target, m_UndoRecord.data(), kSceneDirRecordSize);
        break;
      }
      case SCENE_OP_CLEAR:
      case SCENE_OP_PASTE:
        if (target) std::memcpy(target, m_UndoRecord.data(), kSceneDirRecordSize);
        break;
      case SCENE_OP_INSERT: {
        const int m = last - first + 1;
        MoveRecords(first, first + m, LAST_SCENE + 1 - m - first);
        for (int k = 0; k < m; ++k) ClearSceneRecord(LAST_SCENE - k);
        break;
      }
      default: break;
    }
  }
  ClearSceneLastOperation();
  s.cut = 0;
  SaveDirectory();
  FinishEdit(true);
}

void CFSceneMemory::FinishEdit(bool markAll) {
  const int slot = SelectedSlot();
  SelectCentred(slot);
  m_List.InvalidateRows();
  RefreshEnables();
  UpdateSceneTable(slot);
  SceneMemoryBracket(0);
  if (markAll) MarkAllRemoteScenes();
}

void CFSceneMemory::UpdateSceneTable(int slot) {
  CSystemData* sd = Store();
  if (!sd) return;
  sd->SendEventWord(EVT_SCENE_UPDATE, kSceneTableChanged);
  CDataFiles* files = CurrentDataFiles();
  if (files) files->ClearSceneUndo();
  m_StoreUndo.SetEnable(false);

  // A key keeps its slot number when scenes move; it loses it when that slot is now empty.
  uint8_t table[2 * kDirectRecallKeys];
  for (int k = 0; k < kDirectRecallKeys; ++k) {
    const int w = sd->GetCommonSetupWord(2 * k);
    const int a = w < SCENE_COUNT ? Attribute(w) : kStatusEmpty;
    const int entry = a != kStatusEmpty && a != kStatusProtectedEmpty ? w : kUnassigned;
    table[2 * k] = static_cast<uint8_t>(entry >> 8);
    table[2 * k + 1] = static_cast<uint8_t>(entry);
  }
  sd->SetCommonSetupStr(0, table, sizeof table);
  if (slot >= 0) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
  SceneClipboard& s = SceneClipboardState();
  m_EditButtons[EDIT_UNDO].SetEnable(s.lastOperation != SCENE_OP_NONE);
  if (files) files->RebuildSceneFileMap();

  const int cur = sd->GetConsoleSetupWord(CS_CURRENT_SCENE, kConsoleA);
  const auto fromFirst = [&] { return s.changedFirst <= cur; };
  const auto inRange = [&] { return s.changedFirst <= cur && cur <= s.changedLast; };
  bool affected = false;
  if (s.lastOperation == SCENE_OP_CUT || s.lastOperation == SCENE_OP_INSERT) {
    affected = fromFirst();
  } else if (s.lastOperation == SCENE_OP_CLEAR) {
    affected = inRange();
  } else if (m_nUndone != SCENE_OP_NONE) {
    affected = m_nUndone == SCENE_OP_CUT || m_nUndone == SCENE_OP_INSERT ? fromFirst() : inRange();
    // An undone edit cannot be undone again.
    m_nUndone = SCENE_OP_NONE;
    ClearSceneChangedRange();
  }
  if (affected) GetListDataHost().MarkCurrentSceneModified();
}
