// Levels and pans of pairs: a linked input pair has one fader and shares its send levels
// but keeps a pan each; a paired MIX or MATRIX holds level and balance in its two bytes; a
// send to the even bus of a paired MIX carries a send pan; VARI PAN LINK makes the send
// pans follow the channel pan; the pair pan mode decides how one member's pan moves the
// other.
#include <algorithm>
#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/rules/tracking.h"
#include "sim/scene_handlers.h"

namespace {

constexpr uint16_t kLfeMixAddress = 2346;   // MIX number (1-based) carrying the LFE, or 0
constexpr int kLfeMix = 23;                 // MIX 24
constexpr int kMatrixSendsPerSource = 24;
constexpr uint8_t kCentreSendPan = 0x80;

// A send byte: its row's kind, whose send it is (channel or source) and to which bus.
struct SendCell {
  int kind;
  int owner;
  int bus;
};

SendCell SendCellOf(const uint8_t* message, uint16_t rowStart, int sendsPerOwner) {
  const int offset = LinkAddress(message) - rowStart;
  return {VirtualCmuKindOfRangeStart(rowStart), offset / sendsPerOwner, offset % sendsPerOwner};
}

bool IsSurroundOn(SimImage scene) { return scene[SC_SURROUND_MODE] != 0; }
bool IsLfeOnMix24(SimImage scene) { return scene[kLfeMixAddress] == kLfeMix + 1; }

// The even byte of a paired bus holds a send pan (bit 7 set), of an unpaired bus a level.
bool HasWrongForm(uint8_t byte, bool paired) { return paired != ((byte & SEND_PAN_FLAG) != 0); }

void KeepStoredIfWrongForm(uint8_t* message, SimImage scene, bool paired) {
  uint8_t& byte = LinkData(message)[0];
  if (HasWrongForm(byte, paired)) byte = scene[LinkAddress(message)];
}

bool IsVariMixPair(int mix, SimImage scene) {
  return VirtualCmuIsPaired(KIND_MIX, mix, scene) && !VirtualCmuIsMixBusFixed(mix, scene);
}

// Writes `value` into every even, paired, VARI MIX send byte of a channel's row.
void FillSendPans(SimImage scene, uint16_t row, uint8_t value) {
  for (int mix = 0; mix < MIX_COUNT; mix += 2) {
    if (IsVariMixPair(mix, scene)) scene[row + mix] = value;
  }
}

struct InputChannel {
  int kind;
  int index;
  uint16_t SendRow(int i) const { return static_cast<uint16_t>(kInputSendLevelRow[kind] + i * SEND_LEVELS_PER_CHANNEL); }
  uint16_t PanAddress(int i) const { return static_cast<uint16_t>(kInputPanRow[kind] + i); }
  int Even() const { return index & ~1; }
  int Partner() const { return PartnerOf(index); }
};

// The pair's two pan bytes as one write at the even member's pan address.
void AnswerPairPans(VirtualCmu& cmu, SimImage scene, const InputChannel& ch, bool apply) {
  AnswerImageBytes(cmu, scene, ch.PanAddress(ch.Even()), 2, apply);
}

// Both members' send rows as one write from the even member's row.
void AnswerPairSendRows(VirtualCmu& cmu, SimImage scene, const InputChannel& ch) {
  AnswerImageBytes(cmu, scene, ch.SendRow(ch.Even()), 2 * SEND_LEVELS_PER_CHANNEL, false);
}

struct PairPans {
  int own;
  int partner;
};

// New pans of a pair (0-126) when one member's pan (a) moves to v; b is the partner's.
PairPans VirtualCmuComputePairPans(int mode, int a, int b, int v) {
  switch (mode) {
    case PAN_MODE_GANGED:
    case PAN_MODE_MIRROR: {
      // Ganged: the partner moves the same way; mirror: the opposite way. When the partner
      // reaches an end, both stop there.
      const bool up = v > a;
      const int d = up ? v - a : a - v;
      const bool partnerUp = (mode == PAN_MODE_GANGED) == up;
      const bool fits = partnerUp ? b + d < PAN_RIGHT : b - d > PAN_LEFT;
      const int moved = fits ? d : (partnerUp ? PAN_RIGHT - b : b - PAN_LEFT);
      return {up ? a + moved : a - moved, partnerUp ? b + moved : b - moved};
    }
    case PAN_MODE_BAL:
      return {v, v};
    default:
      return {v, b};
  }
}

// The pan linkage of a one-byte write to an input send row (even MIX) or pan row.
void VirtualCmuApplyPanToSends(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart, bool panWrite) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const int offset = LinkAddress(message) - rowStart;
  InputChannel ch{kind, panWrite ? offset : offset / SEND_LEVELS_PER_CHANNEL};
  if (!panWrite && IsOddMember(offset % SEND_LEVELS_PER_CHANNEL)) return;

  // A release leaves the pair's pan mode and the partner's VARI PAN LINK in the image: only a
  // pair still paired links the two pans.
  const bool paired = VirtualCmuIsPaired(kind, ch.index, scene) != 0;
  const int mode = paired ? VirtualCmuPairPanMode(kind, ch.index, scene) : PAN_MODE_INDEPENDENT;
  const PairPans pans = VirtualCmuComputePairPans(mode, VirtualCmuSendFormToPan(scene[ch.PanAddress(ch.index)]),
                                                  VirtualCmuSendFormToPan(scene[ch.PanAddress(ch.Partner())]),
                                                  VirtualCmuSendFormToPan(LinkData(message)[0]));
  const bool own = VirtualCmuIsVariPanLink(kind, ch.index, scene);
  const bool partner = paired && VirtualCmuIsVariPanLink(kind, ch.Partner(), scene);
  const bool bal = mode == PAN_MODE_BAL;

  if (own || (partner && bal)) {
    FillSendPans(scene, ch.SendRow(ch.index), VirtualCmuPanToSendForm(pans.own));
    if (partner || bal) FillSendPans(scene, ch.SendRow(ch.Partner()), VirtualCmuPanToSendForm(pans.partner));
    AnswerPairSendRows(cmu, scene, ch);
  } else if (partner && panWrite) {
    FillSendPans(scene, ch.SendRow(ch.Partner()), VirtualCmuPanToSendForm(pans.partner));
    AnswerImageBytes(cmu, scene, ch.SendRow(ch.Partner()), SEND_LEVELS_PER_CHANNEL, false);
  } else if (!panWrite) {
    VirtualCmuSendToPc(cmu, message, scene);
    if (bal) {
      AnswerShiftedCopy(cmu, message, scene,
                        IsOddMember(ch.index) ? -SEND_LEVELS_PER_CHANNEL : SEND_LEVELS_PER_CHANNEL);
    }
  }

  if (own || panWrite || (bal && partner)) {
    const bool ownIsEven = !IsOddMember(ch.index);
    scene[ch.PanAddress(ch.Even())] = VirtualCmuPanToPanByte(ownIsEven ? pans.own : pans.partner);
    scene[ch.PanAddress(ch.Even() + 1)] = VirtualCmuPanToPanByte(ownIsEven ? pans.partner : pans.own);
    AnswerPairPans(cmu, scene, ch, true);
  }
}

// One fader value always covers both members of a linked input pair: a write that starts
// at an odd member gains the even one before it, one that ends at an even member gains the
// odd one after it, and inside the write the odd member's value holds for the pair.
void LinkFaderPairs(uint8_t* f, SimImage scene, int kind, int first) {
  const int length = LinkDataLength(f);
  int start = first;
  int count = std::min(length, InputBlockChannels(kind) - first);
  uint8_t* data = LinkData(f);
  auto grow = [f] { return LinkCount(f) < LINK_MESSAGE_MAX_SIZE - 1; };
  if (IsOddMember(start) && VirtualCmuIsLinkedInputPair(kind, start, scene) && grow()) {
    std::memmove(data + 1, data, length);
    f[LINK_OFS_COUNT] += 1;
    SetLinkAddress(f, static_cast<uint16_t>(LinkAddress(f) - 1));
    --start;
    ++count;
  }
  const int last = start + count - 1;
  if (count == LinkDataLength(f) && !IsOddMember(last) && VirtualCmuIsLinkedInputPair(kind, last, scene) &&
      grow()) {
    data[count] = data[count - 1];
    f[LINK_OFS_COUNT] += 1;
    ++count;
  }
  for (int c = start; c + 1 < start + count; ++c) {
    if (!IsOddMember(c) && VirtualCmuIsLinkedInputPair(kind, c, scene)) data[c - start] = data[c - start + 1];
  }
}

}  // namespace

void VirtualCmuOnFader(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const bool busRow = kind == KIND_MIX || kind == KIND_MATRIX;
  if (!IsInputKind(kind) && !busRow && kind != KIND_STEREO && kind != KIND_DCA) return;
  uint8_t* f = cmu.VirtualCmuSendBuffer.bytes;
  std::memmove(f, message, LinkTotalLength(message));
  const int length = LinkDataLength(f);
  const int first = LinkAddress(f) - rowStart;
  if (IsInputKind(kind) && length > 0) {
    LinkFaderPairs(f, scene, kind, first);
  } else if (busRow && length > 0 && !IsOddMember(first)) {
    KeepStoredIfWrongForm(f, scene, VirtualCmuIsPaired(kind, first, scene));
  }
  VirtualCmuSendToPc(cmu, f, scene);
  VirtualCmuTrackFaderMove(cmu, f, kind);
}

void VirtualCmuOnInputSendLevel(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (AnswerIfNotOneByte(cmu, message, scene)) return;
  const auto [kind, channel, mix] = SendCellOf(message, rowStart, SEND_LEVELS_PER_CHANNEL);
  const bool evenMix = !IsOddMember(mix);
  const bool mixPaired = VirtualCmuIsPaired(KIND_MIX, mix, scene);
  if (evenMix) KeepStoredIfWrongForm(message, scene, mixPaired);
  const bool lfeSend = mix == kLfeMix && IsLfeOnMix24(scene);
  if (IsSurroundOn(scene) && mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS && !lfeSend) return;

  if (VirtualCmuIsLinkedInputPair(kind, channel, scene) && !lfeSend && (!evenMix || !mixPaired)) {
    AnswerShiftedCopy(cmu, message, scene,
                      (PartnerOf(channel) - channel) * SEND_LEVELS_PER_CHANNEL);
  }
  if (evenMix && mixPaired) {
    VirtualCmuApplyPanToSends(cmu, message, scene, rowStart, false);
  } else {
    VirtualCmuSendToPc(cmu, message, scene);
  }
}

void VirtualCmuOnMatrixSendLevel(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (AnswerIfNotOneByte(cmu, message, scene)) return;
  const auto [kind, source, matrix] = SendCellOf(message, rowStart, kMatrixSendsPerSource);
  const bool matrixPaired = VirtualCmuIsPaired(KIND_MATRIX, matrix, scene);
  if (!IsOddMember(matrix)) KeepStoredIfWrongForm(message, scene, matrixPaired);
  VirtualCmuSendToPc(cmu, message, scene);

  const bool sourceLinked = kind != KIND_MIX || VirtualCmuIsPaired(KIND_MIX, source, scene);
  if (matrixPaired && IsOddMember(matrix) && sourceLinked) {
    AnswerShiftedCopy(cmu, message, scene, (PartnerOf(source) - source) * kMatrixSendsPerSource);
  }
}

void VirtualCmuOnPan(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (!IsOneByteElseAnswerPair(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  if (IsInputKind(kind)) {
    VirtualCmuApplyPanToSends(cmu, message, scene, rowStart, true);
  } else if (kind == KIND_MIX) {
    VirtualCmuSendToPc(cmu, message, scene);   // MIX pans are not linked
  }
}

void VirtualCmuOnVariPanLink(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (!IsOneByteElseAnswerPair(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const int channel = BitWriteChannel(message, rowStart);
  if (VirtualCmuIsLinkedInputPair(kind, channel, scene)) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
    VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
  }
  VirtualCmuSendToPc(cmu, message, scene);
  // Switching the link brings the send pans to the channel pan at once.
  VirtualCmuSetBlockWrite(message, 1, kInputPanRow[kind], static_cast<uint16_t>(channel));
  LinkData(message)[0] = scene[kInputPanRow[kind] + channel];
  VirtualCmuApplyPanToSends(cmu, message, scene, kInputPanRow[kind], true);
}

void VirtualCmuOnPairPanMode(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  constexpr int kPairsPerByte = 4;
  constexpr int kChannelsPerByte = 8;
  constexpr uint8_t kModeMask = 0x03;
  if (AnswerIfNotOneByte(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const uint16_t address = LinkAddress(message);
  const uint8_t oldByte = scene[address];
  const uint8_t newByte = LinkData(message)[0];
  int pair = 0;
  while (pair < kPairsPerByte && ((oldByte >> (2 * pair)) & kModeMask) == ((newByte >> (2 * pair)) & kModeMask)) ++pair;
  if (pair == kPairsPerByte) return;

  const int oldMode = (oldByte >> (2 * pair)) & kModeMask;
  const int newMode = (newByte >> (2 * pair)) & kModeMask;
  const InputChannel ch{kind, (address - rowStart) * kChannelsPerByte + 2 * pair};
  const int even = ch.Even();
  if (oldMode != PAN_MODE_BAL && newMode == PAN_MODE_BAL) {
    scene[ch.PanAddress(even)] = VirtualCmuPanToPanByte(PAN_CENTRE);
    scene[ch.PanAddress(even + 1)] = VirtualCmuPanToPanByte(PAN_CENTRE);
    FillSendPans(scene, ch.SendRow(even), kCentreSendPan);
    FillSendPans(scene, ch.SendRow(even + 1), kCentreSendPan);
    VirtualCmuSendToPc(cmu, message, scene);
    AnswerPairPans(cmu, scene, ch, false);
    AnswerPairSendRows(cmu, scene, ch);
  } else if (oldMode == PAN_MODE_BAL && newMode != PAN_MODE_BAL) {
    scene[ch.PanAddress(even)] = VirtualCmuPanToPanByte(PAN_LEFT);
    scene[ch.PanAddress(even + 1)] = VirtualCmuPanToPanByte(PAN_RIGHT);
    FillSendPans(scene, ch.SendRow(even), VirtualCmuPanToSendForm(PAN_LEFT));
    FillSendPans(scene, ch.SendRow(even + 1), VirtualCmuPanToSendForm(PAN_RIGHT));
    AnswerPairPans(cmu, scene, ch, false);
    AnswerPairSendRows(cmu, scene, ch);
    VirtualCmuSendToPc(cmu, message, scene);
  } else {
    VirtualCmuSendToPc(cmu, message, scene);
  }
}
