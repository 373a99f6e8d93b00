// The SYSTEM CONNECTION page: the diagram offline and over an engine link, the unique numbers
// with their popup, MONITOR/CUE, the way to a unit's page and the key moves.
#include <memory>

#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/sync/sync_support.h"
#include "screens/routing/system/system_connection_state.h"
#include "screens/routing/system/system_popup_opener.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

// The console setup byte for the system function's current tab, found by adding the function's
// number to the base address.
constexpr int kUnitSelectPageByte = CS_FUNCTION_PAGE + FUNCTION_SYSTEM;   // 69

// Page tests that set the system byte first, because its bits decide which consoles and engines
// the diagram contains: bit 0 is mirror mode and bit 1 the dual console.
class SystemConnectionTest : public SystemPageTest {
 protected:
  CFSystemConnection* OpenPage(int system) {
    // The configuration is echoed before the page opens, and the refresh then makes the page read
    // it again even if it was already built. A null page is passed back for the caller to assert.
    CommonByte(CM_SYSTEM, system);
    Open(FUNCTION_SYSTEM, SYSTEM_TAB_CONNECTION);
    CFSystemConnection* page = CurrentPage<CFSystemConnection>();
    if (page) Refresh(*page);
    return page;
  }
};

TEST_F(SystemConnectionTest, OfflineEveryLampCrossesNoLineShowsAndConfiguredUnitsAreYellow) {
  SetOutputUnitType(0, UNIT_RW3);
  // The type travels through the simulation like other edits; opening the page before the echo
  // could still show the old picture.
  ASSERT_TRUE(ServeUntil([] { return GetOutputUnitType(0) == UNIT_RW3; }));
  CFSystemConnection* page = OpenPage(0x03);   // dual console, mirror: everything exists
  ASSERT_NE(page, nullptr);
  for (int c = 0; c < 2; ++c) {
    for (int j = 0; j < CONSOLE_LAMPS; ++j) EXPECT_EQ(page->ConsoleLamp(c, j).BitmapId(), LAMP_CROSS) << c << j;
  }
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < ENGINE_LAMPS; ++k) {
      EXPECT_EQ(page->EngineLamp(e, k).BitmapId(), LAMP_CROSS) << e << k;
      EXPECT_TRUE(page->EngineLamp(e, k).IsWindowVisible()) << e << k;
    }
    EXPECT_FALSE(page->UniqueCaption(e).IsWindowVisible());
    EXPECT_FALSE(page->UniqueValue(e).IsWindowVisible());
    EXPECT_FALSE(page->UniqueButton(e).IsWindowVisible());
    // The unit was set once, without naming an engine, and with mirror mode on it appears in both
    // engine blocks. The neighbouring output unit and the input side stay blank.
    EXPECT_EQ(page->UnitPictureLabel(e, true, 0).BitmapId(), UnitPicture(UnitPictureSet::Yellow, UNIT_RW3)) << e;
    EXPECT_EQ(page->UnitPictureLabel(e, true, 1).BitmapId(), UNIT_PICTURE_BLANK) << e;
    EXPECT_EQ(page->UnitPictureLabel(e, false, 0).BitmapId(), UNIT_PICTURE_BLANK) << e;
  }
  for (int i = 0; i < CONNECTION_LINES; ++i) EXPECT_FALSE(page->Line(i).IsWindowVisible()) << i;
  // Console 2 shows only its connectors to console 1: cyan CONSOLE and orange ENGINE A.
  for (int j = 0; j < CONSOLE_LAMPS; ++j) EXPECT_EQ(page->ConsoleLamp(1, j).IsWindowVisible(), j == 2 || j == 3) << j;
  SaveImage(*page, "system_connection_dual_mirror.png");
  // The painted arrows and the grey MONITOR/CUE panel, read back.
  const ui::Bitmap shot = page->Grab();
  // One pixel stands for each painted shape, so a shape that has moved off its place fails as well
  // as one in the wrong colour.
  EXPECT_EQ(shot.GetPixel(193, 42), ui::RGB(128, 255, 255));   // console 1's cyan arrow
  EXPECT_EQ(shot.GetPixel(193, 91), ui::RGB(255, 223, 160));   // its orange arrow
  EXPECT_EQ(shot.GetPixel(292, 76), ui::RGB(255, 223, 160));   // engine A's orange arrow
  EXPECT_EQ(shot.GetPixel(442, 197), ui::RGB(57, 57, 57));
}

TEST_F(SystemConnectionTest, SingleConsoleStandardHasNoSecondConsoleNorEngineB) {
  // With all bits of the system byte clear there is one console and one engine, so the parts of
  // console 2 and engine B must be hidden and not just empty.
  CFSystemConnection* page = OpenPage(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->ConsolePicture(0).IsWindowVisible());
  EXPECT_FALSE(page->ConsolePicture(1).IsWindowVisible());
  for (int j = 0; j < CONSOLE_LAMPS; ++j) EXPECT_TRUE(page->ConsoleLamp(0, j).IsWindowVisible()) << j;
  EXPECT_TRUE(page->EnginePicture(0).IsWindowVisible());
  EXPECT_FALSE(page->EnginePicture(1).IsWindowVisible());
  EXPECT_FALSE(page->UnitPictureLabel(1, false, 0).IsWindowVisible());
  EXPECT_FALSE(page->UnitCaption(1, true).IsWindowVisible());
  EXPECT_FALSE(page->MonitorButton(1).IsWindowVisible());
  // Here e counts lamps, not engines: it takes the first two lamps of engine B.
  for (int e = 0; e < 2; ++e) EXPECT_EQ(page->EngineLamp(1, e).IsWindowVisible(), false);
  SaveImage(*page, "system_connection_single.png");
}

TEST_F(SystemConnectionTest, UniqueNumbersOutOfRangeAreRepairedAtARefresh) {
  // 0 and 16 lie just outside the valid numbers 1 to 15, one on each side. The repair gives each
  // engine its index plus one, so A becomes 1 and B becomes 2.
  CommonByte(CM_ENGINE_IDS, 0);
  CommonByte(CM_ENGINE_IDS + 1, 16);
  CFSystemConnection* page = OpenPage(0x01);
  ASSERT_NE(page, nullptr);
  // The labels are hidden while offline, but their texts are still kept up to date and can be
  // read.
  EXPECT_EQ(Text(page->UniqueValue(0)), "1");
  EXPECT_EQ(Text(page->UniqueValue(1)), "2");
  // The repair is written to the store as well as shown, so the stored byte is waited for too.
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_ENGINE_IDS) == 1; }));
  EXPECT_EQ(store->GetCommonSetupByte(CM_ENGINE_IDS + 1), 2);
}

// A unique number popup that stands in for the real one: the test ends it with a result.
class StandInPopups : public SystemPopupOpener {
 public:
  std::unique_ptr<CPBase> OpenUniqueNumber(ui::Window* owner, int engine) override {
    auto popup = std::make_unique<CPBase>();
    popup->Create("UNIQUE NUMBER SELECT", {0, 0, 200, 100}, owner);
    popup->Run();
    last = popup.get();
    openedFor = engine;
    return popup;
  }
  // Valid only while the page holds the popup, which is why the test clears it after ending the
  // popup.
  CPBase* last = nullptr;
  int openedFor = -1;
};

TEST_F(SystemConnectionTest, TheUniqueNumberPopupsChoiceIsWrittenAndCancelWritesNothing) {
  CommonByte(CM_ENGINE_IDS + 1, 4);
  CFSystemConnection* page = OpenPage(0x01);
  ASSERT_NE(page, nullptr);
  StandInPopups popups;
  // The program's own hooks are kept so that they can be put back at the end of the test.
  SystemPopupHooks& composition = SystemPopupSlot::Get();
  SystemPopupSlot::Set(&popups);
  struct Case {
    int result, expected;
  };
  // A result is the chosen number plus two, and 0 is a cancel. 9 therefore stores 7 over the
  // initial 4; the cancel runs second and must leave that 7 alone, so the order of the cases
  // matters.
  for (const Case& c : {Case{9, 7}, Case{0, 7}}) {
    page->SendMessage(WMU_CONTROL_CLICKED, CONNECTION_UNIQUE_ID + 1, 0);
    ASSERT_NE(popups.last, nullptr);
    EXPECT_EQ(popups.openedFor, 1);
    // The pending code packs the engine above the kind of popup: engine B adds 256.
    EXPECT_EQ(page->PendingPopup(), 1 * 256 + PENDING_UNIQUE_NUMBER);
    // A marker text makes the refresh visible. After the cancel the label would read 7 anyway, and
    // a missing refresh would go unnoticed.
    page->UniqueValue(1).SetText("?");
    popups.last->EndPopup(c.result);
    popups.last = nullptr;
    ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_ENGINE_IDS + 1) == c.expected; })) << c.result;
    // In the cancel case the wait above is met at once, since 7 is already stored. These extra
    // turns give the result message time to reach the page.
    Serve(30);
    EXPECT_EQ(page->PendingPopup(), 0);
    EXPECT_EQ(Text(page->UniqueValue(1)), std::to_string(c.expected)) << "refreshed after result " << c.result;
  }
  SystemPopupSlot::Set(&composition);
}

TEST_F(SystemConnectionTest, AUnitPictureLeadsToItsUnitPage) {
  CFSystemConnection* page = OpenPage(0x01);
  ASSERT_NE(page, nullptr);
  // Picture ids run through engine A's ten input units before engine B's, hence 10 + 6. Output
  // units come six to an engine, hence 6 + 2 further down.
  page->SendMessage(WMU_LABEL_CLICKED, CONNECTION_INPUT_UNIT_ID + 10 + 6, 0);   // input unit 7 of engine B
  EXPECT_EQ(view.PageTab().Current(), SYSTEM_TAB_INPUT_UNIT);
  CFUnitSetup* unitPage = CurrentPage<CFUnitSetup>();
  ASSERT_NE(unitPage, nullptr);
  EXPECT_EQ(unitPage->UnitButton(6).GetState(), 1);
  // The remembered unit is zero-based and drops the engine: entry 0 is for input units, entry 1
  // for output units.
  EXPECT_EQ(UnitSetupState().gnUnitSetupUnit[0], 6);
  // The jump also stores the new tab, as choosing the tab by hand would be expected to do, and
  // that write needs its echo.
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(kUnitSelectPageByte, 0) == SYSTEM_TAB_INPUT_UNIT; }));
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CONNECTION);
  page->SendMessage(WMU_LABEL_CLICKED, CONNECTION_OUTPUT_UNIT_ID + 6 + 2, 0);   // output unit 3 of engine B
  EXPECT_EQ(view.PageTab().Current(), SYSTEM_TAB_OUTPUT_UNIT);
  EXPECT_EQ(UnitSetupState().gnUnitSetupUnit[1], 2);
}

TEST_F(SystemConnectionTest, KeyMovesAcrossTheEngineBlocks) {
  CFSystemConnection* page = OpenPage(0x01);
  ASSERT_NE(page, nullptr);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  // The ids run on within each block: IA1 to IA10 are 1568 to 1577, OA1 to OA6 are 1616 to 1621
  // and OB1 to OB6 are 1622 to 1627. SETUP thus leads down to IA1.
  const Move moves[] = {
      {1575, KEY_RIGHT, 1618},   // IA8 to OA3
      {1627, KEY_LEFT, 1633},    // OB6 to MB
      {1621, KEY_DOWN, 1622},    // OA6 to OB1, engine B's units shown
      {1632, KEY_UP, 1577},      // MA to IA10
      {CONNECTION_SETUP_ID, KEY_DOWN, 1568},   // offline the unique number buttons are hidden
      {CONNECTION_SETUP_ID, KEY_UP, CONNECTION_SETUP_ID},
  };
  for (const Move& m : moves) {
    FocusOn(m.from);
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
}

TEST_F(SystemConnectionTest, MonitorCueFollowsTheSelectedEngineInBothBlocks) {
  CommonByte(CM_SYSTEM, 0);   // outside mirror mode each engine keeps its own byte
  // The two engines get opposite values, so that ON in both blocks can only come from engine A's
  // byte.
  EngineSetupByte(ES_MONITOR_CUE_TO_6, 1, 0);
  EngineSetupByte(ES_MONITOR_CUE_TO_6, 0, 1);
  CFSystemConnection* page = OpenPage(0);
  ASSERT_NE(page, nullptr);
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(Text(page->MonitorButton(e)), "ON") << e;
    EXPECT_EQ(page->MonitorButton(e).GetState(), 1) << e;
  }
  // Either block's button writes the selected engine's byte.
  page->SendMessage(WMU_CONTROL_CLICKED, CONNECTION_MONITOR_ID + 1, 0);
  // The click was on engine B's button, yet it is block A's text that is waited for: both blocks
  // show the one byte.
  ASSERT_TRUE(ServeUntil([&] { return Text(page->MonitorButton(0)) == "OFF"; }));
  EXPECT_EQ(store->GetEngineSetupByte(ES_MONITOR_CUE_TO_6, 0), 0);
}

TEST_F(SystemConnectionTest, OverALinkToEngineBEngineAIsGreyedAndItsPartsHidden) {
  CFSystemConnection* page = OpenPage(0x01);
  ASSERT_NE(page, nullptr);
  // Linked straight to engine B, no console attached.
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;
  store->m_byLinkFlags = LINK_FLAG_ENGINE | LINK_FLAG_ENGINE_B;
  // The link fields were set straight in the store, so the page must be redrawn by hand to take
  // them in.
  page->RedrawAll();
  EXPECT_TRUE(page->EnginePicture(0).IsBitmapGreyed());
  EXPECT_FALSE(page->EnginePicture(1).IsBitmapGreyed());
  EXPECT_FALSE(page->UniqueValue(0).IsWindowVisible());
  EXPECT_FALSE(page->MonitorButton(0).IsWindowVisible());
  EXPECT_FALSE(page->UnitCaption(0, false).IsWindowVisible());
  EXPECT_FALSE(page->UnitNumber(0, false, 0).IsWindowVisible());
  EXPECT_FALSE(page->UnitPictureLabel(0, true, 5).IsWindowVisible());
  for (int k = 0; k < ENGINE_LAMPS; ++k) EXPECT_FALSE(page->EngineLamp(0, k).IsWindowVisible()) << k;
  EXPECT_FALSE(page->Line(0).IsWindowVisible());
  EXPECT_FALSE(page->Line(3).IsWindowVisible());
  // Only engine A's parts disappear; console 1 keeps its lamps even though no console is attached.
  for (int j = 0; j < CONSOLE_LAMPS; ++j) EXPECT_TRUE(page->ConsoleLamp(0, j).IsWindowVisible()) << j;
  EXPECT_TRUE(page->UnitPictureLabel(1, false, 0).IsWindowVisible());
  EXPECT_TRUE(page->MonitorButton(1).IsWindowVisible());
  // The link fields go back to the offline console state. The checks above are EXPECTs, so a
  // failed one still gets this far.
  store->m_byLinkFlags = 0;
  store->m_byOwnId = LINK_ID_PC_CONSOLE;
  store->m_bOffline = 1;
}

TEST_F(SystemConnectionTest, AnUnknownUnitCodeShowsTheBlankPicture) {
  for (int code : {9, 100, UNIT_TYPE_UNKNOWN, UNIT_TYPE_NONE, -1}) {
    EXPECT_EQ(UnitPicture(UnitPictureSet::Plain, code), UNIT_PICTURE_BLANK) << code;
  }
  // A known code in another picture set shows that the blank is a fallback and not the answer to
  // everything.
  EXPECT_EQ(UnitPicture(UnitPictureSet::Red, UNIT_RXZ3_OUT_HIGH), 565);
}

}  // namespace
