// The SUB IN page through the real store and simulation: the sources' titles, the knobs'
// meaning by the matrix pairing, a pairing bit's reach, the cue's rules and the focus moves.
#include <gtest/gtest.h>

#include <string>

#include "controls/text/value_texts.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"
#include "tests/screens/routing/routing_fixture.h"

namespace {

// The tests speak to the page through the messages its controls would send, then read the store or
// the labels once the simulation has echoed the write. Nothing is typed into a label directly, so
// a text that changes proves that the echo reached the page.
class SubInTest : public RoutingPageTest {
 protected:
  CFSubIn* OpenSubIn() { return OpenRouting<CFSubIn>(2); }
  // An ASSERT in a void helper leaves only the helper: a write without an echo is recorded as a
  // failure, but the calling test still runs on.
  void PatchWord(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetPatchWord(address, value); }, [&] { return store->GetPatchWord(address) == value; }));
  }
  static std::string Text(CCLabel& l) { return l.GetText(); }
  // Turns knob j of block b and waits for the echo of the byte it writes.
  void Turn(CFSubIn& page, int b, int j, int value, int address, int expected) {
    // The expected byte is passed apart from the knob's value because the two differ for a pan,
    // which is stored as an offset from the centre.
    page.SendMessage(WMU_VALUE_CHANGED, CFSubIn::KnobId(b, j), value);
    EXPECT_TRUE(ServeUntil([&] { return Scene(address) == expected; })) << "knob " << j << " of block " << b;
    Serve(30);
  }
};

TEST_F(SubInTest, UnassignedSourcesReadNoAssign) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  // Each source has a word two addresses after the one before: +0 is the source of title 0 and +2
  // that of title 1.
  PatchWord(PATCH_SPECIAL_WORDS + 2, 65535);
  EXPECT_EQ(Text(page->Title(1).ChannelLabel()), "NO ASSIGN");
  PatchWord(PATCH_SPECIAL_WORDS, 330);
  char name[24] = {};
  int unassigned = 0;
  // The expected name comes from the store, so the test doesn't depend on how ports are named. The
  // NO ASSIGN check below rules out that both sides merely agree on an unassigned port.
  store->GetInputPortName(330, name, &unassigned);
  EXPECT_EQ(Text(page->Title(0).ChannelLabel()), name);
  EXPECT_NE(Text(page->Title(0).ChannelLabel()), "NO ASSIGN");
  PatchWord(PATCH_SPECIAL_WORDS, 400);   // past the input ports
  EXPECT_EQ(Text(page->Title(0).ChannelLabel()), "NO ASSIGN");
  // The [R] title shares its id with [L]'s select button; the id finds the button.
  EXPECT_EQ(page->FindDescendant(SUBIN_SELECT_L_ID), &page->Title(0).SelButton());
  SaveImage(view, "sub_in.png");
}

TEST_F(SubInTest, EachBlockNumbersItsTwoMatrices) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  // Block b carries matrices 2b+1 and 2b+2, so block 5 shows 11 and 12.
  for (int b = 0; b < SUBIN_BLOCKS; ++b)
    for (int side = 0; side < 2; ++side) EXPECT_EQ(Text(page->Block(b).Name(side)), std::to_string(2 * b + side + 1)) << b;
}

TEST_F(SubInTest, KnobsWriteLevelsOrPansByTheMatrixPairing) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  // The sends lie in two rows of 24 bytes, [L] first and [R] at +24. Unpaired, j % 2 picks the
  // source and j / 2 the matrix: knob 1 of block 0 is 24 + 0, knob 2 is 0 + 1.
  Turn(*page, 0, 1, 90, SC_SUB_IN_SEND + 24, 90);   // [R] to MATRIX 1
  Turn(*page, 0, 2, 91, SC_SUB_IN_SEND + 1, 91);    // [L] to MATRIX 2
  EXPECT_EQ(page->Block(0).Knob(1).GetValue(), 90);
  EXPECT_EQ(Text(page->Block(0).Knob(2).NameLabel()), LevelText(91));

  // Once paired, the roles swap: j / 2 picks the source and j % 2 the byte, the pan in the odd
  // matrix's place and the level in the even one's. Knob 1 of block 1 then writes +3 and no longer
  // +24 + 2.
  PairOutput(OUTPUT_MATRIX_FIRST + 2, 1);   // MATRIX 3/4: block 1
  const char* captions[] = {"PAN[L]", "LEVEL", "PAN[R]", "LEVEL"};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(Text(page->Block(1).Caption(j)), captions[j]) << j;
  for (int b : {0, 2, 5}) EXPECT_EQ(Text(page->Block(b).Caption(0)), "LEVEL") << b;
  // 20 is 43 below the centre of 63; -43 in seven bits is 85, and with bit 7 set the stored byte
  // is 213.
  Turn(*page, 1, 0, 20, SC_SUB_IN_SEND + 2, PanByte(20));
  Turn(*page, 1, 1, 80, SC_SUB_IN_SEND + 3, 80);
  Turn(*page, 1, 2, 100, SC_SUB_IN_SEND + 24 + 2, PanByte(100));
  EXPECT_EQ(page->Block(1).Knob(0).GetValue(), 20);
  EXPECT_EQ(Text(page->Block(1).Knob(2).NameLabel()), PanText(100));
}

TEST_F(SubInTest, TheDataWheelStepsTheFocusedKnob) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  Focus(CFSubIn::KnobId(4, 3));   // [R] to MATRIX 10
  page->SendMessage(WMU_JOG, 5, 0);
  EXPECT_TRUE(ServeUntil([&] { return Scene(SC_SUB_IN_SEND + 24 + 9) == 5; }));
  Focus(SUBIN_CUE_ID);
  page->SendMessage(WMU_JOG, 5, 0);
  // A write that must not happen can't be waited for, so the queue is served for a while before
  // the byte is checked.
  Serve(50);
  EXPECT_EQ(Scene(SC_SUB_IN_SEND + 24 + 9), 5) << "no knob, no step";
}

TEST_F(SubInTest, APairingBitReachesItsBlockOnly) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  // Matrix offset 10 is pair 5, which is bit 5 of the first pairing byte.
  PairOutput(OUTPUT_MATRIX_FIRST + 10, 1);   // MATRIX 11/12: block 5
  for (int b = 0; b < SUBIN_BLOCKS; ++b) EXPECT_EQ(Text(page->Block(b).Caption(0)), b == 5 ? "PAN[L]" : "LEVEL") << b;
  // Bits 4-7 of the second pairing byte name no pair.
  SceneBit(SC_MATRIX_PAIR_ON + 1, 5, 1);
  // Counted on from the first byte, this bit would be pair 13, past the twelve pairs. Block 5 has
  // the same bit number in the first byte and must keep its captions too.
  for (int b = 0; b < SUBIN_BLOCKS; ++b) EXPECT_EQ(Text(page->Block(b).Caption(0)), b == 5 ? "PAN[L]" : "LEVEL") << b;
}

TEST_F(SubInTest, PairButtonsAskForTheMatrixPairing) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  for (int b : {0, 7, 11}) page->SendMessage(WMU_BUTTON_COMMAND, CFSubIn::PairId(b), 0);
  ASSERT_EQ(view.pairRequests.size(), 3u);
  // The request's second value is 48 plus twice the block: block 7 gives 62 and block 11 gives 70.
  EXPECT_EQ(view.pairRequests[1], (std::pair<ui::WPARAM, ui::LPARAM>{1, 48 + 14}));
  EXPECT_EQ(view.pairRequests[2].second, 48 + 22);
}

TEST_F(SubInTest, CueWritesItsBitAndGoesOffWhenThePageIsLeft) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Cue().IsEnabled()) << "offline the Virtual CMU listens";
  page->SendMessage(WMU_CONTROL_CLICKED, SUBIN_CUE_ID, 1);
  // Both ends are waited for, the bit in the store and the state of the button.
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetEngineSetupBit(ES_SUB_IN_CUE, ES_SUB_IN_CUE_BIT, -1) == 1 && page->Cue().GetState() == 1;
  }));
  Open(FUNCTION_ROUTING, 0);
  EXPECT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(ES_SUB_IN_CUE, ES_SUB_IN_CUE_BIT, -1) == 0; }));
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().first, 34);

  // A console whose CMU is not the program's: the cue cannot be operated.
  page = OpenSubIn();
  store->m_bOffline = 0;
  // The offline flag was set straight in the store, so the page is told to refresh before its
  // button is read.
  page->SendMessage(WMU_PAGE_REFRESH, 2, 0);
  EXPECT_FALSE(page->Cue().IsEnabled());
  store->m_bOffline = 1;
}

TEST_F(SubInTest, FocusFollowsTheSelectedMatrixAndTheKeys) {
  CFSubIn* page = OpenSubIn();
  ASSERT_NE(page, nullptr);
  Focus(CFSubIn::KnobId(0, 0));
  // An unpaired matrix has two knobs, one for each source. The first selection focuses one of
  // them, and selecting the same matrix again goes on to the other.
  Select(*page, OUTPUT_MATRIX_FIRST + 7);   // MATRIX 8, not paired
  EXPECT_EQ(Focused(), 553u);
  Select(*page, OUTPUT_MATRIX_FIRST + 7);
  EXPECT_EQ(Focused(), 554u);
  Select(*page, 3);   // a MIX: no MATRIX, ignored
  EXPECT_EQ(Focused(), 554u);

  struct Move {
    ui::UINT from;
    int key;
    ui::UINT to;
  };
  // A row whose target equals its start is a key with nowhere to go: the focus has to stay.
  for (const Move& m : {Move{SUBIN_TO_MATRIX_ID, kDown, 551}, Move{SUBIN_TO_MATRIX_ID, kRight, 580},
                        Move{SUBIN_SELECT_L_ID, kDown, SUBIN_SELECT_R_ID}, Move{CFSubIn::KnobId(9, 0), kLeft, 513},
                        Move{CFSubIn::KnobId(2, 3), kRight, CFSubIn::KnobId(2, 3)}, Move{CFSubIn::PairId(0), kLeft, SUBIN_TO_MATRIX_ID}}) {
    Focus(m.from);
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
}

}  // namespace
