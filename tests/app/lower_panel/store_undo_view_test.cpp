// STORE UNDO on the real road offline: the view undoes the store for the MEMORY page, and the
// simulation's event 4 ends the operation.
#include "controls/base/skin_host.h"
#include "data/records/data_file_names.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

class StoreUndoViewTest : public ScenePageTest {};

// The operation-busy flag the undo raises ends with the event that ends the undo, so that a
// function change is taken again afterwards.
TEST_F(StoreUndoViewTest, TheConsolesAnswerEndsTheBusyStoreUndo) {
  SeedScene(12, "TWELVE", 40, 12);
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(12);
  store->SendToView(WMU_STORE_UNDO, 1, 0);   // as the page's STORE UNDO asks
  ASSERT_EQ(GetSkinHost().m_bOperationBusy, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->m_bSceneBusy == 0 && store->m_bPopupOpen == 0; }));
  EXPECT_TRUE(ServeUntil([&] { return GetSkinHost().m_bOperationBusy == 0; }));
  view.SendMessage(WMU_CONTROL_CLICKED, FUNCTION_MENU_BUTTON_ID, 1);
  EXPECT_TRUE(ServeUntil([&] { return view.FunctionMenu() != nullptr; })) << "the function menu opens";
}

}  // namespace
