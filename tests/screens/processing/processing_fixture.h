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
#include "controls/base/popup_base.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/status_addresses.h"
#include "sections/support/section_popups.h"
#include "tests/support/test_name_editor.h"
#include "tests/screens/channel/channel_page_fixture.h"
#include "tests/support/scripted_console.h"

// A popup's opener as another screen is one: it takes the popup's result and deletes it.
class ResultHost : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && wParam == 0) {
      results.push_back(static_cast<int>(lParam));
      popup.reset();
      return 0;
    }
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  // Keeps a created popup and runs it; false (and nothing kept) when it has no window.
  template <class Popup>
  Popup* Keep(std::unique_ptr<Popup> created) {
    if (!created->IsCreated()) return nullptr;
    Popup* p = created.get();
    popup = std::move(created);
    return p;
  }
  std::unique_ptr<CPBase> popup;
  std::vector<int> results;
};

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
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetCommonSetupByte(address, value); },
        [&] { return store->GetCommonSetupByte(address) == value; }));
  }
  void SceneByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetSceneByte(address, value); },
        [&] { return (store->GetSceneByte(address) & 0xFF) == value; }));
  }
  void SceneWord(int address, int value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetSceneStr(address, bytes, 2); },
        [&] { return store->GetSceneWord(address) == value; }));
  }
  // A key as the view routes it.
  void Key(ui::WPARAM key, bool shift = false) {
    view.SendMessage(WMU_KEY, key, shift ? 1 : 0);
    Serve(10);
  }
  ui::UINT Focused() const { return GetSkinHost().GetFocusId(); }
  void SceneBytes(int address, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteEchoed(
        address + static_cast<int>(bytes.size()) - 1,
        [&] { store->SetSceneStr(address, bytes.data(), static_cast<int>(bytes.size())); },
        [&] { return SceneRead(address, static_cast<int>(bytes.size())) == bytes; }));
  }
  std::vector<uint8_t> SceneRead(int address, int length) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    store->GetSceneStr(address, bytes.data(), length);
    return bytes;
  }
  // Runs `act` online as an engine link whose engine has its console, the line played by
  // `console`, which takes the line while it lives (nothing is simulated, no engine in
  // preview), and goes offline again.
  template <class Act>
  void OnlineToAnEngine([[maybe_unused]] testsupport::ScriptedConsole& console, Act act) {
    const InterfaceEntryPoints saved = gInterfaceEntryPoints;
    const uint8_t ownId = store->m_byOwnId;
    const int lineOpen = store->m_bLineOpen;
    gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
    for (auto& status : store->m_abyEngineStatus) status[EST_CONSOLE_ATTACHED + 1] = 1;
    store->m_byOwnId = LINK_ID_PC_ENGINE;
    store->m_bLineOpen = 1;
    store->m_bOffline = 0;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
    act();
    Serve(30);
    store->m_bOffline = 1;
    store->m_bLineOpen = lineOpen;
    store->m_byOwnId = ownId;
    for (auto& status : store->m_abyEngineStatus) status[EST_CONSOLE_ATTACHED + 1] = 0;
    gInterfaceEntryPoints = saved;
  }
  // The addresses of the Scene writes `console` was sent.
  static std::vector<int> SceneWriteAddresses(const testsupport::ScriptedConsole& console) {
    std::vector<int> addresses;
    for (const testsupport::Bytes& m : console.Sent())
      if (testsupport::AreaOf(m) == AREA_SCENE) addresses.push_back(testsupport::AddressOf(m));
    return addresses;
  }
  // A mouse drag of the control `from` onto the control `onto`, children of one page.
  void DragOnto(ui::Window& from, const ui::Window& onto) {
    const ui::Rect a = from.GetWindowRect();
    const ui::Rect b = onto.GetWindowRect();
    constexpr int kGrip = 5;
    const ui::LPARAM end = ui::MAKELPARAM(kGrip + b.left - a.left, kGrip + b.top - a.top);
    from.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(kGrip, kGrip));
    from.SendMessage(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, end);
    from.SendMessage(ui::WM_LBUTTONUP, 0, end);
    Serve(20);
  }
};

