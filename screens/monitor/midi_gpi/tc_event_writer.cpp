/*
 * Applies an edit to the event list and copies the changed bytes while the image lock is held,
 * then sends the copies after its release, so sending does not hold up other users of the image.
 */
#include "screens/monitor/midi_gpi/tc_event_writer.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "data/link/link_message.h"
#include "data/store/system_data.h"

TcEventSpan EditTcEvents(CSystemData& sd, const std::function<TcEventSpan(uint8_t* image)>& edit) {
  std::vector<uint8_t> trigger, action;
  TcRecord last{};
  TcEventSpan span;
  {
    std::lock_guard images(sd.m_csImages);
    uint8_t* image = sd.AreaImage(AREA_TC_EVENT);
    if (!image) return {};
    span = edit(image);
    // An edit that changed nothing, such as a refused duplicate, ends here without sending.
    if (span.count <= 0) return span;
    const size_t bytes = size_t(TC_EVENT_STRIDE * span.count);
    trigger.assign(image + TcTriggerAddress(span.first), image + TcTriggerAddress(span.first) + bytes);
    action.assign(image + TcActionAddress(span.first), image + TcActionAddress(span.first) + bytes);
    std::memcpy(last.data(), image + TC_LAST_TRIGGER, last.size());
  }
  sd.SetTcEventStr(TcTriggerAddress(span.first), trigger.data(), int(trigger.size()));
  sd.SetTcEventStr(TcActionAddress(span.first), action.data(), int(action.size()));
  sd.SetTcEventStr(TC_LAST_TRIGGER, last.data(), int(last.size()));
  return span;
}

TcEventCount CountTcEvents(const CSystemData& sd) {
  std::lock_guard images(sd.m_csImages);
  const uint8_t* image = sd.AreaImage(AREA_TC_EVENT);
  // Without an image the count is a default one.
  return image ? TcEventList::Count(image) : TcEventCount{};
}
