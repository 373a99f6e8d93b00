#pragma once
// Marks, for every write that lands in a data image, the remote parameter that mirrors the
// changed byte, so the transmit thread sends the new value. A change the remote console made
// itself is not echoed; what the console changed along with it (a linked partner, a linked
// pan) is. Runs inside the console receive path: a short walk of small static tables, no
// allocation.
#include <atomic>
#include <cstdint>

#include "remote/remote_assign.h"

class CSystemData;
class RemoteDirtySet;

enum RemoteMarkClass : uint16_t {
  REMOTE_MARK_INPUT = 0,
  REMOTE_MARK_MIX = 1,
  REMOTE_MARK_MATRIX = 2,
  REMOTE_MARK_STEREO = 3,
  REMOTE_MARK_GLOBAL = 4,
  REMOTE_MARK_DCA = 5,
};
constexpr uint16_t REMOTE_MARK_ANY_SUB = 0xFFFE;
constexpr uint16_t REMOTE_MARK_END = 0xFFFF;
constexpr int REMOTE_MARK_BYTE_WRITE = 255;   // sub-index of a Console Setup byte write

// Gives the mask to use for one change, 0 for no mark.
using RemoteMaskAdjuster = uint32_t (*)(const RemoteAssign& a, int id, int index, int sub, uint32_t mask);

struct RemoteMarkRow {
  uint16_t id;      // address of the parameter's first byte; REMOTE_MARK_END ends a table
  uint16_t first;   // local index range
  uint16_t last;
  uint16_t sub;     // EQ band, mix, bit; REMOTE_MARK_ANY_SUB any
  uint16_t cls;     // RemoteMarkClass
  uint32_t mask;    // class 0: RemoteChannelWordMask (word, bits)
  RemoteMaskAdjuster adjuster;
};

enum class RemoteMarkTable { Scene, Name, ConsoleSetup, CommonSetup };

// The first row of `table` for the change; its class and (adjusted) mask.
bool FindRemoteMarkRow(RemoteMarkTable table, const RemoteAssign& a, int id, int index, int sub, int* cls,
                       uint32_t* mask);

class RemoteChangeMarker {
 public:
  explicit RemoteChangeMarker(RemoteDirtySet& dirty) : dirty_(dirty) {}

  // kind: 0 data write, 0x40 bit write (each data byte: the bit in bits 0-2, the byte offset
  // in bits 3-5). `origin` is the remote origin of the change being applied, 0 for none.
  void OnRemoteLocalChange(const CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length,
                           int origin);
  // Engine Setup byte writes: the CUE bytes update the cue maps.
  void OnRemoteCueChange(const CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length);
  // The console reported a pair change of input (kind 0) or output (1) channel `channel`.
  void OnRemotePairEvent(const CSystemData& sd, int kind, int channel);

  void MarkRemotePairPartner(const RemoteAssign& a, int origin, int ch, uint32_t mask);
  // The cue bit of remote channel, mix or matrix `remote` (class REMOTE_MARK_INPUT, _MIX or
  // _MATRIX) as last seen; read by the transmit thread.
  bool CueOn(int cls, int remote) const;

 private:
  void MarkFound(const RemoteAssign& a, int cls, int index, uint32_t mask, int origin);
  // With the HA GAIN option: word 1 bit 17 of every input channel patched to one of `ports`
  // ports from `firstPort`.
  void MarkPatchedGains(const RemoteAssign& a, int firstPort, int ports, int origin);
  void UpdateCueBit(const RemoteAssign& a, int cls, int local, bool on);
  void ForgetUnassignedCues(const RemoteAssign& a);

  RemoteDirtySet& dirty_;
  // The cue bits of the remote channels, mixes and matrices as last seen (RemoteCueMaps);
  // written by the marking threads, read by the transmit thread.
  std::atomic<uint8_t> cueChannels_[12] = {};
  std::atomic<uint8_t> cueMixes_[2] = {};
  std::atomic<uint8_t> cueMatrices_[1] = {};
};
