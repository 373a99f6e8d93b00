/*
 * Keeps the pending marks of remote parameters as bits in atomic words and scene bitmaps.
 * Single-change markers translate a local index to its remote number through the assignment, drop
 * it when there is no counterpart, and set or clear the mask's bits with atomic OR or AND. The
 * bulk markers build on these or overwrite whole words, for a full resend or a reset. Each word is
 * atomic by itself, but a call that touches several is not one atomic step, so a concurrent reader
 * can see it half done.
 */
#include "remote/remote_dirty_set.h"

#include "remote/remote_models.h"

namespace {

// Every bit of a channel's words that a full resend marks: strip, gate/surround/pan, send
// switches, send levels and pans.
constexpr uint32_t kRemoteChannelAllBits[REMOTE_CHANNEL_WORDS] = {0x0FFFFFFF, 0x7FFFF, 0xFFFFFF, 0x3FFFF};
constexpr uint32_t kRemoteDcaAllBits = 7;
constexpr uint32_t kRemoteAttBit = 1u << 17;   // word 1
constexpr uint32_t kRemoteHpfOnBit = 1u << 18;  // word 1
constexpr uint32_t kRemoteEqBits = 0x3FFF0;     // bits 4-17: the bands and EQ ON
constexpr uint32_t kRemoteSendSwitchBits = 0xFFFFFF;   // word 2
constexpr uint32_t kRemoteSendLevelBits = 0x3FFFF;     // word 3
constexpr int kRemoteFirstScene = 1;           // remote scene 0 is never sent
constexpr int kRemoteLastScene = 99;

}  // namespace

// The AND strips the word index that channel masks carry in their top four bits, so callers can
// pass a mask unsplit. The atomic OR and AND leave marks set meanwhile by another thread intact.
void RemoteDirtySet::Apply(std::atomic<uint32_t>& word, uint32_t bits, bool set) {
  bits &= REMOTE_WORD_BITS;
  if (set) {
    word.fetch_or(bits);
  } else {
    word.fetch_and(~bits);
  }
}

bool RemoteDirtySet::Bit(const std::atomic<uint8_t>* map, int s) {
  return s >= 0 && s < REMOTE_SCENE_MAP_BYTES * 8 && (map[s / 8].load() >> (s % 8)) & 1;
}

// Test and clear are one atomic operation: fetch_and returns the old byte, so of two callers only
// one gets true for a mark, and a mark set just afterwards stays for the next call. Scene 10 is
// bit 2 of byte 1.
bool RemoteDirtySet::TakeBit(std::atomic<uint8_t>* map, int s) {
  if (s < 0 || s >= REMOTE_SCENE_MAP_BYTES * 8) return false;
  const auto bit = static_cast<uint8_t>(1u << (s % 8));
  return (map[s / 8].fetch_and(static_cast<uint8_t>(~bit)) & bit) != 0;
}

void RemoteDirtySet::SetBit(std::atomic<uint8_t>* map, int s, bool set) {
  if (s < 0 || s >= REMOTE_SCENE_MAP_BYTES * 8) return;
  const auto bit = static_cast<uint8_t>(1u << (s % 8));
  if (set) {
    map[s / 8].fetch_or(bit);
  } else {
    map[s / 8].fetch_and(static_cast<uint8_t>(~bit));
  }
}

// The top four bits of the mask pick the channel word and the rest are its bits: 0x10020000 means
// word 1, bit 17. A channel with a negative remote number, or a word index out of range, is
// ignored.
void RemoteDirtySet::MarkChannel(const RemoteAssign& a, int localInput, uint32_t mask, bool set) {
  const int remote = LocalToRemoteChannel(a, localInput);
  const uint32_t word = mask >> 28;
  if (remote < 0 || word >= REMOTE_CHANNEL_WORDS) return;
  Apply(channel_[remote][word], mask, set);
}

void RemoteDirtySet::MarkMix(const RemoteAssign& a, int localMix, uint32_t mask, bool set) {
  const int remote = LocalToRemoteMix(a, localMix);
  if (remote >= 0) Apply(mix_[remote], mask, set);
}

void RemoteDirtySet::MarkMatrix(const RemoteAssign& a, int localOutput, uint32_t mask, bool set) {
  const int remote = LocalToRemoteMatrix(a, localOutput);
  if (remote >= 0) Apply(matrix_[remote], mask, set);
}

void RemoteDirtySet::MarkStereo(const RemoteAssign& a, int localOutput, uint32_t mask, bool set) {
  // Only the chosen bus's left half stands for the remote stereo bus.
  if (LocalToRemoteStereo(a, localOutput) == 0) Apply(stereo_, mask, set);
}

void RemoteDirtySet::MarkGlobal(uint32_t mask, bool set) { Apply(global_, mask, set); }

// Takes a number that is already remote, so there is no assignment lookup, and it can only set
// marks. The limits are the array sizes, not the model's counts. Kinds other than these three mark
// nothing.
void RemoteDirtySet::MarkRemoteNumber(RemoteBusKind kind, int remote, uint32_t mask) {
  if (remote < 0) return;
  switch (kind) {
    case RemoteBusKind::Channels:
      if (remote < REMOTE_MAX_CHANNELS && (mask >> 28) < REMOTE_CHANNEL_WORDS) Apply(channel_[remote][mask >> 28], mask, true);
      break;
    case RemoteBusKind::Mixes:
      if (remote < REMOTE_MAX_MIXES) Apply(mix_[remote], mask, true);
      break;
    case RemoteBusKind::Matrices:
      if (remote < REMOTE_MAX_MATRICES) Apply(matrix_[remote], mask, true);
      break;
    default: break;
  }
}

void RemoteDirtySet::MarkDca(int slot, uint32_t mask, bool set) {
  if (slot >= 0 && slot < REMOTE_DCA_SLOTS) Apply(dca_[slot], mask, set);
}

// Remote scene 0 stands for local scene 0 and is never sent: its window place is not marked.
void RemoteDirtySet::MarkScene(const RemoteAssign& a, int localScene, bool set) {
  // With a window starting at local scene 100, local scene 142 becomes 42, while 100 and 200
  // become 0 and 100 and are dropped.
  const int s = localScene - RemoteSceneWindowStart(a);
  if (s < kRemoteFirstScene || s > kRemoteLastScene) return;
  // The scene bit is set before the title bit is cleared, so a reader between the two steps still
  // finds a mark.
  SetBit(scene_, s, set);
  if (set) SetBit(title_, s, false);   // the scene's messages carry its title
}

void RemoteDirtySet::MarkSceneTitle(const RemoteAssign& a, int localScene, bool set) {
  const int s = localScene - RemoteSceneWindowStart(a);
  if (s >= kRemoteFirstScene && s <= kRemoteLastScene) SetBit(title_, s, set);
}

void RemoteDirtySet::MarkChannelPairAll(int remotePair, bool set) {
  if (remotePair < 0 || 2 * remotePair + 1 >= REMOTE_MAX_CHANNELS) return;
  for (int c = 2 * remotePair; c <= 2 * remotePair + 1; ++c) {
    // A store replaces the whole word, unlike Apply, so clearing also discards marks made a moment
    // earlier. Pair 3 covers channels 6 and 7.
    for (int w = 0; w < REMOTE_CHANNEL_WORDS; ++w) channel_[c][w].store(set ? kRemoteChannelAllBits[w] : 0);
  }
}

void RemoteDirtySet::MarkMixAll(const RemoteAssign& a, bool set) {
  for (int m = 0; m < RemoteModelCount(a.machine, RemoteBusKind::Mixes); ++m) mix_[m].store(set ? REMOTE_WORD_BITS : 0);
}

void RemoteDirtySet::MarkMatrixAll(const RemoteAssign& a, bool set) {
  for (int m = 0; m < RemoteModelCount(a.machine, RemoteBusKind::Matrices); ++m) {
    matrix_[m].store(set ? REMOTE_WORD_BITS : 0);
  }
}

void RemoteDirtySet::MarkStereoAll(bool set) { stereo_.store(set ? REMOTE_WORD_BITS : 0); }
void RemoteDirtySet::MarkGlobalAll(bool set) { global_.store(set ? REMOTE_GLOBAL_ALL_BITS : 0); }

void RemoteDirtySet::MarkDcaAll(bool set) {
  for (auto& slot : dca_) slot.store(set ? kRemoteDcaAllBits : 0);
}

void RemoteDirtySet::MarkScenesAll(bool set) {
  if (set) {
    for (auto& b : title_) b.store(0);
    // Goes bit by bit to leave scene 0 unmarked; clearing can simply zero whole bytes. Clearing
    // leaves the title marks alone.
    for (int s = kRemoteFirstScene; s <= kRemoteLastScene; ++s) SetBit(scene_, s, true);
  } else {
    for (auto& b : scene_) b.store(0);
  }
}

void RemoteDirtySet::MarkSceneTitlesAll(bool set) {
  for (int s = kRemoteFirstScene; s <= kRemoteLastScene; ++s) SetBit(title_, s, set);
}

void RemoteDirtySet::MarkBuses(const RemoteAssign& a, bool set) {
  const int pairs = RemoteModelCount(a.machine, RemoteBusKind::Channels) / 2;
  for (int p = 0; p < pairs; ++p) MarkChannelPairAll(p, set);
  MarkMixAll(a, set);
  MarkMatrixAll(a, set);
  MarkStereoAll(set);
}

// A remote console of no known model mirrors nothing: not even its scene list or DCAs are
// resent, so a full resend under "Not Assigned" leaves the remote's memories alone.
void RemoteDirtySet::MarkAll(const RemoteAssign& a, bool set) {
  if (RemoteModelCount(a.machine, RemoteBusKind::Channels) == 0) return;
  MarkBuses(a, set);
  MarkGlobalAll(set);
  MarkDcaAll(set);
  MarkScenesAll(set);
  MarkSceneTitlesAll(set);
}

// Leaves DCA, scene and title marks as they are; the given global bits are added to those already
// pending.
void RemoteDirtySet::MarkMirroredState(const RemoteAssign& a, uint32_t globalMask) {
  MarkBuses(a, true);
  MarkGlobal(globalMask, true);
}

// The word index comes separately here and is not range checked, so it must be below
// REMOTE_CHANNEL_WORDS. Pairs whose assignment entry is 0 are skipped.
void RemoteDirtySet::MarkAssignedChannels(const RemoteAssign& a, int word, uint32_t bits) {
  const int pairs = RemoteModelCount(a.machine, RemoteBusKind::Channels) / 2;
  for (int p = 0; p < pairs; ++p) {
    if (a.channelPairs[p] == 0) continue;
    Apply(channel_[2 * p][word], bits, true);
    Apply(channel_[2 * p + 1][word], bits, true);
  }
}

void RemoteDirtySet::MarkAttAll(const RemoteAssign& a) { MarkAssignedChannels(a, 1, kRemoteAttBit); }

// Two calls are needed because the EQ bits are in word 0 and the HPF switch is in word 1.
void RemoteDirtySet::MarkInEqAll(const RemoteAssign& a) {
  MarkAssignedChannels(a, 0, kRemoteEqBits);
  MarkAssignedChannels(a, 1, kRemoteHpfOnBit);
}

void RemoteDirtySet::MarkOutEqAll(const RemoteAssign& a) {
  for (int m = 0; m < RemoteModelCount(a.machine, RemoteBusKind::Mixes); ++m) Apply(mix_[m], kRemoteEqBits, true);
  // On a model without matrices this return also leaves the stereo bus unmarked.
  if (RemoteModelCount(a.machine, RemoteBusKind::Matrices) == 0) return;
  for (int m = 0; m < RemoteModelCount(a.machine, RemoteBusKind::Matrices); ++m) Apply(matrix_[m], kRemoteEqBits, true);
  Apply(stereo_, kRemoteEqBits, true);
}

void RemoteDirtySet::MarkSendsAll(const RemoteAssign& a) {
  MarkAssignedChannels(a, 2, kRemoteSendSwitchBits);
  MarkAssignedChannels(a, 3, kRemoteSendLevelBits);
}

// Only looks and clears nothing. The caller must pass a valid remote channel, as the index is not
// checked.
bool RemoteDirtySet::ChannelDirty(int remote) const {
  for (const auto& w : channel_[remote]) {
    if (w.load() != 0) return true;
  }
  return false;
}

// Title marks do not count here.
bool RemoteDirtySet::AnySceneBit() const {
  for (const auto& b : scene_) {
    if (b.load() != 0) return true;
  }
  return false;
}
