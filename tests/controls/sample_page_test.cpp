// Renders a sample page (every button kind in its states, labels in several font pairs, a
// message popup over the page background) and a specimen of every glyph in every colour, to
// PNG files in the build's test-output folder, for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/message_popup.h"
#include "controls/text/bitmap_font_table.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/label.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Puts live controls on an 800 by 600 page, brings them into their looks through setters and
// direct messages, and copies the page's surface into a bitmap for saving. The controls are held
// by vectors and unique pointers until the end of the test, so they still exist when the page is
// grabbed. The glyph specimen needs no windows: it lets the text drawer paint straight into a
// bitmap whose size is worked out from the font table first. The assertions cover the saving of
// the files and one pixel of the popup; the rest is judged by eye.
constexpr ui::COLORREF kPageColour = 0x2A2A2A;

// A page that paints the page background as the view does.
class SamplePage : public RecordingWindow {
 public:
  // A paint is answered here in full and does not reach the base class; other messages go on to
  // RecordingWindow, so the page still records what its controls send.
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    if (msg == ui::WM_PAINT) {
      ui::PaintDC dc(this);
      dc.FillSolidRect(GetClientRect(), kPageColour);
      // Without a loaded background bitmap the page keeps the plain fill, and the test still runs.
      if (!ui::gbmPageBack.IsNull()) dc.DrawBitmap(ui::gbmPageBack, 10, 140);
      return 0;
    }
    return RecordingWindow::WindowProc(msg, w, l);
  }
};

// Creating the directories again does no harm when they exist, so the tests can run alone or in
// either order.
std::string OutputPath(const char* name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}

class SamplePageTest : public SkinTest {};

TEST_F(SamplePageTest, RendersEveryButtonKindLabelsAndAMessagePopup) {
  SamplePage page;
  page.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  host_.SetMainView(&page);
  page.UpdateWindow();

  // Indexed by the kind number, so it needs one entry for each value from 0 to BUTTON_RADIO, in
  // that order.
  const char* kindNames[] = {"MOMENT", "TOGGLE", "HOLD", "KEY", "CMD", "INDIC", "RADIO"};
  std::vector<std::unique_ptr<CCButton>> buttons;
  // Per kind: released, pressed, on, disabled, focused.
  for (int kind = 0; kind <= BUTTON_RADIO; ++kind) {
    for (int look = 0; look < 5; ++look) {
      auto b = std::make_unique<CCButton>();
      // Columns are 88 apart and the buttons 80 wide, so the last one ends at 10 + 4 * 88 + 80 =
      // 442, left of the labels that start at 460.
      const int x = 10 + look * 88;
      const int y = 10 + kind * 30;
      // Ids are 100 + kind * 10 + look. Five looks fit within a step of ten, so no two buttons
      // share an id, and 90 and 91 stay free for the two extra buttons below. WS_GROUP goes on the
      // first radio button alone, the usual mark for the start of a group.
      b->Create(kindNames[kind], ui::WS_VISIBLE | (kind == BUTTON_RADIO && look == 0 ? WS_GROUP : 0), {x, y, x + 80, y + 25},
                &page, 100 + kind * 10 + look, kind, look != 1, 0x00FFFF, 0x404040);
      if (look == 1) b->WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
      if (look == 2 && kind == BUTTON_HOLD_LED) b->SetLed(1);
      if (look == 2) b->SetState(1, false);
      if (look == 3) b->SetEnable(false);
      if (look == 4) b->TakeFocus();
      // The pressed look gets no WM_LBUTTONUP, so the capture is let go here before the next
      // button is made.
      if (look == 1) ui::Window::ReleaseCapture();
      buttons.push_back(std::move(b));
    }
  }
  std::vector<std::unique_ptr<CCLabel>> labels;
  const int pairs[] = {0, 4, 9, 11, 12, 13, 16, 18, 21, 23, 27, 30, 36};
  int y = 230;
  for (int pair : pairs) {
    auto l = std::make_unique<CCLabel>();
    // The row height follows the font: a cell height of 12 gives a label 16 high, and the next
    // label starts 18 lower.
    const int height = BitmapFontTable[FontColourPairTable[pair].font].cellHeight + 4;
    l->Create("Level -12.5 dB 0x08\x08 Q\x06", {460, y, 790, y + height}, &page, CONTROL_ID_NONE)
        ->SetFont(pair)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
    y += height + 2;
    labels.push_back(std::move(l));
  }
  auto framed = std::make_unique<CCLabel>();
  framed->Create("FRAMED", {460, 10, 560, 30}, &page, CONTROL_ID_NONE)->SetFrame(true);
  auto bevel = std::make_unique<CCLabel>();
  bevel->Create("BEVEL", {570, 10, 670, 30}, &page, CONTROL_ID_NONE)->SetBackColour(0x000000)->SetBevel(true);
  auto filled = std::make_unique<CCLabel>();
  filled->Create("FILLED", {680, 10, 790, 30}, &page, CONTROL_ID_NONE)->SetBackColour(0x7B3A10)->SetFont(PAIR_FONT1_LIGHT_CYAN);
  auto greyed = std::make_unique<CCLabel>();
  greyed->Create("DISABLED", {460, 40, 560, 60}, &page, CONTROL_ID_NONE)->SetEnable(false);
  auto vertical = std::make_unique<CCLabel>();
  // Pair 37 belongs to the vertical font, hence a rectangle that is narrow and tall.
  vertical->Create("VERTICAL", {570, 40, 590, 140}, &page, CONTROL_ID_NONE)->SetBackColour(0xC6C6C6)->SetFont(37);
  auto twoLines = std::make_unique<CCLabel>();
  twoLines->Create("TWO\nLINES", {600, 40, 700, 80}, &page, CONTROL_ID_NONE)->SetFrame(true)->SetFont(PAIR_FONT1_WHITE);

  auto edged = std::make_unique<CCButton>();
  edged->Create("EDGES", ui::WS_VISIBLE, {710, 40, 790, 65}, &page, 90, BUTTON_MOMENTARY, false, 0, 0)->SetStaticEdge(true);
  auto bordered = std::make_unique<CCButton>();
  bordered->Create("BORDER", ui::WS_VISIBLE, {710, 70, 790, 95}, &page, 91, BUTTON_COMMAND, false, 0, 0)->SetBorder(true);
  auto modal = std::make_unique<CCLabel>();
  modal->Create("MODAL", {600, 90, 700, 120}, &page, CONTROL_ID_NONE)->SetBackColour(0xC6C6C6)->SetFont(PAIR_FONT1_BLACK)->SetModalFrame(true);

  CPMessage message({0, 0, 300, 150}, &page, "EXIT CONFIRMATION", MESSAGE_CANCEL_OK);
  message.SetText("Will exit the software.", "Are you sure ?");
  // Run comes back with the popup still open, which is what allows the grab below before EndPopup
  // closes it.
  message.Run();

  ui::Bitmap shot = page.Grab();
  // The popup has a surface of its own, so it is drawn onto the page's picture separately. Its
  // corner is converted through screen coordinates because the place where it opened is not the 0,
  // 0 it was created with.
  const ui::Point at = page.ScreenToClient(message.ClientToScreen({0, 0}));
  ui::DC(shot).DrawBitmap(message.Grab(), at.x, at.y);
  const std::string path = OutputPath("sample_page.png");
  ASSERT_TRUE(shot.SavePng(path));
  std::printf("sample page: %s\n", path.c_str());

  // The popup sits in the middle of the page, its body in the popup colour.
  EXPECT_EQ(shot.GetPixel(at.x + 20, at.y + 40), POPUP_BODY_COLOUR);
  message.EndPopup(0);
  // Events queued by the closing are handled while the page and its controls still exist.
  ui::Application::ProcessEvents();
}

TEST_F(SamplePageTest, RendersEveryGlyphOfEveryFontInEveryColour) {
  constexpr int kColours = 9;
  constexpr int kGap = 2;
  int height = 0;
  int width = 0;
  // Fonts are stacked, so heights add up, while the width is that of the widest font's nine
  // blocks. The gaps of 2, 6 and 8 return below in blockWidth, x, y and top; change them in both
  // places or glyphs fall outside the sheet.
  for (const BitmapFont& f : BitmapFontTable) {
    height += f.sheetRows * (f.cellHeight + kGap) + 8;
    width = std::max(width, kColours * (kFontSheetColumns * (f.cellWidth + kGap) + 6));
  }
  ui::Bitmap sheet = ui::Bitmap::Colour(width, height);
  sheet.Fill(0x303030);
  ui::DC dc(sheet);
  int top = 0;
  for (int font = 0; font < kBitmapFontCount; ++font) {
    const BitmapFont& f = BitmapFontTable[font];
    const int blockWidth = kFontSheetColumns * (f.cellWidth + kGap) + 6;
    for (int colour = 0; colour < kColours; ++colour) {
      CCTextDraw text;
      // The pairs of fonts 0, 1, 2 and 4 carry the nine colours; fonts 3 and 5 take them set.
      text.SetFont(font == FONT_VERTICAL ? 37 : font == FONT_DIGITS ? 36 : 9 * (font == FONT_HUGE ? 3 : font) + colour);
      // Taking the colour from the first nine pairs gives a block the same colour in every font.
      // For colour 5, font 2 has pair 9 * 2 + 5 = 23 and FONT_HUGE has 9 * 3 + 5 = 32, while the
      // digits and the vertical font have one fixed pair and depend on this call.
      text.SetColour(FontColourPairTable[colour].colour);
      for (int code = 0; code < f.sheetRows * kFontSheetColumns; ++code) {
        // The drawer takes this code as a line break, so its cell stays empty.
        if (code == '\n') continue;
        const char glyph[2] = {static_cast<char>(code ? code : ' '), 0};
        const int x = colour * blockWidth + (code % kFontSheetColumns) * (f.cellWidth + kGap);
        const int y = top + (code / kFontSheetColumns) * (f.cellHeight + kGap);
        // Code 0 would end the string before it began, so it has no picture either.
        if (code == 0) continue;
        text.SetText(glyph);
        text.Draw(dc, {x, y, x + f.cellWidth + kGap, y + f.cellHeight + kGap});
      }
    }
    top += f.sheetRows * (f.cellHeight + kGap) + 8;
  }
  const std::string path = OutputPath("font_specimen.png");
  ASSERT_TRUE(sheet.SavePng(path));
  std::printf("font specimen: %s\n", path.c_str());
}

}  // namespace
