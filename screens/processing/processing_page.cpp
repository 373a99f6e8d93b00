#include "screens/processing/processing_page.h"

#include "controls/base/skin_host.h"
#include "controls/text/label.h"
#include "controls/text/text_source.h"
#include "data/io/channel_lists.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/page/function_captions.h"

int ShownFunction() {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : 0;
}

bool IsInputFunction(int function) { return function >= FUNCTION_INPUT_FIRST && function <= FUNCTION_INPUT_LAST; }

ui::UINT FocusedControlId() {
  const ui::UINT id = GetSkinHost().GetFocusId();
  return id == static_cast<ui::UINT>(-1) ? 0 : id;
}

bool IsShownControl(const ui::Window& owner, ui::UINT id) {
  const ui::Window* w = id ? owner.FindDescendant(id) : nullptr;
  return w && w->IsWindowVisible();
}

bool FocusControl(ui::Window& owner, ui::UINT id) {
  ui::Window* w = id ? owner.FindDescendant(id) : nullptr;
  if (!w || !w->IsWindowVisible()) return false;
  GetSkinHost().SetFocusId(id);
  w->SetFocus();
  return true;
}

int SceneParamOf(int address, int* channel, int bit) {
  int index = -1;
  return SceneAddressToParam(address, channel, &index, bit < 0 ? SCENE_NO_BIT : bit);
}

namespace {
// A channel outside the list has no position (its entry is unused).
template <class List>
int PositionIn(const List& list, int channel) {
  if (!list || channel < 0 || static_cast<size_t>(channel) >= list->positionOf.size()) return -1;
  const int p = list->positionOf[static_cast<size_t>(channel)];
  return p < list->count && list->channelAt[static_cast<size_t>(p)] == channel ? p : -1;
}
}  // namespace

int ChannelPosition(bool input, int channel) {
  return input ? PositionIn(InputChannelList(), channel) : PositionIn(OutputChannelList(), channel);
}

void ShowChannelLabels(CCLabel& number, CCLabel& name, bool input, int channel, int index) {
  char text[DISPLAY_NAME_SIZE] = "";
  if (const CSystemData* sd = CSystemData::Instance()) {
    if (input) {
      sd->GetInputChannelName(channel, text, nullptr, 1);
    } else {
      sd->GetOutputChannelName(channel, text, 0);
    }
  }
  number.SetText(text);
  name.SetTextSource(input ? TEXTSRC_IN_SHORT : TEXTSRC_OUT_SHORT, static_cast<uint8_t>(index < 0 ? 0 : index));
}
