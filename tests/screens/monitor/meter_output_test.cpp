// The METER function's output pages: the meters' bytes and blocks by tab, console and view,
// the pair levels under the MIX strips, the output metering point and the keys.
#include <string>

#include "controls/meters/level_meter_thread.h"
#include "controls/text/fader_db_text.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "data/maps/system_data_meter_requests.h"
#include "sections/meter/stereo_monitor_meter.h"
#include "tests/screens/monitor/meter_page_fixture.h"

namespace {

// Opens the METER output tabs through the fixture and checks which meter addresses their controls
// take, how paired strips pick their level, and how clicks and keys act. Source checks run after
// RefreshOnline, because meters take a source only while the store is online; Source then gives a
// level and a hold index to compare with At. Where a click writes to the store, ServeUntil waits
// for the echo before the test goes on. Bytes set straight in the store arrays announce nothing,
// so those tests send the page its message or refresh themselves.
class MeterOutputTest : public MeterPageTest {};

TEST_F(MeterOutputTest, MixAndMatrixTabsShowTheirMeters) {
  CFMeterOutput* page = OpenMeter<CFMeterOutput>(2);
  ASSERT_NE(page, nullptr);
  RefreshOnline(page, 2);
  EXPECT_EQ(store->GetPageMeterBlock(), 0);
  EXPECT_TRUE(Shown(page->MixGroup(0)));
  EXPECT_FALSE(Shown(page->MatrixGroup(0)));
  EXPECT_FALSE(Shown(page->StereoMonitor()));
  // The first and last strips pin both runs: levels start at 1264 and holds follow the 48 levels
  // at 1312, so strip 47 reads 1311 and 1359.
  for (int ch : {0, 47}) EXPECT_EQ(Source(page->MixMeter(ch)), At(1264 + ch, 1312 + ch)) << ch;
  EXPECT_STREQ(page->MixGroup(3).NumberLabel(11).GetText(), "48");

  // Console 1, console 2, console 2 in dual console operation: the monitor and cue meters.
  struct Case {
    uint8_t console;
    uint8_t dual;
    // First address of the monitor and cue runs. Console 1 is enough to move cue to 1640, but
    // monitor moves to 1636 only when dual is 2 as well.
    int monitor;
    int cue;
    int block;
  } cases[] = {{0, 2, 1616, 1620, 0x1500}, {1, 0, 1616, 1640, 0x1600}, {1, 2, 1636, 1640, 0x1600}};
  Open(FUNCTION_METER, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "console " << int(c.console) << " dual " << int(c.dual));
    ConsoleSetup(CS_CONSOLE_NUMBER) = c.console;
    store->m_abyCommonSetup[CM_SYSTEM] = c.dual;
    RefreshOnline(page, 3);
    EXPECT_EQ(store->GetPageMeterBlock(), c.block);
    EXPECT_FALSE(Shown(page->MixGroup(0)));
    EXPECT_TRUE(Shown(page->MatrixGroup(1)));
    // Groups hold twelve meters, so meter 11 of group 1 is MATRIX 24: 12 + 11 = 23, giving level
    // 1583 and hold 1607.
    EXPECT_EQ(Source(page->MatrixGroup(1).Meter(11)), At(1560 + 23, 1584 + 23));
    EXPECT_EQ(Source(page->StereoMonitor().Meter(3)), At(1383, 1387));
    // Monitor holds lie 6 past their levels: with monitor at 1616, meter 7 reads level 1619 and
    // hold 1625.
    EXPECT_EQ(Source(page->StereoMonitor().Meter(4)), At(c.monitor, c.monitor + 6));
    EXPECT_EQ(Source(page->StereoMonitor().Meter(7)), At(c.monitor + 3, c.monitor + 9));
    EXPECT_EQ(Source(page->StereoMonitor().Meter(9)), At(c.cue + 1, c.cue + 7));
    EXPECT_EQ(page->PointButton(0).IsEnabled(), c.console == 0);
  }
  // The last case leaves console 1 and dual 2 in the store, so both bytes go back to 0.
  ConsoleSetup(CS_CONSOLE_NUMBER) = 0;
  store->m_abyCommonSetup[CM_SYSTEM] = 0;
}

// The MATRIX and STEREO meters hidden on the MIX tab keep their sources and stay requested.
TEST_F(MeterOutputTest, TheMixTabStillRequestsTheHiddenMatrixAndStereoMeters) {
  // Starting on tab 3 gives the MATRIX and STEREO meters their sources before the MIX tab hides
  // them.
  CFMeterOutput* page = OpenMeter<CFMeterOutput>(3);
  ASSERT_NE(page, nullptr);
  RefreshOnline(page, 3);
  Open(FUNCTION_METER, 2);
  ASSERT_EQ(CurrentPage<CFMeterOutput>(), page);
  RefreshOnline(page, 2);
  ASSERT_FALSE(Shown(page->MatrixGroup(1)));
  const MeterRangeList& list = store->NewMeterRanges();
  const auto requested = [&](uint32_t address) {
    for (int i = 0; i < list.count; ++i) {
      const MeterRange& r = list.ranges[size_t(i)];
      // Ranges are half open: one starting at 1560 with length 24 takes in 1583 but not 1584.
      if (address >= r.first && address < r.first + r.length) return true;
    }
    return false;
  };
  for (const CCLevelMeter* m : {&page->MatrixGroup(1).Meter(11), &page->StereoMonitor().Meter(3)}) {
    // Without a source there would be no address to look for, so this must hold before the range
    // check means anything.
    ASSERT_NE(m->MeterIndex(), METER_NO_SOURCE);
    EXPECT_TRUE(requested(m->MeterIndex())) << m->MeterIndex();
  }
}

// A paired pair keeps its level in the second member: both strips show it, and a change of
// the first member's byte shows nothing.
TEST_F(MeterOutputTest, PairedMixShowsTheSecondMembersLevel) {
  CFMeterOutput* page = OpenMeter<CFMeterOutput>(2);
  ASSERT_NE(page, nullptr);
  // The two members get different levels, so the label text tells which byte was used.
  store->m_abyScene[QuickOutputByteAddress(9792, 4)] = 10;
  store->m_abyScene[QuickOutputByteAddress(9792, 5)] = 99;
  // Channels count from 0, so 4 and 5 form pair 4 / 2 = 2, which is the bit set here.
  store->m_abyScene[OutputPairByteAddress(9776, 4)] |= 1 << 2;   // MIX 5/6
  ASSERT_TRUE(IsOutputChannelPaired(4));
  page->SendMessage(WMU_PAIRING_CHANGED, 1, 4);
  EXPECT_EQ(std::string(page->StripLabel(4)->GetText()), FaderDbText[99]);
  EXPECT_EQ(std::string(page->StripLabel(5)->GetText()), FaderDbText[99]);
  store->m_abyScene[QuickOutputByteAddress(9792, 4)] = 120;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(QuickOutputByteAddress(9792, 4)), 1);
  EXPECT_EQ(std::string(page->StripLabel(4)->GetText()), FaderDbText[99]);
  // A touched fader shows its live byte; released, the pair's level comes back on both.
  store->m_abyFader[SlowOutputBitAddress(5)] |= 1 << 5;
  // The strip must leave the pair's 99 for this byte while channel 5's touch bit is set; 127 is
  // shown as +10.0.
  store->m_abyFader[SlowOutputByteAddress(5)] = 127;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(std::string(page->StripLabel(5)->GetText()), "+10.0");
  // Only the touch bit is cleared. The fader byte stays at 127, so a label that still followed it
  // would keep showing +10.0.
  store->m_abyFader[SlowOutputBitAddress(5)] = 0;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(std::string(page->StripLabel(5)->GetText()), FaderDbText[99]);
  EXPECT_EQ(std::string(page->StripLabel(4)->GetText()), FaderDbText[99]);
}

// POST keeps the pre-fader choice: PRE again brings it back.
TEST_F(MeterOutputTest, PostThenPreReturnsToTheEarlierPreFaderPoint) {
  CFMeterOutput* page = OpenMeter<CFMeterOutput>(2);
  ASSERT_NE(page, nullptr);
  const int engine = store->GetSelectedEngine();
  auto bit = [&](int b) { return store->GetEngineSetupBit(ES_METER_POINT, b, engine); };
  Click(page, METER_OUT_PRE + 3);   // pre FADER
  ASSERT_TRUE(ServeUntil([&] { return bit(6) == 1; }));
  Click(page, METER_OUT_PRE + 1);   // POST
  ASSERT_TRUE(ServeUntil([&] { return bit(5) == 1; }));
  // PRE is clicked only after the page itself shows POST, so the return is made from a settled
  // state.
  ASSERT_TRUE(ServeUntil([&] { return page->PointButton(1).GetState() == 1; }));
  Click(page, METER_OUT_PRE);   // PRE
  ASSERT_TRUE(ServeUntil([&] { return bit(5) == 0; }));
  ASSERT_TRUE(ServeUntil([&] {
    // PRE and pre FADER light together, because bit 5 holds PRE or POST and bit 6 keeps the
    // pre-fader choice through the POST spell.
    return page->PointButton(0).GetState() == 1 && page->PointButton(3).GetState() == 1 &&
           page->PointButton(2).GetState() == 0 && bit(6) == 1;
  }));
}

TEST_F(MeterOutputTest, OutputGainReductionViews) {
  CFMeterOutputGr* page = OpenMeter<CFMeterOutputGr>(5);
  ASSERT_NE(page, nullptr);
  RefreshOnline(page, 5);
  EXPECT_EQ(store->GetPageMeterBlock(), 0);
  EXPECT_TRUE(Shown(page->MixGroup(3)));
  EXPECT_FALSE(Shown(page->Stereo()));
  // Gain-reduction meters have no hold value, so the second index stays METER_NO_SOURCE.
  EXPECT_EQ(Source(page->MixMeter(47)), At(1216 + 47, METER_NO_SOURCE));
  Click(page, METER_OUT_GR_MATRIX);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_METER_BANKS, 2, 0) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->ViewButton(1).GetState() == 1; }));
  // The echo was handled with the store offline, when meters take no sources, so the MATRIX view
  // needs its own online refresh.
  RefreshOnline(page, 5);
  EXPECT_EQ(store->GetPageMeterBlock(), 0x2E00);
  EXPECT_FALSE(Shown(page->MixGroup(2)));
  EXPECT_TRUE(Shown(page->Stereo()));
  // The MATRIX view reuses the first two MIX groups: index 12 + 11 = 23 reads 1559 and is labelled
  // 24.
  EXPECT_EQ(Source(page->MixGroup(1).Meter(11)), At(1536 + 23, METER_NO_SOURCE));
  EXPECT_STREQ(page->MixGroup(1).NumberLabel(11).GetText(), "24");
  EXPECT_EQ(Source(page->Stereo().Meter(2)), At(1378, METER_NO_SOURCE));
  const LevelMeterThreadSlot slot = ReadLevelMeterSlot(page->Stereo().Meter(2).Slot());
  // The slot must point at the store's own scene byte, not at a copy, so the pointer is compared;
  // mask 2 picks bit 1.
  EXPECT_EQ(slot.indicator, &store->m_abyScene[17748]);
  EXPECT_EQ(slot.indicatorMask, 2);
  // The gain-reduction block has the STEREO buses only.
  EXPECT_EQ(page->Stereo().MeterCount(), 4);
  EXPECT_EQ(page->Stereo().TitleCount(), 2);
  EXPECT_FALSE(page->Stereo().Meter(4).IsCreated());
  EXPECT_FALSE(page->Stereo().Title(2).IsCreated());
  // A MATRIX pair button opens the MATRIX channel.
  view.pairRequests.clear();
  page->MixGroup(0).SendMessage(WMU_BUTTON_COMMAND, METER_PAIR_FIRST + 1, 0);
  ASSERT_EQ(view.pairRequests.size(), 1u);
  // MATRIX channels follow the 48 MIX channels, and pair 1 starts at the third of them: 48 + 2 =
  // 50.
  EXPECT_EQ(view.pairRequests[0], (std::pair<ui::WPARAM, ui::LPARAM>{1, 50}));
  view.CloseAllPopups();
}

TEST_F(MeterOutputTest, KeysAndPairButtonsByTab) {
  CFMeterOutput* page = OpenMeter<CFMeterOutput>(2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Key(page, 1542, KEY_DOWN), 1579u);
  EXPECT_EQ(Key(page, 1579, KEY_RIGHT), 1542u);
  EXPECT_EQ(Key(page, 1568, KEY_UP), 1580u);
  EXPECT_EQ(Key(page, 1536, KEY_LEFT), 1591u);
  // The MIX layout has no pair-button hiding.
  const ui::Rect before = page->MixGroup(0).NumberLabel(0).GetWindowRect();
  page->MixGroup(0).ShowPairButtons(true);
  EXPECT_TRUE(Shown(page->MixGroup(0).PairButton(0)));
  EXPECT_EQ(page->MixGroup(0).NumberLabel(0).GetWindowRect(), before);
  Open(FUNCTION_METER, 3);
  // The same button leads to 1579 on the MIX tab, so the key map must follow the tab.
  EXPECT_EQ(Key(page, 1542, KEY_DOWN), 1603u);
  // A key without a target leaves the focus where it was.
  EXPECT_EQ(Key(page, 1536, KEY_LEFT), 1536u);
  EXPECT_EQ(Key(page, 1592, KEY_UP), 1542u);
}

}  // namespace
