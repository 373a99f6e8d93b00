#pragma once
// A data store in a temporary program folder whose interface library is a recorder: every
// message handed to MessageSend is kept, and the simulation's entries record what reaches
// them. Hooks registered by a test are removed again when the fixture ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/link/interface_entry_points.h"
#include "data/link/simulation_link.h"
#include "data/store/system_data.h"
#include "tests/support/temp_program_folder.h"

namespace datatest {

using Bytes = std::vector<uint8_t>;

// What reached MessageSend, and what it answers (1 accepted, 0 refused).
struct LineRecorder {
  static inline std::vector<Bytes> sent;
  static inline int result = 1;
  static int MessageSend(unsigned char* message, int length) {
    sent.emplace_back(message, message + length);
    return result;
  }
};

// One recorder per simulation entry: the area of each message it got, and its answer.
struct SimulationRecorder {
  static inline std::vector<Bytes> received;
  static inline int answer = 0;
  static int Receive(uint8_t* message) {
    received.emplace_back(message, message + message[0] + 1);
    return answer;
  }
  static SimulationEntries AllEntries() {
    SimulationEntries e;
    e.receiveScene = e.receivePatch = e.receiveUnit = e.receiveName = &Receive;
    e.receiveEngineSetup = e.receiveConsoleSetup = e.receiveTracking = &Receive;
    e.receiveCommonSetup = e.receiveEvent = &Receive;
    return e;
  }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LineRecorder::sent.clear();
    LineRecorder::result = 1;
    SimulationRecorder::received.clear();
    SimulationRecorder::answer = 0;
    gInterfaceEntryPoints = {};
    gInterfaceEntryPoints.MessageSend = &LineRecorder::MessageSend;
    SetSimulationEntries({});
  }
  void TearDown() override {
    store.reset();
    gInterfaceEntryPoints = {};
    SetSimulationEntries({});
  }

  // Builds the store; online with an open line unless the test says otherwise.
  CSystemData& Start(bool online = true) {
    store = std::make_unique<CSystemData>();
    store->m_bOffline = online ? 0 : 1;
    store->m_bLineOpen = 1;
    LineRecorder::sent.clear();
    return *store;
  }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
};

}  // namespace datatest
