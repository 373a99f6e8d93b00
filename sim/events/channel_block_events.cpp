// A library entry recalled onto a channel arrives as one event whose data are the library
// record; the console rebuilds the channel from it field by field, each write answered,
// keeping from the scene what the record must not override.
#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/answers.h"
#include "sim/events/channel_layout.h"
#include "sim/events/event_handlers.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/rules/port_gain_link.h"
#include "sim/rules/surround.h"
#include "sim/scene_handlers.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kFirstBlockKind = 4;
constexpr int kKindInput = 4, kKindOutput = 5, kKindInputEq = 6, kKindOutputEq = 7, kKindGate = 8,
              kKindInputComp = 9, kKindOutputComp = 10, kKindGeq = 11, kKindEffect = 12;
// The shortest record of each block kind 4-12 that the rebuild reads whole.
constexpr int kRecordLength[] = {233, 138, 40, 45, 29, 29, 29, 61, 66};
// The low byte of the event address is this flag plus the channel number: 0x85 is the pair event
// for channel 5, which the entry point rounds down to 4.
constexpr uint8_t kPairEventBit = 0x80;
constexpr uint8_t kChannelMask = 0x7F;
constexpr int kMixPairs = 24;
constexpr int kMatrixPairs = 12;
constexpr uint8_t kLowNibble = 0x0F;
constexpr uint8_t kFixedNibble = 2;   // a control nibble the record must not carry over

int BitOf(const uint8_t* bytes, int index) { return (bytes[index / 8] >> (index % 8)) & 1; }

// The writers of one rebuild: every write goes to the scene the event addresses and is
// answered; a pair write covers the channel and its partner side by side.
class Rebuild {
 public:
  // The record is borrowed, not copied, and the rebuild steps edit it in place before writing from
  // it; the caller's buffer must outlive this object.
  Rebuild(VirtualCmu& cmu, SimImage scene, uint8_t* record, bool pair)
      : cmu_(cmu), scene_(scene), rec_(record), pair_(pair) {}

  SimImage scene() const { return scene_; }
  uint8_t* rec() { return rec_; }
  bool pair() const { return pair_; }

  void Bytes(uint16_t address, const uint8_t* bytes, int n, bool pair) {
    // With `pair` the same `n` bytes are laid down twice, which fits rows where the partner's
    // record follows directly. `address` must then be the even member's.
    uint8_t* m = Begin(AREA_SCENE | LINK_OP_DATA, address, pair ? 2 * n : n);
    std::memcpy(LinkData(m), bytes, n);
    if (pair) std::memcpy(LinkData(m) + n, bytes, n);
    VirtualCmuSendToPc(cmu_, m, scene_);
  }
  void Rec(uint16_t address, int first, int n) { Bytes(address, rec_ + first, n, pair_); }
  // For bytes that stand once, or for record fields that already hold both channels' values side
  // by side.
  void RecSingle(uint16_t address, int first, int n) { Bytes(address, rec_ + first, n, false); }
  // An output's record bytes: a STEREO bus keeps one copy for its two halves, so its pair
  // event writes them once; a MIX or MATRIX pair's are doubled.
  void RecOutput(int c, uint16_t address, int first, int n) {
    Bytes(address, rec_ + first, n, pair_ && c < CMU_OUT_STEREO_FIRST);
  }
  void Byte(uint16_t address, uint8_t value) { Bytes(address, &value, 1, false); }

  // Sets the bit when the value is non-zero; with pair the partner's bit (bit ^ 1) too.
  void Bit(uint16_t address, int bit, uint8_t value, bool pair) {
    uint8_t* m = Begin(AREA_SCENE | LINK_OP_BIT, address, pair ? 2 : 1);
    LinkData(m)[0] = MakeBitWriteCode(value != 0, 0, bit);
    if (pair) LinkData(m)[1] = MakeBitWriteCode(value != 0, 0, bit ^ 1);
    VirtualCmuSendToPc(cmu_, m, scene_);
  }
  void RecBit(uint16_t address, int bit, int field) { Bit(address, bit, rec_[field], pair_); }
  void RecBitSingle(uint16_t address, int bit, int field) { Bit(address, bit, rec_[field], false); }
  // Two bits of one byte from two record bytes.
  void BitPair(uint16_t address, int bit1, uint8_t v1, int bit2, uint8_t v2) {
    // Unlike Bit with `pair`, the two members may get different values here.
    uint8_t* m = Begin(AREA_SCENE | LINK_OP_BIT, address, 2);
    LinkData(m)[0] = MakeBitWriteCode(v1 != 0, 0, bit1);
    LinkData(m)[1] = MakeBitWriteCode(v2 != 0, 0, bit2);
    VirtualCmuSendToPc(cmu_, m, scene_);
  }

  // A write handed to a scene range handler as if the PC had made it.
  void ToHandler(SceneRangeHandler handler, uint16_t address, const uint8_t* bytes, int n) {
    uint8_t* m = Begin(AREA_SCENE | LINK_OP_DATA, address, n);
    std::memcpy(LinkData(m), bytes, n);
    // The handler works on its own copy, so a write it builds in the shared send buffer cannot
    // change the message it is still reading.
    LinkMessage copy;
    std::memcpy(copy.bytes, m, LinkTotalLength(m));
    // A handler expects the first address of its range to work out the channel; an address in no
    // range is dropped.
    const uint16_t row = VirtualCmuFindSceneRange(address);
    if (row == SCENE_RANGE_NONE) return;
    handler(cmu_, copy.bytes, scene_, VirtualCmuAddressRangeTable[row].first);
  }

  // One nibble (0 low, 1 high) of a byte; with pair the value in both nibbles.
  void Nibble(SceneRangeHandler handler, uint16_t address, int nibble, uint8_t value, bool pair) {
    // Value 0x0A over a stored 0x35 gives 0xA5 for the high nibble and 0x3A for the low one; a
    // pair gets 0xAA.
    const uint8_t v = value & kLowNibble;
    uint8_t byte = scene_[address];
    if (pair) {
      byte = static_cast<uint8_t>(v | v << 4);
    } else {
      byte = static_cast<uint8_t>(nibble ? (byte & kLowNibble) | v << 4 : (byte & 0xF0) | v);
    }
    ToHandler(handler, address, &byte, 1);
  }

  void Delay(uint16_t address, int first) {
    // The record holds two bytes for either channel, so a pair writes four different bytes
    // directly. A single channel's time goes through the delay handler.
    if (pair_) {
      RecSingle(address, first, 4);
    } else {
      ToHandler(&VirtualCmuOnDelayTime, address, rec_ + first, 2);
    }
  }

  void Assignment(SceneRangeHandler handler, uint16_t address, int first) {
    // The same two bytes twice: a pair's members receive equal assignments.
    uint8_t bytes[4] = {rec_[first], rec_[first + 1], rec_[first], rec_[first + 1]};
    ToHandler(handler, address, bytes, pair_ ? 4 : 2);
  }

 private:
  uint8_t* Begin(uint8_t type, uint16_t address, int n) {
    // The message lies in the shared send buffer, so one write must be sent before the next is
    // begun. The destination is read afresh here, which lets RebuildEffect redirect its writes.
    uint8_t* m = cmu_.VirtualCmuSendBuffer.bytes;
    SetLinkHeader(m, static_cast<size_t>(n), type, cmu_.gbMsgDestination, 0, address);
    return m;
  }

  VirtualCmu& cmu_;
  SimImage scene_;
  uint8_t* rec_;
  bool pair_;
};

void ClearFixedNibble(uint8_t& byte) {
  // 0x52 becomes 0x50, while 0x53 stays as it is.
  if ((byte & kLowNibble) == kFixedNibble) byte &= static_cast<uint8_t>(~kLowNibble);
}

// ---- Input channels --------------------------------------------------------------------

void InputTwoBitField(Rebuild& r, int c, const InputChannelOffsets& o, uint8_t value) {
  // Four channels share a byte, two bits for one channel. The other channels' bits come from the
  // scene, because the whole byte is written back.
  const uint16_t address = static_cast<uint16_t>((o.stereo ? 12244 : 10588) + o.n + o.g / 4);
  const int shift = 2 * (c & 3);
  uint8_t byte = r.scene()[address];
  const uint8_t v = value & 3;
  if (r.pair()) {
    const int nibble = shift & 4;
    // Multiplying by 5 puts the value in both halves of the pair's nibble: 2 gives binary 1010.
    byte = static_cast<uint8_t>((byte & ~(0x0F << nibble)) | (v * 5) << nibble);
  } else {
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | v << shift);
  }
  r.Byte(address, byte);
}

void InputPairTwoBitField(Rebuild& r, int c, const InputChannelOffsets& o, uint8_t value) {
  const uint16_t address = static_cast<uint16_t>(o.q + (o.stereo ? 5809 : 2834 + o.g / 8));
  // One two-bit field serves a pair, four pairs to a byte: channel 13 or 12 gives shift 4.
  // RebuildSendLevels reads this same field as the pair's L/R mono type.
  const int shift = c & 6;
  const uint8_t byte = static_cast<uint8_t>((r.scene()[address] & ~(3 << shift)) | (value & 3) << shift);
  r.Byte(address, byte);
}

bool MixPairDiffers(const uint8_t* rec, SimImage scene, int m) {
  // Record bytes 74-76 hold the MIX pair-on bits and 77-79 the bus modes as they were when the
  // record was stored. If either differs from the scene, the stored sends to that pair no longer
  // fit its buses.
  return BitOf(rec + 74, m) != SceneBit(scene, SC_MIX_PAIR_ON + m / 8, m % 8) ||
         BitOf(rec + 77, m) != SceneBit(scene, SC_MIX_BUS_MODE + m / 8, m % 8);
}

void RebuildSends(Rebuild& r, const InputChannelOffsets& o) {
  uint8_t* rec = r.rec();
  const SimImage scene = r.scene();
  const int a = o.q + (o.stereo ? 5812 : 2844) + 6 * o.g;
  const int b = o.s + (o.stereo ? 1190 : 496) + 6 * o.g;
  for (int m = 0; m < kMixPairs; ++m) {
    // For a pair whose setup differs, the scene's two bits are put into the record first, so the
    // six-byte writes below leave them unchanged. Pair 5 lies in byte 1 of the row, mask 0x0C.
    if (!MixPairDiffers(rec, scene, m)) continue;
    const int shift = (2 * m) % 8;
    const uint8_t mask = static_cast<uint8_t>(3 << shift);
    rec[176 + m / 4] = static_cast<uint8_t>((rec[176 + m / 4] & ~mask) | (scene[a + m / 4] & mask));
    rec[182 + m / 4] = static_cast<uint8_t>((rec[182 + m / 4] & ~mask) | (scene[b + m / 4] & mask));
  }
  // Byte 184 is the third byte of the second row, MIX 17-24; while a surround mode is on, the
  // scene keeps it.
  if (scene[SC_SURROUND_MODE] != 0) rec[184] = scene[b + 2];
  r.Rec(static_cast<uint16_t>(a), 176, 6);
  r.Rec(static_cast<uint16_t>(b), 182, 6);
}

bool IsPairedVariMix(SimImage scene, int mix) {
  return VirtualCmuIsPaired(KIND_MIX, mix, scene) && !VirtualCmuIsMixBusFixed(mix, scene);
}

// Record bytes 80-127 are the channel's levels and 128-175 its partner's; 189 and 190 are their
// pans, 191 the L/R mono type and 192 the link. The record is first fitted to the scene's MIX
// setup and surround mode. A pair event then writes both channels at once, while a single channel
// must also agree with a partner that is not being recalled.
void RebuildSendLevels(Rebuild& r, const InputChannelOffsets& o, VirtualCmu& cmu) {
  uint8_t* rec = r.rec();
  const SimImage scene = r.scene();
  const int i = o.g;
  const uint16_t l = static_cast<uint16_t>(o.q + (o.stereo ? 5868 : 3012) + SEND_LEVELS_PER_CHANNEL * i);
  const uint16_t p = static_cast<uint16_t>(o.q + (o.stereo ? 6252 : 4164) + i);
  const uint16_t f = static_cast<uint16_t>(o.q + (o.stereo ? 6293 : 4287) + i / 8);
  const uint16_t d = static_cast<uint16_t>(o.q + (o.stereo ? 5809 : 2834) + i / 8);
  for (int m = 0; m < kMixPairs; ++m) {
    if (!MixPairDiffers(rec, scene, m)) continue;
    // Both channels keep the scene's two bytes for a MIX pair whose setup differs: pair 3 refills
    // record bytes 86-87 and 134-135.
    std::memcpy(rec + 80 + 2 * m, scene.data() + l + 2 * m, 2);
    std::memcpy(rec + 128 + 2 * m, scene.data() + l + SEND_LEVELS_PER_CHANNEL + 2 * m, 2);
    // A linked channel's send pans follow its pan, so towards a VARI pair the record's pan
    // replaces what was just taken from the scene.
    if (IsPairedVariMix(scene, 2 * m) && rec[192] == 1) {
      rec[80 + 2 * m] = rec[189] | SEND_PAN_FLAG;
      rec[128 + 2 * m] = rec[190] | SEND_PAN_FLAG;
    }
  }
  const int mode = scene[SC_SURROUND_MODE];
  // Bytes 96 and 144 are the sends to MIX 17-24. They are computed from the pan positions and
  // divergences after the loop above, so they override stored and kept levels alike.
  if (mode != 0 && mode < SURROUND_MODES) {
    // Positions are signed, so a byte such as 0xFF must read as -1, not 255.
    auto pos = [](uint8_t b) { return static_cast<int>(static_cast<int8_t>(b)); };
    VirtualCmuSurroundSendLevels(pos(rec[221]), pos(rec[222]), rec[209], rec[210], mode, rec + 96);
    VirtualCmuSurroundSendLevels(pos(rec[223]), pos(rec[224]), rec[215], rec[216], mode, rec + 144);
    // A mode without an LFE bus leaves that slot, the send to MIX 24, at zero for both channels.
    if (SurroundBusTable[mode][SURROUND_LFE_SLOT] == 0) rec[103] = rec[151] = 0;
  }
  if (r.pair()) {
    // Levels, pans and links of both channels come from the record, so the partner checks further
    // down are not needed.
    r.RecSingle(l, 80, 2 * SEND_LEVELS_PER_CHANNEL);
    r.RecSingle(p, 189, 2);
    r.Bit(f, i & 7, rec[192], true);
    return;
  }
  // The record's pair type is compared with the scene's, which a single channel's recall leaves as
  // it is.
  const bool m3 = ((scene[d] >> (i & 6)) & 3) == LR_MONO_LR;
  const bool t3 = rec[191] == LR_MONO_LR;
  const bool crossed = m3 != t3;
  uint8_t levels[SEND_LEVELS_PER_CHANNEL];
  for (int j = 0; j < SEND_LEVELS_PER_CHANNEL; ++j) {
    // If just one side is of the L/R type, the pans do not carry over: the even-bus bytes towards
    // VARI pairs stay the scene's and the others come from the record.
    const bool keep = crossed && !IsOddMember(j) && IsPairedVariMix(scene, j);
    levels[j] = keep ? scene[l + j] : rec[80 + j];
  }
  const bool linkFlag = rec[192] != 0;
  // With the link on, the levels are not sent here; they go into the scene further down, just
  // before the pan is handled.
  if (!linkFlag) r.Bytes(l, levels, SEND_LEVELS_PER_CHANNEL, false);
  const int partnerBit = (i & 7) ^ 1;
  // With L/R on both sides and the partner not linked, the partner takes the record's send pans
  // too, keeping its own levels. PartnerOf(i) - i is +1 or -1, which selects the record after or
  // before this one.
  if (m3 && t3 && SceneBit(scene, f, partnerBit) == 0) {
    const uint16_t partner = static_cast<uint16_t>(l + (PartnerOf(i) - i) * SEND_LEVELS_PER_CHANNEL);
    uint8_t other[SEND_LEVELS_PER_CHANNEL];
    for (int j = 0; j < SEND_LEVELS_PER_CHANNEL; ++j) {
      const bool fromRecord = !IsOddMember(j) && IsPairedVariMix(scene, j);
      other[j] = fromRecord ? rec[80 + j] : scene[partner + j];
    }
    r.Bytes(partner, other, SEND_LEVELS_PER_CHANNEL, false);
  }
  // Written before the pan, so the pan handler already finds the new link state in the scene.
  r.Bit(f, i & 7, rec[192], false);
  if (linkFlag) std::memcpy(scene.data() + l, levels, SEND_LEVELS_PER_CHANNEL);
  // When the types differ the scene's own pan is handed to the handler again, so the channel's pan
  // keeps its value.
  const uint8_t pan = crossed ? scene[p] : rec[189];
  // A local message, because the pan is handed to its handler as input and not sent as a write of
  // its own.
  uint8_t m[LINK_HEADER_SIZE + 1];
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, p);
  m[LINK_OFS_DATA] = pan;
  // The handler needs the start of the pan row: `p` less the channel's index.
  VirtualCmuOnPan(cmu, m, scene, static_cast<uint16_t>(p - i));
}

// Record bytes stored as one bit per input: CH rows (eight channels a byte), stereo-half
// rows (one byte a block), in the normal or the quick section.
struct InputBitRow {
  // `field` is the record byte; `ch` and `stereo` are row addresses to which the normal or quick
  // section offset is added.
  int field;
  uint16_t ch;
  uint16_t stereo;
  bool quick;
};
constexpr InputBitRow kInputSwitchBits[] = {
    {47, 10063, 12069, false}, {48, 10066, 12070, false}, {58, 10069, 12071, false}, {68, 10057, 12067, false}};
constexpr InputBitRow kInputPointBits[] = {{193, 10054, 12066, false}, {195, 10051, 12065, false},
                                           {198, 10048, 12064, false}, {194, 2841, 5811, true},
                                           {199, 2838, 5810, true}};

template <size_t N>
void InputBits(Rebuild& r, const InputChannelOffsets& o, int bit, const InputBitRow (&rows)[N]) {
  for (const InputBitRow& row : rows) {
    const int section = row.quick ? o.q : o.n;
    // A CH row has eight channels to a byte, so it moves on by g / 8; a stereo row is a single
    // byte in its section.
    const int address = o.stereo ? row.stereo + section : row.ch + section + o.g / 8;
    r.RecBit(static_cast<uint16_t>(address), bit, row.field);
  }
}

// Writes the channel field by field from the record. A pair event repeats most fields for both
// members; those where the record has a value for either member are written as two different ones.
// The scene's MIX setup and surround mode are read here but not changed.
void RebuildInput(VirtualCmu& cmu, Rebuild& r, int c) {
  uint8_t* rec = r.rec();
  const bool pair = r.pair();
  const InputChannelOffsets o = InputOffsetsOf(c);
  const bool stereo = o.stereo;
  const int g = o.g;
  const int bit = c & 7;
  auto at = [](int address) { return static_cast<uint16_t>(address); };

  // The pair's link flags are touched by a pair event alone, so recalling one channel does not
  // alter how its pair is linked.
  if (pair) {
    if (!stereo) {
      constexpr int kFlagFields[] = {23, 24, 25, 26, 49, 59, 69};
      constexpr int kFlagBases[] = {432, 435, 438, 441, 444, 447, 450};
      for (size_t k = 0; k < std::size(kFlagFields); ++k) {
        // One bit per pair, sixteen channels to a byte: channel 70 gives (70 % 48) / 16 = 1 and
        // (70 % 16) / 2 = 3, so the second byte, bit 3.
        r.RecBitSingle(at(kFlagBases[k] + o.s48 + (c % 48) / 16), (c % 16) / 2, kFlagFields[k]);
      }
    } else {
      const int b = (c & 7) / 2;
      // Stereo inputs pack two flags in a byte, the first in bits 0-3 and the second in bits 4-7,
      // one bit per pair.
      r.BitPair(at(1184 + o.s), b, rec[23], b + 4, rec[24]);
      r.BitPair(at(1185 + o.s), b, rec[25], b + 4, rec[26]);
      r.BitPair(at(1186 + o.s), b, rec[49], b + 4, rec[59]);
      r.RecBitSingle(at(1187 + o.s), b, 69);
    }
  }
  r.RecBit(at((stereo ? 12068 : 10060 + g / 8) + o.n), bit, 27);
  r.Rec(at((stereo ? 12248 : 10596) + o.n + g), 28, 1);
  InputTwoBitField(r, c, o, rec[29]);
  // The second channel's value is the last byte of the record, which is why 233 bytes are
  // required.
  const uint8_t att[2] = {rec[30], rec[232]};
  r.Bytes(at((stereo ? 12108 : 10180) + o.n + g), att, pair ? 2 : 1, false);
  if (pair) {
    // The two members have separate values here. Adding 1 for the partner's bit relies on the even
    // channel number a pair event gives.
    r.BitPair(at(360 + c / 8), c & 7, rec[230], (c & 7) + 1, rec[231]);
  } else {
    r.RecBitSingle(at(360 + c / 8), c & 7, 230);
  }
  r.Rec(at((stereo ? 12116 : 10204) + o.n + 16 * g), 31, 16);
  InputBits(r, o, bit, kInputSwitchBits);
  r.Rec(InputGateAddress(c), 50, 8);
  r.Rec(InputCompAddress(c), 60, 8);
  r.Delay(at((stereo ? 12384 : 11004) + o.n + 2 * g), 70);
  RebuildSends(r, o);
  r.RecBit(at(stereo ? 1189 + o.s : 462 + o.s48 + (c % 48) / 8), bit, 188);
  // A single channel must leave the pair's type alone, since its partner shares it;
  // RebuildSendLevels, called below, compares that type with the record's.
  if (pair) InputPairTwoBitField(r, c, o, rec[191]);
  InputBits(r, o, bit, kInputPointBits);
  RebuildSendLevels(r, o, cmu);
  r.Rec(at((stereo ? 1246 : 664) + o.s + g), 196, 1);
  r.Rec(at((stereo ? 1238 : 640) + o.s + g), 197, 1);
  r.Rec(at((stereo ? 5860 : 2988) + o.q + g), 200, 1);
  // DCA and mute group assignments go through their scene handlers instead of being written
  // directly, so a recall is treated like a change made on the PC.
  r.Assignment(&VirtualCmuOnDcaAssign, at((stereo ? 12072 : 10072) + o.n + 2 * g), 201);
  r.Assignment(&VirtualCmuOnMuteGroupAssign, at((stereo ? 12088 : 10120) + o.n + 2 * g), 203);
  if (stereo) {
    // A stereo input sets the bit of both halves even for a single event; a CH channel sets its
    // own, and its partner's in a pair.
    r.Bit(at(6292 + o.q), c & 6, rec[205], true);
  } else {
    r.RecBit(at(4284 + o.q + g / 8), bit, 205);
  }
  const uint16_t surround = at((stereo ? 6260 : 4188) + o.q + 4 * g);
  // A pair takes the whole flags byte for both records. A single channel changes bit 1 alone, so
  // the pair link and pattern bits stand.
  if (pair) {
    r.RecSingle(at(surround + 3), 207, 1);
    r.RecSingle(at(surround + 7), 207, 1);
  } else {
    r.Bit(at(surround + 3), 1, stereo ? rec[207] : (rec[207] & 2), false);
  }
  r.RecSingle(at(surround + 2), 208, 1);
  if (pair && !stereo) r.RecSingle(at(surround + 6), 208, 1);
  // Six divergence bytes per channel, 209-214 and 215-220; twelve cover both.
  r.RecSingle(at((stereo ? 1254 : 688) + o.s + 6 * g), 209, pair ? 12 : 6);
  const uint16_t divergenceLink = at(stereo ? 1304 + o.s : 832 + o.s + g / 8);
  if (pair) {
    r.BitPair(divergenceLink, c & 7, rec[228], (c & 7) + 1, rec[229]);
  } else {
    r.RecBitSingle(divergenceLink, c & 7, 228);
  }
  // The same positions RebuildSendLevels used for the surround levels, so stored pan and sends
  // agree.
  r.RecSingle(surround, 221, 2);
  if (pair) r.RecSingle(at(surround + 4), 223, 2);
}

// ---- Output channels -------------------------------------------------------------------

enum class OutKind { Mix, Matrix, Stereo };

void OutputPairSelector(Rebuild& r, OutKind kind, int c) {
  const uint8_t v = r.rec()[119];
  if (v > 2 || kind == OutKind::Matrix) return;
  // Three states in two bits: 0 sets the first, 2 the second, 1 clears both. A higher value writes
  // nothing.
  const uint8_t b1 = v == 0, b2 = v == 2;
  if (kind == OutKind::Mix) {
    r.Bit(static_cast<uint16_t>(2278 + c / 8), c & 7, b1, r.pair());
    r.Bit(static_cast<uint16_t>(2284 + c / 8), c & 7, b2, r.pair());
  } else {
    const int k = (c & 3) / 2;
    r.Bit(2298, k, b1, false);
    r.Bit(2299, k, b2, false);
  }
}

void MixToMatrixSends(Rebuild& r, uint16_t base, bool stereo) {
  uint8_t* rec = r.rec();
  const SimImage scene = r.scene();
  for (int m = 0; m < kMatrixPairs; ++m) {
    // Bytes 68-69 hold the stored MATRIX pairing. Where it differs, the scene's two sends are kept
    // for both channels: pair 5 refills bytes 80-81 and 104-105.
    if (BitOf(rec + 68, m) == SceneBit(scene, SC_MATRIX_PAIR_ON + m / 8, m % 8)) continue;
    std::memcpy(rec + 70 + 2 * m, scene.data() + base + 2 * m, 2);
    std::memcpy(rec + 94 + 2 * m, scene.data() + base + 24 + 2 * m, 2);
  }
  if (stereo) {
    // A STEREO bus has matrix sends for both of its halves, so it writes both sets.
    r.RecSingle(base, 70, 48);
  } else {
    r.RecSingle(base, 70, r.pair() ? 48 : 24);
  }
}

// The same record layout serves the three output kinds; they differ in addresses and in how a pair
// is stored. MIX and MATRIX pairs hold doubled fields, while a STEREO bus mostly keeps one copy.
// STEREO reaches this function through pair events alone, as RebuildBlock drops the others.
void RebuildOutput(Rebuild& r, OutKind kind, int c) {
  uint8_t* rec = r.rec();
  const bool pair = r.pair();
  auto at = [](int address) { return static_cast<uint16_t>(address); };
  const int j = c - CMU_OUT_MATRIX_FIRST;
  const int k = (c & 3) / 2;
  if (pair) {
    switch (kind) {
      case OutKind::Mix: {
        // One bit per pair, sixteen channels to a byte: MIX index 18 is byte 1, bit 1.
        const int bit = (c % 16) / 2;
        r.RecBitSingle(at(2211 + c / 16), bit, 24);
        r.RecBitSingle(at(2214 + c / 16), bit, 25);
        r.RecBitSingle(at(2217 + c / 16), bit, 53);
        r.RecBitSingle(at(2220 + c / 16), bit, 63);
        r.RecBitSingle(at(182 + c / 16), bit, 124);
        break;
      }
      case OutKind::Matrix: {
        const int bit = (j % 16) / 2;
        r.RecBitSingle(at(2300 + j / 16), bit, 24);
        r.RecBitSingle(at(2302 + j / 16), bit, 25);
        r.RecBitSingle(at(2304 + j / 16), bit, 53);
        r.RecBitSingle(at(2306 + j / 16), bit, 63);
        break;
      }
      case OutKind::Stereo:
        r.BitPair(2292, k, rec[24], k + 2, rec[25]);
        r.BitPair(2293, k, rec[53], k + 2, rec[63]);
        break;
    }
  }
  const bool mix = kind == OutKind::Mix, matrix = kind == OutKind::Matrix;
  const int bitMix = c & 7, bitMatrix = j & 7;
  auto outBit = [&](int mixBase, int matrixBase, int stereoAddress, int stereoBit, int field) {
    // RecBit also sets the partner's bit in a pair event; the STEREO branch uses RecBitSingle
    // because the bit stands for the whole bus.
    if (mix) r.RecBit(at(mixBase + c / 8), bitMix, field);
    else if (matrix) r.RecBit(at(matrixBase + j / 8), bitMatrix, field);
    else r.RecBitSingle(at(stereoAddress), stereoBit, field);
  };
  auto outAt = [&](int mixAddress, int matrixAddress, int stereoAddress) {
    return at(mix ? mixAddress : matrix ? matrixAddress : stereoAddress);
  };
  r.RecOutput(c, outAt(16032 + c, 18012 + j, 17846 + k), 26, 1);
  r.RecOutput(c, outAt(16080 + 24 * c, 18036 + 24 * j, 17848 + 24 * k), 27, 24);
  outBit(14818, 17942, 17747, k, 51);
  outBit(14824, 17945, 17748, k, 52);
  r.RecOutput(c, OutputCompAddress(c), 54, 8);
  outBit(14812, 17939, 17746, c & 3, 62);
  const uint16_t delay = outAt(17616 + 2 * c, 18804 + 2 * j, 17912 + 2 * (c & 3));
  r.Delay(delay, 64);
  // A MATRIX has no sends to MATRIX buses, so it skips this step.
  if (!matrix) MixToMatrixSends(r, at(OutputMatrixSendAddress(c, 0)), kind == OutKind::Stereo);
  if (mix) r.RecBit(at(14806 + c / 8), bitMix, 118);
  if (kind == OutKind::Stereo) r.RecBitSingle(17745, k, 118);
  OutputPairSelector(r, kind, c);
  if (mix) r.RecSingle(at(9840 + c), 120, pair ? 2 : 1);
  if (mix) {
    r.RecBit(at(9786 + c / 8), bitMix, 122);
    r.RecBit(at(2272 + c / 8), bitMix, 123);
  }
  outBit(14800, 17936, 17744, k, 125);
  if (mix || matrix) {
    outBit(9780, 9958, 0, 0, 127);
  } else {
    r.RecBitSingle(9950, k, 127);
  }
  r.RecOutput(c, outAt(2224 + c, 2308 + j, 2294 + k), 126, 1);
  if (kind == OutKind::Stereo) {
    r.RecSingle(at(9952 + 2 * k), 128, 1);
    r.RecSingle(at(9953 + 2 * k), 129, 1);
    if (c >= CMU_OUT_STEREO_FIRST + 2) r.BitPair(9950, 4, rec[130], 5, rec[137]);
  } else {
    const uint16_t fader = outAt(9792 + c, 9964 + j, 0);
    if (pair) {
      // A MIX or MATRIX pair uses the two bytes differently: the even one takes record byte 129
      // marked with SEND_PAN_FLAG, the odd one byte 128. A single channel writes byte 128
      // unmarked.
      const uint8_t bytes[2] = {static_cast<uint8_t>(rec[129] | SEND_PAN_FLAG), rec[128]};
      r.Bytes(fader, bytes, 2, false);
    } else {
      r.RecSingle(fader, 128, 1);
    }
  }
  outBit(9944, 9961, 9951, k, 131);
  // Two channels share a byte, the even one in the low nibble: MIX index 5 is the high nibble of
  // the third byte.
  if (mix) r.Nibble(&VirtualCmuOnDcaAssign, at(14832 + c / 2), c & 1, rec[133], pair);
  if (mix) r.Nibble(&VirtualCmuOnMuteGroupAssign, at(14856 + c / 2), c & 1, rec[134], pair);
  if (matrix) r.Nibble(&VirtualCmuOnMuteGroupAssign, at(17952 + j / 2), j & 1, rec[134], pair);
  if (kind == OutKind::Stereo) r.Nibble(&VirtualCmuOnMuteGroupAssign, 17749, (c - CMU_OUT_STEREO_FIRST) / 2, rec[134], false);
  if (mix) {
    r.RecBit(at(9888 + c / 8), bitMix, 135);
    r.Rec(at(9894 + c), 136, 1);
  }
}

// ---- Processing blocks -----------------------------------------------------------------

uint16_t OutputRecordAddress(int c, int mixBase, int matrixBase, int stereoBase, int stride) {
  if (c < CMU_OUT_MATRIX_FIRST) return static_cast<uint16_t>(mixBase + stride * c);
  if (c < CMU_OUT_STEREO_FIRST) return static_cast<uint16_t>(matrixBase + stride * (c - CMU_OUT_MATRIX_FIRST));
  // Both halves of a STEREO bus share one record, hence the division by 2.
  return static_cast<uint16_t>(stereoBase + stride * ((c - CMU_OUT_STEREO_FIRST) / 2));
}

void KeepLowNibble(uint8_t& byte, uint8_t stored) {
  // Record 0x52 over a stored 0x03 gives 0x53: the scene's low nibble survives the recall.
  byte = static_cast<uint8_t>((byte & 0xF0) | (stored & kLowNibble));
}

void RebuildEffect(VirtualCmu& cmu, Rebuild& r, int n, bool live) {
  constexpr uint16_t kEffectHeader = 2356, kEffectType = 19861, kEffectParams = 19864, kEffectStride = 80;
  constexpr int kEffectWrite = 47;
  uint8_t* rec = r.rec();
  // While a recall is held in its first phase the live set is left untouched. Leaving here comes
  // before the routing is changed, so nothing needs restoring.
  if (live && cmu.gwRecallHold != 0 && cmu.gwRecallPhase == 0) return;
  SimImage scene = live ? VirtualCmuLiveScene(cmu) : r.scene();
  const uint8_t destination = cmu.gbMsgDestination;
  const uint16_t mode = cmu.gwAnswerMode;
  // Live writes go out under the preview engine's destination; the caller's destination and answer
  // mode are saved above and restored at the end.
  if (live) {
    cmu.gbMsgDestination = LINK_ID_ENGINE_PREVIEW;
    cmu.gwAnswerMode = ANSWER_MODE_KEEP_DESTINATION;
  }
  // A second writer, since the live scene may differ from the one `r` addresses.
  Rebuild target(cmu, scene, rec, false);
  target.RecSingle(static_cast<uint16_t>(kEffectHeader + 16 * n), 0, 16);
  const uint16_t type = static_cast<uint16_t>(kEffectType + kEffectStride * n);
  // Type and parameters go into the scene first and leave as one write: 47 bytes from 19861 end
  // where the 44 parameter bytes from 19864 end. The two bytes between keep the scene's values.
  scene[type] = rec[21];
  std::memcpy(scene.data() + kEffectParams + kEffectStride * n, rec + 22, 44);
  target.Bytes(type, scene.data() + type, kEffectWrite, false);
  cmu.gbMsgDestination = destination;
  cmu.gwAnswerMode = mode;
}

void RebuildBlock(VirtualCmu& cmu, Rebuild& r, int kind, int c, bool pairEvent) {
  uint8_t* rec = r.rec();
  const SimImage scene = r.scene();
  switch (kind) {
    case kKindInput: {
      if (c >= CMU_INPUT_COUNT) return;
      if (c >= CMU_CH_COUNT) {
        const int type = VirtualCmuGetPairLrMonoType(c, scene);
        // A stereo input in STEREO mode is recalled as a pair, and in the other modes as a single
        // channel; an event of the wrong form is ignored.
        if (!pairEvent && type == LR_MONO_STEREO) return;
        if (pairEvent && type != LR_MONO_STEREO) return;
      }
      if (pairEvent || c == 0 || c == CMU_CH_COUNT) {
        ClearFixedNibble(rec[50]);
        ClearFixedNibble(rec[60]);
      }
      RebuildInput(cmu, r, c);
      return;
    }
    case kKindOutput: {
      if (c >= CMU_OUT_COUNT) return;
      const OutKind out = c < CMU_OUT_MATRIX_FIRST ? OutKind::Mix : c < CMU_OUT_STEREO_FIRST ? OutKind::Matrix : OutKind::Stereo;
      // A STEREO bus cannot be recalled by halves.
      if (out == OutKind::Stereo && !pairEvent) return;
      if (pairEvent || c == 0 || c == CMU_OUT_MATRIX_FIRST || c == CMU_OUT_STEREO_FIRST) ClearFixedNibble(rec[54]);
      RebuildOutput(r, out, c);
      return;
    }
    case kKindInputEq: {
      if (c >= CMU_INPUT_COUNT) return;
      const InputChannelOffsets o = InputOffsetsOf(c);
      r.RecBit(static_cast<uint16_t>((o.stereo ? 12068 : 10060 + o.g / 8) + o.n), c & 7, 21);
      r.Rec(static_cast<uint16_t>((o.stereo ? 12248 : 10596) + o.n + o.g), 22, 1);
      r.Rec(static_cast<uint16_t>((o.stereo ? 12116 : 10204) + o.n + 16 * o.g), 24, 16);
      InputTwoBitField(r, c, o, rec[23]);
      return;
    }
    case kKindOutputEq: {
      if (c >= CMU_OUT_COUNT) return;
      const uint16_t address = OutputRecordAddress(c, 16080, 18036, 17848, 24);
      r.RecOutput(c, address, 21, 24);
      return;
    }
    case kKindGate: {
      if (c >= CMU_INPUT_COUNT) return;
      const uint16_t address = InputGateAddress(c);
      // A gate recall keeps the scene's low nibble of the first byte and the two bytes after it;
      // the remaining five come from the record.
      KeepLowNibble(rec[21], scene[address]);
      rec[22] = scene[address + 1];
      rec[23] = scene[address + 2];
      r.Rec(address, 21, 8);
      return;
    }
    case kKindInputComp: {
      if (c >= CMU_INPUT_COUNT) return;
      const uint16_t address = InputCompAddress(c);
      KeepLowNibble(rec[21], scene[address]);
      r.Rec(address, 21, 8);
      return;
    }
    case kKindOutputComp: {
      if (c >= CMU_OUT_COUNT) return;
      const uint16_t address = OutputCompAddress(c);
      KeepLowNibble(rec[21], scene[address]);
      r.RecOutput(c, address, 21, 8);
      return;
    }
    case kKindGeq: {
      constexpr uint16_t kGeqRecords = 18864, kGeqParams = 19632;
      if (c >= GEQ_COUNT) return;
      const uint16_t address = static_cast<uint16_t>(kGeqRecords + 32 * c);
      // Byte 52 is the last of the 32 written, and its bit 0 stays the scene's.
      rec[52] = static_cast<uint8_t>((rec[52] & ~1) | (scene[address + 31] & 1));
      r.Rec(address, 21, 32);
      r.Rec(static_cast<uint16_t>(kGeqParams + 8 * c), 53, 8);
      return;
    }
    case kKindEffect:
      if (c < EFFECT_COUNT) RebuildEffect(cmu, r, c, pairEvent);
      return;
    default:
      return;
  }
}

}  // namespace

bool VirtualCmuOnChannelBlockEvent(VirtualCmu& cmu, uint8_t* message) {
  // The address word carries the block kind in its high byte and the channel with the P bit in its
  // low byte: 0x0485 is an input pair event for channels 4 and 5.
  const uint16_t event = LinkAddress(message);
  const int kind = event >> 8;
  const uint8_t low = event & 0xFF;
  const bool pairEvent = (low & kPairEventBit) != 0;
  int channel = low & kChannelMask;
  // Returns true for refused events as well as for rebuilt ones, so the result does not tell
  // whether a record was applied.
  if (kind < kFirstBlockKind || kind > kKindEffect) return true;
  // A record shorter than its kind's is refused: nothing past the received data is read.
  if (LinkDataLength(message) < kRecordLength[kind - kFirstBlockKind]) return true;
  // The effect block's P bit picks the live set, not a pair.
  const bool pair = pairEvent && kind != kKindEffect;
  if (pair) channel &= ~1;

  LinkMessage record;
  // The rebuild edits the record while it merges in scene values, so it works on a copy and the
  // received message stays intact.
  std::memcpy(record.bytes, LinkData(message), static_cast<size_t>(LinkDataLength(message)));
  // Held at 1 for the whole rebuild and cleared after it; a return added in between would leave
  // the mark set.
  cmu.gbSceneAddrMark = 1;
  Rebuild r(cmu, VirtualCmuCurrentScene(cmu), record.bytes, pair);
  RebuildBlock(cmu, r, kind, channel, pairEvent);
  cmu.gbSceneAddrMark = 0;
  // Input and output records are the two kinds that rebuild whole channels; the port caches are
  // cleared after them so that older values are not reused.
  if (kind == kKindInput || kind == kKindOutput) VirtualCmuClearPortCaches(cmu);
  return true;
}
