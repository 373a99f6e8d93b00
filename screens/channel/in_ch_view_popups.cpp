/*
 * Default openers for the CH VIEW popups: each reports the composition as its unbuilt owner and
 * returns null, so a caller must expect no window.
 */
#include "screens/channel/in_ch_view_popups.h"

#include "data/store/unbuilt_owner.h"

// The parameter popups answer through the program's composition.
std::unique_ptr<ui::Window> InChViewPopupHooks::OpenInputPopup(ui::Window*, InChViewPopupKind, int) {
  ReportUnbuiltOwner("OpenInputPopup", OWNER_COMPOSITION);
  return nullptr;
}

std::unique_ptr<ui::Window> InChViewPopupHooks::OpenOutputPopup(ui::Window*, OutChViewPopupKind, int) {
  ReportUnbuiltOwner("OpenOutputPopup", OWNER_COMPOSITION);
  return nullptr;
}
