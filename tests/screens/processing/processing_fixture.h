#pragma once
// The processing pages on the real road of an edit (the channel pages' fixture: the program's
// composition, an offline store, the simulation answering every write, the real view), with
// the pages' program-lifetime memories reset and writes that wait for their echo.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/dca_mute/mute_group_assign_page.h"
#include "screens/processing/delay/delay_parameter_popup.h"
#include "controls/base/skin_host.h"
#include "screens/processing/ch_to_mix/ch_to_mix_page.h"
#include "screens/processing/ch_to_mix/lcr_page.h"
#include "screens/processing/ch_to_mix/ms_page.h"
#include "screens/processing/eq/att_page.h"
#include "sections/support/section_popups.h"
#include "tests/screens/channel/channel_page_fixture.h"

class ProcessingPageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ResetAttMemory();
    ResetMsMemory();
    ResetLcrMemory();
    ResetChToMixMemory();
    ResetDelayPopupMemory();
    ResetDcaMemory();
    ResetMuteGroupMemory();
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

// Stands in for the name editor: opens an empty popup, notes what it was asked, and hands
// back fixed names as if they had been entered.
class TestNameEditor : public SectionPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenNameEditor(ui::Window* owner, const NameEditRequest& request) override {
    lastMode = request.mode;
    lastName = request.longName;
    lastShortName = request.shortName;
    auto popup = std::make_unique<CPBase>();
    popup->Create("NAME EDIT", {0, 0, 200, 100}, owner);
    popup->Run();
    return popup;
  }
  void ReadEditedNames(CPBase&, char* shortName, char* longName) override {
    std::snprintf(shortName, 5, "%s", "SNR");
    std::snprintf(longName, 9, "%s", "KEYS");
  }
  int lastMode = 0;
  std::string lastName;        // the long name it was opened with
  std::string lastShortName;
};
