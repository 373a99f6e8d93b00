#pragma once
// The real view over a real data store whose line is a scripted console that answers a whole
// connection: the console's answers go through the store's dispatcher on the test's thread,
// the view's events are served between them. "VERSION.DAT" expects 1.23 of every part, and
// the console reports 1.23 everywhere.
#include <fstream>

#include "app/dialogs/connection_popup.h"
#include "controls/base/message_popup.h"
#include "data/link/interface_entry_points.h"
#include "data/store/version_data.h"
#include "tests/app/view_fixture.h"
#include "tests/support/connecting_console.h"

constexpr uint16_t kVersion123 = 0x0017;
constexpr const char* kText123 = " 1.23   ";

class ConnectionViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    WriteVersionFile(kText123);
    gInterfaceEntryPoints = {};
    gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
    store->m_bLineOpen = 1;
    script.Prepare(false);
    ReportVersion(console.Image(AREA_CONSOLE_STATUS), kVersion123);
  }
  void TearDown() override {
    ViewTest::TearDown();
    gInterfaceEntryPoints = {};
  }

  // Every key of the record set to `text`.
  void WriteVersionFile(const char* text) {
    std::ofstream out(store->m_szAppDir + "VERSION.DAT", std::ios::binary);
    for (int k = 0; k < VERSION_KEY_COUNT; ++k) out << CVersionData::KeyName(static_cast<VersionKey>(k)) << "=\"" << text << "\"\r\n";
  }
  // A console status image whose display application and fifteen boards report `word`.
  static void ReportVersion(testsupport::Bytes& status, uint16_t word) {
    for (int n = 0; n < 15; ++n) SetBoard(status, n, word);
    status[60] = static_cast<uint8_t>(word >> 8);
    status[61] = static_cast<uint8_t>(word);
  }
  static void SetBoard(testsupport::Bytes& status, int n, uint16_t word) {
    status[4 * n] = static_cast<uint8_t>(word >> 8);
    status[4 * n + 1] = static_cast<uint8_t>(word);
    status[4 * n + 3] = 1;
  }

  // Hands the console's answers to the receive path until the exchange rests.
  void Deliver() {
    ui::Application::ProcessEvents();
    console.Run([this](const uint8_t* m) { store->DispatchReceivedMessage(m); }, [] { ui::Application::ProcessEvents(); });
    ui::Application::ProcessEvents();
  }
  void OpenMenu() { Write(92, 24); }
  void ClickMenu(ui::UINT id) {
    ASSERT_NE(view.FunctionMenu(), nullptr);
    view.FunctionMenu()->SendMessage(WMU_CONTROL_CLICKED, id, 255);
    Deliver();
  }
  CPConnection* ConnectionPopup() const { return dynamic_cast<CPConnection*>(view.Popup(PopupSlot::Connection)); }
  CPMessage* MessagePopup() const { return dynamic_cast<CPMessage*>(view.Popup(PopupSlot::Message)); }
  void Click(ui::Window* popup, ui::UINT id) {
    popup->SendMessage(WMU_CONTROL_CLICKED, id, 255);
    Deliver();
  }
  // Offline to online by DOWNLOAD.
  void GoOnline() {
    OpenMenu();
    ClickMenu(MENU_CONNECTION_ID);
    ASSERT_NE(ConnectionPopup(), nullptr);
    Click(ConnectionPopup(), CONNECTION_DOWNLOAD_ID);
  }

  testsupport::ScriptedConsole console;
  testsupport::ConnectingConsole script{console};
};
