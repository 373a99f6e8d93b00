/*
 * Holds the whole-system file format as constant tables, with the small functions that read them.
 * The block kind, setup sub-block and save area tables are indexed by enum value or searched in
 * order, so row order is part of the format. Two mirrored copiers turn records in memory into file
 * records and back, driven by lists of byte spans. The remaining functions work on the raw main
 * header: they read and write each kind's four bytes, derive the mask of included kinds and the
 * type text from them, and make or judge the version stamp. Nothing here keeps state between
 * calls.
 */
#include "files/system_file/system_file_layout.h"

#include <bit>
#include <cstring>

namespace sysfile {

namespace {

// Both bounds are 0xFFFF, so Contains is false for every number below 0xFFFF.
constexpr ItemRange kNoRange{kAbsent, kAbsent};

template <typename T>
constexpr std::array<T, kFormatVersionCount> Same(T v) {
  // One value per format version. If kFormatVersionCount grows, add an element here: a missing one
  // would silently become 0, which the sub-block table reads as "does not exist".
  return {v, v, v, v, v, v};
}

}  // namespace

// Scene kinds use the header's scene pair in every version, so their old-version item bounds
// are never consulted; user ranges exist only for the kinds a category save covers whole.
const std::array<KindInfo, kKindCount> kKinds = {{
    // tag         header  data size by version 0..5                  prefix writer      header limits  old-version   user range    estimate  type text
    {"SCENE   ", 48,  Same<uint32_t>(20608),                           128, {0, 999},  {10, 999},     {10, 999},    kNoRange,     20624, "SCENE"},
    {"UNIT    ", 64,  {800, 800, 3008, 3008, 3008, 3008},              32,  {0, 99},   {10, 99},      {0, 99},      kNoRange,     3024,  "UNIT"},
    {"PATCH   ", 68,  Same<uint32_t>(1312),                            32,  {0, 99},   {10, 99},      {0, 99},      kNoRange,     1328,  "PATCH"},
    {"NAME    ", 72,  Same<uint32_t>(2592),                            32,  {0, 99},   {10, 99},      {0, 99},      kNoRange,     2608,  "NAME"},
    {"IVIEW   ", 76,  Same<uint32_t>(512),                             0,   {0, 199},  {1, 199},      {0, 199},     {1, 199},     528,   "INPUT CH"},
    {"OVIEW   ", 80,  Same<uint32_t>(256),                             0,   {0, 99},   {1, 99},       {0, 99},      {1, 99},      272,   "OUTPUT CH"},
    {"INEQ    ", 84,  Same<uint32_t>(80),                              0,   {1, 199},  {38, 199},     {1, 199},     {38, 199},    96,    "IN EQ"},
    {"OUTEQ   ", 88,  Same<uint32_t>(96),                              0,   {1, 99},   {4, 99},       {1, 99},      {4, 99},      112,   "OUT EQ"},
    {"INGATE  ", 92,  Same<uint32_t>(64),                              0,   {1, 99},   {5, 99},       {1, 99},      {5, 99},      80,    "IN GATE"},
    {"INCOMP  ", 96,  Same<uint32_t>(64),                              0,   {1, 99},   {35, 99},      {1, 99},      {35, 99},     80,    "IN COMP"},
    {"OUTCOMP ", 100, Same<uint32_t>(64),                              0,   {1, 99},   {10, 99},      {1, 99},      {10, 99},     80,    "OUT COMP"},
    {"EFFECT  ", 104, Same<uint32_t>(128),                             0,   {1, 199},  {72, 199},     {1, 199},     {81, 199},    144,   "EFFECT"},
    {"GEQ     ", 108, Same<uint32_t>(128),                             0,   {1, 99},   {1, 99},       {1, 99},      {1, 99},      144,   "GEQ"},
    {"SETUP   ", 52,  Same<uint32_t>(0),                               0,   kNoRange,  kNoRange,      kNoRange,     kNoRange,     11456, "SETUP"},
    {"TC      ", 56,  {12016, 12016, 8016, 8016, 8016, 8016},          0,   kNoRange,  kNoRange,      kNoRange,     kNoRange,     8032,  "TC"},
    {"MIDI    ", 60,  {4272, 4272, 4352, 4352, 4352, 4352},            0,   kNoRange,  kNoRange,      kNoRange,     kNoRange,     4368,  "MIDI"},
}};

// Indexed by SaveArea, so the entries must stay in the order of that enum; the compiler checks
// only that there are not too many.
const std::array<uint32_t, kSaveAreaCount> kSaveAreaSizes = {
    COMMON_SETUP_IMAGE_SIZE, CONSOLE_SETUP_IMAGE_SIZE, CONSOLE_SETUP_IMAGE_SIZE, ENGINE_SETUP_IMAGE_SIZE,
    ENGINE_SETUP_IMAGE_SIZE, SAMPLE_LONG_NAMES_SIZE,   SAMPLE_SHORT_NAMES_SIZE,  TRACKING_IMAGE_SIZE,
    TC_EVENT_IMAGE_SIZE,     MIDI_IMAGE_SIZE,
};

// Row order is the order of the sub-blocks in the file, and a size of 0 drops a row from that
// version's list. Version 0 has 6 sub-blocks, version 1 adds TRKMEM for 7, version 2 adds CONSOLEB
// for 8, and versions 3 to 5 have all 10.
const std::array<SetupSubBlockInfo, kSetupSubBlockCount> kSetupSubBlocks = {{
    {"COMMON  ", Same<uint32_t>(128), kAreaCommonSetup},
    {"CONSOLE ", Same<uint32_t>(416), kAreaConsoleSetupA},
    {"CONSOLEB", {0, 0, 416, 416, 416, 416}, kAreaConsoleSetupB},
    {"ENGINEA ", Same<uint32_t>(688), kAreaEngineSetupA},
    {"ENGINEB ", Same<uint32_t>(688), kAreaEngineSetupB},
    {"SAMPLEL ", Same<uint32_t>(2048), kAreaSampleLongNames},
    {"SAMPLES ", Same<uint32_t>(1024), kAreaSampleShortNames},
    {"TRKMEM  ", {0, 1280, 1280, 1280, 1280, 1280}, kAreaTracking},
    {"SWNAME  ", {0, 0, 0, 4000, 28000, 28000}, kNoArea},
    {"SWASGN  ", {0, 0, 0, 640, 640, 640}, kNoArea},
}};

int SetupListLength(uint8_t version) {
  if (version >= kFormatVersionCount) return 0;
  int n = 0;
  for (const auto& sub : kSetupSubBlocks) n += sub.size[version] != 0;
  return n;
}

const SetupSubBlockInfo* SetupSubBlockAt(uint8_t version, int position) {
  if (version >= kFormatVersionCount || position < 0) return nullptr;
  for (const auto& sub : kSetupSubBlocks) {
    // Rows the version lacks don't use up a position. In version 1, position 2 passes COMMON and
    // CONSOLE, skips CONSOLEB and returns ENGINEA.
    if (sub.size[version] == 0) continue;
    if (position-- == 0) return &sub;
  }
  // The position lies past the end of this version's list.
  return nullptr;
}

// ---- Records ----------------------------------------------------------------------------------

namespace {

// Title and attribute head every record kind.
constexpr RecordSpan kTitle{0, 0, 16, false};
constexpr RecordSpan kAttribute{16, kAttributeOffset, 1, false};

// File bytes outside the spans, here 73 and 80 to 127, are written as zero, and memory bytes
// outside them come back as zero after a load.
constexpr RecordSpan kSceneRecordSpans[] = {
    kTitle, kAttribute,
    {17, 21, 32, false},   // comment
    {49, 57, 24, false},   // unit, patch, name links, scene file number, time text
    {74, 82, 6, false},    // the three section sums
};
constexpr RecordSpan kItemRecordSpans[] = {kTitle, kAttribute};

// The distance between file and memory offsets changes along the record: 4, then 3 from file byte
// 186, then 6 from 222. Memory bytes 225 to 227 are not carried.
constexpr RecordSpan kInputViewSpans[] = {
    kTitle, kAttribute,   {17, 21, 49, false},  {66, 70, 4, true},
    {70, 74, 115, false},  {186, 189, 36, false}, {222, 228, 5, false},
};
// The last span is out of step on purpose of layout: memory byte 124 is stored at file byte 136,
// behind the bytes that follow it in memory. With it, memory bytes 21 to 137 are carried without a
// gap.
constexpr RecordSpan kOutputViewSpans[] = {
    kTitle, kAttribute,  {17, 21, 5, false},  {23, 26, 26, false}, {50, 52, 12, false},
    {62, 64, 4, true},    {66, 68, 56, false}, {122, 125, 13, false}, {136, 124, 1, false},
};
constexpr RecordSpan kInputEqSpans[] = {kTitle, kAttribute, {19, 21, 3, false}, {24, 24, 16, false}};
constexpr RecordSpan kOutputEqSpans[] = {kTitle, kAttribute, {18, 21, 24, false}};
constexpr RecordSpan kDynamicsSpans[] = {kTitle, kAttribute, {18, 21, 8, false}};
// The 44 swapped bytes are 22 words, at odd-free offsets in both forms: 20 in the file and 22 in
// memory.
constexpr RecordSpan kEffectSpans[] = {kTitle, kAttribute, {19, 21, 1, false}, {20, 22, 44, true}};
constexpr RecordSpan kGeqSpans[] = {kTitle, kAttribute, {18, 21, 40, false}};

}  // namespace

const RecordLayout kSceneRecordLayout{kSceneRecordSpans, kSceneDirectoryRecordSize, kSceneRecordSize};
const RecordLayout kItemRecordLayout{kItemRecordSpans, kLibraryIndexEntrySize, kItemRecordSize};
// These sizes exclude the 32-byte item record: a 2976-byte unit record makes the 3008 data bytes
// listed for UNIT.
const std::array<uint16_t, 3> kLibraryDataSizes = {kUnitDataRegion.recordSize, kPatchDataRegion.recordSize,
                                                   kNameDataRegion.recordSize};

// Rows follow the kind enum from kKindInputView to kKindGeq. The gate and both compressor kinds
// share one span list and differ only in their region's record size.
const std::array<RecordLayout, kRecordKindCount> kLibraryRecordLayouts = {{
    {kInputViewSpans, kInputViewRegion.recordSize, 512},
    {kOutputViewSpans, kOutputViewRegion.recordSize, 256},
    {kInputEqSpans, kInputEqRegion.recordSize, 80},
    {kOutputEqSpans, kOutputEqRegion.recordSize, 96},
    {kDynamicsSpans, kGateRegion.recordSize, 64},
    {kDynamicsSpans, kInputCompRegion.recordSize, 64},
    {kDynamicsSpans, kOutputCompRegion.recordSize, 64},
    {kEffectSpans, kEffectRegion.recordSize, 128},
    {kGeqSpans, kGeqRegion.recordSize, 128},
}};

// The kind must lie between kKindInputView and kKindGeq. For example, kKindEffect is 11, less 4
// gives row 7.
const RecordLayout& LibraryRecordLayout(int kind) { return kLibraryRecordLayouts[kind - kKindInputView]; }

void ToFileRecord(const RecordLayout& layout, const uint8_t* memory, uint8_t* file) {
  // Clearing first gives the gaps between spans a fixed value instead of whatever the buffer held.
  std::memset(file, 0, layout.fileSize);
  for (const RecordSpan& span : layout.spans) {
    if (!span.swapWords) {
      std::memcpy(file + span.file, memory + span.memory, span.length);
      continue;
    }
    // Swaps the bytes of each word, so 0x1234 goes from 12 34 in memory to 34 12 in the file. The
    // bound handles whole pairs only, so a swapped span needs an even length.
    for (uint16_t i = 0; i + 1 < span.length; i += 2) {
      file[span.file + i] = memory[span.memory + i + 1];
      file[span.file + i + 1] = memory[span.memory + i];
    }
  }
}

void FromFileRecord(const RecordLayout& layout, const uint8_t* file, uint8_t* memory) {
  // Clears the full memory size, so the destination must hold that many bytes, and anything it
  // held outside the spans is lost.
  std::memset(memory, 0, layout.memorySize);
  for (const RecordSpan& span : layout.spans) {
    if (!span.swapWords) {
      std::memcpy(memory + span.memory, file + span.file, span.length);
      continue;
    }
    for (uint16_t i = 0; i + 1 < span.length; i += 2) {
      memory[span.memory + i] = file[span.file + i + 1];
      memory[span.memory + i + 1] = file[span.file + i];
    }
  }
}

// ---- Header fields ----------------------------------------------------------------------------

ItemRange HeaderPair(const MainHeader& header, int kind) {
  // The first number sits at the kind's offset and the last one two bytes on, both little-endian.
  const uint8_t* p = header.data() + kKinds[kind].headerOffset;
  return {ReadLe16(p), ReadLe16(p + 2)};
}

void SetHeaderPair(MainHeader& header, int kind, ItemRange range) {
  uint8_t* p = header.data() + kKinds[kind].headerOffset;
  WriteLe16(p, range.first);
  WriteLe16(p + 2, range.last);
}

uint32_t HeaderFlag(const MainHeader& header, int kind) {
  return ReadLe32(header.data() + kKinds[kind].headerOffset);
}

void SetHeaderFlag(MainHeader& header, int kind, uint32_t flag) {
  WriteLe32(header.data() + kKinds[kind].headerOffset, flag);
}

uint16_t IncludedKinds(const MainHeader& header) {
  uint16_t mask = 0;
  for (int kind = 0; kind < kKindCount; ++kind) {
    bool included;
    if (IsNumberedKind(kind)) {
      const ItemRange pair = HeaderPair(header, kind);
      // One bound of 0xFFFF is enough to make the kind absent. The order of the two numbers and
      // their limits are not examined here.
      included = pair.first < kAbsent && pair.last < kAbsent;
    } else {
      // Any value other than 0 counts as not included, not just kFlagNotIncluded.
      included = HeaderFlag(header, kind) == kFlagIncluded;
    }
    if (included) mask |= static_cast<uint16_t>(1u << kind);
  }
  return mask;
}

const char* FileTypeText(const MainHeader& header, size_t length, int headerCheckResult) {
  // Tested before the check result, because a partly read header can't be relied on for the fields
  // used below.
  if (length < kMainHeaderSize) return "Illegal";
  switch (headerCheckResult) {
    case kHeaderValid: break;
    case kHeaderStampTooOld: return "OLD Ver.";
    case kHeaderUnknownVersion: return "NEW Ver.";
    default: return "Illegal";
  }
  const uint16_t mask = IncludedKinds(header);
  const int count = std::popcount(mask);
  if (count == 0) return "NO DATA";
  if (count == kKindCount) return "ALL";
  if (count > 1) return "COMPOSITE";
  // Exactly one bit is set here, so its position is the kind: mask 0x0800 gives 11, "EFFECT". The
  // returned text is static, and the caller must not free it.
  return kKinds[std::countr_zero(mask)].typeName;
}

// ---- Version stamp ----------------------------------------------------------------------------

std::array<uint8_t, 2> MakeVersionStamp(uint16_t versionWord) {
  // Inverts the style: a word with the top four bits clear gets all four set, and a word with any
  // of them set loses all four.
  uint16_t v = (versionWord & kStampStyleMask) == 0 ? static_cast<uint16_t>(versionWord | kStampStyleMask)
                                                     : static_cast<uint16_t>(versionWord & ~kStampStyleMask);
  v = static_cast<uint16_t>(v & ~kStampClearedBit);
  // The high byte is stored one higher. For example, 0x01A3 becomes 0xF1A3, then 0xF123 once bit 7
  // is cleared, and is stored as F2 23.
  return {static_cast<uint8_t>((v >> 8) + 1), static_cast<uint8_t>(v)};
}

bool IsVersionStampAcceptable(uint8_t high, uint8_t low) {
  const uint16_t v = static_cast<uint16_t>(high << 8 | low);
  // A new-style stamp passes without any comparison of its number.
  if ((v & kStampStyleMask) != 0) return true;
  // Bytes 3 and 90 give 390 and pass, while 3 and 89 give 389 and fail.
  return high * 100u + low >= kOldStyleMinimum;
}

}  // namespace sysfile
