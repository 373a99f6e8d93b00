// The input EQ section over the real paths: the program's composition, a data store started
// offline with the test interface library, the simulation answering every edit and its echo
// coming back through the receive thread and the dispatcher to a host window standing for
// the page (registered as the store's view).
#include "sections/eq/input_eq_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/wiring/program_composition.h"
#include "controls/base/control_messages.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/meters/level_meter_thread.h"
#include "data/accessors/eq_accessors.h"
#include "data/link/interface_entry_points.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "data/store/unbuilt_owner.h"
#include "platform/ui/application.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "screens/library/store_popup.h"
#include "tests/support/scripted_console.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

namespace {

// Control ids in the section are offsets from this base. The tests build ids the same way, for
// example kIdBase + 26 for band 0's gain knob.
constexpr int kIdBase = 1792;

// The page: passes its messages to the section with the channel it shows.
class HostPage : public ui::Window {
 public:
  CCInEqParm section;
  // The channel handed to the section with each forwarded message. A test sets it to
  // INEQ_EDIT_RECORD to send control edits to the library record instead of an input.
  int channel = 0;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    switch (msg) {
      case WMU_CONTROL_CLICKED: section.OnCtrlClick(channel, static_cast<ui::UINT>(w), static_cast<int>(l)); return 0;
      case WMU_VALUE_CHANGED: section.OnCtrlValue(channel, static_cast<ui::UINT>(w), static_cast<int>(l)); return 0;
      case WMU_CONTROL_FOCUS: section.OnCtrlFocus(static_cast<ui::UINT>(w)); return 0;
      case WMU_KEY: section.OnCursorKey(this, channel, w, l != 0); return 0;
      case WMU_AREA_SCENE: section.OnSceneChange(channel, static_cast<int>(w), static_cast<int>(l)); return 0;
      case WMU_AREA_SCENE_BIT:
        // lParam is a pointer to the BitChangeInfo here, so the bit is read while the message is
        // still being handled.
        section.OnSceneBitChange(channel, static_cast<int>(w), reinterpret_cast<const BitChangeInfo*>(l)->bit);
        return 0;
      case ui::WM_ERASEBKGND: {
        ui::DC dc(Surface());
        dc.FillSolidRect(GetClientRect(), 0x393939);
        return 1;
      }
      default: return ui::Window::WindowProc(msg, w, l);
    }
  }
};

// Builds the program around one section for each test: temporary folder, test interface library,
// composition, store and host page. Edits leave through the library, and Settle() lets their
// echoes come back to the page.
class InputEqSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    // A message box would wait for a user, so the hook answers Ok at once and records a failure
    // with the text.
    ui::SetMessageBoxHookForTesting([](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      ADD_FAILURE() << "message box: " << text;
      return ui::MessageResult::Ok;
    });
    ui::Application::EnsureForTesting();
    // A function-local static is initialised once per process, so the shell state is set up by the
    // first test alone. The comma expression supplies the value for the flag.
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::gbScreenChanging = 0;
    // The test library has to be in place before the composition attaches the store, since from
    // then on edits go out through it.
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    store->m_abyConsoleSetup[0][92] = 18;   // the input EQ function
    host.Create(nullptr, {0, 0, 800, 480}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    GetSkinHost().SetMainView(&host);
    // Registers the page as the store's view, which is what brings change messages to it. The
    // section is created and given its channel afterwards, and Settle() clears pending traffic
    // before the test body starts.
    store->SetView(nullptr, &host);
    host.section.Create(&host, kIdBase, true);
    host.section.ShowChannel(0);
    Settle();
  }
  // Takes things down in reverse dependency: the store and skin host forget the page before it is
  // destroyed, the meter thread stops before the store it belongs with goes, and the store is
  // detached before the composition ends. The entry points and the message box hook are global and
  // are cleared for the next test.
  void TearDown() override {
    store->SetView(nullptr, nullptr);
    GetSkinHost().SetMainView(nullptr);
    page.reset();
    StopLevelMeterThread(2000);
    SkinHostSlot::Set(nullptr);
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
  }
  // Serves the event loop until the echoes have come back.
  static void Settle() {
    // Runs a fixed number of rounds instead of waiting for a condition, so it also serves tests
    // that expect no change.
    for (int i = 0; i < 30; ++i) ui::Application::ProcessEvents(10);
  }
  std::vector<testsupport::Bytes> SentAfter(size_t before) const {
    // Keeps one copy of the list so that both iterators come from the same container. The min()
    // keeps the start within the list if it is shorter than before.
    auto sent = library->Sent();
    return {sent.begin() + static_cast<long>(std::min(before, sent.size())), sent.end()};
  }
  CCKnob& GainKnob(int band) { return host.section.Band(band).GKnob(); }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
  std::unique_ptr<HostPage> page = std::make_unique<HostPage>();
  // Initialised from page, so it must be declared after it; members are initialised in declaration
  // order. It is not valid once TearDown() has reset page.
  HostPage& host = *page;
};

}  // namespace

TEST_F(InputEqSectionTest, AGainKnobStepGoesOutAndItsEchoMovesCaptionAndCurve) {
  const int zeroRow = 140 + 86;   // the graph's zero row on the page
  // The graph's first frequency, index 4, is at x = 22 and each step is four pixels wide, hence 4
  // * f - 16. Index 100 gives 22 + 400 - 16 = 406 inside the graph. The leading 140 is the graph's
  // place on the page and is subtracted again when the pixel is read.
  const int highX = 140 + 22 + 4 * GetInputEqBandParam(0, 0, EQ_BYTE_FREQ) - 16;
  ASSERT_EQ(GetInputEqBandParam(0, 0, EQ_BYTE_GAIN), 0);
  const ui::COLORREF before = ui::DC(host.section.Graph().Surface()).GetPixel(highX - 140, 84);
  const size_t sent = library->Sent().size();
  GainKnob(0).StepNow(1, false);
  // Read before Settle(), so this is the edit as it left: one message with the new gain, 1. The
  // store and the caption are checked after the echo.
  const auto out = SentAfter(sent);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(testsupport::AddressOf(out[0]), InputEqParamAddress(0, 0, EQ_BYTE_GAIN));
  EXPECT_EQ(testsupport::DataOf(out[0]), (testsupport::Bytes{1}));
  Settle();
  EXPECT_EQ(GetInputEqBandParam(0, 0, EQ_BYTE_GAIN), 1);
  EXPECT_STREQ(GainKnob(0).NameLabel().GetText(), " +0.5");
  EXPECT_EQ(GainKnob(0).GetValue(), 37);
  // +0.5 dB lifts the large curve one row at the band's centre.
  EXPECT_NE(ui::DC(host.section.Graph().Surface()).GetPixel(highX - 140, 84), before);
  (void)zeroRow;
}

TEST_F(InputEqSectionTest, EqFlatWritesTheFourGainsOnly) {
  // Gives the bands gains 6 to 9, so none is already flat and the reset shows in each of them.
  for (int b = 0; b < INEQ_BANDS; ++b) SetInputEqBandParam(0, b, EQ_BYTE_GAIN, 6 + b);
  Settle();
  const size_t sent = library->Sent().size();
  host.section.FlatButton().SetState(1, true);
  const auto out = SentAfter(sent);
  // Four messages, one per band in band order, prove that frequency, Q and the other settings were
  // not written.
  ASSERT_EQ(out.size(), 4u);
  for (int b = 0; b < INEQ_BANDS; ++b) {
    EXPECT_EQ(testsupport::AddressOf(out[static_cast<size_t>(b)]), InputEqParamAddress(0, b, EQ_BYTE_GAIN));
    EXPECT_EQ(testsupport::DataOf(out[static_cast<size_t>(b)]), (testsupport::Bytes{0}));
  }
  Settle();
  for (int b = 0; b < INEQ_BANDS; ++b) EXPECT_EQ(GetInputEqBandParam(0, b, EQ_BYTE_GAIN), 0);
  EXPECT_STREQ(GainKnob(2).NameLabel().GetText(), " \x08" "0.0");
}

TEST_F(InputEqSectionTest, AnAttValuePastTheKnobWritesNothing) {
  const size_t sent = library->Sent().size();
  // The knob ends at 120, so 121 is ignored, not held at the limit. Position 120 is 120 - 96 =
  // +24.
  host.section.OnCtrlValue(0, kIdBase + INEQ_ATT_KNOB, 121);
  EXPECT_TRUE(SentAfter(sent).empty());
  host.section.OnCtrlValue(0, kIdBase + INEQ_ATT_KNOB, 120);
  Settle();
  EXPECT_EQ(GetInputAtt(0), 24);
  EXPECT_STREQ(host.section.Att().Knob().NameLabel().GetText(), "+24");
}

TEST_F(InputEqSectionTest, TheFocusNeverRestsOnAHiddenKnob) {
  CCKnob& q0 = host.section.Band(0).QKnob();
  q0.SetFocus();
  ASSERT_EQ(GetSkinHost().GetFocusId(), kIdBase + 24u);
  // The button goes through the link, so the Q knob is hidden when the echo arrives. The focus
  // must then have moved from id offset 24 to the gain knob at 26, both in the skin host and in
  // the window system.
  host.section.Band(0).ShelvingButton().SetState(1, true);   // shelving on: the Q knob goes
  Settle();
  ASSERT_TRUE(IsInputEqShelving(0, 0));
  EXPECT_FALSE(q0.IsWindowVisible());
  EXPECT_EQ(GetSkinHost().GetFocusId(), kIdBase + 26u);
  EXPECT_EQ(ui::Window::GetFocus(), &GainKnob(0));
  // Up from band 0's F knob would land on the hidden Q knob: it lands on G instead.
  host.section.Band(0).FKnob().SetFocus();
  host.SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(ui::Window::GetFocus(), &GainKnob(0));
}

// Loads a library record, edits it and reads it back. Edits to INEQ_EDIT_RECORD change the section
// at once, and no message may go out over the link.
TEST_F(InputEqSectionTest, TheEditRecordShowsEditsAtOnce) {
  const uint8_t hpf[3] = {0, 20, 0};
  // Four bytes per band; byte 2 of each group is the gain, so outBands[2] below is band 0's.
  const uint8_t bands[16] = {20, 100, 0, 0, 20, 80, 0, 0, 20, 50, 0, 0, 20, 20, 0, 0};
  host.channel = INEQ_EDIT_RECORD;
  host.section.LoadLibraryRecord(hpf, INPUT_ATT_ZERO - 96, 1, bands);
  EXPECT_EQ(host.section.m_bEditModified, 0);
  const size_t sent = library->Sent().size();
  // Position 44 is gain 44 - 36 = 8, shown as +4.0 dB.
  host.section.OnCtrlValue(INEQ_EDIT_RECORD, kIdBase + 26, 36 + 8);
  // This edit travels through the page's WindowProc, which passes host.channel, so it also lands
  // in the edit record.
  host.section.Hpf().OnButton().SetState(1, true);
  EXPECT_TRUE(SentAfter(sent).empty());
  EXPECT_STREQ(GainKnob(0).NameLabel().GetText(), " +4.0");
  EXPECT_STREQ(host.section.Hpf().OnButton().GetText(), "ON");
  EXPECT_EQ(host.section.m_bEditModified, 1);
  uint8_t outHpf[3], att, eqOn, outBands[16];
  host.section.StoreLibraryRecord(outHpf, &att, &eqOn, outBands);
  EXPECT_EQ(outBands[2], 8);
  EXPECT_EQ(outHpf[0] & 1, 1);
}

TEST_F(InputEqSectionTest, FocusTableRowsLeadToRowsAndThePopupSkipsTheMissingSel) {
  for (const InEqFocusRow& row : InEqFocusTable) {
    // A target must differ from its own row and must exist in the table; otherwise a cursor key
    // would stall or lead to an unknown id. INEQ_NO_MOVE marks a direction without a move.
    for (int next : {row.up, row.down, row.left, row.right}) {
      if (next == INEQ_NO_MOVE) continue;
      EXPECT_NE(next, row.id);
      EXPECT_TRUE(std::any_of(InEqFocusTable.begin(), InEqFocusTable.end(), [&](const InEqFocusRow& r) { return r.id == next; }))
          << row.id << " -> " << next;
    }
  }
  // In the popup there is no SEL button, and without it the pair button is disabled: Up from
  // ATT goes to EQ ON/OFF.
  HostPage popup;
  popup.Create(nullptr, {0, 0, 760, 480}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  // Passing false builds the popup layout, in which the meter group stays hidden.
  popup.section.Create(&popup, kIdBase, false);
  popup.section.ShowChannel(0);
  popup.section.Att().Knob().SetFocus();
  popup.SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(ui::Window::GetFocus(), &popup.section.OnButton());
  EXPECT_FALSE(popup.section.MeterGroup().IsWindowVisible());
}

TEST_F(InputEqSectionTest, RendersThePageAndThePopup) {
  // Gains of 8 and -12 are +4 and -6 dB, which gives the picture a curve with a rise and a dip.
  // Settle() must run before drawing so that the echoed values are in the store.
  SetInputEqBandParam(0, 0, EQ_BYTE_GAIN, 8);
  SetInputEqBandParam(0, 2, EQ_BYTE_GAIN, -12);
  SetInputHpfOn(0, 1);
  Settle();
  host.section.ShowChannel(0);
  host.section.ShowLibNumber(0);
  host.Invalidate(true);
  host.UpdateWindow();
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  ASSERT_TRUE(host.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/input_eq_page.png"));
  HostPage popup;
  popup.Create(nullptr, {0, 0, 740, 454}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  popup.section.Create(&popup, kIdBase, false);
  popup.section.ShowChannel(0);
  popup.section.ShowLibNumber(0x80 | 4);
  popup.UpdateWindow();
  ASSERT_TRUE(popup.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/input_eq_popup.png"));
}

TEST_F(InputEqSectionTest, TheProgramsCompositionOpensTheNameEditorForTheInput) {
  CCChannelTitleBar& bar = host.section.TitleBar();
  // Sends the message a click on the short name would cause, with the id the title bar gives that
  // label.
  bar.SendMessage(WMU_LABEL_CLICKED, kIdBase + INEQ_TITLE + TITLE_SHORT_NAME_OFFSET, 0);
  ASSERT_TRUE(bar.IsNamePopupOpen());
  ASSERT_GT(PopupStack.depth, 0);
  // The stack's top entry is the popup just opened. The cast to CPStore relies on the composition
  // having supplied that type as the name editor.
  CPBase* editor = PopupStack.entries[PopupStack.depth - 1];
  EXPECT_EQ(static_cast<CPStore*>(editor)->Mode(), STORE_MODE_NAMES_INPUT);
  editor->SendMessage(WMU_KEY, KEY_ESC, 0);
  // Closing takes effect through the event loop, so events are served until the popup is gone, for
  // at most 200 rounds.
  for (int waited = 0; waited < 2000 && bar.IsNamePopupOpen(); waited += 10) ui::Application::ProcessEvents(10);
  EXPECT_FALSE(bar.IsNamePopupOpen());
}
