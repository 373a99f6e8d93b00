#pragma once
// The SYSTEM CONNECTION function's pages on the real road of an edit (the channel pages'
// fixture), with the DITHER and unit pages' program-lifetime memories reset and writes that wait
// for their echo.
#include <string>

#include "controls/base/skin_host.h"
#include "screens/page/not_available_pane.h"
#include "screens/routing/system/system_group.h"
#include "tests/screens/channel/channel_page_fixture.h"

class SystemPageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ResetDitherMemory();
    ResetUnitNameMemory();
    ChannelPageTest::SetUp();
    // After the start-up: the view may come up on a unit page of the function it last showed.
    ResetUnitSetupMemory();
  }

  void CommonByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetCommonSetupByte(address, value); },
        [&] { return store->GetCommonSetupByte(address) == value; }));
  }
  void UnitByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetUnitByte(address, value); }, [&] { return store->GetUnitByte(address) == value; }));
  }
  void EngineSetupByte(int address, int value, int engine) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetEngineSetupByte(address, value, engine); },
        [&] { return store->GetEngineSetupByte(address, engine) == value; }));
  }
  // A page refresh as the view sends it when the page is shown again.
  void Refresh(ui::Window& page) {
    page.SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(view.PageTab().Current()), 0);
    Serve(20);
  }
  void Key(ui::WPARAM key, bool shift = false) {
    view.SendMessage(WMU_KEY, key, shift ? 1 : 0);
    Serve(10);
  }
  // Focuses a control of the current page the way a key move does.
  void FocusOn(ui::UINT id) {
    ui::Window* w = view.PageTab().GetCurrentPage()->FindDescendant(id);
    ASSERT_NE(w, nullptr) << id;
    GetSkinHost().SetFocusId(id);
    w->SetFocus();
  }
  static ui::UINT Focused() { return GetSkinHost().GetFocusId(); }
  static std::string Text(const CCLabel& label) { return label.GetText(); }
  static std::string Text(const CCButton& button) { return button.GetText(); }
};
