// The framework dialogs over a real store: the About box's version line, the Option dialog's
// port (a typed path kept after a restart, one that names nothing refused), the command-mode
// dump and writes, and the interface diagnostics' figures and PC Comm Option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/command_mode_dialog.h"
#include "app/dialogs/option_dialog.h"
#include "app/dialogs/zep_info_dialog.h"
#include "app/wiring/program_composition.h"
#include "platform/sys/ini_file.h"
#include "platform/ui/message_box.h"
#include "remote/remote_link.h"
#include "tests/app/view/connection_fixture.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/test_interface.h"

namespace {

using ui::FormDialog;

// Runs every modal dialog through `answer` instead of a user.
class ModalAnswer {
 public:
  // The hook is set through a static call, so it reaches dialogs the code under test creates for
  // itself. The destructor puts an empty hook back, because the callbacks capture test locals by
  // reference. Declare the guard after those locals so that it is destroyed before them.
  explicit ModalAnswer(FormDialog::ModalHook answer) { FormDialog::SetModalHookForTesting(std::move(answer)); }
  ~ModalAnswer() { FormDialog::SetModalHookForTesting({}); }
};

// The version fills a field of eight characters. Before a file is loaded it shows eight question
// marks; the quoted " 1.0.0" keeps its leading space and gains two trailing ones.
TEST_F(ViewTest, TheAboutLineNamesTheProgramVersionOrQuestionMarks) {
  EXPECT_EQ(AboutVersionLine(*store), "VX4E Manager  Version ????????");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // Load below reads a complete file.
  std::ofstream(store->m_szAppDir + "VERSION.DAT") << "MANAGER_VER_T=\" 1.0.0\"\n";
  store->m_VersionData.Load(store->m_szAppDir);
  std::string shown;
  ModalAnswer answer([&shown](FormDialog& dialog) {
    shown = dialog.ItemText(ABOUT_VERSION_ID);
    dialog.Click(ABOUT_OK_ID);
  });
  CAboutDlg about(*store);
  EXPECT_EQ(about.DoModal(nullptr), 1);
  EXPECT_EQ(shown, "VX4E Manager  Version  1.0.0  ");
}

// The program's composition with a loaded serial library, as the program starts.
class OptionDialogTest : public ::testing::Test {
 protected:
  // The library is made once here and not in Start, so a test can call Stop and Start for a
  // restart against the same folder and the same library.
  void SetUp() override {
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    Start();
  }
  void TearDown() override { Stop(); }
  // The composition has to exist before the store is attached to it. The view and the store then
  // point at each other, and this link is renewed on every start because the store is a new
  // object.
  void Start() {
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    view.store = store.get();
    store->SetView(nullptr, &view);
  }
  // Takes things down in the reverse order: the store is detached while both objects still live,
  // then destroyed before the composition. The entry point table is global and is emptied so that
  // nothing bound in this run carries over into the next start.
  void Stop() {
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
  }
  // Reads the port back from the settings file and not from the store, which tells a saved choice
  // from one held in memory. A missing key gives an empty string.
  std::string IniDevice() const { return plat::IniReadString(store->SettingsPath(), "HOST", "DEVICE", "", 127); }

  // Members are destroyed from the bottom up, so the folder declared first outlives the library
  // that was given its path.
  testsupport::TempProgramFolder folder;
  synctest::FakeConsoleView view;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
};

// The pseudo terminal supplies a device path that really exists for as long as `pty` lives, which
// must cover the restart as well.
TEST_F(OptionDialogTest, ATypedPortIsTakenAndKeptAfterARestart) {
  ui::Application::EnsureForTesting();
  testsupport::PtyPair pty;
  ModalAnswer answer([&pty](FormDialog& dialog) {
    EXPECT_TRUE(dialog.IsItemEnabled(OPTION_PORT_ID));
    dialog.Type(OPTION_PORT_ID, pty.PortPath());
    dialog.Click(OPTION_OK_ID);
  });
  EXPECT_EQ(store->RunOptionDialog(), 1);
  EXPECT_EQ(view.Count(ViewOp::ShowLinkError), 0);
  EXPECT_EQ(store->m_szDevice, pty.PortPath());
  EXPECT_EQ(IniDevice(), pty.PortPath());
  // The restart destroys the store, so the port checked below can come only from what was written
  // to disk. It must also appear in the new store's device list, not just as the current device.
  Stop();
  Start();
  EXPECT_EQ(store->m_szDevice, pty.PortPath()) << "kept after a restart";
  const auto& names = store->m_DeviceList.names;
  EXPECT_NE(std::find(names.begin(), names.end(), pty.PortPath()), names.end());
}

TEST_F(OptionDialogTest, APathThatNamesNothingKeepsThePortAndSaysSo) {
  ui::Application::EnsureForTesting();
  // The starting port is remembered and not written as a literal, so the test holds whatever
  // device the store begins with.
  const std::string before = store->m_szDevice;
  ModalAnswer answer([](FormDialog& dialog) {
    dialog.Type(OPTION_PORT_ID, "/dev/no-such-port");
    dialog.Click(OPTION_OK_ID);
  });
  store->RunOptionDialog();
  EXPECT_EQ(store->m_szDevice, before);
  EXPECT_EQ(view.Count(ViewOp::ShowLinkError), 1);
}

TEST_F(OptionDialogTest, OnlineThePortAndTheInitialisationAreLockedAndCancelChangesNothing) {
  ui::Application::EnsureForTesting();
  // The store has to be online before the dialog opens, since the hook looks at the enabled items
  // as soon as it runs.
  store->m_bOffline = 0;
  ModalAnswer answer([](FormDialog& dialog) {
    EXPECT_FALSE(dialog.IsItemEnabled(OPTION_PORT_ID));
    EXPECT_FALSE(dialog.IsItemEnabled(OPTION_INIT_ALL_ID));
    EXPECT_FALSE(dialog.IsItemEnabled(OPTION_INIT_CURRENT_ID));
    dialog.Click(OPTION_METER_OFF_ID);
    dialog.Click(OPTION_CANCEL_ID);
  });
  // The value is taken before the dialog runs. The hook clicks the meter choice and then Cancel,
  // so an equal value afterwards shows that the click was not applied to the store.
  const int meter = store->m_bMeterRequest;
  EXPECT_EQ(store->RunOptionDialog(), 0);
  EXPECT_EQ(store->m_bMeterRequest.load(), meter);
}

// Enter must not wipe the memories: both questions have Cancel as their default.
TEST_F(OptionDialogTest, TheInitialisationAsksWithCancelAsTheDefault) {
  ui::Application::EnsureForTesting();
  std::vector<ui::MessageButtons> asked;
  // Answering Cancel keeps the memories untouched while the button set of each question is
  // recorded. Exactly two entries are expected, one for each initialisation button, so a further
  // question after a Cancel would fail the test too.
  ui::SetMessageBoxHookForTesting([&](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons buttons) {
    asked.push_back(buttons);
    return ui::MessageResult::Cancel;
  });
  ModalAnswer answer([](FormDialog& dialog) {
    dialog.Click(OPTION_INIT_ALL_ID);
    dialog.Click(OPTION_INIT_CURRENT_ID);
    dialog.Click(OPTION_CANCEL_ID);
  });
  store->RunOptionDialog();
  // The hook refers to the local `asked`, so it is removed before that vector goes out of scope.
  ui::SetMessageBoxHookForTesting({});
  EXPECT_EQ(asked, (std::vector<ui::MessageButtons>(2, ui::MessageButtons::OkCancelDefaultCancel)));
}

// REMOTE in the function menu paused the remote link: the initialisation and the remote
// ports are free again while offline.
TEST_F(OptionDialogTest, APausedRemoteLinkFreesTheInitialisationAndItsPorts) {
  ui::Application::EnsureForTesting();
  RemoteLink* link = CurrentRemoteLink();
  ASSERT_NE(link, nullptr);
  // Remote mode comes first, then the key press that pauses the link. The assertion after them
  // stops the test if the link is not paused, as the enabled items would then prove nothing.
  store->SetRemoteMode(1);
  link->PressRemoteKey();
  ASSERT_TRUE(link->Offline());
  ModalAnswer answer([](FormDialog& dialog) {
    for (int id : {OPTION_INIT_ALL_ID, OPTION_INIT_CURRENT_ID, OPTION_REMOTE_OUT_ID, OPTION_REMOTE_IN_ID})
      EXPECT_TRUE(dialog.IsItemEnabled(id)) << id;
    std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
    dialog.Grab().SavePng(VX4E_TEST_OUTPUT_DIR "/option_remote_paused.png");
    dialog.Click(OPTION_CANCEL_ID);
  });
  EXPECT_EQ(store->RunOptionDialog(), 0);
}

// The 168 bytes make ten rows of 16 and a last one of 8, hence eleven lines.
TEST(CommandModeText, DumpLinesAddressesAndFilters) {
  std::vector<uint8_t> status(168);
  for (size_t i = 0; i < status.size(); ++i) status[i] = static_cast<uint8_t>(0x41 + i % 26);
  const std::string dump = FormatDump(status.data(), 0, 168);
  std::vector<std::string> lines;
  // A line is counted when its line break is found, so an unterminated tail would be missing from
  // the count. `end` is assigned in the loop condition before the body or the step uses it.
  for (size_t at = 0, end; (end = dump.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(dump.substr(at, end - at));
  ASSERT_EQ(lines.size(), 11u);
  // The text column starts at 58: eight address digits, two spaces and 16 groups of three
  // characters.
  EXPECT_EQ(lines[0].substr(0, 58), "00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ");
  EXPECT_EQ(lines[0].substr(58), "ABCDEFGHIJKLMNOP");
  // Offset 160 is 0xA0, and 160 modulo 26 is 4, so the row begins with 0x45, the letter E. A short
  // row is not padded: its text follows the last hex pair directly.
  EXPECT_EQ(lines[10], "000000A0  45 46 47 48 49 4A 4B 4C EFGHIJKL");
  const uint8_t odd[] = {0x00, 0x7F, 0x20};
  // Bytes 0x00 and 0x7F appear as dots, while 0x20 stays a space.
  EXPECT_EQ(FormatDump(odd, 0x0A80, 3), "00000A80  00 7F 20 .. \r\n");

  // An address keeps its last four hex digits, so a fifth digit pushes the first one out. Other
  // characters are dropped, as the x and g are here.
  EXPECT_EQ(FilterAddress("12345"), "2345");
  EXPECT_EQ(FilterAddress("0x1g0"), "010");
  // Separators and other characters are removed before the digits are paired again, so "a b-c"
  // becomes "ab c". The case of the letters is kept and an odd digit stands alone at the end.
  EXPECT_EQ(GroupHexPairs("abC1d"), "ab C1 d");
  EXPECT_EQ(GroupHexPairs("a b-c"), "ab c");
  // The bit value: the key typed beside the value shown, on either side of it.
  struct BitCase {
    const char* typed;
    const char* shown;
    const char* kept;
  };
  // One character equal to the shown value is set aside and the rest is taken as the new key: "10"
  // over "1" leaves 0. An empty field or a key that is not a bit gives 0, as "1a" over "1" does.
  for (const BitCase& c : {BitCase{"01", "0", "1"}, BitCase{"10", "0", "1"}, BitCase{"00", "0", "0"}, BitCase{"10", "1", "0"},
                           BitCase{"1", "0", "1"}, BitCase{"", "1", "0"}, BitCase{"7", "0", "0"}, BitCase{"1a", "1", "0"}})
    EXPECT_EQ(FilterBitData(c.typed, c.shown), c.kept) << c.typed << " over " << c.shown;
  // A single digit at the end still makes a byte, so "2" becomes 0x02.
  EXPECT_EQ(ParseHexBytes("01 FF 2"), std::string("\x01\xFF\x02", 3));
  EXPECT_EQ(ParseHexNumber(""), 0);
}

TEST_F(ConnectionViewTest, CommandModeWritesBitsAndBytesButNothingPastTheArea) {
  store->m_bOffline = 0;
  store->m_byDestId = 31;
  view.OpenCommandMode();
  CCommandModeDlg* dialog = view.CommandModeDialog();
  ASSERT_TRUE(dialog && dialog->IsCreated());
  EXPECT_EQ(dialog->ItemText(COMMAND_DUMP_ID).substr(0, 8), "00000000");
  dialog->Click(1059);   // Scene Quick
  EXPECT_EQ(dialog->ItemText(COMMAND_DUMP_ID).substr(0, 8), "00000A80");
  dialog->Click(1047);   // Common Setup
  dialog->Click(COMMAND_BIT_ID);
  dialog->Type(COMMAND_ADDRESS_ID, "0010");
  dialog->SetItemText(COMMAND_BIT_NUMBER_ID, "7");
  // A 1 typed with the caret after the "0" the field shows.
  dialog->Type(COMMAND_BIT_DATA_ID, "01");
  EXPECT_EQ(dialog->ItemText(COMMAND_BIT_DATA_ID), "1");
  // Earlier traffic is forgotten here so that the count below covers this write alone.
  console.ClearSent();
  dialog->Click(COMMAND_WRITE_ID);
  ASSERT_EQ(console.Sent().size(), 1u);
  EXPECT_EQ(testsupport::AreaOf(console.Sent()[0]), 41);
  EXPECT_EQ(testsupport::AddressOf(console.Sent()[0]), 0x0010);
  // The bit write carries one data byte. It is not the target byte's new value, since bit 7 of
  // 0x47 is itself clear.
  EXPECT_EQ(testsupport::DataOf(console.Sent()[0]), testsupport::Bytes{0x47}) << "bit 7 set";

  dialog->Click(COMMAND_BYTE_ID);
  // The last valid address is one less than the area's size. Two bytes from there would need one
  // address beyond it, and the whole write is dropped, not shortened to the byte that fits.
  const int last = static_cast<int>(CSystemData::AreaSize(41)) - 1;
  char address[8];
  std::snprintf(address, sizeof address, "%04X", last);
  dialog->Type(COMMAND_ADDRESS_ID, address);
  dialog->Type(COMMAND_DATA_ID, "0102");
  console.ClearSent();
  dialog->Click(COMMAND_WRITE_ID);
  EXPECT_TRUE(console.Sent().empty()) << "two bytes from the last address run past the area";

  // A second Ctrl+Break keeps the open dialog; once closed, a fresh one opens.
  view.OpenCommandMode();
  EXPECT_EQ(view.CommandModeDialog(), dialog);
  dialog->Click(COMMAND_CLOSE_ID);
  // The close takes effect once the events have run. The dialog object is still there to be asked,
  // although its window is gone.
  ui::Application::ProcessEvents();
  EXPECT_FALSE(dialog->IsCreated());
  view.OpenCommandMode();
  EXPECT_TRUE(view.CommandModeDialog()->IsCreated());
  // The fresh dialog starts at row 0 and does not remember the area chosen in the earlier one.
  EXPECT_EQ(view.CommandModeDialog()->CurrentRow(), 0);
}

TEST_F(ConnectionViewTest, TheCommandModeDumpFollowsTheDialogsSizeDownToItsLeast) {
  view.OpenCommandMode();
  CCommandModeDlg* dialog = view.CommandModeDialog();
  ASSERT_TRUE(dialog && dialog->IsCreated());
  dialog->ResizeDialog({1000, 400});
  ui::Application::ProcessEvents();
  ASSERT_EQ(dialog->ClientSize(), (ui::Size{1000, 400}));
  // The dump's top left corner stays at 147, 126 while its other edges follow the client area, 7
  // from the right and 8 from the bottom.
  const ui::Rect dump = dialog->ItemRect(COMMAND_DUMP_ID);
  EXPECT_EQ(dump.left, 147);
  EXPECT_EQ(dump.top, 126);
  EXPECT_EQ(dump.right, 1000 - 7);
  EXPECT_EQ(dump.bottom, 400 - 8);
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  dialog->Grab().SavePng(VX4E_TEST_OUTPUT_DIR "/command_mode_1000x400.png");
  dialog->ResizeDialog({300, 60});
  ui::Application::ProcessEvents();
  // A request for 300 by 60 is raised to the least client size in both directions.
  EXPECT_EQ(dialog->ClientSize(), (ui::Size{800, 128}));
  dialog->EndDialog(0);
}

// The fill is the first position less the second, with the queue's size added when that is
// negative: 3 - 510 + 512 is 5. The rate turns bytes into bits and halves them: 2500 * 8 / 2 is
// 10000.
TEST(ZepInfoFigures, QueueFillWrapsAndRatesCountBitsOverTwoSeconds) {
  EXPECT_EQ(QueueFill(3, 510, 512), 5u);
  EXPECT_EQ(QueueFill(10, 4, 512), 6u);
  EXPECT_EQ(RateOverTwoSeconds(2500), 10000u);
}

// The recorder is a global because the entry point is a plain function pointer, which cannot carry
// a capture.
std::vector<int> gLoopBack;
int RecordLoopBack(int on) {
  gLoopBack.push_back(on);
  return 1;
}

TEST_F(ConnectionViewTest, TheCommOptionSwitchesTheLoopBackAndTheProbe) {
  store->m_nInterfaceType = INTERFACE_SERIAL;
  gInterfaceEntryPoints.LoopBackModeChange = &RecordLoopBack;
  gLoopBack.clear();
  view.OnInterfaceInfo();
  CZepInfoDlg* dialog = view.InterfaceInfoDialog();
  ASSERT_TRUE(dialog && dialog->IsCreated());
  EXPECT_TRUE(dialog->IsItemChecked(ZEP_SEND_RECEIVE_ID));
  dialog->Click(ZEP_SEND_ONLY_ID);
  dialog->Click(ZEP_SEND_RECEIVE_ID);
  ui::Application::ProcessEvents();
  // The two messages run opposite ways: send only turns the loop back off with 0 and posts a probe
  // message with 1, and send and receive does the reverse.
  EXPECT_EQ(gLoopBack, (std::vector<int>{0, 1}));
  const auto probes = view.Of(WMU_KEEPALIVE_TIMER);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0].wParam, 1u);
  EXPECT_EQ(probes[1].wParam, 0u);

  // The option is changed once more and the dialog ended, so the mark found after reopening must
  // come from a state kept outside the dialog's window.
  dialog->Click(ZEP_SEND_ONLY_ID);
  dialog->EndDialog(0);
  ui::Application::ProcessEvents();
  view.OnInterfaceInfo();
  ASSERT_TRUE(view.InterfaceInfoDialog()->IsCreated());
  EXPECT_TRUE(view.InterfaceInfoDialog()->IsItemChecked(ZEP_SEND_ONLY_ID)) << "the option outlives the dialog";
  store->m_bLineOpen = 1;
}

}  // namespace
