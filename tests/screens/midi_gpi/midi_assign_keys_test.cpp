// The assignment popup's keyboard: routes by the category's knob and list, moving inside the
// shown list, and the keys that take the choice as OK.
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/midi_assign_popup.h"
#include "screens/monitor/midi_gpi/midi_tables.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Opens the assignment popup from a row of the MIDI page, sends it keys and checks where the
// focus, the list selection or the stored word ends up. Open goes through the page's own row
// button, so the popup belongs to the page, and OpenAssign turning null is the sign that it has
// closed. A popup pointer must not be used after that. The page keeps one assignment popup at a
// time, so a test closes the first before opening the next.
class MidiAssignKeysTest : public MidiGpiPageTest {
 protected:
  CPMidiAssign* Open(int view, int row) {
    page = OpenMidi(view);
    if (!page) return nullptr;
    // The row is passed as the top line too, so it sits first in view and the first row button is
    // the one that belongs to it.
    page->List(view).SetSelection(row, row, true, true);
    Press(page, view ? MIDI_CTRL_ROW_FIRST_ID : MIDI_PGM_ROW_FIRST_ID);
    return page->OpenAssign();
  }
  CFMidi* page = nullptr;
};

// Ids do not follow the order on screen: the routes below run down from category 1 to 7, with
// category 0 last, just above CANCEL.
constexpr int kCat0 = 1538, kCat1 = 1539, kCat2 = 1540, kCat6 = 1544, kCat7 = 1545;
constexpr int kKnob = 1546, kParams = 1551, kParamBar = 1552, kScenes = 1547, kCancel = 1536, kOk = 1537;

TEST_F(MidiAssignKeysTest, RoutesFollowTheShownKnobAndList) {
  // A control change entry on MIX: knob and parameter list shown.
  CPMidiAssign* popup = Open(1, 7);
  ASSERT_NE(popup, nullptr);
  popup->CategoryButton(3).SetState(1, true);
  ASSERT_TRUE(popup->Knob().IsWindowVisible());
  // An entry reads as focused id, key, Shift, expected id. Left from the knob depends on the
  // state: category 3 is chosen, so it lands on 1538 + 3 = 1541.
  ExpectFocusMoves(*popup, {
                               {kCancel, KEY_UP, 0, kCat0},
                               {kCat0, KEY_UP, 0, kCat7},   // the lowest category above it
                               {kCat2, KEY_UP, 0, kCat1},
                               {kCat1, KEY_UP, 0, kCat1},
                               {kCat0, KEY_DOWN, 0, kCancel},
                               {kCat6, KEY_DOWN, 0, kCat7},
                               {kCat1, KEY_DOWN, 1, kCancel},   // Shift+Down
                               {kCat7, KEY_DOWN, 0, kCat0},
                               {kKnob, KEY_DOWN, 0, kCancel},
                               {kCat2, KEY_RIGHT, 0, kKnob},
                               {kKnob, KEY_RIGHT, 0, kParams},
                               {kParams, KEY_RIGHT, 0, kParamBar},
                               {kCancel, KEY_RIGHT, 0, kOk},
                               {kOk, KEY_RIGHT, 0, kParamBar},
                               {kParamBar, KEY_LEFT, 0, kParams},
                               {kParams, KEY_LEFT, 0, kKnob},
                               {kKnob, KEY_LEFT, 0, 1541},   // the current category
                               {kCancel, KEY_LEFT, 0, kCat0},
                               {kOk, KEY_LEFT, 0, kCancel},
                               {kOk, KEY_UP, 0, kParams},
                           });
  // NO ASSIGN shows neither knob nor list.
  popup->CategoryButton(0).SetState(1, true);
  // With nothing shown between the categories and the buttons, Right falls through to CANCEL, and
  // Up from OK finds no list and goes to category 0.
  ExpectFocusMoves(*popup, {{kCat1, KEY_RIGHT, 0, kCancel}, {kOk, KEY_UP, 0, kCat0}});
  popup->CancelButton().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));

  // A program change entry: two visible categories, SCENE has a list and no knob.
  popup = Open(0, 0);
  ASSERT_NE(popup, nullptr);
  // The scene routes below hold only while category 1 is the current one.
  ASSERT_EQ(popup->Category(), 1);
  ExpectFocusMoves(*popup, {
                               {kCat0, KEY_UP, 0, kCat2},
                               {kCat2, KEY_DOWN, 0, kCat0},   // categories 3-7 are hidden
                               {kCat1, KEY_RIGHT, 0, kScenes},
                               {kScenes, KEY_LEFT, 0, kCat1},
                           });
}

TEST_F(MidiAssignKeysTest, UpAndDownMoveInTheListAndLeaveItAtTheEnd) {
  CPMidiAssign* popup = Open(1, 7);
  ASSERT_NE(popup, nullptr);
  popup->CategoryButton(5).SetState(1, true);   // STEREO
  CCList& list = popup->ParamList();
  // Starting on row 1, the first Up moves to row 0 and the second has nowhere to go. The top end
  // keeps the focus, unlike the bottom end, which hands it to OK.
  list.SetSelection(1, LIST_TOP_AUTO, true, true);
  GetSkinHost().SetFocusId(kParams);
  popup->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(list.GetSelRow(), 0);
  popup->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(list.GetSelRow(), 0);
  EXPECT_EQ(int(GetSkinHost().GetFocusId()), kParams);
  list.SetSelection(list.GetRowCount() - 2, LIST_TOP_AUTO, true, true);
  // The focus is on the scroll bar this time, and the keys still move the selection of its list.
  GetSkinHost().SetFocusId(kParamBar);
  popup->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(list.GetSelRow(), list.GetRowCount() - 1);
  popup->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(int(GetSkinHost().GetFocusId()), kOk);
}

TEST_F(MidiAssignKeysTest, PageDownOnCancelAndEscTakeTheChoice) {
  // {key, focused id, the popup ends}
  const int cases[][3] = {{int(KEY_PAGE_DOWN), kOk, 0}, {int(KEY_PAGE_DOWN), kCancel, 1}, {int(KEY_ESC), kCat2, 1}};
  for (const auto& c : cases) {
    CPMidiAssign* popup = Open(0, 0);
    ASSERT_NE(popup, nullptr);
    popup->CategoryButton(0).SetState(1, true);   // NO ASSIGN: OK writes 0 over the default scene
    GetSkinHost().SetFocusId(ui::UINT(c[1]));
    popup->SendMessage(WMU_KEY, ui::WPARAM(c[0]), 0);
    if (c[2]) {
      ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));
      // The popup closing alone would fit CANCEL as well; the stored 0 proves that the choice was
      // taken.
      ASSERT_TRUE(ServeUntil([&] { return store->GetMidiWord(MIDI_PGM_TABLE_AT) == 0; }));
      // Puts the default scene entry back, so that in the next round a 0 can again come only from
      // that round's own write.
      MidiWord(MIDI_PGM_TABLE_AT, 0x400A);
    } else {
      // Leaves time for a wrong close to come through before the popup is checked to be still
      // open. It is then cancelled, which keeps the default entry for the next round.
      Serve(20);
      EXPECT_EQ(page->OpenAssign(), popup);
      popup->CancelButton().SetState(0, true);
      ASSERT_TRUE(ServeUntil([&] { return page->OpenAssign() == nullptr; }));
    }
  }
}

}  // namespace
