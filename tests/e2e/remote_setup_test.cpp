// The REMOTE CONTROL SETUP dialog of the real program under a private X server, the remote
// link identified by the stand-in console on a private JACK server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/sys/ini_file.h"
#include "platform/ui/geometry.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/program_install.h"
#include "tests/e2e/x_server.h"
#include "tests/remote/remote_stand_in.h"
#include "tests/support/jack_server.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRemoteScreenWidth = 1024;
constexpr int kRemoteScreenHeight = 768;
constexpr int kRemoteStartMs = 15000;
constexpr int kRemoteSettleMs = 800;
constexpr int kRemotePollMs = 100;
constexpr const char* kRemoteMainTitle = "VX4E Manager";
constexpr const char* kRemoteSetupTitle = "REMOTE CONTROL SETUP";
// The dialog's size in dialog units; its controls' centres in dialog units.
constexpr double kRemoteSetupWidthDu = 267;
constexpr double kRemoteSetupHeightDu = 274;
constexpr ui::Point kResyncDu{171, 12};
constexpr ui::Point kExitDu{236, 257};
constexpr ui::Rect kIndicatorDu{205, 4, 262, 21};
constexpr ui::Point kFunctionButton{754, 79};   // view coordinates
constexpr ui::Point kRemoteKey{512, 494};       // in the function menu
constexpr ui::Point kRemoteKeyLamp{505, 493};   // the key's plug: green while the link is online
constexpr ui::Point kOptionMenu{64, 9};        // of the main window's menu bar
constexpr ui::COLORREF kOnlineRed = ui::RGB(255, 0, 0);
constexpr ui::COLORREF kOfflineBlue = ui::RGB(0, 0, 255);

class RemoteSetupProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::FindOnPath("Xvfb").empty()) GTEST_SKIP() << "needs Xvfb";
    program = e2e::InstallBuiltProgram(folder.Path());
    fs::create_directories(runtime.Path());
    fs::create_directories(VX4E_TEST_OUTPUT_DIR);
    // The program's output is the stand-in's input and the other way round.
    plat::IniWriteString(folder.Path() / "VX4E.ini", "REMOTE", "DEVICEIN", remotetest::kStandInOut);
    plat::IniWriteString(folder.Path() / "VX4E.ini", "REMOTE", "DEVICEOUT", remotetest::kStandInIn);
    server = std::make_unique<e2e::XServer>(kRemoteScreenWidth, kRemoteScreenHeight);
    ASSERT_TRUE(server->Running());
  }

  // The JACK server's name reaches the program through the environment it inherits.
  std::unique_ptr<e2e::ChildProcess> Start() { return e2e::StartProgram(program, server->DisplayName(), runtime.Path()); }
  std::optional<e2e::WindowInfo> WaitForWindow(const std::string& title, int width = 0) {
    for (int waited = 0; waited < kRemoteStartMs; waited += kRemotePollMs) {
      for (const e2e::WindowInfo& w : server->MappedWindows(title))
        if (width == 0 || w.width == width) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(kRemotePollMs));
    }
    return std::nullopt;
  }
  ui::Bitmap Look(const std::string& name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRemoteSettleMs));
    ui::Bitmap screen = server->Screenshot();
    EXPECT_TRUE(screen.SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name + ".png"));
    return screen;
  }
  // Option, "&Remote Control Setup".
  std::optional<e2e::WindowInfo> OpenSetup(const e2e::WindowInfo& main) {
    if (!server->Click(main.x + kOptionMenu.x, main.y + kOptionMenu.y)) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRemoteSettleMs));
    if (!server->Keys("r")) return std::nullopt;
    return WaitForWindow(kRemoteSetupTitle);
  }
  // A dialog-unit point of the dialog on the screen.
  static ui::Point OnDialog(const e2e::WindowInfo& d, ui::Point du) {
    return {d.x + int(du.x * d.width / kRemoteSetupWidthDu), d.y + int(du.y * d.height / kRemoteSetupHeightDu)};
  }
  // How many pixels of `colour` the link indicator shows.
  static int IndicatorPixels(const ui::Bitmap& screen, const e2e::WindowInfo& d, ui::COLORREF colour) {
    const ui::Point a = OnDialog(d, {kIndicatorDu.left, kIndicatorDu.top});
    const ui::Point b = OnDialog(d, {kIndicatorDu.right, kIndicatorDu.bottom});
    int n = 0;
    for (int y = a.y; y < b.y; ++y)
      for (int x = a.x; x < b.x; ++x) n += screen.GetPixel(x, y) == colour;
    return n;
  }

  testsupport::JackServer jack;
  remotetest::StandInConsole console;
  std::unique_ptr<e2e::XServer> server;
  testsupport::TempProgramFolder folder;
  testsupport::TempProgramFolder runtime;
  fs::path program;
};

TEST_F(RemoteSetupProgramTest, TheDialogShowsOfflineAndReSynchronizeBringsTheLinkOnline) {
  ASSERT_TRUE(jack.Ok()) << jack.Error();
  ASSERT_TRUE(console.Ok());
  auto process = Start();
  const auto main = WaitForWindow(kRemoteMainTitle, 800);
  ASSERT_TRUE(main.has_value()) << "no main window";
  const ui::Point view{main->x, main->y + main->height - 600};
  ASSERT_TRUE(console.WaitReceived(30, kRemoteStartMs)) << "the link was not identified";

  // The REMOTE key of the function menu takes the identified link offline.
  ASSERT_TRUE(server->Click(view.x + kFunctionButton.x, view.y + kFunctionButton.y));
  const ui::Bitmap online = Look("e2e_remote_menu_online");
  const ui::Point key{view.x + kRemoteKeyLamp.x, view.y + kRemoteKeyLamp.y};
  ASSERT_TRUE(server->Click(view.x + kRemoteKey.x, view.y + kRemoteKey.y));
  const ui::Bitmap offline = Look("e2e_remote_key_offline");
  EXPECT_NE(offline.GetPixel(key.x, key.y), online.GetPixel(key.x, key.y)) << "the key's lamp goes out";

  auto dialog = OpenSetup(*main);
  ASSERT_TRUE(dialog.has_value()) << "no REMOTE CONTROL SETUP";
  ui::Bitmap screen = Look("e2e_remote_setup_offline");
  EXPECT_GT(IndicatorPixels(screen, *dialog, kOfflineBlue), 300) << "the OFFLINE picture";

  console.ClearReceived();
  const ui::Point resync = OnDialog(*dialog, kResyncDu);
  ASSERT_TRUE(server->Click(resync.x, resync.y));
  // The question comes in a message box of the dialog's caption.
  std::optional<e2e::WindowInfo> question;
  for (const e2e::WindowInfo& w : server->WaitForWindows(kRemoteSetupTitle, 2, kRemoteStartMs))
    if (w.id != dialog->id) question = w;
  ASSERT_TRUE(question.has_value()) << "no \"Are you sure ?\"";
  Look("e2e_remote_setup_question");
  server->PressReturn(question->id);
  screen = Look("e2e_remote_setup_online");
  EXPECT_GT(IndicatorPixels(screen, *dialog, kOnlineRed), 300) << "the ONLINE picture";
  EXPECT_TRUE(console.WaitReceived(5, kRemoteStartMs)) << "everything is sent again";

  const ui::Point exit = OnDialog(*dialog, kExitDu);
  ASSERT_TRUE(server->Click(exit.x, exit.y));
  std::this_thread::sleep_for(std::chrono::milliseconds(kRemoteSettleMs));
  EXPECT_TRUE(server->MappedWindows(kRemoteSetupTitle).empty()) << "EXIT hides it";
  screen = Look("e2e_remote_setup_hidden");
  EXPECT_EQ(screen.GetPixel(key.x, key.y), online.GetPixel(key.x, key.y)) << "the key's lamp lights";
  dialog = OpenSetup(*main);
  ASSERT_TRUE(dialog.has_value());
  screen = Look("e2e_remote_setup_reopened");
  EXPECT_GT(IndicatorPixels(screen, *dialog, kOnlineRed), 300);

  process.reset();
}

}  // namespace
