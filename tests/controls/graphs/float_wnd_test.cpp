// The drag image: which kinds make a window, where ShowAt puts it, and that switching to
// another program hides it.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "controls/graphs/float_wnd.h"
#include "platform/ui/application.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Builds drag image windows over a host with a fixed tab strip and fixed scene bytes, then checks
// their size, their position and when they are visible. The fixture puts that host in the shared
// slot before a test body runs, and the windows read strip and scene through it. One test tries
// the creators with kinds they take and kinds they refuse; the other follows one window through
// showing and hiding.
constexpr ui::Rect kStrip{10, 40, 790, 56};

class StripHost : public StoreHost {
 public:
  ui::Rect TabStripScreenRect() const override { return kStrip; }
  const uint8_t* SceneImage() const override { return scene.data(); }
  std::array<uint8_t, 64> scene{};
};

class FloatWndTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // Comes after the base SetUp so that strip_ is the host left in the slot.
    SkinHostSlot::Set(&strip_);
  }
  StripHost strip_;
};

TEST_F(FloatWndTest, EachCreatorMakesOnlyItsOwnKinds) {
  struct Case {
    const char* what;
    std::function<bool(CCFloatWnd&)> create;
    bool made;
    ui::Size size;
  };
  const Case cases[] = {
      {"dynamics", [&](CCFloatWnd& w) { return w.Create(&page_, FLOAT_DYNAMICS, 8, false, 5); }, true, {62, 62}},
      {"input EQ", [&](CCFloatWnd& w) { return w.Create(&page_, FLOAT_EQ, 0, false, 5); }, true, {86, 47}},
      {"output EQ", [&](CCFloatWnd& w) { return w.Create(&page_, FLOAT_EQ, 0, true, 5); }, true, {86, 47}},
      {"Create of a GEQ", [&](CCFloatWnd& w) { return w.Create(&page_, FLOAT_GEQ, 0, false, 5); }, false, {}},
      {"GEQ", [&](CCFloatWnd& w) { return w.CreateGeq(&page_, FLOAT_GEQ, nullptr, nullptr, 5); }, true, {120, 52}},
      {"CreateGeq of an effect", [&](CCFloatWnd& w) { return w.CreateGeq(&page_, FLOAT_EFFECT, nullptr, nullptr, 5); },
       false, {}},
      {"effect", [&](CCFloatWnd& w) { return w.CreateEffect(&page_, FLOAT_EFFECT, 7); }, true, {121, 73}},
      {"CreateEffect of a GEQ", [&](CCFloatWnd& w) { return w.CreateEffect(&page_, FLOAT_GEQ, 7); }, false, {}},
  };
  for (const Case& c : cases) {
    CCFloatWnd w;
    EXPECT_EQ(c.create(w), c.made) << c.what;
    EXPECT_EQ(w.IsCreated(), c.made) << c.what;
    if (c.made) {
      EXPECT_EQ(w.GetClientRect(), (ui::Rect{0, 0, c.size.cx, c.size.cy})) << c.what;
    }
  }
  CCFloatWnd dynamics;
  dynamics.Create(&page_, FLOAT_DYNAMICS, 8, false, 5);
  EXPECT_EQ(dynamics.m_DynaGraph.Kind(), DYNA_COMP_SMALL);
  // The 8 passed to Create is a byte offset into the scene image, and the graph points into the
  // host's own array.
  EXPECT_EQ(dynamics.m_DynaGraph.Data(), strip_.scene.data() + 8);
  EXPECT_FALSE(dynamics.m_EqGraph.IsCreated());
}

TEST_F(FloatWndTest, ShowAtPlacesItUnderTheTabStripAndSwitchingProgramsHidesIt) {
  CCFloatWnd w;
  ASSERT_TRUE(w.CreateEffect(&page_, FLOAT_EFFECT, 0));
  w.ShowAt({100, 30});
  w.Show(1);
  // The point counts from the strip's left and bottom edges, less one pixel: x is 100 + 10 - 1 =
  // 109, y is 30 + 56 - 1 = 85.
  EXPECT_EQ(w.GetWindowRect(), ui::Rect::FromSize(100 + kStrip.left - 1, 30 + kStrip.bottom - 1, 121, 73));
  EXPECT_TRUE(w.IsWindowVisible());
  ui::Application::NotifyActivation(false);
  EXPECT_FALSE(w.IsWindowVisible());
  w.Show(1);
  w.Show(2);   // anything but 1 hides
  EXPECT_FALSE(w.IsWindowVisible());
}

}  // namespace
