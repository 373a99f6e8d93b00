// The GEQ function's group and its GEQ PARAMETER page through the program's composition: the
// tabs, the page following Console Setup byte 95, the availability rule, the select popups it
// asks the view for, and the panel's LINK opening the link popup through the composition.
#include "screens/effect/geq/geq_parameter.h"

#include <gtest/gtest.h>

#include "controls/base/popup_stack.h"
#include "data/accessors/geq_accessors.h"
#include "data/sync/event_numbers.h"
#include "screens/channel/select_tables.h"
#include "screens/effect/geq/geq_link_popups.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace {

constexpr int kParameterTab = 0;

class GeqParameterTest : public GeqPageTest {
 protected:
  // Opening goes through the view's own tab switch, and the result is null when the current page
  // is of another type, so callers assert it before use.
  CFGeqParameter* OpenPage() {
    Open(FUNCTION_GEQ, kParameterTab);
    return CurrentPage<CFGeqParameter>();
  }
};

TEST_F(GeqParameterTest, TheFunctionHasItsThreeTabs) {
  ASSERT_NE(OpenPage(), nullptr);
  ASSERT_EQ(view.PageTab().Count(), 3);
  Open(FUNCTION_GEQ, 2);
  EXPECT_NE(CurrentPage<CFGeqAssign>(), nullptr);
}

TEST_F(GeqParameterTest, ThePageEditsTheGeqOfByte95) {
  // The byte counts from 0, so 4 is the GEQ captioned "GEQ 5".
  ConsoleByte(CS_SELECTED_GEQ, 4);
  CFGeqParameter* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Geq(), 4);
  EXPECT_EQ(Text(page->Panel().Module().Name()), "GEQ 5");
  page->SendMessage(WMU_FADER_CHANGED, GEQ_FADER_FIRST_ID + 3, 12);
  // The edit is seen in two steps: first the store holds the new gain of band index 3, then the
  // page's fader shows it.
  ASSERT_TRUE(ServeUntil([&] { return GetGeqBandGain(4, 3) == 12; }));
  EXPECT_TRUE(ServeUntil([&] { return page->Panel().Fader(3).GetValue() == 12; }));

  // The page is already open here, so it has to follow the byte without being opened again.
  ConsoleByte(CS_SELECTED_GEQ, 6);
  EXPECT_EQ(page->Geq(), 6);
  // A byte naming no GEQ shows GEQ 1 and is left as it is.
  ConsoleByte(CS_SELECTED_GEQ, 30);
  EXPECT_EQ(page->Geq(), 0);
  EXPECT_EQ(Text(page->Panel().Module().Name()), "GEQ 1");
  EXPECT_EQ(store->GetConsoleSetupByte(CS_SELECTED_GEQ, 0), 30);
  SaveImage(view, "geq_parameter_page.png");
}

TEST_F(GeqParameterTest, GeqsOfBrandedRacksAreNotAvailable) {
  EngineByte(ES_HMX_EFFECT_RACKS, 2);
  ConsoleByte(CS_SELECTED_GEQ, 19);
  CFGeqParameter* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Panel().IsNotAvailable()) << "GEQ20";
  // With the racks byte at 2, GEQ index 19 is still free while 20 and 23, the two ends of the
  // blocked group tried here, are not.
  for (int g : {20, 23}) {
    ConsoleByte(CS_SELECTED_GEQ, g);
    EXPECT_TRUE(page->Panel().IsNotAvailable()) << g;
  }
  EXPECT_EQ(Text(page->Panel().NotAvailableMessage()), "This GEQ is not available.\nBecause HMX Effect is used.");
  SaveImage(view, "geq_parameter_not_available.png");
  // Index 23 is still selected from the loop, and lowering the byte to 1 leaves it blocked.
  // Selecting index 0 then brings the same open panel back.
  EngineByte(ES_HMX_EFFECT_RACKS, 1);
  EXPECT_TRUE(page->Panel().IsNotAvailable());
  ConsoleByte(CS_SELECTED_GEQ, 0);
  EXPECT_FALSE(page->Panel().IsNotAvailable());
}

TEST_F(GeqParameterTest, SelectButtonsAskTheViewForTheirPopups) {
  ConsoleByte(CS_SELECTED_GEQ, 5);
  CFGeqParameter* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, GEQ_MODULE_BUTTON_ID, 255);
  view.CloseTopPopup(0);
  page->SendMessage(WMU_CONTROL_CLICKED, GEQ_INSERT_BUTTON_ID, 255);
  view.CloseTopPopup(0);
  // The view notes the requests in click order. The module request carries 0, while the patch
  // request carries the GEQ being edited, index 5.
  const std::vector<std::array<int, 3>> expected = {{static_cast<int>(SELECT_GEQ), 0, 0},
                                                    {static_cast<int>(SELECT_GEQ_PATCH), 5, 0}};
  EXPECT_EQ(view.selectRequests, expected);
}

// The library window takes the page's keys while it is open; its end closes it on the page.
TEST_F(GeqParameterTest, TheLibraryWindowTakesTheKeysUntilItEnds) {
  CFGeqParameter* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, GEQ_LIBRARY_ID, 0);
  ASSERT_TRUE(page->IsLibraryOpen());
  // The key goes to the page, not to the window, so this also checks that the page passes it on.
  // The window closes later, while messages are served, hence the wait.
  page->SendMessage(WMU_KEY, KEY_ESC, 0);
  EXPECT_TRUE(ServeUntil([&] { return !page->IsLibraryOpen(); }));
}

TEST_F(GeqParameterTest, ThePanelsLinkOpensTheLinkPopupOfTheComposition) {
  ConsoleByte(CS_SELECTED_GEQ, 9);
  CFGeqParameter* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, GEQ_LINK_ID, 1);
  ASSERT_TRUE(page->Panel().IsLinkPopupOpen());
  ASSERT_GT(PopupStack.depth, 0);
  // The newest popup lies at depth - 1, which is why the depth is checked first. The cast shows
  // that the composition supplied the real link popup.
  auto* popup = dynamic_cast<CPGeqLink*>(PopupStack.entries[PopupStack.depth - 1u]);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->ModeButton(0)), "GEQ  9 to 10");
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_LINK_ODD_TO_EVEN_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return !page->Panel().IsLinkPopupOpen(); }));
  // Index 9 belongs to the pair 8 and 9. Odd to even keeps 9 as the source and marks 8 as
  // replaced, 0x08 | 0x80 = 0x88, giving 0x0988.
  EXPECT_EQ(EventWords(EVT_GEQ_LINK), std::vector<int>{0x0988});
  EXPECT_TRUE(ServeUntil([&] { return page->Panel().LinkButton().GetState() == 1; }));
}

}  // namespace
