#include "remote/remote_tx_getters.h"

#include <cstring>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "remote/remote_change_marking.h"
#include "remote/remote_levels.h"
#include "remote/remote_models.h"
#include "remote/remote_tx_builders.h"

namespace {

// Group bitsets of the DCA slots in the Scene area: the bit of a slot is its number.
constexpr int kRemoteDcaGroupBitsA = 10004;
constexpr int kRemoteDcaGroupBitsB = 10006;
constexpr int kRemoteSamplingMode96k = 2;
constexpr int kRemoteCueModeLastCueBit = 1;    // of CS_CUE_MODE
constexpr int kRemoteFaderFlipAddress = 176;   // Console Setup bit 176.0
constexpr int kRemoteChangedFlagsBit = 3;      // of CS_CHANGED_FLAGS
// The last-cue element the cue source toggle writes, as the global block's row 4 sends it.
constexpr uint8_t kRemoteCueModeElement = 0x2D;
constexpr uint8_t kRemoteCueModeParameter = 0x01;
constexpr int kRemoteCueModeKind = 4;
// Scales of the remote values.
constexpr int kRemoteGainScale = 5;
constexpr int kRemoteTenthsScale = 10;         // thresholds, attenuator, head-amp gain
constexpr int kRemoteHeadAmpZero = 70;
constexpr int kRemoteAttDigital = 0;           // ATT ASSIGN: the channel's attenuator
constexpr int kRemoteAttHeadAmp = 1;           // ATT ASSIGN: the patched port's head-amp gain
constexpr int kRemoteInEqHpf = 1;              // IN EQ LOW: the remote LOW band is the HPF
constexpr int kRemoteOutEqHigh = 1;            // OUT EQ: the four highest local bands
// EQ band record bytes and the codes the remote Q rows send for the outer bands' filter
// types. The band types count by band number: 1 and 3 are band 0's shelf and pass filter
// (the top band as the remote console names it), 2 and 4 the bottom band's.
constexpr int kRemoteBandQ = 0;
constexpr int kRemoteBandFreq = 1;
constexpr int kRemoteBandGain = 2;
constexpr int kRemoteBottomShelf = EQ_HIGH_SHELF;
constexpr int kRemoteBottomPass = EQ_LPF;
constexpr int kRemoteTopShelf = EQ_LOW_SHELF;
constexpr int kRemoteTopPass = EQ_HPF;
constexpr int kRemoteCodeBottomShelf = 41;
constexpr int kRemoteCodeTopShelf = 42;
constexpr int kRemoteCodeTopPass = 43;
constexpr int kRemoteCodeBottomPass = 44;   // also the LOW band standing for the HPF
constexpr int kRemoteEqBands = 4;
constexpr int kRemoteOutputBottomBand = 5;
// Dynamics record bytes.
constexpr int kRemoteDynTypeByte = 0;
constexpr int kRemoteDynGainByte = 3;
constexpr int kRemoteDynThresholdByte = 4;
constexpr int kRemoteGateRangeByte = 3;
constexpr int kRemoteDynTypeMask = 7;
constexpr int kRemoteCompanderH = 2;
constexpr int kRemoteCompanderS = 3;
constexpr int kRemoteCompanderGainZero = 36;

bool IsChannelRow(const RemoteTxEntry& row) { return row.arg == REMOTE_CLASS_CHANNEL; }

int LocalOutputOf(const RemoteTxContext& c, int remote, int cls) {
  switch (cls) {
    case REMOTE_CLASS_MIX: return RemoteToLocalMix(c.assign, remote);
    case REMOTE_CLASS_MATRIX: return RemoteToLocalMatrix(c.assign, remote);
    case REMOTE_CLASS_STEREO: return RemoteToLocalStereo(c.assign, remote);
    default: return -1;
  }
}

// The local channel (input for the channel class, output otherwise) a row stands for.
int LocalOfRow(const RemoteTxContext& c, int remote, const RemoteTxEntry& row) {
  return IsChannelRow(row) ? RemoteToLocalChannel(c.assign, remote) : LocalOutputOf(c, remote, row.arg);
}

bool RemoteSend(int32_t* value, int v) {
  *value = v;
  return true;
}

// ---- EQ ----------------------------------------------------------------------------------

// The local band a remote band stands for: the input's four bands run top to bottom from 0;
// the output's six likewise, and OUT EQ picks its four lowest or highest.
int RemoteLocalBand(const RemoteTxContext& c, const RemoteTxEntry& row) {
  const int fromTop = kRemoteEqBands - 1 - row.select;
  if (IsChannelRow(row)) return fromTop;
  return c.assign.outEq == kRemoteOutEqHigh ? fromTop : fromTop + kRemoteOutputBottomBand - (kRemoteEqBands - 1);
}

int RemoteBandByte(const RemoteTxEntry& row, int local, int band, int byte) {
  return IsChannelRow(row) ? GetInputEqBandParam(local, band, byte) : GetOutputEqBandParam(local, band, byte);
}

int RemoteBandType(const RemoteTxEntry& row, int local, int band) {
  return RemoteBandByte(row, local, band, EQ_BAND_FLAGS) & EQ_TYPE_MASK;
}

// The remote LOW band of an input stands for its HPF under the IN EQ option.
bool RemoteLowIsHpf(const RemoteTxContext& c, const RemoteTxEntry& row) {
  return IsChannelRow(row) && row.select == 0 && c.assign.inEq == kRemoteInEqHpf;
}

}  // namespace

bool RemoteEqQGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  if (RemoteLowIsHpf(p.c, row)) return RemoteSend(value, kRemoteCodeBottomPass);
  const int band = RemoteLocalBand(p.c, row);
  const bool outer = row.select == 0 || row.select == kRemoteEqBands - 1;
  // The input's middle bands have no types: their Q goes out as it is.
  if (IsChannelRow(row) && !outer) return RemoteSend(value, RemoteBandByte(row, local, band, kRemoteBandQ));
  const int type = RemoteBandType(row, local, band);
  if (type == EQ_PEAKING) return RemoteSend(value, RemoteBandByte(row, local, band, kRemoteBandQ));
  const int bottom = IsChannelRow(row) ? kRemoteEqBands - 1 : kRemoteOutputBottomBand;
  if (band == 0 && type == kRemoteTopShelf) return RemoteSend(value, kRemoteCodeTopShelf);
  if (band == 0 && type == kRemoteTopPass) return RemoteSend(value, kRemoteCodeTopPass);
  if (band == bottom && type == kRemoteBottomShelf) return RemoteSend(value, kRemoteCodeBottomShelf);
  // The input's bottom band has no pass filter of its own (its HPF is separate).
  if (band == bottom && type == kRemoteBottomPass && !IsChannelRow(row)) return RemoteSend(value, kRemoteCodeBottomPass);
  return false;
}

bool RemoteEqFreqGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  if (RemoteLowIsHpf(p.c, row)) return RemoteSend(value, GetInputHpfFreq(local));
  return RemoteSend(value, RemoteBandByte(row, local, RemoteLocalBand(p.c, row), kRemoteBandFreq));
}

bool RemoteEqGainGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  // An HPF has no gain: the remote's LOW gain shows the filter code instead.
  if (RemoteLowIsHpf(p.c, row)) return RemoteSend(value, kRemoteCodeBottomPass);
  const auto gain = static_cast<int8_t>(RemoteBandByte(row, local, RemoteLocalBand(p.c, row), kRemoteBandGain));
  return RemoteSend(value, gain * kRemoteGainScale);
}

bool RemoteEqLowPassGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, RemoteBandType(row, local, 0) == kRemoteTopPass ? 1 : 0);
}

bool RemoteEqOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, (IsChannelRow(row) ? GetInputEqOn(local) : GetOutputEqOn(local)) ? 1 : 0);
}

// ---- strip -------------------------------------------------------------------------------

bool RemotePairedGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, IsChannelRow(row) ? IsInputPairLinked(p.c.sd, local) : IsOutputChannelPaired(p.c.sd, local));
}

bool RemoteOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, (IsChannelRow(row) ? GetInputChannelOn(local) : GetOutputChannelOn(local)) ? 1 : 0);
}

namespace {

// Before a channel cue follows an output cue, the remote console's last-cue setting is
// written to the other state and back, so it lets the channel cue take over.
void SendRemoteCueSourceToggle(const RemoteTxContext& c) {
  if (!c.writeNow || !*c.writeNow) return;
  const int lastCue = c.sd.GetConsoleSetupBit(CS_CUE_MODE, kRemoteCueModeLastCueBit, 0);
  uint8_t message[REMOTE_MESSAGE_SIZE + 1] = {};
  for (const int v : {lastCue, lastCue ^ 1}) {
    const int length = BuildRemoteSysex(message, 0, v, kRemoteCueModeElement, kRemoteCueModeParameter, kRemoteCueModeKind,
                                        0, c.deviceByte, nullptr);
    (*c.writeNow)(message, static_cast<uint32_t>(length));
  }
}

}  // namespace

bool RemoteCueGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  if (!p.c.cues || LocalOfRow(p.c, remote, row) < 0) return false;
  const int cls = IsChannelRow(row) ? REMOTE_MARK_INPUT : row.arg == REMOTE_CLASS_MIX ? REMOTE_MARK_MIX : REMOTE_MARK_MATRIX;
  const bool on = p.c.cues->CueOn(cls, remote);
  if (on && !IsChannelRow(row)) {
    p.cueSource = REMOTE_CUE_FROM_OUTPUT;
  } else if (on && p.cueSource == REMOTE_CUE_FROM_OUTPUT) {
    SendRemoteCueSourceToggle(p.c);
    p.cueSource = REMOTE_CUE_FROM_CHANNEL;
  }
  return RemoteSend(value, on ? 1 : 0);
}

bool RemoteFaderGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, IsChannelRow(row) ? InputLevelToRemote(GetInputFader(local))
                                             : OutputLevelToRemote(GetOutputFader(local)));
}

bool RemoteBalanceGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, PAN_CENTRE - GetOutputBalance(local));
}

// ---- compressor --------------------------------------------------------------------------

namespace {

int RemoteCompByte(const RemoteTxEntry& row, int local, int byte) {
  return IsChannelRow(row) ? GetInputCompParam(local, byte) : GetOutputCompParam(local, byte);
}

int RemoteDynType(int byte0) { return (byte0 >> DYN_TYPE_SHIFT) & kRemoteDynTypeMask; }

}  // namespace

bool RemoteCompOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, (IsChannelRow(row) ? GetInputCompOn(local) : GetOutputCompOn(local)) ? 1 : 0);
}

bool RemoteCompTypeGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, RemoteDynType(RemoteCompByte(row, local, kRemoteDynTypeByte)));
}

bool RemoteCompByteGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, RemoteCompByte(row, local, row.select));
}

bool RemoteCompGainGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  // The compander types keep their gain as knob - 36; the remote takes the knob.
  const int type = RemoteDynType(RemoteCompByte(row, local, kRemoteDynTypeByte));
  const auto gain = static_cast<int8_t>(RemoteCompByte(row, local, kRemoteDynGainByte));
  const int zero = type == kRemoteCompanderH || type == kRemoteCompanderS ? kRemoteCompanderGainZero : 0;
  return RemoteSend(value, (gain + zero) * kRemoteGainScale);
}

bool RemoteCompThresholdGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  return RemoteSend(value, static_cast<int8_t>(RemoteCompByte(row, local, kRemoteDynThresholdByte)) * kRemoteTenthsScale);
}

// ---- names -------------------------------------------------------------------------------

namespace {

bool RemoteNameOf(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value, int longName) {
  const int local = LocalOfRow(p.c, remote, row);
  if (local < 0) return false;
  const int offset = IsChannelRow(row) ? InputNameOffset(local, longName) : OutputNameOffset(local, longName);
  if (offset == 0) return false;
  char text[REMOTE_NAME_BUFFER_SIZE + 1] = {};
  p.c.sd.GetNameStr(offset, text, longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE);
  std::memset(p.name, ' ', REMOTE_NAME_BUFFER_SIZE);
  std::memcpy(p.name, text, std::strlen(text));
  return RemoteSend(value, 0);
}

}  // namespace

bool RemoteShortNameGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  return RemoteNameOf(p, row, remote, value, 0);
}

bool RemoteLongNameGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  return RemoteNameOf(p, row, remote, value, 1);
}

// ---- channel word 1 ----------------------------------------------------------------------

bool RemoteGateOnGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  return local >= 0 && RemoteSend(value, GetInputGateOn(local) ? 1 : 0);
}

bool RemoteGateTypeGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  return local >= 0 && RemoteSend(value, RemoteDynType(GetInputGateParam(local, kRemoteDynTypeByte)));
}

bool RemoteGateByteGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  if (local < 0) return false;
  const int byte = GetInputGateParam(local, row.select);
  // RANGE is signed dB; the times are plain indices.
  return RemoteSend(value, row.select == kRemoteGateRangeByte ? static_cast<int8_t>(byte) : byte);
}

bool RemoteGateThresholdGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  if (local < 0) return false;
  return RemoteSend(value, static_cast<int8_t>(GetInputGateParam(local, kRemoteDynThresholdByte)) * kRemoteTenthsScale);
}

bool RemoteSurroundGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  if (local < 0) return false;
  switch (row.select) {
    case kRemoteSurroundLink: return RemoteSend(value, GetInputSurroundLink(local));
    case kRemoteSurroundPattern: return RemoteSend(value, GetInputSurroundLinkPattern(local));
    case kRemoteSurroundLfe: return RemoteSend(value, LfeLevelToRemote(GetInputLfeLevel(local)));
    case kRemoteSurroundFrontDivergence: return RemoteSend(value, GetInputSurroundFrontDivergence(local));
    case kRemoteSurroundPanX:
    case kRemoteSurroundPanY:
      // A linked pair pans as one: its even member speaks for both.
      if ((local & 1) && GetInputSurroundLink(local)) return false;
      return RemoteSend(value, GetInputSurroundPanAxis(local, row.select == kRemoteSurroundPanX ? 0 : 1));
    case kRemoteSurroundDivergenceLink: return RemoteSend(value, GetInputDivergenceLink(local));
    case kRemoteSurroundRearDivergence:
      if (GetInputDivergenceLink(local)) return false;
      return RemoteSend(value, GetInputSurroundRearDivergence(local));
    default: return false;
  }
}

bool RemotePanGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  return local >= 0 && RemoteSend(value, GetInputPan(local) - PAN_CENTRE);
}

bool RemoteToStereoGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  return local >= 0 && RemoteSend(value, GetInputToStereo(local) ? 1 : 0);
}

bool RemoteAttGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  if (local < 0) return false;
  if (p.c.assign.att == kRemoteAttDigital) return RemoteSend(value, GetInputAtt(local) * kRemoteTenthsScale);
  if (p.c.assign.att != kRemoteAttHeadAmp) return false;
  const int port = GetInputChannelPort(local);
  if (port == param::PATCH_NONE) return false;
  const int gain = GetPortGain(port);
  if (gain == PORT_NO_GAIN) return false;   // a port without a head amp
  return RemoteSend(value, (gain - kRemoteHeadAmpZero) * kRemoteTenthsScale);
}

bool RemoteHpfOnGetter(RemoteTxPass& p, const RemoteTxEntry&, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  return local >= 0 && RemoteSend(value, GetInputHpfOn(local) ? 1 : 0);
}

// ---- channel words 2 and 3 ---------------------------------------------------------------

namespace {

// The local mix a send row of aux `aux` reads: a paired mix's even member stands for the
// pair and reads its odd member; the odd member sends nothing.
int RemoteSendMix(const RemoteTxContext& c, int aux) {
  const int mix = RemoteToLocalMix(c.assign, aux);
  if (mix < 0 || !IsOutputChannelPaired(c.sd, mix)) return mix;
  return mix % 2 == 0 ? mix + 1 : -1;
}

// The channel and mix of a send row, false when either is unmapped.
bool RemoteSendOf(const RemoteTxPass& p, const RemoteTxEntry& row, int remote, int* local, int* mix) {
  *local = RemoteToLocalChannel(p.c.assign, remote);
  *mix = RemoteSendMix(p.c, row.select);
  return *local >= 0 && *mix >= 0;
}

}  // namespace

bool RemoteSendOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  int local = 0, mix = 0;
  return RemoteSendOf(p, row, remote, &local, &mix) && RemoteSend(value, GetInputMixSendOn(local, mix) ? 1 : 0);
}

bool RemoteSendPrePostGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  int local = 0, mix = 0;
  return RemoteSendOf(p, row, remote, &local, &mix) && RemoteSend(value, GetInputMixSendPrePost(local, mix) ? 1 : 0);
}

bool RemoteSendLevelGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  int local = 0, mix = 0;
  return RemoteSendOf(p, row, remote, &local, &mix) &&
         RemoteSend(value, InputLevelToRemote(GetInputMixSendLevel(local, mix)));
}

bool RemoteSendPanGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value) {
  const int local = RemoteToLocalChannel(p.c.assign, remote);
  const int mix = RemoteToLocalMix(p.c.assign, 2 * row.select);
  // Only a paired mix has a send pan; its even member's send byte holds it.
  if (local < 0 || mix < 0 || !IsOutputChannelPaired(p.c.sd, mix)) return false;
  const auto byte = static_cast<uint8_t>(GetInputMixSendLevel(local, mix));
  return RemoteSend(value, static_cast<int8_t>(param::SignExtend7(byte)));
}

// ---- global block and DCA slots ----------------------------------------------------------

namespace {

// A current scene number as the remote console counts it: local 0 is its scene 0 (sent as
// 1); a scene inside the window is sent as its place in the window plus 1.
bool RemoteSceneNumber(const RemoteTxContext& c, int scene, int32_t* value) {
  const int start = RemoteSceneWindowStart(c.assign);
  if (scene == 0) return RemoteSend(value, 1);
  if (scene <= start || scene > start + REMOTE_WINDOW_SCENES - 1) return false;
  return RemoteSend(value, scene + 1 - start);
}

}  // namespace

bool RemoteGlobalGetter(RemoteTxPass& p, const RemoteTxEntry& row, int, int32_t* value) {
  const RemoteTxContext& c = p.c;
  const CSystemData& sd = c.sd;
  switch (row.select) {
    case 0: {
      const int mode = sd.GetSceneByte(SC_SURROUND_MODE);
      return RemoteSend(value, mode == 0 ? 0 : mode - 1);
    }
    case 1: return RemoteSend(value, sd.GetCommonSetupByte(CM_SAMPLING_MODE) == kRemoteSamplingMode96k ? 0 : 1);
    case 2: {
      const int remote = LocalToRemoteChannel(c.assign, sd.GetConsoleSetupByte(CS_SELECTED_INPUT, 0));
      return remote >= 0 && RemoteSend(value, remote);
    }
    case 3: {
      const int out = sd.GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0);
      const struct {
        int remote;
        RemoteBusKind kind;
      } candidates[] = {{LocalToRemoteMix(c.assign, out), RemoteBusKind::Mixes},
                        {LocalToRemoteMatrix(c.assign, out), RemoteBusKind::Matrices},
                        {LocalToRemoteStereo(c.assign, out), RemoteBusKind::Stereo}};
      for (const auto& k : candidates) {
        if (k.remote >= 0) return RemoteSend(value, k.remote + RemoteModelFirst(c.assign.machine, k.kind));
      }
      return false;
    }
    case 4: return RemoteSend(value, sd.GetConsoleSetupBit(CS_CUE_MODE, kRemoteCueModeLastCueBit, 0) ? 0 : 1);
    case 5: return RemoteSend(value, sd.GetConsoleSetupBit(kRemoteFaderFlipAddress, 0, 0));
    case 6: return RemoteSceneNumber(c, sd.GetConsoleSetupWord(CS_SELECTED_SCENE, 0), value);
    case 7: return RemoteSceneNumber(c, sd.GetConsoleSetupWord(CS_CURRENT_SCENE, 0), value);
    case 8: return RemoteSend(value, sd.GetConsoleSetupBit(CS_CHANGED_FLAGS, kRemoteChangedFlagsBit, 0));
    case 9: return RemoteSend(value, sd.GetCommonSetupByte(CM_PAIR_MODE));
    default: return false;
  }
}

bool RemoteDcaGetter(RemoteTxPass& p, const RemoteTxEntry& row, int slot, int32_t* value) {
  const CSystemData& sd = p.c.sd;
  switch (row.select) {
    case 0: return RemoteSend(value, InputLevelToRemote(sd.GetSceneByte(SC_DCA_FADER + slot)));
    case 1: return RemoteSend(value, sd.GetSceneBit(kRemoteDcaGroupBitsA + slot / 8, slot % 8));
    case 2: return RemoteSend(value, sd.GetSceneBit(kRemoteDcaGroupBitsB + slot / 8, slot % 8));
    default: return false;
  }
}
