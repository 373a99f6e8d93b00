#pragma once
// The sections' and the view's opener of the channel select popup, the send operation popup
// and the name editor (the store popup in its name modes).
#include "sections/support/section_popups.h"

class ChannelSelectPopups : public SectionPopupHooks {
 public:
  // A running popup, or null for a mode that is none or when three popups are open.
  std::unique_ptr<CPBase> OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB) override;
  std::unique_ptr<CPBase> OpenSendOperation(ui::Window* owner, int kind, int channel, int mix) override;
  // Modes 4 and 5 edit the short and the long name together, 7 the long name, 8 the short name
  // alone, 9 the long name in the second field.
  std::unique_ptr<CPBase> OpenNameEditor(ui::Window* owner, const NameEditRequest& request) override;
  void ReadEditedNames(CPBase& editor, char* shortName, char* longName) override;
};
