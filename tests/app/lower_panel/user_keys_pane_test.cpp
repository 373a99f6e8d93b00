// The soft keys offline, against the program's composition and the built-in simulation: a
// click writes the pressed bit, the simulation's echo comes back through the receive thread
// and the host's fan-out, and only then the function runs.
#include "app/lower_panel/user_keys_pane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/lower_panel/fader_start.h"
#include "app/wiring/program_composition.h"
#include "data/link/interface_entry_points.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "screens/page/function_captions.h"
#include "tests/support/composition_fixture.h"

namespace {

// Stands in for the main view: it receives the store's messages, hands the data changes to the
// pane and answers what the keys ask of the view.
class KeysHost : public ui::Window, public UserKeysHost {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= WMU_AREA_SCENE && msg <= WMU_AREA_CONSOLE_STATUS_2_BIT) {
      if (pane) pane->OnAreaMessage(msg, wParam, lParam);
      return 0;
    }
    if (msg == WMU_VIEW_REQUEST) return 0;
    return Window::WindowProc(msg, wParam, lParam);
  }
  void RecallSceneNumber(int scene) override { recalled = scene; }
  void MaskForSceneRecall() override { ++masks; }
  int FunctionUnderMenu() const override { return -1; }
  bool PopupOpen() const override { return false; }
  bool FocusTempoKnob() override { return false; }
  void RunPanelTick(bool on) override { panelTick = on; }

  CUserKeysPane* pane = nullptr;
  bool panelTick = false;
  int recalled = -1;
  int masks = 0;
};

class UserKeysPaneTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ProgramCompositionTest::SetUp();
    ASSERT_TRUE(host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP));
    store->SetView(nullptr, &host);
    Serve(100);
  }
  void TearDown() override {
    pane.reset();
    host.pane = nullptr;
    store->SetView(nullptr, nullptr);
    host.Destroy();
    ProgramCompositionTest::TearDown();
  }

  void MakePane() {
    pane = std::make_unique<CUserKeysPane>(host, [] { return now; });
    host.pane = pane.get();
    ASSERT_TRUE(pane->Create(&host));
  }
  // The record of key `key` in the table at `first`, written straight into the image.
  void Assign(int first, int key, std::initializer_list<int> bytes) {
    int i = 0;
    for (int b : bytes) store->m_abyConsoleSetup[0][first + 8 * key + i++] = static_cast<uint8_t>(b);
  }
  static void Serve(int ms) { ui::Application::ProcessEvents(ms); }
  template <class Done>
  static bool ServeUntil(Done done) {
    for (int waited = 0; waited < 3000 && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }
  void Click(int key, int state) {
    pane->SendMessage(WMU_CONTROL_CLICKED, static_cast<ui::WPARAM>(USER_KEY_FIRST_ID + key), state);
  }
  // A press and a release, each waited for until its echo has drawn the key.
  void Press(int key) {
    Click(key, 1);
    ASSERT_TRUE(ServeUntil([&] { return pane->Key(key).GetState() == 1; }));
    Click(key, 0);
    ASSERT_TRUE(ServeUntil([&] { return pane->Key(key).GetState() == 0; }));
  }

  static inline uint32_t now = 1000;
  KeysHost host;
  std::unique_ptr<CUserKeysPane> pane;
};

TEST_F(UserKeysPaneTest, CaptionsFollowTheRecords) {
  Assign(CS_USER_RECORDS, 0, {UKF_BOOKMARK, 0, 0, 18, 2});
  Assign(CS_USER_RECORDS, 1, {UKF_BOOKMARK, 0, 0, 255, 255});
  Assign(CS_USER_RECORDS, 2, {UKF_MONITOR_SOURCE, 0, 0, 0, 10, 5, 255, 255});
  Assign(CS_USER_RECORDS, 3, {UKF_TALKBACK_DIRECT, 0, 0, 0, 77, 255, 255, 255});
  Assign(CS_USER_RECORDS, 4, {UKF_BOOKMARK, 0, 0, 24, 0});
  Assign(CS_USER_RECORDS, 5, {UKF_MMC_LOCATE, 0, 0, 127, 0x21, 2, 3, 4});
  Assign(CS_USER_RECORDS, 6, {99});
  MakePane();
  EXPECT_STREQ(pane->Caption(0), "\nBOOKMARK\nEQ CH1");
  EXPECT_STREQ(pane->Caption(1), "\nBOOKMARK");
  EXPECT_STREQ(pane->Caption(2), "\nMON A\nMIX 2");
  EXPECT_STREQ(pane->Caption(3), "\nTALKBACK\nStereo");
  EXPECT_STREQ(pane->Caption(4), "\nBOOKMARK\nMENU");
  EXPECT_STREQ(pane->Caption(5), "\nMMC ALL\n01:02:03");
  EXPECT_STREQ(pane->Caption(6), "\n ");
  EXPECT_STREQ(pane->Caption(7), "\n ");
  EXPECT_TRUE(pane->Key(7).IsEnabled());
  // The other pair mode names the EQ pages after the channel pairs.
  store->SetCommonSetupByte(45, 1);
  ASSERT_TRUE(ServeUntil([&] { return std::strcmp(pane->Caption(0), "\nBOOKMARK\nEQ CH1") == 0 &&
                                      store->GetCommonSetupByte(45) == 1; }));
  Assign(CS_USER_RECORDS, 0, {UKF_BOOKMARK, 0, 0, 18, 3});
  pane->OnCommonSetupData(45, 1);
  EXPECT_STREQ(pane->Caption(0), "\nBOOKMARK\nEQ CH13");
  // A pair mode the names do not know leaves the caption as it was.
  store->m_abyCommonSetup[45] = 2;
  Assign(CS_USER_RECORDS, 0, {UKF_BOOKMARK, 0, 0, 18, 2});
  pane->OnConsoleSetupData(CS_USER_RECORDS, 8);
  EXPECT_STREQ(pane->Caption(0), "\nBOOKMARK\nEQ CH13");
  EXPECT_STREQ(pane->Key(0).GetText(), "\nBOOKMARK\nEQ CH13");
}

// A value past a code's names (the record checks let GEQ SELECT through up to 23) keeps the
// caption the key had.
TEST_F(UserKeysPaneTest, AValueWithoutANameKeepsTheCaption) {
  struct Case {
    std::initializer_list<int> named, unnamed;
    const char* caption;
  };
  const Case cases[] = {
      {{UKF_SCENE_INC_DEC, 0, 0, 0, 1}, {UKF_SCENE_INC_DEC, 0, 0, 0, 3}, "\nSCENE\nDEC"},
      {{UKF_PAGE_SELECT, 0, 0, 0, 2}, {UKF_PAGE_SELECT, 0, 0, 0, 3}, "\nPAGE SEL\nNEXT"},
      {{UKF_GEQ_SELECT, 0, 0, 0, 15}, {UKF_GEQ_SELECT, 0, 0, 0, 20}, "\nPAGE SEL\nGEQ16"},
      {{UKF_MONITOR_SOURCE, 0, 0, 1, 4, 255, 255, 255}, {UKF_MONITOR_SOURCE, 0, 0, 2, 4, 255, 255, 255},
       "\nMON B\nMIX 1"},
  };
  MakePane();
  for (const Case& c : cases) {
    Assign(CS_USER_RECORDS, 0, c.named);
    pane->OnConsoleSetupData(CS_USER_RECORDS, 8);
    EXPECT_STREQ(pane->Caption(0), c.caption);
    Assign(CS_USER_RECORDS, 0, c.unnamed);
    pane->OnConsoleSetupData(CS_USER_RECORDS, 8);
    EXPECT_STREQ(pane->Caption(0), c.caption);
  }
}

TEST_F(UserKeysPaneTest, ABookmarkClickJumpsOnlyAfterTheEchoAndItsHoldStoresTheScreen) {
  Assign(CS_USER_RECORDS, 0, {UKF_BOOKMARK, 0, 0, 18, 2});
  store->m_abyConsoleSetup[0][CS_FUNCTION] = 4;
  MakePane();
  EXPECT_EQ(pane->Key(0).GetLed() != 0 || store->GetConsoleSetupBit(409, 0, 0) != 0, true);
  Click(0, 1);
  Click(0, 0);
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetConsoleSetupByte(CS_FUNCTION, 0) == 18 &&
           store->GetConsoleSetupByte(CS_FUNCTION_PAGE + 18, 0) == 2;
  }));

  // Held two seconds: the LED goes dark, then the record takes the screen's function and page.
  store->SetConsoleSetupByte(CS_FUNCTION, 4, 0);
  store->SetConsoleSetupByte(CS_FUNCTION_PAGE + 4, 0, 0);
  Assign(CS_USER_RECORDS, 1, {UKF_BOOKMARK, 0, 0, 255, 255});
  pane->ShowPage(1);
  Serve(50);
  Click(1, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(408, 1, 0) == 1; }));
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetConsoleSetupByte(CS_USER_RECORDS + 8 + 3, 0) == 4 &&
           store->GetConsoleSetupByte(CS_USER_RECORDS + 8 + 4, 0) == 0;
  }));
  Click(1, 0);
  Serve(200);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_FUNCTION, 0), 4);   // the release after a hold jumps nowhere
  EXPECT_STREQ(pane->Caption(1), "\nBOOKMARK\nPREFER");
}

// One bit message over the LED bits of keys 0-2 lights every key it names.
TEST_F(UserKeysPaneTest, ABitMessageOverSeveralLedBitsLightsEachKey) {
  constexpr int kUserLedBits = 409;   // a bit per key of the USER DEFINE page
  for (int key = 0; key < 3; ++key) Assign(CS_USER_RECORDS, key, {UKF_USER_LED});
  store->m_abyConsoleSetup[0][kUserLedBits] = 0;
  MakePane();
  for (int key = 0; key < 3; ++key) ASSERT_EQ(pane->Key(key).GetLed(), 0) << key;
  store->m_abyConsoleSetup[0][kUserLedBits] = 0x07;
  BitChangeInfo bits{0, 3};
  pane->OnAreaMessage(WMU_AREA_CONSOLE_SETUP_A_BIT, kUserLedBits, reinterpret_cast<ui::LPARAM>(&bits));
  for (int key = 0; key < 3; ++key) EXPECT_NE(pane->Key(key).GetLed(), 0) << key;
}

TEST_F(UserKeysPaneTest, AMomentaryGpiOutputStaysActiveUntil300msAfterItsWriteCameBack) {
  Assign(CS_USER_RECORDS, 0, {UKF_GPI_OUT_CONTROL, 0, 0, 2});
  store->m_abyConsoleSetup[0][402] = 0;      // momentary
  store->m_abyConsoleSetup[0][403] = 0x04;   // port 2 active high
  store->m_abyConsoleSetup[0][404] = 0;
  MakePane();
  Click(0, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(404, 2, 0) == 1; }));
  Click(0, 0);
  ASSERT_TRUE(ServeUntil([&] { return pane->Key(0).GetState() == 0; }));
  Serve(150);
  EXPECT_EQ(store->GetConsoleSetupBit(404, 2, 0), 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(404, 2, 0) == 0; }));

  // A latch output toggles on each press and ignores releases.
  store->SetConsoleSetupBit(402, 2, 1, 0);
  Serve(50);
  for (int expected : {1, 0}) {
    Press(0);
    ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(404, 2, 0) == expected; }));
    Serve(80);
    EXPECT_EQ(store->GetConsoleSetupBit(404, 2, 0), expected);
  }
}

// 120 BPM is refused while it would push the ECHO's first delay (two whole notes: 40000) past
// its 27300, and taken once that delay is a quarter note.
TEST_F(UserKeysPaneTest, FourTapsHalfASecondApartSetTheEffectTo120BpmWhenItsNotesAllowIt) {
  Assign(CS_USER_RECORDS, 0, {UKF_TAP_TEMPO, 0, 0, 0, 1});
  store->m_abyScene[EffectParamAddress(19861, 0)] = 5;   // ECHO
  MakePane();
  const int tempo = EffectTempoAddress(0);
  store->m_abyScene[tempo] = store->m_abyScene[tempo + 1] = 0;
  store->ApplyEffectNote(0, 2, 14);
  for (int tap = 0; tap < 4; ++tap) {
    Press(0);
    now += 500;
  }
  Serve(100);
  EXPECT_EQ(store->GetSceneWord(tempo), 0);
  store->ApplyEffectNote(0, 2, 9);
  Press(0);   // the last three intervals are still 500 ms
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneWord(tempo) == 100; }));
}

// The LED of a tap key flashes on each beat of its effect's tempo, lit for the first 60 ms; the
// view's panel tick that drives it runs only while such a key has a tempo-capable effect.
TEST_F(UserKeysPaneTest, TheTapLedFlashesOnTheBeatAndItsTickRunsOnlyMeanwhile) {
  Assign(CS_USER_RECORDS, 0, {UKF_TAP_TEMPO, 0, 0, 0, 1});
  const int type = EffectParamAddress(19861, 0);
  store->m_abyScene[type] = 10;
  const int tempo = EffectTempoAddress(0);
  store->m_abyScene[tempo] = 0;
  store->m_abyScene[tempo + 1] = 100;   // 120 BPM: a beat every 500 ms
  MakePane();
  EXPECT_TRUE(host.panelTick);

  const int led = UserKeyAddressTable[PAGE_USER_DEFINE].led;
  struct Step {
    uint32_t after;   // ms since the step before
    int lit;
  };
  for (const Step& step : {Step{500, 1}, Step{59, 1}, Step{1, 0}, Step{439, 0}, Step{1, 1}}) {
    now += step.after;
    pane->TapLedTick();
    // The echo of the tick before may land after this tick's own write: wait for the echo.
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(led, 0, 0) == step.lit; })) << "at " << now;
  }

  store->SetSceneByte(type, 0);   // no tempo: nothing left to flash
  EXPECT_TRUE(ServeUntil([&] { return !host.panelTick; }));
  store->SetSceneByte(type, 10);
  EXPECT_TRUE(ServeUntil([&] { return host.panelTick; }));
}

// A tempo change of an effect (a tap, a knob, a recall) lights its tap key at once and starts
// the beat from there.
TEST_F(UserKeysPaneTest, ATempoWriteLightsTheTapKeyOfItsEffectAndRestartsTheBeat) {
  constexpr int kEffect = 2;
  Assign(CS_USER_RECORDS, 0, {UKF_TAP_TEMPO, 0, 0, 0, 1});
  Assign(CS_USER_RECORDS, 3, {UKF_TAP_TEMPO, 0, 0, 0, kEffect + 1});
  store->m_abyScene[EffectParamAddress(19861, kEffect)] = 10;
  const int tempo = EffectTempoAddress(kEffect);
  store->m_abyScene[tempo] = 0;
  store->m_abyScene[tempo + 1] = 90;
  MakePane();
  const int led = UserKeyAddressTable[PAGE_USER_DEFINE].led;
  now += 300;
  store->SetSceneWord(tempo, 100);   // 120 BPM: a beat every 500 ms
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(led, 3, 0) == 1; }));
  EXPECT_EQ(store->GetConsoleSetupBit(led, 0, 0), 0) << "the other effect's key";
  struct Step {
    uint32_t after;
    int lit;
  };
  for (const Step& step : {Step{60, 0}, Step{439, 0}, Step{1, 1}}) {
    now += step.after;
    pane->TapLedTick();
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(led, 3, 0) == step.lit; })) << "at " << now;
  }
}

// On page 1 the tap key's own LED state is off; only the tempo flashing lights it.
TEST_F(UserKeysPaneTest, AKeyTurnedIntoTapTempoOnPageOneShowsItsLedOff) {
  Assign(CS_USER_RECORDS, 1, {UKF_BOOKMARK, 0, 0, 18, 2});
  MakePane();
  const int led = UserKeyAddressTable[PAGE_USER_DEFINE].led;
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(led, 1, 0) == 1 && pane->Key(1).GetLed() == 1; }));
  Assign(CS_USER_RECORDS, 1, {UKF_TAP_TEMPO, 0, 0, 0, 1});   // an effect without tempo: no flashing
  pane->OnConsoleSetupData(CS_USER_RECORDS + 8, 8);
  EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(led, 1, 0) == 0 && pane->Key(1).GetLed() == 0; }));
}

TEST_F(UserKeysPaneTest, RemoteCommandsAndBcd) {
  EXPECT_EQ(CUserKeysPane::ToBcd(59), 0x59);
  EXPECT_EQ(CUserKeysPane::ToBcd(100), 0);
  Assign(CS_USER_RECORDS, 0, {UKF_REMOTE_LOCATE, 0, 0, 0, 1, 2, 3, 4});
  MakePane();
  const size_t before = library->Sent().size();
  Click(0, 1);
  ASSERT_TRUE(ServeUntil([&] { return library->Sent().size() > before + 1; }));
  bool found = false;
  for (const auto& m : library->Sent()) {
    const std::vector<uint8_t> locate = {0x24, 0x31, 0x04, 0x03, 0x02, 0x01, 0x5F};
    if (m.size() >= locate.size() && std::search(m.begin(), m.end(), locate.begin(), locate.end()) != m.end())
      found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(UserKeysPaneTest, FaderStartDrivesTheGpiRecordOfTheFirstChannelOnly) {
  MakePane();
  store->m_abyEngineSetup[0][301] = 0;
  store->m_abyEngineSetup[0][372] = 0x01;   // GPI, console ports, a = 2, b = 2
  store->m_abyEngineSetup[0][373] = 0x12;
  store->m_abyConsoleSetup[0][402] = 0x04;  // latch
  store->m_abyConsoleSetup[0][403] = 0x04;
  store->m_abyScene[2988] = 3;
  CFaderStart watch(*pane);
  struct Case {
    int watchIndex, level, state;
  };
  // 3 to 4 starts; 0 to 3 is no edge; channel 2 never starts anything.
  for (const Case& c : {Case{0, 4, 1}, Case{1, 100, 1}, Case{0, 0, 0}, Case{0, 3, 0}}) {
    watch.CheckFaderStart(c.watchIndex, c.level);
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(404, 2, 0) == c.state; })) << c.watchIndex;
  }
}

// Records by input port: the record is the port's place in the assigned window of 32-port
// banks, and of two channels patched from one port only the lower starts anything.
TEST_F(UserKeysPaneTest, FaderStartByPortTakesTheRecordOfTheLowestChannelsPort) {
  MakePane();
  store->m_abyEngineSetup[0][301] = 2;   // ports from 32 on
  for (int k = 0; k < 56; ++k) {           // every record: GPI, console ports, a = b = 2
    store->m_abyEngineSetup[0][372 + 2 * k] = 0x01;
    store->m_abyEngineSetup[0][373 + 2 * k] = 0x12;
  }
  store->m_abyConsoleSetup[0][402] = 0x04;  // latch
  store->m_abyConsoleSetup[0][403] = 0x04;
  auto patch = [&](int channel, int port) {
    store->m_abyPatch[148 + 2 * channel] = static_cast<uint8_t>(port >> 8);
    store->m_abyPatch[149 + 2 * channel] = static_cast<uint8_t>(port);
  };
  for (int ch = 0; ch < 96; ++ch) patch(ch, 0x7FFF);
  patch(3, 36);    // record 4
  patch(5, 36);    // the port of channel 4 again
  patch(7, 37);    // an odd port
  patch(9, 30);    // below the window
  patch(11, 128);  // past the window
  CFaderStart watch(*pane);
  int round = 0;
  // Each step ends with a write whose echo follows any output the step wrote.
  auto step = [&](int watchIndex, int level) {
    watch.CheckFaderStart(watchIndex, level);
    store->SetCommonSetupWord(0, ++round);
    return ServeUntil([&] { return store->GetCommonSetupWord(0) == round; });
  };
  // The output is on from the start; an end of the right channel turns it off.
  for (int ch : {3, 5, 7, 9, 11}) ASSERT_TRUE(step(ch, 100)) << ch;
  ASSERT_EQ(store->GetConsoleSetupBit(404, 2, 0), 1);
  for (int ch : {5, 7, 9, 11}) {
    ASSERT_TRUE(step(ch, 0)) << ch;
    EXPECT_EQ(store->GetConsoleSetupBit(404, 2, 0), 1) << ch;
  }
  ASSERT_TRUE(step(3, 0));
  EXPECT_EQ(store->GetConsoleSetupBit(404, 2, 0), 0);
}

}  // namespace
