// Step C of a keep pass: every kept channel takes the fields of its kept groups from the
// pre-recall scene (D and F run at their places inside it), then step E settles the DCA and
// mute group assignments that kept and recalled channels would otherwise share.
#include <algorithm>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/recall/keep_pass.h"
#include "sim/rules/tracking.h"

namespace {

// Copies fields from the pre-recall scene image into the recalled one for channels whose keep bits
// are set, and adjusts what kept and recalled channels share. Tables give each field's address,
// shape and group, and small helpers turn a row and a channel index into a byte range or bit mask.
// CopyKeptSections goes first through the items shared by two neighbours, then through the single
// channels, where pan and send steps already find the pair's settings in place.
// ReconcileAssignments runs on that result and fills the assignment bytes the tables leave out.
// The steps share the KeepPass: its two images, its masks and its message flags.
enum class Field : uint8_t { Bytes, Bit, TwoBits };
// Both markers are negative so they cannot equal a group number, which starts at 0. A kAllOnly row
// needs the selection to be 0; a kAlways row needs only the keep bit and occurs only in the output
// tables.
constexpr int8_t kAllOnly = -1;
constexpr int8_t kAlways = -2;

// An input row: per block kind 0-5 a base (0: the stereo inputs have no such field).
struct InputRow {
  // A GROUP_ constant or kAllOnly. The input tables are walked separately, so KeepInput tests this
  // value only for kInputGroupRows.
  int8_t group;
  Field field;
  uint16_t base[INPUT_BLOCK_KINDS];
  // Distance in bytes between neighbouring channels. Bit and TwoBits rows leave stride and size at
  // 0, because their place follows from the index alone: index / 8 or index / 4.
  uint8_t stride;
  uint8_t size;
};

// Copied row by row as the selection allows, so a channel that keeps only GROUP_EQ takes the five
// EQ rows and leaves gate and comp as recalled. The fader and the sends are missing here because
// they need more than a plain copy.
constexpr InputRow kInputGroupRows[] = {
    {GROUP_ATT, Field::Bytes, {10180, 11188, 12548, 13556, 12108, 14476}, 1, 1},
    {GROUP_EQ, Field::Bytes, {10204, 11212, 12572, 13580, 12116, 14484}, 16, 16},
    {GROUP_EQ, Field::Bytes, {10596, 11604, 12964, 13972, 12248, 14616}, 1, 1},
    {GROUP_EQ, Field::Bit, {10063, 11071, 12431, 13439, 12069, 14437}, 0, 0},
    {GROUP_EQ, Field::Bit, {10060, 11068, 12428, 13436, 12068, 14436}, 0, 0},
    {GROUP_EQ, Field::TwoBits, {10588, 11596, 12956, 13964, 12244, 14612}, 0, 0},
    {GROUP_GATE, Field::Bytes, {10620, 11628, 12988, 13996, 12256, 14624}, 8, 8},
    {GROUP_GATE, Field::Bit, {10066, 11074, 12434, 13442, 12070, 14438}, 0, 0},
    {GROUP_COMP, Field::Bytes, {10812, 11820, 13180, 14188, 12320, 14688}, 8, 8},
    {GROUP_COMP, Field::Bit, {10069, 11077, 12437, 13445, 12071, 14439}, 0, 0},
};

// Copied only when the selection is 0. The two assignment rows have stride 2 but size 1: only the
// first byte of each pair is taken here, and ReconcileAssignments writes the second one after
// removing conflicts.
constexpr InputRow kInputAllRows[] = {
    {kAllOnly, Field::Bytes, {640, 984, 1528, 1872, 1238, 2126}, 1, 1},
    {kAllOnly, Field::Bytes, {664, 1008, 1552, 1896, 1246, 2134}, 1, 1},
    {kAllOnly, Field::Bytes, {4290, 5778, 7762, 9250, 6294, 9766}, 1, 1},
    {kAllOnly, Field::Bytes, {4164, 5652, 7636, 9124, 6252, 9724}, 1, 1},     // pan
    {kAllOnly, Field::Bytes, {4190, 5678, 7662, 9150, 6262, 9734}, 4, 1},     // surround byte 2
    {kAllOnly, Field::Bytes, {11004, 12012, 13372, 14380, 12384, 14752}, 2, 2},   // delay
    {kAllOnly, Field::Bit, {2838, 4326, 6310, 7798, 5810, 9282}, 0, 0},
    {kAllOnly, Field::Bit, {2841, 4329, 6313, 7801, 5811, 9283}, 0, 0},
    {kAllOnly, Field::Bit, {4284, 5772, 7756, 9244, 6292, 9764}, 0, 0},
    {kAllOnly, Field::Bit, {4287, 5775, 7759, 9247, 6293, 9765}, 0, 0},       // VARI PAN LINK
    {kAllOnly, Field::Bit, {10048, 11056, 12416, 13424, 12064, 14432}, 0, 0},
    {kAllOnly, Field::Bit, {10051, 11059, 12419, 13427, 12065, 14433}, 0, 0},
    {kAllOnly, Field::Bit, {10054, 11062, 12422, 13430, 12066, 14434}, 0, 0},
    {kAllOnly, Field::Bit, {10057, 11065, 12425, 13433, 12067, 14435}, 0, 0},
    {kAllOnly, Field::Bytes, {10072, 11080, 12440, 13448, 12072, 14440}, 2, 1},   // DCA assign
    {kAllOnly, Field::Bytes, {10120, 11128, 12488, 13496, 12088, 14456}, 2, 1},   // mute groups
    {kAllOnly, Field::Bit, {462, 465, 1350, 1353, 0, 0}, 0, 0},                   // pre-point
};

constexpr uint16_t kInputFader[INPUT_BLOCK_KINDS] = {2988, 4476, 6460, 7948, 5860, 9332};
constexpr uint16_t kDivergence[INPUT_BLOCK_KINDS] = {688, 1032, 1576, 1920, 1254, 2142};
constexpr int kDivergenceSize = 6;
constexpr int kDirectOutLevel = 2;
// Four bytes per channel, which travel under different conditions: bytes 0 and 1 with the send
// group, byte 2 through kInputAllRows, byte 3 in KeepSendGroup when the selection is 0.
constexpr uint16_t kSurroundRecord[INPUT_BLOCK_KINDS] = {4188, 5676, 7660, 9148, 6260, 9732};
constexpr int kSurroundRecordSize = 4;
constexpr int kSurroundByte3 = 3;
// This mask and the next are complements: 0xE1 is bits 0 and 5-7, 0x1E is bits 1-4. Together they
// cover byte 3 once, so a change to one needs the matching change to the other.
constexpr uint8_t kPartnerByte3Mask = 0xE1;
constexpr uint8_t kSurroundIgnoredMask = 0x1E;
constexpr uint16_t kDivergenceLink[INPUT_BLOCK_KINDS] = {832, 1176, 1720, 2064, 1304, 2192};

void CopyInputRow(KeepPass& p, const InputRow& row, const SendSource& s) {
  const uint16_t base = row.base[s.kind];
  // Without this exit a zero base would be taken as a real address, and bits at the very start of
  // the scene would be overwritten.
  if (base == 0) return;
  switch (row.field) {
    case Field::Bytes: KeepCopy(p, static_cast<uint16_t>(base + row.stride * s.index), row.size); break;
    // Index 10, for example, lands in byte base + 1 with mask 0x04. The neighbours' bits in that
    // byte stay as recalled.
    case Field::Bit: KeepCopyBits(p, static_cast<uint16_t>(base + s.index / 8), static_cast<uint8_t>(1 << (s.index % 8))); break;
    case Field::TwoBits:
      // Four channels share a byte. Index 6 gives byte base + 1 and mask 0x30.
      KeepCopyBits(p, static_cast<uint16_t>(base + s.index / 4), static_cast<uint8_t>(0x03 << (2 * (s.index % 4))));
      break;
  }
}

// F: a fader copied from the pre-recall scene, or a recalled one through the tracking offset.
void KeepFader(KeepPass& p, int tracking, uint16_t address, uint16_t size, bool kept) {
  VirtualCmuKeepMasks& m = p.masks;
  if (kept) {
    KeepCopy(p, address, size);
    // Recall-only mode inverts the flag: a kept fader gets 0 normally and 1 in that mode, and the
    // branch for faders that are not kept does the opposite. The recall-safe pass leaves the flag
    // of a kept fader as it was.
    if (p.selective) m.faderTracking[tracking] = m.recallOnly ? 1 : 0;
  } else if (p.selective) {
    m.faderTracking[tracking] = m.recallOnly ? 0 : 1;
  } else if (m.faderTracking[tracking]) {
    p.result[address] = VirtualCmuApplyChannelTracking(p.cmu, tracking, p.result[address], false);
  }
}

uint16_t SurroundByte(const SendSource& s, int byte) {
  return static_cast<uint16_t>(kSurroundRecord[s.kind] + kSurroundRecordSize * s.index + byte);
}

void KeepSendGroup(KeepPass& p, const SendSource& s, bool all) {
  const SceneBitPlace vpl = VirtualCmuVariPanLinkPlace(s.kind, s.index);
  // Cleared whatever the selection is. With selection 0 the old bit returns later, when KeepInput
  // copies kInputAllRows; with a narrower selection it stays cleared.
  p.result[vpl.address] &= static_cast<uint8_t>(~(1 << vpl.shift));
  const uint16_t divergence = static_cast<uint16_t>(kDivergence[s.kind] + kDivergenceSize * s.index);
  // With surroundChanged set, the old surround values are not brought back. Only the direct out
  // level inside the divergence record may still be copied, and surroundIgnored notes that the
  // rest was left as recalled.
  if (p.surroundChanged) {
    if (all) KeepCopy(p, divergence + kDirectOutLevel, 1);
    p.masks.surroundIgnored = true;
  } else {
    for (int i = 0; i < kDivergenceSize; ++i) {
      // Byte 2 of the six is the direct out level, which belongs to the whole channel and not to
      // the send group. A selection of sends alone copies bytes 0, 1, 3, 4 and 5.
      if (all || i != kDirectOutLevel) KeepCopy(p, static_cast<uint16_t>(divergence + i), 1);
    }
    KeepCopy(p, SurroundByte(s, 0), 2);
    KeepCopyBits(p, static_cast<uint16_t>(kDivergenceLink[s.kind] + s.index / 8), static_cast<uint8_t>(1 << (s.index % 8)));
  }
  if (!all) return;
  if (p.surroundChanged) {
    // Only bits 1-4 of byte 3 come from the old scene here; bits 0 and 5-7 keep their recalled
    // value. The partner's byte is not touched on this path.
    KeepCopyBits(p, SurroundByte(s, kSurroundByte3), kSurroundIgnoredMask);
    p.masks.surroundIgnored = true;
    return;
  }
  KeepCopy(p, SurroundByte(s, kSurroundByte3), 1);
  // The partner's link bits come along; a stereo input's other side keeps them only when that
  // side is kept itself, a channel partner always (unless it keeps its whole byte anyway).
  const SendSource partner{s.kind, PartnerOf(s.index)};
  const KeepKind partnerKind = SourceKeepKind(partner);
  const int partnerIndex = SourceKeepIndex(partner);
  const bool partnerTakesLinks = !IsStInKind(s.kind) || IsKept(p, partnerKind, partnerIndex);
  // The KeptWithAll test avoids a redundant copy: such a partner takes its full byte 3 in its own
  // KeepInput call. Any other partner receives bits 0 and 5-7 from its own old byte and keeps its
  // recalled bits 1-4.
  if (partnerTakesLinks && !KeptWithAll(p, partnerKind, partnerIndex)) {
    KeepCopyBits(p, SurroundByte(partner, kSurroundByte3), kPartnerByte3Mask);
  }
}

// Runs for each input source, kept or not, because the fader step and ReconcileSourceSends also
// have work for a recalled source. The order matters: group rows, fader, sends, reconciliation,
// and the remaining rows last.
void KeepInput(KeepPass& p, const SendSource& s) {
  const KeepKind kind = SourceKeepKind(s);
  const int k = SourceKeepIndex(s);
  const int tracking = GlobalInputChannel(s.kind, s.index);
  const bool kept = IsKept(p, kind, k);
  if (kept) {
    for (const InputRow& row : kInputGroupRows) {
      if (KeepsGroup(p, kind, k, row.group)) CopyInputRow(p, row, s);
    }
  }
  KeepFader(p, tracking, static_cast<uint16_t>(kInputFader[s.kind] + s.index), 1, KeepsGroup(p, kind, k, GROUP_FADER));
  const bool all = KeptWithAll(p, kind, k);
  if (KeepsGroup(p, kind, k, GROUP_SENDS)) KeepSendGroup(p, s, all);
  ReconcileSourceSends(p, s);
  // Must follow KeepSendGroup, which clears the VARI PAN LINK bit; copying these rows earlier
  // would lose the old value of that bit.
  if (all) {
    for (const InputRow& row : kInputAllRows) CopyInputRow(p, row, s);
  }
}

// ---- Pair items -----------------------------------------------------------------------

constexpr uint16_t kInputPairBits[] = {432, 435, 438, 441, 450, 453};
constexpr uint16_t kInputPairField = 456;
constexpr int kSlBlockStride = 888;
constexpr uint16_t kInputPairByte[4] = {10168, 11176, 12536, 13544};

// Copies the pair's two-bit pan mode and both members' pan bytes together, so the mode never ends
// up beside pans from the other scene. The source must be the even member, because the two-byte
// copy starts at its index.
void CopyPairPan(KeepPass& p, const SendSource& even) {
  const SceneBitPlace mode = VirtualCmuPanModePlace(even.kind, even.index);
  KeepCopyBits(p, mode.address, static_cast<uint8_t>(0x03 << mode.shift));
  KeepCopy(p, static_cast<uint16_t>(kInputPanRow[even.kind] + even.index), 2);
}

void ClearVariPanLink(KeepPass& p, const SendSource& s) {
  const SceneBitPlace vpl = VirtualCmuVariPanLinkPlace(s.kind, s.index);
  p.result[vpl.address] &= static_cast<uint8_t>(~(1 << vpl.shift));
}

// True when a bit is set in one of the three mixPairs bytes. The pair steps use it as a condition
// for restoring the pan when the BAL state differs between the scenes.
bool AnyMixPair(const KeepPass& p) { return p.masks.mixPairs[0] | p.masks.mixPairs[1] | p.masks.mixPairs[2]; }

void InputPairItems(KeepPass& p, int kind, int index) {
  const int ch = kind * CH_PER_BLOCK + index;
  // Channel 58 (kind 2, index 10) gives block 1 and pair 5. The bit for base 432 is then bit 5 of
  // byte 1320, and the two-bit field is mask 0x0C in byte 1345 (456 + 888 + 1).
  const int block = ch / 48, pair = (ch % 48) / 2;
  const bool all0 = KeptWithAll(p, KeepKind::Input, ch), all1 = KeptWithAll(p, KeepKind::Input, ch + 1);
  auto pairBit = [&](uint16_t base) {
    KeepCopyBits(p, static_cast<uint16_t>(base + kSlBlockStride * block + pair / 8), static_cast<uint8_t>(1 << (pair % 8)));
  };
  // A pair item has one value for two channels, so it comes back only if both members are kept
  // with selection 0. The members' pan bytes are not copied here; they follow in KeepInput through
  // kInputAllRows.
  if (all0 && all1) {
    for (uint16_t base : kInputPairBits) pairBit(base);
    KeepCopyBits(p, static_cast<uint16_t>(kInputPairField + kSlBlockStride * block + pair / 4),
                 static_cast<uint8_t>(0x03 << (2 * (pair % 4))));
    const SceneBitPlace mode = VirtualCmuPanModePlace(kind, index);
    KeepCopyBits(p, mode.address, static_cast<uint8_t>(0x03 << mode.shift));
    KeepCopy(p, static_cast<uint16_t>(kInputPairByte[kind] + index / 2), 1);
  }
  // The links ask less than the items above: it is enough that both members keep the group in
  // question, whatever else they select.
  if (KeepsGroup(p, KeepKind::Input, ch, GROUP_GATE) && KeepsGroup(p, KeepKind::Input, ch + 1, GROUP_GATE)) pairBit(SC_INPUT_GATE_LINK);
  if (KeepsGroup(p, KeepKind::Input, ch, GROUP_COMP) && KeepsGroup(p, KeepKind::Input, ch + 1, GROUP_COMP)) pairBit(SC_INPUT_COMP_LINK);
  const SendSource even{kind, index}, odd{kind, index + 1};
  // Read before CopyPairPan can overwrite the pan mode, so the balNew test further down still sees
  // the recalled state and not the one just restored.
  const bool balNew = Bal(even, p.result), balOld = Bal(even, p.old);
  // One member brings back its old pan while the other would keep the recalled one. If either
  // scene has the pair in BAL, both pans and the mode come from the old scene. Only the other
  // member's VARI PAN LINK is cleared, since the fully kept one gets its old bit back in
  // KeepInput.
  if (all0 != all1) {
    if (balNew || balOld) {
      CopyPairPan(p, even);
      ClearVariPanLink(p, all0 ? odd : even);
    }
  } else if (!all0 && (SourceSendsKept(p, even) || SourceSendsKept(p, odd))) {
    // Neither member is kept with selection 0 here, but at least one keeps its sends. The old pan
    // returns only when the BAL state differs and a MIX pair is flagged.
    if (balNew != balOld && AnyMixPair(p)) {
      CopyPairPan(p, even);
      ClearVariPanLink(p, even);
      ClearVariPanLink(p, odd);
    }
    if (balNew) {
      ClearVariPanLink(p, even);
      ClearVariPanLink(p, odd);
    }
  }
}

constexpr uint16_t kStereoNibbleBytes[2][3] = {{1184, 1185, 1187}, {2072, 2073, 2075}};
constexpr uint16_t kStereoPairField[2] = {1188, 2076};
constexpr uint16_t kStereoDynamicsPair[2] = {1186, 2074};
constexpr uint16_t kStereoPairByte[2] = {12104, 14472};

// Index is the even side within the block and j the stereo input within it, so the masks below use
// j. Unlike the channel pairs, this asks for the sends of both sides before the pan is restored.
void StereoPairItems(KeepPass& p, int kind, int index) {
  const int block = kind - KIND_ST_IN_1_4;
  const int side = block * ST_IN_PER_BLOCK + index;
  const int j = index / 2;
  const SendSource even{kind, index};
  if (SourceSendsKept(p, even) && SourceSendsKept(p, SendSource{kind, index + 1}) &&
      Bal(even, p.result) != Bal(even, p.old) && AnyMixPair(p)) {
    CopyPairPan(p, even);
  }
  const bool all = KeptWithAll(p, KeepKind::StereoSide, side) && KeptWithAll(p, KeepKind::StereoSide, side + 1);
  if (all) {
    // Each of these bytes holds two flags per stereo input, one in each nibble. For index 4, j is
    // 2 and the mask is 0x44; the two-bit field after it uses mask 0x30.
    for (uint16_t byte : kStereoNibbleBytes[block]) KeepCopyBits(p, byte, static_cast<uint8_t>((1 << j) | (1 << (j + 4))));
    KeepCopyBits(p, kStereoPairField[block], static_cast<uint8_t>(0x03 << (2 * j)));
    const SceneBitPlace mode = VirtualCmuPanModePlace(kind, index);
    KeepCopyBits(p, mode.address, static_cast<uint8_t>(0x03 << mode.shift));
    KeepCopy(p, static_cast<uint16_t>(kStereoPairByte[block] + j), 1);
  }
  const bool bothKept = IsKept(p, KeepKind::StereoSide, side) && IsKept(p, KeepKind::StereoSide, side + 1);
  // Gate links sit in the low nibble and comp links in the high nibble of the same byte. Testing
  // the even side's selection is enough because a stereo input has one selection byte for both
  // sides, but the keep bits are per side and both are required.
  if (bothKept && KeepsGroup(p, KeepKind::StereoSide, side, GROUP_GATE)) KeepCopyBits(p, kStereoDynamicsPair[block], static_cast<uint8_t>(1 << j));
  if (bothKept && KeepsGroup(p, KeepKind::StereoSide, side, GROUP_COMP)) KeepCopyBits(p, kStereoDynamicsPair[block], static_cast<uint8_t>(1 << (j + 4)));
}

void CopyPairFlag(KeepPass& p, uint16_t base, int evenIndex) {
  // evenIndex / 16 is the pair number divided by 8. Channel 18 is pair 9, so its flag is bit 1 of
  // byte base + 1.
  KeepCopyBits(p, static_cast<uint16_t>(base + evenIndex / 16), static_cast<uint8_t>(1 << ((evenIndex >> 1) & 7)));
}

constexpr uint16_t kMixPairAllBits[] = {2208, 182, 2211, 2214, 2220};
constexpr uint16_t kMatrixPairAllBits[] = {2300, 2302, 2306};
constexpr uint16_t kMatrixCompLink = 2304;

// Flags shared by two outputs normally need both members kept with selection 0. The MIX bus mode
// is the exception: one such member is enough, and the recalled partner then takes the old mode
// too. MATRIX pairs have no such case.
void BusPairItems(KeepPass& p, KeepKind kind, int even) {
  const bool all0 = KeptWithAll(p, kind, even), all1 = KeptWithAll(p, kind, even + 1);
  const bool comp = KeepsGroup(p, kind, even, OUT_GROUP_COMP) && KeepsGroup(p, kind, even + 1, OUT_GROUP_COMP);
  if (kind == KeepKind::Mix) {
    if (all0 && all1) {
      for (uint16_t base : kMixPairAllBits) CopyPairFlag(p, base, even);
    } else if (all0 || all1) {
      CopyPairFlag(p, SC_MIX_BUS_MODE, even);
    }
    if (comp) CopyPairFlag(p, SC_MIX_COMP_LINK, even);
    return;
  }
  if (all0 && all1) {
    for (uint16_t base : kMatrixPairAllBits) CopyPairFlag(p, base, even);
  }
  if (comp) CopyPairFlag(p, kMatrixCompLink, even);
}

constexpr uint16_t kGeqLink = 19824;

// Two kept units take the old link. One kept unit next to a recalled one loses the link, since
// they now hold settings from different scenes. With neither kept, the recalled link stands.
void GeqLinkPair(KeepPass& p, int even) {
  const bool k0 = IsKept(p, KeepKind::Geq, even), k1 = IsKept(p, KeepKind::Geq, even + 1);
  const SceneBitPlace link = VirtualCmuPairBitPlace(KIND_GEQ, even);
  const uint8_t bit = static_cast<uint8_t>(1 << link.shift);
  if (k0 && k1) {
    const bool oldLinked = p.old[link.address] & bit;
    if (oldLinked && !(p.result[link.address] & bit)) {
      // Restoring a link that the recalled scene lacks also marks both units in that scene's own
      // selective-recall bits, so the scene does not hold half a pair there. Units 10 and 11 set
      // bits 2 and 3 of byte 215 (188 + 26 + 1). The loaded masks are not changed.
      for (int g = even; g <= even + 1; ++g) p.result[SCENE_KEEP_BITS + 26 + g / 8] |= static_cast<uint8_t>(1 << (g % 8));
    }
    KeepCopyBits(p, link.address, bit);
  } else if (k0 || k1) {
    p.result[link.address] &= static_cast<uint8_t>(~bit);
  }
}

// ---- Outputs --------------------------------------------------------------------------

struct OutputRow {
  int8_t group;
  Field field;
  uint16_t base;
  uint8_t stride;
  uint8_t size;
  // Lets one byte hold several flags for the two stereo channels: at 2292, shift 0 uses bits 0 and
  // 1, and shift 2 uses bits 2 and 3.
  uint8_t bitShift;   // bit rows: the bit is index + shift
};

// The fader is absent because KeepFader handles it with tracking. Rows of OUT_GROUP_MATRIX carry
// only flags; the MIX's matrix sends are settled by ReconcileMatrixSends after this table has been
// applied.
constexpr OutputRow kMixRows[] = {
    {kAlways, Field::Bytes, 16032, 1, 1, 0},
    {OUT_GROUP_COMP, Field::Bytes, 17232, 8, 8, 0},   {OUT_GROUP_COMP, Field::Bit, 14824, 0, 0, 0},
    {OUT_GROUP_EQ, Field::Bytes, 16080, 24, 24, 0},   {OUT_GROUP_EQ, Field::Bit, 14818, 0, 0, 0},
    {OUT_GROUP_MATRIX, Field::Bit, 14806, 0, 0, 0},   {OUT_GROUP_MATRIX, Field::Bit, 2278, 0, 0, 0},
    {OUT_GROUP_MATRIX, Field::Bit, 2284, 0, 0, 0},
    {kAllOnly, Field::Bytes, 2224, 1, 1, 0},          {kAllOnly, Field::Bytes, 2688, 1, 1, 0},
    {kAllOnly, Field::Bytes, 9840, 1, 1, 0},          {kAllOnly, Field::Bytes, 9894, 1, 1, 0},
    {kAllOnly, Field::Bytes, 17616, 2, 2, 0},         {kAllOnly, Field::Bit, 2272, 0, 0, 0},
    {kAllOnly, Field::Bit, 9780, 0, 0, 0},            {kAllOnly, Field::Bit, 9786, 0, 0, 0},
    {kAllOnly, Field::Bit, 9888, 0, 0, 0},            {kAllOnly, Field::Bit, 9944, 0, 0, 0},
    {kAllOnly, Field::Bit, 14800, 0, 0, 0},           {kAllOnly, Field::Bit, 14812, 0, 0, 0},
};
constexpr OutputRow kMatrixRows[] = {
    {kAlways, Field::Bytes, 18012, 1, 1, 0},
    {OUT_GROUP_COMP, Field::Bytes, 18612, 8, 8, 0},   {OUT_GROUP_COMP, Field::Bit, 17945, 0, 0, 0},
    {OUT_GROUP_EQ, Field::Bytes, 18036, 24, 24, 0},   {OUT_GROUP_EQ, Field::Bit, 17942, 0, 0, 0},
    {kAllOnly, Field::Bytes, 2308, 1, 1, 0},          {kAllOnly, Field::Bytes, 2740, 1, 1, 0},
    {kAllOnly, Field::Bytes, 18804, 2, 2, 0},         {kAllOnly, Field::Bit, 9958, 0, 0, 0},
    {kAllOnly, Field::Bit, 9961, 0, 0, 0},            {kAllOnly, Field::Bit, 17936, 0, 0, 0},
    {kAllOnly, Field::Bit, 17939, 0, 0, 0},
};
constexpr OutputRow kStereoRows[] = {
    {kAlways, Field::Bytes, 17846, 1, 1, 0},
    {OUT_GROUP_COMP, Field::Bit, 2293, 0, 0, 0},      {OUT_GROUP_COMP, Field::Bytes, 17896, 8, 8, 0},
    {OUT_GROUP_COMP, Field::Bit, 17748, 0, 0, 0},
    {OUT_GROUP_EQ, Field::Bytes, 17848, 24, 24, 0},   {OUT_GROUP_EQ, Field::Bit, 17747, 0, 0, 0},
    {OUT_GROUP_MATRIX, Field::Bit, 17745, 0, 0, 0},   {OUT_GROUP_MATRIX, Field::Bit, 2298, 0, 0, 0},
    {OUT_GROUP_MATRIX, Field::Bit, 2299, 0, 0, 0},
    {kAllOnly, Field::Bit, 2292, 0, 0, 0},            {kAllOnly, Field::Bit, 2292, 0, 0, 2},
    {kAllOnly, Field::Bit, 2293, 0, 0, 2},            {kAllOnly, Field::Bit, 9950, 0, 0, 0},
    {kAllOnly, Field::Bit, 9951, 0, 0, 0},            {kAllOnly, Field::Bit, 17744, 0, 0, 0},
    {kAllOnly, Field::Bytes, 2294, 1, 1, 0},          {kAllOnly, Field::Bytes, 2736, 1, 1, 0},
    {kAllOnly, Field::Bytes, 17912, 4, 4, 0},         {kAllOnly, Field::TwoBits, 17746, 0, 0, 0},
};
constexpr uint8_t kStereoBMasterBits = 0x30;

void CopyOutputRow(KeepPass& p, const OutputRow& row, int index) {
  switch (row.field) {
    case Field::Bytes: KeepCopy(p, static_cast<uint16_t>(row.base + row.stride * index), row.size); break;
    case Field::Bit: {
      const int bit = index + row.bitShift;
      KeepCopyBits(p, static_cast<uint16_t>(row.base + bit / 8), static_cast<uint8_t>(1 << (bit % 8)));
      break;
    }
    case Field::TwoBits:
      KeepCopyBits(p, static_cast<uint16_t>(row.base + index / 4), static_cast<uint8_t>(0x03 << (2 * (index % 4))));
      break;
  }
}

template <size_t N>
void KeepOutput(KeepPass& p, KeepKind kind, int index, const OutputRow (&rows)[N]) {
  if (!IsKept(p, kind, index)) return;
  const bool all = KeptWithAll(p, kind, index);
  for (const OutputRow& row : rows) {
    // kAlways is tested first and kAllOnly second so that neither negative marker reaches
    // KeepsGroup, which expects a group number.
    const bool copy = row.group == kAlways || (row.group == kAllOnly ? all : KeepsGroup(p, kind, index, row.group));
    if (copy) CopyOutputRow(p, row, index);
  }
}

// Positions in faderTracking after the 96 channels and 16 stereo input sides: 48 MIX from 112, 2
// stereo from 160, 24 MATRIX from 162, then the DCAs. The ranges touch, so a change to one count
// moves the starts after it.
constexpr int kTrackingMix = 112, kTrackingStereo = 160, kTrackingMatrix = 162, kTrackingDca = 186;

// Address of record n is base + stride * n. Effects and GEQs have no group selection, so the keep
// bit alone brings back each of their blocks in full.
struct EffectBlock {
  uint16_t base, stride, size;
};
constexpr EffectBlock kEffectBlocks[] = {{12400, 2, 2}, {2484, 2, 2}, {2356, 16, 16}, {19828, 80, 80}};
constexpr EffectBlock kGeqBlocks[] = {{14776, 1, 1}, {18864, 32, 32}, {19632, 8, 8}};
constexpr uint16_t kDcaBytes = 10010;
constexpr uint16_t kDcaBits[] = {10004, 10022, 10008, 10026};

}  // namespace

void CopyKeptSections(KeepPass& pass) {
  // Pair items go before single channels. KeepInput reconciles sends against the result image, so
  // the pan modes and pans restored for a pair have to be there already.
  for (int g = 0; g < GEQ_COUNT; g += 2) GeqLinkPair(pass, g);
  for (int kind = KIND_CH_1_24; kind <= KIND_CH_73_96; ++kind) {
    for (int index = 0; index < CH_PER_BLOCK; index += 2) InputPairItems(pass, kind, index);
  }
  for (int kind = KIND_ST_IN_1_4; kind <= KIND_ST_IN_5_8; ++kind) {
    for (int index = 0; index < ST_IN_PER_BLOCK; index += 2) StereoPairItems(pass, kind, index);
  }
  for (int m = 0; m < MIX_COUNT; m += 2) BusPairItems(pass, KeepKind::Mix, m);
  for (int x = 0; x < MATRIX_COUNT; x += 2) BusPairItems(pass, KeepKind::Matrix, x);

  ForEachInputChannel([&pass](int kind, int index) { KeepInput(pass, SendSource{kind, index}); });
  for (int m = 0; m < MIX_COUNT; ++m) {
    KeepOutput(pass, KeepKind::Mix, m, kMixRows);
    KeepFader(pass, kTrackingMix + m, static_cast<uint16_t>(SC_OUTPUT_FADER + m), 1, KeepsGroup(pass, KeepKind::Mix, m, OUT_GROUP_FADER));
    // Matrix sends are reconciled only for a MIX that keeps that group, while ReconcileSourceSends
    // is called for each input source without a condition.
    if (KeepsGroup(pass, KeepKind::Mix, m, OUT_GROUP_MATRIX)) ReconcileMatrixSends(pass, m);
  }
  for (int x = 0; x < MATRIX_COUNT; ++x) {
    KeepOutput(pass, KeepKind::Matrix, x, kMatrixRows);
    KeepFader(pass, kTrackingMatrix + x, static_cast<uint16_t>(SC_MATRIX_FADER + x), 1,
              KeepsGroup(pass, KeepKind::Matrix, x, OUT_GROUP_FADER));
  }
  for (int t = 0; t < 2; ++t) {
    KeepOutput(pass, KeepKind::Stereo, t, kStereoRows);
    // Bits 4 and 5 lie outside what the table rows reach, so they are copied separately, and only
    // when the second stereo channel is kept with selection 0.
    if (t == 1 && KeptWithAll(pass, KeepKind::Stereo, t)) KeepCopyBits(pass, SC_STEREO_ON, kStereoBMasterBits);
    // The two stereo faders are two bytes apart and two bytes long, unlike the one-byte faders of
    // the other channels.
    KeepFader(pass, kTrackingStereo + t, static_cast<uint16_t>(SC_STEREO_FADER + 2 * t), 2,
              KeepsGroup(pass, KeepKind::Stereo, t, OUT_GROUP_FADER));
    if (KeepsGroup(pass, KeepKind::Stereo, t, OUT_GROUP_MATRIX)) ReconcileStereoMatrixSends(pass, t);
  }
  for (int e = 0; e < EFFECT_COUNT; ++e) {
    if (!IsKept(pass, KeepKind::Effect, e)) continue;
    for (const EffectBlock& b : kEffectBlocks) KeepCopy(pass, static_cast<uint16_t>(b.base + b.stride * e), b.size);
  }
  for (int g = 0; g < GEQ_COUNT; ++g) {
    if (!IsKept(pass, KeepKind::Geq, g)) continue;
    for (const EffectBlock& b : kGeqBlocks) KeepCopy(pass, static_cast<uint16_t>(b.base + b.stride * g), b.size);
  }
  for (int d = 0; d < DCA_GROUPS; ++d) {
    const bool kept = IsKept(pass, KeepKind::Dca, d);
    if (kept) {
      KeepCopy(pass, static_cast<uint16_t>(kDcaBytes + d), 1);
      for (uint16_t base : kDcaBits) KeepCopyBits(pass, static_cast<uint16_t>(base + d / 8), static_cast<uint8_t>(1 << (d % 8)));
    }
    // A DCA has no group selection, so its keep bit decides the fader directly. The call stays
    // outside the if so that a recalled DCA still gets its tracking handled.
    KeepFader(pass, kTrackingDca + d, static_cast<uint16_t>(SC_DCA_FADER + d), 1, kept);
  }
}

namespace {

// Same bases as the assignment rows in kInputAllRows. The code below adds 1 to reach the second
// byte of each channel's pair, the one those rows skip.
constexpr uint16_t kInputDcaRow[INPUT_BLOCK_KINDS] = {10072, 11080, 12440, 13448, 12072, 14440};
constexpr uint16_t kInputMuteRow[INPUT_BLOCK_KINDS] = {10120, 11128, 12488, 13496, 12088, 14456};

// Even indexes use the low nibble and odd ones the high nibble: index 3 is bits 4-7 of byte base +
// 1.
uint8_t Nibble(SimImage scene, uint16_t base, int index) { return (scene[base + index / 2] >> (4 * (index & 1))) & 0x0F; }

void SetNibble(SimImage scene, uint16_t base, int index, uint8_t value) {
  uint8_t& byte = scene[base + index / 2];
  const int shift = 4 * (index & 1);
  // Replaces one nibble and keeps the neighbour's. The value is cut to four bits so that it cannot
  // spill into the other channel.
  byte = static_cast<uint8_t>((byte & ~(0x0F << shift)) | ((value & 0x0F) << shift));
}

}  // namespace

// Works in two phases. The first collects the groups used by channels that are not kept with
// selection 0; the second gives the fully kept channels their old assignments minus those groups.
// The masks must be complete before the first write, as any recalled channel can claim a group.
// Two fully kept channels are not compared, since both assignments come from the same old scene.
void ReconcileAssignments(KeepPass& pass) {
  uint8_t inputDca = 0, mixDca = 0, inputMute = 0, outputMute = 0;
  ForEachInputChannel([&](int kind, int index) {
    const SendSource s{kind, index};
    // A channel kept with only some groups counts as recalled here, because its assignments were
    // not copied from the old scene.
    if (KeptWithAll(pass, SourceKeepKind(s), SourceKeepIndex(s))) return;
    inputDca |= pass.result[kInputDcaRow[kind] + 2 * index + 1];
    inputMute |= pass.result[kInputMuteRow[kind] + 2 * index + 1];
  });
  for (int m = 0; m < MIX_COUNT; ++m) {
    if (KeptWithAll(pass, KeepKind::Mix, m)) continue;
    mixDca |= Nibble(pass.result, SC_MIX_DCA_ASSIGN, m);
    outputMute |= Nibble(pass.result, SC_MIX_MUTE_ASSIGN, m);
  }
  for (int x = 0; x < MATRIX_COUNT; ++x) {
    if (!KeptWithAll(pass, KeepKind::Matrix, x)) outputMute |= Nibble(pass.result, SC_MATRIX_MUTE_ASSIGN, x);
  }
  for (int t = 0; t < 2; ++t) {
    if (!KeptWithAll(pass, KeepKind::Stereo, t)) outputMute |= Nibble(pass.result, SC_STEREO_MUTE_ASSIGN, t);
  }
  ForEachInputChannel([&](int kind, int index) {
    const SendSource s{kind, index};
    if (!KeptWithAll(pass, SourceKeepKind(s), SourceKeepIndex(s))) return;
    const uint16_t dca = static_cast<uint16_t>(kInputDcaRow[kind] + 2 * index + 1);
    const uint16_t mute = static_cast<uint16_t>(kInputMuteRow[kind] + 2 * index + 1);
    // Inputs give way to groups claimed by recalled MIXes, and the MIX loop below does the
    // reverse. With mixDca 0x05, an old byte 0x17 becomes 0x12. As mixDca is built from nibbles,
    // only the low four bits can be removed.
    pass.result[dca] = static_cast<uint8_t>(pass.old[dca] & ~mixDca);
    pass.result[mute] = static_cast<uint8_t>(pass.old[mute] & ~outputMute);
  });
  for (int m = 0; m < MIX_COUNT; ++m) {
    if (!KeptWithAll(pass, KeepKind::Mix, m)) continue;
    SetNibble(pass.result, SC_MIX_DCA_ASSIGN, m, static_cast<uint8_t>(Nibble(pass.old, SC_MIX_DCA_ASSIGN, m) & ~inputDca));
    SetNibble(pass.result, SC_MIX_MUTE_ASSIGN, m, static_cast<uint8_t>(Nibble(pass.old, SC_MIX_MUTE_ASSIGN, m) & ~inputMute));
  }
  // MATRIX and stereo channels take part only in the mute groups, and they are checked against the
  // recalled inputs, not against other outputs.
  for (int x = 0; x < MATRIX_COUNT; ++x) {
    if (!KeptWithAll(pass, KeepKind::Matrix, x)) continue;
    SetNibble(pass.result, SC_MATRIX_MUTE_ASSIGN, x, static_cast<uint8_t>(Nibble(pass.old, SC_MATRIX_MUTE_ASSIGN, x) & ~inputMute));
  }
  for (int t = 0; t < 2; ++t) {
    if (!KeptWithAll(pass, KeepKind::Stereo, t)) continue;
    SetNibble(pass.result, SC_STEREO_MUTE_ASSIGN, t, static_cast<uint8_t>(Nibble(pass.old, SC_STEREO_MUTE_ASSIGN, t) & ~inputMute));
  }
}
