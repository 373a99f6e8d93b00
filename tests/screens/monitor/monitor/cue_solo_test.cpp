// The CUE/SOLO page: the SOLO confirmation, which consoles each cue write reaches, the trims,
// the SOLO SAFE list and its SET ALL / CLEAR ALL, and the key map.
#include <array>
#include <string>

#include "data/maps/setup_addresses.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"

namespace {

class CueSoloTest : public MonitorPageTest {
 protected:
  void SetUp() override {
    MonitorPageTest::SetUp();
    page = OpenCueSolo();
    ASSERT_NE(page, nullptr);
  }
  int Es(int address) { return store->GetEngineSetupByte(address, store->GetSelectedEngine()); }
  bool EsBecomes(int address, int value) { return ServeUntil([&] { return Es(address) == value; }); }
  CFCueSolo* page = nullptr;
};

TEST_F(CueSoloTest, SoloAsksFirstAndGoesToBothConsoles) {
  Click(page, CUE_SOLO, 1);
  CPMessage* popup = page->Confirmation();
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->Line1().GetText(), "Will change to solo mode.");
  EXPECT_STREQ(popup->Line2().GetText(), "Are you sure ?");
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_CUE_MODE, 0) & 1, 0) << "nothing before OK";
  // Cancel leaves SOLO off, and the switch shows it.
  page->Button(CUE_SOLO)->SetState(1, false);
  popup->Button1().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return page->Confirmation() == nullptr; }));
  EXPECT_EQ(page->Button(CUE_SOLO)->GetState(), 0);
  EXPECT_STREQ(page->Button(CUE_SOLO)->GetText(), "SOLO OFF");
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_CUE_MODE, 0) & 1, 0);
  // OK sets it on both.
  Click(page, CUE_SOLO, 1);
  ASSERT_NE(page->Confirmation(), nullptr);
  page->Confirmation()->Button2().SetState(0, true);
  EXPECT_TRUE(ServeUntil([&] {
    return (store->GetConsoleSetupByte(CS_CUE_MODE, 0) & 1) && (store->GetConsoleSetupByte(CS_CUE_MODE, 1) & 1);
  }));
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->Button(CUE_SOLO)->GetText()) == "SOLO ON"; }));
  // Off at once, on both.
  Click(page, CUE_SOLO, 0);
  EXPECT_EQ(page->Confirmation(), nullptr);
  EXPECT_TRUE(ServeUntil([&] {
    return !(store->GetConsoleSetupByte(CS_CUE_MODE, 0) & 1) && !(store->GetConsoleSetupByte(CS_CUE_MODE, 1) & 1);
  }));
}

TEST_F(CueSoloTest, CueWritesReachTheConsolesByTheSoloMode) {
  // SOLO off, no cue link: console A only.
  Click(page, CUE_IN_PFL + 1);   // AFL
  ASSERT_TRUE(CsBecomes(179, 1));
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(179, 1), 0);
  // SOLO on: both.
  ASSERT_TRUE(WriteEchoed(
      CS_CUE_MODE, [&] { store->SetConsoleSetupBitBoth(CS_CUE_MODE, 0, 1); },
      [&] { return (store->GetConsoleSetupByte(CS_CUE_MODE, 1) & 1) == 1; }));
  Click(page, CUE_LAST_CUE, 0);   // LAST CUE off: bit 1 = 1
  EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_CUE_MODE, 0) == 3 && store->GetConsoleSetupByte(CS_CUE_MODE, 1) == 3; }));
  Click(page, CUE_OUT_PFL + 1);   // POST ON
  EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(180, 0) == 1 && store->GetConsoleSetupByte(180, 1) == 1; }));
  Click(page, CUE_DCA_UNITY, 1);
  EXPECT_TRUE(ServeUntil([&] { return (store->GetConsoleSetupByte(265, 0) & 2) && (store->GetConsoleSetupByte(265, 1) & 2); }));
  // CUE OUT and the trims stay on console A whatever the mode.
  Click(page, CUE_OUT, 1);
  ASSERT_TRUE(CsBecomes(177, 1));
  page->SendMessage(WMU_VALUE_CHANGED, CUE_DCA_TRIM, 0);
  ASSERT_TRUE(CsBecomes(183, 0xEC));
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(177, 1), 0);
  EXPECT_EQ(store->GetConsoleSetupByte(183, 1), 0);
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->Trim(2).NameLabel().GetText()) == "-20" && page->Trim(2).GetValue() == 0; }));
}

TEST_F(CueSoloTest, TrimTextsAndOutOfRangeBytes) {
  struct Case {
    int stored;
    const char* text;
    int position;
  };
  for (const Case& c : {Case{0, " \x08" "0", 20}, Case{0x0A, "+10", 30}, Case{0xFF, " -1", 19}, Case{0x7F, "+10", 30},
                        Case{0x80, "-20", 0}}) {
    ConsoleWrites(181, c.stored);
    EXPECT_TRUE(ServeUntil([&] { return std::string(page->Trim(0).NameLabel().GetText()) == c.text && page->Trim(0).GetValue() == c.position; }))
        << c.stored << " shows " << page->Trim(0).NameLabel().GetText();
  }
}

TEST_F(CueSoloTest, SoloSafeSwitchesWriteTheirBits) {
  struct Case {
    ui::UINT id;
    int address;
    int value;
  };
  for (const Case& c : {Case{CUE_SAFE_ST_IN + 2, 188, 0x30}, Case{CUE_SAFE_ST_IN + 5, 189, 0x0C}, Case{CUE_SAFE_CH + 9, 177, 0x02},
                        Case{CUE_SAFE_MIX + 47, 195, 0x80}, Case{CUE_SAFE_MATRIX + 8, 197, 0x01},
                        Case{CUE_SAFE_STEREO + 1, 199, 0x02}}) {
    Click(page, c.id, 1);
    EXPECT_TRUE(EsBecomes(c.address, c.value)) << c.id << " wrote " << Es(c.address);
    EXPECT_TRUE(ServeUntil([&] { return page->Button(c.id)->GetState() == 1; })) << c.id << " lit by the echo";
  }
}

TEST_F(CueSoloTest, SetAllAndClearAllWriteTheWholeList) {
  Click(page, CUE_IN_SET_ALL);
  EXPECT_TRUE(ServeUntil([&] {
    for (int a = 176; a < 190; ++a)
      if (Es(a) != 0xFF) return false;
    return true;
  }));
  EXPECT_EQ(Es(190), 0);
  Click(page, CUE_OUT_SET_ALL);
  ASSERT_TRUE(EsBecomes(199, 0xFF));
  Click(page, CUE_OUT_SET_ALL + 1);
  EXPECT_TRUE(ServeUntil([&] {
    for (int a = 190; a < 200; ++a)
      if (Es(a) != 0) return false;
    return true;
  }));
  EXPECT_EQ(Es(189), 0xFF);
  EXPECT_TRUE(ServeUntil([&] {
    return page->Button(CUE_SAFE_CH)->GetState() == 1 && page->Button(CUE_SAFE_ST_IN + 7)->GetState() == 1 &&
           page->Button(CUE_SAFE_STEREO)->GetState() == 0;
  })) << "the switches follow the echo";
}

TEST_F(CueSoloTest, VerticalPairModeNumbersAndSecondConsole) {
  store->m_abyCommonSetup[CM_PAIR_MODE] = 1;
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_CUE_SOLO, 0);
  EXPECT_STREQ(page->Button(CUE_SAFE_CH + 1)->GetText(), "49");
  EXPECT_STREQ(page->Button(CUE_SAFE_CH)->GetText(), " 1");
  EXPECT_FALSE(page->Button(CUE_SOLO)->IsEnabled());
  EXPECT_TRUE(page->Button(CUE_LAST_CUE)->IsEnabled());
  // Preview of the selected engine disables every cue control but not the list.
  store->m_abyConsoleSetup[0][CS_PREVIEW] = static_cast<uint8_t>(1 << store->GetSelectedEngine());
  page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_CUE_SOLO, 0);
  EXPECT_FALSE(page->Button(CUE_LAST_CUE)->IsEnabled());
  EXPECT_FALSE(page->Button(CUE_OUT)->IsEnabled());
  EXPECT_TRUE(page->Button(CUE_SAFE_CH)->IsEnabled());
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
  store->m_abyCommonSetup[CM_PAIR_MODE] = 0;
}

// The SOLO SAFE panels and the cue panels are opaque: their bands and separator lines must be
// painted inside them, and nothing of a band may reach past its panel.
TEST_F(CueSoloTest, BandsAndSeparatorLinesShowInsideTheirPanels) {
  page->Invalidate(true);
  const ui::Bitmap shot = page->Grab();
  // Rows: the page x of a separator's grey line (white right of it), from the left, in the
  // input panel (origin x 10) and the output panel (origin x 423).
  for (int x : {10 + 89, 10 + 165, 10 + 241, 423 + 88, 423 + 166, 423 + 250})
    for (int y : {135 + 61, 135 + 180, 135 + 289}) {
      EXPECT_EQ(shot.GetPixel(x, y), 0x808080u) << x << "," << y;
      EXPECT_EQ(shot.GetPixel(x + 1, y), 0xFFFFFFu) << x + 1 << "," << y;
    }
  // Between the INPUT panel (bottom 128) and INPUT SOLO SAFE (top 135) lies the background.
  for (int y = 128; y < 135; ++y)
    for (int x = 217; x < 417; ++x) ASSERT_NE(shot.GetPixel(x, y), 0x393939u) << x << "," << y;
}

TEST_F(CueSoloTest, KeyMap) {
  struct Case {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  const Case cases[] = {
      {1281, KEY_DOWN, 1305},   {1305, KEY_UP, 1281},     {1329, KEY_UP, 1292},     {1306, KEY_RIGHT, 1329},
      {1329, KEY_LEFT, 1306},   {1305, KEY_LEFT, 0},      {1378, KEY_RIGHT, 1297},  {1394, KEY_RIGHT, 1417},
      {1297, KEY_LEFT, 1378},   {1297, KEY_RIGHT, 1401},  {1297, KEY_UP, 1484},     {1304, KEY_DOWN, 0},
      {1401, KEY_LEFT, 1297},   {1417, KEY_LEFT, 1394},   {1426, KEY_RIGHT, 1449},  {1450, KEY_RIGHT, 1481},
      {1472, KEY_RIGHT, 1482},  {1449, KEY_LEFT, 1426},   {1449, KEY_UP, 1295},     {1425, KEY_UP, 1291},
      {1482, KEY_LEFT, 1472},   {1288, KEY_RIGHT, 0},     {1303, KEY_DOWN, 1304},   {1400, KEY_DOWN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CFCueSolo::KeyTarget(c.from, c.key), c.to) << c.from << " key " << c.key;
  // Every target is a control of the page.
  for (ui::UINT id = CUE_SOLO; id <= CUE_OUT_SET_ALL + 1; ++id) {
    if (!page->Button(id) && !page->FindDescendant(id)) continue;
    for (ui::WPARAM key : {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}) {
      const ui::UINT to = CFCueSolo::KeyTarget(id, key);
      EXPECT_TRUE(to == 0 || page->FindDescendant(to) != nullptr) << id << " key " << key << " -> " << to;
    }
  }
}

}  // namespace
