#pragma once
// The page and the popup change the event list in the store's TC Event image at once, under
// the store's image lock (the data-receive thread writes the same image), and then send what
// changed: the span of both tables, then the last trigger record.
#include <functional>

#include "screens/monitor/midi_gpi/tc_event_list.h"

class CSystemData;

// Runs `edit` on the image under the lock and sends the span it returns (nothing for count 0).
TcEventSpan EditTcEvents(CSystemData& sd, const std::function<TcEventSpan(uint8_t* image)>& edit);
// A copy of the event tables' state for reading outside the lock.
TcEventCount CountTcEvents(const CSystemData& sd);
