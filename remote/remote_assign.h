#pragma once
// A snapshot of the remote assignment settings the maps read. The store keeps them as
// 32-bit words written whole on the UI thread; the link's threads take a fresh snapshot per
// pass. Field names follow the store's (m_nRemoteChAssign ... m_nRemoteSceneAssign, which
// are the CH, MIX, MATRIX, STEREO, ATT, IN EQ, OUT EQ and SCENE ASSIGN settings).
#include <cstdint>

class CSystemData;

constexpr int REMOTE_PAIRS = 48;
constexpr int REMOTE_SCENES_PER_WINDOW = 50;
constexpr int REMOTE_WINDOW_SCENES = 100;   // remote scenes 0-99

struct RemoteAssign {
  int machine = 0;                 // REMOTE MACHINE 0-3
  int32_t channelPairs[REMOTE_PAIRS] = {};   // 0 NO ASSIGN, v = local input pair v - 1
  int mixBlock = 0;
  int matrixBlock = 0;
  int stereo = 0;                  // 0 STEREO A, 1 STEREO B
  int att = 0;                     // 0 ATT, 1 HA GAIN, 2 neither
  int inEq = 0;
  int outEq = 0;
  int sceneWindow = 0;
};

RemoteAssign ReadRemoteAssign(const CSystemData& sd);

// Local to remote (-1 when unmapped or the machine has none of that kind): local input
// channel 0-111, local mix 0-47, local matrix output 48-71, local stereo output 72-75.
int LocalToRemoteChannel(const RemoteAssign& a, int local);
int LocalToRemoteMix(const RemoteAssign& a, int local);
int LocalToRemoteMatrix(const RemoteAssign& a, int local);
int LocalToRemoteStereo(const RemoteAssign& a, int local);
// Remote to local, -1 when unmapped.
int RemoteToLocalChannel(const RemoteAssign& a, int remote);
int RemoteToLocalMix(const RemoteAssign& a, int remote);
int RemoteToLocalMatrix(const RemoteAssign& a, int remote);
int RemoteToLocalStereo(const RemoteAssign& a, int remote);
// First local scene of the scene window.
inline int RemoteSceneWindowStart(const RemoteAssign& a) { return a.sceneWindow * REMOTE_SCENES_PER_WINDOW; }
