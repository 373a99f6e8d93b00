#pragma once
// The UTILITY pages on the real road: the program's composition, the real data store offline
// with the simulation answering and the main view. Records are written through the store and
// echoed back before a test looks at them.
#include <cstring>
#include <vector>

#include "data/assign/assignment_record.h"
#include "data/store/system_data.h"
#include "screens/setup/user_keys/user_define_key_popup.h"
#include "screens/setup/user_keys/user_define_page.h"
#include "screens/setup/utility/pair_mode_page.h"
#include "screens/setup/utility/preference_page.h"
#include "screens/setup/utility/utility_group.h"
#include "tests/screens/channel/channel_page_fixture.h"

class UtilityPageTest : public ChannelPageTest {
 protected:
  template <class Page>
  Page* OpenUtility(int page) {
    Open(FUNCTION_UTILITY, page);
    return CurrentPage<Page>();
  }
  // A record written through the store and its echo awaited.
  void PutRecord(int table, int k, std::vector<uint8_t> bytes, int engine = -1) {
    UserDefineKeyRecord r;
    std::memcpy(r.b.data(), bytes.data(), std::min(bytes.size(), r.b.size()));
    WriteAssignRecord(*store, table, k, r, engine);
    ASSERT_TRUE(ServeUntil([&] { return ReadAssignRecord(*store, table, k, engine).b == r.b; }));
    Serve(20);
  }
  UserDefineKeyRecord Record(int table, int k, int engine = -1) { return ReadAssignRecord(*store, table, k, engine); }
  void EngineByte(int address, int value, int engine = -1) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetEngineSetupByte(address, value, engine); },
        [&] { return store->GetEngineSetupByte(address, engine) == value; }));
  }
  void ConsoleByte(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetConsoleSetupByte(address, value, 0); },
        [&] { return store->GetConsoleSetupByte(address, 0) == value; }));
  }
  int MessagesOf(int code) const {
    int n = 0;
    for (const auto& m : view.messages) n += m.first == code;
    return n;
  }
  static void Press(ui::Window* w, ui::UINT id, int state = 1) { w->SendMessage(WMU_CONTROL_CLICKED, id, state); }
  static void Turn(ui::Window* w, ui::UINT id, int value) { w->SendMessage(WMU_VALUE_CHANGED, id, value); }
  static void Pick(CPUserDefineKey* w, int row) { w->SendMessage(WMU_LIST_SELECT, UDK_LIST_ID, row); }
  // OK on an open setup window and the writes echoed.
  void PressOk(CPUserDefineKey* w) {
    Press(w, UDK_OK_ID);
    Serve(150);
  }
};
