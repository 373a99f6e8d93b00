/*
 * Shows modal message boxes through QMessageBox and translates the button pressed. MessageBox asks
 * the test hook first, then the ending flag, and builds a box only if neither answers. While a box
 * runs it is listed in `s_open`, through which EndMessageBoxes closes it; the waiting call then
 * returns its escape answer.
 */
#include "platform/ui/message_box.h"

#include <QMessageBox>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

// Both used on the UI thread only.
bool s_ending = false;
// Points at boxes on the stack of running MessageBox calls; each is entered before exec() and
// removed right after it.
std::vector<QMessageBox*> s_open;

// YesNo also answers Cancel, though it shows no such button, so its callers must expect a third
// result.
MessageResult EscapeAnswer(MessageButtons buttons) {
  return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

QMessageBox::Icon ToolkitIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToolkitButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
    // Both show the same buttons; MessageBox sets the differing default.
    case MessageButtons::OkCancelDefaultCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

constexpr std::array<std::pair<QMessageBox::StandardButton, MessageResult>, 5> kResults{{
    {QMessageBox::Ok, MessageResult::Ok},
    {QMessageBox::Cancel, MessageResult::Cancel},
    {QMessageBox::Yes, MessageResult::Yes},
    {QMessageBox::No, MessageResult::No},
    {QMessageBox::Retry, MessageResult::Retry},
}};

}  // namespace

MessageResult MessageBox(Window* owner, const std::string& text, const std::string& caption, MessageIcon icon,
                         MessageButtons buttons) {
  const std::string& title = caption.empty() ? Application::Title() : caption;
  if (Hook()) return Hook()(text, title, icon, buttons);
  if (s_ending) return EscapeAnswer(buttons);
  // The top-level window becomes the parent, even when `owner` is a child.
  QWidget* parent = owner && owner->Internal()->widget ? owner->Internal()->widget->window() : nullptr;
  QMessageBox box(ToolkitIcon(icon), QString::fromLatin1(title.c_str()), QString::fromLatin1(text.c_str()),
                  ToolkitButtons(buttons), parent);
  if (buttons == MessageButtons::OkCancelDefaultCancel) box.setDefaultButton(QMessageBox::Cancel);
  s_open.push_back(&box);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  s_open.erase(std::find(s_open.begin(), s_open.end(), &box));
  // The program may have begun to end while exec() ran; the escape answer then overrides whatever
  // was pressed.
  if (s_ending) return EscapeAnswer(buttons);
  for (const auto& [button, result] : kResults)
    if (button == pressed) return result;
  // Closing the box without a button counts as its escape answer.
  return EscapeAnswer(buttons);
}

void EndMessageBoxes() {
  // Set before the boxes close, so that code resumed by a closing box cannot open another. Nothing
  // here clears it again.
  s_ending = true;
  // reject() only makes exec() finish; the entry is erased later, when the waiting MessageBox call
  // resumes, so the list holds still during this loop.
  for (QMessageBox* box : s_open) box->reject();
}

void SetMessageBoxHookForTesting(MessageBoxHook hook) { Hook() = std::move(hook); }

}  // namespace ui
