// The main view's services that belong to no screen: the lower area's pages and the console
// messages, the I/O lamps, the window mask and its watchdog, the view's timers, the interface
// probe, the WAITING dialog and the check of changed I/O units.
#include <array>
#include <cstdio>
#include <string>

#include "app/top_bar/engine_availability.h"
#include "app/view/marovin_view.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "data/io/unit_bookkeeping.h"
#include "data/io/unit_model.h"
#include "data/io/port_names.h"
#include "data/io/unit_reconcile.h"
#include "data/maps/setup_maps.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/console_messages.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "screens/routing/units/unit_conflict_popup.h"
#include "screens/routing/units/unit_pictures.h"
#include "sim/program_simulation.h"

namespace {

constexpr ui::UINT kMaskWatchdogTimer = 501;   // WNDMASK_TIMER
constexpr ui::UINT kMaskWatchdogMs = 75000;
constexpr ui::UINT kMeterRequestTimer = 500;
constexpr ui::UINT kProbeTimer = 502;
constexpr ui::UINT kProbeExtraMs = 5;

// The one-shot timer and time of each I/O lamp (RS422, GPI, MIDI, BUSY).
struct LedTimer {
  ui::UINT id;
  ui::UINT ms;
};
constexpr std::array<LedTimer, IO_LED_COUNT> kLedTimers = {{{51, 200}, {52, 200}, {50, 200}, {53, 100}}};

struct LowerPage {
  const char* title;
  ui::COLORREF colour;
};
constexpr std::array<LowerPage, LOWER_PANEL_PAGES> kLowerPages = {{
    {"CONSOLE\nSTATUS\n1 / 4", 0x6B4A42},
    {"USER\nDEFINE\n2 / 4", 0x6B4A42},
    {"CONSOLE\nGPI IN\n3 / 4", 0x393939},
    {"ENGINE\nGPI IN\n4 / 4", 0x393939},
}};

constexpr int kForceMessageDebugLevel = 2;
constexpr size_t kLoggedMessageMax = 259;

// The probe each link kind answers: a request for one Meter byte of the console, or for two
// Common Setup bytes of an engine.
constexpr std::array<uint8_t, 8> kConsoleProbe = {0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01};
constexpr std::array<uint8_t, 8> kEngineProbe = {0x07, 0xE9, 0x1F, 0x12, 0x00, 0x2E, 0x00, 0x02};

constexpr int kSides = 2;

constexpr ui::Rect kSwitchRect{0, 0, 400, 150};

CSystemData* Store() { return CSystemData::Instance(); }

}  // namespace

// ---- Lower area -------------------------------------------------------------------------

void CMarovinView::SetLowerPanelPage(int page) {
  if (page < LOWER_PANEL_HIDDEN || page >= LOWER_PANEL_PAGES) return;
  m_nLowerPage = page;
  if (page != LOWER_PANEL_HIDDEN) {
    const LowerPage& p = kLowerPages[static_cast<size_t>(page)];
    m_LowerTitle.SetBackColour(p.colour)->SetText(p.title);
  }
  const bool panel = page != LOWER_PANEL_HIDDEN;
  if (panel) m_nLowerPageLast = page;
  m_LowerLeft.Show(panel);
  m_LowerRight.Show(panel);
  m_LowerTitle.Show(panel);
  m_MuteRecallBar.ShowWindow(page == 0 ? ui::Show::Normal : ui::Show::Hide);
  m_MessagePane.ShowWindow(panel ? ui::Show::Hide : ui::Show::Normal);
  m_SceneKeys.ShowLowerPage(page);
  RefreshLowerPanel();
}

void CMarovinView::RefreshLowerPanel() {
  if (m_nLowerPage == 0) {
    m_MuteRecallBar.RefreshAll();
  } else if (m_nLowerPage > 0) {
    m_SceneKeys.Keys().ShowPage(m_nLowerPage);
  }
}

void CMarovinView::StepLowerPanelPage(int direction) {
  const int last = LOWER_PANEL_PAGES - 1;
  if (direction < 0) {
    SetLowerPanelPage(m_nLowerPage > 0 ? m_nLowerPage - 1 : last);
  } else {
    SetLowerPanelPage(m_nLowerPage < last ? m_nLowerPage + 1 : 0);
  }
}

int CMarovinView::ShowConsoleMessage(int number, const char* text) {
  CSystemData* sd = Store();
  const int n = number & 0xFF;
  if (n >= CONSOLE_MESSAGE_COUNT) return 0;
  const char* shown = text ? text : ConsoleMessageTable[n].text;
  if (sd) {
    std::string line = shown ? shown : "";
    if (line.size() > kLoggedMessageMax) line.resize(kLoggedMessageMax);
    sd->m_ErrorLog.LogOut("%s", line.c_str());
  }
  const bool force = sd && sd->m_nDebugLevel >= kForceMessageDebugLevel;
  if (m_MessagePane.ShowMessage(n, text, force) != 1) return 0;
  SetLowerPanelPage(LOWER_PANEL_HIDDEN);
  return 1;
}

void CMarovinView::CancelConsoleMessage(int number) { m_MessagePane.CancelMessage(number & 0xFF); }

// ---- Lamps and mask ---------------------------------------------------------------------

void CMarovinView::SetIoLedTimer(int lamp, int on) {
  if (lamp < 0 || lamp >= IO_LED_COUNT) return;
  const LedTimer& t = kLedTimers[static_cast<size_t>(lamp)];
  if (on) {
    SetTimer(t.id, t.ms);
  } else {
    KillTimer(t.id);
  }
  m_TopBar.SetIoLed(lamp, on ? 1 : 0);
}

void CMarovinView::SetWindowMask(int enable, int reason) {
  CSystemData* sd = Store();
  const bool engineOnly = sd && IsEngineOnlyLink(*sd);
  CDataFiles* files = CurrentDataFiles();
  if (enable == 0) {
    if (engineOnly && files) files->SetMidiBusy(1);
    SetTimer(kMaskWatchdogTimer, kMaskWatchdogMs);
    EnableWindow(false);
    m_nMaskReason = reason;
    if (sd) sd->ChangeStatusFlag(2);
    return;
  }
  if (sd && sd->IsViewMasked()) {
    sd->ChangeStatusFlag(3);
    KillTimer(kMaskWatchdogTimer);
    m_nMaskReason = 0;
    if (m_bTakeOverBusy) {
      m_bTakeOverBusy = false;
      GetSkinHost().m_bOperationBusy = 0;
    }
    if (!IsWindowEnabled()) EnableWindow(true);
    // What was drawn while masked is shown again; the user's pointer stays where it is.
    Invalidate(true);
  }
  if (engineOnly && files) files->SetMidiBusy(0);
}

void CMarovinView::OnMaskWatchdog() {
  if (CSystemData* sd = Store()) sd->m_bSceneBusy = 0;
  // A recall or store whose end never came: the simulation forgets it too.
  ResetProgramSimulationState(true);
  SetWindowMask(1, 0);
}

// ---- Timers -----------------------------------------------------------------------------

void CMarovinView::OnServiceTimer(ui::UINT id) {
  for (int lamp = 0; lamp < IO_LED_COUNT; ++lamp) {
    if (kLedTimers[static_cast<size_t>(lamp)].id == id) {
      SetIoLedTimer(lamp, 0);
      return;
    }
  }
  CSystemData* sd = Store();
  switch (id) {
    case MESSAGE_PANE_TIMER: SetLowerPanelPage(m_nLowerPageLast); return;
    case kMeterRequestTimer:
      if (sd) sd->SendMeterRequests();
      return;
    case kMaskWatchdogTimer: OnMaskWatchdog(); return;
    case kProbeTimer: SendInterfaceProbe(); return;
    case CLOCK_MONITOR_TIMER: m_ClockMonitor.OnTick(); return;
    case VIEW_BLINK_TIMER: CCLabel::ToggleBlinkPhase(); return;
    case VIEW_PANEL_TICK_TIMER:
      m_SceneKeys.PanelTick();
      return;
    default: return;
  }
}

void CMarovinView::RunPanelTick(bool on) {
  if (!IsCreated()) return;
  if (on) SetTimer(VIEW_PANEL_TICK_TIMER, kPanelTickMs);
  else KillTimer(VIEW_PANEL_TICK_TIMER);
}

void CMarovinView::StartMeterRequestTimer() {
  CSystemData* sd = Store();
  // Offline no request goes out, so the tick would only wake the program.
  if (!IsCreated() || !sd || sd->m_bOffline) return;
  if (sd->m_nMeterInterval > 0) SetTimer(kMeterRequestTimer, static_cast<ui::UINT>(sd->m_nMeterInterval));
}

void CMarovinView::FollowOfflineWithMeterRequestTimer(bool offline) {
  if (offline) {
    StopMeterRequestTimer();
    return;
  }
  // The requests last sent went to a line that has since gone down: the first tick after
  // going online sends the whole list again.
  if (CSystemData* sd = Store()) sd->ForgetSentMeterRequests();
  StartMeterRequestTimer();
}

void CMarovinView::StopMeterRequestTimer() {
  if (IsCreated()) KillTimer(kMeterRequestTimer);
}

void CMarovinView::OnKeepAliveTimer(ui::WPARAM on) {
  CSystemData* sd = Store();
  if ((on & 0xFF) != 0 && sd) {
    SetTimer(kProbeTimer, static_cast<ui::UINT>(sd->m_nRecvInterval) + kProbeExtraMs);
  } else {
    KillTimer(kProbeTimer);
  }
}

void CMarovinView::SendInterfaceProbe() {
  CSystemData* sd = Store();
  if (!sd || !gInterfaceEntryPoints.MessageSend) return;
  std::array<uint8_t, 8> probe = sd->m_byOwnId == LINK_ID_PC_CONSOLE ? kConsoleProbe : kEngineProbe;
  gInterfaceEntryPoints.MessageSend(probe.data(), static_cast<int>(probe.size()));
}

// ---- WAITING ----------------------------------------------------------------------------

int CMarovinView::OnConsoleWaiting(ui::WPARAM w) {
  if (w == 1) {
    CloseAllPopups();
    if (!m_pWaitingDlg) {
      EnableWindow(false);
      m_pWaitingDlg = std::make_unique<CWaitingDialog>();
      m_pWaitingDlg->CreateModeless(this);
    }
    return 1;
  }
  if (w != 0) return 0;
  if (m_pWaitingDlg && m_pWaitingDlg->IsCreated()) {
    EnableWindow(true);
    m_pWaitingDlg.reset();
    if (CSystemData* sd = Store()) sd->RefreshAfterDataChange(0);
  }
  return 1;
}

// ---- Changed I/O units ------------------------------------------------------------------

namespace {

// The conflict popup's kind and flag by pending code.
struct ConflictOpening {
  int kind;
  int flag;
};
ConflictOpening ConflictOpeningFor(int code) {
  switch (code) {
    case PENDING_DISCONNECTED: return {UNIT_CONFLICT_DISCONNECTED, DLG_UNIT_DISCONNECTED};
    case PENDING_ILLEGAL: return {UNIT_CONFLICT_RESET_PATCH, DLG_UNIT_CONFLICT_2};
    case PENDING_CHANGED: return {UNIT_CONFLICT_CHANGED, DLG_UNIT_CONFLICT};
    default: return {UNIT_CONFLICT_APPLY, DLG_UNIT_CONFLICT};
  }
}

bool IsUnitConflictFlag(int flag) {
  return flag == DLG_UNIT_CONFLICT || flag == DLG_UNIT_DISCONNECTED || flag == DLG_UNIT_CONFLICT_2;
}

}  // namespace

void CMarovinView::OnUnitState(ui::WPARAM side, ui::LPARAM unit) {
  CSystemData* sd = Store();
  if (!sd || side >= kSides || unit < 0 || unit >= UnitsOfSide(static_cast<int>(side))) return;
  if (sd->DialogFlag == DLG_SETUP_PROGRESS) return;
  const int e = sd->GetSelectedEngine();
  const int isOutput = static_cast<int>(side);
  const int slot = UnitSlot(static_cast<int>(unit), isOutput);
  if (IsUnitConflictFlag(sd->DialogFlag)) {
    // The shown popup asks about a state that has gone: it ends without a write, and the
    // check that follows asks anew. Another slot waits for that check.
    if (GetUnitSlotPending(e, slot) != PENDING_SHOWN && isOutput == m_nConflictSide && unit == m_nConflictUnit &&
        Popup(PopupSlot::UnitConflict))
      Popup(PopupSlot::UnitConflict)->EndPopupAndSend(UNIT_CONFLICT_GONE);
    return;
  }
  // A file operation or the scene page's MIDI bracket outranks the question: the code waits
  // for the next check, and the popups of that operation stay.
  if (!MayOpenOver(sd->DialogFlag, DLG_UNIT_CONFLICT)) return;
  // Whatever the slot's code, the engine's units changed under the open popups.
  if (PopupDepth() > 0) {
    CloseAllPopups();
    sd->DialogFlag = DLG_NONE;
  }
  const int code = GetUnitSlotPending(e, slot);
  if (code == PENDING_NONE || code == PENDING_SHOWN) return;
  m_nConflictEngine = e;
  m_nConflictSide = isOutput;
  m_nConflictUnit = static_cast<int>(unit);
  const ConflictOpening opening = ConflictOpeningFor(code);
  m_nConflictKind = opening.kind;
  const UnitSlotMemory memory = GetUnitSlotMemory(e, slot);
  auto popup = std::make_unique<CPUnitConflict>(this, static_cast<int>(unit), isOutput, opening.kind);
  popup->SetUnitBitmaps(GetUnitPictureCode(static_cast<int>(unit), memory.lastType, isOutput),
                        GetUnitPictureCode(static_cast<int>(unit), GetUnitSlotState(slot, e), isOutput));
  if (OpenPopup(opening.flag, PopupSlot::UnitConflict, std::move(popup))) SetUnitSlotPending(e, slot, PENDING_SHOWN);
}

int CMarovinView::GetUnitPictureCode(int unit, int type, int side) {
  const bool misfit = IsUnitKindMismatch(type, side) || (type != UNIT_TYPE_NONE && GetConsoleEngineLineFlag(unit, side));
  return UnitPictureKind(type, side) + (misfit ? UNIT_PICTURE_RED : UNIT_PICTURE_PLAIN);
}

void CMarovinView::OnUnitConflictResult(int r) {
  DeletePopup(PopupSlot::UnitConflict);
  ClearFlag();
  const int e = m_nConflictEngine;
  const int isOutput = m_nConflictSide;
  const int unit = m_nConflictUnit;
  const int slot = UnitSlot(unit, isOutput);
  // Answered, the slot asks no more until the engine reports again; ended early, its new
  // code stands for the question the check below opens.
  if (GetUnitSlotPending(e, slot) == PENDING_SHOWN) SetUnitSlotPending(e, slot, PENDING_NONE);
  if (r == UNIT_CONFLICT_ACCEPT && ApplyUnitConflict(e, isOutput, unit)) RefreshCurrentPage();
  CheckNextUnitChange();
}

bool CMarovinView::ApplyUnitConflict(int e, int isOutput, int unit) {
  const int slot = UnitSlot(unit, isOutput);
  switch (m_nConflictKind) {
    case UNIT_CONFLICT_APPLY:
    case UNIT_CONFLICT_CHANGED: {
      const int before = GetSlotUnitType(slot);
      ApplyUnitSlotConfig(e, isOutput, unit, 0);
      const int changedClass = !IsSameUnitClass(before, GetSlotUnitType(slot));
      FixPatchForUnit(e, isOutput, unit, changedClass);
      ResetUnitSlotNames(slot, changedClass);
      return true;
    }
    case UNIT_CONFLICT_DISCONNECTED:
      ApplyUnitSlotConfig(e, isOutput, unit, 1);
      FixPatchForUnit(e, isOutput, unit, 1);
      SetCurrentDataModified(MEMORY_UNIT, 1);
      SetCurrentDataModified(MEMORY_PATCH, 1);
      ResetUnitSlotNames(slot, 1);
      return true;
    default: return false;   // a reset of the patch is the console's to do
  }
}

int CMarovinView::CheckNextUnitChange() {
  CSystemData* sd = Store();
  if (!sd) return 0;
  const int e = sd->GetSelectedEngine();
  // Inputs first, then outputs, one question at a time.
  for (int slot = 0; slot < UNIT_SLOTS; ++slot) {
    if (GetUnitSlotPending(e, slot) == PENDING_NONE) continue;
    if (GetUnitSlotState(slot, e) != UNIT_TYPE_NONE || GetSlotUnitType(slot) != UNIT_TYPE_NONE) {
      const int isOutput = slot >= INPUT_UNIT_SLOTS ? 1 : 0;
      SendMessage(WMU_UNIT_STATE, static_cast<ui::WPARAM>(isOutput), slot - (isOutput ? INPUT_UNIT_SLOTS : 0));
      return 1;
    }
    // Nothing there and nothing configured: nothing to ask.
    SetUnitSlotPending(e, slot, PENDING_NONE);
  }
  return 0;
}

// ---- Engine switching and direct recall -------------------------------------------------

void CMarovinView::OnEngineSwitch(int engine) {
  CSystemData* sd = Store();
  if (!sd || !sd->GetCommonSetupBit(CM_SYSTEM, 0) || engine == sd->GetSelectedEngine()) return;
  char line[32];
  std::snprintf(line, sizeof line, "SWITCHING TO ENGINE [%s].", engine ? "B" : "A");
  auto popup = std::make_unique<CPMessage>(kSwitchRect, this, "ENGINE SWITCHING", MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText(line, "Are you sure ?");
  OpenPopup(DLG_ENGINE_SWITCHING, PopupSlot::Message, std::move(popup));
}

bool CMarovinView::RecallSceneNumber(int scene) {
  CSystemData* sd = Store();
  m_SceneKeys.Scenes().ClearRecallFlags();
  return m_SceneKeys.Scenes().RecallSceneNumber(sd ? sd->GetSelectedEngine() : 0, scene, 0) == 0;
}
