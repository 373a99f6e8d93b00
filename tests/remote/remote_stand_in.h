#pragma once
// A stand-in for the remote console on a private JACK server: one client with its MIDI input
// and output, named as the link accepts them. It sends a message every 100 ms while not
// silent, answers the identity and model requests as a model 2 console and keeps everything
// else it receives.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/jack_server.h"

namespace remotetest {

using Bytes = std::vector<uint8_t>;
using testsupport::JackMidiPeer;

// The program's output is the stand-in's input and the other way round.
inline constexpr const char* kStandInIn = "Torvan TQ880 V2 Port1 In";
inline constexpr const char* kStandInOut = "Torvan TQ880 V2 Port1 Out";

class StandInConsole {
 public:
  StandInConsole();
  ~StandInConsole();
  bool Ok() const { return peer_.Ok(); }
  void SetSilent(bool silent) { silent_ = silent; }
  // Sends one message to the program, as the remote console's own change.
  void Send(const Bytes& bytes) { peer_.Send(bytes); }
  // What arrived apart from the two requests, in order.
  std::vector<JackMidiPeer::Event> Received() const;
  void ClearReceived();
  // Waits until `count` messages have arrived; false on time-out.
  bool WaitReceived(size_t count, uint32_t timeoutMs) const;
  int IdentityRequests() const { return identityRequests_.load(); }

 private:
  void Run();
  JackMidiPeer peer_{"TORVAN", kStandInIn, kStandInOut};
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<int> identityRequests_{0};
  mutable std::mutex m_;
  std::vector<JackMidiPeer::Event> received_;
  std::thread thread_;
};

}  // namespace remotetest
