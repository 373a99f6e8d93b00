/*
 * Brings setup images, scenes and library records of older format versions to the current layout,
 * mostly by walking tables whose rows name an address and the versions concerned.
 * ConvertSetupFromFile copies the selected parts into the work slots and, for versions 0 and 1,
 * then moves bytes and bits and writes defaults. The moves read the untouched file slots and write
 * the work slots, so no row sees another row's output. ConvertPageNumbers rewrites the work slots
 * in place, so they must already hold the file's setup. Scene, unit and channel records are
 * converted one at a time by functions of their own.
 */
#include "files/system_file/system_file_conversion.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

#include "data/maps/setup_addresses.h"
#include "files/defaults/default_contents.h"

namespace sysfile {

namespace {

// Areas of the setup tables; an Engine row acts on both Engine Setups.
enum TableArea : uint8_t { kCommon = 0, kConsole = 1, kEngine = 3 };

// The format version whose layout is current, and the last one with the old setup layout.
constexpr uint8_t kLastOldSetupVersion = 1;

// ---- Setup bytes and bits that moved after version 1 ---------------------------------------

struct MovedByte {
  uint8_t fromArea;
  uint16_t from;
  uint8_t toArea;
  uint16_t to;
  uint8_t count;   // consecutive bytes
};
// Console 34 is both a target (from 142) and a source (for 38). That works in any row order only
// because sources are read from the file slots and not from the slots being written.
constexpr MovedByte kMovedByteTable[] = {
    {kCommon, 100, kCommon, 52, 1},   {kCommon, 26, kCommon, 53, 1},    {kCommon, 44, kConsole, 265, 1},
    {kCommon, 52, kCommon, 54, 1},    {kCommon, 53, kCommon, 55, 1},    {kConsole, 142, kConsole, 34, 4},
    {kConsole, 34, kConsole, 38, 4},  {kCommon, 40, kConsole, 144, 1},  {kCommon, 41, kConsole, 145, 1},
    {kConsole, 246, kEngine, 666, 16},
};

struct MovedBit {
  uint8_t fromArea;
  uint16_t from;
  uint8_t fromBit;
  uint8_t toArea;
  uint16_t to;
  uint8_t toBit;
};
// Console 237 moves its bits 0 and 1 up by one. Both are read from the file slots, so bit 0 lands
// in bit 1 and does not travel on to bit 2.
constexpr MovedBit kMovedBitTable[] = {
    {kConsole, 209, 3, kCommon, 33, 2}, {kCommon, 91, 0, kCommon, 90, 2}, {kCommon, 91, 1, kCommon, 90, 3},
    {kConsole, 237, 1, kConsole, 237, 2}, {kConsole, 237, 0, kConsole, 237, 1},
};

// ---- Defaults of what older versions lacked -----------------------------------------------

struct NewBytes {
  uint8_t area;
  uint16_t address;
  uint16_t count;
  uint8_t value;
  // Newest file version that still gets this default: 0 limits the row to version 0, 1 covers both
  // old versions.
  uint8_t lastVersion;
};
// Some rows give a new value to an address whose old content has moved away: console 246 to 261 go
// to the Engine Setups and then take the values listed here.
constexpr NewBytes kNewByteDefaults[] = {
    {kConsole, 44, 12, 0, 0},
    {kCommon, 26, 2, 0, 1},    {kCommon, 38, 1, 0, 1},   {kCommon, 39, 1, 0, 1},   {kCommon, 40, 2, 0, 1},
    {kCommon, 43, 1, 0, 1},    {kCommon, 44, 1, 0, 1},   {kCommon, 46, 1, 0, 1},   {kCommon, 49, 1, 0, 1},
    {kCommon, 53, 1, 0, 1},    {kCommon, 54, 1, 0, 1},   {kCommon, 55, 1, 0, 1},   {kCommon, 57, 1, 3, 1},
    {kCommon, 91, 1, 0, 1},    {kCommon, 100, 1, 0, 1},  {kCommon, 101, 1, 0, 1},  {kCommon, 106, 2, 0, 1},
    {kCommon, 108, 2, 0, 1},   {kCommon, 110, 7, 0, 1},  {kCommon, 117, 1, 0, 1},
    {kConsole, 131, 1, 0, 1},  {kConsole, 142, 2, 0, 1}, {kConsole, 238, 1, 32, 1}, {kConsole, 239, 1, 242, 1},
    {kConsole, 246, 1, 70, 1}, {kConsole, 247, 1, 136, 1}, {kConsole, 248, 1, 70, 1}, {kConsole, 249, 1, 136, 1},
    {kConsole, 250, 1, 70, 1}, {kConsole, 251, 1, 136, 1}, {kConsole, 252, 1, 239, 1}, {kConsole, 253, 1, 172, 1},
    {kConsole, 254, 1, 239, 1}, {kConsole, 255, 1, 172, 1}, {kConsole, 256, 1, 239, 1}, {kConsole, 257, 1, 172, 1},
    {kConsole, 258, 1, 17, 1}, {kConsole, 259, 1, 0, 1},  {kConsole, 260, 1, 0, 1},  {kConsole, 261, 1, 0, 1},
    {kConsole, 336, 64, 0, 1}, {kConsole, 405, 1, 0, 1},  {kConsole, 410, 1, 0, 1},  {kConsole, 411, 1, 0, 1},
    {kEngine, 167, 1, 0, 1},   {kEngine, 229, 1, 0, 1},  {kEngine, 293, 1, 0, 1},  {kEngine, 299, 5, 0, 1},
    {kEngine, 304, 64, 0, 1},  {kEngine, 372, 112, 0, 1},
};

struct NewBits {
  uint8_t area;
  uint16_t address;
  uint8_t mask;
  // True sets the masked bits, false clears them. Mask 0xFB with false spares only bit 2, which in
  // common 33 is the bit RemapMovedBits has just filled.
  bool set;
};
// Every row applies up to version 1.
constexpr NewBits kNewBitDefaults[] = {
    {kCommon, 33, 0xFB, false}, {kCommon, 47, 0xFE, false},  {kCommon, 90, 0xF0, false},
    {kCommon, 91, 0xF0, false}, {kConsole, 133, 0x03, false}, {kConsole, 188, 0x08, true},
    {kConsole, 190, 0x80, true}, {kConsole, 209, 0x08, false}, {kConsole, 218, 0x02, false},
};

struct SceneFill {
  uint16_t address;
  uint16_t count;
  uint8_t value;
  uint8_t lastVersion;
  uint8_t repeat = 1;   // runs of `count` bytes every 6 bytes
};
constexpr SceneFill kSceneByteDefaults[] = {
    {182, 3, 0, 1},   {468, 3, 0, 1},    {471, 3, 0, 1},    {1356, 3, 0, 1},   {1359, 3, 0, 1},
    {1302, 1, 0, 1},  {1303, 1, 0, 1},   {2190, 1, 0, 1},   {2191, 1, 0, 1},   {2500, 24, 0, 1},
    {12400, 16, 0, 0}, {14776, 24, 0, 0},
    {10168, 12, 37, 0}, {11176, 12, 37, 0}, {12536, 12, 37, 0}, {13544, 12, 37, 0}, {12104, 4, 37, 0},
    {14472, 4, 37, 0},
};
constexpr size_t kChannelRecordStride = 6;
// The row at 688 writes 688-689, 694-695 and so on up to 826-827, for versions up to 2. The row at
// 690 fills the byte after each of those pairs for versions up to 4, so a version 3 file gets the
// 99s alone.
constexpr SceneFill kSceneChannelDefaults[] = {
    {688, 2, 100, 2, 24},  {1032, 2, 100, 2, 24}, {1576, 2, 100, 2, 24}, {1920, 2, 100, 2, 24},
    {1254, 2, 100, 2, 8},  {2142, 2, 100, 2, 8},
    {690, 1, 99, 4, 24},   {1034, 1, 99, 4, 24},  {1578, 1, 99, 4, 24},  {1922, 1, 99, 4, 24},
    {1256, 1, 99, 4, 8},   {2144, 1, 99, 4, 8},
};

// ---- Display page order by version ---------------------------------------------------------

constexpr int kFunctionCount = 25;
constexpr uint8_t kNoPage = 255;

// The page numbers a function had from firstVersion to lastVersion, both included, in display
// order: the index is the position, the value the page number.
struct PageList {
  uint8_t firstVersion;
  uint8_t lastVersion;
  std::span<const uint8_t> pages;
};
struct FunctionPages {
  std::span<const PageList> lists;
};

template <size_t N>
constexpr std::span<const uint8_t> P(const uint8_t (&a)[N]) { return {a, N}; }

constexpr uint8_t k0to1[] = {0, 1}, k0to2[] = {0, 1, 2}, k0to3[] = {0, 1, 2, 3}, k0to4[] = {0, 1, 2, 3, 4},
                  k0to5[] = {0, 1, 2, 3, 4, 5}, k0to6[] = {0, 1, 2, 3, 4, 5, 6}, k0to7[] = {0, 1, 2, 3, 4, 5, 6, 7},
                  k0to8[] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, k0to9[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  k0to11[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, k0[] = {0};
constexpr uint8_t kF2v5[] = {0, 2, 3, 4, 5, 6, 1}, kF3v2[] = {0, 3, 1, 2, 4}, kF5v2[] = {0, 3, 4, 5, 6, 1, 2, 7},
                  kF15v5[] = {0, 2, 1}, kF18v3[] = {1, 2, 3, 4, 5, 6, 0}, kF22v3[] = {0, 1, 3, 2};

constexpr PageList kAll0to1[] = {{0, 5, P(k0to1)}}, kAll0to2[] = {{0, 5, P(k0to2)}}, kAll0to3[] = {{0, 5, P(k0to3)}},
                   kAll0to4[] = {{0, 5, P(k0to4)}}, kAll0to5[] = {{0, 5, P(k0to5)}}, kAll0to6[] = {{0, 5, P(k0to6)}},
                   kAll0to7[] = {{0, 5, P(k0to7)}}, kAll0to9[] = {{0, 5, P(k0to9)}}, kAll0to11[] = {{0, 5, P(k0to11)}},
                   kAll0[] = {{0, 5, P(k0)}};
constexpr PageList kF0[] = {{0, 4, P(k0to8)}, {5, 5, P(k0to9)}};
constexpr PageList kF2[] = {{0, 0, P(k0to3)}, {1, 1, P(k0to4)}, {2, 2, P(k0to5)}, {3, 5, P(kF2v5)}};
constexpr PageList kF3[] = {{0, 1, P(k0to1)}, {2, 5, P(kF3v2)}};
constexpr PageList kF4[] = {{0, 1, P(k0to2)}, {2, 2, P(k0to4)}, {3, 5, P(k0to5)}};
constexpr PageList kF5[] = {{0, 1, P(k0to4)}, {2, 5, P(kF5v2)}};
constexpr PageList kF6[] = {{0, 4, P(k0to3)}, {5, 5, P(k0to5)}};
constexpr PageList kF15[] = {{0, 2, P(k0)}, {3, 4, P(k0to1)}, {5, 5, P(kF15v5)}};
constexpr PageList kF18[] = {{0, 2, P(k0to5)}, {3, 5, P(kF18v3)}};
constexpr PageList kF22[] = {{0, 0, P(k0to1)}, {1, 2, P(k0to2)}, {3, 5, P(kF22v3)}};

// Indexed by function number 0 to 24, so the order of the rows matters. Functions 15 and 23 share
// one set of lists.
constexpr FunctionPages kPageOrderTable[kFunctionCount] = {
    {kF0},      {kAll0to2}, {kF2},       {kF3},      {kF4},      {kF5},       {kF6},      {kAll0to6}, {kAll0to4},
    {kAll0to3}, {kAll0to4}, {kAll0to7},  {kAll0to3}, {kAll0to1}, {kAll0to3},  {kF15},     {kAll0to5}, {kAll0to9},
    {kF18},     {kAll0to11}, {kAll0to4}, {kAll0to1}, {kF22},     {kF15},      {kAll0},
};

// `function` indexes the table unchecked and must be below kFunctionCount. A version no list
// covers gives an empty span, in which PositionOf finds nothing.
std::span<const uint8_t> PagesOf(int function, uint8_t version) {
  for (const PageList& list : kPageOrderTable[function].lists) {
    if (version >= list.firstVersion && version <= list.lastVersion) return list.pages;
  }
  return {};
}

// Position of a page in a version's list, or -1.
int PositionOf(int function, uint8_t version, uint8_t page) {
  const auto pages = PagesOf(function, version);
  const auto it = std::find(pages.begin(), pages.end(), page);
  return it == pages.end() ? -1 : int(it - pages.begin());
}

// ---- Area access ---------------------------------------------------------------------------

uint8_t* AreaOf(SetupSlots& slots, uint8_t area, int engine) {
  switch (area) {
    case kCommon: return slots[kSlotCommon].data();
    case kConsole: return slots[kSlotConsoleA].data();
    default: return slots[engine == 0 ? kSlotEngineA : kSlotEngineB].data();
  }
}
const uint8_t* AreaOf(const SetupSlots& slots, uint8_t area, int engine) {
  // The cast lets one switch serve both overloads; the pointer is const again on return, so
  // nothing is written through it.
  return AreaOf(const_cast<SetupSlots&>(slots), area, engine);
}

// Calls `f(engine)` once for a Common or Console row, for both engines for an Engine row.
template <class F>
void ForEachEngine(uint8_t area, F f) {
  f(0);
  if (area == kEngine) f(1);
}

void RemapMovedBytes(SetupSlots& work, const SetupSlots& file) {
  for (const MovedByte& row : kMovedByteTable) {
    if (row.fromArea == kEngine && row.toArea != kEngine) continue;
    ForEachEngine(row.toArea, [&](int engine) {
      // A Common or Console source feeds both engines the same bytes: console 246 to 261 land at
      // 666 to 681 of each Engine Setup.
      const int sourceEngine = row.fromArea == kEngine ? engine : 0;
      std::memcpy(AreaOf(work, row.toArea, engine) + row.to, AreaOf(file, row.fromArea, sourceEngine) + row.from,
                  row.count);
    });
  }
}

void RemapMovedBits(SetupSlots& work, const SetupSlots& file) {
  for (const MovedBit& row : kMovedBitTable) {
    ForEachEngine(row.toArea, [&](int engine) {
      const bool on = (AreaOf(file, row.fromArea, engine)[row.from] >> row.fromBit) & 1;
      uint8_t& to = AreaOf(work, row.toArea, engine)[row.to];
      to = uint8_t(on ? to | (1u << row.toBit) : to & ~(1u << row.toBit));
    });
  }
}

void FillNewBytes(SetupSlots& work, uint8_t version) {
  for (const NewBytes& row : kNewByteDefaults) {
    if (version > row.lastVersion) continue;
    ForEachEngine(row.area, [&](int engine) { std::memset(AreaOf(work, row.area, engine) + row.address, row.value, row.count); });
  }
}

void SetNewBits(SetupSlots& work) {
  for (const NewBits& row : kNewBitDefaults) {
    ForEachEngine(row.area, [&](int engine) {
      uint8_t& b = AreaOf(work, row.area, engine)[row.address];
      b = uint8_t(row.set ? b | row.mask : b & ~row.mask);
    });
  }
}

// ---- TC event list and MIDI table of versions 0 and 1 --------------------------------------

constexpr size_t kTcEventTableAt = 4010;
constexpr size_t kTcEventCount = 1000;
constexpr size_t kOldTcEventSize = 8;
constexpr size_t kTcEventSize = 4;
constexpr uint8_t kTcModeMask = 7;
constexpr uint8_t kOldTcMode = 3;
constexpr uint8_t kNewTcMode = 2;

// Old events take 8 bytes, new ones 4, and both tables start at 4010. Only the first two bytes of
// an event carry over; the other two stay zero from the memset. Event 3 goes from 4034 to 4022.
// The old image must reach 4010 + 8 x 1000 = 12010 bytes.
void ConvertOldTcEvents(uint8_t* tc, const uint8_t* old) {
  std::memset(tc, 0, kSaveAreaSizes[kAreaTcEvent]);
  std::memcpy(tc, old, kTcEventTableAt);
  // Besides the new mode only bit 7 survives, so 0x83 becomes 0x82. With another mode the byte
  // stays as copied.
  if ((old[0] & kTcModeMask) == kOldTcMode) tc[0] = uint8_t(kNewTcMode | (old[0] & 0x80));
  for (size_t i = 0; i < kTcEventCount; ++i) {
    std::memcpy(tc + kTcEventTableAt + kTcEventSize * i, old + kTcEventTableAt + kOldTcEventSize * i, 2);
  }
  tc[8012] = 'T';
  tc[8013] = 'C';
}

// Bytes 0 to 4 and 10 to 4109 come from the file and 4120 to 4339 from the live image; the gaps
// between them stay zero. `liveMidi` must therefore hold at least 4340 bytes whenever an old MIDI
// part is converted.
void ConvertOldMidiTable(uint8_t* midi, const uint8_t* old, const uint8_t* liveMidi) {
  std::memset(midi, 0, kSaveAreaSizes[kAreaMidi]);
  std::memcpy(midi, old, 5);
  std::memcpy(midi + 10, old + 10, 4100);
  std::memcpy(midi + 4120, liveMidi + 4120, 220);
  midi[4348] = 'M';
  midi[4349] = 'D';
  for (int i : {0, 1}) {
    if (midi[i] == 6) midi[i] = 5;
  }
}

// The work slot's size sets the length, so the file slot must be at least as large.
void Copy(SetupSlots& work, const SetupSlots& file, int slot) {
  std::memcpy(work[slot].data(), file[slot].data(), work[slot].size());
}

}  // namespace

// Works in place. No row reaches beyond version 4, so a version 5 image passes through unchanged.
void ConvertSceneImage(uint8_t* scene, uint8_t version) {
  for (const SceneFill& row : kSceneByteDefaults) {
    if (version <= row.lastVersion) std::memset(scene + row.address, row.value, row.count);
  }
  for (const SceneFill& row : kSceneChannelDefaults) {
    if (version > row.lastVersion) continue;
    for (size_t r = 0; r < row.repeat; ++r) std::memset(scene + row.address + kChannelRecordStride * r, row.value, row.count);
  }
}

void ConvertUnitRecord(uint8_t* unit, uint8_t version) {
  constexpr int kUnits = 10, kSlots = 8;
  constexpr uint8_t kCardWithPorts = 0x7D;
  if (version == 0) {
    for (int u = 0; u < kUnits; ++u) {
      for (int s = 0; s < kSlots; ++s) {
        // Unless the card byte is kCardWithPorts, the slot's four bytes are cleared. For u = 1 and
        // s = 2 the card byte is at 20 + 8 + 2 = 30 and the four bytes start at 154 + 38 + 8 =
        // 200.
        if (unit[20 + 8 * u + s] != kCardWithPorts) std::memset(unit + 154 + 38 * u + 4 * s, 0, 4);
      }
    }
  }
  if (version <= kLastOldSetupVersion) BuildDefaultUnitNames(unit, 0);
}

// The 100, 100, 99 pattern and its version limits are those of kSceneChannelDefaults, so the two
// must change together. Byte 207 is twice byte 204 of the file's record: 40 gives 80.
void ConvertInputChannelRecord(uint8_t* record, const uint8_t* fileRecord, uint8_t version) {
  if (version < 3) {
    record[207] = uint8_t(fileRecord[204] * 2);
    for (int at : {209, 210, 215, 216}) record[at] = 100;
  }
  if (version < 5) record[211] = record[217] = 99;
}

void ConvertOutputChannelRecord(uint8_t* record, uint8_t version) {
  if (version < 2) record[124] = 0;
}

// Each bit of `parts` selects its own slots, and a part left out keeps what `work` already held.
void ConvertSetupFromFile(uint8_t version, uint8_t parts, SetupSlots& work, const SetupSlots& file,
                          const uint8_t* liveMidi) {
  const bool old = version <= kLastOldSetupVersion;
  if (parts & kPartSetup) {
    for (int slot : {kSlotCommon, kSlotConsoleA, kSlotEngineA, kSlotEngineB, kSlotSampleLong, kSlotSampleShort}) {
      Copy(work, file, slot);
    }
    // An old file does not supply console B; that work slot keeps its earlier content.
    if (!old) Copy(work, file, kSlotConsoleB);
    if (old) {
      RemapMovedBytes(work, file);
      RemapMovedBits(work, file);
      FillNewBytes(work, version);
      SetNewBits(work);
    }
  }
  if (parts & kPartTracking) Copy(work, file, kSlotTracking);
  if (parts & kPartTc) {
    if (old) ConvertOldTcEvents(work[kSlotTc].data(), file[kSlotTc].data());
    else Copy(work, file, kSlotTc);
  }
  if (parts & kPartMidi) {
    if (old) ConvertOldMidiTable(work[kSlotMidi].data(), file[kSlotMidi].data(), liveMidi);
    else Copy(work, file, kSlotMidi);
  }
}

// A page keeps its position in the function's list while its number may change. For version 2,
// function 2, page 1 is at position 1, where the current list has page 2. A function or page
// without a counterpart gives 255, 255, and a pair that is already 255, 255 passes through.
std::pair<uint8_t, uint8_t> ConvertFunctionPage(uint8_t version, uint8_t function, uint8_t page) {
  if (version >= kFormatVersionWritten || (function == kNoPage && page == kNoPage)) return {function, page};
  if (function >= kFunctionCount) return {kNoPage, kNoPage};
  const int j = PositionOf(function, version, page);
  const auto current = PagesOf(function, kFormatVersionWritten);
  if (j < 0 || size_t(j) >= current.size()) return {kNoPage, kNoPage};
  return {function, current[size_t(j)]};
}

// Run this once per loaded image, since a second pass would convert converted numbers again: for
// version 2, page 1 of function 2 becomes 2 and then 3. FUNCTION_COUNT must not exceed
// kFunctionCount, as `f` indexes the page table.
void ConvertPageNumbers(uint8_t version, SetupSlots& work) {
  constexpr uint8_t kKeyJumpsToPage = 12;
  uint8_t* console = work[kSlotConsoleA].data();
  for (int f = 0; f < FUNCTION_COUNT; ++f) {
    uint8_t& page = console[CS_FUNCTION_PAGE + f];
    const auto current = PagesOf(f, kFormatVersionWritten);
    const int j = PositionOf(f, version, page);
    const unsigned converted = j < 0 || size_t(j) >= current.size() ? kNoPage : current[size_t(j)];
    // Unlike ConvertFunctionPage, this falls back to page 0. Each current list holds the numbers 0
    // to size - 1 once, so the size test lets real pages pass and catches 255.
    page = uint8_t(converted >= current.size() ? 0 : converted);
  }
  const auto convertRecords = [&](uint8_t* image, size_t first, int count) {
    for (int r = 0; r < count; ++r) {
      uint8_t* key = image + first + USER_KEY_RECORD_SIZE * size_t(r);
      // Bytes 3 and 4 are treated as function and page only in records of this type; the others
      // stay untouched.
      if (key[0] != kKeyJumpsToPage) continue;
      std::tie(key[3], key[4]) = ConvertFunctionPage(version, key[3], key[4]);
    }
  };
  convertRecords(console, CS_USER_RECORDS, 16);   // the user keys' records and the GPI records after them
  // The pair is worked out from both old bytes before either is overwritten, so the page is
  // converted under its old function.
  std::tie(console[CS_LAST_FUNCTION], console[CS_LAST_PAGE]) =
      ConvertFunctionPage(version, console[CS_LAST_FUNCTION], console[CS_LAST_PAGE]);
  convertRecords(work[kSlotEngineA].data(), ES_GPI_RECORDS, 8);
  convertRecords(work[kSlotEngineB].data(), ES_GPI_RECORDS, 8);
}

}  // namespace sysfile
