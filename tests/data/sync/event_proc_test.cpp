// Console events: panel keys and the data wheel, scene keys, console messages, scene
// stepping, wrapped writes and the events whose embedded lengths must hold.
#include <cstring>
#include <fstream>

#include "data/store/dialog_flags.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

using testsupport::AddressOf;
using testsupport::AreaOf;
using testsupport::DataOf;

// Feeds single console events to the store and looks at two outlets: the messages posted to the
// view and those sent to the console.
class EventTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    // The wheel count is a global that outlives the store. Left from an earlier test, it would
    // shift which step is the fourth.
    gnJogCount = 0;
  }
  // Pairs of wParam and lParam in order of arrival, so a test can compare the complete traffic of
  // one message.
  std::vector<std::pair<int, int>> Messages(plat::UINT msg) const {
    std::vector<std::pair<int, int>> found;
    for (const auto& m : view.MessagesOf(msg)) found.emplace_back(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    return found;
  }
  // Directory records are 88 bytes long with the status at byte 20, so the status of scene 12 lies
  // at 1076.
  void SetStatus(int scene, uint8_t status) { store->m_pLibMemory[scene * 88 + 20] = status; }
};

TEST_F(EventTest, PanelKeysSendTheLowestKeyAndEveryFourthWheelStep) {
  // 0x83 is the shift bit 0x80 with keys 0 and 1 held. Only key 0 is reported, with 1 for shift.
  Event(EVT_PANEL_KEYS, {0, 0x83});
  EXPECT_EQ(Messages(WMU_KEY), (std::vector<std::pair<int, int>>{{0, 1}}));
  // Four events of 5 give one message with 5, not 20: the steps between are counted but not added
  // up.
  for (int i = 0; i < 4; ++i) Event(EVT_PANEL_KEYS, {0, 0, 5});
  EXPECT_EQ(Messages(WMU_JOG), (std::vector<std::pair<int, int>>{{5, 0}}));
  // 0xFD is read as a signed byte, 0xFD - 0x100 = -3.
  for (int i = 0; i < 4; ++i) Event(EVT_PANEL_KEYS, {0, 0x80, 0xFD});
  EXPECT_EQ(Messages(WMU_JOG).back(), (std::pair<int, int>{-3, 1})) << "signed steps, shift";
}

TEST_F(EventTest, PanelKeysStepTheCurrentScene) {
  // High byte first: 3 * 256 + 0xE7 = 999, the last scene, so the step up must wrap to 0 and the
  // step down back to 999.
  store->m_abyConsoleSetup[0][58] = 0x03;   // scene 999
  store->m_abyConsoleSetup[0][59] = 0xE7;
  Event(EVT_PANEL_KEYS, {0x01});
  EXPECT_EQ(store->GetConsoleSetupWord(58, 0), 0);
  Event(EVT_PANEL_KEYS, {0x02});
  EXPECT_EQ(store->GetConsoleSetupWord(58, 0), 999);
}

// Directions 1 and 0 step up and down by the mode. Directions 3 and 2 look up and down for a
// stored scene whatever the mode, and do not wrap.
TEST_F(EventTest, StepSceneNumberAtTheEndsOfTheRange) {
  SetStatus(12, 1);
  SetStatus(13, 2);   // skipped by the stored-scene steps
  SetStatus(14, 4);
  struct Case {
    int mode, scene, direction, result;
  };
  // 1023 means no scene: 1000 is out of range, and nothing stored lies above 14 or below 12. In
  // mode 2 the search wraps, from 999 up to 12 and from 12 down to 14, and it does stop at 13.
  // Mode 1 and the unknown direction 9 leave the number as it is.
  const Case cases[] = {
      {0, 999, 1, 0},    {0, 0, 0, 999},   {0, 1000, 1, 1023}, {1, 500, 1, 500},  {2, 999, 1, 12},
      {2, 12, 0, 14},    {2, 12, 1, 13},   {0, 5, 2, 1023},    {0, 20, 2, 14},    {0, 12, 3, 14},
      {0, 14, 3, 1023},  {0, 7, 9, 7},     {0, 3, 3, 12},      {0, 0, 3, 12},     {0, 12, 2, 1023},
  };
  for (const Case& c : cases) {
    store->m_abyCommonSetup[51] = static_cast<uint8_t>(c.mode);
    EXPECT_EQ(store->StepSceneNumber(c.scene, c.direction), c.result)
        << "mode " << c.mode << " scene " << c.scene << " direction " << c.direction;
  }
}

TEST_F(EventTest, SceneKeyStoreRecallAndRefusal) {
  Event(EVT_SCENE_KEY, {0x41}, LINK_OP_DATA);
  EXPECT_TRUE(view.MessagesOf(WMU_SCENE_STORE).empty()) << "only a bit write is a key";
  Event(EVT_SCENE_KEY, {0x41}, LINK_OP_BIT);
  EXPECT_EQ(view.MessagesOf(WMU_SCENE_STORE).size(), 1u);
  // Running time code turns the store key into message 38 to the console, while the recall key
  // below still works.
  store->m_abyTcEvent[0] = 0x80;   // time code running
  Event(EVT_SCENE_KEY, {0x41}, LINK_OP_BIT);
  EXPECT_EQ(console.EventsSent(EVT_CONSOLE_MESSAGE), std::vector<Bytes>{{38}});
  Event(EVT_SCENE_KEY, {0x42}, LINK_OP_BIT);
  EXPECT_EQ(Messages(WMU_SCENE_RECALL), (std::vector<std::pair<int, int>>{{2, 0}}));

  // An open dialog of this level blocks the key. The user sees message 33, and the console is told
  // of the refusal so that it does not wait.
  view.dialogLevel = 4;
  Event(EVT_SCENE_KEY, {0x40}, LINK_OP_BIT);
  EXPECT_EQ(view.pane.back().first, 33) << "CANNOT RECALL!";
  EXPECT_EQ(console.EventsSent(EVT_SCENE_KEY_REFUSED), std::vector<Bytes>{{0}});
}

// Bit 0x80 withdraws a message: 0x84 takes back code 4. 0xFF is passed on whole as 255. Code 75
// has no text and is shown as illegal.
TEST_F(EventTest, ConsoleMessagesShowWithdrawFilterAndFlagIllegalCodes) {
  Event(EVT_CONSOLE_MESSAGE, {17});        // time-code message while its filter bit is clear
  EXPECT_TRUE(view.pane.empty());
  Event(EVT_CONSOLE_MESSAGE, {75});
  Event(EVT_CONSOLE_MESSAGE, {4});
  Event(EVT_CONSOLE_MESSAGE, {0x80 | 4});
  Event(EVT_CONSOLE_MESSAGE, {0xFF});
  // 70 characters are more than a message holds, and the view gets the first 63.
  const std::string text(70, 'T');
  Bytes textEvent = {60};
  textEvent.insert(textEvent.end(), text.begin(), text.end());
  Event(EVT_CONSOLE_TEXT, textEvent);
  ASSERT_EQ(view.pane.size(), 3u);
  EXPECT_EQ(view.pane[0], (std::pair<int, std::string>{0, "!!! ILLEGAL ERROR CODE [75] !!!"}));
  EXPECT_EQ(view.pane[1].first, 4);
  EXPECT_EQ(view.pane[2], (std::pair<int, std::string>{60, std::string(63, 'T')}));
  EXPECT_EQ(view.masks, std::vector<int>{-1}) << "code 4 unmasks the view";
  EXPECT_EQ(view.withdrawn, (std::vector<int>{4, 255}));

  store->m_bConnecting = 1;
  Event(EVT_CONSOLE_MESSAGE, {5});
  EXPECT_EQ(view.pane.size(), 3u) << "ignored while connecting";
}

TEST_F(EventTest, ConsoleMessagesWithoutAViewGoToTheErrorLog) {
  // With no view attached, the same events must leave their texts in the error log.
  store->SetView(nullptr, nullptr);
  const auto log = folder / "error.log";
  store->m_ErrorLog.SetEnabled(1);
  ASSERT_EQ(store->m_ErrorLog.Open(log), 1);
  Event(EVT_CONSOLE_MESSAGE, {33});
  Event(EVT_CONSOLE_MESSAGE, {90});
  Event(EVT_CONSOLE_MESSAGE, {0xFF});
  // Closed before reading, so that what was written is in the file.
  store->m_ErrorLog.Close();
  std::ifstream in(log);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("CANNOT RECALL!"), std::string::npos);
  EXPECT_NE(content.find("!!! ILLEGAL ERROR CODE [90] !!!"), std::string::npos);
}

// A bare code goes to the console as a message, a code with text goes as a text event with the
// code in front, and code 0 stays on this PC and is shown in the view.
TEST_F(EventTest, ShowMessageSendsCodesAndShowsGivenTexts) {
  store->ShowMessage(38);
  store->ShowMessage(60, "ABC");
  store->ShowMessage(0, "LOCAL");
  EXPECT_EQ(console.EventsSent(EVT_CONSOLE_MESSAGE), std::vector<Bytes>{{38}});
  EXPECT_EQ(console.EventsSent(EVT_CONSOLE_TEXT), (std::vector<Bytes>{Bytes{60, 0x41, 0x42, 0x43}}));
  EXPECT_EQ(view.pane, (std::vector<std::pair<int, std::string>>{{0, "LOCAL"}}));
}

TEST_F(EventTest, CascadeWriteAppliesTheInnerWriteUnlessPreviewGuardsIt) {
  store->m_bOffline = 0;   // a console is linked: the simulation is not active
  // The inner message starts at the third byte. Its count 6 covers area, destination, source, two
  // address bytes and one data byte, so 0x77 goes to tracking byte 10.
  const Bytes write = {0, 1, 6, AREA_TRACKING, 2, 15, 0, 10, 0x77};
  Event(EVT_CASCADE_WRITE, write);
  EXPECT_EQ(store->m_abyTracking[10], 0x77);
  // In preview the scene on screen is not the current one, so an inner write to the scene area is
  // held back.
  store->m_abyConsoleSetup[0][138] = 1;   // preview on
  Event(EVT_CASCADE_WRITE, {0, 1, 6, AREA_SCENE, 2, 15, 0, 10, 0x77});
  EXPECT_EQ(store->m_abyScene[10], 0);
  Event(EVT_CASCADE_WRITE, {0, 1, 9, AREA_TRACKING, 2, 15, 0, 11, 0x55});   // count beyond the data
  EXPECT_EQ(store->m_abyTracking[11], 0);
}

TEST_F(EventTest, MalformedEventsAreDropped) {
  store->m_bOffline = 0;
  Event(EVT_FORWARD, {20, 0x0F, 2, 15, 0, 0, 1, 2});   // claims 15 data bytes, has 2
  // The inner count claims 40 bytes where 6 follow. Taking it at its word would read past the
  // event.
  Event(EVT_WRAPPED_WRITE, {0, 1, 40, AREA_TRACKING, 2, 15, 0, 0, 1});
  // Filled with 9, which differs from the incoming 1 and from a cleared 0, so any write would
  // show.
  std::memset(gabyCueRecords, 9, CUE_RECORDS_SIZE);
  Event(EVT_CUE_RECORDS, Bytes(10, 1));
  EXPECT_TRUE(console.Sent().empty());
  EXPECT_EQ(store->m_abyTracking[0], 0);
  EXPECT_EQ(gabyCueRecords[0], 9);
}

TEST_F(EventTest, ForwardResendsTheCarriedMessage) {
  store->m_bOffline = 0;
  // The count 7 covers five header bytes and two data bytes. The message goes out as it was
  // carried, without a new destination.
  Event(EVT_FORWARD, {7, AREA_TRACKING, 9, 15, 0, 4, 0xAB, 0xCD});
  ASSERT_EQ(console.Sent().size(), 1u);
  const Bytes& m = console.Sent()[0];
  EXPECT_EQ(AreaOf(m), AREA_TRACKING);
  EXPECT_EQ(AddressOf(m), 4);
  EXPECT_EQ(m[2], 9) << "destination as carried";
  EXPECT_EQ(DataOf(m), (Bytes{0xAB, 0xCD}));
}

TEST_F(EventTest, PairQueryAnswersFromTheSceneImage) {
  Event(EVT_PAIR_QUERY, {3, 2});
  EXPECT_EQ(console.EventsSent(EVT_PAIR_ANSWER), (std::vector<Bytes>{Bytes{2, 3}})) << "unpaired, partner below";
}

TEST_F(EventTest, ChecksumRequestIsAnsweredWithTheStoredCommonSetupTrailer) {
  store->m_bOffline = 0;
  // Set by hand and not matching the contents, so the answer proves that the stored trailer is
  // sent and not a fresh sum.
  store->m_abyCommonSetup[126] = 0x12;
  store->m_abyCommonSetup[127] = 0x34;
  Event(EVT_CHECKSUM, {0, 2}, LINK_OP_REQUEST);
  Event(EVT_CHECKSUM, {0, 2}, LINK_OP_DATA);   // only a request is answered
  ASSERT_EQ(console.Sent().size(), 1u);
  EXPECT_EQ(console.Sent()[0], (Bytes{7, 0xB0, LINK_ID_SIMULATION, LINK_ID_PC_CONSOLE, 0, 58, 0x12, 0x34}));
}

TEST_F(EventTest, ConsoleMemoryReadStagesEachImageAndDropsBlocksPastIt) {
  store->m_bOffline = 0;
  StartConsoleMemoryRead(*store);
  // The first two bytes are the offset within the image, high byte first, and the rest is data. It
  // lands in a staging copy.
  Event(344, {0, 0, 1, 2, 3});
  EXPECT_EQ(store->m_wEventBlockOffset, 240) << "the next block is asked for";
  // Counted before the bad block, so that a further request for data would be noticed.
  const size_t sent = console.Sent().size();
  Event(344, {0x0B, 0x9E, 9, 9, 9});   // offset 2974 + 3 bytes runs past the Unit image
  EXPECT_EQ(console.Sent().size(), sent) << "the read stops";
  EXPECT_EQ(store->m_Transfer.consoleMemory.Unit()[2], 3);
  // The block is refused whole: not even the byte that would still fit is written.
  EXPECT_EQ(store->m_Transfer.consoleMemory.Unit()[2974], 0);
}

TEST_F(EventTest, UnitPortNamesApplyInPreviewToFlaggedLabelsOnly) {
  store->m_bOffline = 0;
  store->m_abyConsoleSetup[0][138] = 1;
  // 0x0390 is 3 * 256 + 0x90 = 912. Bit 0x80 of the byte at that place decides whether the label
  // takes a name.
  Event(EVT_UNIT_PORT_NAMES, {0x03, 0x90, 'A', 'B', 'C', 'D'});   // 912, label not flagged
  EXPECT_TRUE(console.Sent().empty());
  store->m_abyUnit[912] = 0x80;
  Event(EVT_UNIT_PORT_NAMES, {0x03, 0x90, 'A', 'B', 'C', 'D'});
  Event(EVT_UNIT_PORT_NAMES, {0x08, 0x8F, 'A', 'B'});   // ends past 2191
  EXPECT_EQ(console.Sent().size(), 1u);
}

TEST_F(EventTest, LibraryOperationNotices) {
  store->m_bOffline = 0;
  store->SendChannelLibraryEvent(2, 0x01, 7, 1, 2);   // input channel 7, unpaired, stereo, mode 2
  store->SendGeqLibraryOp(0, 3);
  store->SendLibraryOpKind17(9);
  // Whole lists are compared, so the order of the notices and a notice sent twice would also be
  // caught.
  EXPECT_EQ(console.EventsSent(292), (std::vector<Bytes>{Bytes{2, 127, 7, 6}, Bytes{5, 126, 3, 0}, Bytes{17, 0, 0, 9}}));
  EXPECT_EQ(console.Sent()[0][3], 0) << "source 0 while a console answers";
}

TEST_F(EventTest, EffectRecallClearsTheRackModeExceptForType29) {
  store->m_bOffline = 0;
  store->m_abyConsoleSetup[0][92] = 3;   // another function on screen
  // Entry 7 of the effect library, whose records of 66 bytes start at 115500.
  uint8_t* entry = store->m_pLibMemory.get() + 115500 + 66 * 7;
  entry[20] = 1;                          // stored
  const int rackByte = 19860 + 80 * 2;
  for (uint8_t type : {uint8_t{29}, uint8_t{1}}) {
    SCOPED_TRACE(int(type));
    console.ClearSent();
    entry[21] = type;
    // All lower bits are set, so that the 0x0F expected below shows that bits 4 to 6 were cleared
    // and the others kept.
    store->m_abyScene[rackByte] = 0x7F;
    store->RecallEffectLibraryToRack(2, 7);
    bool rackByteSent = false;
    for (const Bytes& m : console.Sent()) {
      if (AreaOf(m) == AREA_SCENE && AddressOf(m) == rackByte) rackByteSent = DataOf(m) == Bytes{0x0F};
    }
    EXPECT_EQ(rackByteSent, type != 29);
    ASSERT_FALSE(console.Sent().empty());
    // The rack byte has to precede the record, whose byte 21 carries the effect type.
    EXPECT_EQ(DataOf(console.Sent().back())[21], type) << "the record goes out last";
  }
}

TEST_F(EventTest, EffectRecallPutsTheTempoNotesIntoTheNoteWords) {
  store->m_bOffline = 0;
  store->m_abyConsoleSetup[0][92] = 3;   // another function on screen
  store->m_abyScene[2484 + 2 * 2 + 1] = 100;   // rack 2 at 120 BPM
  uint8_t* entry = store->m_pLibMemory.get() + 115500 + 66 * 7;
  entry[20] = 1;
  entry[21] = 4;                  // DELAY LCR
  // Parameter words start at byte 22, so word n lies at 22 + 2 * n. The time takes words 1... as a
  // pair, high word first: 0x1388 = 5000.
  entry[22 + 2 * 1] = 0x13;       // the first delay: 5000 in two words (0, 5000)
  entry[22 + 2 * 1 + 1] = 0x88;
  // A value other than the expected 9, so that a note merely copied from the library would fail.
  entry[22 + 2 * 2 + 1] = 3;      // its NOTE word as stored
  store->RecallEffectLibraryToRack(2, 7);
  ASSERT_FALSE(console.Sent().empty());
  const Bytes sent = DataOf(console.Sent().back());
  EXPECT_EQ(Bytes(sent.begin() + 16, sent.begin() + 22), (Bytes{0, 0, 0, 0, 1, 4})) << "zeros, status, type";
  // At 120 BPM a quarter lasts 60000 / 120 = 500 ms, which is the stored 5000 in tenths. The note
  // is worked out from time and tempo, and the time itself is not changed.
  EXPECT_EQ(Bytes(sent.begin() + 22, sent.begin() + 28), (Bytes{0, 0, 0x13, 0x88, 0, 9})) << "the time as stored, a quarter";
  EXPECT_EQ(sent[22 + 2 * 6 + 1], 0) << "the second delay's time 0: no note";
  EXPECT_EQ(store->GetEffectNoteCache(2, 0), 48);
}

TEST_F(EventTest, RemoteRecallUndoTogglesTheUndoByteForTheOtherConsole) {
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;   // engine alone: Engine Status word 66 is 0
  // The last two bytes are the scene number, and FFFF there asks for the undo instead of a recall.
  Event(EVT_PGMEFF_RCL, {2, 0, 0xFF, 0xFF});
  EXPECT_EQ(store->m_abyConsoleSetup[0][128], 1);
  ASSERT_EQ(console.Sent().size(), 1u);
  EXPECT_EQ(AddressOf(console.Sent()[0]), 128);
  EXPECT_EQ(console.Sent()[0][2], 16) << "destination";
  EXPECT_EQ(view.masks, std::vector<int>{3});
  // If the event were still obeyed, the byte would toggle back from 1 to 0.
  store->m_bConnecting = 1;
  Event(EVT_PGMEFF_RCL, {2, 0, 0xFF, 0xFF});
  EXPECT_EQ(store->m_abyConsoleSetup[0][128], 1) << "ignored while connecting";
}

// A scene recall or recall undo from the other console closes the view's popups only when the
// open dialog gives way: a scene store the user is in stays open.
TEST_F(EventTest, ARemoteRecallClosesOnlyThePopupsOfTheLowestPriorities) {
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;
  struct Case {
    int flag;
    bool closes;
  };
  const Case cases[] = {{DLG_SCENE_STORE, false}, {DLG_SCENE_RECALL, false}, {DLG_SELECT, true}, {DLG_PAIRING, true}};
  for (const Case& c : cases) {
    for (int scene : {12, 0xFFFF}) {
      SCOPED_TRACE(testing::Message() << "flag " << c.flag << " scene " << scene);
      view.ops.clear();
      // Something must be open, and the record of view calls emptied, or the count would say
      // nothing about this case.
      view.popupDepth = 1;
      // The level comes from the same priority function the program uses, so the cases follow if
      // the priorities are changed.
      view.dialogLevel = FlagPriority(c.flag);
      Event(EVT_PGMEFF_RCL, {2, 0, uint8_t(scene >> 8), uint8_t(scene)});
      EXPECT_EQ(view.Count(ViewOp::CloseAllPopups), c.closes ? 1 : 0);
    }
  }
}

}  // namespace
}  // namespace synctest
