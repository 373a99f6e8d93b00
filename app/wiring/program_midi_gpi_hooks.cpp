/*
 * Connects the MIDI/GPI pages and the store popup to the windows and rules that serve them. The
 * setup windows are built here and handed over to the caller, or dropped when their creation
 * fails. Record texts and the uniqueness rule work on the data store, while a GPI output test goes
 * through the main view's soft keys; without a store or a main view these calls change nothing but
 * the texts they clear.
 */
#include "app/wiring/program_midi_gpi_hooks.h"

#include "app/lower_panel/user_keys_pane.h"
#include "app/view/marovin_view.h"
#include "controls/base/skin_host.h"
#include "data/assign/assignment_record.h"
#include "data/assign/assignment_rules.h"
#include "data/store/system_data.h"
#include "screens/monitor/midi_gpi/midi_event_popup.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_popup.h"

// The pages' forms are the window's kinds.
static_assert(ASSIGN_FORM_GPI_IN == USER_DEFINE_KEY_KIND_GPI && ASSIGN_FORM_FADER_START == USER_DEFINE_KEY_KIND_FADER);

std::unique_ptr<ui::Window> ProgramMidiGpiHooks::OpenUserDefineKey(ui::Window* owner, int form, int index, int place) {
  auto setup = std::make_unique<CPUserDefineKey>(owner, form, index, place);
  // A window that failed to create is destroyed here, so the caller tests only for null.
  if (!setup->IsCreated()) return nullptr;
  return setup;
}

void ProgramMidiGpiHooks::EnforceUniqueAssignments(int code, int source, int unit, int port, int port2) {
  // The leading :: picks the free function; the bare name would find this member instead.
  if (CSystemData* sd = CSystemData::Instance()) ::EnforceUniqueAssignments(*sd, code, source, unit, port, port2);
}

void ProgramMidiGpiHooks::GpiInRecordTexts(int port, std::string& function, std::string& parameter) {
  // Both texts are emptied first, so a missing store or a port out of range leaves no text of an
  // earlier port.
  function.clear();
  parameter.clear();
  const CSystemData* sd = CSystemData::Instance();
  if (!sd || port < 0 || port >= 2 * ASSIGN_RECORDS_PER_TABLE) return;
  // Ports 0-7 are the console's, 8-15 the engine's.
  const int table = port < ASSIGN_RECORDS_PER_TABLE ? ASSIGN_TABLE_CONSOLE_GPI : ASSIGN_TABLE_ENGINE_GPI;
  // The remainder is the record within the table: port 11 reads record 3 of the engine's table,
  // port 3 the same record of the console's.
  const AssignmentTexts texts =
      FormatAssignment(*sd, ReadAssignRecord(*sd, table, port % ASSIGN_RECORDS_PER_TABLE), AssignTextStyle::GpiPage);
  function = texts.function;
  parameter = texts.parameter;
}

void ProgramMidiGpiHooks::DriveGpiOut(int source, int parameter, int port, int on) {
  // The cast gives null when there is no main view or it is of another class, and the output is
  // then left alone.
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
  // The editor arrives as its base class. One that is not the MIDI event popup yields a default
  // result, so the caller never reads leftover values.
  if (const auto* events = dynamic_cast<const CPMidiEventSetup*>(&editor)) result = events->Record().Result();
  else result = MidiEventResult{};
}
