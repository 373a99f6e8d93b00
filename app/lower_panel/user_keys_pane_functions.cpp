// The functions behind the soft keys and the GPI inputs: LED rules, actions, GPI outputs, the
// fader-start outputs, tap tempo and the flashing of remote PLAY keys.
#include <algorithm>
#include <cstring>

#include "app/lower_panel/user_keys_pane.h"
#include "controls/base/skin_host.h"
#include "data/accessors/active_cue_kind.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "screens/page/function_captions.h"

namespace {

// Carries out what the soft keys and GPI inputs are assigned to. A key's record, a few bytes read
// through RecordOf, names the function and its arguments: DoKeyAction runs it on press or release,
// and RefreshLedState computes the matching LED from the store. GPI outputs are driven either by a
// key, input or fader through SetGpiOut, or by a status through UpdateGpiOutByFunction, which
// leaves its wish in m_nHold for RefreshGpiOutLevels. Tap tempo and remote flashing keep per-key
// state that timer-driven methods work on.
CSystemData* Store() { return CSystemData::Instance(); }

constexpr int kGpiPorts = 8;
// Ports 0 to 7 belong to the console and 8 to 15 to the engine.
constexpr int kPortCount = 16;
constexpr ui::UINT kFlashTimer = 20;
constexpr uint32_t kFlashMs = 500;
constexpr ui::UINT kTapExpiryTimer = 31;
constexpr uint32_t kTapExpiryMs = 3000;
constexpr uint32_t kTapFlashOnMs = 60;
// Scene data stores a tempo as its distance from this minimum: 120 is stored as 100, and 0 means
// 20.
constexpr int kTempoMin = 20;
constexpr int kTempoMax = 300;
constexpr int kEffects = 8;
constexpr int kEffectPages = 8;
constexpr int kTempoCapableFirst = 4;
constexpr int kTempoCapableLast = 24;

// GPI port registers: console Console Setup A, engine Engine Setup.
struct GpiRegisters {
  // Addresses holding one bit per port, except record, which is where the key records start.
  // inputLevel lies in a status area, the others in a setup area, so they need different getters.
  int inputLevel, polarity, mode, activeLevel, state, record;
};
constexpr GpiRegisters kConsoleGpi{CST_GPI_IN, CS_GPI_POLARITY, CS_GPI_MODE, CS_GPI_ACTIVE, CS_GPI_STATE, CS_GPI_RECORDS};
constexpr GpiRegisters kEngineGpi{EST_GPI_IN, ES_GPI_POLARITY, ES_GPI_MODE, ES_GPI_ACTIVE, ES_GPI_STATE, ES_GPI_RECORDS};

// Console Setup A bytes of the functions.
constexpr int CS_GEQ_PAGE = 65;
constexpr int CM_TC_EVENT_NUMBER = 40;
constexpr int MONITOR_MODE_KEYS = 4;
// Length of a monitor or talkback selection mask. The mask of monitor 1 follows that of monitor 0
// directly, 10 bytes on.
constexpr int kMaskBytes = 10;
constexpr int kGeqFunction = 1;
constexpr int TC_RECALL_ENABLE_BIT = 7;
constexpr int TC_MANUAL_BIT = 5;

constexpr int EVENT_SCENE_STEP = 0;
constexpr int EVENT_MMC = 300;
constexpr int EVENT_REMOTE = 302;
constexpr int EVENT_TC_EVENT = 311;
constexpr int STEP_UP_BIT = 3;
constexpr int STEP_DOWN_BIT = 4;
// StepSceneNumber's answer when there is no scene to step to; SceneStep then does nothing.
constexpr int SCENE_NONE = 1023;
constexpr int SCENE_STEP_UP = 3;
constexpr int SCENE_STEP_DOWN = 2;

constexpr int kTalkbackShortPressMs = 1000;

bool ConsolePort(int port) { return port < kGpiPorts; }
// Bit within the side's registers: port 11 is bit 3 of the engine.
int PortBit(int port) { return port % kGpiPorts; }

// Reads one port bit from whichever side owns the port, so callers can work with ports 0 to 15 and
// give both addresses. Without a store the result is 0.
int GpiBit(int port, int consoleAddress, int engineAddress) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  return ConsolePort(port) ? sd->GetConsoleSetupBit(consoleAddress, PortBit(port), 0)
                           : sd->GetEngineSetupBit(engineAddress, PortBit(port), -1);
}

}  // namespace

// ---- GPI ------------------------------------------------------------------------------------

bool CUserKeysPane::IsGpiInActive(int side, int port) const {
  CSystemData* sd = Store();
  if (!sd || port < 0 || port >= kGpiPorts) return false;
  // An input is active when its level equals its polarity bit. With polarity 0 a level of 0 is
  // active, so two zero bits mean active, not idle.
  if (side == 0)
    return sd->GetConsoleStatusBit(kConsoleGpi.inputLevel, port, 0) == sd->GetConsoleSetupBit(kConsoleGpi.polarity, port, 0);
  if (side == 1)
    return sd->GetEngineStatusBit(kEngineGpi.inputLevel, port, -1) == sd->GetEngineSetupBit(kEngineGpi.polarity, port, -1);
  return false;
}

int CUserKeysPane::GpiOutBit(int port, int consoleAddress, int engineAddress) const {
  return GpiBit(port, consoleAddress, engineAddress);
}

// Active means that the state equals the port's active level; a state of 0 is active on a port
// whose active level is 0.
bool CUserKeysPane::IsGpiOutActive(int port) const {
  return GpiOutBit(port, kConsoleGpi.state, kEngineGpi.state) == GpiOutBit(port, kConsoleGpi.activeLevel, kEngineGpi.activeLevel);
}

void CUserKeysPane::WriteGpiOutState(int port, int state) {
  CSystemData* sd = Store();
  // An unchanged state is not written, so repeated refreshes cause no further store traffic.
  if (!sd || GpiOutBit(port, kConsoleGpi.state, kEngineGpi.state) == state) return;
  if (ConsolePort(port))
    sd->SetConsoleSetupBit(kConsoleGpi.state, PortBit(port), state, 0);
  else
    sd->SetEngineSetupBit(kEngineGpi.state, PortBit(port), state, -1);
}

// Kinds up to SOURCE_ENGINE_GPI name a key or input as the source, and their value argument is
// replaced by the live press state. For higher kinds the value counts and the key is not checked,
// which is why FaderStartGpi may pass -1.
void CUserKeysPane::SetGpiOut(int kind, int key, int port, int value) {
  if (port < 0 || port >= kPortCount || kind < 0 || kind > 5) return;
  if (kind <= SOURCE_ENGINE_GPI && !IsUserKey(key)) return;
  int v = value ? 1 : 0;
  if (kind == SOURCE_KEY) v = PressedBit(m_nPage, key);
  if (kind == SOURCE_CONSOLE_GPI || kind == SOURCE_ENGINE_GPI) v = IsGpiInActive(kind - 1, key) ? 1 : 0;
  // A latched port reacts to the press of a key or input and ignores the release. Higher kinds
  // trigger with either value, since 0 is a command of its own there.
  const int trigger = kind <= SOURCE_ENGINE_GPI ? v : 1;
  const bool momentary = GpiOutBit(port, kConsoleGpi.mode, kEngineGpi.mode) == 0;
  const int active = GpiOutBit(port, kConsoleGpi.activeLevel, kEngineGpi.activeLevel);
  const int current = GpiOutBit(port, kConsoleGpi.state, kEngineGpi.state);
  uint8_t& pulse = m_byPulseState[static_cast<size_t>(port)];
  int state = current;
  if (momentary) {
    // A momentary port follows the source only while no pulse is waiting or running, so a quick
    // release cannot cut the pulse short.
    if (pulse == 0) state = v ? active : !active;
  } else if (trigger) {
    // Kind 5 sets a definite level, other kinds toggle. With active level 1 and state 1, kind 5
    // with value 1 leaves the port at 1, while a key press turns it to 0.
    state = kind == 5 ? (v ? active : !active) : !current;
  }
  WriteGpiOutState(port, state);
  if (momentary && v) {
    m_nPulseSource[static_cast<size_t>(port)] = kind;
    m_nPulseKey[static_cast<size_t>(port)] = key;
    // An idle port starts waiting, and StartWaitingPulse sets the timer when the state message
    // arrives. If the timer runs already it is set again, so the pulse lasts its full time from
    // this press.
    if (pulse == 0)
      pulse = 2;
    else if (pulse == 1)
      SetTimer(USER_KEYS_PULSE_TIMER + static_cast<ui::UINT>(port), USER_KEYS_PULSE_MS);
  }
}

// Recomputes the outputs whose record ties them to a status. Group 1 takes kind 1, group 2 kind 2
// and group 3 kinds 3 to 6. Changes are gathered in one byte per side, so several ports change
// with a single write.
void CUserKeysPane::UpdateGpiOutByFunction(int group) {
  CSystemData* sd = Store();
  if (!sd) return;
  const int cue = GetActiveCueKind();
  int consoleByte = sd->GetConsoleSetupByte(kConsoleGpi.state, 0);
  int engineByte = sd->GetEngineSetupByte(kEngineGpi.state, -1);
  const int consoleBefore = consoleByte;
  const int engineBefore = engineByte;
  for (int port = 0; port < kPortCount; ++port) {
    const bool console = ConsolePort(port);
    const int n = PortBit(port);
    const int page = console ? PAGE_CONSOLE_GPI : PAGE_ENGINE_GPI;
    const Record r = RecordOf(page, n);
    const int kind = r.b[1];
    const bool inGroup = group == 1 ? kind == 1 : group == 2 ? kind == 2 : group == 3 && kind >= 3 && kind <= 6;
    if (!inGroup) continue;
    bool wanted = false;
    switch (kind) {
      case 1: {
        // The two flip switches are excluded: their outputs stay inactive whatever the LED bit
        // says.
        const bool flip = r.code() == UKF_SWITCH && (r.b[4] == SWITCH_FLIP_MODULE || r.b[4] == SWITCH_FLIP_CHANNEL_MIX);
        wanted = !flip && LedBit(page, n) != 0;
        break;
      }
      case 2: wanted = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0; break;
      // Kind 3 reacts to any cue kind from 0 to 5, kinds 4 to 6 to one each. Cue kind 4 therefore
      // activates outputs of kinds 3 and 5.
      case 3: wanted = cue >= 0 && cue <= 5; break;
      case 4: wanted = cue == 3; break;
      case 5: wanted = cue == 4; break;
      case 6: wanted = cue == 5; break;
      default: break;
    }
    const int active = GpiOutBit(port, kConsoleGpi.activeLevel, kEngineGpi.activeLevel);
    const int state = wanted ? active : !active;
    int& byte = console ? consoleByte : engineByte;
    // Changes this port's bit alone. For port bit 2 with active level 0, a wanted output clears
    // the bit and 0x07 becomes 0x03.
    byte = state ? (byte | (1 << n)) : (byte & ~(1 << n));
    // Remembered so that RefreshGpiOutLevels can restore the level after a change of mode or
    // active level.
    m_nHold[console ? 0 : 1][static_cast<size_t>(n)] = wanted ? 1 : 0;
  }
  if (consoleByte != consoleBefore) sd->SetConsoleSetupByte(kConsoleGpi.state, consoleByte, 0);
  // The engine's state byte is written in simulation only; the hold flags above are updated either
  // way.
  if (engineByte != engineBefore && Simulated()) sd->SetEngineSetupByte(kEngineGpi.state, engineByte, -1);
}

// Here side is 1 for the console and 2 for the engine, one more than the index into m_nHold. Side
// 2 with first 3 means port 11 and hold entry [1][3].
void CUserKeysPane::RefreshGpiOutLevels(int side, int first, int count) {
  if (side != 1 && side != 2) return;
  for (int n = std::max(first, 0); n < std::min(first + count, kGpiPorts); ++n) {
    const int port = n + (side == 2 ? kGpiPorts : 0);
    // A latched port has no level to fall back to; its state stays until the next trigger.
    if (GpiOutBit(port, kConsoleGpi.mode, kEngineGpi.mode) != 0) continue;
    const bool hold = m_nHold[static_cast<size_t>(side - 1)][static_cast<size_t>(n)] != 0;
    const int active = GpiOutBit(port, kConsoleGpi.activeLevel, kEngineGpi.activeLevel);
    if (IsGpiOutActive(port) != hold) WriteGpiOutState(port, hold ? active : !active);
  }
}

// Drives one or two outputs from a fader. Mode 1 activates port a and mode 2 port b, each also
// switching the other one off if it is latched. lineKind 2 moves both to the engine's ports.
void CUserKeysPane::FaderStartGpi(int lineKind, int a, int b, int mode) {
  if (a < 0 || a >= kGpiPorts || b < 0 || b >= kGpiPorts || (mode != 1 && mode != 2)) return;
  const int offset = lineKind == 2 ? kGpiPorts : 0;
  const int portA = a + offset;
  const int portB = b + offset;
  auto latch = [this](int port) { return GpiOutBit(port, kConsoleGpi.mode, kEngineGpi.mode) != 0; };
  auto drive = [this](int port, int value) { SetGpiOut(5, -1, port, value); };
  if (a == b) {
    // With one port for both modes, a momentary port gets a pulse each time, while a latched one
    // goes on with mode 1 and off with mode 2.
    if (mode == 1 || !latch(portA))
      drive(portA, 1);
    else
      drive(portA, 0);
    return;
  }
  if (mode == 1) {
    drive(portA, 1);
    // Only a latched partner needs switching off; a momentary one is driven as a pulse.
    if (latch(portB)) drive(portB, 0);
  } else {
    if (latch(portA)) drive(portA, 0);
    drive(portB, 1);
  }
}

void CUserKeysPane::FaderStartMmc(int target, int deviceId, int mode) {
  CSystemData* sd = Store();
  if (!sd || (mode != 1 && mode != 2)) return;
  // Two routing bytes come first, then a MIDI Machine Control message: 0x03 is deferred play and
  // 0x01 is stop. Masking with 0x7F keeps the device number a legal 7-bit data byte.
  const uint8_t data[] = {static_cast<uint8_t>(target), 0, 0xF0, 0x7F, static_cast<uint8_t>(deviceId & 0x7F),
                          0x06, static_cast<uint8_t>(mode == 1 ? 0x03 : 0x01), 0xF7};
  sd->SendEventStr(EVENT_MMC, data, sizeof(data));
}

void CUserKeysPane::FaderStartRemote(int target, int mode) {
  CSystemData* sd = Store();
  if (!sd || (mode != 1 && mode != 2)) return;
  // Target 2 stands for the engine's remote machine, which RemoteType numbers 1; other targets use
  // machine 0.
  const int type = RemoteType(target == 2 ? 1 : 0);
  if (type == 1) {
    const uint8_t data[] = {static_cast<uint8_t>(target), 0, static_cast<uint8_t>(mode == 1 ? 'P' : 'W')};
    sd->SendEventStr(EVENT_REMOTE, data, sizeof(data));
  } else {
    const uint8_t command = mode == 1 ? 1 : 0;
    // The last byte is the sum of the two before it: mode 1 sends 0x20, 0x01, 0x21.
    const uint8_t data[] = {static_cast<uint8_t>(target), 0, 0x20, command, static_cast<uint8_t>(0x20 + command)};
    sd->SendEventStr(EVENT_REMOTE, data, sizeof(data));
  }
}

// ---- LED rules ------------------------------------------------------------------------------

bool CUserKeysPane::IsTallyLit(int key) const {
  if (!Simulated() || !IsUserKey(key)) return false;
  for (int side = 0; side < 2; ++side) {
    for (int n = 0; n < kGpiPorts; ++n) {
      const Record r = RecordOf(side == 0 ? PAGE_CONSOLE_GPI : PAGE_ENGINE_GPI, n);
      // Any active input on either side whose record names this key is enough, so several inputs
      // can share one key.
      if (r.code() == UKF_USER_LED && r.b[3] == key && IsGpiInActive(side, n)) return true;
    }
  }
  return false;
}

bool CUserKeysPane::RemoteTransportLit(const Record& r) const {
  const int status = RemoteStatus(r.b[2]);
  const int command = r.b[4];
  // A type-1 machine reports one letter at a time, so at most one command lights. Other types
  // report bits: status 0x21 lights both command 0 and command 1.
  if (RemoteType(r.b[2]) == 1)
    return (status == 'B' && command == 0) || (status == 'P' && command == 1);
  return (command == 0 && (status & 0x20)) || (command == 1 && (status & 0x01)) || (command == 16 && (status & 0x04)) ||
         (command == 32 && (status & 0x08));
}

bool CUserKeysPane::MonitorLit(const Record& r) const {
  CSystemData* sd = Store();
  const int monitor = r.b[3];
  // Monitor 1 cannot be selected while m_bDual is set; MonitorSource applies the same limit to the
  // press.
  if (!sd || monitor > 1 || (monitor == 1 && m_bDual)) return false;
  if (sd->GetConsoleSetupByte(CS_MONITOR_MODE + monitor, 0) != MONITOR_MODE_KEYS) return false;
  // The record bytes from 4 on are expanded to the same 10-byte mask that MonitorSource writes, so
  // the key lights exactly when its own selection is in force. One additional source is enough to
  // keep it dark.
  const auto mask = SelectionMask(r.b.data() + 4, false);
  for (int i = 0; i < kMaskBytes; ++i)
    if (sd->GetConsoleSetupByte(CS_MONITOR_SOURCES + kMaskBytes * monitor + i, 0) != mask[static_cast<size_t>(i)])
      return false;
  return true;
}

bool CUserKeysPane::TalkbackLit(const Record& r) const {
  CSystemData* sd = Store();
  // An assignment that matches does not count while talkback itself is off.
  if (!sd || sd->GetConsoleSetupBit(CS_TALKBACK, 0, 0) == 0) return false;
  const auto mask = SelectionMask(r.b.data() + 4, true);
  for (int i = 0; i < kMaskBytes; ++i)
    if (sd->GetConsoleSetupByte(CS_TALKBACK_ASSIGN + i, 0) != mask[static_cast<size_t>(i)]) return false;
  return true;
}

void CUserKeysPane::RefreshLedState(int page, int key) {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return;
  const Record r = RecordOf(page, key);
  const int code = r.code();
  // Updated for every function, so that a key whose record no longer holds transport command 1
  // drops out of the flash mask.
  SetFlashKey(page, key, code == UKF_REMOTE_TRANSPORT && r.b[4] == 1);
  const bool sim = Simulated();
  const bool extraPage = page != PAGE_USER_DEFINE;
  switch (code) {
    case UKF_GPI_TRANSPORT:
    case UKF_GPI_OUT_CONTROL:
      // Record bytes outside these limits name no port. The LED is then left as it is.
      if (r.b[3] < kGpiPorts && r.b[2] <= 1) ApplyLed(page, key, IsGpiOutActive(r.b[3] + kGpiPorts * r.b[2]));
      break;
    case UKF_REMOTE_TRANSPORT: ApplyLed(page, key, RemoteTransportLit(r)); break;
    case UKF_TAP_TEMPO:
      // On page 1 the tempo flashing lights the key; its own state is off.
      ApplyLed(page, key, extraPage && IsGpiInActive(page == PAGE_CONSOLE_GPI ? 0 : 1, key));
      break;
    case UKF_MONITOR_SOURCE: ApplyLed(page, key, MonitorLit(r)); break;
    case UKF_SWITCH:
      switch (r.b[4]) {
        case SWITCH_MANUAL_FADE: ApplyLed(page, key, sd->GetCommonSetupByte(CM_MANUAL_FADE) != 0); break;
        case SWITCH_MUTE_DIRECT_RECALL:
        case SWITCH_NAME_MODE:
          // On the GPI pages these LEDs are worked out in simulation only; otherwise they are
          // shown off.
          if (extraPage && !sim) {
            ShowLedOff(page, key);
          } else {
            // Mute direct recall is inverted: the LED is lit when the byte is 0, in line with
            // Switch, which writes 0 for a held key.
            ApplyLed(page, key, r.b[4] == SWITCH_NAME_MODE ? sd->GetConsoleSetupBit(CS_NAME_MODE, 1, 0) != 0
                                                             : sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) == 0);
          }
          break;
        case SWITCH_FLIP_MODULE:
        case SWITCH_FLIP_CHANNEL_MIX: ShowLedOff(page, key); break;
        case SWITCH_TRACKING_ENABLE: ApplyLed(page, key, sd->GetTrackingBit(0, 0) != 0); break;
        case SWITCH_TRACKING_LOCK: ApplyLed(page, key, sd->GetTrackingBit(2, 0) != 0); break;
        default: break;
      }
      break;
    case UKF_BOOKMARK: {
      const bool on = r.b[3] < BOOKMARK_NONE || r.b[4] < BOOKMARK_NONE;
      if (!extraPage)
        ApplyLed(page, key, on, true);
      else if (sim)
        ApplyLed(page, key, on);
      else
        ShowLedOff(page, key);
      break;
    }
    case UKF_TB_ENGINE_B:
      // Byte 3 selects what is shown: 0 the talkback bit, 1 whether engine 1 is selected. The
      // second is shown on the GPI pages alone.
      if (r.b[3] == 0)
        ApplyLed(page, key, sd->GetConsoleSetupBit(CS_TALKBACK, 0, 0) != 0);
      else if (r.b[3] == 1 && extraPage)
        ApplyLed(page, key, sd->GetConsoleSetupByte(CS_SELECTED_ENGINE, 0) == 1);
      break;
    case UKF_INPUT_DCA_ON: {
      const int c = r.b[3];
      // During preview the LED keeps its last state, and DoKeyAction likewise leaves the scene
      // bits alone.
      if (!extraPage || sd->IsPreviewOn()) break;
      // Numbers 0 to 111 are inputs, 112 to 123 group masters. Number 117 is master 5, and 117 % 8
      // gives bit 5 directly because 112 is a multiple of 8. The master bit is inverted: 0 lights
      // the LED.
      if (c < 112)
        ApplyLed(page, key, sd->GetSceneBit(QuickInputBitAddress(2838, c), c % 8) != 0);
      else if (c < 124)
        ApplyLed(page, key, sd->GetSceneBit(GroupMasterBitAddress(10004, c - 112), c % 8) == 0);
      break;
    }
    case UKF_TC_EVENT: {
      const int state = sd->GetTcEventByte(0);
      if (r.b[4] <= 2) {
        // 0xA0 covers bits 7 and 5, recall enable and manual. With neither set, the buttons for
        // subfunctions 0 to 2 are disabled. Buttons exist for the shown page, hence the page test.
        if (page == m_nPage && IsCreated()) m_Keys[static_cast<size_t>(key)].SetEnable((state & 0xA0) != 0);
        ApplyLed(page, key, 0);
      } else if (r.b[4] == 3) {
        ApplyLed(page, key, (state >> TC_RECALL_ENABLE_BIT) & 1);
      } else if (r.b[4] == 4) {
        ApplyLed(page, key, (state >> TC_MANUAL_BIT) & 1);
      }
      break;
    }
    case UKF_TALKBACK_DIRECT: {
      const bool on = TalkbackLit(r);
      // A key found lit becomes the owner of the talkback selection, so its next release is
      // handled by the restoring branch of TalkbackDirect.
      if (on && !extraPage) m_byTalkbackKey = static_cast<uint8_t>(key);
      ApplyLed(page, key, on);
      break;
    }
    case UKF_PAGE_SELECT:
    case UKF_USER_LED:
      if (extraPage && !sim) {
        ShowLedOff(page, key);
        break;
      }
      ApplyLed(page, key, 0);
      break;
    case UKF_NO_ASSIGN:
    case UKF_MMC_TRANSPORT:
    case UKF_MMC_LOCATE:
    case UKF_REMOTE_LOCATE:
    case UKF_SCENE_INC_DEC:
    case UKF_GEQ_SELECT: ApplyLed(page, key, 0); break;
    default: break;
  }
}

// ---- Actions --------------------------------------------------------------------------------

bool CUserKeysPane::SourcePressed(int source, int key) const {
  if (source == SOURCE_KEY) return PressedBit(m_nPage, key) != 0;
  // Sources 1 and 2 are the GPI sides 0 and 1, hence the subtraction.
  return IsGpiInActive(source - 1, key);
}

// Outside simulation, functions guarded by this run from a key on the user-define page and not
// from GPI inputs.
bool CUserKeysPane::ActionAllowed(int source) const {
  return Simulated() || (source == SOURCE_KEY && m_nPage == PAGE_USER_DEFINE);
}

// First byte of the outgoing events: 2 for the engine's machine, otherwise 0 or 1 by bit 0 of the
// console number.
int CUserKeysPane::EventTarget(const Record& r) const {
  CSystemData* sd = Store();
  if (r.b[2] == 1) return 2;
  return sd && sd->GetConsoleSetupBit(CS_CONSOLE_NUMBER, 0, 0) ? 1 : 0;
}

// Called for presses, releases and polarity changes alike. It looks up the present state itself,
// so functions that should act once have to test pressed, and momentary ones use the release too.
void CUserKeysPane::DoKeyAction(int source, int key) {
  CSystemData* sd = Store();
  if (!sd || source < SOURCE_KEY || source > SOURCE_ENGINE_GPI || !IsUserKey(key)) return;
  const int page = PageOfSource(source, m_nPage);
  const Record r = RecordOf(page, key);
  const bool pressed = SourcePressed(source, key);
  // Some functions count a key press only on the GPI pages.
  const bool pressedOnGpiPages = source == SOURCE_KEY && m_nPage == PAGE_USER_DEFINE ? false : pressed;
  const uint8_t target = static_cast<uint8_t>(EventTarget(r));
  switch (r.code()) {
    case UKF_MMC_TRANSPORT:
      if (pressed) {
        const uint8_t data[] = {target, 0, 0xF0, 0x7F, r.b[3], 0x06, r.b[4], 0xF7};
        sd->SendEventStr(EVENT_MMC, data, sizeof(data));
      }
      break;
    case UKF_MMC_LOCATE:
      if (pressed) {
        // MMC locate: after 0x44 0x06 0x01 come hours, minutes, seconds and frames from record
        // bytes 4 to 7, with the subframes fixed at 0.
        const uint8_t data[] = {target, 0, 0xF0, 0x7F, r.b[3], 0x06, 0x44, 0x06, 0x01, r.b[4], r.b[5], r.b[6], r.b[7], 0x00, 0xF7};
        sd->SendEventStr(EVENT_MMC, data, sizeof(data));
      }
      break;
    case UKF_GPI_TRANSPORT:
    case UKF_GPI_OUT_CONTROL:
      // Called on release as well, since a momentary output must fall back. The value 1 has no
      // effect here because SetGpiOut reads the press state of these sources.
      if (r.b[3] < kGpiPorts && r.b[2] <= 1) SetGpiOut(source, key, r.b[3] + kGpiPorts * r.b[2], 1);
      break;
    case UKF_REMOTE_TRANSPORT:
      if (pressed) SendRemoteTransport(r);
      break;
    case UKF_REMOTE_LOCATE:
      if (pressed) SendRemoteLocate(r);
      break;
    case UKF_SCENE_INC_DEC: SceneStep(r, pressed); break;
    case UKF_TAP_TEMPO:
      // Tap keys on the GPI pages show whether their input is active, so they are refreshed on
      // both edges before the tap is looked at.
      for (int k = 0; k < USER_KEY_COUNT; ++k) {
        if (RecordOf(PAGE_CONSOLE_GPI, k).code() == UKF_TAP_TEMPO) RefreshLedState(PAGE_CONSOLE_GPI, k);
        if (RecordOf(PAGE_ENGINE_GPI, k).code() == UKF_TAP_TEMPO) RefreshLedState(PAGE_ENGINE_GPI, k);
      }
      if (source == SOURCE_KEY) {
        // Key presses are timed here, while an input moves the focus to the tempo knob, provided
        // an effect page is open and no popup covers it.
        if (pressed) Tap(key);
      } else if (pressed && Simulated() && !m_Host.PopupOpen() &&
                 (sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK) == FUNCTION_EFFECT &&
                 sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_EFFECT, 0) < kEffectPages) {
        m_Host.FocusTempoKnob();
      }
      break;
    case UKF_MONITOR_SOURCE:
      if (pressed) MonitorSource(r);
      break;
    case UKF_SWITCH:
      // The two tracking switches are exempt from the source check and also work from a GPI input
      // outside simulation.
      if (ActionAllowed(source) || r.b[4] == SWITCH_TRACKING_ENABLE || r.b[4] == SWITCH_TRACKING_LOCK)
        Switch(r, pressed);
      break;
    case UKF_PAGE_SELECT:
      if (pressed && ActionAllowed(source)) PageSelect(r);
      break;
    case UKF_BOOKMARK:
      if (ActionAllowed(source)) Bookmark(key, r);
      break;
    case UKF_TB_ENGINE_B:
      if (r.b[3] == 0 && sd->m_bOffline) {
        // With byte 2 at 1 talkback follows the contact; otherwise each press toggles it and the
        // release is ignored.
        if (r.b[2] == 1)
          sd->SetConsoleSetupBit(CS_TALKBACK, 0, pressedOnGpiPages ? 1 : 0, 0);
        else if (pressedOnGpiPages)
          sd->SetConsoleSetupBit(CS_TALKBACK, 0, sd->GetConsoleSetupBit(CS_TALKBACK, 0, 0) ? 0 : 1, 0);
      }
      break;
    case UKF_USER_LED:
      // The input leaves the LED bit alone if m_nPage1Led holds 1 for that key.
      if (Simulated() && r.b[3] < USER_KEY_COUNT && m_nPage1Led[r.b[3]] != 1)
        sd->SetConsoleSetupBit(UserKeyAddressTable[PAGE_USER_DEFINE].led, r.b[3], pressedOnGpiPages ? 1 : 0, 0);
      break;
    case UKF_INPUT_DCA_ON: {
      const int c = r.b[3];
      if (sd->IsPreviewOn()) break;
      // Same number ranges as in RefreshLedState. A press sets an input's bit but clears a
      // master's, so that "pressed" lights the LED in both cases.
      if (c < 112)
        sd->SetSceneBit(QuickInputBitAddress(2838, c), c % 8, pressedOnGpiPages ? 1 : 0);
      else if (c < 124)
        sd->SetSceneBit(GroupMasterBitAddress(10004, c - 112), c % 8, pressedOnGpiPages ? 0 : 1);
      break;
    }
    case UKF_GEQ_SELECT:
      if (PressedBit(m_nPage, key) && !GetSkinHost().m_bOperationBusy && sd->DialogFlag == DLG_NONE) {
        // The page byte is reset before the function changes, so the function opens on its first
        // page.
        sd->SetConsoleSetupByte(CS_GEQ_PAGE, 0, 0);
        if ((sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK) != kGeqFunction)
          sd->SetConsoleSetupByte(CS_FUNCTION, kGeqFunction, 0);
        sd->SetConsoleSetupByte(CS_SELECTED_GEQ, r.b[4], 0);
      }
      break;
    case UKF_TC_EVENT:
      if (PressedBit(m_nPage, key)) TcEvent(r);
      break;
    case UKF_TALKBACK_DIRECT:
      if (source == SOURCE_KEY) TalkbackDirect(key, r, pressed);
      break;
    default: break;
  }
}

void CUserKeysPane::SendRemoteTransport(const Record& r) {
  CSystemData* sd = Store();
  const uint8_t target = static_cast<uint8_t>(EventTarget(r));
  const int command = r.b[4];
  if (RemoteType(r.b[2]) != 1) {
    // The closing byte is the sum of 0x20 and the command: command 16 sends 0x20, 0x10, 0x30.
    const uint8_t data[] = {target, 0, 0x20, static_cast<uint8_t>(command), static_cast<uint8_t>(0x20 + command)};
    sd->SendEventStr(EVENT_REMOTE, data, sizeof(data));
    return;
  }
  const int status = RemoteStatus(r.b[2]);
  const bool knownStatus = status == 'P' || status == 'U' || status == 'F' || status == 'B';
  uint8_t letters[2] = {0, 0};
  int count = 1;
  // For a type-1 machine the letter depends on status and command together. Command 1 sends 'W' in
  // status 'P' and 'P' otherwise; command 0 sends 'B' in 'P' or 'U', 'Y' in 'F' or an unknown
  // status, and 'S' in status 'B'.
  if (status == 'P' && command == 1) {
    letters[0] = 'W';
  } else if ((status == 'P' || status == 'U') && command == 0) {
    letters[0] = 'B';
  } else if ((status == 'F' || !knownStatus) && command == 0) {
    letters[0] = 'Y';
  } else {
    switch (command) {
      case 0: letters[0] = 'S'; break;
      case 1: letters[0] = 'P'; break;
      case 16: letters[0] = 'J', letters[1] = 'A', count = 2; break;
      case 32: letters[0] = 'J', letters[1] = 0xC1, count = 2; break;
      // A command without a letter sends nothing.
      default: return;
    }
  }
  const uint8_t data[] = {target, 0, letters[0], letters[1]};
  // Two routing bytes plus one or two letters; the unused second letter is not sent.
  sd->SendEventStr(EVENT_REMOTE, data, 2 + count);
}

void CUserKeysPane::SendRemoteLocate(const Record& r) {
  CSystemData* sd = Store();
  const uint8_t target = static_cast<uint8_t>(EventTarget(r));
  if (RemoteType(r.b[2]) != 1) {
    // Time is sent in BCD from record byte 7 back to byte 4, the reverse of the record's order.
    uint8_t data[] = {target, 0, 0x24, 0x31, static_cast<uint8_t>(ToBcd(r.b[7])), static_cast<uint8_t>(ToBcd(r.b[6])),
                      static_cast<uint8_t>(ToBcd(r.b[5])), static_cast<uint8_t>(ToBcd(r.b[4])), 0};
    int sum = 0;
    // The sum leaves out the two routing bytes. For record bytes 4 to 7 of 1, 2, 3, 4 it is 0x24 +
    // 0x31 + 10 = 0x5F.
    for (int i = 2; i < 8; ++i) sum += data[i];
    data[8] = static_cast<uint8_t>(sum & 0xFF);
    sd->SendEventStr(EVENT_REMOTE, data, sizeof(data));
    return;
  }
  // This format has no hour field, so hours are folded into four minute digits: 2 hours 15 minutes
  // are 135 and go out as 0x01, 0x35.
  const int minutes = 60 * r.b[4] + r.b[5];
  const uint8_t data[] = {target, 0, 'T', r.b[3], static_cast<uint8_t>(ToBcd(minutes / 100)),
                          static_cast<uint8_t>(ToBcd(minutes % 100)), static_cast<uint8_t>(ToBcd(r.b[6])),
                          static_cast<uint8_t>(ToBcd(r.b[7]))};
  sd->SendEventStr(EVENT_REMOTE, data, sizeof(data));
}

void CUserKeysPane::SceneStep(const Record& r, bool pressed) {
  CSystemData* sd = Store();
  // No step while a recall is in progress or a dialog of priority 4 or higher is open.
  if (!pressed || sd->m_bSceneBusy || FlagPriority(sd->DialogFlag) >= 4) return;
  const bool up = r.b[4] == 0;
  const int scene = sd->StepSceneNumber(sd->GetEngineSetupWord(ES_CURRENT_SCENE, -1), up ? SCENE_STEP_UP : SCENE_STEP_DOWN);
  if (scene == SCENE_NONE) return;
  // In simulation the pane recalls the scene itself. In both cases the screen is masked before the
  // step event goes out.
  if (Simulated()) m_Host.RecallSceneNumber(scene);
  m_Host.MaskForSceneRecall();
  sd->SendEventBit(EVENT_SCENE_STEP, up ? STEP_UP_BIT : STEP_DOWN_BIT, 1);
}

void CUserKeysPane::PageSelect(const Record& r) {
  CSystemData* sd = Store();
  if (GetSkinHost().m_bOperationBusy || sd->DialogFlag != DLG_NONE) return;
  const int current = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  switch (r.b[4]) {
    // Adds the step-back flag to the current number, while case 2 writes the bare number without
    // flags.
    case 1: sd->SetConsoleSetupByte(CS_FUNCTION, current | FUNCTION_STEP_BACK, 0); break;
    case 2: sd->SetConsoleSetupByte(CS_FUNCTION, current, 0); break;
    case 0: {
      int function = sd->GetConsoleSetupByte(CS_LAST_FUNCTION, 0);
      int page = sd->GetConsoleSetupByte(CS_LAST_PAGE, 0);
      // A function lying under the menu takes precedence over the stored last function, together
      // with the page it is on now.
      if (const int remembered = m_Host.FunctionUnderMenu(); remembered >= 0) {
        function = remembered;
        page = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + remembered, 0);
      }
      // The number is used as an offset into the page bytes, so it must be in range before the
      // write below.
      if (function >= FUNCTION_COUNT) return;
      sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + function, page, 0);
      if (function != current) sd->SetConsoleSetupByte(CS_FUNCTION, function, 0);
      break;
    }
    default: break;
  }
}

void CUserKeysPane::Bookmark(int key, const Record& r) {
  CSystemData* sd = Store();
  const int function = r.b[3];
  const int page = r.b[4];
  if (GetSkinHost().m_bOperationBusy || sd->DialogFlag != DLG_NONE || m_bHoldHandled) return;
  // Rejects an empty bookmark. BOOKMARK_MENU itself is allowed and skips the page write below.
  if (function > BOOKMARK_MENU || page >= BOOKMARK_PAGES) return;
  // The menu has no page byte of its own.
  if (function < FUNCTION_COUNT && sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0) != page)
    sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + function, page, 0);
  // Compared without the number mask, so a flag left in the byte counts as a difference and is
  // cleared by the write.
  if (sd->GetConsoleSetupByte(CS_FUNCTION, 0) != function) sd->SetConsoleSetupByte(CS_FUNCTION, function, 0);
  WriteLedBit(m_nPage, key, 1);
}

void CUserKeysPane::MonitorSource(const Record& r) {
  CSystemData* sd = Store();
  const int monitor = r.b[3];
  if (monitor > 1 || (monitor == 1 && m_bDual)) return;
  const auto mask = SelectionMask(r.b.data() + 4, false);
  // The key lights when both the sources and the mode match, so both have to be written.
  sd->SetConsoleSetupStr(CS_MONITOR_SOURCES + kMaskBytes * monitor, mask.data(), kMaskBytes, 0);
  sd->SetConsoleSetupByte(CS_MONITOR_MODE + monitor, MONITOR_MODE_KEYS, 0);
}

void CUserKeysPane::Switch(const Record& r, bool pressed) {
  CSystemData* sd = Store();
  // Byte 2 at 0 makes the key toggle on each press; any other value makes the switch follow the
  // key, which needs the release too. The tracking switches ignore this and toggle on each press.
  const bool latch = r.b[2] == 0;
  switch (r.b[4]) {
    case SWITCH_MUTE_DIRECT_RECALL:
      if (latch && pressed)
        sd->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) == 0 ? 1 : 0, 0);
      else if (!latch)
        sd->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, pressed ? 0 : 1, 0);
      break;
    case SWITCH_NAME_MODE:
      if (latch && pressed)
        sd->SetConsoleSetupBit(CS_NAME_MODE, 1, sd->GetConsoleSetupBit(CS_NAME_MODE, 1, 0) ? 0 : 1, 0);
      else if (!latch)
        sd->SetConsoleSetupBit(CS_NAME_MODE, 1, pressed ? 1 : 0, 0);
      break;
    case SWITCH_TRACKING_ENABLE:
      if (pressed) sd->SetTrackingBit(0, 0, sd->GetTrackingBit(0, 0) ? 0 : 1);
      break;
    case SWITCH_TRACKING_LOCK:
      if (pressed) sd->SetTrackingBit(2, 0, sd->GetTrackingBit(2, 0) ? 0 : 1);
      break;
    default: break;
  }
}

void CUserKeysPane::TalkbackDirect(int key, const Record& r, bool pressed) {
  CSystemData* sd = Store();
  // This key already owns the selection. A further press does nothing; the release decides between
  // keeping and restoring.
  if (m_byTalkbackKey == key) {
    if (pressed) return;
    // A short press latches. Pressed at 5000 and released at 5400, talkback stays on and the time
    // becomes 0, so the release after the next press restores. A release after 1500 ms restores at
    // once.
    if (m_dwTalkbackPressTime != 0 && m_Clock() - m_dwTalkbackPressTime < kTalkbackShortPressMs) {
      m_dwTalkbackPressTime = 0;
      return;
    }
    sd->SetConsoleSetupStr(CS_TALKBACK_ASSIGN, m_bySavedTalkback.data(), kMaskBytes, 0);
    sd->SetConsoleSetupBit(CS_TALKBACK, 0, m_nSavedTalkbackOn, 0);
    m_byTalkbackKey = 255;
    return;
  }
  // Also catches the release of a key whose selection another key has taken over.
  if (!pressed) return;
  // Saved only when no key owns the selection. Moving from one key to another must keep the
  // original assignment, not store the first key's.
  if (m_byTalkbackKey == 255) {
    m_nSavedTalkbackOn = sd->GetConsoleSetupBit(CS_TALKBACK, 0, 0);
    sd->GetConsoleSetupStr(CS_TALKBACK_ASSIGN, m_bySavedTalkback.data(), kMaskBytes, 0);
  }
  const auto mask = SelectionMask(r.b.data() + 4, true);
  sd->SetConsoleSetupStr(CS_TALKBACK_ASSIGN, mask.data(), kMaskBytes, 0);
  sd->SetConsoleSetupBit(CS_TALKBACK, 0, 1, 0);
  // 0 means that no press is being timed, so a clock value of 0 is stored as 1.
  m_dwTalkbackPressTime = std::max<uint32_t>(m_Clock(), 1);
  m_byTalkbackKey = static_cast<uint8_t>(key);
}

void CUserKeysPane::TcEvent(const Record& r) {
  CSystemData* sd = Store();
  switch (r.b[4]) {
    case 0: {
      const uint8_t data[] = {0, r.b[6], r.b[7]};
      sd->SendEventStr(EVENT_TC_EVENT, data, sizeof(data));
      break;
    }
    case 1: sd->SendEventByte(EVENT_TC_EVENT, 2); break;
    case 2: sd->SendEventByte(EVENT_TC_EVENT, 1); break;
    case 3: {
      int state = sd->GetTcEventByte(0);
      // Recall enable and manual exclude each other: turning one on clears the other, so state
      // 0x20 becomes 0x80 here. Turning one off leaves the other alone.
      state = (state & (1 << TC_RECALL_ENABLE_BIT)) ? state & ~(1 << TC_RECALL_ENABLE_BIT)
                                                     : (state & ~(1 << TC_MANUAL_BIT)) | (1 << TC_RECALL_ENABLE_BIT);
      sd->SetTcEventByte(0, state);
      // Enabling recall also sets the event number to 0xFFFF.
      if (state & (1 << TC_RECALL_ENABLE_BIT)) sd->SetCommonSetupWord(CM_TC_EVENT_NUMBER, 0xFFFF);
      break;
    }
    case 4: {
      int state = sd->GetTcEventByte(0);
      state = (state & (1 << TC_MANUAL_BIT)) ? state & ~(1 << TC_MANUAL_BIT)
                                              : (state & ~(1 << TC_RECALL_ENABLE_BIT)) | (1 << TC_MANUAL_BIT);
      sd->SetTcEventByte(0, state);
      break;
    }
    default: break;
  }
}

// ---- Tap tempo ------------------------------------------------------------------------------

void CUserKeysPane::BindTapTempo(int page, int key, bool enable) {
  CSystemData* sd = Store();
  if (!sd || page != PAGE_USER_DEFINE || !IsUserKey(key)) return;
  const Record r = RecordOf(page, key);
  uint8_t effect = 255;
  if (r.code() == UKF_TAP_TEMPO) {
    // Byte 4 at 0 follows the effect page on display; 1 to 8 name a fixed effect, so 3 means
    // effect 2. Larger values leave 255, no effect.
    if (r.b[4] == 0) {
      const int function = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
      const int shown = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_EFFECT, 0);
      if (function == FUNCTION_EFFECT && shown < kEffectPages) effect = static_cast<uint8_t>(shown);
    } else if (r.b[4] <= kEffects) {
      effect = static_cast<uint8_t>(r.b[4] - 1);
    }
  }
  m_byTapEffect[static_cast<size_t>(key)] = effect;
  bool on = false;
  if (effect != 255) {
    // The type is held in the low seven bits; bit 7 is removed before the range test.
    const int type = sd->GetSceneByte(EffectParamAddress(19861, effect)) & 0x7F;
    on = enable && type >= kTempoCapableFirst && type <= kTempoCapableLast;
  }
  m_bTapLedOn[static_cast<size_t>(key)] = on;
  // The tick only has work for a key with an effect whose LED flashes.
  bool flashing = false;
  for (size_t k = 0; k < m_bTapLedOn.size(); ++k) flashing = flashing || (m_bTapLedOn[k] && m_byTapEffect[k] != 255);
  // The host is told when the need changes, not on each call, so a running tick is not started
  // again.
  if (flashing != m_bPanelTickWanted) {
    m_bPanelTickWanted = flashing;
    m_Host.RunPanelTick(flashing);
  }
}

void CUserKeysPane::TapLedTick() {
  CSystemData* sd = Store();
  if (!sd) return;
  const uint32_t now = m_Clock();
  const int ledByte = UserKeyAddressTable[PAGE_USER_DEFINE].led;
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    const uint8_t effect = m_byTapEffect[static_cast<size_t>(k)];
    if (effect == 255 || !m_bTapLedOn[static_cast<size_t>(k)]) continue;
    // Length of a beat in milliseconds: a stored 100 is tempo 120 and gives 500. Adding the
    // minimum also keeps the divisor from being 0.
    const uint32_t beat = 60000u / static_cast<uint32_t>(sd->GetSceneWord(EffectTempoAddress(effect)) + kTempoMin);
    // Unsigned subtraction gives the right distance even when the clock has wrapped round.
    const uint32_t since = now - m_dwTapLedTime[static_cast<size_t>(k)];
    if (since >= beat) {
      if (!sd->GetConsoleSetupBit(ledByte, k, 0)) sd->SetConsoleSetupBit(ledByte, k, 1, 0);
      // The beat is measured from this tick, while the LED goes off once 60 ms have passed.
      m_dwTapLedTime[static_cast<size_t>(k)] = now;
    } else if (since >= kTapFlashOnMs && sd->GetConsoleSetupBit(ledByte, k, 0)) {
      sd->SetConsoleSetupBit(ledByte, k, 0, 0);
    }
  }
}

void CUserKeysPane::Tap(int key) {
  CSystemData* sd = Store();
  const size_t k = static_cast<size_t>(key);
  const uint32_t now = m_Clock();
  // 0 marks the first tap of a series, which has no interval yet and just resets the count.
  if (m_dwTapTime[k] != 0) {
    // The three latest intervals are kept in turn, the fourth overwriting the first.
    m_dwTapInterval[k][static_cast<size_t>(m_nTapCount[k] % 3)] = now - m_dwTapTime[k];
    ++m_nTapCount[k];
    const uint8_t effect = m_byTapEffect[k];
    // A tempo is set from the fourth tap on, when three intervals exist. Four taps 500 ms apart
    // give a mean of 500, tempo 120 and a stored 100.
    if (m_nTapCount[k] >= 3 && effect != 255) {
      const uint32_t mean = (m_dwTapInterval[k][0] + m_dwTapInterval[k][1] + m_dwTapInterval[k][2]) / 3;
      const int tempo = std::clamp(static_cast<int>(60000u / std::max<uint32_t>(mean, 1)), kTempoMin, kTempoMax);
      // A tempo that would drive a synchronised time or frequency out of its range is refused.
      const int address = EffectTempoAddress(effect);
      // The word is written only if it differs and SetEffectTempo returns 0.
      if (sd->GetSceneWord(address) != tempo - kTempoMin && sd->SetEffectTempo(effect, tempo) == 0)
        sd->SetSceneWord(address, tempo - kTempoMin);
    }
  } else {
    m_nTapCount[k] = 0;
  }
  m_dwTapTime[k] = std::max<uint32_t>(now, 1);
  // Set again at each tap, so expiry is counted from the last one.
  SetTimer(kTapExpiryTimer, kTapExpiryMs);
}

void CUserKeysPane::ExpireTaps() {
  const uint32_t now = m_Clock();
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    const size_t i = static_cast<size_t>(k);
    // One timer serves all keys, so each key's own age is checked. A key tapped more recently
    // keeps its series.
    if (m_dwTapTime[i] == 0 || now - m_dwTapTime[i] <= kTapExpiryMs) continue;
    m_dwTapTime[i] = 0;
    m_dwTapInterval[i] = {};
    m_nTapCount[i] = 0;
  }
}

void CUserKeysPane::OnTapInterval(int milliseconds) {
  CSystemData* sd = Store();
  // 3000 ms is the interval of the lowest tempo, 20.
  if (!sd || milliseconds <= 0 || milliseconds > 3000 || !Simulated() || m_Host.PopupOpen()) return;
  if ((sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK) != FUNCTION_EFFECT) return;
  const int effect = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_EFFECT, 0);
  if (effect >= kEffectPages) return;
  const int tempo = 60000 / milliseconds;
  // An interval too short is refused, not clamped as in Tap: 200 ms gives 300 and passes, 199 ms
  // gives 301 and is dropped.
  if (tempo < kTempoMin || tempo > kTempoMax || sd->SetEffectTempo(effect, tempo) != 0) return;
  sd->SetSceneWord(EffectTempoAddress(effect), tempo - kTempoMin);
}

// ---- Flashing of remote PLAY keys -------------------------------------------------------------

void CUserKeysPane::SetFlashKey(int page, int key, bool on) {
  if (!IsUserKeyPage(page) || !IsUserKey(key)) return;
  // One mask per page with one bit per key; pages start at 1, hence the index.
  uint8_t& mask = m_byFlashMask[static_cast<size_t>(page - 1)];
  mask = on ? (mask | (1 << key)) : (mask & ~(1 << key));
}

void CUserKeysPane::StartFlashing(bool on) {
  m_bFlashing = on;
  if (on)
    SetTimer(kFlashTimer, kFlashMs);
  else
    KillTimer(kFlashTimer);
}

void CUserKeysPane::FlashTick() {
  CSystemData* sd = Store();
  if (!sd) return;
  // With no key to flash, the LED bytes are left untouched and flashing is marked as off.
  if (std::all_of(m_byFlashMask.begin(), m_byFlashMask.end(), [](uint8_t m) { return m == 0; })) {
    m_bFlashing = false;
    return;
  }
  // One phase is shared by all pages, so the keys blink together.
  m_bFlashPhase = !m_bFlashPhase;
  for (int page = USER_KEY_PAGE_FIRST; page <= USER_KEY_PAGE_LAST; ++page) {
    const uint8_t mask = m_byFlashMask[static_cast<size_t>(page - 1)];
    if (mask == 0) continue;
    const int address = UserKeyAddressTable[static_cast<size_t>(page)].led;
    const int before = page == PAGE_ENGINE_GPI ? sd->GetEngineSetupByte(address, -1) : sd->GetConsoleSetupByte(address, 0);
    // Only bits in the mask change: from 0x09 with mask 0x02 the byte becomes 0x0B in one phase
    // and 0x09 in the other. Other keys' LEDs are kept.
    const int after = m_bFlashPhase ? (before | mask) : (before & ~mask);
    if (after == before) continue;
    if (page == PAGE_ENGINE_GPI)
      sd->SetEngineSetupByte(address, after, -1);
    else
      sd->SetConsoleSetupByte(address, after, 0);
  }
}
