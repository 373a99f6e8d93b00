#pragma once
// What the GPI and FADER START pages need of the function assignment rules and of the USER
// DEFINE KEY SETUP window, which live with the user-define keys, and of the soft keys' GPI
// outputs. The program's composition registers them; without it (a store under test) the
// defaults open nothing, clear nothing and say so once.
#include <memory>
#include <string>

#include "data/store/hook_slot.h"
#include "platform/ui/window.h"

// The window's forms: a user key, a GPI IN port, a fader-start line.
constexpr int ASSIGN_FORM_USER_KEY = 0;
constexpr int ASSIGN_FORM_GPI_IN = 1;
constexpr int ASSIGN_FORM_FADER_START = 2;

class MidiGpiAssignmentHooks {
 public:
  virtual ~MidiGpiAssignmentHooks() = default;
  // A running USER DEFINE KEY SETUP window of `form` for index (port, channel) and place
  // (0 console or channel, 1 engine or port), owned by `owner`; null when none opened. The
  // window writes the record itself on OK and ends with WMU_POPUP_RESULT.
  virtual std::unique_ptr<ui::Window> OpenUserDefineKey(ui::Window* owner, int form, int index, int place);
  // Clears every other user of a GPI OUT port before a new one takes it (message 50 when it
  // took one from someone); port2 -1 for none.
  virtual void EnforceUniqueAssignments(int code, int source, int unit, int port, int port2);
  // The FUNCTION and PARAMETER texts of GPI IN port 0-15's record as the GPI page lists them.
  virtual void GpiInRecordTexts(int port, std::string& function, std::string& parameter);
  // Fires GPI OUT port 0-15 as a source (3 a console port's TEST, 4 an engine port's) would:
  // a trigger-mode port pulses, a toggle-mode port inverts its level.
  virtual void DriveGpiOut(int source, int parameter, int port, int on);
};
using MidiGpiAssignmentSlot = HookSlot<MidiGpiAssignmentHooks>;
