// The processing functions' groups through the real view: their tabs and captions, the pages
// standing under them, the remembered tab, and one window shared by the DELAY tabs.
#include "screens/processing/processing_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "data/maps/setup_addresses.h"
#include "screens/page/not_available_pane.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_support.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

class ProcessingGroupTest : public ProcessingPageTest {};

// Per function: the tab count, the first caption and what tab 0 shows.
enum class Shows { NotAvailable, Delay, Att, Insert, Dca, OutEq, CompPrm, GatePrm };
struct GroupCase {
  int function;
  int tabs;
  const char* first;
  Shows page;
};
constexpr GroupCase kGroups[] = {
    {9, 4, "MIX 1-24 INS", Shows::Insert},         {10, 5, "EQ PARAMETER", Shows::OutEq},
    {11, 8, "COMP PRM", Shows::CompPrm},           {12, 4, "MIX 1-24", Shows::Delay},
    {13, 2, "DCA ASSIGN", Shows::Dca},             {17, 10, "1-24", Shows::Insert},
    {18, 7, "ATT", Shows::Att},                    {19, 12, "GATE PRM", Shows::GatePrm},
    {20, 5, "CH 1-24", Shows::Delay},              {21, 2, "DCA ASSIGN", Shows::Dca},
    {22, 4, "CH to MIX", Shows::NotAvailable},
};

TEST_F(ProcessingGroupTest, EachFunctionHasItsTabsAndItsFirstPage) {
  for (const GroupCase& c : kGroups) {
    Open(c.function, 0);
    const CCPageTab& strip = view.PageTab();
    ASSERT_EQ(strip.Count(), c.tabs) << c.function;
    EXPECT_EQ(std::string(strip.Caption(0)), c.first) << c.function;
    ui::Window* page = strip.GetCurrentPage();
    ASSERT_NE(page, nullptr) << c.function;
    EXPECT_EQ(dynamic_cast<CNotAvailablePane*>(page) != nullptr, c.page == Shows::NotAvailable) << c.function;
    EXPECT_EQ(dynamic_cast<CFDelay*>(page) != nullptr, c.page == Shows::Delay) << c.function;
    EXPECT_EQ(dynamic_cast<CFAtt*>(page) != nullptr, c.page == Shows::Att) << c.function;
    EXPECT_EQ(dynamic_cast<CFInsert*>(page) != nullptr, c.page == Shows::Insert) << c.function;
    EXPECT_EQ(dynamic_cast<CFDcaAssign*>(page) != nullptr, c.page == Shows::Dca) << c.function;
    EXPECT_EQ(dynamic_cast<CFOutEqParameter*>(page) != nullptr, c.page == Shows::OutEq) << c.function;
    EXPECT_EQ(dynamic_cast<CFCompPrm*>(page) != nullptr, c.page == Shows::CompPrm) << c.function;
    EXPECT_EQ(dynamic_cast<CFGatePrm*>(page) != nullptr, c.page == Shows::GatePrm) << c.function;
  }
  // The EQ list tabs of function 18 share one page, apart from the EQ PARAMETER page.
  Open(FUNCTION_INPUT_EQ, 0);
  EXPECT_NE(view.PageTab().Page(1), view.PageTab().Page(2));
  EXPECT_EQ(view.PageTab().Page(2), view.PageTab().Page(6));
  // Only function 19 shows the gate page: function 11 starts on the compressor.
  Open(FUNCTION_OUTPUT_DYNAMICS, 1);
  EXPECT_EQ(std::string(view.PageTab().Caption(7)), "STEREO A,B");
}

TEST_F(ProcessingGroupTest, TheRememberedTabSelectsThePageOrNothing) {
  Open(FUNCTION_INPUT_DELAY, 4);
  auto* delay = CurrentPage<CFDelay>();
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->Layout(), DelayLayout::StereoIn);
  EXPECT_EQ(std::string(delay->Strip(0).Name(0).GetText()), "STIN1L");

  // Tab 5 does not exist: reopening the function shows no page until a valid tab is written.
  Open(FUNCTION_OUTPUT_DELAY, 0);
  store->SetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_INPUT_DELAY, 5, 0);
  Serve(50);
  store->SetConsoleSetupByte(CS_FUNCTION, FUNCTION_INPUT_DELAY, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == FUNCTION_INPUT_DELAY; }));
  Serve(30);
  EXPECT_EQ(view.PageTab().GetCurrentPage(), nullptr);
  EXPECT_EQ(view.PageTab().Count(), 5);
}

TEST_F(ProcessingGroupTest, PairModeRenamesTheTabsAndTheChannelsNotTheRange) {
  CommonByte(CM_PAIR_MODE, 1);
  Open(FUNCTION_INPUT_DELAY, 1);
  EXPECT_EQ(std::string(view.PageTab().Caption(1)), "CH 13,61-");
  auto* delay = CurrentPage<CFDelay>();
  ASSERT_NE(delay, nullptr);
  const char* expected[] = {"CH13", "CH61", "CH14", "CH62"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(std::string(delay->Strip(k / 2).Name(k % 2).GetText()), expected[k]) << k;
}

TEST_F(ProcessingGroupTest, DelayTabsShareOneWindowThatLearnsItsTab) {
  Open(FUNCTION_INPUT_DELAY, 0);
  auto* first = CurrentPage<CFDelay>();
  ASSERT_NE(first, nullptr);
  // A tab click asks the console; the page follows the echo.
  view.PageTab().RequestTabAt(view.PageTab().TabWidth(0) + 3);
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == 1; }));
  EXPECT_EQ(CurrentPage<CFDelay>(), first);
  EXPECT_EQ(first->Tab(), 1);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(std::string(first->Strip(0).Name(0).GetText()), "CH25");
}

}  // namespace
