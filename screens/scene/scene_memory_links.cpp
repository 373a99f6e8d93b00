// The MEMORY page's side of the library link popup: opened from a stored slot's UNIT, PATCH
// or NAME number in the list, and the announced change when it wrote a new entry number.
#include "controls/lists/list_data_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "files/global_paste/global_paste_undo.h"
#include "screens/scene/scene_memory.h"

namespace {

constexpr int kConsoleA = 0;
constexpr int kLibraryTitleSize = 16;

}  // namespace

void CFSceneMemory::OpenLinkPopup(int slot, int kind) {
  if (m_pLinkPopup || OpenConfirmation()) return;
  const uint8_t* record = Record(slot);
  if (!record) return;
  m_nLinkSlot = slot;
  m_nLinkKind = kind;
  m_byLinkAttribute = record[kSceneDirStatusAt];
  for (size_t g = 0; g < m_abyLinkBytes.size(); ++g) m_abyLinkBytes[g] = record[kSceneDirUnitLinkAt + g];
  auto popup = std::make_unique<CPSceneLink>(this, SCENE_LINK_POPUP_ID, slot, kind);
  if (!popup->IsCreated()) {
    m_nLinkSlot = m_nLinkKind = -1;
    return;
  }
  ListDataHost& data = GetListDataHost();
  for (int entry = 0; entry < SCENE_LINK_ENTRIES; ++entry) {
    uint8_t index[kLibraryHeaderSize] = {};
    char title[kLibraryTitleSize + 1] = {};
    const bool found = data.GetLibraryIndexEntry(index, kind, entry);
    for (int c = 0; c < kLibraryTitleSize; ++c) title[c] = found && index[c] ? static_cast<char>(index[c]) : ' ';
    popup->AddEntry(found ? index[kLibraryStatusAt] : kStatusEmpty, title);
  }
  CSystemData* sd = CSystemData::Instance();
  if (sd && slot != SelectedSlot()) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
  popup->Run();
  m_pLinkPopup = std::move(popup);
}

void CFSceneMemory::OnLinkResult(ui::LPARAM result) {
  if (result != 0 && m_nLinkSlot >= 0) {
    // The console, the direct-recall keys and the list hear of the new link.
    m_List.SendSceneEntryEvent(m_nLinkSlot);
    ResetGlobalPasteUndo();
    GetListDataHost().SaveSceneDirectoryEntry(m_nLinkSlot);
    RefreshEnables();
  }
  m_List.InvalidateRows();
  m_pLinkPopup.reset();
  m_nLinkSlot = m_nLinkKind = -1;
}
