// The INPUT and OUTPUT EQ LIBRARY windows on the real store, data files and simulation: the
// empty preview, the band editor's writes, STORE and RECALL, the keys that leave the panel.
#include <memory>

#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "screens/library/windows/eq_library.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Each test opens an EQ library window on a chosen entry, works its controls through state changes
// and messages, then checks the edit buffer, the stored record or the bytes sent. A band takes
// four bytes: Q, frequency, gain, and a packed byte with the type in bits 0-2 and the slope in
// bits 3-4. An input record puts three HPF bytes (on, frequency, slope) before its bands, while an
// output record starts with band 0. Console bytes and records are filled before the window opens,
// and STORE and RECALL are waited for before their effects are read.
constexpr ui::UINT kInEditor = 2071, kOutEditor = 2061;

class EqLibraryTest : public LibraryTest {
 protected:
  // With the confirm byte at 0 a press of RECALL goes straight through, so the recall test waits
  // for the result without answering a popup.
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  }
  template <class Window>
  std::unique_ptr<Window> Open(int number) {
    // The entry number has to be in the console setup before the window is built, since the window
    // opens on the entry named there. Byte 96 serves the input side and byte 98 the output side.
    store->m_abyConsoleSetup[0][std::is_same_v<Window, CPInputEqLibrary> ? 96 : 98] = static_cast<uint8_t>(number);
    auto window = std::make_unique<Window>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  // STORE only opens a popup; the record is written after its OK. A failed ASSERT here leaves this
  // helper but not the test that called it.
  void PressStore(CPEqLibrary& window) {
    window.Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
    ASSERT_NE(window.Panel().StorePopup(), nullptr);
    Click(*window.Panel().StorePopup(), STORE_OK_ID);
    ASSERT_TRUE(WaitResult());
  }
  // Points into the library memory itself, so writing through it changes the entry that a window
  // opened later will show.
  uint8_t* Entry(int kind, int n) { return LibraryRecordOf(files->LibraryMemory(), kind, n); }
};

TEST_F(EqLibraryTest, AnEmptyEntryPreviewsFlatBandsAtTheSidesFrequencies) {
  auto output = Open<CPOutputEqLibrary>(90);
  // Bands run from the highest frequency down: band 0 stands at 112 and band 5 at 16.
  const int freqs[] = {112, 92, 72, 48, 28, 16};
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(output->Band(b)[0], 23) << b;
    EXPECT_EQ(output->Band(b)[1], freqs[b]) << b;
    EXPECT_EQ(output->Band(b)[2], 0) << b;
  }
  SaveImage(*output, "output_eq_library.png");
  output.reset();
  auto input = Open<CPInputEqLibrary>(150);
  EXPECT_EQ(input->Band(3)[1], 36);
  EXPECT_EQ(input->EditBuffer()[1], 28);   // HPF frequency
  SaveImage(*input, "input_eq_library.png");
}

TEST_F(EqLibraryTest, TheBandEditorWritesTypesAndTheFilterSlope) {
  auto input = Open<CPInputEqLibrary>(150);
  CCEqBand& editor = input->Editor();
  // A Q of 17 is planted as a marker, to show later that the slope went into another byte.
  input->Band(0)[0] = 17;
  editor.FilterButton().SetState(1, true);
  EXPECT_EQ(input->Band(0)[3] & 7, 3);
  // While the band is a filter, the Q knob's message sets bits 3-4 of the packed byte. Slope 2
  // with type 3 makes the low five bits 2 * 8 + 3 = 19.
  input->SendMessage(WMU_VALUE_CHANGED, kInEditor + EQB_Q_KNOB, 2);   // the slope, not Q
  EXPECT_EQ((input->Band(0)[3] >> 3) & 3, 2);
  EXPECT_EQ(input->Band(0)[0], 17);
  EXPECT_TRUE(input->Panel().IsEdited());
  // Leaving the filter gives the knob back its Q meaning, and the untouched 17 must show again.
  editor.FilterButton().SetState(0, true);
  EXPECT_EQ(editor.QKnob().GetValue(), 17);
  editor.ShelvingButton().SetState(1, true);
  // The same button writes a different type by band: shelving gives 1 on band 0 but 2 on input
  // band 3, the lowest.
  EXPECT_EQ(input->Band(0)[3] & 7, 1);
  input->BandButton(3).SetState(1, true);
  EXPECT_EQ(input->SelectedBand(), 3);
  input->Editor().ShelvingButton().SetState(1, true);
  EXPECT_EQ(input->Band(3)[3] & 7, 2);
  input.reset();
  auto output = Open<CPOutputEqLibrary>(90);
  output->BandButton(5).SetState(1, true);
  output->Editor().FilterButton().SetState(1, true);
  // The filter type also depends on the end of the range: 4 on band 5, 3 on band 0.
  EXPECT_EQ(output->Band(5)[3] & 7, 4);
  output->BandButton(0).SetState(1, true);
  output->Editor().FilterButton().SetState(1, true);
  EXPECT_EQ(output->Band(0)[3] & 7, 3);
}

TEST_F(EqLibraryTest, ABandThatIsNoFilterShowsTheQFaceAfterAFilterBand) {
  struct Case {
    bool input;
    int filterBand, slopeFace, otherBand;
  };
  // Rows: the side, a band switched to its filter, the Q knob's face then, a band shown next.
  const Case cases[] = {{true, 0, EQB_SCALE_SLOPE_HIGH, 1},
                        {false, 0, EQB_SCALE_SLOPE_HIGH, 2},
                        {false, 5, EQB_SCALE_SLOPE_LOW, 3}};
  // Each row opens a window of its own, so the knob's face cannot carry over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filterBand);
    std::unique_ptr<CPEqLibrary> window;
    if (c.input) window = Open<CPInputEqLibrary>(150);
    else window = Open<CPOutputEqLibrary>(90);
    window->BandButton(c.filterBand).SetState(1, true);
    window->Editor().FilterButton().SetState(1, true);
    EXPECT_EQ(window->Editor().QKnob().GetType(), c.slopeFace);
    window->BandButton(c.otherBand).SetState(1, true);
    // One editor serves all the bands, so choosing another band must replace both the face and the
    // range that the filter left on the knob.
    EXPECT_EQ(window->Editor().QKnob().GetType(), EQB_SCALE_Q);
    EXPECT_EQ(window->Editor().QKnob().GetMax(), 40);
  }
}

TEST_F(EqLibraryTest, TheGraphKeepsMarkingTheHpfWhileTheHpfOrTheCrossoverIsEdited) {
  auto input = Open<CPInputEqLibrary>(150);
  input->BandButton(2).SetState(1, true);
  input->Hpf().Knob().SetFocus();
  // The input side has bands 0-3, so the graph uses index 4 for the HPF. Band 2 stays the selected
  // band meanwhile.
  ASSERT_EQ(input->Graph().GetActiveBand(), 4);
  struct Edit {
    ui::UINT id;
    int value;
  };
  // Rows: the HPF frequency knob, ON, a slope button, a crossover gain button.
  const Edit edits[] = {{2055, 10}, {2056, 1}, {2058, 1}, {2063, 1}};
  for (const Edit& e : edits) {
    // The frequency knob reports a changed value and the buttons report a click, so the message
    // depends on the id.
    input->SendMessage(e.id == 2055 ? WMU_VALUE_CHANGED : WMU_CONTROL_CLICKED, e.id, e.value);
    EXPECT_EQ(input->Graph().GetActiveBand(), 4) << e.id;
  }
  // The buffer does not hold the knob's position as such: position 10 is stored as 14.
  EXPECT_EQ(input->EditBuffer()[1], 14);
  EXPECT_EQ(input->EditBuffer()[0], 1);
  EXPECT_EQ(input->EditBuffer()[2], 1);
  // The crossover gain shares band 0's packed byte, in the two bits above the slope: choice 1 adds
  // 64.
  EXPECT_EQ(input->Band(0)[3] >> 6, 1);
  EXPECT_TRUE(input->Crossover().Choice(1).GetState());
  EXPECT_TRUE(input->Panel().IsEdited());
  // Focus on an editor knob hands the mark back to band 2, which was selected before the HPF took
  // it.
  input->Editor().FKnob().SetFocus();
  EXPECT_EQ(input->Graph().GetActiveBand(), 2);
}

TEST_F(EqLibraryTest, StoreTakesTheBandsAndTheHpfButNotTheSwitchOrTheAttenuator) {
  store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = 5;
  SetInputHpfOn(5, 1);
  SetInputHpfFreq(5, 40);
  SetInputHpfSlope(5, 2);
  // The setters' values are waited for until they read back, so that STORE does not run on the old
  // HPF settings.
  ASSERT_TRUE(ServeUntil(
      [] { return GetInputHpfOn(5) == 1 && GetInputHpfFreq(5) == 40 && GetInputChannelHpfSlope(5) == 2; }));
  // Band 1's frequency on channel 5 is written straight into the scene.
  store->m_abyScene[InputEqParamAddress(5, 1, 1)] = 77;
  auto input = Open<CPInputEqLibrary>(40);
  PressStore(*input);
  const uint8_t* r = Entry(LIBRARY_KIND_INPUT_EQ, 40) + kLibraryBodyAt;
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 40);
  EXPECT_EQ(r[2], 2);
  // Three HPF bytes, the four bytes of band 0, then one more for band 1's frequency: offset 8.
  EXPECT_EQ(r[3 + 4 + 1], 77);
  // The update word is a base for the library plus the entry number: 768 + 40 here, and 1024 + 40
  // for the output side below.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{808});
  // Both lists are emptied so that what is read next belongs to the output store alone.
  NotedEvents().clear();
  owner.results.clear();
  auto output = Open<CPOutputEqLibrary>(40);
  PressStore(*output);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{1064});
}

TEST_F(EqLibraryTest, RecallSendsTheCheckedRecordToTheChannel) {
  store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = 2;
  uint8_t* r = Entry(LIBRARY_KIND_OUTPUT_EQ, 30);
  r[kLibraryStatusAt] = kStatusStored;
  // An output record has no HPF bytes in front, so band b's frequency sits at 4 * b + 1 of the
  // body.
  for (int b = 0; b < 6; ++b) r[kLibraryBodyAt + 4 * b + 1] = 60;
  r[kLibraryBodyAt + 1] = 200;   // frequency past the last
  auto output = Open<CPOutputEqLibrary>(30);
  EXPECT_EQ(output->Editor().FKnob().GetValue(), 120);   // shown clamped
  output->Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
  ASSERT_TRUE(WaitResult());
  std::vector<uint8_t> sent;
  // Bytes 4 and 5 of a message hold the event number, high byte first, and the payload starts at
  // byte 6. The number sought is 1792 plus output 2, or 1794, which arrives as 7 and 2.
  for (const auto& m : NotedEvents())
    if (m.size() > 6 && (m[4] << 8 | m[5]) == 1792 + 2) sent.assign(m.begin() + 6, m.end());
  ASSERT_EQ(sent.size(), 45u);
  // The stored 200 must be brought down to 124 or less on its way out, while the valid 60 of band
  // 1 passes unchanged.
  EXPECT_LE(sent[kLibraryBodyAt + 1], 124);
  EXPECT_EQ(sent[kLibraryBodyAt + 5], 60);
  EXPECT_EQ(store->GetConsoleSetupByte(98, 0), 30);
}

TEST_F(EqLibraryTest, LeftFromTheListGoesToGainAndFromRecallOrStoreToFrequency) {
  enum class Band { Usable, Filter, FilterLocked };   // G shown; G hidden by the filter, its button enabled or not
  struct Case {
    int from;
    Band band;
    int to;
  };
  // Rows: the panel control left from, the shown band, the control that takes the focus.
  const Case cases[] = {
      {LIBRARY_PANEL_LIST, Band::Usable, EQB_G_KNOB},          {LIBRARY_PANEL_RECALL, Band::Usable, EQB_F_KNOB},
      {LIBRARY_PANEL_STORE, Band::Usable, EQB_F_KNOB},         {LIBRARY_PANEL_LIST, Band::Filter, EQB_FILTER_BUTTON},
      {LIBRARY_PANEL_LIST, Band::FilterLocked, EQB_SHELF_BUTTON},
  };
  struct Side {
    bool input;
    ui::UINT base, editor;
  };
  // The two windows number their controls differently, and 2071 is the editor in one but the panel
  // in the other, so ids must be built from the right side's bases.
  for (const Side& side : {Side{true, 2081, kInEditor}, Side{false, 2071, kOutEditor}}) {
    SCOPED_TRACE(side.input);
    std::unique_ptr<CPEqLibrary> window;
    if (side.input) window = Open<CPInputEqLibrary>(150);
    else window = Open<CPOutputEqLibrary>(90);
    window->BandButton(0).SetState(1, true);
    for (const Case& c : cases) {
      CCButton& filter = window->Editor().FilterButton();
      // The window is kept for all the cases, so each one sets both the filter's state and its
      // enabling instead of relying on the case before.
      filter.SetState(c.band == Band::Usable ? 0 : 1, true);
      filter.SetEnable(c.band != Band::FilterLocked);
      ASSERT_EQ(window->Editor().GKnob().IsWindowVisible(), c.band == Band::Usable);
      const ui::UINT id = side.base + static_cast<ui::UINT>(c.from);
      // The panel's own focus and the host's focus id are both put on the starting control before
      // the key is sent.
      window->Panel().FocusControl(id);
      GetSkinHost().SetFocusId(id);
      window->SendMessage(WMU_KEY, KEY_LEFT, 0);
      EXPECT_EQ(GetSkinHost().GetFocusId(), side.editor + static_cast<ui::UINT>(c.to)) << c.from << " band " << int(c.band);
    }
  }
}

}  // namespace
