// Default builders of the unit, patch, name, setup, event, tracking and status blocks.
#include "files/defaults/default_contents.h"

#include <cstdio>
#include <cstring>

#include "data/maps/name_layout.h"
#include "data/maps/scene_map.h"
#include "data/records/block_trailer.h"
#include "data/records/default_fill_tables.h"
#include "data/records/record_bytes.h"
#include "files/defaults/preset_tables.h"

namespace {

constexpr size_t kUnitPresetMarkAt = 762;
constexpr size_t kUnitNameDashesFirst = 784;
constexpr size_t kUnitNameDashesEnd = 2960;  // exclusive
constexpr uint8_t kDash = '-';

constexpr size_t kPatchHeaderSize = 4;

// The number is unsigned, so a negative value passed in turns into a huge one and counts as no
// preset.
bool IsPreset(unsigned preset) { return preset < kPresetCount; }

void Zero(uint8_t* block, size_t size) { std::memset(block, 0, size); }

// Name record layout: DCA names, short names and long names of every channel.
constexpr size_t kDcaNamesCopyAt = 116;
constexpr size_t kStereoHalfShortNamesAt = 596;
constexpr size_t kStereoInputCount = 8;
constexpr size_t kMatrixShortNamesAt = 852;
constexpr size_t kStereoShortNamesAt = 948;
constexpr size_t kLongNamesEnd = 2528;  // exclusive
constexpr size_t kStereoHalfLongNamesAt = 1792;
constexpr size_t kMatrixLongNamesAt = 2304;
constexpr size_t kStereoLongNamesAt = 2496;
constexpr const char* kStereoShortNames[] = {"stAL", "stAR", "stBL", "stBR"};
constexpr const char* kStereoLongNames[] = {"st A[L]", "st A[R]", "st B[L]", "st B[R]"};
constexpr const char* kSideLetters = "LR";

// Numbers run from 1 while slots run from 0. The width in the format aligns the number to the
// right: "ch%2d" gives "ch 1" for the first slot and "ch10" for the tenth.
void FillNumberedNames(uint8_t* at, size_t slot, size_t count, const char* format) {
  char text[16];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, format, int(i + 1));
    PutBlankPadded(at + slot * i, slot, text);
  }
}

// A block that is zero but for its fills, with its trailers.
void BuildFromFills(uint8_t* image, TrailerKind kind, std::span<const ByteFill> fills) {
  // The size comes from the trailer kind, so the kind must belong to the image passed in. The
  // trailers come last because their checksums have to cover the finished contents.
  Zero(image, TrailerBlockOf(kind).size);
  ApplyByteFills(image, fills);
  WriteTrailers(image, kind, ChecksumOrder::HighFirst);
}

// The 16 stereo-input halves, left and right of each stereo input.
void FillStereoHalfNames(uint8_t* at, size_t slot, const char* format) {
  char text[16];
  for (size_t i = 0; i < 2 * kStereoInputCount; ++i) {
    // Two slots in a row share one input number: i = 4 and i = 5 both give 3, with L and then R,
    // so "st%d%c" yields "st3L" and "st3R".
    std::snprintf(text, sizeof text, format, int(i / 2 + 1), kSideLetters[i % 2]);
    PutBlankPadded(at + slot * i, slot, text);
  }
}

}  // namespace

// The list has no count; it ends at the row whose offset is kPresetChangeEnd, and a list without
// that row would run on. Each row overwrites its full byte array, so where rows overlap the later
// one wins. Callers write the trailers afterwards, as the changes alter checksummed bytes.
void ApplyPresetChanges(uint8_t* block, const PresetChangeRow* list) {
  for (; list->offset != kPresetChangeEnd; ++list) {
    std::memcpy(block + list->offset, list->bytes, sizeof list->bytes);
  }
}

// The record has two sections with a trailer each. The names are built last because the zeroing at
// the top would wipe them.
void BuildDefaultUnitRecord(uint8_t* unit, unsigned preset) {
  Zero(unit, UNIT_IMAGE_SIZE);
  ApplyByteFills(unit, kUnitRecordFills);
  if (IsPreset(preset)) unit[kUnitPresetMarkAt] = 1;
  WriteTrailer(unit, kUnitPortSection, ChecksumOrder::HighFirst);
  BuildDefaultUnitNames(unit, preset);
}

// Fills 2960 - 784 = 2176 bytes with dashes and renews only the name section's trailer, so it can
// also reset the names of an existing record without touching its port section.
void BuildDefaultUnitNames(uint8_t* unit, unsigned /*preset*/) {
  std::memset(unit + kUnitNameDashesFirst, kDash, kUnitNameDashesEnd - kUnitNameDashesFirst);
  WriteTrailer(unit, kUnitNameSection, ChecksumOrder::HighFirst);
}

void BuildDefaultPatchRecord(uint8_t* patch, unsigned preset) {
  Zero(patch, kPatchHeaderSize);
  // The fill starts after the 4 zeroed header bytes and stops short of the trailer, which
  // WriteTrailers supplies once the preset's changes are in.
  std::memset(patch + kPatchHeaderSize, 0xFF, PATCH_IMAGE_SIZE - kPatchHeaderSize - kTrailerSize);
  if (const PresetChangeRow* list = PatchPresetChanges(preset)) ApplyPresetChanges(patch, list);
  WriteTrailers(patch, TrailerKind::PatchRecord, ChecksumOrder::HighFirst);
}

// The order matters: the short names must be complete before the long names of the mono inputs are
// copied from them, and the preset's own names replace the general ones only at the end.
void BuildDefaultNameRecord(uint8_t* name, unsigned preset) {
  FillNumberedNames(name + NAME_DCA_FIRST, NAME_LONG_SIZE, DCA_GROUPS, "dca%5d");
  // The same DCA names a second time, at the record's other place for them.
  FillNumberedNames(name + kDcaNamesCopyAt, NAME_LONG_SIZE, DCA_GROUPS, "dca%5d");
  FillNumberedNames(name + NAME_INPUT_SHORT_FIRST, NAME_SHORT_SIZE, INPUT_MONO_CHANNELS, "ch%2d");
  FillStereoHalfNames(name + kStereoHalfShortNamesAt, NAME_SHORT_SIZE, "st%d%c");
  FillNumberedNames(name + NAME_OUTPUT_SHORT_FIRST, NAME_SHORT_SIZE, MIX_COUNT, "mx%2d");
  FillNumberedNames(name + kMatrixShortNamesAt, NAME_SHORT_SIZE, MATRIX_COUNT, "mt%2d");
  for (size_t i = 0; i < std::size(kStereoShortNames); ++i) {
    PutBlankPadded(name + kStereoShortNamesAt + NAME_SHORT_SIZE * i, NAME_SHORT_SIZE, kStereoShortNames[i]);
  }

  // Long names: the blank area first, then each slot from its short form or its own text.
  std::memset(name + NAME_INPUT_LONG_FIRST, ' ', kLongNamesEnd - NAME_INPUT_LONG_FIRST);
  // Copies only the short form's bytes into each longer slot; the rest of the slot stays blank
  // thanks to the fill just above, which therefore has to come first.
  for (size_t i = 0; i < INPUT_MONO_CHANNELS; ++i) {
    std::memcpy(name + NAME_INPUT_LONG_FIRST + NAME_LONG_SIZE * i, name + NAME_INPUT_SHORT_FIRST + NAME_SHORT_SIZE * i,
                NAME_SHORT_SIZE);
  }
  FillStereoHalfNames(name + kStereoHalfLongNamesAt, NAME_LONG_SIZE, "stin%d[%c]");
  FillNumberedNames(name + NAME_OUTPUT_LONG_FIRST, NAME_LONG_SIZE, MIX_COUNT, "mix%2d");
  FillNumberedNames(name + kMatrixLongNamesAt, NAME_LONG_SIZE, MATRIX_COUNT, "mtrx%2d");
  for (size_t i = 0; i < std::size(kStereoLongNames); ++i) {
    PutBlankPadded(name + kStereoLongNamesAt + NAME_LONG_SIZE * i, NAME_LONG_SIZE, kStereoLongNames[i]);
  }

  // A preset without a list keeps the general names. The changes go in before the trailers so that
  // the checksums match the final text.
  if (const PresetChangeRow* list = NamePresetChanges(preset)) ApplyPresetChanges(name, list);
  WriteTrailers(name, TrailerKind::NameRecord, ChecksumOrder::HighFirst);
}

void BuildDefaultCommonSetup(uint8_t* image) { BuildFromFills(image, TrailerKind::CommonSetup, kCommonSetupFills); }
void BuildDefaultConsoleSetup(uint8_t* image) { BuildFromFills(image, TrailerKind::ConsoleSetup, kConsoleSetupFills); }
void BuildDefaultEngineSetup(uint8_t* image) { BuildFromFills(image, TrailerKind::EngineSetup, kEngineSetupFills); }
void BuildDefaultTcEventList(uint8_t* image) { BuildFromFills(image, TrailerKind::TcEventList, kTcEventListFills); }
// With no fills the block is zero throughout, apart from its trailers.
void BuildDefaultTracking(uint8_t* image) { BuildFromFills(image, TrailerKind::Tracking, {}); }

