#include "screens/channel/channel_select_opener.h"

#include "screens/channel/channel_select.h"
#include "screens/channel/send_operation_popup.h"

std::unique_ptr<CPBase> ChannelSelectPopups::OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB) {
  if (mode < 0 || !IsSelectPopupMode(static_cast<uint32_t>(mode))) return nullptr;
  auto popup = std::make_unique<CPChannelSelect>(owner, static_cast<uint32_t>(mode), static_cast<uint32_t>(argA),
                                                 static_cast<uint32_t>(argB));
  if (!popup->IsCreated()) return nullptr;
  return popup;
}

std::unique_ptr<CPBase> ChannelSelectPopups::OpenSendOperation(ui::Window* owner, int kind, int channel, int mix) {
  auto popup = std::make_unique<CPSendOperation>(owner, kind, channel, mix);
  if (!popup->IsCreated()) return nullptr;
  return popup;
}
