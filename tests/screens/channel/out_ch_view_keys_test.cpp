// The output CH VIEW page's keys, data wheel and popups over the real view, store and
// simulation: the focus walk of each layout with the column-keeping matrix moves, the focus
// after a selection, the wheel, and keys and wheel handed to an open popup.
#include <gtest/gtest.h>

#include "controls/base/skin_host.h"
#include "data/accessors/channel_module_accessors.h"
#include "screens/channel/out_ch_view_focus_table.h"
#include "tests/screens/channel/out_ch_view_fixture.h"

namespace {

class OutChViewKeysTest : public OutChViewTest {
 protected:
  static int Focus() { return static_cast<int>(GetSkinHost().GetFocusId()); }
  static void Key(CFOutChView& page, ui::WPARAM key) { page.SendMessage(WMU_KEY, key, 0); }
  static void FocusOn(CFOutChView& page, int id) {
    GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
    page.SendMessage(WMU_CONTROL_FOCUS, static_cast<ui::WPARAM>(id), 0);
  }
};

}  // namespace

TEST_F(OutChViewKeysTest, PairButtonsKeepTheSendColumnUpAndDown) {
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  struct Step {
    int column;   // focused first, to set the column
    int from;
    ui::WPARAM key;
    int to;
  };
  for (const Step& s : {Step{1251, 1244, KEY_UP, 1251}, Step{1251, 1244, KEY_DOWN, 1253}, Step{1239, 1246, KEY_DOWN, 1262},
                        Step{1255, 1246, KEY_DOWN, 1268}, Step{1250, 1244, KEY_UP, 1250}, Step{1262, 1226, KEY_RIGHT, 1239}}) {
    FocusOn(*page, s.column);
    GetSkinHost().SetFocusId(static_cast<ui::UINT>(s.from));
    Key(*page, s.key);
    EXPECT_EQ(Focus(), s.to) << "from " << s.from << " key " << s.key << " after " << s.column;
  }
  EXPECT_EQ(CFOutChView::MatrixColumn(), 0);
}

TEST_F(OutChViewKeysTest, EachLayoutWalksItsOwnTable) {
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  Select(*page, 48);   // a MATRIX: no TO MATRIX, TO ST or DCA rows
  GetSkinHost().SetFocusId(1239);
  Key(*page, KEY_RIGHT);
  EXPECT_EQ(Focus(), 1240);
  for (int layout = 0; layout < OUT_CH_VIEW_LAYOUTS; ++layout) {
    const auto table = OutChViewFocusTable(layout);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back().id, -1) << "layout " << layout << " is closed";
  }
  EXPECT_TRUE(OutChViewFocusTable(OUT_CH_VIEW_LAYOUTS).empty());
  // Down from TO MATRIX ON of an unpaired MIX leads to nothing; a hidden target is passed over.
  Select(*page, 2);
  GetSkinHost().SetFocusId(1268);
  Key(*page, KEY_DOWN);
  EXPECT_EQ(Focus(), 1268);
  GetSkinHost().SetFocusId(1232);   // the COMP graph: Down is the PAN knob of an unpaired MIX
  Key(*page, KEY_DOWN);
  EXPECT_EQ(Focus(), 1235);
}

TEST_F(OutChViewKeysTest, TheFocusCrossesToTheTwinOfTheSelectedMember) {
  Pair(0);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  GetSkinHost().SetFocusId(1252);
  Select(*page, 1);
  EXPECT_EQ(Focus(), 1258);
  Select(*page, 4);   // MIX 5, unpaired
  EXPECT_EQ(Focus(), 1252);
  GetSkinHost().SetFocusId(1234);
  Select(*page, 6);
  EXPECT_EQ(Focus(), 1235) << "an unpaired MIX has only the second PAN";
}

TEST_F(OutChViewKeysTest, TheWheelStepsTheFocusedControl) {
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  GetSkinHost().SetFocusId(OUTV_MATRIX_SCROLL);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-2), 0);   // the wheel down: the rows move down
  EXPECT_EQ(page->ScrollBar().GetPos(), 2);
  EXPECT_EQ(page->FirstMatrix(), 4);
  page->SendMessage(WMU_JOG, 1, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 1);
  const int fader = GetOutputFader(0);
  GetSkinHost().SetFocusId(OUTV_FADER);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-3), 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Fader().GetValue() == std::max(fader - 3, 0); }));
}

TEST_F(OutChViewKeysTest, AnOpenPopupTakesTheKeysAndTheWheelUntilItEnds) {
  OutputPopupOpener opener;
  opener.open = true;
  InChViewPopupSlot::Set(&opener);
  CFOutChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  GetSkinHost().SetFocusId(OUTV_COMP_GRAPH);
  Key(*page, KEY_ENTER);
  ASSERT_EQ(page->PopupKind(), OUT_POPUP_COMP);
  GetSkinHost().SetFocusId(OUTV_EQ_GRAPH);
  Key(*page, KEY_DOWN);
  EXPECT_EQ(Focus(), static_cast<int>(OUTV_EQ_GRAPH)) << "the popup has the keys";
  GetSkinHost().SetFocusId(OUTV_MATRIX_SCROLL);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-2), 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 0) << "and the wheel";
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_EQ(page->PopupKind(), OUT_POPUP_NONE);
  InChViewPopupSlot::Set(nullptr);
}
