#pragma once
// What the program wires to the MIDI/GPI/TC function: the GPI and FADER START pages' USER DEFINE
// KEY SETUP window, assignment rules and record texts from the user-define keys, the GPI page's
// TEST through the soft keys' GPI outputs of the main view, and the store popup's MIDI EVENT
// SETUP.
#include "screens/library/windows/library_window_openers.h"
#include "screens/monitor/midi_gpi/assignment_hooks.h"

class ProgramMidiGpiHooks : public MidiGpiAssignmentHooks {
 public:
  std::unique_ptr<ui::Window> OpenUserDefineKey(ui::Window* owner, int form, int index, int place) override;
  void EnforceUniqueAssignments(int code, int source, int unit, int port, int port2) override;
  void GpiInRecordTexts(int port, std::string& function, std::string& parameter) override;
  void DriveGpiOut(int source, int parameter, int port, int on) override;
};

// The store chain's library windows, and the MIDI EVENT SETUP popup of a scene comment.
class ProgramLibraryPopups : public StoreChainLibraryOpener {
 public:
  std::unique_ptr<CPBase> OpenMidiEventSetup(ui::Window* owner, int scene, int cursor, const uint8_t* comment) override;
  void ReadMidiEvents(CPBase& editor, MidiEventResult& result) override;
};
