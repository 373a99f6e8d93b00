// The MONITOR A / MONITOR B page: what it shows of each tab, what its controls write, and how
// it follows the console.
#include <string>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/meters/level_meter.h"
#include "data/accessors/delay_accessors.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_popups.h"
#include "screens/page/not_available_pane.h"
#include "screens/page/page_tab.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"

namespace {

class MonitorTest : public MonitorPageTest {};

bool MonitorShown(CFMonitor* page, ui::UINT id) {
  const ui::Window* w = page->FindDescendant(id);
  return w && w->IsWindowVisible();
}

TEST_F(MonitorTest, TabsOfTheFunction) {
  OpenMonitor(MON_TAB_A);
  CCPageTab& tabs = view.PageTab();
  const char* captions[] = {"TALKBACK", "OSCILLATOR", "2TR IN", "ST OUT DIGITAL", "MONITOR A", "MONITOR B", "CUE/SOLO"};
  ASSERT_EQ(tabs.Count(), 7);
  for (int n = 0; n < 7; ++n) EXPECT_STREQ(tabs.Caption(n), captions[n]) << n;
  EXPECT_NE(OpenTab<CFTalkback>(MONITOR_PAGE_TALKBACK), nullptr);
  EXPECT_NE(OpenTab<CFOscillator>(MONITOR_PAGE_OSCILLATOR), nullptr);
  EXPECT_NE(OpenTab<CF2trIn>(MONITOR_PAGE_2TR_IN), nullptr);
  EXPECT_NE(OpenTab<CFStOutDigital>(MONITOR_PAGE_ST_OUT_DIGITAL), nullptr);
  EXPECT_NE(OpenMonitor(MON_TAB_B), nullptr);
  EXPECT_NE(OpenCueSolo(), nullptr);
}

TEST_F(MonitorTest, MonitorBTabOfASingleConsole) {
  CFMonitor* page = OpenMonitor(MON_TAB_B);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->SourcePanel().TitleLabel().GetText(), "MONITOR B SOURCE");
  EXPECT_TRUE(MonitorShown(page, MON_MONITOR_A));
  for (ui::UINT panel : {MON_COMM_PANEL, MON_LEVEL_PANEL, MON_MODE_PANEL, MON_DIMMER_PANEL, MON_CUE_INT_PANEL})
    EXPECT_FALSE(MonitorShown(page, panel)) << panel;
  for (ui::UINT panel : {MON_SOURCE_PANEL, MON_DIRECT_PANEL, MON_DEFINE_PANEL, MON_TWO_TRACK_PANEL, MON_OUTPUT_METER_PANEL})
    EXPECT_TRUE(MonitorShown(page, panel)) << panel;
  EXPECT_TRUE(MonitorShown(page, MON_OUTPUT));
  EXPECT_EQ(page->MonitorSet(), 1);

  CFMonitor* a = OpenMonitor(MON_TAB_A);
  EXPECT_EQ(a, page) << "one page serves both tabs";
  SaveImage(view, "monitor_a.png");
  EXPECT_STREQ(page->SourcePanel().TitleLabel().GetText(), "MONITOR A SOURCE");
  EXPECT_FALSE(MonitorShown(page, MON_MONITOR_A));
  EXPECT_TRUE(MonitorShown(page, MON_COMM_PANEL));
  EXPECT_EQ(page->MonitorSet(), 0);
}

// MONITOR A's rules inside its COMM IN, LEVEL and DIMMER panels go with the switch to B.
TEST_F(MonitorTest, MonitorBAfterALeavesNoneOfItsRules) {
  ASSERT_NE(OpenMonitor(MON_TAB_A), nullptr);
  CFMonitor* page = OpenMonitor(MON_TAB_B);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ServeUntil([&] { return !page->IsInvalid(); }));
  const ui::Bitmap picture = view.Grab();
  // Each rule is a grey and a white row; the page's background shows there as two rows above.
  for (ui::Point at : {ui::Point{500, 126}, {500, 127}, {600, 390}, {600, 391}, {400, 416}, {400, 417}})
    ExpectPixel(view, at, picture.GetPixel(at.x, at.y - 2), "where A's rule ran");
}

// The engraved rules show over their panels' fill: grey with white below (or to the right of
// the upright one between the DIRECT IN selectors). View points; the page starts at 8,90.
TEST_F(MonitorTest, EngravedRulesShowInTheirPanels) {
  struct RuleAt {
    ui::Point grey, white;
    bool tabAOnly;
  };
  const RuleAt rules[] = {
      {{60, 300}, {60, 301}, false},     // DIRECT IN SELECT, under its caption
      {{112, 380}, {113, 380}, false},   // between the DIRECT IN selectors
      {{308, 128}, {308, 129}, false},   // DEFINE
      {{308, 396}, {308, 397}, false},   // 2TR IN 3-6
      {{500, 126}, {500, 127}, true},    // COMM IN
      {{400, 416}, {400, 417}, true},    // LEVEL
      {{600, 390}, {600, 391}, true},    // DIMMER
  };
  auto shows = [&](bool tabA) {
    const ui::Bitmap picture = view.Grab();
    for (const RuleAt& r : rules) {
      if (r.tabAOnly && !tabA) continue;
      if (picture.GetPixel(r.grey.x, r.grey.y) != 0x808080 || picture.GetPixel(r.white.x, r.white.y) != ui::kWhite)
        return false;
    }
    return true;
  };
  ASSERT_NE(OpenMonitor(MON_TAB_A), nullptr);
  EXPECT_TRUE(ServeUntil([&] { return shows(true); }));
  ASSERT_NE(OpenMonitor(MON_TAB_B), nullptr);
  EXPECT_TRUE(ServeUntil([&] { return shows(false); }));
}

TEST_F(MonitorTest, ClicksWriteTheirTabsBytes) {
  struct Case {
    int tab;
    ui::UINT id;
    int state;
    int address;
    int value;   // the byte after the echo
  };
  const Case cases[] = {
      {MON_TAB_B, MON_MONITOR_A, 1, 145, 5},
      {MON_TAB_B, MON_DEFINE, 1, 145, 4},
      {MON_TAB_B, MON_MIX_FIRST, 1, 166, 0x01},
      {MON_TAB_B, MON_MIX_FIRST + 47, 1, 171, 0x80},
      {MON_TAB_B, MON_MATRIX_FIRST + 8, 1, 173, 0x01},
      {MON_TAB_B, MON_2TR_IN_3 + 1, 1, 175, 0x02},
      {MON_TAB_B, MON_DIRECT_IN, 1, 175, 0x12},
      {MON_TAB_B, MON_OUTPUT, 1, 155, 0x01},
      {MON_TAB_A, MON_STEREO_B, 1, 144, 3},
      {MON_TAB_A, MON_MIX_FIRST + 9, 1, 157, 0x02},
      {MON_TAB_A, MON_MODE_STEREO + 1, 1, 148, 2},   // L-MONO
      {MON_TAB_A, MON_MODE_STEREO + 2, 1, 148, 1},   // R-MONO
      {MON_TAB_A, MON_MODE_LR_MONO, 1, 148, 3},
      {MON_TAB_A, MON_OUTPUT, 1, 147, 0x01},
      {MON_TAB_A, MON_DELAY_ON, 1, 147, 0x03},
      {MON_TAB_A, MON_GATE, 1, 218, 0x01},
      {MON_TAB_A, MON_COMM_ON, 1, 218, 0x03},
      {MON_TAB_A, MON_CUE_INTERRUPTION, 1, 176, 0x01},
  };
  for (const Case& c : cases) {
    CFMonitor* page = OpenMonitor(c.tab);
    ASSERT_NE(page, nullptr);
    Click(page, c.id, c.state);
    EXPECT_TRUE(CsBecomes(c.address, c.value)) << c.id << " wrote " << store->GetConsoleSetupByte(c.address, 0);
    Serve(20);
  }
  // A radio button switched off writes nothing.
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  Click(page, MON_2TR_IN_1, 0);
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(144, 0), 3);
}

TEST_F(MonitorTest, KnobsWriteTheirLevels) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  struct Case {
    ui::UINT id;
    int value;
    int address;
    int stored;
    const char* shown;
  };
  for (const Case& c : {Case{MON_DIM_COMM, 0, 151, 0xA0, "-96"}, Case{MON_DIM_COMM, 96, 151, 0, "  0"},
                        Case{MON_DIM_TALKBACK, 86, 149, 0xF6, "-10"}, Case{MON_LEVEL, 99, 219, 99, " \x08" "0.0"}}) {
    page->SendMessage(WMU_VALUE_CHANGED, c.id, c.value);
    EXPECT_TRUE(CsBecomes(c.address, c.stored)) << c.id << " " << c.value;
    // The knob moves with the echo.
    CCKnob* knob = page->Knob(c.id);
    EXPECT_TRUE(ServeUntil([&] { return knob->GetValue() == c.value && std::string(knob->NameLabel().GetText()) == c.shown; }))
        << c.id << " shows " << knob->NameLabel().GetText();
  }
  // The delay knob in samples.
  store->m_abyCommonSetup[CM_DELAY_SCALE] = 2;
  page->SendMessage(WMU_VALUE_CHANGED, MON_DELAY_KNOB, 480);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupWord(MON_CS_DELAY, 0) != 0; }));
  EXPECT_EQ(store->GetConsoleSetupWord(MON_CS_DELAY, 0), DelayUnitsToTime(2, 480));
}

TEST_F(MonitorTest, BadConsoleDataLightsNothingAndShowsTheNearestEnd) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  // Each write is followed by one whose echo shows, so the first one's has been handled too.
  auto settled = [&](int address, int value) {
    ConsoleWrites(address, value);
    ConsoleWrites(MON_CS_COMM_LEVEL, 5);
    ASSERT_TRUE(ServeUntil([&] { return page->Knob(MON_LEVEL)->GetValue() == 5; }));
    ConsoleWrites(MON_CS_COMM_LEVEL, 6);
    ASSERT_TRUE(ServeUntil([&] { return page->Knob(MON_LEVEL)->GetValue() == 6; }));
  };
  settled(144, 7);
  for (ui::UINT id : {MON_2TR_IN_1, MON_2TR_IN_2, MON_STEREO_A, MON_STEREO_B, MON_MONITOR_A, MON_DEFINE})
    EXPECT_EQ(page->Button(id)->GetState(), 0) << id;
  settled(148, 9);
  for (ui::UINT id = MON_MODE_STEREO; id <= MON_MODE_LR_MONO; ++id) EXPECT_EQ(page->Button(id)->GetState(), 0) << id;
  struct Case {
    int address;
    int value;
    ui::UINT knob;
    const char* text;
    int position;
  };
  for (const Case& c : {Case{151, 0x10, MON_DIM_COMM, "  0", 96}, Case{149, 0x80, MON_DIM_TALKBACK, "-96", 0},
                        Case{219, 200, MON_LEVEL, "+10.0", 127}}) {
    ConsoleWrites(c.address, c.value);
    CCKnob* knob = page->Knob(c.knob);
    EXPECT_TRUE(ServeUntil([&] { return std::string(knob->NameLabel().GetText()) == c.text && knob->GetValue() == c.position; }))
        << c.address << " shows " << knob->NameLabel().GetText();
  }
  // A DELAY SCALE past the scales keeps the label; a delay past 37500 shows 37500.
  store->SetCommonSetupByte(CM_DELAY_SCALE, 2);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->Delay().ScaleLabel().GetText()) == "SAMPLE"; }));
  store->SetCommonSetupByte(CM_DELAY_SCALE, 9);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_DELAY_SCALE) == 9; }));
  settled(MON_CS_DIM_COMM, 0xF0);
  EXPECT_STREQ(page->Delay().ScaleLabel().GetText(), "SAMPLE");
  store->SetCommonSetupByte(CM_DELAY_SCALE, 2);
  store->SetConsoleSetupWord(MON_CS_DELAY, 40000, 0);
  EXPECT_TRUE(ServeUntil([&] { return page->Delay().Knob().GetValue() == GetMaxDelayInUnits(DELAY_MONITOR); }));
}

// A console that writes the switch bytes whole sends data changes, not bit changes.
TEST_F(MonitorTest, SwitchBytesWrittenWholeReshowTheirSwitches) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  struct Case {
    int address;
    int value;
    ui::UINT id;
    const char* text;
  };
  const Case cases[] = {{MON_CS_OUTPUT_A, 0x03, MON_OUTPUT, "ON"},
                        {MON_CS_CUE_INTERRUPTION, 0x01, MON_CUE_INTERRUPTION, "ON"},
                        {MON_CS_COMM, 0x01, MON_GATE, "GATE ON"},
                        {MON_CS_COMM, 0x02, MON_COMM_ON, "ON"}};
  for (const Case& c : cases) {
    ConsoleWrites(c.address, c.value);
    CCButton* b = page->Button(c.id);
    EXPECT_TRUE(ServeUntil([&] { return b->GetState() == 1 && std::string(b->GetText()) == c.text; }))
        << c.address << " shows " << b->GetText();
  }
  EXPECT_EQ(page->Delay().OnButton().GetState(), 1);
  ASSERT_EQ(OpenMonitor(MON_TAB_B), page);
  ConsoleWrites(MON_CS_OUTPUT_B, 0x01);
  EXPECT_TRUE(ServeUntil([&] { return page->Button(MON_OUTPUT)->GetState() == 1; }));
  ConsoleWrites(MON_CS_OUTPUT_B, 0x00);
  EXPECT_TRUE(ServeUntil([&] { return page->Button(MON_OUTPUT)->GetState() == 0; }));
}

TEST_F(MonitorTest, EchoLightsTheDefineButton) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Button(MON_MIX_FIRST)->GetState(), 0);
  Click(page, MON_MIX_FIRST);
  ASSERT_TRUE(CsBecomes(156, 1));
  EXPECT_TRUE(ServeUntil([&] { return page->Button(MON_MIX_FIRST)->GetState() == 1; }));
}

TEST_F(MonitorTest, SecondConsoleOfADualSystem) {
  store->m_abyCommonSetup[CM_SYSTEM] |= 1 << CM_SYSTEM_DUAL_CONSOLE_BIT;
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  // Set 1's ports: COMM IN at word 754, DIRECT IN L/R at 760 and 762.
  store->SetPatchWord(754, 322);
  store->SetPatchWord(760, 320);
  store->SetPatchWord(762, 321);
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(762) == 321; }));
  Open(FUNCTION_MONITOR, MON_TAB_B);
  EXPECT_NE(CurrentPage<CNotAvailablePane>(), nullptr);
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MonitorSet(), 1);
  EXPECT_EQ(page->Selector(0).Port(), 320);
  EXPECT_EQ(page->Selector(1).Port(), 321);
  EXPECT_EQ(page->Selector(2).Port(), 322);
  store->m_bOffline = 0;   // meters take their sources only while online
  page->SendMessage(WMU_PAGE_REFRESH, MON_TAB_A, 0);
  EXPECT_EQ(page->OutputMeter(0).MeterIndex(), 1636u);
  EXPECT_EQ(page->OutputMeter(1).MeterIndex(), 1637u);
  EXPECT_EQ(page->Selector(2).Meter()->MeterIndex(), 478u);
  EXPECT_EQ(page->CommMeter(0).MeterIndex(), 1662u);
  EXPECT_EQ(page->CommMeter(1).MeterIndex(), 1663u);
  store->m_bOffline = 1;
  // The console's own Console Setup bytes still.
  Click(page, MON_STEREO_A);
  EXPECT_TRUE(CsBecomes(144, 2));
}

// A single console's MONITOR A is monitor set 0 whichever tab of the function the page was
// built on: its COMM IN meters too.
TEST_F(MonitorTest, CommInMetersOfAPageBuiltOnMonitorB) {
  store->m_bOffline = 0;   // meters take their sources only while online
  ASSERT_NE(OpenMonitor(MON_TAB_B), nullptr);
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_PAGE_REFRESH, MON_TAB_A, 0);
  const uint32_t comm0 = page->CommMeter(0).MeterIndex(), comm1 = page->CommMeter(1).MeterIndex();
  const uint32_t out0 = page->OutputMeter(0).MeterIndex();
  store->m_bOffline = 1;
  EXPECT_EQ(out0, 1616u);
  EXPECT_EQ(comm0, 1658u);
  EXPECT_EQ(comm1, 1659u);
}

TEST_F(MonitorTest, PatchWordsPastThePortsCountAsNone) {
  store->SetPatchWord(756, 500);
  store->SetPatchWord(758, 0xFFFF);
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(758) == 0xFFFF; }));
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Selector(0).Port(), UNIT_SEL_NO_PORT);
  EXPECT_EQ(page->Selector(1).Port(), UNIT_SEL_NO_PORT);
  // Nothing of a level meter is drawn where it would stand.
  CCUnitSelParm& empty = page->Selector(0);
  const ui::Bitmap picture = empty.Grab();
  const ui::COLORREF back = picture.GetPixel(1, 100);
  const ui::Rect meter = empty.Meter()->GetWindowRect();
  int drawn = 0;
  for (int y = meter.top; y < meter.bottom; ++y)
    for (int x = meter.left; x < meter.right; ++x) drawn += picture.GetPixel(x, y) != back;
  EXPECT_EQ(drawn, 0);
  // A glyph click on a selector without a port writes nothing.
  const int before = store->GetConsoleSetupByte(CS_TWO_TRACK_IN, 0);
  Click(page, MON_SEL_L + UNIT_SEL_SWITCH, 1);
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_TWO_TRACK_IN, 0), before);
}

TEST_F(MonitorTest, TwoTrackSwitchChangesReshowTheirSelectors) {
  store->SetPatchWord(756, 320);
  store->SetPatchWord(758, 323);
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(758) == 323; }));
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Selector(0).Button(UNIT_SEL_SWITCH).GetState(), 0);
  // One data write over 240-241: port 320's switch (240 bit 2) and port 323's (241 bit 3).
  const uint8_t bytes[] = {0x04, 0x08};
  store->SetConsoleSetupStr(CS_TWO_TRACK_IN, bytes, 2, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(241, 0) == 0x08; }));
  EXPECT_TRUE(ServeUntil([&] {
    return page->Selector(0).Button(UNIT_SEL_SWITCH).GetState() == 1 && page->Selector(1).Button(UNIT_SEL_SWITCH).GetState() == 1;
  }));
  // The page's own glyph click on the R selector writes port 323's bit.
  Click(page, MON_SEL_R + UNIT_SEL_SWITCH, 0);
  EXPECT_TRUE(CsBecomes(241, 0x00));
}

// A gate popup that stays open until its owner ends it.
class OpenGateHooks : public SectionPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenGateParameter(ui::Window* owner, const char* title, const ui::Rect&, ui::UINT) override {
    auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, owner, title, MESSAGE_WARNING_NO_BUTTON);
    popup->Run();
    return popup;
  }
};

TEST_F(MonitorTest, GatePopupTakesTheKeys) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, MON_GATE_GRAPH));
  // The program's own opener: Enter on the graph opens the COMM IN key-in page over Console
  // Setup A, once; a second click while it is open opens no second one.
  store->m_abyConsoleSetup[0][CS_COMM_IN_ON] = 1;
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  auto* gate = dynamic_cast<CPDynamicsParameter*>(page->GatePopup());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->Mode(), DYNA_POPUP_COMM_IN);
  EXPECT_EQ(gate->CommInOnButton().GetState(), 1);
  page->SendMessage(WMU_GRAPH_CLICKED, MON_GATE_GRAPH, 0);
  EXPECT_EQ(page->GatePopup(), gate);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->GatePopup(), nullptr);
  Serve(20);
  ASSERT_TRUE(FocusControl(*page, MON_GATE_GRAPH));

  OpenGateHooks hooks;
  SectionPopupHooks* composed = &SectionPopupSlot::Get();
  SectionPopupSlot::Set(&hooks);
  page->SendMessage(WMU_GRAPH_CLICKED, MON_GATE_GRAPH, 0);
  ASSERT_NE(page->GatePopup(), nullptr);
  for (ui::WPARAM key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) page->SendMessage(WMU_KEY, key, 0);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->GatePopup(), nullptr);
  Serve(20);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MON_GATE_GRAPH) << "the page's focus stayed";
  // Without the popup the same keys move it.
  page->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MON_LEVEL);
  SectionPopupSlot::Set(composed);
  Serve(20);
}

}  // namespace
