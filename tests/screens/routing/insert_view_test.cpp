// The INSERT VIEW pages of both PATCH functions on the real road, their popup requests through
// a recording opener, their keys, and pictures of the flow.
#include <string>
#include <vector>

#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/routing/patch/insert_view_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

// Notes every request and answers with a plain window when asked to.
class RecordingOpener : public InsertViewPopupHooks {
 public:
  // Notes the request before it looks at the answer flag, so a refused request is counted too. A
  // returned popup belongs to the caller.
  std::unique_ptr<ui::Window> OpenPopup(ui::Window*, const InsertViewPopupRequest& request) override {
    // A null title is noted as an empty string, because a std::string cannot be built from a null
    // pointer.
    requests.push_back({request.kind, request.title ? request.title : "", request.rect, request.mode, request.channel});
    if (!answer) return nullptr;
    // The popup writes into this opener's message list by reference, so the opener must outlive
    // it.
    auto popup = std::make_unique<NotingPopup>(messages);
    return popup;
  }
  // Holds the title as its own string, so it can still be compared after the request is gone.
  struct Noted {
    int kind;
    std::string title;
    ui::Rect rect;
    int mode;
    int channel;
  };
  class NotingPopup : public ui::Window {
   public:
    explicit NotingPopup(std::vector<ui::UINT>& log) : m_Log(log) {}
    // Logs the message number alone and then handles the message as a plain window would.
    ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
      m_Log.push_back(msg);
      return ui::Window::WindowProc(msg, wParam, lParam);
    }

   private:
    std::vector<ui::UINT>& m_Log;
  };
  std::vector<Noted> requests;
  std::vector<ui::UINT> messages;
  // While false, OpenPopup returns null and the page is left without a popup, which lets a test
  // click one block after another.
  bool answer = false;
};

class InsertViewTest : public ChannelPageTest {
 protected:
  // The recording opener is a member of this fixture, so the slot must stop pointing to it before
  // the fixture is destroyed.
  void TearDown() override {
    InsertViewPopupSlot::Set(previous);
    ChannelPageTest::TearDown();
  }
  // The input side is function 16, tab 4; the output side is function 8, tab 3.
  CFInsertView* OpenSide(bool input) {
    Open(input ? 16 : 8, input ? 4 : 3);
    return CurrentPage<CFInsertView>();
  }
  // Call it once per test and before the clicks to be recorded. A second call would save the
  // recorder itself as the previous opener, and TearDown would then put that back.
  void Record() {
    previous = &InsertViewPopupSlot::Get();
    InsertViewPopupSlot::Set(&opener);
  }
  // Sets the selected channel in the console setup image and then tells the page, so no echo has
  // to be awaited. The channel is stored in one byte.
  void Select(CFInsertView* page, bool input, int channel) {
    store->m_abyConsoleSetup[0][input ? CS_SELECTED_INPUT : CS_SELECTED_OUTPUT] = static_cast<uint8_t>(channel);
    page->SendMessage(input ? WMU_SEL_INPUT_CHANNEL : WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(channel), 0);
  }
  // Sets the pair bit of channels c and c + 1 in the image: channel 22 is pair 11 and so bit 3 of
  // its byte. The bit is never cleared here, so a linked pair stays linked for the rest of the
  // test.
  void LinkInputs(CFInsertView* page, int c) {
    store->m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, c)] |= static_cast<uint8_t>(1 << ((c / 2) % 8));
    page->SendMessage(WMU_PAIRING_CHANGED, 0, c);
  }
  // The focus is kept by the skin host and not by the page, so it is set and read there.
  static void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static int Focused() { return static_cast<int>(GetSkinHost().GetFocusId()); }

  RecordingOpener opener;
  InsertViewPopupHooks* previous = nullptr;
};

TEST_F(InsertViewTest, AnUnpairedInputShowsOneRow) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->InputSide());
  // The second row's controls exist for an unpaired channel too; they are hidden, not missing.
  for (int k = 0; k < INSERT_VIEW_POINTS; ++k) EXPECT_FALSE(page->PointButton(1, k).IsWindowVisible()) << k;
  for (int b = 0; b < INSERT_VIEW_INPUT_BLOCKS; ++b) EXPECT_FALSE(page->Block(1, b).IsWindowVisible()) << b;
  EXPECT_TRUE(page->FaderSymbol(0).IsWindowVisible());
  EXPECT_FALSE(page->FaderSymbol(1).IsWindowVisible());
  EXPECT_FALSE(page->Knob(1).IsWindowVisible());
  EXPECT_STREQ(page->NameLabel(0).GetText(), "CH 1");
  EXPECT_STREQ(page->InsertOutLabel(0).GetText(), "NO ASSIGN");

  // INSERT ON reads its state after the echo.
  page->SendMessage(WMU_CONTROL_CLICKED, INSERT_VIEW_ON_ID, 1);
  // The caption is awaited because the click does not change it directly.
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->InsertOnButton().GetText()) == "INSERT ON"; }));
  EXPECT_EQ(GetInputInsertOn(0), 1);
  page->SendMessage(WMU_CONTROL_CLICKED, INSERT_VIEW_ON_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->InsertOnButton().GetText()) == "INSERT OFF"; }));

  // The direct-out level's text, from the one level table.
  for (int level : {0, 99, 127}) {
    // The level is also the index into the text table, so 0, 99 and 127 are checked against their
    // own entries.
    SetInputDirectOutLevel(0, level);
    ASSERT_TRUE(ServeUntil([&] { return page->Knob(0).GetValue() == level; })) << level;
    EXPECT_STREQ(page->Knob(0).NameLabel().GetText(), LevelTextTable[static_cast<size_t>(level)]) << level;
  }
  // The loop ended at level 127, so this ties that table entry to a fixed text.
  EXPECT_STREQ(page->Knob(0).NameLabel().GetText(), "+10.0");

  // A change of the last output port's word refreshes the port labels.
  store->m_abyPatch[PATCH_OUTPUT_PORTS + 2 * 231] = 0;
  // The word is stored high byte first, so 0 and 112 make 112.
  store->m_abyPatch[PATCH_OUTPUT_PORTS + 2 * 231 + 1] = 112;   // CH 1's direct out
  // The message carries the byte offset and the number of bytes changed; two bytes cover this one
  // word.
  page->SendMessage(WMU_AREA_PATCH, PATCH_OUTPUT_PORTS + 2 * 231, 2);
  EXPECT_STRNE(page->LastLabel(0).GetText(), "NO ASSIGN");
  // A source word of another channel does not count; an odd length's last byte stands for its word.
  page->LastLabel(0).SetText("");
  // Offset 10 is the source word of channel 5 while channel 0 is shown. The label was emptied
  // first, so it would fill again if the page refreshed.
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES + 2 * 5, 2);
  EXPECT_STREQ(page->LastLabel(0).GetText(), "");
  // One byte covers just the first half of channel 0's word, and still the label must be filled
  // again.
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES, 1);
  EXPECT_STRNE(page->LastLabel(0).GetText(), "");
}

TEST_F(InsertViewTest, TheOddChannelOfALinkedPairShowsBothAndOpensThePopupsOfTheRow) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  Record();
  LinkInputs(page, 0);
  // Selects the second channel of the pair. The rows still begin at the even one, with CH 1 above
  // CH 2.
  Select(page, true, 1);
  EXPECT_TRUE(page->Paired());
  EXPECT_STREQ(page->NameLabel(0).GetText(), "CH 1");
  EXPECT_STREQ(page->NameLabel(1).GetText(), "CH 2");
  EXPECT_TRUE(page->FaderSymbol(1).IsWindowVisible());
  EXPECT_TRUE(page->Knob(1).IsWindowVisible());

  // The expected channel is that of the row clicked, not the selected channel 1: block 2930 asks
  // for channel 0 and block 2937 for channel 1.
  const struct {
    ui::UINT id;
    int kind;
    const char* title;
    int mode;
    int channel;
  } blocks[] = {
      {2930, INSERT_POPUP_DYNAMICS, "INPUT GATE PARAMETER", 0, 0},
      {2937, INSERT_POPUP_DYNAMICS, "INPUT COMP PARAMETER", 2, 1},
      {2927, INSERT_POPUP_INPUT_EQ, "", 0, 0},
      {2932, INSERT_POPUP_DELAY, "INPUT DELAY PARAMETER", 0, 0},
  };
  for (const auto& b : blocks) {
    // Emptied before each click, so the count of one belongs to that click alone.
    opener.requests.clear();
    page->SendMessage(WMU_CONTROL_CLICKED, b.id, 0);
    ASSERT_EQ(opener.requests.size(), 1u) << b.id;
    EXPECT_EQ(opener.requests[0].kind, b.kind) << b.id;
    EXPECT_EQ(opener.requests[0].title, b.title) << b.id;
    EXPECT_EQ(opener.requests[0].channel, b.channel) << b.id;
    // Mode and rectangle are compared for the dynamics popups alone; the mode given for the EQ and
    // delay rows is not checked.
    if (b.kind == INSERT_POPUP_DYNAMICS) {
      EXPECT_EQ(opener.requests[0].mode, b.mode) << b.id;
      EXPECT_EQ(opener.requests[0].rect, (ui::Rect{0, 0, 770, 454}));
    }
    EXPECT_EQ(page->OpenPopupKind(), INSERT_POPUP_NONE);   // nothing came back
  }

  // A popup that opens gets the data changes and the keys, and goes only with result 0.
  opener.answer = true;
  page->SendMessage(WMU_CONTROL_CLICKED, 2930, 0);
  ASSERT_NE(page->OpenPopup(), nullptr);
  EXPECT_EQ(page->OpenPopupKind(), INSERT_POPUP_DYNAMICS);
  // Drops what the popup received while it was being opened, so the list below holds just the
  // three messages sent next.
  opener.messages.clear();
  page->SendMessage(WMU_AREA_SCENE, 0, 1);
  page->SendMessage(WMU_AREA_COMMON_SETUP, 0, 1);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  // The Scene change and the key are passed on to the popup, in that order; the common setup
  // change is not.
  EXPECT_EQ(opener.messages, (std::vector<ui::UINT>{WMU_AREA_SCENE, WMU_KEY}));
  // A result of 1 leaves the popup open; 0 closes it and resets the kind.
  page->SendMessage(WMU_POPUP_RESULT, 1, 0);
  EXPECT_NE(page->OpenPopup(), nullptr);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->OpenPopup(), nullptr);
  EXPECT_EQ(page->OpenPopupKind(), INSERT_POPUP_NONE);

  // The second knob writes CH 2's level.
  page->SendMessage(WMU_VALUE_CHANGED, INSERT_VIEW_KNOB_ID + 1, 50);
  ASSERT_TRUE(ServeUntil([&] { return GetInputDirectOutLevel(1) == 50; }));
  ASSERT_TRUE(ServeUntil([&] { return page->Knob(1).GetValue() == 50; }));
  // The write must stay with the knob's own channel, even though the pair is linked.
  EXPECT_NE(GetInputDirectOutLevel(0), 50);
}

// Runs without Record, so the clicks go through the opener that the program itself has installed.
TEST_F(InsertViewTest, TheProgramsOpenerRunsTheDelayAndGatePopups) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, 2932, 0);
  ASSERT_NE(page->OpenPopup(), nullptr);
  EXPECT_EQ(page->OpenPopupKind(), INSERT_POPUP_DELAY);
  // Here the view closes the popup and the test sends no result message. The page must still
  // notice, or it would go on counting the popup as open.
  view.CloseAllPopups();
  EXPECT_EQ(page->OpenPopup(), nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, 2930, 0);
  ASSERT_NE(page->OpenPopup(), nullptr);
  EXPECT_EQ(page->OpenPopupKind(), INSERT_POPUP_DYNAMICS);
  // The cast proves the class of the popup before its title and mode are read.
  auto* gate = dynamic_cast<CPDynamicsParameter*>(page->OpenPopup());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->Title(), "INPUT GATE PARAMETER");
  EXPECT_EQ(gate->Mode(), DYNA_POPUP_GATE);
}

TEST_F(InsertViewTest, ASelectedChannelPastTheSideShowsAndWritesNothing) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  Record();
  // Kept to show that a channel out of range does not fall back to writing channel 0.
  const int on = GetInputInsertOn(0);
  // 200 still fits the one-byte selection, so the page really receives a channel past its side.
  Select(page, true, 200);
  page->SendMessage(WMU_PAGE_REFRESH, 4, 0);
  EXPECT_FALSE(page->Paired());
  page->SendMessage(WMU_CONTROL_CLICKED, INSERT_VIEW_ON_ID, 1);
  page->SendMessage(WMU_CONTROL_CLICKED, 2930, 0);
  page->SendMessage(WMU_VALUE_CHANGED, INSERT_VIEW_KNOB_ID, 10);
  // Leaves time for a stray write to arrive before the values are compared.
  Serve(50);
  EXPECT_TRUE(opener.requests.empty());
  EXPECT_EQ(GetInputInsertOn(0), on);
  // This point is on the row line, black when a channel is shown; the ground colour means that no
  // flow was drawn.
  ExpectPixel(*page, {40, 193}, 0x848484, "no flow");
}

TEST_F(InsertViewTest, OutputStereoChannelsAlwaysShowTwoRowsAndNoAtt) {
  CFInsertView* page = OpenSide(false);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->InputSide());
  // The direct-out buttons and knobs are not created on the output side, whereas the ATT blocks
  // below exist and are hidden.
  EXPECT_EQ(page->FindDescendant(INSERT_VIEW_DIRECT_ID), nullptr);
  EXPECT_EQ(page->FindDescendant(INSERT_VIEW_KNOB_ID), nullptr);
  // An even and an odd stereo channel. The test sets no pair bit, so the second row comes from the
  // channel number alone.
  for (int channel : {72, 75}) {
    Select(page, false, channel);
    EXPECT_TRUE(page->Paired()) << channel;
    EXPECT_TRUE(page->PointButton(1, 0).IsWindowVisible()) << channel;
    EXPECT_FALSE(page->Block(0, 0).IsWindowVisible());
    EXPECT_FALSE(page->Block(1, 0).IsWindowVisible());
    EXPECT_FALSE(page->SourceLabel(0).IsWindowVisible());
  }
  // The insert point of the stereo pair is matched against its even channel.
  Select(page, false, 73);
  // Written to channel 72 while 73 is selected: the page has to look up the pair's even channel to
  // show it.
  SetOutputInsertPoint(72, 3);
  ASSERT_TRUE(ServeUntil([&] { return page->InsertPoint() == 3; }));
  EXPECT_EQ(page->PointButton(1, 3).GetState(), 1);
  Record();
  // Hiding a control does not stop a message sent with its id, so the page itself must refuse the
  // click.
  page->SendMessage(WMU_CONTROL_CLICKED, 2927, 0);   // the hidden ATT
  EXPECT_TRUE(opener.requests.empty());
  page->SendMessage(WMU_CONTROL_CLICKED, 2933, 0);
  ASSERT_EQ(opener.requests.size(), 1u);
  EXPECT_EQ(opener.requests[0].title, "OUTPUT COMP PARAMETER");
  EXPECT_EQ(opener.requests[0].channel, 73);
}

TEST_F(InsertViewTest, KeysFollowTheFlow) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  struct Move {
    bool input;
    bool paired;
    int from;
    ui::WPARAM key;
    int to;   // the focus after the key; `from` when nothing moves
  };
  // Pairing changes where a key leads: on the input side Down from 2927 goes to 2953 for a single
  // channel and to 2933, the second row, for a pair. The second row is six ids on for inputs but
  // four for outputs, as 2928 to 2932 shows.
  const Move moves[] = {
      {true, false, 2927, KEY_RIGHT, 2928},  {true, false, 2927, KEY_LEFT, 2927},
      {true, false, 2927, KEY_DOWN, 2953},   {true, true, 2927, KEY_DOWN, 2933},
      {true, false, 2929, KEY_UP, 2898},     {true, false, 2931, KEY_UP, 2926},
      {true, false, 2939, KEY_UP, 2897},     {true, false, 2941, KEY_DOWN, 2949},
      {true, false, 2943, KEY_RIGHT, 2943},  {true, false, 2943, KEY_LEFT, 2932},
      {true, false, 2949, KEY_DOWN, 2954},   {true, false, 2951, KEY_DOWN, 2954},
      {true, false, 2953, KEY_DOWN, 2954},   {true, false, 2954, KEY_DOWN, 2954},
      {true, true, 2954, KEY_DOWN, 2955},    {true, true, 2955, KEY_UP, 2954},
      {true, false, 2953, KEY_UP, 2927},     {true, true, 2953, KEY_UP, 2933},
      {true, false, 2950, KEY_UP, 2943},     {true, false, 2949, KEY_LEFT, 2953},
      {true, false, 2953, KEY_RIGHT, 2949},  {true, false, 2952, KEY_RIGHT, 2952},
      {true, false, 2897, KEY_DOWN, 2927},   {true, false, 2898, KEY_DOWN, 2929},
      {true, false, 2926, KEY_DOWN, 2943},   {true, false, 2954, KEY_LEFT, 2951},
      {false, false, 2942, KEY_RIGHT, 2943}, {false, false, 2943, KEY_LEFT, 2942},
      {false, false, 2939, KEY_LEFT, 2939},  {false, false, 2939, KEY_RIGHT, 2928},
      {false, false, 2897, KEY_DOWN, 2926},  {false, false, 2930, KEY_UP, 2926},
      {false, false, 2941, KEY_DOWN, 2941},  {false, true, 2928, KEY_DOWN, 2932},
  };
  // Remembers which side is open, so the page is opened again only when the next move is on the
  // other side.
  bool input = true;
  for (const Move& m : moves) {
    if (m.input != input) {
      page = OpenSide(m.input);
      ASSERT_NE(page, nullptr);
      input = m.input;
    }
    // Channel 2 serves the single cases because channels 0 and 1 stay linked once a paired input
    // move has run. Output 72 is a stereo channel and so is already a pair.
    Select(page, input, m.paired ? (input ? 0 : 72) : (input ? 2 : 2));
    if (m.paired && input) LinkInputs(page, 0);
    Focus(static_cast<ui::UINT>(m.from));
    page->SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key << (m.paired ? " paired" : "");
  }
}

TEST_F(InsertViewTest, EnterPressesButtonsButNotKnobsAndOtherKeysDoNothing) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  // The button 2950 stands for direct-out point 1, which must reach the store first and then show
  // on the page.
  Focus(2950);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, 0)) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->DirectPoint() == 1; }));
  const int level = GetInputDirectOutLevel(0);
  // 2954 is a knob, so Enter must leave its level as it was.
  Focus(2954);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  Serve(50);
  EXPECT_EQ(GetInputDirectOutLevel(0), level);
  for (ui::WPARAM key : {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    // The focus is set again for each key, so a key that moved it cannot affect the check of the
    // next one.
    Focus(2943);
    page->SendMessage(WMU_KEY, key, 0);
    EXPECT_EQ(Focused(), 2943) << key;
  }
  EXPECT_EQ(store->GetSceneByte(InputChannelByteAddress(SC_INPUT_INSERT_POINT, 0)), GetInputInsertPoint(0));
  // Enter on SEL asks for the channel selection.
  Focus(INSERT_VIEW_SEL_ID);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  // The selection popup is opened by the view and not by the page, so it is looked for in the
  // view's popup slot.
  ASSERT_TRUE(ServeUntil([&] { return view.Popup(PopupSlot::Select) != nullptr; }));
}

TEST_F(InsertViewTest, PicturesOfTheFlow) {
  CFInsertView* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  SetInputInsertPoint(0, 1);
  SetInputInsertOn(0, 1);
  SetInputDirectOutPoint(0, 2);
  // The picture depends on three separate writes, so the page must show them together before it is
  // saved.
  ASSERT_TRUE(ServeUntil([&] { return page->InsertPoint() == 1 && page->InsertOnShown() && page->DirectPoint() == 2; }));
  SaveImage(*page, "insert_view_input.png");
  ExpectPixel(*page, {300, 400}, 0x848484, "the diagram ground");
  ExpectPixel(*page, {40, 193}, ui::kBlack, "the row line");
  ExpectPixel(*page, {700, 360}, 0x393939, "the level box");
  // The row is broken between POST EQ's button and its return.
  ExpectPixel(*page, {345, 193}, 0x848484, "the broken row");
  // Together with the point before it this places the gap: x 345 shows the ground, and at x 356
  // the line has begun again.
  ExpectPixel(*page, {356, 193}, ui::kBlack, "the row after the return");

  LinkInputs(page, 0);
  SetInputDirectOutPoint(0, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->DirectPoint() == 0; }));
  SaveImage(*page, "insert_view_input_pair.png");
  // The second row's line runs 42 pixels below the first, 235 against 193, and is drawn for a
  // pair.
  ExpectPixel(*page, {40, 235}, ui::kBlack, "the second row");

  // Opening the other side puts a different page in place, so the pointer is fetched anew and the
  // old one no longer used.
  page = OpenSide(false);
  ASSERT_NE(page, nullptr);
  Select(page, false, 72);
  SaveImage(*page, "insert_view_output_pair.png");
  ExpectPixel(*page, {40, 235}, ui::kBlack, "the second row");
}

}  // namespace
