#pragma once
// Program window messages that the data store posts to the main view (besides the
// data-change messages of link_message.h).
#include "platform/sys/program_messages.h"

// Link supervision and the receive path (wParam, lParam as noted).
constexpr int LINK_ERROR_TIMEOUT = 1;
constexpr int LINK_REFUSED_DURING_CONNECT = 3;
