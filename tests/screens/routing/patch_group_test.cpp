// The PATCH functions' group: the NAME page under the last tab of each side, the not-available
// page under the others, and the remembered page selected.
#include "screens/page/not_available_pane.h"
#include "screens/routing/patch_group.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class PatchGroupTest : public ChannelPageTest {};

TEST_F(PatchGroupTest, NamePageUnderTheLastTabOfEachSide) {
  struct Side {
    int function, namePage;
    bool input;
  };
  for (const Side& s : {Side{16, 5, true}, Side{8, 4, false}}) {
    EXPECT_EQ(CFGroupPatch::NamePageIndex(s.function), s.namePage);
    Open(s.function, s.namePage);
    CFName* name = CurrentPage<CFName>();
    ASSERT_NE(name, nullptr) << s.function;
    EXPECT_EQ(name->InputSide(), s.input);
    for (int p = 0; p < s.namePage; ++p) {
      Open(s.function, p);
      EXPECT_NE(CurrentPage<CNotAvailablePane>(), nullptr) << s.function << " page " << p;
    }
  }
}

}  // namespace
