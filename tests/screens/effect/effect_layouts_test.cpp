// The effect types' faces on the real rack page offscreen, with the program's composition
// offline: frames, captions, slot bindings and kinds, selectors and panels, and what a change
// of type leaves behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/effect/effect/effect_param_kinds.h"
#include "screens/effect/effect/effect_param_slot.h"
#include "screens/effect/effect/effect_type_layouts.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Drives the effect page offscreen through the effect types and checks what each one shows.
// SetType puts the type byte in the store and notifies the page, which lays itself out again. Face
// then flattens the visible state into one string, so whole faces can be compared, searched or cut
// as text. The tests lean on this to show that twin types match, that nothing survives a change of
// type, and that bad input alters nothing. The later tests go below the text, to pixels, label
// rectangles and glyph positions.
class EffectLayoutTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    // These two resets take no object: the state they clear is shared by the whole process, so a
    // test would otherwise start with what the last one left. They run before the page is opened.
    ResetEffectTapeSums();
    ResetDynaClockChoices();
    ProcessingPageTest::SetUp();
    Open(FUNCTION_EFFECT, 0);
    page = CurrentPage<CFEffectEdit>();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the pointer
    // without checking it.
    ASSERT_NE(page, nullptr);
  }
  // The rack's type byte as the store's notice brings it, without a round trip.
  void SetType(int type) {
    const int at = EffectParamAddress(SC_EFFECT_TYPE, 0);
    store->m_abyScene[static_cast<size_t>(at)] = static_cast<uint8_t>(type);
    // The notice carries the address and a length of one byte, not the type itself, so the byte
    // must be in the store before this is sent.
    page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(at), 1);
  }
  // The value text a kind gives raw value `raw` on (type, slot, param).
  std::string ValueText(int type, EffectKind kind, int slot, int param, int raw) {
    SetType(type);
    // The type goes first, because its layout binds the slots and would overwrite this binding.
    // The type also takes part in the text: Wave with raw 9 reads "Square" on type 10 but "Tri "
    // on type 6.
    page->SetupEffectParam(slot, param, kind);
    page->ShowParamValue(slot, raw);
    return page->SlotKnob(slot).NameLabel().GetText();
  }
  static bool Shown(ui::Window& w) { return w.IsWindowVisible(); }
  // Everything visible of the type face, as text; a value text is left out (the refresh sets it).
  std::string Face() {
    std::ostringstream o;
    o << "frames " << page->FrameCount() << "\n";
    for (int i = 0; i < page->FrameCount(); ++i) {
      const ui::Rect& r = page->Frame(i);
      o << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
    }
    // Runs over all caption windows, not just FrameCount of them, so that a caption left visible
    // by a type with more frames turns up in the text.
    for (int i = 0; i < EFFECT_FRAME_COUNT; ++i)
      if (Shown(page->FrameCaption(i))) o << "caption " << page->FrameCaption(i).GetText() << " " << page->FrameCaption(i).GetColour() << "\n";
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) {
      CCKnob& k = page->SlotKnob(s);
      // A slot is skipped only when both knob and name are hidden. A name left without its knob,
      // or the reverse, still makes the faces differ.
      if (!Shown(k) && !Shown(page->SlotName(s))) continue;
      // PairedTypesShareTheirFaces searches for and cuts pieces of this line, such as 'REV TIME'
      // 'sec' 69, so the order, quotes and blanks here must change together with that test.
      o << "slot " << s << " p" << page->Slot(s).SlotParam << " '" << page->SlotName(s).GetText() << "' '"
        << page->SlotUnit(s).GetText() << "' " << k.GetMax() << " " << k.Caption(0).GetText() << "/" << k.Caption(1).GetText()
        << " pair " << k.NameLabel().GetColour() << "\n";
    }
    // The reverse map, from parameter to slot, with -1 for a parameter without a knob. It is
    // written whether or not the slot is visible, so a stale entry shows too.
    for (int p = 0; p < EFFECT_SLOT_COUNT; ++p) o << page->ParamSlot(p) << " ";
    for (int i = 0; i < 2; ++i)
      if (Shown(page->SelectorPanel(i))) {
        // The number is the knob's maximum, which is the last option's index: six options give 5.
        // A null option is written as "-", since a null pointer must not reach the stream.
        o << "\nselector " << page->SelectorCaption(i).GetText() << " " << page->SelectorKnob(i).GetMax();
        for (int n = 0; n < EFFECT_SELECTOR_OPTION_SLOTS; ++n) o << " " << (page->SelectorOption(i, n) ? page->SelectorOption(i, n) : "-");
      }
    // The visibility flags print as 1 or 0 and the visible band buttons follow the solo flag,
    // giving pieces such as "solo 1 LOW MID HIGH" that the band test looks for.
    o << "\npanels tempo " << Shown(page->TempoPanel()) << " triple " << Shown(page->GrTriplePanel()) << " pair "
      << Shown(page->GrPairPanel()) << " tone " << Shown(page->ToneTypePanel()) << " solo " << Shown(page->SoloPanel());
    for (int b = 0; b < EFFECT_BAND_BUTTONS; ++b)
      if (Shown(page->Band(b))) o << " " << page->Band(b).GetText();
    o << " balance " << Shown(page->BalanceHeading());
    return o.str();
  }
  // The page stays on this type afterwards, which callers use to read single controls of the same
  // face.
  std::string FaceOf(int type) {
    SetType(type);
    return Face();
  }
  CFEffectEdit* page = nullptr;
};

// Many kinds are an offset and a scale: Level99 subtracts 99, so raw 0 reads -99, and RecBias has
// its zero at raw 20. Raw values past the end hold at the last text: Delay5460 counts tenths up to
// 54600, so 60000 still reads 5460.0.
TEST_F(EffectLayoutTest, KindsTurnRawValuesIntoTheirTexts) {
  struct Case {
    int type;
    EffectKind kind;
    int slot, param, raw;
    // Compared character by character, so the padding blanks in texts such as "  0.0" and "99  "
    // are part of what is expected.
    const char* text;
  };
  // Rows: type, kind, slot, parameter, raw value, the value text.
  const Case cases[] = {
      {1, EffectKind::Level99, 13, 8, 0, "-99"},        {1, EffectKind::Level99, 13, 8, 99, "0"},
      {1, EffectKind::Level99, 13, 8, 198, "99"},       {4, EffectKind::Delay5460, 0, 0, 54600, "5460.0"},
      {4, EffectKind::Delay5460, 0, 0, 12345, "1234.5"}, {4, EffectKind::Delay5460, 0, 0, 60000, "5460.0"},
      {31, EffectKind::IniDly, 1, 2, 1250, "125.0"},    {31, EffectKind::LoRatio14, 3, 4, 0, "0.1"},
      {31, EffectKind::LoRatio14, 3, 4, 13, "1.4"},     {9, EffectKind::Stage, 4, 6, 0, "2"},
      {9, EffectKind::Stage, 4, 6, 7, "16"},            {39, EffectKind::TapeSetting, 16, 9, 0, "15"},
      {39, EffectKind::TapeSetting, 16, 9, 1, "30"},    {39, EffectKind::RecBias, 13, 3, 0, "-1.00"},
      {39, EffectKind::RecBias, 13, 3, 20, "0.00"},     {39, EffectKind::RecBias, 13, 3, 40, "1.00"},
      {36, EffectKind::ThreDyn, 0, 0, 0, "-60.0"},      {36, EffectKind::ThreDyn, 0, 0, 300, "0.0"},
      {29, EffectKind::BandLevel, 0, 0, 960, "  0.0"},  {29, EffectKind::BandLevel, 0, 0, 961, " +0.1"},
      {29, EffectKind::Unnamed10, 12, 3, 10, "  0"},    {6, EffectKind::Note2to14, 1, 1, 0, "\x84\x85"},
      {6, EffectKind::Note2to14, 1, 1, 12, "\x9C\x9D"}, {10, EffectKind::Wave, 4, 4, 2, "Square"},
      {10, EffectKind::Wave, 4, 4, 9, "Square"},        {6, EffectKind::Wave, 5, 5, 9, "Tri "},
      {0, EffectKind::Hpf, 10, 16, 0, " Thru"},         {35, EffectKind::InOutDyn, 0, 0, 1, "-138.0"},
      {37, EffectKind::InOutDyn, 0, 0, 300, "40.0"},    {0, EffectKind::RevTime, 0, 1, 83, "99  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueText(c.type, c.kind, c.slot, c.param, c.raw), c.text) << "type " << c.type << " slot " << c.slot << " raw " << c.raw;
}

TEST_F(EffectLayoutTest, RangesCaptionsAndNamesFollowTheType) {
  for (int type : {21, 22, 23, 24}) {
    SetType(type);
    // The first pair fixes the element type of the list, and the plain braces after it convert to
    // that type.
    for (auto [slot, name] : {std::pair{0, "DELAY L"}, {2, "DELAY R"}, {4, "FB.DELAY"}}) {
      EXPECT_EQ(page->SlotKnob(slot).GetMax(), 40000) << type;
      EXPECT_EQ(std::string(page->SlotName(slot).GetText()), name) << type;
    }
    // A parameter word carries 14 bits, up to 16383, so a delay needs two. The maximum of 40000 is
    // 2 in the high word and 7232 in the low one, as 2 * 16384 + 7232 = 40000.
    EXPECT_EQ(page->Slot(0).WideValue, 1);
  }
  SetType(4);
  EXPECT_EQ(page->SlotKnob(0).GetMax(), 54600);
  // The maximum is the last waveform's index, so 2 means three waveforms and 1 means two. The
  // knob's slot differs from type to type as well.
  for (auto [type, slot, max] : {std::tuple{10, 4, 2}, {11, 3, 2}, {20, 16, 2}, {6, 5, 1}, {16, 17, 1}}) {
    SetType(type);
    EXPECT_EQ(page->SlotKnob(slot).GetMax(), max) << "WAVE on type " << type;
  }
}

TEST_F(EffectLayoutTest, DynamicsModelsNumberTheirChannels) {
  SetType(36);
  // The second channel repeats the first one's order twelve slots further on: ATTACK 1 is slot 2
  // and ATTACK 2 is slot 14. Slot 18 links the two. The slot numbers are kept as text so that one
  // array holds both columns.
  const char* k5[][2] = {{"0", "THRE. 1"}, {"1", "KNEE 1"}, {"2", "ATTACK 1"}, {"3", "RELEASE1"}, {"4", "RATIO 1"},
                         {"5", "OUTPUT 1"}, {"12", "THRE. 2"}, {"13", "KNEE 2"}, {"14", "ATTACK 2"}, {"15", "RELEASE2"},
                         {"16", "RATIO 2"}, {"17", "OUTPUT 2"}, {"18", "ST LINK"}};
  for (auto& r : k5) EXPECT_EQ(std::string(page->SlotName(std::atoi(r[0])).GetText()), r[1]);
  SetType(37);
  const char* plain[] = {"THRE.", "KNEE", "ATTACK", "RELEASE", "RATIO", "OUTPUT"};
  for (int s = 0; s < 6; ++s) EXPECT_EQ(std::string(page->SlotName(s).GetText()), plain[s]);
  // Slot 12 was in use on type 36 just before, so this also shows that the change of type hid it.
  EXPECT_FALSE(Shown(page->SlotKnob(12)));
}

TEST_F(EffectLayoutTest, SelectorsShowTheirListsAndWords) {
  SetType(25);
  EXPECT_EQ(std::string(page->SlotName(13).GetText()), "EQ F");
  EXPECT_EQ(std::string(page->SlotName(14).GetText()), "EQ G");
  EXPECT_EQ(std::string(page->SlotName(15).GetText()), "EQ Q");
  ASSERT_TRUE(Shown(page->SelectorPanel(0)) && Shown(page->SelectorPanel(1)));
  EXPECT_EQ(std::string(page->SelectorCaption(0).GetText()), "DISTORTION TYPE");
  EXPECT_EQ(std::string(page->SelectorCaption(1).GetText()), "AMP TYPE");
  // The selectors are crossed against the words on this type: selector 0 shows word 1 and selector
  // 1 shows word 0.
  SceneWord(EffectParamWordAddress(0, 1), 2);
  SceneWord(EffectParamWordAddress(0, 0), 8);
  EXPECT_EQ(std::string(page->SelectorValue(0).GetText()), "OVD1  ") << "word 1";
  EXPECT_EQ(std::string(page->SelectorValue(1).GetText()), "MINI  ") << "word 0";
  // Five options have indexes 0 to 4. A word past them gives an empty text, unlike the knob kinds,
  // which hold at their last text.
  SceneWord(EffectParamWordAddress(0, 1), 7);
  EXPECT_EQ(std::string(page->SelectorValue(0).GetText()), "") << "past the five options";
  SceneWord(EffectParamWordAddress(0, 0), 300);
  EXPECT_EQ(std::string(page->SelectorValue(1).GetText()), "") << "past the list";
  // The knob was at 8 from the last valid word, and the 300 that is past the list must not move
  // it.
  EXPECT_EQ(page->SelectorKnob(1).GetValue(), 8);

  SetType(26);
  EXPECT_FALSE(Shown(page->SelectorPanel(1)));
  // The same word with the same value 2 read "OVD1  " on type 25: the option list belongs to the
  // type, not to the word.
  SceneWord(EffectParamWordAddress(0, 1), 2);
  EXPECT_EQ(std::string(page->SelectorValue(0).GetText()), "BPF");
  SetType(23);
  // On this type the selector is bound to word 12, so neither the selector's number nor an earlier
  // type's word tells which word it shows.
  SceneWord(EffectParamWordAddress(0, 12), 4);
  EXPECT_EQ(std::string(page->SelectorValue(0).GetText()), "Spring       ");
  EXPECT_EQ(std::string(page->SelectorCaption(0).GetText()), "REVERB TYPE");
  SetType(5);
  EXPECT_FALSE(Shown(page->SelectorPanel(0)));
}

TEST_F(EffectLayoutTest, PairedTypesShareTheirFaces) {
  // Rows: type, its twin, the slot-18 name of the twin.
  const std::tuple<int, int, const char*> twins[] = {
      {14, 15, "CHO-REV"}, {16, 17, "FLG-REV"}, {18, 19, "SYM-REV"}, {21, 22, "ER.-DELAY"}, {23, 24, "REV-DELAY"}};
  for (auto [a, b, name] : twins) {
    std::string face = FaceOf(a);
    // Must come after FaceOf(a), while the page still shows type a. The quotes make the search
    // match a whole name field, not a piece of a longer text.
    const std::string mine = std::string("'") + page->SlotName(18).GetText() + "'";
    face.replace(face.find(mine), mine.size(), std::string("'") + name + "'");
    // With the one name exchanged, all the rest of the twin's face has to match exactly.
    EXPECT_EQ(FaceOf(b), face) << a << " and " << b;
  }
  // The HALO-Z models share their face but for the reverb time's captions: each model has its time table.
  const auto haloZ = [&](int type) {
    std::string face = FaceOf(type);
    const std::string revTime = "'REV TIME' 'sec' 69 ";
    const size_t at = face.find(revTime) + revTime.size();
    // Cuts the two end captions out and keeps what surrounds them: "69 0.10/10.3 pair" becomes "69
    // pair". The maximum of 69 is still compared between the models.
    return face.erase(at, face.find(" pair", at) - at);
  };
  EXPECT_EQ(haloZ(31), haloZ(32));
  EXPECT_EQ(haloZ(31), haloZ(33));
  // Types 1-3: the same knobs, the six- or two-option ER. TYPE.
  const std::string er6 = FaceOf(1);
  EXPECT_NE(er6.find("selector ER. TYPE 5 Small Hall"), std::string::npos);
  const std::string er2 = FaceOf(2);
  // The "-" after Type-B is the first empty option, so this also proves that none of the six
  // options of type 1 is left behind.
  EXPECT_NE(er2.find("selector ER. TYPE 1 Type-A Type-B -"), std::string::npos);
  EXPECT_EQ(er2, FaceOf(3));
  // Compares what comes before the selector: frames, captions, slots and the parameter map. The
  // panels after it are not covered here.
  EXPECT_EQ(er6.substr(0, er6.find("\nselector")), er2.substr(0, er2.find("\nselector")));
}

TEST_F(EffectLayoutTest, UnlistedParametersHaveNoKnob) {
  SetType(0);
  // The answer for no knob has to be -1, because 0 is a real slot, the one parameter 1 has here.
  for (int p : {0, 18, 19, 20}) EXPECT_EQ(page->ParamSlot(p), -1) << p;
  EXPECT_EQ(page->ParamSlot(1), 0);
  SetType(25);
  for (int p : {0, 1, 12, 13, 14, 15, 16, 17, 18, 19, 20}) EXPECT_EQ(page->ParamSlot(p), -1) << p;
  for (int s : {6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20}) EXPECT_FALSE(Shown(page->SlotKnob(s))) << s;
}

TEST_F(EffectLayoutTest, MultiBandAndFreezeShareTheBandButtons) {
  const int flags = EffectParamAddress(SC_EFFECT_FLAGS, 0);
  // Taken before the change of type, so that the wait below accepts only a notice this change
  // caused and not an older one for the same address.
  const size_t from = view.areaNotices.size();
  SetType(30);   // clears the band switches: a write whose echo would undo the flags set below
  ASSERT_TRUE(ServeUntil([&] { return view.NoticedSince(from, flags); }));
  // The bands are bits 4 to 6, so 0x20 is bit 5, band 1. It is stored without a notice: the page
  // can only learn of it by reading the flags when it lays out type 29.
  store->m_abyScene[static_cast<size_t>(flags)] = 0x20;   // MID solo
  SetType(29);
  EXPECT_EQ(page->Band(0).GetState(), 0);
  EXPECT_EQ(page->Band(1).GetState(), 1) << "the switches are read with the layout";
  EXPECT_TRUE(Shown(page->SlotKnob(12)));
  // Slot 12 has a visible knob with an empty name, so an empty name does not mean an unused slot.
  EXPECT_EQ(std::string(page->SlotName(12).GetText()), "");
  EXPECT_FALSE(Shown(page->SlotKnob(13)));
  EXPECT_FALSE(Shown(page->SlotKnob(14)));
  ASSERT_TRUE(Shown(page->GrTriplePanel()));
  const char* bands[] = {"LOW", "MID", "HIGH"};
  // (Offline the meters refuse every source, so their entries are not looked at here.)
  for (int b = 0; b < 3; ++b) EXPECT_EQ(std::string(page->GrTripleLabel(b).GetText()), bands[b]);
  const std::string face29 = Face();
  EXPECT_NE(face29.find("solo 1 LOW MID HIGH"), std::string::npos) << face29;
  // The red knobs inside white frames keep the white value text.
  EXPECT_EQ(page->SlotKnob(9).NameLabel().GetColour(), FontColourPairTable[PAIR_FONT1_WHITE].colour);
  EXPECT_EQ(page->SlotKnob(0).NameLabel().GetColour(), FontColourPairTable[PAIR_FONT1_YELLOW].colour);

  // "balance" straight after PLAY shows that the third band button is hidden on this type.
  EXPECT_NE(FaceOf(30).find("solo 1 REC PLAY balance"), std::string::npos);
  EXPECT_EQ(FaceOf(29), face29);

  // One bit per engine, set here for the selected one. No notice is sent, so the panels change
  // only when the next SetType lays the page out. That holds even for 29, the type already shown:
  // an unchanged type byte still rebuilds the face.
  store->m_abyConsoleSetup[0][CS_PREVIEW] = static_cast<uint8_t>(1u << store->GetSelectedEngine());
  for (int type : {29, 34, 35, 36, 37}) {
    SetType(type);
    EXPECT_FALSE(Shown(page->GrTriplePanel()) || Shown(page->GrPairPanel())) << type;
  }
  EXPECT_EQ(FaceOf(29).find("solo 1 LOW MID HIGH") != std::string::npos, true) << "everything else unchanged";
}

TEST_F(EffectLayoutTest, FramesSitOnTheGridAndWetClosesEveryLayout) {
  SetType(0);
  // Fatal, since the frames are read by index below.
  ASSERT_EQ(page->FrameCount(), 5);
  const char* captions[] = {"REVERB MAIN", "ER.", "FILTER", "MODULATION", "GATE"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(page->FrameCaption(i).GetText()), captions[i]);
  // "FILTER" over slots 10-11: columns 0-1 of row 1.
  const ui::Rect& filter = page->Frame(2);
  EXPECT_EQ(filter.left, 5);
  EXPECT_EQ(filter.top, 319);
  // The two columns span 130 pixels and the frame stops 5 short of their end, so it runs from x 5
  // to 130. The caption checked below sits 4 right of and 3 below the frame's corner.
  EXPECT_EQ(filter.right, 5 + 130 - 5);
  EXPECT_EQ(filter.bottom, 319 + 112);
  const ui::Rect caption = page->FrameCaption(2).GetWindowRect();
  EXPECT_EQ(caption.left, 9);
  EXPECT_EQ(caption.top, 322);
  EXPECT_EQ(page->FrameCaption(0).GetColour(), FontColourPairTable[PAIR_FONT1_YELLOW].colour);

  SetType(39);   // frames over both rows
  EXPECT_EQ(page->Frame(0).top, 203);
  // The rows start at 203 and 319 and a frame on one row is 112 high, so a frame over both runs
  // from 203 to 431.
  EXPECT_EQ(page->Frame(0).bottom, 319 + 112);
  EXPECT_FALSE(Shown(page->FrameCaption(0))) << "the branded models' frames carry no caption";

  for (int type = 0; type < 40; ++type) {
    SetType(type);
    // The last slot shows parameter 21 whatever the type, so a new layout has to end with it and
    // with the balance heading over it.
    EXPECT_EQ(page->Slot(21).SlotParam, 21);
    EXPECT_EQ(std::string(page->SlotName(21).GetText()), "WET");
    EXPECT_EQ(page->SlotKnob(21).NameLabel().GetColour(), FontColourPairTable[PAIR_FONT1_WHITE].colour);
    ASSERT_TRUE(Shown(page->BalanceHeading()));
    EXPECT_EQ(page->BalanceHeading().GetWindowRect().left, 721);
    EXPECT_EQ(page->BalanceHeading().GetWindowRect().top, 322);
  }
}

TEST_F(EffectLayoutTest, BadInputSetsUpNothingAndATypePastTheTableRunsNoLayout) {
  SetType(0);
  const std::string before = Face();
  // Slots and parameters run from 0 to 21, so 22 is one past the end. The calls try a bad slot, a
  // bad parameter and both negative, and a write to any neighbouring slot would show in the face.
  page->SetupEffectParam(22, 3, EffectKind::Wet);
  page->SetupEffectParam(3, 22, EffectKind::Wet);
  page->SetupEffectParam(-1, -1, EffectKind::Wet);
  EXPECT_EQ(Face(), before);
  // Bit 7 is no part of the type, which leaves 45, past the last type 39. No layout runs, yet the
  // face of type 0 still has to be cleared away.
  SetType(0x80 | 45);
  EXPECT_EQ(page->FrameCount(), 0);
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) EXPECT_FALSE(Shown(page->SlotKnob(s))) << s;
  EXPECT_FALSE(Shown(page->BalanceHeading()));
}

// After any change of type nothing of the previous face stays.
TEST_F(EffectLayoutTest, EveryTypeChangeLeavesOnlyTheNewFace) {
  std::string fresh[40];
  // Each of these faces is taken right after the type before it. Something left over here would
  // therefore differ from the same face reached from other types below.
  for (int t = 0; t < 40; ++t) fresh[t] = FaceOf(t);
  // All 1600 ordered pairs, a type followed by itself included, because what is left behind
  // depends on the type before.
  for (int a = 0; a < 40; ++a)
    for (int b = 0; b < 40; ++b) {
      SetType(a);
      SetType(b);
      // Fatal, so that one leftover does not report itself for hundreds of pairs.
      ASSERT_EQ(Face(), fresh[b]) << a << " to " << b;
    }
}

// The controls over the frames show the page through them: after a change of type they show
// the new frames' fill, not the stripes that lay there under the last type.
TEST_F(EffectLayoutTest, ATypeChangeShowsTheNewFramesBehindItsControls) {
  constexpr ui::COLORREF kStripes[] = {0x6F6F6F, 0x8F8F8F};
  for (int type : {5, 29, 38, 39}) {
    // Every round starts from type 0, and its events are served so that it is really painted.
    // Without that the old stripes would never be on the screen and the test could not fail.
    SetType(0);
    ui::Application::ProcessEvents();
    SetType(type);
    ui::Application::ProcessEvents();
    const ui::Bitmap shot = page->Grab();
    int striped = 0;
    for (int i = 0; i < page->FrameCount(); ++i) {
      const ui::Rect& r = page->Frame(i);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          for (ui::COLORREF stripe : kStripes) striped += shot.GetPixel(x, y) == stripe;
    }
    EXPECT_EQ(striped, 0) << "type " << type;
  }
}

// A widened name keeps a gap to the names beside it, so that two names never read as one.
TEST_F(EffectLayoutTest, SlotNamesKeepAGapToTheirNeighbours) {
  constexpr int kMinNameGap = 2;
  for (int type = 0; type < 40; ++type) {
    SetType(type);
    std::vector<ui::Rect> names;
    // An empty name has nothing to run into its neighbour, so its label may lie as close as it
    // likes.
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s)
      if (Shown(page->SlotName(s)) && page->SlotName(s).GetText()[0]) names.push_back(page->SlotName(s).GetWindowRect());
    for (const ui::Rect& a : names)
      for (const ui::Rect& b : names) {
        // Keeps only names on the same row with b further right, which takes each pair once and
        // drops a name paired with itself.
        if (a.top != b.top || a.left >= b.left) continue;
        EXPECT_GE(b.left - a.right, kMinNameGap) << "type " << type << " names at x " << a.left << "-" << a.right << " and " << b.left;
      }
  }
}

// What a drawn face must show: every shown knob's end captions, those of its kind, and every
// text within its label.
TEST_F(EffectLayoutTest, RackPagesRenderForEachKindOfFace) {
  // A one-line text is drawn whole when its first and last glyph that are not blanks lie inside.
  const auto fits = [](CCLabel& label) {
    const std::string text = label.GetText();
    const size_t first = text.find_first_not_of(' ');
    // A blank or empty text always fits. Leaving here also keeps the division by the text's length
    // below from dividing by zero.
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    const ui::Rect client = label.GetClientRect();
    const int advance = label.TextWidth() / static_cast<int>(text.size());   // the fonts here are fixed-pitch
    int x = 0, y = 0;
    label.GetTextOrigin(true, client, 1, static_cast<int>(text.size()), x, y);
    // Only the part between the outer blanks has to fit. "Spring       " has 13 characters but its
    // last glyph is the sixth, so at 7 pixels each it needs 42 pixels and not 91.
    const bool whole = x + advance * static_cast<int>(first) >= 0 && x + advance * static_cast<int>(last + 1) <= client.Width();
    return whole ? std::string() : " cut: '" + text + "'";
  };
  // The captions a slot's kind gives it on this type: the kind's row, or the HALO-Z rule's.
  const auto kindCaptions = [&](int type, const EffectSlotDef& d) {
    const EffectKindFace face = ResolveEffectKind(d.kind, type, d.slot, d.param);
    if (face.haloZRevTime) {
      char low[EFFECT_SLOT_TEXT_SIZE] = {}, high[EFFECT_SLOT_TEXT_SIZE] = {};
      // Word 7 is the room size, which sets the time range of these models. It is read anew on
      // each call, so a retry sees a value that has since arrived.
      const int room = store->GetSceneWord(EffectParamWordAddress(0, 7));
      HaloZRevTimeText(type, room, 0, low, sizeof low);
      HaloZRevTimeText(type, room, HALOZ_REV_TIME_MAX, high, sizeof high);
      // The high caption keeps four characters at most.
      return std::string(low) + "/" + std::string(high).substr(0, 4);
    }
    const EffectKindRow& row = EffectKindRowOf(face.row);
    const char* low = "";
    const char* high = "";
    EffectKindCaptions(row, EffectKindTable(row.table, &CFEffectEdit::GetHoldTexts), low, high);
    return std::string(low) + "/" + high;
  };
  SceneWord(EffectParamWordAddress(0, 0), 8);   // REVERB TYPE "Reverb Flange", the longest option
  for (int type : {0, 4, 13, 25, 29, 31, 34, 38, 39}) {
    SCOPED_TRACE(type);
    SetType(type);
    page->SendMessage(WMU_PAGE_REFRESH, 0, 0);   // the values, as the activation reads them
    ui::Application::ProcessEvents();
    SaveImage(view, ("effect_type_" + std::to_string(type) + ".png").c_str());
    // Walks the layout's own table and not the visible knobs, so a slot the page failed to show is
    // caught.
    for (const EffectSlotDef& d : EffectLayoutOf(type)->slots) {
      CCKnob& knob = page->SlotKnob(d.slot);
      ASSERT_TRUE(Shown(knob)) << d.slot;
      EXPECT_TRUE(Shown(knob.Caption(0)) && Shown(knob.Caption(1))) << "slot " << d.slot;
      // A HALO-Z room size the type change set can still be on its way back from the simulation.
      const auto captions = [&] { return knob.Caption(0).GetText() + std::string("/") + knob.Caption(1).GetText(); };
      // Both sides are worked out again on each try, as the echo can change the stored room size
      // and the captions alike.
      EXPECT_TRUE(ServeUntil([&] { return captions() == kindCaptions(type, d); }))
          << "slot " << d.slot << ": " << captions() << " against " << kindCaptions(type, d);
      for (CCLabel* label : {&page->SlotName(d.slot), &knob.Caption(0), &knob.Caption(1), &knob.NameLabel(), &page->SlotUnit(d.slot)})
        EXPECT_EQ(fits(*label), "") << "slot " << d.slot;
    }
    for (int i = 0; i < page->FrameCount(); ++i)
      if (Shown(page->FrameCaption(i))) {
        EXPECT_EQ(fits(page->FrameCaption(i)), "") << "frame " << i;
      }
    if (Shown(page->GrTriplePanel())) {
      for (int i = 0; i < EFFECT_BAND_BUTTONS; ++i) EXPECT_EQ(fits(page->GrTripleLabel(i)), "") << "band " << i;
    }
    for (int i = 0; i < 2; ++i) {
      if (!Shown(page->SelectorPanel(i))) continue;
      EXPECT_EQ(fits(page->SelectorCaption(i)), "");
      for (int n = 0; n < EFFECT_SELECTOR_OPTION_SLOTS && page->SelectorOption(i, n); ++n) {
        // Puts each option straight into the label, so all are measured and not just the stored
        // one. The label is left with the last option's text until the page is refreshed.
        page->SelectorValue(i).SetText(page->SelectorOption(i, n));
        EXPECT_EQ(fits(page->SelectorValue(i)), "") << "option " << n;
      }
    }
  }
  // Drawn: the longest REVERB TYPE option leaves a column clear at both ends of its label.
  SetType(0);
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  ui::Application::ProcessEvents();
  CCLabel& value = page->SelectorValue(0);
  ASSERT_STREQ(value.GetText(), "Reverb Flange");
  ui::Bitmap shot = value.Grab();
  // Starts the range inside out. If nothing white is drawn, first stays at the width and last at
  // -1: the two edge checks then pass, and it is the width check at the end that fails.
  int first = shot.Width(), last = -1;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      if (shot.GetPixel(x, y) == ui::kWhite) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  EXPECT_GT(first, 0);
  EXPECT_LT(last, shot.Width() - 1);
  // Thirteen characters of 7 pixels make 91 columns. One character's width is allowed for blank
  // columns at the outer glyphs, so at least 84 must be spanned.
  EXPECT_GE(last - first + 1, 13 * 7 - 7) << "thirteen characters drawn";
}

}  // namespace
