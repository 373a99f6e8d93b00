// The scene list and the time-code event list through the program's own composition,
// offline: the library memory block and the directory file of the real data files, the TC
// Event and Common Setup images written through the real setters and echoed by the built-in
// simulation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/wiring/program_composition.h"
#include "controls/base/control_messages.h"
#include "controls/base/popup_stack.h"
#include "controls/lists/event_list.h"
#include "controls/lists/lib_browser.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/tc_event_text.h"
#include "data/link/interface_entry_points.h"
#include "data/records/library_layout.h"
#include "files/backups/system_data_files.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/composition_fixture.h"

namespace {

constexpr uint32_t kWaitMs = 3000;
constexpr ui::UINT kBrowserId = 1556;
constexpr ui::UINT kEventListId = 1572;

class Page : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= WMU_RADIO_RELEASE && msg <= WMU_CELL_LABEL + 0x80) notices.push_back({msg, wParam, lParam});
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  struct Notice {
    ui::UINT msg;
    ui::WPARAM wParam;
    ui::LPARAM lParam;
  };
  std::vector<ui::LPARAM> Of(ui::UINT msg) const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : notices)
      if (n.msg == msg) out.push_back(n.lParam);
    return out;
  }
  std::vector<Notice> notices;
};

class ListsComposition : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ResetPopupStack();
    ui::gbScreenChanging = 0;
    ResetSceneListState();
    ProgramCompositionTest::SetUp();
    view.store = store.get();
    store->SetView(nullptr, &view);
    ui::Application::ProcessEvents(50);   // what the start-up sent has gone
    page.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  }
  void TearDown() override {
    page.Destroy();
    ProgramCompositionTest::TearDown();
  }

  // A scene stored in the library memory block as the scene store leaves it.
  void StoreScene(int scene, const char* title) {
    uint8_t* r = CurrentDataFiles()->SceneDirectoryRecord(scene);
    std::memset(r, ' ', 16);
    std::memcpy(r, title, std::strlen(title));
    r[20] = 1;
  }
  // The directory file's byte of a scene's record, as the disk holds it.
  int DirectoryFileByte(int scene, int offset) const {
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Path())) {
      std::string name = e.path().filename().string();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name != "scene.dat") continue;
      std::ifstream in(e.path(), std::ios::binary);
      in.seekg(LibraryFileRowOf(LibraryFileId::SceneDirectory).fileRecordSize * size_t(scene) + size_t(offset));
      return in.get();
    }
    return -1;
  }
  // Serves both loops that what the receive thread sends may wait in: the windows' and the
  // plain queue of the recording view.
  bool Echoed(const std::function<bool()>& done) {
    for (uint32_t waited = 0; waited < kWaitMs && !done(); waited += 10) {
      ui::Application::ProcessEvents(5);
      pump.RunUntil(done, 5);
    }
    return done();
  }

  plat::QueuePump pump;
  synctest::FakeConsoleView view;
  Page page;
};

TEST_F(ListsComposition, TheSceneListSkipsBlanksByCommonSetupAndProtectsIntoTheDirectoryFile) {
  ASSERT_NE(CurrentDataFiles(), nullptr);
  ASSERT_NE(GetListDataHost().SceneDirectoryRecord(5), nullptr);
  StoreScene(0, "OPENING");
  StoreScene(5, "FINALE");
  for (int s = 1; s < 1000; ++s) {
    if (s != 5 && s != 0) CurrentDataFiles()->SceneDirectoryRecord(s)[20] = 0;
  }
  store->SetCommonSetupByte(51, 2);
  ASSERT_TRUE(Echoed([&] { return store->GetCommonSetupByte(51) == 2; }));

  CCLibBrowser browser;
  browser.Create({0, 40, 770, 40 + 39 + 17 * 13 + 2}, &page, kBrowserId);
  browser.Select(999, LIST_TOP_AUTO, true);
  EXPECT_EQ(browser.GetTop(), 987);
  browser.Select(0, LIST_TOP_AUTO, true);
  page.notices.clear();
  EXPECT_EQ(browser.HandleKey(KEY_DOWN, false), LIST_KEY_HANDLED);
  EXPECT_EQ(page.Of(WMU_LIST_SELECT), (std::vector<ui::LPARAM>{5}));

  browser.Select(5, LIST_TOP_AUTO, true);
  CCButton& protect = browser.ProtectButton(5);
  ASSERT_TRUE(protect.IsEnabled());
  protect.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(5, 5));
  EXPECT_EQ(CurrentDataFiles()->SceneDirectoryRecord(5)[20], 4);
  EXPECT_EQ(DirectoryFileByte(5, 20), 4);
  const auto changed = page.Of(WMU_SCENE_ENTRY_CHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], SCENE_ENTRY_PROTECT);
  // A protected scene's links stay as they are.
  const uint8_t link = CurrentDataFiles()->SceneDirectoryRecord(5)[58];
  browser.LinkButton(5, 1).SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(5, 5));
  EXPECT_EQ(CurrentDataFiles()->SceneDirectoryRecord(5)[58], link);
}

TEST_F(ListsComposition, TheEventListReadsTheEchoedTcEventsAndItsSelectionStaysInWord120) {
  // Each trigger written as the TC EVENT page writes it, and echoed before the next.
  const struct {
    int event;
    uint8_t bytes[4];
  } triggers[] = {{0, {0x01, 0x02, 0x03, 0x04}}, {1, {0x21, 0x02, 0x03, 0x04}}, {10, {0, 0, 10, 0}}, {11, {0x20, 0, 0, 30}},
                  {12, {0, 0, 12, 0}}};
  for (const auto& t : triggers) {
    const int address = 10 + 4 * t.event;
    store->SetTcEventStr(address, t.bytes, 4);
    ASSERT_TRUE(Echoed([&] { return store->GetTcEventByte(address) == t.bytes[0] && store->GetTcEventByte(address + 2) == t.bytes[2]; }))
        << "event " << t.event;
  }

  const uint8_t* image = GetListDataHost().TcEventImage();
  TcEventRowTexts t{};
  FormatTcEventRow(image, 0, GetListDataHost(), t);
  EXPECT_STREQ(t.trigger, "01:02:03.04");
  FormatTcEventRow(image, 1, GetListDataHost(), t);
  EXPECT_STREQ(t.trigger, "\xAF\x1D  77.2sec");
  EXPECT_TRUE(IsRelativeEventLate(image, 11));

  CCEventList list;
  list.Create({10, 10}, &page, kEventListId);
  EXPECT_EQ(list.KeyUp(kEventListId + 2, false), LIST_LEAVE_UP);
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(30, 38 + 17 * 3 + 5));
  EXPECT_EQ(list.GetSel(), 3);
  ASSERT_TRUE(Echoed([&] { return store->GetCommonSetupWord(EVENT_SELECTION_WORD) == 3; }));
  // Whatever else comes back leaves it.
  ui::Application::ProcessEvents(50);
  pump.RunUntil([] { return false; }, 50);
  EXPECT_EQ(store->GetCommonSetupWord(EVENT_SELECTION_WORD), 3);
}

}  // namespace
