#pragma once
// The transmit tables' rows and the getters that read the current local value of a row's
// remote parameter. A getter answers true with the value to send, false when there is
// nothing to send (an unmapped number, an EQ type the remote console has no code for, no
// patched port); the row's bit is dropped either way.
#include <cstdint>

struct RemoteTxContext;
struct RemoteTxEntry;

// What one builder call works with besides the context: the name buffer the name kinds fill
// and the cue source flag, which lives as long as the builders.
struct RemoteTxPass {
  const RemoteTxContext& c;
  char* name;       // REMOTE_NAME_BUFFER_SIZE bytes
  int& cueSource;   // REMOTE_CUE_FROM_CHANNEL or REMOTE_CUE_FROM_OUTPUT, 0 before any cue
};
constexpr int REMOTE_CUE_FROM_CHANNEL = 1;
constexpr int REMOTE_CUE_FROM_OUTPUT = 2;

using RemoteTxGetter = bool (*)(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);

struct RemoteTxEntry {
  uint32_t mask;   // the dirty bit; REMOTE_TX_END_MASK ends a table
  int kind;
  uint8_t element;
  uint8_t parameter;
  RemoteTxGetter getter;
  int arg;         // the class (REMOTE_CLASS_CHANNEL ... REMOTE_CLASS_DCA)
  int select;      // what of the class the getter reads: a band, record byte, aux, bit
};
constexpr uint32_t REMOTE_TX_END_MASK = 0xFFFFFFFF;

// Strip rows of channel word 0 and the bus words.
bool RemotePairedGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteCueGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteFaderGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteBalanceGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
// EQ rows; `select` is the remote band: 0 LOW, 1 LO-MID, 2 HI-MID, 3 HIGH.
bool RemoteEqQGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteEqFreqGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteEqGainGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteEqLowPassGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteEqOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
// Compressor rows; `select` is the record byte of the plain byte rows.
bool RemoteCompOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteCompTypeGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteCompByteGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteCompGainGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteCompThresholdGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteShortNameGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteLongNameGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);

// Channel word 1: gate (`select` the record byte of the plain byte rows), surround, pan, TO ST,
// ATT and HPF ON.
bool RemoteGateOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteGateTypeGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteGateByteGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteGateThresholdGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
enum RemoteSurroundValue : int {
  kRemoteSurroundLink,
  kRemoteSurroundPattern,
  kRemoteSurroundLfe,
  kRemoteSurroundFrontDivergence,
  kRemoteSurroundPanX,
  kRemoteSurroundPanY,
  kRemoteSurroundDivergenceLink,
  kRemoteSurroundRearDivergence,
};
bool RemoteSurroundGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemotePanGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteToStereoGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteAttGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteHpfOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);

// Channel words 2 and 3: `select` is the aux (send rows) or the aux pair (send pan rows).
bool RemoteSendOnGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteSendPrePostGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteSendLevelGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteSendPanGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);

// The global block (`select` the row's bit) and the DCA slots (`select` the row's bit).
bool RemoteGlobalGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
bool RemoteDcaGetter(RemoteTxPass& p, const RemoteTxEntry& row, int remote, int32_t* value);
