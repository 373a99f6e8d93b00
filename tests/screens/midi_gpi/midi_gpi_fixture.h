#pragma once
// The MIDI/GPI/TC pages on the real road: the program's composition, the data store offline
// with the simulation echoing every write, and the main view opening function 3.
#include <cstring>
#include <string>

#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "screens/monitor/midi_gpi/fader_start_page.h"
#include "screens/monitor/midi_gpi/gpi_page.h"
#include "screens/monitor/midi_gpi/midi_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

class MidiGpiPageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    MidiPagePositions() = {};
    FaderStartPositions() = {};
    GpiPagePositions() = {};
  }

  CFMidi* OpenMidi(int tab) {
    Open(FUNCTION_MIDI_GPI, tab);
    return CurrentPage<CFMidi>();
  }
  CFGpi* OpenGpi() {
    Open(FUNCTION_MIDI_GPI, 2);
    return CurrentPage<CFGpi>();
  }
  CFFaderStart* OpenFaderStart() {
    Open(FUNCTION_MIDI_GPI, 4);
    return CurrentPage<CFFaderStart>();
  }
  // A MIDI word written through the store and echoed.
  void MidiWord(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetMidiWord(address, value); }, [&] { return store->GetMidiWord(address) == value; }));
  }
  static void Press(ui::Window* window, ui::UINT id, int state = 1) {
    window->SendMessage(WMU_CONTROL_CLICKED, id, state);
  }
  static void SetTitle(uint8_t* record, const char* title) {
    std::memset(record, ' ', 16);
    std::memcpy(record, title, std::strlen(title));
  }
  static uint8_t* LibraryBlock() { return CurrentDataFiles()->LibraryMemory(); }
};
