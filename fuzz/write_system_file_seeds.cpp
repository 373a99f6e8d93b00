// Writes a handful of whole-system files with the saver into <folder>/system_file_check and
// <folder>/system_file_load, as the validator's and the loader's starting corpus: empty, a small whole show, one kind mapped, setup areas only, one library.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "files/system_file/system_file_saver.h"
#include "tests/files/system_file_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "system_file_check";
  std::filesystem::create_directories(folder);

  using namespace sysfile;
  showfixture::InMemoryShow show;
  // Each numbered kind gets a record at both ends of its range, the last one protected, so the
  // selections below find data with differing attributes.
  for (int kind = 0; kind < kNumberedKindCount; ++kind) {
    const ItemRange range = kind <= kKindName ? kKinds[kind].headerLimits : kKinds[kind].userRange;
    show.Store(kind, range.first);
    show.Store(kind, range.last, kAttributeProtected);
  }
  const std::pair<const char*, std::function<void(CSystemFileSaver&)>> seeds[] = {
      {"empty.VX4", [](CSystemFileSaver&) {}},
      {"show.VX4", [](CSystemFileSaver& s) { showfixture::SelectWholeShow(s); }},
      {"mapped.VX4",
       [](CSystemFileSaver& s) {
         s.SetOptions(sysfile::kModeMapped, kKindUnit);
         // The four values come out as 10, 99, 20 and 99: i = 1 gives 10 + 89, i = 3 gives 20 +
         // 79. The subtraction is unsigned, but it is evaluated only from i = 2 on.
         for (unsigned i = 0; i < 4; ++i) s.SetRange(i, i < 2 ? 10 + 89 * i : 20 + 79 * (i - 2));
         s.SetKindSelected(kKindUnit, true);
       }},
      {"setup.VX4",
       [](CSystemFileSaver& s) {
         for (int kind : {kKindSetup, kKindTc, kKindMidi}) s.SetKindSelected(kind, true);
       }},
      {"geq.VX4", [](CSystemFileSaver& s) { s.SetKindSelected(kKindGeq, true); }},
  };
  // A fresh saver for each seed keeps one selection from carrying over into the next file. A
  // nonzero result ends the program before the copy, so the load folder is not filled from an
  // incomplete set.
  for (const auto& [name, select] : seeds) {
    CSystemFileSaver saver(show);
    select(saver);
    saver.SetComment(name);
    if (const int result = saver.Save(folder / name, nullptr)) {
      std::fprintf(stderr, "%s: save failed with %d\n", name, result);
      return 1;
    }
  }
  const std::filesystem::path load = std::filesystem::path(argv[1]) / "system_file_load";
  std::filesystem::create_directories(load);
  // Without overwrite_existing a second run would throw on the files already there.
  std::filesystem::copy(folder, load, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  return 0;
}
