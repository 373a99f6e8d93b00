/*
 * Looks up the library's version text and folder and copies them into buffers the caller owns.
 */
#include "iface/common/library_info.h"

#include <cstdio>
#include <cstring>

#include "iface/common/interface_contract.h"
#include "platform/sys/dynamic_library.h"
#include "platform/sys/version.h"

namespace iface {

std::string LibraryFolder() {
  std::string path = plat::ModulePathOf(reinterpret_cast<const void*>(&LibraryFolder));
  const size_t slash = path.rfind('/');
  // The slash is kept so a file name can be appended directly: "/a/b.so" gives "/a/", and a path
  // without a slash gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool CopyProductVersion(char* buf) {
  const char* version = plat::ProductVersionText();
  if (version == nullptr || *version == '\0') {
    std::strcpy(buf, " ");
    return false;
  }
  std::snprintf(buf, VX4E_VERSION_BUFFER_MIN, "%s", version);
  return true;
}

void CopyLibraryFolder(char* buf, int size) {
  if (buf == nullptr || size <= 0) return;
  std::snprintf(buf, static_cast<size_t>(size), "%s", LibraryFolder().c_str());
}

}  // namespace iface
