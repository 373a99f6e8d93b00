#include "remote/remote_tx_builders.h"

#include <array>
#include <cstring>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_levels.h"
#include "remote/remote_models.h"

namespace {

// Group bitsets of the DCA slots in the Scene area: the bit of a slot is its number.
constexpr int kRemoteDcaGroupBitsA = 10004;
constexpr int kRemoteDcaGroupBitsB = 10006;
constexpr int kRemoteDcaSlotsPerElement = 8;   // slots 8-11 use the next element
constexpr int kRemoteSamplingMode96k = 2;
constexpr int kRemoteCueModeLastCueBit = 1;    // of CS_CUE_MODE
constexpr int kRemoteFaderFlipAddress = 176;   // Console Setup bit 176.0
constexpr int kRemoteChangedFlagsBit = 3;      // of CS_CHANGED_FLAGS
constexpr int kRemoteGlobalSceneBits = (1 << 6) | (1 << 7);   // the current-scene numbers
constexpr uint32_t kRemoteEndMask = 0xFFFFFFFF;
constexpr int kShortNameKind = 13;
constexpr int kLongNameKind = 14;

using RemoteTxGetter = bool (*)(const RemoteTxContext& c, int remote, int arg, int32_t* value, char* name);

struct RemoteTxEntry {
  uint32_t mask;   // the dirty bit; kRemoteEndMask ends a table
  int kind;
  uint8_t element;
  uint8_t parameter;
  RemoteTxGetter getter;
  int arg;
};

// ---- getters: true when there is a value to send ----------------------------------------

int LocalOutputOf(const RemoteTxContext& c, int remote, int arg) {
  switch (arg) {
    case REMOTE_CLASS_MIX: return RemoteToLocalMix(c.assign, remote);
    case REMOTE_CLASS_MATRIX: return RemoteToLocalMatrix(c.assign, remote);
    case REMOTE_CLASS_STEREO: return RemoteToLocalStereo(c.assign, remote);
    default: return -1;
  }
}

// The local channel (input for the channel class, output otherwise) a row stands for.
int LocalOfRow(const RemoteTxContext& c, int remote, int arg) {
  return arg == REMOTE_CLASS_CHANNEL ? RemoteToLocalChannel(c.assign, remote) : LocalOutputOf(c, remote, arg);
}

bool RemotePairedGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  *value = arg == REMOTE_CLASS_CHANNEL ? IsInputPairLinked(c.sd, local) : IsOutputChannelPaired(c.sd, local);
  return true;
}

bool RemoteOnGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  *value = (arg == REMOTE_CLASS_CHANNEL ? GetInputChannelOn(local) : GetOutputChannelOn(local)) ? 1 : 0;
  return true;
}

bool RemoteFaderGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  *value = arg == REMOTE_CLASS_CHANNEL ? InputLevelToRemote(GetInputFader(local)) : OutputLevelToRemote(GetOutputFader(local));
  return true;
}

bool RemoteEqOnGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  *value = (arg == REMOTE_CLASS_CHANNEL ? GetInputEqOn(local) : GetOutputEqOn(local)) ? 1 : 0;
  return true;
}

bool RemoteCompOnGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  *value = (arg == REMOTE_CLASS_CHANNEL ? GetInputCompOn(local) : GetOutputCompOn(local)) ? 1 : 0;
  return true;
}

// Channel word 1: the argument names the parameter.
enum RemoteStripParam { kRemoteGateOn, kRemotePan, kRemoteToStereo, kRemoteAtt, kRemoteHpfOn };
constexpr int kRemoteAttDigital = 0;   // ATT ASSIGN: the channel's attenuator

bool RemoteStripGetter(const RemoteTxContext& c, int remote, int param, int32_t* value, char*) {
  const int local = RemoteToLocalChannel(c.assign, remote);
  if (local < 0) return false;
  switch (param) {
    case kRemoteGateOn: *value = GetInputGateOn(local) ? 1 : 0; return true;
    case kRemotePan: *value = GetInputPan(local) - PAN_CENTRE; return true;
    case kRemoteToStereo: *value = GetInputToStereo(local) ? 1 : 0; return true;
    case kRemoteAtt:
      if (c.assign.att != kRemoteAttDigital) return false;
      *value = GetInputAtt(local) * 10;
      return true;
    case kRemoteHpfOn: *value = GetInputHpfOn(local) ? 1 : 0; return true;
    default: return false;
  }
}

// The local mix a send row of aux `aux` reads: a paired mix's even member stands for the
// pair and reads its odd member; the odd member sends nothing.
int RemoteSendMix(const RemoteTxContext& c, int aux) {
  const int mix = RemoteToLocalMix(c.assign, aux);
  if (mix < 0 || !IsOutputChannelPaired(c.sd, mix)) return mix;
  return mix % 2 == 0 ? mix + 1 : -1;
}

// Channel words 2 and 3: the argument is the aux number and what the row sends.
constexpr int kRemoteSendOn = 0;
constexpr int kRemoteSendPrePost = 1 << 8;
constexpr int kRemoteSendLevel = 2 << 8;

bool RemoteSendGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = RemoteToLocalChannel(c.assign, remote);
  const int mix = RemoteSendMix(c, arg & 0xFF);
  if (local < 0 || mix < 0) return false;
  switch (arg & ~0xFF) {
    case kRemoteSendOn: *value = GetInputMixSendOn(local, mix) ? 1 : 0; return true;
    case kRemoteSendPrePost: *value = GetInputMixSendPrePost(local, mix) ? 1 : 0; return true;
    case kRemoteSendLevel: *value = InputLevelToRemote(GetInputMixSendLevel(local, mix)); return true;
    default: return false;
  }
}

bool RemoteBalanceGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char*) {
  const int local = LocalOutputOf(c, remote, arg);
  if (local < 0) return false;
  *value = PAN_CENTRE - GetOutputBalance(local);
  return true;
}

bool RemoteNameGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char* name, int longName) {
  const int local = LocalOfRow(c, remote, arg);
  if (local < 0) return false;
  const int offset = arg == REMOTE_CLASS_CHANNEL ? InputNameOffset(local, longName) : OutputNameOffset(local, longName);
  if (offset == 0) return false;
  char text[REMOTE_NAME_BUFFER_SIZE + 1] = {};
  c.sd.GetNameStr(offset, text, longName ? NAME_LONG_SIZE : NAME_SHORT_SIZE);
  std::memset(name, ' ', REMOTE_NAME_BUFFER_SIZE);
  std::memcpy(name, text, std::strlen(text));
  *value = 0;
  return true;
}

bool RemoteShortNameGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char* name) {
  return RemoteNameGetter(c, remote, arg, value, name, 0);
}

bool RemoteLongNameGetter(const RemoteTxContext& c, int remote, int arg, int32_t* value, char* name) {
  return RemoteNameGetter(c, remote, arg, value, name, 1);
}

// A current scene number as the remote console counts it: local 0 is its scene 0 (sent as
// 1); a scene inside the window is sent as its place in the window plus 1.
bool RemoteSceneNumber(const RemoteTxContext& c, int scene, int32_t* value) {
  const int start = RemoteSceneWindowStart(c.assign);
  if (scene == 0) {
    *value = 1;
    return true;
  }
  if (scene <= start || scene > start + REMOTE_WINDOW_SCENES - 1) return false;
  *value = scene + 1 - start;
  return true;
}

bool RemoteGlobalGetter(const RemoteTxContext& c, int, int bit, int32_t* value, char*) {
  const CSystemData& sd = c.sd;
  switch (bit) {
    case 0: {
      const int mode = sd.GetSceneByte(SC_SURROUND_MODE);
      *value = mode == 0 ? 0 : mode - 1;
      return true;
    }
    case 1: *value = sd.GetCommonSetupByte(CM_SAMPLING_MODE) == kRemoteSamplingMode96k ? 0 : 1; return true;
    case 2: {
      const int remote = LocalToRemoteChannel(c.assign, sd.GetConsoleSetupByte(CS_SELECTED_INPUT, 0));
      if (remote < 0) return false;
      *value = remote;
      return true;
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
        if (k.remote < 0) continue;
        *value = k.remote + RemoteModelFirst(c.assign.machine, k.kind);
        return true;
      }
      return false;
    }
    case 4: *value = sd.GetConsoleSetupBit(CS_CUE_MODE, kRemoteCueModeLastCueBit, 0) ? 0 : 1; return true;
    case 5: *value = sd.GetConsoleSetupBit(kRemoteFaderFlipAddress, 0, 0); return true;
    case 6: return RemoteSceneNumber(c, sd.GetConsoleSetupWord(CS_SELECTED_SCENE, 0), value);
    case 7: return RemoteSceneNumber(c, sd.GetConsoleSetupWord(CS_CURRENT_SCENE, 0), value);
    case 8: *value = sd.GetConsoleSetupBit(CS_CHANGED_FLAGS, kRemoteChangedFlagsBit, 0); return true;
    case 9: *value = sd.GetCommonSetupByte(CM_PAIR_MODE); return true;
    default: return false;
  }
}

bool RemoteDcaGetter(const RemoteTxContext& c, int slot, int bit, int32_t* value, char*) {
  switch (bit) {
    case 0: *value = InputLevelToRemote(c.sd.GetSceneByte(SC_DCA_FADER + slot)); return true;
    case 1: *value = c.sd.GetSceneBit(kRemoteDcaGroupBitsA + slot / 8, slot % 8); return true;
    case 2: *value = c.sd.GetSceneBit(kRemoteDcaGroupBitsB + slot / 8, slot % 8); return true;
    default: return false;
  }
}

// ---- tables: rows in sending order -------------------------------------------------------

constexpr uint32_t B(int bit) { return 1u << bit; }

// Channel word 0 (channel strip).
constexpr RemoteTxEntry kRemoteChannelStripTable[] = {
    {B(3), 0, 0x18, 0x00, RemotePairedGetter, REMOTE_CLASS_CHANNEL},
    {B(1), 0, 0x1A, 0x00, RemoteOnGetter, REMOTE_CLASS_CHANNEL},
    {B(0), 0, 0x1C, 0x00, RemoteFaderGetter, REMOTE_CLASS_CHANNEL},
    {B(17), 0, 0x20, 0x0F, RemoteEqOnGetter, REMOTE_CLASS_CHANNEL},
    {B(18), 0, 0x1F, 0x01, RemoteCompOnGetter, REMOTE_CLASS_CHANNEL},
    {B(26), kShortNameKind, 0x04, 0x00, RemoteShortNameGetter, REMOTE_CLASS_CHANNEL},
    {B(27), kLongNameKind, 0x04, 0x00, RemoteLongNameGetter, REMOTE_CLASS_CHANNEL},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};
constexpr RemoteTxEntry kRemoteMixTable[] = {
    {B(3), 0, 0x34, 0x00, RemotePairedGetter, REMOTE_CLASS_MIX},
    {B(1), 0, 0x36, 0x00, RemoteOnGetter, REMOTE_CLASS_MIX},
    {B(0), 0, 0x39, 0x00, RemoteFaderGetter, REMOTE_CLASS_MIX},
    {B(17), 0, 0x3C, 0x0F, RemoteEqOnGetter, REMOTE_CLASS_MIX},
    {B(18), 0, 0x3B, 0x01, RemoteCompOnGetter, REMOTE_CLASS_MIX},
    {B(26), kShortNameKind, 0x10, 0x00, RemoteShortNameGetter, REMOTE_CLASS_MIX},
    {B(27), kLongNameKind, 0x10, 0x00, RemoteLongNameGetter, REMOTE_CLASS_MIX},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};
constexpr RemoteTxEntry kRemoteMatrixTable[] = {
    {B(3), 0, 0x27, 0x00, RemotePairedGetter, REMOTE_CLASS_MATRIX},
    {B(1), 0, 0x29, 0x00, RemoteOnGetter, REMOTE_CLASS_MATRIX},
    {B(0), 0, 0x2B, 0x00, RemoteFaderGetter, REMOTE_CLASS_MATRIX},
    {B(17), 0, 0x2E, 0x0F, RemoteEqOnGetter, REMOTE_CLASS_MATRIX},
    {B(18), 0, 0x2D, 0x01, RemoteCompOnGetter, REMOTE_CLASS_MATRIX},
    {B(26), kShortNameKind, 0x0F, 0x00, RemoteShortNameGetter, REMOTE_CLASS_MATRIX},
    {B(27), kLongNameKind, 0x0F, 0x00, RemoteLongNameGetter, REMOTE_CLASS_MATRIX},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};
constexpr RemoteTxEntry kRemoteStereoTable[] = {
    {B(1), 0, 0x4D, 0x00, RemoteOnGetter, REMOTE_CLASS_STEREO},
    {B(3), 0, 0x4E, 0x00, RemoteBalanceGetter, REMOTE_CLASS_STEREO},
    {B(0), 0, 0x4F, 0x00, RemoteFaderGetter, REMOTE_CLASS_STEREO},
    {B(17), 0, 0x52, 0x0F, RemoteEqOnGetter, REMOTE_CLASS_STEREO},
    {B(18), 0, 0x51, 0x01, RemoteCompOnGetter, REMOTE_CLASS_STEREO},
    {B(26), kShortNameKind, 0x12, 0x00, RemoteShortNameGetter, REMOTE_CLASS_STEREO},
    {B(27), kLongNameKind, 0x12, 0x00, RemoteLongNameGetter, REMOTE_CLASS_STEREO},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};
// Channel word 1 (gate, surround, pan).
constexpr RemoteTxEntry kRemoteChannelGatePanTable[] = {
    {B(0), 0, 0x1E, 0x00, RemoteStripGetter, kRemoteGateOn},
    {B(15), 0, 0x1B, 0x00, RemoteStripGetter, kRemotePan},
    {B(16), 0, 0x22, 0x00, RemoteStripGetter, kRemoteToStereo},
    {B(17), 0, 0x1D, 0x00, RemoteStripGetter, kRemoteAtt},
    {B(18), 0, 0x20, 0x04, RemoteStripGetter, kRemoteHpfOn},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};

// Channel words 2 (send ON of aux a at bit a, PRE/POST at bit 12 + a) and 3 (send level at
// bit a): element 23, parameter 3a, 3a + 1 and 3a + 2.
constexpr int kRemoteAuxes = 12;
constexpr auto MakeRemoteSendTable(bool levels) {
  std::array<RemoteTxEntry, 2 * kRemoteAuxes + 1> rows{};
  int n = 0;
  for (int a = 0; a < kRemoteAuxes; ++a) {
    const auto p = static_cast<uint8_t>(3 * a);
    if (levels) {
      rows[n++] = {B(a), 0, 0x23, static_cast<uint8_t>(p + 2), RemoteSendGetter, kRemoteSendLevel | a};
    } else {
      rows[n++] = {B(a), 0, 0x23, p, RemoteSendGetter, kRemoteSendOn | a};
      rows[n++] = {B(12 + a), 0, 0x23, static_cast<uint8_t>(p + 1), RemoteSendGetter, kRemoteSendPrePost | a};
    }
  }
  rows[n] = {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0};
  return rows;
}
constexpr auto kRemoteChannelSendTable = MakeRemoteSendTable(false);
constexpr auto kRemoteChannelSendLevelTable = MakeRemoteSendTable(true);

// Global block; the argument is the row's bit, which the getter dispatches on.
constexpr RemoteTxEntry kRemoteGlobalTable[] = {
    {B(0), 8, 0x14, 0x00, RemoteGlobalGetter, 0},  {B(1), 1, 0x23, 0x00, RemoteGlobalGetter, 1},
    {B(2), 2, 0x09, 0x18, RemoteGlobalGetter, 2},  {B(3), 2, 0x09, 0x18, RemoteGlobalGetter, 3},
    {B(4), 4, 0x2D, 0x01, RemoteGlobalGetter, 4},  {B(5), 5, 0x15, 0x14, RemoteGlobalGetter, 5},
    {B(6), 9, 0x0A, 0x00, RemoteGlobalGetter, 6},  {B(7), 9, 0x0A, 0x01, RemoteGlobalGetter, 7},
    {B(8), 9, 0x0A, 0x02, RemoteGlobalGetter, 8},  {B(9), 0, 0x05, 0x00, RemoteGlobalGetter, 9},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};
// DCA slots: the element is that of slots 0-7; slots 8-11 use element + 2.
constexpr RemoteTxEntry kRemoteDcaTable[] = {
    {B(0), 6, 0x5C, 0x00, RemoteDcaGetter, 0},
    {B(1), 6, 0x5C, 0x02, RemoteDcaGetter, 1},
    {B(2), 7, 0x5D, 0x00, RemoteDcaGetter, 2},
    {kRemoteEndMask, REMOTE_KIND_END, 0, 0, nullptr, 0},
};

struct RemoteTableWalk {
  const RemoteTxContext& c;
  char* name;
  uint8_t* out;
  int length = 0;

  void Walk(const RemoteTxEntry* table, uint32_t taken, int remote, int elementOffset = 0) {
    for (const RemoteTxEntry* row = table; row->mask != kRemoteEndMask; ++row) {
      const uint32_t bits = row->mask & REMOTE_WORD_BITS;
      if ((bits & taken) == 0) continue;
      taken &= ~bits;
      int32_t value = 0;
      if (!row->getter(c, remote, row->arg, &value, name)) continue;
      length += BuildRemoteSysex(out + length, remote, value, static_cast<uint8_t>(row->element + elementOffset),
                                 row->parameter, row->kind, row->arg, c.deviceByte, name);
    }
  }
};

}  // namespace

int RemoteTransmitBuilders::BuildMixMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{c, nameBuffer_, out};
  for (int m = 0; m < RemoteModelCount(c.assign.machine, RemoteBusKind::Mixes); ++m) {
    const uint32_t taken = dirty_.TakeMix(m);
    if (taken == 0) continue;
    walk.Walk(kRemoteMixTable, taken, m);
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildMatrixMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{c, nameBuffer_, out};
  for (int m = 0; m < RemoteModelCount(c.assign.machine, RemoteBusKind::Matrices); ++m) {
    const uint32_t taken = dirty_.TakeMatrix(m);
    if (taken == 0) continue;
    walk.Walk(kRemoteMatrixTable, taken, m);
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildStereoMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{c, nameBuffer_, out};
  if (const uint32_t taken = dirty_.TakeStereo()) walk.Walk(kRemoteStereoTable, taken, 0);
  return walk.length;
}

int RemoteTransmitBuilders::BuildChannelMessages(const RemoteTxContext& c, uint8_t* out) {
  const int count = RemoteModelCount(c.assign.machine, RemoteBusKind::Channels);
  if (count == 0) return 0;
  if (channelCursor_ >= count) channelCursor_ = 0;
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    const int ch = (channelCursor_ + i) % count;
    if (dirty_.ChannelDirty(ch)) found = ch;
  }
  if (found < 0) {
    channelCursor_ = (channelCursor_ + count - 1) % count;
    return 0;
  }
  uint32_t taken[REMOTE_CHANNEL_WORDS];
  for (int w = 0; w < REMOTE_CHANNEL_WORDS; ++w) taken[w] = dirty_.TakeChannel(found, w);
  RemoteTableWalk walk{c, nameBuffer_, out};
  walk.Walk(kRemoteChannelStripTable, taken[0], found);
  walk.Walk(kRemoteChannelGatePanTable, taken[1], found);
  walk.Walk(kRemoteChannelSendTable.data(), taken[2], found);
  walk.Walk(kRemoteChannelSendLevelTable.data(), taken[3], found);
  channelCursor_ = found + 1 < count ? found + 1 : 0;
  return walk.length;
}

int RemoteTransmitBuilders::BuildGlobalMessage(const RemoteTxContext& c, uint8_t* out) {
  // One message per call, lowest row first; bits with nothing to send are dropped on the way.
  for (const RemoteTxEntry* row = kRemoteGlobalTable; row->mask != kRemoteEndMask; ++row) {
    if ((dirty_.PeekGlobal() & row->mask) == 0) continue;
    dirty_.ClearGlobal(row->mask);
    int32_t value = 0;
    if (!row->getter(c, 0, row->arg, &value, nameBuffer_)) continue;
    return BuildRemoteSysex(out, 0, value, row->element, row->parameter, row->kind, REMOTE_CLASS_GLOBAL,
                            c.deviceByte, nameBuffer_);
  }
  return 0;
}

int RemoteTransmitBuilders::BuildDcaMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{c, nameBuffer_, out};
  for (int slot = 0; slot < REMOTE_DCA_SLOTS; ++slot) {
    const uint32_t taken = dirty_.TakeDca(slot);
    if (taken == 0) continue;
    walk.Walk(kRemoteDcaTable, taken, slot, slot < kRemoteDcaSlotsPerElement ? 0 : 2);
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildSceneMessages(const RemoteTxContext& c, uint8_t* out) {
  const uint8_t* memory = c.sd.m_pLibMemory.get();
  if (!memory) return 0;
  const int start = RemoteSceneWindowStart(c.assign);
  for (int s = 0; s < REMOTE_WINDOW_SCENES; ++s) {
    const bool scene = dirty_.SceneBit(s);
    if (!scene && !dirty_.SceneTitleBit(s)) continue;
    const uint8_t* entry = kSceneDirectoryRegion.Record(memory, static_cast<size_t>(start + s));
    int length = 0;
    if (!scene) {
      length += BuildRemoteSceneTitle(s, entry, out + length);
      length += BuildRemoteSceneProtect(s, entry, out + length);
      dirty_.ClearSceneTitleBit(s);
      return length;
    }
    const uint8_t status = entry[kSceneDirStatusAt];
    length += BuildRemoteSceneUnprotect(s, out + length);
    if (status == 0 || status == 3) {
      length += BuildRemoteSceneEmpty(s, out + length);
    } else {
      length += BuildRemoteSceneStore(s, out + length);
      length += BuildRemoteSceneTitle(s, entry, out + length);
      length += BuildRemoteSceneProtect(s, entry, out + length);
    }
    dirty_.ClearSceneBits(s);
    if (!dirty_.AnySceneBit()) dirty_.MarkGlobal(kRemoteGlobalSceneBits, true);
    return length;
  }
  return 0;
}

int RemoteTransmitBuilders::BuildNext(const RemoteTxContext& c, uint8_t* out) {
  using Builder = int (RemoteTransmitBuilders::*)(const RemoteTxContext&, uint8_t*);
  static constexpr Builder kOrder[] = {
      &RemoteTransmitBuilders::BuildMixMessages,     &RemoteTransmitBuilders::BuildMatrixMessages,
      &RemoteTransmitBuilders::BuildStereoMessages,  &RemoteTransmitBuilders::BuildChannelMessages,
      &RemoteTransmitBuilders::BuildGlobalMessage,   &RemoteTransmitBuilders::BuildDcaMessages,
      &RemoteTransmitBuilders::BuildSceneMessages};
  for (Builder b : kOrder) {
    if (const int length = (this->*b)(c, out)) return length;
  }
  return 0;
}
