#pragma once
// The sections' and the view's opener of the channel select popup and the send operation
// popup.
#include "sections/support/section_popups.h"

class ChannelSelectPopups : public SectionPopupHooks {
 public:
  // A running popup, or null for a mode that is none or when three popups are open.
  std::unique_ptr<CPBase> OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB) override;
  std::unique_ptr<CPBase> OpenSendOperation(ui::Window* owner, int kind, int channel, int mix) override;
};
