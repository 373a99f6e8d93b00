/*
 * Supplies the default popup hooks, which report that their owner is not built and return an empty
 * result, so a section must be ready to get null instead of a popup.
 */
#include "sections/support/section_popups.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<CPBase> SectionPopupHooks::OpenNameEditor(ui::Window*, const NameEditRequest&) {
  ReportUnbuiltOwner("OpenNameEditor", OWNER_COMPOSITION);
  return nullptr;
}

// Both buffers must have room for at least the terminator; they are emptied so that the caller
// reads two valid strings even though no editor filled them.
void SectionPopupHooks::ReadEditedNames(CPBase&, char* shortName, char* longName) {
  ReportUnbuiltOwner("ReadEditedNames", OWNER_COMPOSITION);
  shortName[0] = '\0';
  longName[0] = '\0';
}

std::unique_ptr<CPBase> SectionPopupHooks::OpenChannelSelect(ui::Window*, int, int, int) {
  ReportUnbuiltOwner("OpenChannelSelect", OWNER_COMPOSITION);
  return nullptr;
}

std::unique_ptr<CPBase> SectionPopupHooks::OpenGeqLink(ui::Window*, int) {
  ReportUnbuiltOwner("OpenGeqLink", OWNER_COMPOSITION);
  return nullptr;
}

std::unique_ptr<CPBase> SectionPopupHooks::OpenGeqLinkRelease(ui::Window*, int) {
  ReportUnbuiltOwner("OpenGeqLinkRelease", OWNER_COMPOSITION);
  return nullptr;
}

std::unique_ptr<CPBase> SectionPopupHooks::OpenSendOperation(ui::Window*, int, int, int) {
  ReportUnbuiltOwner("OpenSendOperation", OWNER_COMPOSITION);
  return nullptr;
}

std::unique_ptr<CPBase> SectionPopupHooks::OpenGateParameter(ui::Window*, const char*, const ui::Rect&, ui::UINT) {
  ReportUnbuiltOwner("OpenGateParameter", OWNER_COMPOSITION);
  return nullptr;
}
