#include "app/wiring/program_midi_gpi_hooks.h"

#include "app/lower_panel/user_keys_pane.h"
#include "app/view/marovin_view.h"
#include "controls/base/skin_host.h"
#include "screens/monitor/midi_gpi/midi_event_popup.h"

void ProgramMidiGpiHooks::DriveGpiOut(int source, int parameter, int port, int on) {
  if (auto* view = dynamic_cast<CMarovinView*>(GetSkinHost().MainView()))
    view->SceneKeys().Keys().SetGpiOut(source, parameter, port, on);
}

std::unique_ptr<CPBase> ProgramLibraryPopups::OpenMidiEventSetup(ui::Window* owner, int scene, int cursor,
                                                                 const uint8_t* comment) {
  auto popup = std::make_unique<CPMidiEventSetup>(owner, scene, cursor, comment);
  if (!popup->IsCreated()) return nullptr;
  return popup;
}

void ProgramLibraryPopups::ReadMidiEvents(CPBase& editor, MidiEventResult& result) {
  if (const auto* events = dynamic_cast<const CPMidiEventSetup*>(&editor)) result = events->Record().Result();
  else result = MidiEventResult{};
}
