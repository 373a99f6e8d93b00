// The GEQ LIBRARY window on the real store, data files and simulation: the preview of an entry,
// the LIMIT clamp, what RECALL sends and what STORE keeps.
#include <memory>

#include "controls/base/skin_host.h"
#include "data/accessors/geq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/sync/event_numbers.h"
#include "screens/library/windows/geq_library.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// The tests fill library entries or the scene, open the GEQ library window on an entry, and
// compare its edit buffer, its controls and the events it causes. A record body holds one signed
// gain byte per band, a flag byte with the on state in bit 0 and the LIMIT range from bit 5 up,
// and four notches as frequency and Q pairs. RECALL sends such a record to the selected GEQ, and
// STORE fills one from it. The selected GEQ, its link and the preview setting must therefore be in
// place before a button is pressed.
constexpr int kGeqLastNumberByte = 112;
constexpr int kGeqRecordEvent = 2816;
constexpr int kLibraryOpEvent = 292;

class GeqLibraryTest : public LibraryTest {
 protected:
  std::unique_ptr<CPGeqLibrary> OpenGeqLibrary(int number) {
    // Written before the window is built, because the window opens on the entry this byte names.
    store->m_abyConsoleSetup[0][kGeqLastNumberByte] = static_cast<uint8_t>(number);
    auto window = std::make_unique<CPGeqLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  uint8_t* Entry(int n) { return LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_GEQ, n); }
  // A stored entry with every band at `gain` and the flag byte `flags`.
  void StoreEntry(int n, int gain, uint8_t flags) {
    uint8_t* r = Entry(n);
    r[kLibraryStatusAt] = kStatusStored;
    // Gains are in half decibels, negative ones in two's complement: 20 is +10 dB and 0xFA, read
    // as -6, is -3 dB.
    for (int b = 0; b < GEQ_BANDS; ++b) r[kLibraryBodyAt + b] = static_cast<uint8_t>(gain);
    r[kLibraryBodyAt + GEQ_LIBRARY_FLAGS_AT] = flags;
  }
  // Returns the payloads of one event in the order they were noted. The number is in bytes 4 and
  // 5, high byte first, and messages with nothing after byte 5 are passed over.
  static std::vector<std::vector<uint8_t>> Events(int event) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& m : NotedEvents())
      if (m.size() > 6 && (m[4] << 8 | m[5]) == event) found.emplace_back(m.begin() + 6, m.end());
    return found;
  }
  void SelectGeq(int g, bool on, bool linked) {
    store->m_abyConsoleSetup[0][CS_SELECTED_GEQ] = static_cast<uint8_t>(g);
    // Through the simulation, so that no echo still on its way undoes it.
    SetGeqOn(g, on ? 1 : 0);
    // The link below is written straight into the scene, so the on state is first waited for and
    // given some further time to settle.
    ASSERT_TRUE(ServeUntil([&] { return IsGeqOn(g) == (on ? 1 : 0); }));
    Serve(20);
    // GEQs link in pairs, one bit per pair, so a byte covers 16 of them. GEQ 4 is in pair 2: byte
    // 0, mask 4. The other pairs' bits are kept.
    uint8_t& link = store->m_abyScene[SC_GEQ_LINK + g / 16];
    const uint8_t bit = static_cast<uint8_t>(1u << ((g / 2) % 8));
    link = static_cast<uint8_t>(linked ? link | bit : link & ~bit);
  }
};

TEST_F(GeqLibraryTest, AnEmptyEntryPreviewsAFlatGeqWithFourLowNotchesOff) {
  auto window = OpenGeqLibrary(60);
  const std::vector<uint8_t>& buffer = window->EditBuffer();
  for (int b = 0; b < GEQ_BANDS; ++b) EXPECT_EQ(buffer[b], 0) << b;
  EXPECT_EQ(buffer[GEQ_LIBRARY_FLAGS_AT], 0);   // notches off, LIMIT +-15 dB
  // Four pairs of frequency and Q, one for each notch.
  const uint8_t notches[] = {40, 2, 64, 2, 88, 2, 112, 2};
  EXPECT_TRUE(std::equal(std::begin(notches), std::end(notches), buffer.begin() + GEQ_LIBRARY_NOTCHES_AT));
  EXPECT_EQ(window->Limit().Choice(0).GetState(), 1);
  EXPECT_EQ(window->Notch().QKnob().GetValue(), 2);
  // The knob's position is not the stored byte: notch 1's frequency of 40 shows as 32.
  EXPECT_EQ(window->Notch().FreqKnob().GetValue(), 32);
  EXPECT_STREQ(window->Notch().OnButton().GetText(), "NOTCH 1 OFF");
  EXPECT_EQ(window->DbScale().BitmapId(), 235);
  EXPECT_EQ(window->FreqScale().BitmapId(), 259);
  // Every range's and every LIMIT's scale is art the program has, not an empty strip.
  for (int id : {257, 258, 259, 235, 471, 472, 473}) EXPECT_FALSE(ui::Bitmap::FromResource(id).IsNull()) << id;
  SaveImage(*window, "geq_library.png");
}

TEST_F(GeqLibraryTest, LimitMinus24ClampsPositiveGainsForGoodAndMarksTheEntryEdited) {
  StoreEntry(5, 20, 0);
  auto window = OpenGeqLibrary(5);
  EXPECT_EQ(window->Fader(0).GetValue(), 20);
  // Choice 3 is the -24 dB range, which has no room above 0, so a gain of 20 falls to 0. It is
  // stored as 3 from bit 5 up, which is 0x60.
  window->Limit().Choice(3).SetState(1, true);
  EXPECT_TRUE(window->Panel().IsEdited());
  EXPECT_EQ(window->EditBuffer()[GEQ_LIBRARY_FLAGS_AT] >> 5, 3);
  EXPECT_EQ(window->Fader(0).GetValue(), 0);
  // The clamp changed the buffer itself, so going back to the widest range does not bring the 20
  // back.
  window->Limit().Choice(0).SetState(1, true);
  for (int b = 0; b < GEQ_BANDS; ++b) EXPECT_EQ(window->EditBuffer()[b], 0) << b;
  // The band ranges only change what the faders show.
  window->RangeButton(2).SetState(1, true);
  EXPECT_EQ(window->BandRange(), 2);
  EXPECT_EQ(window->FreqScale().BitmapId(), 258);
}

TEST_F(GeqLibraryTest, AFlagByteWithAnUnknownRangeLeavesTheLimitAsItWas) {
  StoreEntry(6, 40, 0x60);   // -24 dB: clamps to 0
  StoreEntry(7, 40, 0x80);   // range bits read 4
  auto window = OpenGeqLibrary(6);
  // The list counts from 0 and entries from 1, so row 6 is entry 7.
  window->Panel().List().SetSel(6, LIST_TOP_AUTO, true);
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 7);
  // Entry 7's range reads 0x80 >> 5 = 4, which matches none of the choices 0-3, so the button lit
  // by entry 6 stays lit.
  EXPECT_EQ(window->Limit().Choice(3).GetState(), 1);
  EXPECT_EQ(window->EditBuffer()[0], 40);   // no range applied, nothing clamped
}

TEST_F(GeqLibraryTest, RecallKeepsTheGeqsOnStateAndFollowsTheLinkAndThePreview) {
  struct Case {
    bool linked, preview;
    int address;
    bool copyAndOp;
  };
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  // The record's event number is 2816 plus the GEQ, with 128 more when it is linked: 2820 for GEQ
  // 4 alone, 2948 for the linked pair. With the preview on, the record still goes out but neither
  // the operation nor the copy does.
  for (const Case& c : {Case{false, false, kGeqRecordEvent + 4, true}, Case{true, false, kGeqRecordEvent + 4 + 128, true},
                        Case{false, true, kGeqRecordEvent + 4, false}}) {
    SCOPED_TRACE(c.linked * 2 + c.preview);
    // Events and results of the round before are dropped, because the counts below expect exactly
    // one of each.
    NotedEvents().clear();
    owner.results.clear();
    StoreEntry(9, 4, 0);   // stored from a GEQ that was off
    SelectGeq(4, true, c.linked);
    store->m_abyConsoleSetup[0][CS_PREVIEW] = c.preview ? 3 : 0;
    store->m_abyCommonSetup[CM_SYSTEM] = 2;   // a second console takes a copy of the record
    auto window = OpenGeqLibrary(9);
    window->Panel().OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner.results.back(), 1);
    const auto records = Events(c.address);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 61u);
    EXPECT_EQ(records[0][kLibraryBodyAt], 4);
    // The entry was stored with bit 0 clear, yet the record sent has it set: the on state comes
    // from the GEQ that receives the recall.
    EXPECT_EQ(records[0][kLibraryBodyAt + GEQ_LIBRARY_FLAGS_AT] & 1, 1);
    const auto ops = Events(kLibraryOpEvent);
    if (c.copyAndOp) {
      ASSERT_EQ(ops.size(), 1u);
      // The third byte names GEQ 4, and the last is 64 only when the pair is linked.
      EXPECT_EQ(ops[0], (std::vector<uint8_t>{5, 126, 4, static_cast<uint8_t>(c.linked ? 64 : 0)}));
      const auto copies = Events(EVT_LIBRARY_RECORD_COPY);
      ASSERT_EQ(copies.size(), 1u);
      // The copy is the same 61-byte record behind a header of four bytes, in which 9 is the entry
      // and 4 the GEQ.
      ASSERT_EQ(copies[0].size(), 65u);
      EXPECT_EQ(std::vector<uint8_t>(copies[0].begin(), copies[0].begin() + 4), (std::vector<uint8_t>{12, 9, 4, 0}));
      EXPECT_TRUE(std::equal(records[0].begin(), records[0].end(), copies[0].begin() + 4));
    } else {
      EXPECT_TRUE(ops.empty());
      EXPECT_TRUE(Events(EVT_LIBRARY_RECORD_COPY).empty());
    }
    EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumberByte, 0), 9);
  }
  store->m_abyCommonSetup[CM_SYSTEM] = 0;
}

TEST_F(GeqLibraryTest, StoreKeepsTheCurrentGeqAndTellsTheConsole) {
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  SelectGeq(2, false, false);
  // These two values go straight into the scene, after SelectGeq has finished serving the
  // simulation.
  store->m_abyScene[GeqBandAddress(2, 7)] = 0xFA;   // -3 dB
  store->m_abyScene[GeqParamAddress(2, 0, 0)] = 100;
  auto window = OpenGeqLibrary(30);
  window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(window->Panel().StorePopup(), nullptr);
  Click(*window->Panel().StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(Entry(30)[kLibraryStatusAt], kStatusStored);
  // The gain is kept as the raw byte, so its sign survives the trip into the library.
  EXPECT_EQ(Entry(30)[kLibraryBodyAt + 7], 0xFA);
  EXPECT_EQ(Entry(30)[kLibraryBodyAt + GEQ_LIBRARY_NOTCHES_AT], 100);
  // Here the base is followed by the entry number, 2816 + 30 = 2846, where a recall adds the GEQ's
  // number to the same base.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{kGeqRecordEvent + 30});
  EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumberByte, 0), 30);
}

TEST_F(GeqLibraryTest, CursorKeysWalkThePreviewAndLeaveThePanelToTheLeft) {
  // The target is worked out from an id and a key alone, so these checks need no window. A result
  // of 0 means that the key has no target within the preview.
  EXPECT_EQ(CPGeqLibrary::PreviewFocusTarget(GEQ_LIBRARY_FADER_FIRST_ID + 11, KEY_RIGHT), GEQ_LIBRARY_RANGE_FIRST_ID);
  EXPECT_EQ(CPGeqLibrary::PreviewFocusTarget(GEQ_LIBRARY_FADER_FIRST_ID + 5, KEY_DOWN), GEQ_LIBRARY_NOTCH_ID + 1);
  EXPECT_EQ(CPGeqLibrary::PreviewFocusTarget(GEQ_LIBRARY_FADER_FIRST_ID, KEY_LEFT), 0u);
  EXPECT_EQ(CPGeqLibrary::PreviewFocusTarget(GEQ_LIBRARY_LIMIT_ID + 4, KEY_LEFT), GEQ_LIBRARY_NOTCH_ID + 3);
  EXPECT_EQ(CPGeqLibrary::PreviewFocusTarget(GEQ_LIBRARY_NOTCH_ID + 3, KEY_DOWN), 0u);
  auto window = OpenGeqLibrary(60);
  const ui::UINT list = GEQ_LIBRARY_BASE_ID + LIBRARY_PANEL_LIST;
  window->Panel().FocusControl(list);
  GetSkinHost().SetFocusId(list);
  window->SendMessage(WMU_KEY, KEY_LEFT, 0);
  // LEFT from the list enters the preview at the first range button. DOWN then moves to the
  // second, and ENTER presses it, which selects range 1.
  EXPECT_EQ(GetSkinHost().GetFocusId(), GEQ_LIBRARY_RANGE_FIRST_ID);
  window->SendMessage(WMU_KEY, KEY_DOWN, 0);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(window->BandRange(), 1);
}

}  // namespace
