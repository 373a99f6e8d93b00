// The GPI page: who drives a GPI OUT port, the tally ports, the tally choice and TEST, through
// the real store and the simulation.
#include "data/assign/assignment_record.h"
#include "data/maps/setup_addresses.h"
#include "screens/channel/send_operation_popup.h"
#include "screens/monitor/midi_gpi/gpi_page.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_popup.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"

namespace {

class GpiPageTest : public MidiGpiPageTest {
 protected:
  // A record of 8 bytes written into Console Setup and echoed.
  void ConsoleRecord(int address, std::array<uint8_t, 8> bytes) {
    ASSERT_TRUE(WriteEchoed(
        address + 7, [&] { store->SetConsoleSetupStr(address, bytes.data(), 8, 0); },
        [&] {
          return store->GetConsoleSetupByte(address + 4, 0) == bytes[4] &&
                 store->GetConsoleSetupByte(address, 0) == bytes[0];
        }));
  }
  std::string OutCell(int port, int column) { return page->OutList().GetRowText(port, column); }
  CFGpi* page = nullptr;
};

TEST_F(GpiPageTest, AGpiInputOverAUserKeyOnOnePortShowsTheInputWithTheMarks) {
  // User key 3 holds GPI TRANSPORT STOP on console port 5; GPI IN port 3 GPI TRANSPORT PLAY there.
  ConsoleRecord(CS_USER_RECORDS + 8 * 2, {3, 0, 0, 5, 0, 0, 0, 0});
  ConsoleRecord(CS_GPI_RECORDS + 8 * 2, {3, 0, 0, 5, 1, 0, 0, 0});
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(OutCell(5, 0), "[CONSOLE 1] GPI IN PORT 3 ...   ");
  EXPECT_EQ(OutCell(5, 1), "TRANSPORT = PLAY ...        ");
  // A record whose unit and port bytes name no port is passed over.
  ConsoleRecord(CS_USER_RECORDS + 8 * 4, {6, 0, 3, 7, 0, 0, 0, 0});
  page->SendMessage(WMU_PAGE_REFRESH, 2, 0);
  for (int p = 0; p < GPI_PORTS; ++p) {
    if (p == 5) continue;
    EXPECT_EQ(OutCell(p, 0), " ") << p;
  }
}

TEST_F(GpiPageTest, FaderStartLinesShowOnTheirPorts) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  // CH 1-2 starts console port 2 and ends port 3; CH 3-4 starts and ends engine port 4.
  const uint8_t lines[] = {0x01, 0x11, 0x11, 0x1B};
  store->SetEngineSetupStr(ES_FADER_START_RECORDS, lines, 4, -1);
  ASSERT_TRUE(ServeUntil([&] {
    return OutCell(11, 0).starts_with("FADER START") && OutCell(1, 1) == "[START] CH 1                " &&
           OutCell(2, 1) == "[END] CH 1                  " && OutCell(11, 1) == "[START] CH 3 ...            ";
  }));
}

TEST_F(GpiPageTest, ATallyPortPulsesAndItsTestIsDisabled) {
  store->SetConsoleSetupBit(CS_GPI_MODE, 4, 1, 0);
  store->SetConsoleSetupByte(CS_GPI_RECORDS + 8 * 4 + 1, 3, 0);   // CUE ON/OFF
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_GPI_RECORDS + 8 * 4 + 1, 0) == 3; }));
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->OutMode(4).GetText(), "TALLY");
  EXPECT_EQ(page->OutMode(4).GetState(), 1);
  EXPECT_FALSE(page->OutMode(4).IsEnabled());
  EXPECT_FALSE(page->OutTest(4).IsEnabled());
  EXPECT_EQ(OutCell(4, 0), "CUE ON/OFF                      ");
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_MODE, 4, 0) == 0; }));
}

TEST_F(GpiPageTest, ChoosingNoAssignWritesTallyZero) {
  store->SetConsoleSetupByte(CS_GPI_RECORDS + 8 * 6 + 1, 2, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_GPI_RECORDS + 8 * 6 + 1, 0) == 2; }));
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  Press(page, GPI_OUT_EDIT_ID + 6);
  auto* popup = dynamic_cast<CPSendOperation*>(page->OpenTallyPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "GPI OUT SETUP");
  EXPECT_EQ(popup->List().GetSelRow(), 2);
  popup->List().SetSelection(0, LIST_TOP_AUTO, true, true);
  popup->OkButton().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_GPI_RECORDS + 8 * 6 + 1, 0) == 0; }));
  EXPECT_EQ(page->OpenTallyPopup(), nullptr);
}

TEST_F(GpiPageTest, TestPulsesATriggerPortAndInvertsAToggle) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  store->SetConsoleSetupBit(CS_GPI_ACTIVE, 0, 1, 0);   // active high
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_ACTIVE, 0, 0) == 1; }));
  // Under load the level can settle after the polarity's echo: wait for it, not for a time.
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_STATE, 0, 0) == 0; })) << "idle level";
  Press(page, GPI_OUT_TEST_ID + 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_STATE, 0, 0) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_STATE, 0, 0) == 0; })) << "the pulse ends";
  store->SetConsoleSetupBit(CS_GPI_MODE, 1, 1, 0);   // toggle
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_MODE, 1, 0) == 1; }));
  Serve(30);
  const int before = store->GetConsoleSetupBit(CS_GPI_STATE, 1, 0);
  Press(page, GPI_OUT_TEST_ID + 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_GPI_STATE, 1, 0) == !before; }));
}

TEST_F(GpiPageTest, GpiInRowsEditAndPortRulesComeFromTheUserDefineKeys) {
  // User key 1 controls console GPI OUT port 3 (index 2); GPI IN port 2 then takes that port.
  ConsoleRecord(CS_USER_RECORDS, {UKF_GPI_OUT_CONTROL, 0, 0, 2, 0, 0, 0, 0});
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  ConsoleRecord(CS_GPI_RECORDS + 8 * 1, {UKF_GPI_TRANSPORT, 0, 0, 2, 1, 0, 0, 0});
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_USER_RECORDS, 0) == UKF_NO_ASSIGN; }))
      << "the port is taken from the user key";
  const AssignmentTexts texts =
      FormatAssignment(*store, ReadAssignRecord(*store, ASSIGN_TABLE_CONSOLE_GPI, 1), AssignTextStyle::GpiPage);
  ASSERT_FALSE(texts.function.empty());
  EXPECT_EQ(std::string(page->InList().GetRowText(1, 0)).substr(0, texts.function.size()), texts.function);
  EXPECT_EQ(std::string(page->InList().GetRowText(1, 1)).substr(0, texts.parameter.size()), texts.parameter);

  // EDIT opens the key setup window on the row's port.
  Press(page, GPI_IN_EDIT_ID + 1);
  auto* setup = dynamic_cast<CPUserDefineKey*>(page->OpenSetupWindow());
  ASSERT_NE(setup, nullptr);
  setup->Cancel().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenSetupWindow() == nullptr; }));
}

TEST_F(GpiPageTest, ScrolledHalvesComeBackAfterATabChange) {
  // Engine output port 5 is tallied; the GPI OUT half is scrolled to the engine ports.
  store->SetEngineSetupByte(ES_GPI_RECORDS + 8 * 4 + 1, 3, -1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupByte(ES_GPI_RECORDS + 8 * 4 + 1, -1) == 3; }));
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  page->OutList().SetSelection(12, 8, true, true);
  EXPECT_STREQ(page->OutMode(4).GetText(), "TALLY");
  Open(FUNCTION_MIDI_GPI, 0);
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OutList().GetSelColumn(), 8);
  EXPECT_EQ(page->OutList().GetSelRow(), 12);
  EXPECT_STREQ(page->OutMode(4).GetText(), "TALLY");
  EXPECT_FALSE(page->OutTest(4).IsEnabled());
  EXPECT_TRUE(page->OutTest(0).IsEnabled());
}

}  // namespace
