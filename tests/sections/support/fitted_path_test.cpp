/*
 * Checks FittedPath, which shortens a text to a pixel width by keeping its first three characters,
 * adding two dots and then as much of the end as fits. Widths are measured in the font pair given
 * to the call, so the expectations hold for proportional fonts too.
 */
#include "sections/support/fitted_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kFolderFont = 15;   // the LOAD / SAVE folder label's
constexpr int kFolderWidth = 72;

CCTextDraw Style(int pair) {
  CCTextDraw style;
  style.SetFont(pair);
  return style;
}

int WidthOf(const std::string& text, int pair = kFolderFont) {
  CCTextDraw probe = Style(pair);
  probe.SetText(text.c_str());
  return probe.TextWidth();
}

}  // namespace

TEST(FittedPath, ATextThatFitsShowsWhole) {
  for (const char* text : {"", "/a/", "----"}) EXPECT_EQ(FittedPath(Style(kFolderFont), text, kFolderWidth), text);
}

// Rows: the text, the font pair and the width in pixels it must fit.
TEST(FittedPath, ALongTextKeepsItsHeadAndShowsItsEndWhole) {
  struct Case {
    std::string text;
    int pair;
    int width;
  };
  const Case cases[] = {
      {"/home/fohb/shows/2026/winter-tour/final/", kFolderFont, kFolderWidth},
      {"/dev/serial/by-id/usb-FTDI_FT232R-port0", 9, 100},
      {"/dev/serial/by-id/usb-FTDI_FT232R-port0", 0, 84},
      {"/media/" + std::string(200, 'x') + "/last/", kFolderFont, kFolderWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_GT(WidthOf(c.text, c.pair), c.width) << "the row must need shortening";
    const std::string shown = FittedPath(Style(c.pair), c.text, c.width);
    // Three characters of the head, two dots and at least one of the end make six; the substr
    // calls below rely on it.
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown.substr(0, 5), c.text.substr(0, 3) + "..");
    const std::string tail = shown.substr(5);
    EXPECT_EQ(c.text.substr(c.text.size() - tail.size()), tail) << "the end is the text's own end";
    EXPECT_LE(WidthOf(shown, c.pair), c.width);
    // The longest that fits: one more character of the end would not.
    const std::string longer = shown.substr(0, 5) + c.text.substr(c.text.size() - tail.size() - 1);
    EXPECT_GT(WidthOf(longer, c.pair), c.width);
  }
}

TEST(FittedPath, AWidthTooNarrowForAnyShorteningTakesTheShortest) {
  // Nothing fits in 4 pixels, so the width gives way: the result is the minimal form of head, dots
  // and one last character, not an empty text.
  const std::string text = "/home/fohb/shows/2026/";
  EXPECT_EQ(FittedPath(Style(kFolderFont), text, 4), "/ho../");
}
