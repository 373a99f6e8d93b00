#include "screens/processing/processing_library.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<ui::Window> ProcessingLibraryHooks::OpenLibrary(ui::Window*, ProcessingLibraryKind) {
  ReportUnbuiltOwner("OpenLibrary (EQ, dynamics and GEQ library windows)", "the EQ, dynamics and GEQ libraries");
  return nullptr;
}
