/*
 * Translates channel and bus numbers between the local console and the remote one.
 * ReadRemoteAssign copies the settings into a RemoteAssign, and the maps work from that copy and
 * the model's counts alone, so one snapshot can serve a whole pass. Each LocalTo map has a
 * RemoteTo map for the opposite way, and both return -1 for what is out of range or unassigned.
 */
#include "remote/remote_assign.h"

#include <atomic>

#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "remote/remote_models.h"

namespace {

constexpr int kRemoteMatrixBlock = 8;
constexpr int kLocalStereoFirst = OUTPUT_STEREO_FIRST;
constexpr int kLocalStereoB = OUTPUT_STEREO_FIRST + 2;   // STEREO B
constexpr int kLocalInputChannels = INPUT_CHANNELS;

int ReadRemoteWord(const int32_t& word) {
  // The const_cast is there because atomic_ref wants a non-const object; nothing is written.
  // Relaxed loads read each word whole but do not tie the words together, so a snapshot may mix
  // settings from before and after a change.
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(word)).load(std::memory_order_relaxed);
}

}  // namespace

RemoteAssign ReadRemoteAssign(const CSystemData& sd) {
  RemoteAssign a;
  a.machine = ReadRemoteWord(sd.m_nRemoteMachine);
  for (int k = 0; k < REMOTE_PAIRS; ++k) a.channelPairs[k] = ReadRemoteWord(sd.m_nRemoteChAssign[k]);
  a.mixBlock = ReadRemoteWord(sd.m_nRemoteMixAssign);
  a.matrixBlock = ReadRemoteWord(sd.m_nRemoteMatrixAssign);
  a.stereo = ReadRemoteWord(sd.m_nRemoteStereoAssign);
  a.att = ReadRemoteWord(sd.m_nRemoteAttAssign);
  a.inEq = ReadRemoteWord(sd.m_nRemoteInEqAssign);
  a.outEq = ReadRemoteWord(sd.m_nRemoteOutEqAssign);
  a.sceneWindow = ReadRemoteWord(sd.m_nRemoteSceneAssign);
  return a;
}

int LocalToRemoteChannel(const RemoteAssign& a, int local) {
  if (local < 0 || local >= kLocalInputChannels) return -1;
  const int pairs = RemoteModelCount(a.machine, RemoteBusKind::Channels) / 2;
  for (int p = 0; p < pairs; ++p) {
    // Local channel 5 is in stored pair 3; if remote pair 4 holds 3, the result is 2 * 4 + 1 = 9.
    // A local pair assigned twice maps to the first remote pair that has it.
    if (a.channelPairs[p] == local / 2 + 1) return 2 * p + (local & 1);
  }
  return -1;
}

int LocalToRemoteMix(const RemoteAssign& a, int local) {
  const int count = RemoteModelCount(a.machine, RemoteBusKind::Mixes);
  // The zero test has to come before the division. With 12 buses local mix 19 lies in block 1 and
  // becomes remote mix 7; with 8 it lies in block 2 and becomes 3.
  if (count == 0 || local < 0 || local >= MIX_COUNT || local / count != a.mixBlock) return -1;
  return local % count;
}

int LocalToRemoteMatrix(const RemoteAssign& a, int local) {
  const int count = RemoteModelCount(a.machine, RemoteBusKind::Matrices);
  if (count == 0 || local < OUTPUT_MATRIX_FIRST || local >= kLocalStereoFirst) return -1;
  if ((local - OUTPUT_MATRIX_FIRST) / count != a.matrixBlock) return -1;
  return (local - OUTPUT_MATRIX_FIRST) % kRemoteMatrixBlock;
}

int LocalToRemoteStereo(const RemoteAssign& a, int local) {
  if (RemoteModelCount(a.machine, RemoteBusKind::Stereo) == 0) return -1;
  // A stereo setting other than 0 or 1 maps nothing.
  const int first = a.stereo == 0 ? kLocalStereoFirst : a.stereo == 1 ? kLocalStereoB : -1;
  if (first < 0 || local < first || local > first + 1) return -1;
  return local - first;
}

int RemoteToLocalChannel(const RemoteAssign& a, int remote) {
  if (remote < 0 || remote >= RemoteModelCount(a.machine, RemoteBusKind::Channels)) return -1;
  const int v = a.channelPairs[remote / 2];
  // Rejects 0, which is no assignment. Remote channel 9 with the value 3 gives 2 * 2 + 1 = 5.
  if (v < 1 || v > kLocalInputChannels / 2) return -1;
  return 2 * (v - 1) + (remote & 1);
}

int RemoteToLocalMix(const RemoteAssign& a, int remote) {
  const int count = RemoteModelCount(a.machine, RemoteBusKind::Mixes);
  if (remote < 0 || remote >= count) return -1;
  const int local = count * a.mixBlock + remote;
  // With 12 buses, block 4 would start at 48, past the last mix.
  return local < MIX_COUNT ? local : -1;
}

int RemoteToLocalMatrix(const RemoteAssign& a, int remote) {
  if (remote < 0 || remote >= RemoteModelCount(a.machine, RemoteBusKind::Matrices)) return -1;
  const int local = OUTPUT_MATRIX_FIRST + kRemoteMatrixBlock * a.matrixBlock + remote;
  // Block 3 would start at 72, where the stereo outputs begin.
  return local < kLocalStereoFirst ? local : -1;
}

int RemoteToLocalStereo(const RemoteAssign& a, int remote) {
  if (remote < 0 || remote >= RemoteModelCount(a.machine, RemoteBusKind::Stereo) || a.stereo < 0 || a.stereo > 1) {
    return -1;
  }
  return (a.stereo == 0 ? kLocalStereoFirst : kLocalStereoB) + remote;
}
