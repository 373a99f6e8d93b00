#pragma once
// The popups a section opens for itself: the name editor of a channel's short and long name,
// and the channel selection of a title bar that picks its own channel. Their owners live in
// other screens; the program's composition registers them. The section owns what it gets
// back and deletes it when the popup's result arrives.
#include <cstdint>
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"

struct NameEditRequest {
  int mode = 0;     // 4 input, 5 output, 7 a DCA name (long name only), 8 a port's short name
  int channel = 0;
  int kind = 0;     // 1 input, 0 output
  const char* shortName = "";
  const char* longName = "";
  int shortLength = 4;
  int longLength = 8;
};

// The two arguments a channel selection's opener passes; their meaning depends on the mode.
struct SelectPopupArgs {
  uint32_t argA = 0;
  uint32_t argB = 0;
};

class SectionPopupHooks {
 public:
  virtual ~SectionPopupHooks() = default;
  // A running popup, or null when none could be opened.
  virtual std::unique_ptr<CPBase> OpenNameEditor(ui::Window* owner, const NameEditRequest& request);
  // The edited names of a name editor that ended with OK (NUL-terminated, 4 and 8 characters).
  virtual void ReadEditedNames(CPBase& editor, char* shortName, char* longName);
  virtual std::unique_ptr<CPBase> OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB);
  // The GEQ panel's LINK: the GEQ LINK popup for linking GEQ g with its partner, and the GEQ
  // LINK RELEASING popup.
  virtual std::unique_ptr<CPBase> OpenGeqLink(ui::Window* owner, int g);
  virtual std::unique_ptr<CPBase> OpenGeqLinkRelease(ui::Window* owner, int g);
  // The send operation popup of job kind 1-5 for an input channel and a MIX; null when the
  // arguments name no job or three popups are open.
  virtual std::unique_ptr<CPBase> OpenSendOperation(ui::Window* owner, int kind, int channel, int mix);
  // The dynamics parameter popup over a gate record of Console Setup A (the MONITOR page's
  // COMM IN gate), on its key-in page; null when it could not be opened.
  virtual std::unique_ptr<CPBase> OpenGateParameter(ui::Window* owner, const char* title, const ui::Rect& rect,
                                                    ui::UINT id);
};
using SectionPopupSlot = HookSlot<SectionPopupHooks>;
