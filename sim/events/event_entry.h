#pragma once
// The simulated console's side of the PC's events: the event table, the initialisation
// handshake, the PC's awaited answers, the event-399 block dialogue with which it stands in
// for a console in front of a real engine, and the cascade event.
#include <cstdint>

#include "sim/virtual_cmu.h"

// The event entry of the link senders: 1 when the simulation took the event, 0 when the
// sender passes it on to the line unchanged.
int VirtualCmuReceiveEvent(VirtualCmu& cmu, const uint8_t* message);

// Forgets an awaited answer (the transient-state reset); takes the lock.
void VirtualCmuClearPendingAnswer(VirtualCmu& cmu);

// One row of the event table: events first..end-1, and what to do with them (no handler:
// the event passes). A handler returns false to let its event pass after all.
using VirtualCmuEventHandler = bool (*)(VirtualCmu& cmu, uint8_t* message);
struct VirtualCmuEventRow {
  uint16_t first;
  uint16_t end;
  VirtualCmuEventHandler handler;
};
constexpr uint16_t CMU_EVENT_NOT_FOUND = 0xFFFF;
// Row index of the event, or CMU_EVENT_NOT_FOUND.
uint16_t VirtualCmuFindEvent(uint16_t event);

// Asks the PC for an answer: the continuation runs with the data of `answerEvent`.
void ReqDataToPC(VirtualCmu& cmu, uint16_t kind, uint16_t data, uint16_t answerEvent,
                 VirtualCmuAnswerEntry continuation);
// An answer the PC sent: runs the awaited continuation once.
void DataRcvFromPC(VirtualCmu& cmu, const uint8_t* message);
// An awaited answer that is only to be taken and thrown away.
void VirtualCmuDiscardAnswer(VirtualCmu& cmu, const uint8_t* data, int length);

// The block dialogue. Online only: announces `kind` (event 399 with kind | 0x40) and runs
// the continuation when the PC answers event 19; offline nothing happens, the caller ends
// its work itself.
void VirtualCmuRequestBlockKind(VirtualCmu& cmu, int kind, VirtualCmuContinuation continuation);
void VirtualCmuAnnounceBlockKind(VirtualCmu& cmu, uint8_t byte, VirtualCmuContinuation continuation,
                                 uint8_t source);
// In engine-only operation the blocks of the kind are sent whole to the engine; then, in any
// operation, event 399 with the kind.
void VirtualCmuSendBlockKind(VirtualCmu& cmu, int kind);
void VirtualCmuSendEvent382(VirtualCmu& cmu, uint8_t value);

// Online and not in preview: the work of a rebuilding event ends in the block dialogue.
bool VirtualCmuUsesBlockDialogue(VirtualCmu& cmu);
