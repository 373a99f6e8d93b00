/*
 * Holds the basic operations of the data store's file object: its set-up, folder and whole-file
 * access, the MIDI busy state, the loaded-block marks and lookups in the scene directory. File
 * work goes to the free functions with the program folder added, and changes to shared state go
 * through the environment.
 */
#include "files/backups/data_files.h"

#include <cstring>

#include "data/records/record_bytes.h"
#include "files/backups/data_folder.h"

namespace {

constexpr int kMidiBusyByte = 1;
constexpr uint8_t kMidiBusyBit = 0x80;

// Whole-system block kinds and the loaded-block mark bits each sets.
struct LoadedBlockMark {
  int blockKind;
  uint8_t bits;
};
// Bits overlap: kind 14 sets 0x30, which includes the 0x10 of kinds 13 and 15, so that bit alone
// does not tell which of them was loaded.
constexpr LoadedBlockMark kLoadedBlockMarks[] = {
    {0, 0x01},   // SCENE
    {1, 0x02},   // UNIT
    {2, 0x04},   // PATCH
    {3, 0x08},   // NAME
    {13, 0x10},  // SETUP
    {14, 0x30},  // TC
    {15, 0x10},  // MIDI
};

}  // namespace

void MakeSceneCompareRequest(SceneCompareRequest& request, int slot, const uint8_t* image) {
  std::memset(&request, 0, sizeof request);
  PutWordBigEndian(request.slot, uint16_t(slot));
  auto address = reinterpret_cast<uintptr_t>(image);
  // Filling from the last byte backwards gives big-endian order at either pointer size: an address
  // ending in 0x1234 leaves 0x34 in the last byte and 0x12 before it.
  for (size_t i = sizeof request.image; i-- > 0; address >>= 8) request.image[i] = uint8_t(address & 0xFF);
}

// The view of the images is copied, but the environment is kept by reference and must outlive this
// object.
CDataFiles::CDataFiles(std::string programFolder, const DataStoreImages& images,
                       DataStoreEnvironment& environment)
    : m_szAppDir(std::move(programFolder)), m_Images(images), m_Env(environment) {}

int CDataFiles::EnsureDataFolders() {
  DataFolderFindings findings;
  ::EnsureDataFolders(m_szAppDir, m_Env.DebugLevel(), &findings);
  for (const std::string& line : findings.keptAside) Tell(DataFileNotice::FolderInPlace, line);
  for (const std::string& name : findings.unreadable) Tell(DataFileNotice::FolderUnreadable, name);
  ShowNotices();
  return 1;
}

int CDataFiles::WriteDataFile(const void* data, size_t size, const std::string& relative) {
  // The leading :: reaches the free function, which the member of the same name would otherwise
  // hide.
  return ::WriteDataFile(m_szAppDir, data, size, relative);
}

int CDataFiles::ReadDataFile(void* buffer, size_t size, const std::string& relative) {
  return ::ReadDataFile(m_szAppDir, buffer, size, relative);
}

void CDataFiles::SetMidiBusy(int on, uint8_t* savedOut) {
  if (on) {
    m_Env.SetMidiBusyMark(true);
    // The busy bit is stripped before saving, so a second call with on set cannot save it as part
    // of the value: 0x85 is saved as 0x05 and set again as 0x85.
    m_byMidiSaved = uint8_t(m_Images.midi[kMidiBusyByte] & ~kMidiBusyBit);
    m_Env.SetMidiByte(kMidiBusyByte, m_byMidiSaved | kMidiBusyBit);
    return;
  }
  // The byte comes from the last call with on set, so that call has to come first; until then the
  // saved value is 0.
  m_Env.SetMidiByte(kMidiBusyByte, m_byMidiSaved);
  if (savedOut != nullptr) savedOut[kMidiBusyByte] = m_byMidiSaved;
  m_Env.SetMidiBusyMark(false);
}

void CDataFiles::MarkLoadedBlock(int blockKind) {
  for (const LoadedBlockMark& mark : kLoadedBlockMarks) {
    // Marks add up over several loads until ClearLoadedBlocks, and a kind outside the table
    // changes nothing.
    if (mark.blockKind == blockKind) m_Env.SetLoadedBlockMarks(uint8_t(m_Env.LoadedBlockMarks() | mark.bits));
  }
}

void CDataFiles::ClearLoadedBlocks() { m_Env.SetLoadedBlockMarks(0); }

uint8_t CDataFiles::GetSceneStatus(int slot) const {
  // A slot out of range reads as empty, so callers may pass an unchecked number such as a direct
  // recall key.
  if (slot < 0 || size_t(slot) >= kSceneSlotCount) return kStatusEmpty;
  return SceneDirectoryRecord(slot)[kSceneDirStatusAt];
}

int CDataFiles::SceneFileNumberOf(int slot) const {
  // Unlike GetSceneStatus, this does not check the slot itself, so the caller must pass one below
  // kSceneSlotCount.
  return GetWordLittleEndian(SceneDirectoryRecord(slot) + kSceneDirFileNumberAt);
}
