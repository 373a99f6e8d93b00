/*
 * Sets cue bytes straight into the engine setup image and checks which single kind is reported
 * when several cues are active at once.
 */
#include "data/accessors/active_cue_kind.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

class ActiveCueKindTest : public AccessorTest {
 protected:
  void Cue(int address, int value) { sd->m_abyEngineSetup[0][address] = uint8_t(value); }
};

// Cues pile up because no row clears an earlier one. The last row keeps bit 3 of byte 225 and adds
// bit 0, which outranks it.
TEST_F(ActiveCueKindTest, TheFirstActiveCueWinsInTheLampsOrder) {
  EXPECT_EQ(GetActiveCueKind(*sd), CUE_KIND_NONE);
  struct Case {
    int address, value, kind;
  };
  // Each row adds a cue that outranks the ones before it.
  const Case cases[] = {
      {224, 0x01, CUE_KIND_OUTPUT}, {227, 0x10, CUE_KIND_DCA},    {202, 0x80, CUE_KIND_INPUT},
      {225, 0x08, CUE_KIND_SUB_IN}, {226, 0x01, CUE_KIND_EFFECT}, {225, 0x09, CUE_KIND_KEY_IN},
  };
  for (const Case& c : cases) {
    Cue(c.address, c.value);
    EXPECT_EQ(GetActiveCueKind(*sd), c.kind) << c.address;
  }
}

TEST_F(ActiveCueKindTest, ConsoleTwoReadsItsOwnBlockAndCascadeAddsTheCascadeByte) {
  Cue(202, 1);
  // A nonzero byte 90 selects the second bank, 64 bytes higher: DCA byte 227 becomes 291.
  sd->m_abyConsoleSetup[0][90] = 1;
  EXPECT_EQ(GetActiveCueKind(*sd), CUE_KIND_NONE);
  Cue(266 + 25, 1);
  EXPECT_EQ(GetActiveCueKind(*sd), CUE_KIND_DCA);
  Cue(293, 0x20);
  EXPECT_EQ(GetActiveCueKind(*sd), CUE_KIND_DCA);   // cascade off: the byte counts for nothing
  sd->m_abyCommonSetup[47] = 0x04;
  EXPECT_EQ(GetActiveCueKind(*sd), CUE_KIND_EFFECT);
}

}  // namespace
}  // namespace datatest
