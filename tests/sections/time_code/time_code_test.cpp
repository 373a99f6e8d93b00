// The time-code field: carry and borrow across the fields, the frame limit of a frame rate
// and the signed offset's texts.
#include "sections/time_code/time_code.h"
#include "tests/sections/section_fixture.h"

namespace {

constexpr ui::UINT kTimeCodeId = 1628;
constexpr int kTcEventFrameRate = 1;
constexpr int kTcEventOffset = 6;

class TimeCodeTest : public SectionTest {
 protected:
  CCTimeCode& Make(uint32_t kind) {
    field.Create({10, 100}, &view, kTimeCodeId, kind, 0x393939);
    return field;
  }
  // Shows hh:mm:ss.ff in a time kind.
  void Show(std::array<int, 4> t) {
    for (int f = 0; f < TIME_CODE_FIELDS; ++f) field.SetField(f, t[static_cast<size_t>(f)], false);
  }
  std::array<int, 4> Step(int f, int delta) {
    std::array<int, 4> times{};
    field.StepField(f, field.Knob(f).GetValue() + delta, times);
    return times;
  }
  std::string Text(int f) { return field.Knob(f).NameLabel().GetText(); }
  CCTimeCode field;
};

TEST(TimeCodeRates, FramesPerSecondByCode) {
  EXPECT_EQ(CCTimeCode::FramesPerSecond(0), 24);
  EXPECT_EQ(CCTimeCode::FramesPerSecond(1), 25);
  EXPECT_EQ(CCTimeCode::FramesPerSecond(2), 30);
  EXPECT_EQ(CCTimeCode::FramesPerSecond(3), 30);
}

TEST_F(TimeCodeTest, StepsCarryAndBorrowAcrossTheFields) {
  Make(TIME_CODE_TIME);
  struct Case {
    std::array<int, 4> from;
    int field, delta;
    std::array<int, 4> to;
  };
  const Case cases[] = {
      {{0, 0, 5, 29}, 3, +1, {0, 0, 6, 0}},
      {{0, 59, 59, 29}, 3, +1, {1, 0, 0, 0}},
      {{23, 59, 59, 29}, 3, +1, {23, 59, 59, 29}},   // nothing above to carry into
      {{0, 0, 0, 0}, 3, -1, {0, 0, 0, 0}},
      {{1, 0, 0, 0}, 3, -1, {0, 59, 59, 29}},
      {{23, 0, 0, 0}, 0, +1, {23, 0, 0, 0}},
      {{0, 10, 0, 0}, 0, -1, {0, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    Show(c.from);
    EXPECT_EQ(Step(c.field, c.delta), c.to) << c.from[0] << ":" << c.from[1] << ":" << c.from[2] << "." << c.from[3];
  }
}

// Focus id 0 means "no control": the separators must not answer to it.
TEST_F(TimeCodeTest, NoChildAnswersToTheNoFocusId) {
  Make(TIME_CODE_TIME);
  EXPECT_EQ(field.FindDescendant(0), nullptr);
}

TEST_F(TimeCodeTest, FrameRateLimitsTheFramesKnob) {
  Make(TIME_CODE_TIME);
  field.Knob(TIME_CODE_FRAMES).SetValue(27);
  store->m_abyTcEvent[kTcEventFrameRate] = 1;
  field.UpdateFrameLimit(true);
  EXPECT_EQ(field.FieldMax(TIME_CODE_FRAMES), 25);
  EXPECT_EQ(field.Knob(TIME_CODE_FRAMES).GetValue(), 25);
  EXPECT_EQ(field.Knob(TIME_CODE_FRAMES).GetMax(), 26);
  EXPECT_EQ(field.GetField(TIME_CODE_FRAMES), 24);
}

TEST_F(TimeCodeTest, OffsetShowsItsSignAndMagnitude) {
  Make(TIME_CODE_OFFSET);
  // 23:59:59.25 with the sign bit: one offset of -00:00:00.05 at 30 frames per second.
  const uint8_t negative[4] = {0x80 | 23, 59, 59, 25};
  for (int f = 0; f < 4; ++f) store->m_abyTcEvent[kTcEventOffset + f] = negative[f];
  for (int f = 0; f < 4; ++f) field.SetField(f, negative[f], true);
  EXPECT_EQ(Text(0), "-00");
  EXPECT_EQ(Text(1), "00");
  EXPECT_EQ(Text(2), "00");
  EXPECT_EQ(Text(3), "05");
  // +2 hours: the knob clamps position 26 to its end, the text says 02.
  field.SetField(0, 2, false);
  EXPECT_EQ(Text(0), "02");
  EXPECT_EQ(field.Knob(0).GetValue(), field.Knob(0).GetMax());
}

}  // namespace
