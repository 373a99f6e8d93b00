#pragma once
// What a library reports about itself: its product version and the folder it was loaded
// from (which is also where its communication log goes).
#include <string>

namespace iface {

// Folder of the shared object that holds this code, ending with '/'.
std::string LibraryFolder();

// The contract's version getter: "1, 0, 0, 1" into `buf` (64 bytes or more); true when the
// version is known, else `buf` becomes " ".
bool CopyProductVersion(char* buf);

// The contract's path getter: LibraryFolder() cut to `size` bytes with its terminator.
void CopyLibraryFolder(char* buf, int size);

}  // namespace iface
