// The setup merge after a load: the file's setup parts, converted and range-checked, merged
// with the running system for whatever belongs to the present connection and hardware, made
// consistent with the current scene's pairs and the present I/O units, and given fresh
// checksums. A load never changes Common Setup byte 47 or Console Setup A byte 130.
#include <cstring>
#include <initializer_list>

#include "data/io/unit_types.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/block_trailer.h"
#include "files/backups/data_files.h"
#include "files/system_file/system_file_conversion.h"
#include "files/system_file/system_file_loader.h"

using namespace sysfile;

namespace {

// Both ends are inclusive, so {56, 56} names a single byte and {34, 37} names four. Offsets count
// from the start of the setup image the list belongs to.
struct Run {
  uint16_t first;
  uint16_t last;
};

// Bytes of the running system that a load keeps.
constexpr Run kCommonKept[] = {{24, 25}, {34, 37}, {102, 104}, {126, 127}};
// Byte 130, the engine selection, is left out of this list on purpose of order: MergeSetup still
// needs the merged value for several decisions and puts the live byte back only afterwards.
constexpr Run kConsoleKept[] = {{0, 33},    {56, 56},   {58, 61},   {63, 63},   {126, 128}, {138, 138},
                                {262, 264}, {408, 409}, {414, 415}};
// Bytes 202-230 and 266-294 hold bit sets that AlignEnginePairs works on later, so those sets are
// paired up from the running system's bits, while the sets at 82, 176 and 240 are not kept here.
constexpr Run kEngineKept[] = {{0, 67},    {144, 157}, {160, 160}, {162, 165}, {172, 175},
                               {202, 230}, {266, 294}, {686, 687}};

// Console Setup A bytes that name the library entry last recalled, per library kind.
struct RecallBytes {
  int kind;
  // First of two adjacent bytes; both are set to 0xFF when the kind is present in the load.
  uint16_t at;
};
// Twelve kinds with two bytes each fill bytes 96 to 119 without a gap, which is exactly
// kLibraryRecallRun. A new entry outside that span needs the run changed too.
constexpr RecallBytes kLibraryRecallBytes[] = {
    {kKindInputEq, 96},    {kKindOutputEq, 98},    {kKindInputGate, 100}, {kKindInputComp, 102},
    {kKindOutputComp, 104}, {kKindInputView, 106}, {kKindOutputView, 108}, {kKindEffect, 110},
    {kKindGeq, 112},       {kKindName, 114},       {kKindPatch, 116},      {kKindUnit, 118},
};
constexpr Run kLibraryRecallRun{96, 119};

// Overload for ranges written out at the call. Work and current must be images of the same kind,
// since one offset is used for both, and no length is checked here.
void Keep(uint8_t* work, const uint8_t* current, std::initializer_list<Run> runs) {
  for (const Run& r : runs) std::memcpy(work + r.first, current + r.first, r.last - r.first + 1u);
}
// Overload for the constant tables above. The added 1 covers the inclusive end: {102, 104} copies
// 3 bytes.
template <size_t N>
void Keep(uint8_t* work, const uint8_t* current, const Run (&runs)[N]) {
  for (const Run& r : runs) std::memcpy(work + r.first, current + r.first, r.last - r.first + 1u);
}

void SetBit(uint8_t& b, int bit, bool on) { b = uint8_t(on ? b | (1u << bit) : b & ~(1u << bit)); }
// Bits count from the lowest bit of the byte at base: base 32 with index 10 reads bit 2 of byte
// 33.
bool Bit(const uint8_t* image, size_t base, int index) { return (image[base + size_t(index) / 8] >> (index & 7)) & 1; }
void PutBit(uint8_t* image, size_t base, int index, bool on) { SetBit(image[base + size_t(index) / 8], index & 7, on); }

// In each bit set, a pair with either member's bit set gets both.
void OrPairBits(uint8_t* image, std::initializer_list<size_t> bases, int index) {
  // The callers pass an even index, so both members of a pair lie in the same byte. Bits are only
  // ever set: a pair reading 0,1 becomes 1,1 and a pair reading 0,0 is left alone.
  for (size_t base : bases) {
    if (Bit(image, base, index) || Bit(image, base, index + 1)) {
      PutBit(image, base, index, true);
      PutBit(image, base, index + 1, true);
    }
  }
}

// The two 4-bit halves of a byte, made equal by their OR.
void OrNibbles(uint8_t& b) {
  // For example 0x12 gives 1 | 2 = 3 and becomes 0x33, while 0x40 becomes 0x44.
  const uint8_t both = uint8_t((b >> 4) | (b & 0x0F));
  b = uint8_t(both << 4 | both);
}

// Offsets are stored as two's complement bytes, so 0xFE is read as -2 rather than 254.
int8_t Signed(uint8_t b) { return static_cast<int8_t>(b); }

}  // namespace

// Makes both members of each paired channel carry the same settings. The pairing comes from the
// current scene through the host, not from the loaded file, and unpaired channels stay untouched.
void CSystemFileLoader::AlignEnginePairs(uint8_t* e) const {
  for (int c = 0; c < 96; c += 2) {
    if (!m_Host.IsInputChannelPaired(c)) continue;
    OrPairBits(e, {82, 176, 240, 110, 202, 266}, c);
    // Differing bytes are both replaced by their bitwise OR, so 0x01 and 0x04 both become 0x05.
    if (e[484 + c] != e[485 + c]) e[484 + c] = e[485 + c] = uint8_t(e[484 + c] | e[485 + c]);
  }
  // These outputs also have one byte per pair, a nibble for each member: the pair starting at
  // output 10 uses byte 588 + 5 = 593.
  for (int c = 0; c < 48; c += 2) {
    if (!m_Host.IsOutputChannelPaired(c)) continue;
    OrPairBits(e, {96, 190, 254, 124, 216, 280}, c);
    OrNibbles(e[588 + c / 2]);
  }
  // The bit sets and pair bytes of this group restart at zero, hence the subtraction of 48: the
  // pair starting at output 50 uses bits 2 and 3 and byte 615.
  for (int c = 48; c < 72; c += 2) {
    if (!m_Host.IsOutputChannelPaired(c)) continue;
    OrPairBits(e, {102, 196, 260, 130, 222, 286}, c - 48);
    OrNibbles(e[614 + (c - 48) / 2]);
  }
  for (int g = 0; g < 24; g += 2) {
    if (m_Host.IsGeqLinked(g)) OrPairBits(e, {106}, g);
  }
}

// Clears fader start records that do not fit the I/O units and cards now in the unit image. The
// first unit number is 1-based; 0 returns at once and leaves the records as they are.
void CSystemFileLoader::CleanCardParameters(uint8_t* e) const {
  constexpr int kMaxFirstUnit = 8;
  const uint8_t* unit = m_Files.Images().unit;
  const int n = e[ES_FADER_START_UNIT];
  if (n == 0) return;
  // A first unit above 8 cannot be matched to the unit image, so the number and the whole record
  // area are reset before any index is made from it.
  if (n > kMaxFirstUnit) {
    e[ES_FADER_START_UNIT] = 0;
    std::memset(e + ES_FADER_START_RECORDS, 0, ES_FADER_START_END - ES_FADER_START_RECORDS);
    return;
  }
  std::memset(e + ES_FADER_START_UNUSED, 0, ES_FADER_START_END - ES_FADER_START_UNUSED);
  for (int s = 0; s < FADER_START_UNITS; ++s) {
    // The stored number counts from 1 and the unit image from 0: with n = 3, the first region
    // checks unit index 2 and the next one index 3.
    const int u = n - 1 + s;
    const int type = unit[UNIT_TYPES_AT + u] & 0x7F;
    uint8_t* region = e + ES_FADER_START_RECORDS + FADER_START_UNIT_BYTES * s;
    if (type <= 2) {
      // Eight slots of 4 bytes each. Cards 112 and 125 keep the first two bytes and lose the last
      // two, cards 118 and 126 keep all four, and any other card value clears the slot.
      for (int j = 0; j < 8; ++j) {
        const int card = unit[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * u + j];
        if (card == 112 || card == 125) std::memset(region + 4 * j + 2, 0, 2);
        else if (card != 118 && card != 126) std::memset(region + 4 * j, 0, 4);
      }
    } else if (type == 7 || type == 8) {
      // Here a region is four records of 8 bytes. Type 7 looks up its cards from the start of the
      // unit's row and type 8 from the middle of it.
      for (int j = 0; j < 4; ++j) {
        const int card = unit[UNIT_CARDS_AT + (type == 7 ? 0 : CARD_SLOTS_PER_UNIT / 2) + CARD_SLOTS_PER_UNIT * u + j];
        if (m_Host.CheckCardModelFlags(7, card) == 1) std::memset(region + 8 * j, 0, 8);
      }
    } else {
      std::memset(region, 0, FADER_START_UNIT_BYTES);
    }
  }
}

// Evens out the offsets of paired channels, then recomputes the reference bytes from the current
// scene. Each reference lies 704 bytes above its offset, for example 768 for 64 and 954 for 250,
// so an offset must be final before its reference is taken.
void CSystemFileLoader::AlignTracking(uint8_t* t) const {
  const uint8_t* scene = m_SceneCopy.data();
  const auto reference = [&](int sceneAddress, uint8_t offset) {
    // An address that is negative or beyond the scene copy counts as position 0 instead of being
    // read.
    const int position = sceneAddress >= 0 && size_t(sceneAddress) < m_SceneCopy.size() ? scene[sceneAddress] : 0;
    // The offset is negated: a stored 3 passes -3 and a stored 0xFD passes 3.
    return uint8_t(OffsetFaderByDb(position, -Signed(offset)));
  };
  const auto average = [&](size_t a, size_t b) {
    // The sum is formed in int, so it cannot overflow a byte, and the division truncates toward
    // zero: -3 and -4 both become -3.
    t[a] = t[b] = uint8_t(int8_t((Signed(t[a]) + Signed(t[b])) / 2));
  };
  // A pair whose tracking bits agree shares one offset, one whose bits differ loses both.
  const auto alignPair = [&](size_t bitBase, int bitIndex, size_t offsets, bool linked) {
    // When the bits agree but the pair is not linked, both offsets stay as they are.
    if (Bit(t, bitBase, bitIndex) == Bit(t, bitBase, bitIndex + 1)) {
      if (linked) average(offsets, offsets + 1);
      return;
    }
    PutBit(t, bitBase, bitIndex, false);
    PutBit(t, bitBase, bitIndex + 1, false);
    t[offsets] = t[offsets + 1] = 0;
  };
  for (int c = 0; c < 96; c += 2) {
    if (m_Host.IsInputChannelPaired(c)) alignPair(32, c, 64 + size_t(c), m_Host.IsInputPairLinked(c));
    for (int m : {c, c + 1}) t[768 + m] = reference(QuickInputByteAddress(2988, m), t[64 + m]);
  }
  // Inputs 96 to 111 have no tracking bits compared here; being linked is enough to average their
  // offsets.
  for (int c = 96; c < 112; c += 2) {
    const size_t o = 160 + size_t(c - 96);
    if (m_Host.IsInputPairLinked(c)) average(o, o + 1);
    for (int m : {c, c + 1}) t[864 + (m - 96)] = reference(QuickInputByteAddress(2988, m), t[160 + (m - 96)]);
  }
  for (int c = 0; c < 48; c += 2) {
    if (m_Host.IsOutputChannelPaired(c)) alignPair(46, c, 176 + size_t(c), true);
    for (int m : {c, c + 1}) t[880 + m] = reference(QuickOutputByteAddress(9792, m), t[176 + m]);
  }
  for (int c = 48; c < 72; c += 2) {
    if (m_Host.IsOutputChannelPaired(c)) alignPair(53, c - 48, 226 + size_t(c - 48), true);
    for (int m : {c, c + 1}) t[930 + (m - 48)] = reference(QuickOutputByteAddress(9792, m), t[226 + (m - 48)]);
  }
  // Only 72 and 74 are visited, each using one byte: offsets 224 and 225, references 928 and 929.
  for (int c : {72, 74}) t[928 + (c - 72) / 2] = reference(QuickOutputByteAddress(9792, c), t[224 + (c - 72) / 2]);
  for (int d = 0; d < 12; ++d) {
    t[954 + d] = reference(9992 + d, t[250 + d]);
    t[966 + d] = reference(10010 + d, t[262 + d]);
  }
}

// Works wholly on the work copy. The order matters: convert, check, copy back live bytes, settle
// the engine flags, align with scene and units, and compute checksums last.
void CSystemFileLoader::MergeSetup() {
  const uint8_t version = m_Header[kOffFormatVersion];
  uint8_t* common = m_WorkCopy[kSlotCommon].data();
  uint8_t* console = m_WorkCopy[kSlotConsoleA].data();
  uint8_t* engines[2] = {m_WorkCopy[kSlotEngineA].data(), m_WorkCopy[kSlotEngineB].data()};
  uint8_t* tc = m_WorkCopy[kSlotTc].data();
  uint8_t* midi = m_WorkCopy[kSlotMidi].data();
  uint8_t* tracking = m_WorkCopy[kSlotTracking].data();
  const uint8_t* curCommon = m_CurrentCopy[kSlotCommon].data();
  const uint8_t* curConsole = m_CurrentCopy[kSlotConsoleA].data();
  const uint8_t* curEngines[2] = {m_CurrentCopy[kSlotEngineA].data(), m_CurrentCopy[kSlotEngineB].data()};
  const bool online = m_Host.IsOnline();
  const bool engineOnly = m_Host.IsEngineOnlyMode();

  ConvertSetupFromFile(version, m_byLoadedParts, m_WorkCopy, m_FileSetupArea, m_CurrentCopy[kSlotMidi].data());

  DataStoreEnvironment& env = m_Files.Environment();
  // The checks come before the live bytes are copied back, so they act on the file's values and
  // the kept bytes go in exactly as the system holds them.
  env.CheckRecord(CheckedRecord::CommonSetup, common, 0);
  env.CheckRecord(CheckedRecord::ConsoleSetup, console, 0);
  env.CheckRecord(CheckedRecord::EngineSetup, engines[0], 0);
  env.CheckRecord(CheckedRecord::EngineSetup, engines[1], 1);

  Keep(common, curCommon, kCommonKept);
  if (engineOnly) Keep(common, curCommon, {{CM_SYSTEM, CM_SYSTEM}});
  if (online) Keep(common, curCommon, {{CM_SAMPLING_MODE, CM_SAMPLING_MODE}});
  common[38] = common[39] = 0;
  common[40] = common[41] = 0xFF;
  common[124] = 'C';
  common[125] = 'M';

  Keep(console, curConsole, kConsoleKept);
  if (online) Keep(console, curConsole, {{CS_CONSOLE_NUMBER, CS_CONSOLE_NUMBER}});
  if (engineOnly) Keep(console, curConsole, {{CS_SELECTED_ENGINE, CS_SELECTED_ENGINE}});
  SetBit(console[133], 2, false);
  console[136] = 12;
  SetBit(console[139], 2, false);
  SetBit(console[178], 0, false);
  SetBit(console[196], 0, false);
  SetBit(console[220], 0, false);
  console[412] = 'C';
  console[413] = 'S';
  m_Host.SetLoadedLastCue((curConsole[178] >> 1) & 1);
  // The live recall bytes go back first and the loop below then overwrites those of the kinds
  // being loaded. The other way round, a replaced library would keep its old recall number.
  if (HeaderFlag(m_Header, kKindSetup) == kFlagIncluded) Keep(console, curConsole, {kLibraryRecallRun});
  for (const RecallBytes& r : kLibraryRecallBytes) {
    if (KindPresent(r.kind)) console[r.at] = console[r.at + 1] = 0xFF;
  }

  for (int e = 0; e < 2; ++e) {
    Keep(engines[e], curEngines[e], kEngineKept);
    // Byte 174 lies inside the kept run 172-175, so it has to be written after Keep.
    engines[e][174] = uint8_t(e);
    engines[e][684] = 'E';
    engines[e][685] = 'S';
  }
  if ((tc[0] & 7) == 6) tc[0] = m_CurrentCopy[kSlotTc][0];
  tc[8012] = 'T';
  tc[8013] = 'C';
  midi[4348] = 'M';
  midi[4349] = 'D';
  tracking[0] = 0;
  tracking[1276] = 'T';
  tracking[1277] = 'R';
  Keep(tracking, m_CurrentCopy[kSlotTracking].data(), {{1278, 1279}});

  // Engine flags: which engines exist and how they are linked.
  const uint8_t c = curCommon[CM_SYSTEM] & 0x0F;
  // Only the low four bits take part in the comparison. With c = 0101 and f = 1001, bit 2 is on
  // now but off in the merge, so bit 3 is dropped and f becomes 0001.
  uint8_t f = common[CM_SYSTEM] & 0x0F;
  const auto bit = [](uint8_t v, int n) { return (v >> n) & 1; };
  if (bit(c, 2) && !bit(f, 2)) f &= uint8_t(~0x08);
  if (!bit(f, 0) && m_Host.GetSelectedEngine() == 1) console[CS_SELECTED_ENGINE] = 0;
  // Everything but the lowest bit of the console number stays live; the lowest bit comes from the
  // merged image.
  if (bit(f, 1)) {
    console[CS_CONSOLE_NUMBER] = uint8_t((curConsole[CS_CONSOLE_NUMBER] & ~1) | (console[CS_CONSOLE_NUMBER] & 1));
  }
  if (bit(c, 2) != bit(f, 2)) engines[0][175] = engines[1][175] = 0;
  if (f != c) common[CM_SYSTEM] = uint8_t((curCommon[CM_SYSTEM] & 0xF0) | f);

  // Both values are captured before the live bytes are restored just below. The later decisions
  // must use these copies, because the image bytes no longer hold the merged values.
  const uint8_t mergedFlags = common[CM_SYSTEM];
  const uint8_t fileEngine = console[CS_SELECTED_ENGINE];
  m_Host.SetLoadedSystem(mergedFlags, fileEngine);
  common[CM_SYSTEM] = curCommon[CM_SYSTEM];
  console[CS_SELECTED_ENGINE] = curConsole[CS_SELECTED_ENGINE];

  // Yields 3 for an even engine number and 4 for an odd one.
  if (version < 2) common[56] = uint8_t(3 + (fileEngine & 1));
  // Overwrites bytes 34-37, which were copied from the running system earlier, so this has to
  // follow that Keep.
  if ((tc[0] & 7) == 7) std::memset(common + 34, 0xFF, 4);
  if (!(mergedFlags & 1)) SetBit(console[CS_PREVIEW], 1, false);
  else if (console[CS_PREVIEW] & 1) SetBit(console[CS_PREVIEW], 1, true);
  if (common[104] & 0x03) {
    if (fileEngine == 0) common[104] = 1;
    else if (fileEngine == 1) common[104] = 2;
  }
  // The GPI output states follow the engine the show was made with.
  UpdateGpiOutputBits(console, 0, fileEngine);
  for (uint8_t* engine : engines) UpdateGpiOutputBits(engine, 1, fileEngine);
  if (version < kFormatVersionWritten && (m_byLoadedParts & kPartSetup)) ConvertPageNumbers(version, m_WorkCopy);
  for (uint8_t* engine : engines) {
    AlignEnginePairs(engine);
    CleanCardParameters(engine);
  }
  AlignTracking(tracking);
  Keep(common, curCommon, {{118, 119}});
  for (int e = 0; e < 2; ++e) Keep(engines[e], curEngines[e], {{136, 143}});
  // Runs after the alignment so that engine B receives finished values. Bytes 172-175 are skipped,
  // which preserves engine B's own index in byte 174, and the letters at 684 are left out as well.
  if (!(mergedFlags & 1)) {
    // A show from a single-engine system: engine B runs engine A's show.
    std::memcpy(engines[1] + 80, engines[0] + 80, 171 - 80 + 1);
    std::memcpy(engines[1] + 176, engines[0] + 176, 683 - 176 + 1);
  }

  // Any change to an image after this point would leave its checksums stale.
  RefreshTrailerChecksums(common, TrailerKind::CommonSetup, ChecksumOrder::HighFirst);
  RefreshTrailerChecksums(console, TrailerKind::ConsoleSetup, ChecksumOrder::HighFirst);
  for (uint8_t* engine : engines) RefreshTrailerChecksums(engine, TrailerKind::EngineSetup, ChecksumOrder::HighFirst);
  RefreshTrailerChecksums(tracking, TrailerKind::Tracking, ChecksumOrder::HighFirst);
  RefreshTrailerChecksums(tc, TrailerKind::TcEventList, ChecksumOrder::HighFirst);
  RefreshTrailerChecksums(midi, TrailerKind::MidiTable, ChecksumOrder::HighFirst);
}
