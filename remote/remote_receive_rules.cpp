/*
 * Gives the receive handlers their shared steps: reach the store, turn a record's channel into a
 * local one, test the parameter lock and mark refused values for sending back. A handler takes one
 * assignment snapshot and passes it to both the mapping and the resend, so both use the same
 * numbering.
 */
#include "remote/remote_receive_rules.h"

#include "data/io/patch_lock.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_link.h"

CSystemData& RemoteRxStore() { return *CSystemData::Instance(); }

RemoteAssign RemoteRxAssign() { return ReadRemoteAssign(RemoteRxStore()); }

RemoteDirtySet* RemoteRxDirty() {
  RemoteLink* link = CurrentRemoteLink();
  return link ? &link->Dirty() : nullptr;
}

bool RemoteRxLocked(int bit) {
  const int word = RemoteRxStore().GetCommonSetupWord(PARAMETER_LOCK_WORD);
  return (word & LOCK_ON) && (word & (1 << bit));
}

void RemoteRxShowLocked() { RemoteRxStore().ShowViewMessage(PARAMETER_LOCKED_MESSAGE); }

int RemoteRxInput(const RemoteParamRecord& r, const RemoteAssign& a, bool pairRule) {
  const int ch = RemoteToLocalChannel(a, r.channel);
  // Parity is that of the local channel, not the remote one: with 4 and 5 linked, a record that
  // maps to 5 is refused and one for 4 is taken.
  if (ch < 0 || (pairRule && (ch & 1) && IsInputPairLinked(ch))) return -1;
  return ch;
}

int RemoteRxOutput(const RemoteParamRecord& r, const RemoteAssign& a) {
  int out = -1;
  switch (r.argument) {
    case REMOTE_CLASS_MIX: out = RemoteToLocalMix(a, r.channel); break;
    case REMOTE_CLASS_MATRIX: out = RemoteToLocalMatrix(a, r.channel); break;
    // Returns before the pair test below, which covers mixes and matrices only.
    case REMOTE_CLASS_STEREO: return RemoteToLocalStereo(a, 0);
    default: return -1;
  }
  if (out >= 0 && (out & 1) && IsOutputChannelPaired(out)) return -1;
  return out;
}

void RemoteRxResendChannel(const RemoteAssign& a, int ch, int word, uint32_t bits) {
  if (RemoteDirtySet* d = RemoteRxDirty()) d->MarkChannel(a, ch, RemoteChannelWordMask(word, bits), true);
}

void RemoteRxResendBus(const RemoteAssign& a, int cls, int out, uint32_t bits) {
  RemoteDirtySet* d = RemoteRxDirty();
  if (!d) return;
  switch (cls) {
    case REMOTE_CLASS_MIX: d->MarkMix(a, out, bits, true); break;
    case REMOTE_CLASS_MATRIX: d->MarkMatrix(a, out, bits, true); break;
    // Any class other than mix or matrix is marked as stereo.
    default: d->MarkStereo(a, out, bits, true); break;
  }
}
