// The top bar's seams as the program's composition fills them: the comm-in lamp after the
// receive path's meter data, and the bound names over the store's images and lock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/wiring/program_composition.h"
#include "controls/text/text_source.h"
#include "data/link/link_message.h"
#include "platform/ui/message_box.h"
#include "tests/app/view_fixture.h"

namespace {

class TopBarCompositionTest : public ViewTest {
 protected:
  void SetUp() override {
    // Without an interface library the start-up reports it; a message box would wait for a user.
    ui::SetMessageBoxHookForTesting(
        [](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) { return ui::MessageResult::Ok; });
    ViewTest::SetUp();
    composition.AttachStore(*store);
  }
  void TearDown() override {
    composition.DetachStore();
    ViewTest::TearDown();
    ui::SetMessageBoxHookForTesting({});
  }
  // A Patch write at the comm-in lamp's address, as the dispatcher gets it from the line.
  void ReceivePatchWrite() {
    uint8_t m[LINK_HEADER_SIZE + 1];
    SetLinkHeader(m, 1, static_cast<uint8_t>(AREA_PATCH | LINK_OP_DATA), LINK_ID_PC_CONSOLE, 1, 752);
    m[LINK_HEADER_SIZE] = 0;
    store->DispatchReceivedMessage(m);
  }
  ProgramComposition composition;   // before the store, as in main
};

TEST_F(TopBarCompositionTest, MeterDataLightsTheCommInLampThroughOnePostedRefresh) {
  const CCLabel& lamp = view.TopBar().LampLabel(CDispTop::LAMP_COMM_IN);
  store->m_abyConsoleSetup[0][218] = 0x02;
  store->m_bMeterRequest = 1;
  store->m_abyMeter[2140] = 9;
  ReceivePatchWrite();
  ReceivePatchWrite();
  EXPECT_FALSE(lamp.IsWindowVisible()) << "the refresh waits for the UI thread";
  EXPECT_TRUE(ServeUntil([&] { return lamp.IsWindowVisible(); }));
  EXPECT_EQ(lamp.BitmapId(), 822);
  // One refresh was posted for both writes; the next write posts again.
  store->m_abyMeter[2140] = 0;
  ReceivePatchWrite();
  EXPECT_TRUE(ServeUntil([&] { return lamp.BitmapId() == 440; }));
}

TEST_F(TopBarCompositionTest, BoundNamesReadTheStoresImagesUnderItsLock) {
  const TextSourceImages& images = GetTextSourceImages();
  EXPECT_EQ(images.name, store->m_abyName);
  EXPECT_EQ(images.patch, store->m_abyPatch);
  EXPECT_EQ(images.lock, &store->m_csImages);
  std::memcpy(store->m_abyName + 660, "MX 1", 4);
  const char* text = "own";
  int length = 3;
  ResolveTextSourceText(TEXTSRC_OUT_SHORT, 0, text, length);
  ASSERT_EQ(length, 4);
  std::memcpy(store->m_abyName + 660, "XXXX", 4);
  EXPECT_EQ(std::string(text, 4), "MX 1") << "the caller draws a copy taken under the lock";
}

}  // namespace
