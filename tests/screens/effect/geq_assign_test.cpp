// The GEQ ASSIGN page through the program's composition offline: the grid and the display
// order, GEQ ON/OFF and LINK after the simulation's echo, the insert labels, the availability
// rule, the GEQ PARAMETER popup and the drag copy with its refusals and its online form.
#include "screens/effect/geq/geq_assign.h"

#include <gtest/gtest.h>

#include "data/accessors/geq_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/maps/patch_layout.h"
#include "data/sync/event_numbers.h"
#include "screens/channel/channel_select.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/channel/select_tables.h"
#include "screens/effect/geq/geq_link_popups.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace {

constexpr int kAssign1To12 = 1, kAssign13To24 = 2;
constexpr int kLibraryEvent = 292;

class GeqAssignTest : public GeqPageTest {
 protected:
  static ui::Point Origin(const ui::Window& w) { return {w.GetWindowRect().left, w.GetWindowRect().top}; }
  std::string Name(CFGeqAssign& page, int s) { return Text(page.Strip(s).GeqName()); }
  // Writes a Patch word into the image and tells the page, as the echo of a patch edit does.
  void PatchWord(CFGeqAssign& page, int address, int value) {
    store->m_abyPatch[address] = static_cast<uint8_t>(value >> 8);
    store->m_abyPatch[address + 1] = static_cast<uint8_t>(value);
    page.SendMessage(WMU_AREA_PATCH, static_cast<ui::WPARAM>(address), 2);
  }
  void LinkPair(int pair) { SceneBit(SC_GEQ_LINK + pair / 8, pair % 8, 1); }
  // Bands of GEQ g set to a recognisable pattern.
  void MarkGeq(int g, uint8_t seed) {
    std::vector<uint8_t> bands(GEQ_BANDS), params(GEQ_PARAM_BYTES);
    for (size_t i = 0; i < bands.size(); ++i) bands[i] = static_cast<uint8_t>(seed + i);
    for (size_t i = 0; i < params.size(); ++i) params[i] = static_cast<uint8_t>(seed + 2 * i);
    SceneBytes(GeqBandAddress(g, 0), bands);
    SceneBytes(GeqParamAddress(g, 0, 0), params);
  }
  std::vector<uint8_t> Block(int g) { return SceneRead(GeqBandAddress(g, 0), GEQ_BAND_BLOCK_BYTES); }
  std::vector<uint8_t> Params(int g) { return SceneRead(GeqParamAddress(g, 0, 0), GEQ_PARAM_BYTES); }
  CPDataCopy* Drop(CFGeqAssign& page, int fromSlot, int ontoSlot) {
    DragOnto(page.Strip(fromSlot).Graph(), page.Strip(ontoSlot).Graph());
    return dynamic_cast<CPDataCopy*>(page.Popup());
  }
};

TEST_F(GeqAssignTest, StripsFormTheGridAndReverseSwapsTheTopAndBottomRows) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  // The grid from slot 0 at (16, 322): 189 apart, 13 more for the right half, 145 a row up.
  const ui::Point first = Origin(page->Strip(0).Graph());
  struct Place {
    int slot, dx, dy;
  };
  for (const Place p : {Place{1, 189, 0}, Place{2, 391, 0}, Place{7, 580, -145}, Place{8, 0, -290}}) {
    const ui::Point graph = Origin(page->Strip(p.slot).Graph());
    EXPECT_EQ(graph.x - first.x, p.dx) << p.slot;
    EXPECT_EQ(graph.y - first.y, p.dy) << p.slot;
  }
  EXPECT_EQ(Name(*page, 0), "GEQ 1");
  EXPECT_EQ(Name(*page, 11), "GEQ12");

  // The middle row is not shown again: a mark on its name stays.
  page->Strip(5).GeqName().SetText("MARK");
  page->SendMessage(WMU_CONTROL_CLICKED, GEQ_ASSIGN_REVERSE_ID, 1);
  ASSERT_TRUE(ServeUntil([&] {
    return page->IsReversed() && store->GetConsoleSetupByte(CS_GEQ_DISPLAY_ORDER, 0) == 1 &&
           page->ReverseButton().GetState() == 1;
  }));
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(Name(*page, 8 + s), GeqName(s)) << "top row";
    EXPECT_EQ(Name(*page, s), GeqName(8 + s)) << "bottom row";
  }
  EXPECT_EQ(Name(*page, 5), "MARK");
  EXPECT_EQ(page->SlotOf(0), 8);
  EXPECT_EQ(page->GeqOfSlot(8), 0);

  // A write of bytes 60-63 in one message carries the order too; only bit 0 counts.
  const uint8_t bytes[4] = {0, 0, 0xFE, 0};
  store->SetConsoleSetupStr(CS_CURRENT_SCENE, bytes, 4, 0);
  ASSERT_TRUE(ServeUntil([&] { return !page->IsReversed(); }));
  EXPECT_EQ(Name(*page, 0), "GEQ 1");

  // The second tab shows GEQ 13-24 on the same page object.
  CFGeqAssign* second = OpenAssign(kAssign13To24);
  EXPECT_EQ(second, page);
  EXPECT_EQ(page->FirstGeq(), 12);
  EXPECT_EQ(Name(*page, 0), "GEQ13");
  SaveImage(view, "geq_assign.png");
}

TEST_F(GeqAssignTest, OnOffAndLinkFollowTheSimulationsEcho) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, CFGeqAssign::StripId(2, GEQ_STRIP_ON), 1);
  ASSERT_TRUE(ServeUntil([&] { return Text(page->Strip(2).OnButton()) == "GEQ ON"; }));
  EXPECT_EQ(store->GetSceneByte(GeqFlagAddress(2)) & 1, 1);

  // LINK of GEQ 1/2 asks first; the choice goes out as the link event and the echo lights it.
  CCButton& link = page->LinkButton(0);
  link.SetState(1, true);
  auto* popup = dynamic_cast<CPGeqLink*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(page->PendingKind(), GEQ_POPUP_LINK);
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_LINK_EVEN_TO_ODD_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  EXPECT_EQ(EventWords(EVT_GEQ_LINK), std::vector<int>{0x0081});
  ASSERT_TRUE(ServeUntil([&] { return IsGeqLinked(0) && link.GetState() == 1; }));

  // Releasing and cancelling leaves the link as the data have it.
  link.SetState(0, true);
  ASSERT_NE(dynamic_cast<CPGeqLinkRelease*>(page->Popup()), nullptr);
  page->Popup()->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  EXPECT_EQ(link.GetState(), 1);
}

TEST_F(GeqAssignTest, KeysWalkStripsAndLinksAndEnterOpensTheGraphsPopup) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, CFGeqAssign::StripId(0, GEQ_STRIP_SEL)));
  const auto strip = [](int s, int offset) { return CFGeqAssign::StripId(s, offset); };
  const auto link = [](int k) { return GEQ_ASSIGN_LINK_FIRST_ID + static_cast<ui::UINT>(k); };
  struct Step {
    int key;
    bool shift;
    ui::UINT focus;
  };
  const Step walk[] = {
      {KEY_DOWN, false, link(0)},  {KEY_RIGHT, false, link(1)},  // the column becomes the left strip
      {KEY_UP, false, strip(2, GEQ_STRIP_SEL)},  {KEY_UP, false, strip(2, GEQ_STRIP_ON)},
      {KEY_UP, false, strip(2, GEQ_STRIP_GRAPH)}, {KEY_UP, false, link(3)},
      {KEY_DOWN, false, strip(2, GEQ_STRIP_GRAPH)}, {KEY_UP, true, strip(6, GEQ_STRIP_GRAPH)},
      {KEY_RIGHT, false, strip(7, GEQ_STRIP_GRAPH)}, {KEY_RIGHT, false, strip(7, GEQ_STRIP_GRAPH)},
      {KEY_UP, false, link(5)},    {KEY_LEFT, false, link(4)},   // the column becomes the right strip
      {KEY_UP, false, strip(9, GEQ_STRIP_SEL)},  {KEY_DOWN, false, link(4)},
      {KEY_DOWN, false, strip(5, GEQ_STRIP_GRAPH)}, {KEY_UP, true, strip(9, GEQ_STRIP_GRAPH)},
      {KEY_UP, false, GEQ_ASSIGN_REVERSE_ID},     {KEY_DOWN, false, strip(11, GEQ_STRIP_GRAPH)},
      {KEY_DOWN, true, strip(7, GEQ_STRIP_GRAPH)},
  };
  for (const Step& step : walk) {
    Key(static_cast<ui::WPARAM>(step.key), step.shift);
    EXPECT_EQ(Focused(), step.focus) << "key " << step.key << (step.shift ? " with shift" : "");
  }
  Key(KEY_ENTER);
  auto* popup = dynamic_cast<CPGeqParameter*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Geq(), 7);
  // The open popup takes the keys: Esc presses its OK.
  Key(KEY_ESC);
  EXPECT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
}

TEST_F(GeqAssignTest, InsertLabelNamesOnlyAChannelWhoseInsertReturnsFromTheGeq) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  constexpr int kGeq = 3, kChannel = 5, kOutput = 10;
  const int send = PATCH_GEQ_INPUTS + 2 * kGeq;
  const int geqReturn = 348 + kGeq;
  char inputName[DISPLAY_NAME_SIZE] = "";
  store->GetInputChannelName(kChannel, inputName, nullptr, 0);
  struct Case {
    int sendSource, returnAddress, returnSource;
    std::string label;
  };
  const Case cases[] = {
      {0xFFFF, PATCH_INPUT_INSERTS + 2 * kChannel, 0xFFFF, "NO ASSIGN"},
      {kChannel, PATCH_INPUT_INSERTS + 2 * kChannel, 0xFFFF, ""},   // sent from, but not returned to
      {kChannel, PATCH_INPUT_INSERTS + 2 * kChannel, geqReturn, inputName},
      {150, PATCH_INPUT_INSERTS + 2 * kChannel, geqReturn, ""},   // a direct out
      {400, PATCH_INPUT_INSERTS + 2 * kChannel, geqReturn, ""},   // no source at all
  };
  for (const Case& c : cases) {
    PatchWord(*page, c.returnAddress, c.returnSource);
    PatchWord(*page, send, c.sendSource);
    EXPECT_EQ(Text(page->Strip(kGeq).InsertPoint()), c.label) << c.sendSource;
  }
  // An output channel's insert: its name, and the channel-name label follows the channel.
  PatchWord(*page, PATCH_OUTPUT_INSERTS + 2 * kOutput, geqReturn);
  PatchWord(*page, send, 224 + kOutput);
  char outputName[DISPLAY_NAME_SIZE] = "";
  store->GetOutputChannelName(kOutput, outputName, 0);
  EXPECT_EQ(Text(page->Strip(kGeq).InsertPoint()), outputName);
}

TEST_F(GeqAssignTest, GeqsOfBrandedRacksAreDrawnNotAvailable) {
  EngineByte(ES_HMX_EFFECT_RACKS, 1);
  CFGeqAssign* page = OpenAssign(kAssign13To24);
  ASSERT_NE(page, nullptr);
  for (int s = 0; s < GEQ_ASSIGN_SLOTS; ++s)
    EXPECT_EQ(page->Strip(s).Graph().IsNotAvailable(), s >= 10) << "GEQ" << 13 + s;
  SaveImage(view, "geq_assign_not_available.png");
  EngineByte(ES_HMX_EFFECT_RACKS, 0);
  for (int s = 0; s < GEQ_ASSIGN_SLOTS; ++s) EXPECT_FALSE(page->Strip(s).Graph().IsNotAvailable()) << s;
  // More racks than exist count as all of them.
  EngineByte(ES_HMX_EFFECT_RACKS, 200);
  EXPECT_EQ(GetHmxEffectRacks(), GEQ_HMX_RACKS_MAX);
  EXPECT_TRUE(page->Strip(0).Graph().IsNotAvailable());
  EXPECT_TRUE(page->Strip(4).Graph().IsNotAvailable());
}

TEST_F(GeqAssignTest, AGraphClickOpensTheParameterPopupOfThatGeq) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  ConsoleByte(CS_SELECTED_GEQ, 7);
  page->SendMessage(WMU_GRAPH_CLICKED, CFGeqAssign::StripId(2, GEQ_STRIP_GRAPH), 0);
  auto* popup = dynamic_cast<CPGeqParameter*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Geq(), 2);
  EXPECT_EQ(popup->Title(), "GEQ PARAMETER");
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_SELECTED_GEQ, 0) == 2; }));

  // The page passes its data changes on: the popup's ON follows.
  SetGeqOn(2, 1);
  ASSERT_TRUE(ServeUntil([&] { return popup->Panel().OnButton().GetState() == 1; }));
  SaveImage(*popup, "geq_parameter_popup.png");

  // GEQ select does nothing, insert select asks for the popup's GEQ, not byte 95's.
  ConsoleByte(CS_SELECTED_GEQ, 9);
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_MODULE_BUTTON_ID, 255);
  EXPECT_TRUE(view.selectRequests.empty());
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_INSERT_BUTTON_ID, 255);
  ASSERT_EQ(view.selectRequests.size(), 1u);
  EXPECT_EQ(view.selectRequests[0], (std::array<int, 3>{static_cast<int>(SELECT_GEQ_PATCH), 2, 0}));
  view.CloseTopPopup(0);
  Serve(20);

  auto* ok = dynamic_cast<CCButton*>(popup->FindDescendant(GEQ_LIBRARY_ID));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(Text(*ok), "OK");
  const size_t sent = library->Sent().size();
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_LIBRARY_ID, 255);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  Serve(30);
  // Late echoes of the set-up may still mark the data modified: only Scene writes count.
  EXPECT_TRUE(library->SentTo(AREA_SCENE, sent).empty()) << "OK writes nothing";
}

// The channel selection opened over the GEQ PARAMETER popup: the view keeps it and takes its
// result; the popup below still shows the new insert, and the screen's state is the popup's
// again afterwards.
TEST_F(GeqAssignTest, AnInsertChosenOverTheParameterPopupShowsInIt) {
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_GRAPH_CLICKED, CFGeqAssign::StripId(2, GEQ_STRIP_GRAPH), 0);
  auto* popup = dynamic_cast<CPGeqParameter*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  const int flagBelow = store->DialogFlag.load();
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_INSERT_BUTTON_ID, 255);
  auto* select = dynamic_cast<CPChannelSelect*>(view.Popup(PopupSlot::Select));
  ASSERT_NE(select, nullptr);
  select->SendMessage(WMU_CONTROL_CLICKED, SELECT_GRID_FIRST_ID + 4, 1);   // CH 5
  ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Select) == nullptr; }));
  ASSERT_TRUE(ServeUntil([&] { return GetGeqInsertChannel(2) == 4; }));
  EXPECT_TRUE(ServeUntil([&] { return Text(popup->Panel().Insert().Name()) == "CH 5"; }))
      << Text(popup->Panel().Insert().Name());
  EXPECT_EQ(store->DialogFlag.load(), flagBelow);
  EXPECT_EQ(page->Popup(), popup);
  SaveImage(*popup, "geq_parameter_popup_after_select.png");
}

TEST_F(GeqAssignTest, DropsOnTheSameGeqOrItsLinkedPartnerAskNothing) {
  LinkPair(1);   // GEQ 3/4
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Drop(*page, 2, 2), nullptr) << "onto itself";
  EXPECT_EQ(Drop(*page, 2, 3), nullptr) << "onto its linked partner";
  CPDataCopy* partner = Drop(*page, 0, 1);
  ASSERT_NE(partner, nullptr) << "onto the unlinked partner";
  EXPECT_STREQ(partner->Line(0), "[GEQ 1]");
  EXPECT_STREQ(partner->Line(2), "[GEQ 2]");
  partner->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_CANCEL_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));

  // A popup that ends with 1 copies nothing unless it is the copy confirmation.
  const std::vector<uint8_t> before = Block(1);
  page->SendMessage(WMU_GRAPH_CLICKED, CFGeqAssign::StripId(4, GEQ_STRIP_GRAPH), 0);
  ASSERT_NE(page->Popup(), nullptr);
  page->Popup()->EndPopup(1);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  Serve(50);
  EXPECT_EQ(Block(1), before);
}

TEST_F(GeqAssignTest, ALinkedPairCopiesOntoALinkedPair) {
  LinkPair(1);   // GEQ 3/4
  LinkPair(2);   // GEQ 5/6
  MarkGeq(2, 10);
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  CPDataCopy* popup = Drop(*page, 2, 5);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Kind(), DATA_COPY_GEQ);
  EXPECT_STREQ(popup->Line(0), "[GEQ 3]");
  EXPECT_STREQ(popup->Line(1), "[GEQ 4]");
  EXPECT_STREQ(popup->Line(2), "[GEQ 5]");
  EXPECT_STREQ(popup->Line(3), "[GEQ 6]");
  const std::vector<uint8_t> bands = Block(2), params = Params(2);
  popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0);
  // The bands and the parameters are separate writes: each echo is waited for.
  EXPECT_TRUE(ServeUntil([&] { return Block(4) == bands && Block(5) == bands; }));
  EXPECT_TRUE(ServeUntil([&] { return Params(4) == params && Params(5) == params; }));
  Serve(30);
  EXPECT_TRUE(EventData(kLibraryEvent).empty()) << "offline: plain writes";
}

TEST_F(GeqAssignTest, OnlineToAnEngineTheCopyIsMarkedAndTheLibraryEventFollows) {
  LinkPair(2);   // GEQ 5/6
  CFGeqAssign* page = OpenAssign(kAssign1To12);
  ASSERT_NE(page, nullptr);
  CPDataCopy* popup = Drop(*page, 0, 4);
  ASSERT_NE(popup, nullptr);
  testsupport::ScriptedConsole console;
  OnlineToAnEngine(console, [&] { popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0); });
  const std::vector<int> addresses = SceneWriteAddresses(console);
  const std::vector<int> expected = {GeqBandAddress(4, 0) | LINK_SCENE_COPY_MARK, GeqParamAddress(4, 0, 0) | LINK_SCENE_COPY_MARK,
                                     GeqBandAddress(5, 0) | LINK_SCENE_COPY_MARK, GeqParamAddress(5, 0, 0) | LINK_SCENE_COPY_MARK};
  EXPECT_EQ(addresses, expected);
  const auto events = console.EventsSent(kLibraryEvent);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (testsupport::Bytes{5, 127, 4, 0x40}));
}

}  // namespace
