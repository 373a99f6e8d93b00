// The INPUT GATE, INPUT COMP and OUTPUT COMP LIBRARY windows on the real store, data files and
// simulation: the previews, the compander layout, what RECALL keeps and sends, what STORE keeps.
#include <memory>
#include <string>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "screens/library/windows/dynamics_library.h"
#include "screens/processing/processing_page.h"
#include "sections/dynamics/dynamics_texts.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Opens a CPDynamicsLibrary window on entries written straight into library memory, presses its
// buttons or sends it messages, and compares the window, the noted events and the store with what
// is expected. The path runs from setup bytes and entry bytes, through Open, to the knob texts or
// the sent record. Both the setup bytes and the entry must be in place before the window reads
// them, so tests call StoreEntry first and Open second. Recall and store finish later, so their
// results are read after WaitResult.
class DynamicsLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // With the confirmation off, a press on RECALL runs straight through, which Recall() counts on
    // when it waits for the result right after the press.
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  }
  // The function and the last number go into the store before the window is built, because the
  // window takes its kind and its first entry from them. The type alone does not settle the kind:
  // DYNAMICS_LIBRARY_COMP serves INPUT COMP with one function and OUTPUT COMP with the other.
  std::unique_ptr<CPDynamicsLibrary> Open(int type, int function, int lastNumberByte, int number) {
    store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    store->m_abyConsoleSetup[0][lastNumberByte] = static_cast<uint8_t>(number);
    auto window = std::make_unique<CPDynamicsLibrary>("LIB", &owner, type);
    EXPECT_TRUE(window->IsCreated());
    window->Run();
    return window;
  }
  uint8_t* Entry(int kind, int n) { return LibraryRecordOf(files->LibraryMemory(), kind, n); }
  // Writes to memory and marks the entry stored; the title and any body bytes past the given list
  // stay as they were. The list is copied without a length check, so it must fit the record's
  // body.
  void StoreEntry(int kind, int n, std::initializer_list<uint8_t> bytes) {
    uint8_t* r = Entry(kind, n);
    r[kLibraryStatusAt] = kStatusStored;
    std::copy(bytes.begin(), bytes.end(), r + kLibraryBodyAt);
  }
  // The event number stands in bytes 4 and 5, high byte first, so 2051 is found as 8 and 3. What
  // is returned starts at byte 6, and a message with nothing after the number is skipped.
  static std::vector<std::vector<uint8_t>> Events(int event) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& m : NotedEvents())
      if (m.size() > 6 && (m[4] << 8 | m[5]) == event) found.emplace_back(m.begin() + 6, m.end());
    return found;
  }
  // The assertion leaves this helper but not the calling test, so callers check the number of
  // records themselves before they index into them.
  void Recall(CPDynamicsLibrary& window) {
    window.Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
    ASSERT_TRUE(WaitResult());
  }
  static std::string KnobText(CCKnob& knob) { return knob.NameLabel().GetText(); }
};

// Nothing here writes entry 90, so the expected texts depend on the data files leaving it empty
// for both kinds.
TEST_F(DynamicsLibraryTest, EmptyEntriesPreviewTheKindsDefaults) {
  auto gate = Open(DYNAMICS_LIBRARY_GATE, FUNCTION_INPUT_GATE_COMP, 100, 90);
  EXPECT_EQ(gate->Kind(), LIBRARY_KIND_INPUT_GATE);
  EXPECT_STREQ(gate->TypeName().GetText(), "GATE");
  EXPECT_EQ(KnobText(gate->Knob(0)), "-26");   // THRESHOLD
  EXPECT_EQ(KnobText(gate->Knob(1)), "0");     // ATTACK
  EXPECT_EQ(KnobText(gate->Knob(4)), "-56");   // RANGE
  EXPECT_FALSE(gate->KneeBox().IsWindowVisible());
  SaveImage(*gate, "gate_library.png");
  gate.reset();
  auto comp = Open(DYNAMICS_LIBRARY_COMP, FUNCTION_INPUT_GATE_COMP, 102, 90);
  EXPECT_EQ(comp->Kind(), LIBRARY_KIND_INPUT_COMP);
  EXPECT_STREQ(comp->TypeName().GetText(), "COMP");
  EXPECT_EQ(KnobText(comp->Knob(0)), "-8");
  // The expected text is looked up by ratio step 6, so the check pins the step and not its
  // wording.
  EXPECT_EQ(KnobText(comp->Knob(1)), CompRatioText(6));
  EXPECT_EQ(comp->KneeButton(2).GetState(), 1);
  SaveImage(*comp, "dynamics_library.png");
}

TEST_F(DynamicsLibraryTest, ACompanderAfterACompSwapsKneeForWidthAndLimitsTheRatio) {
  // The high half of byte 0 is the type, byte 2 is KNEE or WIDTH depending on that type, and byte
  // 7 is the ratio step. Entries 40 and 41 both store ratio 15, one past the compander's last
  // step.
  StoreEntry(LIBRARY_KIND_INPUT_COMP, 40, {0x00, 4, 9, 0, 0xF0, 10, 20, 15});   // COMP, KNEE 9 shows HARD
  StoreEntry(LIBRARY_KIND_INPUT_COMP, 41, {0x20, 4, 30, 0xF0, 0xF0, 10, 20, 15});  // COMPANDER H
  StoreEntry(LIBRARY_KIND_INPUT_COMP, 42, {0x70, 4, 2, 0, 0xF0, 10, 20, 3});   // type 7 shows COMP
  auto window = Open(DYNAMICS_LIBRARY_COMP, FUNCTION_INPUT_GATE_COMP, 102, 40);
  EXPECT_EQ(window->KneeButton(0).GetState(), 1);
  const auto captions = [&] {
    return std::string(window->Knob(1).Caption(0).GetText()) + "|" + window->Knob(1).Caption(1).GetText();
  };
  EXPECT_EQ(captions(), "1:1|\x10\x11:1");
  // Taken while the COMP layout is up, since the compander's shift of 42 is measured against it
  // below.
  const int attackLeft = window->Box(2).GetWindowRect().left;
  // List rows count from 0 and entries from 1. The same window is kept on purpose: the layout has
  // to change on a selection, not just on opening.
  window->Panel().List().SetSel(40, LIST_TOP_AUTO, true);   // entry 41
  EXPECT_STREQ(window->TypeName().GetText(), "COMPANDER H");
  EXPECT_FALSE(window->KneeBox().IsWindowVisible());
  EXPECT_TRUE(window->Box(5).IsWindowVisible());
  // WIDTH is shown one higher than its byte: 30 reads "31".
  EXPECT_EQ(KnobText(window->Knob(5)), "31");
  // The dial ends at 14 here, so the stored 15 is shown with the text of step 14.
  EXPECT_EQ(window->Knob(1).GetMax(), 14);
  EXPECT_EQ(captions(), "1:1|20:1");
  EXPECT_EQ(KnobText(window->Knob(1)), CompRatioText(14));
  EXPECT_EQ(window->Box(2).GetWindowRect().left, attackLeft - 42);
  window->Panel().List().SetSel(41, LIST_TOP_AUTO, true);   // entry 42
  EXPECT_STREQ(window->TypeName().GetText(), "COMP");
  EXPECT_TRUE(window->KneeBox().IsWindowVisible());
  EXPECT_FALSE(window->Box(5).IsWindowVisible());
}

// The low half of byte 0 comes from the channel for all three kinds. A gate also keeps the
// channel's bytes 1 and 2, while the two comps send the entry's own.
TEST_F(DynamicsLibraryTest, RecallKeepsTheChannelsKeyInAndSendsTheRecordAndTheState) {
  // event is the number for channel 0; the channel is added to it, so channel 3 of the gate sends
  // 2048 + 3 = 2051. lastByte is the setup byte that holds the kind's last used entry number.
  struct Case {
    int type, function, lastByte, kind, selectByte, event, opKind;
  };
  for (const Case& c : {Case{DYNAMICS_LIBRARY_GATE, FUNCTION_INPUT_GATE_COMP, 100, LIBRARY_KIND_INPUT_GATE, CS_SELECTED_INPUT, 2048, 8},
                        Case{DYNAMICS_LIBRARY_COMP, FUNCTION_INPUT_GATE_COMP, 102, LIBRARY_KIND_INPUT_COMP, CS_SELECTED_INPUT, 2304, 9},
                        Case{DYNAMICS_LIBRARY_COMP, FUNCTION_OUTPUT_DYNAMICS, 104, LIBRARY_KIND_OUTPUT_COMP, CS_SELECTED_OUTPUT, 2560, 10}}) {
    SCOPED_TRACE(c.kind);
    // Cleared for each kind, so that the record and result of the round before cannot be taken for
    // this one's.
    NotedEvents().clear();
    owner.results.clear();
    store->m_abyConsoleSetup[0][c.selectByte] = 3;
    const bool gate = c.type == DYNAMICS_LIBRARY_GATE;
    // Chosen by kind first, because the output comp shares its window type with the input comp.
    const int at = c.kind == LIBRARY_KIND_OUTPUT_COMP ? OutputCompParamAddress(3, 0)
                   : gate                           ? InputGateParamAddress(3, 0)
                                                    : InputCompParamAddress(3, 0);
    store->m_abyScene[at] = 0x05;       // key-in source 5
    store->m_abyScene[at + 1] = 0x30;   // the channel's key-in filters
    store->m_abyScene[at + 2] = 0x31;
    // The first three bytes differ from the channel's, so each sent byte shows which side it came
    // from: type 1 of 0x1A joined with source 5 of 0x05 gives 0x15.
    StoreEntry(c.kind, 50, {0x1A, 0x90, 0x22, 0xF8, 0xF0, 10, 20, 3});
    auto window = Open(c.type, c.function, c.lastByte, 50);
    Recall(*window);
    const auto records = Events(c.event + 3);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 29u);
    const uint8_t* sent = records[0].data() + kLibraryBodyAt;
    EXPECT_EQ(sent[0], 0x15);   // the entry's type, the channel's source
    EXPECT_EQ(sent[1], gate ? 0x30 : 0x90);
    EXPECT_EQ(sent[2], gate ? 0x31 : 0x22);
    EXPECT_EQ(sent[4], 0xF0);
    const auto ops = Events(292);
    ASSERT_EQ(ops.size(), 1u);
    // The notice carries the library's operation number in byte 0 and the channel in byte 2.
    EXPECT_EQ(ops[0][0], c.opKind);
    EXPECT_EQ(ops[0][2], 3);
    EXPECT_EQ(store->GetConsoleSetupByte(c.lastByte, 0), 50);
  }
}

TEST_F(DynamicsLibraryTest, EnterPressesNoPanelButton) {
  StoreEntry(LIBRARY_KIND_INPUT_GATE, 50, {0x1A, 0x90, 0x22, 0xF8, 0xF0, 10, 20, 3});
  auto window = Open(DYNAMICS_LIBRARY_GATE, FUNCTION_INPUT_GATE_COMP, 100, 50);
  // Emptied after opening, so that anything sent while the window opened is not counted.
  NotedEvents().clear();
  for (int op : {LIBRARY_PANEL_RECALL, LIBRARY_PANEL_STORE}) {
    GetSkinHost().SetFocusId(window->Panel().ChildId(op));
    window->SendMessage(WMU_KEY, KEY_ENTER, 0);
    // Queued messages have to run before the checks; a press still waiting would otherwise look
    // like no press.
    ui::Application::ProcessEvents();
    EXPECT_TRUE(Events(2048 + 3).empty()) << op;
    EXPECT_EQ(window->Panel().StorePopup(), nullptr) << op;
  }
  EXPECT_TRUE(owner.results.empty());
}

TEST_F(DynamicsLibraryTest, StoreKeepsTheChannelsSectionAndTellsTheConsole) {
  // word is the update word for entry 0. The bases are 256 apart, which leaves the low byte for
  // the entry: the gate's entry 60 gives 1280 + 60 = 1340.
  struct Case {
    int type, function, lastByte, kind, selectByte, word;
  };
  for (const Case& c : {Case{DYNAMICS_LIBRARY_GATE, FUNCTION_INPUT_GATE_COMP, 100, LIBRARY_KIND_INPUT_GATE, CS_SELECTED_INPUT, 1280},
                        Case{DYNAMICS_LIBRARY_COMP, FUNCTION_INPUT_GATE_COMP, 102, LIBRARY_KIND_INPUT_COMP, CS_SELECTED_INPUT, 1536},
                        Case{DYNAMICS_LIBRARY_COMP, FUNCTION_OUTPUT_DYNAMICS, 104, LIBRARY_KIND_OUTPUT_COMP, CS_SELECTED_OUTPUT, 1792}}) {
    SCOPED_TRACE(c.kind);
    NotedEvents().clear();
    owner.results.clear();
    store->m_abyConsoleSetup[0][c.selectByte] = 7;
    const int at = c.kind == LIBRARY_KIND_OUTPUT_COMP          ? OutputCompParamAddress(7, 0)
                   : c.type == DYNAMICS_LIBRARY_GATE ? InputGateParamAddress(7, 0)
                                                                : InputCompParamAddress(7, 0);
    // A marker in byte 5 of the channel's section, looked for at the same offset in the entry's
    // body once STORE is done.
    store->m_abyScene[at + 5] = 77;
    auto window = Open(c.type, c.function, c.lastByte, 60);
    // STORE first opens a popup for the title; the entry is written after its OK, hence the click
    // before the wait.
    window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
    ASSERT_NE(window->Panel().StorePopup(), nullptr);
    Click(*window->Panel().StorePopup(), STORE_OK_ID);
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(Entry(c.kind, 60)[kLibraryBodyAt + 5], 77);
    EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{c.word + 60});
    EXPECT_EQ(store->GetConsoleSetupByte(c.lastByte, 0), 60);
  }
}

TEST_F(DynamicsLibraryTest, TimeTextsFollowASamplingRateChange) {
  // Byte 7 of a gate entry is the HOLD row, here 215, which is the index used in both rate tables
  // below.
  StoreEntry(LIBRARY_KIND_INPUT_GATE, 20, {0, 132, 252, 0xC8, 0xE6, 0, 159, 215});
  auto window = Open(DYNAMICS_LIBRARY_GATE, FUNCTION_INPUT_GATE_COMP, 100, 20);
  const std::string hold48 = KnobText(window->Knob(2));
  EXPECT_EQ(hold48, HoldTexts(DynaClock::Fs48k)[215]);
  store->m_abyCommonSetup[DYNA_OFFLINE_RATE_BYTE] = 1;   // the offline rate byte: 44.1 kHz
  store->m_abyCommonSetup[DYNA_OFFLINE_INDEX_BYTE] = 0;
  // The message names a start and a length, so this one covers bytes 40 to 43. The store already
  // holds the new rate, yet the text must stay until a message covers a rate byte.
  window->SendMessage(WMU_AREA_COMMON_SETUP, 40, 4);      // misses 48 and 53
  EXPECT_EQ(KnobText(window->Knob(2)), hold48);
  // Flipping the lowest bit makes the byte differ from what it held, whatever that was.
  store->m_abyCommonSetup[CM_SAMPLING_MODE] = static_cast<uint8_t>(store->m_abyCommonSetup[CM_SAMPLING_MODE] ^ 1);
  window->SendMessage(WMU_AREA_COMMON_SETUP, CM_SAMPLING_MODE, 8);
  EXPECT_EQ(KnobText(window->Knob(2)), HoldTexts(DynaClock::Fs44k1)[215]);
  // The rate choice outlives the window, so it is reset here to keep 44.1 kHz out of the tests
  // that follow.
  ResetDynaClockChoices();
}

}  // namespace
