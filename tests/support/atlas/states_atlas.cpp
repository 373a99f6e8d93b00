#include "tests/support/atlas/states_atlas.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bench/view_shell.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kEffectTypes = 40;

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

std::vector<AtlasEntry> AllEntries() {
  std::vector<AtlasEntry> entries = EffectTypeEntries(std::make_index_sequence<kEffectTypes>{});
  return entries;
}

}  // namespace

std::span<const AtlasEntry> StatesAtlasEntries() {
  static const std::vector<AtlasEntry> entries = AllEntries();
  return entries;
}
