#pragma once
// The GEQ function on the real road of an edit (the program's composition, an offline store,
// the simulation echoing every write, the real view), with the events the simulation receives
// noted on their way in.
#include <string>
#include <vector>

#include "data/link/simulation_link.h"
#include "data/maps/setup_addresses.h"
#include "screens/effect/geq/geq_assign.h"
#include "screens/effect/geq/geq_parameter.h"
#include "tests/screens/library/library_fixture.h"
#include "tests/screens/processing/processing_fixture.h"

class GeqPageTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ProcessingPageTest::SetUp();
    SimulationEntries entries = GetSimulationEntries();
    SimulationEvent() = entries.receiveEvent;
    entries.receiveEvent = &NoteEvent;
    SetSimulationEntries(entries);
    NotedEvents().clear();
  }
  void TearDown() override {
    view.CloseAllPopups();
    ui::Application::ProcessEvents();
    SimulationEntries entries = GetSimulationEntries();
    entries.receiveEvent = SimulationEvent();
    SetSimulationEntries(entries);
    ProcessingPageTest::TearDown();
  }

  // The data of every event `event` the simulation received.
  static std::vector<std::vector<uint8_t>> EventData(int event) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& m : NotedEvents())
      if (m.size() >= 6 && (m[4] << 8 | m[5]) == event) found.emplace_back(m.begin() + 6, m.end());
    return found;
  }
  static std::vector<int> EventWords(int event) {
    std::vector<int> words;
    for (const auto& d : EventData(event))
      if (d.size() >= 2) words.push_back(d[0] << 8 | d[1]);
    return words;
  }
  CFGeqAssign* OpenAssign(int tab) {
    Open(FUNCTION_GEQ, tab);
    return CurrentPage<CFGeqAssign>();
  }
  void ConsoleByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetConsoleSetupByte(address, value, 0); },
        [&] { return store->GetConsoleSetupByte(address, 0) == value; }));
  }
  void EngineByte(int address, int value) {
    const int engine = store->GetSelectedEngine();
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetEngineSetupByte(address, value, engine); },
        [&] { return store->GetEngineSetupByte(address, engine) == value; }));
  }
  static std::string Text(const CCTextDraw& control) { return control.GetText(); }
};
