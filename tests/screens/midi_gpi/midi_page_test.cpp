// The MIDI page: the setup grid follows the MIDI area, the two lists show the tables, and
// INITIALIZE sends the default tables only after its confirmation.
#include "controls/base/message_popup.h"
#include "data/link/link_message.h"
#include "data/records/library_layout.h"
#include "data/sync/event_numbers.h"
#include "screens/monitor/midi_gpi/midi_assign_popup.h"
#include "screens/monitor/midi_gpi/midi_tables.h"
#include "screens/monitor/midi_gpi/tc_event_page.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"

namespace {

class MidiPageTest : public MidiGpiPageTest {
 protected:
  std::string Event(int view, int row) { return page->List(view).GetRowText(row, 2); }
  int Choice(int column) {
    for (int c = 0; c < MIDI_PORT_CHOICES; ++c)
      if (page->PortSource().Port(column, c).GetState()) return c;
    return -1;
  }
  CFMidi* page = nullptr;
};

TEST_F(MidiPageTest, TabsShowTheMidiPageTwiceThenTcEventAndFaderStart) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->View(), MIDI_VIEW_PGM);
  EXPECT_EQ(OpenMidi(1), page);
  EXPECT_EQ(page->View(), MIDI_VIEW_CTRL);
  EXPECT_FALSE(page->List(MIDI_VIEW_PGM).IsWindowVisible());
  Open(FUNCTION_MIDI_GPI, 3);
  EXPECT_NE(CurrentPage<CFTcEvent>(), nullptr);
  EXPECT_NE(OpenFaderStart(), nullptr);
}

TEST_F(MidiPageTest, PortSourcesShowTheirChoiceAndUnknownCodesShowOff) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  // {Tx byte, Rx byte, Tx choice, Rx choice}: 0 CONSOLE 1, 1 CONSOLE 2, 2 ENGINE, 3 OFF.
  const int cases[][4] = {{3, 0x81, 0, 0}, {6, 2, 2, 1}, {7, 0x85, 3, 2}, {4, 0xFF, 0, 3}};
  for (const auto& c : cases) {
    const uint8_t bytes[] = {uint8_t(c[0]), uint8_t(c[1])};
    ASSERT_TRUE(WriteEchoed(
        1, [&] { store->SetMidiStr(0, bytes, 2); }, [&] { return store->GetMidiByte(1) == c[1]; }));
    page->SendMessage(WMU_AREA_MIDI, 0, 1);
    page->SendMessage(WMU_AREA_MIDI, 1, 1);
    EXPECT_EQ(Choice(0), c[2]) << c[0];
    EXPECT_EQ(Choice(1), c[3]) << c[1];
  }
  // Showing never writes a code back.
  EXPECT_EQ(store->GetMidiByte(0), 4);
}

TEST_F(MidiPageTest, ClicksWriteTheMidiAreaAndLightOnTheEcho) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  // A click on the Rx ENGINE button reaches the page with its panel's id.
  CCButton& engine = page->PortSource().Port(1, 2);
  EXPECT_EQ(engine.GetDlgCtrlID(), 1546u);
  engine.SetState(1, true);
  EXPECT_TRUE(ServeUntil([&] { return store->GetMidiByte(1) == 5 && Choice(1) == 2; }));
  // The Tx control change switch sets bit 2 of byte 10; the knob writes the Rx channel.
  Press(page, 1542, 1);
  page->SendMessage(WMU_VALUE_CHANGED, MIDI_RX_CHANNEL_ID, 9);
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetMidiByte(10) == 0x04 && store->GetMidiByte(3) == 9 &&
           page->PortSource().Switch(0, 1).GetState() == 1 && page->ChannelKnob(1).GetValue() == 9;
  }));
  EXPECT_STREQ(page->PortSource().Switch(0, 1).GetText(), "ON");
  EXPECT_EQ(page->ChannelKnob(1).GetValue(), 9);
  // SetBank lights BANK without telling the page.
  store->m_abyMidi[4] = 0;
  page->Mode().SetBank(1);
  Serve(30);
  EXPECT_STREQ(page->Mode().Button(MIDI_MODE_BANK)->GetText(), "BANK ON");
  EXPECT_EQ(store->GetMidiByte(4), 0);
}

// The scale captions "1" and "16" stand in a knob's bottom rows: the knob's window reaches
// below its face, so they sit under the face (not over its pointer and dots) and above the
// value box.
TEST_F(MidiPageTest, ChannelKnobCaptionsStandBetweenTheFaceAndTheValueBox) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  const int face = KnobTypeTable[0].faceSize.cy;
  for (int d = 0; d < 2; ++d) {
    CCKnob& knob = page->ChannelKnob(d);
    const ui::Rect at = knob.GetWindowRect();
    for (int i = 0; i < 2; ++i) {
      const ui::Rect caption = knob.Caption(i).GetWindowRect();
      EXPECT_TRUE(knob.Caption(i).IsWindowVisible());
      EXPECT_GE(caption.top, face) << "knob " << d << " caption " << i;
      EXPECT_LE(at.top + caption.bottom, knob.NameLabel().GetWindowRect().top) << "knob " << d << " caption " << i;
    }
  }
}

TEST_F(MidiPageTest, DefaultProgramTableTexts) {
  SetTitle(kSceneDirectoryRegion.Record(LibraryBlock(), 10), "TEN");
  kSceneDirectoryRegion.Record(LibraryBlock(), 10)[kSceneDirStatusAt] = kStatusStored;
  SetTitle(kEffectRegion.Record(LibraryBlock(), 72), "HALL 72");
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  const int ch9 = 8 * MIDI_PROGRAMS;
  EXPECT_EQ(Event(0, 0), "   [SCENE]  01.0 TEN             ");
  EXPECT_EQ(Event(0, ch9), "   [EFF 1]  LIB 072 HALL 72         ");
  EXPECT_EQ(Event(0, 7 * MIDI_PROGRAMS + 103).substr(12, 4), "00.9");
  EXPECT_EQ(Event(0, 7 * MIDI_PROGRAMS + 104), std::string(29, ' '));
  // An empty scene shows no title; console words out of the encodings show neutral texts.
  kSceneDirectoryRegion.Record(LibraryBlock(), 10)[kSceneDirStatusAt] = kStatusEmpty;
  MidiWord(MIDI_PGM_TABLE_AT, 0x4000 | 1200);
  MidiWord(MIDI_PGM_TABLE_AT + 2, 0xC123);
  MidiWord(MIDI_PGM_TABLE_AT + 4, 0x82F0);
  MidiWord(MIDI_PGM_TABLE_AT + 6, 0x4000 | 10);
  EXPECT_EQ(Event(0, 0).substr(0, 16), "   [SCENE]  99.9");
  EXPECT_EQ(Event(0, 1), "    ");
  EXPECT_EQ(Event(0, 2), "   [EFF 3]  LIB 240                 ");
  EXPECT_EQ(Event(0, 3), "   [SCENE]  01.0                 ");
}

TEST_F(MidiPageTest, ControlChangeTexts) {
  page = OpenMidi(1);
  ASSERT_NE(page, nullptr);
  // {controller, word, event text after its 3 blanks}.
  struct Case {
    int controller;
    int word;
    const char* text;
  };
  const Case cases[] = {
      {1, 0x0001, "CH 2      ON/OFF              "},
      {12, 0x0C05, "CH 6      [GATE] DECAY   (MSB)"},
      {44, 0x8C05, "CH 6      [GATE] DECAY   (LSB)"},
      {7, 0x4432, "MIX 3     LEVEL               "},
      {8, 0x4A00, "MIX 1     [COMP] RELEASE (MSB)"},
      {9, 0x0170, "SEL CH    LEVEL               "},
      {10, 0x6605, "DCA 6     LEVEL               "},
      {11, 0x6611, "DCA 6     MUTE                "},
      {13, 0x6505, "ST B      BALANCE             "},
      {14, 0x6B51, "GEQ10     125Hz               "},
      {15, 0xFFFF, "          NO ASSIGN           "},
      {16, 0x2D00, "          NO ASSIGN           "},   // no such code
      {17, 0x7110, "          NO ASSIGN           "},   // no GEQ row for code 113, column 0
      {18, 0x4460, "          NO ASSIGN           "},   // past MIX 48
  };
  for (const Case& c : cases) MidiWord(MidiCtrlNumberToAddress(c.controller), c.word);
  for (const Case& c : cases) EXPECT_EQ(Event(1, c.controller), std::string("   ") + c.text) << c.controller;
  EXPECT_EQ(Event(1, 0), "             BANK SELECT    (MSB)");
  EXPECT_EQ(Event(1, 96), "             DATA INC            ");
  EXPECT_FALSE(page->RowButton(MIDI_VIEW_CTRL, 0).IsEnabled());
  EXPECT_TRUE(page->RowButton(MIDI_VIEW_CTRL, 1).IsEnabled());
  // MULTI shows ALL in the first column and the event heading with the channel.
  page->Mode().Button(MIDI_MODE_CTRL_MULTI)->SetState(1, true);
  ASSERT_TRUE(ServeUntil([&] { return page->List(1).GetRowText(5, 0) == std::string("ALL"); }));
}

TEST_F(MidiPageTest, InitializeSendsOnlyAfterOk) {
  page = OpenMidi(1);
  ASSERT_NE(page, nullptr);
  MidiWord(MidiCtrlNumberToAddress(7), 0x4432);
  Press(page, MIDI_INITIALIZE_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  EXPECT_EQ(page->OpenConfirmation()->Title(), "MIDI CTRL INITIALIZE");
  page->OpenConfirmation()->Button1().SetState(0, true);   // CANCEL
  ASSERT_TRUE(ServeUntil([&] { return page->OpenConfirmation() == nullptr; }));
  Serve(50);
  EXPECT_EQ(store->GetMidiWord(MidiCtrlNumberToAddress(7)), 0x4432);
  Press(page, MIDI_INITIALIZE_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  page->OpenConfirmation()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] {
    for (int a = MIDI_CTRL_TABLE_AT; a < MIDI_CTRL_TABLE_END; ++a)
      if (store->GetMidiByte(a) != 0xFF) return false;
    return true;
  }));
  Serve(30);
  EXPECT_EQ(Event(1, 7), "             NO ASSIGN           ");

  // The program change table comes back from the console's answer to event 390.
  page = OpenMidi(0);
  MidiWord(MIDI_PGM_TABLE_AT, 0);
  Serve(30);
  EXPECT_EQ(Event(0, 0), std::string(29, ' '));
  Press(page, MIDI_INITIALIZE_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  EXPECT_EQ(page->OpenConfirmation()->Title(), "MIDI PGM INITIALIZE");
  page->OpenConfirmation()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return store->GetMidiWord(MIDI_PGM_TABLE_AT) == 0x4000 + 10; }));
  ASSERT_TRUE(ServeUntil([&] { return Event(0, 0).substr(0, 16) == "   [SCENE]  01.0"; }));
}

TEST_F(MidiPageTest, AProgramChangeWriteRebuildsItsRange) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  std::vector<uint8_t> words(240, 0);
  for (int i = 0; i < 120; ++i) words[size_t(2 * i)] = 0x40, words[size_t(2 * i + 1)] = uint8_t(i);
  store->SetMidiStr(MIDI_PGM_TABLE_AT + 200, words.data(), int(words.size()));
  ASSERT_TRUE(
      ServeUntil([&] { return Event(0, 100 + 119).substr(12, 4) == "11.9" && Event(0, 100).substr(12, 4) == "00.0"; }));
  EXPECT_EQ(Event(0, 99).substr(12, 4), "10.9");   // left as it was: the default of program 100
}

}  // namespace
