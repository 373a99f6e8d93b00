// Scene recall offline, through the real store, its setters and the program's simulation in
// loop-back: the test plays the view's part (it loads the confirmed scene into the store's
// images and answers event 6) and reads what came back into the PC's images.
#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "sim/recall/scene_operations.h"
#include "tests/sim/program_simulation_fixture.h"

namespace simtest {
namespace {

constexpr int kUndoAvailable = 25;    // Common Setup
constexpr int kRecallKeys = 126;      // Console Setup word of the DIRECT RECALL keys

// Keeps the console messages shown and the recall confirmations asked for.
class SceneView : public testsupport::RecordingView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_VIEW_REQUEST) {
      const auto* request = reinterpret_cast<const ViewRequest*>(lParam);
      if (request->op == ViewOp::ShowConsoleMessage) shown.push_back(request->a);
    }
    if (msg == WMU_SCENE_RECALL) ++recallAsked;
    return RecordingView::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> shown;
  int recallAsked = 0;
};

class SceneRecall : public ProgramSimulationTest {
 protected:
  void SetUp() override {
    ProgramSimulationTest::SetUp();
    std::fill_n(store->m_abyScene + SC_INPUT_EQ_BANDS, 16, 0x11);
    store->m_abyScene[SC_INPUT_FADER] = 50;
    store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1] = 12;
    stored.assign(store->m_abyScene, store->m_abyScene + SCENE_IMAGE_SIZE);
    std::fill_n(stored.begin() + SC_INPUT_EQ_BANDS, 16, 0x22);
    stored[SC_INPUT_FADER] = 90;
    Install();
    store->SetView(nullptr, &sceneView);
  }
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    ProgramSimulationTest::TearDown();
  }

  // The data-receive thread's work, keeping the simulation's events to the PC.
  void Run() {
    LoopBack::Settle(*store, [this] { pump.ProcessPending(); }, [this](const Bytes& m) {
      if (LinkArea(m.data()) == AREA_EVENT) events.emplace_back(LinkAddress(m.data()), m.size() > LINK_HEADER_SIZE ? m[LINK_HEADER_SIZE] : -1);
    });
  }
  std::vector<int> EventData(int event) const {
    std::vector<int> out;
    for (const auto& [e, data] : events) {
      if (e == event) out.push_back(data);
    }
    return out;
  }
  // RECALL pressed on the scene page and confirmed: the view loads the stored scene.
  void MemoryRecall() {
    store->SendAreaBit(AREA_EVENT, 0, 0, 1);
    Run();
    ASSERT_EQ(sceneView.recallAsked, 1);
    std::copy(stored.begin(), stored.end(), store->m_abyScene);
    const uint8_t confirmed = 1;
    store->SendAreaData(AREA_EVENT, 6, &confirmed, 1);
    Run();
  }
  uint8_t* EngineSetup() { return store->m_abyEngineSetup[0]; }

  SceneView sceneView;
  std::vector<uint8_t> stored;
  std::vector<std::pair<int, int>> events;
};

TEST_F(SceneRecall, RecallSafeEqOfChannelOneSurvivesAMemoryRecall) {
  EngineSetup()[82] = 0x01;    // CH 1 RECALL SAFE
  EngineSetup()[484] = 0x02;   // with the EQ group
  ProgramVirtualCmu().engines[0].setA.Scene()[SC_INPUT_FADER] = 50;
  MemoryRecall();
  EXPECT_EQ(store->m_abyScene[SC_INPUT_EQ_BANDS], 0x11);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_EQ_BANDS + 15], 0x11);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 90);
  EXPECT_EQ(EventData(EVT_TRANSFER_CONTROL), (std::vector<int>{0x41, 0x01}));
  EXPECT_EQ(store->m_abyCommonSetup[kUndoAvailable], 1);
  EXPECT_EQ(ProgramVirtualCmu().gwRecallPhase, 0);
}

TEST_F(SceneRecall, UndoReturnsToThePreRecallSceneAndASecondUndoToTheRecall) {
  MemoryRecall();
  ASSERT_EQ(store->m_abyScene[SC_INPUT_FADER], 90);
  store->SetConsoleSetupByte(128, 1, 0);
  Run();
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 50);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_EQ_BANDS], 0x11);
  store->SetConsoleSetupByte(128, 1, 0);
  Run();
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 90);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_EQ_BANDS], 0x22);
}

TEST_F(SceneRecall, UndoWithoutAnUndoKeptShowsCannotUndo) {
  store->SetConsoleSetupByte(128, 1, 0);
  Run();
  EXPECT_EQ(sceneView.shown, (std::vector<int>{4}));
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 50);
}

TEST_F(SceneRecall, PairReleasedByTheRecallStaysForARecallSafeChannel) {
  // CH 1-2 paired now, unpaired in the scene recalled; CH 1 is recall safe with EQ only.
  VirtualCmu& cmu = ProgramVirtualCmu();
  cmu.engines[0].setA.Scene()[2832] |= 0x01;
  stored[2832] &= ~0x01;
  EngineSetup()[82] = 0x01;
  EngineSetup()[484] = 0x02;
  MemoryRecall();
  EXPECT_EQ(store->m_abyScene[2832] & 1, 1);
  EXPECT_EQ(EngineSetup()[82] & 0x03, 0x03);   // the partner is kept too
  EXPECT_EQ(EngineSetup()[484], 0);            // both with ALL
  EXPECT_EQ(EngineSetup()[485], 0);
  EXPECT_EQ(sceneView.shown, (std::vector<int>{40}));
}

TEST_F(SceneRecall, RecallInPreviewUpdatesOnlyTheConsoleSideAndKeepsNoUndo) {
  store->SetConsoleSetupBit(138, 0, 1, 0);   // PREVIEW on for engine A
  Run();
  ASSERT_EQ(ProgramVirtualCmu().gbPreviewMode, 1);
  EngineSetup()[162] = 0;
  EngineSetup()[163] = 0;
  MemoryRecall();
  VirtualCmu& cmu = ProgramVirtualCmu();
  EXPECT_EQ(cmu.engines[0].setB.Scene()[SC_INPUT_FADER], 90);   // the preview set took it
  EXPECT_EQ(cmu.engines[0].setA.Scene()[SC_INPUT_FADER], 50);   // the live set did not
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 90);
  EXPECT_EQ(EngineSetup()[163], 0);                     // no Engine Setup side
  EXPECT_EQ(store->m_abyCommonSetup[kUndoAvailable], 0);
  EXPECT_EQ(cmu.sceneOp.undoDestination, &cmu.VirtualCmuSpareSet);
  // PREVIEW off offline: the PC's images return to the live set.
  store->SetConsoleSetupBit(138, 0, 0, 0);
  Run();
  EXPECT_EQ(cmu.gbPreviewMode, 0);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 50);
  EXPECT_EQ(cmu.gwRecallPhase, 0);
}

TEST_F(SceneRecall, SelectiveRecallKeepsOrRecallsOnlyTheMarkedGroups) {
  struct Case {
    const char* name;
    uint8_t mode;   // scene byte 186
    int fader;
    int eq;
  };
  // CH 1 marked with the fader group in the recalled scene.
  const Case cases[] = {
      {"marked items are kept", 0x01, 50, 0x22},
      {"recall-only: marked items are the only ones recalled", 0x03, 90, 0x11},
      {"selective recall off", 0x00, 90, 0x22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualCmu& cmu = ProgramVirtualCmu();
    cmu.gwRecallPhase = cmu.gwRecallBusy = 0;
    std::fill_n(cmu.engines[0].setA.Scene().data() + SC_INPUT_EQ_BANDS, 16, 0x11);
    cmu.engines[0].setA.Scene()[SC_INPUT_FADER] = 50;
    stored[186] = c.mode;
    stored[190] = 0x01;
    stored[218] = 0x04;
    sceneView.recallAsked = 0;
    MemoryRecall();
    EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], c.fader);
    EXPECT_EQ(store->m_abyScene[SC_INPUT_EQ_BANDS], c.eq);
  }
}

// With AUTO GAIN ADJUSTMENT on, an input stays in the GAIN ADJ selection only where the recall
// leaves its attenuator as it was: kept by SELECTIVE RECALL or by RECALL SAFE.
TEST_F(SceneRecall, GainAdjustSelectionKeepsOnlyInputsWhoseAttenuatorStays) {
  struct Case {
    const char* name;
    uint8_t mode;         // scene byte 186
    uint8_t bypass;       // Common Setup byte 43
    uint8_t safeOff;      // Engine Setup byte 161
    uint8_t safeBits;     // CH 1-8 RECALL SAFE
    uint8_t selection;    // CH 1-8 in the GAIN ADJ selection afterwards
  };
  // CH 1-3 selected; CH 1 and 2 marked in the recalled scene, CH 1 with ALL, CH 2 with EQ
  // only; CH 1 and 3 recall safe, CH 1 with ALL, CH 3 with the fader only.
  const Case cases[] = {
      {"kept items: CH 1 keeps its attenuator", 0x01, 0, 1, 0x00, 0x01},
      {"recall-only: CH 1's attenuator is recalled", 0x03, 0, 1, 0x00, 0x06},
      {"selective recall bypassed", 0x01, 1, 1, 0x00, 0x07},
      {"recall safe: CH 1 keeps its attenuator", 0x00, 0, 0, 0x05, 0x01},
      {"recall safe off", 0x00, 0, 1, 0x05, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualCmu& cmu = ProgramVirtualCmu();
    cmu.gwRecallPhase = cmu.gwRecallBusy = 0;
    cmu.engines[0].setA.Scene()[SC_GAIN_ADJUST] = 0x07;
    stored[SC_AUTO_GAIN] = 1;
    stored[SC_GAIN_ADJUST] = 0x07;
    stored[186] = c.mode;
    stored[190] = 0x03;
    stored[218] = 0x00;
    stored[219] = 0x02;
    store->m_abyCommonSetup[43] = c.bypass;
    EngineSetup()[161] = c.safeOff;
    EngineSetup()[82] = c.safeBits;
    EngineSetup()[484] = 0x00;
    EngineSetup()[486] = 0x04;
    sceneView.recallAsked = 0;
    MemoryRecall();
    EXPECT_EQ(store->m_abyScene[SC_GAIN_ADJUST], c.selection);
  }
}

class DirectRecall : public SceneRecall {
 protected:
  void SetUp() override {
    SceneRecall::SetUp();
    SetKey(2, 12);
    SetKey(5, 15);
    std::vector<uint8_t> patch(PATCH_IMAGE_SIZE), unit(UNIT_IMAGE_SIZE), name(NAME_IMAGE_SIZE);
    VirtualCmuPrepareRecallSource(ProgramVirtualCmu(), stored.data(), patch.data(), unit.data(), name.data(), 12, 0xE0);
  }
  void SetKey(int key, uint16_t scene) {
    store->m_abyCommonSetup[2 * key] = static_cast<uint8_t>(scene >> 8);
    store->m_abyCommonSetup[2 * key + 1] = static_cast<uint8_t>(scene & 0xFF);
  }
  // Keys 2 and 5 pressed: bit k of the word's bytes read low byte first.
  void PressKeys() {
    store->SetConsoleSetupWord(kRecallKeys, 0x2400, 0);
    Run();
  }
};

TEST_F(DirectRecall, TheFirstKeyIsRecalledAndItsBitCleared) {
  store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1] = 0;
  PressKeys();
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1], 12);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 90);
  EXPECT_EQ(store->m_abyConsoleSetup[0][kRecallKeys], 0x20);   // key 5 still waits
  EXPECT_EQ(EventData(EVT_TRANSFER_CONTROL), (std::vector<int>{0x42, 0x02}));
}

TEST_F(DirectRecall, AnEmptyFirstKeyShowsCannotRecallWithoutTryingTheNext) {
  SetKey(2, 0xFFFF);
  store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1] = 0;
  PressKeys();
  EXPECT_EQ(sceneView.shown, (std::vector<int>{33}));
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1], 0);
  EXPECT_EQ(store->m_abyScene[SC_INPUT_FADER], 50);
}

TEST_F(SceneRecall, CascadeRecallKeepsTheMasksAndThePreRecallMutes) {
  VirtualCmu& cmu = ProgramVirtualCmu();
  EngineSetup()[80] = 0x12;
  cmu.engines[0].setA.Scene()[10006] = 0xF0;
  stored[188] = 0x34;
  stored[10006] = 0x0F;
  store->m_abyCommonSetup[106] = 0xFF;   // DCA 1-8 follow the link
  store->m_abyCommonSetup[108] = 0xC0;   // two mute masters keep their state
  std::vector<uint8_t> patch(PATCH_IMAGE_SIZE), unit(UNIT_IMAGE_SIZE), name(NAME_IMAGE_SIZE);
  VirtualCmuPrepareRecallSource(cmu, stored.data(), patch.data(), unit.data(), name.data(), 0x1C00 | 20, 0);
  const uint8_t cascade[4] = {2, 0, 0, 0};
  store->SendAreaData(AREA_EVENT, 288, cascade, 4);
  Run();
  EXPECT_EQ(EngineSetup()[80], 0x12);
  EXPECT_EQ(store->m_abyScene[188], 0x34);
  EXPECT_EQ(store->m_abyScene[10006], 0xCF);
  EXPECT_EQ(EventData(EVT_TRANSFER_CONTROL), (std::vector<int>{0x49, 0x09}));
}

}  // namespace
}  // namespace simtest
