/*
 * Keeps one working copy of a library record in m_Record and moves it between the library memory,
 * the numbered file behind an entry and the console's current memory. Loading copies an entry into
 * m_Record and redraws the preview. A panel button is checked against scene protection first, and
 * its operation runs later, when the panel reports result 1. STORE, APPLY EDIT and CLEAR then end
 * in SaveEntry, which settles the modified flags, completes the record, writes it and informs the
 * console last. The derived window supplies the preview and the recall, while m_Rule holds what
 * differs between the kinds.
 */
#include "screens/library/windows/record_library.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "data/maps/setup_maps.h"
#include "data/records/data_file_names.h"
#include "data/records/record_bytes.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"

namespace {

CSystemData* Data() { return CSystemData::Instance(); }

constexpr int kNoWord = 0xFFFF;

// The panel's operation buttons and the operation each starts, with its protected-scene notice.
int OperationOf(int offset) {
  switch (offset) {
    case LIBRARY_PANEL_TITLE_EDIT: return LIBRARY_OP_TITLE_EDIT;
    case LIBRARY_PANEL_STORE: return LIBRARY_OP_STORE;
    case LIBRARY_PANEL_APPLY_EDIT: return LIBRARY_OP_APPLY_EDIT;
    case LIBRARY_PANEL_CLEAR: return LIBRARY_OP_CLEAR;
    default: return -1;
  }
}

}  // namespace

CPRecordLibrary::CPRecordLibrary(const LibraryWindowLayout& layout, const RecordLibraryRule& rule)
    : CPLibraryWindow(layout), m_Rule(rule) {
  // The buffer gets the region's record size here, and the copies below take their length from it.
  m_Record.assign(DataRegionOf(layout.kind).recordSize, 0);
}

int CPRecordLibrary::GetWord(int offset) const {
  // A word needs two bytes, so in a record of 100 bytes offset 98 is the last one read and 99
  // already gives 0xFFFF.
  if (offset < 0 || static_cast<size_t>(offset) + 1 >= m_Record.size()) return kNoWord;
  return GetWordBigEndian(m_Record.data() + offset);
}

int CPRecordLibrary::SceneLink() const {
  CSystemData* sd = Data();
  return sd ? sd->GetSceneByte(m_Rule.sceneLinkByte) : 0;
}

// The window opens on the entry the current scene links, whatever was used last.
int CPRecordLibrary::InitialNumber() const { return SceneLink() & kLibraryLinkNumberMask; }

const uint8_t* CPRecordLibrary::EntryRecord(int n) const {
  CDataFiles* files = CurrentDataFiles();
  const LibraryRegion& region = DataRegionOf(Kind());
  if (!files || n < 0 || static_cast<size_t>(n) >= region.count) return nullptr;
  return region.Record(files->LibraryMemory(), static_cast<size_t>(n));
}

void CPRecordLibrary::LoadEntry(int n) {
  // Without a record for n the old bytes stay in m_Record; the preview is still redrawn and the
  // edited mark cleared.
  if (const uint8_t* record = EntryRecord(n)) std::copy(record, record + m_Record.size(), m_Record.begin());
  ShowPreview();
  ClearEdited();
}

void CPRecordLibrary::LoadSelectedRecord() { LoadEntry(Panel().GetCurrentNumber()); }

void CPRecordLibrary::ReadCurrentData() {
  CSystemData* sd = Data();
  if (!sd) return;
  if (m_Rule.area == AREA_PATCH) {
    sd->GetPatchStr(0, m_Record.data(), static_cast<int>(m_Record.size()));
    return;
  }
  std::lock_guard images(sd->m_csImages);
  std::memcpy(m_Record.data(), sd->AreaImage(m_Rule.area), m_Record.size());
}

// The link byte changes in the image at once, under the store's lock, then goes out.
void CPRecordLibrary::WriteSceneLink(CSystemData& sd, int n) {
  {
    std::lock_guard images(sd.m_csImages);
    sd.AreaImage(AREA_SCENE)[m_Rule.sceneLinkByte] = static_cast<uint8_t>(n);
  }
  sd.SetSceneByte(m_Rule.sceneLinkByte, n);
}

// The scene is flagged even when it already linked this entry, whereas STORE in SaveEntry leaves
// the flag alone in that case.
void CPRecordLibrary::LinkRecalledEntry(int n) {
  CSystemData* sd = Data();
  if (!sd) return;
  WriteSceneLink(*sd, n);
  sd->SetConsoleSetupByte(LibraryKindOf(Kind()).lastNumberByte, n, 0);
  SetCurrentDataModified(MEMORY_SCENE, 1);
}

void CPRecordLibrary::OnPanelClick(ui::UINT id) {
  const int offset = static_cast<int>(id - Panel().BaseId());
  // RECALL leaves the entry unwritten, so it goes ahead without the protected-scene test below.
  if (offset == LIBRARY_PANEL_RECALL) {
    Recall();
    return;
  }
  const int op = OperationOf(offset);
  if (op >= 0 && !Panel().IsFreeOfProtectedScene(Kind())) {
    Panel().ShowProtectedError(op);
    return;
  }
  CPLibraryWindow::OnPanelClick(id);
}

void CPRecordLibrary::OnPanelResult(int result) {
  RestartIdle();
  // Taken and reset before the result is looked at, so a cancelled panel leaves no operation
  // pending.
  const int op = PendingOp();
  SetPendingOp(LIBRARY_WINDOW_OP_NONE);
  if (result != 1) return;
  const int n = Panel().GetCurrentNumber();
  switch (op) {
    case LIBRARY_WINDOW_OP_STORE:
      SetCurrentDataModified(m_Rule.memory, 0);
      // This overwrites m_Record, so STORE saves the console's current memory and not the edits
      // made in the preview.
      ReadCurrentData();
      SaveEntry(n, op);
      ShowPreview();
      EndPopup(m_Rule.storeResult);
      return;
    case LIBRARY_WINDOW_OP_APPLY_EDIT: SaveEntry(n, op); return;
    case LIBRARY_WINDOW_OP_CLEAR:
      // The panel has already put the default record in place of the entry.
      LoadEntry(n);
      SaveEntry(n, op);
      if (m_Rule.clearFocusesExit) FocusTo(Panel().ChildId(LIBRARY_PANEL_EXIT));
      return;
    case LIBRARY_WINDOW_OP_TITLE_EDIT:
      if (m_Rule.titleEditSaves) SaveEntry(n, op);
      return;
    default: return;
  }
}

bool CPRecordLibrary::SaveEntry(int n, int op) {
  CSystemData* sd = Data();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files) return false;
  // Settled before the switch, because STORE may rewrite the link itself.
  const bool linked = n == SceneLink();
  switch (op) {
    case LIBRARY_WINDOW_OP_STORE:
      sd->SetConsoleSetupByte(LibraryKindOf(Kind()).lastNumberByte, n, 0);
      if (!linked) {
        WriteSceneLink(*sd, n);
        SetCurrentDataModified(MEMORY_SCENE, 1);
      }
      break;
    case LIBRARY_WINDOW_OP_APPLY_EDIT: {
      bool differs = false;
      if (linked) {
        std::lock_guard images(sd->m_csImages);
        const uint8_t* current = sd->AreaImage(m_Rule.area);
        differs = !std::equal(m_Record.begin() + static_cast<long>(m_Rule.compareFirst),
                              m_Record.begin() + static_cast<long>(m_Rule.compareEnd), current + m_Rule.compareFirst);
      }
      if (differs) SetCurrentDataModified(m_Rule.memory, 1);
      break;
    }
    case LIBRARY_WINDOW_OP_CLEAR:
      // The console still holds the old contents of the linked entry, so neither its memory nor
      // the scene matches the library any more.
      if (linked) {
        SetCurrentDataModified(m_Rule.memory, 1);
        SetCurrentDataModified(MEMORY_SCENE, 1);
      }
      break;
    default: break;
  }
  m_Rule.check(m_Record.data(), n, nullptr);
  // The check can rewrite bytes in place, as the unit library's does, so the trailers have to
  // follow it.
  WriteTrailers(m_Record.data(), m_Rule.trailer, ChecksumOrder::HighFirst);
  if (m_Rule.resetsPasteUndo) files->Environment().ResetGlobalPasteUndo();
  // The file first: the console hears of the entry only once it is kept.
  const bool written = files->WriteDataFile(m_Record.data(), m_Record.size(), NumberedName(LibraryDataFileFormat(Kind()), n)) == 1;
  const int indexCode = written ? files->SaveLibraryIndexEntry(n, Kind()) : 0;
  {
    std::lock_guard images(sd->m_csImages);
    // The library memory takes the record even if the file did not, so the entry shows the new
    // contents either way.
    files->SetLibraryDataRecord(m_Record.data(), Kind(), n);
  }
  ClearEdited();
  if (!written || indexCode != 0) {
    // -1 stands for a failed record file; otherwise the index's own code is reported.
    ReportLibrarySaveFailure(Kind(), n, written ? indexCode : -1);
    return false;
  }
  // The console type goes in the high byte and the number in the low one: type 2 with entry 5 is
  // sent as 0x0205.
  sd->SendEventWord(EVT_LIB_UPDATE, LibraryKindOf(Kind()).consoleType << 8 | n);
  return true;
}

ui::LRESULT CPRecordLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The panel's own recall confirmation takes every key while it is open, Esc too.
  CPMessage* confirmation = Panel().MessagePopup();
  if (msg == WMU_KEY && confirmation && Panel().PendingOp() == LIBRARY_PENDING_RECALL_CONFIRM)
    return confirmation->SendMessage(msg, wParam, lParam);
  return CPLibraryWindow::WindowProc(msg, wParam, lParam);
}
