/*
 * Answers the controls' questions about the current page, the tab strip and the lower panel from
 * the data store and the main view. The view is looked up and cast on every call, so each answer
 * has a fallback for the time before it exists or when another class stands there.
 */
#include "app/wiring/program_skin_host.h"

#include "app/view/marovin_view.h"
#include "data/store/system_data.h"
#include "screens/page/function_captions.h"

FocusPage ProgramSkinHost::CurrentPage() const {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return {};
  const int f = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  // The byte names the next function before the view closes the one it shows: until then
  // what that function's pages do is kept under no function, since ids repeat across them.
  const auto* view = dynamic_cast<const CMarovinView*>(MainView());
  // A negative function number means there is nothing to compare with, so the store's byte is then
  // taken as it is.
  if (view && !view->BuildingFunction() && view->FunctionNo() >= 0 && view->FunctionNo() != f) return {0, 0, false};
  if (f == FUNCTION_MENU) return {f, 0, true};
  if (f >= FOCUS_FUNCTION_COUNT) return {0, 0, false};
  // The function number is the offset of its page byte, so the table limit above must be checked
  // before this read.
  const int p = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + f, 0);
  return {f, p, p < FOCUS_PAGE_COUNT};
}

bool ProgramSkinHost::SelectTabAt(int x) {
  auto* view = dynamic_cast<CMarovinView*>(MainView());
  return view && view->PageTab().RequestTabAt(x);
}

ui::Rect ProgramSkinHost::TabStripScreenRect() const {
  auto* view = dynamic_cast<CMarovinView*>(MainView());
  if (!view || !view->PageTab().IsCreated()) return {};
  const ui::Rect r = view->PageTab().GetWindowRect();
  // Only the corner is converted and the size stays. With the view's client origin at 100,50 on
  // screen, a strip at 10,20 comes out at 110,70.
  const ui::Point origin = view->ClientToScreen({r.left, r.top});
  return ui::Rect::FromSize(origin.x, origin.y, r.Width(), r.Height());
}

int ProgramSkinHost::LowerPanelPage() const {
  const auto* view = dynamic_cast<const CMarovinView*>(MainView());
  return view ? view->LowerPanelPage() : LOWER_PANEL_HIDDEN;
}

void InstallScreenHooks() {
  static ProgramSkinHost host;
  // Built after the host because it keeps a reference to it; statics end in reverse order, so the
  // host also outlives it.
  static ScreenStoreStateHooks storeState(host);
  SkinHostSlot::Set(&host);
  StoreStateSlot::Set(&storeState);
}
