// The simulation's rules for the recall masks, safes and panel patterns, through the store's
// setters: what the simulation sends back before the store takes it.
#include <functional>

#include "data/store/system_data_view_requests.h"
#include "sim/rules/change_handlers.h"
#include "tests/sim/program_simulation_fixture.h"

namespace simtest {
namespace {

// Tests write through the store's setters and read what the simulation queued in LoopBack::queue,
// in order, before Settle lets the store take it.
class ChangeHandlers : public ProgramSimulationTest {
 protected:
  // The answers the simulation queued, as (area, address, data).
  struct Answer {
    int area;
    int address;
    Bytes data;
    // Lets whole lists be compared, so a missing, extra or misplaced answer fails. The operation
    // is not part of an Answer, so the comparison does not tell a bit write from a data write.
    bool operator==(const Answer&) const = default;
  };
  std::vector<Answer> Answers() const {
    std::vector<Answer> out;
    for (const Bytes& m : LoopBack::queue) out.push_back({LinkArea(m.data()), LinkAddress(m.data()), Data(m)});
    return out;
  }
};

constexpr int ES = AREA_ENGINE_SETUP;
constexpr int SC = AREA_SCENE;
constexpr int kConsoleMessageEvent = 382;
const uint8_t kOn4 = MakeBitWriteCode(1, 0, 4);

// The expected answers begin with the write itself; the partner's share follows, either as a
// second code in the same message or as a message of its own.
struct PairCase {
  const char* name;
  int area;
  std::function<void(CSystemData&)> write;
  std::vector<std::pair<int, Bytes>> answers;   // (address, data), in order
};

TEST_F(ChangeHandlers, APairMembersSettingReachesThePartner) {
  // Each bit stands for two channels: bit 2 pairs CH 5 with CH 6, and CH 7 stays unpaired for the
  // case that needs it.
  store->m_abyScene[2832] = 0x04;   // CH 5-6
  store->m_abyScene[9776] = 0x01;   // MIX 1-2
  Install();
  // In a two-code answer the written bit comes first and its partner second: CH 6 gives bit 5,
  // then bit 4. A pair of MIX buses shares one byte, a nibble each, so the correction goes to the
  // same address as the write: bit 1 is followed by bit 5, four places up. Byte 589 belongs to an
  // unpaired couple, so its 0x35 is answered once and left alone.
  const PairCase cases[] = {
      {"recall safe bit of CH 5: one write with both bits", ES, [](CSystemData& s) { s.SetEngineSetupBit(82, 4, 1, 0); },
       {{82, {kOn4, MakeBitWriteCode(1, 0, 5)}}}},
      {"selective recall bit of CH 5", SC, [](CSystemData& s) { s.SetSceneBit(190, 4, 1); },
       {{190, {kOn4, MakeBitWriteCode(1, 0, 5)}}}},
      {"recall safe bit of ST IN 5 L takes ST IN 5 R", ES, [](CSystemData& s) { s.SetEngineSetupBit(95, 0, 1, 0); },
       {{95, {MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 0, 1)}}}},
      {"selective recall bit of ST IN 6 R takes ST IN 6 L", SC, [](CSystemData& s) { s.SetSceneBit(203, 3, 1); },
       {{203, {MakeBitWriteCode(1, 0, 3), MakeBitWriteCode(1, 0, 2)}}}},
      {"recall safe bit of unpaired CH 7", ES, [](CSystemData& s) { s.SetEngineSetupBit(82, 6, 1, 0); },
       {{82, {MakeBitWriteCode(1, 0, 6)}}}},
      {"group byte of CH 5 copied to CH 6", ES, [](CSystemData& s) { s.SetEngineSetupByte(488, 0x05, 0); },
       {{488, {0x05}}, {489, {0x05}}}},
      {"MIX 1-2 nibbles 0x30: the pair takes none", ES, [](CSystemData& s) { s.SetEngineSetupByte(588, 0x30, 0); },
       {{588, {0x30}}, {588, {0x00}}}},
      {"MIX 1-2 nibbles 0x35: the odd member wins", ES, [](CSystemData& s) { s.SetEngineSetupByte(588, 0x35, 0); },
       {{588, {0x35}}, {588, {0x33}}}},
      {"selective MIX nibble bit moves to the partner", SC, [](CSystemData& s) { s.SetSceneBit(322, 1, 1); },
       {{322, {MakeBitWriteCode(1, 0, 1)}}, {322, {MakeBitWriteCode(1, 0, 5)}}}},
      {"solo bit of MIX 1 (the row that starts where the scene's CH row does)", ES,
       [](CSystemData& s) { s.SetEngineSetupBit(190, 0, 1, 0); },
       {{190, {MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 0, 1)}}}},
      {"mute safe bit of CH 6 takes CH 5", ES, [](CSystemData& s) { s.SetEngineSetupBit(110, 5, 1, 0); },
       {{110, {MakeBitWriteCode(1, 0, 5), kOn4}}}},
      {"unpaired MIX 3-4 nibble stays", ES, [](CSystemData& s) { s.SetEngineSetupByte(589, 0x35, 0); }, {{589, {0x35}}}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the answers of the previous case only. Image changes made by earlier cases stay, so
    // the order of the cases is part of the setup.
    LoopBack::queue.clear();
    c.write(*store);
    std::vector<Answer> expected;
    for (const auto& [address, data] : c.answers) expected.push_back({c.area, address, data});
    EXPECT_EQ(Answers(), expected);
  }
}

class PanelPatterns : public ChangeHandlers {
 protected:
  void SetUp() override {
    ChangeHandlers::SetUp();
    store->m_abyConsoleSetup[0][258] = 0x0B;   // patterns 0, 1 and 3 enabled
    store->m_abyConsoleSetup[0][259] = 0x00;   // sides linked
    Install();
  }
  // Reads the store and not the simulation, so a change shows here only once the queued answers
  // have been settled.
  int SideByte(int side) { return store->m_abyConsoleSetup[0][260 + side]; }
};

TEST_F(PanelPatterns, LinkedSidesTakeTheSamePattern) {
  // Pattern 3 is enabled, as bit 3 is set in 0x0B. With the sides linked, the write to side 0 at
  // 260 must be followed by the same value for side 1 at 261.
  store->SetConsoleSetupByte(260, 3, 0);
  const std::vector<Answer> answers = Answers();
  // At least two, because only the first two answers are fixed here; others may follow them.
  ASSERT_GE(answers.size(), 2u);
  EXPECT_EQ(answers[0], (Answer{AREA_CONSOLE_SETUP, 260, {3}}));
  EXPECT_EQ(answers[1], (Answer{AREA_CONSOLE_SETUP, 261, {3}}));
  Settle();
  EXPECT_EQ(SideByte(0), 3);
  EXPECT_EQ(SideByte(1), 3);
}

TEST_F(PanelPatterns, ADisabledPatternIsRefusedWithAMessage) {
  // Bit 2 is clear in 0x0B, so the pattern is refused: the only answer is the message event, with
  // no write to 261, and side 1 keeps its 0 after settling.
  store->SendConsoleSetupByte(261, 2, 0);
  ASSERT_EQ(Answers().size(), 1u);
  EXPECT_EQ(LinkAddress(LoopBack::queue[0].data()), kConsoleMessageEvent);
  EXPECT_EQ(Data(LoopBack::queue[0]), Bytes{43});
  Settle();
  EXPECT_EQ(SideByte(1), 0);
}

TEST(PanelPatternOrder, NextEnabledPatternWrapsAndStaysWhenNoneIsEnabled) {
  struct Case {
    uint8_t enabled;
    uint8_t current;
    int next;
  };
  // The search starts one above the current pattern and wraps after 7. With 0x0B from 3, patterns
  // 4 to 7 are disabled, so it ends at 0. With 0x80 from 7 it goes all the way round to 7 again,
  // and with 0x00 it finds nothing and stays at 5.
  const Case cases[] = {{0x0B, 0, 1}, {0x0B, 1, 3}, {0x0B, 3, 0}, {0x80, 7, 7}, {0x00, 5, 5}, {0x21, 7, 0}};
  for (const Case& c : cases) {
    uint8_t cs[CONSOLE_SETUP_IMAGE_SIZE] = {};
    cs[258] = c.enabled;
    // Only side 0 is filled in, matching the side passed to the function below.
    cs[260] = c.current;
    EXPECT_EQ(NextEnabledPanelPattern(SimImage(cs), 0), c.next) << int(c.enabled) << " from " << int(c.current);
  }
}

}  // namespace
}  // namespace simtest
