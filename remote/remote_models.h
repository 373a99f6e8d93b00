#pragma once
// The remote console models the link identifies (REMOTE MACHINE 1-3; 0 none): their identity
// reply codes, device byte, counts of each kind with the first number of that kind in the
// model's common numbering, re-synchronise pacing and the hold-off after a bulk resend.
#include <cstdint>

enum class RemoteBusKind : int { Channels = 0, Mixes = 1, Matrices = 2, Stereo = 3 };

struct RemoteModelInfo {
  uint8_t identityCode;   // byte 12 of the identity reply
  uint8_t checkCode;      // byte 12 of the model check reply
  uint8_t deviceByte;
  int counts[4];          // by RemoteBusKind
  int firsts[4];
  uint32_t resyncPacingMs;
  uint32_t holdOffMs;
};

constexpr int REMOTE_MODEL_COUNT = 4;
// Model 0 for any number outside 0-3.
const RemoteModelInfo& RemoteModel(int model);
// How many of `kind` the REMOTE MACHINE `machine` has; 0 without a machine.
int RemoteModelCount(int machine, RemoteBusKind kind);
int RemoteModelFirst(int machine, RemoteBusKind kind);
// The model whose identity code is `code`, 0 when none (tried in model order).
int RemoteModelByIdentity(uint8_t code);
