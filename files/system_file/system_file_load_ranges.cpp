// Which destination numbers a load fills, where each block goes, how the destination is
// blanked before the first block of a kind, and which areas are announced as changed.
#include <algorithm>

#include "files/backups/data_files.h"
#include "files/defaults/library_init.h"
#include "files/system_file/system_file_loader.h"

using namespace sysfile;

namespace sysfile {

namespace {

constexpr ItemRange kNone{kAbsent, kAbsent};

bool HasPair(const MainHeader& header, int kind) {
  const ItemRange pair = HeaderPair(header, kind);
  return pair.first != kAbsent && pair.last != kAbsent;
}

bool IsRange(ItemRange r) { return r.first != kAbsent && r.last != kAbsent; }

}  // namespace

// Scenes, and other kinds from format kFormatVersionWritten on, take their range from the header's
// pair. For the rest the table's limits stand in, so the range can be wider than what the file
// holds. The kind indexes kKinds and must be valid.
ItemRange FileRangeOf(const MainHeader& header, int kind) {
  if (kind == kKindScene || header[kOffFormatVersion] >= kFormatVersionWritten) return HeaderPair(header, kind);
  return kKinds[kind].headerLimits;   // what older headers' kinds may hold
}

// Finds where the overlap of file and source range begins in the destination. With source from 20
// and destination from 100, a file starting at 25 gives 25 - 20 + 100 = 105, one starting at 10
// gives 100, and one ending at 15 gives kAbsent.
uint16_t RangeFirst(uint16_t fileFirst, uint16_t fileLast, uint16_t sourceFirst, uint16_t destinationFirst,
                    bool enabled) {
  if (!enabled || fileLast < sourceFirst) return kAbsent;
  if (fileFirst < sourceFirst) return destinationFirst;
  return static_cast<uint16_t>(fileFirst - sourceFirst + destinationFirst);
}

// Measured back from the end: with source to 40 and destination to 120, a file ending at 35 gives
// 120 - (40 - 35) = 115, one ending at 50 gives 120, and one starting at 41 gives kAbsent.
uint16_t RangeLast(uint16_t fileFirst, uint16_t fileLast, uint16_t sourceLast, uint16_t destinationLast,
                   bool enabled) {
  if (!enabled || fileFirst > sourceLast) return kAbsent;
  if (fileLast > sourceLast) return destinationLast;
  return static_cast<uint16_t>(destinationLast - (sourceLast - fileLast));
}

// The sum is cut to 16 bits, so a move downwards works too: from 20 to 5 the offset is 65521, and
// item 22 becomes 65543, cut to 7.
uint16_t MapBlockNumber(uint16_t item, uint16_t sourceFirst, uint16_t sourceLast, uint16_t offset, bool enabled) {
  if (!enabled || item < sourceFirst || item > sourceLast) return kAbsent;
  return static_cast<uint16_t>(item + offset);
}

bool IsPartSelected(const LoadOptions& options, int kind) {
  return options.mode == sysfile::kModeMapped ? options.kind == kind : options.Selected(kind);
}

ItemRange ComputeLoadRange(const MainHeader& header, const LoadOptions& options, int kind) {
  if (kind < 0 || kind >= kKindCount) return kNone;
  // Kinds without numbers have no range to work out; {0, 0} merely says that the part is wanted.
  if (!IsNumberedKind(kind)) return IsPartSelected(options, kind) ? ItemRange{0, 0} : kNone;
  const ItemRange file = FileRangeOf(header, kind);
  const auto& w = options.range;
  ItemRange r = kNone;
  // In mapped mode words 0 and 1 bound the source and words 2 and 3 the destination. Otherwise
  // each kind up to kKindName has its own pair of words at 2 * kind, and its items keep their
  // numbers.
  if (options.mode == sysfile::kModeMapped) {
    const bool on = options.kind == kind;
    r = {RangeFirst(file.first, file.last, w[0], w[2], on), RangeLast(file.first, file.last, w[1], w[3], on)};
  } else if (kind <= kKindName) {
    const bool on = options.Selected(kind);
    r = {RangeFirst(file.first, file.last, w[2 * kind], w[2 * kind], on),
         RangeLast(file.first, file.last, w[2 * kind + 1], w[2 * kind + 1], on)};
  } else if (options.Selected(kind)) {
    r = file;
  }
  if (!IsRange(r)) return kNone;
  // The range words come from the user: keep the range inside what the kind's reader accepts,
  // so that blanking it never runs past the directory or a library.
  const ItemRange bounds = kKinds[kind].writerBounds;
  r = {std::max(r.first, bounds.first), std::min(r.last, bounds.last)};
  // Clamping can push the two ends past each other, which counts as an empty range.
  return r.first <= r.last ? r : kNone;
}

// Must agree with ComputeLoadRange, which decides what is blanked: an item sent outside that range
// would land on an entry that was not cleared for it.
uint16_t DestinationOf(const LoadOptions& options, int kind, uint16_t item) {
  const auto& w = options.range;
  if (options.mode == sysfile::kModeMapped) {
    return MapBlockNumber(item, w[0], w[1], static_cast<uint16_t>(w[2] - w[0]), options.kind == kind);
  }
  if (kind <= kKindName) return MapBlockNumber(item, w[2 * kind], w[2 * kind + 1], 0, options.Selected(kind));
  return options.Selected(kind) ? item : kAbsent;
}

}  // namespace sysfile

namespace {

// The library blankers of kinds IVIEW .. GEQ.
constexpr BuiltInLibrary kBuiltInOf[kRecordKindCount] = {
    BuiltInLibrary::InputView, BuiltInLibrary::OutputView, BuiltInLibrary::InputEq,
    BuiltInLibrary::OutputEq,  BuiltInLibrary::Gate,       BuiltInLibrary::InputComp,
    BuiltInLibrary::OutputComp, BuiltInLibrary::Effect,    BuiltInLibrary::Geq,
};

// Indexed by kind - kKindInputView, so the order must follow the kinds, as in kBuiltInOf.
constexpr const LibraryRegion* kRecordRegions[kRecordKindCount] = {
    &kInputViewRegion, &kOutputViewRegion, &kInputEqRegion,    &kOutputEqRegion, &kGateRegion,
    &kInputCompRegion, &kOutputCompRegion, &kEffectRegion,     &kGeqRegion,
};

bool IsKeptAttribute(uint8_t a) { return a == kStatusBuiltIn || a == 3; }

}  // namespace

// For the unit, patch and name kinds this is the index entry, not the data record; the later kinds
// keep their attribute in the record itself. A number past the end gives null.
uint8_t* CSystemFileLoader::LibraryRecord(int kind, uint16_t number) const {
  uint8_t* block = m_Files.LibraryMemory();
  if (kind == kKindScene) return number < kSceneSlotCount ? m_Files.SceneDirectoryRecord(number) : nullptr;
  if (kind >= kKindUnit && kind <= kKindName) {
    const LibraryRegion& region = IndexRegionOf(kind - kKindUnit);
    return number < region.count ? region.Record(block, number) : nullptr;
  }
  if (kind >= kKindInputView && kind <= kKindGeq) {
    const LibraryRegion& region = *kRecordRegions[kind - kKindInputView];
    return number < region.count ? region.Record(block, number) : nullptr;
  }
  return nullptr;
}

uint8_t CSystemFileLoader::DestinationAttribute(int kind, uint16_t number) const {
  const uint8_t* record = LibraryRecord(kind, number);
  return record ? record[kAttributeOffset] : 0;
}

// Runs once per load for scenes and once for everything else, so that items already loaded are not
// blanked again by a later block.
void CSystemFileLoader::PrepareDestination(int kind) {
  if (kind < 0 || kind >= kKindCount || m_bPrepared[kind]) return;
  CLibraryInit init;
  if (kind == kKindScene) {
    const ItemRange range = ComputeLoadRange(m_Header, m_Options, kKindScene);
    if (HasPair(m_Header, kKindScene) && IsRange(range)) {
      for (uint32_t n = range.first; n <= range.last; ++n) {
        if (!IsKeptAttribute(m_Files.GetSceneStatus(int(n)))) init.BlankSceneEntry(m_Files.SceneDirectoryRecord(int(n)));
      }
      // The map is rebuilt once the whole range is blanked, before a scene block asks for a file
      // number.
      m_Files.RebuildSceneFileMap();
      ClearUndoStates();
    }
    m_bPrepared[kKindScene] = true;
    return;
  }
  // The first block that is not a scene blanks the wanted ranges of every library kind, whichever
  // kind it belongs to.
  for (int k = kKindUnit; k <= kKindGeq; ++k) {
    const ItemRange range = ComputeLoadRange(m_Header, m_Options, k);
    if (!HasPair(m_Header, k) || !IsRange(range)) continue;
    if (k == kKindUnit || k == kKindName) m_Files.Environment().ResetGlobalPasteUndo();
    // The library memory is shared with the data-receive thread.
    m_Host.HandOverImages([&] {
      for (uint32_t n = range.first; n <= range.last; ++n) {
        uint8_t* entry = LibraryRecord(k, uint16_t(n));
        if (!entry || IsKeptAttribute(entry[kAttributeOffset])) continue;
        if (k <= kKindName) {
          init.BlankLibraryIndexEntry(entry);
          init.BuildDefaultLibraryRecord(DataRegionOf(k - kKindUnit).Record(m_Files.LibraryMemory(), n), k - kKindUnit);
        } else {
          CLibraryInit::BlankEntry(kBuiltInOf[k - kKindInputView], entry);
        }
      }
    });
  }
  for (int k = kKindUnit; k < kKindCount; ++k) m_bPrepared[k] = true;
}

void CSystemFileLoader::MarkChangedAreas() {
  m_Files.ClearLoadedBlocks();
  for (int kind : {kKindScene, kKindUnit, kKindPatch, kKindName}) {
    if (HasPair(m_Header, kind) && IsRange(ComputeLoadRange(m_Header, m_Options, kind))) m_Files.MarkLoadedBlock(kind);
  }
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) {
    if (HeaderFlag(m_Header, kind) != kFlagNotIncluded && IsPartSelected(m_Options, kind)) m_Files.MarkLoadedBlock(kind);
  }
}
