// The channel list window on the real store: picks by pairs and in a locked list, the first
// pick it reports, the four kinds and their widths, GEQ links made over half picks, and
// the port table with its scrolling and its channels without a port.
#include "sections/channel/channel_list_select.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/accessors/selection_sets.h"
#include "data/io/port_lists.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/ui/input_simulation.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Drives one channel list window against the live store and checks what its buttons show, which
// picks it records and what it reports back. A test either clicks the list's buttons or changes
// scene and patch data. The host passes the resulting store messages on to the list, so link and
// pair changes reach it as they would inside an owning page. The picks and the list kind live
// outside the window, and SetUp therefore resets both before creating it.
constexpr ui::UINT kListId = 1524;

class ChannelListSelectTest : public LiveStoreTest {
 protected:
  // The resets come before Create, so the list is built from an empty selection and the default
  // kind, not from what an earlier test left behind.
  void SetUp() override {
    LiveStoreTest::SetUp();
    ResetSelection();
    ResetChannelListKind();
    list.Create(418, 88, &host, kListId, CHANNEL_LIST_DESTINATION);
    // The list hears of store changes only through this relay. Without it the GEQ link test would
    // still see the old picks after the scene bit changed.
    host.forward = [this](ui::UINT msg, ui::WPARAM w, ui::LPARAM l) {
      if (msg == WMU_AREA_SCENE_BIT || msg == WMU_AREA_PATCH) list.SendMessage(msg, w, l);
    };
  }
  // The relay captures this fixture and sends into the list, so it is cut before the list is
  // destroyed.
  void TearDown() override {
    host.forward = nullptr;
    list.Destroy();
    LiveStoreTest::TearDown();
  }
  static void Click(const CCButton& b) {
    auto& w = const_cast<CCButton&>(b);
    ui::SimulateClick(&w, {w.GetClientRect().Width() / 2, w.GetClientRect().Height() / 2});
  }
  // The read-back shows only that the store holds the bit. The extra Serve lets the change message
  // reach the list, whose state the tests check right after this call.
  void SceneBit(int address, int bit, int value) {
    store->SetSceneBit(address, bit, value);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(address, bit) == value; }));
    Serve(20);
  }
  // c is a zero-based channel and either channel of a pair will do. For c = 8 the pair is 8 >> 1 =
  // 4, so bit 4 is set, which pairs CH 9/10.
  void PairInput(int c) { SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, c), (c >> 1) & 7, 1); }

  CCChannelListSelect list;
};

TEST_F(ChannelListSelectTest, TheFirstPickComesWithAMarkForMore) {
  PairInput(2);
  PairInput(8);
  list.SetListKind(CHANNEL_LIST_INPUTS);
  EXPECT_EQ(list.GetFirstSelected(true), CHANNEL_LIST_NOTHING);
  Click(list.Item(3));
  EXPECT_TRUE(list.Item(2).GetState()) << "CH 3/4 paired: the partner follows";
  EXPECT_EQ(list.GetFirstSelected(true), 2);
  Click(list.Item(8));
  // 0x82 is the first pick, 2, with 0x80 set because another pick follows. The pair CH 3/4 alone
  // gave a plain 2, so partners count as one pick.
  EXPECT_EQ(list.GetFirstSelected(true), 0x82);
  list.ClearAll();
  Click(list.Item(0));
  EXPECT_FALSE(list.Item(1).GetState()) << "CH 1/2 not paired";
  list.ClearAll();
  Click(list.Item(97));
  // Items and channels part ways from 96 on, where one stereo item covers two channels: item 97
  // gives 96 + 2 * 1 = 98.
  EXPECT_EQ(list.GetFirstSelected(false), 98) << "ST IN 2 as its L channel";
  uint8_t bytes[13] = {};
  list.GetSelectionBytes(bytes);
  // The bytes go by item, not by channel: item 97 is 12 * 8 + 1, hence bit 1 of byte 12.
  EXPECT_EQ(bytes[12], 0x02);

  list.SetListKind(CHANNEL_LIST_OUTPUTS);
  EXPECT_STREQ(list.Item(105).GetText(), "STEREO B");
  Click(list.Item(105));
  EXPECT_EQ(list.GetFirstSelected(false), 74);
  SavePicture("channel_list_outputs.png");
}

TEST_F(ChannelListSelectTest, ALockedListMovesItsOnePick) {
  list.SetListKind(CHANNEL_LIST_INPUTS);
  list.SetLocked(true);
  EXPECT_FALSE(list.SetAllButton().IsEnabled());
  Click(list.Item(5));
  Click(list.Item(9));
  EXPECT_FALSE(list.Item(5).GetState());
  EXPECT_TRUE(list.Item(9).GetState());
  Click(list.Item(9));
  EXPECT_TRUE(list.Item(9).GetState()) << "a click on the pick keeps it";
  EXPECT_EQ(list.GetFirstSelected(false), 9);
  list.SetLocked(false);
  list.SetAll();
  EXPECT_TRUE(list.Item(40).GetState());
}

TEST_F(ChannelListSelectTest, KindsChangeCaptionsAndWidths) {
  list.SetListKind(CHANNEL_LIST_GROUPS);
  EXPECT_STREQ(list.Item(0).GetText(), "DCA 1");
  EXPECT_EQ(list.Item(0).GetWindowRect().Width(), 50);
  EXPECT_STREQ(list.Item(48).GetText(), "GEQ 1");
  EXPECT_STREQ(list.Item(103).GetText(), "EFFECT 8");
  EXPECT_FALSE(list.Item(1).IsWindowVisible());
  SavePicture("channel_list_groups.png");
  list.SetListKind(CHANNEL_LIST_INPUTS);
  // The group list doubled the width of its items and hid the ones between, so going back has to
  // restore size and visibility across the whole grid.
  for (int n : {0, 48, 94}) {
    EXPECT_EQ(list.Item(n).GetWindowRect().Width(), 25) << n;
    EXPECT_EQ(list.Item(n).GetWindowRect().Height(), 19) << n;
  }
  EXPECT_TRUE(list.Item(1).IsWindowVisible());
  EXPECT_STREQ(list.Item(95).GetText(), "96");
  // The kind is a shared word that can be written past SetListKind, so Kind() has to cope with
  // values outside the four kinds.
  ChannelListKindWord() = 7;
  EXPECT_EQ(list.Kind(), CHANNEL_LIST_INPUTS) << "an unknown kind reads as the input list";
}

TEST_F(ChannelListSelectTest, GeqLinksOverHalfPicksClearThePairs) {
  list.SetListKind(CHANNEL_LIST_GROUPS);
  // GEQ items sit two apart from 48, so GEQ 2 is item 50, and bit 0 of SC_GEQ_LINK joins items 48
  // and 50.
  Click(list.Item(48));
  EXPECT_TRUE(IsInputPairSelected(48));
  EXPECT_FALSE(list.Item(50).GetState()) << "GEQ 1/2 not linked yet";
  SceneBit(SC_GEQ_LINK, 0, 1);
  EXPECT_FALSE(IsInputPairSelected(48));
  EXPECT_FALSE(list.Item(48).GetState());
  Click(list.Item(50));
  EXPECT_TRUE(list.Item(48).GetState()) << "a linked pair is picked as one";

  // One message naming the links of GEQ 3/4 and GEQ 5/6 clears both half picks.
  for (int item : {52, 56}) {
    Click(list.Item(item));
    ASSERT_TRUE(IsInputPairSelected(item)) << item;
  }
  // Writing the array directly raises no store message, which leaves the one sent below as the
  // only notice. 0x06 is bits 1 and 2, the links of items 52/54 and 56/58.
  store->m_abyScene[SC_GEQ_LINK] |= 0x06;
  BitChangeInfo bits{1, 2};
  list.SendMessage(WMU_AREA_SCENE_BIT, SC_GEQ_LINK, reinterpret_cast<ui::LPARAM>(&bits));
  for (int item : {52, 56}) {
    EXPECT_FALSE(IsInputPairSelected(item)) << item;
    EXPECT_FALSE(list.Item(item).GetState()) << item;
  }
}

TEST_F(ChannelListSelectTest, ThePortTableScrollsAndShowsChannelsWithoutPorts) {
  store->SetPatchWord(PATCH_INPUT_SOURCES, 5);
  store->SetPatchWord(PATCH_INPUT_SOURCES + 2 * 1, PORT_NONE);
  store->SetPatchWord(PATCH_INPUT_SOURCES + 2 * 2, 320);
  // Each channel has a two-byte word, so + 4 is channel 2, the last of the three written.
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(PATCH_INPUT_SOURCES + 4) == 320; }));
  Serve(20);
  list.SetListKind(CHANNEL_LIST_PORTS);
  EXPECT_FALSE(list.Item(0).IsWindowVisible());
  EXPECT_STREQ(list.PortButton(1).GetText(), "----");
  EXPECT_FALSE(list.PortButton(1).IsEnabled());
  EXPECT_STREQ(list.PortButton(2).GetText(), "----") << "port 320 and up cannot be picked";
  EXPECT_LE(std::strlen(list.PortButton(0).GetText()), 10u);
  ASSERT_TRUE(list.PortButton(0).IsEnabled());
  EXPECT_TRUE(list.NoPortsButton().GetState());
  Click(list.PortButton(0));
  EXPECT_TRUE(list.PortButton(0).GetState());
  // The pick is kept under index 0, the channel's, although its patch word holds 5.
  EXPECT_TRUE(IsPatchPortSelected(0));
  EXPECT_FALSE(list.NoPortsButton().GetState());
  Click(list.AllPortsButton());
  // The selection counts as uniform even though rows 1 and 2 have no port that can be picked.
  EXPECT_TRUE(list.IsPortSelectionUniform(true));
  SavePicture("channel_list_ports.png");

  list.SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  // Twelve rows show 112 channels, so the last offset is 112 - 12 = 100 and a further line down
  // must stay there.
  EXPECT_EQ(list.Offset(), 100);
  EXPECT_STREQ(list.RowLabel(0).GetText(), "STIN3[L]") << "the 101st channel";
  EXPECT_STREQ(list.RowLabel(11).GetText(), "STIN8[R]");
  list.SendMessage(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(list.Offset(), 100);
  EXPECT_EQ(list.FocusChannel(3), static_cast<int>(kListId) + LIST_ID_PORT) << "scrolls up to show CH 4 on top";
  EXPECT_EQ(list.Offset(), 3);
}

}  // namespace
