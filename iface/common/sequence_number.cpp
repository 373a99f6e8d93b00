/*
 * Adds a running number behind outgoing messages and strips and checks it on incoming ones, with a
 * flag bit in the destination byte telling the receiver that it is there.
 */
#include "iface/common/sequence_number.h"

#include <cstdio>

#include "iface/common/comm_log.h"

namespace iface {
namespace {
constexpr int kMinCountWithSource = 3;
}

bool TakesSequenceNumber(const uint8_t* message) {
  if (message[kCountByte] < kMinCountWithSource) return false;
  const uint8_t source = message[kSourceByte];
  return source == kConsoleLinkId || source == kEngineLinkId;
}

int AppendSequenceNumber(uint8_t* message, uint16_t& counter) {
  const int count = message[kCountByte];
  // With count 5 and counter 0x0102, bytes 6 and 7 become 01 and 02, the count 7 and the result 8.
  message[count + 1] = static_cast<uint8_t>(counter >> 8);
  message[count + 2] = static_cast<uint8_t>(counter);
  ++counter;
  message[kCountByte] = static_cast<uint8_t>(count + kSequenceBytes);
  message[kDestinationByte] |= kSequenceFlag;
  return count + kSequenceBytes + 1;
}

std::optional<uint16_t> RemoveSequenceNumber(uint8_t* message) {
  const int count = message[kCountByte];
  if (count < kSequenceBytes || (message[kDestinationByte] & kSequenceFlag) == 0) return std::nullopt;
  const uint16_t number = static_cast<uint16_t>((message[count - 1] << 8) | message[count]);
  message[kCountByte] = static_cast<uint8_t>(count - kSequenceBytes);
  message[kDestinationByte] &= static_cast<uint8_t>(~kSequenceFlag);
  return number;
}

void ReceiveSequenceCheck::Check(uint8_t* message, CommLog* log) {
  const auto number = RemoveSequenceNumber(message);
  if (!number) return;
  // The cast makes 0 the successor of 0xFFFF; in plain int arithmetic the wrap would count as a
  // gap.
  if (synced_ && *number != static_cast<uint16_t>(last_ + 1)) {
    ++gaps_;
    if (log != nullptr) {
      char text[32];
      std::snprintf(text, sizeof text, "------:Packet Fall :%02X", gaps_);
      log->Text(text);
    }
  }
  // Taking over the received number even after a gap makes one loss count once, however many
  // messages it swallowed.
  synced_ = true;
  last_ = *number;
}

}  // namespace iface
