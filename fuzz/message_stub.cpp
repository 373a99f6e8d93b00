// The fuzz builds run without views: nothing posts, so the message core is not linked in.
#include <cstdlib>

#include "platform/sys/message.h"

namespace plat {

bool PostMessage(HWND, UINT, WPARAM, LPARAM) { std::abort(); }

}  // namespace plat
