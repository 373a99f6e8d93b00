// The PATCH functions' group: the pages under the captions of each side, the remembered page,
// and the order in which the pages are built and deleted.
#include <string>
#include <vector>

#include "screens/channel/name_page.h"
#include "screens/routing/patch/input_patch_page.h"
#include "screens/routing/patch/insert_patch_page.h"
#include "screens/routing/patch/insert_point_page.h"
#include "screens/routing/patch/insert_view_page.h"
#include "screens/routing/patch/output_patch_page.h"
#include "screens/routing/patch/patch_group.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class PatchGroupTest : public ChannelPageTest {
 protected:
  // The base fixture comes up first; the four resets then drop what earlier tests left in the
  // pages' memories, which outlive a fixture.
  void SetUp() override {
    ChannelPageTest::SetUp();
    ResetInputPatchMemory();
    ResetPatchGridMemory();
    ResetOutputPatchMemory();
    ResetInsertPatchMemory();
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int n = 0; n < view.PageTab().Count(); ++n) captions.emplace_back(view.PageTab().Caption(n));
    return captions;
  }
};

TEST_F(PatchGroupTest, EachSideShowsItsPagesUnderItsCaptions) {
  Open(16, 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"INPUT PATCH", "DIRECT OUT PATCH", "INSERT PATCH", "INSERT/DIRECT POINT",
                                                  "INSERT/DIRECT VIEW", "NAME"}));
  EXPECT_NE(CurrentPage<CFInputPatch>(), nullptr);
  Open(16, 1);
  ASSERT_NE(CurrentPage<CFOutputPatch>(), nullptr);
  // One page class serves both sides, so the type alone does not tell which function it was opened
  // for.
  EXPECT_EQ(CurrentPage<CFOutputPatch>()->Function(), 16);
  Open(16, 3);
  ASSERT_NE(CurrentPage<CFInsertPoint>(), nullptr);
  EXPECT_TRUE(CurrentPage<CFInsertPoint>()->InputSide());
  Open(16, 4);
  ASSERT_NE(CurrentPage<CFInsertView>(), nullptr);
  EXPECT_TRUE(CurrentPage<CFInsertView>()->InputSide());
  Open(16, 5);
  ASSERT_NE(CurrentPage<CFName>(), nullptr);
  EXPECT_TRUE(CurrentPage<CFName>()->InputSide());

  // Without a second patch page the later tabs move down by one: INSERT VIEW is tab 4 under
  // function 16 but tab 3 here.
  Open(8, 3);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"OUTPUT PATCH", "INSERT PATCH", "INSERT POINT", "INSERT VIEW", "NAME"}));
  ASSERT_NE(CurrentPage<CFInsertView>(), nullptr);
  EXPECT_FALSE(CurrentPage<CFInsertView>()->InputSide());
  Open(8, 2);
  ASSERT_NE(CurrentPage<CFInsertPoint>(), nullptr);
  EXPECT_FALSE(CurrentPage<CFInsertPoint>()->InputSide());
  Open(8, 1);
  EXPECT_NE(CurrentPage<CFInsertPatch>(), nullptr);
  Open(8, 4);
  ASSERT_NE(CurrentPage<CFName>(), nullptr);
  EXPECT_FALSE(CurrentPage<CFName>()->InputSide());
}

TEST_F(PatchGroupTest, ARememberedTabPastTheLastShowsNoPage) {
  // Function 8 has tabs 0 to 4, so 5 is the first number past the end. The echo must arrive before
  // the function changes, as the group reads the remembered tab on opening.
  store->SetConsoleSetupByte(CS_FUNCTION_PAGE + 8, 5, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_FUNCTION_PAGE + 8, 0) == 5; }));
  store->SetConsoleSetupByte(CS_FUNCTION, 8, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == 8; }));
  Serve(50);
  EXPECT_EQ(view.PageTab().Count(), 5);
  EXPECT_EQ(view.PageTab().GetCurrentPage(), nullptr);
}

// A page that notes when it goes.
class NotingPage : public ui::Window {
 public:
  NotingPage(std::vector<int>& log, int kind) : m_Log(log), m_nKind(kind) {}
  ~NotingPage() override { m_Log.push_back(m_nKind); }

 private:
  std::vector<int>& m_Log;
  int m_nKind;
};

TEST_F(PatchGroupTest, PagesAreBuiltAndDeletedInOneOrder) {
  view.PageTab().RemoveAllPages();   // the strip to itself
  for (int function : {16, 8}) {
    std::vector<int> built;
    // Declared outside the inner block because the pages write to it from their destructors as the
    // group goes.
    std::vector<int> deleted;
    {
      CFGroupPatch group(view.PageTab(), function, [&](PatchPageKind kind, int) {
        built.push_back(kind);
        return std::make_unique<NotingPage>(deleted, kind);
      });
      EXPECT_EQ(view.PageTab().Count(), function == 16 ? 6 : 5);
    }
    // Kinds are not renumbered per side: function 8 has no kind 0 and starts at 1. Deletion runs
    // in build order, not in reverse.
    const std::vector<int> order =
        function == 16 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{1, 2, 3, 4, 5};
    EXPECT_EQ(built, order) << function;
    EXPECT_EQ(deleted, order) << function;
    EXPECT_EQ(view.PageTab().Count(), 0);
  }
}

}  // namespace
