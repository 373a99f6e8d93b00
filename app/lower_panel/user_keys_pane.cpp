/*
 * Draws eight soft keys, derives their captions and LEDs from assignment records in the system
 * data store, and turns presses into writes to that store. A click changes just the pressed bit;
 * OnKeyPressBit then reads the key's record afresh, runs its function and settles the LED. The
 * page shown, m_nPage, selects the record table, so it has to be set before captions or LEDs are
 * refreshed. An LED exists twice, as a stored bit and as the button's light: WriteLedBit changes
 * the first, RefreshKeyLed copies it to the second. Timers add the bookmark hold and store, the
 * end of GPI output pulses, LED flashing and the expiry of taps.
 */
#include "app/lower_panel/user_keys_pane.h"

#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/tick.h"
#include "screens/page/function_captions.h"

namespace {

constexpr ui::Rect kPaneRect{96, 541, 796, 592};
constexpr int kKeyPitch = 84;
constexpr int kKeyLeft = 18;
constexpr int kKeyWidth = 74;
constexpr int kKeyHeight = 50;
constexpr int kKeyFont = 15;
constexpr ui::COLORREF kKeyOnColour = 0xFFFFFF;
constexpr ui::COLORREF kKeyOffColour = 0;

// Timer ids share one number space in this window: 1 is the hold, 2-17 the GPI pulses, 20 the
// flashing, 31 the tap expiry and 32 the store. A new timer needs an id outside these.
constexpr ui::UINT kBookmarkHoldTimer = 1;
constexpr ui::UINT kBookmarkStoreTimer = 32;
constexpr uint32_t kBookmarkHoldMs = 2000;
constexpr uint32_t kBookmarkStoreMs = 500;

// Console Setup A bytes the captions and the enabled states read.
constexpr int DUAL_CONSOLE_BIT = 1;
// Offset of the TC event state byte; while none of the 0xA0 bits is set in it, TC event keys with
// parameter 0-2 are disabled.
constexpr int TC_EVENT_STATE = 0;
constexpr int TC_RUNNING_BITS = 0xA0;

const char* const kStereoInputNames[] = {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R",
                                         "STIN4L", "STIN4R", "STIN5L", "STIN5R", "STIN6L", "STIN6R",
                                         "STIN7L", "STIN7R", "STIN8L", "STIN8R"};
const char* const kDcaNames[] = {"DCA 1", "DCA 2", "DCA 3", "DCA 4",  "DCA 5",  "DCA 6",
                                 "DCA 7", "DCA 8", "DCA 9", "DCA10", "DCA11", "DCA12"};
const char* const kSceneStepNames[] = {"INC", "DEC", "LAST"};
const char* const kPageSelectNames[] = {"LAST", "PREV.", "NEXT"};
// Indexed by record byte 4 of a switch key, so the order is fixed by the stored values.
const char* const kSwitchCaptions[] = {"\nFADE\nManual",    "\nMute /\nD.Recall", "\nNameMode\nCH/Unit",
                                       "\nR-Flip\nMODULE",  "\nR-Flip\nCH/MIX",   "\nTRACKING\nEnable",
                                       "\nTRACKING\nLock"};
const char* const kGeqNames[] = {"GEQ 1", "GEQ 2", "GEQ 3", "GEQ 4",  "GEQ 5",  "GEQ 6",  "GEQ 7",  "GEQ 8",
                                 "GEQ 9", "GEQ10", "GEQ11", "GEQ12", "GEQ13", "GEQ14", "GEQ15", "GEQ16"};

CSystemData* Store() { return CSystemData::Instance(); }


// Bounds-checked lookup: an index outside the table gives nullptr, which callers test so that a
// bad record byte never reaches snprintf as text.
template <size_t N>
const char* Pick(const char* const (&names)[N], int index) {
  return index >= 0 && index < static_cast<int>(N) ? names[index] : nullptr;
}

// Device ids are stored from 0 and shown from 1: 0 gives "MMC 001", 126 gives "MMC 127", while 127
// addresses all devices.
void MmcTarget(char* out, size_t size, int deviceId) {
  if (deviceId == 127)
    std::snprintf(out, size, "MMC ALL");
  else
    std::snprintf(out, size, "MMC %03d", deviceId + 1);
}

}  // namespace

// Without a clock argument the platform tick is used; passing one lets the caller control time.
// The effect numbers start at 255, outside the 0-8 a tap-tempo record can name.
CUserKeysPane::CUserKeysPane(UserKeysHost& host, Clock clock) : m_Host(host), m_Clock(clock ? clock : plat::TickCount) {
  m_byTapEffect.fill(255);
  if (CSystemData* sd = Store()) {
    // The order must match the list at m_byCached in the header, since the entries are told apart
    // by position alone. Starting from the current bytes gives later changes something to be
    // compared with.
    m_byCached = {static_cast<uint8_t>(sd->GetConsoleStatusByte(CST_GPI_IN, 0)),
                  static_cast<uint8_t>(sd->GetEngineStatusByte(EST_GPI_IN, -1)),
                  static_cast<uint8_t>(sd->GetConsoleSetupByte(CS_REMOTE_TYPE, 0)),
                  static_cast<uint8_t>(sd->GetEngineSetupByte(ES_REMOTE_TYPE, -1)),
                  static_cast<uint8_t>(sd->GetConsoleStatusByte(CST_REMOTE_STATUS, 0)),
                  static_cast<uint8_t>(sd->GetEngineStatusByte(EST_REMOTE_STATUS, -1))};
    m_bDual = sd->GetCommonSetupBit(CM_SYSTEM, DUAL_CONSOLE_BIT) != 0;
  }
}

CUserKeysPane::~CUserKeysPane() = default;

// The keys are created as children of this window, so OnCreate runs only after the window itself
// exists; on failure no key is made.
bool CUserKeysPane::Create(ui::Window* parent) {
  if (!ui::Window::Create(parent, kPaneRect, 0, ui::WS_CHILD | ui::WS_VISIBLE)) return false;
  OnCreate();
  return true;
}

void CUserKeysPane::OnCreate() {
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    // Key k spans x = 18 + 84k to 92 + 84k, leaving a gap of 10; key 7 ends at 680, inside the
    // 700-wide pane.
    const ui::Rect rect{kKeyLeft + kKeyPitch * k, 0, kKeyLeft + kKeyWidth + kKeyPitch * k, kKeyHeight};
    m_Keys[static_cast<size_t>(k)].Create("", ui::WS_CHILD | ui::WS_VISIBLE, rect, this,
                                          static_cast<ui::UINT>(USER_KEY_FIRST_ID + k), BUTTON_HOLD_LED, false,
                                          kKeyOnColour, kKeyOffColour);
    m_Keys[static_cast<size_t>(k)].SetFont(kKeyFont);
  }
  // Comes before the scan of the inputs, so captions and LEDs are set up once before any action
  // can change them.
  ShowPage(PAGE_USER_DEFINE);
  // Inputs already active at start drive their transports and outputs now.
  for (int source = SOURCE_CONSOLE_GPI; source <= SOURCE_ENGINE_GPI; ++source) {
    // Only the two functions that follow an input's level are started here; running others, such
    // as a scene step, would trigger them merely because the program was opened. IsGpiInActive
    // counts sides from 0, hence source - 1.
    for (int k = 0; k < USER_KEY_COUNT; ++k) {
      const int code = RecordOf(PageOfSource(source, m_nPage), k).code();
      if (IsGpiInActive(source - 1, k) && (code == UKF_GPI_TRANSPORT || code == UKF_GPI_OUT_CONTROL))
        DoKeyAction(source, k);
    }
  }
}

ui::LRESULT CUserKeysPane::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case ui::WM_TIMER: OnTimer(static_cast<ui::UINT>(wParam)); return 0;
    default: return Window::WindowProc(msg, wParam, lParam);
  }
}

// ---- Records and bits ---------------------------------------------------------------------

int CUserKeysPane::PageOfSource(int source, int shownPage) {
  // Each GPI source has a fixed page whatever is on screen; any other source means the key on the
  // page shown.
  return source == SOURCE_CONSOLE_GPI ? PAGE_CONSOLE_GPI : source == SOURCE_ENGINE_GPI ? PAGE_ENGINE_GPI : shownPage;
}

// Without a store, or for a page or key out of range, the result is a default record, so callers
// need no check of their own.
CUserKeysPane::Record CUserKeysPane::RecordOf(int page, int key) const {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return {};
  // Lower-panel pages 1-3 show the record tables in their order.
  return ReadAssignRecord(*sd, page - PAGE_USER_DEFINE, key);
}

// The address table is indexed by page directly, row 0 being spare here, whereas RecordOf
// subtracts 1 for its table number. Engine GPI bits live in the Engine Setup, the other two pages'
// in the Console Setup.
int CUserKeysPane::PressedBit(int page, int key) const {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return 0;
  const int address = UserKeyAddressTable[static_cast<size_t>(page)].pressed;
  return page == PAGE_ENGINE_GPI ? sd->GetEngineSetupBit(address, key, -1) : sd->GetConsoleSetupBit(address, key, 0);
}

int CUserKeysPane::LedBit(int page, int key) const {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return 0;
  const int address = UserKeyAddressTable[static_cast<size_t>(page)].led;
  return page == PAGE_ENGINE_GPI ? sd->GetEngineSetupBit(address, key, -1) : sd->GetConsoleSetupBit(address, key, 0);
}

// Changes the stored bit only and writes even if it already has that value; ApplyLed is the
// variant that compares first. Any nonzero `on` is stored as 1.
void CUserKeysPane::WriteLedBit(int page, int key, int on) {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return;
  const int address = UserKeyAddressTable[static_cast<size_t>(page)].led;
  if (page == PAGE_ENGINE_GPI)
    sd->SetEngineSetupBit(address, key, on ? 1 : 0, -1);
  else
    sd->SetConsoleSetupBit(address, key, on ? 1 : 0, 0);
}

void CUserKeysPane::WritePressedBit(int page, int key, int value) {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return;
  const int address = UserKeyAddressTable[static_cast<size_t>(page)].pressed;
  if (page == PAGE_ENGINE_GPI)
    sd->SetEngineSetupBit(address, key, value, -1);
  else
    sd->SetConsoleSetupBit(address, key, value, 0);
}

// `index` must be 0-7 and is not checked. Records lie one after another, so byte 4 of key 3 is at
// record[4] + 24.
void CUserKeysPane::WriteRecordByte(int page, int key, int index, int value) {
  CSystemData* sd = Store();
  if (!sd || !IsUserKeyPage(page) || !IsUserKey(key)) return;
  const int address = UserKeyAddressTable[static_cast<size_t>(page)].record[static_cast<size_t>(index)] +
                      USER_KEY_RECORD_SIZE * key;
  if (page == PAGE_ENGINE_GPI)
    sd->SetEngineSetupByte(address, value, -1);
  else
    sd->SetConsoleSetupByte(address, value, 0);
}

bool CUserKeysPane::Simulated() const {
  CSystemData* sd = Store();
  return sd && sd->IsVirtualCmuActive();
}

// ---- Page, LEDs and captions --------------------------------------------------------------

void CUserKeysPane::ShowPage(int page) {
  // An invalid page leaves the current one showing.
  if (!IsUserKeyPage(page)) return;
  m_nPage = page;
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    // The stored LED state is brought up to date first, because RefreshKeyLed afterwards copies
    // that bit to the button.
    RefreshLedState(page, k);
    UpdateKeyCaption(k);
    RefreshKeyLed(page, k);
  }
  // Tap tempo is bound for the page 1 keys whichever page is shown, as UpdateKeyCaption enables
  // such keys on that page only.
  for (int k = 0; k < USER_KEY_COUNT; ++k) BindTapTempo(PAGE_USER_DEFINE, k, true);
}

// On the GPI pages these functions are the console's own unless the simulation answers for it:
// the PC neither lights nor runs them then.
bool CUserKeysPane::ConsoleRunsOnGpiPage(int page, const Record& r) const {
  if (page == PAGE_USER_DEFINE || Simulated()) return false;
  const int code = r.code();
  return code == UKF_PAGE_SELECT || code == UKF_BOOKMARK || code == UKF_USER_LED ||
         (code == UKF_SWITCH && (r.b[4] == SWITCH_MUTE_DIRECT_RECALL || r.b[4] == SWITCH_NAME_MODE));
}

// The two flip switches are exempt on every page, the functions the console runs itself only on
// the GPI pages.
bool CUserKeysPane::LedLeftAlone(int page, const Record& r) const {
  const bool flip = r.code() == UKF_SWITCH && (r.b[4] == SWITCH_FLIP_MODULE || r.b[4] == SWITCH_FLIP_CHANNEL_MIX);
  return flip || ConsoleRunsOnGpiPage(page, r);
}

// Called for any page, but only the shown one has buttons to light; calls for the others are
// dropped.
void CUserKeysPane::RefreshKeyLed(int page, int key) {
  if (page != m_nPage || !IsUserKey(key) || !IsCreated()) return;
  if (LedLeftAlone(page, RecordOf(page, key))) return;
  m_Keys[static_cast<size_t>(key)].SetLed(LedBit(page, key));
}

// Darkens the button without touching the stored bit, so a later RefreshKeyLed can bring the light
// back.
void CUserKeysPane::ShowLedOff(int page, int key) {
  if (page == m_nPage && IsUserKey(key) && IsCreated()) m_Keys[static_cast<size_t>(key)].SetLed(0);
}

// m_nPage1Led keeps the rule's own result, before tally is mixed in. With `on` 0 and tally lit, 0
// is remembered but 1 is written, so the two may differ. `on` has to be 0 or 1, as it is compared
// with a bit; `always` writes even when equal.
void CUserKeysPane::ApplyLed(int page, int key, int on, bool always) {
  if (page == PAGE_USER_DEFINE) {
    m_nPage1Led[static_cast<size_t>(key)] = on;
    if (IsTallyLit(key)) on = 1;
  }
  if (always || LedBit(page, key) != on) WriteLedBit(page, key, on);
}

// Record byte 2 picks the side: 1 is the engine, any other value the console. RemoteStatus follows
// the same rule.
int CUserKeysPane::RemoteType(int targetByte) const {
  CSystemData* sd = Store();
  if (!sd) return 0;
  return targetByte == 1 ? sd->GetEngineSetupByte(ES_REMOTE_TYPE, -1) : sd->GetConsoleSetupByte(CS_REMOTE_TYPE, 0);
}

int CUserKeysPane::RemoteStatus(int targetByte) const {
  CSystemData* sd = Store();
  if (!sd) return 0;
  return targetByte == 1 ? sd->GetEngineStatusByte(EST_REMOTE_STATUS, -1) : sd->GetConsoleStatusByte(CST_REMOTE_STATUS, 0);
}

// Builds the text from the record on the shown page, then decides whether the button is enabled.
// Lines are separated by newlines, most captions starting with an empty one, and snprintf cuts
// whatever exceeds the 30-byte buffer.
void CUserKeysPane::UpdateKeyCaption(int key) {
  if (!IsUserKey(key)) return;
  CSystemData* sd = Store();
  if (!sd) return;
  const Record r = RecordOf(m_nPage, key);
  const uint8_t* b = r.b.data();
  const bool extraPage = m_nPage != PAGE_USER_DEFINE;
  char* caption = m_szCaptions[key];
  const size_t size = sizeof(m_szCaptions[key]);
  char first[16] = {};
  // A parameter outside its range of names leaves the caption as it was.
  switch (r.code()) {
    case UKF_MMC_TRANSPORT:
      MmcTarget(first, sizeof(first), b[3]);
      std::snprintf(caption, size, "\n%s\n%s", first, TransportCommandText(1, b[4], 0));
      break;
    case UKF_GPI_TRANSPORT:
      std::snprintf(first, sizeof(first), "GPI %d", b[3] + 1);
      std::snprintf(caption, size, "\n%s\n%s", first, TransportCommandText(3, b[4], 0));
      break;
    case UKF_REMOTE_TRANSPORT:
      std::snprintf(caption, size, "\n%s\n%s", "REMOTE", TransportCommandText(4, b[4], RemoteType(b[2])));
      break;
    case UKF_MMC_LOCATE:
      MmcTarget(first, sizeof(first), b[3]);
      // The mask drops bits 5 and 6 of the hours byte, so 0x61 is shown as 01.
      std::snprintf(caption, size, "\n%s\n%02d:%02d:%02d", first, b[4] & 0x9F, b[5], b[6]);
      break;
    case UKF_REMOTE_LOCATE:
      // Only remote type 1 has its device number shown.
      if (RemoteType(b[2]) == 1)
        std::snprintf(first, sizeof(first), "RS422:%02d", b[3]);
      else
        std::snprintf(first, sizeof(first), "RS422");
      std::snprintf(caption, size, "\n%s\n%02d:%02d:%02d", first, b[4] & 0x9F, b[5], b[6]);
      break;
    case UKF_GPI_OUT_CONTROL: std::snprintf(caption, size, "\nGPI %d\nDIRECT", b[3] + 1); break;
    case UKF_SCENE_INC_DEC:
      if (const char* text = Pick(kSceneStepNames, b[4])) std::snprintf(caption, size, "\nSCENE\n%s", text);
      break;
    case UKF_TAP_TEMPO:
      if (b[4] >= 1 && b[4] <= 8)
        std::snprintf(caption, size, "\nTapTempo\nEFFECT %d", b[4]);
      else if (b[4] == 0)
        std::snprintf(caption, size, "\nTapTempo\n");
      break;
    case UKF_MONITOR_SOURCE: {
      if (b[3] > 1) break;
      std::snprintf(first, sizeof(first), "MON %c", 'A' + b[3]);
      // Up to four selections can be set, but there is room for one name, so the smallest stands
      // for them all; with none set the second line is empty.
      const int smallest = SmallestSelection(b + 4);
      std::snprintf(caption, size, "\n%s\n%s", first, smallest < 0 ? "" : MonitorSelectionName(smallest, false));
      break;
    }
    case UKF_SWITCH:
      if (const char* text = Pick(kSwitchCaptions, b[4])) std::snprintf(caption, size, "%s", text);
      break;
    case UKF_PAGE_SELECT:
      if (const char* text = Pick(kPageSelectNames, b[4])) std::snprintf(caption, size, "\nPAGE SEL\n%s", text);
      break;
    case UKF_BOOKMARK: {
      const int variant = sd->GetCommonSetupByte(CM_PAIR_MODE);
      // The order matters: 255 would lie outside the name tables, and function 24 lies inside them
      // but is shown as MENU whatever its page byte says.
      if (b[3] == BOOKMARK_NONE || b[4] == BOOKMARK_NONE) {
        std::snprintf(caption, size, "\nBOOKMARK");
      } else if (b[3] == BOOKMARK_MENU) {
        std::snprintf(caption, size, "\nBOOKMARK\nMENU");
      } else if ((variant == 0 || variant == 1) && b[3] < BOOKMARK_FUNCTIONS && b[4] < BOOKMARK_PAGES) {
        std::snprintf(caption, size, "\nBOOKMARK\n%s",
                      BookmarkPageNames[static_cast<size_t>(variant)][b[3]][b[4]]);
      }
      break;
    }
    case UKF_TB_ENGINE_B:
      // Byte 3 is 0 for TB ON and 1 for ENGINE B; on page 1 the caption is not touched.
      if (extraPage && b[3] <= 1) std::snprintf(caption, size, "%s", b[3] == 0 ? "\nTB ON" : "\nENGINE B");
      break;
    case UKF_USER_LED:
      if (extraPage) std::snprintf(caption, size, "\nUser DEF\nLED %d", b[3] + 1);
      break;
    case UKF_INPUT_DCA_ON: {
      if (!extraPage) break;
      const int c = b[3];
      // One number covers three ranges: 0-95 input channels, 96-111 stereo inputs, 112-123 DCAs.
      // So 97 is STIN1R and 112 is DCA 1; from 124 on the caption stays as it was.
      if (c < 96) {
        char name[DISPLAY_NAME_SIZE] = {};
        int shown = 0;
        sd->GetInputChannelName(c, name, &shown, 0);
        std::snprintf(caption, size, "\nINPUT ON\n%s", name);
      } else if (c < 112) {
        std::snprintf(caption, size, "\nINPUT ON\n%s", kStereoInputNames[c - 96]);
      } else if (c < 124) {
        std::snprintf(caption, size, "\nDCA ON\n%s", kDcaNames[c - 112]);
      }
      break;
    }
    case UKF_GEQ_SELECT:
      if (const char* text = Pick(kGeqNames, b[4]); text && !extraPage) std::snprintf(caption, size, "\nPAGE SEL\n%s", text);
      break;
    case UKF_TC_EVENT: {
      if (extraPage) break;
      char second[16] = {};
      static const char* const kTcTexts[] = {nullptr, "Next RCL", "Prev RCL", "Enable", "Manual"};
      // The scene number is bytes 6 and 7, high byte first: 1 and 44 give 256 + 44 = "300 RCL".
      // The modulo keeps it to three digits. Entry 0 of the table is a placeholder for this case,
      // and a parameter above 4 leaves the line empty.
      if (b[4] == 0)
        std::snprintf(second, sizeof(second), "%03d RCL", ((b[6] << 8) | b[7]) % 1000);
      else if (const char* text = Pick(kTcTexts, b[4]))
        std::snprintf(second, sizeof(second), "%s", text);
      std::snprintf(caption, size, "\n%s\n%s", "TC Event", second);
      break;
    }
    case UKF_TALKBACK_DIRECT: {
      if (extraPage) break;
      const int smallest = SmallestSelection(b + 4);
      std::snprintf(caption, size, "\n%s\n%s", "TALKBACK", smallest < 0 ? "" : MonitorSelectionName(smallest, true));
      break;
    }
    // A code with no caption clears the old text, unlike a known code with a bad parameter.
    default: std::snprintf(caption, size, "\n "); break;
  }
  // The text is kept even before the window exists, so Caption() is valid without a button.
  if (!IsCreated()) return;
  CCButton& button = m_Keys[static_cast<size_t>(key)];
  button.SetText(caption);

  // Enabled state: the first rule that applies.
  const int code = r.code();
  bool enabled = true;
  if (code == UKF_TAP_TEMPO) {
    enabled = !extraPage;
  } else if (code == UKF_SWITCH && (b[4] == SWITCH_MANUAL_FADE || b[4] == SWITCH_FLIP_MODULE ||
                                    b[4] == SWITCH_FLIP_CHANNEL_MIX)) {
    // Disabling affects the button on screen; a pressed bit that arrives from elsewhere still goes
    // through OnKeyPressBit.
    enabled = false;
  } else if (code == UKF_TB_ENGINE_B && (b[3] == 1 || (b[3] == 0 && !sd->m_bOffline))) {
    // ENGINE B is always disabled, TB ON unless the program is offline.
    enabled = false;
  } else if (ConsoleRunsOnGpiPage(m_nPage, r)) {
    enabled = false;
  } else if (code == UKF_TC_EVENT) {
    // Needs a connection, and for parameters 0-2 a running state as well. With state 0x00, "Next
    // RCL" (1) is disabled but "Enable" (3) is not; with 0x20 both are enabled.
    enabled = !sd->m_bOffline && !((sd->GetTcEventByte(TC_EVENT_STATE) & TC_RUNNING_BITS) == 0 && b[4] < 3);
  } else if (code == UKF_MONITOR_SOURCE && b[3] == 1) {
    enabled = !m_bDual;
  }
  button.SetEnable(enabled);
}

// Pair mode only chooses between two sets of bookmark names, so a key whose name is the same in
// both keeps its caption. The bounds test also skips unset bookmarks (255), which have no table
// entry.
void CUserKeysPane::RefreshBookmarkCaptions() {
  for (int k = 0; k < USER_KEY_COUNT; ++k) {
    const Record r = RecordOf(m_nPage, k);
    if (r.code() != UKF_BOOKMARK || r.b[3] >= BOOKMARK_FUNCTIONS || r.b[4] >= BOOKMARK_PAGES) continue;
    if (std::strcmp(BookmarkPageNames[0][r.b[3]][r.b[4]], BookmarkPageNames[1][r.b[3]][r.b[4]]) != 0)
      UpdateKeyCaption(k);
  }
}

// ---- Presses --------------------------------------------------------------------------------

void CUserKeysPane::OnControlClicked(ui::UINT id, int state) {
  // Ids run from 1082 to 1089; anything else is not a soft key.
  const int key = static_cast<int>(id) - USER_KEY_FIRST_ID;
  if (!IsUserKey(key)) return;
  switch (state) {
    case 1: WritePressedBit(m_nPage, key, 1); break;
    case 0:
      // A release before the two seconds are up must stop the timer, or the bookmark would be
      // overwritten after a short press.
      KillTimer(kBookmarkHoldTimer);
      WritePressedBit(m_nPage, key, 0);
      break;
    case 2:
      // State 2 ends the press too, but marks the hold as handled, so the release that follows
      // does not recall the bookmark.
      m_bHoldHandled = true;
      KillTimer(kBookmarkHoldTimer);
      WritePressedBit(m_nPage, key, 0);
      break;
    default: break;
  }
}

// Runs for every change of a pressed bit on the shown page, whether it came from a click here or
// from elsewhere. Press and release each have an action part and an LED part.
void CUserKeysPane::OnKeyPressBit(int page, int key, int pressed) {
  if (page != m_nPage || !IsUserKey(key)) return;
  const Record r = RecordOf(page, key);
  const int code = r.code();
  // Monitor B cannot be operated in a dual console setup; UpdateKeyCaption disables its key by the
  // same test.
  if (code == UKF_MONITOR_SOURCE && r.b[3] == 1 && m_bDual) return;
  const bool sim = Simulated();
  const bool extraPage = page != PAGE_USER_DEFINE;
  CCButton& button = m_Keys[static_cast<size_t>(key)];
  if (pressed) {
    if (button.IsEnabled()) button.SetState(1, false);
    if (code == UKF_BOOKMARK) {
      // A bookmark does nothing on the press, because only the release or the timer tells a recall
      // from a store. The key is remembered since the timer message carries no key number.
      m_bHoldHandled = false;
      m_nHoldKey = key;
      if (!extraPage || sim) SetTimer(kBookmarkHoldTimer, kBookmarkHoldMs);
      return;
    }
    if (code == UKF_TB_ENGINE_B && r.b[3] == 1) WriteLedBit(page, key, 1);
    // These return before the general LED write below, so pressing them does not by itself light
    // the key.
    if (code == UKF_SWITCH || code == UKF_TB_ENGINE_B || code == UKF_INPUT_DCA_ON) {
      DoKeyAction(SOURCE_KEY, key);
      return;
    }
    // The console runs these itself on the GPI pages; acting here too would do it twice.
    if (extraPage && !sim && (code == UKF_PAGE_SELECT || code == UKF_USER_LED)) return;
    WriteLedBit(page, key, 1);
    DoKeyAction(SOURCE_KEY, key);
    return;
  }
  // Functions that last as long as the key is held get their release here, and a bookmark is
  // recalled unless the hold has already been used up.
  switch (code) {
    case UKF_GPI_TRANSPORT:
    case UKF_GPI_OUT_CONTROL:
    case UKF_SWITCH:
    case UKF_TB_ENGINE_B:
    case UKF_INPUT_DCA_ON:
    case UKF_TALKBACK_DIRECT: DoKeyAction(SOURCE_KEY, key); break;
    case UKF_REMOTE_TRANSPORT: RefreshLedState(page, key); break;
    case UKF_BOOKMARK:
      if (!m_bHoldHandled && (!extraPage || sim)) DoKeyAction(SOURCE_KEY, key);
      break;
    case UKF_USER_LED:
      if (sim) DoKeyAction(SOURCE_KEY, key);
      break;
    default: break;
  }
  // Settles the LED after the release. Functions with a lasting state go back to their stored bit,
  // the momentary ones in the default branch go dark, and on page 1 tally keeps either kind lit.
  if (!ConsoleRunsOnGpiPage(page, r)) {
    switch (code) {
      case UKF_GPI_TRANSPORT:
      case UKF_REMOTE_TRANSPORT:
      case UKF_GPI_OUT_CONTROL:
      case UKF_MONITOR_SOURCE:
      case UKF_SWITCH:
      case UKF_BOOKMARK:
      case UKF_TB_ENGINE_B:
      case UKF_INPUT_DCA_ON:
      case UKF_TALKBACK_DIRECT:
        if (!extraPage && IsTallyLit(key))
          WriteLedBit(page, key, 1);
        else
          RefreshKeyLed(page, key);
        break;
      case UKF_TC_EVENT:
        if (!extraPage && IsTallyLit(key))
          WriteLedBit(page, key, 1);
        else if (r.b[4] < 3)
          WriteLedBit(page, key, 0);
        break;
      default: WriteLedBit(page, key, !extraPage && IsTallyLit(key) ? 1 : 0); break;
    }
  }
  if (button.IsEnabled()) button.SetState(0, false);
}

// ---- Timers -----------------------------------------------------------------------------------

void CUserKeysPane::OnTimer(ui::UINT id) {
  if (id == kBookmarkHoldTimer) {
    KillTimer(kBookmarkHoldTimer);
    OnBookmarkHold();
  } else if (id == kBookmarkStoreTimer) {
    KillTimer(kBookmarkStoreTimer);
    StoreBookmark();
  } else if (id >= 2 && id <= 17) {
    // Ids 2-17 map to ports 0-15, so timer 10 is port 8, the first engine output.
    const int port = static_cast<int>(id) - 2;
    // The pulse is marked as over before the output is considered, and the timer is stopped
    // because it would otherwise repeat.
    m_byPulseState[static_cast<size_t>(port)] = 0;
    KillTimer(id);
    const int kind = m_nPulseSource[static_cast<size_t>(port)];
    const int key = m_nPulseKey[static_cast<size_t>(port)];
    // An output whose key or input is still held stays on past its pulse and is left for the
    // release to end; a source of any other kind counts as not held.
    const bool active = kind == SOURCE_KEY ? PressedBit(m_nPage, key) != 0
                        : kind <= SOURCE_ENGINE_GPI ? IsGpiInActive(kind - 1, key)
                                                    : false;
    if (!active) SetGpiOut(kind, key, port, 0);
  } else if (id == 20) {
    // The flash timer stops itself on the first tick after flashing was switched off.
    if (m_bFlashing)
      FlashTick();
    else
      KillTimer(20);
  } else if (id == 31) {
    ExpireTaps();
  }
}

// A BOOKMARK held for two seconds stores the screen's function and page into the key: the
// LED goes dark for half a second first, so the user sees the store happen.
void CUserKeysPane::OnBookmarkHold() {
  // Set first, so that letting go of the key during the half second does not also recall the old
  // bookmark.
  m_bHoldHandled = true;
  WriteLedBit(m_nPage, m_nHoldKey, 0);
  SetTimer(kBookmarkStoreTimer, kBookmarkStoreMs);
}

void CUserKeysPane::StoreBookmark() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int function = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  // Each function remembers its own page, in consecutive bytes from CS_FUNCTION_PAGE; a number
  // beyond the functions has no such byte and takes page 0.
  const int page = function < FUNCTION_COUNT ? sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + function, 0) : 0;
  WriteRecordByte(m_nPage, m_nHoldKey, 3, function);
  WriteRecordByte(m_nPage, m_nHoldKey, 4, page);
  // The bookmark now names the screen being shown, so the key counts as lit.
  if (m_nPage == PAGE_USER_DEFINE) m_nPage1Led[static_cast<size_t>(m_nHoldKey)] = 1;
}

// Packs two decimal digits into one byte: 59 becomes 16 * 5 + 9 = 0x59. Values outside 0-99 do not
// fit and give 0.
int CUserKeysPane::ToBcd(int n) { return n >= 0 && n <= 99 ? 16 * (n / 10) + n % 10 : 0; }
