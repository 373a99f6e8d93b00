// The channel name column over the real store: the rows, the focus answers, the name editor
// it asks for and what it writes when the editor is confirmed; the row captions follow the
// Name area by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/popup_stack.h"
#include "data/maps/name_layout.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "sections/name/channel_column.h"
#include "screens/library/store_popup.h"
#include "sections/support/section_popups.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Opens plain popups, notes what was asked and answers with fixed names.
class NameEditorPopups : public SectionPopupHooks {
 public:
  // Copies the request into strings, so a test can compare it after the column's call has
  // returned. The popup handed back is a bare CPBase that produces no result itself; the test
  // sends WMU_POPUP_RESULT to the column by hand.
  std::unique_ptr<CPBase> OpenNameEditor(ui::Window*, const NameEditRequest& r) override {
    requests.push_back({r.mode, r.channel, r.kind, r.shortName, r.longName});
    return std::make_unique<CPBase>();
  }
  // The copies are unbounded: the column's buffers need 5 and 9 bytes, the full 4 and 8 characters
  // plus the terminator.
  void ReadEditedNames(CPBase&, char* shortName, char* longName) override {
    std::strcpy(shortName, "KICK");
    std::strcpy(longName, "KICKDRUM");
  }
  struct Request {
    int mode, channel, kind;
    std::string shortName, longName;
  };
  std::vector<Request> requests;
};

class ChannelColumnTest : public LiveStoreTest {
 protected:
  // Saves the hooks in place so far and puts the recording ones in. Call it at most once per test:
  // a second call would save &popups as the hooks to restore, and the slot would go on pointing at
  // a destroyed fixture member.
  void Install() {
    composed_ = &SectionPopupSlot::Get();
    SectionPopupSlot::Set(&popups);
  }
  // composed_ is null in a test that never called Install, and the slot is then left alone. The
  // restore has to happen while popups still exists, because the slot holds its address.
  void TearDown() override {
    if (composed_) SectionPopupSlot::Set(composed_);
    LiveStoreTest::TearDown();
  }
  // Starts from the button's stored text and lets the text source replace pointer and length. The
  // string is cut by that length, not at a terminator.
  std::string Caption(const CCButton& b) const {
    const char* text = b.GetText();
    int length = static_cast<int>(std::strlen(text));
    b.ResolveTextSource(b.GetSourceKind(), b.GetSourceIndex(), text, length);
    return std::string(text, static_cast<size_t>(length));
  }
  std::string Name(int offset, int n) const {
    char out[16];
    store->GetNameStr(offset, out, n);
    return out;
  }

  NameEditorPopups popups;
  SectionPopupHooks* composed_ = nullptr;
  CCChannelColumn column;
};

TEST_F(ChannelColumnTest, RowsFocusAnswersAndReadOnly) {
  ASSERT_TRUE(column.Create(&host, {10, 10}, 16, false));
  // Row r has control id 2704 + r, so sixteen rows end at 2719.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(column.RowButton(r).GetDlgCtrlID(), 2704u + static_cast<ui::UINT>(r));
  EXPECT_TRUE(column.RowButton(0).IsEnabled());
  struct Step {
    int id;
    bool shift;
    int up, down;
  };
  // A step inside the column changes the id by one: 2710 gives 2709 and 2711. The first row leaves
  // upward to 10 and the last downward to 11, and shift leaves at once from a middle row. The ids
  // just outside still lead in, 2703 down to 2704 and 2720 up to 2719, and give -1 the other way.
  const Step steps[] = {{2704, false, 10, 2705}, {2710, false, 2709, 2711}, {2719, false, 2718, 11},
                        {2710, true, 10, 11},     {2703, false, -1, 2704},   {2720, false, 2719, -1}};
  for (const Step& s : steps) {
    EXPECT_EQ(column.FocusUp(s.id, s.shift), s.up) << s.id;
    EXPECT_EQ(column.FocusDown(s.id, s.shift), s.down) << s.id;
    EXPECT_EQ(column.FocusRight(s.id, s.shift), 12);
    EXPECT_EQ(column.FocusLeft(s.id, s.shift), -1);
  }

  CCChannelColumn library;
  ASSERT_TRUE(library.Create(&host, {200, 10}, 12, true));
  Install();
  library.SetRow(0, false, 0);
  EXPECT_FALSE(library.RowButton(0).IsEnabled());
  // Sent straight to the column, past the disabled button, so the read-only column itself has to
  // ignore the click.
  library.SendMessage(WMU_CONTROL_CLICKED, 2704, 1);
  EXPECT_TRUE(popups.requests.empty());
}

TEST_F(ChannelColumnTest, TheProgramOpensTheStorePopupAsTheNameEditor) {
  // Install is not called here, so the click goes through the hooks the fixture set up and a real
  // popup appears on the stack.
  ASSERT_TRUE(column.Create(&host, {10, 10}, 16, false));
  column.SetRow(0, false, 0);
  column.SendMessage(WMU_CONTROL_CLICKED, 2704, 1);
  ASSERT_TRUE(column.PopupOpen());
  ASSERT_GT(PopupStack.depth, 0);
  CPBase* editor = PopupStack.entries[PopupStack.depth - 1];
  EXPECT_EQ(static_cast<CPStore*>(editor)->Mode(), STORE_MODE_NAMES_INPUT);
  editor->SendMessage(WMU_KEY, KEY_ESC, 0);
  // The popup need not be gone when the key message returns, so events are pumped for up to 200
  // rounds, stopping as soon as the column reports it closed.
  for (int waited = 0; waited < 2000 && column.PopupOpen(); waited += 10) ui::Application::ProcessEvents(10);
  EXPECT_FALSE(column.PopupOpen());
}

TEST_F(ChannelColumnTest, EnterOnTheLastRowOpensTheEditorAndAConfirmedEditWrites) {
  ASSERT_TRUE(column.Create(&host, {10, 10}, 16, false));
  Install();
  for (int r = 0; r < 16; ++r) column.SetRow(r, false, 80 + r);
  // 2719 is row 15, which shows input 80 + 15 = 95; the request below must name that channel and
  // not the row.
  EXPECT_EQ(column.ReleaseButton(2719), -1);
  ASSERT_EQ(popups.requests.size(), 1u);
  EXPECT_EQ(popups.requests[0].mode, 4);
  EXPECT_EQ(popups.requests[0].channel, 95);
  EXPECT_EQ(popups.requests[0].kind, 1);
  EXPECT_EQ(popups.requests[0].shortName.size(), 4u);
  EXPECT_TRUE(column.PopupOpen());

  // The last argument is the popup's result: 1 confirms and makes the column read and write the
  // names, 0 cancels.
  column.SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_FALSE(column.PopupOpen());
  // The caption is the text source's, which shows the name only once the console has it.
  EXPECT_STREQ(column.RowButton(15).GetText(), "");
  // The write comes back into the store only while the link is served, so both names are polled
  // for instead of being read at once.
  ASSERT_TRUE(ServeUntil([&] {
    return Name(InputNameOffset(95, 0), 4) == "KICK" && Name(InputNameOffset(95, 1), 8) == "KICKDRUM";
  }));
  EXPECT_EQ(Caption(column.RowButton(15)), "KICK");
}

TEST_F(ChannelColumnTest, CancelledEditorWritesNothingAndOutputsUseTheirNames) {
  ASSERT_TRUE(column.Create(&host, {10, 10}, 16, false));
  Install();
  column.SetRow(0, true, 50);
  EXPECT_STREQ(column.NameLabel(0).GetText(), "MTRX 3");
  // Counted after SetRow, so that only messages caused by the cancelled edit could change the
  // number.
  const size_t sent = library->Sent().size();
  column.SendMessage(WMU_CONTROL_CLICKED, 2704, 1);
  ASSERT_EQ(popups.requests.size(), 1u);
  EXPECT_EQ(popups.requests[0].mode, 5);
  EXPECT_EQ(popups.requests[0].kind, 0);
  column.SendMessage(WMU_POPUP_RESULT, 0, 0);
  // Gives a write that was wrongly queued the chance to go out before the count is compared.
  Serve(50);
  EXPECT_EQ(library->Sent().size(), sent);
  EXPECT_FALSE(column.PopupOpen());
}

TEST_F(ChannelColumnTest, ANameChangedElsewhereShowsWithoutSetRow) {
  ASSERT_TRUE(column.Create(&host, {10, 10}, 16, false));
  column.SetRow(3, true, 2);
  // Short names are fixed at four characters, so VOX carries its trailing blank. Row 3 was bound
  // to output 2 once; the caption must follow without a second call.
  store->SetNameStr(OutputNameOffset(2, 0), "VOX ", 4);
  ASSERT_TRUE(ServeUntil([&] { return Name(OutputNameOffset(2, 0), 4) == "VOX "; }));
  EXPECT_EQ(Caption(column.RowButton(3)), "VOX ");
}

}  // namespace
