// The NAME page offline through the program's composition: names go out through the store,
// the list follows the simulation's echo; samples, arrows, UNIT NAME COPY and the kinds.
#include <algorithm>
#include <cstring>

#include "data/io/port_names.h"
#include "data/maps/patch_layout.h"
#include "data/store/unbuilt_owner.h"
#include "tests/screens/channel/name_page_fixture.h"

namespace {

// Joins bytes 4 and 5 of a sent message, high byte first, so 0x01 and 0xC0 give 448. A message of
// five bytes or fewer yields -1 instead of a read past its end.
int MessageAddress(const std::vector<uint8_t>& m) { return m.size() > 5 ? m[4] << 8 | m[5] : -1; }

// Follows one edit through its whole path: a click opens the cell, ENTER ends the edit and sends
// the name, and the cell changes only once the simulation has echoed it. The page opens at the top
// of the list, so row 4 is channel index 4.
TEST_F(NamePageTest, CommittedShortNameGoesOutBlankPaddedAndShowsOnTheEcho) {
  CFName* page = OpenName(16);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->InputSide());
  EXPECT_EQ(page->Kind(), NAME_LIST_INPUT);
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_INPUT_CHANNEL);
  EXPECT_STREQ(page->Keyboard().Key(NAME_KEY_MODE_ID)->GetText(), "UNIT NAME\nASSIGN");
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 112, 0);   // no such channel
  EXPECT_EQ(page->Row(), 0);
  // Kept as a std::string copy, so the later comparison is by content and still holds the old text
  // if the cell changes.
  const std::string before = page->ChannelRow(4).shortCell.GetText();

  Click(page, NAME_SHORT_CELL_ID + 4);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_CHANNEL);
  page->Field().Clear();
  Type(page, "AB");
  Press(page, NAME_ENTER_ID);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_NONE);
  EXPECT_EQ(page->ChannelRow(4).shortCell.GetText(), before);   // not before the echo
  // Two waits in the order the data travels: first the store's image, then the cell drawn from it.
  // A failure thus shows which stage did not follow.
  ASSERT_TRUE(ServeUntil([&] { return Name(InputNameOffset(4, 0), 4) == "AB  "; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->ChannelRow(4).shortCell.GetText()) == "AB  "; }));
  SaveImage(*page, "name_page_input.png");
}

// On the output side the DCA list starts at DCA 9, so row r stands for zero-based DCA 8 + r. Only
// four rows are filled, which leaves the scroll bar nothing to do.
TEST_F(NamePageTest, OutputDcaListShowsTheUpperFourAndEditsLongNames) {
  CFName* page = OpenName(8);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->InputSide());
  EXPECT_EQ(page->Kind(), NAME_LIST_MIX);
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_PLAIN);
  EXPECT_FALSE(page->Keyboard().Key(NAME_KEY_MODE_ID)->IsWindowVisible());
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_DCA);
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_DCA);
  EXPECT_STREQ(page->Keyboard().Key(NAME_KEY_MODE_ID)->GetText(), "DCA AUTO\nNAMING");
  EXPECT_STREQ(page->ChannelRow(0).label.GetText(), "DCA 9");
  EXPECT_STREQ(page->ChannelRow(3).label.GetText(), "DCA12");
  EXPECT_STREQ(page->ChannelRow(4).label.GetText(), "");
  EXPECT_FALSE(page->ChannelScroll().IsEnabled());

  // The rows follow the bank they show whatever the console number.
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  Click(page, NAME_SHORT_CELL_ID + 1);   // the short cell of a DCA edits its long name
  EXPECT_EQ(page->Field().ActiveLength(), 8);
  page->Field().Clear();
  Type(page, "DRUMS");
  Press(page, NAME_ENTER_ID);
  // Row 1 is DCA 10, zero-based index 9. The five typed letters come back padded with blanks to
  // the eight of a long name.
  ASSERT_TRUE(ServeUntil([&] { return Name(DcaNameOffset(9), 8) == "DRUMS   "; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->ChannelRow(1).longCell.GetText()) == "DRUMS   "; }));
  SaveImage(*page, "name_page_output_dca.png");
}

// The STEREO list has four rows, so a click on cell 10 is clamped to row 3 and still starts an
// edit there.
TEST_F(NamePageTest, ClickBelowTheStereoListEditsItsLastRow) {
  CFName* page = OpenName(8);
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_STEREO);
  Click(page, NAME_LONG_CELL_ID + 10);
  EXPECT_EQ(page->Row(), 3);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_CHANNEL);
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_MIX);
  // MATRIX channels are not on the MIX list; MIX 31 scrolls into view.
  for (ui::WPARAM channel : {50, 76, 300}) page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, channel, 0);
  EXPECT_EQ(page->Top(), 0);
  EXPECT_EQ(page->Row(), 0);
  // Row counts from the top of the visible part, not from the start of the list: index 30 is shown
  // as Top 7 plus Row 23, the lowest of 24 visible rows. The list scrolls just far enough to show
  // it.
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 30, 0);
  EXPECT_EQ(page->Top(), 7);
  EXPECT_EQ(page->Row(), 23);
}

// The last argument of the sample calls picks the name: 0 is the long one of eight characters, 1
// the short one of four. The short name must be blank beforehand, as that is the case in which the
// first four letters of the long one are taken over.
TEST_F(NamePageTest, LongSampleNameFillsABlankShortName) {
  store->SetSampleName(3, "    ", 1);
  CFName* page = OpenName(16);
  Click(page, NAME_SAMPLE_LONG_ID + 3);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_SAMPLE);
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_PLAIN);
  page->Field().Clear();
  Type(page, "GUITAR");
  Press(page, NAME_ENTER_ID);
  char name[9];
  // Read straight after ENTER with no wait: sample names change in the store at once, unlike
  // channel names, which need the echo.
  EXPECT_STREQ(store->GetSampleName(3, name, 0), "GUITAR  ");
  EXPECT_STREQ(store->GetSampleName(3, name, 1), "GUIT");
  EXPECT_STREQ(page->SampleRowCells(3).shortCell.GetText(), "GUIT");
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_INPUT_CHANNEL);   // the list's mode again
}

TEST_F(NamePageTest, ScrollingEndsAnEditWithoutWriting) {
  CFName* page = OpenName(16);
  Click(page, NAME_LONG_CELL_ID + 5);
  Type(page, "XY");
  // Counted after the typing and just before the scroll, so that only messages caused by the
  // scroll or sent later are examined.
  const size_t sent = library->Sent().size();
  page->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_NONE);
  EXPECT_EQ(page->Top(), 1);
  // The edit began on row 5 with Top 0; with Top 1 the same channel index 5 sits on row 4.
  EXPECT_EQ(page->Row(), 4);   // the same channel
  // Gives an unwanted write time to show up before its absence is checked.
  Serve(50);
  // The echoes of earlier writes may still mark the data modified: only Name writes count.
  EXPECT_TRUE(library->SentTo(AREA_NAME, sent).empty());
}

// The arrows work on the selected channel row and the selected sample row. A first click on a cell
// selects it and opens an edit, a second one cancels the edit and keeps the selection, hence the
// paired clicks throughout.
TEST_F(NamePageTest, ArrowsCopyNamesBetweenChannelAndSample) {
  CFName* page = OpenName(16);
  store->SetSampleName(0, "SNR ", 1);
  store->SetSampleName(0, "SNARE   ", 0);
  Click(page, NAME_SHORT_CELL_ID + 2);
  Click(page, NAME_SHORT_CELL_ID + 2);   // cancels: row 2 stays selected
  Press(page, NAME_TO_CHANNEL_ID);
  ASSERT_TRUE(ServeUntil([&] { return Name(InputNameOffset(2, 0), 4) == "SNR " && Name(InputNameOffset(2, 1), 8) == "SNARE   "; }));

  SetName(InputNameOffset(7, 0), "HAT ", 4);
  SetName(InputNameOffset(7, 1), "HIHAT   ", 8);
  // Sample 9 stays selected for the rest of the test, and the DCA step at the end relies on the
  // names stored in it here.
  Click(page, NAME_SAMPLE_SHORT_ID + 9);
  Click(page, NAME_SAMPLE_SHORT_ID + 9);
  Click(page, NAME_SHORT_CELL_ID + 7);
  Click(page, NAME_SHORT_CELL_ID + 7);
  Press(page, NAME_TO_SAMPLE_ID);
  char name[9];
  EXPECT_STREQ(store->GetSampleName(9, name, 1), "HAT ");
  EXPECT_STREQ(store->GetSampleName(9, name, 0), "HIHAT   ");
  EXPECT_STREQ(page->SampleRowCells(9).longCell.GetText(), "HIHAT   ");

  // A name that follows the unit name or an automatic DCA name is no sample.
  SetName(InputNameOffset(7, 1), "\xAB       ", 8);
  Click(page, NAME_SHORT_CELL_ID + 7);
  Click(page, NAME_SHORT_CELL_ID + 7);
  EXPECT_FALSE(page->Button(NAME_TO_SAMPLE_ID).IsEnabled());
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_DCA);
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_DCA);
  // The mark is the first byte of the name. DCA 1 gets one and DCA 2 a plain name, so the two rows
  // differ only in what should switch the button.
  SetName(DcaNameOffset(0), "\xA8       ", 8);
  SetName(DcaNameOffset(1), "GRP2    ", 8);
  Click(page, NAME_LONG_CELL_ID + 0);
  Click(page, NAME_LONG_CELL_ID + 0);
  EXPECT_FALSE(page->Button(NAME_TO_SAMPLE_ID).IsEnabled());
  Click(page, NAME_LONG_CELL_ID + 1);
  Click(page, NAME_LONG_CELL_ID + 1);
  EXPECT_TRUE(page->Button(NAME_TO_SAMPLE_ID).IsEnabled());
  // Sample 9 still holds "HIHAT   " from the earlier copy, and this replaces "GRP2    " in the
  // second DCA.
  Press(page, NAME_TO_CHANNEL_ID);   // a DCA takes only the long name
  ASSERT_TRUE(ServeUntil([&] { return Name(DcaNameOffset(1), 8) == "HIHAT   "; }));
}

TEST_F(NamePageTest, UnitNameCopy) {
  CFName* page = OpenName(16);
  // Writes the source word of channel c into the patch image directly, high byte first, two bytes
  // per channel. No message is sent, so nothing has to be echoed.
  auto patch = [&](int c, int word) {
    store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * c] = static_cast<uint8_t>(word >> 8);
    store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * c + 1] = static_cast<uint8_t>(word);
  };
  // ASSERT_EQ leaves only this lambda when it fails; the test itself carries on.
  auto confirm = [&] {
    Press(page, NAME_UNIT_COPY_ID);
    ASSERT_EQ(page->OpenPopup(), NAME_POPUP_UNIT_COPY);
    page->SendMessage(WMU_POPUP_RESULT, 0, 1);
    EXPECT_EQ(page->OpenPopup(), NAME_POPUP_NONE);
  };
  for (int c = 0; c < 112; ++c) patch(c, 0xFFFF);
  size_t sent = library->Sent().size();
  confirm();
  Serve(50);
  EXPECT_TRUE(library->SentTo(AREA_NAME, sent).empty());   // nothing patched to a unit port

  // A hex escape takes in every hex digit that follows, and here the U ends it. A name starting
  // with A to F or a digit would need the literal split after the escape.
  SetName(InputNameOffset(1, 0), "\xABUN ", 4);
  patch(0, 0);
  patch(1, 1);
  patch(2, 2);
  // Taken after the mark on channel 2 has been echoed, so the expected block already contains it.
  // 448 is 112 short names of four characters.
  std::string expected = Name(NAME_INPUT_SHORT_FIRST, 448);
  for (int c = 0; c < 3; ++c) {
    const int address = PortToUnitAddress(c, -1);
    // Channel index c was patched to word c above, which is why c also serves as the port number
    // here.
    if (c == 1 || address == 0) continue;   // follows the unit name already; or no card, no name
    char port[5];
    store->GetUnitStr(address, port, 4);
    // The top bit of the first character is cleared in the expected name, since a byte such as
    // 0xAB there would read as a mark and not as text.
    port[0] = static_cast<char>(port[0] & 0x7F);
    expected.replace(static_cast<size_t>(4 * c), 4, port, 4);
  }
  sent = library->Sent().size();
  confirm();
  ASSERT_TRUE(ServeUntil([&] { return !library->SentTo(AREA_NAME, sent).empty(); }));
  EXPECT_EQ(MessageAddress(library->SentTo(AREA_NAME, sent)[0]), NAME_INPUT_SHORT_FIRST);   // all 112 from the first
  ASSERT_TRUE(ServeUntil([&] { return Name(NAME_INPUT_SHORT_FIRST, 448) == expected; }));
}

// The second click cancels the edit, so what has to survive is the list kind and the row. Opening
// function 16 in between makes the page really leave the screen, and the pointer is fetched anew
// afterwards.
TEST_F(NamePageTest, PageComesBackAsItWasLeft) {
  CFName* page = OpenName(8);
  Press(page, NAME_KIND_FIRST_ID + NAME_LIST_MATRIX);
  Click(page, NAME_SHORT_CELL_ID + 5);
  Click(page, NAME_SHORT_CELL_ID + 5);
  Open(16, 5);
  Open(8, 4);
  page = CurrentPage<CFName>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Kind(), NAME_LIST_MATRIX);
  EXPECT_EQ(page->Row(), 5);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_NONE);
}

TEST_F(NamePageTest, NameLibraryOpensOfflineAndItsExitClosesIt) {
  CFName* page = OpenName(16);
  EXPECT_TRUE(store->IsVirtualCmuActive());
  EXPECT_TRUE(page->Button(NAME_LIBRARY_ID).IsEnabled());
  Press(page, NAME_LIBRARY_ID);
  ASSERT_EQ(page->OpenPopup(), NAME_POPUP_LIBRARY);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(page->OpenPopup(), NAME_POPUP_NONE);
}

}  // namespace

namespace {

// The PC keyboard as the platform delivers it: key downs (Ctrl, letters, Insert) and characters.
void KeyDown(CFName* page, ui::WPARAM key) { page->PreTranslateMessage(ui::WM_KEYDOWN, key, 0); }
// Pairs with the Ctrl key down: the test below releases Ctrl after each group of shortcuts, before
// it goes on to something else.
void KeyUp(CFName* page, ui::WPARAM key) { page->PreTranslateMessage(ui::WM_KEYUP, key, 0); }

TEST_F(NamePageTest, PcKeysReachTheKeyboardOnlyWhileEditing) {
  CFName* page = OpenName(16);
  EXPECT_FALSE(page->PreTranslateMessage(ui::WM_CHAR, 'A', 0));   // not editing: not swallowed
  Click(page, NAME_SHORT_CELL_ID + 0);
  EXPECT_TRUE(page->PreTranslateMessage(ui::WM_CHAR, 'A', 0));
  // CharAt gives an index into the keyboard's character set, not a character code, so the letter
  // is converted before comparing.
  EXPECT_EQ(page->Field().CharAt(0), CCNameEdit::CharToIndex('A'));

  KeyDown(page, ui::VK_CONTROL);
  KeyDown(page, 'V');   // nothing copied: PASTE is off, nothing happens
  EXPECT_EQ(page->Field().CharAt(0), CCNameEdit::CharToIndex('A'));
  KeyDown(page, 'C');
  KeyUp(page, ui::VK_CONTROL);
  // Emptied between copy and paste, so the text found afterwards can only have come from the copy
  // buffer.
  page->Field().Clear();
  KeyDown(page, ui::VK_CONTROL);
  KeyDown(page, 'V');
  KeyUp(page, ui::VK_CONTROL);
  char text[5];
  page->Field().GetText(text, 4);
  EXPECT_STREQ(text, "Ah 1");   // "ch 1" typed over, copied, cleared and pasted
  EXPECT_EQ(page->Field().GetCursor(), 3);

  // Ctrl+Left to the start, where Ctrl+U is the input channel's UNIT NAME ASSIGN.
  KeyDown(page, ui::VK_CONTROL);
  // The paste left the cursor at 3, the last of the four positions, so three steps bring it to 0.
  for (int i = 0; i < 3; ++i) KeyDown(page, ui::VK_LEFT);
  EXPECT_EQ(page->Field().GetCursor(), 0);
  KeyDown(page, 'U');
  KeyUp(page, ui::VK_CONTROL);
  EXPECT_EQ(page->Field().CharAt(0), CCNameEdit::CharToIndex(NAME_MARK_UNIT_NAME));
  EXPECT_EQ(page->Field().CharAt(1), NAME_CHAR_BLANK);
}

// The same key does both jobs: with no edit running ENTER opens the focused cell, and during the
// edit it commits. Only the focus is set here, no cell is clicked.
TEST_F(NamePageTest, EnterOnTheEditedCellCommits) {
  CFName* page = OpenName(16);
  Focus(NAME_LONG_CELL_ID + 2);
  page->OnKey(KEY_ENTER, false);   // starts the edit
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_CHANNEL);
  page->Field().Clear();
  Type(page, "BASS");
  page->OnKey(KEY_ENTER, false);
  EXPECT_EQ(page->EditTarget(), NAME_EDIT_NONE);
  ASSERT_TRUE(ServeUntil([&] { return Name(InputNameOffset(2, 1), 8) == "BASS    "; }));
}

}  // namespace
