// The global paste's per-destination entry points: the scene drivers in their order, the DCA,
// effect and GEQ items, the name and unit port copies and the scene sums.
#include "files/global_paste/paste_groups.h"

#include <initializer_list>

#include "data/accessors/selection_sets.h"
#include "data/io/card_models.h"
#include "data/io/unit_types.h"
#include "data/records/block_trailer.h"
#include "data/store/log_file.h"
#include "files/global_paste/paste_image_access.h"
#include "files/global_paste/paste_selection.h"

using namespace paste;

namespace {

// ---- DCA, effects, GEQ ----------------------------------------------------------------------

constexpr int kDcaCount = 12, kEffectCount = 8, kGeqCount = 24;

// A number past 7 runs into the next byte: n = 10 is bit 2 of the byte at a + 1.
void CopyBitN(const PasteGroupContext& x, int a, int n) { CopyBit(x.dst, x.src, a + n / 8, n % 8); }

}  // namespace

// `bit` is a bit number, not a mask. The flag is ORed in, so findings of earlier slots stay in the
// result.
void ReportFinding(const PasteGroupContext& x, int channel, int second, int bit) {
  PasteResultFlags() |= 1u << bit;
  LogPairConflict(x.log, x.kind, x.slot, channel, second, 1u << bit);
}

// Twelve DCAs need two bytes in each of the four bit rows, so n = 9 uses bit 1 of 10005, 10023,
// 10009 and 10027. Bits of unselected DCAs in those bytes keep their destination value.
void PasteDcaGroups(const PasteGroupContext& x) {
  for (int n = 0; n < kDcaCount; ++n) {
    if (!IsPasteDcaSelected(n)) continue;
    CopyBytes(x.dst, x.src, 9992 + n, 1);
    CopyBytes(x.dst, x.src, 10010 + n, 1);
    for (int a : {10004, 10022, 10008, 10026}) CopyBitN(x, a, n);
  }
}

void PasteEffects(const PasteGroupContext& x) {
  for (int e = 0; e < kEffectCount; ++e) {
    if (!IsPasteEffectSelected(e)) continue;
    CopyBytes(x.dst, x.src, 12400 + 2 * e, 2);
    CopyBytes(x.dst, x.src, 2484 + 2 * e, 2);
    CopyBytes(x.dst, x.src, 2356 + 16 * e, 16);
    CopyBytes(x.dst, x.src, 19828 + 80 * e, 80);
  }
}

// One bit links two neighbouring GEQs, hence the step of 2: g = 18 gives byte 19825, bit 1. The
// bit is copied only when both halves are pasted. With one half selected, a link set in the
// destination is cleared and reported, because it would otherwise join a pasted GEQ to an unpasted
// one.
void PasteGeqLinks(const PasteGroupContext& x) {
  for (int g = 0; g < kGeqCount; g += 2) {
    const int at = 19824 + g / 16, bit = (g / 2) % 8;
    const bool first = IsPasteGeqSelected(g), second = IsPasteGeqSelected(g + 1);
    if (first && second) {
      CopyBit(x.dst, x.src, at, bit);
    } else if ((first || second) && Bit(x.dst, at, bit)) {
      SetBit(x.dst, at, bit, false);
      // Logs the one-based number of the pair's first GEQ, even when only the second was selected.
      ReportFinding(x, g + 1, 0, FINDING_GEQ_LINK_OFF);
    }
  }
}

void PasteGeqs(const PasteGroupContext& x) {
  for (int g = 0; g < kGeqCount; ++g) {
    if (!IsPasteGeqSelected(g)) continue;
    CopyBytes(x.dst, x.src, 14776 + g, 1);
    CopyBytes(x.dst, x.src, 18864 + 32 * g, 32);
    CopyBytes(x.dst, x.src, 19632 + 8 * g, 8);
  }
}

// Leaves the section checksums as they were, so UpdateSceneSums has to follow once the image is
// complete. For another kind the image stays untouched.
int PasteSceneGroups(int kind, int slot, uint8_t* dst, const uint8_t* src, CLogFile* log) {
  const PasteGroupContext x{dst, src, kind, slot, log};
  switch (kind) {
    case PASTE_INPUT:
      PasteInputChannels(x);
      PasteStereoInputs(x);
      return 1;
    case PASTE_OUTPUT:
      PasteMixes(x);
      PasteMatrices(x);
      PasteStereoOutputs(x);
      return 1;
    case PASTE_MISC:
      PasteDcaGroups(x);
      PasteEffects(x);
      PasteGeqLinks(x);
      PasteGeqs(x);
      return 1;
    default:
      return 0;
  }
}

// ---- Names ----------------------------------------------------------------------------------

namespace {
// One name row: how many items, the selection test, and the short and long name blocks.
struct NameRow {
  int kind;
  int count;
  // Receives the row's own item number from 0, which is why stereo inputs and matrices need the
  // adapters below.
  int (*selected)(int);
  // Each size is also the stride from one item to the next.
  int shortAt, shortSize, longAt, longSize;
};
// Stereo inputs take two selection numbers each, and the even one decides: i = 3 tests 102.
int StereoInputSelected(int i) { return IsPasteInputSelected(96 + 2 * i); }
int MatrixOutputSelected(int k) { return IsPasteOutputSelected(48 + k); }
constexpr NameRow kNameRows[] = {
    {PASTE_INPUT, 96, IsPasteInputSelected, 212, 4, 1024, 8},
    {PASTE_INPUT, 8, StereoInputSelected, 596, 8, 1792, 16},
    {PASTE_OUTPUT, 48, IsPasteOutputSelected, 660, 4, 1920, 8},
    {PASTE_OUTPUT, 24, MatrixOutputSelected, 852, 4, 2304, 8},
    {PASTE_OUTPUT, 2, IsPasteStereoBusSelected, 948, 8, 2496, 16},
    {PASTE_MISC, 12, IsPasteDcaSelected, 20, 8, 116, 8},
};
// The sum covers bytes 0 to 2555 and is stored behind them, so it never includes itself.
constexpr size_t kNameSummed = 2556, kNameSumAt = 2558;
}  // namespace

int PasteNameGroups(int kind, int, uint8_t* dst, const uint8_t* src) {
  int done = 0;
  if (kind >= PASTE_INPUT && kind <= PASTE_MISC) {
    for (const NameRow& row : kNameRows) {
      if (row.kind != kind) continue;
      for (int n = 0; n < row.count; ++n) {
        if (!row.selected(n)) continue;
        CopyBytes(dst, src, row.shortAt + row.shortSize * n, row.shortSize);
        CopyBytes(dst, src, row.longAt + row.longSize * n, row.longSize);
      }
    }
    done = 1;
  }
  StoreChecksum(dst + kNameSumAt, BlockChecksum(dst, kNameSummed), ChecksumOrder::HighFirst);
  return done;
}

// ---- Unit ports -----------------------------------------------------------------------------

namespace {
constexpr int kInputUnits = 10, kCardSlots = 8;
// A port block's 38 bytes are 2 of channel bits, 4 of port bits and 32 with one byte per port.
constexpr int kUnitTypeAt = 4, kCardAt = 20, kPortBlockAt = 148, kPortBlockSize = 38;
constexpr int kPortBitsAt = 528, kLabelAt = 912, kLabelUnitStride = 128, kLabelSlotStride = 16, kLabelSize = 4;
constexpr uint8_t kTypeMask = 0x7F;
constexpr uint32_t kCardIdGainOnly = 126;
constexpr int kFirstCardUnit = 0, kLastCardUnit = 2, kFirstEightPortUnit = 7, kLastEightPortUnit = 8;

// Slot 0 stands for the whole unit. With `setBit` false the finding is logged but does not show in
// the result flags.
void UnitFinding(CLogFile* log, int entry, int unit, int slot, int bit, bool setBit = true) {
  if (setBit) PasteResultFlags() |= 1u << bit;
  LogPairConflict(log, 0, entry, unit, slot, 1u << bit);
}

// The model flags of a card id, or -1 when the id has no row of its own.
int ModelFlags(uint32_t id) {
  const CardModel& row = CardModelTable[FindCardModel(int(id))];
  return row.id == id ? int(row.flags) : -1;
}

// Worked example for u = 1, s = 3, p = 2: patch bit 6 of byte 189, value byte 206, bit 6 of byte
// 533 and the label at 1096.
void CopyPort(uint8_t* dst, const uint8_t* src, int u, int s, int p, bool withPatchBit) {
  if (withPatchBit) CopyBit(dst, src, kPortBlockAt + 2 + kPortBlockSize * u + s / 2, (4 * s + p) % 8);
  CopyBytes(dst, src, kPortBlockAt + 6 + kPortBlockSize * u + 4 * s + p, 1);
  CopyBit(dst, src, kPortBitsAt + 4 * u + s / 2, (4 * s + p) % 8);
  CopyBytes(dst, src, kLabelAt + kLabelUnitStride * u + kLabelSlotStride * s + kLabelSize * p, kLabelSize);
}

// The mask holds four bits per card slot, slot 0 lowest. A refused slot is reported and skipped
// while the others go on.
void PasteUnitCardPorts(int entry, int u, uint32_t mask, uint8_t* dst, const uint8_t* src, CLogFile* log) {
  for (int s = 0; s < kCardSlots; ++s) {
    const uint32_t ports = (mask >> (4 * s)) & 0xF;
    if (!ports) continue;
    const uint32_t cs = src[kCardAt + 8 * u + s], cd = dst[kCardAt + 8 * u + s];
    const int fs = ModelFlags(cs), fd = ModelFlags(cd);
    // The sign is tested first because -1 has every flag bit set.
    const bool twoChannel = fs >= 0 && (fs & CARD_FLAG_TWO_CHANNELS);
    // Different cards are accepted only when both are two-channel models. An id without its own
    // row is refused even if both sides hold it.
    if (fs < 0 || fd < 0 || (cs != cd && !(twoChannel && (fd & CARD_FLAG_TWO_CHANNELS)))) {
      UnitFinding(log, entry, u + 1, s + 1, FINDING_CARD_TYPE);
      continue;
    }
    if (twoChannel) {
      // Only the lower two of the slot's four mask bits count here, and each channel fills two
      // port positions.
      for (int h = 0; h < 2; ++h) {
        if (!((mask >> (4 * s + h)) & 1)) continue;
        CopyBit(dst, src, kPortBlockAt + kPortBlockSize * u + s / 4, (2 * s + h) % 8);
        // For s = 3, h = 1 the shift is 6 and the mask 0xC0. The shift is always even, so the pair
        // never crosses a byte.
        const uint8_t pairBits = uint8_t(3u << ((4 * s + 2 * h) % 8));
        CopyBits(dst, src, kPortBlockAt + 2 + kPortBlockSize * u + s / 2, pairBits);
        CopyBytes(dst, src, kPortBlockAt + 6 + kPortBlockSize * u + 4 * s + 2 * h, 2);
        CopyBits(dst, src, kPortBitsAt + 4 * u + s / 2, pairBits);
        CopyBytes(dst, src, kLabelAt + kLabelUnitStride * u + kLabelSlotStride * s + kLabelSize * 2 * h, 2 * kLabelSize);
      }
    } else if ((fs & CARD_FLAG_MLF) || cs == kCardIdGainOnly) {
      for (int p = 0; p < 4; ++p)
        if ((ports >> p) & 1) CopyPort(dst, src, u, s, p, cs != kCardIdGainOnly);
    } else {
      // Equal ids are not enough: a card of neither group has no copying rule here and is reported
      // too.
      UnitFinding(log, entry, u + 1, s + 1, FINDING_CARD_TYPE);
    }
  }
}
}  // namespace

// `portMasks` must hold ten entries, one per input unit; a zero mask skips its unit. Once the
// classes match, the source type alone picks the copying routine.
void PasteUnitPorts(int entry, const uint32_t* portMasks, uint8_t* dst, const uint8_t* src, CLogFile* log) {
  for (int u = 0; u < kInputUnits; ++u) {
    const uint32_t mask = portMasks[u];
    if (!mask) continue;
    const int typeSrc = src[kUnitTypeAt + u] & kTypeMask, typeDst = dst[kUnitTypeAt + u] & kTypeMask;
    if (!IsSameUnitClass(typeSrc, typeDst)) {
      UnitFinding(log, entry, u + 1, 0, FINDING_UNIT_TYPE);
    } else if (typeSrc >= kFirstCardUnit && typeSrc <= kLastCardUnit) {
      PasteUnitCardPorts(entry, u, mask, dst, src, log);
    } else if (typeSrc >= kFirstEightPortUnit && typeSrc <= kLastEightPortUnit) {
      CopyUnitSlotPorts(entry, u, mask, dst, src, log);
    } else {
      // The units match but have no ports to copy, so this is logged without raising a result
      // flag.
      UnitFinding(log, entry, u + 1, 0, FINDING_UNIT_TYPE, false);
    }
  }
  // Comes after the last unit because every copy above changes summed bytes.
  RefreshTrailerChecksums(dst, TrailerKind::UnitRecord, ChecksumOrder::HighFirst);
}

// Call it after the last change to the image. The sums are read back from the refreshed trailer,
// in the same byte order; with fewer than three sections the remaining entries of `sums` are not
// written.
void UpdateSceneSums(uint8_t* image, uint16_t sums[3]) {
  RefreshTrailerChecksums(image, TrailerKind::Scene, ChecksumOrder::HighFirst);
  const TrailerBlock& scene = TrailerBlockOf(TrailerKind::Scene);
  for (size_t s = 0; s < scene.sections.size() && s < 3; ++s)
    sums[s] = ReadStoredChecksum(image + scene.sections[s].tagOffset + 2, ChecksumOrder::HighFirst);
}
