/*
 * Prints text to stderr if a switch, read once at the first call, allows.
 */
#include "iface/common/debug_output.h"

#include <cstdio>
#include <cstdlib>

namespace iface {

void DebugOutput(const char* text) {
  static const bool enabled = std::getenv("VX4E_IFACE_DEBUG") != nullptr;
  if (enabled && text != nullptr) std::fputs(text, stderr);
}

}  // namespace iface
