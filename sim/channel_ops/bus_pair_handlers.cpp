/*
 * Rewrites send and level bytes when a pair forms, is reset or is released. A change to a source
 * channel or an output builds its records and sends them through SendBytes, which also applies
 * them; a change to a bus pair alters one column in many source records, so it edits the image
 * first and then sends the block. When a bus pair forms, its level must reach the odd column
 * before the even column is filled with pans, because that step overwrites whatever level the even
 * column held. Reset and release take the pair's even code and reach the odd member as index plus
 * one.
 */
#include "sim/channel_ops/bus_pair_handlers.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/answers.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/rules/surround.h"
#include "sim/simulation_services.h"

namespace {

// Send pans carry the top bit as a flag and a signed pan in the low seven bits: 0xC1 is -63, 0x80
// is 0 and 0xBF is +63.
constexpr uint8_t kCentre = 0x80, kHardLeft = 0xC1, kHardRight = 0xBF;
constexpr uint16_t kMixMatrixSends = 14880, kStereoMatrixSends = 17750, kSubInMatrixSends = 17964;
constexpr int kMixSources = 48, kStereoSources = 4, kSubInSources = 2;
constexpr int kChunk = 192;
constexpr int kSurroundLastSend = SURROUND_SENDS - 1;
constexpr int kCentred = 0, kFullDivergence = 100;

int Index(int code) { return ChannelIndexInKind(code); }
uint16_t At(uint16_t offset, int n) { return static_cast<uint16_t>(offset + n); }
bool IsPanForm(uint8_t b) { return (b & SEND_PAN_FLAG) != 0; }
bool IsMix(int code) { return ChannelKindOfIndex(code) == KIND_MIX; }
bool IsMatrix(int code) { return ChannelKindOfIndex(code) == KIND_MATRIX; }
bool MixFixed(SimImage s, int mix) { return VirtualCmuIsMixBusFixed(mix, s) != 0; }
bool SurroundBus(SimImage s, int mix) {
  // With surround mode 0 no bus counts as a surround bus, so these sends are then treated like the
  // others.
  return s[SC_SURROUND_MODE] != 0 && mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS;
}
uint8_t HardSide(int index) { return IsOddMember(index) ? kHardRight : kHardLeft; }

// The input block whose row of `rows` starts at `offset`, or -1.
int BlockOf(const uint16_t* rows, uint16_t offset) {
  // Only the exact start of a row matches; an address inside a row gives -1, and the callers then
  // leave the image alone.
  const uint16_t* found = std::find(rows, rows + INPUT_BLOCK_KINDS, offset);
  return found == rows + INPUT_BLOCK_KINDS ? -1 : static_cast<int>(found - rows);
}

// A source's channel pan in send-pan form.
uint8_t SendPanOf(SimImage s, int kind, int index) {
  // Setting the flag leaves a negative pan as it is, since its top bit is already set: -10 stays
  // 0xF6, while +10 goes from 0x0A to 0x8A.
  return static_cast<uint8_t>(s[kInputPanRow[kind] + index] | SEND_PAN_FLAG);
}

// The even VARI bus's byte of source `index` of an input block, as a VARI pair forms.
uint8_t VariEvenByte(SimImage s, int kind, int index) {
  const bool bal = VirtualCmuPairPanMode(kind, index, s) == PAN_MODE_BAL;
  // The pan link is tested first and wins over the fixed positions below. In BAL mode a link on
  // the partner is enough for this source to follow its own channel pan.
  if (VirtualCmuIsVariPanLink(kind, index, s) || (VirtualCmuIsVariPanLink(kind, PartnerOf(index), s) && bal)) {
    return SendPanOf(s, kind, index);
  }
  if (bal) return kCentre;
  // An unlinked stereo pair outside BAL mode is spread, even member hard left and odd member hard
  // right. Unpaired sources and other LR-MONO types end at centre.
  if (VirtualCmuIsPaired(kind, index, s) && VirtualCmuPairLrMonoType(kind, index, s) == LR_MONO_STEREO) {
    return HardSide(index);
  }
  return kCentre;
}

// Every source record of the MIX pair's send-level block: the even MIX's byte re-made.
void SetVariEvenBytes(SimImage s, int block, uint16_t offset, int evenMix) {
  // Runs over all sources of the block, paired or not, as VariEvenByte has an answer for both. The
  // level that stood in the even byte is gone afterwards.
  for (int i = 0; i < InputBlockChannels(block); ++i) {
    s[offset + SEND_LEVELS_PER_CHANNEL * i + evenMix] = VariEvenByte(s, block, i);
  }
}

void SendLevelBlock(VirtualCmu& cmu, SimImage s, uint16_t offset) {
  const LinkMessage t = SceneBlockTemplate(cmu);
  VirtualCmuAnswerSendLevelBlock(cmu, t.bytes, s, offset);
}

// A MATRIX pair's column over `count` source records from `records`; `paired(s)` tells whether
// source record s is paired.
template <class Paired>
void FormMatrixPair(SimImage s, uint16_t records, int count, int ie, bool toOdd, Paired paired) {
  // With toOdd the level is still in the even column and is taken from there; otherwise the odd
  // column already holds it and only paired sources need levelling. Two paired sources share the
  // louder level: even-column levels 40 and 90 give 90 in both odd bytes.
  const int io = ie + 1;
  for (int r = 0; r < count; ++r) {
    uint8_t* rec = &s[records + MATRIX_COUNT * r];
    if (paired(r)) {
      const uint8_t* partner = &s[records + MATRIX_COUNT * (r ^ 1)];
      // Editing in place does not disturb the second source of a pair: it meets the maximum
      // already stored in its partner and arrives at the same value.
      rec[io] = toOdd ? std::max(rec[ie], partner[ie]) : std::max(rec[io], partner[io]);
    } else if (toOdd) {
      rec[io] = rec[ie];
    }
  }
}

template <class Paired>
void SetMatrixEvenBytes(SimImage s, uint16_t records, int count, int ie, Paired paired) {
  // Source parity picks the side, so paired sources 0 and 1 become hard left and hard right. An
  // unpaired source goes to centre.
  for (int r = 0; r < count; ++r) s[records + MATRIX_COUNT * r + ie] = paired(r) ? HardSide(r) : kCentre;
}

struct MatrixSources {
  uint16_t records;
  int count;
};
constexpr MatrixSources kBusSources[] = {{kStereoMatrixSends, kStereoSources}, {kSubInMatrixSends, kSubInSources}};

// Matches just the two bus blocks. The MIX block gives null, which makes the bus handlers return
// without touching anything.
const MatrixSources* BusSourcesAt(uint16_t offset) {
  for (const MatrixSources& b : kBusSources) {
    if (b.records == offset) return &b;
  }
  return nullptr;
}

auto MixPaired(SimImage s) {
  return [s](int mix) { return VirtualCmuIsPaired(KIND_MIX, mix, s) != 0; };
}
bool AlwaysPaired(int) { return true; }

}  // namespace

void VirtualCmuSendMatrixSendBlock(VirtualCmu& cmu, SimImage image, uint16_t block) {
  int bytes = 0;
  if (block == kMixMatrixSends) bytes = kMixSources * MATRIX_COUNT;
  if (block == kStereoMatrixSends) bytes = kStereoSources * MATRIX_COUNT;
  if (block == kSubInMatrixSends) bytes = kSubInSources * MATRIX_COUNT;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (int done = 0; done < bytes; done += kChunk) {
    // The last message carries the remainder. A 400-byte block would go out as 192, 192 and 16
    // bytes, each with its own header and an address 192 higher than the one before.
    const int n = std::min(kChunk, bytes - done);
    SetLinkHeader(m, static_cast<size_t>(n), AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, At(block, done));
    std::memcpy(LinkData(m), image.data() + block + done, static_cast<size_t>(n));
    // Forwarded, not sent as a write, because the bytes were just read from the image.
    VirtualCmuForward(cmu, m);
  }
}

// ---- MIX send bits ---------------------------------------------------------------------------
namespace {

void SendBitsBlock(VirtualCmu& cmu, SimImage s, uint16_t offset) {
  const LinkMessage t = SceneBlockTemplate(cmu);
  if (BlockOf(kInputPrePostRow, offset) >= 0) VirtualCmuAnswerPrePostBlock(cmu, t.bytes, s, offset);
  if (BlockOf(kInputSendOnRow, offset) >= 0) VirtualCmuAnswerSendOnBlock(cmu, t.bytes, s, offset);
}

int SendBitsBlockOf(uint16_t offset) {
  // Pre/post rows are tried first, then send-on rows; -1 means that the offset starts neither.
  const int b = BlockOf(kInputPrePostRow, offset);
  return b >= 0 ? b : BlockOf(kInputSendOnRow, offset);
}

}  // namespace

void VirtualCmuPairCopyMixSendBits(VirtualCmu& cmu, const CopyArgs& a, int) {
  const int block = SendBitsBlockOf(a.dstOffset);
  if (!IsMix(a.dst) || block < 0) return;
  const int d = Index(a.dst), s = Index(a.src);
  for (int r = 0; r < InputBlockChannels(block); ++r) {
    // Each source has a record of send bits with one bit per MIX. Copying MIX 0 to MIX 9 takes bit
    // 0 of the record's first byte and puts it in bit 1 of its second byte, leaving the
    // neighbouring bits as they were.
    uint8_t& b = a.image[a.dstOffset + SEND_BITS_PER_CHANNEL * r + (d >> 3)];
    const bool on = (a.image[a.srcOffset + SEND_BITS_PER_CHANNEL * r + (s >> 3)] >> (s & 7)) & 1;
    b = static_cast<uint8_t>(on ? b | 1 << (d & 7) : b & ~(1 << (d & 7)));
  }
  SendBitsBlock(cmu, a.image, a.dstOffset);
}

void VirtualCmuResetMixSendBits(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const int block = SendBitsBlockOf(offset);
  if (!IsMix(ch) || block < 0) return;
  const int ie = Index(ch);
  for (int r = 0; r < InputBlockChannels(block); ++r) {
    // An even index keeps both members' bits in the same byte, so one mask clears the pair: index
    // 6 gives 0xC0. With an odd index of 7 the second bit would fall outside the byte.
    image[offset + SEND_BITS_PER_CHANNEL * r + (ie >> 3)] &= static_cast<uint8_t>(~(3 << (ie & 7)));
  }
  SendBitsBlock(cmu, image, offset);
}

// ---- Send levels -----------------------------------------------------------------------------
void VirtualCmuPairCopySendLevels(VirtualCmu& cmu, const CopyArgs& a, int) {
  const SimImage s = a.image;
  // A destination that is not a MIX is a source channel, so its row of sends is copied. For a MIX
  // the same job means reshaping that bus pair's column in all sources of the block.
  if (!IsMix(a.dst)) {
    const int dKind = ChannelKindOfIndex(a.dst), sKind = ChannelKindOfIndex(a.src);
    const uint16_t from = At(a.srcOffset, SEND_LEVELS_PER_CHANNEL * Index(a.src));
    const uint16_t to = At(a.dstOffset, SEND_LEVELS_PER_CHANNEL * Index(a.dst));
    const bool link = VirtualCmuIsVariPanLink(sKind, Index(a.src), s) != 0;
    uint8_t record[SEND_LEVELS_PER_CHANNEL];
    for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
      const uint8_t own = s[to + m], theirs = s[from + m];
      // Sends to FIX and surround buses are not taken over; the destination keeps its own bytes.
      if (MixFixed(s, m) || SurroundBus(s, m)) {
        record[m] = own;
      } else if (IsPanForm(theirs)) {
        // A pan byte is not copied from the partner, as the two sides may sit at different
        // positions. If the source channel has the pan link, the destination's own channel pan is
        // used, otherwise its byte stays.
        record[m] = link ? SendPanOf(s, dKind, Index(a.dst)) : own;
      } else {
        record[m] = theirs;
      }
    }
    SendBytes(cmu, s, AREA_SCENE, to, record, sizeof record);
    return;
  }
  const int block = BlockOf(kInputSendLevelRow, a.dstOffset);
  // Either member may be the destination, so the index is rounded down to the even bus. A FIX pair
  // is left as it is.
  const int ie = Index(a.dst) & ~1;
  if (block < 0 || MixFixed(s, ie)) return;
  // An odd destination means that the even bus supplied the levels, so they move across. With an
  // even destination the odd bus already holds them.
  if (IsOddMember(a.dst)) {
    for (int r = 0; r < InputBlockChannels(block); ++r) {
      uint8_t* rec = &s[a.dstOffset + SEND_LEVELS_PER_CHANNEL * r];
      rec[ie + 1] = rec[ie];
    }
  }
  SetVariEvenBytes(s, block, a.dstOffset, ie);
  SendLevelBlock(cmu, s, a.dstOffset);
}

void VirtualCmuResetSendLevels(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const SimImage s = image;
  if (!IsMix(ch)) {
    const uint16_t first = At(offset, SEND_LEVELS_PER_CHANNEL * Index(ch));
    uint8_t records[2 * SEND_LEVELS_PER_CHANNEL];
    for (int side = 0; side < 2; ++side) {
      uint8_t* rec = records + SEND_LEVELS_PER_CHANNEL * side;
      const uint8_t* own = s.data() + first + SEND_LEVELS_PER_CHANNEL * side;
      // Each byte keeps its meaning: a pan goes to the hard side of its channel and a level goes
      // to 0.
      for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) rec[m] = IsPanForm(own[m]) ? HardSide(side) : 0;
      if (s[SC_SURROUND_MODE] != 0) {
        uint8_t* sends = rec + SURROUND_FIRST_MIX;
        // The current sends go in first, so one that the surround calculation leaves alone keeps
        // its value. The last send is set to 0 after the calculation, which would otherwise have
        // the final word on it.
        std::memcpy(sends, own + SURROUND_FIRST_MIX, SURROUND_SENDS);
        VirtualCmuSurroundSendLevels(kCentred, kCentred, kFullDivergence, kFullDivergence, s[SC_SURROUND_MODE],
                                     sends);
        sends[kSurroundLastSend] = 0;
      }
      for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
        // Comes last so that FIX buses get their own bytes back, whatever the reset or the
        // surround pass put there.
        if (MixFixed(s, m)) rec[m] = own[m];
      }
    }
    SendBytes(cmu, s, AREA_SCENE, first, records, sizeof records);
    return;
  }
  const int block = BlockOf(kInputSendLevelRow, offset);
  const int ie = Index(ch);
  if (block < 0 || MixFixed(s, ie)) return;
  // The odd byte is the level and goes to 0; the even byte is a pan and is worked out again from
  // each source's state.
  for (int r = 0; r < InputBlockChannels(block); ++r) s[offset + SEND_LEVELS_PER_CHANNEL * r + ie + 1] = 0;
  SetVariEvenBytes(s, block, offset, ie);
  SendLevelBlock(cmu, s, offset);
}

void VirtualCmuReleaseSendLevels(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const int block = BlockOf(kInputSendLevelRow, offset);
  const int ie = Index(ch);
  if (!IsMix(ch) || block < 0 || MixFixed(image, ie)) return;
  for (int r = 0; r < InputBlockChannels(block); ++r) {
    uint8_t* rec = &image[offset + SEND_LEVELS_PER_CHANNEL * r];
    // The shared level returns to the even bus in place of the pan, so both buses start out alone
    // with equal levels.
    rec[ie] = rec[ie + 1];
  }
  SendLevelBlock(cmu, image, offset);
}

// ---- MATRIX sends ----------------------------------------------------------------------------
void VirtualCmuPairCopyMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int) {
  const SimImage s = a.image;
  if (IsMix(a.dst)) {
    const uint16_t from = At(a.srcOffset, MATRIX_COUNT * Index(a.src));
    const uint16_t to = At(a.dstOffset, MATRIX_COUNT * Index(a.dst));
    uint8_t record[MATRIX_COUNT];
    for (int m = 0; m < MATRIX_COUNT; ++m) {
      // Only levels towards paired MATRIX buses follow the source MIX. Pan bytes and sends to
      // unpaired MATRIX buses stay the destination's own.
      const bool take = VirtualCmuIsPaired(KIND_MATRIX, m, s) && !IsPanForm(s[from + m]);
      record[m] = take ? s[from + m] : s[to + m];
    }
    SendBytes(cmu, s, AREA_SCENE, to, record, sizeof record);
    return;
  }
  if (!IsMatrix(a.dst)) return;
  const int ie = Index(a.dst) & ~1;
  FormMatrixPair(s, kMixMatrixSends, kMixSources, ie, IsOddMember(a.dst), MixPaired(s));
  SetMatrixEvenBytes(s, kMixMatrixSends, kMixSources, ie, MixPaired(s));
  VirtualCmuSendMatrixSendBlock(cmu, s, kMixMatrixSends);
}

void VirtualCmuResetMatrixSends(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const SimImage s = image;
  if (IsMix(ch)) {
    const uint16_t first = At(offset, MATRIX_COUNT * Index(ch));
    uint8_t records[2 * MATRIX_COUNT];
    for (int n = 0; n < 2 * MATRIX_COUNT; ++n) {
      // Two adjacent records are treated as one run, and the division gives the side: the first
      // MATRIX_COUNT bytes belong to the even MIX and pan left, the rest to the odd MIX and pan
      // right.
      records[n] = IsPanForm(s[first + n]) ? HardSide(n / MATRIX_COUNT) : 0;
    }
    SendBytes(cmu, s, AREA_SCENE, first, records, sizeof records);
    return;
  }
  if (!IsMatrix(ch)) return;
  const int ie = Index(ch);
  for (int r = 0; r < kMixSources; ++r) s[kMixMatrixSends + MATRIX_COUNT * r + ie + 1] = 0;
  // Pairing is asked per MIX source, since paired and unpaired MIXes can feed the same MATRIX
  // pair.
  SetMatrixEvenBytes(s, kMixMatrixSends, kMixSources, ie, MixPaired(s));
  VirtualCmuSendMatrixSendBlock(cmu, s, kMixMatrixSends);
}

namespace {

void ReleaseMatrixColumn(SimImage s, uint16_t records, int count, int ie) {
  for (int r = 0; r < count; ++r) {
    uint8_t* rec = &s[records + MATRIX_COUNT * r];
    // Gives both MATRIX buses the level from the odd column and drops the pan that the even column
    // held.
    rec[ie] = rec[ie + 1];
  }
}

}  // namespace

void VirtualCmuReleaseMatrixSends(VirtualCmu& cmu, int ch, uint16_t, SimImage image) {
  if (!IsMatrix(ch)) return;
  ReleaseMatrixColumn(image, kMixMatrixSends, kMixSources, Index(ch));
  VirtualCmuSendMatrixSendBlock(cmu, image, kMixMatrixSends);
}

void VirtualCmuPairCopyBusMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int) {
  const MatrixSources* b = BusSourcesAt(a.dstOffset);
  if (!b || !IsMatrix(a.dst)) return;
  const int ie = Index(a.dst) & ~1;
  // These sources come in pairs without exception, so both members take the louder level and the
  // even column ends up hard left and hard right.
  FormMatrixPair(a.image, b->records, b->count, ie, IsOddMember(a.dst), AlwaysPaired);
  SetMatrixEvenBytes(a.image, b->records, b->count, ie, AlwaysPaired);
  VirtualCmuSendMatrixSendBlock(cmu, a.image, b->records);
}

void VirtualCmuResetBusMatrixSends(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const MatrixSources* b = BusSourcesAt(offset);
  if (!b || !IsMatrix(ch)) return;
  const int ie = Index(ch);
  for (int r = 0; r < b->count; ++r) image[b->records + MATRIX_COUNT * r + ie + 1] = 0;
  SetMatrixEvenBytes(image, b->records, b->count, ie, AlwaysPaired);
  VirtualCmuSendMatrixSendBlock(cmu, image, b->records);
}

void VirtualCmuReleaseBusMatrixSends(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const MatrixSources* b = BusSourcesAt(offset);
  if (!b || !IsMatrix(ch)) return;
  ReleaseMatrixColumn(image, b->records, b->count, Index(ch));
  VirtualCmuSendMatrixSendBlock(cmu, image, b->records);
}

// ---- Output levels ---------------------------------------------------------------------------
void VirtualCmuPairCopyOutputLevel(VirtualCmu& cmu, const CopyArgs& a, int) {
  // The level is read into the local array before anything is written. Copying index 4 to index 5
  // at level 100 writes 0x80 at 4 and 100 at 5.
  const uint8_t bytes[] = {kCentre, a.image[a.srcOffset + Index(a.src)]};
  SendBytes(cmu, a.image, AREA_SCENE, At(a.dstOffset, Index(a.dst & ~1)), bytes, 2);
}

void VirtualCmuResetOutputLevel(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const uint8_t bytes[] = {kCentre, 0};
  SendBytes(cmu, image, AREA_SCENE, At(offset, Index(ch)), bytes, 2);
}

void VirtualCmuReleaseOutputLevel(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const uint8_t level = image[offset + Index(ch) + 1];
  // The even byte held the balance, so it has to be replaced by the level before the outputs work
  // separately.
  const uint8_t bytes[] = {level, level};
  SendBytes(cmu, image, AREA_SCENE, At(offset, Index(ch)), bytes, 2);
}
