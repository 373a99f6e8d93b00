#include "screens/monitor/midi_gpi/assignment_hooks.h"

#include "data/store/unbuilt_owner.h"

namespace {
constexpr const char* kUserDefineKeyWindow = "the USER DEFINE KEY SETUP window";
constexpr const char* kAssignmentRules = "the assignment rules' registration";
}  // namespace

std::unique_ptr<ui::Window> MidiGpiAssignmentHooks::OpenUserDefineKey(ui::Window*, int, int, int) {
  ReportUnbuiltOwner("OpenUserDefineKey", kUserDefineKeyWindow);
  return nullptr;
}

void MidiGpiAssignmentHooks::EnforceUniqueAssignments(int, int, int, int, int) {
  ReportUnbuiltOwner("EnforceUniqueAssignments", kAssignmentRules);
}

void MidiGpiAssignmentHooks::GpiInRecordTexts(int, std::string& function, std::string& parameter) {
  ReportUnbuiltOwner("GpiInRecordTexts", kAssignmentRules);
  function.clear();
  parameter.clear();
}

void MidiGpiAssignmentHooks::DriveGpiOut(int, int, int, int) {
  ReportUnbuiltOwner("DriveGpiOut", OWNER_COMPOSITION);
}
