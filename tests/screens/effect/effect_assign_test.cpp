// The EFFECT ASSIGN page through the program's composition offline: the rack grid, what a rack
// names of its patching, BYPASS / CUE / SEL, the picture click, the drag copy with its refusals
// and the key walk.
#include "screens/effect/effect/effect_assign.h"

#include <gtest/gtest.h>

#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/effect/effect/effect_type_names.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace {

constexpr int kAssignTab = 8;
constexpr int kEffectEventBase = 3072;
// Length of the data in one rack's copy event; the event number is the base plus the destination
// rack, so rack 6 uses 3072 + 6 = 3078.
constexpr int kEffectRecordBytes = 66;

// Tests first put rack types, flags and patch words into the store, then open the page and act on
// it by messages, drags or keys. Results are read from the page's controls, from the store once
// the echo is in, and from the requests and messages the view has recorded.
class EffectAssignTest : public GeqPageTest {
 protected:
  CFEffectAssign* OpenEffectAssign() {
    Open(FUNCTION_EFFECT, kAssignTab);
    return CurrentPage<CFEffectAssign>();
  }
  // Returns only when the store holds the new word, so a page opened or read next sees it. A
  // failed ASSERT here leaves this helper only; the calling test goes on.
  void PatchWordEchoed(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetPatchWord(address, value); }, [&] { return store->GetPatchWord(address) == value; }));
  }
  void RackType(int rack, int type) { SceneByte(EffectParamAddress(SC_EFFECT_TYPE, rack), type); }
  int Flags(int rack) const { return store->GetSceneByte(EffectParamAddress(SC_EFFECT_FLAGS, rack)) & 0xFF; }
  // Searches everything the view has recorded since the list was last cleared, not just the latest
  // message.
  bool Shown(int code) const {
    for (const auto& m : view.messages)
      if (m.first == code) return true;
    return false;
  }
  // Both font and colour must match. The pair indexes the table unchecked, so pass only a valid
  // pair number.
  static bool InPair(const CCLabel& label, int pair) {
    const FontColourPair& p = FontColourPairTable[static_cast<size_t>(pair)];
    return label.GetFont() == p.font && label.GetColour() == p.colour;
  }
  // Null means that the drop opened no copy popup, which is how the tests recognise a refusal.
  CPDataCopy* DropRack(CFEffectAssign& page, int from, int onto) {
    DragOnto(page.Picture(from), page.Picture(onto));
    return dynamic_cast<CPDataCopy*>(page.Popup());
  }
};

TEST_F(EffectAssignTest, RacksFormTwoRowsOfFourNamedByTypeAndTitle) {
  RackType(2, 5);
  RackType(3, 0x7F);   // past the type table
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  // These racks cover both rows and the first and last columns. Rack 5, for example, is column 1
  // of row 1: left 4 + 194 = 198, top 15 + 211 = 226.
  for (int r : {0, 3, 5, 7}) {
    const ui::Rect panel = page->Panel(r).GetWindowRect();   // in the page
    EXPECT_EQ(panel.left, 4 + 194 * (r % 4)) << r;
    EXPECT_EQ(panel.top, 15 + 211 * (r / 4)) << r;
    EXPECT_EQ(Text(page->Panel(r).TitleLabel()), "EFFECT " + std::to_string(r + 1));
  }
  EXPECT_EQ(Text(page->TypeName(2)), EffectTypeName(5));
  EXPECT_EQ(page->Picture(2).Type(), 5);
  EXPECT_EQ(Text(page->TypeName(3)), "");
  EXPECT_EQ(page->Picture(3).Type(), 0);
  EXPECT_EQ(Text(page->Title(0)).size(), 16u) << "padded with blanks";
  SaveImage(*page, "effect_assign.png");
}

TEST_F(EffectAssignTest, PatchNamesFollowTheSourcesAndTheFirstMatchingReturn) {
  // Rack inputs lie four bytes apart, L before R: 1148 + 4 * 5 = 1168 here, and 1148 + 2 = 1150
  // for rack 0's R below. The stored channel counts from zero, so 2 reads as CH3.
  PatchWordEchoed(1168, 2);   // rack 5 input L from input channel 3
  PatchWordEchoed(1150, 150);   // rack 0 input R: a value no range names
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->PatchName(5, 0, 0)), "CH3 INS");
  EXPECT_TRUE(InPair(page->PatchName(5, 0, 0), EFFECT_ASSIGN_INPUT_PAIR));
  EXPECT_EQ(Text(page->PatchName(0, 0, 1)), "");
  EXPECT_EQ(Text(page->PatchName(1, 1, 0)), "NO ASSIGN");
  EXPECT_TRUE(InPair(page->PatchName(1, 1, 0), EFFECT_ASSIGN_OTHER_PAIR));

  // Rack 1's output L patched to input channel 10 and to MIX5's insert return: the first wins.
  PatchWordEchoed(148 + 2 * 228, 332 + 2 * 1);
  EXPECT_EQ(Text(page->PatchName(1, 1, 0)), "MIX5 INS");
  EXPECT_TRUE(InPair(page->PatchName(1, 1, 0), EFFECT_ASSIGN_OUTPUT_PAIR));
  // Word 228 still holds the same port. Word 9 comes earlier in the search, so the label changes
  // from MIX5 INS to CH10.
  PatchWordEchoed(148 + 2 * 9, 332 + 2 * 1);
  EXPECT_EQ(Text(page->PatchName(1, 1, 0)), "CH10");
  EXPECT_TRUE(InPair(page->PatchName(1, 1, 0), EFFECT_ASSIGN_INPUT_PAIR));
}

TEST_F(EffectAssignTest, BypassCueAndSelWriteThroughTheStore) {
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_ASSIGN_BYPASS_ID + 1, 1);
  ASSERT_TRUE(ServeUntil([&] { return page->Bypass(1).GetState() == 1 && (Flags(1) & 0x80) == 0x80; }))
      << "Scene 19940 bit 7: " << Flags(1);

  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_ASSIGN_CUE_ID + 2, 1);
  // Comparing the whole byte with 1 << 2 = 4 also proves that no other rack's CUE is on in this
  // bank.
  ASSERT_TRUE(ServeUntil([&] { return page->Cue(2).GetState() == 1 && store->GetEngineSetupByte(226, -1) == 1 << 2; }));
  EXPECT_EQ(store->GetEngineSetupByte(290, -1), 0);
  ConsoleByte(CS_CONSOLE_NUMBER, 1);   // the second console's bank
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_ASSIGN_CUE_ID + 3, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupByte(290, -1) == 1 << 3; }));
  // The link bit must be in the store before the next click, or that click could still write one
  // bank only.
  ASSERT_TRUE(WriteEchoed(
      CM_CUE_LINK, [&] { store->SetCommonSetupBit(CM_CUE_LINK, 0, 1); },
      [&] { return store->GetCommonSetupBit(CM_CUE_LINK, 0) == 1; }));
  page->SendMessage(WMU_CONTROL_CLICKED, EFFECT_ASSIGN_CUE_ID + 4, 1);
  // Linked: both banks (the simulation keeps one cue on at a time).
  // Two writes, two echoes: each is waited for.
  ASSERT_TRUE(ServeUntil(
      [&] { return store->GetEngineSetupBit(226, 4, -1) == 1 && store->GetEngineSetupBit(290, 4, -1) == 1; }));

  view.selectRequests.clear();
  // A SEL id is 1568 + 4 * rack, plus 2 for the output and 1 for R. So 1575 is 1568 + 4 + 2 + 1,
  // rack 1's output R. The first number of each request is 4 for an input and 5 for an output.
  for (ui::UINT id : {1570u, 1568u, 1575u}) page->SendMessage(WMU_CONTROL_CLICKED, id, 1);
  const std::vector<std::array<int, 3>> expected = {{5, 0, 0}, {4, 0, 0}, {5, 1, 1}};
  EXPECT_EQ(view.selectRequests, expected);
}

TEST_F(EffectAssignTest, CuesAreDisabledWhileTheEngineIsInPreview) {
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Cue(0).IsEnabled());
  // Preview is one bit per engine. The byte is set straight in the image, so the page learns of it
  // from the refresh sent next.
  store->m_abyConsoleSetup[0][CS_PREVIEW] = static_cast<uint8_t>(1 << store->GetSelectedEngine());
  page->SendMessage(WMU_PAGE_REFRESH, kAssignTab, 0);
  for (int r = 0; r < EFFECT_ASSIGN_RACKS; ++r) EXPECT_FALSE(page->Cue(r).IsEnabled()) << r;
}

TEST_F(EffectAssignTest, APictureClickOpensItsRackTab) {
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_GRAPH_CLICKED, EFFECT_ASSIGN_PICTURE_ID + 3, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == 3; }));
  EXPECT_EQ(store->GetConsoleSetupByte(CS_FUNCTION_PAGE, 0), 3);
}

TEST_F(EffectAssignTest, BrandedTypesStayOffRacksPastTheAllocation) {
  // With two racks allocated, only racks 0 and 1 may hold type 34: rack 3 shows the text in place
  // of its picture, and dropping rack 0 onto rack 2 is refused.
  EngineByte(ES_HMX_EFFECT_RACKS, 2);
  RackType(0, 34);
  RackType(3, 34);
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Picture(3).DisplayMode(), EFFECT_NOT_AVAILABLE_TEXT);
  EXPECT_EQ(page->Picture(0).DisplayMode(), EFFECT_SHOW_PICTURE);
  EXPECT_EQ(DropRack(*page, 0, 2), nullptr);
  EXPECT_TRUE(Shown(68)) << "CANNOT COPY.";
  EXPECT_EQ(page->PendingKind(), EFFECT_ASSIGN_NO_POPUP) << "a refused drop leaves nothing pending";
  EXPECT_EQ(DropRack(*page, 1, 1), nullptr) << "onto itself";
}

TEST_F(EffectAssignTest, ACopyConfirmedWritesTheRackAndCancelWritesNothing) {
  RackType(2, 5);
  // All four upper flag bits start on, so the copy shows which it keeps: 0xF0 without bits 4-6 is
  // 0x80, leaving the destination's own BYPASS bit 7.
  SceneByte(EffectParamAddress(SC_EFFECT_FLAGS, 6), 0xF0);
  SceneWord(EffectParamWordAddress(2, 0), 0x1234);
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  CPDataCopy* popup = DropRack(*page, 2, 6);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Kind(), DATA_COPY_EFFECT);
  EXPECT_STREQ(popup->Line(0), "[EFFECT 3]");
  EXPECT_STREQ(popup->Line(2), "[EFFECT 7]");
  popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_CANCEL_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  // Leaves time for an unwanted write or event to arrive before the checks that there was none.
  Serve(30);
  EXPECT_EQ(Flags(6), 0xF0);
  EXPECT_TRUE(EventData(kEffectEventBase + 6).empty());

  popup = DropRack(*page, 2, 6);
  ASSERT_NE(popup, nullptr);
  popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return Flags(6) == 0x80; })) << "bits 4-6 cleared";
  ASSERT_TRUE(ServeUntil([&] { return !EventData(kEffectEventBase + 6).empty(); }));
  const std::vector<uint8_t> record = EventData(kEffectEventBase + 6)[0];
  ASSERT_EQ(record.size(), static_cast<size_t>(kEffectRecordBytes));
  // The type is compared in its low seven bits only. The parameter word shows that the settings
  // were copied along with the type.
  ASSERT_TRUE(ServeUntil([&] {
    return (store->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, 6)) & 0x7F) == 5 &&
           store->GetSceneWord(EffectParamWordAddress(6, 0)) == 0x1234;
  }));
  EXPECT_EQ(page->PendingKind(), EFFECT_ASSIGN_NO_POPUP);
}

TEST_F(EffectAssignTest, AMultiBandSourceKeepsTheDestinationsBandSwitches) {
  RackType(1, 29);
  // 0x70 is exactly bits 4-6, which a copy from a type 5 rack clears. With type 29 as the source
  // they must survive, so the byte stays as it is.
  SceneByte(EffectParamAddress(SC_EFFECT_FLAGS, 4), 0x70);
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  CPDataCopy* popup = DropRack(*page, 1, 4);
  ASSERT_NE(popup, nullptr);
  popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return (store->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, 4)) & 0x7F) == 29; }));
  EXPECT_EQ(Flags(4), 0x70);
}

TEST_F(EffectAssignTest, KeysWalkTheRacksAndPicturesRememberTheColumn) {
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  struct Step {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  // Ids start at 1536 for BYPASS, 1552 for CUE, 1568 for SEL and 1600 for pictures. The order
  // matters: going Up from CUE 1 makes picture 1 remember that column for the next step's Down,
  // while arriving by Right makes Down go to BYPASS.
  const Step steps[] = {
      {1553, KEY_UP, 1601}, {1601, KEY_DOWN, 1553},           // from CUE 1 and back
      {1600, KEY_RIGHT, 1601}, {1601, KEY_DOWN, 1537},        // arrived with Right: BYPASS
      {1539, KEY_UP, 1603}, {1536, KEY_LEFT, 1536},           // Left from BYPASS 0: no move
      {1555, KEY_RIGHT, 1555}, {1536, KEY_DOWN, 1568},        // CUE 3 is the row's last
      {1569, KEY_DOWN, 1604}, {1570, KEY_LEFT, 1568},         // SEL R row down to the rack below
      {1568, KEY_LEFT, 1568}, {1571, KEY_RIGHT, 1573},        // across to the next rack's input, same row
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(FocusControl(*page, s.from)) << s.from;
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << s.from << " key " << s.key;
  }
  ASSERT_TRUE(FocusControl(*page, 1602));
  Key(KEY_ENTER);
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == 2; })) << "Enter on a picture opens its tab";
}

TEST_F(EffectAssignTest, WideEngineSetupRangesStayInsideTheArea) {
  CFEffectAssign* page = OpenEffectAssign();
  ASSERT_NE(page, nullptr);
  store->m_abyEngineSetup[store->GetSelectedEngine()][226] = 0x05;
  // The range runs from -50 to 1949 and so includes byte 226. The start arrives as a huge unsigned
  // number, and the page has to take it as negative and clip it. Value 0x05 then lights CUE 0 and
  // 2.
  page->SendMessage(WMU_AREA_ENGINE_SETUP, static_cast<ui::WPARAM>(-50), 2000);
  EXPECT_EQ(page->Cue(0).GetState(), 1);
  EXPECT_EQ(page->Cue(1).GetState(), 0);
  EXPECT_EQ(page->Cue(2).GetState(), 1);
}

}  // namespace
