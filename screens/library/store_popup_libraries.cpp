// SCENE STORE's DEFAULT EDIT LIBRARY NO. block: for the unit, patch and name libraries, whether
// AUTO STORE stores them and under which entry.
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "screens/library/store_popup.h"

namespace {

CSystemData* Store() { return CSystemData::Instance(); }

// Both tables are indexed by library number, 0 unit, 1 patch, 2 name. The first gives the link
// byte in the current scene, the second the place of the same link in a stored scene's directory
// record.
constexpr std::array<int, STORE_LIBRARIES> kSceneLinkByte = {SC_UNIT_LINK, SC_PATCH_LINK, SC_NAME_LINK};
constexpr std::array<size_t, STORE_LIBRARIES> kDirectoryLinkAt = {kSceneDirUnitLinkAt, kSceneDirUnitLinkAt + 1,
                                                                  kSceneDirUnitLinkAt + 2};
// The search for a new entry stays within 10 to 99, so entries below 10 are not offered as new,
// and each number found fits the two digits of NumberText.
constexpr int kFirstFreeNumber = 10;
constexpr int kLastFreeNumber = 99;
constexpr char kDataFullTitle[] = "-- DATA  FULL --";

// Points straight into library memory, so writing through such an address changes the directory
// itself. Null means no data files are loaded or the number lies outside the indexed entries;
// callers test for it.
const uint8_t* Directory(int library, int number) {
  CDataFiles* files = CurrentDataFiles();
  if (!files || number < 0 || static_cast<size_t>(number) >= kIndexedLibraryEntries) return nullptr;
  return IndexRegionOf(library).Record(files->LibraryMemory(), static_cast<size_t>(number));
}

// The buffer must hold three characters. Only tens and units are kept: 7 gives "07".
void NumberText(char* out, int number) {
  out[0] = static_cast<char>('0' + number / 10 % 10);
  out[1] = static_cast<char>('0' + number % 10);
  out[2] = '\0';
}

}  // namespace

// NEW and OVERWRITE mirror one setup bit, so exactly one of them is lit. The rows depend on that
// bit too and are worked out again before the state is updated.
void CPStore::OnCommonSetupChanged() {
  CSystemData* sd = Store();
  const int overwrite = sd ? sd->GetCommonSetupBit(CM_DEFAULT_EDIT_LIBRARY, 0) : 0;
  m_New.SetState(overwrite ? 0 : 1, false);
  m_Overwrite.SetState(overwrite ? 1 : 0, false);
  ComputeLibraryDefaults();
  UpdateState();
}

// With library protection off, no number is refused. Otherwise each scene slot is searched for a
// protected scene that links to this number. The mask is needed because the link byte is compared
// by its number part alone.
bool CPStore::IsFreeOfProtectedScene(int library, int number) const {
  CSystemData* sd = Store();
  CDataFiles* files = CurrentDataFiles();
  if (!sd || !files || sd->GetCommonSetupByte(CM_LIBRARY_PROTECTION) == 0) return true;
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) {
    const uint8_t* record = kSceneDirectoryRegion.Record(files->LibraryMemory(), slot);
    if (record[kSceneDirStatusAt] == kStatusProtected &&
        (record[kDirectoryLinkAt[static_cast<size_t>(library)]] & kLibraryLinkNumberMask) == number)
      return false;
  }
  return true;
}

// Takes the lowest match. Being empty is not enough: a protected scene may link to an empty entry,
// and filling it would change what that scene refers to. A result of -1 makes the caller show DATA
// FULL.
int CPStore::FindFreeLibraryNumber(int library) const {
  for (int n = kFirstFreeNumber; n <= kLastFreeNumber; ++n) {
    const uint8_t* entry = Directory(library, n);
    if (entry && entry[kLibraryStatusAt] == kStatusEmpty && IsFreeOfProtectedScene(library, n)) return n;
  }
  return -1;
}

void CPStore::SetStoreRowToEntry(int library, int number, bool enabled) {
  LibraryRow& row = m_aRows[static_cast<size_t>(library)];
  const uint8_t* entry = Directory(library, number);
  if (!entry) return;   // a number that names no entry leaves the row as it was
  char text[3];
  NumberText(text, number);
  // The directory holds 16 title bytes with no terminator, so the copy has a 17th byte for the
  // zero that SetText needs.
  std::array<char, STORE_TITLE_SIZE + 1>& title = m_aszTitles[static_cast<size_t>(library)];
  std::memcpy(title.data(), entry, STORE_TITLE_SIZE);
  title[STORE_TITLE_SIZE] = '\0';
  m_abyNumbers[static_cast<size_t>(library)] = static_cast<uint8_t>(number);
  // This title belongs to the entry, so it is marked as not following the typed scene title.
  m_abFollowsTitle[static_cast<size_t>(library)] = false;
  row.storeNumber.SetText(text)->SetEnable(enabled);
  row.storeTitle.SetText(title.data())->SetEnable(enabled);
}

// The row takes the title now in the popup's title field and is flagged as following it, unlike
// SetStoreRowToEntry, which copies the title from the directory.
void CPStore::SetStoreRowToNew(int library, int number) {
  LibraryRow& row = m_aRows[static_cast<size_t>(library)];
  char text[3];
  NumberText(text, number);
  std::array<char, STORE_TITLE_SIZE + 1>& title = m_aszTitles[static_cast<size_t>(library)];
  GetTitle(title.data(), STORE_TITLE_SIZE);
  title[STORE_TITLE_SIZE] = '\0';
  m_abyNumbers[static_cast<size_t>(library)] = static_cast<uint8_t>(number);
  m_abFollowsTitle[static_cast<size_t>(library)] = true;
  row.storeNumber.SetText(text)->SetEnable(true);
  row.storeTitle.SetText(title.data())->SetEnable(true);
}

void CPStore::ShowDataFull(int library) {
  LibraryRow& row = m_aRows[static_cast<size_t>(library)];
  m_abyNumbers[static_cast<size_t>(library)] = STORE_NO_ENTRY;
  // ComputeLibraryDefaults has set this flag to 1 just before. Clearing it here means a library
  // without a free entry is not stored.
  m_abyStoreFlags[static_cast<size_t>(library)] = 0;
  m_abFollowsTitle[static_cast<size_t>(library)] = false;
  // One bit per library, read back by DataFull: library 2 sets 1 << 2 = 4.
  m_byDataFull = static_cast<uint8_t>(m_byDataFull | 1u << library);
  row.storeNumber.SetText("--")->SetEnable(true);
  row.storeTitle.SetText(kDataFullTitle)->SetEnable(true);
}

void CPStore::ShowLinkRow(int library, int number, bool enabled) {
  LibraryRow& row = m_aRows[static_cast<size_t>(library)];
  // Enabled means the library is going to be stored, so the entry linked now is not shown and the
  // number is ignored.
  if (enabled) {
    row.linkNumber.SetText("??")->SetEnable(true);
    row.linkTitle.SetText("")->SetEnable(true);
    return;
  }
  const uint8_t* entry = Directory(library, number);
  if (!entry) return;
  char text[3];
  char title[STORE_TITLE_SIZE + 1] = {};
  NumberText(text, number);
  std::memcpy(title, entry, STORE_TITLE_SIZE);
  row.linkNumber.SetText(text)->SetEnable(false);
  row.linkTitle.SetText(title)->SetEnable(false);
}

void CPStore::ComputeLibraryDefaults() {
  CSystemData* sd = Store();
  if (!sd) return;
  // ShowDataFull only sets bits, so those of an earlier pass must be cleared first.
  m_byDataFull = 0;
  const int modified = sd->GetConsoleSetupByte(CS_CHANGED_FLAGS, 0);
  const bool overwriteMode = sd->GetCommonSetupBit(CM_DEFAULT_EDIT_LIBRARY, 0) != 0;
  for (int l = 0; l < STORE_LIBRARIES; ++l) {
    const int linked = sd->GetSceneByte(kSceneLinkByte[static_cast<size_t>(l)]) & kLibraryLinkNumberMask;
    // A link past the directory names nothing: it counts as an empty entry.
    const uint8_t* entry = Directory(l, linked);
    const uint8_t status = entry ? entry[kLibraryStatusAt] : kStatusEmpty;
    // Bit l stands for library l: a value of 5 (binary 101) means unit and name were edited, patch
    // was not.
    const bool edited = (modified >> l) & 1;
    // Overwriting needs an edited library, a stored entry, OVERWRITE mode and no protected scene
    // linked to the entry. With link 12 meeting all of these, the row keeps 12 and its title. In
    // NEW mode the same edit searches from 10 upwards for a free entry.
    const bool overwriteLinked = entry && status == kStatusStored && edited && overwriteMode && IsFreeOfProtectedScene(l, linked);
    // Without an edit, a library is still stored when its link names an empty entry, or when the
    // unit library links to a built-in one.
    const bool store = edited || (l == kLibraryKindUnit && status == kStatusBuiltIn) || status == kStatusEmpty || overwriteLinked;
    if (store) {
      m_abyStoreFlags[static_cast<size_t>(l)] = 1;
      if (overwriteLinked) {
        SetStoreRowToEntry(l, linked, true);
      } else if (const int free = FindFreeLibraryNumber(l); free >= 0) {
        SetStoreRowToNew(l, free);
      } else {
        ShowDataFull(l);
      }
      ShowLinkRow(l, linked, true);
    } else {
      // An unedited library with a usable link needs no store, so both rows show the linked entry
      // greyed.
      m_abyStoreFlags[static_cast<size_t>(l)] = 0;
      SetStoreRowToEntry(l, linked, false);
      ShowLinkRow(l, linked, false);
    }
  }
}

// Writes the title held for this library into the directory entry its row names, so
// ComputeLibraryDefaults must have filled the number and title beforehand.
void CPStore::ApplyLibraryTitle(int library) {
  CDataFiles* files = CurrentDataFiles();
  if (!files || library < 0 || library >= STORE_LIBRARIES) return;
  const int number = m_abyNumbers[static_cast<size_t>(library)];
  if (static_cast<size_t>(number) >= kIndexedLibraryEntries) return;
  uint8_t* entry = IndexRegionOf(library).Record(files->LibraryMemory(), static_cast<size_t>(number));
  // Exactly 16 bytes go back; the terminator of the local copy must not reach the directory
  // record.
  std::memcpy(entry, m_aszTitles[static_cast<size_t>(library)].data(), STORE_TITLE_SIZE);
}
