// Every accessor family against the real offline simulation: a setter's write goes to the
// simulation, its answer comes back through the receive path into the store's image, and the
// getter reads the value set, over the whole channel range.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/geq_accessors.h"
#include "data/link/interface_entry_points.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/accessors/pending_bytes.h"
#include "data/accessors/recall_safe_accessors.h"
#include "data/accessors/routing_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/store/system_data.h"
#include "data/accessors/unit_port_accessors.h"
#include "sim/program_simulation.h"
#include "tests/support/loop_back_transport.h"
#include "tests/support/temp_program_folder.h"

namespace {

using LoopBack = testsupport::LoopBackTransport;

// Drives a real store against the program simulation, with the loop-back transport carrying the
// traffic between them. A setter queues its answer there, and nothing reaches the store's image
// until DeliverAnswers hands the queue to the receive path.
class AccessorRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pending bytes live outside the store, so they are cleared before and after each test to keep
    // one test's leftovers from the next.
    ResetPendingBytes();
    LoopBack::Install();
    store = std::make_unique<CSystemData>();
    store->m_bOffline = 1;
    store->m_bLineOpen = 1;
    // A patch word of 0xFFFF means no assignment, whereas a zero word would name port 0. Filling
    // bytes 148 to 1227 starts the test with nothing patched.
    for (int a = 148; a < 1228; ++a) store->m_abyPatch[a] = 0xFF;
    // The +48V row needs this card: with four ports per card, ports 4 to 7 are exactly the ones in
    // slot 2.
    store->m_abyUnit[20 + 1] = 40;   // a card in slot 2 of input unit 1
    InstallProgramSimulation(*store);
    // Drops whatever the installation queued, so the first delivery holds only the answers to the
    // first setter.
    LoopBack::queue.clear();
  }
  void TearDown() override {
    // The simulation was installed on this store, so it is removed while the store still exists.
    RemoveProgramSimulation();
    store.reset();
    // The entry points are global and would otherwise carry over into the next test.
    gInterfaceEntryPoints = {};
    ResetPendingBytes();
  }

  // What the library's loop-back would return goes through the receive path.
  void DeliverAnswers() { LoopBack::DeliverTo(*store); }

  // Declared ahead of the store, so the folder exists before the store is made and is destroyed
  // after it.
  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
};

// One setter and getter pair with the inclusive range of channel, GEQ or port numbers it is run
// over. An expected value of -1 stands for 40 plus the number, so that row checks a different
// value for each GEQ.
struct Family {
  const char* name;
  int first, last;
  std::function<void(int)> set;
  std::function<int(int)> get;
  int expected;
};

TEST_F(AccessorRoundTrip, EverySetterReadsBackThroughItsGetterAfterTheEcho) {
  // Some getters return more than the value set. The HPF slope byte is shared by four channels at
  // two bits each, so channel 6 is read by shifting right 4 and masking with 3. The gate key-in
  // source is the low four bits of parameter 0. The attenuator reads back 4 after being set to
  // 100, so its row names the converted value.
  const Family families[] = {
      {"input EQ on", 0, 111, [](int ch) { SetInputEqOn(ch, 1); }, GetInputEqOn, 1},
      {"input HPF slope", 0, 111, [](int ch) { SetInputHpfSlope(ch, 2); },
       [](int ch) { return (GetInputHpfSlope(ch) >> ((ch & 3) * 2)) & 3; }, 2},
      {"input EQ band", 0, 111, [](int ch) { SetInputEqBandParam(ch, 2, 1, 40); },
       [](int ch) { return GetInputEqBandParam(ch, 2, 1); }, 40},
      {"attenuator", 0, 111, [](int ch) { SetInputAtt(ch, 100); }, GetInputAtt, 4},
      {"output EQ slope", 0, 75, [](int ch) { SetOutputEqFilterSlope(ch, 5, 3); },
       [](int ch) { return GetOutputEqFilterSlope(ch, 5); }, 3},
      {"gate key-in source", 0, 111, [](int ch) { SetInputGateKeyInSource(ch, 5); },
       [](int ch) { return GetInputGateParam(ch, 0) & 0x0F; }, 5},
      {"output comp ratio", 0, 75, [](int ch) { SetCompRatio(1, ch, 9); },
       [](int ch) { return GetOutputCompParam(ch, 7); }, 9},
      {"input delay", 0, 111, [](int ch) { SetDelayTime(0, ch, 1234); }, [](int ch) { return GetDelayTime(0, ch); }, 1234},
      {"output delay on", 0, 75, [](int ch) { SetDelayOn(1, ch, 1); }, [](int ch) { return GetDelayOn(1, ch); }, 1},
      {"send on", 0, 111, [](int ch) { SetInputMixSendOn(ch, 13, 1); }, [](int ch) { return GetInputMixSendOn(ch, 13); }, 1},
      {"send level", 0, 111, [](int ch) { SetInputMixSendLevel(ch, 7, 99); },
       [](int ch) { return GetInputMixSendLevel(ch, 7); }, 99},
      {"input pan", 0, 95, [](int ch) { SetInputPan(ch, 83); }, GetInputPan, 83},
      {"input CSR", 0, 111, [](int ch) { SetInputCsr(ch, 7); }, GetInputCsr, 7},
      {"output to stereo", 0, 47, [](int ch) { SetOutputToStereo(ch, 1); }, GetOutputToStereo, 1},
      {"output pan", 0, 47, [](int ch) { SetOutputPan(ch, 40); }, GetOutputPan, 40},
      {"input fader", 0, 111, [](int ch) { SetInputFader(ch, 100); }, GetInputFader, 100},
      {"input DCA", 0, 111, [](int ch) { SetInputDcaAssign(ch, 3, 1); }, [](int ch) { return GetInputDcaAssign(ch, 3); }, 1},
      {"output ON", 0, 75, [](int ch) { SetOutputChannelOn(ch, 1); }, GetOutputChannelOn, 1},
      {"output fader", 0, 75, [](int ch) { SetOutputFader(ch, 90); }, GetOutputFader, 90},
      {"input insert point", 0, 111, [](int ch) { SetInputInsertPoint(ch, 3); }, GetInputInsertPoint, 3},
      {"GEQ band", 0, 23, [](int g) { SetGeqBandGain(g, 4, -6); }, [](int g) { return GetGeqBandGain(g, 4); }, -6},
      {"GEQ range", 0, 23, [](int g) { SetGeqRange(g, 2); }, GetGeqRange, 2},
      {"recall safe", 0, 111, [](int ch) { SetInputRecallSafeFlag(ch, 1); }, GetInputRecallSafe, 1},
      {"GEQ insert", 0, 23, [](int g) { SetGeqInsertPatch(g, 40 + g); }, GetGeqInsertTarget, -1},
      {"+48V", 4, 7, [](int p) { SetPortPhantom(p, 1); }, [](int p) { return GetPortPhantom(p); }, 1},
  };
  // Nothing is reset between rows or channels, so later writes are checked with all the earlier
  // ones still in the image.
  for (const Family& f : families) {
    for (int ch = f.first; ch <= f.last; ++ch) {
      f.set(ch);
      DeliverAnswers();
      int expected = f.expected == -1 ? 40 + ch : f.expected;
      // A fatal assertion ends the test at the first mismatch, which keeps one broken family from
      // reporting every channel; the rows after it are then not run.
      ASSERT_EQ(f.get(ch), expected) << f.name << " channel " << ch;
    }
  }
}

}  // namespace
