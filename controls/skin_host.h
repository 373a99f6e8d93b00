#pragma once
// What the controls need of the program around them: the focus bookkeeping of the data store,
// the main view and its lower panel, the operation-busy flag. The program installs its own
// host; until then a plain one keeps the focus list itself.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/ui/window.h"

// The window level of the page in the focus bookkeeping (popups are levels 0-2).
constexpr int PAGE_LEVEL = 4;
constexpr int LOWER_PANEL_HIDDEN = -1;

class SkinHost {
 public:
  virtual ~SkinHost() = default;

  // Appends a control to the current page's focus order; nothing while a popup is open.
  virtual void AddFocusControl(ui::Window* control);
  // Records / answers the focused control id of the current window level.
  virtual void SetFocusId(ui::UINT id);
  virtual ui::UINT GetFocusId() const;
  // Page level only: gives the focus back to the remembered control or the next one that can
  // take it. True when a control got the focus.
  virtual bool RestoreFocus();
  // Forgets a control that is going away.
  virtual void RemoveFocusControl(ui::Window* control);

  // The main view (null before it exists) and the page index of its lower panel.
  virtual ui::Window* MainView() const { return mainView_; }
  virtual int LowerPanelPage() const { return lowerPanelPage_; }
  // The set of visible meters changed (a popup opened or closed).
  virtual void CollectMeterAddresses() {}

  void SetMainView(ui::Window* view) { mainView_ = view; }
  void SetLowerPanelPage(int page) { lowerPanelPage_ = page; }
  const std::vector<ui::Window*>& FocusList() const { return focusList_; }

  // 1 while a popup is open or a long operation runs.
  std::atomic<int32_t> m_bOperationBusy{0};

 private:
  static constexpr size_t kFocusListMax = 1000;
  std::vector<ui::Window*> focusList_;
  std::array<ui::UINT, PAGE_LEVEL + 1> focusIds_{};
  ui::Window* mainView_ = nullptr;
  int lowerPanelPage_ = LOWER_PANEL_HIDDEN;
};

// The installed host (a plain one until the program installs its own). Tests may install a
// fresh one; null restores the plain host.
SkinHost& GetSkinHost();
void SetSkinHost(SkinHost* host);

// Invalidates, with erase, the control's window rectangle grown by 2 pixels on every side, on
// the main view or on `parent`: whatever lies behind and around the control repaints.
void InvalidateControlArea(ui::Window* control);
void InvalidateControlAreaIn(ui::Window* parent, ui::Window* control);
// Repaints a control's surroundings where it lives: on the main view while no popup is open,
// else inside its parent.
void RepaintSurroundings(ui::Window* control);
