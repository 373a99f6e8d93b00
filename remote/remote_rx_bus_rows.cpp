// Receive rows of the remote's buses: the AUX buses stand for a block of MIX buses, the
// buses for a block of matrices and the stereo bus for STEREO A or B.
#include <array>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "remote/remote_levels.h"
#include "remote/remote_receive_map.h"
#include "remote/remote_receive_rules.h"

namespace {

constexpr int kRxLockOutputOn = 6;
constexpr uint32_t kRxBusOnBit = 1u << 1;
constexpr uint32_t kRxBusLowQBit = 1u << 4;
constexpr uint32_t kRxBusHighQBit = 1u << 13;
constexpr int kRxBusOutEqHigh = 1;   // OUT EQ option: the remote's bands are the upper four
constexpr int kRxBusEqQ = 0;
constexpr int kRxBusEqGain = 2;
constexpr int kRxBusEqPeaking = 0;
constexpr int kRxBusEqTopShelf = 1;
constexpr int kRxBusEqLowShelf = 2;
constexpr int kRxBusEqTopFilter = 3;
constexpr int kRxBusEqLowFilter = 4;
constexpr uint8_t kRxBusEqKeptFlags = 0xF8;
constexpr int kRxBusGainStep = 5;
constexpr int kRxBusThresholdStep = 10;
constexpr uint8_t kRxBusCompKeepMask = 0x8F;
constexpr int kRxBusCompTypes = 4;
constexpr int kRxBusCompTypeMask = 7;
constexpr int kRxBusCompGainShift = 36;
constexpr int kRxStereoCompFallback = 0x20;   // a type the stereo bus does not know
constexpr int kRxBalanceCentre = 63;
constexpr int kRxOutputPairFlag = 0x80;

void RxOutputFader(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  const int level = RemoteFaderToOutputLevel(r.value);
  if (out >= 0 && GetOutputFader(out) != level) SetOutputFader(out, level);
}

void RxOutputOn(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int out = RemoteRxOutput(r, a);
  if (out < 0) return;
  if (RemoteRxLocked(kRxLockOutputOn)) {
    RemoteRxResendBus(a, r.argument, out, kRxBusOnBit);
    RemoteRxShowLocked();
    return;
  }
  SetOutputChannelOn(out, RemoteRxOn(r.value));
}

template <void (*Set)(int, int)>
void RxOutputSwitch(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out >= 0) Set(out, RemoteRxOn(r.value));
}

void RxStereoBalance(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out >= 0 && r.channel != 0) SetOutputBalance(out, r.value + kRxBalanceCentre);
}

// 34.00 / 27.00: the remote asks to pair or unpair the bus's local pair; the console answers.
void RxOutputPairRequest(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out >= 0) RemoteRxStore().SendEventWord(EVT_PAIR_ANSWER, (r.value << 8) + ((out & ~1) | kRxOutputPairFlag));
}

// ---- EQ ----
// The remote's LOW, LO-MID, HI-MID, HIGH band: local bands 5-2 with the LOW option, 3-0 with HIGH.
int RxBusBand(const RemoteAssign& a, int remoteBand) {
  return (a.outEq == kRxBusOutEqHigh ? 3 : 5) - remoteBand;
}
void RxBusSetType(int out, int band, int type) {
  SetOutputEqBandParam(out, band, EQ_BAND_FLAGS, (GetOutputEqBandParam(out, band, EQ_BAND_FLAGS) & kRxBusEqKeptFlags) | type);
}

// The two outer bands' Q / type rows. Under their own OUT EQ option a type code sets the
// band's type (code 0: peaking with the Q); under the other option only a plain Q is taken
// and the codes of a type the band cannot have there go back.
struct RxBusTypeRule {
  int remoteBand;    // 0 the remote's LOW band, 3 its HIGH band
  int ownOption;     // the OUT EQ option under which the band keeps its types
  int types[5];      // by code: the local type, -1 for none
  uint32_t resendBit;
};
constexpr RxBusTypeRule kRxBusTypeRules[] = {
    {0, 0, {kRxBusEqPeaking, kRxBusEqLowShelf, -1, -1, kRxBusEqLowFilter}, kRxBusLowQBit},
    {3, kRxBusOutEqHigh, {kRxBusEqPeaking, -1, kRxBusEqTopShelf, kRxBusEqTopFilter, -1}, kRxBusHighQBit},
};

template <int kRule>
void RxOutputQType(const RemoteParamRecord& r) {
  const RxBusTypeRule& rule = kRxBusTypeRules[kRule];
  const RemoteAssign a = RemoteRxAssign();
  const int out = RemoteRxOutput(r, a);
  if (out < 0) return;
  const int band = RxBusBand(a, rule.remoteBand);
  const int code = RemoteEqQCode(r.value);
  if (a.outEq != rule.ownOption) {
    if (code == 0) SetOutputEqBandParam(out, band, kRxBusEqQ, r.value);
    else if (rule.types[code] >= 0) RemoteRxResendBus(a, r.argument, out, rule.resendBit);
    return;
  }
  if (rule.types[code] < 0) return;
  RxBusSetType(out, band, rule.types[code]);
  if (code == 0) SetOutputEqBandParam(out, band, kRxBusEqQ, r.value);
}

// Parameters 02-0D apart from the two type rows: groups of three (Q, frequency, gain) from
// 01, 05, 08, 0B; the LOW group has its frequency and gain only here.
void RxOutputBandValue(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int out = RemoteRxOutput(r, a);
  if (out < 0) return;
  const int p = r.parameter;
  const int remoteBand = p <= 0x03 ? 0 : p <= 0x07 ? 1 : p <= 0x0A ? 2 : 3;
  static constexpr int kGroupFirst[] = {0x01, 0x05, 0x08, 0x0B};
  const int field = p - kGroupFirst[remoteBand];
  SetOutputEqBandParam(out, RxBusBand(a, remoteBand), field, field == kRxBusEqGain ? r.value / kRxBusGainStep : r.value);
}

// ---- compressor ----
void RxOutputCompType(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out < 0) return;
  if (r.value >= 0 && r.value < kRxBusCompTypes) {
    SetOutputCompParam(out, 0, (GetOutputCompParam(out, 0) & kRxBusCompKeepMask) + r.value * 16);
  } else if (r.value >= kRxBusCompTypes && r.argument == REMOTE_CLASS_STEREO) {
    SetOutputCompParam(out, 0, kRxStereoCompFallback);
  }
}

void RxOutputCompValue(const RemoteParamRecord& r) {
  // 04 attack, 05 release, 06 ratio, 07 gain, 08 knee, 09 threshold.
  static constexpr int kRecordByte[] = {5, 6, 7, 3, 2, 4};
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out < 0) return;
  int value = r.value;
  if (r.parameter == 0x07) {
    const int type = (GetOutputCompParam(out, 0) >> 4) & kRxBusCompTypeMask;
    value = value / kRxBusGainStep - (type == 2 || type == 3 ? kRxBusCompGainShift : 0);
  } else if (r.parameter == 0x09) {
    value /= kRxBusThresholdStep;
  }
  SetOutputCompParam(out, kRecordByte[r.parameter - 0x04], value);
}

// The elements of each bus kind: fader, ON, EQ, compressor, pair request (0: none).
struct RxBusElements {
  int cls;
  uint8_t fader, on, eq, comp, pair;
};
constexpr RxBusElements kRxBusKinds[] = {
    {REMOTE_CLASS_MIX, 0x39, 0x36, 0x3C, 0x3B, 0x34},
    {REMOTE_CLASS_MATRIX, 0x2B, 0x29, 0x2E, 0x2D, 0x27},
    {REMOTE_CLASS_STEREO, 0x4F, 0x4D, 0x52, 0x51, 0},
};
// EQ parameters of a bus, with their handlers; 0F is EQ ON.
struct RxBusParam {
  uint8_t parameter;
  RemoteRxHandler handler;
};
constexpr RxBusParam kRxBusEqParams[] = {
    {0x01, RxOutputQType<0>},      {0x02, RxOutputBandValue}, {0x03, RxOutputBandValue}, {0x05, RxOutputBandValue},
    {0x06, RxOutputBandValue}, {0x07, RxOutputBandValue}, {0x08, RxOutputBandValue}, {0x09, RxOutputBandValue},
    {0x0A, RxOutputBandValue}, {0x0B, RxOutputQType<1>},     {0x0C, RxOutputBandValue}, {0x0D, RxOutputBandValue},
    {0x0F, RxOutputSwitch<SetOutputEqOn>},
};
constexpr RxBusParam kRxBusCompParams[] = {
    {0x01, RxOutputSwitch<SetOutputCompOn>}, {0x03, RxOutputCompType},  {0x04, RxOutputCompValue},
    {0x05, RxOutputCompValue},               {0x06, RxOutputCompValue}, {0x07, RxOutputCompValue},
    {0x08, RxOutputCompValue},               {0x09, RxOutputCompValue},
};
constexpr size_t kRxBusRowsPerKind = 3 + std::size(kRxBusEqParams) + std::size(kRxBusCompParams);
// The stereo bus has the balance in place of the pair request.
constexpr size_t kRxBusRowCount = std::size(kRxBusKinds) * kRxBusRowsPerKind;

constexpr std::array<RemoteRxEntry, kRxBusRowCount> BuildRemoteBusRows() {
  std::array<RemoteRxEntry, kRxBusRowCount> t{};
  size_t n = 0;
  for (const RxBusElements& k : kRxBusKinds) {
    t[n++] = {k.fader, 0x00, SC_OUTPUT_FADER, k.cls, RxOutputFader};
    t[n++] = {k.on, 0x00, SC_OUTPUT_ON, k.cls, RxOutputOn};
    for (const RxBusParam& p : kRxBusEqParams) {
      t[n++] = {k.eq, p.parameter, p.parameter == 0x0F ? uint32_t(SC_OUTPUT_EQ_ON) : uint32_t(SC_OUTPUT_EQ_BANDS), k.cls, p.handler};
    }
    for (const RxBusParam& p : kRxBusCompParams) {
      t[n++] = {k.comp, p.parameter, p.parameter == 0x01 ? uint32_t(SC_OUTPUT_COMP_ON) : uint32_t(SC_OUTPUT_COMP_PARAMS), k.cls, p.handler};
    }
    if (k.pair != 0) t[n++] = {k.pair, 0x00, SC_MIX_PAIR_ON, k.cls, RxOutputPairRequest};
  }
  t[n++] = {0x4E, 0x00, SC_STEREO_FADER, REMOTE_CLASS_STEREO, RxStereoBalance};
  return t;
}
constexpr auto kRemoteBusRows = BuildRemoteBusRows();

}  // namespace

std::span<const RemoteRxEntry> RemoteBusRxRows() { return kRemoteBusRows; }
