#pragma once
// What the program wires to the MIDI/GPI/TC function: the GPI page's TEST through the soft
// keys' GPI outputs of the main view, and the store popup's MIDI EVENT SETUP. The USER DEFINE
// KEY SETUP window and the assignment rules keep the defaults that report them.
#include "screens/library/windows/library_window_openers.h"
#include "screens/monitor/midi_gpi/assignment_hooks.h"

class ProgramMidiGpiHooks : public MidiGpiAssignmentHooks {
 public:
  void DriveGpiOut(int source, int parameter, int port, int on) override;
};

// The store chain's library windows, and the MIDI EVENT SETUP popup of a scene comment.
class ProgramLibraryPopups : public StoreChainLibraryOpener {
 public:
  std::unique_ptr<CPBase> OpenMidiEventSetup(ui::Window* owner, int scene, int cursor, const uint8_t* comment) override;
  void ReadMidiEvents(CPBase& editor, MidiEventResult& result) override;
};
