#pragma once
// Plain message boxes for the program's refusals and fatal conditions. Texts are the program's
// own byte strings (Latin-1).
#include <functional>
#include <string>

namespace ui {

class Window;

enum class MessageIcon { None, Stop, Warning, Information, Question };
// OkCancelDefaultCancel: OK and Cancel with Cancel as the default, for a question whose OK
// destroys data, so that Enter does not answer it.
enum class MessageButtons { Ok, OkCancel, OkCancelDefaultCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

// Runs a modal message box; the caption is the application's title when empty.
MessageResult MessageBox(Window* owner, const std::string& text, const std::string& caption = {},
                         MessageIcon icon = MessageIcon::None, MessageButtons buttons = MessageButtons::Ok);

// The program is ending: every message box open now closes with its escape answer, and each
// one asked for later returns that answer without showing.
void EndMessageBoxes();

// Tests answer message boxes without showing them: while a hook is set, MessageBox calls it
// instead. An empty function removes the hook.
using MessageBoxHook = std::function<MessageResult(const std::string& text, const std::string& caption,
                                                   MessageIcon icon, MessageButtons buttons)>;
void SetMessageBoxHookForTesting(MessageBoxHook hook);

}  // namespace ui
