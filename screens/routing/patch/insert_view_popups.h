#pragma once
// The parameter popups the INSERT VIEW page opens from its blocks: the EQ, dynamics and delay
// popups of the processing pages. The program's composition registers the opener; the page
// owns what it gets back, passes it the data changes and deletes it when the popup ends.
#include <memory>

#include "data/store/hook_slot.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

// The page's open popup; the numbers are the page's own record of which one is open.
enum InsertViewPopupKind : int {
  INSERT_POPUP_NONE = 0,
  INSERT_POPUP_INPUT_EQ = 1,
  INSERT_POPUP_OUTPUT_EQ = 2,
  INSERT_POPUP_DYNAMICS = 3,
  INSERT_POPUP_DELAY = 4,
};

struct InsertViewPopupRequest {
  InsertViewPopupKind kind;
  const char* title;    // dynamics and delay popups; null for the EQ popups
  ui::Rect rect;        // dynamics popups
  int mode;             // dynamics popups: 0 gate, 2 compressor
  int channel;          // the block's channel (input or output by the kind and the page's side)
};

class InsertViewPopupHooks {
 public:
  virtual ~InsertViewPopupHooks() = default;
  // A running popup for the request, or null when none could be opened.
  virtual std::unique_ptr<ui::Window> OpenPopup(ui::Window* owner, const InsertViewPopupRequest& request);
};
using InsertViewPopupSlot = HookSlot<InsertViewPopupHooks>;

// The program's opener of the four popups.
class InsertViewPopups : public InsertViewPopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenPopup(ui::Window* owner, const InsertViewPopupRequest& request) override;
};
