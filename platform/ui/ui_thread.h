#pragma once
// Hands work to the UI thread from any thread.
#include <functional>

namespace ui {

// Runs `task` on the UI thread soon; false when no application runs.
bool PostToUiThread(std::function<void()> task);

}  // namespace ui
