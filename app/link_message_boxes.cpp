/*
 * Logs each link message through the base hooks and then shows it in a box, with the stop icon for
 * errors.
 */
#include "app/link_message_boxes.h"

#include "platform/ui/message_box.h"

void CLinkMessageBoxes::ShowMessageBox(CSystemData& sd, const std::string& text, const std::string& caption,
                                       LinkBoxIcon icon) {
  // The error log keeps the text whatever happens on screen.
  LinkEndpointHooks::ShowMessageBox(sd, text, caption, icon);
  ui::MessageBox(nullptr, text, caption,
                 icon == LinkBoxIcon::Error ? ui::MessageIcon::Stop : ui::MessageIcon::Warning);
}

void InstallLinkMessageBoxes() {
  // Static, so that the pointer given to the slot stays valid after this function returns.
  static CLinkMessageBoxes hooks;
  LinkEndpointSlot::Set(&hooks);
}
