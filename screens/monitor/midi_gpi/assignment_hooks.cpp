#include "screens/monitor/midi_gpi/assignment_hooks.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<ui::Window> MidiGpiAssignmentHooks::OpenUserDefineKey(ui::Window*, int, int, int) {
  ReportUnbuiltOwner("OpenUserDefineKey", OWNER_COMPOSITION);
  // Null tells the caller that no window opened.
  return nullptr;
}

void MidiGpiAssignmentHooks::EnforceUniqueAssignments(int, int, int, int, int) {
  ReportUnbuiltOwner("EnforceUniqueAssignments", OWNER_COMPOSITION);
}

void MidiGpiAssignmentHooks::GpiInRecordTexts(int, std::string& function, std::string& parameter) {
  ReportUnbuiltOwner("GpiInRecordTexts", OWNER_COMPOSITION);
  // Clears whatever the caller's strings held before.
  function.clear();
  parameter.clear();
}

void MidiGpiAssignmentHooks::DriveGpiOut(int, int, int, int) {
  ReportUnbuiltOwner("DriveGpiOut", OWNER_COMPOSITION);
}
