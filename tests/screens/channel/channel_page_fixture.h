#pragma once
// The channel pages on the real road of an edit: the program's composition, a data store that
// starts offline over the test interface library (loop-back and receive thread), the built-in
// simulation answering every write, and the real main view in its frame. A setter's message
// comes back as the simulation's echo through the receive thread, which sends the view the
// data change; the fixture serves the event loop until the page shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/main_frame.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "controls/base/popup_stack.h"
#include "data/maps/area_tables.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/cursor.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/fader_view.h"
#include "sections/support/section_popups.h"
#include "tests/support/composition_fixture.h"

// The view, noting the console messages the store asks it to show, the data notices of the
// echoes and the pairing popups and send-operation popups the pages ask it for.
class MessageNotingView : public CMarovinView {
 public:
  struct AreaNotice {
    ui::UINT msg;
    int address;
    int length;   // a bit notice covers its one byte
  };
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (onMessage) onMessage(msg, wParam, lParam);
    if (IsIn(AreaMessageTable, msg)) areaNotices.push_back({msg, static_cast<int>(wParam), static_cast<int>(lParam)});
    if (IsIn(AreaBitMessageTable, msg)) areaNotices.push_back({msg, static_cast<int>(wParam), 1});
    if (msg == WMU_VIEW_REQUEST) {
      const auto& request = *reinterpret_cast<const ViewRequest*>(lParam);
      if (request.op == ViewOp::ShowConsoleMessage) {
        messages.push_back({request.a, request.text ? request.text : ""});
        busyAtMessages.push_back(ui::WaitCursor::Shown());
      }
      if (request.op == ViewOp::RefreshCurrentPage) ++pageRefreshes;
    }
    if (msg == WMU_OPEN_PAIR_POPUP) pairRequests.push_back({wParam, lParam});
    if (msg == WMU_OPEN_SEND_OPERATION) sendRequests.push_back({wParam, lParam});
    if (msg == WMU_OPEN_SELECT_POPUP && lParam) {
      const auto* args = reinterpret_cast<const SelectPopupArgs*>(lParam);
      selectRequests.push_back({static_cast<int>(wParam), static_cast<int>(args->argA), static_cast<int>(args->argB)});
    }
    if (msg == WMU_SCENE_RECALL || msg == WMU_SCENE_STORE) sceneRequests.push_back({msg, wParam});
    if (msg == WMU_AREA_CONSOLE_SETUP_A) consoleSetupWrites.push_back({wParam, lParam});
    return CMarovinView::WindowProc(msg, wParam, lParam);
  }
  // Whether a data notice over `address` came after the first `from` notices.
  bool NoticedSince(size_t from, int address) const {
    return std::any_of(areaNotices.begin() + static_cast<std::ptrdiff_t>(from), areaNotices.end(),
                       [&](const AreaNotice& a) { return a.address <= address && address < a.address + a.length; });
  }
  // Whether the notice `msg` of exactly that write came after the first `from` notices.
  bool NoticedSince(size_t from, ui::UINT msg, int address, int length) const {
    return std::any_of(areaNotices.begin() + static_cast<std::ptrdiff_t>(from), areaNotices.end(),
                       [&](const AreaNotice& a) { return a.msg == msg && a.address == address && a.length == length; });
  }
  // Called first with every message the view gets, on its thread, while a sender may wait.
  std::function<void(ui::UINT, ui::WPARAM, ui::LPARAM)> onMessage;
  std::vector<AreaNotice> areaNotices;
  int pageRefreshes = 0;
  std::vector<std::pair<int, std::string>> messages;
  std::vector<bool> busyAtMessages;   // the busy cursor was up when the message was asked for
  std::vector<std::pair<ui::WPARAM, ui::LPARAM>> pairRequests;
  std::vector<std::pair<ui::WPARAM, ui::LPARAM>> sendRequests;
  std::vector<std::pair<ui::UINT, ui::WPARAM>> sceneRequests;   // recall and store, with wParam
  std::vector<std::array<int, 3>> selectRequests;                // mode, argA, argB
  std::vector<std::pair<ui::WPARAM, ui::LPARAM>> consoleSetupWrites;   // Console Setup A data: address, length

 private:
  static bool IsIn(const std::array<ui::UINT, AREA_CODE_COUNT>& messages, ui::UINT msg) {
    return msg != 0 && std::find(messages.begin(), messages.end(), msg) != messages.end();
  }
};

class ChannelPageTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::ResetShellFlags();
    ResetPopupStack();
    ResetLastFaderViewLayer();
    ProgramCompositionTest::SetUp();
    ASSERT_EQ(store->m_bOffline, 1);
    store->m_abyConsoleSetup[0][CS_FUNCTION] = 4;
    ASSERT_TRUE(frame.CreateForScreen({1024, 768}));
    ASSERT_TRUE(view.Create(&frame));
    frame.SetActiveView(&view);
    doc.SetView(&view);
    frame.ShowWindow(ui::Show::Normal);
    Serve(50);
  }
  void TearDown() override {
    // A popup a test left open goes with its owner's result, before the windows below it.
    view.CloseAllPopups();
    ui::Application::ProcessEvents();
    view.Destroy();
    frame.Destroy();
    ProgramCompositionTest::TearDown();
  }

  static void Serve(int ms) {
    for (int waited = 0; waited < ms; waited += 10) ui::Application::ProcessEvents(10);
  }
  // Serves the event loop until `done` or three seconds (`boundMs`) have passed.
  template <class Done>
  static bool ServeUntil(Done done, int boundMs = 3000) {
    for (int waited = 0; waited < boundMs && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }
  // Makes a write through the store and serves until `done` holds and the view has had the echo's
  // notice over `address`. The receive thread writes the image before it tells the view, so an
  // image that reads the new value does not yet say that a page shows it.
  template <class Write, class Done>
  bool WriteEchoed(int address, Write write, Done done) {
    const size_t from = view.areaNotices.size();
    write();
    return ServeUntil([&] { return done() && view.NoticedSince(from, address); });
  }
  // Selects a channel as the console does: the selection byte (CS_SELECTED_INPUT or
  // CS_SELECTED_OUTPUT) written and its echo in, so that no later echo of it can put an older
  // channel back under the page; then, given a page, the page told as the view passes the
  // selection on.
  void SelectEchoed(int selectedByte, int channel, ui::Window* page = nullptr) {
    ASSERT_TRUE(WriteEchoed(
        selectedByte, [&] { store->SetConsoleSetupByte(selectedByte, channel, 0); },
        [&] { return store->GetConsoleSetupByte(selectedByte, 0) == channel; }));
    if (page)
      page->SendMessage(selectedByte == CS_SELECTED_INPUT ? WMU_SEL_INPUT_CHANNEL : WMU_SEL_OUTPUT_CHANNEL,
                        static_cast<ui::WPARAM>(channel), 0);
  }

  // The unit writers put each value into the image before they send it, so the image reads the
  // new unit while the echoes of older writes can still write over it: this serves until the
  // echo of the write at `address` made after notice `from` is in (the echoes come back in order).
  bool UnitEchoed(size_t from, int address, int length = 1) {
    return ServeUntil([&] { return view.NoticedSince(from, CSystemData::AreaMessage(AREA_UNIT), address, length); });
  }

  // Opens a function on one of its pages the way the console does: the page byte, then the
  // function byte, each written and echoed.
  void Open(int function, int page) {
    if (store->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0) != page) {
      store->SetConsoleSetupByte(CS_FUNCTION_PAGE + function, page, 0);
      ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0) == page; }));
      Serve(30);
    }
    if (view.FunctionNo() != function) {
      store->SetConsoleSetupByte(CS_FUNCTION, function, 0);
      ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == function; }));
    }
    ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == page; }));
    Serve(30);
  }
  template <class Page>
  Page* CurrentPage() {
    return dynamic_cast<Page*>(view.PageTab().GetCurrentPage());
  }
  // A Scene bit written through the store and echoed by the simulation.
  void SceneBit(int address, int bit, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetSceneBit(address, bit, value); },
        [&] { return store->GetSceneBit(address, bit) == value; }));
  }
  // The surround mode: the simulation answers a change by copying the scene into the image at
  // once and then telling the store, which has the page refreshed; that refresh is the end.
  void SurroundMode(int mode) {
    if (store->GetSceneByte(SC_SURROUND_MODE) == mode) return;
    const int refreshes = view.pageRefreshes;
    store->SetSceneByte(SC_SURROUND_MODE, mode);
    ASSERT_TRUE(
        ServeUntil([&] { return store->GetSceneByte(SC_SURROUND_MODE) == mode && view.pageRefreshes > refreshes; }));
  }
  // Pixels of the send rows where a CH VIEW page's two six-send panels (MIX SEND or TO
  // MATRIX) look apart: with like sends on both sides, none.
  static int SendRowPixelsApart(ui::Window& page) {
    constexpr int kLeft[2] = {258, 434}, kTop = 67, kWidth = 172, kRowsHeight = 284;
    page.UpdateWindow();
    const ui::Bitmap shot = page.Grab();
    int apart = 0;
    for (int y = kTop; y < kTop + kRowsHeight; ++y)
      for (int x = 0; x < kWidth; ++x) apart += shot.GetPixel(kLeft[0] + x, y) != shot.GetPixel(kLeft[1] + x, y);
    return apart;
  }
  // Pixels where two pictures of one size differ.
  static int PixelsApart(const ui::Bitmap& a, const ui::Bitmap& b) {
    int apart = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) apart += a.GetPixel(x, y) != b.GetPixel(x, y);
    return apart;
  }
  void SaveImage(ui::Window& window, const char* name) {
    std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
    window.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR "/") + name);
  }

  CMarovinDoc doc;
  CMainFrame frame{&doc};
  MessageNotingView view;
};
