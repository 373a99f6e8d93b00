#pragma once
// Which remote parameters wait to be sent: bits 0-27 of a word per remote channel (four words:
// strip; gate, surround and pan; send switches; send levels and pans), mix, matrix, stereo
// bus, the global block and each DCA slot, and a bit per remote scene and scene title.
// Marks come from several threads and the transmit thread takes words; each word is set with
// an atomic OR and taken with an atomic exchange, so a mark between a copy and its clear
// cannot be lost.
#include <atomic>
#include <cstdint>

#include "remote/remote_assign.h"
#include "remote/remote_models.h"

constexpr int REMOTE_MAX_CHANNELS = 96;
constexpr int REMOTE_CHANNEL_WORDS = 4;
constexpr int REMOTE_MAX_MIXES = 12;
constexpr int REMOTE_MAX_MATRICES = 8;
constexpr int REMOTE_DCA_SLOTS = 12;
constexpr int REMOTE_SCENE_MAP_BYTES = 13;
constexpr uint32_t REMOTE_WORD_BITS = 0x0FFFFFFF;
constexpr uint32_t REMOTE_GLOBAL_ALL_BITS = 0x3FF;
// The global rows a scene recall or a reload changes: bit 0 and bits 8, 9.
constexpr uint32_t REMOTE_GLOBAL_RECALL_BITS = 0x301;
// The global row a pairing change marks: bit 0, the surround mode.
constexpr uint32_t REMOTE_GLOBAL_PAIRING_BITS = 0x001;
// The word a channel mask belongs to sits in its top four bits.
constexpr uint32_t RemoteChannelWordMask(int word, uint32_t bits) { return (uint32_t(word) << 28) | bits; }

class RemoteDirtySet {
 public:
  // Local numbers; set true sets the bits, false clears them.
  void MarkChannel(const RemoteAssign& a, int localInput, uint32_t mask, bool set);
  void MarkMix(const RemoteAssign& a, int localMix, uint32_t mask, bool set);
  void MarkMatrix(const RemoteAssign& a, int localOutput, uint32_t mask, bool set);
  void MarkStereo(const RemoteAssign& a, int localOutput, uint32_t mask, bool set);
  void MarkGlobal(uint32_t mask, bool set);
  // By the remote number, for a remote channel, mix or matrix that nothing local stands for.
  void MarkRemoteNumber(RemoteBusKind kind, int remote, uint32_t mask);
  void MarkDca(int slot, uint32_t mask, bool set);
  void MarkScene(const RemoteAssign& a, int localScene, bool set);
  void MarkSceneTitle(const RemoteAssign& a, int localScene, bool set);

  void MarkChannelPairAll(int remotePair, bool set);
  void MarkMixAll(const RemoteAssign& a, bool set);
  void MarkMatrixAll(const RemoteAssign& a, bool set);
  void MarkStereoAll(bool set);
  void MarkGlobalAll(bool set);
  void MarkDcaAll(bool set);
  void MarkScenesAll(bool set);
  void MarkSceneTitlesAll(bool set);
  void MarkAll(const RemoteAssign& a, bool set);
  // What a scene recall or a reload changes on the mirrored console: every channel pair of the
  // model, the mixes, matrices and stereo, and the global bits `globalMask`. The scene list and
  // the DCA slots are left alone: resending the scenes would rewrite the remote's own list.
  void MarkMirroredState(const RemoteAssign& a, uint32_t globalMask);
  // Word 1 bit 17 (ATT) of both channels of every assigned pair.
  void MarkAttAll(const RemoteAssign& a);
  // Word 0 bits 4-17 and word 1 bit 18 (HPF ON) of every assigned pair's channels.
  void MarkInEqAll(const RemoteAssign& a);
  // The EQ bits 4-17 of every mix; with matrices on the model also of matrices and stereo.
  void MarkOutEqAll(const RemoteAssign& a);
  // Words 2 and 3 of every assigned pair's channels.
  void MarkSendsAll(const RemoteAssign& a);

  // Take-and-clear of one word; 0 when nothing waits.
  uint32_t TakeChannel(int remote, int word) { return channel_[remote][word].exchange(0); }
  bool ChannelDirty(int remote) const;
  uint32_t TakeMix(int remote) { return mix_[remote].exchange(0); }
  uint32_t TakeMatrix(int remote) { return matrix_[remote].exchange(0); }
  uint32_t TakeStereo() { return stereo_.exchange(0); }
  uint32_t PeekGlobal() const { return global_.load(); }
  void ClearGlobal(uint32_t bits) { global_.fetch_and(~bits); }
  uint32_t TakeDca(int slot) { return dca_[slot].exchange(0); }
  bool SceneBit(int s) const { return Bit(scene_, s); }
  bool SceneTitleBit(int s) const { return Bit(title_, s); }
  // Take-and-clear of a scene's bit or its title's: a mark after the take stays for the next pass.
  bool TakeSceneBit(int s) { return TakeBit(scene_, s); }
  bool TakeSceneTitleBit(int s) { return TakeBit(title_, s); }
  bool AnySceneBit() const;

 private:
  // Every channel pair, MIX, MATRIX and STEREO of the assignment.
  void MarkBuses(const RemoteAssign& a, bool set);
  void MarkAssignedChannels(const RemoteAssign& a, int word, uint32_t bits);
  static void Apply(std::atomic<uint32_t>& word, uint32_t bits, bool set);
  static bool Bit(const std::atomic<uint8_t>* map, int s);
  static void SetBit(std::atomic<uint8_t>* map, int s, bool set);
  static bool TakeBit(std::atomic<uint8_t>* map, int s);
  std::atomic<uint32_t> channel_[REMOTE_MAX_CHANNELS][REMOTE_CHANNEL_WORDS] = {};
  std::atomic<uint32_t> mix_[REMOTE_MAX_MIXES] = {};
  std::atomic<uint32_t> matrix_[REMOTE_MAX_MATRICES] = {};
  std::atomic<uint32_t> stereo_{0};
  std::atomic<uint32_t> global_{0};
  std::atomic<uint32_t> dca_[REMOTE_DCA_SLOTS] = {};
  std::atomic<uint8_t> scene_[REMOTE_SCENE_MAP_BYTES] = {};
  std::atomic<uint8_t> title_[REMOTE_SCENE_MAP_BYTES] = {};
};
