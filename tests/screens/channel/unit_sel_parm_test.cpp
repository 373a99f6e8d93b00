// The unit select panel over the real store and simulation: where a port's input stage lives,
// the gain texts of stored bytes, and what the panel shows of each kind of source.
#include "sections/unit/unit_sel_parm.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/accessors/unit_port_accessors.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/patch_layout.h"
#include "screens/channel/in_ch_view.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {


class UnitSelParmTest : public ChannelPageTest {
 protected:
  void Patch(int channel, int port) {
    store->SetPatchWord(PATCH_INPUT_SOURCES + 2 * channel, port);
    ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(PATCH_INPUT_SOURCES + 2 * channel) == port; }));
  }
};

TEST_F(UnitSelParmTest, PortsFindTheirInputStageAndStoredGainsTheirTexts) {
  CCUnitSelParm panel;
  panel.Create({0, 0}, &view, 5000);
  SetInputUnitType(0, 0);
  SetInputUnitCardType(0, 0, 125);
  ASSERT_TRUE(ServeUntil([] { return GetPortCardType(0) == 125; }));
  store->SetUnitBit(148, 0, 1);   // port 0 takes input B
  ASSERT_TRUE(ServeUntil([] { return GetPortInputB(0) == 1; }));
  int byte = 0;
  int bit = 0;
  EXPECT_EQ(PortGainAddress(0), 155);
  ASSERT_TRUE(PortPhantomBit(0, &byte, &bit));
  EXPECT_EQ(byte * 8 + bit, 150 * 8 + 1);
  ASSERT_TRUE(PortSwitch2Bit(0, 0, &byte, &bit));
  EXPECT_EQ(byte * 8 + bit, 528 * 8 + 1);
  std::memcpy(&store->m_abyUnit[916], "KICK", 4);
  panel.ShowPortAll(0);
  EXPECT_EQ(panel.Type(), UNIT_SEL_TWO_INPUT_CARD);
  EXPECT_STREQ(panel.ShortName().GetText(), "KICK") << "input B's name";
  EXPECT_TRUE(panel.Button(UNIT_SEL_B).GetState());

  // Port 323 keeps its gain in Console Setup A and its switch in bit 3 of byte 241; port 340
  // its gain in the Scene.
  store->m_abyConsoleSetup[0][47] = 0xF6;
  store->m_abyConsoleSetup[0][241] = 1 << 3;
  panel.ShowPortAll(323);
  EXPECT_EQ(panel.Type(), UNIT_SEL_DIGITAL_INPUT);
  EXPECT_FALSE(panel.ShortName().IsWindowVisible());
  EXPECT_EQ(panel.GainKnob().GetValue(), 0);
  EXPECT_STREQ(panel.GainKnob().NameLabel().GetText(), "+10");
  EXPECT_EQ(panel.Button(UNIT_SEL_SWITCH).GetState(), 1);
  struct Case {
    uint8_t stored;
    int step;
    const char* text;
  };
  for (const Case& c : {Case{0, 10, " \x08" "0"}, Case{68, 78, "-68"}, Case{100, 78, "-70"}}) {
    store->m_abyScene[12408] = c.stored;
    panel.ShowPortAll(340);
    EXPECT_EQ(panel.Type(), UNIT_SEL_RETURN);
    EXPECT_EQ(panel.GainKnob().GetValue(), c.step) << int{c.stored};
    EXPECT_STREQ(panel.GainKnob().NameLabel().GetText(), c.text) << int{c.stored};
  }
  panel.ShowPortAll(372);
  EXPECT_FALSE(panel.GainKnob().IsWindowVisible()) << "a talkback input has no gain";
}

TEST_F(UnitSelParmTest, CHViewShowsAPatchedDigitalInputAndAnUnpatchedChannel) {
  Patch(0, 330);
  Patch(2, 0xFFFF);
  Open(23, 0);
  CFInChView* page = CurrentPage<CFInChView>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->UnitPanel(0).Type(), UNIT_SEL_DIGITAL_INPUT);
  EXPECT_EQ(page->UnitPanel(0).Port(), 330);
  EXPECT_FALSE(page->UnitPanel(1).NoAssign().IsWindowVisible()) << "the unused second panel is hidden";
  SaveImage(view, "in_ch_view_port_330.png");

  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 2, 0);
  EXPECT_EQ(page->UnitPanel(0).Type(), UNIT_SEL_NONE);
  EXPECT_TRUE(page->UnitPanel(0).NoAssign().IsWindowVisible());

  // The knob's gain goes out for the patched port and comes back as the Console Setup byte.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 0, 0);
  page->SendMessage(WMU_VALUE_CHANGED, ID_UNIT_PANEL + static_cast<ui::UINT>(UNIT_SEL_GAIN), 30);
  ASSERT_TRUE(ServeUntil([&] { return page->UnitPanel(0).GainKnob().GetValue() == 30; }));
  EXPECT_EQ(store->GetConsoleSetupByte(330 - 276, 0), 20);
}

}  // namespace
