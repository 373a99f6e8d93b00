// Receive rows that address no single channel strip: the surround mode, PAIR MODE and the DCA
// slots of the normal table; the CUE and cue-mode rows of the model 3 table; channel select
// and the current scene of the model 4 table; the scene messages.
#include <cstring>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "data/sync/console_messages.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/sys/tick.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_levels.h"
#include "remote/remote_models.h"
#include "remote/remote_receive_rules.h"
#include "sim/answers.h"
#include "sim/program_simulation.h"

namespace {

constexpr int kRxLockPairMode = 0;
constexpr int kRxLockDcaGroups = 8;
constexpr uint32_t kRxPairModeBit = 1u << 9;
constexpr uint32_t kRxRemoteAsksBit = 1u << 1;   // global word
constexpr uint32_t kRxDcaGroupBit = 1u << 1;
constexpr uint32_t kRxCueBit = 1u << 2;
constexpr int kRxDcaFirstBlock = 8;    // 5C / 5D: slots 0-7; 5E / 5F: slots 8-11
constexpr int kRxDcaGroupsA = 10004;   // the two group bitsets of the DCA slots
constexpr int kRxDcaGroupsB = 10006;
constexpr int kRxCueRemoteMixFirst = 8;   // 2F.00: channels 0-7 matrices, then mixes
constexpr uint32_t kRxCuePauseMs = 100;
constexpr int kRxCueLastBit = 1;           // Console Setup 178 bit 1
constexpr int kRxCueBothBit = 0;           // Console Setup 178 bit 0 / Common Setup 101 bit 0
constexpr int kRxCueSelectConsole = 176;   // bit 0
constexpr int kRxSceneRecallBit = 2;
constexpr int kRxSceneFromRemote = 2;      // WMU_SCENE_RECALL wParam
constexpr int kRxTitleBytes = 16;

// ---- normal table ----
void RxSurroundMode(const RemoteParamRecord& r) {
  RemoteRxStore().SetSceneByte(SC_SURROUND_MODE, r.value == 0 ? 0 : r.value + 1);
}

void RxPairMode(const RemoteParamRecord& r) {
  if (RemoteRxLocked(kRxLockPairMode)) {
    if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkGlobal(kRxPairModeBit, true);
    RemoteRxShowLocked();
    return;
  }
  RemoteRxStore().SetCommonSetupByte(CM_PAIR_MODE, r.value);
}

// The DCA slot of a record: 5C / 5D carry slots 0-7, 5E / 5F slots 8-11; -1 beyond.
int RxDcaSlot(const RemoteParamRecord& r) {
  const bool second = r.element == 0x5E || r.element == 0x5F;
  const int slot = r.channel + (second ? kRxDcaFirstBlock : 0);
  const int end = second ? REMOTE_DCA_SLOTS : kRxDcaFirstBlock;
  return r.channel >= 0 && slot < end ? slot : -1;
}

void RxDcaLevel(const RemoteParamRecord& r) {
  const int slot = RxDcaSlot(r);
  if (slot < 0) return;
  CSystemData& sd = RemoteRxStore();
  const int level = RemoteFaderToInputLevel(r.value);
  if (sd.GetSceneByte(SC_DCA_FADER + slot) != level) sd.SetSceneByte(SC_DCA_FADER + slot, level);
}

void RxDcaGroupBit(const RemoteParamRecord& r) {
  const int slot = RxDcaSlot(r);
  if (slot < 0) return;
  const bool first = r.element == 0x5C || r.element == 0x5E;
  if (first && RemoteRxLocked(kRxLockDcaGroups)) {
    if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkDca(slot, kRxDcaGroupBit, true);
    RemoteRxShowLocked();
    return;
  }
  RemoteRxStore().SetSceneBit((first ? kRxDcaGroupsA : kRxDcaGroupsB) + slot / 8, slot % 8, RemoteRxOn(r.value));
}

constexpr RemoteRxEntry kRemoteGlobalRows[] = {
    {0x14, 0x00, SC_SURROUND_MODE, REMOTE_CLASS_GLOBAL, RxSurroundMode},
    {0x05, 0x00, CM_PAIR_MODE, REMOTE_CLASS_GLOBAL, RxPairMode},
    {0x5C, 0x00, SC_DCA_FADER, REMOTE_CLASS_DCA, RxDcaLevel},
    {0x5E, 0x00, SC_DCA_FADER, REMOTE_CLASS_DCA, RxDcaLevel},
    {0x5C, 0x02, kRxDcaGroupsA, REMOTE_CLASS_DCA, RxDcaGroupBit},
    {0x5E, 0x02, kRxDcaGroupsA, REMOTE_CLASS_DCA, RxDcaGroupBit},
    {0x5D, 0x00, kRxDcaGroupsB, REMOTE_CLASS_DCA, RxDcaGroupBit},
    {0x5F, 0x00, kRxDcaGroupsB, REMOTE_CLASS_DCA, RxDcaGroupBit},
};

// ---- model 3 table ----
void RxRemoteAsks(const RemoteParamRecord&) {
  if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkGlobal(kRxRemoteAsksBit, true);
}

// A CUE goes to the console as the PC's own change, after a pause that lets the console take
// the remote's other changes first.
template <void (*Set)(int, int), int (*Get)(int)>
void RxApplyCue(int local, int value) {
  SetRemoteOrigin(ProgramVirtualCmu(), 0);
  plat::SleepMs(kRxCuePauseMs);
  const int on = RemoteRxOn(value) ? 1 : 0;
  if (Get(local) != on) Set(local, on);
}

void RxInputCue(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  if (r.channel < 0 || r.channel >= RemoteModelCount(a.machine, RemoteBusKind::Channels)) return;
  const int ch = RemoteToLocalChannel(a, r.channel);
  if (ch < 0) {
    // Nothing local stands for it: the remote gets its own state back.
    if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkRemoteNumber(RemoteBusKind::Channels, r.channel, RemoteChannelWordMask(0, kRxCueBit));
    return;
  }
  if ((ch & 1) && IsInputPairLinked(ch)) return;
  RxApplyCue<SetInputCue, GetInputCue>(ch, r.value);
}

void RxOutputCue(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  const bool mix = r.channel >= kRxCueRemoteMixFirst;
  const int remote = mix ? r.channel - kRxCueRemoteMixFirst : r.channel;
  const RemoteBusKind kind = mix ? RemoteBusKind::Mixes : RemoteBusKind::Matrices;
  if (remote < 0 || remote >= RemoteModelCount(a.machine, kind)) return;
  const int out = mix ? RemoteToLocalMix(a, remote) : RemoteToLocalMatrix(a, remote);
  if (out < 0) {
    if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkRemoteNumber(kind, remote, kRxCueBit);
    return;
  }
  if ((out & 1) && IsOutputChannelPaired(out)) return;
  RxApplyCue<SetOutputCue, GetOutputCue>(out, r.value);
}

void RxLastCue(const RemoteParamRecord& r) {
  CSystemData& sd = RemoteRxStore();
  const int bit = r.value == 0 ? 1 : 0;
  if (sd.GetCommonSetupBit(CM_CUE_LINK, kRxCueBothBit) || sd.GetConsoleSetupBit(CS_CUE_MODE, kRxCueBothBit, 0)) {
    sd.SetConsoleSetupBitBoth(CS_CUE_MODE, kRxCueLastBit, bit);
  } else {
    sd.SetConsoleSetupBit(CS_CUE_MODE, kRxCueLastBit, bit, 0);
  }
}

constexpr RemoteRxEntry kRemoteModel3Rows[] = {
    {0x23, 0x00, 0, REMOTE_CLASS_GLOBAL, RxRemoteAsks},
    {0x2E, 0x00, ES_CUE_FIRST, REMOTE_CLASS_CHANNEL, RxInputCue},
    {0x2F, 0x00, ES_CUE_FIRST, REMOTE_CLASS_MIX, RxOutputCue},
    {0x2D, 0x01, CS_CUE_MODE, REMOTE_CLASS_GLOBAL, RxLastCue},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};

// ---- model 4 table ----
// 09.18: the value is a number of the model's common numbering: channels, then mixes,
// matrices and the stereo bus from their first numbers.
void RxChannelSelect(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  for (int k = 0; k <= static_cast<int>(RemoteBusKind::Stereo); ++k) {
    const auto kind = static_cast<RemoteBusKind>(k);
    const int index = r.value - RemoteModelFirst(a.machine, kind);
    if (index < 0 || index >= RemoteModelCount(a.machine, kind)) continue;
    switch (kind) {
      case RemoteBusKind::Channels: {
        const int ch = RemoteToLocalChannel(a, index);
        if (ch >= 0) SetSelectedInputChannel(ch);
        return;
      }
      case RemoteBusKind::Mixes:
      case RemoteBusKind::Matrices: {
        const int out = kind == RemoteBusKind::Mixes ? RemoteToLocalMix(a, index) : RemoteToLocalMatrix(a, index);
        if (out >= 0) SetSelectedOutputChannel(out);
        return;
      }
      case RemoteBusKind::Stereo: {
        const int first = RemoteToLocalStereo(a, 0);
        if (first >= 0) SetSelectedOutputChannel(first + index);
        return;
      }
    }
  }
}

void RxCueSelectConsole(const RemoteParamRecord& r) {
  RemoteRxStore().SetConsoleSetupBit(kRxCueSelectConsole, 0, RemoteRxOn(r.value) ? 1 : 0, 0);
}

// 0A.00 / 0A.01: value 1 is scene 0; 2-100 the remote's scenes 1-99 in the assigned window.
template <int kAddress>
void RxCurrentScene(const RemoteParamRecord& r) {
  int scene = -1;
  if (r.value == 1) scene = 0;
  else if (r.value >= 2 && r.value <= REMOTE_WINDOW_SCENES) scene = RemoteSceneWindowStart(RemoteRxAssign()) + r.value - 1;
  if (scene >= 0) RemoteRxStore().SetConsoleSetupWord(kAddress, scene, 0);
}

constexpr RemoteRxEntry kRemoteModel4Rows[] = {
    {0x09, 0x18, CS_SELECTED_INPUT, REMOTE_CLASS_GLOBAL, RxChannelSelect},
    {0x15, 0x14, kRxCueSelectConsole, REMOTE_CLASS_GLOBAL, RxCueSelectConsole},
    {0x0A, 0x00, CS_SELECTED_SCENE, REMOTE_CLASS_GLOBAL, RxCurrentScene<CS_SELECTED_SCENE>},
    {0x0A, 0x01, CS_CURRENT_SCENE, REMOTE_CLASS_GLOBAL, RxCurrentScene<CS_CURRENT_SCENE>},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};

// ---- scene tables ----
// A store message announces that the next title message is a store with that title. Both
// belong to the receive thread.
bool gRxStoreFollows = false;
char gRxStoreTitle[kRxTitleBytes] = {};

// A recall the view carries out meets the refusal of a console scene key; with the simulation
// or preview it goes to the console as a key press. Sent, not posted: the recall has marked
// the scene busy before the next remote message is looked at.
void RxSceneRecall(const RemoteParamRecord&) {
  CSystemData& sd = RemoteRxStore();
  if (sd.IsVirtualCmuActive() || sd.GetConsoleSetupBit(CS_PREVIEW, sd.GetSelectedEngine(), 0)) {
    sd.SendEventBit(EVT_SCENE_KEY, kRxSceneRecallBit, 1);
  } else if (sd.SceneRequestRefused()) {
    sd.ShowViewMessage(MESSAGE_CANNOT_RECALL);
  } else {
    sd.SendToView(WMU_SCENE_RECALL, kRxSceneFromRemote, 0);
  }
}

void RxSceneStoreFollows(const RemoteParamRecord&) { gRxStoreFollows = true; }

void RxSceneTitle(const RemoteParamRecord& r) {
  std::memcpy(gRxStoreTitle, r.name, kRxTitleBytes);
  if (gRxStoreFollows) DataFileSlot::Get().StoreRemoteScene(RemoteRxStore(), gRxStoreTitle);
  else DataFileSlot::Get().RetitleRemoteScene(RemoteRxStore(), gRxStoreTitle);
  gRxStoreFollows = false;
}

void RxSceneClear(const RemoteParamRecord&) { DataFileSlot::Get().ClearRemoteScene(RemoteRxStore()); }

void RxSceneProtect(const RemoteParamRecord& r) {
  DataFileSlot::Get().ProtectRemoteScene(RemoteRxStore(), r.value != 0 ? 1 : 0);
}

constexpr RemoteRxEntry kRemoteSp01Rows[] = {
    {0x00, 0, 0, 0, RxSceneRecall},
    {0x20, 0, 0, 0, RxSceneStoreFollows},
    {0x40, 0, 0, 0, RxSceneTitle},
    {0x60, 0, 0, 0, RxSceneClear},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};
constexpr RemoteRxEntry kRemoteSp02Rows[] = {
    {0x00, 0, 0, 0, RxSceneProtect},
    {0, 0, REMOTE_RX_END, 0, nullptr},
};

}  // namespace

std::span<const RemoteRxEntry> RemoteGlobalRxRows() { return kRemoteGlobalRows; }
const RemoteRxEntry* RemoteModel3RxTable() { return kRemoteModel3Rows; }
const RemoteRxEntry* RemoteModel4RxTable() { return kRemoteModel4Rows; }
const RemoteRxEntry* RemoteSp01RxTable() { return kRemoteSp01Rows; }
const RemoteRxEntry* RemoteSp02RxTable() { return kRemoteSp02Rows; }
