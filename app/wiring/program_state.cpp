/*
 * Lists by name the program-wide state that is still set: filled hook slots, the store and what it
 * leaves in globals, shut-down flags, and the screen's popup and drag state. It only reads and
 * clears nothing, so it can be called at any point. The composition's destructor calls it after
 * emptying its slots and prints each name, so what appears there was set elsewhere or not taken
 * back. The names come in the order of the checks, and an empty list means nothing was found.
 */
#include "app/wiring/program_state.h"

#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/text/text_source.h"
#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/link/meter_wake_events.h"
#include "data/store/data_file_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/in_ch_view_popups.h"
#include "screens/channel/name_page_popups.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/monitor/midi_gpi/assignment_hooks.h"
#include "screens/page/page_leave_hooks.h"
#include "screens/page/system_popups.h"
#include "screens/processing/processing_library.h"
#include "screens/routing/patch/insert_view_popups.h"
#include "screens/routing/patch/patch_library_opener.h"
#include "sections/support/section_popups.h"

namespace {

// Asks whether the slot is filled instead of fetching its object, since an emptied slot falls back
// to a default.
template <class Slot>
void NoteFilled(std::vector<std::string>& stray, const char* name) {
  if (Slot::Filled()) stray.emplace_back(name);
}

void NoteSet(std::vector<std::string>& stray, bool set, const char* name) {
  if (set) stray.emplace_back(name);
}

}  // namespace

// With shutdownFlags false the two program-stop checks are left out. The composition passes false
// once ProgramEnded has run, because a regular end leaves those flags set.
std::vector<std::string> StrayProgramState(bool shutdownFlags) {
  std::vector<std::string> stray;
  // Every slot the composition fills.
  NoteFilled<DataFileSlot>(stray, "DataFileSlot");
  NoteFilled<LinkLineSlot>(stray, "LinkLineSlot");
  NoteFilled<SyncServiceSlot>(stray, "SyncServiceSlot");
  NoteFilled<LinkEndpointSlot>(stray, "LinkEndpointSlot");
  NoteFilled<ShellSlot>(stray, "ShellSlot");
  NoteFilled<StoreStateSlot>(stray, "StoreStateSlot");
  NoteFilled<RemoteLinkSlot>(stray, "RemoteLinkSlot");
  NoteFilled<SectionPopupSlot>(stray, "SectionPopupSlot");
  NoteFilled<LibraryPopupSlot>(stray, "LibraryPopupSlot");
  NoteFilled<InChViewPopupSlot>(stray, "InChViewPopupSlot");
  NoteFilled<ProcessingLibrarySlot>(stray, "ProcessingLibrarySlot");
  NoteFilled<EffectLibrarySlot>(stray, "EffectLibrarySlot");
  NoteFilled<NamePagePopupSlot>(stray, "NamePagePopupSlot");
  NoteFilled<PatchPagePopupSlot>(stray, "PatchPagePopupSlot");
  NoteFilled<InsertViewPopupSlot>(stray, "InsertViewPopupSlot");
  NoteFilled<PageLeaveSlot>(stray, "PageLeaveSlot");
  NoteFilled<SystemPopupSlot>(stray, "SystemPopupSlot");
  NoteFilled<SkinHostSlot>(stray, "SkinHostSlot");
  NoteFilled<ListDataHostSlot>(stray, "ListDataHostSlot");
  NoteFilled<MidiGpiAssignmentSlot>(stray, "MidiGpiAssignmentSlot");
  // What the store, its line and its threads leave while they live.
  NoteSet(stray, CSystemData::Instance() != nullptr, "the data store");
  const InterfaceEntryPoints& entries = gInterfaceEntryPoints;
  // One entry point still set is enough, and the four together give a single name.
  NoteSet(stray, entries.InitInterface || entries.CloseInterface || entries.MessageReceive || entries.MessageSend,
          "the interface entry points");
  // Two of the members stand for the whole set; the composition hands over both on attach and
  // passes an empty set on detach.
  NoteSet(stray, GetTextSourceImages().lock != nullptr || GetTextSourceImages().name != nullptr, "the bound-name images");
  // The two wake events are atomics and are loaded one after the other; either one still held
  // reports the pair.
  NoteSet(stray, ghMeterWakeEvent.load() != nullptr || ghGeqMeterWakeEvent.load() != nullptr, "the meter wake events");
  // The shut-down's flags and the screen's.
  NoteSet(stray, shutdownFlags && gbProgramStop != 0, "gbProgramStop");
  // Two separate flags share this name, the program's own and the one in ui. Either or both add
  // one entry, so the name alone does not tell which was set.
  NoteSet(stray, shutdownFlags && (gbProgramClosing != 0 || ui::gbProgramClosing != 0), "gbProgramClosing");
  // A depth other than zero means a popup was entered on the stack and not taken off again.
  NoteSet(stray, PopupStack.depth != 0, "the popup stack");
  NoteSet(stray, ui::gbyDragState != ui::kDragStateNone, "the drag state");
  return stray;
}
