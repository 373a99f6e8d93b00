/*
 * Tests the life of the data store from construction to destruction, with recording hooks in place
 * of files, link line, remote link and shell. The hooks write to one shared journal, so a test can
 * compare the order of steps across all of them. LifecycleTest puts the hooks into their slots
 * before a store is created; each test then prepares the ini file, flags or hook answers, builds
 * the store, and checks the journal and members. The last tests cover USB device names, the scene
 * numbers sent in preview, and when the simulation answers.
 */
#include <functional>
#include <string>
#include <vector>

#include "data/io/channel_lists.h"
#include "data/io/port_lists.h"
#include "data/store/data_file_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/startup_hooks.h"
#include "platform/sys/ini_file.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

// Every hook of start-up and shut-down, writing its name into one journal.
struct Journal {
  std::vector<std::string> calls;
  void Note(const std::string& call) { calls.push_back(call); }
};

struct FileHooks : DataFileHooks {
  Journal& j;
  explicit FileHooks(Journal& journal) : j(journal) {}
  int CheckIniVersion(CSystemData&) override { j.Note("CheckIniVersion"); return 1; }
  void EnsureDataFolders(CSystemData&) override { j.Note("EnsureDataFolders"); }
  void RecordInterfaceLibrary(CSystemData&) override { j.Note("RecordInterfaceLibrary"); }
  void LoadBackupImages(CSystemData& sd, int mode) override {
    j.Note("LoadBackupImages " + std::to_string(mode));
    // Lets a test alter the images at the moment they are loaded, before the later start-up steps
    // use them.
    if (onLoad) onLoad(sd);
  }
  void LoadLibraryMemory(CSystemData& sd) override {
    // The text changes if either memory block is absent, so the comparison of names also proves
    // that both exist by this step.
    j.Note(sd.m_pLibMemory && sd.m_pLibMemoryWork ? "LoadLibraryMemory" : "LoadLibraryMemory without blocks");
  }
  void RebuildSceneFileMap(CSystemData&) override { j.Note("RebuildSceneFileMap"); }
  void ReloadSceneDirectory(CSystemData&) override { j.Note("ReloadSceneDirectory"); }
  void RestoreSetupBackups(CSystemData&, int mode) override {
    j.Note("RestoreSetupBackups " + std::to_string(mode));
  }
  void ReportStartNotices(CSystemData&) override { j.Note("ReportStartNotices"); }
  ExitSaveOutcome SaveBackupsAtExit(CSystemData&) override {
    j.Note("SaveBackupsAtExit");
    return {unsaved};
  }
  std::vector<std::string> unsaved;
  std::function<void(CSystemData&)> onLoad;
};

struct LineHooks : LinkLineHooks {
  Journal& j;
  // Set to false, this makes start-up see a failed library load.
  bool loads = true;
  explicit LineHooks(Journal& journal) : j(journal) {}
  void EnumDevices(CSystemData& sd) override {
    j.Note("EnumDevices");
    sd.m_DeviceList.names = devices;
  }
  bool LoadInterfaceLibrary(CSystemData&) override { j.Note("LoadInterfaceLibrary"); return loads; }
  bool OpenInterface(CSystemData& sd) override {
    // The same method as for the memory blocks: the receive event has to exist before the
    // interface is opened.
    j.Note(sd.m_hReceiveEnded ? "OpenInterface" : "OpenInterface without event");
    return true;
  }
  void FreeInterfaceLibrary(CSystemData&) override { j.Note("FreeInterfaceLibrary"); }
  std::vector<std::string> devices = {"COM1"};
};

// One object serves three hook interfaces, and SetUp registers it in three slots.
struct OtherHooks : RemoteLinkHooks, ShellHooks, StoreStateHooks {
  Journal& j;
  explicit OtherHooks(Journal& journal) : j(journal) {}
  void Start(CSystemData&) override { j.Note("RemoteStart"); }
  void Stop(CSystemData&, unsigned waitMs) override { j.Note("RemoteStop " + std::to_string(waitMs)); }
  void LoadVersionData(CSystemData&) override { j.Note("LoadVersionData"); }
  void ResetTransientState(CSystemData&, int mode) override {
    j.Note("ResetTransientState " + std::to_string(mode));
  }
  void ResetFocusBookkeeping(CSystemData&) override { j.Note("ResetFocusBookkeeping"); }
  void SetCurrentDataModified(CSystemData&, int kind) override {
    j.Note("SetCurrentDataModified " + std::to_string(kind));
  }
};

class LifecycleTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    DataFileSlot::Set(&files);
    LinkLineSlot::Set(&line);
    RemoteLinkSlot::Set(&others);
    ShellSlot::Set(&others);
    StoreStateSlot::Set(&others);
  }
  void TearDown() override {
    StoreTest::TearDown();
    // The slots hold pointers to members of this fixture, so they are emptied before it is
    // destroyed. The two flags outlive a test as well and go back to their normal values.
    DataFileSlot::Set(nullptr);
    LinkLineSlot::Set(nullptr);
    RemoteLinkSlot::Set(nullptr);
    ShellSlot::Set(nullptr);
    StoreStateSlot::Set(nullptr);
    gbAnotherCopyRunning = 0;
    gbStartAllowed = 1;
  }
  std::filesystem::path Ini() const { return folder / "VX4E.ini"; }

  // Declared ahead of the hooks, which keep a reference to it: members are built in this order and
  // destroyed in reverse, so the journal outlasts them.
  Journal journal;
  FileHooks files{journal};
  LineHooks line{journal};
  OtherHooks others{journal};
};

TEST_F(LifecycleTest, StartUpRunsItsStepsInOrder) {
  store = std::make_unique<CSystemData>();
  const std::vector<std::string> expected = {
      "LoadVersionData", "CheckIniVersion", "EnumDevices", "EnsureDataFolders",
      "LoadInterfaceLibrary", "RecordInterfaceLibrary", "OpenInterface", "LoadBackupImages 1",
      "ResetTransientState 0", "LoadLibraryMemory", "RebuildSceneFileMap",
      "ReportStartNotices", "ResetFocusBookkeeping", "RemoteStart",
  };
  EXPECT_EQ(journal.calls, expected);
  EXPECT_EQ(store->m_bOffline, 1);
  EXPECT_EQ(store->m_nSyncState, 0);
  EXPECT_EQ(store->m_byDestId, 15);
  EXPECT_EQ(store->m_byOwnId, 2);
  // With no ini file the device is the default COM1, which is also the one name the line hooks
  // report.
  EXPECT_EQ(store->m_szPrevDevice, "COM1");
  EXPECT_EQ(store->m_szAppDir, folder.Path().string() + "/");
  EXPECT_TRUE(store->m_hMeterQuit && store->m_hGeqMeterQuit);
  EXPECT_EQ(CSystemData::Instance(), store.get());
  // The I/O tables are built from the loaded images: no card, so only the internal ports.
  EXPECT_EQ(InputPortList()->count, 54);
  EXPECT_EQ(OutputPortList()->count, 40);
  EXPECT_EQ(InputChannelList()->count, 112);
}

TEST_F(LifecycleTest, ShutDownOfflineSavesOnceAlsoAfterTheViewsSave) {
  store = std::make_unique<CSystemData>();
  // Dropping the start-up calls leaves just the shut-down steps to compare.
  journal.calls.clear();
  files.unsaved = {"Data\\Backup\\Scene1.dat"};
  // The answer is false because a file stayed unsaved. The second call gives the same answer, and
  // the destructor does not save again: the journal holds a single SaveBackupsAtExit.
  EXPECT_FALSE(store->SaveForExit());   // as the view's shut-down calls it
  EXPECT_FALSE(store->SaveForExit());
  EXPECT_EQ(store->ExitUnsaved(), files.unsaved);
  store.reset();
  const std::vector<std::string> expected = {"SaveBackupsAtExit", "FreeInterfaceLibrary", "RemoteStop 1000"};
  EXPECT_EQ(journal.calls, expected);
  EXPECT_EQ(CSystemData::Instance(), nullptr);
}

TEST_F(LifecycleTest, ShutDownOnlineRestoresAndMarksTheCurrentMemories) {
  // Flags 0x00 and 0x05 lead to the four marks, in the order 3, 0, 1, 2, between the restore and
  // the save. With 0x01 the save follows the restore directly.
  for (uint8_t flags : {uint8_t{0x00}, uint8_t{0x05}, uint8_t{0x01}}) {
    store = std::make_unique<CSystemData>();
    // Start-up leaves the store offline, so the online state has to be set by hand before the
    // shut-down.
    store->m_bOffline = 0;
    store->m_byLinkFlags = flags;
    journal.calls.clear();
    store.reset();
    std::vector<std::string> expected = {"ReloadSceneDirectory", "RestoreSetupBackups 0"};
    if (flags != 0x01) {   // engine link without a console: nothing is marked
      for (const char* kind : {"3", "0", "1", "2"}) expected.push_back(std::string("SetCurrentDataModified ") + kind);
    }
    for (const char* rest : {"SaveBackupsAtExit", "FreeInterfaceLibrary", "RemoteStop 1000"}) expected.push_back(rest);
    EXPECT_EQ(journal.calls, expected) << "link flags " << int(flags);
  }
}

TEST_F(LifecycleTest, AnotherCopyRunningDoesNothing) {
  gbAnotherCopyRunning = 1;
  // DEBUG 1 would normally create the error log, so the absent DATA folder shows that the store
  // stops before that too.
  plat::IniWriteString(Ini(), "HOST", "DEBUG", "1");
  store = std::make_unique<CSystemData>();
  store.reset();
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_EQ(plat::IniReadString(Ini(), "HOST", "WAITTIME", "none"), "none");
  EXPECT_FALSE(std::filesystem::exists(folder / "DATA"));
}

TEST_F(LifecycleTest, LibraryFailureStopsStartUpAndSavesNothing) {
  line.loads = false;
  plat::IniWriteString(Ini(), "HOST", "DEVICE", "COM1");
  plat::IniWriteString(Ini(), "METER", "SW", "0");
  store = std::make_unique<CSystemData>();
  // What the start-up found so far is still told.
  const std::vector<std::string> last = {"LoadInterfaceLibrary", "ReportStartNotices"};
  // Comparing the last two calls is enough: RecordInterfaceLibrary and OpenInterface would stand
  // between them if start-up had gone on.
  EXPECT_EQ(std::vector<std::string>(journal.calls.end() - 2, journal.calls.end()), last);
  EXPECT_EQ(gbStartAllowed, 0);
  // The member now disagrees with the "0" in the file, so a settings write at exit would turn the
  // key into "1".
  store->m_bMeterRequest = 1;
  journal.calls.clear();
  store.reset();
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_EQ(plat::IniReadString(Ini(), "HOST", "DEVICE", ""), "COM1");
  EXPECT_EQ(plat::IniReadString(Ini(), "METER", "SW", ""), "0");
}

TEST_F(LifecycleTest, InterfaceTypeFollowsTheDeviceName) {
  line.devices = {"COM1", "HR6N USB OUT 2", "KM5TB OUT"};
  plat::IniWriteString(Ini(), "HOST", "DEVICE", "KM5TB OUT");
  store = std::make_unique<CSystemData>();
  EXPECT_EQ(store->m_nInterfaceType, INTERFACE_USB_MIDI);
  EXPECT_EQ(store->m_DeviceList.selectedUsb, 2);
  // The old store has to go first, because its shut-down writes DEVICE back and would overwrite
  // the COM1 set next.
  store.reset();
  plat::IniWriteString(Ini(), "HOST", "DEVICE", "COM1");
  store = std::make_unique<CSystemData>();
  EXPECT_EQ(store->m_nInterfaceType, INTERFACE_SERIAL);
  EXPECT_EQ(store->m_DeviceList.selectedUsb, -1);
}

TEST(UsbDeviceNames, RecognisedByContainedTextWithADisplayForm) {
  std::string display;
  // Other text may stand before or after the known name. The display form keeps what follows it:
  // "2" in the first name, "-1" in the second.
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("HR6N USB OUT 2", &display), 1);
  EXPECT_EQ(display, "USB 2");
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("My KM5TB-1", &display), 1);
  EXPECT_EQ(display, "USB -1");
  // An unknown name is refused, and a caller that wants no display form may pass null.
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("COM1", nullptr), 0);
}

TEST_F(LifecycleTest, PreviewSendsTheSceneNumbersToTheEngine) {
  // Start-up reads the preview switch from the console image, so the image is prepared inside the
  // load step.
  files.onLoad = [](CSystemData& sd) {
    uint8_t* cs = sd.m_abyConsoleSetup[0];
    cs[138] = 0x02;   // preview on for engine B
    cs[130] = 1;      // engine B selected
    // Each byte turns up at an engine address 104 higher: 60 and 61 go to 164, 58 and 59 to 162,
    // and 56 to 160.
    cs[60] = 0x01, cs[61] = 0x02, cs[58] = 0x03, cs[59] = 0x04, cs[56] = 0x05;
  };
  SetSimulationEntries(SimulationRecorder::AllEntries());   // the simulation takes them in preview
  store = std::make_unique<CSystemData>();
  std::vector<std::pair<int, Bytes>> writes;
  for (const Bytes& m : SimulationRecorder::received) {
    // Other messages reach the simulation as well; the second engine's setup area picks out the
    // ones of interest.
    if (LinkArea(m.data()) == AREA_ENGINE_SETUP + AREA_SECOND_OFFSET) {
      writes.emplace_back(LinkAddress(m.data()), Bytes(m.begin() + LINK_OFS_DATA, m.end()));
    }
  }
  // The order of the writes is compared too: both two-byte values go out before the single byte.
  EXPECT_EQ(writes, (std::vector<std::pair<int, Bytes>>{{164, {0x01, 0x02}}, {162, {0x03, 0x04}}, {160, {0x05}}}));
  EXPECT_EQ(store->m_abyEngineSetup[1][160], 0) << "the image is left to the echo";
}

TEST_F(StoreTest, SimulationAnswersOfflineOrForAnEngineWithoutConsole) {
  CSystemData& sd = Start(false);
  struct Case {
    int offline;
    uint8_t ownId, linkFlags;
    int consoleWord;
    bool active;
  };
  // Offline rows are active even with a console word of 1. Online, own id 2 is inactive, while own
  // id 18 depends on the word: 0 makes it active and 1 does not.
  const Case cases[] = {
      {1, 2, 0, 1, true},  {1, 18, 0x01, 1, true}, {0, 2, 0, 0, false},
      {0, 18, 0x01, 0, true}, {0, 18, 0x01, 1, false}, {0, 18, 0x03, 0, true},
  };
  for (const Case& c : cases) {
    sd.m_bOffline = c.offline;
    sd.m_byOwnId = c.ownId;
    sd.m_byLinkFlags = c.linkFlags;
    // Link flag 0x02 selects the second engine, as in the last row with 0x03.
    int engine = (c.linkFlags & 0x02) ? 1 : 0;
    sd.m_abyEngineStatus[engine][66] = 0;
    sd.m_abyEngineStatus[engine][67] = static_cast<uint8_t>(c.consoleWord);
    // The other engine gets the opposite word, so for the online rows with own id 18 a look at the
    // wrong engine would give the wrong answer.
    sd.m_abyEngineStatus[1 - engine][67] = static_cast<uint8_t>(!c.consoleWord);
    EXPECT_EQ(sd.IsVirtualCmuActive(), c.active)
        << c.offline << " " << int(c.ownId) << " " << int(c.linkFlags) << " " << c.consoleWord;
  }
}

}  // namespace
}  // namespace datatest
