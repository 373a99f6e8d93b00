// The INPUT and OUTPUT CHANNEL LIBRARY windows on the real store, data files and simulation:
// which entries fit which channel, the INITIAL entry fitted to the console on RECALL, the
// pair rules of the preview's pans, delays and sends, STORE, tracking, and the CH VIEW
// openers of the program's composition.
#include <memory>
#include <vector>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/sync/event_numbers.h"
#include "screens/channel/in_ch_view.h"
#include "screens/channel/in_ch_view_popups.h"
#include "screens/library/windows/input_channel_library.h"
#include "screens/library/windows/output_channel_library.h"
#include "screens/page/function_captions.h"
#include "tests/screens/library/library_fixture.h"

namespace {

using IR = InputChannelLibraryRecord;
using OR = OutputChannelLibraryRecord;

// The tests write library entries and setup bytes straight into memory, open a window on them, and
// judge it by its controls, by the result its owner receives and by the events the simulation
// notes. Noted events and owner results both accumulate, so a test with several rounds clears them
// before each one it measures.
class ChannelLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // With both bytes at 0 a click on RECALL runs through to its result, with no further answer
    // needed from the test.
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  }
  // The pointer leads into the live library memory, so a write through it changes the entry
  // itself, and a read after STORE sees what was stored.
  uint8_t* Entry(int kind, int n) { return LibraryRecordOf(files->LibraryMemory(), kind, n); }
  // A stored entry with the given first data byte (origin or kind) and paired byte.
  uint8_t* Stored(int kind, int n, uint8_t first, bool paired) {
    // Besides the status, only the first two body bytes are set. The rest keep what the entry held
    // before, so a test sets each further field it relies on.
    uint8_t* r = Entry(kind, n);
    r[kLibraryStatusAt] = kStatusStored;
    r[kLibraryBodyAt] = first;
    r[kLibraryBodyAt + 1] = paired;
    return r;
  }
  std::unique_ptr<CPInputChannelLibrary> OpenInput(int number, int channel) {
    // The window is given the channel but not the entry number, which it takes from Console Setup
    // byte 106. The bytes must therefore be in place before it is constructed.
    store->m_abyConsoleSetup[0][106] = static_cast<uint8_t>(number);
    store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = static_cast<uint8_t>(channel);
    auto window = std::make_unique<CPInputChannelLibrary>(&owner, channel, 1);
    // This is an EXPECT because an ASSERT returns without a value and cannot stand in a function
    // that returns the window.
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  std::unique_ptr<CPOutputChannelLibrary> OpenOutput(int number, int channel) {
    // Output windows take their entry number from byte 108, where input windows use 106.
    store->m_abyConsoleSetup[0][108] = static_cast<uint8_t>(number);
    store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = static_cast<uint8_t>(channel);
    store->m_abyConsoleSetup[0][CS_FUNCTION] = FUNCTION_OUTPUT_CH_VIEW;
    auto window = std::make_unique<CPOutputChannelLibrary>(&owner, channel, 1);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  // The argument is the first channel of the pair, counted from 0. One byte holds eight pairs:
  // channel 2 is bit 1, and channel 18 is pair 9, so bit 1 of a later byte.
  void PairInputs(int even) { SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, even), (even / 2) % 8, 1); }
  void PairOutputs(int even) { SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, even), (even / 2) % 8, 1); }
  static void Recall(CPLibraryWindow& window) { Click(window, window.Panel().ChildId(LIBRARY_PANEL_RECALL)); }
  // The data of the last event `event` the simulation received.
  static std::vector<uint8_t> Sent(int event) {
    std::vector<uint8_t> data;
    for (const auto& m : NotedEvents())
      if (m.size() > 6 && (m[4] << 8 | m[5]) == event) data.assign(m.begin() + 6, m.end());
    return data;
  }
  // The match is exact, so one pixel of the plain colour is enough and blended edges of the text
  // do not count.
  static bool HasColour(ui::Window& window, ui::COLORREF colour) {
    ui::Bitmap shot = window.Grab();
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x)
        if (shot.GetPixel(x, y) == colour) return true;
    return false;
  }
};

// ---- Input ---------------------------------------------------------------------------------

TEST_F(ChannelLibraryTest, TheInitialEntryFitsTheTargetsPairingOnRecall) {
  PairOutputs(0);   // MIX 1/2 paired
  // The event number is 1024 plus the channel, with 128 more when the channel is recalled as a
  // pair: channel 2 gives 1154. A send byte is 0x80 plus the pan in seven bits, so -63 (0x41)
  // becomes 0xC1 and 63 (0x3F) becomes 0xBF.
  struct Case {
    bool linked;
    int channel;
    int event;
    int pan, panSecond;
    uint8_t send, sendSecond;
    uint8_t links;
    uint8_t last292;
  };
  const Case cases[] = {
      {false, 0, 1024, 0, 0, 0x80, 0x80, 0, 0},
      {true, 2, 1024 + 2 + 128, -63, 63, 0xC1, 0xBF, 1, 0x40},
  };
  for (const Case& c : cases) {
    // Pairing stays in the scene once set, so the unpaired case has to run first.
    if (c.linked) PairInputs(2);
    NotedEvents().clear();
    owner.results.clear();
    auto window = OpenInput(0, c.channel);
    EXPECT_FALSE(window->HasData());
    EXPECT_FALSE(window->MixSendSection().IsWindowVisible());
    EXPECT_STREQ(window->OriginLabel().GetText(), "INITIAL");
    EXPECT_FALSE(window->CanRecallTo(112));   // no channel: even the INITIAL entry stays
    Recall(*window);
    ASSERT_TRUE(WaitResult());
    const std::vector<uint8_t> record = Sent(c.event);
    // The size is asserted first because the lines below index into the record, which is empty
    // when the event did not arrive.
    ASSERT_EQ(record.size(), static_cast<size_t>(IR::SIZE)) << c.channel;
    EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 19), std::vector<uint8_t>(19, ' '));
    EXPECT_EQ(static_cast<int8_t>(record[IR::PAN]), c.pan);
    EXPECT_EQ(static_cast<int8_t>(record[IR::PAN_SECOND]), c.panSecond);
    EXPECT_EQ(record[IR::SENDS], c.send);
    EXPECT_EQ(record[IR::SENDS + 2], 0);   // MIX 3/4 not paired
    // A single channel sends nothing for a second side, so these bytes must be 0 there even with
    // MIX 1/2 paired.
    EXPECT_EQ(record[IR::SENDS_SECOND], c.linked ? c.sendSecond : 0);
    EXPECT_EQ(record[IR::GATE_LINK], c.links);
    EXPECT_EQ(record[IR::COMP_LINK], c.links);
    // A second event accompanies the record. Its last byte carries 0x40 when the target is a pair.
    const std::vector<uint8_t> op = Sent(292);
    ASSERT_EQ(op.size(), 4u);
    EXPECT_EQ(op[0], 11);
    EXPECT_EQ(op[1], 126);
    EXPECT_EQ(op[2], c.channel);
    EXPECT_EQ(op[3] & 0x40, c.last292);
  }
}

TEST_F(ChannelLibraryTest, AnEntryOfOtherPairingCannotBeRecalledAndAForcedRecallSendsNothing) {
  // Channels 2 and 3 become a pair while the entry is marked unpaired, which is the conflict under
  // test.
  PairInputs(2);
  uint8_t* r = Stored(LIBRARY_KIND_INPUT_CHANNEL, 5, 0, false);
  r[IR::SENDS] = 0x40;
  r[IR::SENDS_SECOND] = 0x40;
  auto window = OpenInput(5, 2);
  EXPECT_TRUE(window->HasData());
  EXPECT_FALSE(window->Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
  Recall(*window);
  ASSERT_TRUE(WaitResult());
  // Both event numbers are checked, with and without the 128 of a pair, so a record sent in either
  // form would be caught.
  EXPECT_TRUE(Sent(1024 + 2 + 128).empty());
  EXPECT_TRUE(Sent(1024 + 2).empty());
  ASSERT_TRUE(ServeUntil([&] { return !view.messages.empty(); }));
  EXPECT_EQ(view.messages.back().first, 37);   // "DATA TYPE CONFLICT! CANCELED." from the view's table

  // Onto an unpaired channel it fits, and the second channel's sends go out as zeros.
  owner.results.clear();
  // The new window is built before the assignment destroys the old one, so both exist for a
  // moment.
  window = OpenInput(5, 6);
  EXPECT_TRUE(window->Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled());
  Recall(*window);
  ASSERT_TRUE(WaitResult());
  const std::vector<uint8_t> record = Sent(1024 + 6);
  ASSERT_EQ(record.size(), static_cast<size_t>(IR::SIZE));
  EXPECT_EQ(record[IR::SENDS], 0x40);
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + IR::SENDS_SECOND, record.begin() + IR::SENDS_SECOND + 48), std::vector<uint8_t>(48, 0));
}

TEST_F(ChannelLibraryTest, ATargetsPairModeSendsItsOnAsOffForOneSide) {
  struct Case {
    int mode;
    int target;
    uint8_t on;
  };
  // Mode 1 turns the second channel of the pair off and mode 2 the first, while the other side
  // keeps the entry's ON.
  const Case cases[] = {{1, 1, 0}, {1, 0, 1}, {2, 0, 0}, {2, 1, 1}};
  for (const Case& c : cases) {
    // The two bits of the mode are written one by one, and both are written in each case, so
    // nothing is left over from the case before.
    SceneBit(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 0), 0, c.mode & 1);
    SceneBit(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 0), 1, (c.mode >> 1) & 1);
    uint8_t* r = Stored(LIBRARY_KIND_INPUT_CHANNEL, 7, 0, false);
    r[IR::CHANNEL_ON] = 1;
    NotedEvents().clear();
    owner.results.clear();
    auto window = OpenInput(7, c.target);
    Recall(*window);
    ASSERT_TRUE(WaitResult());
    const std::vector<uint8_t> record = Sent(1024 + c.target);
    ASSERT_EQ(record.size(), static_cast<size_t>(IR::SIZE)) << c.mode << " " << c.target;
    EXPECT_EQ(record[IR::CHANNEL_ON], c.on) << c.mode << " " << c.target;
  }
}

TEST_F(ChannelLibraryTest, DelayGangMovesBothSidesByTheSameAmountWithinTheRange) {
  store->m_abyCommonSetup[CM_DELAY_SCALE] = SCALE_SAMPLE;
  struct Case {
    int shown, other, knob;
    int shownAfter, otherAfter;
  };
  const int up = DelayUnitsToTime(DELAY_INPUT, 100);   // the knob's stored time at 100 units
  // Input delays run from 0 to 12500 here. In the third case the other side has room for just half
  // of the step, so the shown side also moves by up / 2.
  const Case cases[] = {
      {0, 1000, 100, up, 1000 + up},
      {up, 12500, 0, 0, 12500 - up},
      {0, 12500 - up / 2, 100, up / 2, 12500},   // the other side stops at its end, keeping the distance
      {up, 0, 0, up, 0},                          // the other side already at the bottom: neither moves
  };
  PairInputs(0);
  for (const Case& c : cases) {
    uint8_t* r = Stored(LIBRARY_KIND_INPUT_CHANNEL, 9, 0, true);
    r[IR::DELAY_GANG] = 1;
    // Delays are stored high byte first: 12500 is 0x30D4, so 0x30 and then 0xD4.
    r[IR::DELAY] = static_cast<uint8_t>(c.shown >> 8);
    r[IR::DELAY + 1] = static_cast<uint8_t>(c.shown);
    r[IR::DELAY_SECOND] = static_cast<uint8_t>(c.other >> 8);
    r[IR::DELAY_SECOND + 1] = static_cast<uint8_t>(c.other);
    auto window = OpenInput(9, 0);
    window->SetDelay(c.knob);
    EXPECT_EQ(window->Delay(0), c.shownAfter) << c.shown << " " << c.other;
    EXPECT_EQ(window->Delay(1), c.otherAfter) << c.shown << " " << c.other;
  }
}

TEST_F(ChannelLibraryTest, PanModesMoveTheOtherSideAndVariPanLinkCarriesThePanToTheSends) {
  PairInputs(0);
  PairOutputs(0);
  struct Case {
    int mode, shown, other, pan;
    int shownAfter, otherAfter;
  };
  // Mode 1 moves the other side by the same amount, mode 2 by the opposite amount, mode 3 sets
  // both to the same pan, and mode 0 leaves the other side alone. In the third case a step of 30
  // would take -50 to -80, but -63 allows only 13, so the shown side stops at 13.
  const Case cases[] = {
      {1, 0, 10, 20, 20, 30},
      {2, 0, 10, 20, 20, -10},
      {2, 0, -50, 30, 13, -63},   // the reversed side stops at L63, the shown side with it
      {3, 5, 5, -40, -40, -40},
      {0, 5, 9, 40, 40, 9},
  };
  for (const Case& c : cases) {
    uint8_t* r = Stored(LIBRARY_KIND_INPUT_CHANNEL, 11, 0, true);
    r[IR::PAN_MODE] = static_cast<uint8_t>(c.mode);
    // Pans are stored as signed bytes, so -50 goes in as 0xCE.
    r[IR::PAN] = static_cast<uint8_t>(c.shown);
    r[IR::PAN_SECOND] = static_cast<uint8_t>(c.other);
    r[IR::VARI_PAN_LINK] = 0;
    auto window = OpenInput(11, 0);
    // The control counts from 0 while a pan runs from -63 to 63, hence the added 63: a pan of -40
    // is sent as 23.
    window->SendMessage(WMU_VALUE_CHANGED, 2085, c.pan + 63);
    EXPECT_EQ(window->Pan(0), c.shownAfter) << c.mode;
    EXPECT_EQ(window->Pan(1), c.otherAfter) << c.mode;
    EXPECT_TRUE(window->Panel().IsEdited());
  }
  // With VARI PAN LINK the even slot of a paired mix turns the channel pan, and every paired
  // mix's send pan follows it.
  uint8_t* r = Stored(LIBRARY_KIND_INPUT_CHANNEL, 11, 0, true);
  r[IR::PAN_MODE] = 0;
  r[IR::VARI_PAN_LINK] = 1;
  r[IR::MIX_PAIRING] = 0x01;
  auto window = OpenInput(11, 0);
  // The first slot's knob uses the same offset, so 93 means pan 30. The channel pan takes it, and
  // the send byte becomes 0x80 | 30 = 0x9E.
  window->SendMessage(WMU_VALUE_CHANGED, 2067, 63 + 30);
  EXPECT_EQ(window->Pan(0), 30);
  EXPECT_EQ(window->Send(0, 0), 0x80 | 30);
  EXPECT_STREQ(window->SlotCaption(0).GetText(), "PAN");
  // "L" and "R" change only what is shown.
  window->Panel().SetEdited(false);
  Click(*window, CHANNEL_LIBRARY_RIGHT_ID);
  EXPECT_EQ(window->ShownSide(), 1);
  EXPECT_FALSE(window->Panel().IsEdited());
}

TEST_F(ChannelLibraryTest, MixSendScrollsInTwentyTwoPositions) {
  Stored(LIBRARY_KIND_INPUT_CHANNEL, 12, 0, false);
  auto window = OpenInput(12, 0);
  // Six of 48 slots are shown and a position moves by two, so the last is (48 - 6) / 2 = 21, with
  // first slot 42. One more line down stays there, and a page up goes back six slots.
  window->SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  EXPECT_EQ(window->FirstSlot(), 42);
  EXPECT_STREQ(window->SlotNumber(0).GetText(), "43      ");
  EXPECT_STREQ(window->SlotNumber(5).GetText(), "48      ");
  window->SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(window->FirstSlot(), 42);
  window->SendMessage(ui::WM_VSCROLL, ui::SB_PAGEUP, 0);
  EXPECT_EQ(window->FirstSlot(), 36);
  // With a surround mode MIX 17-24 turn nothing, and a change of the mode reloads the entry.
  window->SendMessage(ui::WM_VSCROLL, ui::SB_THUMBPOSITION | (8 << 16), 0);
  EXPECT_TRUE(window->SlotKnob(0).IsEnabled());
  window->SendMessage(WMU_VALUE_CHANGED, 2085, 100);
  ASSERT_TRUE(window->Panel().IsEdited());
  store->m_abyScene[SC_SURROUND_MODE] = 1;
  // The byte was written without a message of its own, so the window learns of it here. The reload
  // drops the edit but keeps the scroll position.
  window->SendMessage(WMU_AREA_SCENE, SC_SURROUND_MODE, 1);
  EXPECT_FALSE(window->Panel().IsEdited());
  EXPECT_EQ(window->FirstSlot(), 16);
  EXPECT_FALSE(window->SlotKnob(0).IsEnabled());
  store->m_abyScene[SC_SURROUND_MODE] = 0;
  SaveImage(*window, "input_channel_library.png");
}

TEST_F(ChannelLibraryTest, InputStoreReadsTheChannelAndRecallWritesTheTracking) {
  SetInputFader(4, 90);
  // The fader has to be back from the simulation before STORE, or the entry could take the old
  // value.
  ASSERT_TRUE(ServeUntil([&] { return GetInputFader(4) == 90; }));
  auto window = OpenInput(20, 4);
  // Switching the STORE button on opens its popup, and the entry is written once OK is clicked
  // there.
  window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(window->Panel().StorePopup(), nullptr);
  Click(*window->Panel().StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(Entry(LIBRARY_KIND_INPUT_CHANNEL, 20)[IR::FADER], 90);
  EXPECT_EQ(Entry(LIBRARY_KIND_INPUT_CHANNEL, 20)[IR::ORIGIN], 0);
  // The word names the library and the entry together: 2048 for input channels plus entry 20.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{2048 + 20});
  EXPECT_EQ(store->GetConsoleSetupByte(106, 0), 20);

  // Tracking on for the channel, OFFSET LOCK off: the offset is cleared, the tracking byte
  // takes the recalled fader.
  store->SetTrackingBit(InputTrackingBitAddress(32, 4), 4, 1);
  store->SetTrackingByte(InputTrackingByteAddress(64, 4), 7);
  // Waiting for the 7 to arrive gives the check for 0 below its meaning: the value must have been
  // there before RECALL cleared it.
  ASSERT_TRUE(ServeUntil([&] { return store->GetTrackingByte(InputTrackingByteAddress(64, 4)) == 7; }));
  owner.results.clear();
  window = OpenInput(20, 4);
  EXPECT_TRUE(HasColour(window->OriginLabel(), 0xFFFF80));   // "INPUT"
  Recall(*window);
  ASSERT_TRUE(WaitResult());
  EXPECT_TRUE(ServeUntil([&] { return store->GetTrackingByte(InputTrackingByteAddress(768, 4)) == 90; }));
  EXPECT_TRUE(ServeUntil([&] { return store->GetTrackingByte(InputTrackingByteAddress(64, 4)) == 0; }))
      << "the offset is cleared";
}

// Four channels share one byte of HPF slopes: an entry holds only its channel's two bits, and a
// RECALL changes only those.
TEST_F(ChannelLibraryTest, InputStoreAndRecallKeepTheChannelsOwnHpfSlope) {
  // The shared byte in one write: two field writes in a row each take the other's bits from an
  // image the first one's echo may not have reached yet.
  const int shared = NormalInputQuarterAddress(4);
  const auto sharedByte = [&](int value) {
    // The getter named here reads the whole shared byte, unlike GetInputChannelHpfSlope, which
    // reads one channel's two bits. A failed ASSERT leaves just this lambda, and the test goes on.
    ASSERT_TRUE(WriteEchoed(shared, [&] { store->SetSceneByte(shared, value); },
                            [&] { return GetInputHpfSlope(4) == value; }));
  };
  // In binary this is 01 10: the lowest two bits belong to channel index 4 and the next two to
  // index 5.
  sharedByte(0x06);   // CH 5 slope 2, CH 6 slope 1
  const auto storeEntry = [&](int number, int channel) {
    owner.results.clear();
    // The store takes the selected channel from Console Setup: select it through the line, so
    // that no echo of an earlier selection can still change it under the STORE.
    ASSERT_TRUE(WriteEchoed(CS_SELECTED_INPUT, [&] { store->SetConsoleSetupByte(CS_SELECTED_INPUT, channel, 0); },
                            [&] { return store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) == channel; }));
    auto window = OpenInput(number, channel);
    window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
    ASSERT_NE(window->Panel().StorePopup(), nullptr);
    Click(*window->Panel().StorePopup(), STORE_OK_ID);
    ASSERT_TRUE(WaitResult());
  };
  // The neighbours have different slopes, so an entry that took the wrong pair of bits, or the
  // whole byte, would show a wrong number.
  storeEntry(21, 5);
  storeEntry(22, 4);
  EXPECT_EQ(Entry(LIBRARY_KIND_INPUT_CHANNEL, 21)[IR::HPF_SLOPE], 1);
  EXPECT_EQ(Entry(LIBRARY_KIND_INPUT_CHANNEL, 22)[IR::HPF_SLOPE], 2);

  sharedByte(0x02);   // CH 6 slope 0
  owner.results.clear();
  NotedEvents().clear();
  auto window = OpenInput(21, 5);
  Recall(*window);
  ASSERT_TRUE(WaitResult());
  const std::vector<uint8_t> record = Sent(1024 + 5);
  ASSERT_EQ(record.size(), static_cast<size_t>(IR::SIZE));
  EXPECT_EQ(record[IR::HPF_SLOPE], 1);
  // The recall puts 1 back for channel index 5 and must leave the 2 of index 4, so the byte ends
  // as 0x06 again. The wait covers the echo.
  EXPECT_TRUE(ServeUntil([&] { return GetInputChannelHpfSlope(5) == 1 && GetInputChannelHpfSlope(4) == 2; }))
      << "the byte reads " << GetInputHpfSlope(4);
}

// ---- Output ---------------------------------------------------------------------------------

TEST_F(ChannelLibraryTest, AnOutputEntryFitsOnlyOutputsOfItsKindAndPairing) {
  struct Case {
    uint8_t kind;
    bool paired;
    int channel;
    bool fits;
  };
  // The two stereo kinds fit each other's outputs: a STEREO A entry goes onto 74 and a STEREO B
  // entry onto 72. The INITIAL kind fits channel 75 although it is marked unpaired, and the
  // unknown kind 7 is refused.
  const Case cases[] = {
      {OUTPUT_KIND_MIX, false, 3, true},     {OUTPUT_KIND_MIX, false, 50, false},  {OUTPUT_KIND_MATRIX, false, 50, true},
      {OUTPUT_KIND_MATRIX, false, 3, false}, {OUTPUT_KIND_STEREO_A, true, 74, true}, {OUTPUT_KIND_STEREO_B, true, 72, true},
      {OUTPUT_KIND_STEREO_A, true, 3, false}, {OUTPUT_KIND_MIX, true, 3, false},     {OUTPUT_KIND_INITIAL, false, 75, true},
      {7, false, 3, false},
  };
  for (const Case& c : cases) {
    Stored(LIBRARY_KIND_OUTPUT_CHANNEL, 4, c.kind, c.paired);
    auto window = OpenOutput(4, c.channel);
    EXPECT_EQ(window->CanRecallTo(c.channel), c.fits) << int(c.kind) << " onto " << c.channel;
    EXPECT_EQ(window->Panel().OperationButton(LIBRARY_PANEL_RECALL).IsEnabled(), c.fits) << int(c.kind);
  }
}

TEST_F(ChannelLibraryTest, TheOutputInitialEntrySendsTheTargetsKind) {
  auto window = OpenOutput(0, 74);   // STEREO B, always a pair
  Recall(*window);
  ASSERT_TRUE(WaitResult());
  // Outputs count from 1280, again with 128 more for a pair: 1280 + 74 + 128 = 1482.
  const std::vector<uint8_t> record = Sent(1280 + 74 + 128);
  ASSERT_EQ(record.size(), static_cast<size_t>(OR::SIZE));
  EXPECT_EQ(record[OR::KIND], OUTPUT_KIND_STEREO_B);
  EXPECT_EQ(record[OR::PAIRED], 1);
  EXPECT_EQ(static_cast<int8_t>(record[OR::PAN]), -63);
  const std::vector<uint8_t> op = Sent(292);
  ASSERT_EQ(op.size(), 4u);
  // The first byte is 12 where an input recall sends 11. The last byte joins the pair's 0x40 with
  // bits 4 and 5 of the record's COMP byte.
  EXPECT_EQ(op, (std::vector<uint8_t>{12, 126, 74, static_cast<uint8_t>(0x40 | ((record[OR::COMP] >> 4) & 3))}));
}

TEST_F(ChannelLibraryTest, AMatrixEntryShowsItsOwnSectionsAndStoresZerosInTheMixOnlyBytes) {
  uint8_t* r = Stored(LIBRARY_KIND_OUTPUT_CHANNEL, 6, OUTPUT_KIND_MIX, false);
  r[OR::PAN] = 20;
  r[OR::TO_ST] = 1;
  r[OR::DCA_HIGH] = 0x0F;
  auto window = OpenOutput(6, 50);
  // The sections follow the kind of the entry shown, not the channel: channel 50 is a matrix, yet
  // the MIX entry brings up its pan and matrix sections.
  EXPECT_TRUE(window->PanSection().IsWindowVisible());
  EXPECT_TRUE(window->MatrixSection().IsWindowVisible());
  EXPECT_TRUE(HasColour(window->OriginLabel(), 0x0080FF));   // "MIX"
  // STORE from MATRIX 3: the edit buffer held a MIX entry's pan, TO ST and DCA bits.
  window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(window->Panel().StorePopup(), nullptr);
  Click(*window->Panel().StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  // The entry now has the kind of the channel it was stored from, and the bytes that mean
  // something for a mix alone are 0.
  r = Entry(LIBRARY_KIND_OUTPUT_CHANNEL, 6);
  EXPECT_EQ(r[OR::KIND], OUTPUT_KIND_MATRIX);
  EXPECT_EQ(r[OR::PAN], 0);
  EXPECT_EQ(r[OR::TO_ST], 0);
  EXPECT_EQ(r[OR::DCA_HIGH], 0);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{2304 + 6});
  window = OpenOutput(6, 50);
  for (CCGroupPanel* hidden : {&window->MatrixSection(), &window->PanSection(), &window->DcaSection(), &window->LcrSection()})
    EXPECT_FALSE(hidden->IsWindowVisible());
  EXPECT_TRUE(window->GroupsSection().IsWindowVisible());
  EXPECT_STREQ(window->OriginLabel().GetText(), "MATRIX");
}

TEST_F(ChannelLibraryTest, OutputDelayGangClampsAtTheOutputRangeAndToMatrixScrollsInTenPositions) {
  store->m_abyCommonSetup[CM_DELAY_SCALE] = SCALE_SAMPLE;
  uint8_t* r = Stored(LIBRARY_KIND_OUTPUT_CHANNEL, 8, OUTPUT_KIND_MIX, true);
  r[OR::DELAY_GANG] = 1;
  // 49000 is 0xBF68, stored as 0xBF and 0x68. It leaves 1000 below the output limit of 50000.
  r[OR::DELAY_SECOND] = 49000 >> 8;
  r[OR::DELAY_SECOND + 1] = 49000 & 0xFF;
  PairOutputs(2);
  auto window = OpenOutput(8, 2);
  const int up = DelayUnitsToTime(DELAY_OUTPUT, 2000);
  window->SetDelay(2000);
  EXPECT_EQ(window->Delay(1), std::min(50000, 49000 + up));
  // The sides keep their distance of 49000, so when the second stops at 50000 the shown one stops
  // at 1000.
  EXPECT_EQ(window->Delay(0), window->Delay(1) - 49000);
  window->SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  // There are 24 matrix slots with six shown, two to a position: (24 - 6) / 2 = 9 is the last
  // position, so the first slot is 18.
  EXPECT_EQ(window->FirstSlot(), 18);
  EXPECT_STREQ(window->SlotNumber(0).GetText(), "19      ");
  EXPECT_STREQ(window->SlotNumber(5).GetText(), "24      ");
  SaveImage(*window, "output_channel_library.png");
}

// ---- Openers ------------------------------------------------------------------------------

TEST_F(ChannelLibraryTest, TheCompositionOpensBothChannelLibrariesFromTheChViewPages) {
  Open(FUNCTION_INPUT_CH_VIEW, 0);
  auto* page = CurrentPage<CFInChView>();
  ASSERT_NE(page, nullptr);
  ui::Window* button = page->FindDescendant(ID_LIBRARY);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsWindowVisible());
  // The openers are called directly here. Each returns a window that the test owns, and the casts
  // show which class the composition registered for it.
  std::unique_ptr<ui::Window> input = InChViewPopupSlot::Get().OpenInputPopup(&owner, IN_POPUP_LIBRARY, 0);
  ASSERT_NE(dynamic_cast<CPInputChannelLibrary*>(input.get()), nullptr);
  input.reset();
  std::unique_ptr<ui::Window> output = InChViewPopupSlot::Get().OpenOutputPopup(&owner, OUT_POPUP_LIBRARY, 0);
  EXPECT_NE(dynamic_cast<CPOutputChannelLibrary*>(output.get()), nullptr);
}

}  // namespace
