// The GEQ panel over the real store: the range change clamps both GEQs of a linked pair before
// the range goes out, LINK asks its popup and follows only the data, the availability rule,
// the focus walk, and what the panel shows of bad or foreign bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/accessors/geq_accessors.h"
#include "data/maps/scene_map.h"
#include "sections/geq/geq_parm.h"
#include "sections/geq/geq_strip.h"
#include "sections/support/section_popups.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Drives a GEQ panel, and once an assign strip, on the live store and checks the order of the
// messages sent, the popups asked for and the texts shown. Forward connects the host to a panel,
// so an edit goes out to the simulation and its echo returns as an area message that updates the
// controls. ServeUntil waits for such echoes; direct calls on the panel and the static rules need
// no waiting. Scene writes bytes straight into the store, so it has to come before ShowGeq reads
// them.
constexpr int kGeqLinkBits = 19824;
constexpr int kRangeShift = 5;

// Opens plain popups and notes what was asked.
class LinkPopups : public SectionPopupHooks {
 public:
  // Notes the GEQ index and returns a bare popup, which gives the panel something to hold as open.
  std::unique_ptr<CPBase> OpenGeqLink(ui::Window*, int g) override {
    linked.push_back(g);
    return std::make_unique<CPBase>();
  }
  std::unique_ptr<CPBase> OpenGeqLinkRelease(ui::Window*, int g) override {
    released.push_back(g);
    return std::make_unique<CPBase>();
  }
  std::vector<int> linked, released;
};

class GeqPanelTest : public LiveStoreTest {
 protected:
  // The base builds the composition first; the hooks in the slot after that are kept and the
  // recording ones take their place.
  void SetUp() override {
    LiveStoreTest::SetUp();
    composed_ = &SectionPopupSlot::Get();
    SectionPopupSlot::Set(&popups);
  }
  // The kept hooks go back before the base destroys the composition.
  void TearDown() override {
    SectionPopupSlot::Set(composed_);
    LiveStoreTest::TearDown();
  }
  uint8_t& Scene(int address) { return store->m_abyScene[address]; }
  // Passes the host's messages to the panel as GEQ g. Both lambdas hold the panel by reference, so
  // no events may be served after it goes out of scope; the base TearDown clears them.
  void Forward(CCGeqParm& p, int g) {
    host.forward = [&p, g](ui::UINT msg, ui::WPARAM w, ui::LPARAM l) {
      if (msg == WMU_AREA_SCENE) p.OnSceneChange(g, static_cast<int>(w), static_cast<int>(l));
      if (msg == WMU_AREA_SCENE_BIT) p.OnSceneBitChange(g, static_cast<int>(w), reinterpret_cast<const BitChangeInfo*>(l)->bit);
      if (msg == WMU_CONTROL_CLICKED) p.OnCtrlClick(g, static_cast<ui::UINT>(w), static_cast<int>(l));
    };
    host.paint = [&p](ui::DC& dc) { p.EraseBkgnd(dc); };
  }
  // Reads the address from bytes 4 and 5, high byte first: 0x4D and 0x70 give 19824. A message too
  // short to hold one gives -1, which matches no address.
  static int Address(const std::vector<uint8_t>& m) { return m.size() > 5 ? m[4] << 8 | m[5] : -1; }

  LinkPopups popups;
  SectionPopupHooks* composed_ = nullptr;
};

TEST_F(GeqPanelTest, ANarrowerRangeClampsBothLinkedGeqsBeforeTheRangeGoesOut) {
  // Bit 0 links the pair of GEQs 0 and 1.
  store->SetSceneBit(kGeqLinkBits, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return IsGeqLinked(0); }));
  SetGeqBandGain(0, 0, 20);    // +10 dB
  SetGeqBandGain(1, 3, -30);   // -15 dB
  // The console copies each band to the linked partner after echoing it; the clamp reads GEQ 0's
  // bands for both, so it must see both copies.
  ASSERT_TRUE(ServeUntil([&] {
    for (int g : {0, 1})
      if (GetGeqBandGain(g, 0) != 20 || GetGeqBandGain(g, 3) != -30) return false;
    return true;
  }));
  CCGeqParm panel;
  panel.Create(&host, false);
  Forward(panel, 0);
  panel.ShowGeq(0);
  EXPECT_EQ(panel.Fader(0).GetValue(), 20);
  const size_t before = library->Sent().size();
  // The choices start at GEQ_LIMIT_ID + 1, so + 3 is choice 2, the range value awaited below.
  panel.OnCtrlClick(0, GEQ_LIMIT_ID + 3, 1);   // +-6 dB
  ASSERT_TRUE(ServeUntil([&] { return GetGeqRange(0) == 2; }));
  // Gains count in half dB, so the limit is 12 steps: 20 comes down to 12 and -30 comes up to -12.
  ASSERT_TRUE(ServeUntil([&] { return GetGeqBandGain(0, 0) == 12 && GetGeqBandGain(1, 3) == -12; }));
  const auto sent = library->Sent();
  // Holds the first range message and the last band message; if the last band write is earlier,
  // all of them are.
  int rangeAt = -1, lastBandAt = -1;
  for (size_t i = before; i < sent.size(); ++i) {
    const int a = Address(sent[i]);
    if (a == GeqFlagAddress(0) && rangeAt < 0) rangeAt = static_cast<int>(i);
    for (int g : {0, 1})
      if (a >= GeqBandAddress(g, 0) && a <= GeqBandAddress(g, GEQ_BANDS - 1)) lastBandAt = static_cast<int>(i);
  }
  ASSERT_GE(rangeAt, 0);
  EXPECT_LT(lastBandAt, rangeAt);
  EXPECT_TRUE(ServeUntil([&] { return panel.Fader(0).GetValue() == 12 && panel.Limit().Choice(2).GetState() == 1; }));
}

TEST_F(GeqPanelTest, LinkAsksItsPopupAndFollowsOnlyTheData) {
  CCGeqParm panel;
  panel.Create(&host, false);
  Forward(panel, 4);
  panel.ShowGeq(4);
  panel.OnCtrlClick(4, GEQ_LINK_ID, 1);
  EXPECT_EQ(popups.linked, std::vector<int>{4});
  EXPECT_TRUE(panel.IsLinkPopupOpen());
  // The click has only opened the popup; the button waits for the link bit in the data.
  EXPECT_EQ(panel.LinkButton().GetState(), 0);
  // Two GEQs share one link bit: 4 >> 1 gives bit 2.
  store->SetSceneBit(kGeqLinkBits, (4 >> 1) & 7, 1);
  EXPECT_TRUE(ServeUntil([&] { return panel.LinkButton().GetState() == 1; }));
  panel.OnPopupResult(0, 1);
  EXPECT_FALSE(panel.IsLinkPopupOpen());
  // With the pair linked, a click that turns the button off asks for the release popup instead.
  panel.OnCtrlClick(4, GEQ_LINK_ID, 0);
  EXPECT_EQ(popups.released, std::vector<int>{4});
  EXPECT_TRUE(panel.IsReleasePopupOpen());
}

TEST_F(GeqPanelTest, HmxEffectsTakeGeqsFromTheTop) {
  // With 1 as the second argument, index 22 is taken and 21 is still free; with 0 even the last
  // index, 23, is free.
  EXPECT_FALSE(CCGeqParm::IsGeqAvailable(22, 1));
  EXPECT_TRUE(CCGeqParm::IsGeqAvailable(21, 1));
  EXPECT_TRUE(CCGeqParm::IsGeqAvailable(23, 0));
  CCGeqParm panel;
  panel.Create(&host, false);
  panel.SetNotAvailable(true);
  panel.ShowGeq(22);
  EXPECT_TRUE(panel.NotAvailableMessage().IsWindowVisible());
  EXPECT_STREQ(panel.NotAvailableMessage().GetText(), "This GEQ is not available.\nBecause HMX Effect is used.");
  EXPECT_FALSE(panel.Meter().IsWindowVisible());
  EXPECT_TRUE(panel.Graph().IsNotAvailable());
  SavePicture("geq_panel_not_available.png");
}

TEST_F(GeqPanelTest, FocusWalksByTheTables) {
  struct Case {
    ui::UINT from;
    int key;
    bool shift;
    bool popup;
    ui::UINT to;
  };
  // A target of 0 means that the key leads nowhere. Shift moves three faders: 27 + 3 = 30 is the
  // last one, while 2 - 3 falls before the first and gives 0. Notch ids go in steps of four, so F
  // is + 2 for notch 1 and 2 + 3 x 4 = + 14 for notch 4.
  const ui::UINT fader1 = GEQ_FADER_FIRST_ID;
  const Case cases[] = {
      {fader1 + 28, KEY_RIGHT, true, false, GEQ_LIMIT_ID + 1},   // fader 29 + 3 is past the last
      {fader1 + 27, KEY_RIGHT, true, false, fader1 + 30},
      {fader1 + 30, KEY_RIGHT, false, false, GEQ_LIMIT_ID + 1},
      {fader1 + 2, KEY_LEFT, true, false, 0},
      {fader1, KEY_UP, false, false, GEQ_MODULE_BUTTON_ID},
      {fader1, KEY_UP, false, true, GEQ_INSERT_BUTTON_ID},
      {fader1 + 27, KEY_DOWN, false, false, 0},
      {fader1 + 12, KEY_DOWN, false, false, GEQ_NOTCH_FIRST_ID + 9},   // fader 13: notch 3 Q
      {GEQ_INSERT_BUTTON_ID, KEY_LEFT, false, true, 0},
      {GEQ_LIBRARY_ID, KEY_DOWN, false, false, GEQ_LIMIT_ID + 1},
      {GEQ_LIMIT_ID + 4, KEY_DOWN, false, false, GEQ_FLAT_ID},
      {GEQ_FLAT_ID, KEY_LEFT, false, false, fader1 + 30},
      {GEQ_NOTCH_FIRST_ID + 14, KEY_RIGHT, false, false, GEQ_FLAT_ID},   // notch 4 F
      {GEQ_NOTCH_FIRST_ID + 2, KEY_UP, false, false, fader1 + 3},        // notch 1 F: fader 4
  };
  for (const Case& c : cases) EXPECT_EQ(CCGeqParm::FocusTarget(c.from, c.key, c.shift, c.popup), c.to) << c.from << "/" << c.key;
}

TEST_F(GeqPanelTest, BadNotchBytesAndForeignInsertsShowNeutralTexts) {
  Scene(GeqParamAddress(2, 0, 0)) = 5;   // a notch frequency below the offset
  // GEQ 2 names input 3, whose insert return is something else.
  store->m_abyPatch[1180 + 4] = 0, store->m_abyPatch[1180 + 5] = 3;
  // Patch entries take two bytes, high byte first, so input 3 is at 372 + 6. The value 7 is not
  // the return of GEQ 2, and the name stays empty.
  store->m_abyPatch[372 + 6] = 0, store->m_abyPatch[372 + 7] = 7;
  CCGeqParm panel;
  panel.Create(&host, true);
  panel.ShowGeq(2);
  EXPECT_STREQ(panel.Notch(0).FreqKnob().NameLabel().GetText(), " 20  ");
  EXPECT_EQ(panel.Notch(0).FreqKnob().GetValue(), 0);
  EXPECT_STREQ(panel.Insert().Name().GetText(), "");
  // Together with the high byte 1 this makes 256 + 94 = 350, which is 348 + 2, the return of GEQ
  // 2.
  store->m_abyPatch[372 + 7] = 348 - 256 + 2;
  store->m_abyPatch[372 + 6] = 1;
  panel.OnPatchChange(2, 2, 3);
  char name[32] = "";
  store->GetInputChannelName(3, name, nullptr, 0);
  EXPECT_STREQ(panel.Insert().Name().GetText(), name);
  SavePicture("geq_panel_popup.png");
}

TEST_F(GeqPanelTest, RendersThePage) {
  // The gains run from -18 to 18, or -9 to +9 dB; the cast stores a negative one as two's
  // complement, so -18 becomes 238.
  for (int b = 0; b < GEQ_BANDS; ++b) Scene(GeqBandAddress(0, b)) = static_cast<uint8_t>((b % 7 - 3) * 6);
  Scene(GeqFlagAddress(0)) = 1 | (1 << 2);
  CCGeqParm panel;
  panel.Create(&host, false);
  Forward(panel, 0);
  panel.ShowGeq(0);
  SavePicture("geq_panel_page.png");
}

TEST_F(GeqPanelTest, AnAssignStripDragsItsDotsAndGreysThemWhenNotAvailable) {
  CCGeqStrip strip;
  strip.Create({10, 10}, &host, 1700, true);
  // The strip numbers its controls from the base id it is given, here 1700.
  EXPECT_EQ(strip.Graph().GetDlgCtrlID(), 1701u);
  EXPECT_EQ(strip.SelButton().GetDlgCtrlID(), 1703u);
  EXPECT_EQ(strip.OnButton().GetDlgCtrlID(), 1704u);
  EXPECT_EQ(strip.GeqName().GetWindowRect().left, 10 + 14);
  EXPECT_STREQ(strip.InsertPoint().GetText(), "OFF");
  strip.SetNotAvailable(true);
  EXPECT_TRUE(strip.Graph().IsNotAvailable());
  strip.SetNotAvailable(false);
  EXPECT_FALSE(strip.Graph().IsNotAvailable());
  // A press that moves is a drag of the dots.
  strip.Graph().WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(5, 5));
  strip.Graph().WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::MAKELPARAM(25, 15));
  strip.Graph().WindowProc(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(25, 15));
  EXPECT_EQ(host.Of(WMU_DRAG_BEGIN).size(), 1u);
  EXPECT_EQ(host.Of(WMU_DRAG_DROP).size(), 1u);
}

}  // namespace
