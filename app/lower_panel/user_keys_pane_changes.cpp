// How the soft keys follow the data: each data-change and bit-change message of the areas
// the keys read refreshes the LEDs, captions, outputs and GPI functions that depend on it.
#include <algorithm>

#include "app/lower_panel/user_keys_pane.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"

namespace {

// Turns change messages of the shared data areas into updates of the soft keys. OnAreaMessage
// picks a handler by area: a data message brings a changed byte range, a bit message is split into
// single bits. The handlers compare the address with the bytes the key functions read, take the
// present value from the store and call helpers that search the key records for the affected
// functions. Cached input, status and type bytes let the data handlers tell a real change from a
// rewrite. For GPI outputs, the state message also starts the pulse that SetGpiOut left waiting.
CSystemData* Store() { return CSystemData::Instance(); }

// Ports on one side. In the pulse array the console takes entries 0 to 7 and the engine 8 to 15,
// so engine bit 2 is entry 10.
constexpr int kPorts = 8;
constexpr uint8_t kRemoteUnloading = 'U';

// Console Setup A.
constexpr int CS_MONITOR_LAST = 175, CS_TALKBACK_LAST = 209;
// Exclusive end: the start address of a write is tested with "less than" against it.
constexpr int CS_GPI_RECORDS_END = 400;
constexpr int CS_USER_PRESSED = 408, CS_USER_LED = 409, CS_GPI_PRESSED = 410, CS_GPI_LED = 411;
// Engine Setup.
constexpr int ES_GPI_PRESSED = 302, ES_GPI_LED = 303, ES_GPI_RECORDS_END = 368;
// Scene parameters.
constexpr int PARAM_EFFECT_TEMPO = 2484;
// BindTapTempo finds the type byte through this same number, so the two must stay equal.
constexpr int PARAM_EFFECT_TYPE = 19861;
// The DCA keys read and write their bits under this same number in RefreshLedState and
// DoKeyAction.
constexpr int PARAM_DCA_MUTE = 10004;

// Indexes into the cached status bytes.
enum Cached { kCachedConsoleIn, kCachedEngineIn, kCachedConsoleType, kCachedEngineType, kCachedConsoleRemote,
              kCachedEngineRemote };

// Tests whether the written bytes address to address + length - 1 touch the inclusive range first
// to last. A write at 406 of length 4 reaches 409 because 410 > 409; with length 3 it does not. A
// length of 0 never matches a single byte.
bool Within(int address, int length, int first, int last) { return address <= last && address + length > first; }

}  // namespace

// For data messages lParam is a length, for bit messages it is a pointer to the change record. The
// length computed here is therefore meaningful in the data cases alone, and the bit cases must not
// pass it on.
void CUserKeysPane::OnAreaMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int address = static_cast<int>(wParam);
  const int length = static_cast<int>(lParam);
  // A bit message may name several bits of its byte: each is a port, key or LED of its own.
  const auto eachBit = [lParam](auto handler) {
    // Valid for bit messages only: in a data message the same parameter is a plain number and
    // would be dereferenced as an address.
    ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), handler);
  };
  switch (msg) {
    case WMU_AREA_SCENE: OnSceneData(address, length); break;
    case WMU_AREA_SCENE_BIT: eachBit([&](int b) { OnSceneBit(address, b); }); break;
    case WMU_AREA_COMMON_SETUP: OnCommonSetupData(address, length); break;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetupData(address, length); break;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: eachBit([&](int b) { OnConsoleSetupBit(address, b); }); break;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupData(address, length); break;
    case WMU_AREA_ENGINE_SETUP_BIT: eachBit([&](int b) { OnEngineSetupBit(address, b); }); break;
    case WMU_AREA_CONSOLE_STATUS_1: OnConsoleStatusData(address, length); break;
    case WMU_AREA_CONSOLE_STATUS_1_BIT: eachBit([&](int b) { OnConsoleStatusBit(address, b); }); break;
    case WMU_AREA_ENGINE_STATUS_A: OnEngineStatusData(address, length); break;
    case WMU_AREA_ENGINE_STATUS_A_BIT:
    case WMU_AREA_ENGINE_STATUS_B_BIT: eachBit([&](int b) { OnEngineStatusBit(address, b); }); break;
    case WMU_AREA_TRACKING_BIT: eachBit([&](int b) { OnTrackingBit(address, b); }); break;
    case WMU_AREA_TC_EVENT: OnTcEventData(address, length); break;
    default: break;
  }
}

// ---- Refresh helpers ----------------------------------------------------------------------

void CUserKeysPane::RefreshPageLeds(int page) {
  for (int k = 0; k < USER_KEY_COUNT; ++k) RefreshKeyLed(page, k);
}

// LED states of every key of `code` on every page (or on `page` only).
void CUserKeysPane::RefreshLedsOfCode(int code, int page) {
  for (int p = USER_KEY_PAGE_FIRST; p <= USER_KEY_PAGE_LAST; ++p) {
    // Page 0 stands for "no filter"; it cannot clash with a real page, since the flash masks are
    // indexed by page - 1.
    if (page != 0 && p != page) continue;
    for (int k = 0; k < USER_KEY_COUNT; ++k)
      if (RecordOf(p, k).code() == code) RefreshLedState(p, k);
  }
}

// UKF_SWITCH covers several switches, told apart by record byte 4. Filtering on it keeps a
// tracking change, for example, from recomputing the name mode keys.
void CUserKeysPane::RefreshSwitchLeds(int sub) {
  for (int p = USER_KEY_PAGE_FIRST; p <= USER_KEY_PAGE_LAST; ++p)
    for (int k = 0; k < USER_KEY_COUNT; ++k) {
      const Record r = RecordOf(p, k);
      if (r.code() == UKF_SWITCH && r.b[4] == sub) RefreshLedState(p, k);
    }
}

// These two functions show the state of an output port. The port that changed is not passed on:
// RefreshLedState takes the port from each key's own record, so refreshing all of them gives the
// right result.
void CUserKeysPane::RefreshGpiOutLeds() {
  RefreshLedsOfCode(UKF_GPI_TRANSPORT);
  RefreshLedsOfCode(UKF_GPI_OUT_CONTROL);
}

// The user-define page is left out because RefreshLedState does nothing for this function there.
void CUserKeysPane::RefreshInputDcaLeds() {
  RefreshLedsOfCode(UKF_INPUT_DCA_ON, PAGE_CONSOLE_GPI);
  RefreshLedsOfCode(UKF_INPUT_DCA_ON, PAGE_ENGINE_GPI);
}

// The target is matched with record byte 2: 0 for the console's remote machine, 1 for the
// engine's. The caller must have the new type in the store already, because the LED rule differs
// between type 1 and the rest.
void CUserKeysPane::RefreshRemoteKeys(int target) {
  for (int p : {PAGE_CONSOLE_GPI, PAGE_ENGINE_GPI, PAGE_USER_DEFINE})
    for (int k = 0; k < USER_KEY_COUNT; ++k) {
      const Record r = RecordOf(p, k);
      if ((r.code() != UKF_REMOTE_TRANSPORT && r.code() != UKF_REMOTE_LOCATE) || r.b[2] != target) continue;
      RefreshLedState(p, k);
      // UpdateKeyCaption takes a key but no page, so it must be called for the page on display and
      // no other.
      if (p == m_nPage) UpdateKeyCaption(k);
    }
}

// Handles the keys whose record byte 3 is 1, the ones MonitorLit forces off while m_bDual is set.
// m_bDual must be updated before this runs.
void CUserKeysPane::RefreshMonitorBKeys() {
  for (int p : {PAGE_CONSOLE_GPI, PAGE_ENGINE_GPI, PAGE_USER_DEFINE})
    for (int k = 0; k < USER_KEY_COUNT; ++k) {
      const Record r = RecordOf(p, k);
      if (r.code() != UKF_MONITOR_SOURCE || r.b[3] != 1) continue;
      RefreshLedState(p, k);
      if (p == m_nPage) UpdateKeyCaption(k);
    }
}

// The remote machine's type or status changed: PLAY keys flash while a type-1 machine reports
// 'U'; otherwise the transport LEDs show the status again.
void CUserKeysPane::OnRemoteStatusChange(int target) {
  CSystemData* sd = Store();
  const bool flash = RemoteType(target) == 1 && RemoteStatus(target) == kRemoteUnloading;
  StartFlashing(flash);
  // While flashing is on, FlashTick drives these LEDs. Once it is off they may be left in either
  // phase, so they are recomputed from the status after the timer has been stopped.
  if (!flash && sd) RefreshLedsOfCode(UKF_REMOTE_TRANSPORT);
}

// A written output state came back: a pulse waiting for it starts its 300 ms.
void CUserKeysPane::StartWaitingPulse(int port) {
  uint8_t& pulse = m_byPulseState[static_cast<size_t>(port)];
  // Pulse states: 0 is idle, 2 waits for the output state to come back, 1 has its timer running. A
  // further state message for a running pulse returns here and does not lengthen it.
  if (pulse != 2) return;
  pulse = 1;
  SetTimer(USER_KEYS_PULSE_TIMER + static_cast<ui::UINT>(port), USER_KEYS_PULSE_MS);
}

// GPI records of the console (side 0) or the engine (1) written: an output-kind byte decides
// alone; otherwise the record's first written byte runs or refreshes its function.
void CUserKeysPane::OnGpiRecordsWritten(int side, int address, int length) {
  CSystemData* sd = Store();
  const int page = side == 0 ? PAGE_CONSOLE_GPI : PAGE_ENGINE_GPI;
  const int first = side == 0 ? CS_GPI_RECORDS : ES_GPI_RECORDS;
  // Cuts the scan at the end of the last record, so that bytes of a longer write are not taken for
  // output kinds.
  const int end = std::min(address + length, first + USER_KEY_COUNT * USER_KEY_RECORD_SIZE);
  for (int a = address; a < end; ++a) {
    // Offset 1 in a record is the output kind. For address first + USER_KEY_RECORD_SIZE + 1 the
    // remainder is 1 and the quotient gives key 1.
    if ((a - first) % USER_KEY_RECORD_SIZE != 1) continue;
    const int k = (a - first) / USER_KEY_RECORD_SIZE;
    const int kind = side == 0 ? sd->GetConsoleSetupByte(a, 0) : sd->GetEngineSetupByte(a, -1);
    // Kinds 3 and up share group 3 in UpdateGpiOutByFunction, so kind 5 is passed as 3. The return
    // leaves the input function of the record untouched.
    if (kind != 0) {
      UpdateGpiOutByFunction(kind >= 3 ? 3 : kind);
      return;
    }
    // With kind 0 no status holds the output any more. The hold flag has to be cleared before
    // RefreshGpiOutLevels, which drives a momentary port to the level this flag asks for.
    m_nHold[static_cast<size_t>(side)][static_cast<size_t>(k)] = 0;
    UpdateGpiOutByFunction(1);
    const int code = RecordOf(page, k).code();
    // The level is left as it is while the input is active or when the key's function itself
    // controls outputs.
    if (!IsGpiInActive(side, k) && code != UKF_GPI_TRANSPORT && code != UKF_GPI_OUT_CONTROL)
      RefreshGpiOutLevels(side + 1, k, 1);
  }
  // The write began with an output kind byte, which the loop has dealt with, so the key function
  // is not run again.
  if ((address - first) % USER_KEY_RECORD_SIZE == 1) return;
  const int k = (address - first) / USER_KEY_RECORD_SIZE;
  const int code = RecordOf(page, k).code();
  // These two LEDs show data that DoKeyAction can itself write. With the input active the action
  // runs and the LED is left to the handlers of that data; with it inactive the LED is refreshed
  // here. For other functions the LED is refreshed in both cases, after the action.
  const bool ledFromData = code == UKF_TB_ENGINE_B || code == UKF_INPUT_DCA_ON;
  if (IsGpiInActive(side, k))
    DoKeyAction(side + 1, k);
  else if (ledFromData)
    RefreshLedState(page, k);
  if (!ledFromData) RefreshLedState(page, k);
  if (m_nPage == page) UpdateKeyCaption(k);
}

// ---- Scene, Common Setup, Tracking, TC Event --------------------------------------------------

void CUserKeysPane::OnSceneData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  // A write may cover several parameters, so each byte is mapped on its own and bytes of other
  // parameters are skipped.
  for (int a = address; a < address + length; ++a) {
    int channel = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &channel, &index, SCENE_NO_BIT);
    if (param != PARAM_EFFECT_TEMPO && param != PARAM_EFFECT_TYPE) continue;
    const bool tempo = param == PARAM_EFFECT_TEMPO;
    // A tempo word names no effect in the map: its effect is its place. Its second byte in the
    // same write is the same change.
    if (tempo && a > address && (a - SC_EFFECT_TEMPO) % 2) continue;
    // A tempo word takes two bytes: SC_EFFECT_TEMPO + 6 gives effect 3. For the type byte the map
    // supplies the number as channel or, if that is negative, as index.
    const int effect = tempo ? (a - SC_EFFECT_TEMPO) / 2 : channel >= 0 ? channel : index;
    for (int k = 0; k < USER_KEY_COUNT; ++k) {
      // An unbound key holds 255 here, which does not equal the -1 left when the map gives no
      // number.
      if (m_byTapEffect[static_cast<size_t>(k)] != effect) continue;
      if (param == PARAM_EFFECT_TYPE) {
        // The type decides whether the key's LED may flash at all, so the binding is worked out
        // again.
        BindTapTempo(PAGE_USER_DEFINE, k, true);
      } else {
        // Lights the LED and restarts its beat at this moment; TapLedTick then measures from the
        // new time instead of finishing a beat of the old tempo.
        sd->SetConsoleSetupBit(CS_USER_LED, k, 1, 0);
        m_dwTapLedTime[static_cast<size_t>(k)] = m_Clock();
      }
    }
  }
}

void CUserKeysPane::OnSceneBit(int address, int bit) {
  int channel = -1;
  int index = -1;
  const int param = SceneAddressToParam(address, &channel, &index, bit);
  // Channel and index are not needed: each key's LED rule reads the bit its own record names.
  if (param == SC_INPUT_ON || param == PARAM_DCA_MUTE) RefreshInputDcaLeds();
}

void CUserKeysPane::OnCommonSetupData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  if (Within(address, length, CM_MANUAL_FADE, CM_MANUAL_FADE)) RefreshSwitchLeds(SWITCH_MANUAL_FADE);
  if (Within(address, length, CM_PAIR_MODE, CM_PAIR_MODE)) RefreshBookmarkCaptions();
  if (Within(address, length, CM_SYSTEM, CM_SYSTEM)) {
    const bool dual = sd->GetCommonSetupBit(CM_SYSTEM, 1) != 0;
    // Refreshes on a real change of the bit only. The member is set first because MonitorLit reads
    // it during the refresh.
    if (dual != m_bDual) {
      m_bDual = dual;
      RefreshMonitorBKeys();
    }
  }
}

void CUserKeysPane::OnTrackingBit(int address, int bit) {
  // The tracking LEDs read bit 0 of bytes 0 and 2; other bits concern no key.
  if (bit != 0) return;
  if (address == 0) RefreshSwitchLeds(SWITCH_TRACKING_ENABLE);
  if (address == 2) RefreshSwitchLeds(SWITCH_TRACKING_LOCK);
}

void CUserKeysPane::OnTcEventData(int address, int length) {
  if (!Within(address, length, 0, 0)) return;
  RefreshLedsOfCode(UKF_TC_EVENT, PAGE_USER_DEFINE);
  // The shown page is refreshed as well because RefreshLedState also enables or disables its
  // buttons. The test avoids doing the user-define page twice.
  if (m_nPage != PAGE_USER_DEFINE) RefreshLedsOfCode(UKF_TC_EVENT, m_nPage);
}

// ---- Console Setup A --------------------------------------------------------------------------

void CUserKeysPane::OnConsoleSetupBit(int address, int bit) {
  CSystemData* sd = Store();
  if (!sd || bit < 0 || bit >= kPorts) return;
  // Read from the store, not from the message, so the press handlers get the value that holds now.
  const int value = sd->GetConsoleSetupBit(address, bit, 0);
  switch (address) {
    case CS_GPI_STATE:
      StartWaitingPulse(bit);
      RefreshGpiOutLeds();
      break;
    case CS_USER_PRESSED: OnKeyPressBit(PAGE_USER_DEFINE, bit, value); break;
    case CS_USER_LED: RefreshKeyLed(PAGE_USER_DEFINE, bit); break;
    case CS_GPI_PRESSED: OnKeyPressBit(PAGE_CONSOLE_GPI, bit, value); break;
    case CS_GPI_LED:
      RefreshKeyLed(PAGE_CONSOLE_GPI, bit);
      // Outputs of kind 1 copy a key's LED, so an LED change has to be carried on to them.
      UpdateGpiOutByFunction(1);
      break;
    case CS_GPI_ACTIVE:
      // The active level defines what a state bit means. With hold 0 and state 0, a change of the
      // level from 1 to 0 would make the port active, so a momentary port is rewritten to 1.
      RefreshGpiOutLevels(1, bit, 1);
      RefreshGpiOutLeds();
      break;
    // Reversing the polarity reverses IsGpiInActive without any change at the contact, so it is
    // handled like a press or release.
    case CS_GPI_POLARITY: DoKeyAction(SOURCE_CONSOLE_GPI, bit); break;
    // A port that becomes momentary must take the level of its hold flag; a latched one keeps its
    // state.
    case CS_GPI_MODE: RefreshGpiOutLevels(1, bit, 1); break;
    case CS_FLIP:
      if (bit == 2) RefreshSwitchLeds(SWITCH_FLIP_CHANNEL_MIX);
      if (bit == 3 || bit == 7) RefreshSwitchLeds(SWITCH_FLIP_MODULE);
      break;
    case CS_PREVIEW:
      // Kind 2 outputs follow the preview bit of the selected engine, so the other bits of this
      // byte do not matter.
      if (Simulated() && bit == sd->GetSelectedEngine()) UpdateGpiOutByFunction(2);
      break;
    case CS_NAME_MODE:
      if (bit == 1) RefreshSwitchLeds(SWITCH_NAME_MODE);
      break;
    case CS_TALKBACK:
      RefreshLedsOfCode(UKF_TALKBACK_DIRECT, PAGE_USER_DEFINE);
      RefreshLedsOfCode(UKF_TB_ENGINE_B, PAGE_CONSOLE_GPI);
      RefreshLedsOfCode(UKF_TB_ENGINE_B, PAGE_ENGINE_GPI);
      break;
    default:
      if (address == CS_MONITOR_MODE || address == CS_MONITOR_MODE + 1 ||
          (address >= CS_MONITOR_SOURCES && address <= CS_MONITOR_LAST))
        RefreshLedsOfCode(UKF_MONITOR_SOURCE);
      if (address >= CS_TALKBACK_ASSIGN && address <= CS_TALKBACK_LAST)
        RefreshLedsOfCode(UKF_TALKBACK_DIRECT, PAGE_USER_DEFINE);
      break;
  }
}

void CUserKeysPane::OnConsoleSetupData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd || length <= 0) return;
  // A tap key with record byte 4 at 0 follows the effect on display, so its binding is recomputed.
  // BindTapTempo ignores pages other than the user-define page.
  if (Within(address, length, CS_FUNCTION_PAGE, CS_FUNCTION_PAGE) || Within(address, length, CS_FUNCTION, CS_FUNCTION))
    for (int k = 0; k < USER_KEY_COUNT; ++k) BindTapTempo(m_nPage, k, RecordOf(m_nPage, k).code() == UKF_TAP_TEMPO);
  if (Within(address, length, CS_MUTE_DIRECT_RECALL, CS_MUTE_DIRECT_RECALL)) RefreshSwitchLeds(SWITCH_MUTE_DIRECT_RECALL);
  if (Within(address, length, CS_SELECTED_ENGINE, CS_SELECTED_ENGINE)) {
    RefreshLedsOfCode(UKF_TB_ENGINE_B, PAGE_CONSOLE_GPI);
    RefreshLedsOfCode(UKF_TB_ENGINE_B, PAGE_ENGINE_GPI);
  }
  if (Within(address, length, CS_FLIP, CS_FLIP)) {
    RefreshSwitchLeds(SWITCH_FLIP_MODULE);
    RefreshSwitchLeds(SWITCH_FLIP_CHANNEL_MIX);
  }
  if (Within(address, length, CS_MONITOR_MODE, CS_MONITOR_MODE + 1) || Within(address, length, CS_MONITOR_SOURCES, CS_MONITOR_LAST))
    RefreshLedsOfCode(UKF_MONITOR_SOURCE);
  if (Within(address, length, CS_TALKBACK_ASSIGN, CS_TALKBACK_LAST)) RefreshLedsOfCode(UKF_TALKBACK_DIRECT, PAGE_USER_DEFINE);

  // User-define records: each key written once.
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    const int first = CS_USER_RECORDS + USER_KEY_RECORD_SIZE * k;
    if (!Within(address, length, first, first + USER_KEY_RECORD_SIZE - 1)) continue;
    RefreshLedState(PAGE_USER_DEFINE, k);
    if (m_nPage == PAGE_USER_DEFINE) {
      UpdateKeyCaption(k);
      RefreshKeyLed(PAGE_USER_DEFINE, k);
    }
    // Done for whatever function the record now holds: if it is no longer tap tempo, BindTapTempo
    // resets the key to 255 and its LED stops flashing.
    BindTapTempo(PAGE_USER_DEFINE, k, RecordOf(PAGE_USER_DEFINE, k).code() == UKF_TAP_TEMPO);
  }

  // The start must lie inside the records because OnGpiRecordsWritten derives the key from it; an
  // earlier start would give a negative key.
  if (address >= CS_GPI_RECORDS && address < CS_GPI_RECORDS_END) OnGpiRecordsWritten(0, address, length);

  // Comes after the record handling so that the levels are set from the hold flags it has just
  // updated.
  if (Within(address, length, CS_GPI_MODE, CS_GPI_ACTIVE)) RefreshGpiOutLevels(1, 0, kPorts);
  if (Within(address, length, CS_GPI_ACTIVE, CS_GPI_ACTIVE)) RefreshGpiOutLeds();
  if (Within(address, length, CS_GPI_STATE, CS_GPI_STATE)) {
    // A data message does not say which bits changed. Trying all ports is harmless, as those not
    // waiting return at once.
    for (int n = 0; n < kPorts; ++n) StartWaitingPulse(n);
    RefreshGpiOutLeds();
  }
  if (Within(address, length, CS_REMOTE_TYPE, CS_REMOTE_TYPE)) {
    const uint8_t type = static_cast<uint8_t>(sd->GetConsoleSetupByte(CS_REMOTE_TYPE, 0));
    // A rewrite of the same type must not restart the flash timer or redraw the keys.
    if (type != m_byCached[kCachedConsoleType]) {
      m_byCached[kCachedConsoleType] = type;
      RefreshRemoteKeys(0);
      StartFlashing(type == 1 && sd->GetConsoleStatusByte(CST_REMOTE_STATUS, 0) == kRemoteUnloading);
    }
  }
  if (Within(address, length, CS_USER_LED, CS_USER_LED)) RefreshPageLeds(PAGE_USER_DEFINE);
  if (Within(address, length, CS_GPI_LED, CS_GPI_LED)) {
    RefreshPageLeds(PAGE_CONSOLE_GPI);
    UpdateGpiOutByFunction(1);
  }
}

// ---- Status areas -------------------------------------------------------------------------------

void CUserKeysPane::OnConsoleStatusBit(int address, int bit) {
  CSystemData* sd = Store();
  if (!sd || address != CST_GPI_IN || bit < 0 || bit >= kPorts) return;
  if (Simulated()) DoKeyAction(SOURCE_CONSOLE_GPI, bit);
  // The cache is updated even when no action ran. Otherwise the next data message would see this
  // bit as changed a second time.
  m_byCached[kCachedConsoleIn] = static_cast<uint8_t>(sd->GetConsoleStatusByte(CST_GPI_IN, 0));
}

void CUserKeysPane::OnConsoleStatusData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  if (Within(address, length, CST_GPI_IN, CST_GPI_IN)) {
    const uint8_t now = static_cast<uint8_t>(sd->GetConsoleStatusByte(CST_GPI_IN, 0));
    // The exclusive or marks the ports that moved: now 0x05 against cached 0x04 gives 0x01, so
    // port 0 alone runs its action.
    const uint8_t changed = now ^ m_byCached[kCachedConsoleIn];
    // Stored before the actions, so a status message handled during one of them compares with the
    // new value.
    m_byCached[kCachedConsoleIn] = now;
    if (Simulated())
      for (int n = 0; n < kPorts; ++n)
        if (changed & (1 << n)) DoKeyAction(SOURCE_CONSOLE_GPI, n);
  }
  if (Within(address, length, CST_REMOTE_STATUS, CST_REMOTE_STATUS)) {
    const uint8_t status = static_cast<uint8_t>(sd->GetConsoleStatusByte(CST_REMOTE_STATUS, 0));
    // The cached status keeps a repeated report from restarting the flashing or recomputing the
    // transport LEDs.
    if (status != m_byCached[kCachedConsoleRemote]) {
      m_byCached[kCachedConsoleRemote] = status;
      OnRemoteStatusChange(0);
    }
  }
}

void CUserKeysPane::OnEngineStatusBit(int address, int bit) {
  CSystemData* sd = Store();
  if (!sd || address != EST_GPI_IN || bit < 0 || bit >= kPorts) return;
  if (Simulated()) DoKeyAction(SOURCE_ENGINE_GPI, bit);
  m_byCached[kCachedEngineIn] = static_cast<uint8_t>(sd->GetEngineStatusByte(EST_GPI_IN, -1));
}

void CUserKeysPane::OnEngineStatusData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd) return;
  if (Within(address, length, EST_GPI_IN, EST_GPI_IN)) {
    const uint8_t now = static_cast<uint8_t>(sd->GetEngineStatusByte(EST_GPI_IN, -1));
    // Same comparison as for the console inputs, with a cache byte of its own so that the two
    // sides do not mix.
    const uint8_t changed = now ^ m_byCached[kCachedEngineIn];
    m_byCached[kCachedEngineIn] = now;
    if (Simulated())
      for (int n = 0; n < kPorts; ++n)
        if (changed & (1 << n)) DoKeyAction(SOURCE_ENGINE_GPI, n);
  }
  if (Within(address, length, EST_REMOTE_STATUS, EST_REMOTE_STATUS)) {
    const uint8_t status = static_cast<uint8_t>(sd->GetEngineStatusByte(EST_REMOTE_STATUS, -1));
    if (status != m_byCached[kCachedEngineRemote]) {
      m_byCached[kCachedEngineRemote] = status;
      OnRemoteStatusChange(1);
    }
  }
}

// ---- Engine Setup -------------------------------------------------------------------------------

void CUserKeysPane::OnEngineSetupBit(int address, int bit) {
  CSystemData* sd = Store();
  if (!sd || bit < 0 || bit >= kPorts) return;
  const int value = sd->GetEngineSetupBit(address, bit, -1);
  // A console number other than 0 uses the second cue block, ES_CUE_BANK_STRIDE bytes further on.
  // Cue changes in the other block are ignored.
  const bool secondBlock = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  switch (address) {
    case ES_GPI_STATE:
      // Engine ports follow the eight console ports in the pulse array, hence the offset.
      StartWaitingPulse(kPorts + bit);
      RefreshGpiOutLeds();
      break;
    case ES_GPI_PRESSED: OnKeyPressBit(PAGE_ENGINE_GPI, bit, value); break;
    case ES_GPI_LED:
      RefreshKeyLed(PAGE_ENGINE_GPI, bit);
      UpdateGpiOutByFunction(1);
      break;
    case ES_GPI_POLARITY: DoKeyAction(SOURCE_ENGINE_GPI, bit); break;
    case ES_GPI_MODE: RefreshGpiOutLevels(2, bit, 1); break;
    case ES_GPI_ACTIVE:
      RefreshGpiOutLevels(2, bit, 1);
      RefreshGpiOutLeds();
      break;
    default:
      if ((!secondBlock && address >= ES_CUE_FIRST && address <= ES_CUE_LAST) ||
          (secondBlock && address >= ES_CUE_FIRST + ES_CUE_BANK_STRIDE && address <= ES_CUE_LAST + ES_CUE_BANK_STRIDE))
        UpdateGpiOutByFunction(3);
      break;
  }
}

void CUserKeysPane::OnEngineSetupData(int address, int length) {
  CSystemData* sd = Store();
  if (!sd || length <= 0) return;
  const bool secondBlock = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  const int cueFirst = secondBlock ? ES_CUE_FIRST + ES_CUE_BANK_STRIDE : ES_CUE_FIRST;
  const int cueLast = secondBlock ? ES_CUE_LAST + ES_CUE_BANK_STRIDE : ES_CUE_LAST;
  if (address >= cueFirst && address <= cueLast) UpdateGpiOutByFunction(3);
  if (Within(address, length, ES_REMOTE_TYPE, ES_REMOTE_TYPE)) {
    const uint8_t type = static_cast<uint8_t>(sd->GetEngineSetupByte(ES_REMOTE_TYPE, -1));
    if (type != m_byCached[kCachedEngineType]) {
      m_byCached[kCachedEngineType] = type;
      RefreshRemoteKeys(1);
      StartFlashing(type == 1 && sd->GetEngineStatusByte(EST_REMOTE_STATUS, -1) == kRemoteUnloading);
    }
  }
  if (Within(address, length, ES_GPI_STATE, ES_GPI_STATE)) {
    for (int n = kPorts; n < 2 * kPorts; ++n) StartWaitingPulse(n);
    RefreshGpiOutLeds();
  }
  if (Within(address, length, ES_GPI_LED, ES_GPI_LED)) {
    RefreshPageLeds(PAGE_ENGINE_GPI);
    UpdateGpiOutByFunction(1);
  }
  if (address >= ES_GPI_RECORDS && address < ES_GPI_RECORDS_END) OnGpiRecordsWritten(1, address, length);
  // Last on purpose: the LED and record steps above may change hold flags, and momentary ports are
  // then brought to those levels.
  if (Within(address, length, ES_GPI_MODE, ES_GPI_ACTIVE)) RefreshGpiOutLevels(2, 0, kPorts);
}
