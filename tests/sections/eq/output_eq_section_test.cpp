// The output EQ section on a host window standing for its owner, over the program's
// composition and the simulation: the page variant on a channel (edits go out and show with
// the echo) and the popup variant on the library's edit record (edits show at once).
#include "sections/eq/output_eq_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/wiring/program_composition.h"
#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/meters/level_meter_thread.h"
#include "data/accessors/eq_accessors.h"
#include "data/link/interface_entry_points.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "sections/eq/eq_value_texts.h"
#include "tests/support/scripted_console.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

namespace {

// Runs an output EQ section against the simulated console and checks what it sends, what it shows
// and where the focus goes. HostWindow turns the messages it receives from controls and store into
// calls on its section. An edit on a page goes out through the library, and its echo comes back
// while Settle pumps events, so a test settles before it reads the knobs. On the edit record
// nothing is sent and the controls change within the call. Bytes written straight into the store
// announce nothing, so a test then sends the area message by hand or shows the channel.
constexpr int kIdBase = 1792;
// Offsets within the four bytes that a band takes in the scene and in the library record: the gain
// of band 1 is byte 4 + 2 = 6 of the record.
constexpr int kGain = 2;
constexpr int kFlags = 3;

ui::Point Origin(const ui::Window& w) {
  const ui::Rect r = w.GetWindowRect();
  return {r.left, r.top};
}

// The owner: passes its messages to the section with the channel it shows.
class HostWindow : public ui::Window {
 public:
  CCOutEqParm section;
  int channel = 0;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    switch (msg) {
      case WMU_CONTROL_CLICKED: section.OnCtrlClick(channel, static_cast<ui::UINT>(w), static_cast<int>(l)); return 0;
      case WMU_VALUE_CHANGED: section.OnCtrlValue(channel, static_cast<ui::UINT>(w), static_cast<int>(l)); return 0;
      case WMU_CONTROL_FOCUS: section.OnCtrlFocus(static_cast<ui::UINT>(w)); return 0;
      case WMU_KEY: section.OnCursorKey(this, channel, w, l != 0); return 0;
      case WMU_AREA_SCENE: section.OnSceneChange(channel, static_cast<int>(w), static_cast<int>(l)); return 0;
      case WMU_AREA_SCENE_BIT:
        // lParam carries a pointer here, so the sender must keep the BitChangeInfo alive until the
        // call returns.
        section.OnSceneBitChange(channel, static_cast<int>(w), reinterpret_cast<const BitChangeInfo*>(l)->bit);
        return 0;
      case ui::WM_ERASEBKGND: {
        ui::DC dc(Surface());
        dc.FillSolidRect(GetClientRect(), 0x393939);
        // A nonzero result says that the background is done and needs no default erase.
        return 1;
      }
      default: return ui::Window::WindowProc(msg, w, l);
    }
  }
};

class OutputEqSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the library and the composition exist, so that a later lookup of the runtime
    // directory finds this test's own folder.
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    // A message box fails the test, and the Ok answer lets the calling code go on instead of
    // waiting for a user.
    ui::SetMessageBoxHookForTesting([](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      ADD_FAILURE() << "message box: " << text;
      return ui::MessageResult::Ok;
    });
    ui::Application::EnsureForTesting();
    // The initializer of a local static runs once, so the first test in the process sets up the
    // shell state and later ones reuse it.
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::gbScreenChanging = 0;
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    host.Create(nullptr, {0, 0, 800, 480}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    GetSkinHost().SetMainView(&host);
    // Comes after Create, so the store's change messages have an existing window to go to.
    store->SetView(nullptr, &host);
  }
  void TearDown() override {
    // Store and skin host let go of the window before it is destroyed; otherwise a late change
    // could be sent to a dead window.
    store->SetView(nullptr, nullptr);
    GetSkinHost().SetMainView(nullptr);
    popup.reset();
    // The member host refers to *page, so nothing after this line may use it.
    page.reset();
    StopLevelMeterThread(2000);
    SkinHostSlot::Set(nullptr);
    // The store is detached while both objects still exist; only then are they destroyed.
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
  }
  // Settles at the end so that whatever opening the page causes is over before a test counts
  // messages or moves the focus.
  void CreatePage(int channel) {
    host.channel = channel;
    host.section.Create(&host, kIdBase, true);
    host.section.ShowTitle(channel);
    host.section.ShowChannel(channel);
    Settle();
  }
  // The window stays in popup, so the returned reference is good until TearDown. No events are
  // pumped here: the edit record has no echo to wait for.
  HostWindow& CreatePopupOnEditRecord() {
    popup = std::make_unique<HostWindow>();
    popup->Create(nullptr, {0, 0, 770, 454}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    popup->channel = OUTEQ_EDIT_RECORD;
    popup->section.Create(popup.get(), kIdBase, false);
    popup->section.ShowTitle(OUTEQ_EDIT_RECORD);
    popup->section.ShowChannel(OUTEQ_EDIT_RECORD);
    return *popup;
  }
  // Gives the simulation time to answer and the answer time to be dispatched. It watches no
  // condition, so the checks after it have to show that the echo arrived.
  static void Settle() {
    for (int i = 0; i < 30; ++i) ui::Application::ProcessEvents(10);
  }
  // Returns copies of the messages sent since the count was taken. The min keeps the start inside
  // the list: a count above its size gives an empty result, not a range past the end.
  std::vector<testsupport::Bytes> SentAfter(size_t before) const {
    auto sent = library->Sent();
    return {sent.begin() + static_cast<long>(std::min(before, sent.size())), sent.end()};
  }
  void SceneBit(int address, int bit, int value) {
    store->SetSceneBit(address, bit, value);
    Settle();
  }
  // Turns an id relative to the section into a window id: 28 becomes 1792 + 28 = 1820.
  static ui::UINT Id(int relative) { return static_cast<ui::UINT>(kIdBase + relative); }
  ui::UINT Focus() const { return GetSkinHost().GetFocusId(); }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
  // Held by pointer so that TearDown can destroy the window ahead of the store. It must stay
  // declared above host, since members are initialized in declaration order and host binds to
  // *page.
  std::unique_ptr<HostWindow> page = std::make_unique<HostWindow>();
  HostWindow& host = *page;
  std::unique_ptr<HostWindow> popup;
};

}  // namespace

TEST_F(OutputEqSectionTest, ThePageVariantPlacesSixBandsRightToLeftAndTheLibraryButton) {
  CreatePage(0);
  // Band 0 is the rightmost: 652 - 7 = 645 pixels lie between the outer bands, which is five steps
  // of 129.
  EXPECT_EQ(Origin(host.section.Band(0)), (ui::Point{652, 245}));
  EXPECT_EQ(Origin(host.section.Band(5)), (ui::Point{7, 245}));
  EXPECT_STREQ(host.section.Band(0).TitleLabel().GetText(), " HIGH");
  EXPECT_STREQ(host.section.Band(5).TitleLabel().GetText(), " SUB LOW");
  CCButton& lib = host.section.LibraryButton();
  EXPECT_STREQ(lib.GetText(), "OUTPUT EQ LIBRARY \x1A\x1B");
  // Fitted to 20 characters: 151 x 19 from its origin, right and bottom included.
  EXPECT_EQ(lib.GetWindowRect().Width() - 1, 151);
  EXPECT_EQ(lib.GetWindowRect().Height() - 1, 19);
  EXPECT_TRUE(host.section.MeterGroup().IsWindowVisible());
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  host.Invalidate(true);
  host.UpdateWindow();
  ASSERT_TRUE(host.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/output_eq_page.png"));
}

TEST_F(OutputEqSectionTest, EqFlatWritesTheSixGainsAndNothingElse) {
  CreatePage(0);
  // The gains become 4 to 9, none of them zero, so a band that the flat button missed would still
  // show.
  for (int k = 0; k < OUTEQ_BANDS; ++k) SetOutputEqBandParam(0, k, kGain, 4 + k);
  Settle();
  // Counted after the settle, so the six writes above are not taken for the button's.
  const size_t sent = library->Sent().size();
  host.section.FlatButton().SetState(1, true);
  // Read without settling: the six writes must be out when SetState returns, in band order from 0.
  const auto out = SentAfter(sent);
  ASSERT_EQ(out.size(), 6u);
  for (int k = 0; k < OUTEQ_BANDS; ++k) {
    EXPECT_EQ(testsupport::AddressOf(out[static_cast<size_t>(k)]), OutputEqParamAddress(0, k, kGain));
    EXPECT_EQ(testsupport::DataOf(out[static_cast<size_t>(k)]), (testsupport::Bytes{0}));
  }
  Settle();
  // Band 3 held 4 + 3 = 7 before the button was pressed.
  EXPECT_EQ(GetOutputEqBandParam(0, 3, kGain), 0);
  EXPECT_STREQ(host.section.Band(3).GKnob().NameLabel().GetText(), EqGainText(0));
}

TEST_F(OutputEqSectionTest, AFilterTurnedOnUnderTheFocusedGainKnobMovesTheFocusToTheSlope) {
  CreatePage(0);
  CCEqBand& sub = host.section.Band(5);
  sub.GKnob().SetFocus();
  // Each band takes seven control ids, so band 5 starts at 5 x 7 = 35.
  ASSERT_EQ(Focus(), Id(OUTEQ_BAND_FIRST + 35 + EQB_G_KNOB));
  // Enter on the filter button presses it at once; the knobs wait for the echo.
  GetSkinHost().SetFocusId(Id(OUTEQ_BAND_FIRST + 35 + EQB_FILTER_BUTTON));
  host.SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_TRUE(sub.GKnob().IsWindowVisible()) << "nothing moves before the echo";
  GetSkinHost().SetFocusId(Id(OUTEQ_BAND_FIRST + 35 + EQB_G_KNOB));   // back on the gain knob before the echo
  Settle();
  ASSERT_TRUE(IsOutputEqHpfLpf(0, 5));
  // The echo hides the gain knob while it has the focus. The focus has to land on a visible
  // control, the Q knob, which now shows the slope.
  EXPECT_FALSE(sub.GKnob().IsWindowVisible());
  EXPECT_EQ(Focus(), Id(OUTEQ_BAND_FIRST + 35 + EQB_Q_KNOB));
  EXPECT_STREQ(sub.QKnob().NameLabel().GetText(), EqSlopeText(GetOutputEqFilterSlope(0, 5)));
}

TEST_F(OutputEqSectionTest, ThePopupOnTheEditRecordShowsEveryEditAtOnce) {
  HostWindow& p = CreatePopupOnEditRecord();
  CCOutEqParm& s = p.section;
  EXPECT_STREQ(s.TitleBar().ChannelLabel().GetText(), "DUMMY");
  EXPECT_FALSE(s.MeterGroup().IsWindowVisible());
  EXPECT_STREQ(s.LibraryButton().GetText(), "OK");
  EXPECT_EQ(s.m_bEdited, 0);
  const size_t sent = library->Sent().size();
  // The knob's position is the gain plus 36, so 42 stands for a gain of 6.
  s.OnCtrlValue(OUTEQ_EDIT_RECORD, Id(OUTEQ_BAND_FIRST + 7 + EQB_G_KNOB), 36 + 6);
  EXPECT_STREQ(s.Band(1).GKnob().NameLabel().GetText(), EqGainText(6));
  EXPECT_EQ(s.m_bEdited, 1);
  s.OnButton().SetState(1, true);
  EXPECT_STREQ(s.OnButton().GetText(), "EQ ON");
  s.Band(2).BypassButton().SetState(1, true);
  EXPECT_EQ(s.Band(2).BypassButton().GetState(), 1);
  s.Crossover().Choice(2).SetState(1, true);
  EXPECT_TRUE(SentAfter(sent).empty()) << "the edit record is the PC's own";
  uint8_t eqOn = 0;
  uint8_t bands[OUTEQ_BANDS * 4] = {};
  s.StoreLibraryRecord(&eqOn, bands);
  EXPECT_EQ(eqOn, 1);
  // Band 1 starts at byte 4 and band 2 at byte 8. The crossover choice is stored once, in the
  // flags of band 0.
  EXPECT_EQ(bands[4 + kGain], 6);
  EXPECT_EQ(bands[8 + kFlags] & EQ_BYPASS_MASK, EQ_BYPASS_MASK);
  EXPECT_EQ((bands[kFlags] & EQ_CROSSOVER_MASK) >> EQ_CROSSOVER_SHIFT, 2);
  p.Invalidate(true);
  p.UpdateWindow();
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  ASSERT_TRUE(p.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/output_eq_popup.png"));
}

TEST_F(OutputEqSectionTest, KeysFollowTheTableAndStopWhereItLeadsNowhere) {
  CreatePage(0);
  struct Case {
    int from;
    ui::WPARAM key;
    int to;
  };
  // 28: band 1's BYPASS, nothing below; 17: band 0's F knob, nothing to its right.
  for (const Case& c : {Case{28, KEY_DOWN, 28}, Case{17, KEY_RIGHT, 17}, Case{14, KEY_RIGHT, 19}, Case{12, KEY_RIGHT, 11},
                        Case{24, KEY_DOWN, 28}}) {
    // Each case sets its own starting point, so no case depends on where the one before it ended.
    GetSkinHost().SetFocusId(Id(c.from));
    host.SendMessage(WMU_KEY, c.key, 0);
    EXPECT_EQ(Focus(), Id(c.to)) << c.from << " key " << c.key;
  }
  // A target must have a row of its own, or the keys would find no way on from it. The value -1
  // marks a direction without a target.
  for (const OutEqFocusRow& row : OutEqFocusTable) {
    for (int next : {row.up, row.down, row.left, row.right}) {
      if (next == -1) continue;
      EXPECT_TRUE(std::any_of(OutEqFocusTable.begin(), OutEqFocusTable.end(), [&](const OutEqFocusRow& r) { return r.id == next; }))
          << row.id << " -> " << next;
    }
  }
}

TEST_F(OutputEqSectionTest, APartnersBytesLeaveTheBandsAndItsBitsShowTheBandTypes) {
  SceneBit(SC_MIX_PAIR_ON, 0, 1);   // MIX 1/2
  ASSERT_TRUE(IsOutputChannelPaired(0));
  CreatePage(0);
  const int gainAddress = OutputEqParamAddress(1, 0, kGain);
  const std::string before = host.section.Band(0).GKnob().NameLabel().GetText();
  // Goes straight into the store's copy, so the console hears nothing; the message below stands
  // for the notice of one changed byte.
  store->m_abyScene[gainAddress] = 20;
  host.SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(gainAddress), 1);
  EXPECT_EQ(host.section.Band(0).GKnob().NameLabel().GetText(), before);
  const int flags = OutputEqParamAddress(1, 1, kFlags);
  store->m_abyScene[flags] |= EQ_BYPASS_MASK;
  BitChangeInfo info{};
  info.bit = 5;
  // The host shows channel 0, yet a flag bit of its partner, channel 1, is taken over: it sets the
  // bypass button and makes band 1 the active one. SendMessage returns only after the handler has
  // run, so info may live on the stack.
  host.SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(flags), reinterpret_cast<ui::LPARAM>(&info));
  EXPECT_EQ(host.section.Band(1).BypassButton().GetState(), 1);
  EXPECT_EQ(host.section.Graph().GetActiveBand(), 1);
}

TEST_F(OutputEqSectionTest, BytesFromOutsideTheRangesShowTheNearestTextAndASelectionPastTheOutputsDrawsMixOne) {
  // No output has the number 200, so Create has to fall back to channel 0 for its graph.
  store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = 200;
  // Fills all 24 bytes of channel 3's bands with 127, which lies past the end of the frequency,
  // gain and Q texts.
  std::memset(&store->m_abyScene[OutputEqParamAddress(3, 0, 0)], 0x7F, OUTEQ_BANDS * 4);
  // MIX 1 boosts every band, so its curve is unlike channel 3's.
  for (int k = 0; k < OUTEQ_BANDS; ++k) store->m_abyScene[OutputEqParamAddress(0, k, kGain)] = EQ_GAIN_TEXT_MAX;
  host.channel = 3;
  host.section.Create(&host, kIdBase, true);
  // Taken before ShowChannel is called, so it holds what Create alone has drawn.
  const ui::Bitmap created = host.section.Graph().Grab();
  // Walks the size of the first picture only; both pictures come from the same graph, so the other
  // has those pixels too.
  auto same = [&created](const ui::Bitmap& other) {
    for (int y = 0; y < created.Height(); ++y)
      for (int x = 0; x < created.Width(); ++x)
        if (created.GetPixel(x, y) != other.GetPixel(x, y)) return false;
    return true;
  };
  host.section.ShowChannel(0);
  EXPECT_TRUE(same(host.section.Graph().Grab())) << "the graph starts on MIX 1";
  host.section.ShowTitle(3);
  host.section.ShowChannel(3);
  Settle();
  EXPECT_FALSE(same(host.section.Graph().Grab())) << "channel 3 draws another curve";
  CCEqBand& band = host.section.Band(2);
  EXPECT_STREQ(band.FKnob().NameLabel().GetText(), EqFreqText(EQ_FREQ_TEXTS - 1));
  EXPECT_STREQ(band.GKnob().NameLabel().GetText(), EqGainText(EQ_GAIN_TEXT_MAX));
  EXPECT_STREQ(band.QKnob().NameLabel().GetText(), EqQText(EQ_Q_TEXTS - 1));
  // Paints the whole section once with the out-of-range bytes still in place.
  host.Invalidate(true);
  host.UpdateWindow();
}
