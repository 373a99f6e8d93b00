/*
 * Serves the scene and event lists from two sources looked up afresh on each call: the current
 * data files for directory records and library index entries, and the data store for setup words,
 * events and the time-code image. Either can be absent, and then reads give null, false or 0 and
 * writes do nothing. Marks for the remote link and the edited flag go through the hook slots, so
 * whichever object is registered there acts on them.
 */
#include "app/wiring/program_list_data_host.h"

#include "data/maps/scene_map.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/system_data_files.h"

namespace {

constexpr int kConsoleA = 0;
constexpr int kSceneMemory = 3;
// The directory file could not be written: nothing was saved.
constexpr int kNoDataFiles = 3;

}  // namespace

uint8_t* ProgramListDataHost::SceneDirectoryRecord(int scene) {
  CDataFiles* files = CurrentDataFiles();
  // The scene number is checked here, so a list row past the last scene gets null instead of a
  // record.
  if (!files || !files->LibraryMemory() || scene < 0 || scene >= SCENE_COUNT) return nullptr;
  return files->SceneDirectoryRecord(scene);
}

bool ProgramListDataHost::GetLibraryIndexEntry(uint8_t* out, int kind, int number) {
  CDataFiles* files = CurrentDataFiles();
  // Only a return of exactly 1 counts as found. Without library memory the call is skipped and out
  // keeps its old bytes.
  return files && files->LibraryMemory() && files->GetLibraryIndexEntry(out, kind, number) == 1;
}

int ProgramListDataHost::SaveSceneDirectoryEntry(int scene) {
  CDataFiles* files = CurrentDataFiles();
  return files ? files->SaveSceneDirectoryEntry(scene) : kNoDataFiles;
}

void ProgramListDataHost::MarkRemoteSceneDirty(int scene) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  SyncServiceHooks& remote = SyncServiceSlot::Get();
  // While the link reports a resync no scene is marked. In the program both calls end at the
  // remote link's functions, which answer false and do nothing when no link runs.
  if (!remote.RemoteResyncing(*sd)) remote.MarkRemoteSceneDirty(*sd, scene, true);
}

int ProgramListDataHost::GetCommonSetupByte(int address) const {
  const CSystemData* sd = CSystemData::Instance();
  // A caller cannot tell this 0 from a stored zero.
  return sd ? sd->GetCommonSetupByte(address) : 0;
}

int ProgramListDataHost::GetCommonSetupWord(int address) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetCommonSetupWord(address) : 0;
}

void ProgramListDataHost::SetCommonSetupWord(int address, int value) {
  if (CSystemData* sd = CSystemData::Instance()) sd->SetCommonSetupWord(address, value);
}

void ProgramListDataHost::ResendCommonSetup(int address, int length) {
  CSystemData* sd = CSystemData::Instance();
  // A range may end exactly at the image's end: the last byte alone, with length 1, still passes.
  // The buffer below holds a whole image, so every length let through fits.
  if (!sd || address < 0 || length <= 0 || static_cast<size_t>(address + length) > COMMON_SETUP_IMAGE_SIZE) return;
  uint8_t bytes[COMMON_SETUP_IMAGE_SIZE];
  sd->GetCommonSetupStr(address, bytes, length);
  // The same bytes go back through the store's setter, so its handling of a write runs although no
  // value changes.
  sd->SetCommonSetupStr(address, bytes, length);
}

int ProgramListDataHost::GetConsoleSetupWord(int address) const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupWord(address, kConsoleA) : 0;
}

void ProgramListDataHost::MarkCurrentSceneModified() {
  if (CSystemData* sd = CSystemData::Instance()) StoreStateSlot::Get().SetCurrentDataModified(*sd, kSceneMemory);
}

void ProgramListDataHost::SendEventWord(int event, int value) {
  if (CSystemData* sd = CSystemData::Instance()) sd->SendEventWord(event, value);
}

const uint8_t* ProgramListDataHost::TcEventImage() const {
  const CSystemData* sd = CSystemData::Instance();
  // This is the store's own image, not a copy, so the pointer must not be kept past the store's
  // life.
  return sd ? sd->m_abyTcEvent : nullptr;
}
