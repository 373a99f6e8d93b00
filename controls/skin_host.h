#pragma once
// What the controls need of the program around them: the focus bookkeeping of the data store,
// the main view and its lower panel, the operation-busy flag. The program installs its own
// host; until then a plain one keeps the focus list itself.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/sync.h"

#include "platform/ui/window.h"

// What a level meter asks the data store for (the meter requests read it).
struct LevelMeterEntry {
  bool used = false;   // the slot was taken once (the request walk stops at the first unused)
  bool live = false;   // the meter exists and is visible
  int kind = 0;
  uint16_t index = 65535;
  uint16_t hold = 65535;
};

enum class MeterThreadKind { Level = 0, Geq = 1 };

// The size of the console's meter image.
constexpr size_t METER_IMAGE_BYTES = 2688;
// The link id of the program when it is linked straight to an engine.
constexpr int OWN_ID_ENGINE_LINK = 18;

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
  // The page tab strip: selects the tab under x (a drag held over the strip switches pages).
  // True when the page changed.
  virtual bool SelectTabAt(int /*x*/) { return false; }
  // The set of visible meters changed (a popup opened or closed).
  virtual void CollectMeterAddresses() {}

  // ---- The data store as the value controls and meters read it. The plain host stands for
  // a program without a store: offline, meters off, every channel single. Any thread may call
  // the readers.
  virtual bool IsOffline() const { return true; }
  // Messages go to the built-in simulation (offline, or an engine without a console).
  virtual bool IsVirtualCmuActive() const { return true; }
  virtual int OwnId() const { return 0; }
  virtual bool MeterRequestOn() const { return false; }
  // The meter request interval in ms; 0: no meters run at all.
  virtual int MeterInterval() const { return 0; }
  // Non-zero while the store waits for an answer or the view is masked.
  virtual int BusyFlags() const { return 0; }
  virtual uint8_t GetConsoleSetupByte(int /*address*/) const { return 0; }
  virtual bool IsInputChannelPaired(int /*channel*/) const { return false; }
  virtual int GetInputPairMode(int /*channel*/) const { return 0; }
  virtual bool GetInputGainAdjust(int /*channel*/) const { return false; }
  virtual bool IsOutputChannelPaired(int /*channel*/) const { return false; }
  // Copies the meter image (METER_IMAGE_BYTES) as one consistent snapshot.
  virtual void CopyMeterImage(uint8_t* out) const;
  // The meter registries the meter requests walk (UI thread).
  virtual void SetLevelMeterEntry(int /*slot*/, const LevelMeterEntry& /*entry*/) {}
  virtual void SetGeqMeterEntry(int /*slot*/, bool /*live*/, uint16_t /*base*/) {}
  // A meter drawing thread publishes its wake event (null when it ends); the store signals
  // it after meter data arrived.
  virtual void PublishMeterWakeEvent(MeterThreadKind /*kind*/, plat::Event* /*event*/) {}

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
