// The copy and paste selections: sets, pair rules against the scene's pair bits, result
// texts and the port copy of the unit paste.
#include "data/accessors/selection_sets.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "tests/support/temp_program_folder.h"

namespace {

// The selection is shared state outside the fixture, so it is reset on both sides of a test. The
// functions under test read the patch and scene of the store without being handed it. The folder
// is declared before the store, so it is created first and outlives it.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSelection(); }
  void TearDown() override { ResetSelection(); }
  void PairInputs(int even) {
    store->m_abyScene[QuickInputPairBitAddress(2832, even)] |= uint8_t(1u << ((even % 24) / 2 % 8));
  }
  // Outputs 50 and 51 share the bit 50 / 2 % 8 = 1.
  void PairOutputs(int even) { store->m_abyScene[OutputPairByteAddress(9776, even)] |= uint8_t(1u << (even / 2 % 8)); }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store = std::make_unique<CSystemData>();
};

TEST_F(SelectionTest, EachSetAnswersForItsOwnIndexesOnly) {
  SetOutputChannelSelected(71, 1);
  SetOutputChannelSelected(105, 1);
  EXPECT_EQ(IsOutputChannelSelected(71), 1);
  EXPECT_EQ(IsOutputChannelSelected(105), 1);
  // Matrices end at 71 and stereo starts at 104: nothing in between, nothing past the set.
  for (int c : {72, 95, 96, 103, 112, -2}) {
    SetOutputChannelSelected(c, 1);
    EXPECT_EQ(IsOutputChannelSelected(c), 0) << c;
  }
  // Output 105 is stereo index 105 - 104 = 1. No other bit may be set, which shows that the
  // refused indexes left nothing behind.
  EXPECT_EQ(CurrentSelection().outputStereo, 0x02);
  EXPECT_EQ(IsInputPairSelected(30), 0);
  SetInputPairSelected(30, 1);
  // A negative index answers 0 even while its set has a bit selected.
  EXPECT_EQ(IsInputPairSelected(-1), 0);
  SetCopyGroupSelected(1, 15, 1);
  EXPECT_EQ(IsCopyGroupSelected(1, -1), 0);
  EXPECT_EQ(IsCopyGroupSelected(0, -1), 0);
}

TEST_F(SelectionTest, AGeqIsAPairOfChannelsInTheSecondPairSet) {
  SetInputPairSelected(58, 1);
  // The second set starts at channel 48: (58 - 48) / 2 = 5. Channel 59 gives the same bit.
  EXPECT_EQ(CurrentSelection().pairSet2[0], 1u << 5);
  EXPECT_EQ(IsInputPairSelected(59), 1);
}

TEST_F(SelectionTest, APortSelectionFollowsThePatch) {
  // Input 3 is patched to port 40 and input 4 to nothing.
  store->m_abyPatch[148 + 2 * 3] = 0x00;
  store->m_abyPatch[148 + 2 * 3 + 1] = 40;
  store->m_abyPatch[148 + 2 * 4] = 0xFF;
  store->m_abyPatch[148 + 2 * 4 + 1] = 0xFF;
  SetPatchPortSelected(3, 1);
  SetPatchPortSelected(4, 1);
  EXPECT_EQ(IsPatchPortSelected(3), 1);
  // The selection is kept by port, not by input: 40 = 32 + 8 is bit 8 of the second 32-bit word.
  // Input 4 has no port to mark, so it stays unselected.
  EXPECT_EQ(CurrentSelection().patchPorts[1], 1u << 8);
  EXPECT_EQ(IsPatchPortSelected(4), 0);
}

TEST_F(SelectionTest, APairedPairWithOneHalfSelectedIsCleared) {
  PairInputs(4);
  SetInputChannelSelected(4, 1);
  SetInputChannelSelected(6, 1);   // channels 6 and 7 are not paired
  // 0 reports that a half selected pair was found and cleared, 1 that the selection was already
  // consistent, as the second call shows.
  EXPECT_EQ(NormalizeInputChannelPairs(), 0);
  EXPECT_EQ(IsInputChannelSelected(4), 0);
  EXPECT_EQ(IsInputChannelSelected(6), 1);
  EXPECT_EQ(NormalizeInputChannelPairs(), 1);

  PairOutputs(50);
  // The odd half alone is cleared just as the even half alone was.
  SetOutputChannelSelected(51, 1);
  EXPECT_EQ(NormalizeOutputChannelPairs(), 0);
  EXPECT_EQ(IsOutputChannelSelected(51), 0);
}

TEST_F(SelectionTest, TheFirstFlagOfTheTableGivesTheText) {
  std::string text;
  // Two flags are set, yet only one text comes back.
  CurrentSelection().PasteResultFlags = 0x6;
  EXPECT_EQ(RecallResultText(0, text), RESULT_ICON_INFO);
  EXPECT_EQ(text, "Result : MIX PAIR setting conflict!");
  CurrentSelection().PasteResultFlags = 1u << 30 | 1u << 31;
  RecallResultText(0, text);
  EXPECT_EQ(text, "Result : Nothing was processed!");
  CurrentSelection().PasteResultFlags = 0;
  // The text of the call before must be overwritten with an empty one when neither the code nor a
  // flag has a message.
  EXPECT_EQ(RecallResultText(7, text), RESULT_ICON_INFO);
  EXPECT_EQ(text, "");
  EXPECT_EQ(RecallResultText(3, text), RESULT_ICON_ERROR);
  EXPECT_EQ(text, "Result : File access error!");
  EXPECT_EQ(UnitRecallResultText(20, text), RESULT_ICON_ERROR);
  EXPECT_EQ(text, "Result : Parameter selection conflict!");
  // The same flag bits have their own texts for a unit paste: bit 1 is the card type here.
  CurrentSelection().PasteResultFlags = 0x2;
  UnitRecallResultText(0, text);
  EXPECT_EQ(text, "Result : CARD TYPE conflict!");
}

TEST_F(SelectionTest, UnitPortsCopyOnlyBetweenEqualFittingCards) {
  std::vector<uint8_t> source(UNIT_IMAGE_SIZE, 0x11), destination(UNIT_IMAGE_SIZE, 0x22);
  constexpr int slot = 2;
  source[4 + slot] = destination[4 + slot] = 7;                            // digital input unit
  source[20 + 8 * slot] = destination[20 + 8 * slot] = 4;                  // the same digital card at 0
  source[20 + 8 * slot + 1] = destination[20 + 8 * slot + 1] = 126;        // an analog card at 1 fits no digital unit
  source[20 + 8 * slot + 2] = 4;
  destination[20 + 8 * slot + 2] = 18;                                     // another card at 2
  // The mask has one byte per card and one bit per port: 0x02 in the lowest byte is port 1 of card
  // 0, and the two 0x01 bytes above it are port 0 of cards 1 and 2.
  CopyUnitSlotPorts(5, slot, 0x010102, destination.data(), source.data(), nullptr);   // port 1 of card 0, 0 of 1 and 2
  // Port bytes lie eight to a card from 154 + 38 * slot, so offsets 1, 8 and 16 are the three
  // requested ports. Only the first has equal cards that fit the unit.
  EXPECT_EQ(destination[154 + 38 * slot + 1], 0x11);
  EXPECT_EQ(destination[154 + 38 * slot + 8], 0x22);
  EXPECT_EQ(destination[154 + 38 * slot + 16], 0x22);
  const int name = UnitPortNameOffset(slot, 0, 1, 4);
  // The name of port 1 starts four bytes into the 128 name bytes of the slot, and it is copied
  // together with the port.
  EXPECT_EQ(name, 912 + 128 * slot + 4);
  EXPECT_EQ(destination[name], 0x11);
  // The skipped cards are reported through the card type flag while the matching card is still
  // copied.
  EXPECT_EQ(CurrentSelection().PasteResultFlags, 0x2u);
  // Slot 10 is no input slot: its offsets would land past the port bytes.
  std::vector<uint8_t> before = destination;
  CopyUnitSlotPorts(5, 10, 0xFFFFFFFF, destination.data(), source.data(), nullptr);
  EXPECT_EQ(destination, before);
}

}  // namespace
