#pragma once
// Framework dialogs with the standard controls: static texts, push buttons, group boxes, radio
// buttons, drop-down lists (with a typed entry where the template allows it), edits and spin
// boxes, placed in dialog units of the template's font. A derived dialog answers the
// initialisation, the controls' notifications and its timers, and runs modal or modeless.
// The Qt widgets stay in here: callers address every control by its id.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/geometry.h"

namespace ui {

class Window;

enum class FormItemKind { Static, Button, DefaultButton, GroupBox, Radio, DropDown, EditableDropDown, Edit, MultiLineEdit, Spin, VScroll };

struct FormItem {
  FormItemKind kind;
  std::string text;
  Rect rect;   // dialog units: left, top, right, bottom
  int id = 0;
};

struct FormTemplate {
  std::string caption;
  Size size;   // dialog units
  std::string font;
  int pointSize = 8;
  std::vector<FormItem> items;
  // Pixels of client area the user may shrink the dialog to; none: the dialog has a fixed size.
  Size minimumSize{};
};

// Notifications of OnCommand.
constexpr int FORM_CLICKED = 0;
constexpr int FORM_SELECTION_CHANGED = 1;
constexpr int FORM_TEXT_CHANGED = 2;
constexpr int FORM_FOCUS_LOST = 3;
// Scroll codes of OnScroll.
constexpr int FORM_SCROLL_LINE_UP = 0;
constexpr int FORM_SCROLL_LINE_DOWN = 1;
constexpr int FORM_SCROLL_PAGE_UP = 2;
constexpr int FORM_SCROLL_PAGE_DOWN = 3;
constexpr int FORM_SCROLL_THUMB = 5;   // the thumb dragged to, or tracking at, the position
constexpr int FORM_SCROLL_OTHER = 8;

constexpr COLORREF FORM_FACE = 0xFF000000;

class FormDialog {
 public:
  explicit FormDialog(FormTemplate layout);
  virtual ~FormDialog();
  FormDialog(const FormDialog&) = delete;
  FormDialog& operator=(const FormDialog&) = delete;

  // Runs the dialog until EndDialog and answers its result.
  int DoModal(Window* owner);
  // Shows the dialog and returns; it lives until EndDialog or its window is closed.
  bool CreateModeless(Window* owner);
  // Ends a modal run with `result`; closes a modeless dialog's window.
  void EndDialog(int result);
  bool IsCreated() const;
  bool IsVisible() const;
  // Whether the created dialog is owned by `window`'s top-level window (it stays over it).
  bool StaysOver(const Window& window) const;
  // A created modeless dialog hidden and shown again; hidden, it keeps its state.
  void ShowDialog(bool shown);

  void ShowItem(int id, bool shown);
  bool IsItemShown(int id) const;
  // Plain colours of a static text.
  void SetItemColours(int id, COLORREF text, COLORREF background);
  // A static shows bitmap `resourceId` with its top-left at (x, y) of the static's area (-1:
  // centred on that axis) over `background`. Over FORM_FACE the static keeps the dialog's
  // face and the bitmap's corner colour counts as transparent.
  void SetItemPicture(int id, int resourceId, int x, int y, COLORREF background);
  // The colour a static shows at pixel (x, y) of its area.
  COLORREF ItemPixel(int id, int x, int y) const;
  void SetScrollRange(int id, int lowest, int highest);
  void SetScrollPos(int id, int position);
  int ScrollPos(int id) const;
  // What a user's scrolling does: `code` with the thumb at `position` for FORM_SCROLL_THUMB.
  void Scroll(int id, int code, int position);

  void SetItemText(int id, const std::string& text);
  std::string ItemText(int id) const;
  void EnableItem(int id, bool enabled);
  bool IsItemEnabled(int id) const;
  void CheckItem(int id, bool checked);
  bool IsItemChecked(int id) const;
  void SetReadOnly(int id, bool readOnly);
  void SetTextLimit(int id, int characters);
  // A fixed-pitch font of `pixelHeight` for an edit.
  void SetFixedFont(int id, const std::string& family, int pixelHeight);
  // The whole text of an edit selected, so that what is typed next replaces it.
  void SelectItemText(int id);
  // The caret at the end of an edit's text.
  void MoveCaretToEnd(int id);
  bool CaretAtEnd(int id) const;
  int FirstVisibleLine(int id) const;
  void ScrollToLine(int id, int line);

  void ClearList(int id);
  void AddListItem(int id, const std::string& text);
  void SelectListItem(int id, int index);
  int ListSelection(int id) const;
  int ListCount(int id) const;
  std::string ListItem(int id, int index) const;

  void SetSpinRange(int id, int lowest, int highest);
  void StartTimer(int id, int intervalMs);
  void StopTimer(int id);

  // What a user's click does: a button or radio button pressed, with its notification.
  void Click(int id);
  // What a user's choice in a drop-down list does: the entry selected, with its notification.
  void Choose(int id, int index);
  // What a user's typing does: the text set, with its notification.
  void Type(int id, const std::string& text);
  // A resizable dialog's client area, and what a user's dragging of its frame does.
  Size ClientSize() const;
  void ResizeDialog(Size client);
  // A control's place in pixels of the client area.
  Rect ItemRect(int id) const;
  // What the dialog shows now (its client area).
  Bitmap Grab() const;
  void MoveItem(int id, const Rect& pixels);

  const FormTemplate& Layout() const { return layout_; }

  // Tests answer modal dialogs without waiting for a user: while a hook is set, DoModal
  // initialises the dialog, calls the hook (which may click and type, and must end it) and
  // returns the result.
  using ModalHook = std::function<void(FormDialog& dialog)>;
  static void SetModalHookForTesting(ModalHook hook);

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void OnCommand(int /*id*/, int /*notification*/) {}
  virtual void OnTimer(int /*id*/) {}
  virtual void OnScroll(int /*id*/, int /*code*/, int /*position*/) {}
  // A resizable dialog's client area took this size (pixels), also once when it is shown.
  virtual void OnSize(Size /*client*/) {}
  // Esc and the window's close: the dialog ends with 0.
  virtual void OnCancel() { EndDialog(0); }
  // The window is gone (modeless: closed by the user or by EndDialog).
  virtual void OnClosed() {}

 private:
  struct Impl;
  bool Build(Window* owner, bool modal);
  FormTemplate layout_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
