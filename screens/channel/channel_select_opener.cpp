#include "screens/channel/channel_select_opener.h"

#include "screens/channel/channel_select.h"

std::unique_ptr<CPBase> ChannelSelectPopups::OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB) {
  if (mode < 0 || !IsSelectPopupMode(static_cast<uint32_t>(mode))) return nullptr;
  auto popup = std::make_unique<CPChannelSelect>(owner, static_cast<uint32_t>(mode), static_cast<uint32_t>(argA),
                                                 static_cast<uint32_t>(argB));
  if (!popup->IsCreated()) return nullptr;
  return popup;
}
