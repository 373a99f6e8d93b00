// The head-amp gain gang on the simulation alone: the groups it keeps between writes must
// follow every change of the patch and of the engine modelled.
#include "sim/area_entries.h"
#include "sim/events/event_entry.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

// Slot 0 of each engine holds a model-118 card; CH 1 and CH 2 form a gain-ganged pair.
class GainGang : public SimTest {
 protected:
  GainGang() {
    for (VirtualCmuImage& engine : cmu.engines) {
      SimImage patch = engine.setA.Patch();
      std::fill(patch.begin() + 148, patch.begin() + 748, 0xFF);
      engine.setA.Unit()[4] = 1;
      engine.setA.Unit()[20] = 118;
      engine.setA.Scene()[432] = 0x01;
    }
  }
  static void PatchPoint(VirtualCmuSet& set, int point, int port) {
    set.Patch()[148 + 2 * point] = static_cast<uint8_t>(port >> 8);
    set.Patch()[149 + 2 * point] = static_cast<uint8_t>(port);
  }
  void WriteGain(int engine, int port, uint8_t value) {
    const AreaCode area = engine ? AREA_UNIT + AREA_SECOND_OFFSET : AREA_UNIT;
    VirtualCmuReceiveUnit(cmu, DataWrite(area, static_cast<uint16_t>(154 + port), {value}).data());
  }
  SimImage Unit(int engine) { return cmu.engines[engine].setA.Unit(); }
};

// Engine 0 gangs ports 0 and 1; on engine 1 only port 0 is patched, so it moves alone there.
TEST_F(GainGang, AnotherEngineHasGroupsOfItsOwn) {
  PatchPoint(cmu.engines[0].setA, 0, 0);
  PatchPoint(cmu.engines[0].setA, 1, 1);
  PatchPoint(cmu.engines[1].setA, 0, 0);
  WriteGain(0, 0, 12);
  ASSERT_EQ(Unit(0)[155], 12);
  VirtualCmuSetEngineIndex(cmu, 1);
  VirtualCmuSelectEngineImage(cmu, 1);
  WriteGain(1, 0, 20);
  EXPECT_EQ(Unit(1)[154], 20);
  EXPECT_EQ(Unit(1)[155], 0);
}

// CH MOVE of CH 1 to CH 5 takes port 0 out of the ganged pair: it then moves alone.
TEST_F(GainGang, AMovedChannelTakesItsPortOutOfTheGroup) {
  PatchPoint(cmu.engines[0].setA, 0, 0);
  PatchPoint(cmu.engines[0].setA, 1, 1);
  WriteGain(0, 0, 12);
  ASSERT_EQ(Unit(0)[155], 12);
  VirtualCmuReceiveEvent(cmu, EventMessage(442, {0, 4, 0}).data());
  ASSERT_EQ(cmu.engines[0].setA.Patch()[157], 0);   // CH 5 holds port 0 now
  WriteGain(0, 0, 20);
  EXPECT_EQ(Unit(0)[154], 20);
  EXPECT_EQ(Unit(0)[155], 12);
}

// Slot 1's card is missing from the engine status, so its port 32 cannot join a console
// input's group; an earlier write to a usable card port must not change that.
TEST_F(GainGang, AConsoleInputsGroupTakesNoPortOfAMissingCard) {
  SimImage unit = Unit(0);
  unit[4] = unit[5] = 0x81;   // both slots' units detected
  unit[28] = 118;
  cmu.areas.engineStatus[0][104] = 0xFF;   // slot 0's card present, slot 1's not
  PatchPoint(cmu.engines[0].setA, 0, 320);
  PatchPoint(cmu.engines[0].setA, 1, 32);
  PatchPoint(cmu.engines[0].setA, 2, 0);
  WriteGain(0, 0, 5);
  VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, 44, {10}).data());
  EXPECT_EQ(cmu.areas.consoleSetupA[44], 10);
  EXPECT_EQ(unit[154 + 38], 0);
}

}  // namespace
}  // namespace simtest
