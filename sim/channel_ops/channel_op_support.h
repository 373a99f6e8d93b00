#pragma once
// What the table-driven channel operations share: the channel codes they take, the calling
// forms of their row handlers, the scratch records and mode of one operation, and the
// generic copy primitives that most rows name.
#include <cstdint>
#include <initializer_list>

#include "sim/virtual_cmu.h"

// ---- Channel codes ---------------------------------------------------------------------
// 0-95 input channels, 96-111 stereo-input sides, 128-175 MIX, 176-199 MATRIX, 200-203 the
// STEREO sides; 0xFFF0-0xFFFF name scratch records. Kinds as ChannelKindOfIndex (9 = none).
using ChannelCode = uint16_t;
constexpr ChannelCode SCRATCH_CODE_FIRST = 0xFFF0;
constexpr int CHANNEL_KINDS = 9;   // kinds with a table entry (0-8)
constexpr bool IsScratchCode(int code) { return code >= SCRATCH_CODE_FIRST; }
int ChannelIndexInKind48(int code);
// 1 for kinds without pair bits (stereo inputs, STEREO), 0 for no channel, else the pair bit.
int VirtualCmuIsChannelPaired(int code, SimImage scene);
int VirtualCmuGetLrMonoType(int code, SimImage scene);
// The first scene byte of a kind's pair bits, or PAIR_BITS_NONE.
constexpr uint16_t PAIR_BITS_NONE = 0xFFFF;
uint16_t PairBitsAddress(int kind);

// ---- Handler forms -----------------------------------------------------------------------
struct CopyArgs {
  int dst;
  uint16_t dstOffset;
  int src;
  uint16_t srcOffset;
  SimImage image;
};
// Gives dst the src value of one parameter; `k` is the row's constant (generic rows only).
using CopyHandler = void (*)(VirtualCmu& cmu, const CopyArgs& a, int k);
// Acts on both channels of the pair of the even code.
using PairHandler = void (*)(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);

// ---- State of one operation --------------------------------------------------------------
constexpr int COPY_SCRATCH_SLOTS = 16;
constexpr int COPY_SCRATCH_BYTES = 48;
constexpr int COPY_REQUEST_BYTES = 21;
// CopyPairMode values.
constexpr uint8_t COPY_PAIR_MODE_COPY = 0;        // pairing and CH COPY
constexpr uint8_t COPY_PAIR_MODE_MOVE_SINGLE = 1;
constexpr uint8_t COPY_PAIR_MODE_MOVE_PAIRS = 2;
// One operation runs at a time, under the simulation's lock, so one set serves them all.
struct ChannelOpState {
  uint8_t CopyScratchSlots[COPY_SCRATCH_SLOTS][COPY_SCRATCH_BYTES] = {};
  uint8_t CopyPairMode = COPY_PAIR_MODE_COPY;
  uint8_t VirtualCmuCopyRequest[COPY_REQUEST_BYTES] = {};
};
ChannelOpState& ChannelOps();
uint8_t* ScratchRecord(int code);

// ---- Messages ------------------------------------------------------------------------------
// A scene bit write with one code, applied and routed.
void SendSceneBit(VirtualCmu& cmu, SimImage image, uint16_t address, int bit, bool value);
// A bit write of the codes given (byte offset 0) in `area`, applied and routed.
void SendBitCodes(VirtualCmu& cmu, SimImage image, AreaCode area, uint16_t address, std::initializer_list<uint8_t> codes);
// A data write of `n` bytes in `area`, applied to `image` and routed.
void SendBytes(VirtualCmu& cmu, SimImage image, AreaCode area, uint16_t address, const uint8_t* bytes, int n);
// The template the block senders take: a scene data write to the message destination.
LinkMessage SceneBlockTemplate(const VirtualCmu& cmu);
// The Engine Setup area of the engine being simulated.
AreaCode EngineSetupArea(const VirtualCmu& cmu);

// While an operation runs its answers are held back (the routing word holds this bit); writes
// made inside `send` reach the PC at once.
constexpr uint16_t ROUTE_HOLD_BIT = 0x0002;
template <class Send>
void WithRouteOpen(VirtualCmu& cmu, Send send) {
  cmu.gwAnswerMode &= ~ROUTE_HOLD_BIT;
  send();
  cmu.gwAnswerMode |= ROUTE_HOLD_BIT;
}
// The setup and tracking rows of the engine being simulated stand still while that engine
// previews: they belong to the live show, not to the previewed scene.
bool SetupRowsFrozen(VirtualCmu& cmu);

// ---- Generic primitives --------------------------------------------------------------------
// One bit per channel; k = 1 indexes by blocks of 48.
void VirtualCmuCopyBit(VirtualCmu& cmu, const CopyArgs& a, int by48);
void VirtualCmuCopyBytes(VirtualCmu& cmu, const CopyArgs& a, int n);
// One bit per pair, gated by CopyPairMode; k = bit base for the kinds whose pairs share a byte.
void VirtualCmuCopyPairBit(VirtualCmu& cmu, const CopyArgs& a, int bitBase);
// Whether a pair-level parameter may be copied between the two codes in the current mode.
bool PairGateOpen(const CopyArgs& a);
// Switches a channel's bit off in a row of one bit per channel (indexed by 24).
void SwitchBitOff(VirtualCmu& cmu, int code, uint16_t offset, SimImage image);

// Moves one value along a range of channels as CH MOVE does: src's value ends at dst, and
// every channel from dst on to src takes its neighbour's one step closer to dst (both members
// of each pair when `pairs`). `copy(to, from)` copies one value; scratch records 0 and 1 hold
// what src had.
template <class Copy>
void RotateChannels(int dst, int src, int step, bool pairs, Copy copy) {
  constexpr int kSaved = SCRATCH_CODE_FIRST, kSavedPartner = SCRATCH_CODE_FIRST + 1;
  copy(kSaved, src);
  if (pairs) copy(kSavedPartner, src | 1);
  for (int cur = src; cur != dst; cur += step) {
    copy(cur, cur + step);
    if (pairs) copy(cur | 1, (cur + step) | 1);
  }
  copy(dst, kSaved);
  if (pairs) copy(dst | 1, kSavedPartner);
}
