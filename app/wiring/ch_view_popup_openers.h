#pragma once
// The parameter popups the input CH VIEW opens for its channel: the EQ, the gate and the
// compressor, at full size. Its library window keeps the default, which reports it.
#include "screens/channel/in_ch_view_popups.h"

class ProgramChViewPopups : public InChViewPopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenInputPopup(ui::Window* owner, InChViewPopupKind kind, int channel) override;
};
