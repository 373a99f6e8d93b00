#include "remote/remote_receive_map.h"

#include <array>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/io/patch_lock.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "remote/remote_assign.h"
#include "remote/remote_levels.h"
#include "remote/remote_link.h"
#include "remote/remote_models.h"

namespace {

// Lock bits of the parameter lock word that guard remote changes.
constexpr int kRemoteLockPairMode = 0;
constexpr int kRemoteLockInputOn = 5;
constexpr int kRemoteLockOutputOn = 6;
constexpr int kRemoteAuxes = 12;
constexpr int kRemoteNamePositions = 20;
constexpr int kRemoteShortNameEnd = 4;
constexpr int kRemoteLongNameEnd = 12;
constexpr int kRemoteSceneRecallEvent = 0;
constexpr int kRemoteSceneRecallBit = 2;
constexpr int kRemoteSceneFromRemote = 2;   // WMU_SCENE_RECALL wParam
constexpr uint32_t kRemoteInOnMask = 1u << 1;
constexpr uint32_t kRemoteOutOnMask = 1u << 1;
constexpr uint32_t kRemotePairModeMask = 1u << 9;

CSystemData& RemoteRxStore() { return *CSystemData::Instance(); }

RemoteAssign RemoteRxAssign() { return ReadRemoteAssign(RemoteRxStore()); }

bool RemoteRxLocked(int bit) {
  const int word = RemoteRxStore().GetCommonSetupWord(PARAMETER_LOCK_WORD);
  return (word & LOCK_ON) && (word & (1 << bit));
}

void RemoteRxRefuseChannel(const RemoteAssign& a, int local, int word, uint32_t bits, bool showLock) {
  if (RemoteLink* link = CurrentRemoteLink()) link->Dirty().MarkChannel(a, local, RemoteChannelWordMask(word, bits), true);
  if (showLock) RemoteRxStore().ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
}

// The local input channel of a record, -1 when unmapped; `pairRule` also gives -1 for the odd
// member of a linked pair, which follows its lead channel.
int RemoteRxInput(const RemoteParamRecord& r, const RemoteAssign& a, bool pairRule) {
  const int ch = RemoteToLocalChannel(a, r.channel);
  if (ch < 0 || (pairRule && (ch & 1) && IsInputPairLinked(ch))) return -1;
  return ch;
}

// Output rows: the record's local bus by the row's class argument.
int RemoteRxOutput(const RemoteParamRecord& r, const RemoteAssign& a) {
  int out = -1;
  switch (r.argument) {
    case REMOTE_CLASS_MIX: out = RemoteToLocalMix(a, r.channel); break;
    case REMOTE_CLASS_MATRIX: out = RemoteToLocalMatrix(a, r.channel); break;
    case REMOTE_CLASS_STEREO: return RemoteToLocalStereo(a, 0);
    default: return -1;
  }
  if (out >= 0 && (out & 1) && IsOutputChannelPaired(out)) return -1;
  return out;
}

bool IsOn(int value) { return value > 0; }

// ---- input rows ----
void RxInputFader(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  const int level = RemoteFaderToInputLevel(r.value);
  if (ch >= 0 && GetInputFader(ch) != level) SetInputFader(ch, level);
}

void RxInputOn(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, true);
  if (ch < 0) return;
  if (RemoteRxLocked(kRemoteLockInputOn)) {
    RemoteRxRefuseChannel(a, ch, 0, kRemoteInOnMask, true);
    return;
  }
  SetInputChannelOn(ch, IsOn(r.value));
}

// A switch of an input channel; the template argument says whether the pair rule holds.
template <void (*Set)(int, int), bool kPairRule>
void RxInputSwitch(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), kPairRule);
  if (ch >= 0) Set(ch, IsOn(r.value));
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

void RxInputPan(const RemoteParamRecord& r) {
  const int ch = RemoteRxInput(r, RemoteRxAssign(), true);
  if (ch >= 0) SetInputPan(ch, r.value + 63);
}

// 23.(3a + k): send ON (k 0), PRE/POST (1) and level (2) of aux a.
void RxInputSend(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int ch = RemoteRxInput(r, a, false);
  const int mix = RemoteToLocalMix(a, r.parameter / 3);
  if (ch < 0 || mix < 0) return;
  switch (r.parameter % 3) {
    case 0: SetInputMixSendOn(ch, mix, IsOn(r.value)); break;
    case 1: SetInputMixSendPrePost(ch, mix, IsOn(r.value)); break;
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

// ---- output rows ----
void RxOutputFader(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  const int level = RemoteFaderToOutputLevel(r.value);
  if (out >= 0 && GetOutputFader(out) != level) SetOutputFader(out, level);
}

void RxOutputOn(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const int out = RemoteRxOutput(r, a);
  if (out < 0) return;
  if (RemoteRxLocked(kRemoteLockOutputOn)) {
    if (RemoteLink* link = CurrentRemoteLink()) {
      RemoteDirtySet& d = link->Dirty();
      if (r.argument == REMOTE_CLASS_MIX) d.MarkMix(a, out, kRemoteOutOnMask, true);
      else if (r.argument == REMOTE_CLASS_MATRIX) d.MarkMatrix(a, out, kRemoteOutOnMask, true);
      else d.MarkStereo(a, out, kRemoteOutOnMask, true);
    }
    RemoteRxStore().ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
    return;
  }
  SetOutputChannelOn(out, IsOn(r.value));
}

template <void (*Set)(int, int)>
void RxOutputSwitch(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out >= 0) Set(out, IsOn(r.value));
}

void RxStereoBalance(const RemoteParamRecord& r) {
  const int out = RemoteRxOutput(r, RemoteRxAssign());
  if (out >= 0 && r.channel != 0) SetOutputBalance(out, r.value + 63);
}

// ---- global rows ----
void RxPairMode(const RemoteParamRecord& r) {
  if (RemoteRxLocked(kRemoteLockPairMode)) {
    if (RemoteLink* link = CurrentRemoteLink()) link->Dirty().MarkGlobal(kRemotePairModeMask, true);
    RemoteRxStore().ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
    return;
  }
  RemoteRxStore().SetCommonSetupByte(CM_PAIR_MODE, r.value);
}

// ---- names ----
// The parameter is the character position: 0-3 the short name, 4-11 the long name.
void RxNameCharacter(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  int offset = 0;
  const int position = r.parameter;
  if (position >= kRemoteLongNameEnd) return;
  const bool longName = position >= kRemoteShortNameEnd;
  const int index = longName ? position - kRemoteShortNameEnd : position;
  if (r.argument == REMOTE_CLASS_CHANNEL) {
    const int ch = RemoteToLocalChannel(a, r.channel);
    if (ch >= 0) offset = InputNameOffset(ch, longName);
  } else {
    const int out = r.argument == REMOTE_CLASS_MIX      ? RemoteToLocalMix(a, r.channel)
                    : r.argument == REMOTE_CLASS_MATRIX ? RemoteToLocalMatrix(a, r.channel)
                                                        : RemoteToLocalStereo(a, 0);
    if (out >= 0) offset = OutputNameOffset(out, longName);
  }
  if (offset == 0) return;
  const char c = static_cast<char>(r.value);
  RemoteRxStore().SetNameStr(offset + index, &c, 1);
}

// ---- model rows ----
// 0A.00 / 0A.01: value 1 is scene 0; 2-100 the remote's scenes 1-99 in the assigned window.
template <int kAddress>
void RxCurrentScene(const RemoteParamRecord& r) {
  int scene = -1;
  if (r.value == 1) scene = 0;
  else if (r.value >= 2 && r.value <= REMOTE_WINDOW_SCENES) scene = RemoteSceneWindowStart(RemoteRxAssign()) + r.value - 1;
  if (scene >= 0) RemoteRxStore().SetConsoleSetupWord(kAddress, scene, 0);
}

// ---- scene rows ----
void RxSceneRecall(const RemoteParamRecord&) {
  CSystemData& sd = RemoteRxStore();
  if (!sd.IsVirtualCmuActive() && !sd.GetConsoleSetupBit(CS_PREVIEW, sd.GetSelectedEngine(), 0)) {
    sd.PostToView(WMU_SCENE_RECALL, kRemoteSceneFromRemote, 0);
  } else {
    sd.SendEventBit(kRemoteSceneRecallEvent, kRemoteSceneRecallBit, 1);
  }
}

// Rows of the normal table: element, parameter, Scene address of the local parameter (0 where
// the row has none), class argument, handler.
constexpr RemoteRxEntry kRemoteNormalFixedRows[] = {
    {0x1C, 0x00, 2988, REMOTE_CLASS_CHANNEL, RxInputFader},
    {0x1A, 0x00, 2838, REMOTE_CLASS_CHANNEL, RxInputOn},
    {0x22, 0x00, 2841, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputToStereo, false>},
    {0x20, 0x04, 10060, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputHpfOn, false>},
    {0x20, 0x0F, 10063, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputEqOn, true>},
    {0x1E, 0x00, 10066, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputGateOn, true>},
    {0x1F, 0x01, 10069, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputCompOn, true>},
    {0x1B, 0x00, 4164, REMOTE_CLASS_CHANNEL, RxInputPan},
    {0x25, 0x01, 4191, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputSurroundLink, false>},
    {0x25, 0x02, 4191, REMOTE_CLASS_CHANNEL, RxInputValue<SetInputSurroundLinkPattern>},
    {0x25, 0x03, 0, REMOTE_CLASS_CHANNEL, RxInputLfe},
    {0x25, 0x04, 688, REMOTE_CLASS_CHANNEL, RxInputValue<SetInputSurroundFrontDivergence>},
    {0x25, 0x0C, 689, REMOTE_CLASS_CHANNEL, RxInputRearDivergence},
    {0x25, 0x0B, 832, REMOTE_CLASS_CHANNEL, RxInputSwitch<SetInputDivergenceLink, false>},
    {0x39, 0x00, 9792, REMOTE_CLASS_MIX, RxOutputFader},
    {0x2B, 0x00, 9792, REMOTE_CLASS_MATRIX, RxOutputFader},
    {0x4F, 0x00, 9952, REMOTE_CLASS_STEREO, RxOutputFader},
    {0x36, 0x00, 9780, REMOTE_CLASS_MIX, RxOutputOn},
    {0x29, 0x00, 9780, REMOTE_CLASS_MATRIX, RxOutputOn},
    {0x4D, 0x00, 9780, REMOTE_CLASS_STEREO, RxOutputOn},
    {0x3C, 0x0F, 14818, REMOTE_CLASS_MIX, RxOutputSwitch<SetOutputEqOn>},
    {0x2E, 0x0F, 14818, REMOTE_CLASS_MATRIX, RxOutputSwitch<SetOutputEqOn>},
    {0x52, 0x0F, 14818, REMOTE_CLASS_STEREO, RxOutputSwitch<SetOutputEqOn>},
    {0x3B, 0x01, 14824, REMOTE_CLASS_MIX, RxOutputSwitch<SetOutputCompOn>},
    {0x2D, 0x01, 14824, REMOTE_CLASS_MATRIX, RxOutputSwitch<SetOutputCompOn>},
    {0x51, 0x01, 14824, REMOTE_CLASS_STEREO, RxOutputSwitch<SetOutputCompOn>},
    {0x4E, 0x00, 9952, REMOTE_CLASS_STEREO, RxStereoBalance},
    {0x05, 0x00, CM_PAIR_MODE, REMOTE_CLASS_GLOBAL, RxPairMode},
};
constexpr int kRemoteSendRows = 3 * kRemoteAuxes;
constexpr uint8_t kRemoteSendElement = 0x23;

// The normal table: the fixed rows, then the send rows of the twelve auxes, then the end row.
std::array<RemoteRxEntry, std::size(kRemoteNormalFixedRows) + kRemoteSendRows + 1> BuildRemoteNormalTable() {
  std::array<RemoteRxEntry, std::size(kRemoteNormalFixedRows) + kRemoteSendRows + 1> t{};
  size_t n = 0;
  for (const auto& row : kRemoteNormalFixedRows) t[n++] = row;
  for (int p = 0; p < kRemoteSendRows; ++p) {
    t[n++] = {kRemoteSendElement, static_cast<uint8_t>(p), 2844, REMOTE_CLASS_CHANNEL, RxInputSend};
  }
  t[n] = {0, 0, REMOTE_RX_END, 0, nullptr};
  return t;
}

// Name elements with the class of their channels.
struct RemoteNameElement {
  uint8_t element;
  int cls;
};
constexpr RemoteNameElement kRemoteNameElements[] = {
    {0x04, REMOTE_CLASS_CHANNEL}, {0x10, REMOTE_CLASS_MIX}, {0x0F, REMOTE_CLASS_MATRIX}, {0x12, REMOTE_CLASS_STEREO}};

std::array<RemoteRxEntry, std::size(kRemoteNameElements) * kRemoteNamePositions + 1> BuildRemoteNameTable() {
  std::array<RemoteRxEntry, std::size(kRemoteNameElements) * kRemoteNamePositions + 1> t{};
  size_t n = 0;
  for (const auto& e : kRemoteNameElements) {
    for (int p = 0; p < kRemoteNamePositions; ++p) t[n++] = {e.element, static_cast<uint8_t>(p), 0, e.cls, RxNameCharacter};
  }
  t[n] = {0, 0, REMOTE_RX_END, 0, nullptr};
  return t;
}

constexpr RemoteRxEntry kRemoteModel4Rows[] = {
    {0x0A, 0x00, CS_SELECTED_SCENE, REMOTE_CLASS_GLOBAL, RxCurrentScene<CS_SELECTED_SCENE>},
    {0x0A, 0x01, CS_CURRENT_SCENE, REMOTE_CLASS_GLOBAL, RxCurrentScene<CS_CURRENT_SCENE>},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};
constexpr RemoteRxEntry kRemoteSp01Rows[] = {
    {0x00, 0, 0, 0, RxSceneRecall},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};

}  // namespace

int RemoteEqQCode(int value) { return value >= 41 && value <= 44 ? value - 40 : 0; }

void InstallRemoteReceiveMap() {
  static const auto normal = BuildRemoteNormalTable();
  static const auto names = BuildRemoteNameTable();
  SetRemoteRxTable(RemoteRxTableId::Normal, normal.data());
  SetRemoteRxTable(RemoteRxTableId::Name, names.data());
  SetRemoteRxTable(RemoteRxTableId::Model4, kRemoteModel4Rows);
  SetRemoteRxTable(RemoteRxTableId::SceneSP01, kRemoteSp01Rows);
}
