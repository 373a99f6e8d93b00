#pragma once
// The layout of the library memory block: the scene directory, every library's records and
// the unit, patch and name indexes and records at fixed offsets, and the records' headers.
#include <cstddef>
#include <cstdint>

#include "data/checks/checked_record.h"

constexpr size_t kLibraryMemorySize = 902400;

// Status byte of scene directory records and library headers.
constexpr uint8_t kStatusEmpty = 0;
constexpr uint8_t kStatusStored = 1;
constexpr uint8_t kStatusBuiltIn = 2;
constexpr uint8_t kStatusProtectedEmpty = 3;   // protected, but holds nothing to recall
constexpr uint8_t kStatusProtected = 4;
// Stored by the user (protected scenes and entries count as stored).
inline bool IsStoredStatus(uint8_t status) { return status == kStatusStored || status == kStatusProtected; }

// SceneDirectoryRecord.
constexpr size_t kSceneSlotCount = 1000;
constexpr size_t kSceneDirRecordSize = 88;
constexpr size_t kSceneDirTitleAt = 0;
constexpr size_t kSceneDirTitleEnd = 16;       // terminator
constexpr size_t kSceneDirStatusAt = 20;
constexpr size_t kSceneDirCommentAt = 21;
constexpr size_t kSceneDirCommentEnd = 53;     // terminator
constexpr size_t kSceneDirUnitLinkAt = 57;     // then patch, name
constexpr size_t kSceneDirFileNumberAt = 60;   // 16 bits, low byte first
constexpr size_t kSceneDirTimeAt = 62;
constexpr size_t kSceneDirTimeEnd = 81;        // terminator
constexpr size_t kSceneDirSumsAt = 82;         // SL, QK, NR, 16 bits each, low byte first
// A library link byte (here and in the Scene image): bit 7 set when not linked, the entry
// number below.
constexpr uint8_t kLibraryLinkOff = 0x80;
constexpr uint8_t kLibraryLinkNumberMask = 0x7F;
constexpr size_t kTitleSize = 16;
constexpr size_t kCommentSize = 32;
constexpr size_t kTimeTextSize = 19;
constexpr unsigned kSceneFileNumberLimit = 1000;
constexpr size_t kBuiltInSceneCount = 10;
// SceneHeaderRecord: a directory record as it travels on the link (the directory download,
// the bulk transfer and the scene store message).
constexpr size_t kSceneHeaderRecordSize = 73;

// LibraryRecordHeader (and the whole of a LibraryIndexEntry).
constexpr size_t kLibraryHeaderSize = 21;
constexpr size_t kLibraryStatusAt = 20;
constexpr size_t kLibraryFillerAt = 16;
constexpr size_t kLibraryFillerSize = 3;       // blanks; the byte after them is 0
// The body follows the header.
constexpr size_t kLibraryBodyAt = kLibraryHeaderSize;
// A channel library entry's link byte, the first of its body.
constexpr size_t kChannelLibraryLinkAt = kLibraryBodyAt;

// Regions of the block.
struct LibraryRegion {
  size_t offset;
  size_t count;
  size_t recordSize;
  uint8_t* Record(uint8_t* block, size_t n) const { return block + offset + recordSize * n; }
  const uint8_t* Record(const uint8_t* block, size_t n) const { return block + offset + recordSize * n; }
  size_t Bytes() const { return count * recordSize; }
};

inline constexpr LibraryRegion kSceneDirectoryRegion{0, kSceneSlotCount, kSceneDirRecordSize};
inline constexpr LibraryRegion kInputEqRegion{88000, 200, 40};
inline constexpr LibraryRegion kOutputEqRegion{96000, 100, 45};
inline constexpr LibraryRegion kInputCompRegion{100500, 100, 29};
inline constexpr LibraryRegion kOutputCompRegion{103400, 100, 29};
inline constexpr LibraryRegion kGateRegion{106300, 100, 29};
inline constexpr LibraryRegion kUnitIndexRegion{109200, 100, 21};
inline constexpr LibraryRegion kPatchIndexRegion{111300, 100, 21};
inline constexpr LibraryRegion kNameIndexRegion{113400, 100, 21};
inline constexpr LibraryRegion kEffectRegion{115500, 200, 66};
inline constexpr LibraryRegion kGeqRegion{128700, 100, 61};
inline constexpr LibraryRegion kInputViewRegion{134800, 200, 233};
inline constexpr LibraryRegion kOutputViewRegion{181400, 100, 138};
inline constexpr LibraryRegion kUnitDataRegion{195200, 100, 2976};
inline constexpr LibraryRegion kPatchDataRegion{492800, 100, 1280};
inline constexpr LibraryRegion kNameDataRegion{620800, 100, 2560};
inline constexpr LibraryRegion kVerticalNameRegion{876800, 10, 2560};

// Unit, patch and name libraries: kinds 0, 1, 2.
constexpr int kLibraryKindUnit = 0;
constexpr int kLibraryKindPatch = 1;
constexpr int kLibraryKindName = 2;
constexpr int kIndexedLibraryKinds = 3;
constexpr size_t kIndexedLibraryEntries = 100;
const LibraryRegion& IndexRegionOf(int kind);
const LibraryRegion& DataRegionOf(int kind);
// "Data\Unit\Unit.%03d" and its patch and name twins.
const char* LibraryDataFileFormat(int kind);

// The library files: one per library, of fixed-size records for entries first..last.
enum class LibraryFileId {
  SceneDirectory,
  InputEq,
  OutputEq,
  InputComp,
  OutputComp,
  Gate,
  Effect,
  Geq,
  InputView,
  OutputView,
  UnitIndex,
  PatchIndex,
  NameIndex,
};
constexpr size_t kLibraryFileCount = 13;


struct LibraryFileRow {
  LibraryFileId id;
  const char* name;
  const LibraryRegion* region;
  size_t first;
  size_t last;
  size_t fileRecordSize;
  // The range check that repairs an entry on load (stored entries only) and before a save-one.
  CheckedRecord loadCheck;
  CheckedRecord saveCheck;
  size_t FileSize() const { return (last - first + 1) * fileRecordSize; }
  size_t DownloadSize() const { return (last - first + 1) * region->recordSize; }
};

const LibraryFileRow& LibraryFileRowOf(LibraryFileId id);

// The libraries with blank and preset records of their own, and their files.
enum class BuiltInLibrary { InputEq, OutputEq, InputComp, OutputComp, Gate, Effect, Geq, InputView, OutputView };
constexpr size_t kBuiltInLibraryCount = 9;
LibraryFileId LibraryFileOf(BuiltInLibrary library);

// "DOWNLOAD.TMP": one library as received from the console, in the program folder itself.
constexpr const char* kDownloadFileName = "DOWNLOAD.TMP";
