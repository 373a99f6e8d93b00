// Receive rows of the remote's input channels: fader, switches, attenuator or head-amp gain,
// EQ, gate, compressor, pans, surround and the sends to the remote's auxes.
#include <array>
#include <atomic>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "remote/remote_levels.h"
#include "remote/remote_receive_map.h"
#include "remote/remote_receive_rules.h"

namespace {

constexpr int kRxLockInputOn = 5;
constexpr int kRxAuxes = 12;
constexpr int kRxSendPairs = kRxAuxes / 2;
// Re-send bits: word 0 of the channel.
constexpr uint32_t kRxOnBit = 1u << 1;
constexpr uint32_t kRxLowQBit = 1u << 4;
constexpr uint32_t kRxLowFreqBit = 1u << 5;
// Word 1 bit 15 the pan; word 3 bits 12-17 the send pans of the aux pairs.
constexpr uint32_t kRxPanBit = 1u << 15;
constexpr int kRxSendPanFirstBit = 12;
// The attenuator option: 0 ATT, 1 HA GAIN, 2 neither.
constexpr int kRxAttOption = 0;
constexpr int kRxHaGainOption = 1;
constexpr int kRxAttZero = 96;
constexpr int kRxHaGainLow = -700;
constexpr int kRxHaGainHigh = 80;
constexpr int kRxHaGainHighNarrow = -400;   // cards without a gain preset flag
constexpr int kRxNoPort = 0xFFFF;
// EQ: band fields and the type codes of the flag byte's low bits.
constexpr int kRxEqQ = 0;
constexpr int kRxEqFreq = 1;
constexpr int kRxEqGain = 2;
constexpr int kRxEqPeaking = 0;
constexpr int kRxEqShelfBand0 = 1;   // band 0's shelving type
constexpr int kRxEqShelfBand3 = 2;   // band 3's shelving type
constexpr int kRxEqFilterBand0 = 3;  // band 0 as a filter
constexpr uint8_t kRxEqKeptFlags = 0xF8;
constexpr int kRxHighBand = 0;
constexpr int kRxLowBand = 3;
constexpr int kRxHpfFreqLimit = 64;
constexpr int kRxInEqHpfOption = 1;
constexpr int kRxGainStep = 5;
constexpr int kRxThresholdStep = 10;
// Dynamics records.
constexpr uint8_t kRxGateKeepMask = 0x0F;
constexpr uint8_t kRxGateDucking = 0x10;
constexpr uint8_t kRxCompKeepMask = 0x8F;
constexpr int kRxCompTypes = 4;
constexpr int kRxCompTypeMask = 7;
constexpr int kRxCompGainShift = 36;   // gain bytes of compressor types 2 and 3 start below 0
constexpr int kRxPanCentre = 63;
constexpr int kRxPanLeftEnd = -62;     // a partner at the end of its travel
constexpr int kRxPanRightEnd = 63;

// ---- switches and plain values ----
void RxInputFader(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  const int level = RemoteFaderToInputLevel(r.value);
  if (ch >= 0 && GetInputFader(ch) != level) SetInputFader(ch, level);
}

void RxInputOn(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  if (RemoteRxLocked(kRxLockInputOn)) {
    RemoteRxResendChannel(a, ch, 0, kRxOnBit);
    RemoteRxShowLocked();
    return;
  }
  SetInputChannelOn(ch, RemoteRxOn(r.value));
}

// A switch of an input channel; the template argument says whether the pair rule holds.
template <void (*Set)(int, int), bool kPairRule>
void RxInputSwitch(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), kPairRule);
  if (ch >= 0) Set(ch, RemoteRxOn(r.value));
}

template <void (*Set)(int, int)>
void RxInputValue(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), false);
  if (ch >= 0) Set(ch, r.value);
}

void RxInputLfe(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), false);
  if (ch >= 0) SetInputLfeLevel(ch, RemoteLfeToLevel(r.value));
}

void RxInputRearDivergence(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), false);
  if (ch >= 0 && !GetInputDivergenceLink(ch)) SetInputSurroundRearDivergence(ch, r.value);
}

// 25.05 / 25.06: the surround pan bytes; the odd member follows its lead while LINK is on.
void RxInputSurroundPanByte(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), false);
  if (ch < 0 || ((ch & 1) && GetInputSurroundLink(ch))) return;
  RemoteRxStore().SetSceneByte(InputPanParamAddress(ch, r.parameter == 0x06 ? 1 : 0), r.value);
}

// ---- attenuator or head-amp gain ----
void RxInputAttOrGain(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, false);
  if (ch < 0) return;
  if (a.att == kRxAttOption) {
    SetInputAtt(ch, r.value / 10 + kRxAttZero);
    return;
  }
  if (a.att != kRxHaGainOption) return;
  const int port = GetInputChannelPort(ch);
  if (port == kRxNoPort) return;
  const uint32_t flags = CardModelTable[FindCardModel(GetPortCardType(port))].flags;
  const int high = (flags & CARD_FLAGS_GAIN_PRESET) ? kRxHaGainHigh : kRxHaGainHighNarrow;
  if (r.value < kRxHaGainLow || r.value > high) return;
  SetPortGain(port, (r.value - kRxHaGainLow) / 10);
}

// ---- EQ ----
void RxSetBandType(int ch, int band, int type) {
  SetInputEqBandParam(ch, band, EQ_BAND_FLAGS, (GetInputEqBandParam(ch, band, EQ_BAND_FLAGS) & kRxEqKeptFlags) | type);
}

// 20.01: the remote's LOW band Q or filter type. With the HPF option the LOW band stands for
// the high-pass filter, which has no Q: anything but its own code goes back, for either member.
void RxInputLowQ(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int code = RemoteEqQCode(r.value);
  if (a.inEq == kRxInEqHpfOption) {
    const int ch = RemoteRxInput(r, a, false);
    if (ch >= 0 && code != 4) RemoteRxResendChannel(a, ch, 0, kRxLowQBit);
    return;
  }
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  switch (code) {
    case 0:
      RxSetBandType(ch, kRxLowBand, kRxEqPeaking);
      SetInputEqBandParam(ch, kRxLowBand, kRxEqQ, r.value);
      break;
    case 1: RxSetBandType(ch, kRxLowBand, kRxEqShelfBand3); break;
    case 4: RemoteRxResendChannel(a, ch, 0, kRxLowQBit); break;
    default: break;
  }
}

void RxInputHighQ(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0) return;
  switch (RemoteEqQCode(r.value)) {
    case 0:
      RxSetBandType(ch, kRxHighBand, kRxEqPeaking);
      SetInputEqBandParam(ch, kRxHighBand, kRxEqQ, r.value);
      break;
    case 2: RxSetBandType(ch, kRxHighBand, kRxEqShelfBand0); break;
    case 3: RxSetBandType(ch, kRxHighBand, kRxEqFilterBand0); break;
    default: break;
  }
}

// 20.02: the LOW frequency, or with the HPF option the filter's frequency (up to 63).
void RxInputLowFreq(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  if (a.inEq != kRxInEqHpfOption) {
    SetInputEqBandParam(ch, kRxLowBand, kRxEqFreq, r.value);
  } else if (r.value < kRxHpfFreqLimit) {
    SetInputHpfFreq(ch, r.value);
  } else {
    RemoteRxResendChannel(a, ch, 0, kRxLowFreqBit);
  }
}

// The local band of a remote EQ parameter (element 20): LOW, LO-MID, HI-MID, HIGH groups
// 01-03, 05-07, 08-0A, 0B-0D stand for bands 3, 2, 1, 0; the field by its place in the group.
struct RxBandField {
  int band;
  int field;
};
RxBandField RxInputBandOf(int parameter) {
  if (parameter <= 0x03) return {kRxLowBand, parameter - 1};
  if (parameter <= 0x07) return {2, parameter - 0x05};
  if (parameter <= 0x0A) return {1, parameter - 0x08};
  return {kRxHighBand, parameter - 0x0B};
}

// Q, frequency and gain of the bands without a type choice, and every band's gain.
void RxInputBandValue(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const RxBandField f = RxInputBandOf(r.parameter);
  if (f.band == kRxLowBand && a.inEq == kRxInEqHpfOption) return;   // the filter has no gain
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  SetInputEqBandParam(ch, f.band, f.field, f.field == kRxEqGain ? r.value / kRxGainStep : r.value);
}

// ---- gate and compressor records ----
void RxGateType(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0) return;
  const int kept = GetInputGateParam(ch, 0) & kRxGateKeepMask;
  SetInputGateParam(ch, 0, RemoteRxOn(r.value) ? kept + kRxGateDucking : kept);
}

// Gate parameters 06-0A by the record byte they set; 0A (threshold) in tenths.
void RxGateValue(const RemoteParamRecord& r) {
  static constexpr int kRecordByte[] = {5, 3, 7, 6, 4};   // 06 attack, 07 range, 08 hold, 09 decay, 0A threshold
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0) return;
  const int byte = kRecordByte[r.parameter - 0x06];
  SetInputGateParam(ch, byte, r.parameter == 0x0A ? r.value / kRxThresholdStep : r.value);
}

void RxCompType(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0 || r.value < 0 || r.value >= kRxCompTypes) return;
  const int byte = (GetInputCompParam(ch, 0) & kRxCompKeepMask) + r.value * 16;
  SetInputCompParam(ch, 0, byte);
  // A gain that follows at once is converted by the new type, before the echo arrives.
  std::atomic_ref<uint8_t>(RemoteRxStore().m_abyScene[InputCompParamAddress(ch, 0)]).store(static_cast<uint8_t>(byte));
}

void RxCompValue(const RemoteParamRecord& r) {
  // 04 attack, 05 release, 06 ratio, 07 gain, 08 knee, 09 threshold.
  static constexpr int kRecordByte[] = {5, 6, 7, 3, 2, 4};
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0) return;
  const int byte = kRecordByte[r.parameter - 0x04];
  int value = r.value;
  if (r.parameter == 0x07) {
    const int type = (GetInputCompParam(ch, 0) >> 4) & kRxCompTypeMask;
    value = value / kRxGainStep - (type == 2 || type == 3 ? kRxCompGainShift : 0);
  } else if (r.parameter == 0x09) {
    value /= kRxThresholdStep;
  }
  SetInputCompParam(ch, byte, value);
}

// ---- pans ----
// Whether the pair's pan mode lets the channel's pan move by the remote value: modes 1 and 2
// tie the pair's pans, so a move that would drive the partner past its end is refused.
bool RxPanMoveAllowed(int ch, int value) {
  const int mode = GetInputPairPanMode(ch);
  if (mode != 1 && mode != 2) return true;
  const int d = static_cast<int8_t>(GetInputPanRaw(ch)) - value;
  const int q = static_cast<int8_t>(GetInputPanRaw(ch ^ 1));
  const int towards = mode == 1 ? d : -d;
  return !((q < kRxPanLeftEnd && towards > 0) || (q >= kRxPanRightEnd && towards < 0));
}

void RxInputPan(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  if (!RxPanMoveAllowed(ch, r.value)) {
    RemoteRxResendChannel(a, ch, 1, kRxPanBit);
    return;
  }
  SetInputPan(ch, r.value + kRxPanCentre);
}

// 24.p: the send pan to aux pair p, kept in the send byte of the pair's even mix. The pan
// mode ties it to the channel pan only while VARI PAN LINK is on.
void RxInputSendPan(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, true);
  const int mix = RemoteToLocalMix(a, 2 * r.parameter);
  if (ch < 0 || mix < 0 || !IsOutputChannelPaired(mix)) return;
  if (GetInputVariPanLink(ch) && !RxPanMoveAllowed(ch, r.value)) {
    RemoteRxResendChannel(a, ch, 3, 1u << (kRxSendPanFirstBit + r.parameter));
    return;
  }
  SetInputMixSendLevel(ch, mix, r.value + kRxPanCentre);
}

// ---- sends ----
// 23.(3a + k): send ON (k 0), PRE/POST (1) and level (2) of aux a. Only the switch follows
// the odd member of a linked pair; its PRE/POST and level are the lead's.
void RxInputSend(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, r.parameter % 3 != 0);
  const int mix = RemoteToLocalMix(a, r.parameter / 3);
  if (ch < 0 || mix < 0) return;
  switch (r.parameter % 3) {
    case 0: SetInputMixSendOn(ch, mix, RemoteRxOn(r.value)); break;
    case 1: SetInputMixSendPrePost(ch, mix, RemoteRxOn(r.value)); break;
    default: {
      // The even member of a paired mix keeps the pair's send pan; its level is the odd one's.
      int target = mix;
      if (IsOutputChannelPaired(mix)) {
        if (mix & 1) return;
        target = mix + 1;
      }
      const int level = RemoteFaderToInputLevel(r.value);
      if (GetInputMixSendLevel(ch, target) != level) SetInputMixSendLevel(ch, target, level);
      break;
    }
  }
}

// 18.00: the remote asks to pair or unpair the channel's local pair; the console answers.
void RxInputPairRequest(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch < 0) return;
  CSystemData& sd = RemoteRxStore();
  const int mode = RemoteRxOn(r.value) ? 2 - (sd.GetConsoleSetupByte(CS_SELECTED_INPUT, 0) & 1) : 0;
  sd.SendEventWord(EVT_PAIR_ANSWER, (mode << 8) + (ch & ~1));
}

// Rows: element, parameter, Scene address of the local parameter (0 where the row has none),
// class argument, handler.
constexpr RemoteRxEntry kRemoteChannelFixedRows[] = {
    {0x1C, 0x00, SC_INPUT_FADER, REMOTE_CLASS_CHANNEL, RxInputFader},
    {0x1A, 0x00, SC_INPUT_ON, REMOTE_CLASS_CHANNEL, RxInputOn},
    {0x22, 0x00, SC_INPUT_TO_STEREO, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputToStereo, false>},
    {0x1D, 0x00, SC_INPUT_ATT, REMOTE_CLASS_CHANNEL, RxInputAttOrGain},
    {0x20, 0x01, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputLowQ},
    {0x20, 0x02, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputLowFreq},
    {0x20, 0x03, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x05, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x06, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x07, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x08, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x09, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x0A, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x0B, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputHighQ},
    {0x20, 0x0C, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x0D, SC_INPUT_EQ_BANDS, REMOTE_CLASS_CHANNEL, RxInputBandValue},
    {0x20, 0x04, SC_INPUT_HPF_ON, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputHpfOn, false>},
    {0x20, 0x0F, SC_INPUT_EQ_ON, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputEqOn, true>},
    {0x1E, 0x00, SC_INPUT_GATE_ON, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputGateOn, true>},
    {0x1E, 0x05, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateType},
    {0x1E, 0x06, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateValue},
    {0x1E, 0x07, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateValue},
    {0x1E, 0x08, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateValue},
    {0x1E, 0x09, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateValue},
    {0x1E, 0x0A, SC_INPUT_GATE_PARAMS, REMOTE_CLASS_CHANNEL, RxGateValue},
    {0x1F, 0x01, SC_INPUT_COMP_ON, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputCompOn, true>},
    {0x1F, 0x03, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompType},
    {0x1F, 0x04, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1F, 0x05, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1F, 0x06, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1F, 0x07, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1F, 0x08, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1F, 0x09, SC_INPUT_COMP_PARAMS, REMOTE_CLASS_CHANNEL, RxCompValue},
    {0x1B, 0x00, SC_INPUT_PAN, REMOTE_CLASS_CHANNEL, RxInputPan},
    {0x25, 0x01, 4191, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputSurroundLink, false>},
    {0x25, 0x02, 4191, REMOTE_CLASS_CHANNEL, RxInputValue<SetInputSurroundLinkPattern>},
    {0x25, 0x03, 0, REMOTE_CLASS_CHANNEL, RxInputLfe},
    {0x25, 0x04, 688, REMOTE_CLASS_CHANNEL, RxInputValue<SetInputSurroundFrontDivergence>},
    {0x25, 0x0C, 689, REMOTE_CLASS_CHANNEL, RxInputRearDivergence},
    {0x25, 0x05, 4188, REMOTE_CLASS_CHANNEL, RxInputSurroundPanByte},
    {0x25, 0x06, 4189, REMOTE_CLASS_CHANNEL, RxInputSurroundPanByte},
    {0x25, 0x0B, 832, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputDivergenceLink, false>},
    {0x18, 0x00, SC_INPUT_PAIR_ON, REMOTE_CLASS_CHANNEL, RxInputPairRequest},
};
constexpr int kRemoteSendRows = 3 * kRxAuxes;
constexpr uint8_t kRemoteSendElement = 0x23;
constexpr uint8_t kRemoteSendPanElement = 0x24;
constexpr size_t kRemoteChannelRowCount = std::size(kRemoteChannelFixedRows) + kRemoteSendRows + kRxSendPairs;

// The fixed rows, then the send rows of the twelve auxes and the send pans of their pairs.
constexpr std::array<RemoteRxEntry, kRemoteChannelRowCount> BuildRemoteChannelRows() {
  std::array<RemoteRxEntry, kRemoteChannelRowCount> t{};
  size_t n = 0;
  for (const auto& row : kRemoteChannelFixedRows) t[n++] = row;
  for (int p = 0; p < kRemoteSendRows; ++p) {
    t[n++] = {kRemoteSendElement, static_cast<uint8_t>(p), SC_INPUT_SEND_ON, REMOTE_CLASS_CHANNEL, RxInputSend};
  }
  for (int p = 0; p < kRxSendPairs; ++p) {
    t[n++] = {kRemoteSendPanElement, static_cast<uint8_t>(p), SC_INPUT_SEND_LEVEL, REMOTE_CLASS_CHANNEL, RxInputSendPan};
  }
  return t;
}
constexpr auto kRemoteChannelRows = BuildRemoteChannelRows();

}  // namespace

std::span<const RemoteRxEntry> RemoteChannelRxRows() { return kRemoteChannelRows; }
