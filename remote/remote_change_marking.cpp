/*
 * Turns writes to the local store into dirty marks that record what has changed for the remote
 * console. OnRemoteLocalChange translates written bytes or bits into a parameter and an index,
 * looks them up in a mark table, lets the row's adjuster narrow or replace the mask, and hands the
 * result to MarkFound, which also weighs where the change came from. Cue writes take their own
 * path through bit maps that keep the current state for CueOn, and pairing events mark whole
 * channels or buses. Of the areas that exist per engine only the selected engine's count, and the
 * assignment is read afresh for each call.
 */
#include "remote/remote_change_marking.h"

#include <iterator>

#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "remote/remote_dirty_set.h"

namespace {

// Set in `kind` when each data byte names a single bit instead of holding a new value.
constexpr int kRemoteMarkBitWrite = 0x40;
// The last members are inclusive. Outputs share one index space, mixes 0-47, matrices 48-71 and
// stereo 72-75; inputs also start at 0, so an index means nothing without its class.
constexpr uint16_t kMarkInputLast = 111;
constexpr uint16_t kMarkMixLast = 47;
constexpr uint16_t kMarkMatrixFirst = 48;
constexpr uint16_t kMarkMatrixLast = 71;
constexpr uint16_t kMarkStereoFirst = 72;
constexpr uint16_t kMarkStereoLast = 75;
constexpr uint16_t kMarkDcaLast = 11;
constexpr uint16_t kMarkAny = REMOTE_MARK_ANY_SUB;
constexpr int kRemotePanBit = 15;          // word 1
constexpr int kRemoteAttBit = 17;          // word 1
// Word 3 holds twelve send levels in bits 0-11 and the pans of six mix pairs in bits 12-17.
constexpr int kRemoteSendPanFirst = 12;    // word 3, six bits
constexpr int kRemoteSendPans = 6;
constexpr int kRemoteCueBit = 2;
// Counted from 0. While this mix is a surround bus its send level is marked in word 1 instead of
// word 3.
constexpr int kLfeMix = 23;
// The three ends are exclusive and each byte covers eight channels: 14 bytes for 112 inputs, 6 for
// 48 mixes, 3 for 24 matrices.
constexpr int kCueInputEnd = 216;          // input cue bytes 202-215
constexpr int kCueMixEnd = 222;            // mix cue bytes 216-221
constexpr int kCueMatrixEnd = 225;         // matrix cue bytes 222-224
constexpr int kCueWholeRange = 29;         // bytes 202-230, as the setup dialog writes them
// The HA GAIN option marks word 1 bit 17 of every channel whose patched port's gain changed.
constexpr int kMarkHaGainOption = 1;
constexpr int kMarkAttOption = 0;
constexpr int kMarkInEqHpfOption = 1;
constexpr int kMarkOutEqHighOption = 1;
// Two bytes for each of the 112 input channels, 224 in all.
constexpr int kMarkPatchInputEnd = PATCH_INPUT_SOURCES + 2 * (kMarkInputLast + 1);
constexpr int kMarkUnitGainsFirst = 148;   // 38 bytes per unit, 32 ports each
// Exclusive, which makes (528 - 148) / 38 = 10 units. Their ports are 0-319, and the internal ones
// go on at 320.
constexpr int kMarkUnitGainsEnd = 528;
constexpr int kMarkUnitBytes = 38;
constexpr int kMarkUnitPorts = 32;
constexpr int kMarkInternalGainsFirst = 44;   // Console Setup 44-55: internal ports 320-331
constexpr int kMarkInternalGainsEnd = 56;
constexpr int kMarkInternalPortFirst = 320;
constexpr int kMarkEffectReturnPortFirst = 332;   // Scene 12400 + n: port 332 + n

// Channel masks carry their word number beside the bits; the bus, DCA and global masks made with B
// do not.
constexpr uint32_t W(int word, int bit) { return RemoteChannelWordMask(word, 1u << bit); }
constexpr uint32_t B(int bit) { return 1u << bit; }

// The word number sits in the top four bits, which leaves 28 for marks.
int RemoteMaskWord(uint32_t mask) { return static_cast<int>(mask >> 28); }

// ---- adjusters ----
uint32_t RemoteMaskIfInputLead(const RemoteAssign&, int, int index, int, uint32_t mask) {
  // The odd member of a linked pair marks nothing and leaves it to the even one: with 4 and 5
  // linked, 4 keeps its mask and 5 gets 0, which FindRemoteMarkRow treats as no match.
  return (index & 1) && IsInputPairLinked(index) ? 0 : mask;
}
uint32_t RemoteMaskIfOutputLead(const RemoteAssign&, int, int index, int, uint32_t mask) {
  // The same rule for outputs, where `index` counts mixes, matrices and stereo outputs in one
  // sequence.
  return (index & 1) && IsOutputChannelPaired(index) ? 0 : mask;
}
// MATRIX and STEREO rows follow the lead only there; MIX rows also only on the lead.
uint32_t RemoteMaskIfBusLead(const RemoteAssign& a, int id, int index, int sub, uint32_t mask) {
  return RemoteMaskIfOutputLead(a, id, index, sub, mask);
}
uint32_t RemoteMaskIfLowBand(const RemoteAssign& a, int id, int index, int sub, uint32_t mask) {
  // This adjuster and RemoteMaskIfHpf exclude each other, because the HPF frequency and the LOW
  // band frequency share word 0 bit 5; the IN EQ option decides which of them may set it.
  return a.inEq == kMarkInEqHpfOption ? 0 : RemoteMaskIfInputLead(a, id, index, sub, mask);
}
uint32_t RemoteMaskIfHpf(const RemoteAssign& a, int id, int index, int sub, uint32_t mask) {
  return a.inEq == kMarkInEqHpfOption ? RemoteMaskIfInputLead(a, id, index, sub, mask) : 0;
}
// Word 1 bit 17 stands for ATT only under this option; under the HA GAIN option MarkPatchedGains
// uses the same bit for the port's gain.
uint32_t RemoteMaskIfAtt(const RemoteAssign& a, int, int, int, uint32_t mask) { return a.att == kMarkAttOption ? mask : 0; }
// An output EQ band's bit by the OUT EQ option (the remote's four bands are local bands 5-2 or
// 3-0); kField 0 Q / type, 1 frequency, 2 gain. kLead: the odd member of a pair marks nothing.
template <int kField, bool kLead>
uint32_t RemoteOutEqMask(const RemoteAssign& a, int id, int index, int band, uint32_t) {
  // Passes 1 as a probe, since the real mask is computed below; 0 comes back for the odd member of
  // a pair.
  if (kLead && RemoteMaskIfOutputLead(a, id, index, band, 1) == 0) return 0;
  // By default local bands 5 to 2 become remote bands 0 to 3, while 1 and 0 give 4 and 5 and are
  // dropped. With the high option local bands 3 to 0 do, and 4 and 5 turn negative.
  const int remoteBand = (a.outEq == kMarkOutEqHighOption ? 3 : 5) - band;
  if (remoteBand < 0 || remoteBand > 3) return 0;
  // Three bits per band, starting at bit 4: remote band 3 with field 2 gives 4 + 9 + 2 = 15.
  return B(4 + 3 * remoteBand + kField);
}
uint32_t RemoteMaskIfEven(const RemoteAssign&, int, int index, int, uint32_t mask) {
  // Of the four stereo indices only 72 and 74 mark a name.
  return index == kMarkStereoFirst || index == kMarkStereoFirst + 2 ? mask : 0;
}
uint32_t RemoteMaskIfBit1(const RemoteAssign&, int, int, int sub, uint32_t mask) { return sub == 1 ? mask : 0; }
uint32_t RemoteStereoFaderMask(const RemoteAssign&, int, int, int sub, uint32_t mask) {
  // Sub-index 1 is marked in bit 3; any other keeps the bit given by the table row.
  return sub == 1 ? B(3) : mask;
}
uint32_t RemoteSendSwitchMask(const RemoteAssign& a, int, int, int sub, uint32_t mask) {
  const int r = LocalToRemoteMix(a, sub);
  // The row gives the first bit of a run of mixes and r moves it: W(2, 0) with r = 5 marks bit 5,
  // W(2, 12) marks bit 17. The word number is split off first so that the shift does not touch it.
  return r < 0 ? 0 : RemoteChannelWordMask(RemoteMaskWord(mask), (mask & REMOTE_WORD_BITS) << r);
}
uint32_t RemoteSendLevelMask(const RemoteAssign& a, int, int, int mix, uint32_t) {
  const bool surround = IsSurroundBus(mix);
  // Tested before the mapping, so it marks even when the assigned mix block does not cover this
  // mix.
  if (mix == kLfeMix && surround) return W(1, 9);
  const int r = LocalToRemoteMix(a, mix);
  if (r < 0) return 0;
  // A surround bus counts as single even when it is paired, so each of its mixes keeps a level bit
  // of its own.
  if (surround || !IsOutputChannelPaired(mix)) return W(3, r);
  if (!(mix & 1)) return W(3, kRemoteSendPanFirst + r / 2);   // the even byte holds the send pan
  // The odd mix of a pair marks the level of both: r = 5 sets bits 4 and 5, while r = 4 in the
  // line above sets pan bit 14.
  return RemoteChannelWordMask(3, (1u << (r & ~1)) | (1u << ((r & ~1) + 1)));
}

// Rows of the scene mark table: Scene address, local index range, sub-index, class, mask, adjuster.
constexpr RemoteMarkRow kRemoteSceneMarks[] = {
    {2988, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 0), RemoteMaskIfInputLead},
    {2838, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 1), RemoteMaskIfInputLead},
    {2832, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 3), nullptr},
    {10063, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 17), RemoteMaskIfInputLead},
    {10069, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 18), RemoteMaskIfInputLead},
    {10066, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 0), RemoteMaskIfInputLead},
    // EQ band records (Q, frequency, gain, type byte; sub-index the band): band 3 is the
    // remote's LOW band only under the LOW option.
    {10204, 0, kMarkInputLast, 3, REMOTE_MARK_INPUT, W(0, 4), RemoteMaskIfLowBand},
    {10204, 0, kMarkInputLast, 2, REMOTE_MARK_INPUT, W(0, 7), RemoteMaskIfInputLead},
    {10204, 0, kMarkInputLast, 1, REMOTE_MARK_INPUT, W(0, 10), RemoteMaskIfInputLead},
    {10204, 0, kMarkInputLast, 0, REMOTE_MARK_INPUT, W(0, 13), RemoteMaskIfInputLead},
    {10207, 0, kMarkInputLast, 3, REMOTE_MARK_INPUT, W(0, 4), RemoteMaskIfLowBand},
    {10207, 0, kMarkInputLast, 2, REMOTE_MARK_INPUT, W(0, 7), RemoteMaskIfInputLead},
    {10207, 0, kMarkInputLast, 1, REMOTE_MARK_INPUT, W(0, 10), RemoteMaskIfInputLead},
    {10207, 0, kMarkInputLast, 0, REMOTE_MARK_INPUT, W(0, 13), RemoteMaskIfInputLead},
    {10205, 0, kMarkInputLast, 3, REMOTE_MARK_INPUT, W(0, 5), RemoteMaskIfLowBand},
    {10205, 0, kMarkInputLast, 2, REMOTE_MARK_INPUT, W(0, 8), RemoteMaskIfInputLead},
    {10205, 0, kMarkInputLast, 1, REMOTE_MARK_INPUT, W(0, 11), RemoteMaskIfInputLead},
    {10205, 0, kMarkInputLast, 0, REMOTE_MARK_INPUT, W(0, 14), RemoteMaskIfInputLead},
    {10206, 0, kMarkInputLast, 3, REMOTE_MARK_INPUT, W(0, 6), RemoteMaskIfLowBand},
    {10206, 0, kMarkInputLast, 2, REMOTE_MARK_INPUT, W(0, 9), RemoteMaskIfInputLead},
    {10206, 0, kMarkInputLast, 1, REMOTE_MARK_INPUT, W(0, 12), RemoteMaskIfInputLead},
    {10206, 0, kMarkInputLast, 0, REMOTE_MARK_INPUT, W(0, 15), RemoteMaskIfInputLead},
    {SC_INPUT_HPF_FREQ, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 5), RemoteMaskIfHpf},
    {SC_INPUT_HPF_ON, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 18), RemoteMaskIfHpf},
    // Compressor record bytes 0, 5, 6, 7, 3, 2, 4; gate record bytes 0, 5, 3, 7, 6, 4.
    {10812, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 19), RemoteMaskIfInputLead},
    {10817, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 20), RemoteMaskIfInputLead},
    {10818, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 21), RemoteMaskIfInputLead},
    {10819, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 22), RemoteMaskIfInputLead},
    {10815, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 23), RemoteMaskIfInputLead},
    {10814, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 24), RemoteMaskIfInputLead},
    {10816, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 25), RemoteMaskIfInputLead},
    {10620, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 1), RemoteMaskIfInputLead},
    {10625, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 2), RemoteMaskIfInputLead},
    {10623, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 3), RemoteMaskIfInputLead},
    {10627, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 4), RemoteMaskIfInputLead},
    {10626, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 5), RemoteMaskIfInputLead},
    {10624, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 6), RemoteMaskIfInputLead},
    {SC_INPUT_ATT, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, kRemoteAttBit), RemoteMaskIfAtt},
    {4191, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, RemoteChannelWordMask(1, B(7) | B(8)), nullptr},
    {688, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 10), nullptr},
    {689, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 14), nullptr},
    {4188, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 11), RemoteMaskIfInputLead},
    {4189, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 12), RemoteMaskIfInputLead},
    {832, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 13), nullptr},
    {4164, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, kRemotePanBit), nullptr},
    {2841, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(1, 16), RemoteMaskIfInputLead},
    {2844, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(2, 0), RemoteSendSwitchMask},
    {496, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(2, 12), RemoteSendSwitchMask},
    {3012, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(3, 0), RemoteSendLevelMask},
    {2347, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(0), nullptr},
    {9792, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(0), nullptr},
    {9792, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(0), nullptr},
    {9952, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(0), RemoteStereoFaderMask},
    {9780, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(1), nullptr},
    {9780, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(1), RemoteMaskIfBusLead},
    {9780, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(1), RemoteMaskIfBusLead},
    {9776, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(3), nullptr},
    {9776, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(3), nullptr},
    {14818, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(17), nullptr},
    {14818, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(17), RemoteMaskIfBusLead},
    {14818, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(17), RemoteMaskIfBusLead},
    {14824, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(18), RemoteMaskIfBusLead},
    {14824, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(18), RemoteMaskIfBusLead},
    {14824, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(18), nullptr},
    // Output EQ band records and compressor records: the odd member of a MIX or MATRIX pair
    // follows its lead.
    {16080, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, 0, RemoteOutEqMask<0, true>},
    {16083, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, 0, RemoteOutEqMask<0, true>},
    {16081, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, 0, RemoteOutEqMask<1, true>},
    {16082, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, 0, RemoteOutEqMask<2, true>},
    {16080, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, 0, RemoteOutEqMask<0, true>},
    {16083, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, 0, RemoteOutEqMask<0, true>},
    {16081, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, 0, RemoteOutEqMask<1, true>},
    {16082, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, 0, RemoteOutEqMask<2, true>},
    {16080, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, 0, RemoteOutEqMask<0, false>},
    {16083, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, 0, RemoteOutEqMask<0, false>},
    {16081, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, 0, RemoteOutEqMask<1, false>},
    {16082, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, 0, RemoteOutEqMask<2, false>},
    {17232, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(19), RemoteMaskIfBusLead},
    {17237, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(20), RemoteMaskIfBusLead},
    {17238, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(21), RemoteMaskIfBusLead},
    {17239, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(22), RemoteMaskIfBusLead},
    {17235, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(23), RemoteMaskIfBusLead},
    {17234, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(24), RemoteMaskIfBusLead},
    {17236, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(25), RemoteMaskIfBusLead},
    {17232, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(19), RemoteMaskIfBusLead},
    {17237, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(20), RemoteMaskIfBusLead},
    {17238, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(21), RemoteMaskIfBusLead},
    {17239, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(22), RemoteMaskIfBusLead},
    {17235, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(23), RemoteMaskIfBusLead},
    {17234, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(24), RemoteMaskIfBusLead},
    {17236, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(25), RemoteMaskIfBusLead},
    {17232, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(19), nullptr},
    {17237, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(20), nullptr},
    {17238, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(21), nullptr},
    {17239, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(22), nullptr},
    {17235, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(23), nullptr},
    {17234, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(24), nullptr},
    {17236, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(25), nullptr},
    {9992, 0, kMarkDcaLast, kMarkAny, REMOTE_MARK_DCA, B(0), nullptr},
    {10004, 0, kMarkDcaLast, kMarkAny, REMOTE_MARK_DCA, B(1), nullptr},
    {10006, 0, kMarkDcaLast, kMarkAny, REMOTE_MARK_DCA, B(2), nullptr},
    {REMOTE_MARK_END, 0, 0, 0, 0, 0, nullptr},
};
// Name area bases.
constexpr RemoteMarkRow kRemoteNameMarks[] = {
    {NAME_INPUT_SHORT_FIRST, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 26), nullptr},
    {NAME_INPUT_LONG_FIRST, 0, kMarkInputLast, kMarkAny, REMOTE_MARK_INPUT, W(0, 27), nullptr},
    {NAME_OUTPUT_SHORT_FIRST, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(26), nullptr},
    {NAME_OUTPUT_SHORT_FIRST, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(26), nullptr},
    {NAME_OUTPUT_SHORT_FIRST, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(26), RemoteMaskIfEven},
    {NAME_OUTPUT_LONG_FIRST, 0, kMarkMixLast, kMarkAny, REMOTE_MARK_MIX, B(27), nullptr},
    {NAME_OUTPUT_LONG_FIRST, kMarkMatrixFirst, kMarkMatrixLast, kMarkAny, REMOTE_MARK_MATRIX, B(27), nullptr},
    {NAME_OUTPUT_LONG_FIRST, kMarkStereoFirst, kMarkStereoLast, kMarkAny, REMOTE_MARK_STEREO, B(27), RemoteMaskIfEven},
    {REMOTE_MARK_END, 0, 0, 0, 0, 0, nullptr},
};
// Console Setup addresses, the bit as sub-index.
constexpr RemoteMarkRow kRemoteConsoleMarks[] = {
    {CS_SELECTED_INPUT, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(2), nullptr},
    {137, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(3), nullptr},
    {176, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(5), nullptr},
    {CS_CUE_MODE, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(4), RemoteMaskIfBit1},
    {CS_SELECTED_SCENE, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(6), nullptr},
    {CS_CURRENT_SCENE, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(7), nullptr},
    {REMOTE_MARK_END, 0, 0, 0, 0, 0, nullptr},
};
// Like the other tables this one ends with a REMOTE_MARK_END row; the search has no other bound,
// so the row must stay last.
constexpr RemoteMarkRow kRemoteCommonMarks[] = {
    {CM_PAIR_MODE, 0, 0, kMarkAny, REMOTE_MARK_GLOBAL, B(9), nullptr},
    {REMOTE_MARK_END, 0, 0, 0, 0, 0, nullptr},
};

const RemoteMarkRow* RemoteMarkRows(RemoteMarkTable table) {
  switch (table) {
    case RemoteMarkTable::Scene: return kRemoteSceneMarks;
    case RemoteMarkTable::Name: return kRemoteNameMarks;
    case RemoteMarkTable::ConsoleSetup: return kRemoteConsoleMarks;
    default: return kRemoteCommonMarks;
  }
}

bool RemoteMarkAreaOfSelectedEngine(const CSystemData& sd, int area, AreaCode base) {
  // An engine's area is the base, or the base plus AREA_SECOND_OFFSET for the second engine. A
  // write to the engine that is not selected gives false, and the callers then mark nothing for
  // it.
  if (area == base) return sd.GetSelectedEngine() == 0;
  if (area == base + AREA_SECOND_OFFSET) return sd.GetSelectedEngine() == 1;
  return false;
}

}  // namespace

// Walks the rows in order and takes the first that matches id, index range and sub-index and still
// has a mask after its adjuster. *cls and *mask are written only on success, so callers must test
// the result first.
bool FindRemoteMarkRow(RemoteMarkTable table, const RemoteAssign& a, int id, int index, int sub, int* cls,
                       uint32_t* mask) {
  for (const RemoteMarkRow* row = RemoteMarkRows(table); row->id != REMOTE_MARK_END; ++row) {
    if (row->id != id || index < row->first || index > row->last) continue;
    if (row->sub != REMOTE_MARK_ANY_SUB && row->sub != sub) continue;
    uint32_t m = row->mask;
    if (row->adjuster) {
      m = row->adjuster(a, id, index, sub, m);
      // An empty mask means that the row does not apply under the present settings or pairing; the
      // search goes on as if it had not matched.
      if (m == 0) continue;
    }
    *cls = row->cls;
    *mask = m;
    return true;
  }
  return false;
}

void RemoteChangeMarker::MarkFound(const RemoteAssign& a, int cls, int index, uint32_t mask, int origin) {
  // Origin 0 is a local change; any other value is the remote channel + 1 that sent it. A remote
  // input change is not marked back as it stands, but settings linked to it may have to be.
  if (cls == REMOTE_MARK_INPUT) {
    if (origin != 0) MarkRemotePairPartner(a, origin, index, mask);
    else dirty_.MarkChannel(a, index, mask, true);
    return;
  }
  // The remote console shows its own bus, global and DCA changes already.
  if (origin != 0) return;
  switch (cls) {
    case REMOTE_MARK_MIX: dirty_.MarkMix(a, index, mask, true); break;
    case REMOTE_MARK_MATRIX: dirty_.MarkMatrix(a, index, mask, true); break;
    case REMOTE_MARK_STEREO: dirty_.MarkStereo(a, index, mask, true); break;
    case REMOTE_MARK_GLOBAL: dirty_.MarkGlobal(mask, true); break;
    default: dirty_.MarkDca(index, mask, true); break;
  }
}

// Handles input changes that came from the remote console. Three kinds can give marks, the ATT
// bit, the pan bit and the send pans, and each looks for linked settings beside the changed one;
// all other masks are dropped.
void RemoteChangeMarker::MarkRemotePairPartner(const RemoteAssign& a, int origin, int ch, uint32_t mask) {
  // The origin is the remote channel + 1 the change came in on; compared through the
  // assignment, so any CH ASSIGN tells the channel's own change from its partner's.
  const bool own = origin == LocalToRemoteChannel(a, ch) + 1;
  // For an unmapped channel `own` is false, since -1 + 1 = 0 and the origin is not 0 here.
  const int word = RemoteMaskWord(mask);
  const uint32_t bits = mask & REMOTE_WORD_BITS;
  // Bits 12-17, that is 0x3F000.
  const uint32_t sendPans = ((1u << kRemoteSendPans) - 1) << kRemoteSendPanFirst;
  if (word == 1 && bits == (1u << kRemoteAttBit)) {
    // ch ^ 1 is the other member of the pair: 4 gives 5 and 5 gives 4.
    if (IsInputPairLinked(ch)) dirty_.MarkChannel(a, ch ^ 1, mask, true);
  } else if (word == 1 && bits == (1u << kRemotePanBit)) {
    // A pan that changed on another channel than the one the remote console set is marked for that
    // channel. For the channel's own pan no mark goes back, but with the pan link on its six send
    // pans are marked.
    if (!own) dirty_.MarkChannel(a, ch, mask, true);
    else if (GetInputVariPanLink(ch)) dirty_.MarkChannel(a, ch, RemoteChannelWordMask(3, sendPans), true);
  } else if (word == 3 && (bits & sendPans) == bits) {
    // The same link in the other direction: a send pan marks the pan. This test and the next are
    // independent, so one change can mark both the channel's pan and the partner's send pan.
    if (GetInputVariPanLink(ch)) dirty_.MarkChannel(a, ch, W(1, kRemotePanBit), true);
    // Needs `own`: if the partner's change arrives with the same origin, it must not mark the
    // first channel back.
    if (GetInputPairPanMode(ch) != 0 && own) dirty_.MarkChannel(a, ch ^ 1, mask, true);
  }
}

void RemoteChangeMarker::OnRemoteLocalChange(const CSystemData& sd, int kind, int area, int address,
                                             const uint8_t* data, int length, int origin) {
  // One snapshot for the whole write, so that all its bytes are judged by the same assignment.
  const RemoteAssign a = ReadRemoteAssign(sd);
  const bool bitWrite = (kind & kRemoteMarkBitWrite) != 0;
  for (int i = 0; i < length; ++i) {
    // A bit write packs a byte offset into bits 3-5 and the bit number into bits 0-2: 0x1A means
    // bit 2 of address + 3.
    const int at = bitWrite ? address + ((data[i] >> 3) & 7) : address + i;
    const int bit = bitWrite ? data[i] & 7 : -1;
    int cls = 0;
    uint32_t mask = 0;
    if (RemoteMarkAreaOfSelectedEngine(sd, area, AREA_SCENE)) {
      int channel = -1, index = -1;
      // The bit is passed on for bit writes, and SCENE_NO_BIT for byte writes; an id of 0 is
      // treated below as no parameter.
      const int id = SceneAddressToParam(at, &channel, &index, bitWrite ? bit : SCENE_NO_BIT);
      // Channel-less parameters (the surround mode, the DCA slots) carry their index alone.
      const int local = channel >= 0 ? channel : (index >= 0 ? index : 0);
      if (id == SC_EFFECT_RETURN_GAINS && channel >= 0) {
        // This gain belongs to a port and not to an input channel, so the channels to mark are
        // those patched to port 332 + n.
        MarkPatchedGains(a, kMarkEffectReturnPortFirst + channel, 1, origin);
      } else if (id != 0 && FindRemoteMarkRow(RemoteMarkTable::Scene, a, id, local, index, &cls, &mask)) {
        MarkFound(a, cls, local, mask, origin);
      }
    } else if (RemoteMarkAreaOfSelectedEngine(sd, area, AREA_PATCH)) {
      // A new input patch changes the gain the HA GAIN option shows for the channel.
      if (a.att == kMarkHaGainOption && at >= PATCH_INPUT_SOURCES && at < kMarkPatchInputEnd) {
        // Two source bytes per channel: offsets 10 and 11 both mean channel 5.
        MarkFound(a, REMOTE_MARK_INPUT, (at - PATCH_INPUT_SOURCES) / 2, W(1, kRemoteAttBit), origin);
      }
    } else if (RemoteMarkAreaOfSelectedEngine(sd, area, AREA_UNIT)) {
      // One unit's ports at once; the rest of the write is the same unit or beyond the gains.
      if (a.att == kMarkHaGainOption && at >= kMarkUnitGainsFirst && at < kMarkUnitGainsEnd) {
        // Address 200 gives (200 - 148) / 38 = unit 1, ports 32-63. All ports of the unit are
        // taken, whichever of its bytes was written.
        MarkPatchedGains(a, (at - kMarkUnitGainsFirst) / kMarkUnitBytes * kMarkUnitPorts, kMarkUnitPorts, origin);
      }
      break;
    } else if (RemoteMarkAreaOfSelectedEngine(sd, area, AREA_NAME)) {
      int index = -1, size = -1;
      const int base = NameOffsetToIndex(at, &index, &size);
      // The base of the name area serves as the row's id, and the sub-index is not used.
      if (base >= 0 && FindRemoteMarkRow(RemoteMarkTable::Name, a, base, index, 0, &cls, &mask)) {
        MarkFound(a, cls, index, mask, origin);
      }
      // The loop's own ++i makes the last step: with names of 4 bytes and `at` on the second byte,
      // i grows by 2 here and then lands on the next name. In a bit write each data byte has an
      // address of its own, so nothing may be skipped.
      if (base >= 0 && !bitWrite) i += size - 1 - (at - base - index * size);   // the rest of that name
    } else if (area == AREA_CONSOLE_SETUP && at >= kMarkInternalGainsFirst && at < kMarkInternalGainsEnd) {
      // Address 44 is port 320 and address 55 is port 331. The option is tested inside the branch,
      // so under other options these addresses do not go on to the setup table.
      if (a.att == kMarkHaGainOption) MarkPatchedGains(a, kMarkInternalPortFirst + at - kMarkInternalGainsFirst, 1, origin);
    } else if (area == AREA_CONSOLE_SETUP) {
      // A word's two bytes both stand for it.
      const int word = at == CS_SELECTED_SCENE + 1 || at == CS_CURRENT_SCENE + 1 ? at - 1 : at;
      // A byte write names no single bit, so REMOTE_MARK_BYTE_WRITE takes the place of the
      // sub-index.
      if (FindRemoteMarkRow(RemoteMarkTable::ConsoleSetup, a, word, 0, bitWrite ? bit : REMOTE_MARK_BYTE_WRITE, &cls,
                            &mask)) {
        MarkFound(a, cls, 0, mask, origin);
      }
    } else if (area == AREA_COMMON_SETUP) {
      if (FindRemoteMarkRow(RemoteMarkTable::CommonSetup, a, at, 0, bitWrite ? bit : REMOTE_MARK_BYTE_WRITE, &cls,
                            &mask)) {
        MarkFound(a, cls, 0, mask, origin);
      }
    }
  }
}

void RemoteChangeMarker::MarkPatchedGains(const RemoteAssign& a, int firstPort, int ports, int origin) {
  // Tested here as well because the effect return path calls without looking at the option.
  if (a.att != kMarkHaGainOption) return;
  // All channels are checked, since several may be patched to the same port and each of them needs
  // its own mark.
  for (int ch = 0; ch <= kMarkInputLast; ++ch) {
    const int port = GetInputChannelPort(ch);
    if (port >= firstPort && port < firstPort + ports) MarkFound(a, REMOTE_MARK_INPUT, ch, W(1, kRemoteAttBit), origin);
  }
}

// Keeps one bit per remote channel or bus and marks the cue only when that bit changes. `local`
// follows the numbering of its class, so matrices start at 48.
void RemoteChangeMarker::UpdateCueBit(const RemoteAssign& a, int cls, int local, bool on) {
  int remote = -1;
  std::atomic<uint8_t>* map = nullptr;
  switch (cls) {
    case REMOTE_MARK_INPUT: remote = LocalToRemoteChannel(a, local); map = cueChannels_; break;
    case REMOTE_MARK_MIX: remote = LocalToRemoteMix(a, local); map = cueMixes_; break;
    default: remote = LocalToRemoteMatrix(a, local); map = cueMatrices_; break;
  }
  // The maps are indexed by remote number, so an unassigned channel has no bit to update.
  if (remote < 0) return;
  // Remote channel 13 is bit 5 of byte 1, mask 0x20.
  const auto bit = static_cast<uint8_t>(1u << (remote & 7));
  // The data thread and the setup dialog both update the maps: one atomic step per bit.
  std::atomic<uint8_t>& byte = map[remote / 8];
  const uint8_t was = on ? byte.fetch_or(bit) : byte.fetch_and(static_cast<uint8_t>(~bit));
  // fetch_or and fetch_and return the byte as it was before. When two threads set the same bit,
  // only one of them sees it change, so the mark is made once.
  if (((was & bit) != 0) == on) return;
  const uint32_t cue = 1u << kRemoteCueBit;
  switch (cls) {
    case REMOTE_MARK_INPUT: dirty_.MarkChannel(a, local, RemoteChannelWordMask(0, cue), true); break;
    case REMOTE_MARK_MIX: dirty_.MarkMix(a, local, cue, true); break;
    default: dirty_.MarkMatrix(a, local, cue, true); break;
  }
}

void RemoteChangeMarker::OnRemoteCueChange(const CSystemData& sd, int kind, int area, int address,
                                           const uint8_t* data, int length) {
  // Only byte writes are read, because the loop below takes data[i] as eight cue states at once.
  if ((kind & kRemoteMarkBitWrite) || !RemoteMarkAreaOfSelectedEngine(sd, area, AREA_ENGINE_SETUP)) return;
  const RemoteAssign a = ReadRemoteAssign(sd);
  for (int i = 0; i < length; ++i) {
    const int at = address + i;
    // The write may start before the cue bytes or run past them; only 202-224 hold cue bits that
    // are kept here.
    if (at < ES_CUE_FIRST || at >= kCueMatrixEnd) continue;
    for (int b = 0; b < 8; ++b) {
      const bool on = (data[i] >> b) & 1;
      // Byte 204 bit 3 is input 19, byte 217 bit 0 is mix 8, and byte 223 bit 1 is matrix output
      // 57.
      if (at < kCueInputEnd) UpdateCueBit(a, REMOTE_MARK_INPUT, (at - ES_CUE_FIRST) * 8 + b, on);
      else if (at < kCueMixEnd) UpdateCueBit(a, REMOTE_MARK_MIX, (at - kCueInputEnd) * 8 + b, on);
      else UpdateCueBit(a, REMOTE_MARK_MATRIX, kMarkMatrixFirst + (at - kCueMixEnd) * 8 + b, on);
    }
  }
  // The whole range says every cue bit, so what no local channel stands for any more drops out
  // of the maps; a shorter write keeps the stored bits of the bytes it does not cover.
  if (address <= ES_CUE_FIRST && address + length >= ES_CUE_FIRST + kCueWholeRange) {
    ForgetUnassignedCues(a);
  }
}

// Walks the maps from the remote side, because a bit whose assignment is gone can no longer be
// reached from a local channel. It marks nothing dirty: the mark calls take a local number, and
// these bits have none.
void RemoteChangeMarker::ForgetUnassignedCues(const RemoteAssign& a) {
  const auto clear = [](std::atomic<uint8_t>* map, int remote) {
    map[remote / 8].fetch_and(static_cast<uint8_t>(~(1u << (remote & 7))));
  };
  // The elements are one byte each, so sizeof times 8 is the number of cue bits in the map.
  for (int r = 0; r < int(sizeof cueChannels_) * 8; ++r) {
    if (RemoteToLocalChannel(a, r) < 0) clear(cueChannels_, r);
  }
  for (int r = 0; r < int(sizeof cueMixes_) * 8; ++r) {
    if (RemoteToLocalMix(a, r) < 0) clear(cueMixes_, r);
  }
  for (int r = 0; r < int(sizeof cueMatrices_) * 8; ++r) {
    if (RemoteToLocalMatrix(a, r) < 0) clear(cueMatrices_, r);
  }
}

bool RemoteChangeMarker::CueOn(int cls, int remote) const {
  // The matrix map is the default, so any class other than input and mix reads it.
  const std::atomic<uint8_t>* map = cueMatrices_;
  int bytes = int(std::size(cueMatrices_));
  if (cls == REMOTE_MARK_INPUT) {
    map = cueChannels_;
    bytes = int(std::size(cueChannels_));
  } else if (cls == REMOTE_MARK_MIX) {
    map = cueMixes_;
    bytes = int(std::size(cueMixes_));
  }
  // The range is tested before the map is touched, so -1 or a number beyond the map reads as off.
  return remote >= 0 && remote < 8 * bytes && ((map[remote / 8].load() >> (remote & 7)) & 1) != 0;
}

// Kind 0 is an input pair, any other an output pair. The adjusters answer differently once a
// pairing changes, so what they may have held back or moved to another bit is marked again as a
// whole.
void RemoteChangeMarker::OnRemotePairEvent(const CSystemData& sd, int kind, int channel) {
  // The bits in use in each channel word: 28, 19, 24 (two runs of twelve send switch bits) and 18
  // (twelve levels and six pans).
  static constexpr uint32_t kAllBits[REMOTE_CHANNEL_WORDS] = {0x0FFFFFFF, 0x7FFFF, 0xFFFFFF, 0x3FFFF};
  const RemoteAssign a = ReadRemoteAssign(sd);
  // Either member may be given: 4 and 5 both lead to c = 4.
  const int c = channel & ~1;
  if (kind == 0) {
    for (int ch = c; ch <= c + 1; ++ch) {
      for (int w = 0; w < REMOTE_CHANNEL_WORDS; ++w) dirty_.MarkChannel(a, ch, RemoteChannelWordMask(w, kAllBits[w]), true);
    }
    return;
  }
  // Stereo outputs, 72 and up, match neither branch and mark nothing.
  if (c <= kMarkMixLast) {
    dirty_.MarkMix(a, c, REMOTE_WORD_BITS, true);
    dirty_.MarkMix(a, c + 1, REMOTE_WORD_BITS, true);
    const int r = LocalToRemoteMix(a, c);
    // Without a remote mix for the bus there are no send bits to name in the channel words.
    if (r < 0) return;
    // For r = 4 this is level bits 4 and 5 and pan bit 14; the switches below are bits 4, 5, 16
    // and 17.
    const uint32_t levels = B(r) | B(r + 1) | B(kRemoteSendPanFirst + r / 2);
    const uint32_t switches = B(r) | B(r + 1) | B(12 + r) | B(13 + r);
    // The sends are kept in the channel words, so a change of the mix pair has to be marked in
    // every assigned channel.
    for (int pair = 0; pair < REMOTE_PAIRS; ++pair) {
      if (a.channelPairs[pair] == 0) continue;
      for (int half = 0; half < 2; ++half) {
        const int local = RemoteToLocalChannel(a, 2 * pair + half);
        // Also passes over pairs beyond the channels this machine has, for which the map returns
        // -1.
        if (local < 0) continue;
        dirty_.MarkChannel(a, local, RemoteChannelWordMask(3, levels), true);
        dirty_.MarkChannel(a, local, RemoteChannelWordMask(2, switches), true);
      }
    }
  } else if (c <= kMarkMatrixLast) {
    // Unlike a mix pair, a matrix pair marks only its two buses and nothing in the channels.
    dirty_.MarkMatrix(a, c, REMOTE_WORD_BITS, true);
    dirty_.MarkMatrix(a, c + 1, REMOTE_WORD_BITS, true);
  }
}
