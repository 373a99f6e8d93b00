// The top bar and the lower area of the real view over a real store, offline.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/top_bar/disp_top.h"
#include "app/view/function_menu.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data_view_requests.h"
#include "tests/app/view_fixture.h"

namespace {

class TopBarTest : public ViewTest {
 protected:
  CDispTop& Top() { return view.TopBar(); }
  std::string FunctionText() { return Top().FunctionLabel().GetText(); }
  int Lamp(CDispTop::Lamp l) {
    const CCLabel& lamp = Top().LampLabel(l);
    return lamp.IsWindowVisible() ? lamp.BitmapId() : 0;
  }
};

TEST_F(TopBarTest, OfflineStartShowsTheConsolesState) {
  EXPECT_EQ(FunctionText(), "UTILITY");
  EXPECT_FALSE(Top().FunctionLabel().HasBitmapFace());
  EXPECT_STREQ(Top().ConsoleNumber().GetText(), "1");
  EXPECT_EQ(Top().DualIcon().BitmapId(), 831);
  EXPECT_EQ(Top().LinkIcon().BitmapId(), 834);
  EXPECT_STREQ(Top().SceneNumber().GetText(), "00.0");
  // Offline, mirror off: A pressed and live, B released, grey and disabled.
  EXPECT_EQ(Top().EngineButton(0).GetState(), 1);
  EXPECT_TRUE(Top().EngineButton(0).IsEnabled());
  EXPECT_EQ(Top().EngineButton(0).BitmapId(), 780);
  EXPECT_EQ(Top().EngineButton(1).GetState(), 0);
  EXPECT_FALSE(Top().EngineButton(1).IsEnabled());
  EXPECT_EQ(Top().EngineButton(1).BitmapId(), 695);
}

TEST_F(TopBarTest, FunctionMenuShowsItsPictureAndAFunctionItsGroupColour) {
  Write(92, 24);
  EXPECT_EQ(Top().FunctionLabel().BitmapId(), TOP_FUNCTION_MENU_PICTURE);
  Write(92, 8);
  EXPECT_FALSE(Top().FunctionLabel().HasBitmapFace());
  EXPECT_EQ(FunctionText(), "OUT PATCH");
  EXPECT_EQ(Top().FunctionLabel().GetColour(), FontColourPairTable[31].colour);
  Write(92, 16);
  EXPECT_EQ(FunctionText(), "IN PATCH");
  EXPECT_EQ(Top().FunctionLabel().GetColour(), FontColourPairTable[29].colour);
}

// A device name wider than its label shows its head, two dots and its end whole, within the
// label: centred whole, both ends were cut and it ran under the controls beside it.
TEST_F(TopBarTest, ALongDeviceNameShowsItsEndWholeInTheTopBarAndTheFunctionMenu) {
  const std::string device = "/dev/serial/by-id/usb-FTDI_USB-RS232-p00";
  ASSERT_EQ(device.size(), 40u);
  store->m_szDevice = device;
  store->m_nInterfaceType = INTERFACE_SERIAL;
  Top().RefreshLinkState();
  Write(92, 24);
  ASSERT_NE(view.FunctionMenu(), nullptr);
  const CCLabel* labels[] = {&Top().DeviceName(), &view.FunctionMenu()->PortLabel()};
  for (const CCLabel* label : labels) {
    const std::string shown = label->GetText();
    ASSERT_LT(shown.size(), device.size());
    EXPECT_EQ(shown.substr(0, 5), "/de..");
    EXPECT_TRUE(device.ends_with(shown.substr(5))) << shown;
    EXPECT_TRUE(shown.ends_with("RS232-p00")) << shown;
    EXPECT_LE(label->TextWidth(), label->GetClientRect().Width() - 2) << shown;
  }
  store->m_szDevice.clear();
}

TEST_F(TopBarTest, SceneNumberAndProtectionFollowTheDirectory) {
  uint8_t* record = store->m_pLibMemory.get() + kSceneDirRecordSize * 999;
  std::memcpy(record, "LAST SCENE", 10);
  record[kSceneDirStatusAt] = kStatusProtected;
  store->m_abyConsoleSetup[0][58] = 999 >> 8;
  store->m_abyConsoleSetup[0][59] = 999 & 0xFF;
  view.SendMessage(WMU_AREA_CONSOLE_SETUP_A, 58, 2);
  EXPECT_STREQ(Top().SceneNumber().GetText(), "99.9");
  EXPECT_STREQ(Top().SceneTitle().GetText(), "LAST SCENE");
  EXPECT_EQ(Top().FlagLabel(CDispTop::FLAG_PROTECT).BitmapId(), 445);
  EXPECT_TRUE(Top().FlagLabel(CDispTop::FLAG_PROTECT).IsWindowVisible());
  // Shown and current scene differ: both blink until a click on the number sets them equal.
  EXPECT_TRUE(Top().SceneNumber().IsBlinking());
  EXPECT_TRUE(Top().SceneTitle().IsBlinking());
  // An attribute the console never gives leaves the flag; a number past the directory shows
  // nothing and reads no record.
  record[20] = 9;
  Top().RefreshScene();
  EXPECT_TRUE(Top().FlagLabel(CDispTop::FLAG_PROTECT).IsWindowVisible());
  store->m_abyConsoleSetup[0][58] = 1000 >> 8;
  store->m_abyConsoleSetup[0][59] = 1000 & 0xFF;
  Top().RefreshScene();
  EXPECT_STREQ(Top().SceneNumber().GetText(), "");
  EXPECT_STREQ(Top().SceneTitle().GetText(), "");
}

TEST_F(TopBarTest, IoLampShowsTheFirstLitByPriority) {
  struct Step {
    int led, on, shown;
  };
  const Step steps[] = {
      {IO_LED_MIDI, 1, 492}, {IO_LED_RS422, 1, 493}, {IO_LED_BUSY, 1, 493}, {IO_LED_RS422, 0, 492},
      {IO_LED_MIDI, 0, 777}, {IO_LED_BUSY, 0, 0},    {4, 1, 0},
  };
  for (const Step& s : steps) {
    ViewRequest request{ViewOp::SetIoLedTimer, s.led, s.on};
    view.SendMessage(WMU_VIEW_REQUEST, 0, reinterpret_cast<ui::LPARAM>(&request));
    EXPECT_EQ(Lamp(CDispTop::LAMP_IO), s.shown) << "led " << s.led << " on " << s.on;
  }
}

TEST_F(TopBarTest, CommInLampNeedsMeterRequests) {
  store->m_abyConsoleSetup[0][218] = 0x02;
  store->m_abyMeter[2140] = 5;
  store->m_bMeterRequest = 0;
  Top().RefreshCommIn();
  EXPECT_EQ(Lamp(CDispTop::LAMP_COMM_IN), 0);
  store->m_bMeterRequest = 1;
  Top().RefreshCommIn();
  EXPECT_EQ(Lamp(CDispTop::LAMP_COMM_IN), 822);
  store->m_abyMeter[2140] = 0;
  Top().RefreshCommIn();
  EXPECT_EQ(Lamp(CDispTop::LAMP_COMM_IN), 440);
}

TEST_F(TopBarTest, FadeLampByReachAndTracking) {
  store->m_abyCommonSetup[39] = 0x80 | 40;   // manual and automatic progress: ignored offline
  view.SendMessage(WMU_AREA_COMMON_SETUP, 38, 2);
  EXPECT_EQ(Lamp(CDispTop::LAMP_FADE), 0);
  store->m_abyCommonSetup[38] = 1;
  view.SendMessage(WMU_AREA_COMMON_SETUP, 38, 1);
  EXPECT_EQ(Lamp(CDispTop::LAMP_FADE), 824);
  store->m_abyCommonSetup[38] = 0;
  store->m_abyTracking[0] = 1;
  view.SendMessage(WMU_AREA_TRACKING, 0, 1);
  EXPECT_EQ(Lamp(CDispTop::LAMP_FADE), 821);
}

TEST_F(TopBarTest, PreviewFollowsAMessageNamingTheSelectedEngineAnywhereInIt) {
  // Engine B selected and in preview in the image only; a message that names bit 1 after
  // bit 0 still shows PREVIEW, one that stops at bit 0 does not.
  struct Case {
    BitChangeInfo bits;
    bool shown;
  };
  store->m_abyConsoleSetup[0][CS_SELECTED_ENGINE] = 1;
  ASSERT_EQ(store->GetSelectedEngine(), 1);
  store->m_abyConsoleSetup[0][CS_PREVIEW] |= 0x02;
  const CCLabel& preview = Top().FlagLabel(CDispTop::FLAG_PREVIEW);
  ASSERT_FALSE(preview.IsWindowVisible());
  // Hidden first, so the order matters: the message that must not show it comes first.
  for (const Case& c : {Case{{0, 1}, false}, Case{{0, 2}, true}}) {
    BitChangeInfo bits = c.bits;
    Top().OnConsoleSetupBit(CS_PREVIEW, reinterpret_cast<intptr_t>(&bits));
    EXPECT_EQ(preview.IsWindowVisible(), c.shown) << "{" << c.bits.bit << ", " << c.bits.count << "}";
  }
}

}  // namespace
