#pragma once
// The processing pages on the real road of an edit (the channel pages' fixture: the program's
// composition, an offline store, the simulation answering every write, the real view), with
// the pages' program-lifetime memories reset and writes that wait for their echo.
#include <cstdint>
#include <vector>

#include "screens/processing/delay/delay_parameter_popup.h"
#include "controls/base/skin_host.h"
#include "screens/processing/ch_to_mix/ch_to_mix_page.h"
#include "screens/processing/ch_to_mix/lcr_page.h"
#include "screens/processing/ch_to_mix/ms_page.h"
#include "screens/processing/eq/att_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

class ProcessingPageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ResetAttMemory();
    ResetMsMemory();
    ResetLcrMemory();
    ResetChToMixMemory();
    ResetDelayPopupMemory();
    ChannelPageTest::SetUp();
  }

  void CommonByte(int address, int value) {
    store->SetCommonSetupByte(address, value);
    ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(address) == value; }));
    Serve(20);
  }
  void SceneByte(int address, int value) {
    store->SetSceneByte(address, value);
    ASSERT_TRUE(ServeUntil([&] { return (store->GetSceneByte(address) & 0xFF) == value; }));
    Serve(20);
  }
  void SceneWord(int address, int value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    store->SetSceneStr(address, bytes, 2);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSceneWord(address) == value; }));
    Serve(20);
  }
  // A key as the view routes it.
  void Key(ui::WPARAM key, bool shift = false) {
    view.SendMessage(WMU_KEY, key, shift ? 1 : 0);
    Serve(10);
  }
  ui::UINT Focused() const { return GetSkinHost().GetFocusId(); }
};
