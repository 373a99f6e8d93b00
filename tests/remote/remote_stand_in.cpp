/*
 * Plays the console's side of the link on a thread of its own. The thread polls the MIDI peer,
 * answers the two known requests at once, queues every other message under the mutex and sends
 * regular traffic unless silenced. Tests read the queue from their own thread through locked
 * copies and a polling wait.
 */
#include "tests/remote/remote_stand_in.h"

#include <chrono>

namespace remotetest {

namespace {

const Bytes kIdentityRequest = {0xF0, 0x43, 0x30, 0x3E, 0x7F, 0x01, 0x04, 0x00, 0x00, 0xF7};
const Bytes kModelCheckRequest = {0xF0, 0x43, 0x30, 0x3E, 0x7F, 0x01, 0x02, 0x00, 0x00, 0xF7};
// A reply of the right header but no identity code, then model 2's replies.
const Bytes kNoIdentityReply = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x04, 0, 0, 0, 0, 0, 0x11, 0xF7};
const Bytes kIdentityReply = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x04, 0, 0, 0, 0, 0, 0x60, 0xF7};
const Bytes kModelCheckReply = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x02, 0, 0, 0, 0, 0, 0x04, 0xF7};
const Bytes kTraffic = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x11, 0x06, 0, 0, 0, 0, 0, 0xF7};
constexpr auto kTrafficEvery = std::chrono::milliseconds(100);

}  // namespace

StandInConsole::StandInConsole() {
  // Without a working peer no thread starts, so the destructor has to test joinable().
  if (peer_.Ok()) thread_ = std::thread([this] { Run(); });
}

StandInConsole::~StandInConsole() {
  stop_ = true;
  // The thread uses the members, so it must end before they are destroyed; destroying a joinable
  // std::thread would also terminate the program.
  if (thread_.joinable()) thread_.join();
}

void StandInConsole::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!stop_) {
    JackMidiPeer::Event event;
    if (peer_.Receive(&event, 5)) {
      // The whole message is compared, so a request that differs in one byte is queued as ordinary
      // input.
      if (event.bytes == kIdentityRequest) {
        ++identityRequests_;
        peer_.Send(kNoIdentityReply);
        peer_.Send(kIdentityReply);
      } else if (event.bytes == kModelCheckRequest) {
        peer_.Send(kModelCheckReply);
      } else {
        std::lock_guard<std::mutex> lock(m_);
        received_.push_back(std::move(event));
      }
    }
    if (!silent_ && std::chrono::steady_clock::now() >= next) {
      peer_.Send(kTraffic);
      // Counted from now and not from the last due time, so a second of silence is followed by one
      // message, not ten.
      next = std::chrono::steady_clock::now() + kTrafficEvery;
    }
  }
}

std::vector<JackMidiPeer::Event> StandInConsole::Received() const {
  std::lock_guard<std::mutex> lock(m_);
  return received_;
}

void StandInConsole::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_);
  received_.clear();
}

bool StandInConsole::WaitReceived(size_t count, uint32_t timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    {
      // The lock is held only for the count, so that Run() can add messages during the sleep.
      std::lock_guard<std::mutex> lock(m_);
      if (received_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace remotetest
