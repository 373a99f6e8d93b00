/*
 * Maps a channel, and where needed a group, to one byte or bit in the scene or the setup areas,
 * then reads or sends it. The helpers at the top check the range and build a target, with NO_FLAG
 * or OUT_OF_RANGE for a bad channel or group, and most accessors hand that target on. The output
 * fader, balance and CUE functions use addresses directly and so test the channel themselves.
 * GetDcaMuteGroupUser goes the other way and searches the channels for a user of a group.
 */
#include "data/accessors/channel_module_accessors.h"

#include "data/accessors/param_access.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/channel_lists.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

using namespace param;

namespace {

constexpr int kInputMuteSafe = 110;
// Indexed by OwnCueBank, so the first entry must stay the bank of the console whose number byte is
// 0.
constexpr int kInputCueBanks[] = {ES_CUE_FIRST, ES_CUE_FIRST + ES_CUE_BANK_STRIDE};
constexpr int kOutputCueBanks[] = {216, 280};
constexpr int kOutputMuteSafe = 124;
constexpr int kPairFlag2211 = 2211;
constexpr int kPairFlag2214 = 2214;
constexpr int kFlag9944 = 9944;

constexpr int kDcaKind = 0;
constexpr int kMuteKind = 1;
constexpr int kGroupsPerSide = 4;
// With shorter channel lists only the first half of each channel kind is searched.
constexpr int kReducedInputs = 48;
constexpr int kReducedStereoHalves = 8;
constexpr int kReducedMixes = 24;
constexpr int kReducedMatrices = 12;

bool IsGroup(int n) { return n >= 0 && n < DCA_GROUPS; }
bool IsSharedGroup(int n) { return n >= SHARED_GROUP_FIRST && n < DCA_GROUPS; }
int OwnCueBank() { return GetByte(AREA_CONSOLE_SETUP, CS_CONSOLE_NUMBER) ? 1 : 0; }

// Expects the address of the byte that already holds the channel and picks just the bit. Callers
// compute that address before this range check, so the address function also runs for a bad ch.
FlagTarget InputSceneBit(int ch, int address) {
  return IsInputChannel(ch) ? FlagInArea(AREA_SCENE, address, ch & 7) : NO_FLAG;
}
ByteTarget InputSceneByte(int ch, int address) {
  return IsInputChannel(ch) ? InArea(AREA_SCENE, address) : OUT_OF_RANGE;
}
// Setup flags lie eight channels to a byte from base: channel 13 with kInputMuteSafe gives byte
// 110 + 1 = 111, bit 5.
FlagTarget InputSetupBit(int ch, int base) {
  return IsInputChannel(ch) ? FlagInArea(AREA_ENGINE_SETUP, base + ch / 8, ch & 7) : NO_FLAG;
}
// The address function gets the full n, so n & 7 is enough for the bit: n 9 uses bit 1.
FlagTarget InputGroup(int ch, int kind, int n) {
  return IsInputChannel(ch) && IsGroup(n) ? FlagInArea(AREA_SCENE, InputGroupAssignAddress(kind, ch, n), n & 7) : NO_FLAG;
}

// Bit of a shared group in an output's assign byte (two outputs share each byte).
int OutputGroupBit(int ch, int n) {
  if (IsStereoOutput(ch)) return n + kGroupsPerSide * StereoBus(ch) - SHARED_GROUP_FIRST;
  // The & 7 removes the 8 that shared group numbers start from: n 10 gives bit 2 on an even
  // channel and 14 & 7 = bit 6 on an odd one.
  return (n + kGroupsPerSide * (ch & 1)) & 7;
}
FlagTarget OutputGroup(int ch, int kind, int n) {
  if (!IsOutputChannel(ch) || !IsSharedGroup(n)) return NO_FLAG;
  return FlagInArea(AREA_SCENE, OutputAssignAddress(kind, ch), OutputGroupBit(ch, n));
}

FlagTarget OutputSceneBit(int ch, int address, int bit) {
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, address, bit) : NO_FLAG;
}

// Stereo bus 0 uses bit 1 and bus 1 uses bit 2, one higher than their mute safe bits.
int OutputCueBit(int ch) { return IsStereoOutput(ch) ? StereoBus(ch) + 1 : ch & 7; }

// A CUE press goes to the own bank, and to the other one as well when the cue banks are linked.
void SendCue(const int (&banks)[2], int offset, int bit, int on) {
  int own = OwnCueBank();
  SendBit(AREA_ENGINE_SETUP, banks[own] + offset, bit, on);
  bool both = GetBit(AREA_COMMON_SETUP, CM_CUE_LINK, 0) || GetBit(AREA_CONSOLE_SETUP, CS_CUE_MODE, 0);
  if (both) SendBit(AREA_ENGINE_SETUP, banks[1 - own] + offset, bit, on);
}

// Output level and balance bytes: a paired MIX or MATRIX keeps its level in the odd member
// and its balance (pan form) in the even one; STEREO keeps the level in the even member and
// the balance, without the pan bit, in the odd one.
int LevelMember(int ch) {
  if (IsStereoOutput(ch)) return ch & ~1;
  return IsOutputChannelPaired(ch) ? ch | 1 : ch;
}
// Gives -1 for an unpaired MIX or MATRIX, which has no balance byte; callers must test for it
// before using the result as a channel. For a pair of channels 4 and 5, balance is at 4 and level
// at 5.
int BalanceMember(int ch) {
  if (IsStereoOutput(ch)) return ch | 1;
  return IsOutputChannelPaired(ch) ? ch & ~1 : -1;
}

}  // namespace

void SetInputChannelOn(int ch, int on) { WriteFlag(InputSceneBit(ch, QuickInputBitAddress(SC_INPUT_ON, ch)), on); }
int GetInputChannelOn(int ch) { return ReadFlag(InputSceneBit(ch, QuickInputBitAddress(SC_INPUT_ON, ch))); }
void SetInputFader(int ch, int level) { Write(InputSceneByte(ch, QuickInputByteAddress(SC_INPUT_FADER, ch)), level); }
int GetInputFader(int ch) { return Read(InputSceneByte(ch, QuickInputByteAddress(SC_INPUT_FADER, ch))); }
void SetInputDcaAssign(int ch, int n, int on) { WriteFlag(InputGroup(ch, kDcaKind, n), on); }
int GetInputDcaAssign(int ch, int n) { return ReadFlag(InputGroup(ch, kDcaKind, n)); }
void SetInputMuteGroupAssign(int ch, int n, int on) { WriteFlag(InputGroup(ch, kMuteKind, n), on); }
int GetInputMuteGroupAssign(int ch, int n) { return ReadFlag(InputGroup(ch, kMuteKind, n)); }
void SetInputInsertPoint(int ch, int point) { Write(InputSceneByte(ch, InputChannelByteAddress(SC_INPUT_INSERT_POINT, ch)), point); }
int GetInputInsertPoint(int ch) { return Read(InputSceneByte(ch, InputChannelByteAddress(SC_INPUT_INSERT_POINT, ch))); }
void SetInputInsertOn(int ch, int on) { WriteFlag(InputSceneBit(ch, NormalInputBitAddress(SC_INPUT_INSERT_ON, ch)), on); }
int GetInputInsertOn(int ch) { return ReadFlag(InputSceneBit(ch, NormalInputBitAddress(SC_INPUT_INSERT_ON, ch))); }
void SetInputDirectOutPoint(int ch, int point) {
  Write(InputSceneByte(ch, InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, ch)), point);
}
void SetInputDirectOutLevel(int ch, int level) {
  Write(InputSceneByte(ch, InputChannelRecord6Address(SC_INPUT_DIRECT_OUT_LEVEL, ch)), level);
}
int GetInputDirectOutLevel(int ch) { return Read(InputSceneByte(ch, InputChannelRecord6Address(SC_INPUT_DIRECT_OUT_LEVEL, ch))); }
void SetInputRecallSafe(int ch, int on) { WriteFlag(InputSetupBit(ch, ES_INPUT_RECALL_SAFE), on); }
int GetInputRecallSafe(int ch) { return ReadFlag(InputSetupBit(ch, ES_INPUT_RECALL_SAFE)); }
void SetInputMuteSafe(int ch, int on) { WriteFlag(InputSetupBit(ch, kInputMuteSafe), on); }
int GetInputMuteSafe(int ch) { return ReadFlag(InputSetupBit(ch, kInputMuteSafe)); }
void SetInputCue(int ch, int on) {
  if (IsInputChannel(ch)) SendCue(kInputCueBanks, ch / 8, ch & 7, on);
}
// Looks at the own bank alone, even when SendCue has written both.
int GetInputCue(int ch) { return ReadFlag(InputSetupBit(ch, kInputCueBanks[OwnCueBank()])); }

void SetInputPortRecallSafe(int ch, int on) {
  int byte = 0;
  int bit = 0;
  if (GetChannelPortRecallSafeBit(ch, &byte, &bit) != PATCH_NONE) SendBit(AREA_ENGINE_SETUP, byte, bit, on);
}

void SetOutputChannelOn(int ch, int on) { WriteFlag(OutputSceneBit(ch, QuickOutputBitAddress(SC_OUTPUT_ON, ch), OutputBit(ch)), on); }
int GetOutputChannelOn(int ch) { return ReadFlag(OutputSceneBit(ch, QuickOutputBitAddress(SC_OUTPUT_ON, ch), OutputBit(ch))); }

// LevelMember leads both channels of a pair to one byte, so moving either fader changes the shared
// level: with 4 and 5 paired, a level set on 4 is stored at 5.
void SetOutputFader(int ch, int level) {
  if (IsOutputChannel(ch)) SendByte(AREA_SCENE, QuickOutputByteAddress(SC_OUTPUT_FADER, LevelMember(ch)), level);
}
int GetOutputFader(int ch) {
  return IsOutputChannel(ch) ? GetByte(AREA_SCENE, QuickOutputByteAddress(SC_OUTPUT_FADER, LevelMember(ch))) : 0;
}

void SetOutputBalance(int ch, int balance) {
  if (!IsOutputChannel(ch)) return;
  int member = BalanceMember(ch);
  if (member < 0) return;
  int value = IsStereoOutput(ch) ? CentredByte(balance) : PanFormByte(balance);
  SendByte(AREA_SCENE, QuickOutputByteAddress(SC_OUTPUT_FADER, member), value);
}
int GetOutputBalance(int ch) {
  if (!IsOutputChannel(ch) || BalanceMember(ch) < 0) return PAN_CENTRE;
  uint8_t byte = static_cast<uint8_t>(GetByte(AREA_SCENE, QuickOutputByteAddress(SC_OUTPUT_FADER, BalanceMember(ch))));
  return static_cast<int8_t>(SignExtend7(byte)) + PAN_CENTRE;
}

// DCA assignment is for MIX outputs; other channels are ignored here and read as 0. Mute groups
// leave the check to OutputGroup, which accepts every output.
void SetOutputDcaAssign(int ch, int n, int on) {
  if (IsMixOutput(ch)) WriteFlag(OutputGroup(ch, kDcaKind, n), on);
}
int GetOutputDcaAssign(int ch, int n) { return IsMixOutput(ch) ? ReadFlag(OutputGroup(ch, kDcaKind, n)) : 0; }
void SetOutputMuteGroupAssign(int ch, int n, int on) { WriteFlag(OutputGroup(ch, kMuteKind, n), on); }
int GetOutputMuteGroupAssign(int ch, int n) { return ReadFlag(OutputGroup(ch, kMuteKind, n)); }
void SetOutputInsertPoint(int ch, int point) {
  if (IsOutputChannel(ch)) Write(InArea(AREA_SCENE, OutputInsertPointAddress(SC_OUTPUT_INSERT_POINT, ch)), point);
}
int GetOutputInsertPoint(int ch) {
  return IsOutputChannel(ch) ? Read(InArea(AREA_SCENE, OutputInsertPointAddress(SC_OUTPUT_INSERT_POINT, ch))) : 0;
}
void SetOutputInsertOn(int ch, int on) {
  WriteFlag(OutputSceneBit(ch, NormalOutputBitAddress(SC_OUTPUT_INSERT_ON, ch), OutputBit(ch)), on);
}
int GetOutputInsertOn(int ch) { return ReadFlag(OutputSceneBit(ch, NormalOutputBitAddress(SC_OUTPUT_INSERT_ON, ch), OutputBit(ch))); }

void SetOutputCue(int ch, int on) {
  if (IsOutputChannel(ch)) SendCue(kOutputCueBanks, ch / 8, OutputCueBit(ch), on);
}
int GetOutputCue(int ch) {
  return IsOutputChannel(ch) ? GetBit(AREA_ENGINE_SETUP, kOutputCueBanks[OwnCueBank()] + ch / 8, OutputCueBit(ch)) : 0;
}

// On false, byte and bit are left as they were, so a caller must check the result first. MIX
// channel 17 gives byte 124 + 2 = 126, bit 1, while the stereo buses share a byte of their own.
bool OutputMuteSafeBit(int ch, int* byte, int* bit) {
  if (!IsOutputChannel(ch)) return false;
  *byte = IsStereoOutput(ch) ? ES_STEREO_MUTE_SAFE : kOutputMuteSafe + ch / 8;
  *bit = IsStereoOutput(ch) ? StereoBus(ch) : ch & 7;
  return true;
}

// Stereo bits start at ES_STEREO_SAFE_FIRST_BIT here, where OutputMuteSafeBit starts them at 0.
bool OutputRecallSafeBit(int ch, int* byte, int* bit) {
  if (!IsOutputChannel(ch)) return false;
  *byte = IsStereoOutput(ch) ? ES_STEREO_RECALL_SAFE : ES_OUTPUT_RECALL_SAFE + ch / 8;
  *bit = IsStereoOutput(ch) ? StereoBus(ch) + ES_STEREO_SAFE_FIRST_BIT : ch & 7;
  return true;
}

namespace {
// Turns a false from the position function into NO_FLAG, so the four accessors below need no range
// check of their own.
FlagTarget SetupBitOf(bool (*position)(int, int*, int*), int ch) {
  int byte = 0;
  int bit = 0;
  return position(ch, &byte, &bit) ? FlagInArea(AREA_ENGINE_SETUP, byte, bit) : NO_FLAG;
}
}  // namespace

void SetOutputMuteSafe(int ch, int on) { WriteFlag(SetupBitOf(OutputMuteSafeBit, ch), on); }
int GetOutputMuteSafe(int ch) { return ReadFlag(SetupBitOf(OutputMuteSafeBit, ch)); }
void SetOutputRecallSafe(int ch, int on) { WriteFlag(SetupBitOf(OutputRecallSafeBit, ch), on); }
int GetOutputRecallSafe(int ch) { return ReadFlag(SetupBitOf(OutputRecallSafeBit, ch)); }

// A stereo bus uses its own number as the bit here, while GetOutputPairFlag2214 adds 2: bus 1 is
// bit 1 here and bit 3 there.
int GetOutputPairFlag2211(int ch) {
  int bit = IsStereoOutput(ch) ? StereoBus(ch) : PairBit(ch);
  return ReadFlag(OutputSceneBit(ch, OutputPairFlagAddress(kPairFlag2211, ch), bit));
}
int GetOutputPairFlag2214(int ch) {
  int bit = IsStereoOutput(ch) ? StereoBus(ch) + 2 : PairBit(ch);
  return ReadFlag(OutputSceneBit(ch, OutputPairFlagAddress(kPairFlag2214, ch), bit));
}
int GetOutputFlag9944(int ch) {
  int bit = IsStereoOutput(ch) ? StereoBus(ch) : ch & 7;
  return ReadFlag(OutputSceneBit(ch, QuickOutputBitAddress(kFlag9944, ch), bit));
}

// Stops at the first channel found, so the result tells that the group is used, not by which
// channel. With side set, inputs are searched and n is 0 to 3; with side 0, outputs are searched
// and n is 8 to 11.
int GetDcaMuteGroupUser(int side, int n, int kind) {
  const int inputCount = InputChannelList()->count;
  const int outputCount = OutputChannelList()->count;
  if (kind != kDcaKind && kind != kMuteKind) return 0;
  if (side) {
    // n counts from group 9 here.
    int group = n + SHARED_GROUP_FIRST;
    bool all = inputCount == INPUT_CHANNELS;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
      // With a shorter input list, channels 0 to 47 and the first eight stereo halves are
      // searched, so an assignment stored on another channel does not count as use.
      bool searched = all || ch < kReducedInputs || (ch >= STEREO_HALF_FIRST && ch < STEREO_HALF_FIRST + kReducedStereoHalves);
      if (searched && GetBit(AREA_SCENE, InputGroupAssignAddress(kind, ch, group), group & 7)) return 2;
    }
    return 0;
  }
  if (!IsSharedGroup(n)) return 0;
  bool all = outputCount == OUTPUT_CHANNELS;
  for (int ch = 0; ch < OUTPUT_CHANNELS; ++ch) {
    bool searched;
    // Mute groups cover mixes, matrices and both stereo channels; DCA groups cover mixes alone, as
    // in SetOutputDcaAssign.
    if (kind == kMuteKind) {
      searched = all || ch < kReducedMixes || (ch >= OUTPUT_MATRIX_FIRST && ch < OUTPUT_MATRIX_FIRST + kReducedMatrices) ||
                 ch == OUTPUT_STEREO_FIRST || ch == OUTPUT_STEREO_FIRST + 1;
    } else {
      searched = IsMixOutput(ch) && (all || ch < kReducedMixes);
    }
    // Same bit as OutputGroupBit gives for a MIX or MATRIX: n 9 on an odd channel is 1 + 4 = bit
    // 5.
    if (searched && GetBit(AREA_SCENE, OutputAssignAddress(kind, ch), ((n & 7) + kGroupsPerSide * (ch & 1)) & 7))
      return 1;
  }
  return 0;
}
