#pragma once
// The transmit side's builders: each takes the dirty bits of one remote channel, bus, slot or
// scene, reads the current local values and writes the messages back to back into the
// transmit buffer. The transmit thread asks them in the order mixes, matrices, stereo,
// channels, global, DCA, scenes and sends the first non-empty result as one long message.
#include <cstdint>
#include <functional>

#include "remote/remote_assign.h"
#include "remote/remote_messages.h"

class CSystemData;
class RemoteChangeMarker;
class RemoteDirtySet;

constexpr int REMOTE_TX_BUFFER_SIZE = 2048;

// Sends one message to the remote console at once, ahead of what the builder returns.
using RemoteWriteNow = std::function<void(const uint8_t* bytes, uint32_t length)>;

struct RemoteTxContext {
  const CSystemData& sd;
  const RemoteAssign& assign;
  uint8_t deviceByte;
  // The cue bits the CUE rows send; without them the CUE rows send nothing.
  const RemoteChangeMarker* cues = nullptr;
  const RemoteWriteNow* writeNow = nullptr;
};

class RemoteTransmitBuilders {
 public:
  explicit RemoteTransmitBuilders(RemoteDirtySet& dirty) : dirty_(dirty) {}

  int BuildMixMessages(const RemoteTxContext& c, uint8_t* out);
  int BuildMatrixMessages(const RemoteTxContext& c, uint8_t* out);
  int BuildStereoMessages(const RemoteTxContext& c, uint8_t* out);
  int BuildChannelMessages(const RemoteTxContext& c, uint8_t* out);
  int BuildGlobalMessage(const RemoteTxContext& c, uint8_t* out);
  int BuildDcaMessages(const RemoteTxContext& c, uint8_t* out);
  int BuildSceneMessages(const RemoteTxContext& c, uint8_t* out);
  // All seven in order; the first non-empty result.
  int BuildNext(const RemoteTxContext& c, uint8_t* out);

  int ChannelCursor() const { return channelCursor_; }
  // 1 after a channel cue was sent, 2 after an output cue, 0 before any.
  int CueSource() const { return cueSource_; }

 private:
  RemoteDirtySet& dirty_;
  int channelCursor_ = 0;
  int cueSource_ = 0;
  char nameBuffer_[REMOTE_NAME_BUFFER_SIZE] = {};
};
