#pragma once
// The parameter popups the input CH VIEW opens for its channel (the EQ, the gate and the
// compressor, at full size) and the two CH VIEW pages' channel library windows.
#include "screens/channel/in_ch_view_popups.h"

class ProgramChViewPopups : public InChViewPopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenInputPopup(ui::Window* owner, InChViewPopupKind kind, int channel) override;
  std::unique_ptr<ui::Window> OpenOutputPopup(ui::Window* owner, OutChViewPopupKind kind, int channel) override;
};
