#pragma once
// Sequence numbers on the line: a 16-bit big-endian counter behind the last byte of every
// message from the console link (id 2) or the engine link (id 18), its count raised by 2
// and bit 0x20 set in the destination byte. The receiver removes the number and logs gaps.
#include <cstdint>
#include <optional>

namespace iface {

class CommLog;

constexpr uint8_t kSequenceFlag = 0x20;
constexpr int kSequenceBytes = 2;

// Link message byte positions used by the libraries.
constexpr int kCountByte = 0;
constexpr int kTypeByte = 1;
constexpr int kDestinationByte = 2;
constexpr int kSourceByte = 3;

// Ids the libraries look at.
constexpr uint8_t kConsoleLinkId = 2;
constexpr uint8_t kEngineLinkId = 18;
constexpr uint8_t kSimulationId = 15;
constexpr uint8_t kPartnerId = 31;

// True when `message` is sent with a number (it has a source byte of 2 or 18).
bool TakesSequenceNumber(const uint8_t* message);
// Appends the counter and raises it (0xFFFF wraps to 0). The buffer must hold two more
// bytes and the count must be at most 253. Returns the new length with the count byte.
int AppendSequenceNumber(uint8_t* message, uint16_t& counter);
// When the message carries a number, removes it (count lowered by 2, flag cleared; the two
// bytes stay behind the message) and returns it.
std::optional<uint16_t> RemoveSequenceNumber(uint8_t* message);

// Gap detection on received numbers.
class ReceiveSequenceCheck {
 public:
  void Reset() { synced_ = false; }
  // Removes the message's number, when it has one, and checks it against the last one.
  void Check(uint8_t* message, CommLog* log);
  uint8_t GapCount() const { return gaps_; }

 private:
  bool synced_ = false;
  uint16_t last_ = 0;
  uint8_t gaps_ = 0;
};

}  // namespace iface
