#pragma once
// The sections' popups as the program opens them: the channel selection, the send operation
// popup and the name editor, the GEQ panel's link popups of the GEQ function, and the MONITOR
// page's COMM IN gate popup.
#include "screens/channel/channel_select_opener.h"

class ProgramSectionPopups final : public ChannelSelectPopups {
 public:
  std::unique_ptr<CPBase> OpenGeqLink(ui::Window* owner, int g) override;
  std::unique_ptr<CPBase> OpenGeqLinkRelease(ui::Window* owner, int g) override;
  std::unique_ptr<CPBase> OpenGateParameter(ui::Window* owner, const char* title, const ui::Rect& rect,
                                            ui::UINT id) override;
};
