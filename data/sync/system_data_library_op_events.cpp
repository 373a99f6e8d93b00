// Event 292, the library operation notice: four bytes telling the console which library
// operation the PC made (channel, effect, GEQ, or the notice after a file load).
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

constexpr int kLibraryOpEvent = 292;
constexpr int kSimulationSource = 17;
constexpr uint8_t kKindEffect = 4;
constexpr uint8_t kKindGeq = 5;
// Shares its number with kKindRecallSafeAll. The second byte tells the two apart: 0 here, 127 for
// RECALL SAFE.
constexpr uint8_t kKindFileLoad = 17;
constexpr uint8_t kKindRecallSafeAll = 17;   // RECALL SAFE's channel SET ALL / CLEAR ALL
constexpr uint8_t kOn = 127, kOff = 126;
constexpr uint8_t kLinked = 0x40;
constexpr int kFlagOn = 0x01;
constexpr int kFlagOutput = 0x02;
constexpr int kStereoWeight = 4;
constexpr int kModeMask = 0x03;

// The three values are cut to their low 8 bits. While the virtual CMU is active the event goes out
// with source 17 instead of 0.
void SendLibraryOp(CSystemData& sd, uint8_t kind, int b1, int b2, int b3) {
  const uint8_t data[] = {kind, static_cast<uint8_t>(b1), static_cast<uint8_t>(b2), static_cast<uint8_t>(b3)};
  sd.SendAreaData(AREA_EVENT, kLibraryOpEvent, data, sizeof data, LINK_OP_DATA,
                  sd.IsVirtualCmuActive() ? kSimulationSource : 0);
}

}  // namespace

// The last byte packs the pairing in bit 6, the stereo flag in bit 2 and the mode in bits 0-1. A
// linked input with stereo 1 and mode 2 gives 0x40 + 4 + 2 = 0x46. For an output the stereo flag
// is left out, and the pairing comes from the output pairs.
void CSystemData::SendChannelLibraryEvent(int kind, int flags, int channel, int stereo, int mode) {
  const bool output = (flags & kFlagOutput) != 0;
  const bool paired = output ? IsOutputChannelPaired(*this, channel) : IsInputPairLinked(*this, channel);
  const int last = (paired ? kLinked : 0) + (output ? 0 : kStereoWeight * (stereo & 1)) + (mode & kModeMask);
  SendLibraryOp(*this, static_cast<uint8_t>(kind), (flags & kFlagOn) ? kOn : kOff, channel, last);
}

void CSystemData::SendEffectLibraryOp(int b1, int b2, int b3) { SendLibraryOp(*this, kKindEffect, b1, b2, b3); }

void CSystemData::SendGeqLibraryOp(int flag, int module) {
  SendLibraryOp(*this, kKindGeq, flag ? kOn : kOff, module, IsGeqLinked(*this, module) ? kLinked : 0);
}

void CSystemData::SendLibraryOpKind17(int value) { SendLibraryOp(*this, kKindFileLoad, 0, 0, value); }

void CSystemData::SendRecallSafeAllEvent(int code) { SendLibraryOp(*this, kKindRecallSafeAll, kOn, 0, code); }
