// The receive path of the data store: a few state bytes (sync state, own id, offline and
// connecting, the display function and its page), then messages that the stand-in
// MessageReceive hands to the store's receive pass one per call, with the program's
// composition and simulation behind it. The images are reset for each input; the guards
// between them must stay untouched.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/maps/setup_addresses.h"
#include "fuzz/fuzz_store.h"

namespace {

constexpr size_t kStateBytes = 5;
constexpr int kSyncStates = 64;          // above the highest state the machine knows
}  // namespace

// After the state bytes: messages, each one length byte (1-256 as 0-255) and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore& f = FuzzStore::Get();
  f.Reset();
  if (size < kStateBytes) return 0;
  CSystemData& sd = f.Store();
  sd.m_nSyncState = data[0] % kSyncStates;
  sd.m_byOwnId = (data[1] & 1) ? LINK_ID_PC_ENGINE : LINK_ID_PC_CONSOLE;
  sd.m_byLinkFlags = static_cast<uint8_t>((data[1] >> 1) & 0x07);
  sd.m_bOffline = data[2] & 1;
  sd.m_bConnecting = (data[2] >> 1) & 1;
  sd.m_bLineAlive = (data[2] >> 2) & 1;
  sd.m_byDestId = sd.m_bConnecting ? LINK_ID_CONNECTING : LINK_ID_SIMULATION;
  sd.m_abyConsoleSetup[0][CS_FUNCTION] = data[3];
  sd.m_abyConsoleSetup[0][CS_FUNCTION_PAGE + (data[3] & FUNCTION_NUMBER_MASK)] = data[4];

  size_t at = kStateBytes;
  while (at < size) {
    const size_t wanted = size_t{data[at++]} + 1;
    const size_t n = std::min(wanted, size - at);
    f.Feed(std::vector<uint8_t>(data + at, data + at + n));
    at += n;
  }
  f.ReceiveAll();
  f.CheckGuards();
  return 0;
}
