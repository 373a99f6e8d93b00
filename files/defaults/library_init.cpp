/*
 * Fills the entries that the program itself supplies: blank records, built-in library presets, and
 * the built-in rows of the scene directory and library indexes. Record sizes and non-zero blank
 * bytes come from the layout that BlankRecordOf returns, and preset values from constant tables,
 * so the code here mostly places headers and copies bytes. Entry 0 and the presets after it count
 * as built in, which is why FirstUserEntry returns the preset count plus one. Scene rows also need
 * checksums, which are taken from freshly built scenes once and then kept.
 */
#include "files/defaults/library_init.h"

#include <array>
#include <cstring>
#include <vector>

#include "data/records/block_trailer.h"
#include "data/records/library_layout.h"
#include "data/records/record_bytes.h"
#include "files/defaults/default_contents.h"
#include "files/defaults/library_blank_records.h"
#include "files/defaults/preset_tables.h"

namespace {

constexpr size_t kBlankTitleBlanks = kLibraryFillerAt + kLibraryFillerSize;   // the title and the filler
constexpr const char* kInitialDataTitle = "Initial Data";
constexpr uint8_t kChannelInitialMark = 0xFF;

// A built-in entry's header: title, three blanks and a 0, status 2.
void PutPresetHeader(uint8_t* record, const char* title) {
  // 16 title characters, 3 blanks, a 0 and the status make up the 21-byte header that the
  // parameters follow.
  PutBlankPadded(record, kTitleSize, title);
  std::memset(record + kLibraryFillerAt, ' ', kLibraryFillerSize);
  record[kLibraryFillerAt + kLibraryFillerSize] = 0;
  record[kLibraryStatusAt] = kStatusBuiltIn;
}

// Preset i lands in entry i + 1, so entry 0 is left alone: 37 input EQ presets fill entries 1 to
// 37. The record is zeroed first, so bytes beyond the header and the N parameter bytes end as 0.
template <size_t N, size_t Count>
void CopyPresets(const std::array<LibraryPreset<N>, Count>& presets, size_t recordSize, uint8_t* firstEntry) {
  for (size_t i = 0; i < Count; ++i) {
    uint8_t* record = firstEntry + recordSize * (i + 1);
    std::memset(record, 0, recordSize);
    PutPresetHeader(record, presets[i].title);
    std::memcpy(record + kLibraryHeaderSize, presets[i].params.data(), N);
  }
}

void CopyEffectPresets(uint8_t* firstEntry) {
  const size_t recordSize = BlankRecordOf(BuiltInLibrary::Effect).recordSize;
  for (size_t i = 0; i < kEffectPresets.size(); ++i) {
    uint8_t* record = firstEntry + recordSize * (i + 1);
    std::memset(record, 0, recordSize);
    PutPresetHeader(record, kEffectPresets[i].title);
    // One type byte and 22 two-byte words follow the 21-byte header, so a record needs at least 66
    // bytes.
    uint8_t* p = record + kLibraryHeaderSize;
    *p++ = kEffectPresets[i].type;
    for (uint16_t word : kEffectPresets[i].words) {
      PutWordBigEndian(p, word);
      p += 2;
    }
  }
}

// BlankEntry has to run first, since it rewrites the whole record and would wipe the title, status
// and mark set after it.
void SetInitialDataEntry(BuiltInLibrary library, uint8_t* entry0) {
  CLibraryInit::BlankEntry(library, entry0);
  PutPresetHeader(entry0, kInitialDataTitle);
  entry0[kChannelLibraryLinkAt] = kChannelInitialMark;
}

}  // namespace

void CLibraryInit::BlankEntry(BuiltInLibrary library, uint8_t* record) {
  const BlankRecordLayout& layout = BlankRecordOf(library);
  std::memset(record, 0, layout.recordSize);
  // Blanks cover the title and filler; later bytes stay 0 unless a run supplies them. The runs go
  // last because the two fills would erase them.
  std::memset(record, ' ', kBlankTitleBlanks);
  for (const BlankRun& run : layout.runs) std::memcpy(record + run.at, run.bytes.data(), run.bytes.size());
}

void CLibraryInit::SetPresets(BuiltInLibrary library, uint8_t* firstEntry) {
  const size_t recordSize = BlankRecordOf(library).recordSize;
  switch (library) {
    case BuiltInLibrary::InputEq: CopyPresets(kInputEqPresets, recordSize, firstEntry); break;
    case BuiltInLibrary::OutputEq: CopyPresets(kOutputEqPresets, recordSize, firstEntry); break;
    case BuiltInLibrary::InputComp: CopyPresets(kInputCompPresets, recordSize, firstEntry); break;
    case BuiltInLibrary::OutputComp: CopyPresets(kOutputCompPresets, recordSize, firstEntry); break;
    case BuiltInLibrary::Gate: CopyPresets(kGatePresets, recordSize, firstEntry); break;
    case BuiltInLibrary::Effect: CopyEffectPresets(firstEntry); break;
    case BuiltInLibrary::Geq: break;
    case BuiltInLibrary::InputView:
    case BuiltInLibrary::OutputView: SetInitialDataEntry(library, firstEntry); break;
  }
}

size_t CLibraryInit::FirstUserEntry(BuiltInLibrary library) {
  switch (library) {
    case BuiltInLibrary::InputEq: return kInputEqPresets.size() + 1;
    case BuiltInLibrary::OutputEq: return kOutputEqPresets.size() + 1;
    case BuiltInLibrary::InputComp: return kInputCompPresets.size() + 1;
    case BuiltInLibrary::OutputComp: return kOutputCompPresets.size() + 1;
    case BuiltInLibrary::Gate: return kGatePresets.size() + 1;
    case BuiltInLibrary::Effect: return kEffectPresets.size() + 1;
    case BuiltInLibrary::Geq:
    case BuiltInLibrary::InputView:
    case BuiltInLibrary::OutputView: return 1;
  }
  return 1;
}

void CLibraryInit::BlankSceneEntry(uint8_t* record) {
  std::memset(record + kSceneDirTitleAt, ' ', kTitleSize);
  record[kSceneDirStatusAt] = kStatusEmpty;
  std::memset(record + kSceneDirCommentAt, ' ', kCommentSize);
  // One fill clears everything from the unit link up to the time text, so it relies on that field
  // order in the record.
  std::memset(record + kSceneDirUnitLinkAt, 0, kSceneDirTimeAt - kSceneDirUnitLinkAt);
  std::memset(record + kSceneDirTimeAt, ' ', kTimeTextSize);
}

namespace {

// The section checksums of each built-in scene. Every library load writes them into the
// directory, and building the ten scenes costs far more than the rest of that load: they
// are built once.
constexpr size_t kSceneSections = 3;
using PresetSceneSums = std::array<std::array<uint16_t, kSceneSections>, kBuiltInSceneCount>;

const PresetSceneSums& PresetSceneChecksums() {
  // A function-local static is initialised once, and the language makes other threads wait for it,
  // so the first call may come from any thread.
  static const PresetSceneSums sums = [] {
    const TrailerSection* sections[kSceneSections] = {&kSceneSlowSection, &kSceneQuickSection, &kSceneNormalSection};
    PresetSceneSums built{};
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
    for (unsigned n = 0; n < kBuiltInSceneCount; ++n) {
      BuildDefaultScene(scene.data(), n);
      for (size_t s = 0; s < kSceneSections; ++s)
        built[n][s] = ReadStoredChecksum(scene.data() + sections[s]->tagOffset + 2, ChecksumOrder::HighFirst);
    }
    return built;
  }();
  return sums;
}

}  // namespace

void CLibraryInit::SetPresetSceneEntries(uint8_t* directory) {
  for (unsigned n = 0; n < kBuiltInSceneCount; ++n) {
    uint8_t* record = kSceneDirectoryRegion.Record(directory, n);
    std::memcpy(record + kSceneDirTitleAt, PresetSceneTitles[n].title, kTitleSize);
    record[kSceneDirStatusAt] = kStatusBuiltIn;
    std::memcpy(record + kSceneDirCommentAt, PresetSceneTitles[n].comment, kCommentSize);
    // The link bytes of the indexed libraries get the scene's own number: scene 3 links to entry 3
    // in each.
    std::memset(record + kSceneDirUnitLinkAt, int(n), kIndexedLibraryKinds);
    // The directory stores words low byte first, while the scene image holds its checksums high
    // byte first, so the sums are converted rather than copied. The time text is not set here and
    // keeps what the slot held.
    PutWordLittleEndian(record + kSceneDirFileNumberAt, uint16_t(n));
    for (size_t s = 0; s < kSceneSections; ++s)
      PutWordLittleEndian(record + kSceneDirSumsAt + 2 * s, PresetSceneChecksums()[n][s]);
  }
}

void CLibraryInit::BlankLibraryIndexEntry(uint8_t* entry) {
  std::memset(entry, ' ', kTitleSize);
  entry[kLibraryStatusAt] = kStatusEmpty;
}

void CLibraryInit::SetPresetIndexEntries(uint8_t* index) {
  for (unsigned n = 0; n < kPresetCount; ++n) {
    uint8_t* entry = index + kLibraryHeaderSize * n;
    std::memcpy(entry, PresetSceneTitles[n].title, kTitleSize);
    entry[kLibraryStatusAt] = kStatusBuiltIn;
  }
}

void CLibraryInit::BuildDefaultLibraryRecord(uint8_t* record, int kind) {
  if (kind == kLibraryKindUnit) {
    BuildDefaultUnitRecord(record, 0);
  } else if (kind == kLibraryKindPatch) {
    BuildDefaultPatchRecord(record, 0);
  } else {
    BuildDefaultNameRecord(record, 0);
  }
}
