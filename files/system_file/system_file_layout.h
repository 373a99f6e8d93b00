#pragma once
// The layout of a whole-system file (".VX4"), written once as data: the main header's fields,
// the block kinds with their tags and per-format-version sizes, the SETUP sub-blocks, and how
// directory and library records are laid out in the file. The saver, the validator and the
// loader all read it from here.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/link/link_message.h"
#include "data/records/library_layout.h"
#include "files/defaults/default_contents.h"
#include "platform/sys/program_messages.h"

namespace sysfile {

// The load and save modes: by categories, or one kind from a source range onto a destination range.
constexpr uint8_t kModeCategories = 0;
constexpr uint8_t kModeMapped = 1;

// ---- Main header and block header ----------------------------------------------------------

constexpr size_t kMainHeaderSize = 128;
constexpr size_t kBlockHeaderSize = 16;
// Every size in the format is a multiple of this, so a well-formed file is 128 + 16 n bytes.
constexpr size_t kSizeGranule = 16;
constexpr size_t kTagLength = 8;

using MainHeader = std::array<uint8_t, kMainHeaderSize>;
using BlockHeader = std::array<uint8_t, kBlockHeaderSize>;

constexpr char kMagic[] = "VX4E";
constexpr size_t kMagicLength = 4;

// Main header offsets.
constexpr size_t kOffMagic = 0;
constexpr size_t kOffFixedByte4 = 4;
constexpr size_t kOffFixedByte5 = 5;
constexpr size_t kOffReservedLow = 6;
constexpr size_t kReservedLowLength = 10;
constexpr size_t kOffComment = 16;
constexpr size_t kCommentLength = 32;
constexpr size_t kOffReservedHigh = 112;
constexpr size_t kReservedHighLength = 12;
constexpr size_t kOffFormatVersion = 124;
constexpr size_t kOffMarker = 125;
constexpr size_t kOffStampHigh = 126;
constexpr size_t kOffStampLow = 127;

constexpr uint8_t kFixedByte4 = 1;
constexpr uint8_t kFixedByte5 = 0x32;
constexpr uint8_t kMarkerFlag = 0x80;        // bit 7 of byte 125 (format versions 1..5)
constexpr uint8_t kMarkerLowMask = 0x7F;
constexpr uint8_t kMarkerWritten = kMarkerFlag | 1;

constexpr uint8_t kFormatVersionWritten = 5;
constexpr uint8_t kFormatVersionCount = 6;   // versions 0..5 are read

constexpr uint16_t kAbsent = 0xFFFF;             // a first/last pair of a kind not in the file
constexpr uint32_t kFlagIncluded = 0;            // SETUP, TC, MIDI flags
constexpr uint32_t kFlagNotIncluded = 0xFFFFFFFFu;

// Block header offsets: tag, then an item number or (SETUP) a sub-tag.
constexpr size_t kOffBlockTag = 0;
constexpr size_t kOffBlockItem = 8;
constexpr size_t kOffBlockSubTag = 8;

// ---- Version stamp (bytes 126, 127) --------------------------------------------------------

constexpr uint16_t kStampStyleMask = 0xF000;     // any of the top 4 bits set: new-style stamp
constexpr uint16_t kStampClearedBit = 0x0080;
constexpr unsigned kOldStyleMinimum = 390;       // old style: high x 100 + low must reach this

// The stamp bytes for a console application version word.
std::array<uint8_t, 2> MakeVersionStamp(uint16_t versionWord);
// Whether a reader accepts the stamp bytes.
bool IsVersionStampAcceptable(uint8_t high, uint8_t low);

// ---- Block kinds ----------------------------------------------------------------------------

enum SystemFileKind : int {
  kKindScene = 0,
  kKindUnit,
  kKindPatch,
  kKindName,
  kKindInputView,
  kKindOutputView,
  kKindInputEq,
  kKindOutputEq,
  kKindInputGate,
  kKindInputComp,
  kKindOutputComp,
  kKindEffect,
  kKindGeq,
  kKindSetup,
  kKindTc,
  kKindMidi,
};
constexpr int kKindCount = 16;
constexpr int kNumberedKindCount = 13;   // SCENE .. GEQ carry item numbers and header pairs

struct ItemRange {
  uint16_t first;
  uint16_t last;
  bool Contains(uint32_t n) const { return n >= first && n <= last; }
};

struct KindInfo {
  char tag[kTagLength + 1];
  // Numbered kinds: offset of the first/last pair; SETUP, TC, MIDI: offset of the 32-bit flag.
  uint8_t headerOffset;
  // Bytes after the block header, per format version (SETUP: see the sub-block table).
  std::array<uint32_t, kFormatVersionCount> dataSize;
  uint16_t recordPrefix;        // scene record or item record in front of the data, else 0
  ItemRange writerBounds;       // numbers a block writer accepts as source and destination
  ItemRange headerLimits;       // numbers a format-5 header pair may name
  ItemRange oldVersionItems;    // numbers a block may carry in format versions 0..4
  ItemRange userRange;          // what a category save covers (kinds IVIEW .. GEQ)
  uint32_t estimatedBlockSize;  // size estimate of one block (SETUP: the whole run)
  const char* typeName;         // the file list's name of a file holding only this kind
};

extern const std::array<KindInfo, kKindCount> kKinds;

inline bool IsNumberedKind(int kind) { return kind >= 0 && kind < kNumberedKindCount; }

// ---- SETUP sub-blocks ------------------------------------------------------------------------

// The areas a save copies; the sub-blocks and the TC and MIDI blocks name them.
enum SaveArea : int {
  kAreaCommonSetup = 0,
  kAreaConsoleSetupA,
  kAreaConsoleSetupB,
  kAreaEngineSetupA,
  kAreaEngineSetupB,
  kAreaSampleLongNames,
  kAreaSampleShortNames,
  kAreaTracking,
  kAreaTcEvent,
  kAreaMidi,
};
constexpr int kSaveAreaCount = 10;
constexpr int kNoArea = -1;
extern const std::array<uint32_t, kSaveAreaCount> kSaveAreaSizes;

struct SetupSubBlockInfo {
  char subTag[kTagLength + 1];
  // Data size per format version; 0 = the sub-block does not exist in that version.
  std::array<uint32_t, kFormatVersionCount> size;
  int area;   // what the saver writes, kNoArea for the reserved sub-blocks it never writes
};

// Every sub-block in the one order allowed. A version's own list is this list without the
// entries it lacks; positions count in that list.
constexpr int kSetupSubBlockCount = 10;
extern const std::array<SetupSubBlockInfo, kSetupSubBlockCount> kSetupSubBlocks;

// How many sub-blocks the version's list has (0 for an unknown version).
int SetupListLength(uint8_t version);
// The sub-block at a position of the version's list, or nullptr.
const SetupSubBlockInfo* SetupSubBlockAt(uint8_t version, int position);

// ---- Records --------------------------------------------------------------------------------

// One run of bytes copied between a record in memory and its form in the file. With
// swapWords each 16-bit word is big-endian in memory and little-endian in the file.
struct RecordSpan {
  uint16_t file;
  uint16_t memory;
  uint16_t length;
  bool swapWords;
};

struct RecordLayout {
  std::span<const RecordSpan> spans;
  uint16_t memorySize;
  uint16_t fileSize;
};

constexpr size_t kSceneRecordSize = 128;
constexpr size_t kItemRecordSize = 32;
// What the records are made from, in the library memory block's own terms.
constexpr size_t kSceneDirectoryRecordSize = kSceneDirRecordSize;
constexpr size_t kLibraryIndexEntrySize = kLibraryHeaderSize;
constexpr size_t kSceneDataSize = SCENE_IMAGE_SIZE;
// The attribute (status) byte sits at the same place in directory records, index entries
// and library records.
static_assert(kSceneDirStatusAt == kLibraryStatusAt);
constexpr size_t kAttributeOffset = kLibraryStatusAt;
constexpr uint8_t kAttributeStored = kStatusStored;
constexpr uint8_t kAttributeProtected = kStatusProtected;
inline bool IsSavedAttribute(uint8_t a) { return IsStoredStatus(a); }

// Scene directory record -> 128-byte scene record.
extern const RecordLayout kSceneRecordLayout;
// Library index entry -> 32-byte item record (UNIT, PATCH, NAME).
extern const RecordLayout kItemRecordLayout;
// UNIT, PATCH, NAME record sizes in memory (the data after the item record in version 5).
extern const std::array<uint16_t, 3> kLibraryDataSizes;
// Library memory record -> file record, kinds IVIEW .. GEQ (index kind - kKindInputView).
constexpr int kRecordKindCount = kKindGeq - kKindInputView + 1;
extern const std::array<RecordLayout, kRecordKindCount> kLibraryRecordLayouts;
const RecordLayout& LibraryRecordLayout(int kind);

// Fills `file` (zeroed to the layout's file size first) from `memory`.
void ToFileRecord(const RecordLayout& layout, const uint8_t* memory, uint8_t* file);
// The reverse: fills `memory` (zeroed to the layout's memory size first) from `file`.
void FromFileRecord(const RecordLayout& layout, const uint8_t* file, uint8_t* memory);

// ---- Header fields ---------------------------------------------------------------------------

inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
  WriteLe16(p, static_cast<uint16_t>(v));
  WriteLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

ItemRange HeaderPair(const MainHeader& header, int kind);          // numbered kinds
void SetHeaderPair(MainHeader& header, int kind, ItemRange range);
uint32_t HeaderFlag(const MainHeader& header, int kind);           // SETUP, TC, MIDI
void SetHeaderFlag(MainHeader& header, int kind, uint32_t flag);
// Bit k set when the header says kind k is in the file (pair below 0xFFFF, or flag 0).
uint16_t IncludedKinds(const MainHeader& header);

// The type text of a file in the file list, from its first `length` header bytes and the
// result of the header check.
const char* FileTypeText(const MainHeader& header, size_t length, int headerCheckResult);

// ---- Results and progress --------------------------------------------------------------------

// File utility result codes of whole-system file operations.
enum FileUtilityResult : int {
  kResultDone = 0,
  kResultInvalid = 1,
  kResultNotFound = 1,          // a load's file is missing
  kResultReadFailed = 2,
  kResultWriteFailed = 3,
  kResultCanceled = 7,
  kResultNoSpace = 8,
  kResultCannotOpen = 10,
  kResultIllegalFormat = 11,
  kResultShortRead = 12,        // inside a load only; reported as kResultReadFailed
  kResultBackupAborted = 254,
  kResultAborted = 255,
};

// Header check results.
enum HeaderCheckResult : int {
  kHeaderValid = 0,
  kHeaderMalformed = 1,
  kHeaderStampTooOld = 2,
  kHeaderUnknownVersion = 3,
};

constexpr plat::WPARAM kProgressButtonHidden = 0;
constexpr plat::WPARAM kProgressButtonCancel = 3;
constexpr plat::LPARAM kNoSceneNumber = 0xFFFF;

// Where a long file operation reports and what stops it. No view means no progress popup:
// nothing is posted and CANCEL reads as not pressed.
struct FileOperationContext {
  plat::HWND progressView = nullptr;
  const std::atomic<int32_t>* cancelFlag = nullptr;   // the progress popup's CANCEL
  const std::atomic<int32_t>* abortFlag = nullptr;    // the link failed during the operation

  bool CancelRequested() const { return cancelFlag && cancelFlag->load() != 0; }
  bool AbortRequested() const { return abortFlag && abortFlag->load() != 0; }
  void Post(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) const {
    if (progressView) plat::PostMessage(progressView, msg, wParam, lParam);
  }
};

// part x 100 / whole, truncated; 0 for an empty whole.
inline uint32_t PercentOf(uint64_t part, uint64_t whole) {
  return whole == 0 ? 0 : static_cast<uint32_t>(part * 100 / whole);
}

}  // namespace sysfile
