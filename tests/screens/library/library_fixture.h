#pragma once
// The store popup, the library panel and the library window frame on the program's real road:
// the composition, an offline store over the test interface library with the built-in
// simulation, the real data files in a temporary program folder and the real main view. An
// owner window notes the popup results it gets; the events the simulation receives are noted
// on their way in.
#include <cstring>
#include <string>
#include <vector>

#include "data/link/simulation_link.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "screens/library/store_popup.h"
#include "tests/screens/channel/channel_page_fixture.h"

// A window that keeps the results of the popups it owns.
class ResultOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && wParam == 0) results.push_back(static_cast<int>(lParam));
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> results;
};

inline std::vector<std::vector<uint8_t>>& NotedEvents() {
  static std::vector<std::vector<uint8_t>> events;
  return events;
}
inline SimulationEntry& SimulationEvent() {
  static SimulationEntry entry = nullptr;
  return entry;
}
inline int NoteEvent(uint8_t* message) {
  NotedEvents().emplace_back(message, message + message[0] + 1);
  return SimulationEvent()(message);
}

class LibraryTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    files = CurrentDataFiles();
    ASSERT_NE(files, nullptr);
    SimulationEntries entries = GetSimulationEntries();
    SimulationEvent() = entries.receiveEvent;
    entries.receiveEvent = &NoteEvent;
    SetSimulationEntries(entries);
    NotedEvents().clear();
    ASSERT_TRUE(owner.Create(&view, {0, 0, 10, 10}, 1, ui::WS_CHILD));
  }
  void TearDown() override {
    view.CloseAllPopups();
    ui::Application::ProcessEvents();
    owner.Destroy();
    ChannelPageTest::TearDown();
  }

  // The word values of every event `event` the simulation received.
  static std::vector<int> EventWords(int event) {
    std::vector<int> words;
    for (const auto& m : NotedEvents())
      if (m.size() >= 8 && (m[4] << 8 | m[5]) == event) words.push_back(m[6] << 8 | m[7]);
    return words;
  }
  bool WaitResult(size_t count = 1) {
    return ServeUntil([&] { return owner.results.size() >= count; });
  }
  static void Click(ui::Window& window, ui::UINT id) { window.SendMessage(WMU_CONTROL_CLICKED, id, 1); }
  static std::string Text(const CCNameEdit& field) {
    char text[NAME_EDIT_MAX_CELLS + 1] = {};
    field.GetText(text, field.GetLength());
    return text;
  }
  void SetStoreConfirmation(bool on) {
    uint8_t& preferences = store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM];
    preferences = static_cast<uint8_t>(on ? preferences | 1 : preferences & ~1);
  }
  uint8_t* IndexEntry(int kind, int n) { return IndexRegionOf(kind).Record(files->LibraryMemory(), static_cast<size_t>(n)); }

  CDataFiles* files = nullptr;
  ResultOwner owner;
};
