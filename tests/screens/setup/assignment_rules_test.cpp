// The port rules through the real store and the simulation: a GPI OUT port serves one function,
// an RS422 port one use, and the recheck after a download works on each engine's own tables.
#include "data/assign/assignment_rules.h"
#include "data/store/unbuilt_owner.h"
#include "data/sync/sync_service_hooks.h"
#include "tests/screens/setup/utility_fixture.h"

namespace {

using RulesTest = UtilityPageTest;

constexpr uint8_t kGpiTransport = UKF_GPI_TRANSPORT;
constexpr uint8_t kGpiOutControl = UKF_GPI_OUT_CONTROL;

TEST_F(RulesTest, GpiTransportTakesThePortFromGpiOutControlOnly) {
  // Port 3 of the console (index 2): another key drives it, a GPI IN port controls it.
  PutRecord(ASSIGN_TABLE_USER_KEYS, 0, {kGpiTransport, 0, 0, 2, 1});
  PutRecord(ASSIGN_TABLE_CONSOLE_GPI, 1, {kGpiOutControl, 4, 0, 2});
  PutRecord(ASSIGN_TABLE_CONSOLE_GPI, 2, {kGpiOutControl, 0, 0, 5});   // another port stays
  view.messages.clear();

  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_KEY, 5, 0);
  ASSERT_TRUE(window->IsCreated());
  Pick(window.get(), 14);   // GPI TRANSPORT
  Turn(window.get(), UDK_VALUE0_ID, 2);
  Press(window.get(), UDK_TRANSPORT_FIRST_ID + 3);   // PLAY
  PressOk(window.get());
  window.reset();
  // The key's record, the port records it takes and the message each come back on their own.
  const std::array<uint8_t, 8> key = {kGpiTransport, 0, 0, 2, 1, 0, 0, 0}, port = {0, 4, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ServeUntil([&] {
    return Record(ASSIGN_TABLE_USER_KEYS, 5).b == key && Record(ASSIGN_TABLE_CONSOLE_GPI, 1).b == port &&
           Record(ASSIGN_TABLE_USER_KEYS, 0).code() == kGpiTransport &&
           Record(ASSIGN_TABLE_CONSOLE_GPI, 2).code() == kGpiOutControl && MessagesOf(MESSAGE_GPI_OUT_STOLEN) == 1;
  }));
  EXPECT_EQ(Record(ASSIGN_TABLE_CONSOLE_GPI, 1).b, port) << "byte 1 kept";
}

TEST_F(RulesTest, Rs422ChangeWarnsOnlyWhenItTakesThePort) {
  ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_P2);
  view.messages.clear();
  CheckRs422SetupChange(*store, 0, ASSIGN_UNIT_CONSOLE, RS422_FORMAT_P2, AssignRecordAddress(0, 0));
  Serve(100);
  EXPECT_EQ(MessagesOf(MESSAGE_RS422_STOLEN), 0) << "format unchanged";

  ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_IN_USE);
  view.messages.clear();
  CheckRs422SetupChange(*store, 0, ASSIGN_UNIT_CONSOLE, RS422_FORMAT_P2, AssignRecordAddress(0, 0));
  ASSERT_TRUE(ServeUntil([&] { return MessagesOf(MESSAGE_RS422_STOLEN) == 1; }));
  EXPECT_EQ(store->GetConsoleSetupByte(CS_REMOTE_TYPE, 0), RS422_FORMAT_IN_USE) << "the caller writes the format";
}

TEST_F(RulesTest, DownloadRecheckWorksOnEachEnginesOwnTables) {
  // Engine B drives its GPI OUT port 5 from GPI IN port 1 while its own tally holds port 5;
  // engine A, the selected one, has a tally on port 5 too, which engine B's record must not touch.
  const int tallyPort5 = AssignRecordAddress(ASSIGN_TABLE_ENGINE_GPI, 5) + REC_TALLY;
  PutRecord(ASSIGN_TABLE_ENGINE_GPI, 1, {kGpiTransport, 0, ASSIGN_UNIT_ENGINE, 5}, 1);
  EngineByte(tallyPort5, 2, 1);
  EngineByte(tallyPort5, 3, 0);
  view.messages.clear();

  SyncServiceSlot::Get().RecheckGpiAssignments(*store);
  ASSERT_TRUE(ServeUntil(
      [&] { return store->GetEngineSetupByte(tallyPort5, 1) == 0 && MessagesOf(MESSAGE_GPI_OUT_STOLEN) == 1; }));
  EXPECT_EQ(store->GetEngineSetupByte(tallyPort5, 0), 3);
  EXPECT_EQ(Record(ASSIGN_TABLE_ENGINE_GPI, 1, 1).code(), kGpiTransport);
  for (const std::string& report : UnbuiltOwnerReports()) EXPECT_EQ(report.find("RecheckGpiAssignments"), std::string::npos);
}

}  // namespace
