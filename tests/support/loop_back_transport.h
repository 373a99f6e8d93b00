#pragma once
// The interface library in loop-back, in the test's own thread: whatever the store or the
// simulation sends waits here until the test hands it to the store's receive path, as the
// data-receive thread would.
#include <cstdint>
#include <vector>

#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"

namespace testsupport {

struct LoopBackTransport {
  using Bytes = std::vector<uint8_t>;
  static inline std::vector<Bytes> queue;

  static int MessageSend(unsigned char* message, int length) {
    queue.emplace_back(message, message + length);
    return 1;
  }
  // Empties the queue and binds MessageSend as the loaded library's.
  static void Install() {
    queue.clear();
    gInterfaceEntryPoints = {};
    gInterfaceEntryPoints.MessageSend = &MessageSend;
  }
  // Hands everything queued so far to the store's dispatcher.
  static void DeliverTo(CSystemData& store) {
    std::vector<Bytes> arrived;
    arrived.swap(queue);
    for (const Bytes& m : arrived) store.DispatchReceivedMessage(m.data());
  }

  // What the data-receive thread does, until nothing more comes back: each round `see` is shown
  // every queued message, the store takes them all, and `serve` runs the view's queue, which may
  // send more. A loop that keeps answering itself ends after kSettleRounds.
  static constexpr int kSettleRounds = 100;
  template <class Serve, class See>
  static void Settle(CSystemData& store, Serve serve, See see) {
    for (int round = 0; round < kSettleRounds && !queue.empty(); ++round) {
      for (const Bytes& m : queue) see(m);
      DeliverTo(store);
      serve();
    }
  }
  template <class Serve>
  static void Settle(CSystemData& store, Serve serve) {
    Settle(store, serve, [](const Bytes&) {});
  }
};

}  // namespace testsupport
