// The program's own composition over a real start-up (the test interface library in a
// program folder): every seam holds its owner, and the store, the data files, the
// simulation, the accessors and the view meet through it.
#include "app/wiring/program_composition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/link/interface_entry_points.h"
#include "data/maps/setup_maps.h"
#include "data/records/library_layout.h"
#include "data/store/startup_hooks.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "platform/ui/message_box.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_link.h"
#include "sim/program_simulation.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/composition_fixture.h"
#include "tests/support/connecting_console.h"
#include "tests/support/test_interface.h"

namespace {

using testsupport::Bytes;
using testsupport::SceneRecord;

constexpr uint32_t kWaitMs = 3000;
constexpr const char* kConsoleLibraryTitle = "CONSOLE LIB";

// The library files of the download's kinds 4-12 (1-3 are the unit, patch and name indexes,
// whose first entries the presets take).
struct KindFile {
  int kind;
  LibraryFileId file;
};
constexpr KindFile kConsoleLibraries[] = {
    {4, LibraryFileId::InputEq},    {5, LibraryFileId::OutputEq},    {6, LibraryFileId::Gate},
    {7, LibraryFileId::InputComp},  {8, LibraryFileId::OutputComp},  {9, LibraryFileId::InputView},
    {10, LibraryFileId::OutputView}, {11, LibraryFileId::Effect},     {12, LibraryFileId::Geq},
};

Bytes Message(uint8_t type, int address, const Bytes& data, uint8_t dest = LINK_ID_PC_CONSOLE) {
  Bytes m = {static_cast<uint8_t>(data.size() + 5), type, dest, 15, static_cast<uint8_t>(address >> 8),
             static_cast<uint8_t>(address & 0xFF)};
  m.insert(m.end(), data.begin(), data.end());
  return m;
}

class CompositionTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ProgramCompositionTest::SetUp();
    view.store = store.get();
    store->SetView(nullptr, &view);
  }

  plat::QueuePump pump;
  synctest::FakeConsoleView view;
};

TEST_F(CompositionTest, EverySlotHoldsItsOwnerAndTheStoreStartsWithTheLibrary) {
  EXPECT_TRUE(composition->HoldsEverySlot());
  EXPECT_TRUE(store->m_hInterfaceLib) << "the version record named the library's version";
  EXPECT_EQ(store->m_VersionData.FieldText(VersionKey::SerialLibrary), "1, 0, 0, 1");
  EXPECT_TRUE(boxes.empty());
  composition->DetachStore();
  composition.reset();
  composition = std::make_unique<ProgramComposition>();   // TearDown's
  EXPECT_TRUE(composition->HoldsEverySlot());
}

TEST_F(CompositionTest, ADownloadFromTheConsoleKeepsTheBuiltInScenesAndLoadsItsLibraries) {
  testsupport::ScriptedConsole console;
  testsupport::ConnectingConsole script(console);
  script.Prepare(false);
  script.records = {SceneRecord(0, "FROM CONSOLE", 1), SceneRecord(12, "SHOW A", 1)};
  script.libraryBlock = [](int kind) {
    for (const KindFile& k : kConsoleLibraries) {
      if (k.kind != kind) continue;
      Bytes record(LibraryFileRowOf(k.file).region->recordSize, 0);
      std::memcpy(record.data(), kConsoleLibraryTitle, std::strlen(kConsoleLibraryTitle));
      return record;
    }
    return Bytes{0, 0};
  };
  gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
  view.choice = synctest::FakeConsoleView::Choice::Download;
  store->m_byDestId = LINK_ID_CONNECTING;
  store->m_bConnecting = 1;
  store->m_nSyncState = 0;
  store->SaveOwnModeSettings();
  store->RunInitialSync(0, 0, 0);
  pump.ProcessPending();
  console.Run([this](const uint8_t* m) { store->DispatchReceivedMessage(m); }, [this] { pump.ProcessPending(); });

  ASSERT_EQ(store->m_nSyncState, SYNC_IDLE);
  const uint8_t* memory = store->m_pLibMemory.get();
  EXPECT_EQ(store->GetSceneStatus(0), 2);
  EXPECT_EQ(std::memcmp(memory, "Initial Data", 12), 0);
  EXPECT_EQ(store->GetSceneStatus(12), 1);
  for (const KindFile& k : kConsoleLibraries) {
    const LibraryFileRow& row = LibraryFileRowOf(k.file);
    EXPECT_EQ(std::memcmp(row.region->Record(memory, row.first), kConsoleLibraryTitle, std::strlen(kConsoleLibraryTitle)), 0)
        << "kind " << k.kind;
  }
}

// A reload changes on the mirrored console what a recall does: its buses and the global rows
// of a recall, not the global rows a recall leaves alone.
TEST_F(CompositionTest, AReloadAndASceneRecallMarkTheSameRemoteGlobalRows) {
  RemoteLink* link = CurrentRemoteLink();
  ASSERT_NE(link, nullptr);
  store->m_nRemoteMachine = 1;   // a model with mixes
  SyncServiceHooks& services = SyncServiceSlot::Get();
  for (auto mark : {&SyncServiceHooks::MarkRemoteAfterReload, &SyncServiceHooks::MarkRemoteAfterRecall}) {
    link->Dirty().MarkAll(ReadRemoteAssign(*store), false);
    (services.*mark)(*store);
    EXPECT_EQ(link->Dirty().PeekGlobal(), REMOTE_GLOBAL_RECALL_BITS);
    EXPECT_NE(link->Dirty().TakeMix(0), 0u);
  }
}

// A pairing the simulation applied changes the surround row of the mirrored console's global
// block as well as the pair's own buses.
TEST_F(CompositionTest, APairingTheSimulationAppliedMarksTheRemoteGlobalRowAndThePair) {
  RemoteLink* link = CurrentRemoteLink();
  ASSERT_NE(link, nullptr);
  store->m_nRemoteMachine = 1;   // a model with mixes
  ASSERT_TRUE(store->IsVirtualCmuActive());
  link->Dirty().MarkAll(ReadRemoteAssign(*store), false);
  const uint8_t mixPair[] = {0, 0x80};   // MIX 1/2
  store->EventProc(LINK_OP_DATA, EVT_PAIR_CHANGED, mixPair, 2);
  EXPECT_EQ(link->Dirty().PeekGlobal(), REMOTE_GLOBAL_PAIRING_BITS);
  EXPECT_NE(link->Dirty().TakeMix(0), 0u);
}

TEST_F(CompositionTest, GoingOfflineHandsTheSimulationFreshImagesWithoutPreview) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  cmu.gbPreviewMode = 1;
  store->m_abyScene[100] = 0x5A;
  StoreStateSlot::Get().ResetTransientState(*store, 5);
  EXPECT_EQ(cmu.gbPreviewMode, 0);
  EXPECT_EQ(cmu.engines[store->GetSelectedEngine()].setA.Scene()[100], 0x5A);
}

TEST_F(CompositionTest, AnEngineAlonesUnitWriteReachesTheSimulationsLiveUnit) {
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;
  store->m_abyEngineStatus[0][66] = store->m_abyEngineStatus[0][67] = 0;
  store->m_abyConsoleSetup[0][130] = 0;   // engine A selected, preview off
  store->m_abyConsoleSetup[0][138] = 0;
  Bytes ports(32);
  for (size_t i = 0; i < ports.size(); ++i) ports[i] = static_cast<uint8_t>(0x40 + i);
  library->Feed(Message(AREA_UNIT, 154, ports, LINK_ID_PC_ENGINE));
  // The receive thread writes the simulation's image under the simulation's lock.
  VirtualCmu& cmu = ProgramVirtualCmu();
  const uint8_t* live = cmu.engines[0].setA.Unit().data() + 154;
  EXPECT_TRUE(pump.RunUntil([&] {
    auto lock = cmu.Lock();
    return std::equal(ports.begin(), ports.end(), live);
  }, kWaitMs));
  Bytes image(ports.size());
  store->GetUnitStr(154, image.data(), static_cast<int>(image.size()));
  EXPECT_EQ(image, ports);
}

TEST_F(CompositionTest, ALockedConsoleSetupByteSendsNothingAndTheViewShowsMessage59) {
  store->m_abyCommonSetup[118] = 0x80;
  store->m_abyCommonSetup[119] = 0x04;
  pump.RunUntil([] { return false; }, 50);   // what the start-up sent has gone
  const size_t sent = library->Sent().size();
  EXPECT_TRUE(SetConsoleSetupByteChecked(244, 7));
  EXPECT_EQ(library->Sent().size(), sent);
  ASSERT_EQ(view.pane.size(), 1u);
  EXPECT_EQ(view.pane[0].first, 59);
}

}  // namespace
