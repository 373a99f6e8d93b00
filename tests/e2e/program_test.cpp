// The built program, started in a temporary program folder under a private X server.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "data/maps/scene_addresses.h"
#include "platform/sys/ini_file.h"
#include "platform/ui/geometry.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/program_install.h"
#include "tests/e2e/x_server.h"
#include "tests/files/system_file_fixture.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kStartTimeoutMs = 15000;
constexpr int kExitTimeoutMs = 5000;
constexpr int kPaintPollMs = 100;
constexpr long kBackupFileCount = 19;   // one file per backed-up console image
constexpr const char* kTitle = "VX4E Manager";
constexpr const char* kExitTitle = "EXIT CONFIRMATION";
constexpr int kViewBackgroundId = 353;
constexpr ui::Point kBackgroundProbe{323, 30};   // nothing stands there on the view
constexpr ui::COLORREF kCurrentTabColour = ui::RGB(255, 247, 165);
constexpr int kTabProbeY = 74 + 8;
constexpr ui::Point kOkButton{240, 130};       // of the exit confirmation, in its own coordinates
constexpr ui::Point kCancelButton{80, 130};
constexpr ui::Point kExitBoxProbe{40, 104};      // inside its message box, beside the icon
constexpr ui::COLORREF kExitBoxColour = ui::RGB(0x6B, 0xA5, 0x7B);
constexpr int kEchoWaitMs = 400;               // a click's write comes back from the simulation
constexpr ui::COLORREF kSectionColour = ui::RGB(57, 57, 57);   // a section's panel
// The output CH VIEW's SEL button, and the MATRIX tab and MATRIX 1 of the channel select popup
// it opens, in view coordinates.
constexpr ui::Point kSelButton{34, 124};
constexpr ui::Point kMatrixTab{219, 131};
constexpr ui::Point kMatrix1Cell{106, 181};
// The lower panel's MUTE button and mute master 1, in view coordinates: an edit of the scene.
constexpr ui::Point kMuteModeButton{342, 582};
constexpr ui::Point kMuteMaster1{382, 572};
// A disk for the whole program folder: the program and its data, with room to fill.
constexpr const char* kWholeProgramDiskSize = "400m";
// What tells a painted message box from a black one: its margins light, its text and its
// button's caption dark (pixels below this sum of red, green and blue).
constexpr int kDarkBrightness = 3 * 96;
constexpr int kBoxMargin = 4;
constexpr int kBoxFootHeight = 48;     // the button row
constexpr int kTextDarkPixels = 500;   // a few lines of text
constexpr int kButtonDarkPixels = 20;  // "OK"

// Configures input unit 1 in the Unit backup and its copy in the Patch backup as an analog unit
// with an analog card of two channels in card slot 1.
void FitAnalogCardInInputUnit1(const std::filesystem::path& backup) {
  constexpr int kInputUnit1TypeByte = 4;
  constexpr int kInputUnit1Card1Byte = 20;
  constexpr char kAnalogUnit = 0;
  constexpr char kTwoChannelAnalogCard = 125;
  for (const char* name : {"Unit1.dat", "Patch1.dat"}) {
    std::fstream file(backup / name, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(kInputUnit1TypeByte);
    file.put(kAnalogUnit);
    file.seekp(kInputUnit1Card1Byte);
    file.put(kTwoChannelAnalogCard);
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::FindOnPath("Xvfb").empty()) GTEST_SKIP() << "needs Xvfb";
    program = e2e::InstallBuiltProgram(folder.Path());
    fs::create_directories(runtime.Path());
    fs::create_directories(VX4E_TEST_OUTPUT_DIR);
  }

  void StartServer(int width, int height) {
    server.reset();
    server = std::make_unique<e2e::XServer>(width, height);
    ASSERT_TRUE(server->Running());
  }

  // Asks the program to close as a window manager would; it asks for confirmation first.
  void RequestCloseAndAnswer(e2e::XWindow window, ui::Point button) {
    server->RequestClose(window);
    const auto popups = server->WaitForWindows(kExitTitle, 1, kStartTimeoutMs);
    ASSERT_EQ(popups.size(), 1u) << "no exit confirmation";
    EXPECT_EQ(popups[0].width, 320);   // 300 x 150 and the frame, in whole frame pieces
    EXPECT_EQ(popups[0].height, 168);
    // A click before its first paint has landed is lost.
    const ui::Point probe{popups[0].x + kExitBoxProbe.x, popups[0].y + kExitBoxProbe.y};
    LookUntil("e2e_exit_confirmation",
              [&](const ui::Bitmap& screen) { return screen.GetPixel(probe.x, probe.y) == kExitBoxColour; });
    ASSERT_TRUE(server->Click(popups[0].x + button.x, popups[0].y + button.y));
  }

  // Closes and confirms; the program must end cleanly in time.
  void CloseAndExpectCleanExit(e2e::ChildProcess& process, e2e::XWindow window) {
    RequestCloseAndAnswer(window, kOkButton);
    const std::optional<int> status = process.WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "did not exit after the close request";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(server->MappedWindows(kTitle).empty());
  }

  std::unique_ptr<e2e::ChildProcess> Start() { return e2e::StartProgram(program, server->DisplayName(), runtime.Path()); }

  // A picture kept as PNG for a look.
  static const ui::Bitmap& Keep(const std::string& name, const ui::Bitmap& screen) {
    EXPECT_TRUE(screen.SavePng(std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name + ".png"));
    return screen;
  }
  // The real X server's picture of the whole screen, kept.
  ui::Bitmap Screenshot(const std::string& name) { return Keep(name, server->Screenshot()); }

  // Takes pictures until one `shows` what is waited for, or the start time-out passes: what a
  // window, a click or a key brings is drawn once the program gets to it, and an edit only after
  // the simulation's echo. Nothing is written between the pictures, so the wait is the program's.
  template <class Shows>
  ui::Bitmap WaitToSee(Shows shows) {
    for (int waitedMs = 0;; waitedMs += kPaintPollMs) {
      ui::Bitmap screen = server->Screenshot();
      if (shows(screen) || waitedMs >= kStartTimeoutMs) return screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPaintPollMs));
    }
  }
  // The same, the last picture kept.
  template <class Shows>
  ui::Bitmap LookUntil(const std::string& name, Shows shows) {
    return Keep(name, WaitToSee(shows));
  }
  // The window is mapped before its first paint has landed: pictures until the view's
  // background shows at the probe.
  ui::Bitmap ScreenshotOncePainted(const std::string& name, ui::Point view) {
    const ui::COLORREF expected = Background().GetPixel(kBackgroundProbe.x, kBackgroundProbe.y);
    return LookUntil(name, [&](const ui::Bitmap& screen) {
      return screen.GetPixel(view.x + kBackgroundProbe.x, view.y + kBackgroundProbe.y) == expected;
    });
  }

  // Starts the program and waits for its main window (the first 800 pixels wide).
  std::optional<e2e::WindowInfo> WaitForMainWindow() {
    for (int waitedMs = 0; waitedMs < kStartTimeoutMs; waitedMs += kPaintPollMs) {
      for (const e2e::WindowInfo& window : server->MappedWindows(kTitle))
        if (window.width == 800) return window;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPaintPollMs));
    }
    return std::nullopt;
  }

  // One start and clean exit, which leaves the data files of a first run.
  void RunOnce() {
    auto process = Start();
    const auto main = WaitForMainWindow();
    ASSERT_TRUE(main.has_value()) << "no main window";
    CloseAndExpectCleanExit(*process, main->id);
  }

  // Every file under the data folder with its bytes.
  std::map<fs::path, std::string> DataFiles() const {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path() / "DATA")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // A click in view coordinates, then a picture once the console's echo has been drawn.
  ui::Bitmap ClickAndLook(ui::Point view, int x, int y, const std::string& name) {
    EXPECT_TRUE(server->Click(view.x + x, view.y + y));
    std::this_thread::sleep_for(std::chrono::milliseconds(kEchoWaitMs));
    return Screenshot(name);
  }
  // A click in view coordinates, then pictures until the screen `shows` its outcome.
  template <class Shows>
  ui::Bitmap ClickUntil(ui::Point view, int x, int y, const std::string& name, Shows shows) {
    EXPECT_TRUE(server->Click(view.x + x, view.y + y));
    return LookUntil(name, shows);
  }
  template <class Shows>
  ui::Bitmap KeysUntil(const std::string& keys, const std::string& name, Shows shows) {
    EXPECT_TRUE(server->Keys(keys));
    return LookUntil(name, shows);
  }
  ui::Bitmap KeysAndLook(const std::string& keys, const std::string& name) {
    EXPECT_TRUE(server->Keys(keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(kEchoWaitMs));
    return Screenshot(name);
  }

  static const ui::Bitmap& Background() {
    static const ui::Bitmap background = ui::Bitmap::FromResource(kViewBackgroundId);
    return background;
  }

  std::unique_ptr<e2e::XServer> server;
  testsupport::TempProgramFolder folder;
  testsupport::TempProgramFolder runtime;
  fs::path program;
};

TEST_F(ProgramTest, ComesUpClosesCleanlyAndRefusesASecondCopy) {
  StartServer(kScreenWidth, kScreenHeight);
  auto first = Start();
  ASSERT_TRUE(first->Started());
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no main window";
  const e2e::WindowInfo main = windows[0];
  EXPECT_EQ(main.width, 800);
  EXPECT_GT(main.height, 600);   // the menu bar above the 800 x 600 view
  EXPECT_EQ(main.x, (kScreenWidth - 800) / 2);

  const ui::Point view{main.x, main.y + main.height - 600};
  const ui::Bitmap screen = ScreenshotOncePainted("e2e_main_window", view);
  ASSERT_EQ(screen.GetSize(), (ui::Size{kScreenWidth, kScreenHeight}));
  EXPECT_EQ(screen.GetPixel(view.x + kBackgroundProbe.x, view.y + kBackgroundProbe.y),
            Background().GetPixel(kBackgroundProbe.x, kBackgroundProbe.y));

  // A second copy says it cannot run, and ends once the message is answered.
  auto second = Start();
  const auto both = server->WaitForWindows(kTitle, 2, kStartTimeoutMs);
  ASSERT_EQ(both.size(), 2u) << "no already-running message";
  const e2e::WindowInfo box = both[0].id == main.id ? both[1] : both[0];
  EXPECT_LT(box.width, 800);
  Screenshot("e2e_already_running");
  EXPECT_FALSE(second->WaitForExit(200).has_value());   // it waits for the user
  server->PressReturn(box.id);
  EXPECT_TRUE(second->WaitForExit(kExitTimeoutMs).has_value());
  EXPECT_EQ(server->MappedWindows(kTitle).size(), 1u);   // the first copy is untouched

  CloseAndExpectCleanExit(*first, main.id);
  // A clean exit saves the console's images for the next start, and the settings it keeps.
  const fs::path backups = folder.Path() / "DATA" / "BACKUP";
  ASSERT_TRUE(fs::is_directory(backups));
  EXPECT_EQ(std::distance(fs::directory_iterator(backups), fs::directory_iterator{}), kBackupFileCount);
  EXPECT_TRUE(fs::exists(folder.Path() / "VX4E.ini"));
}

// A user's first minutes: the console's screen, a page chosen on the strip and by Tab, the
// function menu and a function chosen there, Esc back to the menu, then an exit that is first
// cancelled and then confirmed.
TEST_F(ProgramTest, TheConsoleScreenFollowsTheUserAndTheExitAsksFirst) {
  StartServer(kScreenWidth, kScreenHeight);
  auto program = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no main window";
  const e2e::WindowInfo main = windows[0];
  const ui::Point view{main.x, main.y + main.height - 600};
  const auto tabLit = [&](const ui::Bitmap& screen, int stripX) {
    return screen.GetPixel(view.x + 8 + stripX, view.y + kTabProbeY) == kCurrentTabColour;
  };
  // UTILITY (the fresh folder's function 4): the PREFERENCE page current, its panel drawn.
  ui::Bitmap screen = ScreenshotOncePainted("e2e_utility", view);
  EXPECT_TRUE(tabLit(screen, 3));                                          // "PREFERENCE"
  EXPECT_EQ(screen.GetPixel(view.x + 68, view.y + 290), ui::RGB(57, 57, 57));   // PREFERENCES panel
  EXPECT_EQ(screen.GetPixel(view.x + 8 + 559 + 20, view.y + 90 + 15 + 108), ui::kBlack);  // a clock box

  // A click on "USER DEFINE" (strip x 120) selects it once the console has echoed the page.
  screen =
      ClickUntil(view, 128, 84, "e2e_user_define", [&](const ui::Bitmap& s) { return tabLit(s, 82) && !tabLit(s, 3); });
  EXPECT_TRUE(tabLit(screen, 82));
  EXPECT_FALSE(tabLit(screen, 3));
  screen = KeysUntil("Tab", "e2e_tab", [&](const ui::Bitmap& s) { return tabLit(s, 168); });   // "LOAD / SAVE"
  EXPECT_TRUE(tabLit(screen, 168));
  screen = KeysAndLook("alt+0", "e2e_alt0");                               // six pages: no tenth
  EXPECT_TRUE(tabLit(screen, 168));

  // The function-menu button opens the menu, UTILITY's lamp lit; function 18 opens on "ATT".
  screen = ClickUntil(view, 754, 79, "e2e_function_menu", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + 437, view.y + 135) == ui::RGB(255, 255, 128) &&
           s.GetPixel(view.x + 245, view.y + 395) == ui::RGB(0, 64, 128);
  });
  EXPECT_EQ(screen.GetPixel(view.x + 437, view.y + 135), ui::RGB(255, 255, 128));
  EXPECT_EQ(screen.GetPixel(view.x + 245, view.y + 395), ui::RGB(0, 64, 128));   // function 18, off
  screen = ClickUntil(view, 255, 395, "e2e_function_18", [&](const ui::Bitmap& s) { return tabLit(s, 3); });
  EXPECT_TRUE(tabLit(screen, 3));                                          // "ATT"
  screen = KeysUntil("Escape", "e2e_escape", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + 245, view.y + 395) == ui::RGB(0, 128, 255);
  });                                                                            // back to the menu
  EXPECT_EQ(screen.GetPixel(view.x + 245, view.y + 395), ui::RGB(0, 128, 255));  // 18 lit now

  RequestCloseAndAnswer(main.id, kCancelButton);
  EXPECT_FALSE(program->WaitForExit(1000).has_value()) << "CANCEL ended the program";
  CloseAndExpectCleanExit(*program, main.id);
}

// A popup is a top-level window of its own lying wholly over the main window: the screen shows
// it painted, not as a hole.
TEST_F(ProgramTest, APopupShowsOnTheScreenOverTheMainWindow) {
  StartServer(kScreenWidth, kScreenHeight);
  auto program = Start();
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  ScreenshotOncePainted("e2e_popup_start", {main->x, main->y + main->height - 600});
  server->RequestClose(main->id);
  const auto popups = server->WaitForWindows(kExitTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(popups.size(), 1u) << "no exit confirmation";
  const ui::Point probe{popups[0].x + kExitBoxProbe.x, popups[0].y + kExitBoxProbe.y};
  const ui::Bitmap screen = LookUntil("e2e_popup_exit_confirmation", [&](const ui::Bitmap& s) {
    return s.GetPixel(probe.x, probe.y) == kExitBoxColour;
  });
  EXPECT_EQ(screen.GetPixel(probe.x, probe.y), kExitBoxColour);
  ASSERT_TRUE(server->Click(popups[0].x + kOkButton.x, popups[0].y + kOkButton.y));
  EXPECT_TRUE(program->WaitForExit(kExitTimeoutMs).has_value());
}

TEST_F(ProgramTest, SmallScreensGetTheFrameAtTheTopLeft) {
  struct Case {
    int width, height;
    bool menu;
    const char* screenshot;
  };
  // An exact 800 x 600 screen gets the bare popup that fills it; a smaller one the captioned
  // frame at the top-left corner, the menu taking its place from the view.
  for (const Case& c : {Case{800, 600, false, "e2e_screen_800x600"}, Case{640, 480, true, "e2e_screen_640x480"}}) {
    SCOPED_TRACE(c.screenshot);
    StartServer(c.width, c.height);
    auto program = Start();
    const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
    ASSERT_EQ(windows.size(), 1u) << "no main window";
    EXPECT_EQ(windows[0].x, 0);
    EXPECT_EQ(windows[0].y, 0);
    EXPECT_EQ(windows[0].width, 800);
    EXPECT_EQ(windows[0].height, 600);
    const ui::Bitmap screen = ScreenshotOncePainted(c.screenshot, {0, 0});
    const ui::COLORREF top = Background().GetPixel(400, 5);
    EXPECT_EQ(screen.GetPixel(400, 5) != top, c.menu);   // the menu bar's top row
    CloseAndExpectCleanExit(*program, windows[0].id);
  }
}

TEST_F(ProgramTest, DamagedSettingsFileCostsNoDataFile) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const auto before = DataFiles();
  ASSERT_FALSE(before.empty());
  const std::string garbage("\x01\xFE[SYS\x00TEM\n\x9C=\xFF", 14);
  std::ofstream(folder.Path() / "VX4E.ini", std::ios::binary) << garbage;

  // The file is no settings text: it is kept aside, and the start says so before the main window.
  auto process = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no message";
  EXPECT_LT(windows[0].width, 800);
  server->PressReturn(windows[0].id);
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  EXPECT_EQ(DataFiles(), before);   // the start-up is over: everything is still there, unchanged
  std::ifstream aside(folder.Path() / "VX4E.ini.bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
  CloseAndExpectCleanExit(*process, main->id);
}

TEST_F(ProgramTest, CutBackupIsKeptAsideAndNamedOnce) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const fs::path scene = folder.Path() / "DATA" / "BACKUP" / "Scene1.dat";
  fs::resize_file(scene, 10000);
  std::ifstream in(scene, std::ios::binary);
  const std::string cut(std::istreambuf_iterator<char>(in), {});

  // The start-up tells of the file before the main window comes up.
  auto process = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no message";
  EXPECT_LT(windows[0].width, 800);
  Screenshot("e2e_backup_kept_aside");
  server->PressReturn(windows[0].id);
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  EXPECT_EQ(server->MappedWindows(kTitle).size(), 1u);
  CloseAndExpectCleanExit(*process, main->id);

  std::ifstream aside(scene.string() + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), cut);
  EXPECT_EQ(fs::file_size(scene), 20480u);

  // The next start has nothing more to tell.
  process = Start();
  const auto first = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].width, 800);
  CloseAndExpectCleanExit(*process, first[0].id);
}

TEST_F(ProgramTest, TerminationSignalEndsTheProgramAsExitDoesWithTheBackupsSaved) {
  StartServer(kScreenWidth, kScreenHeight);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const fs::path backups = folder.Path() / "DATA" / "BACKUP";
    if (fs::exists(backups)) {
      for (const auto& entry : fs::directory_iterator(backups)) fs::remove(entry.path());
    }
    auto process = Start();
    const auto main = WaitForMainWindow();
    ASSERT_TRUE(main.has_value()) << "no main window";
    ASSERT_EQ(kill(process->Pid(), signal), 0);
    const std::optional<int> status = process->WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "did not exit after the signal";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(server->MappedWindows(kTitle).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(backups), fs::directory_iterator{}), kBackupFileCount);
  }
}

// The X server going away under the program ends it as a termination signal does: the edit made
// offline since the start is in the backups, every backup file is whole, the exit is clean.
// Then the same with SIGTERM arriving at the moment the server ends.
TEST_F(ProgramTest, ALostDisplayEndsTheProgramAsASignalDoesWithTheEditSaved) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const fs::path backups = folder.Path() / "DATA" / "BACKUP";
  std::map<fs::path, uintmax_t> sizes;
  for (const auto& entry : fs::directory_iterator(backups)) sizes[entry.path()] = entry.file_size();
  ASSERT_EQ(static_cast<long>(sizes.size()), kBackupFileCount);
  const auto channelOneOn = [&] {
    std::ifstream scene(backups / "Scene1.dat", std::ios::binary);
    scene.seekg(SC_INPUT_ON);
    return (scene.get() & 1) != 0;
  };
  const auto expectWholeBackups = [&] {
    for (const auto& [path, size] : sizes) EXPECT_EQ(fs::file_size(path), size) << path;
    EXPECT_EQ(std::distance(fs::directory_iterator(backups), fs::directory_iterator{}), kBackupFileCount);
  };
  const bool onBefore = channelOneOn();

  auto program = Start();
  auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  const ui::Point view{main->x, main->y + main->height - 600};
  ScreenshotOncePainted("e2e_lost_display_start", view);
  ClickAndLook(view, 754, 79, "e2e_lost_display_menu");
  ClickAndLook(view, 735, 395, "e2e_lost_display_ch_view");              // function 23
  ClickAndLook(view, 8 + 738, 90 + 413, "e2e_lost_display_on");          // ON of CH 1
  server->Stop();
  std::optional<int> status = program->WaitForExit(kExitTimeoutMs);
  ASSERT_TRUE(status.has_value()) << "did not exit after the display went";
  EXPECT_EQ(*status, 0);
  EXPECT_NE(channelOneOn(), onBefore) << "the edit was lost";
  expectWholeBackups();

  StartServer(kScreenWidth, kScreenHeight);
  program = Start();
  main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  ASSERT_EQ(kill(program->Pid(), SIGTERM), 0);
  server->Stop();
  status = program->WaitForExit(kExitTimeoutMs);
  ASSERT_TRUE(status.has_value()) << "did not exit after the signal and the display's end";
  EXPECT_EQ(*status, 0);
  expectWholeBackups();
}

// The road of one edit through the real program offline: a Scene backup that links CH 1/2,
// CH VIEW on function 23 showing both, a fader drag and an ON click that come back from the
// simulation onto CH VIEW and onto both FADER VIEW strips.
TEST_F(ProgramTest, AChannelEditComesBackFromTheSimulationOnBothPages) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  {
    std::fstream scene(folder.Path() / "DATA" / "BACKUP" / "Scene1.dat", std::ios::binary | std::ios::in | std::ios::out);
    scene.seekg(SC_INPUT_PAIR_ON);
    const char paired = static_cast<char>(scene.get() | 1);
    scene.seekp(SC_INPUT_PAIR_ON);
    scene.put(paired);
  }
  auto program = Start();
  // The edited byte no longer matches the file's checksum: the start keeps the original aside
  // and says so before the main window comes.
  const auto box = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(box.size(), 1u) << "no message";
  EXPECT_LT(box[0].width, 800);
  server->PressReturn(box[0].id);
  const std::optional<e2e::WindowInfo> found = WaitForMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window";
  const e2e::WindowInfo main = *found;
  const ui::Point view{main.x, main.y + main.height - 600};
  ScreenshotOncePainted("e2e_channel_start", view);
  ClickAndLook(view, 754, 79, "e2e_channel_menu");
  constexpr ui::COLORREF kSection = kSectionColour;
  constexpr ui::Point kSecondDelay{8 + 600, 90 + 20};   // framed only while a pair is shown
  ui::Bitmap screen = ClickUntil(view, 735, 395, "e2e_ch_view", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kSecondDelay.x, view.y + kSecondDelay.y) == kSection;
  });
  EXPECT_EQ(screen.GetPixel(view.x + kSecondDelay.x, view.y + kSecondDelay.y), kSection);

  // The fader 1324 (window at view (724, 295)), its knob at level 0 near the bottom.
  constexpr ui::Point kFaderKnob{724 + 10, 295 + 141};
  const ui::Bitmap before = screen;
  EXPECT_TRUE(server->Drag(view.x + kFaderKnob.x, view.y + kFaderKnob.y, 0, -60));
  const auto knobMoved = [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kFaderKnob.x, view.y + kFaderKnob.y) !=
           before.GetPixel(view.x + kFaderKnob.x, view.y + kFaderKnob.y);
  };
  screen = LookUntil("e2e_ch_view_fader", knobMoved);
  EXPECT_TRUE(knobMoved(screen)) << "the knob left its place after the echo";
  screen = ClickAndLook(view, 8 + 738, 90 + 413, "e2e_ch_view_on");   // ON 1323

  ClickAndLook(view, 8 + 95, 82, "e2e_fader_view_tab");                 // the FADER VIEW tab
  constexpr ui::Point kMainArea{8 + 5, 90 + 50};
  for (int waitedMs = 0; waitedMs < kStartTimeoutMs; waitedMs += kPaintPollMs) {
    screen = Screenshot("e2e_fader_view");
    if (screen.GetPixel(view.x + kMainArea.x, view.y + kMainArea.y) == kSection) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPaintPollMs));
  }
  EXPECT_EQ(screen.GetPixel(view.x + kMainArea.x, view.y + kMainArea.y), kSection);
  // Left of the destination list's first column: the list window's own background.
  constexpr ui::Point kCopyList{8 + 418 + 3, 90 + 88 + 100};
  screen = ClickUntil(view, 8 + 170, 82, "e2e_ch_copy", [&](const ui::Bitmap& s) {   // CH COPY
    return s.GetPixel(view.x + kCopyList.x, view.y + kCopyList.y) == kSection;
  });
  EXPECT_EQ(screen.GetPixel(view.x + kCopyList.x, view.y + kCopyList.y), kSection) << "the copy page's list";
  CloseAndExpectCleanExit(*program, main.id);
}

// The output side through the real program offline: function 15's CH VIEW on MIX 1, a fader
// drag and an ON click that show only with the simulation's echo, then MATRIX 1 picked in the
// channel select popup, which takes the TO MATRIX panels away.
TEST_F(ProgramTest, AnOutputEditComesBackFromTheSimulationOnChView) {
  StartServer(kScreenWidth, kScreenHeight);
  auto program = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no main window";
  const e2e::WindowInfo main = windows[0];
  const ui::Point view{main.x, main.y + main.height - 600};
  ScreenshotOncePainted("e2e_out_start", view);
  ClickAndLook(view, 754, 79, "e2e_out_menu");
  constexpr ui::COLORREF kSection = kSectionColour;
  constexpr ui::Point kMatrixPanel{8 + 300, 90 + 420};   // framed while TO MATRIX is shown
  constexpr ui::Point kSecondDelay{8 + 600, 90 + 20};    // framed only while a pair is shown
  ui::Bitmap screen = ClickUntil(view, 735, 265, "e2e_out_ch_view", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kMatrixPanel.x, view.y + kMatrixPanel.y) == kSection;
  });
  EXPECT_EQ(screen.GetPixel(view.x + kMatrixPanel.x, view.y + kMatrixPanel.y), kSection);
  EXPECT_NE(screen.GetPixel(view.x + kSecondDelay.x, view.y + kSecondDelay.y), kSection) << "MIX 1 alone";

  // The fader 1275 (window at view (724, 295)), its knob at level 0 near the bottom.
  constexpr ui::Point kFaderKnob{724 + 10, 295 + 141};
  const ui::Bitmap before = screen;
  EXPECT_TRUE(server->Drag(view.x + kFaderKnob.x, view.y + kFaderKnob.y, 0, -60));
  const auto knobMoved = [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kFaderKnob.x, view.y + kFaderKnob.y) !=
           before.GetPixel(view.x + kFaderKnob.x, view.y + kFaderKnob.y);
  };
  screen = LookUntil("e2e_out_ch_view_fader", knobMoved);
  EXPECT_TRUE(knobMoved(screen)) << "the knob left its place after the echo";
  const ui::Bitmap offState = screen;
  constexpr ui::Point kOn{746, 503};   // ON 1273
  screen = ClickUntil(view, kOn.x, kOn.y, "e2e_out_ch_view_on", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kOn.x, view.y + kOn.y) != offState.GetPixel(view.x + kOn.x, view.y + kOn.y);
  });
  EXPECT_NE(screen.GetPixel(view.x + kOn.x, view.y + kOn.y), offState.GetPixel(view.x + kOn.x, view.y + kOn.y));

  ClickAndLook(view, kSelButton.x, kSelButton.y, "e2e_out_select");
  ClickAndLook(view, kMatrixTab.x, kMatrixTab.y, "e2e_out_select_matrix");
  screen = ClickUntil(view, kMatrix1Cell.x, kMatrix1Cell.y, "e2e_out_matrix_1", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kMatrixPanel.x, view.y + kMatrixPanel.y) != kSection;
  });
  EXPECT_NE(screen.GetPixel(view.x + kMatrixPanel.x, view.y + kMatrixPanel.y), kSection) << "no TO MATRIX for a MATRIX";
  CloseAndExpectCleanExit(*program, main.id);
}

// Function 16's insert pages offline: POST EQ on the INSERT/DIRECT POINT page lights with the
// simulation's echo, and the INSERT/DIRECT VIEW page draws CH 1's insert there and, once INSERT
// ON is set, the return into the row.
TEST_F(ProgramTest, TheInsertPagesShowTheirEditsAfterTheEcho) {
  StartServer(kScreenWidth, kScreenHeight);
  auto program = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no main window";
  const e2e::WindowInfo main = windows[0];
  const ui::Point view{main.x, main.y + main.height - 600};
  constexpr ui::COLORREF kDiagram = 0x848484;
  constexpr ui::Point kPointTab{380, 84};
  constexpr ui::Point kViewTab{518, 84};
  constexpr ui::Point kPostEq{317, 188};        // row 0's POST EQ button
  constexpr ui::Point kSendRoute{8 + 323, 90 + 130};   // POST EQ's send line above the row
  constexpr ui::Point kInsertOn{8 + 728, 90 + 123};
  constexpr ui::Point kReturnRoute{8 + 353, 90 + 175};  // the return into the row at POST EQ
  ScreenshotOncePainted("e2e_insert_start", view);
  ClickAndLook(view, 754, 79, "e2e_insert_menu");
  ClickAndLook(view, 63, 395, "e2e_insert_patch");
  ui::Bitmap screen = ClickAndLook(view, kPointTab.x, kPointTab.y, "e2e_insert_point");
  const ui::COLORREF off = screen.GetPixel(view.x + kPostEq.x, view.y + kPostEq.y);
  screen = ClickUntil(view, kPostEq.x, kPostEq.y, "e2e_insert_point_post_eq",
                      [&](const ui::Bitmap& s) { return s.GetPixel(view.x + kPostEq.x, view.y + kPostEq.y) != off; });
  EXPECT_NE(screen.GetPixel(view.x + kPostEq.x, view.y + kPostEq.y), off) << "POST EQ lit after the echo";
  screen = ClickUntil(view, kViewTab.x, kViewTab.y, "e2e_insert_view", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kSendRoute.x, view.y + kSendRoute.y) == ui::kBlack &&
           s.GetPixel(view.x + kReturnRoute.x, view.y + kReturnRoute.y) == kDiagram;
  });
  EXPECT_EQ(screen.GetPixel(view.x + kSendRoute.x, view.y + kSendRoute.y), ui::kBlack) << "the send at POST EQ";
  EXPECT_EQ(screen.GetPixel(view.x + kReturnRoute.x, view.y + kReturnRoute.y), kDiagram) << "no return while off";
  screen = ClickUntil(view, kInsertOn.x, kInsertOn.y, "e2e_insert_view_on", [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + kReturnRoute.x, view.y + kReturnRoute.y) == ui::kBlack;
  });
  EXPECT_EQ(screen.GetPixel(view.x + kReturnRoute.x, view.y + kReturnRoute.y), ui::kBlack) << "the return once on";
  CloseAndExpectCleanExit(*program, main.id);
}

// The SYSTEM CONNECTION function offline with a Unit backup that configures output unit 1 as
// an RW3: the diagram shows it as a configured unit, the CASCADE and DITHER switches light with
// the simulation's echo, and an input unit's picture leads to the INPUT UNIT tab.
TEST_F(ProgramTest, TheSystemFunctionShowsTheConfiguredUnitAndItsEditsComeBack) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  constexpr int kOutputUnit1TypeByte = 14;   // in the Unit area and its copy in the Patch area
  constexpr char kRw3 = 3;
  for (const char* name : {"Unit1.dat", "Patch1.dat"}) {
    std::fstream file(folder.Path() / "DATA" / "BACKUP" / name, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(kOutputUnit1TypeByte);
    file.put(kRw3);
  }
  auto program = Start();
  // The edited bytes no longer match the files' checksums: the start says so first.
  const auto box = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(box.size(), 1u) << "no message";
  server->PressReturn(box[0].id);
  const std::optional<e2e::WindowInfo> found = WaitForMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window";
  const ui::Point view{found->x, found->y + found->height - 600};
  const auto page = [&](int x, int y) { return ui::Point{view.x + 8 + x, view.y + 90 + y}; };
  const auto tabLit = [&](const ui::Bitmap& screen, int stripX) {
    return screen.GetPixel(view.x + 8 + stripX, view.y + kTabProbeY) == kCurrentTabColour;
  };
  ScreenshotOncePainted("e2e_system_start", view);
  ClickAndLook(view, 754, 79, "e2e_system_menu");
  const ui::Point outputUnit1 = page(688 + 4, 50 + 4);   // a configured unit: yellow
  constexpr ui::COLORREF kConfigured = ui::RGB(240, 220, 40);
  // The tab lights before the diagram has drawn its units: the look waits for both.
  ui::Bitmap screen = ClickUntil(view, 543, 135, "e2e_system_connection", [&](const ui::Bitmap& s) {
    return tabLit(s, 3) && s.GetPixel(outputUnit1.x, outputUnit1.y) == kConfigured;
  });
  EXPECT_TRUE(tabLit(screen, 3));   // "SYSTEM CONNECTION"
  EXPECT_EQ(screen.GetPixel(outputUnit1.x, outputUnit1.y), kConfigured);

  ClickAndLook(view, 8 + 235, 82, "e2e_system_cascade");   // "CASCADE"
  const ui::Point mix17 = page(293 + 15, 261 + 8);
  const ui::Bitmap off = Screenshot("e2e_system_cascade_off");
  screen = ClickUntil(view, mix17.x - view.x, mix17.y - view.y, "e2e_system_mix17", [&](const ui::Bitmap& s) {
    return s.GetPixel(mix17.x, mix17.y) != off.GetPixel(mix17.x, mix17.y);
  });
  EXPECT_NE(screen.GetPixel(mix17.x, mix17.y), off.GetPixel(mix17.x, mix17.y)) << "MIX 17 lit after the echo";

  ClickAndLook(view, 8 + 550, 82, "e2e_system_dither");   // "DITHER"
  const ui::Point on00 = page(276 + 20, 90 + 7);
  const ui::Bitmap before = Screenshot("e2e_system_dither_off");
  screen = ClickUntil(view, on00.x - view.x, on00.y - view.y, "e2e_system_dither_on", [&](const ui::Bitmap& s) {
    return s.GetPixel(on00.x, on00.y) != before.GetPixel(on00.x, on00.y);
  });
  EXPECT_NE(screen.GetPixel(on00.x, on00.y), before.GetPixel(on00.x, on00.y)) << "ON after the echo";

  ClickAndLook(view, 8 + 60, 82, "e2e_system_back");   // "SYSTEM CONNECTION"
  const ui::Point inputUnit2 = page(460 + 40, 50 + 29 + 13);
  screen = ClickUntil(view, inputUnit2.x - view.x, inputUnit2.y - view.y, "e2e_system_input_unit",
                      [&](const ui::Bitmap& s) { return tabLit(s, 300); });
  EXPECT_TRUE(tabLit(screen, 300));                                                // "INPUT UNIT"
  CloseAndExpectCleanExit(*program, found->id);
}

// The INPUT UNIT page offline with a Unit backup that configures input unit 1 as an RQ3 with a
// VNR2-ML in slot 1: the card and its two panels show, side 0's +48V lights and its gain text
// changes after the simulation's echo.
TEST_F(ProgramTest, TheInputUnitPageShowsTheConfiguredCardAndItsEditsComeBack) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  FitAnalogCardInInputUnit1(folder.Path() / "DATA" / "BACKUP");
  auto program = Start();
  const auto box = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(box.size(), 1u) << "no message";
  server->PressReturn(box[0].id);
  const std::optional<e2e::WindowInfo> found = WaitForMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window";
  const ui::Point view{found->x, found->y + found->height - 600};
  const auto tabLit = [&](const ui::Bitmap& screen, int stripX) {
    return screen.GetPixel(view.x + 8 + stripX, view.y + kTabProbeY) == kCurrentTabColour;
  };
  ScreenshotOncePainted("e2e_unit_start", view);
  ClickAndLook(view, 754, 79, "e2e_unit_menu");
  ClickUntil(view, 543, 135, "e2e_unit_system", [&](const ui::Bitmap& s) { return tabLit(s, 3); });
  ui::Bitmap screen = ClickUntil(view, 8 + 315, 82, "e2e_unit_input_unit",
                                 [&](const ui::Bitmap& s) { return tabLit(s, 300); });   // "INPUT UNIT"
  EXPECT_TRUE(tabLit(screen, 300));
  const ui::Point phantom{view.x + 182, view.y + 371};                               // side 0's +48V, beside its text
  const ui::COLORREF before = screen.GetPixel(phantom.x, phantom.y);
  screen = ClickUntil(view, 192, 375, "e2e_unit_48v",
                      [&](const ui::Bitmap& s) { return s.GetPixel(phantom.x, phantom.y) != before; });
  EXPECT_NE(screen.GetPixel(phantom.x, phantom.y), before) << "+48V lit after the echo";
  const ui::Rect gainText{view.x + 165, view.y + 444, view.x + 195, view.y + 456};   // side 0's gain
  const auto differing = [&](const ui::Bitmap& a, const ui::Bitmap& b) {
    int n = 0;
    for (int y = gainText.top; y < gainText.bottom; ++y)
      for (int x = gainText.left; x < gainText.right; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
  };
  EXPECT_TRUE(server->Drag(view.x + 178, view.y + 424, 0, -30));
  const ui::Bitmap dragged = LookUntil("e2e_unit_gain", [&](const ui::Bitmap& s) { return differing(screen, s) > 0; });
  EXPECT_GT(differing(screen, dragged), 0) << "the gain text changed after the echo";
  CloseAndExpectCleanExit(*program, found->id);
}

// The UNIT NAME page offline with the same unit: a port name typed on the PC keyboard is written,
// shows after the echo and reaches the Unit backup at the exit.
TEST_F(ProgramTest, AUnitNameTypedOnThePcKeyboardIsWrittenAndComesBack) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  FitAnalogCardInInputUnit1(folder.Path() / "DATA" / "BACKUP");
  auto program = Start();
  const auto box = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(box.size(), 1u) << "no message";
  server->PressReturn(box[0].id);
  const std::optional<e2e::WindowInfo> found = WaitForMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window";
  const ui::Point view{found->x, found->y + found->height - 600};
  const auto page = [&](int x, int y) { return ui::Point{8 + x, 90 + y}; };
  ScreenshotOncePainted("e2e_unit_name_start", view);
  const auto tabLit = [&](const ui::Bitmap& screen, int stripX) {
    return screen.GetPixel(view.x + 8 + stripX, view.y + kTabProbeY) == kCurrentTabColour;
  };
  ClickAndLook(view, 754, 79, "e2e_unit_name_menu");
  // Each page comes after the echo of its function and page bytes: the next click waits for it.
  ClickUntil(view, 543, 135, "e2e_unit_name_system", [&](const ui::Bitmap& s) { return tabLit(s, 3); });
  ClickUntil(view, 8 + 612, 82, "e2e_unit_name_page",
             [&](const ui::Bitmap& s) { return tabLit(s, 612); });                 // "UNIT NAME"
  const ui::Point row0 = page(268 + 23, 129 + 7);                                  // port name of row 0
  const auto editing = [&](const ui::Bitmap& s) {
    return s.GetPixel(view.x + row0.x - 20, view.y + row0.y + 5) == ui::RGB(128, 255, 255);
  };
  ui::Bitmap screen = ClickUntil(view, row0.x, row0.y, "e2e_unit_name_editing", editing);
  EXPECT_TRUE(editing(screen)) << "editing look";
  KeysAndLook("K I C K", "e2e_unit_name_typed");
  const ui::Point enter = page(373 + 36, 239 + 9);
  screen =
      ClickUntil(view, enter.x, enter.y, "e2e_unit_name_entered", [&](const ui::Bitmap& s) { return !editing(s); });
  EXPECT_FALSE(editing(screen));
  CloseAndExpectCleanExit(*program, found->id);
  // The name record of input unit 1, card slot 0, channel 0 went to the backup at the exit.
  std::ifstream unit(folder.Path() / "DATA" / "BACKUP" / "Unit1.dat", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(unit), {});
  ASSERT_GE(bytes.size(), 916u);
  EXPECT_EQ(bytes.substr(912, 4), "KICK");
}

// Without a window manager nothing moves the keyboard focus but the program: a popup takes it
// when it opens, and keys that still reach the main window below (focused again here, as a
// click on it would) go to the popup on top.
TEST_F(ProgramTest, KeysReachThePopupOnTopWhileTheMainWindowHoldsTheFocus) {
  StartServer(kScreenWidth, kScreenHeight);
  auto program = Start();
  const std::optional<e2e::WindowInfo> found = WaitForMainWindow();
  ASSERT_TRUE(found.has_value()) << "no main window";
  const ui::Point view{found->x, found->y + found->height - 600};
  ScreenshotOncePainted("e2e_keys_start", view);

  // INPUT PATCH: a click on CH 1's 2TR IN 1 L cell asks for the patch confirmation; Esc cancels it.
  ClickAndLook(view, 754, 79, "e2e_keys_menu");
  ClickAndLook(view, 62, 395, "e2e_keys_input_patch");                       // PATCH IN
  ClickAndLook(view, 178, 239, "e2e_keys_patch_confirmation");
  ASSERT_EQ(server->WaitForWindows("PATCH", 1, kStartTimeoutMs).size(), 1u) << "no confirmation";
  ASSERT_TRUE(server->Focus(found->id));
  KeysAndLook("Escape", "e2e_keys_patch_escaped");
  EXPECT_TRUE(server->MappedWindows("PATCH").empty()) << "Esc did not reach the confirmation";

  // SCENE STORE on scene 01.0: letters typed go into the title field.
  ClickAndLook(view, 754, 79, "e2e_keys_menu_again");
  ClickAndLook(view, 254, 135, "e2e_keys_scene");                            // SCENE
  ClickAndLook(view, 110, 326, "e2e_keys_scene_10");
  ClickAndLook(view, 112, 486, "e2e_keys_store");                            // STORE
  const auto store = server->WaitForWindows("SCENE STORE", 1, kStartTimeoutMs);
  ASSERT_EQ(store.size(), 1u) << "no SCENE STORE";
  std::this_thread::sleep_for(std::chrono::milliseconds(kEchoWaitMs));
  const ui::Rect title = ui::Rect::FromSize(store[0].x + 26, store[0].y + 42, 300, 20);   // the first title letters
  const ui::Bitmap before = Screenshot("e2e_keys_store_open");
  ASSERT_TRUE(server->Focus(found->id));
  const ui::Bitmap after = KeysAndLook("X Y Z", "e2e_keys_store_typed");
  int changed = 0;
  for (int y = title.top; y < title.bottom; ++y)
    for (int x = title.left; x < title.right; ++x) changed += before.GetPixel(x, y) != after.GetPixel(x, y);
  EXPECT_GT(changed, 20) << "the typed letters did not reach the title field";
  KeysAndLook("Escape", "e2e_keys_store_escaped");
  EXPECT_TRUE(server->MappedWindows("SCENE STORE").empty());
  CloseAndExpectCleanExit(*program, found->id);
}

// A FIFO where a backup or the settings file belongs neither hangs the start nor stops a signal:
// the start-up tells of it in a message box, and SIGTERM while that box is up ends the program as
// Exit would, the FIFO kept aside and a file of the program's own in its place.
TEST_F(ProgramTest, SignalDuringAStartMessageEndsTheProgramWithTheBackupsSaved) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  for (const fs::path& relative : {fs::path("DATA") / "BACKUP" / "Scene1.dat", fs::path("VX4E.ini")}) {
    SCOPED_TRACE(relative);
    const fs::path fifo = folder.Path() / relative;
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    auto process = Start();
    const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
    ASSERT_EQ(windows.size(), 1u) << "no message";
    EXPECT_LT(windows[0].width, 800);
    Screenshot("e2e_fifo_" + relative.filename().string());
    ASSERT_EQ(kill(process->Pid(), SIGTERM), 0);
    const std::optional<int> status = process->WaitForExit(kExitTimeoutMs);
    ASSERT_TRUE(status.has_value()) << "did not exit after the signal";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(server->MappedWindows(kTitle).empty());
    EXPECT_TRUE(fs::is_fifo(fifo.string() + ".bad"));
    EXPECT_TRUE(fs::is_regular_file(fifo));
    fs::remove(fifo.string() + ".bad");
  }
  EXPECT_EQ(fs::file_size(folder.Path() / "DATA" / "BACKUP" / "Scene1.dat"), 20480u);
}

// LOAD of a whole-show file cut short: the format check refuses it, and the load leaves MIDI
// byte 1 without its busy bit (as the exit saves it) and the scene folder as it was.
TEST_F(ProgramTest, ARefusedLoadLeavesMidiFreeAndTheScenesAsTheyWere) {
  constexpr ui::Point kLoadSaveTab{215, 84};
  constexpr ui::Point kFirstFile{8 + 348 + 40, 90 + 14 + 30};
  constexpr ui::Point kLoadButton{8 + 300, 90 + 273};
  constexpr int kPopupButtonY = 130;   // OK of the confirmation (its right one) and of the result
  constexpr int kOkFromRight = 102;
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const fs::path shows = folder.Path() / "shows";
  fs::create_directory(shows);
  {
    showfixture::InMemoryShow show;
    for (uint16_t slot : {1, 2, 3}) show.Store(sysfile::kKindScene, slot);
    CSystemFileSaver saver(show);
    showfixture::SelectWholeShow(saver);
    ASSERT_EQ(saver.Save(shows / "CUT.VX4", nullptr), sysfile::kResultDone);
  }
  fs::resize_file(shows / "CUT.VX4", 42000);
  ASSERT_TRUE(plat::IniWriteString(folder.Path() / "VX4E.ini", "CARD", "DRIVE", shows.string() + "/"));
  const auto sceneFiles = [&] {
    auto files = DataFiles();
    std::erase_if(files, [&](const auto& file) { return file.first.parent_path().filename() != "SCENE"; });
    return files;
  };
  const auto before = sceneFiles();

  auto process = Start();
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  const ui::Point view{main->x, main->y + main->height - 600};
  ScreenshotOncePainted("e2e_load_start", view);
  ClickAndLook(view, kLoadSaveTab.x, kLoadSaveTab.y, "e2e_load_page");
  ClickAndLook(view, kFirstFile.x, kFirstFile.y, "e2e_load_selected");
  ClickAndLook(view, kLoadButton.x, kLoadButton.y, "e2e_load_confirm");
  const auto confirm = server->WaitForWindows("FILE LOAD", 1, kStartTimeoutMs);
  ASSERT_EQ(confirm.size(), 1u) << "no load confirmation";
  ASSERT_TRUE(server->Click(confirm[0].x + confirm[0].width - kOkFromRight, confirm[0].y + kPopupButtonY));
  const auto refused = server->WaitForWindows("VX4E LOAD FILE", 1, kStartTimeoutMs);
  ASSERT_EQ(refused.size(), 1u) << "no result of the load";
  Screenshot("e2e_load_refused");
  ASSERT_TRUE(server->Click(refused[0].x + refused[0].width / 2, refused[0].y + kPopupButtonY));
  std::this_thread::sleep_for(std::chrono::milliseconds(kEchoWaitMs));
  CloseAndExpectCleanExit(*process, main->id);

  std::ifstream midi(folder.Path() / "DATA" / "BACKUP" / "MidiPgm.dat", std::ios::binary);
  midi.seekg(1);
  EXPECT_EQ(midi.get(), 0x00) << "MIDI byte 1 kept the load's busy bit";
  EXPECT_TRUE(sceneFiles() == before) << "the scene folder changed";
}

// A small file system mounted over the backup folder (only where the test may mount one).
class SmallBackupDisk {
 public:
  explicit SmallBackupDisk(const fs::path& folder, const std::string& size = "512k") : folder_(folder) {
    const fs::path saved = folder.string() + ".saved";
    fs::rename(folder, saved);
    fs::create_directory(folder);
    mounted_ = mount("vx4e-test", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    fs::copy(saved, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(saved);
  }
  ~SmallBackupDisk() {
    if (mounted_) umount(folder_.c_str());
  }
  bool Mounted() const { return mounted_; }
  // Fills the disk up to `free` bytes.
  void LeaveFree(size_t free) {
    struct statvfs disk {};
    ASSERT_EQ(statvfs(folder_.c_str(), &disk), 0);
    const size_t available = size_t(disk.f_bavail) * disk.f_frsize;
    ASSERT_GT(available, free);
    std::ofstream(folder_ / "filler", std::ios::binary) << std::string(available - free, '\0');
  }
  void Empty() { fs::remove(folder_ / "filler"); }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// Exit on a backup disk too full even for the record of what it could not save: the record goes
// beside the program, so the box's promise that the next start names the files holds. A signal
// while the box is up ends it and the exit, with the code of an unsaved exit.
TEST_F(ProgramTest, FullDiskExitBoxKeepsItsPromiseAndASignalEndsIt) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const fs::path backups = folder.Path() / "DATA" / "BACKUP";
  SmallBackupDisk disk(backups);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const auto backupFiles = [&] {
    auto files = DataFiles();
    std::erase_if(files, [&](const auto& file) { return file.first.parent_path() != backups; });
    return files;
  };
  const auto before = backupFiles();

  auto process = Start();
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  disk.LeaveFree(0);
  RequestCloseAndAnswer(main->id, kOkButton);
  // The main window, the exit's wait message and the box.
  std::vector<e2e::WindowInfo> windows = server->WaitForWindows(kTitle, 3, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 3u) << "no box of the unsaved files";
  Screenshot("e2e_exit_unsaved_box");
  ASSERT_EQ(kill(process->Pid(), SIGTERM), 0);
  const std::optional<int> status = process->WaitForExit(1000);
  ASSERT_TRUE(status.has_value()) << "the box held the exit up after the signal";
  EXPECT_EQ(*status, 2);
  std::ifstream record(folder.Path() / "Unsaved.txt", std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(record), {}).find("Scene1.dat"), std::string::npos);
  disk.Empty();
  EXPECT_TRUE(backupFiles() == before) << "an unsaved backup lost what the last save wrote";

  // The next start names them before the main window comes, and drops the record.
  process = Start();
  windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no message";
  EXPECT_LT(windows[0].width, 800);
  Screenshot("e2e_exit_unsaved_named");
  server->PressReturn(windows[0].id);
  const auto next = WaitForMainWindow();
  ASSERT_TRUE(next.has_value()) << "no main window";
  EXPECT_FALSE(fs::exists(folder.Path() / "Unsaved.txt"));
  CloseAndExpectCleanExit(*process, next->id);
}

TEST_F(ProgramTest, FullDiskAtExitIsToldByTheExitCodeAndAtTheNextStart) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  const fs::path scene = folder.Path() / "DATA" / "BACKUP" / "Scene1.dat";
  SmallBackupDisk disk(scene.parent_path());
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::ifstream in(scene, std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(in), {});

  auto process = Start();
  auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  disk.LeaveFree(8 * 1024);   // less than a scene
  ASSERT_EQ(kill(process->Pid(), SIGTERM), 0);
  const std::optional<int> status = process->WaitForExit(kExitTimeoutMs);
  ASSERT_TRUE(status.has_value()) << "did not exit after the signal";
  EXPECT_NE(*status, 0);
  std::ifstream after(scene, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
  std::ifstream log(folder.Path() / "DATA" / "LOG" / "ERROR.LOG", std::ios::binary);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(log), {}).find("Scene1.dat"), std::string::npos);

  // The next start says what was not saved, before the main window comes.
  disk.Empty();
  process = Start();
  const auto windows = server->WaitForWindows(kTitle, 1, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 1u) << "no message";
  EXPECT_LT(windows[0].width, 800);
  Screenshot("e2e_not_saved_at_exit");
  server->PressReturn(windows[0].id);
  main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  CloseAndExpectCleanExit(*process, main->id);
}

// The whole program folder on a full disk, closed by the user after an edit: the box naming the
// files the exit could not save is painted, its list and its OK button there, within a second,
// and its OK ends the program with the code of an unsaved exit.
TEST_F(ProgramTest, FullDiskExitBoxIsPaintedWithItsListAndAnswered) {
  StartServer(kScreenWidth, kScreenHeight);
  RunOnce();
  SmallBackupDisk disk(folder.Path(), kWholeProgramDiskSize);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  auto process = Start();
  const auto main = WaitForMainWindow();
  ASSERT_TRUE(main.has_value()) << "no main window";
  const ui::Point view{main->x, main->y + main->height - 600};
  ScreenshotOncePainted("e2e_full_disk_start", view);
  ClickAndLook(view, kMuteModeButton.x, kMuteModeButton.y, "e2e_full_disk_mute_mode");
  ClickAndLook(view, kMuteMaster1.x, kMuteMaster1.y, "e2e_full_disk_edit");
  disk.LeaveFree(0);
  RequestCloseAndAnswer(main->id, kOkButton);
  const auto closed = std::chrono::steady_clock::now();

  // The main window, the exit's wait message and the box, the widest after the main window.
  const std::vector<e2e::WindowInfo> windows = server->WaitForWindows(kTitle, 3, kStartTimeoutMs);
  ASSERT_EQ(windows.size(), 3u) << "no box of the unsaved files";
  e2e::WindowInfo box{};
  for (const e2e::WindowInfo& w : windows)
    if (w.width < main->width && w.width > box.width) box = w;
  // Its face: light, with dark lines of text down its left and the OK button at its foot.
  const auto painted = [&](const ui::Bitmap& screen) {
    const auto dark = [&](int x, int y) {
      const ui::COLORREF c = screen.GetPixel(x, y);
      return ui::GetRValue(c) + ui::GetGValue(c) + ui::GetBValue(c) < kDarkBrightness;
    };
    const auto darkIn = [&](int left, int top, int right, int bottom) {
      int count = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) count += dark(x, y);
      return count;
    };
    const int textRows = box.height - kBoxFootHeight;
    return !dark(box.x + kBoxMargin, box.y + kBoxMargin) &&
           darkIn(box.x, box.y, box.x + box.width / 2, box.y + textRows) > kTextDarkPixels &&
           darkIn(box.x + box.width / 2, box.y + textRows, box.x + box.width, box.y + box.height) > kButtonDarkPixels &&
           !dark(box.x + box.width - kBoxMargin, box.y + box.height - kBoxMargin);
  };
  // Timed to the picture that shows it, before that picture is kept.
  const ui::Bitmap screen = WaitToSee(painted);
  const auto shown = std::chrono::steady_clock::now();
  Keep("e2e_full_disk_exit_box", screen);
  EXPECT_TRUE(painted(screen)) << "the box was not painted";
  EXPECT_LT(shown - closed, std::chrono::seconds(1) + std::chrono::milliseconds(kPaintPollMs));

  server->PressReturn(box.id);
  const std::optional<int> status = process->WaitForExit(kExitTimeoutMs);
  ASSERT_TRUE(status.has_value()) << "OK did not end the exit";
  EXPECT_NE(*status, 0);
}

}  // namespace
