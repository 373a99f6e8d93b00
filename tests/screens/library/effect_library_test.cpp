// The EFFECT LIBRARY window opened through the program's composition on the real store, data
// files and simulation: the preview pages and row texts, the model links, RECALL, STORE and
// the keys.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/library/windows/effect_library.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/library/library_kinds.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Opens CPEffectLibrary through EffectLibrarySlot on entries written into library memory, turns
// knobs by message, and follows the edits into the preview's words, the sent events, the library
// and the rack's scene bytes. The fixture owns one window at a time, and a new Open destroys the
// one before, so a reference from an earlier Open must not be used again. Work started by a button
// ends later: RECALL and STORE report to the owner and are awaited with WaitResult, while edits
// that leave the window open are awaited through PendingEffectOp.
constexpr int kEffectLastNumberByte = 110;
// The rack is added to this number, so rack 2's record goes out as event 3074.
constexpr int kEffectRecordEvent = 3072;
// The dynamics libraries send the same event number; the first byte of the payload tells the
// libraries apart.
constexpr int kEffectLibraryOpEvent = 292;
// This byte and the next lie side by side, so one setup message of length 2 starting here reports
// both.
constexpr int kRateIndexByte = 53;
constexpr int kRateCodeByte = 54;

class EffectLibraryTest : public LibraryTest {
 protected:
  // The window goes first, while the store, files and owner it works on still exist. The rate is
  // put back next, since that needs the store, and the base fixture is taken down last.
  void TearDown() override {
    window.reset();
    SetRateCode(0);
    GetReleaseTexts();   // the program-wide rate choice back at 48 kHz
    LibraryTest::TearDown();
  }
  // Opens rack `rack`'s window on entry n through the composition's opener.
  CPEffectLibrary& Open(int n, int rack = 1) {
    // Must be written before the opener runs, because the window starts on the entry this byte
    // names.
    store->m_abyConsoleSetup[0][kEffectLastNumberByte] = static_cast<uint8_t>(n);
    std::unique_ptr<CPBase> opened = EffectLibrarySlot::Get().OpenEffectLibrary(&owner, rack);
    // The new window already exists when the old one is destroyed here. Ownership passes from the
    // opener's CPBase pointer to the fixture.
    window.reset(dynamic_cast<CPEffectLibrary*>(opened.release()));
    EXPECT_NE(window, nullptr);
    return *window;
  }
  uint8_t* Entry(int n) { return LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_EFFECT, n); }
  // Builds a whole effect entry in memory and leaves the file on disk alone. Words are stored high
  // byte first at twice their index: word 1 with 1148 (0x047C) puts 0x04 at offset 2 and 0x7C at
  // offset 3. A window that is already open must be opened again, or have the entry selected, to
  // show it.
  void StoreEntry(int n, int type, std::initializer_list<std::pair<int, int>> words, int status = kStatusStored) {
    uint8_t* r = Entry(n);
    std::memcpy(r, "My Effect       ", kTitleSize);
    r[kLibraryStatusAt] = static_cast<uint8_t>(status);
    r[kEffectEntryTypeAt] = static_cast<uint8_t>(type);
    // Words not listed become 0, so nothing from an earlier use of the same entry shows through.
    std::memset(r + kEffectEntryWordsAt, 0, 2 * EFFECT_ENTRY_WORDS);
    for (const auto& [p, v] : words) {
      r[kEffectEntryWordsAt + 2 * p] = static_cast<uint8_t>(v >> 8);
      r[kEffectEntryWordsAt + 2 * p + 1] = static_cast<uint8_t>(v);
    }
  }
  void SetRateCode(int code) {
    store->m_abyCommonSetup[kRateIndexByte] = 0;
    store->m_abyCommonSetup[kRateCodeByte] = static_cast<uint8_t>(code);
  }
  // Sends what a knob sends when it is turned, which skips the knob's own limits, so a value past
  // its range can be tried. slot is the place on the screen and often differs from the word's
  // index: REVERB's DECAY is word 15 on slot 18.
  void Turn(int slot, int value) { window->SendMessage(WMU_VALUE_CHANGED, EFFECT_LIBRARY_KNOB_ID + static_cast<ui::UINT>(slot), value); }
  std::string Text(int slot) { return window->SlotKnob(slot).NameLabel().GetText(); }
  int ShownSlots() {
    int shown = 0;
    for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) shown += window->SlotShown(s) ? 1 : 0;
    return shown;
  }
  // Matches the number in bytes 4 and 5, high byte first: 3074 is 12 and 2. The payload returned
  // starts after it.
  static std::vector<std::vector<uint8_t>> Events(int event) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& m : NotedEvents())
      if (m.size() > 6 && (m[4] << 8 | m[5]) == event) found.emplace_back(m.begin() + 6, m.end());
    return found;
  }
  // STORE, APPLY EDIT and TITLE EDIT share this popup. The click just starts the work, so the
  // caller has to wait for its end before reading the entry.
  void CompleteStorePopup(CPEffectLibrary& w, int button) {
    w.Panel().OperationButton(button).SetState(0, true);
    ASSERT_NE(w.Panel().StorePopup(), nullptr);
    Click(*w.Panel().StorePopup(), STORE_OK_ID);
  }

  std::unique_ptr<CPEffectLibrary> window;
};

TEST_F(EffectLibraryTest, EmptyReservedAndDamagedEntriesShowNoRowsOrTheReverbPage) {
  struct Case {
    int status;
    const char* name;
  };
  // Status 7 is none of the named states and is shown like a reserved entry.
  for (const Case& c : {Case{kStatusEmpty, "NO DATA"}, Case{kStatusProtectedEmpty, "RESERVED"}, Case{7, "RESERVED"}}) {
    SCOPED_TRACE(c.status);
    // Type 4 is a valid type, so the empty page follows from the status alone.
    StoreEntry(120, 4, {}, c.status);
    CPEffectLibrary& w = Open(120);
    EXPECT_STREQ(w.TypeName().GetText(), c.name);
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_FALSE(w.ScrollBar().IsWindowVisible());
    EXPECT_FALSE(w.Picture().IsWindowVisible());
    EXPECT_FALSE(w.Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
  }
  // A type past the table keeps the name shown before and lays out REVERB.
  StoreEntry(121, 5, {});
  // The types end at 39, which makes 40 the first one past the table.
  StoreEntry(122, 40, {{15, 1}});
  CPEffectLibrary& w = Open(121);
  // Entry 122 has to be reached from 121 in the same window, because the name that is kept is the
  // one shown before the move.
  w.Panel().List().SetSel(w.Panel().List().GetSel() + 1, 0, true);
  // The panel takes up the new selection while messages are served, so the checks wait until it
  // reports entry 122.
  ASSERT_TRUE(ServeUntil([&] { return w.Panel().GetCurrentNumber() == 122; }));
  EXPECT_STREQ(w.TypeName().GetText(), "ECHO");
  EXPECT_EQ(w.ParamSlot(15), 18);   // DECAY
  EXPECT_TRUE(w.SlotShown(17));
  EXPECT_FALSE(w.SlotShown(8));
  EXPECT_STREQ(w.SlotName(18).GetText(), "DECAY");
}

TEST_F(EffectLibraryTest, EachTypesPageShowsItsOwnSlotsAndSelectors) {
  struct Case {
    int type;
    int shown;
    int hiddenSlot;
  };
  // Type 36 has to stay last in this list: the checks after the loop read the window it leaves
  // open.
  for (const Case& c : {Case{29, 20, 13}, Case{38, 21, 9}, Case{31, 11, 12}, Case{36, 14, 6}}) {
    SCOPED_TRACE(c.type);
    StoreEntry(100, c.type, {});
    CPEffectLibrary& w = Open(100);
    EXPECT_EQ(ShownSlots(), c.shown);
    EXPECT_FALSE(w.SlotShown(c.hiddenSlot));
    EXPECT_STREQ(w.Heading(21).GetText(), "BALANCE");
  }
  EXPECT_EQ(window->ParamSlot(18), 18);   // DYN-K5's ST LINK
  // The preview names the first channel's attack and release without the number the rack gives.
  const char* k5[][2] = {{"0", "THRE. 1"}, {"2", "ATTACK"}, {"3", "RELEASE"}, {"4", "RATIO 1"}, {"14", "ATTACK 2"}, {"15", "RELEASE2"}};
  // The first column of the table is the slot number as text.
  for (auto& r : k5) EXPECT_STREQ(window->SlotName(std::atoi(r[0])).GetText(), r[1]) << r[0];
  StoreEntry(100, 31, {});
  EXPECT_EQ(Open(100).ParamSlot(7), 6);   // HALO-Z's ROOMSIZE
  // The models' headings are shown empty, in the plain white font.
  for (int s : {0, 10}) {
    EXPECT_TRUE(window->Heading(s).IsWindowVisible()) << s;
    EXPECT_STREQ(window->Heading(s).GetText(), "") << s;
    EXPECT_EQ(window->Heading(s).GetFont(), FontColourPairTable[PAIR_FONT1_WHITE].font) << s;
    EXPECT_EQ(window->Heading(s).GetColour(), FontColourPairTable[PAIR_FONT1_WHITE].colour) << s;
  }

  // The selector has two options, 0 and 1, and a null pointer marks the end of the list. The
  // stored word 5 is therefore shown as option 1.
  StoreEntry(100, 2, {{0, 5}});
  CPEffectLibrary& gate = Open(100);
  ASSERT_EQ(gate.SelectorCount(), 1);
  EXPECT_STREQ(gate.SelectorOption(0, 0), "Type-A");
  EXPECT_STREQ(gate.SelectorOption(0, 1), "Type-B");
  EXPECT_EQ(gate.SelectorOption(0, 2), nullptr);
  EXPECT_STREQ(gate.SelectorValue(0).GetText(), "Type-B") << "a word past the list shows its last option";

  // AUTO PAN has waves 0 to 2, so a stored 2 is valid here. The same 2 is past the end for CHORUS
  // below, which has just 0 and 1.
  StoreEntry(100, 10, {{4, 2}});   // AUTO PAN, WAVE on slot 4
  EXPECT_EQ(Open(100).SlotKnob(4).GetMax(), 2);
  EXPECT_EQ(Text(4), "Square");
  StoreEntry(100, 6, {{5, 2}});   // CHORUS, WAVE on slot 5: a damaged word shows the last row
  EXPECT_EQ(Open(100).SlotKnob(5).GetMax(), 1);
  EXPECT_EQ(Text(5), "Tri ");
  SaveImage(*window, "effect_library_chorus.png");
}

TEST_F(EffectLibraryTest, RowTextsFollowTheirRowsAndWideValuesSpanTwoWords) {
  StoreEntry(100, 4, {});
  CPEffectLibrary& lcr = Open(100);
  // The knob's value is split into 14-bit parts with the high part first: 54600 = 3 * 16384 +
  // 5448. The text shows tenths, hence 5460.0.
  Turn(0, 54600);
  EXPECT_EQ(lcr.Word(0), 3);
  EXPECT_EQ(lcr.Word(1), 5448);
  EXPECT_EQ(Text(0), "5460.0");
  EXPECT_TRUE(lcr.Panel().IsEdited());

  struct Case {
    int type, slot, value;
    const char* text;
  };
  // The expected texts follow simple steps. GAIN moves by 0.5 around 24, so 48 gives (48 - 24) / 2
  // = 12.0. FREQ. moves by 0.05 from 0.05, so 799 gives 800 * 0.05 = 40.00. STAGE is 2 * v + 2, so
  // 9 gives 20.
  const Case cases[] = {
      {6, 13, 24, "0.0"},    {6, 13, 0, "-12.0"}, {6, 13, 48, "12.0"},     // GAIN
      {6, 0, 799, "40.00"},  {6, 0, 0, "0.05"},                            // FREQ. (modulation speed)
      {9, 4, 0, "2"},        {9, 4, 7, "16"},     {9, 4, 9, "20"},         // STAGE, and past its range by its rule
      {34, 0, 0, "-180.0"},  {34, 0, 200, "  0.00"},                       // DYN-K7 INPUT
  };
  int shownType = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.slot) + "=" + std::to_string(c.value));
    // Cases of one type share a window; shownType starts at -1, so the first case opens one.
    if (c.type != shownType) {
      StoreEntry(100, c.type, {});
      Open(100);
      shownType = c.type;
    }
    Turn(c.slot, c.value);
    EXPECT_EQ(Text(c.slot), c.text);
  }
  // A word the data check lets past the knob's last step is shown by the row's rule.
  StoreEntry(100, 39, {{1, 1148}, {3, 48}});
  Open(100);
  EXPECT_EQ(Text(1), "18.8");    // REC LVL
  // REC BIAS is word 3 but sits on slot 13.
  EXPECT_EQ(Text(13), "1.40");   // REC BIAS

  StoreEntry(100, 9, {});
  Open(100);
  // Checks every row of the knob's range against the rule that also gives 20 for step 9 above, so
  // the listed rows and the rule cannot drift apart.
  for (int v = 0; v <= 7; ++v) {
    Turn(4, v);
    EXPECT_EQ(std::stoi(Text(4)), 2 * v + 2);
  }
}

TEST_F(EffectLibraryTest, HaloZRevTimeFollowsRoomSizeWithoutChangingItsWord) {
  // REV TIME is word 1 on slot 0 and ROOMSIZE is word 7 on slot 6. Both start at their lowest
  // step.
  StoreEntry(100, 31, {{1, 0}, {7, 0}});
  CPEffectLibrary& w = Open(100);
  EXPECT_EQ(Text(0), "0.10");
  EXPECT_STREQ(w.SlotKnob(0).Caption(0).GetText(), "0.10");
  // The time's text and both end captions are worked out from the room size as well, so they
  // change while word 1 stays 0. Writing a new word here would alter the entry on the next RECALL.
  Turn(6, 28);
  EXPECT_EQ(w.Word(7), 28);
  EXPECT_EQ(w.Word(1), 0);
  EXPECT_EQ(Text(0), "0.28");
  EXPECT_STREQ(w.SlotKnob(0).Caption(0).GetText(), "0.28");
  EXPECT_STREQ(w.SlotKnob(0).Caption(1).GetText(), "27.9");
}

TEST_F(EffectLibraryTest, ASamplingRateChangeRetextsDecayWithoutTouchingTheWords) {
  // Set before opening, so the first text is known to come from the 48 kHz table.
  SetRateCode(0);
  StoreEntry(100, 0, {{15, 0}});
  CPEffectLibrary& w = Open(100);
  EXPECT_EQ(Text(18), "  5m");
  SetRateCode(1);
  // The store byte was changed directly, so the window learns of it through this message. It
  // covers bytes 53 and 54.
  w.SendMessage(WMU_AREA_COMMON_SETUP, kRateIndexByte, 2);
  EXPECT_EQ(Text(18), "  6m");
  EXPECT_EQ(w.Word(15), 0);
  EXPECT_FALSE(w.Panel().IsEdited());
  // The rows keep the new rate's table when they are turned afterwards.
  Turn(18, 1);
  // Going to 1 and back makes the row produce its text again, which would bring back "  5m" if the
  // knob still held the old table.
  Turn(18, 0);
  EXPECT_EQ(Text(18), "  6m");
  // Rows count from 0, so the last HOLD row is HOLD_TEXTS - 1.
  Turn(17, HOLD_TEXTS - 1);
  EXPECT_EQ(Text(17), GetHoldTexts().back());
  // The + 1 steps over the text's first character, which the end caption leaves out.
  EXPECT_STREQ(w.SlotKnob(17).Caption(1).GetText(), GetHoldTexts().back() + 1);
  // If both tables ended alike, the two checks above could not tell which rate was in use.
  EXPECT_STRNE(GetHoldTexts().back(), HoldTexts(DynaClock::Fs48k).back()) << "the two rates' last HOLD rows differ";
}

TEST_F(EffectLibraryTest, ModelLinksActOnTheEditBuffer) {
  // DYN-K5: ST LINK on copies channel 1 onto channel 2 and then couples THRE.
  StoreEntry(100, 36, {{0, 100}, {1, 1}, {2, 50}, {3, 60}, {4, 70}});
  CPEffectLibrary& dyn = Open(100);
  // Slot 18 is ST LINK. Channel 2's words lie 12 above channel 1's, so words 0 to 4 are copied to
  // 12 to 16.
  Turn(18, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(dyn.Word(12 + k), dyn.Word(k)) << k;
  Turn(0, 222);
  EXPECT_EQ(dyn.Word(12), 222);
  // The linked knob has to move along with its word, or the screen would show a value that is not
  // sent.
  EXPECT_EQ(dyn.SlotKnob(12).GetValue(), 222);
  SaveImage(dyn, "effect_library_dyn_k5.png");

  // TONE-M3: a shelving HI TYPE keeps HI F at 72 or above.
  StoreEntry(100, 38, {{18, 40}});
  CPEffectLibrary& tone = Open(100);
  // Slot 18 is HI TYPE, while word 18 is HI F, shown on slot 19. Choosing type 2 lifts the stored
  // 40 to 72 at once, and turning HI F down to 10 afterwards stops at 72 too.
  Turn(18, 2);
  EXPECT_EQ(tone.Word(18), 72);
  Turn(19, 10);
  EXPECT_EQ(tone.Word(18), 72);

  // TAPE-W2: MAKE UP keeps REC LVL + REPR LVL, also for an entry stored with it on.
  StoreEntry(100, 39, {{1, 900}, {5, 600}, {8, 1}});
  CPEffectLibrary& tape = Open(100);
  // The sum is taken on opening from the stored words, 900 + 600, because word 8 has MAKE UP on.
  EXPECT_EQ(tape.TapeSum(), 1500);
  // REPR LVL makes up the difference: 1500 - 800 = 700. With REC LVL at 100 it would need 1400, so
  // it stops at 1140.
  Turn(1, 800);
  EXPECT_EQ(tape.Word(5), 700);
  Turn(1, 100);
  EXPECT_EQ(tape.Word(5), 1140) << "REPR LVL stays within its range";
  // Slot 3 is REPR LVL itself. Turning it by hand breaks the kept sum, so MAKE UP switches off in
  // word 8 and on slot 4.
  Turn(3, 500);
  EXPECT_EQ(tape.Word(8), 0);
  EXPECT_EQ(Text(4), "OFF");
}

TEST_F(EffectLibraryTest, RecallSendsThePreviewedEntryEditsIncluded) {
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  StoreEntry(130, 6, {{2, 30}});
  CPEffectLibrary& w = Open(130, 2);
  // The edit changes word 2 of the preview from 30 to 77. Its low byte is at offset 2 * 2 + 1 = 5,
  // where the sent record and the stored entry are compared below.
  Turn(2, 77);
  w.Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
  ASSERT_TRUE(WaitResult());
  // The owner gets 1 after a recall and 0 after a store.
  EXPECT_EQ(owner.results.back(), 1);
  EXPECT_EQ(store->GetConsoleSetupByte(kEffectLastNumberByte, 0), 130);
  const auto records = Events(kEffectRecordEvent + 2);
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].size(), kEffectEntrySize);
  EXPECT_EQ(std::string(records[0].begin(), records[0].begin() + 20), std::string("My Effect       ") + std::string(4, '\0')) << "the title, then four zero bytes";
  EXPECT_EQ(records[0][kLibraryStatusAt], kStatusStored);
  EXPECT_EQ(records[0][kEffectEntryTypeAt], 6);
  EXPECT_EQ(records[0][kEffectEntryWordsAt + 5], 77);
  EXPECT_EQ(Entry(130)[kEffectEntryWordsAt + 5], 30) << "the stored entry stays as it was";
  const auto ops = Events(kEffectLibraryOpEvent);
  ASSERT_EQ(ops.size(), 1u);
  // The notice holds the library's operation number, the entry, the rack and the effect type, in
  // that order.
  EXPECT_EQ(ops[0], (std::vector<uint8_t>{4, 130, 2, 6}));
  // The rack takes the type on the simulation's echo.
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, 2)) == 6; }));

  // A damaged type is capped before it is sent; an engine in preview hears no notice.
  NotedEvents().clear();
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 3;
  StoreEntry(131, 45, {});
  Open(131, 2).Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
  // The first recall's result is still in the list, so this waits for a second one.
  ASSERT_TRUE(WaitResult(2));
  const auto capped = Events(kEffectRecordEvent + 2);
  ASSERT_EQ(capped.size(), 1u);
  // The entry says 45 and the record says 39, the last type there is.
  EXPECT_EQ(capped[0][kEffectEntryTypeAt], 39);
  EXPECT_TRUE(Events(kEffectLibraryOpEvent).empty());
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
}

TEST_F(EffectLibraryTest, ARecallAfterApplyEditSendsTheTitleTheEntryWasGiven) {
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  StoreEntry(140, 6, {});
  CPEffectLibrary& w = Open(140, 2);
  Turn(2, 50);
  w.Panel().OperationButton(LIBRARY_PANEL_APPLY_EDIT).SetState(0, true);
  ASSERT_NE(w.Panel().StorePopup(), nullptr);
  // The title has to be set while the popup is open, before OK takes it. It is padded with blanks
  // to the full kTitleSize.
  w.Panel().StorePopup()->SetTitle("New Title       ", static_cast<int>(kTitleSize));
  Click(*w.Panel().StorePopup(), STORE_OK_ID);
  // APPLY EDIT keeps the window open and reports nothing to the owner, so its end shows in the
  // pending operation.
  ASSERT_TRUE(ServeUntil([&] { return w.PendingEffectOp() == EFFECT_LIBRARY_OP_NONE; }));
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(Entry(140)), kTitleSize), "New Title       ");
  // The same window recalls without being reopened, so the title it sends must have been renewed
  // by APPLY EDIT and not kept from the time it opened.
  w.Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
  ASSERT_TRUE(WaitResult());
  const auto records = Events(kEffectRecordEvent + 2);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::string(records[0].begin(), records[0].begin() + kTitleSize), "New Title       ");
  EXPECT_EQ(records[0][kEffectEntryWordsAt + 5], 50);
}

TEST_F(EffectLibraryTest, AnHmxModelOnARackWithoutItIsDimmedUntilTheEngineAllowsIt) {
  // A reference into the store, so the assignments below change what the window reads. The window
  // still needs the engine setup message to look again.
  uint8_t& hmxRacks = store->m_abyEngineSetup[store->GetSelectedEngine()][ES_HMX_EFFECT_RACKS];
  hmxRacks = 1;
  StoreEntry(100, 34, {});
  CPEffectLibrary& w = Open(100, 1);
  EXPECT_EQ(w.Picture().DisplayMode(), EFFECT_NOT_AVAILABLE);
  EXPECT_FALSE(w.Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
  // Retitling or applying edits relists the entry; it stays unrecallable.
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  for (int button : {LIBRARY_PANEL_TITLE_EDIT, LIBRARY_PANEL_APPLY_EDIT}) {
    SCOPED_TRACE(button);
    // An edit is made in each round, so that APPLY EDIT has something to apply.
    Turn(0, 10);
    CompleteStorePopup(w, button);
    ASSERT_TRUE(ServeUntil([&] { return w.PendingEffectOp() == EFFECT_LIBRARY_OP_NONE; }));
    EXPECT_FALSE(w.Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
    EXPECT_EQ(w.Picture().DisplayMode(), EFFECT_NOT_AVAILABLE);
  }
  hmxRacks = 2;
  // With the byte at 2 rack 1 may use the model, where 1 refused it. The picture and RECALL come
  // back without selecting the entry anew.
  w.SendMessage(WMU_AREA_ENGINE_SETUP, ES_HMX_EFFECT_RACKS, 1);
  EXPECT_EQ(w.Picture().DisplayMode(), EFFECT_SHOW_PICTURE);
  EXPECT_TRUE(w.Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
  hmxRacks = 0;
}

TEST_F(EffectLibraryTest, StoreKeepsTheRacksEffectAndGivesTheRackTheEntrysTitle) {
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  const int rack = 3;
  store->m_abyScene[EffectParamAddress(SC_EFFECT_TYPE, rack)] = 9;
  // The + 1 addresses the low byte of word 6, which the entry keeps at offset 2 * 6 + 1 = 13.
  store->m_abyScene[EffectParamWordAddress(rack, 6) + 1] = 5;
  // Emptied first, so the status, type and word checked below can come from nothing but this
  // STORE.
  ClearLibraryKindEntry(LIBRARY_KIND_EFFECT, 150);
  CPEffectLibrary& w = Open(150, rack);
  CompleteStorePopup(w, LIBRARY_PANEL_STORE);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 0);
  EXPECT_EQ(Entry(150)[kLibraryStatusAt], kStatusStored);
  EXPECT_EQ(Entry(150)[kEffectEntryTypeAt], 9);
  EXPECT_EQ(Entry(150)[kEffectEntryWordsAt + 13], 5);
  // Entry 150 of the effect library is reported as 2560 + 150 = 2710.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{2560 + 150});
  EXPECT_EQ(store->GetConsoleSetupByte(kEffectLastNumberByte, 0), 150);
  // Copied from the entry after the store, so the check holds whatever title the popup supplied.
  const std::string title(reinterpret_cast<const char*>(Entry(150)), kTitleSize);
  EXPECT_TRUE(ServeUntil([&] {
    return std::string(reinterpret_cast<const char*>(&store->m_abyScene[SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * rack]), kTitleSize) == title;
  }));

  // APPLY EDIT writes the preview's edit and leaves the window open.
  NotedEvents().clear();
  // The result of the STORE above has to go, or the later checks that nothing was reported would
  // fail.
  owner.results.clear();
  CPEffectLibrary& again = Open(150, rack);
  Turn(3, 4);   // PHASER's OFFSET
  CompleteStorePopup(again, LIBRARY_PANEL_APPLY_EDIT);
  ASSERT_TRUE(ServeUntil([&] { return again.PendingEffectOp() == EFFECT_LIBRARY_OP_NONE; }));
  EXPECT_TRUE(owner.results.empty());
  // OFFSET sits on slot 3 but is word 5, whose low byte is at offset 11.
  EXPECT_EQ(Entry(150)[kEffectEntryWordsAt + 11], 4);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{2560 + 150});

  // CLEAR empties the entry and stays open too.
  again.Panel().OperationButton(LIBRARY_PANEL_CLEAR).SetState(0, true);
  ASSERT_NE(again.Panel().MessagePopup(), nullptr);
  // Button2 is the answer that goes ahead with clearing. The question appears even though the
  // recall confirmation is off.
  again.Panel().MessagePopup()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return again.PendingEffectOp() == EFFECT_LIBRARY_OP_NONE; }));
  EXPECT_TRUE(owner.results.empty());
  EXPECT_EQ(Entry(150)[kLibraryStatusAt], kStatusEmpty);
  EXPECT_STREQ(again.TypeName().GetText(), "NO DATA");
  // The events were not cleared in between, so the first word belongs to APPLY EDIT and the second
  // to CLEAR.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{2560 + 150, 2560 + 150}));
}

TEST_F(EffectLibraryTest, AnEntryTheFileDidNotTakeIsReportedAndTheConsoleIsNotTold) {
  namespace fs = std::filesystem;
  fs::path file;
  for (const auto& item : fs::recursive_directory_iterator(files->ProgramFolder()))
    if (item.is_regular_file() && item.path().filename() == "Effect.dat") file = item.path();
  ASSERT_FALSE(file.empty());
  const auto size = fs::file_size(file);
  // Cutting the file in half makes the write of entry 150 fail, while StoreEntry still works
  // because it writes to memory.
  fs::resize_file(file, size / 2);
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  StoreEntry(150, 6, {});
  CPEffectLibrary& w = Open(150);
  Turn(2, 9);
  CompleteStorePopup(w, LIBRARY_PANEL_APPLY_EDIT);
  ASSERT_TRUE(ServeUntil([&] { return w.PendingEffectOp() == EFFECT_LIBRARY_OP_NONE; }));
  EXPECT_EQ(Entry(150)[kEffectEntryWordsAt + 5], 9) << "the entry in memory keeps the edit";
  // The console is told of an update after a successful write, so a failed one must leave no
  // update word behind.
  EXPECT_TRUE(EventWords(EVT_LIB_UPDATE).empty());
  EXPECT_TRUE(std::any_of(view.messages.begin(), view.messages.end(),
                          [](const auto& m) { return m.second.find("Library #150 could not be saved") != std::string::npos; }));
  // Brings back the file's length; the half that was cut off now reads as zeros.
  fs::resize_file(file, size);
}

TEST_F(EffectLibraryTest, KeysScrollTheParameterPanelAndStepKnobs) {
  StoreEntry(100, 0, {{1, 10}});
  CPEffectLibrary& w = Open(100);
  // Taken before any scrolling, so the shift of six columns can be measured from it.
  const int x0 = w.SlotKnob(10).GetWindowRect().left;
  w.SendMessage(ui::WM_HSCROLL, ui::SB_BOTTOM, 0);
  EXPECT_EQ(w.ScrollPos(), 6);
  EXPECT_EQ(w.SlotKnob(10).GetWindowRect().left, x0 - 6 * EFFECT_LIBRARY_COLUMN_PITCH);
  // Position 6 is the end of the range, so another step must stay there.
  w.SendMessage(ui::WM_HSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(w.ScrollPos(), 6);
  w.SendMessage(ui::WM_HSCROLL, ui::SB_TOP, 0);

  // The focus is on EXIT after opening; scrolling has not moved it.
  EXPECT_EQ(GetSkinHost().GetFocusId(), EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_EXIT);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  const Move moves[] = {
      {EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_LIST, KEY_LEFT, EFFECT_LIBRARY_KNOB_ID + 3},   // the upper row's rightmost on screen
      {EFFECT_LIBRARY_SCROLL_ID, KEY_UP, EFFECT_LIBRARY_KNOB_ID + 10},
      {EFFECT_LIBRARY_KNOB_ID + 10, KEY_UP, EFFECT_LIBRARY_KNOB_ID + 10},   // nothing above slot 10
      {EFFECT_LIBRARY_KNOB_ID + 10, KEY_DOWN, EFFECT_LIBRARY_SCROLL_ID},
      {EFFECT_LIBRARY_KNOB_ID + 7, KEY_RIGHT, EFFECT_LIBRARY_KNOB_ID + 10},   // over the hidden 8 and 9
      {EFFECT_LIBRARY_KNOB_ID + 0, KEY_UP, EFFECT_LIBRARY_SELECTOR_ID},
      {EFFECT_LIBRARY_SCROLL_ID, KEY_RIGHT, EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_EXIT},
  };
  for (const Move& m : moves) {
    GetSkinHost().SetFocusId(m.from);
    // Ids from EFFECT_LIBRARY_BASE_ID upwards belong to the library panel, which has to be given
    // the focused control as well. The knobs and the scroll bar have lower ids and need just the
    // host's focus.
    if (m.from >= EFFECT_LIBRARY_BASE_ID) w.Panel().FocusControl(m.from);
    w.SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(GetSkinHost().GetFocusId(), m.to) << m.from << " key " << m.key;
  }

  GetSkinHost().SetFocusId(EFFECT_LIBRARY_KNOB_ID);
  w.SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  EXPECT_EQ(w.Word(1), 11);
  // A last argument of 1 makes the key step by ten: word 1 goes from 11 to 21, after the single
  // step from 10 to 11.
  w.SendMessage(WMU_KEY, KEY_PAGE_UP, 1);
  EXPECT_EQ(w.Word(1), 21);
  w.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), EFFECT_LIBRARY_KNOB_ID + 1);
}

TEST_F(EffectLibraryTest, ARackOutsideTheEightOpensNothing) {
  // Racks are numbered 0 to 7, so 8 and -1 are the nearest values outside at either end.
  EXPECT_EQ(EffectLibrarySlot::Get().OpenEffectLibrary(&owner, 8), nullptr);
  EXPECT_EQ(EffectLibrarySlot::Get().OpenEffectLibrary(&owner, -1), nullptr);
}

TEST_F(EffectLibraryTest, TheReverbPreviewDrawsItsFillsAndColourGroups) {
  // At mid-range the pointers stand upright, which is what lets the check below look for them
  // straight above the centre.
  StoreEntry(100, 0, {{6, 50}, {16, 52}, {21, 50}});   // DENSITY, HPF and WET at mid-range
  CPEffectLibrary& w = Open(100);
  SaveImage(w, "effect_library_reverb.png");
  ExpectPixel(w, {20, 150}, 0x393939, "the type area");
  struct Case {
    int slot;
    ui::COLORREF pointer;
  };
  for (const Case& c : {Case{5, 0x00FFFF}, Case{10, 0xFFFFFF}, Case{21, 0x0000FF}}) {
    CCKnob& k = w.SlotKnob(c.slot);
    // Paints the knob now, so that the surface holds the current pointer when the pixel is read.
    k.UpdateWindow();
    EXPECT_EQ(k.Surface().GetPixel(k.PointerCentre().x, k.PointerCentre().y - 10), c.pointer) << c.slot;
  }
}

// The built-in Echo and Flange presets preview a delay and a modulation that do something.
TEST_F(EffectLibraryTest, TheEchoAndFlangePresetsShowADelayAndADepth) {
  // These entries are read from the data files and not written by the test, so the numbers must
  // match where the presets stand there.
  constexpr int kEchoEntry = 6, kEchoDelaySlot = 0;
  constexpr int kFlangeEntry = 8, kFlangeDepthSlot = 2, kFlangeModDelaySlot = 3;
  Open(kEchoEntry);
  SaveImage(*window, "effect_preset_echo.png");
  // atof gives 0 for text that is not a number, so an empty or unreadable row fails here as well
  // as a zero delay.
  EXPECT_GT(std::atof(Text(kEchoDelaySlot).c_str()), 0) << Text(kEchoDelaySlot);
  Open(kFlangeEntry);
  SaveImage(*window, "effect_preset_flange.png");
  EXPECT_GT(std::atoi(Text(kFlangeDepthSlot).c_str()), 0) << Text(kFlangeDepthSlot);
  EXPECT_GT(std::atof(Text(kFlangeModDelaySlot).c_str()), 0) << Text(kFlangeModDelaySlot);
}

}  // namespace
