#pragma once
// Function 14's pages on the real road of an edit (the program's composition, an offline store,
// the simulation answering every write, the real view), with the pages' program-lifetime
// memories reset.
#include <cstdint>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/routing/routing/matrix_st_routing.h"
#include "screens/routing/routing/mix_to_matrix.h"
#include "screens/routing/routing/routing_group.h"
#include "screens/routing/routing/sub_in.h"
#include "tests/screens/processing/processing_fixture.h"

class RoutingPageTest : public ProcessingPageTest {
 protected:
  enum { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };

  void SetUp() override {
    CFMatrixStRouting::ResetMemory();
    CFMixToMatrix::ResetMemory();
    CFSubIn::ResetMemory();
    ProcessingPageTest::SetUp();
  }
  template <class Page>
  Page* OpenRouting(int tab) {
    Open(FUNCTION_ROUTING, tab);
    return CurrentPage<Page>();
  }
  // Pairs or releases an output pair (MIX or MATRIX) through the store, echoed.
  void PairOutput(int ch, int on) {
    const bool mix = ch < OUTPUT_MATRIX_FIRST;
    const int pair = (mix ? ch : ch - OUTPUT_MATRIX_FIRST) / 2;
    SceneBit((mix ? SC_MIX_PAIR_ON : SC_MATRIX_PAIR_ON) + pair / 8, pair % 8, on);
  }
  int Scene(int address) const { return store->GetSceneByte(address) & 0xFF; }
  // A control's message to its page, as the control sends it, and the echo served.
  static void Notify(ui::Window& page, ui::UINT msg, ui::UINT id, int value) {
    page.SendMessage(msg, id, value);
    Serve(40);
  }
  void Select(ui::Window& page, int channel) {
    page.SendMessage(WMU_SEL_OUTPUT_CHANNEL, static_cast<ui::WPARAM>(channel), 0);
    Serve(10);
  }
  void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static bool Shown(const ui::Window& w) { return w.IsWindowVisible(); }
  static int Left(const ui::Window& w) { return w.GetWindowRect().left; }
  // A pan-form byte: bit 7 and the pan's distance from the centre in seven bits.
  static int PanByte(int pan) { return 0x80 | ((pan - 63) & 0x7F); }
};
