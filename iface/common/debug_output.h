#pragma once
// Progress lines of the interface libraries (thread ends, init and close calls) for someone
// debugging the link. A shared library must not write to the program's terminal by
// default, so the lines go to stderr only when VX4E_IFACE_DEBUG is set in the environment.
namespace iface {

void DebugOutput(const char* text);

}  // namespace iface
