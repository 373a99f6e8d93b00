// The compressor and gate sections over the real store, offline against the simulation:
// controls write through the setters, the echo's data-change messages come back through the
// host as the owner's message map forwards them, and the section shows the new values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/base/popup_stack.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/library_edit_record.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "sections/dynamics/comp_parm.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/dynamics/gate_parm.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Screen() stores one of these in CS_FUNCTION. The tests here pair the input value with
// CCCompParm(0) or a gate, and the output value with CCCompParm(1).
constexpr int kInputDynamics = 17;
constexpr int kOutputDynamics = 11;

// Fixture for the compressor and gate tests. A test picks the channel with Screen(), builds a
// section on the fixture's host, and calls Forward() when it needs store messages, control
// messages or painting to reach that section. Tests that skip Forward() call the section's
// handlers directly.
class DynamicsSectionsTest : public LiveStoreTest {
 protected:
  void SetUp() override {
    LiveStoreTest::SetUp();
    ResetLibraryEditRecord();   // the edit record is program-wide
  }
  // Writes the console setup bytes straight into the store image, so no edit is sent and no echo
  // has to be awaited. Call it before Create(), which is where the sections under test pick up
  // their channel.
  void Screen(int function, int input, int output) {
    store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = static_cast<uint8_t>(input);
    store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = static_cast<uint8_t>(output);
  }
  // Two neighbouring channels share one bit and eight pairs share a byte. For ch 2 the shift is (2
  // / 2) % 8 = 1, so the mask is 0x02; ch 3 gives the same bit.
  void PairInputs(int ch) { store->m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, ch)] |= 1 << ((ch / 2) % 8); }
  // The owner's message map: every message one to one to the section.
  void Forward(CCDynaSection& s) {
    // This callback and the paint callback below hold the section by reference. A test that puts
    // several sections on one host must therefore clear both before the first section goes out of
    // scope.
    host.forward = [&s](ui::UINT msg, ui::WPARAM w, ui::LPARAM l) {
      switch (msg) {
        case WMU_AREA_SCENE: s.OnSceneChange(static_cast<int>(w), static_cast<int>(l)); break;
        // Unlike the other messages, this one carries a pointer in lParam; the bit number is taken
        // out of the BitChangeInfo while the message is being handled.
        case WMU_AREA_SCENE_BIT: s.OnSceneBitChange(static_cast<int>(w), reinterpret_cast<const BitChangeInfo*>(l)->bit); break;
        case WMU_AREA_COMMON_SETUP: s.OnCommonSetupChange(static_cast<int>(w), static_cast<int>(l)); break;
        case WMU_CONTROL_CLICKED: s.OnCtrlClick(static_cast<ui::UINT>(w), static_cast<int>(l)); break;
        case WMU_VALUE_CHANGED: s.OnCtrlValue(static_cast<ui::UINT>(w), static_cast<int>(l)); break;
        default: break;
      }
    };
    host.paint = [&s](ui::DC& dc) { s.Paint(dc); };
  }
  static std::string Caption(CCKnob& k) { return k.NameLabel().GetText(); }
};

// Follows one edit the whole way round: the control handler sends it, the simulation echoes it,
// Forward() hands the change to the section, and caption, knob and graph are then compared with
// the new value.
TEST_F(DynamicsSectionsTest, ThresholdKnobWritesAndTheEchoShowsTextAndCurve) {
  Screen(kInputDynamics, 0, 0);
  CCCompParm comp(0);
  Forward(comp);
  comp.Create(&host, 0, 0);
  EXPECT_EQ(comp.Channel(), 0);
  EXPECT_EQ(comp.Graph().Kind(), DYNA_COMP_LARGE);
  EXPECT_EQ(comp.Graph().Data(), store->AreaImage(AREA_SCENE) + InputCompParamAddress(0, 0));

  // Knob position 0 stands for -54, so position 30 is -54 + 30 = -24.
  comp.OnCtrlValue(COMP_KNOB_FIRST_ID + COMP_THRESHOLD, 30);
  // Nothing changes before the echo.
  EXPECT_NE(Caption(comp.Knob(COMP_THRESHOLD)), "-24");
  ASSERT_TRUE(ServeUntil([&] { return Caption(comp.Knob(COMP_THRESHOLD)) == "-24"; }));
  EXPECT_EQ(comp.Knob(COMP_THRESHOLD).GetValue(), 30);
  // The threshold column is read after the columns have been built from the echoed data. For -24
  // it is 2 * -24 + 144 = 96.
  comp.Graph().BuildColumns();
  EXPECT_EQ(comp.Graph().ThresholdColumn(), 2 * -24 + 144);
  SavePicture("comp_section.png");
}

// Create() gets 1 as its last argument for the library layout, and SetChannel(-1) makes the
// section show LibraryEditRecord. The test can then set record bytes by hand, without the link or
// the simulation taking part.
TEST_F(DynamicsSectionsTest, CompressorTextsFollowTheTypeOfTheEditRecord) {
  Screen(kInputDynamics, 0, 0);
  CCCompParm comp(0);
  comp.Create(&host, 0, 1);
  // In the bytes used here, r[0] holds the type in its high four bits, r[3] the gain, r[4] the
  // threshold and r[7] the ratio.
  uint8_t* r = LibraryEditRecord.dynamicsRecord;
  struct Case {
    uint8_t type, threshold, gain, ratio;
    int knob;
    const char* text;
    int position;
    int max;
  };
  // Signed values are stored as bytes, so -54 is written as 202 and has to be read back as signed.
  // Threshold position is value + 54. Gain counts half decibels: 12 reads 6.0 and -36 reads -18.0.
  // The type decides where the gain knob starts, so byte -36 is position 0 both for type 2, as
  // -18.0, and for type 0, where it is held at 0.0.
  const Case cases[] = {
      {0x00, uint8_t(-54), 0, 0, COMP_THRESHOLD, "-54", 0, 54},
      {0x00, 0, 0, 0, COMP_THRESHOLD, "0", 54, 54},
      {0x00, 0, 0, 15, COMP_RATIO, " \x10\x11:1", 15, 15},
      {0x20, 0, uint8_t(-36), 15, COMP_RATIO, " 20:1", 14, 14},   // companders stop at 20:1
      {0x20, 0, uint8_t(-36), 0, COMP_GAIN, "-18.0", 0, 36},
      {0x00, 0, uint8_t(-36), 0, COMP_GAIN, " 0.0", 0, 36},       // the same byte through the first table
      {0x50, 0, 12, 0, COMP_GAIN, " 6.0", 12, 36},                // type 5 is shown as COMP
  };
  for (const Case& c : cases) {
    r[0] = c.type, r[4] = c.threshold, r[3] = c.gain, r[7] = c.ratio;
    // The bytes were changed behind the section's back, so it has to be told to load the record
    // again before its knobs are read.
    comp.SetChannel(-1);
    EXPECT_EQ(Caption(comp.Knob(c.knob)), c.text) << int(c.type) << "/" << c.knob;
    EXPECT_EQ(comp.Knob(c.knob).GetValue(), c.position) << int(c.type) << "/" << c.knob;
    EXPECT_EQ(comp.Knob(c.knob).GetMax(), c.max) << int(c.type) << "/" << c.knob;
  }
  // The record still holds the last case, type 5. Loading it eight times over, counting Create(),
  // must not count as an edit, hence the check that nothing is modified yet.
  EXPECT_STREQ(comp.TypeLabel().GetText(), "COMP");
  EXPECT_FALSE(comp.IsModified());
  // The edit record shows an edit at once, with no echo.
  comp.OnCtrlValue(COMP_KNOB_FIRST_ID + COMP_ATTACK, 77);
  EXPECT_EQ(Caption(comp.Knob(COMP_ATTACK)), "77");
  EXPECT_TRUE(comp.IsModified());
  // A Scene change of channel 0 leaves it alone.
  comp.OnSceneChange(InputCompParamAddress(0, 5), 1);
  EXPECT_EQ(Caption(comp.Knob(COMP_ATTACK)), "77");
}

// Release byte 0 tells the two rates apart: it reads "  5m" in the 48 kHz table and "  6m" in the
// 44.1 kHz one.
TEST_F(DynamicsSectionsTest, ReleaseTextsFollowTheConsolesRateOnline) {
  Screen(kInputDynamics, 0, 0);
  // The chosen clock outlives a section, so it is reset both here and at the end; otherwise the
  // result would depend on which test ran before.
  ResetDynaClockChoices();
  CCCompParm comp(0);
  Forward(comp);
  comp.Create(&host, 0, 0);
  // Only the first four characters are compared, because that is the length of a table text and
  // the caption may go on after it.
  EXPECT_EQ(Caption(comp.Knob(COMP_RELEASE)).substr(0, 4), std::string(ReleaseTexts(DynaClock::Fs48k)[comp.Knob(COMP_RELEASE).GetValue()]));
  // Online, the clock is taken from the sampling byte in Common Setup. Value 2 names 44.1 kHz, and
  // the handler is called directly because writing the byte into the store sends no message.
  store->m_bOffline = 0;
  store->m_abyCommonSetup[CM_SAMPLING_MODE] = 2;
  comp.OnCommonSetupChange(CM_SAMPLING_MODE, 1);
  LibraryEditRecord.dynamicsRecord[6] = 0;
  comp.SetChannel(-1);
  EXPECT_EQ(Caption(comp.Knob(COMP_RELEASE)), "  6m");
  // A byte 48 that names no rate keeps the last choice.
  store->m_abyCommonSetup[CM_SAMPLING_MODE] = 0;
  comp.SetChannel(-1);
  EXPECT_EQ(Caption(comp.Knob(COMP_RELEASE)), "  6m");
  store->m_bOffline = 1;
  ResetDynaClockChoices();
}

// Input 3 is selected and paired with input 2. The section stays on channel 3 and the title shows
// that channel's name, while the number labels and the two meters start from channel 2. The labels
// count from one, so channels 2 and 3 appear as " 3" and " 4".
TEST_F(DynamicsSectionsTest, APairedOddInputShowsTheEvenOnesNumbersAndMeters) {
  Screen(kInputDynamics, 3, 0);
  PairInputs(2);
  store->m_bOffline = 0;   // meters take their sources only while online
  CCCompParm comp(0);
  comp.Create(&host, 0, 0);
  store->m_bOffline = 1;
  EXPECT_EQ(comp.Channel(), 3);
  EXPECT_STREQ(comp.NumberLabel(0).GetText(), " 3");
  EXPECT_STREQ(comp.NumberLabel(1).GetText(), " 4");
  EXPECT_EQ(comp.PostMeter(0).MeterIndex(), static_cast<uint32_t>(SlowInputAddress(72, 2)));
  EXPECT_EQ(comp.PostMeter(1).MeterIndex(), static_cast<uint32_t>(SlowInputAddress(72, 3)));
  EXPECT_TRUE(comp.PostMeter(1).IsWindowVisible());
  char name[32] = "";
  store->GetInputChannelName(3, name, nullptr, 0);
  EXPECT_STREQ(comp.TitleBar().ChannelLabel().GetText(), name);
  EXPECT_FALSE(comp.OffersLeftCh());   // paired
}

// Outputs 0, 48 and 72 have no LEFT CH to offer, while 1 and 49, the channels right after 0 and
// 48, do. A new section is built for each case because the selected output is read when it is
// created.
TEST_F(DynamicsSectionsTest, LeftChannelIsOfferedOnlyInsideAGroup) {
  struct Case {
    int output;
    bool offered;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{48, false}, Case{49, true}, Case{72, false}}) {
    Screen(kOutputDynamics, 0, c.output);
    CCCompParm comp(1);
    comp.Create(&host, 0, 0);
    EXPECT_EQ(comp.OffersLeftCh(), c.offered) << c.output;
    // The third key source is the LEFT CH choice, so its visibility has to agree with
    // OffersLeftCh().
    EXPECT_EQ(comp.KeySource(2).IsWindowVisible(), c.offered) << c.output;
  }
}

TEST_F(DynamicsSectionsTest, TheLeftChFrameIsPaintedAlsoWhereItOffersNothing) {
  Screen(kInputDynamics, 0, 0);
  CCCompParm comp(0);
  comp.Create(&host, 0, 0);
  ASSERT_FALSE(comp.OffersLeftCh());
  Forward(comp);
  // Invalidate() marks the window and UpdateWindow() paints it at once through the paint callback,
  // so the picture grabbed next already contains the frame.
  host.Invalidate();
  host.UpdateWindow();
  const ui::Bitmap shown = host.Grab();
  EXPECT_EQ(shown.GetPixel(656, 170), 0x808080u) << "the light edge";
  EXPECT_EQ(shown.GetPixel(763, 170), 0u) << "the dark edge";
  EXPECT_EQ(shown.GetPixel(700, 185), DYNA_FRAME_FILL);
}

// The library layout hides LINK's caption and button, not the frame drawn around their place.
TEST_F(DynamicsSectionsTest, TheLinkFrameIsOutlinedInTheLibraryLayoutToo) {
  Screen(kInputDynamics, 0, 0);
  // The lambda returns nothing because ASSERT_FALSE leaves the enclosing function with a plain
  // return. A failed assertion therefore ends the check for one section, not the whole test.
  const auto outlined = [&](CCDynaSection& section, int left, int top) {
    section.Create(&host, 0, 1);
    section.SetChannel(-1);
    ASSERT_FALSE(section.LinkButton().IsWindowVisible());
    Forward(section);
    host.Invalidate();
    host.UpdateWindow();
    const ui::Bitmap shown = host.Grab();
    // One point lies on the top edge, 40 to the right of the corner, and one on the left edge, 20
    // below it. Both must have the dark outline colour.
    EXPECT_EQ(shown.GetPixel(left + 40, top), 0u) << left;
    EXPECT_EQ(shown.GetPixel(left, top + 20), 0u) << left;
    // Drops the references to this section before the caller destroys it and puts the next one on
    // the same host.
    host.forward = nullptr;
    host.paint = nullptr;
  };
  {
    // The block ends the compressor's life before the gate is created on the same host. Its frame
    // corner is at x = 539 - 184 = 355.
    CCCompParm comp(0);
    outlined(comp, 539 - 184, 91);
  }
  CCGateParm gate;
  outlined(gate, 539 - 250, 118);
}

TEST_F(DynamicsSectionsTest, KeyInNamesAndTheirSelectionAskTheView) {
  Screen(kInputDynamics, 0, 0);
  // 65535 is the source word for no assignment. The setter only sends the edit, so the test waits
  // until the echo has put the word into the store before it builds the section.
  store->SetSceneWord(SC_KEY_IN_SOURCES, 65535);
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneWord(SC_KEY_IN_SOURCES) == 65535; }));
  CCCompParm comp(0);
  Forward(comp);
  comp.Create(&host, 0, 0);
  EXPECT_STREQ(comp.KeySourceName(0).GetText(), "NO ASSIGN");
  // A source assigned while the section shows names that KEY IN at once.
  store->SetSceneWord(SC_KEY_IN_SOURCES + 2 * 2, 5);
  char name[32] = "";
  store->GetInputChannelName(5, name, nullptr, 0);
  EXPECT_TRUE(ServeUntil([&] { return std::string(comp.KeySourceName(2).GetText()) == name; }))
      << comp.KeySourceName(2).GetText();
  EXPECT_STREQ(comp.KeySourceName(0).GetText(), "NO ASSIGN");
  // The section does not open the list itself. It sends the host one WMU_OPEN_SELECT_POPUP, which
  // the host records for Of() to return.
  comp.OnCtrlClick(DYNA_KEY_IN_SEL_FIRST_ID + 2, 255);
  const auto asked = host.Of(WMU_OPEN_SELECT_POPUP);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].wParam, 8u);
}

TEST_F(DynamicsSectionsTest, CursorKeysWalkTheTableSkippingHiddenControls) {
  Screen(kInputDynamics, 0, 0);   // CH 1: no LEFT CH
  CCCompParm comp(0);
  comp.Create(&host, 0, 0);
  struct Step {
    ui::UINT from;
    int key;
    ui::UINT to;
  };
  // Each row is a starting control, a key and the control that must have the focus afterwards. The
  // last row expects the focus to stay on 1829, where Down leads nowhere.
  const Step steps[] = {
      {1553, KEY_RIGHT, 1568}, {1568, KEY_DOWN, 1554}, {1554, KEY_RIGHT, 1568}, {1793, KEY_RIGHT, 1809},
      {1816, KEY_RIGHT, 1824}, {2309, KEY_RIGHT, 1824}, {2305, KEY_LEFT, 1840}, {1829, KEY_DOWN, 1829},
  };
  for (const Step& s : steps) {
    // Sets the focus anew for each step, so a wrong move in one row does not spoil the rows after
    // it.
    skinHost.SetFocusId(s.from);
    comp.OnCursorKey(static_cast<int>(s.key));
    EXPECT_EQ(skinHost.GetFocusId(), s.to) << s.from << " key " << s.key;
  }
}

// The stored bit has the opposite sense to the button: 0x80 in gate parameter 1 means the filter
// is off. Switching the filter on must therefore clear it, and the button changes when the echo
// arrives.
TEST_F(DynamicsSectionsTest, GateFilterOnClearsTheOffBitAndTheEchoShowsIt) {
  Screen(kInputDynamics, 0, 0);
  CCGateParm gate;
  Forward(gate);
  gate.Create(&host, 0, 0);
  SetGateKeyInFilterOff(0, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return gate.FilterButton(0).GetState() == 0; }));
  EXPECT_STREQ(gate.FilterButton(0).GetText(), "OFF");
  gate.OnCtrlClick(GATE_FILTER_ON_FIRST_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return gate.FilterButton(0).GetState() == 1; }));
  EXPECT_EQ(GetInputGateParam(0, 1) & 0x80, 0);
  EXPECT_STREQ(gate.FilterButton(0).GetText(), "ON");
  // Any channel's GATE ON bit makes the section re-read its own.
  SetInputGateOn(5, 1);
  SetInputGateOn(0, 1);
  ASSERT_TRUE(ServeUntil([&] { return gate.OnButton().GetState() == 1; }));
  EXPECT_STREQ(gate.OnButton().GetText(), "GATE ON");
  SavePicture("gate_section.png");
}

TEST_F(DynamicsSectionsTest, GateValuesAndCueOnlyOnAPage) {
  Screen(kInputDynamics, 0, 0);
  uint8_t* r = LibraryEditRecord.dynamicsRecord;
  // Range -70 is the bottom of its knob, position 0. Hold 215 reads " 1.96", the last 48 kHz text.
  // The high four bits of r[0] give type 1, shown as DUCKING.
  r[3] = uint8_t(-70), r[7] = 215, r[0] = 0x10;
  CCGateParm gate;
  gate.Create(&host, 0, 1);
  gate.SetChannel(-1);
  EXPECT_EQ(Caption(gate.Knob(GATE_RANGE)), "-70");
  EXPECT_EQ(gate.Knob(GATE_RANGE).GetValue(), 0);
  EXPECT_EQ(Caption(gate.Knob(GATE_HOLD)), " 1.96");
  EXPECT_STREQ(gate.TypeLabel().GetText(), "DUCKING");
  EXPECT_TRUE(gate.CueButton().IsWindowVisible());   // a page with the simulation serving
  SavePicture("gate_library_layout.png");

  // Built inside a popup (one standing open), the gate shows no CUE.
  PopupStack.depth = 1;
  CCGateParm inPopup;
  inPopup.Create(&host, 40, 1);
  inPopup.SetChannel(-1);
  EXPECT_FALSE(inPopup.CueButton().IsWindowVisible());
  // The popup stack is program-wide, so the faked depth has to be taken back before other tests
  // run.
  ResetPopupStack();
}

// Checks the address arithmetic alone, with no section. From base 1390, channel 48 lands 220
// higher at 1610, index 1 adds one, and a channel number past the outputs gives SLOW_NO_ADDRESS.
TEST_F(DynamicsSectionsTest, OutputBlockWordsOfTheMeters) {
  struct Case {
    bool moved;
    int ch;
    int index;
    int address;
  };
  const Case cases[] = {{false, 0, 0, 1390}, {false, 73, 1, 1391}, {false, 48, 0, 1610},
                        {true, 5, 1, 1395},  {true, 60, 0, 1630},  {false, 76, 0, SLOW_NO_ADDRESS}};
  for (const Case& c : cases) {
    // Console setup byte 90 shifts the result: with it set, channel 5 at index 1 gives 1395, and
    // channel 60 gives 1630.
    store->m_abyConsoleSetup[0][90] = c.moved;
    EXPECT_EQ(SlowOutputBlockAddress(1390, c.ch, c.index), c.address) << c.ch;
  }
  store->m_abyConsoleSetup[0][90] = 0;
}

}  // namespace
