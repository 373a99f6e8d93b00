// The DELAY page through the real store and simulation: the three layouts, the DELAY SCALE
// settings and their echoes, edits that show only after the echo, the console's channel
// selection, the keys at the row ends, and console data outside its range.
#include "screens/processing/delay/delay_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/accessors/delay_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_support.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

class DelayPageTest : public ProcessingPageTest {
 protected:
  CFDelay* OpenDelay(int function, int tab) {
    Open(function, tab);
    return CurrentPage<CFDelay>();
  }
  static std::string Text(CCLabel& label) { return label.GetText(); }
  static ui::Point Origin(const ui::Window& w) { return {w.GetWindowRect().left, w.GetWindowRect().top}; }
};

TEST_F(DelayPageTest, StereoInTabShowsEightStripsAndTheChannelTabsTwelve) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 4);
  ASSERT_NE(page, nullptr);
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
    CCDelayPair& strip = page->Strip(s);
    if (s >= 8) {
      EXPECT_FALSE(strip.Gang().IsWindowVisible()) << s;
      continue;
    }
    // The GANG button stands at the strip's origin.
    EXPECT_EQ(Origin(strip.Gang()), (ui::Point{137 + 129 * (s % 4), s < 4 ? 271 : 99})) << s;
    const std::string n = std::to_string(s + 1);
    EXPECT_EQ(Text(strip.Name(0)), "STIN" + n + "L");
    EXPECT_EQ(Text(strip.Name(1)), "STIN" + n + "R");
  }
  SaveImage(view, "delay_stin.png");
  page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
    EXPECT_TRUE(page->Strip(s).Gang().IsWindowVisible()) << s;
    EXPECT_EQ(Origin(page->Strip(s).Gang()), (ui::Point{8 + 129 * (s % 6), s < 6 ? 271 : 99})) << s;
  }
  EXPECT_EQ(Text(page->Strip(6).Name(0)), "CH13") << "the first twelve channels are in the lower row";
  SaveImage(view, "delay_ch1_24.png");
}

TEST_F(DelayPageTest, StereoTabShowsTwoStripsWithoutPairButtonsAndRightEndsThere) {
  CFDelay* page = OpenDelay(FUNCTION_OUTPUT_DELAY, 3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Origin(page->Strip(0).Gang()), (ui::Point{271, 179}));
  EXPECT_EQ(Origin(page->Strip(1).Gang()), (ui::Point{401, 179}));
  for (int s = 0; s < 2; ++s) EXPECT_FALSE(page->Strip(s).Pair().IsWindowVisible()) << s;
  EXPECT_FALSE(page->Strip(2).Gang().IsWindowVisible());
  EXPECT_EQ(Text(page->Strip(0).Name(0)), "ST A[L]");
  EXPECT_EQ(Text(page->Strip(0).Name(1)), "ST A[R]");
  EXPECT_EQ(Text(page->Strip(1).Name(1)), "ST B[R]");
  EXPECT_EQ(page->Strip(0).Name(1).GetWindowRect().Width(), 59) << "the STEREO label placement";
  SaveImage(view, "delay_stereo.png");

  ASSERT_TRUE(FocusControl(*page, CFDelay::StripId(1, DELAY_GANG_OFFSET)));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), CFDelay::StripId(1, DELAY_GANG_OFFSET));
  Key(KEY_LEFT);
  EXPECT_EQ(Focused(), CFDelay::StripId(0, DELAY_GANG_OFFSET));

  // Back on a MIX tab every strip and pair button returns.
  page = OpenDelay(FUNCTION_OUTPUT_DELAY, 0);
  EXPECT_TRUE(page->Strip(11).Pair().IsWindowVisible());
  EXPECT_EQ(Text(page->Strip(0).Name(0)), "MIX 1");
}

TEST_F(DelayPageTest, ScaleAndTempoGoOutAndShowAfterTheEcho) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  SceneWord(NormalInputWordAddress(SC_INPUT_DELAY_TIME, 0), 4800);   // 100 ms

  ASSERT_TRUE(WriteEchoed(
      CM_TEMPO, [&] { store->SetCommonSetupWord(CM_TEMPO, 40); },
      [&] { return store->GetCommonSetupWord(CM_TEMPO) == 40; }));
  page->SendMessage(WMU_CONTROL_CLICKED, DELAY_SCALE_FIRST_ID + SCALE_BEAT, 1);
  ASSERT_TRUE(ServeUntil(
      [&] { return store->GetCommonSetupByte(CM_DELAY_SCALE) == SCALE_BEAT && page->Scale().Tempo().IsEnabled(); }));
  for (int i = 0; i < DELAY_FRAME_RATES; ++i) EXPECT_FALSE(page->Scale().FrameButton(i).IsEnabled()) << i;
  const std::string beats = page->Strip(0).Unit(0).KnobCaption();

  page->SendMessage(WMU_VALUE_CHANGED, DELAY_TEMPO_ID, 100);
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetCommonSetupWord(CM_TEMPO) == 100 &&
           std::string(page->Scale().Tempo().NameLabel().GetText()) == "\x92\x93=120";
  }));
  EXPECT_NE(page->Strip(0).Unit(0).KnobCaption(), beats) << "the delay in beats of the new tempo";

  page->SendMessage(WMU_CONTROL_CLICKED, DELAY_SCALE_FIRST_ID + SCALE_FRAME, 1);
  ASSERT_TRUE(ServeUntil(
      [&] { return store->GetCommonSetupByte(CM_DELAY_SCALE) == SCALE_FRAME && !page->Scale().Tempo().IsEnabled(); }));
  EXPECT_TRUE(page->Scale().FrameButton(0).IsEnabled());
  SaveImage(view, "delay_frame.png");
}

// After a scale change the knobs count in the new scale: a knob left in the old range would
// hold a clamped value, and the next turn would write that instead of the shown delay.
TEST_F(DelayPageTest, AScaleChangeGivesTheKnobsTheNewRangeBeforeTheNextTurn) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  SceneWord(NormalInputWordAddress(SC_INPUT_DELAY_TIME, 0), 5000);   // 100 ms
  CCDelayUnit& unit = page->Strip(0).Unit(0);
  for (int scale : {SCALE_METER, SCALE_MSEC}) {
    page->SendMessage(WMU_CONTROL_CLICKED, DELAY_SCALE_FIRST_ID + static_cast<ui::UINT>(scale), 1);
    ASSERT_TRUE(ServeUntil([&] {
      return store->GetCommonSetupByte(CM_DELAY_SCALE) == scale && page->Scale().ScaleButton(scale).GetState() == 1;
    })) << scale;
    EXPECT_EQ(unit.Knob().GetMax(), GetMaxDelayInUnits(DELAY_INPUT)) << scale;
  }
  EXPECT_EQ(unit.Knob().GetValue(), 5000);
  page->SendMessage(WMU_VALUE_CHANGED, CFDelay::StripId(0, DELAY_KNOB_OFFSET), unit.Knob().GetValue() - 1);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayTime(DELAY_INPUT, 0) == 4999; }));
}

TEST_F(DelayPageTest, ATempoShownWithTheOtherScaleBytesIsRememberedAsShown) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  SceneWord(NormalInputWordAddress(SC_INPUT_DELAY_TIME, 0), 4800);
  CommonByte(CM_DELAY_SCALE, SCALE_BEAT);
  auto caption = [&] { return std::string(page->Strip(0).Unit(0).KnobCaption()); };
  auto tempoWrite = [&](int tempo) {
    store->SetCommonSetupWord(CM_TEMPO, tempo);
    const std::string t = "\x92\x93=" + std::to_string(tempo + 20);
    ASSERT_TRUE(ServeUntil([&] { return std::string(page->Scale().Tempo().NameLabel().GetText()) == t; }));
  };
  tempoWrite(40);
  const std::string atT1 = caption();
  ASSERT_TRUE(ServeUntil([&] { return caption() == atT1; }));

  // One write from the sound-speed byte to the tempo word: every time shows at the new tempo.
  constexpr int kSoundSpeedByte = 28;
  const uint8_t range[4] = {static_cast<uint8_t>(store->GetCommonSetupByte(kSoundSpeedByte)),
                            static_cast<uint8_t>(store->GetCommonSetupByte(CM_FRAME_RATE)), 0, 100};
  store->SetCommonSetupStr(kSoundSpeedByte, range, 4);
  ASSERT_TRUE(ServeUntil([&] { return caption() != atT1; })) << "the delay in beats at the range's tempo";

  tempoWrite(40);
  EXPECT_TRUE(ServeUntil([&] { return caption() == atT1; })) << "back at the first tempo, the beats follow";
}

TEST_F(DelayPageTest, DelayOnAndTimeChangeOnlyWithTheEcho) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  CCDelayUnit& unit = page->Strip(0).Unit(0);
  ASSERT_EQ(std::string(unit.OnButton().GetText()), "OFF");
  page->SendMessage(WMU_CONTROL_CLICKED, CFDelay::StripId(0, DELAY_ON_OFFSET), 1);
  EXPECT_EQ(std::string(unit.OnButton().GetText()), "OFF") << "the handler changes nothing on screen";
  EXPECT_TRUE(
      ServeUntil([&] { return GetDelayOn(DELAY_INPUT, 0) == 1 && std::string(unit.OnButton().GetText()) == "ON"; }));

  // A knob turn in msec writes the time; the GANG of the pair goes out alike.
  CommonByte(CM_DELAY_SCALE, SCALE_MSEC);
  page->SendMessage(WMU_VALUE_CHANGED, CFDelay::StripId(0, DELAY_KNOB_OFFSET + DELAY_UNIT_ID_STEP), 2400);
  ASSERT_TRUE(ServeUntil([&] { return GetDelayTime(DELAY_INPUT, 1) == 2400; }));
  page->SendMessage(WMU_CONTROL_CLICKED, CFDelay::StripId(0, DELAY_GANG_OFFSET), 1);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayGang(DELAY_INPUT, 0) == 1 && page->Strip(0).Gang().GetState() == 1; }));
}

TEST_F(DelayPageTest, ABitMessageNamingTwoBitsShowsBothOnButtons) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  // Channels 0 and 1 keep their delay-on bits in one byte, bits 0 and 1.
  const int address = NormalInputBitAddress(SC_INPUT_DELAY_ON, 0);
  store->m_abyScene[address] |= 0x03;
  BitChangeInfo bits{0, 2};
  view.SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(&bits));
  EXPECT_EQ(std::string(page->Strip(0).Unit(0).OnButton().GetText()), "ON");
  EXPECT_EQ(std::string(page->Strip(0).Unit(1).OnButton().GetText()), "ON");
}

TEST_F(DelayPageTest, ConsoleSelectionMovesTabAndFocus) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 100, 0);
  Serve(30);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_INPUT_DELAY, 0), 4);
  EXPECT_EQ(view.PageTab().Current(), 4);
  EXPECT_EQ(Focused(), 1596u) << "strip 2, unit 0";

  // Another side's selection, and a channel past the inputs, change nothing.
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 3, 0);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 112, 0);
  Serve(30);
  EXPECT_EQ(view.PageTab().Current(), 4);
  EXPECT_EQ(Focused(), 1596u);
}

// A selection that moves the page from the STEREO tab to a MIX tab lays every strip out anew
// while the focused knob paints at once: each knob shows the page as the new tab paints it
// (the strip's panel), not as the STEREO tab left it (the bare page between its two strips).
TEST_F(DelayPageTest, KnobsShowThePageOfTheTabASelectionMovesTo) {
  CFDelay* page = OpenDelay(FUNCTION_OUTPUT_DELAY, 3);
  ASSERT_NE(page, nullptr);
  ui::gbScreenChanging = 0;   // a settled screen: a control's repaint reaches it at once
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 0, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == 0 && !page->IsInvalid(); }));
  // A corner the face and the focus frame leave free: as the knob shows it, and as the page.
  auto corner = [&](int s, int k) {
    CCKnob& knob = page->Strip(s).Unit(k).Knob();
    const ui::Rect at = knob.GetWindowRect();
    const ui::Point c{3, at.Height() - 4};
    return std::pair{knob.Grab().GetPixel(c.x, c.y), page->Surface().GetPixel(at.left + c.x, at.top + c.y)};
  };
  // Served until every knob shows the page or the wait ends; the checks below name the knobs that do not.
  ServeUntil([&] {
    for (int s = 0; s < DELAY_PAGE_STRIPS; ++s)
      for (int k = 0; k < 2; ++k)
        if (const auto [shown, behind] = corner(s, k); shown != behind) return false;
    return true;
  });
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s)
    for (int k = 0; k < 2; ++k) {
      const auto [shown, behind] = corner(s, k);
      EXPECT_EQ(shown, behind) << "strip " << s << " unit " << k;
    }
}

TEST_F(DelayPageTest, KeysStopAtTheRowEndsAndReturnFromTheScale) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  const ui::UINT scale = DELAY_SCALE_FIRST_ID + static_cast<ui::UINT>(store->GetCommonSetupByte(CM_DELAY_SCALE));
  ASSERT_NE(scale, DELAY_SCALE_FIRST_ID + SCALE_BEAT);
  const Move moves[] = {
      {1559, KEY_LEFT, 1559},                         // unit 0 of the first strip of a row
      {1559, KEY_RIGHT, 1567},                        // to unit 1
      {1567, KEY_RIGHT, 1559 + 18},                   // over to the next strip
      {CFDelay::StripId(5, 12), KEY_RIGHT, CFDelay::StripId(5, 12)},
      {1559, KEY_DOWN, 1557},                         // the pair button
      {CFDelay::StripId(6, 1), KEY_UP, scale},   // an upper row's GANG into the current scale
      {scale, KEY_DOWN, CFDelay::StripId(6, 1)},  // and back
      {DELAY_SCALE_FIRST_ID, KEY_LEFT, DELAY_SCALE_FIRST_ID},
      {DELAY_FRAME_FIRST_ID, KEY_LEFT, DELAY_TEMPO_ID},
      {DELAY_FRAME_FIRST_ID + 5, KEY_RIGHT, DELAY_FRAME_FIRST_ID + 5},
  };
  for (const Move& m : moves) {
    ASSERT_TRUE(FocusControl(*page, m.from)) << m.from;
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
  // A following Up from the pair button returns to unit 0.
  ASSERT_TRUE(FocusControl(*page, 1567));
  page->SendMessage(WMU_CONTROL_FOCUS, 1567, 0);
  Key(KEY_LEFT);
  Key(KEY_DOWN);
  Key(KEY_UP);
  EXPECT_EQ(Focused(), 1559u);
}

TEST_F(DelayPageTest, ConsoleDataOutsideTheTabOrItsRangeShowsSafely) {
  CFDelay* page = OpenDelay(FUNCTION_INPUT_DELAY, 0);
  ASSERT_NE(page, nullptr);
  const std::string before = Text(page->Strip(0).Unit(0).MsecLabel());
  // Channel 30 is on tab 1.
  SceneWord(NormalInputWordAddress(SC_INPUT_DELAY_TIME, 30), 1000);
  EXPECT_EQ(Text(page->Strip(3).Unit(0).MsecLabel()), before);

  // A delay word past the inputs' largest shows the largest and is not written back.
  const int address = NormalInputWordAddress(SC_INPUT_DELAY_TIME, 0);
  store->m_abyScene[address] = 0xFF;
  store->m_abyScene[address + 1] = 0xFF;
  view.SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), 2);
  Serve(30);
  EXPECT_EQ(Text(page->Strip(0).Unit(0).MsecLabel()), " 250.00");
  EXPECT_EQ(store->GetSceneWord(address), 0xFFFF);

  // A frame rate or scale past their buttons lights none; a tempo past 280 shows 280.
  store->m_abyCommonSetup[CM_FRAME_RATE] = 9;
  store->m_abyCommonSetup[CM_TEMPO] = 0x01;
  store->m_abyCommonSetup[CM_TEMPO + 1] = 0x2C;   // 300
  view.SendMessage(WMU_AREA_COMMON_SETUP, CM_FRAME_RATE, 3);
  Serve(30);
  for (int i = 0; i < DELAY_FRAME_RATES; ++i) EXPECT_EQ(page->Scale().FrameButton(i).GetState(), 0) << i;
  EXPECT_EQ(page->Scale().Tempo().GetValue(), 280);
  EXPECT_EQ(std::string(page->Scale().Tempo().NameLabel().GetText()), "\x92\x93=300");
}

}  // namespace
