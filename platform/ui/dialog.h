#pragma once
// Framework dialogs built from a template: a caption, a size and item rectangles in dialog
// units of the template's font, static texts and push buttons. Modeless here; the dialogs
// that need more controls add item kinds.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/geometry.h"

namespace ui {

class Window;

// An Icon item shows the picture of resource `id` at the item's top-left, in its own size.
enum class DialogItemKind { Static, Button, Icon };

struct DialogItem {
  DialogItemKind kind;
  std::string text;
  Rect rect;   // dialog units
  int id = 0;
};

struct DialogTemplate {
  std::string caption;
  Size size;   // dialog units
  std::string font;
  int pointSize = 8;
  bool centred = true;   // on the screen; else at the owner's top-left
  std::vector<DialogItem> items;
};

class Dialog {
 public:
  explicit Dialog(DialogTemplate layout);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Creates and shows the dialog without waiting for it; `owner` may be null.
  bool CreateModeless(Window* owner);
  void Destroy();
  bool IsCreated() const;
  bool IsVisible() const;
  // Puts the dialog on the screen at once, before the caller goes on without serving events.
  void PaintNow();

  const DialogTemplate& Layout() const { return layout_; }
  // The dialog's size and an item's rectangle in pixels, from the font's dialog units.
  Size PixelSize() const;
  Rect ItemRect(size_t item) const;
  // What the dialog shows now (its client area).
  Bitmap Grab() const;

 private:
  struct Impl;
  DialogTemplate layout_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
