#pragma once
// The NAME page of the PATCH functions on the real road: opened through the function menu's
// function objects, edits sent through the real store, echoed by the simulation.
#include <string>

#include "controls/base/skin_host.h"
#include "data/maps/name_layout.h"
#include "screens/channel/name_page.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"
#include "tests/screens/channel/channel_page_fixture.h"

class NamePageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    ResetNamePageMemory();
    ResetNameCopyBuffer();
    ResetNameKeyboardState();
  }
  // The NAME page of PATCH function 16 (input side) or 8 (output side).
  CFName* OpenName(int function) {
    Open(function, function == 16 ? 5 : 4);
    return CurrentPage<CFName>();
  }
  static void Click(CFName* page, ui::UINT id) { page->SendMessage(WMU_LABEL_CLICKED, id, 0); }
  static void Press(CFName* page, ui::UINT id) { page->SendMessage(WMU_CONTROL_CLICKED, id, 1); }
  // Typed on the PC keyboard.
  static void Type(CFName* page, const char* text) {
    for (const char* c = text; *c; ++c) page->PreTranslateMessage(ui::WM_CHAR, static_cast<uint8_t>(*c), 0);
  }
  std::string Name(int offset, int n) const {
    std::string out(static_cast<size_t>(n) + 1, '\0');
    if (!store->GetNameStr(offset, out.data(), n)) return "";
    out.resize(static_cast<size_t>(n));
    return out;
  }
  void SetName(int offset, const char* text, int n) {
    ASSERT_TRUE(WriteEchoed(
        offset + n - 1, [&] { store->SetNameStr(offset, text, n); },
        [&] { return Name(offset, n) == std::string(text, static_cast<size_t>(n)); }));
  }
  static void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static ui::UINT Focused() { return GetSkinHost().GetFocusId(); }
};
