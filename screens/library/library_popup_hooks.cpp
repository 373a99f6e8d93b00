/*
 * Gives the hooks a default that reports the unbuilt owner by name and opens nothing, so callers
 * must be ready for null.
 */
#include "screens/library/library_popup_hooks.h"

#include "data/store/unbuilt_owner.h"

namespace {
constexpr const char* kChainHooks[] = {"OpenStoreChainWindow(unit)", "OpenStoreChainWindow(patch)",
                                       "OpenStoreChainWindow(name)"};
}  // namespace

std::unique_ptr<CPBase> LibraryPopupHooks::OpenMidiEventSetup(ui::Window*, int, int, const uint8_t*) {
  ReportUnbuiltOwner("OpenMidiEventSetup", OWNER_COMPOSITION);
  return nullptr;
}

void LibraryPopupHooks::ReadMidiEvents(CPBase&, MidiEventResult& result) {
  ReportUnbuiltOwner("ReadMidiEvents", OWNER_COMPOSITION);
  result = MidiEventResult{};
}

std::unique_ptr<CPBase> LibraryPopupHooks::OpenStoreChainWindow(ui::Window*, int kind) {
  // The kind indexes kChainHooks and is checked first; 3 gives null without a report.
  if (kind < 0 || kind > 2) return nullptr;
  ReportUnbuiltOwner(kChainHooks[kind], OWNER_COMPOSITION);
  return nullptr;
}
