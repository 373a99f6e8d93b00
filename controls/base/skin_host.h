#pragma once
// What the controls need of the program around them: the keyboard focus bookkeeping, the main
// view and its lower panel, the data store as the value controls and meters read it, the
// operation-busy flag. The program installs its own host; until then a plain one stands for a
// program without a store.
//
// The focus bookkeeping keeps the focused control id of each window level, the focus to give
// back when a page is shown again, and for each page index an ordered list of its focus stops.
// It outlives the pages: they are built and torn down as the user moves between functions.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/store/hook_slot.h"
#include "platform/sys/sync.h"

#include "platform/ui/window.h"

// What a level meter asks the data store for (the meter requests read it).
struct LevelMeterEntry {
  bool used = false;   // the slot was taken once (the request walk stops at the first unused)
  bool live = false;   // the meter's window exists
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
// Display functions 0-24 (24 is the function menu) by page indexes 0-19.
constexpr int FOCUS_FUNCTION_COUNT = 25;
constexpr int FOCUS_PAGE_COUNT = 20;
constexpr size_t FOCUS_LIST_MAX = 1000;
constexpr int FOCUS_NO_ALIAS = -1;
constexpr int FOCUS_NO_NEXT_ID = -1;

// The page whose bookkeeping is current; `valid` is false when the console's bytes name none.
struct FocusPage {
  int function = 0;
  int page = 0;
  bool valid = true;
};

class SkinHost {
 public:
  SkinHost();
  virtual ~SkinHost() = default;

  // The current display function and page; a host without a console answers function 0,
  // page 0.
  virtual FocusPage CurrentPage() const { return {}; }
  // The set of visible meters changed (a popup opened or closed).
  virtual void CollectMeterAddresses() {}
  // The page tab strip: selects the tab under x (a drag held over the strip switches pages).
  // True when the page changed.
  virtual bool SelectTabAt(int /*x*/) { return false; }
  // The page tab strip's window rectangle on the screen (the drag image is placed below it);
  // empty while there is none.
  virtual ui::Rect TabStripScreenRect() const { return {}; }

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
  virtual uint8_t GetCommonSetupByte(int /*address*/) const { return 0; }
  virtual bool IsInputChannelPaired(int /*channel*/) const { return false; }
  virtual int GetInputPairMode(int /*channel*/) const { return 0; }
  virtual bool GetInputGainAdjust(int /*channel*/) const { return false; }
  virtual bool IsOutputChannelPaired(int /*channel*/) const { return false; }
  // The live Scene image the graphs read (null without a store).
  virtual const uint8_t* SceneImage() const { return nullptr; }
  // The lock the data-receive thread holds while it writes the live images; a control that
  // reads image bytes through a pointer holds it meanwhile (null without a store).
  virtual plat::CriticalSection* ImageLock() const { return nullptr; }
  // Copies the meter image (METER_IMAGE_BYTES) as one consistent snapshot.
  virtual void CopyMeterImage(uint8_t* out) const;
  // The meter registries the meter requests walk (UI thread).
  virtual void SetLevelMeterEntry(int /*slot*/, const LevelMeterEntry& /*entry*/) {}
  virtual void SetGeqMeterEntry(int /*slot*/, bool /*live*/, uint16_t /*base*/) {}
  // A meter drawing thread publishes its wake event (null when it ends); the store signals
  // it after meter data arrived.
  virtual void PublishMeterWakeEvent(MeterThreadKind /*kind*/, plat::Event* /*event*/) {}

  // ---- Focus bookkeeping ---------------------------------------------------------------
  // Page tables zeroed, every list cleared, no next-focus override, restoring on.
  void ResetFocusBookkeeping();
  // Appends a control to the current page's list (or the list its alias names); page level
  // only. A full list takes no more.
  void AddFocusControl(ui::Window* control);
  // Forgets a control that is going away: its entries stay as gaps, so that the ids counted
  // after them do not move.
  void RemoveFocusControl(ui::Window* control);
  // The focused control id of the current window level. On the page level, outside screen
  // building, it also becomes the page's remembered id unless the page pins its home control.
  void SetFocusId(ui::UINT id);
  ui::UINT GetFocusId() const;
  // The page level's focused id names no control, as when a function's pages are gone: ids
  // repeat across functions, so none of them may be read as the next function's.
  void ForgetPageLevelFocusId() { focusIds_[PAGE_LEVEL] = 0; }
  // Page level only: a null control clears the page's remembered id, home id and value;
  // otherwise a page without a remembered id takes the control as remembered and home.
  void RegisterPageFocus(ui::Window* control, int value);
  ui::UINT GetPageFocusId() const;
  void ClearFocusList(int n);
  void SetFocusListAlias(int n, int m);
  void SetNextFocusId(int id);
  int NextFocusId() const { return nextFocusId_; }
  void DisableFocusRestore() { restoreEnabled_ = false; }
  // Turns restoring on and restores at once; the result of the restore.
  bool EnableFocusRestore();
  bool IsFocusRestoreEnabled() const { return restoreEnabled_; }
  // Page level, outside screen building, restoring on: gives the focus to the remembered
  // control (or the next-focus id), or to the next one in list order that can take it. True
  // when a control got the focus.
  bool RestoreFocus();
  // The control that may take the focus, searching the current list from entry i on and
  // wrapping to the start; null when the search comes back to `start`.
  ui::Window* FindFocusableControl(int start, int i) const;
  // The current page's list, resolved through its alias.
  const std::vector<ui::Window*>& FocusList() const;

  // ---- The view ------------------------------------------------------------------------
  // The main view (null before it exists) and the page index of its lower panel; a host
  // without a view has no lower panel shown.
  ui::Window* MainView() const { return mainView_; }
  virtual int LowerPanelPage() const { return LOWER_PANEL_HIDDEN; }
  void SetMainView(ui::Window* view) { mainView_ = view; }

  // 1 while a popup is open or a long operation runs.
  std::atomic<int32_t> m_bOperationBusy{0};

 private:
  using PageTable = std::array<std::array<ui::UINT, FOCUS_PAGE_COUNT>, FOCUS_FUNCTION_COUNT>;
  int ListIndex(int page) const;
  // The id an entry stands for: a control standing again right after itself (or after a gap)
  // stands for the previous entry's id + 1.
  std::vector<ui::UINT> CountedIds(const std::vector<ui::Window*>& list) const;
  bool OnPageLevel() const;

  std::array<ui::UINT, PAGE_LEVEL + 1> focusIds_{};
  bool restoreEnabled_ = true;
  PageTable pageFocusId_{};
  PageTable pageHomeId_{};
  std::array<std::array<int, FOCUS_PAGE_COUNT>, FOCUS_FUNCTION_COUNT> pageFocusValue_{};
  std::array<std::vector<ui::Window*>, FOCUS_PAGE_COUNT> lists_;
  std::array<int, FOCUS_PAGE_COUNT> alias_{};
  int nextFocusId_ = FOCUS_NO_NEXT_ID;
  ui::Window* mainView_ = nullptr;
};

// The installed host: the program's composition fills the slot; until then, and after it
// let go, a plain host answers.
using SkinHostSlot = HookSlot<SkinHost>;
inline SkinHost& GetSkinHost() { return SkinHostSlot::Get(); }

// Holds the installed host's image lock for its scope (nothing while the host has none).
class ImageReadLock {
 public:
  ImageReadLock() : lock_(GetSkinHost().ImageLock()) {
    if (lock_) lock_->Enter();
  }
  ~ImageReadLock() {
    if (lock_) lock_->Leave();
  }
  ImageReadLock(const ImageReadLock&) = delete;
  ImageReadLock& operator=(const ImageReadLock&) = delete;

 private:
  plat::CriticalSection* lock_;
};

// Invalidates, with erase, the control's window rectangle grown by 2 pixels on every side, on
// the main view or on `parent`: whatever lies behind and around the control repaints.
void InvalidateControlArea(ui::Window* control);
void InvalidateControlAreaIn(ui::Window* parent, ui::Window* control);
// Repaints a control's surroundings where it lives: on the main view while no popup is open,
// else inside its parent.
void RepaintSurroundings(ui::Window* control);
