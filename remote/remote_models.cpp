/*
 * Looks up console model data in one constant table whose row index is the model number. Numbers
 * out of range fall back to row 0, whose counts are all zero, so loops over its channels or buses
 * do nothing.
 */
#include "remote/remote_models.h"

namespace {

// Rows: model 0 (none), 1, 2, 3. Counts and firsts: channels, mixes, matrices, stereo.
constexpr RemoteModelInfo kRemoteModels[REMOTE_MODEL_COUNT] = {
    {0x00, 0x00, 0x00, {0, 0, 0, 0}, {0, 0, 0, 0}, 20, 0},
    {0x30, 0x06, 0x0C, {48, 8, 8, 2}, {0, 48, 56, 64}, 12, 50},
    {0x60, 0x04, 0x06, {96, 12, 8, 2}, {0, 104, 96, 124}, 20, 100},
    {0x38, 0x05, 0x0B, {56, 8, 8, 2}, {0, 56, 64, 72}, 12, 80},
};

}  // namespace

const RemoteModelInfo& RemoteModel(int model) {
  return kRemoteModels[model > 0 && model < REMOTE_MODEL_COUNT ? model : 0];
}

int RemoteModelCount(int machine, RemoteBusKind kind) { return RemoteModel(machine).counts[static_cast<int>(kind)]; }

int RemoteModelFirst(int machine, RemoteBusKind kind) { return RemoteModel(machine).firsts[static_cast<int>(kind)]; }

int RemoteModelByIdentity(uint8_t code) {
  // Starts at 1 so that row 0 is never a match; code 0x60 gives 2.
  for (int m = 1; m < REMOTE_MODEL_COUNT; ++m) {
    if (kRemoteModels[m].identityCode == code) return m;
  }
  return 0;
}
