// The I/O model behind the real store and simulation, offline: configuration writes come
// back through the loop-back and the dispatcher and the port lists follow; detected units
// reported in Engine Status reach the view; the parameter lock refuses patch writes.
#include <algorithm>
#include <memory>

#include "data/io/channel_lists.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "platform/sys/message.h"
#include "sim/program_simulation.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/loop_back_transport.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_program_folder.h"

namespace simtest {
namespace {

using LoopBack = testsupport::LoopBackTransport;

// Keeps the console message codes the store asks for.
class PaneView : public testsupport::RecordingView {
 public:
  // Each message still goes on to RecordingView, so MessagesOf() sees view requests as well as the
  // unit state messages.
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_VIEW_REQUEST) {
      const auto* request = reinterpret_cast<const ViewRequest*>(lParam);
      if (request->op == ViewOp::ShowConsoleMessage) shown.push_back(request->a);
    }
    return RecordingView::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> shown;
};

class IoModelOffline : public ::testing::Test {
 protected:
  void SetUp() override {
    LoopBack::Install();
    store = std::make_unique<CSystemData>();
    store->m_bOffline = 1;
    store->m_bLineOpen = 1;
    // Bytes 4 to 147 hold the unit and card types. 255 stands for an empty place because 0 is a
    // real unit type, as the tests below use it.
    std::fill_n(store->m_abyUnit + 4, 144, 255);   // no unit, no card
    std::copy_n(store->m_abyUnit + 4, 144, store->m_abyPatch + 4);
    // Byte 80 + slot is the unit type the engine reports. It starts as 255 to agree with the empty
    // configuration above.
    for (auto& status : store->m_abyEngineStatus) std::fill_n(status + 80, 16, 255);
    InstallProgramSimulation(*store);
    store->SetView(nullptr, &view);
    store->RefreshAfterDataChange(0);
    // The snapshot must follow the empty status set up above: a later report is compared with it,
    // and that difference makes a unit count as appeared.
    SnapshotUnitSlotStates();
    // Setup may have queued writes of its own. The tests count queue entries, so they have to
    // start from none.
    LoopBack::queue.clear();
  }
  // The view is detached while the store still exists, and the global entry points are cleared
  // last so that the next test starts without them.
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    RemoveProgramSimulation();
    store.reset();
    gInterfaceEntryPoints = {};
  }
  void Receive() { LoopBack::DeliverTo(*store); }
  // Entries of ports past count are not part of the list, so they are left out of the copy.
  std::vector<int> Inputs() const {
    auto list = InputPortList();
    return std::vector<int>(list->ports.begin(), list->ports.begin() + list->count);
  }
  static void Append(std::vector<int>& v, int first, int end) {
    for (int p = first; p < end; ++p) v.push_back(p);
  }
  // Writes a piece of engine A's Engine Status as the console would.
  void ReportStatus(int address, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> m(LINK_HEADER_SIZE + bytes.size());
    SetLinkHeader(m.data(), bytes.size(), AREA_ENGINE_STATUS | LINK_OP_DATA, LINK_ID_PC_CONSOLE, LINK_ID_SIMULATION,
                  static_cast<uint16_t>(address));
    std::copy(bytes.begin(), bytes.end(), m.begin() + LINK_HEADER_SIZE);
    // This goes straight to the dispatcher and bypasses the loop-back queue, so a reported status
    // needs no Receive().
    store->DispatchReceivedMessage(m.data());
  }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  std::unique_ptr<CSystemData> store;
  PaneView view;
};

TEST_F(IoModelOffline, ConfiguredCardsComeBackAndTheListFollows) {
  // The list is not in numeric order: 320-331 come first, then 372-373, then 332-371, 54 ports in
  // all. The comparison checks that order too.
  std::vector<int> internal;
  Append(internal, 320, 332);
  Append(internal, 372, 374);
  Append(internal, 332, 372);
  EXPECT_EQ(Inputs(), internal);
  auto outputs = OutputPortList();
  EXPECT_EQ(outputs->count, 40);
  EXPECT_EQ(outputs->ports[0], 192);

  SetInputUnitType(0, 0);
  // One unit change sends two messages, the patch before the unit configuration. The ASSERT
  // protects the indexing below.
  ASSERT_EQ(LoopBack::queue.size(), 2u);
  EXPECT_EQ(LoopBack::queue[0][LINK_OFS_TYPE] & LINK_AREA_MASK, AREA_PATCH);
  EXPECT_EQ(LoopBack::queue[1][LINK_OFS_TYPE] & LINK_AREA_MASK, AREA_UNIT);
  Receive();
  SetInputUnitCardType(0, 0, 126);
  SetInputUnitCardType(0, 2, 126);
  store->m_abyUnit[20] = store->m_abyUnit[22] = 255;   // only the echo may put the cards back
  Receive();
  EXPECT_EQ(store->m_abyUnit[20], 126);
  EXPECT_EQ(store->m_abyUnit[22], 126);
  // A card of type 126 brings four ports, starting at four times its position: position 0 gives
  // 0-3 and position 2 gives 8-11. The empty position 1 leaves 4-7 out, and the internal ports
  // follow the unit's.
  std::vector<int> expected = {0, 1, 2, 3, 8, 9, 10, 11};
  expected.insert(expected.end(), internal.begin(), internal.end());
  EXPECT_EQ(Inputs(), expected);
}

TEST_F(IoModelOffline, ADetectedUnitReachesTheViewAndIsApplied) {
  ReportStatus(80 + 2, {0});   // an RQ3 in input slot 2 ...
  // The record of slot 2 starts at 96 + 160 * 2 = 416. Its bytes 8 to 15 are the card types, so
  // they are set to 255 before two are filled in.
  std::vector<uint8_t> record(160, 0);
  std::fill_n(record.begin() + 8, 8, 255);
  record[8 + 0] = record[8 + 2] = 126;   // ... with two VNR4-AD
  ReportStatus(96 + 160 * 2, record);
  const auto states = view.MessagesOf(WMU_UNIT_STATE);
  // The two status reports together give one view message, with the slot number in lParam.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].wParam, 0u);
  EXPECT_EQ(states[0].lParam, 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_UNIT_APPEARED);

  ApplyUnitSlotConfig(0, 0, 2, 0);
  // The applied configuration takes effect through the loop-back, so it has to be delivered before
  // the model is read.
  Receive();
  EXPECT_EQ(GetInputUnitType(2), 0);
  std::vector<int> inputs = Inputs();
  // A slot spans 32 ports, so slot 2 starts at 64, and its cards at positions 0 and 2 give 64-67
  // and 72-75. The internal ports behind them are not compared here.
  EXPECT_EQ(std::vector<int>(inputs.begin(), inputs.begin() + 8), (std::vector<int>{64, 65, 66, 67, 72, 73, 74, 75}));
}

TEST_F(IoModelOffline, TheParameterLockRefusesLockedPatchWrites) {
  store->SetCommonSetupWord(118, 0x8008);
  Receive();
  // The lock word must be in the store before the writes below, since they are judged against it.
  ASSERT_EQ(store->GetCommonSetupWord(118), 0x8008);
  // A result of 1 means refused: nothing is queued and console message 59 is shown once. Words 600
  // and 748 pass under the same lock word, return 0 and queue one message each.
  EXPECT_EQ(SetPatchWordChecked(148, 5), 1);
  EXPECT_TRUE(LoopBack::queue.empty());
  EXPECT_EQ(view.shown, std::vector<int>{59});
  EXPECT_EQ(SetPatchWordChecked(600, 5), 0);
  EXPECT_EQ(SetPatchWordChecked(748, 5), 0);
  EXPECT_EQ(LoopBack::queue.size(), 2u);
}

TEST_F(IoModelOffline, RefreshBuildsIdentityChannelLists) {
  // SetUp() has already refreshed once, so this also checks that a second refresh leaves the
  // counts at 112 and 76 instead of adding to them.
  store->RefreshAfterDataChange(0);
  auto in = InputChannelList();
  auto out = OutputChannelList();
  ASSERT_EQ(in->count, 112);
  ASSERT_EQ(out->count, 76);
  // The two lists are checked in opposite directions, inputs from position to channel and outputs
  // from channel to position.
  for (int p = 0; p < 112; ++p) EXPECT_EQ(in->channelAt[p], p);
  for (int c = 0; c < 76; ++c) EXPECT_EQ(out->positionOf[c], c);
}

}  // namespace
}  // namespace simtest
