// The UNIT LIBRARY window through the program's composition, the real store, data files and
// simulation: the preview of an entry's units, the edits of its port settings and names,
// STORE, APPLY EDIT, CLEAR and RECALL with the automatic gain adjustment.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/io_images.h"
#include "data/io/unit_entry_ports.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "data/sync/sync_states.h"
#include "screens/library/windows/unit_library.h"
#include "sim/program_simulation.h"
#include "sim/virtual_cmu.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/page/system_popups.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Bit masks for the console setup byte CS_CHANGED_FLAGS, read through Changed(): the first marks
// the unit memory as changed, the next one the scene memory.
constexpr int kChangedUnit = 1 << 0;
constexpr int kChangedScene = 1 << 3;
constexpr int kLoadingEvent = 410;
constexpr int kDigitalFourChannelCard = 6;   // a digital input card of four channels
constexpr ui::UINT kPageWindowId = 4700;       // as the unit pages and INSERT open the window

// The scene writes the simulation received: address and length.
struct SceneWrite {
  int address;
  int length;
};
// The noted writes live in a function static because the simulation takes a plain function
// pointer, which can carry no test object. The list outlives a single test, so SetUp empties it.
std::vector<SceneWrite>& NotedSceneWrites() {
  static std::vector<SceneWrite> writes;
  return writes;
}
// Holds the scene handler that stood before SetUp put NoteSceneWrite in its place. NoteSceneWrite
// forwards to it and TearDown puts it back.
SimulationEntry& SimulationScene() {
  static SimulationEntry entry = nullptr;
  return entry;
}
int NoteSceneWrite(uint8_t* m) {
  // The address is two bytes, high byte first, and the count in m[0] includes five bytes that are
  // not data. A write of 8 bytes to 12108 thus has m[0] = 13, m[4] = 47 and m[5] = 76, as 47 * 256
  // + 76 = 12108.
  NotedSceneWrites().push_back({m[4] << 8 | m[5], m[0] - 5});
  return SimulationScene()(m);
}

// Fixture for the window tests. It builds library entries in memory, opens the window on one of
// them, and notes the scene writes on their way to the simulation without holding them back.
class UnitLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    // Starts with no changed marks, so that a flag seen by Changed() was set during the test.
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
    SimulationEntries entries = GetSimulationEntries();
    // The present handler must be kept before it is replaced. In the reverse order NoteSceneWrite
    // would forward to itself without end.
    SimulationScene() = entries.receiveScene;
    entries.receiveScene = &NoteSceneWrite;
    SetSimulationEntries(entries);
    NotedSceneWrites().clear();
  }
  void TearDown() override {
    // Reads the entries afresh and changes the scene handler alone, so that other entries stay as
    // they are at this point.
    SimulationEntries entries = GetSimulationEntries();
    entries.receiveScene = SimulationScene();
    SetSimulationEntries(entries);
    LibraryTest::TearDown();
  }
  // Points straight into the library memory, so a write through it changes the entry at once but
  // not its file. ReadEntryFile shows what reached the disk.
  uint8_t* Entry(int n) { return DataRegionOf(LIBRARY_KIND_UNIT).Record(files->LibraryMemory(), static_cast<size_t>(n)); }
  // Entry n with no unit on either side but those given afterwards.
  uint8_t* EmptyEntry(int n) {
    // Apart from the unit types the entry equals the current setup, card bytes, gains and names
    // included. A test that depends on one of those bytes has to write it itself.
    uint8_t* e = Entry(n);
    std::copy(store->m_abyUnit, store->m_abyUnit + UNIT_IMAGE_SIZE, e);
    std::fill(e + UNIT_TYPES_AT, e + UNIT_TYPES_AT + UNIT_SLOTS, UNIT_TYPE_NONE);
    return e;
  }
  // Sends the Patch image as it stands and serves until its echo is in, so that the echo cannot
  // come back over what a recall writes next (the echoes come back in order).
  bool SendPatchImage() {
    // Remembers how many notices were there before sending, so that an echo of an earlier patch
    // transfer cannot end the wait. The wait ends with a patch notice that reaches the end of the
    // image.
    const size_t from = view.areaNotices.size();
    store->SetPatchStr(0, store->m_abyPatch, PATCH_IMAGE_SIZE);
    const ui::UINT patch = CSystemData::AreaMessage(AREA_PATCH);
    return ServeUntil([&] {
      return std::any_of(view.areaNotices.begin() + static_cast<std::ptrdiff_t>(from), view.areaNotices.end(),
                         [&](const MessageNotingView::AreaNotice& a) { return a.msg == patch && a.address + a.length >= static_cast<int>(PATCH_IMAGE_SIZE); });
    });
  }
  // Writes a unit's type and its cards into an entry. The unit counts from 0, while the window's
  // SelectedUnit counts from 1: unit 2 here is selected as 3. Card positions beyond the given list
  // keep their former bytes, and the list must not be longer than CARD_SLOTS_PER_UNIT, or it runs
  // on past the unit's own cards.
  static void Fit(uint8_t* e, int side, int unit, int type, std::initializer_list<int> cards) {
    e[(side == SIDE_OUTPUT ? UNIT_TYPES_AT + INPUT_UNIT_SLOTS : UNIT_TYPES_AT) + unit] = static_cast<uint8_t>(type);
    const int first = (side == SIDE_OUTPUT ? 100 : UNIT_CARDS_AT) + CARD_SLOTS_PER_UNIT * unit;
    int p = 0;
    for (int card : cards) e[first + p++] = static_cast<uint8_t>(card);
  }
  std::unique_ptr<CPUnitLibrary> Open(int n, int side = SIDE_INPUT) {
    // The scene's unit link decides which entry the window starts on, so it must be set before the
    // window is built. It also makes entry n the linked one for the changed flags.
    store->m_abyScene[SC_UNIT_LINK] = static_cast<uint8_t>(n);
    auto window = std::make_unique<CPUnitLibrary>(&owner, side, kPageWindowId);
    // A plain expectation, since the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  static std::string Text(const CCLabel& label) { return label.GetText(); }
  static bool Shown(const ui::Window& w) { return w.IsWindowVisible(); }
  int Changed() const { return store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS]; }
  static std::vector<int> EventBytes(int event) {
    std::vector<int> bytes;
    // Takes the events that carry exactly one data byte, m[6]. The number is in m[4] and m[5],
    // high byte first, so event 410 arrives as 1 and 154.
    for (const auto& m : NotedEvents())
      if (m.size() == 7 && (m[4] << 8 | m[5]) == event) bytes.push_back(m[6]);
    return bytes;
  }
  void PressStore(CPUnitLibrary& window) {
    window.Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
    // A failed ASSERT leaves this helper but not the test that called it; it does keep the null
    // popup from being used in the next line.
    ASSERT_NE(window.Panel().StorePopup(), nullptr);
    Click(*window.Panel().StorePopup(), STORE_OK_ID);
    ui::Application::ProcessEvents();
  }
  void PressApplyEdit(CPUnitLibrary& window) {
    window.Panel().OperationButton(LIBRARY_PANEL_APPLY_EDIT).SetState(0, true);
    ASSERT_NE(window.Panel().StorePopup(), nullptr);
    Click(*window.Panel().StorePopup(), STORE_OK_ID);
    ui::Application::ProcessEvents();
  }
  std::vector<uint8_t> ReadEntryFile(int n) {
    char name[32];
    std::snprintf(name, sizeof(name), "Data\\Unit\\Unit.%03d", n);
    std::vector<uint8_t> file(UNIT_IMAGE_SIZE);
    // An empty result means that the file could not be read, which is how the tests tell that
    // nothing was stored for an entry.
    if (files->ReadDataFile(file.data(), file.size(), name) != 1) file.clear();
    return file;
  }
};

TEST_F(UnitLibraryTest, AnEntryWithoutUnitsOnTheSideShowsNothingToEdit) {
  EmptyEntry(5);
  auto window = Open(5);
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 5);
  // Units count from 1 here, so 0 stands for no unit.
  EXPECT_EQ(window->SelectedUnit(), 0);
  for (int i = 0; i < UNIT_LIBRARY_UNITS; ++i) EXPECT_FALSE(window->UnitButton(i).IsEnabled()) << i;
  EXPECT_EQ(window->UnitPicture().BitmapId(), 540);
  EXPECT_EQ(Text(window->UnitName()), "--------");
  EXPECT_FALSE(window->UnitName().IsEnabled());
  for (int s = 0; s < UNIT_LIBRARY_STRIPS; ++s) EXPECT_FALSE(Shown(window->StripPanel(s))) << s;
  EXPECT_FALSE(Shown(window->Caption(0)));
  EXPECT_FALSE(Shown(window->CardPicture(0)));
  EXPECT_FALSE(Shown(window->ScrollBar()));
}

TEST_F(UnitLibraryTest, TheOutputSideShowsSixUnitsAndItsAnalogCards) {
  uint8_t* e = EmptyEntry(7);
  Fit(e, SIDE_OUTPUT, 2, 3, {CARD_VNR4_DA, CARD_VNR4_DA});
  // The output unit names start at 864 with eight bytes each, so the third unit's name lies at 864
  // + 2 * 8 = 880.
  std::memcpy(e + 864 + 16, "STAGE OU", 8);
  auto window = Open(7, SIDE_OUTPUT);
  EXPECT_EQ(window->SideButton(SIDE_OUTPUT).GetState(), 1);
  for (int i = 0; i < OUTPUT_UNIT_SLOTS; ++i) EXPECT_EQ(std::string(window->UnitButton(i).GetText()), "OUT " + std::to_string(i + 1));
  // The output side has fewer units than there are buttons. The spare ones are hidden, whereas
  // buttons of unfitted units on the input side stay visible but disabled.
  for (int i = OUTPUT_UNIT_SLOTS; i < UNIT_LIBRARY_UNITS; ++i) EXPECT_FALSE(Shown(window->UnitButton(i))) << i;
  EXPECT_EQ(window->SelectedUnit(), 3);
  EXPECT_EQ(window->UnitPicture().BitmapId(), 539);
  EXPECT_EQ(Text(window->UnitName()), "STAGE OU");
  EXPECT_EQ(window->Strip(0).Type(), UNIT_SEL_LIBRARY_NO_GAIN);
  EXPECT_EQ(window->Strip(0).PortName().GetText(), std::string("1"));
  SaveImage(*window, "unit_library_output.png");
  ExpectPixel(*window, {60 + 4 + 3, 30 + 46 + 3}, ui::RGB(0xE7, 0xFF, 0xFF), "unit name background");
  // The input side again: its first fitted unit, or none.
  Click(*window, UNIT_LIBRARY_INPUT_ID);
  EXPECT_EQ(window->Side(), SIDE_INPUT);
  EXPECT_EQ(std::string(window->UnitButton(9).GetText()), "IN10");
  EXPECT_EQ(window->SelectedUnit(), 0);
}

TEST_F(UnitLibraryTest, ScrollingWalksTheCardPositionsOfTheUnitKind) {
  uint8_t* e = EmptyEntry(9);
  Fit(e, SIDE_INPUT, 0, 0, {CARD_VNR4_AD, CARD_VNR4_AD, 126, 126, 126, 126, 126, CARD_VNR2_MLAB});
  // The high half of this unit kind uses the last four card positions, so the four-channel card
  // goes into position 8 and the first four bytes play no part in the captions.
  Fit(e, SIDE_INPUT, 3, UNIT_RXZ3_IN_HIGH, {255, 255, 255, 255, 0, 0, 0, kDigitalFourChannelCard});
  auto window = Open(9);
  EXPECT_EQ(window->SelectedUnit(), 1);
  EXPECT_EQ(Text(window->Caption(0)), "SLOT 1");
  EXPECT_EQ(Text(window->Caption(1)), "SLOT 2");
  EXPECT_EQ(window->CardPicture(0).BitmapId(), 191);
  window->SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  // Eight positions with two shown at a time give 8 - 2 = 6 as the last scroll position, with
  // slots 7 and 8 in view.
  EXPECT_EQ(window->ScrollBar().GetPos(), 6);
  EXPECT_EQ(Text(window->Caption(0)), "SLOT 7");
  EXPECT_EQ(Text(window->Caption(1)), "SLOT 8");
  // Each shown card has four strips, so strip 4 is the first one of the lower card, here the
  // two-input card in slot 8.
  EXPECT_EQ(window->Strip(4).PortName().GetText(), std::string("1A"));
  // A further step down at the end must leave the position where it is.
  window->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(window->ScrollBar().GetPos(), 6);

  Click(*window, UNIT_LIBRARY_UNIT_FIRST_ID + 3);   // the upper digital half: positions 5-8
  EXPECT_EQ(window->SelectedUnit(), 4);
  EXPECT_EQ(window->UnitPicture().BitmapId(), 543);
  // Choosing another unit takes the scroll position back from 6 to 0, as this unit has only the
  // positions 0 to 3.
  EXPECT_EQ(window->ScrollBar().GetPos(), 0);
  const char* captions[] = {"SLOT 5", "SLOT 6", "SLOT 7", "SLOT 8"};
  for (int pos = 0; pos < 4; ++pos) {
    // This unit shows one card at a time, so the position goes up to 3. The loop ends there, on
    // slot 8, and the strip checks below rely on that card being in view.
    window->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, pos), 0);
    EXPECT_EQ(Text(window->Caption(0)), captions[pos]);
    EXPECT_FALSE(Shown(window->Caption(1)));
    EXPECT_FALSE(Shown(window->CardPicture(1)));
  }
  // A four-channel card fills the first four strips only.
  for (int s = 0; s < UNIT_LIBRARY_STRIPS; ++s) {
    EXPECT_EQ(window->Strip(s).Type(), s < 4 ? UNIT_SEL_LIBRARY_GAIN : UNIT_SEL_NONE) << s;
    EXPECT_EQ(window->StripChannel(s), s < 4 ? s + 1 : 0) << s;
  }
  SaveImage(*window, "unit_library_digital.png");
}

TEST_F(UnitLibraryTest, TheBInputOfATwoInputChannelSetsOnlyItsOwnBit) {
  uint8_t* e = EmptyEntry(11);
  Fit(e, SIDE_INPUT, 1, 0, {CARD_VNR2_ML, CARD_VNR2_MLAB, 126, 126, 126, 126, 126, 126});
  // Clears the 38 settings bytes of the second input unit, 186 to 223, so that the bit set by the
  // click is the only one in its byte.
  std::fill(e + 148 + 38, e + 148 + 38 + 38, 0);
  auto window = Open(11);
  Click(*window, UNIT_LIBRARY_UNIT_FIRST_ID + 1);
  // One step down brings the two-input card of position 2 to the upper four strips.
  window->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);   // positions 2 and 3
  const char* names[] = {"1A", "1B", "2A", "2B"};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(window->Strip(s).PortName().GetText(), std::string(names[s]));
    // A and B of one channel sit on neighbouring strips: even strips have only the A button, odd
    // strips only the B button.
    EXPECT_EQ(Shown(window->Strip(s).Button(UNIT_SEL_A)), s % 2 == 0) << s;
    EXPECT_EQ(Shown(window->Strip(s).Button(UNIT_SEL_B)), s % 2 == 1) << s;
  }
  EXPECT_EQ(window->Strip(0).Button(UNIT_SEL_A).GetState(), 1);
  // Strips 0 and 1 stand for the same channel. Switching on B on strip 1 therefore has to release
  // A on strip 0, as a single bit holds the choice: 0 for A and 1 for B.
  window->SendMessage(WMU_CONTROL_CLICKED, UnitLibraryStripId(1) + UNIT_SEL_B, 1);
  EXPECT_EQ(window->Strip(1).Button(UNIT_SEL_B).GetState(), 1);
  EXPECT_EQ(window->Strip(0).Button(UNIT_SEL_A).GetState(), 0);
  // Position 2 (p = 1), channel 1: byte 148 + 38 + 0, bit 2.
  const std::vector<uint8_t>& record = window->Record();
  EXPECT_EQ(record[148 + 38], 1 << 2);
  // The range covers just byte 187. With the exact comparison of byte 186 it shows that the click
  // left the neighbouring byte alone.
  EXPECT_TRUE(std::all_of(record.begin() + 148 + 38 + 1, record.begin() + 148 + 38 + 2, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(window->Panel().IsEdited());
  EXPECT_TRUE(window->Panel().OperationButton(LIBRARY_PANEL_APPLY_EDIT).IsEnabled());
  EXPECT_EQ(e[148 + 38], 0) << "the library memory waits for APPLY EDIT";
}

TEST_F(UnitLibraryTest, GainKnobsStopAtTheCardsRange) {
  // The knob value sent, the knob value after the card's limit, and the byte kept in the record.
  // The byte is the shown value less 10: knob 40 on CARD_VNR4_AD stops at 30 and stores 20, while
  // knob 5 gives -5, stored as 251.
  struct Case {
    int card;
    int knob;
    int shown;
    int stored;
    const char* text;
  };
  const Case cases[] = {
      {CARD_VNR4_AD, 40, 30, 20, "-20"},          {CARD_VNR4_AD, 78, 30, 20, "-20"},
      {CARD_VNR2_MLAB, 78, 78, 68, "-68"},        {CARD_VNR4_MLF, 40, 40, 30, "-30"},
      {CARD_VNR2_ML, 40, 40, 30, "-30"},          {CARD_VNR4_AD, 5, 5, 251, " +5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    SCOPED_TRACE(c.knob);
    uint8_t* e = EmptyEntry(12);
    Fit(e, SIDE_INPUT, 0, 0, {c.card});
    auto window = Open(12);
    window->SendMessage(WMU_VALUE_CHANGED, UnitLibraryStripId(0) + UNIT_SEL_GAIN, c.knob);
    EXPECT_EQ(window->Strip(0).GainKnob().GetValue(), c.shown);
    // 148 is where the first input unit's settings start and 6 is the offset of its first gain
    // byte.
    EXPECT_EQ(window->Record()[148 + 6], c.stored);
    window.reset();
  }
  // A digital card keeps the short range too.
  uint8_t* e = EmptyEntry(12);
  Fit(e, SIDE_INPUT, 0, UNIT_RXZ3_IN_LOW, {kDigitalFourChannelCard});
  auto window = Open(12);
  window->SendMessage(WMU_VALUE_CHANGED, UnitLibraryStripId(0) + UNIT_SEL_GAIN, 40);
  // Knob 40 is held at 30, and 30 - 10 = 20 is stored.
  EXPECT_EQ(window->Record()[148 + 6], 20);
}

// An entry's stored gain shows as its card's range allows, and the edit buffer holds what is
// shown before any knob is touched: APPLY EDIT and RECALL take that byte.
TEST_F(UnitLibraryTest, AnEntrysGainBeyondItsCardsRangeIsShownAndHeldClamped) {
  // The stored byte is turned into a knob value by adding 10, limited to the card's range, and
  // written back less 10. For CARD_VNR2_MLAB a stored 100 gives 110, which is limited to 78 and
  // held as 68.
  struct Case {
    int type, card;
    uint8_t stored;
    int shown, held;
  };
  const Case cases[] = {
      {0, CARD_VNR4_AD, 30, 30, 20},                          // knob 40 on the four-channel card
      {UNIT_RXZ3_IN_LOW, kDigitalFourChannelCard, 30, 30, 20},
      {UNIT_RXZ3_IN_LOW, kDigitalFourChannelCard, 100, 30, 20},   // past the knob
      {0, CARD_VNR2_MLAB, 30, 40, 30},                        // the deep range keeps it
      {0, CARD_VNR2_MLAB, 100, 78, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    SCOPED_TRACE(c.stored);
    uint8_t* e = EmptyEntry(12);
    Fit(e, SIDE_INPUT, 0, c.type, {c.card});
    e[148 + 6] = c.stored;
    auto window = Open(12);
    EXPECT_EQ(window->Strip(0).GainKnob().GetValue(), c.shown);
    // No message has been sent to the window yet, so the limit must already have been applied to
    // the edit buffer while it was opening.
    EXPECT_EQ(window->Record()[148 + 6], c.held);
    window.reset();
  }
}

TEST_F(UnitLibraryTest, KeysWalkTheStripControlsAndEnterOpensTheNameEntry) {
  uint8_t* e = EmptyEntry(13);
  // The first card fills strips 0 to 3 and the second strips 4 to 7, so strip 5 lies directly
  // below strip 1.
  Fit(e, SIDE_INPUT, 0, 0, {CARD_VNR2_MLAB, CARD_VNR4_AD});
  auto window = Open(13);
  const auto focus = [] { return GetSkinHost().GetFocusId(); };
  const ui::UINT strip1 = UnitLibraryStripId(1);
  const ui::UINT strip5 = UnitLibraryStripId(5);
  // From strip 1's gain upwards: switch 2, +48V, B (strip 1 is a B strip), then the unit name.
  GetSkinHost().SetFocusId(strip1 + UNIT_SEL_GAIN);
  const ui::UINT up[] = {strip1 + UNIT_SEL_SWITCH, strip1 + UNIT_SEL_48V, strip1 + UNIT_SEL_B, UNIT_LIBRARY_UNIT_NAME_ID};
  // Each pass starts from the focus the last one left, so the expected ids form one unbroken path.
  for (ui::UINT expected : up) {
    window->SendMessage(WMU_KEY, KEY_UP, 0);
    EXPECT_EQ(focus(), expected);
  }
  // Into a strip of the two-input card from outside: the first control it has, A on an A strip.
  const ui::UINT strip0 = UnitLibraryStripId(0);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  for (const Move& m : {Move{UNIT_LIBRARY_UNIT_NAME_ID, KEY_DOWN, strip0 + UNIT_SEL_A},
                        Move{UNIT_LIBRARY_UNIT_NAME_ID, KEY_RIGHT, strip0 + UNIT_SEL_A},
                        Move{strip0 + UNIT_SEL_GAIN, KEY_RIGHT, strip1 + UNIT_SEL_B}}) {
    // Unlike the walk above, each move sets its own starting focus and does not depend on the one
    // before.
    GetSkinHost().SetFocusId(m.from);
    window->SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(focus(), m.to) << m.from << " key " << m.key;
  }
  // Down from the name into the strip below: the line card has no A, B or +48V.
  GetSkinHost().SetFocusId(UnitLibraryStripId(1) + UNIT_SEL_SHORT_NAME);
  window->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(focus(), strip5 + UNIT_SEL_SWITCH);
  // The data wheel on a focused knob steps it at once.
  GetSkinHost().SetFocusId(strip5 + UNIT_SEL_GAIN);
  window->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(3), 0);
  // The wheel's effect is awaited by serving until the knob leaves 10. The check for 13 then shows
  // that all three steps arrived in one change.
  ASSERT_TRUE(ServeUntil([&] { return window->Strip(5).GainKnob().GetValue() != 10; }));
  EXPECT_EQ(window->Strip(5).GainKnob().GetValue(), 13);
  EXPECT_TRUE(window->Panel().IsEdited());
  GetSkinHost().SetFocusId(UNIT_LIBRARY_UNIT_NAME_ID);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);
  ASSERT_NE(window->NamePopup(), nullptr);
  EXPECT_EQ(window->NamePopup()->Mode(), STORE_MODE_SECOND_LONG_NAME);
  Click(*window->NamePopup(), STORE_CANCEL_ID);
  ui::Application::ProcessEvents();
  EXPECT_EQ(window->NamePopup(), nullptr);
}

TEST_F(UnitLibraryTest, StoreKeepsTheCurrentSetupWithItsTrailersAndLinksTheScene) {
  store->m_abyScene[SC_UNIT_LINK] = 3;
  auto window = Open(3);
  // Moves the target from the linked entry 3 to 21, so that the test can tell the store's target
  // from the entry the window opened on.
  window->Panel().List().SetSel(21, LIST_TOP_AUTO, true);
  // A flagged port name of the current setup is saved as the reset glyph.
  const uint8_t flagged[4] = {0xAD, 'x', 'y', 'z'};
  // Port names start at 912 with four bytes each, so offset 8 is the third port of the first unit.
  // The leading 0xAD is the flag, and the store replaces the three characters after it with
  // dashes.
  std::memcpy(store->m_abyUnit + 912 + 8, flagged, 4);
  // A nonzero value here shows that the store writes 0 to this byte of the file instead of copying
  // it.
  store->m_abyUnit[762] = 7;
  // Marks the unit memory as changed beforehand. The store has to take this mark away, since the
  // setup is now saved, and mark the scene instead, since its link moved from 3 to 21.
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = kChangedUnit;
  PressStore(*window);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{21}));
  const std::vector<uint8_t> file = ReadEntryFile(21);
  ASSERT_EQ(file.size(), UNIT_IMAGE_SIZE);
  EXPECT_EQ(file[762], 0);
  // The image is made of two blocks, each closed by a two-letter mark and a checksum. The first
  // covers bytes 0 to 763, with its mark at 764 and checksum at 766; the second covers 768 to
  // 2971, with its mark at 2972 and checksum at 2974.
  EXPECT_EQ(std::string(file.begin() + 764, file.begin() + 766), "UT");
  EXPECT_EQ(ReadStoredChecksum(&file[766], ChecksumOrder::HighFirst), BlockChecksum(file.data(), 764));
  EXPECT_EQ(std::string(file.begin() + 2972, file.begin() + 2974), "UN");
  EXPECT_EQ(ReadStoredChecksum(&file[2974], ChecksumOrder::HighFirst), BlockChecksum(file.data() + 768, 2972 - 768));
  const uint8_t reset[4] = {0xAD, '-', '-', '-'};
  EXPECT_EQ(std::memcmp(&file[912 + 8], reset, 4), 0);
  // The entry in library memory must hold the same bytes as the file, with the resets and new
  // checksums included.
  EXPECT_EQ(std::memcmp(Entry(21), file.data(), UNIT_IMAGE_SIZE), 0);
  EXPECT_EQ(IndexEntry(LIBRARY_KIND_UNIT, 21)[kLibraryStatusAt], kStatusStored);
  EXPECT_EQ(store->GetConsoleSetupByte(118, 0), 21);
  EXPECT_EQ(store->m_abyScene[SC_UNIT_LINK], 21);
  EXPECT_EQ(Changed() & (kChangedUnit | kChangedScene), kChangedScene);
}

TEST_F(UnitLibraryTest, ApplyEditStoresTheEditedCopyAndMarksTheLinkedSetupOnlyWhenItsSettingsDiffer) {
  uint8_t* e = Entry(4);
  std::copy(store->m_abyUnit, store->m_abyUnit + UNIT_IMAGE_SIZE, e);
  Fit(e, SIDE_INPUT, 0, 0, {CARD_VNR4_AD});
  // Gives the entry and the current setup the same unit and card, so that a difference found by
  // APPLY EDIT can only come from the edits below.
  Fit(store->m_abyUnit, SIDE_INPUT, 0, 0, {CARD_VNR4_AD});
  IndexEntry(LIBRARY_KIND_UNIT, 4)[kLibraryStatusAt] = kStatusStored;
  auto window = Open(4);
  // A name edit outside the compared settings: the unit memory stays unmarked.
  window->SendMessage(WMU_LABEL_CLICKED, UNIT_LIBRARY_UNIT_NAME_ID, 0);
  ASSERT_NE(window->NamePopup(), nullptr);
  EXPECT_EQ(window->NamePopup()->Mode(), STORE_MODE_SECOND_LONG_NAME);
  window->NamePopup()->SecondField().SetText("DRUMS   ", 8);
  Click(*window->NamePopup(), STORE_OK_ID);
  ui::Application::ProcessEvents();
  EXPECT_EQ(window->NamePopup(), nullptr);
  EXPECT_EQ(Text(window->UnitName()), "DRUMS   ");
  PressApplyEdit(*window);
  EXPECT_TRUE(window->IsWindowVisible());
  // Input unit names start at 784, so this is the first unit's name.
  EXPECT_EQ(std::memcmp(Entry(4) + 784, "DRUMS   ", 8), 0);
  EXPECT_EQ(ReadEntryFile(4)[784], 'D');
  EXPECT_EQ(Changed() & kChangedUnit, 0);
  EXPECT_FALSE(window->Panel().IsEdited());
  // A gain edit is a setting: now the linked setup differs.
  window->SendMessage(WMU_VALUE_CHANGED, UnitLibraryStripId(0) + UNIT_SEL_GAIN, 12);
  window->SendMessage(WMU_LABEL_CLICKED, UnitLibraryStripId(2) + UNIT_SEL_SHORT_NAME, 0);
  ASSERT_NE(window->NamePopup(), nullptr);
  EXPECT_EQ(window->NamePopup()->Mode(), STORE_MODE_SHORT_NAME);
  window->NamePopup()->FirstField().SetText("KICK", 4);
  Click(*window->NamePopup(), STORE_OK_ID);
  ui::Application::ProcessEvents();
  PressApplyEdit(*window);
  EXPECT_EQ(Changed() & kChangedUnit, kChangedUnit);
  EXPECT_EQ(std::memcmp(Entry(4) + 912 + 8, "KICK", 4), 0);
  // One update for each of the two APPLY EDIT presses, both for entry 4.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{4, 4}));
}

TEST_F(UnitLibraryTest, AProtectedLinkedSceneRefusesTheStoreAndClearMarksTheLinkedMemories) {
  uint8_t* scene = files->SceneDirectoryRecord(40);
  // Makes scene 40 a protected scene that links to entry 6, the entry that is about to be stored.
  scene[kSceneDirStatusAt] = kStatusProtected;
  scene[kSceneDirUnitLinkAt] = 6;
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 1;
  auto window = Open(6);
  window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  EXPECT_EQ(window->Panel().StorePopup(), nullptr);
  ASSERT_NE(window->Panel().MessagePopup(), nullptr);
  EXPECT_EQ(window->Panel().MessagePopup()->Title(), "LIBRARY STORE");
  EXPECT_STREQ(window->Panel().MessagePopup()->Line1().GetText(), "The linked scene is protected!");
  EXPECT_TRUE(ReadEntryFile(6).empty());
  window.reset();
  // With the protection switched off, the same protected scene no longer stands in the way of the
  // CLEAR that follows.
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 0;

  window = Open(6);
  window->Panel().OperationButton(LIBRARY_PANEL_CLEAR).SetState(0, true);
  ASSERT_NE(window->Panel().MessagePopup(), nullptr);
  window->Panel().MessagePopup()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return window->Panel().MessagePopup() == nullptr; }));
  ui::Application::ProcessEvents();
  // Open linked the current scene to entry 6, so clearing that entry touches the setup in use:
  // both the unit and the scene memory are marked.
  EXPECT_EQ(Changed() & (kChangedUnit | kChangedScene), kChangedUnit | kChangedScene);
  EXPECT_EQ(ReadEntryFile(6).size(), UNIT_IMAGE_SIZE);
}

TEST_F(UnitLibraryTest, AConfirmedClearStartsTheViewAfreshFromExit) {
  auto window = Open(6);
  ui::Window* input = window->FindDescendant(UNIT_LIBRARY_INPUT_ID);
  ASSERT_NE(input, nullptr);
  // Puts both the skin's focus id and the window focus on another button first, so that the later
  // checks prove that the clear moved the two of them to EXIT.
  GetSkinHost().SetFocusId(UNIT_LIBRARY_INPUT_ID);
  input->SetFocus();
  window->Panel().OperationButton(LIBRARY_PANEL_CLEAR).SetState(0, true);
  ASSERT_NE(window->Panel().MessagePopup(), nullptr);
  window->Panel().MessagePopup()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return window->Panel().MessagePopup() == nullptr; }));
  ui::Application::ProcessEvents();
  const ui::UINT exit = window->Panel().ChildId(LIBRARY_PANEL_EXIT);
  EXPECT_EQ(exit, 309u);
  EXPECT_EQ(GetSkinHost().GetFocusId(), exit);
  EXPECT_EQ(ui::Window::GetFocus(), window->FindDescendant(exit));
}

TEST_F(UnitLibraryTest, AFailedFileWriteIsReportedAndTheConsoleIsNotTold) {
  namespace fs = std::filesystem;
  fs::path folder;
  for (const auto& item : fs::recursive_directory_iterator(files->ProgramFolder()))
    if (item.is_directory() && item.path().filename() == "UNIT") folder = item.path();
  ASSERT_FALSE(folder.empty());
  fs::remove_all(folder);
  // A plain file under the folder's name makes the write fail, as no entry file can be created
  // below it. The temporary stream is closed at the end of this statement.
  std::ofstream(folder) << "not a folder";
  auto window = Open(8);
  PressStore(*window);
  // The failed store still has to deliver a result. The failure shows in the message and in the
  // absence of a library update event.
  ASSERT_TRUE(WaitResult());
  EXPECT_TRUE(EventWords(EVT_LIB_UPDATE).empty());
  EXPECT_TRUE(std::any_of(view.messages.begin(), view.messages.end(),
                          [](const auto& m) { return m.second.find("Library #08 could not be saved") != std::string::npos; }));
  // Puts an empty folder back in place of the file.
  fs::remove(folder);
  fs::create_directory(folder);
}

TEST_F(UnitLibraryTest, RecallSendsTheMergedSetupAndWaitsForItsEcho) {
  uint8_t* e = Entry(15);
  // The entry is an exact copy of the current setup, so the recall has nothing to change in the
  // unit memory and only the scene is marked, for its new link.
  std::copy(store->m_abyUnit, store->m_abyUnit + UNIT_IMAGE_SIZE, e);
  auto window = Open(15);
  Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  // The loading event goes out twice, with 1 and then with 0.
  EXPECT_EQ(EventBytes(kLoadingEvent), (std::vector<int>{1, 0}));
  // The result can arrive while the echo is still awaited, so the test serves on until that state
  // has ended before it reads the flags.
  ASSERT_TRUE(ServeUntil([&] { return store->m_nSyncState != SYNC_UNIT_ECHO; }));
  EXPECT_EQ(Changed() & (kChangedUnit | kChangedScene), kChangedScene) << "nothing changed, nothing edited";
  EXPECT_EQ(store->m_abyScene[SC_UNIT_LINK], 15);
  EXPECT_EQ(store->GetConsoleSetupByte(118, 0), 15);
  // An echo that never comes does not hold the wait past going offline.
  store->m_nSyncState = SYNC_UNIT_ECHO;
  view.SendMessage(WMU_SET_OFFLINE, 1, 0);
  EXPECT_NE(store->m_nSyncState, SYNC_UNIT_ECHO);
}

TEST_F(UnitLibraryTest, RecallWithAutoGainAdjustmentResendsTheStereoAttenuators) {
  // Input unit 1 with a line card; stereo input 96 fed by its first port, adjusted.
  Fit(store->m_abyUnit, SIDE_INPUT, 0, 0, {CARD_VNR4_AD});
  store->SetUnitStr(0, store->m_abyUnit, UNIT_IMAGE_SIZE);
  // Waits until the unit transfer has settled, either idle or offline, before the patch is
  // changed.
  ASSERT_TRUE(ServeUntil([&] { return store->m_nSyncState == SYNC_IDLE || store->m_nSyncState == SYNC_OFFLINE; }));
  // Each source is a two-byte word, so input 96 lies 192 bytes into the table. The value 0 is the
  // first port of the first input unit.
  PutWordBigEndian(store->m_abyPatch + PATCH_INPUT_SOURCES + 2 * 96, 0);
  ASSERT_TRUE(SendPatchImage());
  store->m_abyScene[SC_AUTO_GAIN] = 1;
  // One bit for each channel, eight to a byte: 96 / 8 = 12 and 96 % 8 = 0, so this is bit 0 of
  // byte 12.
  store->m_abyScene[SC_GAIN_ADJUST + 96 / 8] |= 1 << (96 % 8);
  uint8_t* e = Entry(16);
  std::copy(store->m_abyUnit, store->m_abyUnit + UNIT_IMAGE_SIZE, e);
  e[148 + 6] = static_cast<uint8_t>(e[148 + 6] + 6);   // six steps less gain
  ui::Application::ProcessEvents();
  // The setup above may have caused scene writes of its own. Serving the events first and clearing
  // the list afterwards leaves just those of the recall.
  NotedSceneWrites().clear();
  auto window = Open(16);
  Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  ASSERT_TRUE(WaitResult());
  const auto writes = NotedSceneWrites();
  // The adjusted stereo attenuators must go out as one block of 8 bytes at 12108, and no scene
  // write may start at 14476.
  EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const SceneWrite& w) { return w.address == 12108 && w.length == 8; }));
  EXPECT_FALSE(std::any_of(writes.begin(), writes.end(), [](const SceneWrite& w) { return w.address == 14476; }));
}

// The changed ports are judged on the patch as the recall's clear left it: a channel whose
// source the clear took keeps its adjustment, as it has no port that changed.
TEST_F(UnitLibraryTest, RecallWithAutoGainJudgesChangedPortsAfterThePatchIsCleared) {
  Fit(store->m_abyUnit, SIDE_INPUT, 0, 0, {CARD_VNR4_AD});
  store->SetUnitStr(0, store->m_abyUnit, UNIT_IMAGE_SIZE);
  ASSERT_TRUE(ServeUntil([&] { return store->m_nSyncState == SYNC_IDLE || store->m_nSyncState == SYNC_OFFLINE; }));
  PutWordBigEndian(store->m_abyPatch + PATCH_INPUT_SOURCES, 0);   // CH 1 from the card's first port
  ASSERT_TRUE(SendPatchImage());
  store->m_abyScene[SC_AUTO_GAIN] = 1;
  // Switches on the adjustment for CH 1, which is bit 0 of the first byte.
  store->m_abyScene[SC_GAIN_ADJUST] |= 1;
  EmptyEntry(17);   // no input unit 1: the recall clears CH 1's source
  ui::Application::ProcessEvents();
  auto window = Open(17);
  Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  ASSERT_TRUE(WaitResult());
  // Confirms that the recall really took the source away; without that, the keep bit checked next
  // would say nothing about the order of the two steps.
  EXPECT_EQ(GetWordBigEndian(store->m_abyPatch + PATCH_INPUT_SOURCES), io::kWordNone);
  EXPECT_EQ(ProgramVirtualCmu().PatchKeepMask[0] & 1, 1);
}

TEST_F(UnitLibraryTest, TheCompositionOpensTheWindowForThePagesAndTheStoreChain) {
  // The last argument asks for the output side, and the given window id becomes the control id.
  std::unique_ptr<CPBase> window = SystemPopupSlot::Get().OpenUnitLibrary(&owner, kPageWindowId, true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(static_cast<CPUnitLibrary&>(*window).Side(), SIDE_OUTPUT);
  EXPECT_EQ(window->GetDlgCtrlID(), kPageWindowId);
  window.reset();
  window = LibraryPopupSlot::Get().OpenStoreChainWindow(&owner, LIBRARY_KIND_UNIT);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(static_cast<CPUnitLibrary&>(*window).Side(), SIDE_INPUT);
  // The store chain passes no id of its own, and the window then carries 65535, the highest 16-bit
  // value.
  EXPECT_EQ(window->GetDlgCtrlID(), 65535u);
}

}  // namespace
