/*
 * Keeps the fader-tracking data of the simulated console in step with what the PC writes, with
 * fader moves and with recalled faders. Messages enter through VirtualCmuReceiveTracking, which
 * picks a handler by address; a newly enabled channel takes its present fader as reference and
 * starts from offset 0. Later fader moves store their distance from that reference as the offset,
 * and the Apply functions shift recalled faders by it. ChannelOf ties a channel number to its
 * enable bit, fader address and pair kind. The enable, offset-write and fader-move paths check the
 * offset lock bit first and leave offsets alone while it is set.
 */
#include "sim/rules/tracking.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_maps.h"
#include "sim/answers.h"
#include "sim/area_entries.h"
#include "sim/pair_state.h"
#include "sim/scene_range_table.h"

namespace {

constexpr int kNoBase = -1;
// ChannelOf reports KIND_DCA instead, so the kind of a fader row has to be converted before it
// indexes TrackingKindBase.
constexpr int kKindDcaTracking = 11;   // DCA rows of the tracking table
constexpr int kTrackingKinds = 12;
// The first tracking channel of each channel kind.
constexpr int TrackingKindBase[kTrackingKinds] = {0, 24, 48, 72, 96, 104, 112, 162, 160, kNoBase, kNoBase, 186};

// This and the next constant are byte positions in the Tracking image; bit 0 of the byte is the
// flag that is tested.
constexpr uint16_t kTrackingOn = 0;
constexpr uint16_t kOffsetLock = 2;
constexpr uint16_t kStereoInputBits = 44;
constexpr int kStereoHalvesPerKind = 8;
constexpr uint16_t kStereoBusFaderB = 9954;
constexpr int kDcaMaskLow = 106, kDcaMaskHigh = 107;
constexpr uint8_t kFaderMask = 127;

using TrackingHandler = void (*)(VirtualCmu&, uint8_t*, SimImage, uint16_t first, int kind);
struct TrackingRange {
  uint16_t first;
  uint16_t length;
  TrackingHandler handler;
  int kind;
};

void OnEnableBits(VirtualCmu& cmu, uint8_t* message, SimImage tracking, uint16_t first, int kind);
void OnOffsetBytes(VirtualCmu& cmu, uint8_t* message, SimImage tracking, uint16_t first, int kind);

// Rows do not overlap, so the first match is the only one. Addresses between them, such as 45 or
// 58 to 63, have no handler. The ST IN enable row at 44 carries kind 4 for all sixteen channels,
// and OnEnableBitWrite splits off the second half.
constexpr TrackingRange VirtualCmuTrackingRangeTable[] = {
    {32, 3, OnEnableBits, 0},   {35, 3, OnEnableBits, 1},   {38, 3, OnEnableBits, 2},
    {41, 3, OnEnableBits, 3},   {44, 1, OnEnableBits, 4},   {46, 6, OnEnableBits, 6},
    {52, 1, OnEnableBits, 8},   {53, 3, OnEnableBits, 7},   {56, 2, OnEnableBits, 11},
    {64, 24, OnOffsetBytes, 0}, {88, 24, OnOffsetBytes, 1}, {112, 24, OnOffsetBytes, 2},
    {136, 24, OnOffsetBytes, 3}, {160, 8, OnOffsetBytes, 4}, {168, 8, OnOffsetBytes, 5},
    {176, 48, OnOffsetBytes, 6}, {224, 2, OnOffsetBytes, 8}, {226, 24, OnOffsetBytes, 7},
    {250, 12, OnOffsetBytes, 11},
};

// Where each tracking channel's enable bit and fader live.
struct TrackingChannel {
  uint16_t enableByte;
  uint8_t enableBit;
  uint16_t fader;   // scene address
  int kind;         // channel kind of the pair tests
  int index;        // index within the kind
};

// Does no range check: a negative number would fall into the first branch and anything above 197
// into the DCA one, so callers keep n within 0 to 197. Channel 30, for example, gives byte 35, bit
// 6, fader 4482, kind 1, index 6.
TrackingChannel ChannelOf(int n) {
  constexpr uint16_t kChFaders[4] = {2988, 4476, 6460, 7948};
  if (n < 96) {
    return {static_cast<uint16_t>(32 + n / 8), static_cast<uint8_t>(n % 8),
            static_cast<uint16_t>(kChFaders[n / 24] + n % 24), n / 24, n % 24};
  }
  if (n < 112) {
    const int half = n - 96;
    const int kind = half < 8 ? KIND_ST_IN_1_4 : KIND_ST_IN_5_8;
    // Two neighbouring ST IN channels share one enable bit. Channel 105 has half 9, so it gets bit
    // 4, fader 9333 and index 1 of the second kind.
    return {kStereoInputBits, static_cast<uint8_t>(half / 2),
            static_cast<uint16_t>((half < 8 ? 5860 : 9332) + half % 8), kind, half % 8};
  }
  if (n < 160) {
    const int m = n - 112;
    return {static_cast<uint16_t>(46 + m / 8), static_cast<uint8_t>(m % 8), static_cast<uint16_t>(9792 + m), KIND_MIX, m};
  }
  if (n < 162) return {52, static_cast<uint8_t>(n - 160), static_cast<uint16_t>(9952 + 2 * (n - 160)), KIND_STEREO, n - 160};
  if (n < 186) {
    const int x = n - 162;
    return {static_cast<uint16_t>(53 + x / 8), static_cast<uint8_t>(x % 8), static_cast<uint16_t>(9964 + x), KIND_MATRIX, x};
  }
  const int d = n - 186;
  return {static_cast<uint16_t>(56 + d / 8), static_cast<uint8_t>(d % 8), static_cast<uint16_t>(SC_DCA_FADER + d), KIND_DCA, d};
}

bool OffsetLock(SimImage tracking) { return tracking[kOffsetLock] & 1; }
bool Enabled(SimImage tracking, int n) {
  const TrackingChannel c = ChannelOf(n);
  return (tracking[c.enableByte] >> c.enableBit) & 1;
}
bool IsBus(int kind) { return kind == KIND_MIX || kind == KIND_MATRIX; }
// Inputs and buses pair up; STEREO A and B and the DCAs track alone.
bool PairedTracking(int n) {
  if (n < 0 || n >= TRACKING_CHANNELS) return false;
  const int kind = ChannelOf(n).kind;
  return IsInputKind(kind) || IsBus(kind);
}

// Linked pairs follow one another: inputs when paired and stereo, buses when paired.
bool PairLinked(const TrackingChannel& c, SimImage live) {
  if (IsInputKind(c.kind)) return VirtualCmuIsLinkedInputPair(c.kind, c.index, live);
  return IsBus(c.kind) && VirtualCmuIsPaired(c.kind, c.index, live);
}

// The fader position a reference takes: a paired bus keeps its level in the odd member.
uint8_t CurrentFader(int n, SimImage live) {
  const TrackingChannel c = ChannelOf(n);
  if (IsBus(c.kind) && VirtualCmuIsPaired(c.kind, c.index, live)) {
    // MIX and MATRIX start at the even channels 112 and 162, so setting the lowest bit always
    // lands on the odd member of the same pair. Paired channel 112 reads the fader at 9793.
    return live[ChannelOf(n | 1).fader] & kFaderMask;
  }
  return live[c.fader] & kFaderMask;
}

// Builds the answer from the image itself, so the bytes must already hold their new values when it
// is called. Callers that have written the image pass apply as false, and the message is only
// forwarded.
void AnswerTrackingBytes(VirtualCmu& cmu, SimImage tracking, uint16_t address, size_t length, bool apply) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, length, AREA_TRACKING | LINK_OP_DATA, cmu.gbMsgDestination, 0, address);
  std::memcpy(LinkData(m), tracking.data() + address, length);
  if (apply) {
    VirtualCmuSendToPc(cmu, m, tracking);
  } else {
    VirtualCmuForward(cmu, m);
  }
}

void WriteTrackingByte(VirtualCmu& cmu, SimImage tracking, uint16_t address, uint8_t value) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_TRACKING | LINK_OP_DATA, cmu.gbMsgDestination, 0, address);
  LinkData(m)[0] = value;
  VirtualCmuSendToPc(cmu, m, tracking);
}

void EnablePair(VirtualCmu& cmu, SimImage tracking, int n, SimImage live) {
  const int even = n & ~1;
  const int odd = even + 1;
  const bool lock = OffsetLock(tracking);
  if (!lock) tracking[TRACKING_OFFSETS + even] = tracking[TRACKING_OFFSETS + odd] = 0;
  const int partner = n ^ 1;
  const uint8_t own = CurrentFader(n, live);
  tracking[TRACKING_REFERENCES + n] = own;
  // Linked channels must share one reference, otherwise the same move would give them different
  // offsets. An ST IN pair that is not linked still arrives here, because it has one enable bit,
  // and then each side takes its own fader.
  tracking[TRACKING_REFERENCES + partner] = PairLinked(ChannelOf(n), live) ? own : CurrentFader(partner, live);
  if (!lock) AnswerTrackingBytes(cmu, tracking, static_cast<uint16_t>(TRACKING_OFFSETS + even), 2, false);
  AnswerTrackingBytes(cmu, tracking, static_cast<uint16_t>(TRACKING_REFERENCES + even), 2, false);
}

void EnableSingle(VirtualCmu& cmu, SimImage tracking, int n, SimImage live) {
  if (!OffsetLock(tracking)) WriteTrackingByte(cmu, tracking, static_cast<uint16_t>(TRACKING_OFFSETS + n), 0);
  WriteTrackingByte(cmu, tracking, static_cast<uint16_t>(TRACKING_REFERENCES + n), CurrentFader(n, live));
}

void OnEnableBitWrite(VirtualCmu& cmu, uint8_t* message, SimImage tracking, uint16_t first, int kind) {
  const int codes = LinkDataLength(message);
  if (codes == 2) {
    VirtualCmuSendToPc(cmu, message, tracking);
    return;
  }
  if (codes != 1) return;
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  // The code's offset counts bytes from the message address. With the MATRIX row at 53, offset 1
  // and bit 2 give index 10, which is tracking channel 172.
  int index = code.bit + 8 * (code.offset + LinkAddress(message) - first);
  if (kind == KIND_ST_IN_1_4) {
    // One bit stands for two channels here. Bit 5 becomes index 10, then index 2 of the second ST
    // IN kind, so channels 106 and 107 are enabled together.
    index *= 2;
    if (index >= kStereoHalvesPerKind) {
      kind = KIND_ST_IN_5_8;
      index -= kStereoHalvesPerKind;
    }
  }
  const SimImage live = VirtualCmuLiveScene(cmu);
  bool pair = IsStInKind(kind);
  // STEREO and DCA are excluded before the pair test because they track alone. For a paired
  // channel the message is extended before it is sent, so both enable bits change in one write.
  if (!pair && kind != KIND_STEREO && kind != kKindDcaTracking && VirtualCmuIsPaired(kind, index, live)) {
    VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
    pair = true;
  }
  VirtualCmuSendToPc(cmu, message, tracking);
  // Switching a channel off leaves its offset and reference as they are; kinds without a base have
  // no tracking channel to update.
  if (code.value == 0 || TrackingKindBase[kind] == kNoBase) return;
  const int n = TrackingKindBase[kind] + index;
  if (n >= TRACKING_CHANNELS) return;
  if (pair) {
    EnablePair(cmu, tracking, n, live);
  } else {
    EnableSingle(cmu, tracking, n, live);
  }
}

// The tracking channels an enable bit stands for (none for the spare bits).
int ChannelsOfEnableBit(uint16_t address, int bit, int* channels) {
  if (address >= 32 && address < 44) return channels[0] = (address - 32) * 8 + bit, 1;
  if (address == kStereoInputBits) {
    channels[0] = 96 + 2 * bit;
    channels[1] = channels[0] + 1;
    return 2;
  }
  if (address >= 46 && address < 52) return channels[0] = 112 + (address - 46) * 8 + bit, 1;
  if (address == 52) return bit < 2 ? (channels[0] = 160 + bit, 1) : 0;
  if (address >= 53 && address < 56) return channels[0] = 162 + (address - 53) * 8 + bit, 1;
  if (address >= 56 && address < 58) {
    const int d = (address - 56) * 8 + bit;
    // Byte 57 has only bits 0 to 3 in use: bit 3 gives DCA 11, channel 197, while bit 4 would give
    // 12 and is ignored.
    return d < DCA_GROUPS ? (channels[0] = 186 + d, 1) : 0;
  }
  return 0;
}

// Handles whole enable bytes, which may run across several kinds, so each byte is resolved by its
// own address. Every set bit takes a fresh reference, even if the channel was already on; clear
// bits change no offset or reference.
void OnEnableDataWrite(VirtualCmu& cmu, uint8_t* message, SimImage tracking) {
  VirtualCmuSendToPc(cmu, message, tracking);
  const SimImage live = VirtualCmuLiveScene(cmu);
  const bool lock = OffsetLock(tracking);
  int lowest = TRACKING_CHANNELS, highest = -1;
  const int length = LinkDataLength(message);
  for (int i = 0; i < length; ++i) {
    const uint16_t address = static_cast<uint16_t>(LinkAddress(message) + i);
    for (int bit = 0; bit < 8; ++bit) {
      if (!((LinkData(message)[i] >> bit) & 1)) continue;
      int channels[2];
      const int count = ChannelsOfEnableBit(address, bit, channels);
      for (int k = 0; k < count; ++k) {
        const int n = channels[k];
        if (!lock) tracking[TRACKING_OFFSETS + n] = 0;
        tracking[TRACKING_REFERENCES + n] = CurrentFader(n, live);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
      }
    }
  }
  if (highest < 0) return;
  // One run covers all touched channels, and those in between are sent with their current image
  // values. Channels 3 and 9 give a span of 7, so offset bytes 67 to 73 go out.
  const size_t span = static_cast<size_t>(highest - lowest + 1);
  if (!lock) AnswerTrackingBytes(cmu, tracking, static_cast<uint16_t>(TRACKING_OFFSETS + lowest), span, false);
  AnswerTrackingBytes(cmu, tracking, static_cast<uint16_t>(TRACKING_REFERENCES + lowest), span, false);
}

void OnEnableBits(VirtualCmu& cmu, uint8_t* message, SimImage tracking, uint16_t first, int kind) {
  if (LinkOperation(message) == LINK_OP_BIT) {
    OnEnableBitWrite(cmu, message, tracking, first, kind);
  } else {
    OnEnableDataWrite(cmu, message, tracking);
  }
}

void OnOffsetBytes(VirtualCmu& cmu, uint8_t* message, SimImage tracking, uint16_t first, int kind) {
  // While the lock is set the write is dropped whole: it is neither stored nor answered.
  if (OffsetLock(tracking)) return;
  if (LinkDataLength(message) == 1 && LinkOperation(message) == LINK_OP_DATA && kind != KIND_STEREO &&
      kind != kKindDcaTracking) {
    const int index = LinkAddress(message) - first;
    const SimImage live = VirtualCmuLiveScene(cmu);
    const bool linked = IsInputKind(kind) ? VirtualCmuIsLinkedInputPair(kind, index, live)
                                          : VirtualCmuIsPaired(kind, index, live);
    if (linked) VirtualCmuSpreadToPairBytes(message);
  }
  VirtualCmuSendToPc(cmu, message, tracking);
}

struct WorkingMessage {
  LinkMessage m;
};

}  // namespace

int VirtualCmuReceiveTracking(VirtualCmu& cmu, const uint8_t* message) {
  if (!message || LinkDataLength(message) < 0) return CMU_HANDLED;
  auto lock = cmu.Lock();
  if (!cmu.Host().IsVirtualCmuActive() && VirtualCmuIsPreviewOn(cmu)) return CMU_NOT_HANDLED;
  WorkingMessage work;
  uint8_t* m = work.m.bytes;
  // The handlers may add a partner bit or spread a value to the pair inside the message, so they
  // work on a copy and the caller's message stays unchanged.
  std::memcpy(m, message, LinkTotalLength(message));
  if (VirtualCmuCheckArea(cmu, m) != 0) return CMU_HANDLED;
  const SimImage tracking = TrackingImage(cmu);
  const uint16_t address = LinkAddress(m);
  for (const TrackingRange& row : VirtualCmuTrackingRangeTable) {
    if (address >= row.first && address < row.first + row.length) {
      row.handler(cmu, m, tracking, row.first, row.kind);
      return CMU_HANDLED;
    }
  }
  VirtualCmuSendToPc(cmu, m, tracking);
  return CMU_HANDLED;
}

void VirtualCmuTrackFaderMove(VirtualCmu& cmu, const uint8_t* message, int kind) {
  const SimImage tracking = TrackingImage(cmu);
  const uint16_t address = LinkAddress(message);
  const int length = LinkDataLength(message);
  // A block write of all twelve DCA faders that arrives while the mark is set changes no offsets.
  // The mark is used up by it, so the next such write is tracked normally.
  if (cmu.CascadeEcho.active && cmu.gwDcaRecallMark != 0 && address == SC_DCA_FADER && length == DCA_GROUPS) {
    cmu.gwDcaRecallMark = 0;
    return;
  }
  if (kind == KIND_DCA) kind = kKindDcaTracking;
  // The range tests come before the table lookup because kind is its index.
  if (OffsetLock(tracking) || kind < 0 || kind >= kTrackingKinds || TrackingKindBase[kind] == kNoBase) return;
  const uint16_t row = VirtualCmuFindSceneRange(address);
  if (row == SCENE_RANGE_NONE || length < 1) return;
  int n = TrackingKindBase[kind] + (address - VirtualCmuAddressRangeTable[row].first);
  // STEREO B has a row of its own, so its distance from the row start is 0 just like that of A.
  // Without this step, a move at 9954 would change channel 160 instead of 161.
  if (VirtualCmuAddressRangeTable[row].first == kStereoBusFaderB) ++n;
  if (n >= TRACKING_CHANNELS || !Enabled(tracking, n)) return;
  if (VirtualCmuIsPreviewOn(cmu) && cmu.gbMsgDestination != LINK_ID_ENGINE_PREVIEW) return;
  const TrackingChannel c = ChannelOf(n);
  const SimImage live = VirtualCmuLiveScene(cmu);
  const bool pairedBus = IsBus(c.kind) && VirtualCmuIsPaired(c.kind, c.index, live);
  // The level of a paired bus lives in the odd member, so a move of the even one must not produce
  // an offset.
  if (pairedBus && !IsOddMember(c.index)) return;
  // Stops at channel 197, since the bytes after its offset do not belong to any tracking channel.
  const int count = std::min(length, TRACKING_CHANNELS - n);
  for (int i = 0; i < count; ++i) {
    const int k = n + i;
    const int steps = FaderDbDifference(tracking[TRACKING_REFERENCES + k], LinkData(message)[i] & kFaderMask);
    tracking[TRACKING_OFFSETS + k] = static_cast<uint8_t>(steps);
    if (pairedBus) tracking[TRACKING_OFFSETS + (k & ~1)] = static_cast<uint8_t>(steps);
  }
  const int from = pairedBus ? (n & ~1) : n;
  AnswerTrackingBytes(cmu, tracking, static_cast<uint16_t>(TRACKING_OFFSETS + from),
                      static_cast<size_t>(n + count - from), false);
}

void VirtualCmuClearDcaOffsets(VirtualCmu& cmu, const uint8_t* record) {
  auto lock = cmu.Lock();
  const SimImage tracking = TrackingImage(cmu);
  if (tracking[kTrackingOn] & 1) return;
  // The shift binds tighter than the OR. Bytes 0x05 and 0x08 make 0x0805, which clears DCAs 0, 2
  // and 11 at offset bytes 250, 252 and 261.
  const int mask = record[kDcaMaskLow] | record[kDcaMaskHigh] << 8;
  // Twelve DCAs: the thirteenth bit would reach the first reference byte past the offsets.
  for (int d = 0; d < DCA_GROUPS; ++d) {
    if ((mask >> d) & 1) tracking[TRACKING_OFFSETS + 186 + d] = 0;
  }
}

// Holds the lock while calling VirtualCmuAveragePairOffset, which takes it again, so cmu.Lock()
// must allow nesting on one thread. Both channels of an ST IN pair read the same enable bit, so
// for them the bits always agree and only averaging can apply.
void VirtualCmuReconcilePairTracking(VirtualCmu& cmu, int input, bool keep) {
  auto lock = cmu.Lock();
  if (!PairedTracking(input)) return;
  const SimImage tracking = TrackingImage(cmu);
  const int even = input & ~1;
  const TrackingChannel a = ChannelOf(even), b = ChannelOf(even + 1);
  const bool ea = Enabled(tracking, even), eb = Enabled(tracking, even + 1);
  if (ea != eb) {
    tracking[a.enableByte] &= static_cast<uint8_t>(~(1 << a.enableBit));
    tracking[b.enableByte] &= static_cast<uint8_t>(~(1 << b.enableBit));
    tracking[TRACKING_OFFSETS + even] = tracking[TRACKING_OFFSETS + even + 1] = 0;
  } else if (!keep) {
    VirtualCmuAveragePairOffset(cmu, input);
  }
}

void VirtualCmuAveragePairOffset(VirtualCmu& cmu, int input) {
  auto lock = cmu.Lock();
  if (!PairedTracking(input)) return;
  const SimImage tracking = TrackingImage(cmu);
  const int even = input & ~1;
  const int sum = static_cast<int8_t>(tracking[TRACKING_OFFSETS + even]) +
                  static_cast<int8_t>(tracking[TRACKING_OFFSETS + even + 1]);
  // Offsets are signed bytes, and the division rounds toward zero: 5 and 2 give 3, while -3 and 0
  // give -1.
  tracking[TRACKING_OFFSETS + even] = tracking[TRACKING_OFFSETS + even + 1] = static_cast<uint8_t>(sum / 2);
}

namespace {

// Forward recall keeps the incoming fader as reference and returns it shifted by the offset. In
// reverse the incoming fader already contains the offset, so the reference is found by taking the
// offset out and the fader is returned as it came. With tracking or the channel off, the fader
// becomes the reference and the offset is cleared unless locked.
uint8_t ApplyTracking(SimImage tracking, int n, uint8_t fader, bool reverse) {
  const int offset = static_cast<int8_t>(tracking[TRACKING_OFFSETS + n]);
  if (Enabled(tracking, n) && (tracking[kTrackingOn] & 1)) {
    if (!reverse) {
      tracking[TRACKING_REFERENCES + n] = fader & kFaderMask;
      return static_cast<uint8_t>(OffsetFaderByDb(fader, offset));
    }
    tracking[TRACKING_REFERENCES + n] = static_cast<uint8_t>(OffsetFaderByDb(fader, -offset));
    return fader;
  }
  tracking[TRACKING_REFERENCES + n] = fader & kFaderMask;
  if (!OffsetLock(tracking)) tracking[TRACKING_OFFSETS + n] = 0;
  return fader;
}

}  // namespace

uint8_t VirtualCmuApplyInputTracking(VirtualCmu& cmu, int input, uint8_t fader, bool reverse) {
  auto lock = cmu.Lock();
  if (input < 0 || input >= 112) return fader;
  return ApplyTracking(TrackingImage(cmu), input, fader, reverse);
}

uint8_t VirtualCmuApplyOutputTracking(VirtualCmu& cmu, int output, uint8_t fader, bool reverse) {
  auto lock = cmu.Lock();
  if (output < 0 || output >= 72) return fader;
  const SimImage tracking = TrackingImage(cmu);
  // Outputs 48 to 71 are MATRIX and have to skip the two STEREO channels: output 48 becomes 162,
  // not 160.
  const int n = output < 48 ? 112 + output : 114 + output;
  const TrackingChannel c = ChannelOf(n);
  if (VirtualCmuIsPaired(c.kind, c.index, VirtualCmuLiveScene(cmu))) {
    // For a paired bus only the call for the odd member changes anything; it also fills in the
    // reference of the even one.
    if (!IsOddMember(c.index)) return fader;
    const uint8_t result = ApplyTracking(tracking, n, fader, reverse);
    tracking[TRACKING_REFERENCES + n - 1] = tracking[TRACKING_REFERENCES + n];
    tracking[TRACKING_OFFSETS + n - 1] = 0;
    return result;
  }
  return ApplyTracking(tracking, n, fader, reverse);
}

uint8_t VirtualCmuApplyChannelTracking(VirtualCmu& cmu, int channel, uint8_t fader, bool reverse) {
  constexpr int kMixFirst = 112, kStereoFirst = 160, kMatrixFirst = 162, kDcaFirst = 186;
  constexpr int kMatrixOutputFirst = 48;
  if (channel < 0 || channel >= TRACKING_CHANNELS) return fader;
  if (channel < kMixFirst) return VirtualCmuApplyInputTracking(cmu, channel, fader, reverse);
  if (channel < kStereoFirst) return VirtualCmuApplyOutputTracking(cmu, channel - kMixFirst, fader, reverse);
  if (channel >= kMatrixFirst && channel < kDcaFirst) {
    // Channel 163 becomes output 49, which VirtualCmuApplyOutputTracking maps back to 163.
    return VirtualCmuApplyOutputTracking(cmu, kMatrixOutputFirst + channel - kMatrixFirst, fader, reverse);
  }
  auto lock = cmu.Lock();
  return ApplyTracking(TrackingImage(cmu), channel, fader, reverse);
}
