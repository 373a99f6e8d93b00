#pragma once
// The parameter popups and the library windows the two CH VIEW pages open for their channel.
// Their owners live in the processing pages and the libraries; the program's composition
// registers them. The page owns what it gets back and deletes it when the popup ends.
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"

enum InChViewPopupKind : int {
  IN_POPUP_NONE = 0,
  IN_POPUP_EQ = 1,
  IN_POPUP_GATE = 2,
  IN_POPUP_COMP = 3,
  IN_POPUP_LIBRARY = 5,
};

enum OutChViewPopupKind : int {
  OUT_POPUP_NONE = 0,
  OUT_POPUP_EQ = 1,
  OUT_POPUP_COMP = 2,
  OUT_POPUP_LIBRARY = 4,
};

class InChViewPopupHooks {
 public:
  virtual ~InChViewPopupHooks() = default;
  // A running popup for input channel `channel` of `kind`, or null when none could be opened.
  virtual std::unique_ptr<ui::Window> OpenInputPopup(ui::Window* owner, InChViewPopupKind kind, int channel);
  // The same for output channel `channel` (the first side of the output page).
  virtual std::unique_ptr<ui::Window> OpenOutputPopup(ui::Window* owner, OutChViewPopupKind kind, int channel);
};
using InChViewPopupSlot = HookSlot<InChViewPopupHooks>;
