#pragma once
// CH COPY and CH MOVE of an input's sends, pan and surround record, and of a MIX pair's bus
// mode. A send byte to the even bus of a VARI MIX pair holds a send pan; a pair in BAL pan mode
// shares one pan; VARI PAN LINK makes the send pans follow the channel's pan. CH COPY may copy
// only some items and only the sends to the chosen buses (its request); the handlers keep the
// destination consistent with all of that.
#include "sim/channel_ops/channel_op_support.h"

void VirtualCmuCopyMixBusMode(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySendPrePost(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySendOn(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySendLevels(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyPan(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyVariPanLink(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySurroundPan(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySurroundTail(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySurroundFlags(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMovePan(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMoveSendLevels(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMoveSurroundRecord(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuMoveMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int);
// The send pans of a channel (and with `both` of its partner) towards every VARI MIX pair
// become the pan at `panAddress`.
void VirtualCmuSetSendPans(VirtualCmu& cmu, int code, uint16_t panAddress, bool both, SimImage image);
