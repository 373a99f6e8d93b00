/*
 * Gives the build's four version numbers as text and as integers.
 */
#include "platform/sys/version.h"

#include "version_numbers.h"

#define VX4E_STR2(x) #x
// The extra step expands x first; # applied directly would yield the macro's name.
#define VX4E_STR(x) VX4E_STR2(x)

namespace plat {

const char* ProductVersionText() {
  return VX4E_STR(VX4E_VERSION_MAJOR) ", " VX4E_STR(VX4E_VERSION_MINOR) ", " VX4E_STR(
      VX4E_VERSION_PATCH) ", " VX4E_STR(VX4E_VERSION_TWEAK);
}

void ProductVersionNumbers(int out[4]) {
  out[0] = VX4E_VERSION_MAJOR;
  out[1] = VX4E_VERSION_MINOR;
  out[2] = VX4E_VERSION_PATCH;
  out[3] = VX4E_VERSION_TWEAK;
}

}  // namespace plat
