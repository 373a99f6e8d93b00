#include "tests/support/atlas/states_atlas.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/view_shell.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/input_simulation.h"
#include "controls/base/popup_base.h"
#include "screens/library/windows/dynamics_library.h"
#include "screens/processing/processing_page.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kEffectTypes = 40;
constexpr int FUNCTION_SYSTEM = 5;

// Rack 0 (the EFFECT1 page) set to `type` through the store and its change notice.
template <int Type>
void EffectRackType(Shell& shell) {
  const int address = EffectParamAddress(SC_EFFECT_TYPE, 0);
  shell.Store().m_abyScene[address] = Type;
  shell.View().SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), 1);
  ui::Application::ProcessEvents();
}

template <size_t... Types>
std::vector<AtlasEntry> EffectTypeEntries(std::index_sequence<Types...>) {
  static const std::array<std::string, sizeof...(Types)> names = {("f00_p00_type" + std::to_string(100 + Types).substr(1))...};
  return {{names[Types].c_str(), FUNCTION_EFFECT, 0, EffectRackType<static_cast<int>(Types)>}...};
}

// A click in the middle of the current page's control `id`.
void ClickOnPage(Shell& shell, ui::UINT id) {
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  ui::Window* control = page ? page->FindDescendant(id) : nullptr;
  if (!control) return;
  ui::SimulateClick(control, {control->GetClientRect().Width() / 2, control->GetClientRect().Height() / 2});
  ui::Application::ProcessEvents();
}

// The GLOBAL PASTE page in a category: its category button (UNIT 1536 .. DCA/GEQ/EFFECT 1539).
template <ui::UINT Button>
void PasteCategory(Shell& shell) {
  ClickOnPage(shell, Button);
}

// The TRACKING RECALL page under a DISPLAY SELECT choice (MIX 1541, MATRIX 1542).
template <ui::UINT Radio>
void TrackingDisplay(Shell& shell) {
  ClickOnPage(shell, Radio);
}

// The library window of the entry being written; the next entry's window replaces it.
std::unique_ptr<CPBase>& HeldWindow() {
  static std::unique_ptr<CPBase> held;
  return held;
}

// The compressor library of the current function (its kind follows the function) on an empty
// entry: the COMP form of the boxes. The shell has no library memory to hold a COMPANDER entry.
void OpenCompLibrary(Shell& shell, const char* title) {
  HeldWindow().reset();
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  auto window = std::make_unique<CPDynamicsLibrary>(title, page ? page : &shell.View(), DYNAMICS_LIBRARY_COMP);
  window->Run();
  ui::Application::ProcessEvents();
  HeldWindow() = std::move(window);
}

void InputCompLibrary(Shell& s) { OpenCompLibrary(s, "INPUT COMP LIBRARY"); }
void OutputCompLibrary(Shell& s) { OpenCompLibrary(s, "OUTPUT COMP LIBRARY"); }

// Vertical pair mode: the function opened again takes its tab captions from the second table.
void VerticalPairMode(Shell& shell) {
  const int function = shell.Store().GetConsoleSetupByte(CS_FUNCTION, 0);
  shell.Store().m_abyCommonSetup[CM_PAIR_MODE] = 1;
  shell.Write(CS_FUNCTION, function == FUNCTION_SCENE ? FUNCTION_EFFECT : FUNCTION_SCENE);
  shell.Write(CS_FUNCTION, function);
}

// The WORD CLOCK page in ADVANCED under operation mode m (Common Setup byte 47: bit 0 a second
// engine, bit 1 a second console), shown again so that it reads them.
constexpr int kWordClockPage = 5;
constexpr int kWordClockLevelByte = 52;
template <int Mode>
void WordClockMode(Shell& shell) {
  shell.Store().m_abyCommonSetup[CM_SYSTEM] = Mode;
  shell.Store().m_abyCommonSetup[kWordClockLevelByte] = 1;
  shell.Write(CS_FUNCTION_PAGE + FUNCTION_SYSTEM, 0);
  shell.Write(CS_FUNCTION_PAGE + FUNCTION_SYSTEM, kWordClockPage);
}

constexpr int kTrackingRecallPage = 5;
constexpr int kGlobalPastePage = 6;

// Rows: name, function, page, preparation.
constexpr AtlasEntry kStateEntries[] = {
    {"f02_p06_unit", FUNCTION_SCENE, kGlobalPastePage, PasteCategory<1536>},
    {"f02_p06_output", FUNCTION_SCENE, kGlobalPastePage, PasteCategory<1538>},
    {"f02_p06_dca_geq_effect", FUNCTION_SCENE, kGlobalPastePage, PasteCategory<1539>},
    {"f02_p05_mix", FUNCTION_SCENE, kTrackingRecallPage, TrackingDisplay<1541>},
    {"f02_p05_matrix", FUNCTION_SCENE, kTrackingRecallPage, TrackingDisplay<1542>},
    {"window_input_comp_library", FUNCTION_INPUT_GATE_COMP, 0, InputCompLibrary},
    {"f06_p00_pair_mode", 6, 0, VerticalPairMode},
    {"f05_p05_mode0", FUNCTION_SYSTEM, kWordClockPage, WordClockMode<0>},
    {"f05_p05_mode1", FUNCTION_SYSTEM, kWordClockPage, WordClockMode<1>},
    {"f05_p05_mode2", FUNCTION_SYSTEM, kWordClockPage, WordClockMode<2>},
    {"f05_p05_mode3", FUNCTION_SYSTEM, kWordClockPage, WordClockMode<3>},
    {"f17_p00_pair_mode", 17, 0, VerticalPairMode},
    {"f18_p00_pair_mode", 18, 0, VerticalPairMode},
    {"f19_p00_pair_mode", FUNCTION_INPUT_GATE_COMP, 0, VerticalPairMode},
    {"f20_p00_pair_mode", 20, 0, VerticalPairMode},
    {"window_output_comp_library", FUNCTION_OUTPUT_DYNAMICS, 0, OutputCompLibrary},
};

std::vector<AtlasEntry> AllEntries() {
  std::vector<AtlasEntry> entries = EffectTypeEntries(std::make_index_sequence<kEffectTypes>{});
  entries.insert(entries.end(), std::begin(kStateEntries), std::end(kStateEntries));
  return entries;
}

}  // namespace

std::span<const AtlasEntry> StatesAtlasEntries() {
  static const std::vector<AtlasEntry> entries = AllEntries();
  return entries;
}
