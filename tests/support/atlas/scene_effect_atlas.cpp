/*
 * Supplies atlas entries whose popups and library windows are constructed directly, with no click
 * on a page control. The atlas walk makes a fresh shell for a row, selects its page and calls its
 * preparation, which builds one popup over that page, runs it and returns. The picture and window
 * tree are taken only after that return, so a shared static holder keeps the popup alive in
 * between. Each preparation empties the holder before it builds its own popup.
 */
#include "tests/support/atlas/scene_effect_atlas.h"

#include <array>
#include <memory>
#include <string>

#include "bench/view_shell.h"
#include "data/io/unit_types.h"
#include "data/maps/setup_addresses.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/effect/geq/geq_link_popups.h"
#include "screens/effect/geq/geq_parameter.h"
#include "screens/library/store_popup.h"
#include "screens/library/windows/dynamics_library.h"
#include "screens/library/windows/effect_library.h"
#include "screens/library/windows/eq_library.h"
#include "screens/library/windows/geq_library.h"
#include "screens/library/windows/input_channel_library.h"
#include "screens/library/windows/name_library.h"
#include "screens/library/windows/output_channel_library.h"
#include "screens/library/windows/patch_library.h"
#include "screens/library/windows/unit_library.h"
#include "screens/page/function_captions.h"
#include "screens/routing/system/card_select_popup.h"
#include "screens/routing/system/operation_mode_popup.h"
#include "screens/routing/system/unique_number_popup.h"
#include "screens/routing/system/word_clock_model.h"
#include "screens/routing/units/unit_conflict_popup.h"
#include "screens/routing/units/unit_select_popup.h"
#include "screens/scene/scene_link_popup.h"
#include "screens/scene/scene_memory.h"

namespace {

// Rows with this number are written when the walk reaches function 5, and their page is selected
// at CS_FUNCTION_PAGE + 5.
constexpr int FUNCTION_SYSTEM = 5;
constexpr int kSceneTitleSize = 16;
constexpr int kSceneCommentSize = 32;

// The popup of the entry being written; the next entry's popup replaces it.
std::unique_ptr<CPBase>& Held() {
  // Function-local, so it exists from the first call and outlives the preparation that fills it; a
  // popup owned by the preparation itself would be destroyed before its picture is taken.
  static std::unique_ptr<CPBase> held;
  return held;
}

// The popups open over the current page, as their pages open them.
ui::Window* Owner(Shell& shell) {
  // GetCurrentPage can give null; the view then stands in, so a popup always gets an owner window.
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  return page ? page : &shell.View();
}

// Shows `popup` as its opener shows it and keeps it until the next entry.
void Hold(std::unique_ptr<CPBase> popup) {
  // A popup that is already visible once constructed is not run a second time.
  if (!popup->IsWindowVisible()) popup->Run();
  ui::Application::ProcessEvents();
  // The callers have emptied the holder by now, so this assignment destroys no earlier popup.
  Held() = std::move(popup);
}

// Fits popups whose constructor takes the owner window first; the other arguments follow in order.
// SceneLink, for instance, builds CPSceneLink(Owner(s), SCENE_LINK_POPUP_ID, 0, 0).
template <class Popup, class... Args>
void OpenOwned(Shell& shell, Args... args) {
  // The old popup must go before the new one is constructed. Left to the assignment in Hold, it
  // would still exist while its successor is built and run.
  Held().reset();
  Hold(std::make_unique<Popup>(Owner(shell), args...));
}

void SceneLink(Shell& s) { OpenOwned<CPSceneLink>(s, SCENE_LINK_POPUP_ID, 0, 0); }
// A blank title and comment, as a new scene has them.
void SceneStore(Shell& s) {
  // Filled with spaces to the full 16 and 32 characters, not empty; the same two sizes are passed
  // on to the popup with the texts.
  const std::string title(kSceneTitleSize, ' '), comment(kSceneCommentSize, ' ');
  OpenOwned<CPStore>(s, STORE_MODE_SCENE, 1, 0, title.c_str(), comment.c_str(), kSceneTitleSize, kSceneCommentSize);
}
// Built by hand because the title and rectangle come before the owner in this constructor, so the
// reset that OpenOwned does is repeated here.
void GeqParameter(Shell& s) {
  Held().reset();
  Hold(std::make_unique<CPGeqParameter>("GEQ PARAMETER", GEQ_PARAMETER_POPUP_RECT, Owner(s), 0));
}
void GeqLink(Shell& s) { OpenOwned<CPGeqLink>(s, 0); }
void GeqLinkRelease(Shell& s) { OpenOwned<CPGeqLinkRelease>(s, 0); }
void OperationMode(Shell& s) {
  Held().reset();
  // The word clock model is looked up from the same window that owns the popup.
  Hold(std::make_unique<CPOperationMode>("OPERATION MODE", Owner(s), FindWordClockModel(Owner(s))));
}
void UniqueNumber(Shell& s) { OpenOwned<CPUniqueNumber>(s, 0); }
void CardSelect(Shell& s) { OpenOwned<CPCardSelect>(s, SIDE_INPUT, 0, 0); }
void UnitConflict(Shell& s) { OpenOwned<CPUnitConflict>(s, 0, SIDE_INPUT, UNIT_CONFLICT_APPLY); }
// The same popup class and arguments as UnitConflict; only the last argument selects the other
// form.
void UnitDisconnected(Shell& s) { OpenOwned<CPUnitConflict>(s, 0, SIDE_INPUT, UNIT_CONFLICT_DISCONNECTED); }
void UnitSelect(Shell& s) { OpenOwned<CPUnitSelect>(s, SIDE_INPUT, 0); }
void UnitLibrary(Shell& s) { OpenOwned<CPUnitLibrary>(s, SIDE_INPUT, 1); }
void NameLibrary(Shell& s) { OpenOwned<CPNameLibrary>(s); }
void PatchLibrary(Shell& s) { OpenOwned<CPPatchLibrary>(s); }
void GeqLibrary(Shell& s) { OpenOwned<CPGeqLibrary>(s); }
void GateLibrary(Shell& s) {
  Held().reset();
  Hold(std::make_unique<CPDynamicsLibrary>("INPUT GATE LIBRARY", Owner(s), DYNAMICS_LIBRARY_GATE));
}
void InputEqLibrary(Shell& s) { OpenOwned<CPInputEqLibrary>(s); }
void OutputEqLibrary(Shell& s) { OpenOwned<CPOutputEqLibrary>(s); }
void InputChannelLibrary(Shell& s) { OpenOwned<CPInputChannelLibrary>(s, 0, 0); }
void OutputChannelLibrary(Shell& s) { OpenOwned<CPOutputChannelLibrary>(s, 0, 1); }
void EffectLibrary(Shell& s) { OpenOwned<CPEffectLibrary>(s, EFFECT_LIBRARY_ID, 0); }

// Rows: name, function, page, preparation.
constexpr std::array<AtlasEntry, 21> kSceneEffectEntries = {{
    {"popup_scene_link", FUNCTION_SCENE, 0, SceneLink},
    {"popup_scene_store", FUNCTION_SCENE, 0, SceneStore},
    {"popup_geq_parameter", FUNCTION_GEQ, 0, GeqParameter},
    {"popup_geq_link", FUNCTION_GEQ, 0, GeqLink},
    {"popup_geq_link_release", FUNCTION_GEQ, 0, GeqLinkRelease},
    {"popup_operation_mode", FUNCTION_SYSTEM, 0, OperationMode},
    {"popup_unique_number", FUNCTION_SYSTEM, 0, UniqueNumber},
    {"popup_card_select", FUNCTION_SYSTEM, 0, CardSelect},
    {"popup_unit_conflict", FUNCTION_SYSTEM, 0, UnitConflict},
    {"popup_unit_disconnected", FUNCTION_SYSTEM, 0, UnitDisconnected},
    {"popup_unit_select", FUNCTION_SYSTEM, 0, UnitSelect},
    {"window_unit_library", FUNCTION_SYSTEM, 0, UnitLibrary},
    {"window_name_library", FUNCTION_SCENE, 0, NameLibrary},
    {"window_patch_library", FUNCTION_SCENE, 0, PatchLibrary},
    {"window_geq_library", FUNCTION_GEQ, 0, GeqLibrary},
    {"window_gate_library", FUNCTION_GEQ, 0, GateLibrary},
    {"window_input_eq_library", FUNCTION_GEQ, 0, InputEqLibrary},
    {"window_output_eq_library", FUNCTION_GEQ, 0, OutputEqLibrary},
    {"window_input_channel_library", FUNCTION_GEQ, 0, InputChannelLibrary},
    {"window_output_channel_library", FUNCTION_OUTPUT_CH_VIEW, 0, OutputChannelLibrary},
    {"window_effect_library", FUNCTION_EFFECT, 0, EffectLibrary},
}};

}  // namespace

// The span points into a constant array of static duration, so it stays valid after the return.
// The array's size is written out as 21: removing a row without lowering it leaves a zeroed entry
// at the end, which the walk would take for one of function 0.
std::span<const AtlasEntry> SceneEffectAtlasEntries() { return kSceneEffectEntries; }
