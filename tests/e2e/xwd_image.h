#pragma once
// Screenshots of the X server as `xwd` writes them, read into a bitmap.
#include <string>

#include "platform/ui/bitmap.h"

namespace e2e {

// Reads a 24- or 32-bit true-colour XWD file; an empty bitmap when it is anything else.
ui::Bitmap ReadXwd(const std::string& path);

}  // namespace e2e
