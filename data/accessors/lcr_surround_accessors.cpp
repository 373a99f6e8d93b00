/*
 * Reads and writes LCR, surround panning and surround bus settings in the Scene. Most calls check
 * the channel, turn it into an address or target and pass that to the parameter layer. Each input
 * has a pan record whose flag byte holds its own LCR bit, while the link bit and pattern count
 * only in the even channel's record. Surround buses have no sends of their own: the bus is first
 * resolved to the MIX assigned to it, and that MIX's send is used.
 */
#include "data/accessors/lcr_surround_accessors.h"

#include "data/accessors/library_edit_record.h"
#include "data/accessors/param_access.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"

using namespace param;

namespace {

enum { kPanX = 0, kPanY = 1, kCsr = 2, kFlags = 3 };
constexpr int kLinkBit = 0;
constexpr int kLcrBit = 1;
constexpr uint8_t kPatternMask = 0xE0;
constexpr int kPatternShift = 5;
constexpr int kFrontDivergence = 688;
constexpr int kRearDivergence = 689;
constexpr int kDivergenceLink = 832;
constexpr int kLfeBus = 8;
constexpr int kMixPairSurround = 182;
constexpr int kOutputLcr = 9888;
constexpr int kOutputCsr = 9894;

ByteTarget PanRecord(int ch, int byte) {
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputPanParamAddress(ch, byte)) : OUT_OF_RANGE;
}
// Clearing bit 0 leads both members to the even channel, so 6 and 7 both use the record of 6.
// Callers check the channel first.
int PairFlagsAddress(int ch) { return InputPanParamAddress(ch & ~1, kFlags); }

ByteTarget Record6(int ch, int id) {
  return IsInputChannel(ch) ? InArea(AREA_SCENE, InputChannelRecord6Address(id, ch)) : OUT_OF_RANGE;
}

// The MIX index carrying surround bus k, or -1.
int SurroundBusMix(int bus) {
  if (bus < 0 || bus > kLfeBus) return -1;
  // The Scene stores the MIX number counted from 1: 5 gives index 4, and 0 gives -1, meaning no
  // MIX carries this bus.
  int mix = GetByte(AREA_SCENE, SC_SURROUND_BUS + bus) - 1;
  return IsMix(mix) ? mix : -1;
}

FlagTarget OutputLcr(int ch) {
  return IsOutputChannel(ch) ? FlagInArea(AREA_SCENE, QuickOutputBitAddress(kOutputLcr, ch), ch & 7) : NO_FLAG;
}
ByteTarget OutputCsr(int ch) {
  return IsOutputChannel(ch) ? InArea(AREA_SCENE, QuickOutputByteAddress(kOutputCsr, ch)) : OUT_OF_RANGE;
}

}  // namespace

void SetInputLcrOn(int ch, int on) {
  // Goes to the channel's own record, not the pair's, and addresses bit 1 alone because link and
  // pattern share the byte.
  if (IsInputChannel(ch)) SendBit(AREA_SCENE, InputPanParamAddress(ch, kFlags), kLcrBit, on);
}
int GetInputLcrOn(int ch) { return (Read(PanRecord(ch, kFlags)) >> kLcrBit) & 1; }
// For an odd channel the link bit and pattern in this byte are not the ones the pair getters read.
int GetInputSurroundFlags(int ch) { return Read(PanRecord(ch, kFlags)); }
void SetInputCsr(int ch, int value) { Write(PanRecord(ch, kCsr), value); }
int GetInputCsr(int ch) { return Read(PanRecord(ch, kCsr)); }

void SetInputSurroundPan(int ch, int x, int y) {
  // X and Y are neighbouring bytes, so one word sets both together: x 0x20 and y 0x7F make 0x207F.
  // The masks keep a negative y from overwriting x.
  if (IsInputChannel(ch)) SendWord(AREA_SCENE, InputPanParamAddress(ch, kPanX), ((x & 0xFF) << 8) | (y & 0xFF));
}
int GetInputSurroundPanAxis(int ch, int axis) { return Read(PanRecord(ch, axis == 0 ? kPanX : kPanY)); }
int GetInputSurroundPanX(int ch) { return Read(PanRecord(ch, kPanX)); }
int GetInputSurroundPanY(int ch) { return Read(PanRecord(ch, kPanY)); }

void SetInputSurroundFrontDivergence(int ch, int value) { Write(Record6(ch, kFrontDivergence), value); }
int GetInputSurroundFrontDivergence(int ch) { return Read(Record6(ch, kFrontDivergence)); }
void SetInputSurroundRearDivergence(int ch, int value) { Write(Record6(ch, kRearDivergence), value); }
int GetInputSurroundRearDivergence(int ch) { return Read(Record6(ch, kRearDivergence)); }

namespace {
FlagTarget DivergenceLink(int ch) {
  // The edit record must be tested before the channel range; its flag lives in LibraryEditRecord,
  // outside the Scene.
  if (ch == EDIT_RECORD) return FlagInRecord(&LibraryEditRecord.divergenceLink);
  return IsInputChannel(ch) ? FlagInArea(AREA_SCENE, InputChannelBitAddress(kDivergenceLink, ch), ch & 7) : NO_FLAG;
}
}  // namespace

void SetInputDivergenceLink(int ch, int on) { WriteFlag(DivergenceLink(ch), on); }
int GetInputDivergenceLink(int ch) { return ReadFlag(DivergenceLink(ch)); }

void SetInputSurroundLink(int ch, int on) {
  if (IsInputChannel(ch)) SendBit(AREA_SCENE, PairFlagsAddress(ch), kLinkBit, on);
}
int GetInputSurroundLink(int ch) {
  return IsInputChannel(ch) ? GetBit(AREA_SCENE, PairFlagsAddress(ch), kLinkBit) : 0;
}
void SetInputSurroundLinkPattern(int ch, int pattern) {
  if (IsInputChannel(ch))
    SendField(AREA_SCENE, PairFlagsAddress(ch), kPatternMask, static_cast<uint8_t>(pattern << kPatternShift));
}
int GetInputSurroundLinkPattern(int ch) {
  // The pattern fills the top three bits, so the shift alone drops the link and LCR bits: 0x65
  // gives 3.
  return IsInputChannel(ch) ? GetByte(AREA_SCENE, PairFlagsAddress(ch)) >> kPatternShift : 0;
}

void SetInputSurroundBusOn(int ch, int bus, int on) {
  // Resolved again on every call, so a changed bus assignment takes effect at once and no index
  // needs refreshing.
  int mix = SurroundBusMix(bus);
  if (mix >= 0) SendInputMixSendOnBit(ch, mix, on);
}
int GetInputSurroundBusOn(int ch, int bus) {
  int mix = SurroundBusMix(bus);
  return mix >= 0 ? GetInputMixSendOn(ch, mix) : 0;
}
void SetInputLfeLevel(int ch, int level) {
  int mix = SurroundBusMix(kLfeBus);
  if (mix >= 0) SendInputMixSendByte(ch, mix, level);
}
int GetInputLfeLevel(int ch) {
  int mix = SurroundBusMix(kLfeBus);
  // A result of 0 can mean a stored level of 0 or that no MIX carries the LFE bus.
  return mix >= 0 ? GetInputMixSendLevel(ch, mix) : 0;
}

int IsSurroundBus(int mix) {
  // With surround mode 0 no MIX counts as a surround bus, whatever its index.
  return GetByte(AREA_SCENE, SC_SURROUND_MODE) != 0 && mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS;
}
void SetMixPairSurround(int mix, int on) {
  if (IsMix(mix)) SendBit(AREA_SCENE, OutputPairFlagAddress(kMixPairSurround, mix), PairBit(mix), on);
}
int IsMixPairSurround(int mix) {
  return IsMix(mix) ? GetBit(AREA_SCENE, OutputPairFlagAddress(kMixPairSurround, mix), PairBit(mix)) : 0;
}
void SetOutputLcrOn(int ch, int on) { WriteFlag(OutputLcr(ch), on); }
int GetOutputLcrOn(int ch) { return ReadFlag(OutputLcr(ch)); }
void SetOutputCsr(int ch, int value) { Write(OutputCsr(ch), value); }
int GetOutputCsr(int ch) { return Read(OutputCsr(ch)); }
