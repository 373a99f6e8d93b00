// The I/O model in the program's own composition, offline against the built-in simulation:
// the configuration writers' echoes come back through the interface library's loop-back and
// the receive thread, and the accessors answer from the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/wiring/program_composition.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/io/unit_model.h"
#include "data/link/interface_entry_points.h"
#include "platform/ui/message_box.h"
#include "tests/app/offline_composition_fixture.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/test_interface.h"

namespace {

constexpr uint32_t kWaitMs = 3000;

using IoModelComposition = OfflineCompositionTest;

TEST_F(IoModelComposition, ACardSetOfflineComesBackAndThePortListAndNamesFollow) {
  ASSERT_EQ(store->m_bOffline, 1);
  // Everything starts at 255, so the ports expected below 320 come only from the two cards set on
  // unit 0.
  for (int n = 0; n < 10; ++n) SetInputUnitType(n, 255);
  SetInputUnitType(0, 0);
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  SetUnitSlotCards(0, none);
  SetInputUnitCardType(0, 0, 126);
  SetInputUnitCardType(0, 2, 126);
  // Each slot spans four port numbers: slot 0 gives 0-3, slot 2 gives 8-11, and 4-7 are missing
  // because slot 1 stays at 255. The other 54 of the 62 entries begin with 320.
  const std::vector<int> first = {0, 1, 2, 3, 8, 9, 10, 11, 320};
  auto listed = [&] {
    auto list = InputPortList();
    return list->count == 62 && std::equal(first.begin(), first.end(), list->ports.begin());
  };
  EXPECT_TRUE(pump.RunUntil(listed, kWaitMs));
  char name[32] = {};
  int unassigned = 0;
  // Port 9 is 2 * 4 + 1, the second port of the third slot, so counted from one it reads 3-2.
  EXPECT_STREQ(store->GetInputPortName(9, name, &unassigned), "I1RQ3:3-2");
  EXPECT_STREQ(store->GetInputPortName(4, name, &unassigned), "NO ASSIGN");
}

TEST_F(IoModelComposition, ALockedPatchWriteSendsNothingAndTheViewShowsMessage59) {
  // Set directly in the store's image, so the lock holds without waiting for an echo.
  store->m_abyCommonSetup[118] = 0x80;
  store->m_abyCommonSetup[119] = 0x08;
  const size_t sent = library->Sent().size();
  EXPECT_EQ(SetPatchWordChecked(148, 5), 1);
  EXPECT_EQ(library->Sent().size(), sent);
  ASSERT_EQ(view.pane.size(), 1u);
  EXPECT_EQ(view.pane[0].first, 59);
  // These two bytes don't lock word 600, so the result is 0, not the refusal's 1.
  EXPECT_EQ(SetPatchWordChecked(600, 5), 0);
}

}  // namespace
