#pragma once
// What the controls share about their notifications (the messages themselves are the
// program's, platform/sys/program_messages.h). Pointers in lParam are valid only during the call.
#include "platform/sys/program_messages.h"
#include "platform/ui/window_messages.h"

using ui::UINT;
using ui::WPARAM;

// WMU_TEXT_SOURCE_CHANGED with this index concerns every index.
constexpr int TEXT_SOURCE_ALL_INDEXES = 255;
// Id of a control that never notifies.
constexpr UINT CONTROL_ID_NONE = 65535;
