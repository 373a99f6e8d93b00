#pragma once
// A console played from prepared images: it takes every message the PC hands to MessageSend,
// answers data requests from the image of their area, echoes the events it is told to echo,
// runs the test's rules for everything else, and hands its answers back one at a time, after
// the PC's send has returned, as the line would.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/link/link_message.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

class ScriptedConsole {
 public:
  ScriptedConsole();
  ~ScriptedConsole();
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // The MessageSend export of the line: records the message and lets the console react.
  static int MessageSend(unsigned char* message, int length);
  // A message of the PC that came another way (over a line): recorded and reacted to.
  void Take(const Bytes& message);
  // The queued answers, taken out for a transport that delivers them itself.
  std::deque<Bytes> TakeQueued() { return std::exchange(queue_, {}); }

  // Requests of `area` are answered from `image` in writes of at most 240 bytes.
  void SetImage(AreaCode area, Bytes image) { images_[area] = std::move(image); }
  Bytes& Image(AreaCode area) { return images_[area]; }
  // Events the PC sends that come back unchanged (progress, console messages).
  void Echo(int event) { echoed_.insert(event); }
  // Called for every message the PC sends.
  using Rule = std::function<void(const Bytes& message)>;
  void AddRule(Rule rule) { rules_.push_back(std::move(rule)); }

  void Queue(Bytes message) { queue_.push_back(std::move(message)); }
  void QueueWrite(AreaCode area, int address, const Bytes& data, uint8_t operation = LINK_OP_DATA);
  void QueueEvent(int event, const Bytes& data) { QueueWrite(AREA_EVENT, event, data); }

  // Delivers the queued messages one by one; `between` runs after each (the view's pump).
  // Stops when nothing is queued or after `limit` messages; returns how many were delivered.
  int Run(const std::function<void(const uint8_t*)>& receive, const std::function<void()>& between,
          int limit = 100000);

  const std::vector<Bytes>& Sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }
  // Data written by the PC to an event, in order.
  std::vector<Bytes> EventsSent(int event) const;

 private:
  void React(const Bytes& message);

  static inline ScriptedConsole* current_ = nullptr;
  std::map<AreaCode, Bytes> images_;
  std::set<int> echoed_;
  std::vector<Rule> rules_;
  std::deque<Bytes> queue_;
  std::vector<Bytes> sent_;
};

// Field access on a recorded message.
inline AreaCode AreaOf(const Bytes& m) { return m[LINK_OFS_TYPE] & LINK_AREA_MASK; }
inline uint8_t OperationOf(const Bytes& m) { return m[LINK_OFS_TYPE] & LINK_OP_MASK; }
inline int AddressOf(const Bytes& m) { return m[LINK_OFS_ADDRESS] << 8 | m[LINK_OFS_ADDRESS + 1]; }
inline Bytes DataOf(const Bytes& m) { return Bytes(m.begin() + LINK_OFS_DATA, m.end()); }

}  // namespace testsupport
