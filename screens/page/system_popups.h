#pragma once
// The system function's popups: the UNIT LIBRARY window that pages of other functions open too,
// the unit type and card popups of the unit pages, the operation mode popup behind the SYSTEM
// CONFIGURATION panel's SETUP button and an engine's unique number popup. Their owners live in
// the system and library screens; the program's composition registers them. A page owns what
// it gets back and deletes it when the popup's result arrives.
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"

class SystemPopupHooks {
 public:
  virtual ~SystemPopupHooks() = default;
  // A running UNIT LIBRARY window (`output`: of the output units) owned by `owner`, or null
  // when none could be opened.
  virtual std::unique_ptr<CPBase> OpenUnitLibrary(ui::Window* owner, ui::UINT id, bool output);
  // The operation mode, unique number, unit and card popups open nothing until the composition
  // registers their owner. The operation mode popup applies its own choice; its result only
  // says it ended.
  virtual std::unique_ptr<CPBase> OpenOperationMode(ui::Window*, const char*) { return nullptr; }
  // Ends with 0 (cancelled) or the chosen number 1-15 plus 2; it writes nothing itself.
  virtual std::unique_ptr<CPBase> OpenUniqueNumber(ui::Window*, int) { return nullptr; }
  // The UNIT SELECT popup of unit slot `unit` of a side (0 input, 1 output); it writes the
  // choice itself and ends with 0 (nothing written), 1 (written) or 2 (another card preset).
  virtual std::unique_ptr<CPBase> OpenUnitSelect(ui::Window*, int, int) { return nullptr; }
  // The card popup of card slot `slot` (0-7): ends with 0 (CANCEL) or the chosen card id + 1;
  // the owner writes the card.
  virtual std::unique_ptr<CPBase> OpenCardSelect(ui::Window*, int, int, int) { return nullptr; }
};
using SystemPopupSlot = HookSlot<SystemPopupHooks>;
