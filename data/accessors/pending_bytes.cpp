#include "data/accessors/pending_bytes.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/sys/tick.h"

namespace {

// An echo that has not come back by then never will (a lost message or an offline line):
// the image is the truth again.
constexpr uint32_t kEchoWaitMs = 1000;
// Values older than this many writes of one byte are forgotten.
constexpr size_t kMaxHistory = 16;

// The image value before the first write, then each value sent, the newest last. The image
// passes through these values as the echoes arrive in order.
struct Pending {
  std::vector<uint8_t> values;
  uint32_t lastSent = 0;
};

std::mutex gLock;
std::map<std::pair<int, int>, Pending> gPending;

}  // namespace

uint8_t PendingOrImageByte(int areaKey, int address, uint8_t imageValue) {
  std::lock_guard<std::mutex> lock(gLock);
  auto it = gPending.find({areaKey, address});
  if (it == gPending.end()) return imageValue;
  const Pending& p = it->second;
  bool expired = plat::TickElapsed(plat::TickCount(), p.lastSent) >= kEchoWaitMs;
  bool stillOnTheWay = false;
  for (size_t i = 0; i + 1 < p.values.size(); ++i) {
    if (p.values[i] == imageValue) stillOnTheWay = true;
  }
  if (expired || !stillOnTheWay) {
    // The last echo arrived, or someone else changed the byte since.
    gPending.erase(it);
    return imageValue;
  }
  return p.values.back();
}

void NotePendingByte(int areaKey, int address, uint8_t imageValue, uint8_t sent) {
  std::lock_guard<std::mutex> lock(gLock);
  Pending& p = gPending[{areaKey, address}];
  if (p.values.empty() || p.values.size() >= kMaxHistory) p.values.assign(1, imageValue);
  p.values.push_back(sent);
  p.lastSent = plat::TickCount();
}

void ResetPendingBytes() {
  std::lock_guard<std::mutex> lock(gLock);
  gPending.clear();
}
