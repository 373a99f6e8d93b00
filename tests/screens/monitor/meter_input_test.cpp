// The METER function's input pages: where every meter reads, which fixed block the console is
// asked for, the fader levels under the strips, the pair buttons and the keys.
#include <cstring>
#include <string>

#include "controls/meters/level_meter_thread.h"
#include "controls/text/fader_db_text.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "screens/page/page_tab.h"
#include "tests/screens/monitor/meter_page_fixture.h"

namespace {

// Checks the meter pages by writing setup, scene and fader bytes straight into the store, or by
// clicking buttons, and then reading the meters' sources, the labels and the button states back. A
// byte written directly does not reach the page by itself, so such a step is followed by
// RefreshOnline or by the matching area message. Clicks go through the simulation instead, and the
// tests wait until first the store and then the button has changed. Changes to the pair mode and
// the console number are undone at the end of the test that made them.
class MeterInputTest : public MeterPageTest {};

TEST_F(MeterInputTest, SixTabsAndEachPageUnderItsCaption) {
  CFMeterInput* input = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(input, nullptr);
  const char* captions[] = {"CH 1-48 / STIN 1-4", "CH 49-96 / STIN 5-8", "MIX 1-48", "MATRIX 1-24 / ST / MONITOR", "INPUT GR", "OUTPUT GR"};
  ASSERT_EQ(view.PageTab().Count(), 6);
  for (int n = 0; n < 6; ++n) EXPECT_STREQ(view.PageTab().Caption(n), captions[n]) << n;
  // The dark bars behind the meters' top band, beside the first group.
  ExpectPixel(*input, {5, 40}, 0x393939, "upper bar");
  ExpectPixel(*input, {5, 255}, 0x393939, "lower bar");
  // Tabs 0 and 1 share one page object, so a pointer taken on one stays usable on the other. The
  // metering point test relies on this when it switches tabs.
  EXPECT_EQ(OpenMeter<CFMeterInput>(1), input);
  EXPECT_NE(OpenMeter<CFMeterOutput>(2), nullptr);
  EXPECT_NE(OpenMeter<CFMeterOutput>(3), nullptr);
  EXPECT_NE(OpenMeter<CFMeterInputGr>(4), nullptr);
  EXPECT_NE(OpenMeter<CFMeterOutputGr>(5), nullptr);
}

// The meters' bytes and the tab's block move together with the metering point; bits 1-2 = 3
// light PRE ATT but address as another point.
TEST_F(MeterInputTest, SourcesAndBlockFollowTheMeteringPoint) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(page, nullptr);
  // With 0 here the second tab has no sources at all, so the cases on tab 1 need a larger engine.
  ConsoleSetup(CS_ENGINE_CHANNELS) = 3;
  // Bits 1-2 of the point choose the button: 0x04 gives 2 and 0x00 gives 0. With 0x09 button 4
  // lights. 0x06 lights button 0 but keeps the ordinary block, which is why preAtt and lit are
  // separate fields. The block is 0x1000 plus 0x200 for each tab, plus 0x100 when preAtt is set,
  // so tab 1 at PRE ATT asks for 0x1300.
  struct Case {
    int tab;
    uint8_t point;
    bool preAtt;
    int lit;
    int block;
  } cases[] = {
      {0, 0x04, false, 2, 0x1000}, {0, 0x00, true, 0, 0x1100}, {0, 0x06, false, 0, 0x1000},
      {0, 0x09, false, 4, 0x1000}, {1, 0x04, false, 2, 0x1200}, {1, 0x00, true, 0, 0x1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tab " << c.tab << " point " << int(c.point));
    if (view.PageTab().Current() != c.tab) Open(FUNCTION_METER, c.tab);
    EngineSetup(ES_METER_POINT) = c.point;
    RefreshOnline(page, c.tab);
    EXPECT_EQ(store->GetPageMeterBlock(), c.block);
    for (int n = 0; n < METER_IN_POINTS; ++n) EXPECT_EQ(page->PointButton(n).GetState(), n == c.lit ? 1 : 0) << n;
    for (int i = 0; i < 24; ++i) {
      const int ch = 48 * c.tab + i;
      const int strip = page->FindStrip(ch);
      ASSERT_GE(strip, 0);
      // The PRE ATT bytes run on by channel, so channel 48 reads 1712 and 1808. The other points
      // go through the slow address map. The strip is looked up by channel because its position on
      // the page need not equal the channel.
      const auto expected = c.preAtt ? At(1664 + ch, 1760 + ch) : At(SlowInputAddress(144, ch), SlowInputAddress(168, ch));
      EXPECT_EQ(Source(page->StripMeter(strip)), expected) << ch;
    }
    for (int k = 0; k < 8; ++k) {
      const int n = 8 * c.tab + k;
      // The stereo inputs follow the 96 channels in the slow map, so the first side on tab 1, n =
      // 8, is input 104.
      const auto expected = c.preAtt ? At(1952 + n, 1968 + n) : At(SlowInputAddress(144, 96 + n), SlowInputAddress(168, 96 + n));
      EXPECT_EQ(Source(page->StereoMeter(k)), expected) << k;
    }
  }
  // CH 1-24 and ST IN 1-4 at PRE FADER, as the console lays them out.
  EngineSetup(ES_METER_POINT) = 0x04;
  Open(FUNCTION_METER, 0);
  RefreshOnline(page, 0);
  // These addresses are plain numbers, so they also check the map functions, which the loop above
  // uses on the expected side.
  EXPECT_EQ(Source(page->StripMeter(0)), At(144, 168));
  EXPECT_EQ(Source(page->StripMeter(page->FindStrip(23))), At(167, 191));
  EXPECT_EQ(Source(page->StereoMeter(0)), At(432, 440));
  EXPECT_EQ(Source(page->StereoMeter(7)), At(439, 447));
}

TEST_F(MeterInputTest, AFortyEightChannelEngineLeavesTheSecondTabEmpty) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(1);
  ASSERT_NE(page, nullptr);
  ConsoleSetup(CS_ENGINE_CHANNELS) = 0;
  RefreshOnline(page, 1);
  for (int strip = 0; strip < METER_CHANNEL_STRIPS; ++strip) EXPECT_EQ(page->StripMeter(strip).MeterIndex(), METER_NO_SOURCE);
  for (int k = 0; k < METER_STEREO_STRIPS; ++k) EXPECT_EQ(page->StereoMeter(k).MeterIndex(), METER_NO_SOURCE);
  Open(FUNCTION_METER, 0);
  RefreshOnline(page, 0);
  // Shows that the smaller engine empties only the second tab; each channel strip of the first
  // keeps a source.
  for (int strip = 0; strip < METER_CHANNEL_STRIPS; ++strip) EXPECT_NE(page->StripMeter(strip).MeterIndex(), METER_NO_SOURCE);
}

TEST_F(MeterInputTest, VerticalPairModeNumbersAndOrdersTheGroups) {
  // Set before the page is opened, so the tab captions and strip numbers are built in this mode.
  store->m_abyCommonSetup[CM_PAIR_MODE] = 1;
  CFMeterInput* page = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(view.PageTab().Caption(0), "CH 1,49- / STIN 1-4");
  const char* numbers[] = {" 1", "49", " 2", "50"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(page->StripNumber(i).GetText()), numbers[i]) << i;
  // Group 1 starts at channel 24 and group 2 at 12, so the groups are not in channel order. With
  // twelve strips to a group, strip 12 is the first of group 1 and must show channel 24.
  const int firsts[] = {0, 24, 12, 36};
  for (int g = 0; g < 4; ++g) EXPECT_EQ(page->GroupFirst(g), firsts[g]) << g;
  EXPECT_EQ(page->StripChannel(12), 24);
  store->m_abyCommonSetup[CM_PAIR_MODE] = 0;
}

// A touched console fader shows the Fader area's value; released, the Scene value returns.
TEST_F(MeterInputTest, TouchedFaderShowsItsLiveLevel) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(page, nullptr);
  const int ch = 5;
  store->m_abyScene[QuickInputByteAddress(2988, ch)] = 99;
  // The message carries the address and length of the change, which is how the page learns of a
  // byte written directly into the store.
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(QuickInputByteAddress(2988, ch)), 1);
  CCLabel& label = page->StripLevel(page->FindStrip(ch));
  EXPECT_EQ(std::string(label.GetText()), FaderDbText[99]);
  // One touch bit per channel: channel 5 is bit 5, so 0x20 is set in its byte. The live level is
  // written to a separate row before the message is sent, so the page finds both together.
  store->m_abyFader[SlowInputBitAddress(0, ch)] |= 1 << (ch % 8);
  store->m_abyFader[SlowInputRowAddress(16, ch)] = 127;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(std::string(label.GetText()), "+10.0");
  store->m_abyFader[SlowInputBitAddress(0, ch)] = 0;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(std::string(label.GetText()), FaderDbText[99]);
  // A level byte past the scale shows its top.
  store->m_abyScene[QuickInputByteAddress(2988, ch)] = 200;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(QuickInputByteAddress(2988, ch)), 1);
  EXPECT_EQ(std::string(label.GetText()), "+10.0");
}

// The page writes and then follows the simulation's echo.
TEST_F(MeterInputTest, MeteringPointClicksWriteTheEngineSetup) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(page, nullptr);
  const int engine = store->GetSelectedEngine();
  Click(page, METER_IN_POST_FADER + 1);
  // Looks only at bits 0 and 3, the two that make up this point; other bits of the byte may have
  // any value.
  ASSERT_TRUE(ServeUntil([&] { return (store->GetEngineSetupByte(ES_METER_POINT, engine) & 0x09) == 0x09; }));
  ASSERT_TRUE(ServeUntil([&] { return page->PointButton(4).GetState() == 1; }));
  Click(page, METER_IN_PRE_ATT + 1);
  // The mask covers bits 0 to 2. Point 1 gives 1 << 1 = 2, and bit 0, which the click before had
  // set, must be gone again.
  ASSERT_TRUE(ServeUntil([&] { return (store->GetEngineSetupByte(ES_METER_POINT, engine) & 0x07) == 0x02; }));
  ASSERT_TRUE(ServeUntil([&] { return page->PointButton(1).GetState() == 1 && page->PointButton(4).GetState() == 0; }));
  Click(page, METER_IN_PEAK_HOLD, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(ES_METER_HOLD, 1, engine) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->PeakHoldButton().GetState() == 1; }));
  // On console 2 the point is the first console's: the buttons are disabled.
  ConsoleSetup(CS_CONSOLE_NUMBER) = 1;
  RefreshOnline(page, 0);
  for (int n = 0; n < METER_IN_POINTS; ++n) EXPECT_FALSE(page->PointButton(n).IsEnabled()) << n;
  EXPECT_FALSE(page->PeakHoldButton().IsEnabled());
  ConsoleSetup(CS_CONSOLE_NUMBER) = 0;
}

TEST_F(MeterInputTest, PairButtonsAskTheViewForTheirPair) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(1);
  ASSERT_NE(page, nullptr);
  CCMeterGroup& group = page->Group(2);   // CH 73-84 on tab 1: offset 24
  ASSERT_EQ(group.Offset(), 24);
  view.pairRequests.clear();
  // Pair ids count through all the groups of a page. Offset 24 makes 12 the first pair of this
  // group, so 12 + 2 is pair 14, which starts at channel 28 of the tab. Tab 1 adds 48, giving 76.
  group.SendMessage(WMU_BUTTON_COMMAND, METER_PAIR_FIRST + 12 + 2, 0);
  ASSERT_EQ(view.pairRequests.size(), 1u);
  EXPECT_EQ(view.pairRequests[0], (std::pair<ui::WPARAM, ui::LPARAM>{0, 76}));
  view.CloseAllPopups();

  CFMeterInputGr* gr = OpenMeter<CFMeterInputGr>(4);
  ASSERT_NE(gr, nullptr);
  view.pairRequests.clear();
  gr->Group(2).SendMessage(WMU_BUTTON_COMMAND, METER_PAIR_FIRST + 12 + 2, 0);
  ASSERT_EQ(view.pairRequests.size(), 1u);
  // The same button gives 28 here, since the page shows its low half and nothing is added.
  EXPECT_EQ(view.pairRequests[0].second, 28);
  view.CloseAllPopups();
  // An id that is not one of the group's buttons opens nothing.
  view.pairRequests.clear();
  // Pair 0 belongs to the first group, so group 2 has to ignore it.
  gr->Group(2).SendMessage(WMU_BUTTON_COMMAND, METER_PAIR_FIRST, 0);
  EXPECT_TRUE(view.pairRequests.empty());
}

TEST_F(MeterInputTest, ArrowKeysWalkTheButtonsAndPairRows) {
  CFMeterInput* page = OpenMeter<CFMeterInput>(0);
  ASSERT_NE(page, nullptr);
  // A row with equal from and to expects the focus to stay where it is.
  struct Step {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  } steps[] = {{1541, KEY_DOWN, 1585}, {1573, KEY_RIGHT, 1580}, {1585, KEY_RIGHT, 1541}, {1580, KEY_LEFT, 1573},
               {1568, KEY_UP, 1574},   {1568, KEY_DOWN, 1568},  {1536, KEY_UP, 1536},    {1536, KEY_LEFT, 1591}};
  for (const Step& s : steps) EXPECT_EQ(Key(page, s.from, s.key), s.to) << s.from << " key " << s.key;
  CFMeterInputGr* gr = OpenMeter<CFMeterInputGr>(4);
  ASSERT_NE(gr, nullptr);
  // The same key from 1585 leads to 1541 on the input page, so each page has its own moves.
  EXPECT_EQ(Key(gr, 1585, KEY_RIGHT), 1539u);
  EXPECT_EQ(Key(gr, 1539, KEY_DOWN), 1591u);
}

// INPUT GR: the chosen half and dynamics pick the block and the bytes; a meter watches its
// dynamics' on switch.
TEST_F(MeterInputTest, GainReductionFollowsTheChosenBankAndDynamics) {
  CFMeterInputGr* page = OpenMeter<CFMeterInputGr>(4);
  ASSERT_NE(page, nullptr);
  ConsoleSetup(CS_ENGINE_CHANNELS) = 3;
  Click(page, METER_GR_HIGH_HALF);
  // Bit 0 holds the chosen half and bit 1 the dynamics. Each click is waited for, so the second
  // starts from the stored result of the first.
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_METER_BANKS, 0, 0) == 1; }));
  Click(page, METER_GR_COMP);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_METER_BANKS, 1, 0) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->SelectButton(3).GetState() == 1 && page->SelectButton(1).GetState() == 1; }));
  RefreshOnline(page, 4);
  EXPECT_EQ(store->GetPageMeterBlock(), 0x3F00);
  const int strip = page->FindStrip(48);
  ASSERT_GE(strip, 0);
  // Gain reduction has a single value per channel, so the meter's second source stays empty.
  EXPECT_EQ(Source(page->StripMeter(strip)), At(SlowInputAddress(120, 48), METER_NO_SOURCE));
  const LevelMeterThreadSlot slot = ReadLevelMeterSlot(page->StripMeter(strip).Slot());
  // The meter's slot points straight into the scene image. Channel 48 is a multiple of 8, so its
  // switch is bit 0 and the mask is 1.
  EXPECT_EQ(slot.indicator, &store->m_abyScene[NormalInputBitAddress(10069, 48)]);
  EXPECT_EQ(slot.indicatorMask, 1);
  // The high half starts at stereo input 5, whose first side is 96 + 8 = 104 in the slow map.
  EXPECT_EQ(Source(page->StereoMeter(0)), At(SlowInputAddress(120, 104), METER_NO_SOURCE));
  EXPECT_STREQ(page->StereoGroup(0).NumberLabel(0).GetText(), "ST5");
}

}  // namespace
