// Any bytes as a whole-system file, loaded whole (every kind, the LOAD page's ranges) into the
// data store the program's composition wires: the loader reads its blocks, converts older
// versions, merges the setup and applies what it read, or refuses. The guards between the
// store's images must stay untouched.
#include <cstdint>
#include <fstream>

#include "files/backups/system_data_files.h"
#include "files/system_file/system_file_load_host.h"
#include "fuzz/fuzz_store.h"
#include "tests/files/system_file_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore& f = FuzzStore::Get();
  f.Reset();
  const std::filesystem::path file = f.Folder() / "input.VX4";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  DataStoreLoadHost host(f.Store());
  CSystemFileLoader loader(*CurrentDataFiles(), host);
  showfixture::SelectWholeLoad(loader);
  loader.Load(file);
  f.Pump();
  f.CheckGuards();
  return 0;
}
