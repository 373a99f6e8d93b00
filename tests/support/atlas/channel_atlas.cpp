// The atlas entries of the channel pages and the processing functions: the linked-pair and
// bus states of their pages and the popups they open.
#include <utility>

#include "app/wiring/ch_view_popup_openers.h"
#include "app/wiring/section_popup_openers.h"
#include "bench/view_shell.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/input_simulation.h"
#include "screens/channel/copy/ch_copy_page.h"
#include "screens/page/function_captions.h"
#include "sections/support/section_popups.h"
#include "tests/support/atlas/atlas_entry.h"

namespace {

// STEREO A, a pair by itself, selected.
void SelectStereoA(Shell& shell) { shell.Write(CS_SELECTED_OUTPUT, 72); }

// MATRIX 1 selected: the page without matrix sends.
void SelectMatrix1(Shell& shell) { shell.Write(CS_SELECTED_OUTPUT, 48); }

// The popup openers of the program's composition that these entries reach.
void InstallPopupOpeners() {
  static ProgramSectionPopups sections;
  static ProgramChViewPopups channelViews;
  SectionPopupSlot::Set(&sections);
  InChViewPopupSlot::Set(&channelViews);
}

void OpenSelect(Shell& shell, int mode) {
  InstallPopupOpeners();
  SelectPopupArgs args;
  shell.View().SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(mode), reinterpret_cast<ui::LPARAM>(&args));
  ui::Application::ProcessEvents();
}
template <int Mode>
void OpenSelectMode(Shell& shell) {
  OpenSelect(shell, Mode);
}

// The send operation of kind 1 (MIX MINUS) for CH 1 and MIX 1.
void OpenSendOperation(Shell& shell) {
  InstallPopupOpeners();
  shell.View().SendMessage(WMU_OPEN_SEND_OPERATION, 1, 0);
  ui::Application::ProcessEvents();
}

// The EQ group, a destination and EXECUTE clicked on the input CH COPY page: the copy
// confirmation. Rows: the section (0 the page itself) and the button's id in it.
constexpr std::pair<ui::UINT, ui::UINT> kCopyClicks[] = {{1424, 1427}, {1524, 0}, {0, ID_CH_COPY_EXECUTE}};

void ConfirmCopyTo(Shell& shell, ui::UINT item) {
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  if (!page) return;
  for (auto [section, id] : kCopyClicks) {
    ui::Window* owner = section ? page->GetDlgItem(static_cast<int>(section)) : page;
    ui::Window* button = owner ? owner->GetDlgItem(static_cast<int>(id ? id : section + 1 + item)) : nullptr;
    if (!button) return;
    ui::SimulateClick(button, {button->GetClientRect().Width() / 2, button->GetClientRect().Height() / 2});
    ui::Application::ProcessEvents();
  }
}
void ConfirmCopy(Shell& shell) { ConfirmCopyTo(shell, 1); }

// Rows: name, function, page, preparation.
constexpr AtlasEntry kEntries[] = {
    {"f23_p00_paired", FUNCTION_INPUT_CH_VIEW, 0, LinkFirstInputs},
    {"f15_p00_stereo", FUNCTION_OUTPUT_CH_VIEW, 0, SelectStereoA},
    {"f15_p00_matrix", FUNCTION_OUTPUT_CH_VIEW, 0, SelectMatrix1},
    {"f23_p02_paired", FUNCTION_INPUT_CH_VIEW, 2, LinkFirstInputs},
    {"popup_select_m00", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<0>},
    {"popup_select_m01", FUNCTION_OUTPUT_CH_VIEW, 0, OpenSelectMode<1>},
    {"popup_select_m02", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<2>},
    {"popup_select_m03", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<3>},
    {"popup_select_m04", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<4>},
    {"popup_select_m05", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<5>},
    {"popup_select_m06", FUNCTION_INPUT_CH_VIEW, 0, OpenSelectMode<6>},
    {"popup_select_m13", FUNCTION_OUTPUT_CH_VIEW, 0, OpenSelectMode<13>},
    {"popup_select_m14", FUNCTION_OUTPUT_CH_VIEW, 0, OpenSelectMode<14>},
    {"popup_send_operation", FUNCTION_INPUT_CH_VIEW, 0, OpenSendOperation},
    {"popup_data_copy", FUNCTION_INPUT_CH_VIEW, 2, ConfirmCopy},
};

}  // namespace

// Pair mode 0: every second side shows.
void LinkFirstInputs(Shell& shell) {
  shell.Store().m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0)] |= 1;
  shell.Write(CS_SELECTED_INPUT, 1);
  shell.Write(CS_SELECTED_INPUT, 0);
}

std::span<const AtlasEntry> ChannelAtlasEntries() { return kEntries; }
