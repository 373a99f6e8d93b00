// The atlas entries of the processing functions and the patch pages: the parameter popups their
// graphs and blocks open, and the pairing popups the view opens for their pair buttons.
#include "bench/view_shell.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_list_page.h"
#include "screens/processing/eq/eq_list_page.h"
#include "screens/routing/patch/insert_view_popups.h"
#include "screens/routing/patch/patch_group.h"
#include "tests/support/atlas/atlas_entry.h"

namespace {

ui::Window* CurrentPage(Shell& shell) { return shell.View().PageTab().GetCurrentPage(); }

void SendToPage(Shell& shell, ui::UINT msg, ui::WPARAM wParam) {
  if (ui::Window* page = CurrentPage(shell)) page->SendMessage(msg, wParam, 0);
  ui::Application::ProcessEvents();
}
template <ui::UINT Id>
void ClickGraph(Shell& shell) {
  SendToPage(shell, WMU_GRAPH_CLICKED, Id);
}

// The popups the INSERT VIEW page opens for its blocks, through the program's opener.
template <ui::UINT Block>
void ClickInsertViewBlock(Shell& shell) {
  static InsertViewPopups openers;
  InsertViewPopupSlot::Set(&openers);
  if (ui::Window* page = CurrentPage(shell)) page->SendMessage(WMU_CONTROL_CLICKED, Block, 0);
  ui::Application::ProcessEvents();
}

template <ui::UINT Msg, int Side>
void OpenViewPopup(Shell& shell) {
  shell.View().SendMessage(Msg, Side, 0);
  ui::Application::ProcessEvents();
}
// The LCR page at its lowest rows (CH 1-18) with CH 1 and 2 linked: the normal block
// positions in the paired and the unpaired layout.
void ScrollLcrToBottomLinked(Shell& shell) {
  LinkFirstInputs(shell);
  SendToPage(shell, ui::WM_VSCROLL, ui::SB_BOTTOM);
}
// The M/S page at its last page: the ST IN pairs and the empty strips.
void ScrollMsToLast(Shell& shell) { SendToPage(shell, ui::WM_HSCROLL, ui::SB_BOTTOM); }
void OpenPairRelease(Shell& shell) {
  LinkFirstInputs(shell);
  OpenViewPopup<WMU_OPEN_PAIR_POPUP, 0>(shell);
}

// The INSERT VIEW page's blocks: the gate, the input EQ and the delay.
constexpr ui::UINT kInsertViewGate = 2930, kInsertViewEq = 2927, kInsertViewDelay = 2932;

// The display functions of the entries.
constexpr int kOutputEq = 10, kOutputDynamics = 11, kOutputDelay = 12, kInputEq = 18,
              kInputDynamics = 19, kInputDelay = 20, kChToMix = 22;

// Rows: name, function, page, preparation.
constexpr AtlasEntry kProcessingEntries[] = {
    {"popup_eq_in", kInputEq, 2, ClickGraph<EQ_LIST_FIRST_ID + CURVE_PAIR_GRAPH_OFFSET>},
    {"popup_eq_out", kOutputEq, 1, ClickGraph<EQ_LIST_FIRST_ID + CURVE_PAIR_GRAPH_OFFSET>},
    {"popup_dyna_gate", kInputDynamics, 2, ClickGraph<DYNA_LIST_GATE_GRAPH_ID>},
    {"popup_dyna_comp_in", kInputDynamics, 2, ClickGraph<DYNA_LIST_COMP_GRAPH_ID>},
    {"popup_dyna_comp_out", kOutputDynamics, 1, ClickGraph<DYNA_LIST_COMP_GRAPH_ID>},
    {"popup_pairing_in", kInputDelay, 0, OpenViewPopup<WMU_OPEN_PAIR_POPUP, 0>},
    {"popup_pairing_out", kOutputDelay, 0, OpenViewPopup<WMU_OPEN_PAIR_POPUP, 1>},
    {"popup_pairing_release", kInputDelay, 0, OpenPairRelease},
    {"f22_p01_bottom", kChToMix, 1, ScrollLcrToBottomLinked},
    {"f22_p03_last", kChToMix, 3, ScrollMsToLast},
    {"popup_lr_mono", kChToMix, 1, OpenViewPopup<WMU_OPEN_LRMONO_SELECT, 0>},
    {"popup_insert_view_gate", FUNCTION_INPUT_PATCH, 4, ClickInsertViewBlock<kInsertViewGate>},
    {"popup_insert_view_eq", FUNCTION_INPUT_PATCH, 4, ClickInsertViewBlock<kInsertViewEq>},
    {"popup_insert_view_delay", FUNCTION_INPUT_PATCH, 4, ClickInsertViewBlock<kInsertViewDelay>},
};

}  // namespace

std::span<const AtlasEntry> ProcessingAtlasEntries() { return kProcessingEntries; }
