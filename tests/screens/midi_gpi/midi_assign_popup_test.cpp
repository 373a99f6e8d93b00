// The assignment popup through the page, the real store and the simulation: what OK writes,
// the LSB partner of a 14-bit parameter, and how an entry opens.
#include "screens/monitor/midi_gpi/midi_assign_popup.h"
#include "screens/monitor/midi_gpi/midi_tables.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"

namespace {

// Takes an entry from the page's list through the popup and back: a row button opens the popup,
// Choose sets category, parameter and target and presses OK, and the tests wait for the word in
// the store and then for the row's text. Writes come back as echoes, so results are awaited, not
// read at once. OpenCtrl and OpenPgm set the page pointer that Choose relies on, so one of them
// has to run first.
class MidiAssignTest : public MidiGpiPageTest {
 protected:
  // Opens the popup of a control change row from its row button.
  CPMidiAssign* OpenCtrl(int controller) {
    page = OpenMidi(1);
    if (!page) return nullptr;
    page->List(1).SetSelection(controller, controller, true, true);
    Press(page, MIDI_CTRL_ROW_FIRST_ID);
    return page->OpenAssign();
  }
  CPMidiAssign* OpenPgm(int row) {
    page = OpenMidi(0);
    if (!page) return nullptr;
    page->List(0).SetSelection(row, row, true, true);
    Press(page, MIDI_PGM_ROW_FIRST_ID);
    return page->OpenAssign();
  }
  // Picks a category, a parameter row and a knob value, then OK; `wait` for the popup to go.
  void Choose(CPMidiAssign* popup, int category, int row, int knob, bool wait = true) {
    // The order matters: the category decides which parameter list is shown, and the parameter can
    // change the knob's range, so the knob value comes last.
    popup->CategoryButton(category).SetState(1, true);
    // A negative row leaves the list on its own selection.
    if (row >= 0) popup->ParamList().SetSelection(row, LIST_TOP_AUTO, true, true);
    popup->SendMessage(WMU_VALUE_CHANGED, MIDI_ASSIGN_KNOB_ID, knob);
    popup->OkButton().SetState(0, true);
    // Without the wait the caller can look at the page before the echo has arrived.
    if (wait) {
      ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));
    }
  }
  // Looks rows up by name, so the tests do not depend on the order of the parameter table. An
  // unknown name gives -1.
  static int Row(int kind, const char* name) {
    const auto rows = MidiParameterRows(kind);
    for (size_t i = 0; i < rows.size(); ++i)
      if (std::string(rows[i].name) == name) return int(i);
    return -1;
  }
  int Word(int controller) { return store->GetMidiWord(MidiCtrlNumberToAddress(controller)); }
  CFMidi* page = nullptr;
};

TEST_F(MidiAssignTest, ControllerToMixLevel) {
  CPMidiAssign* popup = OpenCtrl(7);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "MIDI CTRL CHANGE #  7");
  // Kept as a copy, to be compared with the row's text after OK.
  const std::string before = page->List(1).GetRowText(7, 2);
  // The knob counts from 0, so value 2 is the MIX 3 awaited in the row's text.
  Choose(popup, MIDI_TARGET_MIX, Row(MIDI_TARGET_MIX, "LEVEL"), 2, false);
  EXPECT_EQ(page->List(1).GetRowText(7, 2), before) << "only after the echo";
  ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));
  ASSERT_TRUE(ServeUntil([&] { return Word(7) == 0x4432; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->List(1).GetRowText(7, 2)).find("MIX 3") != std::string::npos; }));
}

TEST_F(MidiAssignTest, FourteenBitParametersTakeTheirLsbPartner) {
  const int gateDecay = Row(MIDI_TARGET_INPUT, "[GATE] DECAY");
  // {partner word before, the message shown}.
  const std::pair<int, int> cases[] = {{0xFFFF, 44}, {0x0001, 45}};
  for (const auto& [partnerBefore, message] : cases) {
    // 0xFFFF counts as a free partner and brings message 44; 0x0001 counts as taken and brings
    // message 45.
    MidiWord(MidiCtrlNumberToAddress(44), partnerBefore);
    // Drops the previous round's message, so the wait below can end only on a new one.
    view.messages.clear();
    CPMidiAssign* popup = OpenCtrl(12);
    ASSERT_NE(popup, nullptr);
    Choose(popup, MIDI_TARGET_INPUT, gateDecay, 5);
    // The partner is 32 controllers up, 12 + 32 = 44, and gets the same word with the top bit set:
    // 0x0C05 becomes 0x8C05.
    ASSERT_TRUE(ServeUntil([&] { return Word(12) == 0x0C05 && Word(44) == 0x8C05; }));
    ASSERT_TRUE(ServeUntil([&] { return !view.messages.empty(); }));
    EXPECT_EQ(view.messages.back().first, message);
    // The 44 in the text is the controller and stays the same in both cases; only the message
    // number changes.
    EXPECT_EQ(view.messages.back().second, message == 44 ? "CTRL CHANGE 44 WAS ASSIGNED AS LSB."
                                                         : "CTRL CHANGE 44 WAS OVERWRITED AS LSB.");
  }
  // Above 31 a 14-bit parameter has no partner.
  MidiWord(MidiCtrlNumberToAddress(96 + 6), 0x1234);   // controller 102 stays as it was
  CPMidiAssign* popup = OpenCtrl(64);
  ASSERT_NE(popup, nullptr);
  Choose(popup, MIDI_TARGET_MIX, Row(MIDI_TARGET_MIX, "[COMP] RELEASE"), 0);
  ASSERT_TRUE(ServeUntil([&] { return Word(64) == 0x4A00; }));
  EXPECT_EQ(Word(102), 0x1234);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->List(1).GetRowText(64, 2)).ends_with("(MSB)"); }));
}

TEST_F(MidiAssignTest, EntriesOpenOnTheirCategoryRowAndTarget) {
  // An LSB entry: despite the top bit it opens on the same parameter and channel as 0x0C05 would.
  MidiWord(MidiCtrlNumberToAddress(44), 0x8C05);
  CPMidiAssign* popup = OpenCtrl(44);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Category(), MIDI_TARGET_INPUT);
  EXPECT_EQ(popup->ParamList().GetSelRow(), Row(MIDI_TARGET_INPUT, "[GATE] DECAY"));
  EXPECT_EQ(popup->KnobValue(), 5);
  EXPECT_STREQ(popup->Knob().NameLabel().GetText(), "CH 6");
  // Values 0 to 111 are the 112 channels, so value 5 reads CH 6.
  EXPECT_EQ(popup->Knob().GetMax(), 111);
  // A surround row widens the knob to SEL CH, and SEL CH is written as 112.
  popup->ParamList().SetSelection(Row(MIDI_TARGET_INPUT, "[SURR] L-R PAN"), LIST_TOP_AUTO, true, true);
  EXPECT_EQ(popup->Knob().GetMax(), 112);
  popup->SendMessage(WMU_VALUE_CHANGED, MIDI_ASSIGN_KNOB_ID, 112);
  EXPECT_STREQ(popup->Knob().NameLabel().GetText(), "SEL CH");
  popup->OkButton().SetState(0, true);
  // 42 * 256 + 112 = 0x2A70: the parameter is in the high byte and the target in the low one, and
  // the old LSB bit is gone.
  ASSERT_TRUE(ServeUntil([&] { return Word(44) == (42 << 8) + 112; }));
  // An entry that matches nothing opens on NO ASSIGN, and CANCEL writes nothing.
  MidiWord(MidiCtrlNumberToAddress(20), 0x2D00);
  popup = OpenCtrl(20);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Category(), 0);
  popup->CancelButton().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));
  // Gives a wrong write time to show before the word is compared.
  Serve(50);
  EXPECT_EQ(Word(20), 0x2D00);
}

TEST_F(MidiAssignTest, ProgramChangeToAnEffectLibrary) {
  CPMidiAssign* popup = OpenPgm(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "MIDI PGM CHANGE # 1-  1");
  EXPECT_EQ(popup->Category(), 1);   // the default table's scene
  EXPECT_EQ(popup->SceneList().GetSelRow(), 10);
  EXPECT_FALSE(popup->CategoryButton(3).IsWindowVisible());
  popup->CategoryButton(2).SetState(1, true);
  popup->EffectList().SetSelection(4, LIST_TOP_AUTO, true, true);
  popup->SendMessage(WMU_VALUE_CHANGED, MIDI_ASSIGN_KNOB_ID, 2);
  EXPECT_STREQ(popup->Knob().NameLabel().GetText(), "EFFECT 3");
  popup->OkButton().SetState(0, true);
  // Knob value 2 is in the high byte, 0x80 + 2. The library number counts from 1, so row 4 is
  // stored as 5 and shown as LIB 005.
  ASSERT_TRUE(ServeUntil([&] { return store->GetMidiWord(MIDI_PGM_TABLE_AT) == 0x8205; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->List(0).GetRowText(0, 2)).starts_with("   [EFF 3]  LIB 005"); }));
}

TEST_F(MidiAssignTest, OneAssignmentPopupAtATimeAndBadArgumentsCreateNothing) {
  CPMidiAssign* popup = OpenCtrl(7);
  ASSERT_NE(popup, nullptr);
  // The second row's button is pressed while the popup is open; the same pointer afterwards shows
  // that it was neither replaced nor closed.
  Press(page, MIDI_CTRL_ROW_FIRST_ID + 1);
  EXPECT_EQ(page->OpenAssign(), popup);
  // Channel 16, program 128 and controller 120 are each the first value past the end of their
  // range, and -1 lies below it. The popups are temporaries, built only to ask whether they were
  // created.
  for (auto bad : {CPMidiAssign(page, 16, 0).IsCreated(), CPMidiAssign(page, 0, 128).IsCreated(),
                   CPMidiAssign(page, 120).IsCreated(), CPMidiAssign(page, -1).IsCreated()})
    EXPECT_FALSE(bad);
}

}  // namespace
