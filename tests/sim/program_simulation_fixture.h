#pragma once
// The data store with the program's own simulation behind a loop-back library, all on the
// test's thread: what the store sends reaches the simulation, and its answers wait in the
// loop-back queue until the test hands them to the store's receive path.
#include <memory>
#include <vector>

#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"
#include "platform/sys/message.h"
#include "sim/program_simulation.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/loop_back_transport.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_program_folder.h"

namespace simtest {

using LoopBack = testsupport::LoopBackTransport;

class ProgramSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoopBack::Install();
    store = std::make_unique<CSystemData>();
    store->m_bOffline = 1;
    store->m_bLineOpen = 1;
    view = std::make_unique<testsupport::RecordingView>();
  }
  // The scene, patch and unit the test prepared become the simulation's.
  void Install() {
    InstallProgramSimulation(*store);
    store->SetView(nullptr, view.get());
    LoopBack::queue.clear();
  }
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    RemoveProgramSimulation();
    store.reset();
    gInterfaceEntryPoints = {};
  }

  // What the data-receive thread does, until nothing more comes back.
  void Settle() {
    LoopBack::Settle(*store, [this] { pump.ProcessPending(); });
  }
  std::vector<Bytes> Sent(AreaCode area, int address) const {
    std::vector<Bytes> out;
    for (const Bytes& m : LoopBack::queue) {
      if (LinkArea(m.data()) == area && LinkAddress(m.data()) == address) out.push_back(m);
    }
    return out;
  }
  void Event(int event, const Bytes& data) {
    store->SendAreaData(AREA_EVENT, event, data.data(), static_cast<int>(data.size()));
  }
  uint8_t* Scene() { return store->m_abyScene; }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  std::unique_ptr<CSystemData> store;
  std::unique_ptr<testsupport::RecordingView> view;
};

}  // namespace simtest
