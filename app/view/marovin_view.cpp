/*
 * Runs the main view: it builds the controls around the page strip, shows one display function or
 * the function menu at a time, owns the popups, and routes keys, clicks, timers and the data
 * store's requests. The function and page numbers live in the store; clicks and keys write them
 * there, and ChangeFunction reads them back to step the page or rebuild the screen. A single
 * dialog flag in the store tells which popup a result belongs to, so flag and popup have to be set
 * and cleared together. At exit the file load, the receive thread and the meter threads are
 * stopped in that order, before the backups are saved and the frame is asked to close.
 */
#include "app/view/marovin_view.h"

#include <array>
#include <utility>

#include "app/frame/frame_size_rule.h"
#include "app/frame/main_frame.h"
#include "app/dialogs/remote_setup_dialog.h"
#include "app/frame/main_menu.h"
#include "app/view/function_objects.h"
#include "app/wiring/meter_lamp_handoff.h"
#include "controls/base/control_messages.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/unbuilt_owner.h"
#include "data/sync/system_data_bulk_transfer.h"
#include "files/system_file/system_file_loader.h"
#include "platform/sys/message.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "screens/page/function_captions.h"
#include "screens/setup/file/file_utility_settings.h"
#include "sections/support/section_popups.h"

namespace {

constexpr ui::UINT kViewPaneId = 0xE900;   // the frame's first pane
constexpr int kViewBackgroundId = 353;
constexpr int kFunctionButtonFace = 333;
constexpr uint32_t kReceiveStopWaitMs = 2000;   // how long shut-down waits for the receive thread
constexpr uint32_t kFileLoadStopWaitMs = 5000;  // and for a whole-show load still under way
constexpr const char* kExitUnsavedText = "These backup files could not be saved (is the disk full?):";
constexpr const char* kExitUnsavedAdvice = "\nThey keep what an earlier save wrote; the next start names them again.";
constexpr const char* kExitUnrecordedAdvice =
    "\nThey keep what an earlier save wrote. No record of them could be written either, so the next start "
    "cannot name them: note them now.";
constexpr const char* kReceiveStopFailed = "DataReceive Thread 終了<<失敗>>>";

constexpr ui::UINT kLowerLeftId = 1056;
constexpr ui::UINT kLowerRightId = 1057;
constexpr ui::UINT kLowerTitleId = 1058;
// The three rectangles form one row: the left arrow ends at x 19, the title runs from 20 to 76,
// and the right arrow starts at 76. Moving one edge means moving its neighbour.
constexpr ui::Rect kLowerLeftRect{4, 542, 19, 590};
constexpr ui::Rect kLowerRightRect{76, 542, 91, 590};
constexpr ui::Rect kLowerTitleRect{20, 543, 76, 590};
constexpr ui::Rect kStatusLineRect{4, 525, 794, 540};
constexpr ui::COLORREF kLowerTitleBack = ui::RGB(132, 132, 132);
constexpr int kStatusFont = 14;
// The page arrows step the lower panel back and forward: the fonts' left and right arrows.
constexpr const char* kLeftArrow = "\x03";
constexpr const char* kRightArrow = "\x04";

// Four ticks a second.
constexpr ui::UINT kBlinkPeriodMs = 250;

// The exit confirmation.
constexpr ui::Rect kExitConfirmRect{0, 0, 300, 150};
constexpr const char* kExitTitle = "EXIT CONFIRMATION";
constexpr const char* kExitLine1 = "Will exit the software.";
constexpr const char* kExitLine2 = "Are you sure ?";
// The result of a confirmation answered with OK; the handlers take every other value as a refusal.
constexpr int kConfirmOk = 1;
constexpr int kLinkErrorWidth = 500;

// The labels of the top bar that the view answers itself.
constexpr ui::UINT kFunctionLabelId = 1038;
constexpr ui::UINT kSceneNumberLabelId = 1039;

// Leaving the EFFECT function or the SUB IN page turns its cue off.
constexpr int kSubInPage = 2;
// Indexed by console side, 0 or 1: the second entry is the same cue byte one bank further on, so 1
// - side gives the other console's.
constexpr int kEffectCueByte[2] = {ES_EFFECT_CUE, ES_EFFECT_CUE + ES_CUE_BANK_STRIDE};
constexpr int kSubInCueByte[2] = {ES_SUB_IN_CUE, ES_SUB_IN_CUE + ES_CUE_BANK_STRIDE};
constexpr int kSubInCueBit = ES_SUB_IN_CUE_BIT;
constexpr int kEffectCueOffMessage = 12;
constexpr int kSubInCueOffMessage = 34;

// Command-key pages: Alt+1 ... Alt+9, Alt+0, Alt+-, Alt+=, Alt+\, Alt+`.
constexpr std::array<ui::WPARAM, 14> kPageKeys = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
                                                  ui::VK_OEM_MINUS, ui::VK_OEM_PLUS, ui::VK_OEM_5, ui::VK_OEM_3};
// The function keys have consecutive codes, so F1 + 3 is F4.
constexpr ui::WPARAM kKeyF4 = ui::VK_F1 + 3;

// Pairs a keyboard code with the key code that WMU_KEY carries.
struct ArrowKey {
  ui::WPARAM virtualKey;
  ui::WPARAM code;
};
// Keys that are passed on as WMU_KEY when pressed without Alt and Ctrl; Shift travels in lParam as
// 1 or 0.
constexpr std::array<ArrowKey, 7> kRoutedKeys = {{
    {ui::VK_UP, KEY_UP},
    {ui::VK_DOWN, KEY_DOWN},
    {ui::VK_RIGHT, KEY_RIGHT},
    {ui::VK_LEFT, KEY_LEFT},
    {ui::VK_PRIOR, KEY_PAGE_UP},
    {ui::VK_NEXT, KEY_PAGE_DOWN},
    {ui::VK_RETURN, KEY_ENTER},
}};

// The callers test the result for null and then do without the store.
CSystemData* Store() { return CSystemData::Instance(); }

// A whole-show load still under way is stopped as its STOP does (a short one runs to its end)
// and waited for: its MIDI busy mark has ended and its files stand before the exit saves the
// backups.
void StopFileLoad() {
  if (CSystemFileLoader::Alive() == 0) return;
  // The flag only asks the loader to stop. The wait below goes on serving sent messages, so a
  // loader that is itself waiting for an answer from this thread can still end; after 5000 ms the
  // wait gives up.
  FileAbortFlag() = 1;
  plat::WaitServingSends([] { return CSystemFileLoader::Alive() == 0; }, kFileLoadStopWaitMs);
}

}  // namespace

CMarovinView::CMarovinView() {
  m_Background = ui::Bitmap::FromResource(kViewBackgroundId);
  // The view has no popup yet, so no result may be expected.
  if (CSystemData* sd = Store()) sd->DialogFlag = DLG_NONE;
}

// Releases the popups and dialogs first, then closes the function and the timers through
// OnDestroy, and destroys the view's own window last, while the members are still alive.
CMarovinView::~CMarovinView() {
  m_WaitDlg.Destroy();
  for (auto& popup : m_apPopup) popup.reset();
  m_pSetupProgWnd.reset();
  m_pLoadSaveProgWnd.reset();
  m_pVersionWnd.reset();
  m_pCommandModeDlg.reset();
  m_pZepInfoDlg.reset();
  OnDestroy();
  Destroy();
}

bool CMarovinView::Create(CMainFrame* frame) {
  m_pFrame = frame;
  // A new window has nothing painted on it, so OnDraw must draw the background again.
  m_bBackgroundDrawn = false;
  if (!Window::Create(frame, ui::Rect::FromSize(0, 0, kViewWidth, kViewHeight), kViewPaneId, ui::WS_CHILD | ui::WS_VISIBLE))
    return false;
  OnInitialUpdate();
  return true;
}

// Builds the controls once the window exists. The order matters: OpenFunction uses the page strip,
// the function button and the top bar, so it comes after all of them have been created.
void CMarovinView::OnInitialUpdate() {
  m_PageTab.Create(this, this);
  GetSkinHost().SetMainView(this);
  // Only from now on can the link tell the screen about changes.
  if (CSystemData* sd = Store()) sd->SetView(&m_TopBar, this);
  m_TopBar.Create(this, TOP_BAR_BASE_ID);
  m_TopBar.RefreshAll();
  m_FunctionButton.Create("", ui::WS_VISIBLE, FUNCTION_MENU_BUTTON_RECT, this, FUNCTION_MENU_BUTTON_ID, BUTTON_MOMENTARY,
                          false, ui::kWhite, ui::kBlack)
      ->SetBitmap(kFunctionButtonFace);
  m_LowerLeft.Create(kLeftArrow, ui::WS_VISIBLE, kLowerLeftRect, this, kLowerLeftId, BUTTON_MOMENTARY, false, ui::kWhite,
                     ui::kBlack)
      ->SetFont(PAIR_FONT1_BLACK);
  m_LowerRight.Create(kRightArrow, ui::WS_VISIBLE, kLowerRightRect, this, kLowerRightId, BUTTON_MOMENTARY, false,
                      ui::kWhite, ui::kBlack)
      ->SetFont(PAIR_FONT1_BLACK);
  m_LowerTitle.Create("", kLowerTitleRect, this, kLowerTitleId)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kLowerTitleBack)
      ->SetModalFrame(true)
      ->SetFocusable(true, false);   // a click returns to page 0, like the top bar's labels
  m_MessagePane.Create(this);
  m_StatusLine.Create("", kStatusLineRect, this, CONTROL_ID_NONE)
      ->SetBackColour(ui::kBlack)
      ->SetFont(kStatusFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetStaticEdge(true)
      ->Show(false);
  m_MuteRecallBar.Create(this);
  m_SceneKeys.Create();
  // The lower area starts on its page 0, which hides the pane.
  SetLowerPanelPage(0);
  m_TopBar.RefreshEngineButtons();
  // Shows whatever function number the store holds at this moment; from then on changes come
  // through ChangeFunction.
  OpenFunction();
  SetTimer(VIEW_BLINK_TIMER, kBlinkPeriodMs);
  m_pVersionWnd = std::make_unique<CPVersion>(this);
  ui::Window::SetAcceleratorWindow(this);
}

// Called by the destructor and also on WM_DESTROY, so it must bear running twice: the timers are
// killed only while the window exists, and resetting an empty pointer does nothing.
void CMarovinView::OnDestroy() {
  // Takes back only the view's own registration; a window that registered itself later keeps its
  // place.
  if (ui::Window::AcceleratorWindow() == this) ui::Window::SetAcceleratorWindow(nullptr);
  if (IsCreated()) KillTimer(VIEW_BLINK_TIMER);
  if (IsCreated()) KillTimer(VIEW_PANEL_TICK_TIMER);
  CloseFunction();
  m_pWaitingDlg.reset();
}

void CMarovinView::OnDraw() {
  // The exchange sets the flag and returns its old value, so only the first paint after Create
  // gets past this line.
  if (std::exchange(m_bBackgroundDrawn, true)) return;
  ui::PaintDC dc(this);
  dc.BitBlt(0, 0, kViewWidth, kViewHeight, m_Background, 0, 0, ui::SRCCOPY);
}

// ---- Display functions ------------------------------------------------------------------

void CMarovinView::ApplyLeavingRules(int function, int page) {
  // m_nFunctionNo is still the function being left, while the arguments name the one to come. The
  // rules therefore have to run before OpenFunction changes the number.
  CSystemData* sd = Store();
  if (!sd || !sd->IsVirtualCmuActive()) return;
  // Every console number other than 0 counts as side 1.
  const int side = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0 ? 0 : 1;
  // With either setting on, the other side's cue goes off too: for side 0 that is entry 1 - 0 = 1
  // of the table.
  const bool both = sd->GetCommonSetupBit(CM_CUE_LINK, 0) || sd->GetConsoleSetupBit(CS_CUE_MODE, 0, 0);
  if (m_nFunctionNo == FUNCTION_EFFECT && function != FUNCTION_EFFECT) {
    // A cue that is already off needs no write and no message.
    if (sd->GetEngineSetupByte(kEffectCueByte[side], -1) == 0) return;
    sd->SetEngineSetupByte(kEffectCueByte[side], 0, -1);
    if (both) sd->SetEngineSetupByte(kEffectCueByte[1 - side], 0, -1);
    sd->ShowViewMessage(kEffectCueOffMessage);
  } else if (m_nFunctionNo == FUNCTION_ROUTING && (function != FUNCTION_ROUTING || page != kSubInPage)) {
    // Also reached by a step between two other ROUTING pages, since only the target page is
    // compared; the cue bit then decides whether there is anything to turn off.
    if (sd->GetEngineSetupBit(kSubInCueByte[side], kSubInCueBit, -1) == 0) return;
    sd->SetEngineSetupBit(kSubInCueByte[side], kSubInCueBit, 0, -1);
    if (both) sd->SetEngineSetupBit(kSubInCueByte[1 - side], kSubInCueBit, 0, -1);
    sd->ShowViewMessage(kSubInCueOffMessage);
  }
}

// Brings the screen in line with the function byte in the store. There are three ways out: a
// refusal while a popup holds the screen, a page step when the shown function is asked for again
// without force, or closing the old function and opening the new one.
void CMarovinView::ChangeFunction(bool force) {
  CSystemData* sd = Store();
  if (!sd) return;
  // One byte carries both the function number, under the mask, and the step-back bit, so
  // comparisons between functions use the masked value.
  const int b = sd->GetConsoleSetupByte(CS_FUNCTION, 0);
  const int f = b & FUNCTION_NUMBER_MASK;
  // The menu and numbers past the last function have no page byte of their own. Page 0 stands in
  // for them, so nothing is read beyond the bytes that follow CS_FUNCTION_PAGE.
  const int p = b == FUNCTION_MENU || f >= FUNCTION_COUNT ? 0 : sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + f, 0);
  ApplyLeavingRules(f, p);
  if (GetSkinHost().m_bOperationBusy) {
    // The console asked while a popup holds the screen: it goes back to what is shown.
    if (m_nFunctionNo != f && m_nFunctionNo >= 0) sd->SetConsoleSetupByte(CS_FUNCTION, m_nFunctionNo, 0);
    return;
  }
  if (!force && f == m_nFunctionNo) {
    // The key of the shown function again: the next page, or with bit 7 the previous one.
    const int count = m_PageTab.Count();
    // Without a tab there is no page to step to, and the wrap below relies on a count of at least
    // 1.
    if (f >= FUNCTION_COUNT || count == 0) return;
    // Wraps at both ends. With 4 pages, forward from 3 gives 0 and back from 0 gives 3. A stored
    // page out of range is caught as well: 6 gives 0 forward and 3 back.
    const int next = (b & FUNCTION_STEP_BACK) ? (p <= 0 || p >= count ? count - 1 : p - 1) : (p + 1 >= count ? 0 : p + 1);
    // The screen changes until the echo has selected the page; a step onto the tab already
    // shown or a refused write brings no selection that would end it.
    const bool switches = next != m_PageTab.Current();
    if (switches) ui::gbScreenChanging = 1;
    if (!sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + f, next, 0) && switches) ui::gbScreenChanging = 0;
    return;
  }
  // Set before the old function is taken down; the opening of the new one has to end it.
  ui::gbScreenChanging = 1;
  if (f != FUNCTION_MENU) {
    // Coming from the menu, the function being left is the one shown before it, as the menu has no
    // page to remember.
    const int left = m_nFunctionNo == FUNCTION_MENU ? m_nPrevFunction : m_nFunctionNo;
    // Going from function 3 to the menu and back to 3 records nothing, because m_nPrevFunction is
    // still 3. Going from 3 through the menu to 7 records 3 and its page as the last ones.
    if (m_nPrevFunction != f && left >= 0 && left < FUNCTION_COUNT) {
      sd->SetConsoleSetupByte(CS_LAST_PAGE, sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + left, 0), 0);
      sd->SetConsoleSetupByte(CS_LAST_FUNCTION, left, 0);
    }
  }
  // The old object has to go first, because both work on the same page strip.
  CloseFunction();
  OpenFunction();
}

// Releases the function object or the menu, whichever is open. It leaves the screen-changing flag
// set for the opening that follows, and drops the remembered page focus, which belonged to the
// page now gone.
void CMarovinView::CloseFunction() {
  StopMeterRequestTimer();
  ui::gbScreenChanging = 1;
  m_pFunction.reset();
  m_pFunctionMenu.reset();
  GetSkinHost().ForgetPageLevelFocusId();
}

void CMarovinView::OpenFunction() {
  // The page the function selects stays unfinished until the whole function is up.
  m_bBuildingFunction = true;
  m_FunctionButton.Show(true);
  m_PageTab.ShowWindow(ui::Show::Normal);
  CSystemData* sd = Store();
  // Without a store, function 0 is opened.
  const int f = sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : 0;
  // The number changes only once the new function has selected its first page: that page
  // switch still sees the page being left and clears its state.
  if (f == FUNCTION_MENU) {
    m_FunctionButton.Show(false);
    m_PageTab.ShowWindow(ui::Show::Hide);
    // m_nPrevFunction is left alone in this branch, so that a click on the function label can lead
    // back from the menu to the function shown before it.
    m_pFunctionMenu = std::make_unique<CFFunctionMenu>(*this);
    m_nFunctionNo = f;
  } else {
    m_pFunction = CreateFunctionObject(f, m_PageTab);
    m_nFunctionNo = f;
    // Only a real function is remembered; returning from the menu to an unknown number would open
    // nothing.
    if (f < FUNCTION_COUNT) m_nPrevFunction = f;
    // A number past the last function opens nothing: the strip and the button stay.
    if (!m_pFunction) ui::gbScreenChanging = 0;
  }
  m_FunctionButton.BringToTop();
  m_TopBar.ShowFunctionName();
  StartMeterRequestTimer();
  m_bBuildingFunction = false;
  // Completes the selection held back during the build. With the menu or an unknown number there
  // is no function object and nothing to complete.
  if (m_pFunction) m_PageTab.FinishSelection();
}

// Has the shown page reload itself and the store gather its meter addresses again. Without a
// current page only the message is left out; the focus and meter steps still run.
void CMarovinView::RefreshCurrentPage() {
  if (ui::Window* page = m_PageTab.GetCurrentPage()) page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(m_PageTab.Current()), 0);
  GetSkinHost().EnableFocusRestore();
  if (CSystemData* sd = Store()) sd->CollectMeterAddresses();
}

// A positive direction steps forward, any other back. It counts from the page byte in the store,
// not from the strip's tab, and wraps as ChangeFunction does: with 3 pages, back from 0 gives 2.
void CMarovinView::StepPage(int direction) {
  CSystemData* sd = Store();
  const int count = m_PageTab.Count();
  if (!sd || m_nFunctionNo < 0 || m_nFunctionNo >= FUNCTION_COUNT || count == 0) return;
  const int p = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunctionNo, 0);
  const int next = direction > 0 ? (p + 1 >= count ? 0 : p + 1) : (p <= 0 || p >= count ? count - 1 : p - 1);
  SelectPageIndex(next);
}

// Writes the page number to the store and leaves the strip as it is; the tab changes when the
// write comes back. The index must not be negative. One at or past the page count is ignored, so
// Alt+9 (index 8) does nothing on a function with 4 pages.
void CMarovinView::SelectPageIndex(int index) {
  CSystemData* sd = Store();
  if (!sd || m_nFunctionNo < 0 || m_nFunctionNo >= FUNCTION_COUNT || index >= m_PageTab.Count()) return;
  // The page already stored is not written again, so no echo follows.
  if (sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunctionNo, 0) == index) return;
  sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunctionNo, index, 0);
}

// Finds the window under the popups that takes messages: the current page, or else the menu if its
// window exists. Null is a normal answer, which the callers test for.
ui::Window* CMarovinView::PageOrMenu() const {
  if (ui::Window* page = m_PageTab.GetCurrentPage()) return page;
  if (m_nFunctionNo == FUNCTION_MENU && m_pFunctionMenu && m_pFunctionMenu->IsCreated()) return m_pFunctionMenu.get();
  return nullptr;
}

// ---- Popups -----------------------------------------------------------------------------

bool CMarovinView::PopupOpen() const { return PopupStack.depth > 0; }

int CMarovinView::PopupDepth() const { return PopupStack.depth; }

// Takes ownership of the popup and stores it in its slot, which destroys one still held there. The
// flag is set before Run, so that OnPopupProc can tell whose result it is if the answer comes
// while Run is still under way.
bool CMarovinView::OpenPopup(int flag, PopupSlot slot, std::unique_ptr<CPBase> popup, bool run) {
  CSystemData* sd = Store();
  // Some callers set the flag before they build the popup. A popup that failed takes back its own
  // flag and leaves another popup's alone.
  if (!popup || !popup->IsCreated()) {
    // Three popups are open: nothing will ever answer this one.
    if (sd && sd->DialogFlag == flag) sd->DialogFlag = DLG_NONE;
    return false;
  }
  if (sd) sd->DialogFlag = flag;
  m_apPopup[static_cast<size_t>(slot)] = std::move(popup);
  if (run) m_apPopup[static_cast<size_t>(slot)]->Run();
  return true;
}

void CMarovinView::DeletePopup(PopupSlot slot) { m_apPopup[static_cast<size_t>(slot)].reset(); }

void CMarovinView::ClearFlag() {
  if (CSystemData* sd = Store()) sd->DialogFlag = DLG_NONE;
}

// Ends the popup on top of the stack with the given result: at depth 2 that is entry 1. With no
// popup open the answer is 0.
int CMarovinView::CloseTopPopup(int result) {
  if (PopupStack.depth == 0) return 0;
  CPBase* top = PopupStack.entries[PopupStack.depth - 1];
  return top ? top->EndPopupAndSend(result) : 0;
}

// Ends the popups from the top down, the store dialogs with -1 and the others with 0. It answers 1
// even when a popup that stays open breaks the loop.
int CMarovinView::CloseAllPopups() {
  CSystemData* sd = Store();
  while (PopupStack.depth > 0) {
    // Read afresh in each round, because ending a popup sends its result and the handler may
    // change the flag.
    const int flag = sd ? sd->DialogFlag.load() : DLG_NONE;
    const bool storeChain = flag == DLG_STORE_PATCH_LIBRARY || flag == DLG_STORE_UNIT_LIBRARY || flag == DLG_STORE_NAME_LIBRARY;
    // Remembered to detect progress: without the comparison below, a popup that stays open would
    // keep the loop running forever.
    const int depth = PopupStack.depth;
    CloseTopPopup(storeChain ? -1 : 0);
    if (PopupStack.depth >= depth) break;   // a popup that would not end
  }
  return 1;
}

// The answer itself is not passed in, so the page is refreshed after a cancel as well.
void CMarovinView::OnPairPopupResult(PopupSlot slot) {
  DeletePopup(slot);
  ClearFlag();
  if (ui::Window* page = m_PageTab.GetCurrentPage()) page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(m_PageTab.Current()), 0);
}

// Sorts a popup's result by the dialog flag, not by its sender. A case that ends a dialog has to
// clear the flag as well as delete the popup, since OnOpenSendOperation opens nothing until the
// flag is DLG_NONE.
void CMarovinView::OnPopupProc(int r) {
  CSystemData* sd = Store();
  if (!sd) return;
  // While a progress popup exists every result is its.
  if (OnProgressPopupResult(r)) return;
  switch (sd->DialogFlag.load()) {
    case DLG_SELECT:
      DeletePopup(PopupSlot::Select);
      // The select popup may lie over another one. That popup's flag, put aside by OnSelWndOpen,
      // comes back here so that its own result is recognised later.
      sd->DialogFlag = m_nFlagUnderSelect;
      m_nFlagUnderSelect = DLG_NONE;
      RefreshCurrentPage();
      return;
    case DLG_PAIRING: OnPairPopupResult(PopupSlot::Pairing); return;
    case DLG_PAIRING_RELEASE: OnPairPopupResult(PopupSlot::PairingRelease); return;
    case DLG_LRMONO_SELECT:
      DeletePopup(PopupSlot::LrMonoSelect);
      ClearFlag();
      return;
    case DLG_SEND_OPERATION: OnPairPopupResult(PopupSlot::SendOperation); return;
    case DLG_SCENE_RECALL:
      m_SceneKeys.Scenes().OnSceneRecallResult(r);
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      return;
    case DLG_SCENE_STORE:
    case DLG_STORE_UNIT_LIBRARY:
    case DLG_STORE_PATCH_LIBRARY:
    // Popup and flag are not touched here, unlike after a recall; both are left to the scene code.
    case DLG_STORE_NAME_LIBRARY: m_SceneKeys.Scenes().OnStoreResult(r); return;
    case DLG_SCENE_TITLE: m_SceneKeys.Scenes().OnStoreTitleResult(r); return;
    case DLG_CASCADE_LINE_LOST:
    case DLG_PERMISSION_LOST:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      return;
    case DLG_CLOSE_CONNECTION:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      if (r == kConfirmOk) {
        // Cause and destination are set before the message is posted, so they already stand when
        // the offline request is handled. Any answer but OK keeps the connection.
        sd->m_nTransferResult = TRANSFER_CAUSE_USER_CLOSED;
        sd->m_byDestId = LINK_ID_SIMULATION;
        PostMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
      }
      return;
    case DLG_VERSION_CHECK: OnVersionWindowClosed(); return;
    case DLG_CONNECTION_REFUSED:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      PostMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
      return;
    case DLG_CONNECTION:
      DeletePopup(PopupSlot::Connection);
      ClearFlag();
      // Result 1 asks for an upload and any larger one for a download; zero or less goes offline.
      // The direction has to be marked before the connect request is sent.
      if (r > 0) {
        (r == 1 ? sd->m_bUpload : sd->m_bDownload) = 1;
        sd->SendConnectRequest();
      } else {
        PostMessage(WMU_SET_OFFLINE, 1, LINK_MODE_REASON_NONE);
      }
      return;
    case DLG_UNIT_CONFLICT:
    case DLG_UNIT_DISCONNECTED:
    case DLG_UNIT_CONFLICT_2: OnUnitConflictResult(r); return;
    case DLG_ENGINE_SWITCHING:
      if (r == kConfirmOk) {
        // Swaps the engines: with 0 selected it writes 1, with 1 it writes 0. On a refusal nothing
        // is written and the buttons are refreshed to the selection that still holds.
        sd->SetConsoleSetupByte(CS_SELECTED_ENGINE, 1 - sd->GetSelectedEngine(), 0);
      } else {
        m_TopBar.RefreshEngineButtons();
      }
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      return;
    case DLG_LINK_ERROR:
    case DLG_CONSOLE_DISCONNECTED:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      // Lifted before the refresh, because ChangeFunction turns every switch away while the mark
      // is set.
      GetSkinHost().m_bOperationBusy = 0;
      sd->RefreshAfterDataChange(1);
      return;
    case DLG_DISCONNECT:
    case DLG_FILE_TRANSFER_MODE:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      sd->RefreshAfterDataChange(0);
      return;
    case DLG_EXIT_CONFIRMATION:
      DeletePopup(PopupSlot::Message);
      ClearFlag();
      // Starts only after the confirmation popup and its flag are gone, since the shut-down puts
      // up its own waiting dialog.
      if (r == kConfirmOk) ShutdownCommunication();
      return;
    default:
      // Not a popup of the view, or one whose owner is not built: the flag keeps its value.
      return;
  }
}

// True only if some window has the focus and its handler returned nonzero; the callers then stop,
// and otherwise pass the message on.
bool CMarovinView::SendToFocusWindow(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  ui::Window* focus = ui::Window::GetFocus();
  return focus && focus->SendMessage(msg, wParam, lParam) != 0;
}

// An open popup shuts out the page: a message that the top popup leaves unhandled is not offered
// to what lies beneath.
bool CMarovinView::SendToTopWindow(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (PopupOpen()) {
    CPBase* top = PopupStack.entries[PopupStack.depth - 1];
    return top && top->SendMessage(msg, wParam, lParam) != 0;
  }
  ui::Window* target = PageOrMenu();
  return target && target->SendMessage(msg, wParam, lParam) != 0;
}

// Goes from the lowest popup to the top one. The depth is read again in each round, so the loop
// ends early if a handler closes popups.
void CMarovinView::BroadcastToPopups(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  for (int i = 0; i < PopupStack.depth; ++i)
    if (CPBase* popup = PopupStack.entries[static_cast<size_t>(i)]) popup->SendMessage(msg, wParam, lParam);
}

void CMarovinView::SendToPageAndPopups(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (ui::Window* target = PageOrMenu()) target->SendMessage(msg, wParam, lParam);
  BroadcastToPopups(msg, wParam, lParam);
}

namespace {
// Goes depth first, each child before its own children. The root itself does not get the message.
void SendToDescendants(ui::Window* root, ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // A copy: a handler may create or destroy children.
  const std::vector<ui::Window*> children = root->Children();
  for (ui::Window* child : children) {
    child->SendMessage(msg, wParam, lParam);
    SendToDescendants(child, msg, wParam, lParam);
  }
}
}  // namespace

// Reaches the controls inside the popups but not the popups themselves, which BroadcastToPopups
// serves.
void CMarovinView::SendToPopupDescendants(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  for (int i = 0; i < PopupStack.depth; ++i)
    if (CPBase* popup = PopupStack.entries[static_cast<size_t>(i)]) SendToDescendants(popup, msg, wParam, lParam);
}

// As with the popups, the page or menu window itself is left out; SendToPageAndPopups is the one
// that addresses it.
void CMarovinView::SendToPageAndPopupDescendants(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (ui::Window* target = PageOrMenu()) SendToDescendants(target, msg, wParam, lParam);
  SendToPopupDescendants(msg, wParam, lParam);
}

void CMarovinView::OnSelWndOpen(ui::WPARAM mode, const void* args) {
  CSystemData* sd = Store();
  // One select popup at a time: a second would replace the first in its slot and overwrite the
  // flag kept for the popup beneath.
  if (!sd || Popup(PopupSlot::Select)) return;
  SelectPopupArgs pair;
  // Copied at once, so the sender's data is needed only during the message. A null pointer leaves
  // the defaults.
  if (args) pair = *static_cast<const SelectPopupArgs*>(args);
  const int before = sd->DialogFlag.load();
  sd->DialogFlag = DLG_SELECT;
  std::unique_ptr<CPBase> popup = SectionPopupSlot::Get().OpenChannelSelect(
      this, static_cast<int>(mode), static_cast<int>(pair.argA), static_cast<int>(pair.argB));
  if (!popup) {
    // Refused (three popups open, or no such mode): nothing changes.
    sd->DialogFlag = before;
    return;
  }
  // Kept until OnPopupProc has the result. It is stored only after the popup exists, so a refusal
  // leaves the old value untouched.
  m_nFlagUnderSelect = before;
  m_apPopup[static_cast<size_t>(PopupSlot::Select)] = std::move(popup);
}

void CMarovinView::OnOpenSendOperation(ui::WPARAM kind, ui::LPARAM packed) {
  CSystemData* sd = Store();
  if (!sd || sd->DialogFlag != DLG_NONE) return;
  // The channel sits in bits 8 to 15 and the mix in bits 0 to 7: 0x0305 is channel 3, mix 5. The
  // masks rule out negative values, so testing the upper limits is enough.
  const int channel = static_cast<int>((packed >> 8) & 0xFF);
  const int mix = static_cast<int>(packed & 0xFF);
  if (channel >= INPUT_CHANNELS || mix >= MIX_COUNT) return;
  // Set before the popup is built; if that fails, OpenPopup takes it back.
  sd->DialogFlag = DLG_SEND_OPERATION;
  OpenPopup(DLG_SEND_OPERATION, PopupSlot::SendOperation,
            SectionPopupSlot::Get().OpenSendOperation(this, static_cast<int>(kind), channel, mix));
}

// ---- Keys -------------------------------------------------------------------------------

void CMarovinView::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  // While a recall or a transfer masks the screen, only a popup over the mask takes keys.
  if (!PopupOpen()) {
    const CSystemData* sd = Store();
    if (sd && sd->IsViewMasked()) return;
  }
  // These three are offered to the focused control first, the page keys as a jog of +1 or -1. What
  // the control leaves unhandled goes on as the original key to the top popup or the page.
  if (key == KEY_PAGE_UP || key == KEY_PAGE_DOWN || key == KEY_ENTER) {
    const bool handled = key == KEY_ENTER ? SendToFocusWindow(WMU_KEY, key, shift)
                                          : SendToFocusWindow(WMU_JOG, key == KEY_PAGE_UP ? 1 : static_cast<ui::WPARAM>(-1), shift);
    if (handled) return;
  }
  SendToTopWindow(WMU_KEY, key, shift);
}

// The focused control has the first claim on a turn; what it leaves goes to the top popup, or to
// the page or menu if none is open.
void CMarovinView::OnJog(int steps, ui::LPARAM shift) {
  if (SendToFocusWindow(WMU_JOG, static_cast<ui::WPARAM>(steps), shift)) return;
  SendToTopWindow(WMU_JOG, static_cast<ui::WPARAM>(steps), shift);
}

// Returns true when the key is used up, which includes keys whose action is held back by a drag or
// an open popup; false leaves the key to others. The Alt and Ctrl combinations are settled first,
// so the lower half sees plain keys with or without Shift.
bool CMarovinView::TranslateAccelerator(ui::WPARAM key, ui::WPARAM modifiers) {
  const bool shift = (modifiers & ui::MK_SHIFT) != 0;
  const bool control = (modifiers & ui::MK_CONTROL) != 0;
  const bool alt = (modifiers & ui::MK_ALT) != 0;
  const bool dragging = ui::gbyDragState != ui::kDragStateNone;
  // Shift is not tested, and a drag does not hold the exit request back.
  if (alt && !control && key == kKeyF4) {
    SendMessage(WMU_EXIT_REQUEST);
    return true;
  }
  if (alt && !control && !shift) {
    // The place in the table is the page index: Alt+1 gives 0, Alt+0 gives 9 and Alt+` gives 13.
    for (size_t i = 0; i < kPageKeys.size(); ++i) {
      if (kPageKeys[i] != key) continue;
      if (!dragging && !PopupOpen()) SelectPageIndex(static_cast<int>(i));
      return true;
    }
    return false;
  }
  // Windows reports Break as VK_CANCEL while Ctrl is held.
  if (control && !alt && key == ui::VK_CANCEL) {
    // The reconnection toggle of Ctrl+Shift+Break works during a drag; its dialog does not.
    if (shift) OnInterfaceInfo(dragging);
    else if (!dragging) OpenCommandMode();
    return true;
  }
  if (alt || control) return false;
  for (const ArrowKey& routed : kRoutedKeys) {
    if (routed.virtualKey != key) continue;
    if (!dragging) SendMessage(WMU_KEY, routed.code, shift ? 1 : 0);
    return true;
  }
  // Esc closes in on the menu step by step: with a popup open it goes there as a key, otherwise it
  // acts as a click on the function-menu button. In the menu itself it is used up without effect.
  if (key == ui::VK_ESCAPE && !shift) {
    if (dragging) return true;
    if (PopupOpen()) {
      SendMessage(WMU_KEY, KEY_ESC, 0);
    } else if (m_nFunctionNo != FUNCTION_MENU) {
      SendMessage(WMU_CONTROL_CLICKED, FUNCTION_MENU_BUTTON_ID, 1);
    }
    return true;
  }
  // Tab moves to the next page and Shift+Tab to the previous one. It is used up even when a popup
  // or the menu is showing, so it moves nothing there.
  if (key == ui::VK_TAB) {
    if (!PopupOpen() && m_nFunctionNo != FUNCTION_MENU) StepPage(shift ? -1 : 1);
    return true;
  }
  return false;
}

// ---- Clicks -----------------------------------------------------------------------------

void CMarovinView::OnControlClicked(ui::UINT id, ui::LPARAM) {
  switch (id) {
    // The function-menu button, pressed or asked for by Esc, opens the menu.
    case FUNCTION_MENU_BUTTON_ID: OnLabelClicked(kFunctionLabelId); return;
    case kLowerLeftId: StepLowerPanelPage(-1); return;
    case kLowerRightId: StepLowerPanelPage(1); return;
    case TOP_ENGINE_A_ID:
    // The engine number is the distance from engine A's id, so A gives 0; the two ids must stay
    // consecutive for B to give 1.
    case TOP_ENGINE_B_ID: OnEngineSwitch(static_cast<int>(id - TOP_ENGINE_A_ID)); return;
    default: return;
  }
}

void CMarovinView::OnLabelClicked(ui::UINT id) {
  CSystemData* sd = Store();
  if (!sd) return;
  switch (id) {
    case kFunctionLabelId:
      if (m_nFunctionNo == FUNCTION_MENU) {
        // Leads back out of the menu. Only the store is written here, and before a first function
        // has been shown there is nothing to go back to.
        if (m_nPrevFunction >= 0 && m_nPrevFunction < FUNCTION_COUNT) sd->SetConsoleSetupByte(CS_FUNCTION, m_nPrevFunction, 0);
      } else {
        sd->SetConsoleSetupByte(CS_FUNCTION, FUNCTION_MENU, 0);
      }
      return;
    case kSceneNumberLabelId:
    case FUNCTION_MENU_BUTTON_ID:   // the top bar's scene title label
      // Brings the selected scene back to the current one, and writes nothing when they already
      // agree.
      if (sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0) != sd->GetConsoleSetupWord(CS_CURRENT_SCENE, 0))
        sd->SetConsoleSetupWord(CS_SELECTED_SCENE, sd->GetConsoleSetupWord(CS_CURRENT_SCENE, 0), 0);
      return;
    case kLowerTitleId: SetLowerPanelPage(0); return;
    default: return;
  }
}

// ---- Exit -------------------------------------------------------------------------------

void CMarovinView::OnExitRequest() {
  CSystemData* sd = Store();
  if (sd) sd->DialogFlag = DLG_EXIT_CONFIRMATION;
  auto popup = std::make_unique<CPMessage>(kExitConfirmRect, this, kExitTitle, MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText(kExitLine1, kExitLine2);
  OpenPopup(DLG_EXIT_CONFIRMATION, PopupSlot::Message, std::move(popup));
}

// Stops the communication, saves the backups and asks the frame to close, in that order. tellInBox
// decides only whether a failed save is shown to the user; the save is tried and the frame closed
// either way.
void CMarovinView::ShutdownCommunication(bool tellInBox) {
  m_WaitDlg.CreateModeless(m_pFrame);
  // Painted at once, because the stop below can hold this thread for seconds: up to 5000 ms for a
  // file load and 2000 ms for the receive thread.
  m_WaitDlg.PaintNow();
  StopCommunication();
  // Saved while the window is still there, so that the user hears of a failure.
  CSystemData* sd = Store();
  // The save stands before tellInBox in the condition, so it also runs when no box is wanted.
  if (sd && !sd->SaveForExit() && tellInBox) {
    std::string text = kExitUnsavedText;
    for (const std::string& name : sd->ExitUnsaved()) text += "\n" + name;
    text += sd->ExitUnsavedRecorded() ? kExitUnsavedAdvice : kExitUnrecordedAdvice;
    ui::MessageBox(this, text, {}, ui::MessageIcon::Warning);
  }
  // Posted: the close runs after the handler that asked for it has returned.
  if (m_pFrame) m_pFrame->PostMessage(ui::WM_CLOSE);
}

// Works once; later calls return at the first line, so more than one way out of the program may
// call it.
void CMarovinView::StopCommunication() {
  if (m_bCommunicationStopped) return;
  // Set before the waits, not after them: they serve sent messages, and a second call arriving
  // that way has to return at once.
  m_bCommunicationStopped = true;
  ui::gbScreenChanging = 1;
  // The windows' flag and the data store's: each side polls its own.
  ui::gbProgramClosing = 1;
  gbProgramClosing = 1;
  StopFileLoad();
  CSystemData* sd = Store();
  if (sd) {
    // Loop-back on and the data-receive thread stopped (serving its sends while it ends);
    // the line is closed also when the thread did not end in time.
    if (!sd->CloseInterfacePort(kReceiveStopWaitMs)) {
      sd->ShowMessage(0, kReceiveStopFailed);
      sd->CloseLineAfterStopTimeout();
    }
  }
  gbProgramStop = 1;
  if (sd) {
    // Both quit events are set before the first wait, so the second thread can already be ending
    // while the first is waited for.
    if (sd->m_hMeterQuit) sd->m_hMeterQuit->Set();
    if (sd->m_hGeqMeterQuit) sd->m_hGeqMeterQuit->Set();
    // Each drawing thread gets one HOST INTERVAL to end; the window closes whatever the
    // outcome (the program's end stops a late one again).
    const uint32_t meterWaitMs = static_cast<uint32_t>(sd->m_nRecvInterval);
    StopLevelMeterThread(meterWaitMs);
    StopGeqMeterThread(meterWaitMs);
    // Takes back the SetView of OnInitialUpdate, so that the store no longer holds pointers to the
    // view and its top bar while they are being destroyed.
    sd->SetView(nullptr, nullptr);
  }
}

// ---- Requests of the data store ---------------------------------------------------------

ui::LRESULT CMarovinView::OnViewRequest(const ViewRequest& request) {
  // The scene keys see each request first; one that they take does not reach the switch, and their
  // answer is returned as it is.
  if (ui::LRESULT answer = 0; m_SceneKeys.OnViewRequest(request, answer)) return answer;
  CSystemData* sd = Store();
  switch (request.op) {
    case ViewOp::CloseTopPopup: return CloseTopPopup(request.a);
    case ViewOp::CloseAllPopups: return CloseAllPopups();
    case ViewOp::PopupDepth: return PopupDepth();
    case ViewOp::DialogLevel: return FlagPriority(sd ? sd->DialogFlag.load() : DLG_NONE);
    case ViewOp::RefreshCurrentPage: RefreshCurrentPage(); return 0;
    // A nonzero argument forces a rebuild even if the function is already shown; with 0 the same
    // function steps its page.
    case ViewOp::ChangeFunction: ChangeFunction(request.a != 0); return 0;
    // Without the version window or the store, the answer is the same as for a version file that
    // cannot be read.
    case ViewOp::RunVersionCheck: return m_pVersionWnd && sd ? m_pVersionWnd->RunVersionCheck(*sd, request.a) : VERSION_FILE_UNREADABLE;
    case ViewOp::ManagerVersionWord: return sd ? sd->m_VersionData.FieldWord(VersionKey::ManagerWord) : 0;
    case ViewOp::EngineVersionWord: return sd ? sd->m_VersionData.FieldWord(VersionKey::EngineWord) : 0;
    case ViewOp::ShowLinkError:
      // The open popups are ended first, because the message needs a place on the stack, the
      // message slot and the dialog flag for itself.
      CloseAllPopups();
      ShowLinkMessage(DLG_LINK_ERROR, kLinkErrorWidth, "CONNECTION ERROR", MESSAGE_ERROR_OK, request.text ? request.text : "", "");
      return 0;
    case ViewOp::ProgressSuppressed: return m_bSetupAborted ? 1 : 0;
    case ViewOp::ClearProgressSuppression: m_bSetupAborted = false; return 0;
    case ViewOp::ShowConsoleMessage: return ShowConsoleMessage(request.a, request.text);
    case ViewOp::WithdrawConsoleMessage: CancelConsoleMessage(request.a); return 0;
    case ViewOp::SetWindowMask: SetWindowMask(request.a, request.b); return 0;
    case ViewOp::GetMaskReason: return m_nMaskReason;
    case ViewOp::SetIoLedTimer: SetIoLedTimer(request.a, request.b); return 0;
    case ViewOp::RefreshLowerPanels: RefreshLowerPanel(); return 0;
    case ViewOp::RefreshTopBar: m_TopBar.RefreshAll(); return 0;
    case ViewOp::RefreshEditLamp: m_TopBar.RefreshEdit(); return 0;
    case ViewOp::RefreshPairLamp: m_TopBar.RefreshLcr(); return 0;
    case ViewOp::RefreshMeterLamp:
      MeterLampRefreshTaken();
      m_TopBar.RefreshCommIn();
      return 0;
    default: return 0;
  }
}

// Answers the view's own messages in the switch and offers the others to the link, progress and
// data-change handlers in turn. The first that takes a message ends the search; what none of them
// wants goes to the base class.
ui::LRESULT CMarovinView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT: OnDraw(); return 0;
    // Claims the erasing as done. OnDraw paints the background only once, so nothing would bring
    // it back after an erase.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_DESTROY: OnDestroy(); return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_COMMAND: return OnMenuCommand(ui::LOWORD(wParam));
    case ui::WM_MOUSEWHEEL: {
      // The division drops the remainder: a turn of less than one notch gives 0 steps.
      const int steps = ui::GET_WHEEL_DELTA_WPARAM(wParam) / ui::kWheelDelta;
      OnJog(steps, (ui::LOWORD(wParam) & ui::MK_SHIFT) ? 1 : 0);
      return 0;
    }
    case WMU_EXIT_REQUEST: OnExitRequest(); return 0;
    // lParam points to the sender's own data, so that data has to live until the handler returns;
    // sending the message ensures this, posting does not.
    case WMU_OPEN_SELECT_POPUP: OnSelWndOpen(wParam, reinterpret_cast<const void*>(lParam)); return 0;
    case WMU_OPEN_PAIR_POPUP: OnOpenPairPopup(wParam, static_cast<int>(lParam)); return 0;
    case WMU_OPEN_LRMONO_SELECT: OnOpenLrMonoSelect(wParam, static_cast<int>(lParam)); return 0;
    case WMU_SCENE_RECALL:
      m_SceneKeys.Scenes().OnSceneRecall(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WMU_SCENE_STORE: m_SceneKeys.Scenes().OnSceneStore(static_cast<int>(wParam)); return 0;
    case WMU_STORE_UNDO: m_SceneKeys.Scenes().OnStoreUndo(); return 0;
    case WMU_SCENE_STORED:
      // The data files' notice of an edited slot: the SCENE page on screen selects it.
      if (m_nFunctionNo == FUNCTION_SCENE) SendToPage(msg, wParam, lParam);
      return 0;
    case WMU_POPUP_RESULT:
      // Results with any other wParam are dropped without effect.
      if (wParam == 0) OnPopupProc(static_cast<int>(lParam));
      return 0;
    case WMU_OPEN_SEND_OPERATION: OnOpenSendOperation(wParam, lParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam); return 0;
    // The signed cast keeps a backward turn: -1 stored in the unsigned wParam comes out as -1
    // again.
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_LABEL_CLICKED: OnLabelClicked(static_cast<ui::UINT>(wParam)); return 0;
    case ui::WM_ENABLE:
      // Back from a mask or the WAITING dialog: the focus returns where it was.
      if (wParam) GetSkinHost().RestoreFocus();
      return 0;
    case WMU_REMOTE_STATE:
      if (m_pFunctionMenu) m_pFunctionMenu->SetRemoteState(static_cast<int>(wParam));
      RefreshRemoteSetupDialog();
      return 0;
    case WMU_KEEPALIVE_TIMER: OnKeepAliveTimer(wParam); return 0;
    case WMU_UNIT_STATE: OnUnitState(wParam, lParam); return 0;
    case WMU_CONSOLE_WAITING: return OnConsoleWaiting(wParam);
    case WMU_RELOAD_POPUPS: BroadcastToPopups(msg, wParam, lParam); return 0;
    case WMU_VIEW_REQUEST: return OnViewRequest(*reinterpret_cast<const ViewRequest*>(lParam));
    case WMU_FRAME_ACTIVATED: GetSkinHost().RestoreFocus(); return 0;
    default: {
      // A separate mark is needed because 0 is a valid result of a handled message.
      bool handled = false;
      const ui::LRESULT linkResult = OnLinkMessage(msg, wParam, lParam, handled);
      if (handled) return linkResult;
      const ui::LRESULT progressResult = OnProgressMessage(msg, wParam, lParam, handled);
      if (handled) return progressResult;
      if (OnDataChange(msg, wParam, lParam)) return 0;
      return Window::WindowProc(msg, wParam, lParam);
    }
  }
}

// Answers 1 for a command it knows, even when there is no store to carry it out, and 0 for any
// other.
ui::LRESULT CMarovinView::OnMenuCommand(ui::UINT command) {
  CSystemData* sd = Store();
  switch (command) {
    case ID_APP_EXIT: SendMessage(WMU_EXIT_REQUEST); return 1;
    case ID_APP_ABOUT:
      if (sd) sd->ShowAboutDialog();
      return 1;
    case ID_MANAGER_OPTION:
      // The menu's idle timer rests while the option dialog is open, so the menu does not time out
      // behind it.
      if (m_pFunctionMenu) m_pFunctionMenu->SetIdleTimer(false);
      if (sd) sd->RunOptionDialog();
      // Tested again, because the menu may have been closed while the dialog was up. The port
      // label is refreshed in case the options changed the port.
      if (m_pFunctionMenu) {
        m_pFunctionMenu->RefreshPortLabel();
        m_pFunctionMenu->SetIdleTimer(true);
      }
      return 1;
    case ID_REMOTE_CONTROL_SETUP:
      OnRemoteSetup();
      return 1;
    default: return 0;
  }
}

void CMarovinView::OnRemoteSetup() {
  if (CSystemData* sd = Store()) sd->ShowRemoteSetupDialog();
}

void CMarovinView::OpenCommandMode() {
  CSystemData* sd = Store();
  // A visible dialog is left as it is; one that has been hidden is replaced by a new one.
  if (!sd || (m_pCommandModeDlg && m_pCommandModeDlg->IsVisible())) return;
  m_pCommandModeDlg = std::make_unique<CCommandModeDlg>(*sd);
  m_pCommandModeDlg->CreateModeless(this);
}

void CMarovinView::OnInterfaceInfo(bool dragging) {
  CSystemData* sd = Store();
  if (!sd) return;
  // A USB-MIDI link has no dialog here. The key toggles automatic reconnection on a diagnostic
  // host and does nothing on others.
  if (sd->m_nInterfaceType == INTERFACE_USB_MIDI) {
    // Diagnostic hosts may let a USB-MIDI link reconnect by itself.
    if (sd->m_bDiagnostic) m_bAutoReconnect = !m_bAutoReconnect;
    return;
  }
  // Only a serial link has the dialog, which opens neither during a drag nor while an earlier one
  // is still visible.
  if (dragging || sd->m_nInterfaceType != INTERFACE_SERIAL || (m_pZepInfoDlg && m_pZepInfoDlg->IsVisible())) return;
  m_pZepInfoDlg = std::make_unique<CZepInfoDlg>(*sd, *this);
  m_pZepInfoDlg->CreateModeless(this);
}

void CMarovinView::OnTimer(ui::UINT id) {
  switch (id) {
    case VIEW_RECONNECT_TIMER: OnReconnectTimer(); return;
    case VIEW_RECONNECT_SETTLE_TIMER: OnReconnectSettled(); return;
    case VIEW_CONNECT_REQUEST_TIMER: OnConnectRequestDelay(); return;
    // Takes the remaining ids, among them the blink and panel timers.
    default: OnServiceTimer(id); return;
  }
}
