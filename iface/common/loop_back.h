#pragma once
// The loop-back rules both libraries follow: which sent messages return into the library's
// own receive queue, and which link-status message stands for a frame from the line.
#include <atomic>
#include <cstdint>
#include <optional>

#include "iface/common/interface_contract.h"

namespace iface {

// MessageSend with a NULL message: lengths 255 and 254 switch loop-back on and off.
void ApplyLoopBackSwitch(int len, std::atomic<bool>& loopBack);

// True when `message` goes back into the library's own receive queue: loop-back is on, or it
// comes from the partner id. A partner-to-engine message is readdressed in place to come
// from the simulation to the engine link.
bool TakeLoopBack(uint8_t* message, bool loopBackOn);

// The status byte of the link-status message for a frame addressed to `destination` (sequence
// flag already cleared): LINK_STATUS_ENGINE for the engine link, LINK_STATUS_CONSOLE for the
// console link, none for anyone else.
std::optional<uint8_t> LinkStatusFor(uint8_t destination);

}  // namespace iface
