/*
 * Decides from the address bytes and the loop-back switch whether a message returns to its own
 * library.
 */
#include "iface/common/loop_back.h"

#include "iface/common/interface_contract.h"
#include "iface/common/sequence_number.h"

namespace iface {

void ApplyLoopBackSwitch(int len, std::atomic<bool>& loopBack) {
  if (len == VX4E_SEND_LOOPBACK_ON) loopBack = true;
  if (len == VX4E_SEND_LOOPBACK_OFF) loopBack = false;
}

bool TakeLoopBack(uint8_t* message, bool loopBackOn) {
  // The count leaves itself out, so from 3 upward byte 3 belongs to the message.
  const bool hasSource = message[kCountByte] >= kSourceByte;
  if (!loopBackOn && !(hasSource && message[kSourceByte] == kPartnerId)) return false;
  // Needs loop-back on, as source 18 is not the partner: to 31 from 18 becomes to 18 from 15.
  if (hasSource && message[kDestinationByte] == kPartnerId && message[kSourceByte] == kEngineLinkId) {
    message[kDestinationByte] = kEngineLinkId;
    message[kSourceByte] = kSimulationId;
  }
  return true;
}

std::optional<uint8_t> LinkStatusFor(uint8_t destination) {
  if (destination == kEngineLinkId) return LINK_STATUS_ENGINE;
  if (destination == kConsoleLinkId) return LINK_STATUS_CONSOLE;
  return std::nullopt;
}

}  // namespace iface
