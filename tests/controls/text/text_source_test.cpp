// Bound texts: names read from the data images at draw time.
#include "controls/text/text_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "controls/text/text_draw.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Small images laid out as the console's Name, Unit, Patch and Console Setup areas.
struct Images {
  // The offsets used below join up: long input names start at 1024 with 8 bytes each, so index 112
  // would land at 1024 + 8 * 112 = 1920, where the long output names begin.
  std::array<uint8_t, 2560> name{};
  std::array<uint8_t, 2976> unit{};
  std::array<uint8_t, 1280> patch{};
  std::array<uint8_t, 416> setupA{};

  // Every port starts as 0xFFFF, so a channel shows a port name only after Patch gives it one.
  Images() {
    patch.fill(0xFF);   // no input patched
    Install();
  }
  // Hands over raw pointers into this object's arrays. Bytes written later are therefore seen
  // without a second call, and the object has to outlive every lookup made through them.
  void Install() { SetTextSourceImages({name.data(), unit.data(), patch.data(), setupA.data()}); }
  // Copies the characters without a terminator, as the fields lie back to back. The text must be
  // padded by the caller to fill its field ("KICK IN " for 8 bytes), and the address is not
  // checked against the end of the image.
  void Put(std::array<uint8_t, 2560>& image, int address, const char* text) { std::memcpy(&image[address], text, std::strlen(text)); }
  void Patch(int channel, int port) {
    // The port is stored high byte first. Port 40 on channel 3 puts 0x00 at 154 and 0x28 at 155.
    patch[148 + 2 * channel] = static_cast<uint8_t>(port >> 8);
    patch[149 + 2 * channel] = static_cast<uint8_t>(port);
  }
  void UnitNameMode(bool on) { setupA[191] = on ? 0x02 : 0; }
};

struct Resolved {
  std::string text;
  uint8_t mask;
};

// Starts from the control's own text and lets the lookup replace pointer and length, so "own"
// coming back means that no bound name was found. The result is copied by length because names in
// the images carry no terminator.
Resolved Resolve(uint16_t kind, uint8_t index, const char* own = "own") {
  const char* text = own;
  int length = static_cast<int>(std::strlen(own));
  const uint8_t mask = ResolveTextSourceText(kind, index, text, length);
  return {std::string(text, length), mask};
}

class TextSourceTest : public SkinTest {
 protected:
  Images images_;
};

TEST_F(TextSourceTest, InputNamesFallBackToPortNamesOrDashes) {
  images_.Put(images_.name, 212 + 4 * 3, "KICK");
  images_.Put(images_.name, 1024 + 8 * 3, "KICK IN ");
  // This first byte alone marks the name as unset, in the short and the long field separately.
  images_.name[212 + 4 * 5] = 0xAB;   // channel 5 has no name
  images_.name[1024 + 8 * 5] = 0xAB;
  // Port 40 (second slot, port 8) is named "MIC8" in the Unit area.
  std::memcpy(&images_.unit[912 + 128 + 4 * 8], "MIC8", 4);

  struct Case {
    const char* name;
    uint16_t kind;
    uint8_t channel;
    bool unitMode;
    int patchedPort;   // -1 not patched
    const char* text;
    uint8_t mask;
  };
  const Case cases[] = {
      {"named, channel mode", TEXTSRC_IN_SHORT, 3, false, 40, "KICK", 0xFF},
      {"named long, channel mode", TEXTSRC_IN_LONG, 3, false, -1, "KICK IN ", 0xFF},
      {"unset name, no port", TEXTSRC_IN_SHORT, 5, false, -1, "----", 0x7F},
      {"unset name, patched port", TEXTSRC_IN_LONG, 5, false, 40, "MIC8", 0x7F},
      {"unit mode shows the port", TEXTSRC_IN_SHORT, 3, true, 40, "MIC8", 0x7F},
      {"unit mode without a port", TEXTSRC_IN_SHORT, 3, true, -1, "KICK", 0x7F},
      {"as stored ignores the port", TEXTSRC_IN_SHORT_ONLY, 3, true, 40, "KICK", 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    images_.UnitNameMode(c.unitMode);
    // Written for every case, so that a port patched by the case before does not carry over. -1
    // becomes 0xFFFF, the same two 0xFF bytes the constructor fills in.
    images_.Patch(c.channel, c.patchedPort < 0 ? 0xFFFF : c.patchedPort);
    const Resolved r = Resolve(c.kind, c.channel);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.mask, c.mask);
  }
}

TEST_F(TextSourceTest, OutputAndDcaNames) {
  images_.Put(images_.name, 660 + 4 * 2, "MX 3");
  images_.Put(images_.name, 1920 + 8 * 75, "STEREO B");
  images_.Put(images_.name, 20 + 8 * 1, "DRUMS   ");
  // As with the inputs, the first byte decides. Here the mask stays 0xFF although the text is a
  // replacement.
  images_.name[20 + 8 * 4] = 0xA8;   // automatic
  EXPECT_EQ(Resolve(TEXTSRC_OUT_SHORT, 2).text, "MX 3");
  EXPECT_EQ(Resolve(TEXTSRC_OUT_LONG, 75).text, "STEREO B");
  EXPECT_EQ(Resolve(TEXTSRC_DCA_NAME, 1).text, "DRUMS   ");
  EXPECT_EQ(Resolve(TEXTSRC_DCA_NAME, 4).text, "--AUTO--");
  EXPECT_EQ(Resolve(TEXTSRC_DCA_NAME, 4).mask, 0xFF);
}

TEST_F(TextSourceTest, IndexesTheConsoleDoesNotHaveKeepTheOwnText) {
  // Each index is one past the last entry: inputs end at 111, outputs at 75 and DCAs at 11.
  for (auto [kind, index] : {std::pair<uint16_t, uint8_t>{TEXTSRC_IN_LONG, 112}, {TEXTSRC_OUT_LONG, 76}, {TEXTSRC_DCA_NAME, 12}}) {
    EXPECT_EQ(Resolve(kind, index).text, "own") << kind;
  }
  // Drops the installed images for everyone. The next test gets its own back because the fixture
  // builds a new Images, whose constructor installs it.
  SetTextSourceImages({});
  EXPECT_EQ(Resolve(TEXTSRC_IN_SHORT, 0).text, "own");
}

TEST_F(TextSourceTest, LowGlyphKindDrawsMarkedCharactersWithTheirPlainGlyphs) {
  auto render = [](const char* text, uint16_t kind) {
    CCTextDraw drawer;
    drawer.SetText(text);
    drawer.SetTextSource(kind, 0);
    ui::Bitmap b = ui::Bitmap::Colour(40, 20);
    ui::DC dc(b);
    drawer.Draw(dc, {0, 0, 40, 20});
    return b;
  };
  // 0xC1 is 'A' (0x41) with the top bit set. The literal is split because B is a hex digit and
  // would otherwise be read as part of the escape.
  const ui::Bitmap marked = render("\xC1" "B", TEXTSRC_LOW_GLYPHS);
  const ui::Bitmap plain = render("AB", TEXTSRC_NONE);
  int differences = 0, inked = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      differences += marked.GetPixel(x, y) != plain.GetPixel(x, y);
      // Counts pixels that are not background. Without this count two blank bitmaps would also
      // compare as equal.
      inked += plain.GetPixel(x, y) != ui::kBlack;
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(differences, 0);
}

}  // namespace
