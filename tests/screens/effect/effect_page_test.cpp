// The EFFECT function and its rack page through the real store and simulation: the shared page
// under the rack tabs, what it reads of a rack, how it follows changes, and what the user's
// knobs and buttons write.
#include <gtest/gtest.h>

#include <string>

#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "screens/effect/effect/effect_assign.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/library/windows/effect_library.h"
#include "screens/effect/effect/effect_group.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kDelayLcr = 4;

class EffectPageTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ResetEffectTapeSums();
    ResetDynaClockChoices();
    ProcessingPageTest::SetUp();
  }
  CFEffectEdit* OpenRack(int rack) {
    Open(FUNCTION_EFFECT, rack);
    return CurrentPage<CFEffectEdit>();
  }
  static int TypeAt(int rack) { return EffectParamAddress(SC_EFFECT_TYPE, rack); }
  static int FlagsAt(int rack) { return EffectParamAddress(SC_EFFECT_FLAGS, rack); }
  int ParamWord(int rack, int i) const { return store->GetSceneWord(EffectParamWordAddress(rack, i)); }
  void SetParamWord(int rack, int i, int value) { SceneWord(EffectParamWordAddress(rack, i), value); }
  static std::string Text(CCLabel& l) { return l.GetText(); }
  static void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  int Scene(int address) const { return store->GetSceneByte(address) & 0xFF; }
  // Both end captions of a knob as shown, "low/high", or "hidden".
  static std::string Captions(CCKnob& k) {
    if (!k.Caption(0).IsWindowVisible() || !k.Caption(1).IsWindowVisible()) return "hidden";
    return Text(k.Caption(0)) + "/" + Text(k.Caption(1));
  }
  // A write of the console's while online, through the store's receive path.
  void ReceiveOnline(AreaCode area, int address, const testsupport::Bytes& data) {
    testsupport::ScriptedConsole console;
    console.QueueWrite(area, address, data);
    console.Run([this](const uint8_t* m) { store->DispatchReceivedMessage(m); }, [] { ui::Application::ProcessEvents(); });
  }
  // A knob's or button's message to the page, and the echoes served.
  static void Send(CFEffectEdit& page, ui::UINT msg, ui::UINT id, int value) {
    page.SendMessage(msg, id, value);
    Serve(60);
  }
};

TEST_F(EffectPageTest, TheRackTabsShareOnePageThatTakesTheTabAsItsRack) {
  store->m_abyConsoleSetup[0][CS_FUNCTION_PAGE + FUNCTION_EFFECT] = 3;
  CFEffectEdit* page = OpenRack(3);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Rack(), 3);
  EXPECT_EQ(view.PageTab().Current(), 3) << "EFFECT4";
  Open(FUNCTION_EFFECT, 1);
  Open(FUNCTION_EFFECT, 4);
  EXPECT_EQ(CurrentPage<CFEffectEdit>(), page) << "EFFECT2 to EFFECT5: the same window";
  EXPECT_TRUE(page->IsWindowVisible());
  EXPECT_EQ(page->Rack(), 4);
  Open(FUNCTION_EFFECT, 8);
  EXPECT_NE(CurrentPage<CFEffectAssign>(), nullptr);
  EXPECT_FALSE(page->IsWindowVisible());
}

TEST_F(EffectPageTest, ARackShowsItsTypeTitleTempoAndInsertPoints) {
  SceneByte(TypeAt(0), kDelayLcr | 0x80);   // bit 7 is no part of the type
  SceneBytes(SC_EFFECT_TITLE, std::vector<uint8_t>(16, 'T'));   // no zero byte
  SceneWord(EffectTempoAddress(0), 120);
  store->SetPatchWord(1148, 65535);
  store->SetPatchWord(1150, 226);   // input R from MIX3's insert out
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(1150) == 226; }));
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->TypeName()), "DELAY LCR");
  EXPECT_EQ(page->Picture().Type(), kDelayLcr);
  EXPECT_EQ(Text(page->Title()), std::string(16, 'T'));
  EXPECT_EQ(Text(page->TempoValue()), "\x92\x93= 140");
  EXPECT_EQ(Text(page->Source(0, 0)), "NO ASSIGN");
  EXPECT_EQ(Text(page->SourceName(0, 0)), "");
  EXPECT_EQ(Text(page->Source(0, 1)), "MIX3 INS");
  EXPECT_EQ(Text(page->Source(1, 0)), "NO ASSIGN") << "no Patch word holds the rack's return";
  SaveImage(view, "effect_rack.png");

  SceneByte(TypeAt(0), 77);   // past the types
  EXPECT_EQ(Text(page->TypeName()), "REVERB");
  EXPECT_EQ(page->Picture().Type(), 0);
}

TEST_F(EffectPageTest, ATypeChangeClearsTheBandSwitchesAndKeepsTheOtherFlags) {
  SceneByte(TypeAt(2), 29);
  SceneByte(FlagsAt(2), 0xD5);   // BYPASS, bands 0 and 2, bits 0 and 2
  CFEffectEdit* page = OpenRack(2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(FlagsAt(2), 20020);
  SceneBit(FlagsAt(2), 5, 1);
  EXPECT_EQ(page->Band(0).GetState(), 1);
  EXPECT_EQ(page->Band(1).GetState(), 1);
  EXPECT_EQ(page->Band(2).GetState(), 1);
  EXPECT_EQ(page->Bypass().GetState(), 1);
  SceneByte(TypeAt(2), 0);
  EXPECT_TRUE(ServeUntil([&] { return Scene(FlagsAt(2)) == 0x85; })) << std::hex << Scene(FlagsAt(2));
}

// FREEZE's REC and PLAY are the band buttons of the multi-band type under other captions:
// coming from such a rack they must show the words, not the band switches left on them.
TEST_F(EffectPageTest, FreezeButtonsShowTheirWordsAfterAMultiBandRack) {
  SceneByte(TypeAt(0), 29);
  SceneByte(FlagsAt(0), 0x10);   // band 0 on
  SceneByte(TypeAt(1), 30);
  SetParamWord(1, 14, 0);   // REC
  SetParamWord(1, 15, 1);   // PLAY
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Band(0).GetState(), 1);
  Open(FUNCTION_EFFECT, 1);
  EXPECT_EQ(std::string(page->Band(0).GetText()), "REC");
  EXPECT_EQ(page->Band(0).GetState(), 0);
  EXPECT_EQ(page->Band(1).GetState(), 1);
}

TEST_F(EffectPageTest, TheHmxAllocationMarksThePicture) {
  SceneByte(TypeAt(5), 31);
  store->SetEngineSetupByte(ES_HMX_EFFECT_RACKS, 4, -1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1) == 4; }));
  CFEffectEdit* page = OpenRack(5);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->TypeName()), "HALO-Z HALL");
  EXPECT_EQ(page->Picture().DisplayMode(), EFFECT_NOT_AVAILABLE_TEXT);
  store->SetEngineSetupByte(ES_HMX_EFFECT_RACKS, 6, -1);
  EXPECT_TRUE(ServeUntil([&] { return page->Picture().DisplayMode() == EFFECT_SHOW_PICTURE; }));
}

TEST_F(EffectPageTest, ATempoChangeLeavesTheNextNoteUpdatesAlone) {
  SceneByte(TypeAt(1), kDelayLcr);
  CFEffectEdit* page = OpenRack(1);
  ASSERT_NE(page, nullptr);
  page->BindSlot(0, 0);   // as the layout binds the first delay, two words wide
  page->Slot(0).WideValue = 1;
  const int tempo = EffectTempoAddress(1);
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(tempo), 2);
  EXPECT_EQ(page->TempoSkip(), 4);
  // The next echo of a delay keeps the cache; the one after four is taken.
  const double before = store->GetEffectNoteCache(1, 0);
  SceneBytes(EffectParamWordAddress(1, 0), {0, 0, 0x09, 0xC4});   // 2500
  EXPECT_EQ(page->TempoSkip(), 3);
  EXPECT_EQ(store->GetEffectNoteCache(1, 0), before);
  for (int i = 0; i < 3; ++i) page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(EffectParamWordAddress(1, 0)), 4);
  EXPECT_EQ(page->TempoSkip(), 0);
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(EffectParamWordAddress(1, 0)), 4);
  const int bpm = EffectTempoOfWord(store->GetSceneWord(tempo));
  EXPECT_NEAR(store->GetEffectNoteCache(1, 0), 2500.0 * bpm / 12500, 1e-9);

  SceneByte(TypeAt(1), 0);   // REVERB
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(tempo), 2);
  EXPECT_EQ(page->TempoSkip(), 0);
}

TEST_F(EffectPageTest, TheDecayTextsFollowTheSamplingRateOnline) {
  store->m_bOffline = 0;
  store->m_abyCommonSetup[48] = 3;
  const auto& at48 = CFEffectEdit::GetDecayTexts();
  EXPECT_EQ(std::string(at48.front() + 2), "5m");
  EXPECT_EQ(std::string(at48.back()), "42.3");
  store->m_abyCommonSetup[48] = 2;
  const auto& at44 = CFEffectEdit::GetDecayTexts();
  EXPECT_EQ(std::string(at44.front() + 2), "6m");
  EXPECT_EQ(std::string(at44.back()), "46.0");
  store->m_abyCommonSetup[48] = 7;
  EXPECT_EQ(&CFEffectEdit::GetDecayTexts(), &at44) << "another code keeps the last choice";
  store->m_bOffline = 1;
}

TEST_F(EffectPageTest, TheKnobsShowTheirEndCaptions) {
  SceneByte(TypeAt(0), 0);   // REVERB
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Captions(page->Attenuator(0)), "-96/0");
  EXPECT_EQ(Captions(page->Attenuator(1)), "-96/0");
  EXPECT_EQ(Captions(page->SlotKnob(0)), "0.3/99");
  EXPECT_EQ(Captions(page->SlotKnob(18)), "5m/42.3") << "DECAY at 48 kHz";
  // Drawn under the face: white glyphs in the low caption's rows, none there on the face itself.
  CCKnob& revTime = page->SlotKnob(0);
  const ui::Rect low = revTime.Caption(0).GetWindowRect();
  ui::Bitmap shot = revTime.Grab();
  int glyph = 0;
  for (int y = low.top; y < low.bottom; ++y)
    for (int x = low.left; x < low.right; ++x) glyph += shot.GetPixel(x, y) == ui::kWhite;
  EXPECT_GT(glyph, 10);
  EXPECT_GT(low.top, 40) << "below the face";

  // Online the DECAY texts follow Common Setup byte 48: 3 is 48 kHz, 2 is 44.1 kHz.
  store->m_bOffline = 0;
  store->m_abyCommonSetup[48] = 3;
  ReceiveOnline(AREA_COMMON_SETUP, 48, {2});
  EXPECT_TRUE(ServeUntil([&] { return Captions(page->SlotKnob(18)) == "6m/46.0"; })) << Captions(page->SlotKnob(18));
  store->m_bOffline = 1;

  // The HALO-Z reverb time's captions are its texts of raw 0 and 69 at the room size.
  SceneByte(TypeAt(0), 31);   // HALO-Z HALL
  SetParamWord(0, 7, 0);
  EXPECT_TRUE(ServeUntil([&] { return Captions(page->SlotKnob(0)) == "0.10/10.3"; })) << Captions(page->SlotKnob(0));
}

// The rack's HOLD rule, unlike the gate's: online the engine's rate, and no code keeps the last choice.
TEST_F(EffectPageTest, TheHoldTextsFollowTheRacksOwnRateRule) {
  SceneByte(TypeAt(0), 0);   // REVERB: slot 17 is HOLD
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  const int engine = store->GetSelectedEngine();
  struct Case {
    bool online;
    int commonSetup48, engineStatus68, offlineRate;
    bool at44k1;   // the 44.1-kHz table is chosen
  };
  // Rows: online or not, Common Setup byte 48, Engine Status byte 68, the offline rate byte, the table.
  const Case cases[] = {{true, 3, 2, 0, true}, {true, 2, 3, 0, false}, {false, 2, 2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "online " << c.online << " 48 " << c.commonSetup48 << " 68 " << c.engineStatus68);
    ChooseHoldTexts(c.at44k1 ? DynaClock::Fs48k : DynaClock::Fs44k1);   // the other table chosen last
    store->m_bOffline = c.online ? 0 : 1;
    store->m_abyCommonSetup[48] = static_cast<uint8_t>(c.commonSetup48);
    store->m_abyCommonSetup[DYNA_OFFLINE_INDEX_BYTE] = 0;
    store->m_abyCommonSetup[DYNA_OFFLINE_RATE_BYTE] = static_cast<uint8_t>(c.offlineRate);
    store->m_abyEngineStatus[engine][EST_SAMPLING_RATE] = static_cast<uint8_t>(c.engineStatus68);
    const auto& chosen = HoldTexts(c.at44k1 ? DynaClock::Fs44k1 : DynaClock::Fs48k);
    EXPECT_EQ(&CFEffectEdit::GetHoldTexts(), &chosen);
    page->SendMessage(WMU_AREA_COMMON_SETUP, 48, 1);
    EXPECT_EQ(Captions(page->SlotKnob(17)), std::string(chosen.front() + 1) + "/" + (chosen.back() + 1));
    EXPECT_EQ(page->Slot(17).ValueTexts, chosen.data()) << "the values shown later read the same table";
  }
  store->m_bOffline = 1;
  store->m_abyEngineStatus[engine][EST_SAMPLING_RATE] = 0;
}

TEST_F(EffectPageTest, AttenuatorsShowAndWriteTheirSignedBytes) {
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  const int att = EffectParamAddress(SC_EFFECT_ATT, 0);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_ATT_ID, 0);
  EXPECT_TRUE(ServeUntil([&] {
    return Scene(att) == 0xA0 && page->Attenuator(0).GetValue() == 0 && Text(page->Attenuator(0).NameLabel()) == "-96";
  }));
  Send(*page, WMU_VALUE_CHANGED, EFFECT_ATT_ID + 1, 96);
  EXPECT_TRUE(ServeUntil([&] {
    return Scene(att + 1) == 0 && page->Attenuator(1).GetValue() == 96 && Text(page->Attenuator(1).NameLabel()) == "0";
  }));
}

TEST_F(EffectPageTest, TheTempoKnobIsRefusedWhereADelayWouldLeaveItsRange) {
  SceneByte(TypeAt(0), kDelayLcr);
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  page->BindSlot(0, 0);
  page->Slot(0).WideValue = 1;
  SceneBytes(EffectParamWordAddress(0, 4), std::vector<uint8_t>(24, 0));   // the other delays at 0
  SceneWord(EffectTempoAddress(0), 100);
  store->ApplyEffectNote(0, 2, 14);   // two whole notes
  Serve(60);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_TEMPO_ID, 0);
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneWord(EffectTempoAddress(0)) == 100; }));
  Send(*page, WMU_VALUE_CHANGED, EFFECT_TEMPO_ID, 70);   // 90 BPM
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneWord(EffectTempoAddress(0)) == 70; }));
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 1) == 53333 % 16384 && ParamWord(0, 0) == 53333 / 16384; }))
      << "the simulation's tempo moves the delay to its note";
}

TEST_F(EffectPageTest, TheBrandedModelsCoupleTheirParameters) {
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  // The layouts bind the slots; here each slot s shows parameter s.
  const auto bind = [&] {
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) page->BindSlot(s, s);
  };
  SceneByte(TypeAt(0), 36);   // DYN-K5
  bind();
  SetParamWord(0, 18, 1);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + 3, 40);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 3) == 40 && ParamWord(0, 15) == 40; }));

  SceneByte(TypeAt(0), 38);   // TONE-M3
  bind();
  SetParamWord(0, 17, 3);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + 18, 50);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 18) == 72; }));
  SetParamWord(0, 17, 0);
  SetParamWord(0, 18, 10);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + 17, 2);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 17) == 2 && ParamWord(0, 18) == 72; }));

  // EQ FLAT with words 0 and 17 both 2 or more: the six gains only.
  SetParamWord(0, 0, 2);
  SetParamWord(0, 20, 0x7F);
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_EQ_FLAT_ID, 1);
  EXPECT_TRUE(ServeUntil([&] {
    for (int w : {2, 5, 8, 13, 16, 19})
      if (ParamWord(0, w) != 180) return false;
    return ParamWord(0, 20) == 0x7F;
  }));

  SceneByte(TypeAt(0), 39);   // TAPE-W2
  bind();
  SetParamWord(0, 8, 1);
  EffectTapeSum(0) = 1200;
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + 1, 30);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 5) == 1140; }));
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + 1, 1300);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 5) == 0; }));
}

// TONE-M3's buttons each change their bit of word 20: clicks that come before the echo of the
// last one keep its bit.
TEST_F(EffectPageTest, QuickToneButtonClicksKeepEachOthersBits) {
  SceneByte(TypeAt(0), 38);
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  SetParamWord(0, 20, 0);
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_DRIVE_ID, 1);
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_EQ_ON_ID, 1);       // LO, bit 1
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_EQ_ON_ID + 5, 1);   // HI, bit 6
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 20) == 0x43; })) << ParamWord(0, 20);
}

TEST_F(EffectPageTest, CueAndBypassFollowTheirEchoes) {
  CFEffectEdit* page = OpenRack(2);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Cue().IsEnabled()) << "offline the simulation listens";
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_BYPASS_ID, 1);
  EXPECT_TRUE(ServeUntil([&] { return page->Bypass().GetState() == 1; }));
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_CUE_ID, 1);
  EXPECT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(ES_EFFECT_CUE, 2, -1) == 1; }));
  EXPECT_TRUE(ServeUntil([&] { return page->Cue().GetState() == 1; }));
  EXPECT_EQ(store->GetEngineSetupByte(ES_EFFECT_CUE + ES_CUE_BANK_STRIDE, -1), 0);
  // The second console's bank, and both banks with the cue link.
  store->SetConsoleSetupByte(CS_CONSOLE_NUMBER, 1, 0);
  store->SetCommonSetupBit(CM_CUE_LINK, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupBit(CM_CUE_LINK, 0) == 1; }));
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_CUE_ID, 0);
  EXPECT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(ES_EFFECT_CUE, 2, -1) == 0; })) << "linked";
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_CUE_ID, 1);
  EXPECT_TRUE(ServeUntil([&] {
    return store->GetEngineSetupBit(ES_EFFECT_CUE + ES_CUE_BANK_STRIDE, 2, -1) == 1 &&
           store->GetEngineSetupBit(ES_EFFECT_CUE, 2, -1) == 1;
  }));
  store->SetConsoleSetupByte(CS_CONSOLE_NUMBER, 0, 0);
}

TEST_F(EffectPageTest, TheSelButtonsOpenTheSelectionAndTheLibraryButtonTheRacksLibrary) {
  CFEffectEdit* page = OpenRack(3);
  ASSERT_NE(page, nullptr);
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_INPUT_SEL_ID, 1);
  EXPECT_GT(view.PopupDepth(), 0) << "the effect input selection";
  view.CloseAllPopups();
  Serve(30);
  Send(*page, WMU_CONTROL_CLICKED, EFFECT_LIBRARY_BUTTON_ID, 1);
  auto* library = dynamic_cast<CPEffectLibrary*>(page->Library());
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->Rack(), 3);
}

// The page takes its refresh before it is shown: the selectors must still show the stored
// word, or the next turn of the knob writes a step from option 0.
TEST_F(EffectPageTest, TypeSelectorsShowTheStoredWordWhenThePageComesBack) {
  SceneByte(TypeAt(0), 0);   // REVERB: selector 1 is word 0
  SetParamWord(0, 0, 3);
  Open(FUNCTION_EFFECT, 8);   // EFFECT ASSIGN
  Open(FUNCTION_EFFECT, 0);
  CFEffectEdit* page = CurrentPage<CFEffectEdit>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SelectorKnob(0).GetValue(), 3);
  EXPECT_EQ(Text(page->SelectorValue(0)), page->SelectorOption(0, 3));
  Focus(EFFECT_SELECTOR_ID);
  page->SendMessage(WMU_JOG, 1, 0);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 0) == 4; })) << ParamWord(0, 0);
}

TEST_F(EffectPageTest, TheDashNoteOfADelaySetsItsTimeToZero) {
  SceneByte(TypeAt(0), kDelayLcr);
  SceneWord(EffectTempoAddress(0), 100);   // 120 BPM
  SceneBytes(EffectParamWordAddress(0, 0), {0, 0, 0x13, 0x88});   // 5000, a quarter
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ServeUntil([&] { return ParamWord(0, 2) == 9; })) << "the quarter's NOTE word";
  const int noteSlot = page->ParamSlot(2);
  ASSERT_GE(noteSlot, 0);
  Send(*page, WMU_VALUE_CHANGED, EFFECT_SLOT_KNOB_ID + static_cast<ui::UINT>(noteSlot), 0);
  EXPECT_TRUE(ServeUntil([&] { return ParamWord(0, 2) == 0 && ParamWord(0, 1) == 0 && ParamWord(0, 0) == 0; }))
      << ParamWord(0, 0) << " " << ParamWord(0, 1);
}

TEST_F(EffectPageTest, ArrowKeysSkipHiddenControls) {
  SceneByte(TypeAt(0), 77);   // no layout: centre panels and slots hidden
  CFEffectEdit* page = OpenRack(0);
  ASSERT_NE(page, nullptr);
  Focus(EFFECT_INPUT_SEL_ID + 1);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_LIBRARY_BUTTON_ID);
  Key(1);
  EXPECT_EQ(Focused(), EFFECT_BYPASS_ID);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_CUE_ID);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_CUE_ID) << "the centre panels are hidden";
  Key(1);
  EXPECT_EQ(Focused(), EFFECT_ATT_ID);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_ATT_ID + 1);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_ATT_ID + 1) << "no slot shown";

  SceneByte(TypeAt(0), 0);   // REVERB: the selector and slot 0 take the focus
  Focus(EFFECT_CUE_ID);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_SELECTOR_ID);
  Focus(EFFECT_ATT_ID + 1);
  Key(2);
  EXPECT_EQ(Focused(), EFFECT_SLOT_KNOB_ID);
}

}  // namespace
