#pragma once
// What every receive row shares: the store and a fresh assignment snapshot, the local channel
// or bus of a record under the pair rule, the parameter lock, and the refusal that marks the
// remote parameter so the local value goes back to the remote console. The row files give
// their rows as spans; the receive map puts them into the parser's tables.
#include <cstdint>
#include <span>

#include "remote/remote_assign.h"
#include "remote/remote_messages.h"

class CSystemData;
class RemoteDirtySet;

CSystemData& RemoteRxStore();
RemoteAssign RemoteRxAssign();
// The dirty set of the running link, nullptr when none runs (nothing is re-sent then).
RemoteDirtySet* RemoteRxDirty();
// True while the parameter lock is on and guards `bit`.
bool RemoteRxLocked(int bit);
void RemoteRxShowLocked();

// The local input channel of a record, -1 when unmapped; `pairRule` also gives -1 for the odd
// member of a linked pair, which follows its lead channel.
int RemoteRxInput(const RemoteParamRecord& r, const RemoteAssign& a, bool pairRule);
// Output rows: the record's local bus by the row's class argument, -1 when unmapped or the
// odd member of a pair (the stereo rows have no pair rule).
int RemoteRxOutput(const RemoteParamRecord& r, const RemoteAssign& a);
inline bool RemoteRxOn(int value) { return value > 0; }

// Marks word `word` bits `bits` of local input `ch` for sending back.
void RemoteRxResendChannel(const RemoteAssign& a, int ch, int word, uint32_t bits);
// Marks `bits` of the local bus of an output row (by its class argument).
void RemoteRxResendBus(const RemoteAssign& a, int cls, int out, uint32_t bits);

// Rows of the normal table, by the kind of channel they address.
std::span<const RemoteRxEntry> RemoteChannelRxRows();
std::span<const RemoteRxEntry> RemoteBusRxRows();
std::span<const RemoteRxEntry> RemoteGlobalRxRows();
// The whole model 3, model 4, SP01 and SP02 tables, each with its end row.
const RemoteRxEntry* RemoteModel3RxTable();
const RemoteRxEntry* RemoteModel4RxTable();
const RemoteRxEntry* RemoteSp01RxTable();
const RemoteRxEntry* RemoteSp02RxTable();
