/*
 * Plays the console's side of the link without a thread of its own. MessageSend passes a message
 * to the current console, Take records it, and React queues the replies, which wait until Run
 * delivers them or TakeQueued removes them.
 */
#include "tests/support/scripted_console.h"

#include <algorithm>

namespace testsupport {

namespace {
constexpr uint8_t kConsoleSource = 15;
constexpr uint8_t kPcId = 2;
}  // namespace

ScriptedConsole::ScriptedConsole() { current_ = this; }

ScriptedConsole::~ScriptedConsole() {
  // A newer console may have taken over since; destroying the older one must not disconnect it.
  if (current_ == this) current_ = nullptr;
}

int ScriptedConsole::MessageSend(unsigned char* message, int length) {
  if (!current_ || length < static_cast<int>(LINK_HEADER_SIZE)) return 0;
  current_->Take(Bytes(message, message + length));
  return 1;
}

void ScriptedConsole::Take(const Bytes& message) {
  sent_.push_back(message);
  React(message);
}

void ScriptedConsole::QueueWrite(AreaCode area, int address, const Bytes& data, uint8_t operation) {
  Bytes m(LINK_HEADER_SIZE);
  SetLinkHeader(m.data(), data.size(), static_cast<uint8_t>(area | operation), kPcId, kConsoleSource,
                static_cast<uint16_t>(address));
  m.insert(m.end(), data.begin(), data.end());
  queue_.push_back(std::move(m));
}

void ScriptedConsole::React(const Bytes& m) {
  const AreaCode area = AreaOf(m);
  const int address = AddressOf(m);
  const Bytes data = DataOf(m);
  if (OperationOf(m) == LINK_OP_REQUEST && data.size() == 2 && images_.count(area)) {
    const Bytes& image = images_[area];
    // The two data bytes are the requested length, high byte first, and the range is cut at the
    // image's end. With pieces of 240, address 16 and bytes 1, 244 (500) give an end of 516 and
    // writes of 240, 240 and 20 bytes. An address past the end queues nothing.
    const int end = std::min<int>(address + (data[0] << 8 | data[1]), static_cast<int>(image.size()));
    for (int at = address; at < end; at += static_cast<int>(LINK_MAX_DATA)) {
      const int n = std::min<int>(static_cast<int>(LINK_MAX_DATA), end - at);
      QueueWrite(area, at, Bytes(image.begin() + at, image.begin() + at + n), LINK_OP_ANSWER);
    }
  }
  if (area == AREA_EVENT && OperationOf(m) == LINK_OP_DATA && echoed_.count(address)) QueueWrite(area, address, data);
  // Rules see every message, also those answered above, and what they queue goes out after the
  // built-in answers.
  for (const Rule& rule : rules_) rule(m);
}

int ScriptedConsole::Run(const std::function<void(const uint8_t*)>& receive, const std::function<void()>& between,
                         int limit) {
  int delivered = 0;
  while (!queue_.empty() && delivered < limit) {
    // The message leaves the queue before delivery, because receive may send again and so append
    // replies; those are delivered in this same run.
    Bytes m = std::move(queue_.front());
    queue_.pop_front();
    receive(m.data());
    ++delivered;
    if (between) between();
  }
  return delivered;
}

std::vector<Bytes> ScriptedConsole::EventsSent(int event) const {
  std::vector<Bytes> found;
  for (const Bytes& m : sent_) {
    if (AreaOf(m) == AREA_EVENT && OperationOf(m) == LINK_OP_DATA && AddressOf(m) == event) found.push_back(DataOf(m));
  }
  return found;
}

}  // namespace testsupport
