/*
 * Builds the constant row lists that pairing, LR-MONO, CH COPY and CH MOVE walk, one per operation
 * and channel kind. Input parameters are written once, with an address for kind 0 and one for kind
 * 4, and ForKind works out each kind's addresses at compile time; output lists are written out per
 * kind and closed by Rows. The finished arrays are gathered into tables indexed by channel kind,
 * where a null marks a kind without rows for that operation. Copy and move read the lists of two
 * kinds at one index, so the order of rows matters as much as their content.
 */
#include "sim/channel_ops/channel_tables.h"

#include <cstddef>

#include "sim/channel_ops/bus_pair_handlers.h"
#include "sim/channel_ops/copy_handlers.h"
#include "sim/channel_ops/lr_mono_handlers.h"
#include "sim/channel_ops/reset_handlers.h"
#include "sim/channel_ops/send_copy_handlers.h"
#include "sim/channel_ops/setup_handlers.h"
#include "sim/pair_state.h"

namespace {

// ---- Row shorthands ------------------------------------------------------------------------
struct Call {
  CopyHandler fn;
  int k;
};
constexpr Call kBit{VirtualCmuCopyBit, 0};
// Indexing by 48 is needed for the row at 462: kinds 0 and 1 get the same address there, so the
// second 24 channels must be told from the first by their bit.
constexpr Call kBit48{VirtualCmuCopyBit, 1};
constexpr Call Bytes(int n) { return {VirtualCmuCopyBytes, n}; }
// The base picks a parameter's bits where two parameters share a byte. For stereo inputs the rows
// 432 and 435 both lead to byte 1184, with bases 0 and 4.
constexpr Call PairBit(int base) { return {VirtualCmuCopyPairBit, base}; }
constexpr Call H(CopyHandler fn) { return {fn, 0}; }
// The walkers skip a row without a copy handler. In a pairing list such a row can still be reset,
// since VirtualCmuPairReset looks only at the reset handler.
constexpr Call kNone{nullptr, 0};
// The mark leaves the address bits as they are, so AddressForKind can still add a kind's distance
// to a marked address.
constexpr uint32_t Outside(uint32_t address) { return address | OUTSIDE_SCENE; }

// ---- Input rows: one list for all input kinds ------------------------------------------
// Kind-0 address, kind-4 address; the other kinds follow from the parameter's layout.
struct InputRow {
  uint32_t first;
  uint32_t stereoFirst;
  Call call;
  // Only CH COPY reads the mask. A row left at 0 in a CH COPY list would not be selected by any
  // request, while the move and LR-MONO lists leave it at 0 throughout.
  uint32_t mask = 0;
};
// Pairing rows: the copy, RESET BOTH (the generic reset unless named) and release handlers.
struct InputPairRow {
  uint32_t first;
  Call call;
  PairHandler reset = VirtualCmuResetPairParameter;
  // With null here, VirtualCmuPairRelease passes the row over and the parameter keeps its value
  // when the pair is released.
  PairHandler release = nullptr;
};

// These values index kLayoutDelta and kSecondStInDelta, so the order here has to match the order
// of the entries in both.
enum Layout : int { kNr, kQk, kSlPairFlags, kSlRecords, kBitPerInput, kBytePerInput };
// Distances from kind 0's address to those of kinds 0-3. A bit row advances 3 bytes per kind,
// which is 24 channels at one bit, and a byte row 24. Pair flags have one address for kinds 0 and
// 1, since the 24 pairs of both fill the same three bytes, and another 888 bytes on for kinds 2
// and 3.
constexpr uint32_t kLayoutDelta[][4] = {
    {0, 1008, 2368, 3376}, {0, 1488, 3472, 4960}, {0, 0, 888, 888},
    {0, 344, 888, 1232},   {0, 3, 6, 9},          {0, 24, 48, 72},
};
// Distances from kind 4's address to kind 5's. A bit row advances 1 byte, for eight sides at one
// bit each, and a byte row 4, for four stereo inputs at one byte each.
constexpr uint32_t kSecondStInDelta[] = {2368, 3472, 888, 888, 1, 4};
constexpr uint32_t kByteOfEveryInputSide = 56;   // one byte per stereo-input side, not per pair
constexpr uint32_t kSetupBytePerInput = 484;

// The layout follows from the kind-0 address alone, through falling thresholds: 2838 gives kQk,
// 640 gives kSlRecords, 447 gives kSlPairFlags and 190 gives kBitPerInput. A new row whose layout
// differs from that of its address range needs a special case here, or its addresses for the other
// kinds come out wrong.
constexpr Layout LayoutOf(uint32_t first) {
  const uint32_t a = first & ~OUTSIDE_SCENE;
  // This test has to come first, because 484 also lies in the range from 432 to 495 that would
  // make it a pair flag row.
  if (a == kSetupBytePerInput) return kBytePerInput;
  if (a >= 10048) return kNr;
  if (a >= 2688) return kQk;
  if (a >= 496) return kSlRecords;
  if (a >= 432) return kSlPairFlags;
  // Below 432 only 56 and 218 are taken as byte rows; any other address there counts as one bit
  // per input.
  return a == kByteOfEveryInputSide || a == 218 ? kBytePerInput : kBitPerInput;
}

// Kinds 0-3 are reckoned from the first address, kinds 4 and 5 from the stereo one. For the row
// {10057, 12067}, kind 2 gives 10057 + 2368 = 12425, kind 4 gives 12067 and kind 5 gives 12067 +
// 2368 = 14435.
constexpr uint32_t AddressForKind(uint32_t first, uint32_t stereoFirst, int kind) {
  const Layout layout = LayoutOf(first);
  if (kind < KIND_ST_IN_1_4) return first + kLayoutDelta[layout][kind];
  if (kind == KIND_ST_IN_1_4) return stereoFirst;
  // The row at 56 has a byte for each of kind 4's eight sides, so kind 5 starts at 152 + 8 = 160.
  // The usual distance of 4 would land among kind 4's own bytes.
  const bool perSide = (first & ~OUTSIDE_SCENE) == kByteOfEveryInputSide;
  return stereoFirst + (perSide ? 8 : kSecondStInDelta[layout]);
}

// Turns N input rows into the N + 1 rows of one kind. Order, handlers, constants and masks stay
// the same for each kind and only the offset changes, which is what lets CopyOnto and the moves
// use one index for two input kinds.
template <size_t N>
constexpr std::array<CopyRow, N + 1> ForKind(const InputRow (&rows)[N], int kind) {
  std::array<CopyRow, N + 1> out{};
  for (size_t i = 0; i < N; ++i) {
    const InputRow& r = rows[i];
    out[i] = {AddressForKind(r.first, r.stereoFirst, kind), r.call.fn, r.call.k, r.mask};
  }
  // The tables keep only a pointer to the first row and no length, so the walkers rely on this row
  // to stop.
  out[N] = {TABLE_END, nullptr, 0, 0};
  return out;
}

template <size_t N>
constexpr std::array<ParameterRow, N + 1> ForKind(const InputPairRow (&rows)[N], int kind) {
  std::array<ParameterRow, N + 1> out{};
  for (size_t i = 0; i < N; ++i) {
    const InputPairRow& r = rows[i];
    // The stereo address can be 0 because the pairing lists are built for kinds 0-3 only, and
    // AddressForKind does not use it for those.
    out[i] = {AddressForKind(r.first, 0, kind), r.call.fn, r.call.k, r.reset, r.release};
  }
  out[N] = {TABLE_END, nullptr, 0, nullptr, nullptr};
  return out;
}

// Output rows are written per kind; the end row is added here.
struct OutputRow {
  uint32_t offset;
  Call call;
  uint32_t mask = 0;
};
// Output offsets pass through unchanged: each output kind has its own list, so there is no second
// address to derive.
template <size_t N>
constexpr std::array<CopyRow, N + 1> Rows(const OutputRow (&rows)[N]) {
  std::array<CopyRow, N + 1> out{};
  for (size_t i = 0; i < N; ++i) out[i] = {rows[i].offset, rows[i].call.fn, rows[i].call.k, rows[i].mask};
  out[N] = {TABLE_END, nullptr, 0, 0};
  return out;
}
struct OutputPairRow {
  uint32_t offset;
  Call call;
  PairHandler reset = VirtualCmuResetPairParameter;
  PairHandler release = nullptr;
};
template <size_t N>
constexpr std::array<ParameterRow, N + 1> Rows(const OutputPairRow (&rows)[N]) {
  std::array<ParameterRow, N + 1> out{};
  for (size_t i = 0; i < N; ++i) {
    out[i] = {rows[i].offset, rows[i].call.fn, rows[i].call.k, rows[i].reset, rows[i].release};
  }
  out[N] = {TABLE_END, nullptr, 0, nullptr, nullptr};
  return out;
}

// ---- Pairing: copy, RESET BOTH, release ------------------------------------------------
constexpr Call kLink = H(VirtualCmuPairCopyLink);
constexpr Call kDynamics = H(VirtualCmuCopyDynamicsRecord);
constexpr Call kSendLevels = H(VirtualCmuPairCopySendLevels);
constexpr Call kMixSendBits = H(VirtualCmuPairCopyMixSendBits);
constexpr Call kMatrixSends = H(VirtualCmuPairCopyMatrixSends);
constexpr Call kBusMatrixSends = H(VirtualCmuPairCopyBusMatrixSends);
constexpr Call kOutputLevel = H(VirtualCmuPairCopyOutputLevel);
// The setup handlers serve two families. Pairing rows name them with addresses marked Outside, and
// the CH MOVE setup rows name them with the same addresses unmarked.
constexpr Call kSetupBit = H(VirtualCmuCopySetupBit);
constexpr Call kSetupBitLow = H(VirtualCmuCopySetupBitLow);
constexpr Call kSetupByte = H(VirtualCmuCopySetupByte);
constexpr Call kSetupNibble = H(VirtualCmuCopySetupNibble);
constexpr Call kCue = H(VirtualCmuCopyCue);
constexpr Call kConsoleBit = H(VirtualCmuCopyConsoleSetupBit);

// Rows with kNone take no part in the copy but are still reset. The send levels at 3012 are the
// only row here with a release handler. Rows marked Outside work on Engine Setup, the others on
// the current scene.
constexpr InputPairRow kPairInput[] = {
    {190, H(VirtualCmuCopyRecallChannelBit)}, {218, H(VirtualCmuCopyInputRecallGroups)}, {360, kNone},
    {444, kLink, VirtualCmuSetPairLink}, {447, kLink, VirtualCmuSetPairLink}, {432, kNone}, {435, kNone},
    {438, kNone}, {441, kNone}, {450, kNone}, {462, kBit48}, {496, Bytes(6)}, {640, Bytes(1)}, {664, Bytes(1)},
    {688, kNone, VirtualCmuResetPairDivergence}, {832, kNone}, {2834, H(VirtualCmuCopyPairField)}, {2838, kBit},
    {2841, kBit}, {2844, Bytes(6)}, {2988, H(VirtualCmuCopyFader)},
    {3012, kSendLevels, VirtualCmuResetSendLevels, VirtualCmuReleaseSendLevels},
    {4164, kNone, VirtualCmuResetPairPan}, {4188, H(VirtualCmuCopySurroundRecord), VirtualCmuResetPairSurround},
    {4284, kBit}, {4287, kBit}, {4290, Bytes(1)}, {10048, kBit}, {10051, kBit}, {10054, kBit},
    {10057, H(VirtualCmuCopyDelayOn)}, {10060, kBit}, {10063, kBit}, {10066, kBit}, {10069, kBit},
    {10072, H(VirtualCmuCopyDcaAssign)}, {10120, H(VirtualCmuCopyMuteGroupAssign)},
    {10180, H(VirtualCmuCopyAttenuator)}, {10204, Bytes(16), VirtualCmuResetPairEq},
    {10588, H(VirtualCmuCopyHpfSlope)}, {10596, Bytes(1), VirtualCmuResetPairEq},
    {10620, kDynamics, VirtualCmuResetPairGate}, {10812, kDynamics, VirtualCmuResetPairComp}, {11004, kNone},
    {Outside(82), kSetupBit, VirtualCmuResetSetupBits}, {Outside(484), kSetupByte, VirtualCmuResetSetupBytes},
    {Outside(110), kSetupBitLow, VirtualCmuResetSetupBits}, {Outside(176), kSetupBitLow, VirtualCmuResetSetupBits},
    {Outside(202), kCue, VirtualCmuResetCue},
};
// Stops the build when a row is added or dropped without the count being changed to match.
static_assert(std::size(kPairInput) == 49);
// Only the kinds of single inputs are built. Stereo inputs are pairs already, and their entries in
// VirtualCmuParameterTable are null.
constexpr auto kPairInput0 = ForKind(kPairInput, 0);
constexpr auto kPairInput1 = ForKind(kPairInput, 1);
constexpr auto kPairInput2 = ForKind(kPairInput, 2);
constexpr auto kPairInput3 = ForKind(kPairInput, 3);

// The blocks given in kPairMix are the per-kind addresses of the input rows 496 and 2844. For 496
// they are 840, 1384 and 1728 for kinds 1-3, then 1190 and 2078 for the stereo inputs. They are
// written out by hand, so a change to kLayoutDelta must be repeated there.
constexpr OutputPairRow MixSendBits(uint32_t block) { return {block, kMixSendBits, VirtualCmuResetMixSendBits}; }
// The blocks follow the input row at 3012 in the same way: 3012 + 1488 = 4500 for kind 1, and 5868
// + 3472 = 9340 for kind 5.
constexpr OutputPairRow SendLevels(uint32_t block) {
  return {block, kSendLevels, VirtualCmuResetSendLevels, VirtualCmuReleaseSendLevels};
}

// What inputs send to a MIX pair is stored with the inputs, so besides the MIX rows this list
// visits the send bits and send levels of all six input kinds.
constexpr OutputPairRow kPairMix[] = {
    {204, H(VirtualCmuCopyRecallChannelBit)}, {322, H(VirtualCmuCopyOutputRecallGroups)},
    {2217, kLink, VirtualCmuSetPairLink}, {2220, kNone}, {2211, kNone}, {2214, kNone}, {2224, Bytes(1)},
    {2272, kBit, VirtualCmuResetPairBitsOn}, {2278, kBit}, {2284, kBit, VirtualCmuResetPairBitsOn}, {182, kNone},
    {9780, kBit}, {9786, kBit}, {9792, kOutputLevel, VirtualCmuResetOutputLevel, VirtualCmuReleaseOutputLevel},
    {9840, kNone, VirtualCmuResetPairPan}, {9888, kBit}, {9894, Bytes(1), VirtualCmuResetPairSurround},
    {9944, kBit}, {2688, Bytes(1)}, {14800, kBit}, {14806, kBit}, {14812, H(VirtualCmuCopyDelayOn)},
    {14818, kBit}, {14824, kBit}, {14832, H(VirtualCmuCopyDcaAssign)}, {14856, H(VirtualCmuCopyMuteGroupAssign)},
    {14880, kMatrixSends, VirtualCmuResetMatrixSends, VirtualCmuReleaseMatrixSends}, {16032, Bytes(1)},
    {16080, Bytes(24), VirtualCmuResetPairEq}, {17232, kDynamics, VirtualCmuResetPairComp}, {17616, kNone},
    MixSendBits(496), MixSendBits(840), MixSendBits(1384), MixSendBits(1728), MixSendBits(1190),
    MixSendBits(2078), MixSendBits(2844), MixSendBits(4332), MixSendBits(6316), MixSendBits(7804),
    MixSendBits(5812), MixSendBits(9284), SendLevels(3012), SendLevels(4500), SendLevels(6484),
    SendLevels(7972), SendLevels(5868), SendLevels(9340),
    {Outside(96), kSetupBit, VirtualCmuResetSetupBits}, {Outside(588), kSetupNibble, VirtualCmuResetSetupNibbles},
    {Outside(124), kSetupBitLow, VirtualCmuResetSetupBits}, {Outside(190), kSetupBitLow, VirtualCmuResetSetupBits},
    {Outside(216), kCue, VirtualCmuResetCue},
};
static_assert(std::size(kPairMix) == 54);
constexpr auto kPairMixRows = Rows(kPairMix);

// 14880 and 17750 are the addresses at which the MIX and STEREO lists have their matrix sends, so
// pairing two MATRIX channels reaches into those blocks as well as into MATRIX's own rows.
constexpr OutputPairRow kPairMatrix[] = {
    {210, H(VirtualCmuCopyRecallChannelBit)}, {348, H(VirtualCmuCopyOutputRecallGroups)},
    {2304, kLink, VirtualCmuSetPairLink}, {2306, kNone}, {2300, kNone}, {2302, kNone}, {2308, Bytes(1)},
    {9958, kBit}, {9964, kOutputLevel, VirtualCmuResetOutputLevel, VirtualCmuReleaseOutputLevel}, {9961, kBit},
    {2740, Bytes(1)}, {17936, kBit}, {17939, H(VirtualCmuCopyDelayOn)}, {17942, kBit}, {17945, kBit},
    {17952, H(VirtualCmuCopyMuteGroupAssign)},
    {17964, kBusMatrixSends, VirtualCmuResetBusMatrixSends, VirtualCmuReleaseBusMatrixSends}, {18012, Bytes(1)},
    {18036, Bytes(24), VirtualCmuResetPairEq}, {18612, kDynamics, VirtualCmuResetPairComp}, {18804, kNone},
    {14880, kMatrixSends, VirtualCmuResetMatrixSends, VirtualCmuReleaseMatrixSends},
    {17750, kBusMatrixSends, VirtualCmuResetBusMatrixSends, VirtualCmuReleaseBusMatrixSends},
    {Outside(102), kSetupBit, VirtualCmuResetSetupBits}, {Outside(614), kSetupNibble, VirtualCmuResetSetupNibbles},
    {Outside(130), kSetupBitLow, VirtualCmuResetSetupBits}, {Outside(196), kSetupBitLow, VirtualCmuResetSetupBits},
    {Outside(222), kCue, VirtualCmuResetCue},
};
static_assert(std::size(kPairMatrix) == 28);
constexpr auto kPairMatrixRows = Rows(kPairMatrix);

// ---- LR-MONO -------------------------------------------------------------------------------
constexpr InputRow kLrMono[] = {
    {444, 1186, PairBit(0)}, {447, 1186, PairBit(4)}, {462, 1189, kBit48}, {496, 1190, Bytes(6)},
    {640, 1238, Bytes(1)}, {664, 1246, Bytes(1)}, {2834, 5809, H(VirtualCmuLrMonoRestorePanMode)}, {2838, 5810, kBit}, {2841, 5811, kBit},
    {2844, 5812, Bytes(6)}, {2988, 5860, H(VirtualCmuCopyFader)}, {3012, 5868, H(VirtualCmuLrMonoRestoreSendPans)},
    {4164, 6252, H(VirtualCmuLrMonoRestorePan)}, {4188, 6260, H(VirtualCmuCopySurroundRecord)}, {4287, 6293, kBit}, {4290, 6294, Bytes(1)}, {10048, 12064, kBit}, {10051, 12065, kBit},
    {10054, 12066, kBit}, {10057, 12067, H(VirtualCmuCopyDelayOn)}, {10060, 12068, kBit}, {10063, 12069, kBit},
    {10066, 12070, kBit}, {10069, 12071, kBit}, {10072, 12072, H(VirtualCmuCopyDcaAssign)},
    {10120, 12088, H(VirtualCmuCopyMuteGroupAssign)}, {10180, 12108, H(VirtualCmuCopyAttenuator)},
    {10204, 12116, Bytes(16)}, {10588, 12244, H(VirtualCmuCopyHpfSlope)}, {10596, 12248, Bytes(1)},
    {10620, 12256, kDynamics}, {10812, 12320, kDynamics},
};
static_assert(std::size(kLrMono) == 32);
// The LR-MONO functions pick these four rows by position, so a row inserted ahead of one of them
// would shift the index onto another parameter. Checking kind 0 covers all input kinds, since
// ForKind keeps the order.
static_assert(kLrMono[LR_MONO_ROW_PAN_MODE].first == 2834 && kLrMono[LR_MONO_ROW_ON].first == 2838 &&
              kLrMono[LR_MONO_ROW_SEND_LEVELS].first == 3012 && kLrMono[LR_MONO_ROW_PAN].first == 4164);

// ---- CH MOVE -------------------------------------------------------------------------------
constexpr InputRow kMoveInput[] = {
    {190, 202, H(VirtualCmuCopyRecallChannelBit)}, {218, 314, H(VirtualCmuCopyInputRecallGroups)}, {360, 372, kBit},
    {56, 152, Bytes(1)}, {168, 180, H(VirtualCmuCopyPairField)}, {432, 1184, PairBit(0)}, {435, 1184, PairBit(4)},
    {438, 1185, PairBit(0)}, {441, 1185, PairBit(4)}, {444, 1186, PairBit(0)}, {447, 1186, PairBit(4)},
    {450, 1187, PairBit(0)}, {462, 1189, kBit48}, {496, 1190, Bytes(6)}, {640, 1238, Bytes(1)},
    {664, 1246, Bytes(1)}, {688, 1254, H(VirtualCmuCopyDivergence)}, {690, 1256, H(VirtualCmuCopyDirectOutLevel)},
    {832, 1304, kBit}, {2834, 5809, H(VirtualCmuCopyPairField)}, {2838, 5810, kBit}, {2841, 5811, kBit},
    {2844, 5812, Bytes(6)}, {2988, 5860, H(VirtualCmuCopyFader)}, {3012, 5868, H(VirtualCmuMoveSendLevels)},
    {4164, 6252, H(VirtualCmuMovePan)}, {4188, 6260, H(VirtualCmuMoveSurroundRecord)}, {4284, 6292, kBit}, {4287, 6293, kBit}, {4290, 6294, Bytes(1)},
    {4314, 5808, H(VirtualCmuCopyLrMonoField)}, {10048, 12064, kBit}, {10051, 12065, kBit}, {10054, 12066, kBit},
    {10057, 12067, H(VirtualCmuCopyDelayOn)}, {10060, 12068, kBit}, {10063, 12069, kBit}, {10066, 12070, kBit},
    {10069, 12071, kBit}, {10072, 12072, H(VirtualCmuCopyDcaAssign)}, {10120, 12088, H(VirtualCmuCopyMuteGroupAssign)},
    {10180, 12108, Bytes(1)}, {10204, 12116, Bytes(16)}, {10588, 12244, H(VirtualCmuCopyHpfSlope)},
    {10596, 12248, Bytes(1)}, {10620, 12256, H(VirtualCmuCopyGateRecord)}, {10812, 12320, H(VirtualCmuCopyCompRecord)},
    {11004, 12384, H(VirtualCmuCopyDelayTime)},
};
// kMoveInput takes 4188 as a single row, while kCopyInput splits the same record over three rows
// so that its parts can be selected separately.
static_assert(std::size(kMoveInput) == 48);

// The MIX send columns are not in this list; VirtualCmuChannelMove rotates them with separate
// calls once the rows are done. The value at 9792 moves whole here, although CH COPY treats it as
// two parameters.
constexpr OutputRow kMoveMix[] = {
    {204, H(VirtualCmuCopyRecallChannelBit)}, {322, H(VirtualCmuCopyOutputRecallGroups)}, {2211, PairBit(0)},
    {2214, PairBit(4)}, {2217, PairBit(4)}, {2220, PairBit(0)}, {2208, H(VirtualCmuCopyMixBusMode)}, {2224, Bytes(1)}, {2272, kBit},
    {2278, kBit}, {2284, kBit}, {182, PairBit(0)}, {2688, Bytes(1)}, {9780, kBit}, {9786, kBit},
    {9792, H(VirtualCmuCopyFader)}, {9840, Bytes(1)}, {9888, kBit}, {9894, Bytes(1)}, {9944, kBit}, {14800, kBit},
    {14806, kBit}, {14812, H(VirtualCmuCopyDelayOn)}, {14818, kBit}, {14824, kBit}, {14832, H(VirtualCmuCopyDcaAssign)},
    {14856, H(VirtualCmuCopyMuteGroupAssign)}, {14880, H(VirtualCmuMoveMatrixSends)}, {16032, Bytes(1)}, {16080, Bytes(24)},
    {17232, H(VirtualCmuCopyCompRecord)}, {17616, H(VirtualCmuCopyDelayTime)},
};
static_assert(std::size(kMoveMix) == 32);

// 17964 has no handler in this list because kMovePairMatrix moves it, together with 17988.
constexpr OutputRow kMoveMatrix[] = {
    {210, H(VirtualCmuCopyRecallChannelBit)}, {348, H(VirtualCmuCopyOutputRecallGroups)}, {2300, PairBit(0)},
    {2302, PairBit(4)}, {2304, PairBit(4)}, {2306, PairBit(0)}, {2308, Bytes(1)}, {2740, Bytes(1)}, {9958, kBit},
    {9961, kBit}, {9964, H(VirtualCmuCopyFader)}, {17936, kBit}, {17939, H(VirtualCmuCopyDelayOn)}, {17942, kBit},
    {17945, kBit}, {17952, H(VirtualCmuCopyMuteGroupAssign)}, {17964, kNone}, {18012, Bytes(1)},
    {18036, Bytes(24)}, {18612, H(VirtualCmuCopyCompRecord)}, {18804, H(VirtualCmuCopyDelayTime)},
};
static_assert(std::size(kMoveMatrix) == 21);

// Two parameters share byte 2292, each with one bit per STEREO bus: one starts at bit 0 and the
// other at bit 2, so the byte takes two rows. Byte 2293 is divided the same way.
constexpr OutputRow kMoveStereo[] = {
    {189, H(VirtualCmuCopyRecallChannelBit)}, {346, H(VirtualCmuCopyOutputRecallGroups)}, {2292, PairBit(0)},
    {2292, PairBit(2)}, {2293, PairBit(0)}, {2293, PairBit(2)}, {2294, Bytes(1)}, {2298, kBit}, {2299, kBit},
    {2736, Bytes(1)}, {9950, kBit}, {9951, kBit}, {9952, H(VirtualCmuCopyFader)}, {17744, kBit}, {17745, kBit},
    {17746, H(VirtualCmuCopyDelayOn)}, {17747, kBit}, {17748, kBit}, {17749, H(VirtualCmuCopyMuteGroupAssign)},
    {17750, H(VirtualCmuMoveMatrixSends)}, {17846, Bytes(1)}, {17848, Bytes(24)}, {17896, H(VirtualCmuCopyCompRecord)},
    {17912, H(VirtualCmuCopyDelayTime)},
};
static_assert(std::size(kMoveStereo) == 24);

// The stereo addresses are 0 because this list is built for kinds 0-3 only. The last row, 2832, is
// the address that VirtualCmuParameterTable gives for kind 0's pair bits, so the pair flag moves
// after the other rows.
constexpr InputRow kMovePairCh[] = {
    {453, 0, PairBit(4)}, {10168, 0, H(VirtualCmuMovePairByte)}, {2832, 0, H(VirtualCmuMovePairFlag)}};
// The pair-byte row of stereo inputs 5-8 lies 2368 bytes on, like the rest of their NR rows.
constexpr InputRow kMovePairStIn[] = {{453, 1187, PairBit(4)}, {10168, 12104, H(VirtualCmuMovePairByte)}};
// 9776 is likewise the first pair-bit byte of MIX in VirtualCmuParameterTable, and 9956 in the
// next list that of MATRIX. The addresses must stay equal in both places.
constexpr OutputRow kMovePairMix[] = {{9776, H(VirtualCmuMovePairFlag)}};
constexpr OutputRow kMovePairMatrix[] = {{17964, Bytes(1)}, {17988, Bytes(1)}, {9956, H(VirtualCmuMovePairFlag)}};
// ---- CH MOVE setup rows ------------------------------------------------------------------
// Engine Setup rows; OUTSIDE_SCENE marks the Console Setup A rows here.
constexpr InputRow kSetupInput[] = {
    {82, 94, kSetupBit}, {110, 122, kSetupBitLow}, {176, 188, kSetupBitLow}, {202, 214, kCue}, {484, 580, kSetupByte},
};
// The five unmarked addresses are those that kPairMix writes with Outside. In this table a plain
// address already means Engine Setup, so putting the mark on them would send them to Console
// Setup.
constexpr OutputRow kSetupMix[] = {
    {96, kSetupBit}, {124, kSetupBitLow}, {190, kSetupBitLow}, {216, kCue}, {588, kSetupNibble},
    {Outside(156), kConsoleBit}, {Outside(166), kConsoleBit}, {Outside(200), kConsoleBit}, {Outside(228), kConsoleBit},
};
constexpr OutputRow kSetupMatrix[] = {
    {102, kSetupBit}, {130, kSetupBitLow}, {196, kSetupBitLow}, {222, kCue}, {614, kSetupNibble},
    {Outside(162), kConsoleBit}, {Outside(172), kConsoleBit}, {Outside(206), kConsoleBit}, {Outside(234), kConsoleBit},
};
// STEREO has no marked rows, so all its setup values move within Engine Setup.
constexpr OutputRow kSetupStereo[] = {
    {81, kSetupBit}, {133, kSetupBitLow}, {199, kSetupBitLow}, {225, kCue}, {612, kSetupNibble}};

// ---- CH COPY -------------------------------------------------------------------------------
constexpr InputRow kCopyInput[] = {
    {190, 202, H(VirtualCmuCopyRecallChannelBit), 0x1}, {218, 314, H(VirtualCmuCopyInputRecallGroups), 0x1},
    {360, 372, kBit, 0x3}, {56, 152, Bytes(1), 0x1}, {168, 180, H(VirtualCmuCopyPairField), 0x1},
    {432, 1184, PairBit(0), 0x1}, {435, 1184, PairBit(4), 0x1}, {438, 1185, PairBit(0), 0x1},
    {441, 1185, PairBit(4), 0x1}, {444, 1186, PairBit(0), 0x9}, {447, 1186, PairBit(4), 0x11},
    {450, 1187, PairBit(0), 0x21}, {462, 1189, kBit48, 0x401}, {496, 1190, H(VirtualCmuCopySendPrePost), 0x401},
    {640, 1238, Bytes(1), 0x1}, {664, 1246, Bytes(1), 0x201}, {688, 1254, H(VirtualCmuCopyDivergence), 0x401},
    {690, 1256, H(VirtualCmuCopyDirectOutLevel), 0x1}, {832, 1304, kBit, 0x401},
    {2834, 5809, H(VirtualCmuCopyPairField), 0x1}, {2838, 5810, kBit, 0x81}, {2841, 5811, kBit, 0x1},
    {2844, 5812, H(VirtualCmuCopySendOn), 0x401}, {2988, 5860, H(VirtualCmuCopyFader), 0x41}, {3012, 5868, H(VirtualCmuCopySendLevels), 0x401},
    {4164, 6252, H(VirtualCmuCopyPan), 0x101}, {4188, 6260, H(VirtualCmuCopySurroundPan), 0x401},
    {4191, 6263, H(VirtualCmuCopySurroundFlags), 0x1}, {4190, 6262, H(VirtualCmuCopySurroundTail), 0x2001},
    {4284, 6292, kBit, 0x1}, {4287, 6293, H(VirtualCmuCopyVariPanLink), 0x501},
    {4290, 6294, Bytes(1), 0x1}, {4314, 5808, H(VirtualCmuCopyLrMonoField), 0x1}, {10048, 12064, kBit, 0x1},
    {10051, 12065, kBit, 0x201}, {10054, 12066, kBit, 0x1}, {10057, 12067, H(VirtualCmuCopyDelayOn), 0x21},
    {10060, 12068, kBit, 0x5}, {10063, 12069, kBit, 0x5}, {10066, 12070, kBit, 0x9}, {10069, 12071, kBit, 0x11},
    {10072, 12072, H(VirtualCmuCopyDcaAssign), 0x801}, {10120, 12088, H(VirtualCmuCopyMuteGroupAssign), 0x1001},
    {10180, 12108, Bytes(1), 0x3}, {10204, 12116, Bytes(16), 0x5}, {10588, 12244, H(VirtualCmuCopyHpfSlope), 0x5},
    {10596, 12248, Bytes(1), 0x5}, {10620, 12256, H(VirtualCmuCopyGateRecord), 0x9},
    {10812, 12320, H(VirtualCmuCopyCompRecord), 0x11}, {11004, 12384, H(VirtualCmuCopyDelayTime), 0x21},
};
// A row in kCopyInput runs when its mask shares any bit with the request, so 0x501 at 4287 answers
// 0x0001, 0x0100 and 0x0400. Bits 0x4000 and 0x8000 appear in no row, since CopyOnto handles names
// and MIX send columns itself.
static_assert(std::size(kCopyInput) == 50);

// 9792 is listed twice so that the fader (0x41) and the balance (0x101) can be copied separately.
// A whole-channel request, 0x1, matches both rows and runs both handlers.
constexpr OutputRow kCopyMix[] = {
    {204, H(VirtualCmuCopyRecallChannelBit), 0x1}, {322, H(VirtualCmuCopyOutputRecallGroups), 0x1},
    {2211, PairBit(0), 0x1}, {2214, PairBit(4), 0x1}, {2217, PairBit(4), 0x11}, {2220, PairBit(0), 0x21},
    {2208, H(VirtualCmuCopyMixBusMode), 0x1}, {2224, Bytes(1), 0x201}, {2272, kBit, 0x1}, {2278, kBit, 0x401}, {2284, kBit, 0x401},
    {182, PairBit(0), 0x1}, {2688, Bytes(1), 0x1}, {9780, kBit, 0x81}, {9786, kBit, 0x1},
    {9792, H(VirtualCmuCopyOutputFader), 0x41}, {9792, H(VirtualCmuCopyOutputBalance), 0x101},
    {9840, Bytes(1), 0x1}, {9888, kBit, 0x2001}, {9894, Bytes(1), 0x2001}, {9944, kBit, 0x1},
    {14800, kBit, 0x201}, {14806, kBit, 0x401}, {14812, H(VirtualCmuCopyDelayOn), 0x21}, {14818, kBit, 0x5},
    {14824, kBit, 0x11}, {14832, H(VirtualCmuCopyDcaAssign), 0x801}, {14856, H(VirtualCmuCopyMuteGroupAssign), 0x1001},
    {14880, H(VirtualCmuCopyMatrixSends), 0x401}, {16032, Bytes(1), 0x1}, {16080, Bytes(24), 0x5},
    {17232, H(VirtualCmuCopyCompRecord), 0x11}, {17616, H(VirtualCmuCopyDelayTime), 0x21},
};
static_assert(std::size(kCopyMix) == 33);

// 17964 has neither a handler nor a mask bit, so CH COPY leaves it as it is at the destination.
constexpr OutputRow kCopyMatrix[] = {
    {210, H(VirtualCmuCopyRecallChannelBit), 0x1}, {348, H(VirtualCmuCopyOutputRecallGroups), 0x1},
    {2300, PairBit(0), 0x1}, {2302, PairBit(4), 0x1}, {2304, PairBit(4), 0x11}, {2306, PairBit(0), 0x21},
    {2308, Bytes(1), 0x201}, {2740, Bytes(1), 0x1}, {9958, kBit, 0x81}, {9961, kBit, 0x1},
    {9964, H(VirtualCmuCopyOutputFader), 0x41}, {9964, H(VirtualCmuCopyOutputBalance), 0x101},
    {17936, kBit, 0x201}, {17939, H(VirtualCmuCopyDelayOn), 0x21}, {17942, kBit, 0x5}, {17945, kBit, 0x11},
    {17952, H(VirtualCmuCopyMuteGroupAssign), 0x1001}, {17964, kNone, 0x0}, {18012, Bytes(1), 0x1},
    {18036, Bytes(24), 0x5}, {18612, H(VirtualCmuCopyCompRecord), 0x11}, {18804, H(VirtualCmuCopyDelayTime), 0x21},
};
static_assert(std::size(kCopyMatrix) == 22);

// The two halves of byte 2293 answer different requests, 0x11 and 0x21, and the bases 0 and 2 tell
// the copy which half is meant.
constexpr OutputRow kCopyStereo[] = {
    {189, H(VirtualCmuCopyRecallChannelBit), 0x1}, {346, H(VirtualCmuCopyOutputRecallGroups), 0x1},
    {2292, PairBit(0), 0x1}, {2292, PairBit(2), 0x1}, {2293, PairBit(0), 0x11}, {2293, PairBit(2), 0x21},
    {2294, Bytes(1), 0x201}, {2298, kBit, 0x401}, {2299, kBit, 0x401}, {2736, Bytes(1), 0x1},
    {9950, kBit, 0x81}, {9951, kBit, 0x1}, {9952, H(VirtualCmuCopyOutputFader), 0x41},
    {9952, H(VirtualCmuCopyOutputBalance), 0x101}, {17744, kBit, 0x201}, {17745, kBit, 0x401},
    {17746, H(VirtualCmuCopyDelayOn), 0x21}, {17747, kBit, 0x5}, {17748, kBit, 0x11},
    {17749, H(VirtualCmuCopyMuteGroupAssign), 0x1001}, {17750, H(VirtualCmuCopyMatrixSends), 0x401}, {17846, Bytes(1), 0x1},
    {17848, Bytes(24), 0x5}, {17896, H(VirtualCmuCopyCompRecord), 0x11}, {17912, H(VirtualCmuCopyDelayTime), 0x21},
};
static_assert(std::size(kCopyStereo) == 25);

// ---- Per-kind instances ------------------------------------------------------------------
#define VX4E_INPUT_KINDS(name, rows)                                                      \
  constexpr auto name##0 = ForKind(rows, 0);                                              \
  constexpr auto name##1 = ForKind(rows, 1);                                              \
  constexpr auto name##2 = ForKind(rows, 2);                                              \
  constexpr auto name##3 = ForKind(rows, 3);                                              \
  constexpr auto name##4 = ForKind(rows, 4);                                              \
  constexpr auto name##5 = ForKind(rows, 5);
// Each use defines six arrays, one for each of kinds 0-5. They stand at namespace scope because
// the tables below keep pointers into them for the whole run of the program.
VX4E_INPUT_KINDS(kLrMonoRows, kLrMono)
VX4E_INPUT_KINDS(kMoveInputRows, kMoveInput)
VX4E_INPUT_KINDS(kSetupInputRows, kSetupInput)
VX4E_INPUT_KINDS(kCopyInputRows, kCopyInput)
#undef VX4E_INPUT_KINDS
constexpr auto kMovePairCh0 = ForKind(kMovePairCh, 0);
constexpr auto kMovePairCh1 = ForKind(kMovePairCh, 1);
constexpr auto kMovePairCh2 = ForKind(kMovePairCh, 2);
constexpr auto kMovePairCh3 = ForKind(kMovePairCh, 3);
// Stereo inputs take a shorter list of two rows without a pair flag, since they have no pair bits
// to move.
constexpr auto kMovePairStIn4 = ForKind(kMovePairStIn, 4);
constexpr auto kMovePairStIn5 = ForKind(kMovePairStIn, 5);
constexpr auto kMoveMixRows = Rows(kMoveMix);
constexpr auto kMoveMatrixRows = Rows(kMoveMatrix);
constexpr auto kMoveStereoRows = Rows(kMoveStereo);
constexpr auto kMovePairMixRows = Rows(kMovePairMix);
constexpr auto kMovePairMatrixRows = Rows(kMovePairMatrix);
constexpr auto kSetupMixRows = Rows(kSetupMix);
constexpr auto kSetupMatrixRows = Rows(kSetupMatrix);
constexpr auto kSetupStereoRows = Rows(kSetupStereo);
constexpr auto kCopyMixRows = Rows(kCopyMix);
constexpr auto kCopyMatrixRows = Rows(kCopyMatrix);
constexpr auto kCopyStereoRows = Rows(kCopyStereo);

}  // namespace

// The position of an entry is its channel kind. The second value is the scene byte where the
// kind's pair bits begin: 2832 for kind 0, then 1488, 3472 and 4960 further on, the kQk distances.
// Kinds 4, 5 and 8 have neither rows nor pair bits.
const std::array<ParameterTableEntry, CHANNEL_KINDS> VirtualCmuParameterTable = {{
    {kPairInput0.data(), 2832}, {kPairInput1.data(), 4320}, {kPairInput2.data(), 6304}, {kPairInput3.data(), 7792},
    {nullptr, PAIR_BITS_NONE}, {nullptr, PAIR_BITS_NONE}, {kPairMixRows.data(), 9776}, {kPairMatrixRows.data(), 9956},
    {nullptr, PAIR_BITS_NONE},
}};

// Three rows of these lists restore instead of copying: pan mode at 2834, send pans at 3012 and
// pan at 4164. Outputs have no LR-MONO type, so their entries are null and LrMonoRows returns null
// for them too.
const CopyTable VirtualCmuLrMonoTable = {kLrMonoRows0.data(), kLrMonoRows1.data(), kLrMonoRows2.data(),
                                         kLrMonoRows3.data(), kLrMonoRows4.data(), kLrMonoRows5.data(),
                                         nullptr, nullptr, nullptr};

// The six input lists have the same 48 rows in the same order, so a move may run through several
// input kinds. Each output kind has its own list, and a move stays inside it.
const CopyTable VirtualCmuMoveTable = {kMoveInputRows0.data(), kMoveInputRows1.data(), kMoveInputRows2.data(),
                                       kMoveInputRows3.data(), kMoveInputRows4.data(), kMoveInputRows5.data(),
                                       kMoveMixRows.data(),    kMoveMatrixRows.data(), kMoveStereoRows.data()};

// The null for STEREO is allowed because VirtualCmuMoveRows tests the list before it reads a row.
const CopyTable VirtualCmuMovePairTable = {
    kMovePairCh0.data(), kMovePairCh1.data(), kMovePairCh2.data(), kMovePairCh3.data(),
    kMovePairStIn4.data(),     kMovePairStIn5.data(),     kMovePairMixRows.data(),   kMovePairMatrixRows.data(),
    nullptr};

// VirtualCmuMoveSetupRows reads its list without testing for null, so each of the nine kinds needs
// one here.
const CopyTable VirtualCmuMoveSetupTable = {kSetupInputRows0.data(), kSetupInputRows1.data(), kSetupInputRows2.data(),
                                            kSetupInputRows3.data(), kSetupInputRows4.data(), kSetupInputRows5.data(),
                                            kSetupMixRows.data(),    kSetupMatrixRows.data(), kSetupStereoRows.data()};

// CopyOnto does not test for null either, so no entry may be empty. Any input kind can be copied
// onto any other, because all six have the same 50 rows; the output lists have 33, 22 and 25 rows
// and must not be matched with one another.
const CopyTable VirtualCmuCopyTable = {kCopyInputRows0.data(), kCopyInputRows1.data(), kCopyInputRows2.data(),
                                       kCopyInputRows3.data(), kCopyInputRows4.data(), kCopyInputRows5.data(),
                                       kCopyMixRows.data(),    kCopyMatrixRows.data(), kCopyStereoRows.data()};
