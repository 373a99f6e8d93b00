#pragma once
// The program's skin host: the data store's readers, the focus bookkeeping on the console's
// current function and page, the drag over the tab strip, and the reset of the bookkeeping at
// the data store's start-up.
#include "app/wiring/store_skin_host.h"
#include "data/store/startup_hooks.h"

class ProgramSkinHost : public StoreSkinHost {
 public:
  // The current page: Console Setup A byte 92 (low 7 bits) and byte 64 + f, page 0 for the
  // function menu; numbers past the tables name no page, and neither does a byte that names
  // another function than the one the view shows, outside the view's building of it.
  FocusPage CurrentPage() const override;
  bool SelectTabAt(int x) override;
  ui::Rect TabStripScreenRect() const override;
  // The main view's lower-area page.
  int LowerPanelPage() const override;
};

// The data store's session state with this host's focus bookkeeping.
class ScreenStoreStateHooks : public StoreStateHooks {
 public:
  explicit ScreenStoreStateHooks(SkinHost& host) : m_Host(host) {}
  void ResetFocusBookkeeping(CSystemData&) override { m_Host.ResetFocusBookkeeping(); }

 private:
  SkinHost& m_Host;
};

// Installs the program's host and its store hooks for the life of the program.
void InstallScreenHooks();
