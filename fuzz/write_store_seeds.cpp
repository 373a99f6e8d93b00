// Writes the seeds of the data store's targets under the folder given, with the program's
// own writers: a download and an upload between the data store and the scripted console (as
// the tests run them) give receive/ (the console's messages behind the state bytes of the
// connection), serial_frames/ (the same, framed by the line's packer and cut into reads)
// and simulation/ (the PC's data writes, each behind the entry its area goes to); the data
// files a start-up writes give data_files/; a VX4E.ini with every key and the build's
// "VERSION.DAT" (beside this program) give settings/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/program_composition.h"
#include "data/link/interface_entry_points.h"
#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "data/store/settings_keys.h"
#include "data/sync/sync_states.h"
#include "files/backups/backup_image_table.h"
#include "files/backups/data_folder.h"
#include "fuzz/seed_files.h"
#include "iface/common/frame_compression.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/paths.h"
#include "platform/ui/message_box.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/connecting_console.h"

namespace {

namespace fs = std::filesystem;
using seeds::Bytes;
using seeds::Write;

// fuzz_receive's state bytes of a connection in its status phase: state 6, console link,
// offline and connecting with the line alive, display function 0 on page 0.
const Bytes kConnectingState = {6, 0, 0x07, 0, 0};
// fuzz_data_files gives each file a 16-bit length.
constexpr size_t kMaxSeedFile = 0xFFFF;
// Entries of fuzz_simulation by area.
const std::map<AreaCode, uint8_t> kSimulationEntryOfArea = {
    {AREA_SCENE, 0}, {AREA_PATCH, 1}, {AREA_UNIT, 2}, {AREA_NAME, 3}, {AREA_ENGINE_SETUP, 4},
    {AREA_CONSOLE_SETUP, 5}, {AREA_TRACKING, 6}, {AREA_COMMON_SETUP, 7}, {AREA_EVENT, 8},
};
constexpr size_t kSimulationSeeds = 64;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Traffic {
  std::vector<Bytes> fromConsole;
  std::vector<Bytes> fromPc;
};

// One connection with the scripted console, the store wired by the program's composition.
Traffic Connect(synctest::FakeConsoleView::Choice choice) {
  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  synctest::FakeConsoleView view;
  ProgramComposition composition;
  auto store = std::make_unique<CSystemData>();
  composition.AttachStore(*store);
  view.store = store.get();
  view.choice = choice;
  store->SetView(nullptr, &view);
  store->m_pLibMemory = NewLibraryMemory();
  store->m_pLibMemoryWork = NewLibraryMemory();

  testsupport::ScriptedConsole console;
  testsupport::ConnectingConsole script(console);
  script.Prepare(false);
  script.records = {testsupport::SceneRecord(12, "SEED", 1)};
  gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
  store->m_bLineOpen = 1;
  store->m_byDestId = LINK_ID_CONNECTING;
  store->m_bConnecting = 1;
  store->SaveOwnModeSettings();
  store->RunInitialSync(0, 0, 0);
  pump.ProcessPending();
  Traffic traffic;
  console.Run(
      [&](const uint8_t* m) {
        traffic.fromConsole.emplace_back(m, m + LinkTotalLength(m));
        store->DispatchReceivedMessage(m);
      },
      [&] { pump.ProcessPending(); });
  traffic.fromPc = console.Sent();
  composition.DetachStore();
  store.reset();
  gInterfaceEntryPoints = {};
  return traffic;
}

void WriteLinkSeeds(const fs::path& folder, const std::string& name, const Traffic& traffic) {
  Bytes receive = kConnectingState;
  Bytes line;
  for (const Bytes& m : traffic.fromConsole) {
    receive.push_back(static_cast<uint8_t>(m.size() - 1));
    receive.insert(receive.end(), m.begin(), m.end());
    uint8_t frame[iface::kMaxFrameBytes];
    const size_t n = iface::PackFrame(frame, m.data(), iface::FrameHead::Serial);
    line.insert(line.end(), frame, frame + n);
  }
  Write(folder / "receive" / name, receive);
  Write(folder / "serial_frames" / (name + "64"), seeds::AsReads(line, 64));
  size_t written = 0;
  for (const Bytes& m : traffic.fromPc) {
    const auto entry = kSimulationEntryOfArea.find(m[LINK_OFS_TYPE] & LINK_AREA_MASK);
    if (entry == kSimulationEntryOfArea.end() || m.size() < LINK_HEADER_SIZE || written == kSimulationSeeds) continue;
    Bytes seed = {entry->second, 0};
    seed.insert(seed.end(), m.begin(), m.end());
    Write(folder / "simulation" / (name + std::to_string(written++)), seed);
  }
}

// The backups and library files a start-up and its save leave in a program folder, each as
// one file record of fuzz_data_files (selector: the backups in load order, then the library
// files).
void WriteDataFileSeeds(const fs::path& folder) {
  testsupport::TempProgramFolder program;
  plat::QueuePump pump;
  ProgramComposition composition;
  CSystemData store;
  store.m_pLibMemory = NewLibraryMemory();
  store.m_pLibMemoryWork = NewLibraryMemory();
  DataFileSlot::Get().LoadBackupImages(store, 1);
  DataFileSlot::Get().LoadLibraryMemory(store);
  DataFileSlot::Get().SaveBackupImages(store);
  std::vector<std::string> files;
  for (const BackupImageRow* row : BackupLoadOrder()) files.push_back(row->file);
  for (size_t id = 0; id < kLibraryFileCount; ++id) files.push_back(LibraryFileRowOf(static_cast<LibraryFileId>(id)).name);
  for (size_t pick = 0; pick < files.size(); ++pick) {
    Bytes content = ReadFile(DataFilePath(store.m_szAppDir, files[pick]));
    if (content.empty()) continue;
    content.resize(std::min(content.size(), kMaxSeedFile));
    Bytes seed = {static_cast<uint8_t>(pick), 0, static_cast<uint8_t>(content.size() >> 8), static_cast<uint8_t>(content.size())};
    seed.insert(seed.end(), content.begin(), content.end());
    const std::string& relative = files[pick];   // "Data\\Backup\\Scene1.dat"
    const std::string name = relative.substr(relative.rfind('\\') + 1);
    Write(folder / "data_files" / (name.substr(0, name.find('.')) + std::to_string(pick)), seed);
  }
}

// A VX4E.ini with every key at its default, written by the program's settings writer, behind
// the build's "VERSION.DAT".
void WriteSettingsSeeds(const fs::path& folder, const fs::path& versionFile) {
  testsupport::TempProgramFolder program;
  const fs::path ini = program / SETTINGS_FILE_NAME;
  const NumberKey* numbers[] = {&KEY_SYSTEM_HOST, &KEY_BAUDRATE, &KEY_INTERVAL, &KEY_DEBUG, &KEY_UPLOAD,
                                &KEY_WAITTIME, &KEY_METER_SW, &KEY_METER_INTERVAL, &KEY_ASGNMIX, &KEY_ASGNMTRX,
                                &KEY_ASGNST, &KEY_ASGNATT, &KEY_ASGNIEQ, &KEY_ASGNOEQ, &KEY_ASGNSCENE, &KEY_ASGNRMCN};
  for (const NumberKey* key : numbers) plat::IniWriteString(ini, key->section, key->key, std::to_string(key->defaultValue));
  const Bytes version = ReadFile(versionFile);
  CVersionData record;
  record.Load(versionFile.parent_path().string());
  plat::IniWriteString(ini, INI_SYSTEM, INI_KEY_VERSION, record.ManagerVersion());
  plat::IniWriteString(ini, INI_HOST, INI_KEY_DEVICE, DEFAULT_DEVICE);
  plat::IniWriteString(ini, INI_HOST, INI_KEY_DIAG, "0");
  plat::IniWriteString(ini, INI_REMOTE, INI_KEY_DEVICEIN, "");
  plat::IniWriteString(ini, INI_REMOTE, INI_KEY_DEVICEOUT, "");
  plat::IniWriteString(ini, INI_REMOTE, INI_KEY_ASGNCH, DEFAULT_REMOTE_CH_ASSIGN);
  plat::IniWriteString(ini, "ZEP", INI_KEY_VERSION, "1, 0, 0, 1");
  plat::IniWriteString(ini, "ZEP", "PATH", "libzep.so");
  // One that records the build's version, one that records another.
  for (const auto& [name, recorded] : {std::pair{"same", record.ManagerVersion()}, std::pair{"other", std::string("0.9.9")}}) {
    Bytes seed = {static_cast<uint8_t>(version.size() >> 8), static_cast<uint8_t>(version.size())};
    seed.insert(seed.end(), version.begin(), version.end());
    plat::IniWriteString(ini, INI_SYSTEM, INI_KEY_VERSION, recorded);
    const Bytes text = ReadFile(ini);
    seed.insert(seed.end(), text.begin(), text.end());
    Write(folder / "settings" / name, seed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path versionFile = fs::path(plat::ProgramFolder()) / "VERSION.DAT";
  ui::SetMessageBoxHookForTesting(
      [](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) { return ui::MessageResult::Ok; });
  WriteLinkSeeds(folder, "download", Connect(synctest::FakeConsoleView::Choice::Download));
  WriteLinkSeeds(folder, "upload", Connect(synctest::FakeConsoleView::Choice::Upload));
  WriteDataFileSeeds(folder);
  WriteSettingsSeeds(folder, versionFile);
  return 0;
}
