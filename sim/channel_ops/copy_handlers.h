#pragma once
// Row handlers of the channel operations whose parameter does not fit the generic primitives:
// packed fields, records, and bits whose STEREO layout differs. Each gives the destination the
// source's value in one message (or into a scratch record), in the copy form.
#include "sim/channel_ops/channel_op_support.h"

void VirtualCmuCopyFader(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyOutputFader(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyOutputBalance(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyDelayOn(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyDelayTime(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyDirectOutLevel(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyDivergence(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyRecallChannelBit(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyInputRecallGroups(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyOutputRecallGroups(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyPairField(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyLrMonoField(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyHpfSlope(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyDcaAssign(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyMuteGroupAssign(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyGateRecord(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyCompRecord(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMovePairByte(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMovePairFlag(VirtualCmu& cmu, const CopyArgs& a, int);

// Channel names in the Name image: `size` bytes per channel by the code's low seven bits.
void VirtualCmuCopyNameBytes(VirtualCmu& cmu, const CopyArgs& a, int size);
constexpr int SHORT_NAME_BYTES = 4;
constexpr int LONG_NAME_BYTES = 8;
// The short (4-byte) and long (8-byte) name of a channel, in the copy form.
void VirtualCmuCopyShortName(VirtualCmu& cmu, const CopyArgs& a, int = 0);
void VirtualCmuCopyLongName(VirtualCmu& cmu, const CopyArgs& a, int = 0);
// The attenuator follows only onto a pair without GAIN ADJ marks.
void VirtualCmuCopyAttenuator(VirtualCmu& cmu, const CopyArgs& a, int);
