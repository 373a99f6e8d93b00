#pragma once
// The main view: the owner of everything on the 800 x 600 screen: the page tab strip with the
// current display function's pages (or the function menu), the function-menu button, the
// lower area, the message pane and the popups the view opens. The data store sends it every
// data-change and link message from the first update on.
#include <array>
#include <memory>

#include "app/dialogs/command_mode_dialog.h"
#include "app/dialogs/progress_popup.h"
#include "app/dialogs/version_check.h"
#include "app/dialogs/wait_dialog.h"
#include "app/dialogs/waiting_dialog.h"
#include "app/dialogs/zep_info_dialog.h"
#include "app/lower_panel/view_scene_keys.h"
#include "app/top_bar/disp_top.h"
#include "app/top_bar/mute_recall_bar.h"
#include "app/top_bar/word_clock_monitor.h"
#include "app/view/function_menu.h"
#include "app/view/message_pane.h"
#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "screens/page/function_object.h"
#include "screens/page/page_tab.h"

class CMainFrame;
struct ViewRequest;

constexpr ui::UINT FUNCTION_MENU_BUTTON_ID = 1040;

// The automatic reconnection: one attempt 2000 ms after going offline, and its two 200 ms
// pauses, each a one-shot timer so the UI thread never blocks.
constexpr ui::UINT VIEW_RECONNECT_TIMER = 504;
constexpr ui::UINT VIEW_RECONNECT_SETTLE_TIMER = 505;
constexpr ui::UINT VIEW_CONNECT_REQUEST_TIMER = 506;
constexpr ui::Rect FUNCTION_MENU_BUTTON_RECT{718, 70, 791, 88};
constexpr ui::UINT VIEW_BLINK_TIMER = 900;
constexpr ui::UINT VIEW_PANEL_TICK_TIMER = 30;
constexpr ui::UINT kPanelTickMs = 10;
// The lower area: -1 the message pane, 0 the mute-group and direct-recall bar, 1-3 the
// user-define keys pane's pages.
constexpr int LOWER_PANEL_PAGES = 4;

// Why the view is masked; the handler of the event that ends a reason lifts it.
enum MaskReason : int {
  MASK_NONE = 0,
  MASK_SCENE_RECALL = 1,
  MASK_KEY_RECALL = 2,
  MASK_SCENE_PAGE = 3,
  MASK_EVENT = 4,
  MASK_ENGINE_RELEASED = 5,
  MASK_NO_CONSOLE = 6,
};

// The popups the view owns, one slot each; a slot is meaningful while its DialogFlag holds.
enum class PopupSlot {
  Message,          // the current message popup
  Connection,
  Select,
  Pairing,
  PairingRelease,
  LrMonoSelect,
  SendOperation,
  UnitConflict,
  Store,            // SCENE STORE and SCENE TITLE EDIT
  LibraryWindow,    // the library window of the store chain
  Count,
};

class CMarovinView : public ui::Window, public PageTabOwner, public WordClockHost {
 public:
  CMarovinView();
  ~CMarovinView() override;

  // Creates the view in the frame and runs the first update.
  bool Create(CMainFrame* frame);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  bool TranslateAccelerator(ui::WPARAM key, ui::WPARAM modifiers) override;

  // ---- Display functions and pages ---------------------------------------------------------
  // Follows Console Setup byte 92; `force` rebuilds the function even when it is the one shown.
  void ChangeFunction(bool force);
  void CloseFunction();
  void OpenFunction();
  void RefreshCurrentPage();
  // The effect and sub-in cues turned off when the screen leaves them (offline only).
  void ApplyLeavingRules(int function, int page) override;
  int FunctionNo() const override { return m_nFunctionNo; }
  bool BuildingFunction() const override { return m_bBuildingFunction; }
  int PrevFunction() const { return m_nPrevFunction; }
  CCPageTab& PageTab() { return m_PageTab; }
  CFFunctionMenu* FunctionMenu() const { return m_pFunctionMenu.get(); }
  CCButton& FunctionMenuButton() { return m_FunctionButton; }
  CMessagePane& MessagePane() { return m_MessagePane; }
  void RequestViewRedraw() { Invalidate(true); }
  bool SetupProgressShown() const { return m_pSetupProgWnd != nullptr; }

  // ---- Popups ------------------------------------------------------------------------------
  // Sets DialogFlag, keeps the popup in its slot and runs it; false (flag cleared, popup
  // deleted) when the popup has no window because three are open.
  // A popup that shows itself when it is built is kept without `run`.
  bool OpenPopup(int flag, PopupSlot slot, std::unique_ptr<CPBase> popup, bool run = true);
  CPBase* Popup(PopupSlot slot) const { return m_apPopup[static_cast<size_t>(slot)].get(); }
  void DeletePopup(PopupSlot slot);
  // Ends the top popup with `result`; its owner has handled the result when this returns.
  int CloseTopPopup(int result);
  int CloseAllPopups();
  int PopupDepth() const;
  bool SendToFocusWindow(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  bool SendToTopWindow(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void BroadcastToPopups(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void SendToPageAndPopups(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void SendToPopupDescendants(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void SendToPageAndPopupDescendants(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);

  // ---- Top bar, lower area and status services -------------------------------------------
  CDispTop& TopBar() { return m_TopBar; }
  CMuteRecallBar& MuteRecallBar() { return m_MuteRecallBar; }
  CViewSceneKeys& SceneKeys() { return m_SceneKeys; }
  void SetLowerPanelPage(int page);
  void RefreshLowerPanel();
  // Starts or stops the panel tick; the soft keys ask for it while a tap LED flashes.
  void RunPanelTick(bool on);
  int LowerPanelPage() const { return m_nLowerPage; }
  int LastLowerPanelPage() const { return m_nLowerPageLast; }
  // 1 when the pane took the message (numbers of 69 and up never).
  int ShowConsoleMessage(int number, const char* text);
  void CancelConsoleMessage(int number);
  void SetIoLedTimer(int lamp, int on);
  // enable 0 masks with `reason`; any other value lifts the mask.
  void SetWindowMask(int enable, int reason);
  int GetMaskReason() const { return m_nMaskReason; }
  WordClockMonitor& ClockMonitor() { return m_ClockMonitor; }
  WordClockModel& ClockModel() override { return m_ClockMonitor; }
  const CWaitingDialog* WaitingDialog() const { return m_pWaitingDlg.get(); }
  // The direct recall of a scene while the simulation answers; false when none started.
  bool RecallSceneNumber(int scene);
  // The conflict popup's picture of a unit type in a slot: the type's column, red when the
  // type does not fit the side or (a unit there) the slot is the other engine's.
  static int GetUnitPictureCode(int unit, int type, int side);

  // The end of the program: the wait dialog, the link and the receive thread stopped, the
  // meter threads ended, the exit's saves, the main window closed. A save that failed is told
  // in a message box when the user asked for the end (`tellInBox`), not for a signal.
  void ShutdownCommunication(bool tellInBox = true);
  // The part of it that needs no window and saves nothing, for an end without a display: the
  // closing flags set, the receive thread and the meter threads stopped, the store's view let
  // go. Once only.
  void StopCommunication();
  const CWaitDlg& WaitDialog() const { return m_WaitDlg; }

  // ---- Connection and link state (link_handlers.cpp) ---------------------------------------
  // The function menu's CONNECTION while offline, and the automatic reconnection: starts the
  // link's synchronisation once; false while an attempt runs or the program is online.
  enum class ConnectionStart { Button, Reconnection };
  bool StartConnection(ConnectionStart start = ConnectionStart::Button);
  bool AutoReconnect() const { return m_bAutoReconnect; }
  void SetAutoReconnect(bool on) { m_bAutoReconnect = on; }
  // The link state word as the interface diagnostics show it.
  int LinkStateCopy() const { return m_nLinkStateCopy; }
  CPVersion* VersionWindow() const { return m_pVersionWnd.get(); }
  // The service dialogs of Ctrl+Break and Ctrl+Shift+Break; null until first opened. A dialog
  // whose window the user closed stays as an object without a window until it is replaced.
  CCommandModeDlg* CommandModeDialog() const { return m_pCommandModeDlg.get(); }
  CZepInfoDlg* InterfaceInfoDialog() const { return m_pZepInfoDlg.get(); }
  void OpenCommandMode();
  // During a drag only the USB-MIDI reconnection toggle acts.
  void OnInterfaceInfo(bool dragging = false);
  bool VersionCheckOpen() const { return m_bVersionCheckOpen; }

  // ---- Progress (progress_handlers.cpp) ----------------------------------------------------
  CPProgress* SetupProgress() const { return m_pSetupProgWnd.get(); }
  CPProgress* FileProgress() const { return m_pLoadSaveProgWnd.get(); }
  // Event 423 to the console; after the user cancelled the setup only 255 goes out.
  void ReportSetupProgress(int value);
  void FinishSetupProgress();
  bool SetupAborted() const { return m_bSetupAborted; }
  // Tells the LOAD / SAVE page that its file operation (1 save, 2 load) has ended; 1 when the
  // page was told.
  int VX4EFileLoadSaveCompleteMessageSend(int kind);
  void ClearSetupAborted() { m_bSetupAborted = false; }

 private:
  void OnInitialUpdate();
  void OnDraw();
  void OnExitRequest();
  void OnPopupProc(int result);
  void ClearFlag();
  void OnPairPopupResult(PopupSlot slot);
  // A pair button's request (marovin_view_pairing.cpp): the pairing or the releasing popup
  // for the pair of `channel`; wParam holds the side and the popup's first focus.
  void OnOpenPairPopup(ui::WPARAM wParam, int channel);
  // A pair button pressed with Shift: the LR-MONO choice of an input pair.
  void OnOpenLrMonoSelect(ui::WPARAM kind, int channel);
  // The channel select popup in `mode` over whatever is open; the view owns it and takes its
  // result, also over another popup, and deletes it.
  void OnSelWndOpen(ui::WPARAM mode, const void* args);
  // The send operation popup of job `kind` for the input channel and MIX packed as
  // channel << 8 | MIX; nothing while another popup holds the screen.
  void OnOpenSendOperation(ui::WPARAM kind, ui::LPARAM packed);
  void OnKey(ui::WPARAM key, ui::LPARAM shift);
  void OnJog(int steps, ui::LPARAM shift);
  void OnLabelClicked(ui::UINT id);
  void OnControlClicked(ui::UINT id, ui::LPARAM value);
  void OnConsoleSetupData(ui::WPARAM address, ui::LPARAM length);
  void OnCommonSetupData(ui::WPARAM address, ui::LPARAM length);
  ui::LRESULT OnViewRequest(const ViewRequest& request);
  void StepPage(int direction);
  void SelectPageIndex(int index);
  ui::Window* PageOrMenu() const;
  bool PopupOpen() const;
  void OnDestroy();
  void OnTimer(ui::UINT id);
  ui::LRESULT OnMenuCommand(ui::UINT command);
  // Option, "&Remote Control Setup".
  void OnRemoteSetup();

  // Connection and link state.
  void OnConnectRequest(int closing);
  void OnLinkError(int kind);
  void OnConsoleDisconnected(int kind);
  void OnLinkRefused(int reason);
  void OnLinkState(int state);
  void OnSetOffline(int offline, int reason);
  void GoOffline(int reason);
  void OnShowVersionCheck(int mode);
  void OnPortFallback();
  void OnRefreshTop();
  void OnReconnectTimer();
  void OnReconnectSettled();
  void OnConnectRequestDelay();
  bool OnVersionWindowClosed();
  void ShowLinkMessage(int flag, int width, const char* title, int style, const char* line1, const char* line2);
  ui::LRESULT OnLinkMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled);

  // Progress popups.
  ui::LRESULT OnProgressMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled);
  int OnFileProgressOpen(int open);
  void OnFileProgressText(const std::string& line1);
  void OnFileLoadComplete(int result);
  void OnInitializeComplete();
  void OnSetupProgress(int position);
  void OnSetupPhase(int begin, int outcome);
  // The dispatcher's branches of the two progress popups; false when neither exists.
  bool OnProgressPopupResult(int result);

  // view_services.cpp
  void StepLowerPanelPage(int direction);
  void OnMaskWatchdog();
  // The timers of the status services (every id the view's own timer handler leaves).
  void OnServiceTimer(ui::UINT id);
  void StartMeterRequestTimer();
  void StopMeterRequestTimer();
  // The meter request tick runs only while online.
  void FollowOfflineWithMeterRequestTimer(bool offline);
  void OnKeepAliveTimer(ui::WPARAM on);
  void SendInterfaceProbe();
  int OnConsoleWaiting(ui::WPARAM w);
  void OnUnitState(ui::WPARAM side, ui::LPARAM unit);
  void OnUnitConflictResult(int result);
  // The accepted conflict of the slot last asked about; false when nothing was applied.
  bool ApplyUnitConflict(int engine, int isOutput, int unit);
  // Asks about the next slot whose change waits (inputs first); 0 when none is left.
  int CheckNextUnitChange();
  // The mode-1 reconciliation after an operation-mode or engine change.
  void ReevaluateUnits(int engine);
  void OnEngineSwitch(int engine);
  // view_fan_out.cpp
  bool OnDataChange(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void SendNames(uint16_t kinds, uint8_t index);
  void SendToPage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void SendToTopPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnNameData(ui::WPARAM first, ui::LPARAM length);
  void OnPermissionChange();
  void OnCommonModeBit();
  void OnSelectedEngineChange();
  void OnConsoleSetupBit(ui::WPARAM address, ui::LPARAM info, int console);
  void OnPreviewBit();
  void OnEngineLineBit(int engine);
  void OnEngineStatusData(int engine, ui::WPARAM first, ui::LPARAM length);
  void OnCascadeLine();
  void CheckEngineTakeOver();

  CMainFrame* m_pFrame = nullptr;
  ui::Bitmap m_Background;
  // Nothing else draws into the view's surface, so its background is copied once per window:
  // the controls hidden on a page switch invalidate the view, and would otherwise copy the
  // whole background again on every switch.
  bool m_bBackgroundDrawn = false;
  CCPageTab m_PageTab;
  CCButton m_FunctionButton;
  CCButton m_LowerLeft;
  CCButton m_LowerRight;
  CCLabel m_LowerTitle;
  CMessagePane m_MessagePane;
  CCLabel m_StatusLine;
  CDispTop m_TopBar;
  CMuteRecallBar m_MuteRecallBar;
  CViewSceneKeys m_SceneKeys{*this};
  int m_nLowerPage = 0;
  int m_nLowerPageLast = 0;
  int m_nMaskReason = MASK_NONE;
  // The engine take-over set the operation-busy flag; the lift of its mask clears it.
  bool m_bTakeOverBusy = false;
  int m_nConflictUnit = 0;
  int m_nConflictSide = 0;
  int m_nConflictEngine = 0;
  int m_nConflictKind = 0;
  std::unique_ptr<CWaitingDialog> m_pWaitingDlg;
  WordClockMonitor m_ClockMonitor{*this};
  int m_nFunctionNo = -1;
  int m_nPrevFunction = -1;
  bool m_bBuildingFunction = false;   // from the start of OpenFunction until its page is finished
  std::unique_ptr<CFGroup> m_pFunction;
  std::unique_ptr<CFFunctionMenu> m_pFunctionMenu;
  std::array<std::unique_ptr<CPBase>, static_cast<size_t>(PopupSlot::Count)> m_apPopup;
  CWaitDlg m_WaitDlg;

  bool m_bAutoReconnect = false;
  bool m_bCommunicationStopped = false;
  std::unique_ptr<CCommandModeDlg> m_pCommandModeDlg;
  std::unique_ptr<CZepInfoDlg> m_pZepInfoDlg;
  int m_nLinkStateCopy = 0;
  bool m_bVersionCheckOpen = false;
  std::unique_ptr<CPVersion> m_pVersionWnd;
  std::unique_ptr<CPProgress> m_pSetupProgWnd;
  std::unique_ptr<CPProgress> m_pLoadSaveProgWnd;
  bool m_bSetupAborted = false;
  int m_nSetupProgressMark = 0;
  int m_nFileOperationKind = 0;   // of the file progress popup: 1 save, 2 load   // the highest position the setup popup has shown
  int m_nFlagUnderSelect = 0;   // the dialog flag the channel select popup went over
};
