// Bit-change messages that name several bits of one byte: every named bit reaches its control
// on the processing pages, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/accessors/unit_port_accessors.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/ch_to_mix/ms_page.h"
#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/dca_mute/mute_group_assign_page.h"
#include "screens/processing/dynamics/dynamics_prm_pages.h"
#include "screens/processing/insert/insert_page.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace multi_bit_change {

// The Scene ids of the DCA and mute group master bits (a bit per group) and the Engine Setup
// byte of the input channels' MUTE SAFE bits (a bit per channel).
constexpr int kDcaMasters = 10004;
constexpr int kMuteMasters = 10006;
constexpr int kInputMuteSafeBits = 110;
constexpr int kBitPerPortCard = 118;   // a +48V bit for each port
constexpr int kMsTab = 3;

// Keeps the steps that the rows of the table share: patching two inputs, opening a page by its
// type and turning a button's state into text.
class MultiBitChangeTest : public ProcessingPageTest {
 protected:
  // Patches input channel ch0 to port0 and ch1 to port1.
  void PatchInputs(int ch0, int port0, int ch1, int port1) {
    // The source table has one word of two bytes for each input channel, so channel 2 sits 4 bytes
    // past the start.
    const int a0 = PATCH_INPUT_SOURCES + 2 * ch0, a1 = PATCH_INPUT_SOURCES + 2 * ch1;
    store->SetPatchWord(a0, port0);
    store->SetPatchWord(a1, port1);
    // Both writes are sent before the wait, which ends once the store reads both back. ASSERT_TRUE
    // needs a function that returns void, and on failure it leaves this helper, not the test.
    ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(a0) == port0 && store->GetPatchWord(a1) == port1; }));
  }
  template <class Page>
  Page* OpenPage(int function, int tab) {
    Open(function, tab);
    return CurrentPage<Page>();
  }
  // The state becomes text so that buttons and labels can be compared in the same vector of
  // strings.
  static std::string State(const CCButton& b) { return std::to_string(b.GetState()); }
};

TEST_F(MultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: a page opened as the user would, the two bits set in the image only (no message of
  // their own), the message naming both, and what the two controls show then.
  struct Case {
    const char* what;
    // A function, so that the row's preparation runs when its turn comes and not while the table
    // is being built.
    std::function<ui::Window*()> open;
    ui::UINT message;
    std::function<int()> address;
    // The first bit and the number of bits, counted from the lowest: {0, 2} goes with the mask
    // 0x03 and {2, 2} with 0x0C. It must agree with what setBits raises.
    BitChangeInfo bits;
    // Writes straight into the store's arrays, past the setters, so that no echo can update the
    // controls ahead of the message under test.
    std::function<void(int address)> setBits;
    // Reads the controls as they stand. It runs before and after the message, so it must not
    // change anything.
    std::function<std::vector<std::string>(ui::Window&)> shown;
    std::vector<std::string> expected;
  };
  // PortPhantomBit also returns the bit, but the row needs the byte alone: it covers ports 0 and 1
  // with the mask 0x03.
  const auto phantomByte = [] {
    int byte = 0, bit = 0;
    PortPhantomBit(0, &byte, &bit);
    return byte;
  };
  // The cast to a reference throws std::bad_cast on a wrong page, so a row cannot go on with a
  // null pointer.
  const auto insert = [](ui::Window& w) -> CFInsert& { return dynamic_cast<CFInsert&>(w); };
  const auto mute = [](ui::Window& w) -> CFMuteGroupAssign& { return dynamic_cast<CFMuteGroupAssign&>(w); };
  const auto dca = [](ui::Window& w) -> CFDcaAssign& { return dynamic_cast<CFDcaAssign&>(w); };
  const auto ms = [](ui::Window& w) -> CFMs& { return dynamic_cast<CFMs&>(w); };
  const auto bothEngines = [&](int address, uint8_t mask) {
    // The bits go into every engine's image, so the result does not depend on which of them the
    // page reads.
    for (auto& image : store->m_abyEngineSetup) image[address] |= mask;
  };
  const Case cases[] = {
      {"INSERT +48V of two ports on two panels",
       [&]() -> ui::Window* {
         SetInputUnitType(0, 0);
         SetInputUnitCardType(0, 0, kBitPerPortCard);
         // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion cannot stand in a function
         // that returns a value. The wait makes sure the card type is in place before the inputs
         // are patched and the page opens.
         EXPECT_TRUE(ServeUntil([] { return GetPortCardType(0) == kBitPerPortCard; }));
         PatchInputs(0, 0, 2, 1);   // CH 1 on the first panel, CH 3 on the second
         return OpenPage<CFInsert>(FUNCTION_INPUT_INSERT, 0);
       },
       WMU_AREA_UNIT_BIT, phantomByte, {0, 2}, [&](int a) { store->m_abyUnit[a] |= 0x03; },
       [&](ui::Window& w) { return std::vector{State(insert(w).Panel(0).Button(114)), State(insert(w).Panel(1).Button(114))}; },
       {"1", "1"}},
      {"INSERT de-emphasis of two digital inputs on the other console",
       [&]() -> ui::Window* {
         // Channels 0 and 1 share the first panel, which is why both texts are read from Panel(0),
         // unlike in the row above.
         PatchInputs(0, 324, 1, 326);
         return OpenPage<CFInsert>(FUNCTION_INPUT_INSERT, 0);
       },
       WMU_AREA_COMMON_SETUP_BIT, [] { return 49; }, {2, 2},
       [&](int a) {
         // These status bits are raised along with the Common Setup bits, but the message names
         // the Common Setup byte alone.
         store->m_abyConsoleStatus[1][82] |= 0x02;
         store->m_abyConsoleStatus[1][83] |= 0x02;
         store->m_abyCommonSetup[a] |= 0x0C;
       },
       [&](ui::Window& w) { return std::vector<std::string>{insert(w).Panel(0).DeEmphasis(0).GetText(), insert(w).Panel(0).DeEmphasis(1).GetText()}; },
       {"De-\nEMP", "De-\nEMP"}},
      {"MUTE GROUP ASSIGN masters of two groups",
       [&]() -> ui::Window* { return OpenPage<CFMuteGroupAssign>(FUNCTION_INPUT_DCA_MUTE, 1); },
       WMU_AREA_SCENE_BIT, [] { return GroupMasterBitAddress(kMuteMasters, 0); }, {0, 2},
       [&](int a) { store->m_abyScene[a] |= 0x03; },
       [&](ui::Window& w) { return std::vector<std::string>{mute(w).MuteOnOff(0).GetText(), mute(w).MuteOnOff(1).GetText()}; },
       {"MUTE ON", "MUTE ON"}},
      {"MUTE GROUP ASSIGN MUTE SAFE of two channels",
       [&]() -> ui::Window* { return OpenPage<CFMuteGroupAssign>(FUNCTION_INPUT_DCA_MUTE, 1); },
       WMU_AREA_ENGINE_SETUP_BIT, [] { return kInputMuteSafeBits; }, {0, 2},
       [&](int a) { bothEngines(a, 0x03); },
       [&](ui::Window& w) { return std::vector<std::string>{mute(w).MuteSafe(0).GetText(), mute(w).MuteSafe(1).GetText()}; },
       {"ON", "ON"}},
      {"DCA ASSIGN masters of two groups",
       [&]() -> ui::Window* { return OpenPage<CFDcaAssign>(FUNCTION_INPUT_DCA_MUTE, 0); },
       WMU_AREA_SCENE_BIT, [] { return GroupMasterBitAddress(kDcaMasters, 0); }, {0, 2},
       [&](int a) { store->m_abyScene[a] |= 0x03; },
       [&](ui::Window& w) { return std::vector{State(dca(w).Mute(0)), State(dca(w).Mute(1))}; },
       {"1", "1"}},
      {"DCA ASSIGN cue of two groups",
       [&]() -> ui::Window* { return OpenPage<CFDcaAssign>(FUNCTION_INPUT_DCA_MUTE, 0); },
       WMU_AREA_ENGINE_SETUP_BIT, [] { return ES_CUE_FIRST + CUE_DCAS_AT; }, {0, 2},
       [&](int a) { bothEngines(a, 0x03); },
       [&](ui::Window& w) { return std::vector{State(dca(w).Cue(0)), State(dca(w).Cue(1))}; },
       {"1", "1"}},
      {"M/S decode of the first two strips",
       [&]() -> ui::Window* { return OpenPage<CFMs>(FUNCTION_CH_TO_MIX, kMsTab); },
       WMU_AREA_SCENE_BIT, [] { return CCMsDecode::GetDecodeAddress(0); }, {0, 2},
       [&](int a) { store->m_abyScene[a] |= 0x03; },
       [&](ui::Window& w) {
         // A pair has one decode bit, so the two bits of the mask 0x03 belong to strips 0 and 1,
         // that is to channels 0-1 and 2-3.
         return std::vector<std::string>{ms(w).Section().DecodeButton(0).GetText(), ms(w).Section().DecodeButton(1).GetText()};
       },
       {"M/S DECODE ON", "M/S DECODE ON"}},
      {"COMP PRM of CH 2: its own ON bit second in the message",
       [&]() -> ui::Window* {
         // The selected input is counted from 0, so 1 is CH 2. Bit 0 of the message then belongs
         // to CH 1, and a page that looked at the first bit alone would miss its own.
         store->SetConsoleSetupByte(CS_SELECTED_INPUT, 1, 0);
         EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) == 1; }));
         return OpenPage<CFCompPrm>(FUNCTION_INPUT_GATE_COMP, 1);
       },
       WMU_AREA_SCENE_BIT, [] { return NormalInputBitAddress(SC_INPUT_COMP_ON, 0); }, {0, 2},
       [&](int a) { store->m_abyScene[a] |= 0x03; },
       [&](ui::Window& w) { return std::vector{State(dynamic_cast<CFCompPrm&>(w).Section().OnButton())}; },
       {"1"}},
  };
  for (const Case& c : cases) {
    // Names the row in the output of any failure inside the loop.
    SCOPED_TRACE(c.what);
    ui::Window* page = c.open();
    ASSERT_NE(page, nullptr);
    const int address = c.address();
    // Guards against a row that proves nothing: if the controls already showed the expected
    // values, the last check would pass without the message doing anything.
    ASSERT_NE(c.shown(*page), c.expected) << "the controls show it before the message";
    c.setBits(address);
    // The message carries a pointer, and the row is const, so it gets a copy of its own. The copy
    // may live on the stack because SendMessage returns only after the page has handled it.
    BitChangeInfo bits = c.bits;
    page->SendMessage(c.message, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(&bits));
    // Nothing is served between setting the bits and this check, so the change has to come from
    // the message itself.
    EXPECT_EQ(c.shown(*page), c.expected);
  }
}

}  // namespace multi_bit_change
