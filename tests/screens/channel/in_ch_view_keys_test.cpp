// The input CH VIEW page's keys, data wheel and popups over the real view, store and
// simulation: the focus walk with its overrides, the focus after a MIX selection, the wheel
// writing through the fader, and the popups asked of the program's opener.
#include <gtest/gtest.h>

#include <vector>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "platform/ui/input_simulation.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/channel/in_ch_view.h"
#include "screens/channel/in_ch_view_popups.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

constexpr int kChViewTab = 0;

// An opener that notes what the page asks for and opens a plain popup when told to.
class RecordingOpener : public InChViewPopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenInputPopup(ui::Window* owner, InChViewPopupKind kind, int channel) override {
    asked.push_back({kind, channel});
    if (!open) return nullptr;
    auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, owner, "PARAMETER", MESSAGE_CANCEL_OK);
    popup->Run();
    return popup;
  }
  struct Ask {
    int kind;
    int channel;
    friend bool operator==(const Ask&, const Ask&) = default;
  };
  std::vector<Ask> asked;
  bool open = false;
};

class InChViewKeysTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    CFInChView::ResetMixScroll();
  }
  CFInChView* OpenChView() {
    Open(FUNCTION_INPUT_CH_VIEW, kChViewTab);
    return CurrentPage<CFInChView>();
  }
  // Select a channel as the console does: the write, its echo, and the page told.
  void SelectInput(CFInChView& page, int channel) { SelectEchoed(CS_SELECTED_INPUT, channel, &page); }
  void SelectOutput(CFInChView& page, int channel) { SelectEchoed(CS_SELECTED_OUTPUT, channel, &page); }
  static int Focus() { return static_cast<int>(GetSkinHost().GetFocusId()); }
  static void Key(CFInChView& page, ui::WPARAM key) { page.SendMessage(WMU_KEY, key, 0); }
};

}  // namespace

TEST_F(InChViewKeysTest, KeysWalkTheTable) {
  // CH 1/2 on the two ports of a two-input card, so that A/B LINK is shown.
  store->m_abyUnit[4] = 0;
  store->m_abyUnit[20] = 112;
  store->m_abyPatch[148] = 0, store->m_abyPatch[149] = 0;
  store->m_abyPatch[150] = 0, store->m_abyPatch[151] = 1;
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  struct Step {
    int from;
    ui::WPARAM key;
    int to;
  };
  const Step steps[] = {
      {ID_GAIN_GANG, KEY_DOWN, ID_AB_LINK},
      // Columns of DCA and mute groups end on RECALL safe; Up from it reaches DCA 12 again.
      {ID_DCA + 11, KEY_DOWN, ID_RECALL_SAFE},
      {ID_MUTE_GROUP + 11, KEY_DOWN, ID_RECALL_SAFE},
      {ID_RECALL_SAFE, KEY_UP, ID_DCA + 11},
      {ID_DCA + 3, KEY_RIGHT, ID_MUTE_GROUP + 3},
      {ID_MUTE_GROUP + 3, KEY_RIGHT, ID_FADER},
      {ID_FADER, KEY_DOWN, ID_CUE},
      {ID_CUE, KEY_DOWN, ID_ON},
      // Without a linked pair the second side is hidden: right of the first side's column 1
      // the walk passes it and reaches the scroll bar.
      {ID_SEND_KNOB + 1, KEY_RIGHT, ID_MIX_SCROLL},
      {ID_SEND_KNOB, KEY_DOWN, ID_SEND_PRE_POST},
      {ID_SEND_PRE_POST + 1, KEY_LEFT, ID_SEND_ON + 1},
      {ID_SEND_ON + 1, KEY_LEFT, ID_SEND_PRE_POST},
  };
  for (const Step& s : steps) {
    GetSkinHost().SetFocusId(static_cast<ui::UINT>(s.from));
    Key(*page, s.key);
    EXPECT_EQ(Focus(), s.to) << "from " << s.from << " key " << s.key;
  }
  EXPECT_EQ(ui::Window::GetFocus(), page->FindDescendant(static_cast<ui::UINT>(ID_SEND_PRE_POST)));
}

TEST_F(InChViewKeysTest, UpFromAPairButtonReturnsToTheColumnTheUserCameFrom) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int pair = 1270;
  // Came down the right column: back to its ON button; else to the left PRE/POST.
  page->SendMessage(WMU_CONTROL_FOCUS, ID_SEND_ON + 1, 0);
  GetSkinHost().SetFocusId(pair);
  Key(*page, KEY_UP);
  EXPECT_EQ(Focus(), ID_SEND_ON + 1);
  page->SendMessage(WMU_CONTROL_FOCUS, ID_SEND_KNOB, 0);
  GetSkinHost().SetFocusId(pair);
  Key(*page, KEY_UP);
  EXPECT_EQ(Focus(), ID_SEND_PRE_POST);
}

TEST_F(InChViewKeysTest, SelectingAMixScrollsAndMovesTheFocusToItsControl) {
  for (bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    CFInChView* page = OpenChView();
    ASSERT_NE(page, nullptr);
    SetMixBusFixed(18, fixed ? 1 : 0);
    ASSERT_TRUE(ServeUntil([&] { return IsMixBusFixed(18) == (fixed ? 1 : 0); }));
    SelectOutput(*page, 0);
    ASSERT_EQ(page->FirstMix(), 0);
    // The send knob of MIX 3: column 0 of the first side's middle row.
    GetSkinHost().SetFocusId(ID_SEND_KNOB + 2);
    SelectOutput(*page, 19);   // MIX 20
    EXPECT_EQ(page->FirstMix(), 14);
    // The bottom row's column-1 knob, or its ON button when MIX 19/20 is FIX.
    EXPECT_EQ(Focus(), fixed ? ID_SEND_ON + 5 : ID_SEND_KNOB + 5);
  }
}

TEST_F(InChViewKeysTest, TheWheelOnTheFaderWritesAndTheFaderFollowsTheEcho) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int before = GetInputFader(0);
  GetSkinHost().SetFocusId(ID_FADER);
  page->SendMessage(WMU_JOG, 3, 0);
  ASSERT_TRUE(ServeUntil([&] { return GetInputFader(0) != before; }));
  ASSERT_TRUE(ServeUntil([&] { return page->Fader().GetValue() == GetInputFader(0); }));
  EXPECT_GT(GetInputFader(0), before);
  // The wheel on a control that is no knob, fader or scroll bar writes nothing.
  GetSkinHost().SetFocusId(ID_DCA);
  const int now = GetInputFader(0);
  page->SendMessage(WMU_JOG, 2, 0);
  Serve(60);
  EXPECT_EQ(GetInputFader(0), now);
}

TEST_F(InChViewKeysTest, GraphPopupsAreAskedForTheFirstSideChannel) {
  RecordingOpener opener;
  InChViewPopupSlot::Set(&opener);
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 2), 1, 1);   // CH 3/4 paired, pair mode 0: linked
  ASSERT_TRUE(IsInputPairLinked(3));
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  SelectInput(*page, 3);
  ASSERT_EQ(page->Channel(), 2);
  // Enter on the gate graph; nothing opens, so the page keeps no popup.
  GetSkinHost().SetFocusId(1260);
  Key(*page, KEY_ENTER);
  page->SendMessage(WMU_GRAPH_CLICKED, 1258, 0);
  ASSERT_EQ(opener.asked, (std::vector<RecordingOpener::Ask>{{IN_POPUP_GATE, 2}, {IN_POPUP_EQ, 2}}));
  EXPECT_EQ(page->PopupKind(), IN_POPUP_NONE);

  // An opened popup is held, hears the selection, takes the keys and goes on its result.
  opener.open = true;
  page->SendMessage(WMU_GRAPH_CLICKED, 1261, 0);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_COMP);
  GetSkinHost().SetFocusId(ID_GAIN_GANG);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(Focus(), ID_GAIN_GANG) << "the popup has the keys";
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_NONE);
  InChViewPopupSlot::Set(nullptr);
}

// The parameter popups and the library window open through the program's opener (the
// processing and library tests show them).
TEST_F(InChViewKeysTest, TheProgramsOpenerOpensTheInputChannelLibrary) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(composition->HoldsEverySlot());
  page->SendMessage(WMU_CONTROL_CLICKED, 1229, 1);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_LIBRARY);
  EXPECT_EQ(PopupStack.depth, 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_NONE);
}

// The INPUT CH LIBRARY button is a toggle like the page's other buttons: the window opens as
// the mouse button goes down, not when it comes up again.
TEST_F(InChViewKeysTest, TheLibraryWindowOpensAsTheButtonGoesDown) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ui::Window* button = page->FindDescendant(ID_LIBRARY);
  ASSERT_NE(button, nullptr);
  ui::SimulateMouse(button, ui::WM_LBUTTONDOWN, {10, 10}, ui::MK_LBUTTON);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_LIBRARY);
  ui::SimulateMouse(button, ui::WM_LBUTTONUP, {10, 10});
  EXPECT_EQ(PopupStack.depth, 1) << "the release opens nothing more";
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_NONE);
}
