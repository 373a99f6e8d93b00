// The scene comment's stored and shown forms, the FILE SAVE name rule and the comment built
// from the MIDI event editor's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/library/store_popup.h"

namespace {

std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, size_t size, uint8_t fill) {
  bytes.resize(size, fill);
  return bytes;
}

TEST(StoreComment, EventsShowAsMarksAndDigitsAndConvertBackToTheSameBytes) {
  struct Case {
    std::vector<uint8_t> stored;
    uint8_t fill;
    std::vector<uint8_t> shown;
  };
  const Case cases[] = {
      // Text, then an event of type 172 with three hexadecimal data bytes.
      {{'H', 'E', 'L', 'L', 'O', 0xFE, 172, 0x90, 0x3C, 0x7F}, 0xFE,
       {'H', 'E', 'L', 'L', 'O', 169, 172, '9', '0', '3', 'C', '7', 'F'}},
      // A decimal event: type 169 shows as 176, its value as two digits.
      {{0xFE, 169, 0x05}, 0xFE, {169, 176, '0', '5'}},
      // Plain text is filled with blanks both ways.
      {{'P', 'I', 'A', 'N', 'O'}, ' ', {'P', 'I', 'A', 'N', 'O'}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> stored = Padded(c.stored, STORE_COMMENT_BYTES, c.fill);
    std::vector<uint8_t> field(STORE_COMMENT_CELLS);
    CommentToDisplay(stored.data(), STORE_COMMENT_BYTES, field.data(), STORE_COMMENT_CELLS);
    EXPECT_EQ(field, Padded(c.shown, STORE_COMMENT_CELLS, ' '));
    std::vector<uint8_t> back(STORE_COMMENT_BYTES);
    DisplayToComment(field.data(), STORE_COMMENT_CELLS, back.data(), STORE_COMMENT_BYTES);
    EXPECT_EQ(back, stored);
  }
}

TEST(StoreComment, ABrokenHexPairBecomesAMarkerAndTheCountFollowsStoredBytes) {
  const std::vector<uint8_t> field = Padded({172, '9', 'X', '4', '1'}, STORE_COMMENT_CELLS, ' ');
  std::vector<uint8_t> comment(8);
  DisplayToComment(field.data(), STORE_COMMENT_CELLS, comment.data(), 8);
  EXPECT_EQ(comment, (std::vector<uint8_t>{172, 0xFE, 0x41, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}));

  // 33 plain characters are one byte too many; an event's hexadecimal pairs count one each.
  int marker = -2;
  const std::vector<uint8_t> text(33, 'A');
  EXPECT_EQ(CountCommentBytes(text.data(), 33, &marker), 33);
  EXPECT_EQ(marker, -1);
  const std::vector<uint8_t> events = Padded({'A', 169, 172, '9', '0', '3', 'C', 169, 176, '1', '2'}, 64, ' ');
  EXPECT_EQ(CountCommentBytes(events.data(), 64, &marker), 8);
  EXPECT_EQ(marker, 1);
}

TEST(StoreComment, FileNamesWithALeadingBlankOrAReservedCharacterAreIllegal) {
  EXPECT_TRUE(IsLegalFileName("SHOW1", 5));
  for (const char* name : {" SHOW", "A.B", "A/B", "A\"B", "A*B"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsLegalFileName(name, static_cast<int>(std::string(name).size())));
  }
}

TEST(StoreComment, TheEventEditorsResultIsCutToTheThirtyTwoCommentBytes) {
  MidiEventResult result;
  result.textLength = 1000;   // more than the record holds: clamped, never read past it
  result.text.fill('T');
  result.events.fill(MIDI_EVENT_NONE);
  result.events[0] = 0x0190;
  std::vector<uint8_t> comment(STORE_COMMENT_BYTES + 4, 0x55);
  BuildEventComment(result, comment.data());
  EXPECT_EQ(std::vector<uint8_t>(comment.begin(), comment.begin() + STORE_COMMENT_BYTES),
            std::vector<uint8_t>(STORE_COMMENT_BYTES, 'T'));
  EXPECT_EQ(comment[STORE_COMMENT_BYTES], 0x55);

  result.textLength = 2;
  BuildEventComment(result, comment.data());
  EXPECT_EQ(comment[2], 0x90);
  EXPECT_EQ(comment[3], 0xFE);
  EXPECT_EQ(comment[31], 0xFE);
}

}  // namespace
