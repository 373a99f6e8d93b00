/*
 * Shows the console's state in a strip of labels and buttons, and decides which of them to repaint
 * when the data store changes. Create builds the controls; the refresh methods then read the store
 * and set texts, pictures and colours, doing nothing while there is no store. The change handlers
 * compare a changed address with the addresses the strip depends on and call the matching refresh,
 * which reads the value again itself, so a handler passes no data on. The I/O lamp works
 * differently: its state is kept in m_anLedState and changes only through SetIoLed.
 */
#include "app/top_bar/disp_top.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/top_bar/engine_availability.h"
#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/active_cue_kind.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"
#include "screens/page/function_captions.h"
#include "sections/support/fitted_path.h"

namespace {

// Layout in view client coordinates.
constexpr ui::Rect kFunctionRect{4, 17, 228, 62};
constexpr ui::Rect kConsoleNumberRect{234, 18, 259, 47};
constexpr ui::Rect kDualIconRect{234, 47, 259, 61};
constexpr ui::Rect kEngineRect[2] = {{259, 17, 289, 61}, {289, 17, 319, 61}};
constexpr ui::Rect kLinkIconRect{326, 18, 428, 46};
constexpr ui::Rect kDeviceRect{326, 47, 428, 61};
constexpr ui::Rect kSceneNumberRect{435, 18, 496, 47};
constexpr ui::Rect kSceneTitleRect{496, 18, 694, 47};
constexpr ui::Rect kFlagRects[CDispTop::FLAG_COUNT] = {
    {451, 48, 483, 61}, {497, 48, 554, 61}, {557, 48, 614, 61}, {616, 48, 689, 61}};
// In the order of Flag: edit, time code, preview, protect. The edit and preview flags take their
// picture from here at each refresh, while RefreshTimeCode and RefreshScene choose their own.
constexpr int kFlagPictures[CDispTop::FLAG_COUNT] = {437, 776, 446, 445};
// In the order of Lamp. The cue and fade lamps span the full width; the four between them share
// two rows.
constexpr ui::Rect kLampRects[CDispTop::LAMP_COUNT] = {{701, 4, 795, 19},  {701, 20, 747, 33}, {749, 20, 795, 33},
                                                       {701, 34, 747, 47}, {749, 34, 795, 47}, {701, 48, 795, 61}};
constexpr ui::COLORREF kFlagBack = 0xFFFF00;
constexpr ui::COLORREF kLampBack = 0x00FFFF;

constexpr int kBigFont = 27;
constexpr int kEngineFont = 33;
constexpr int kDeviceFont = 9;
constexpr int kTitleFont = 18;
// The function name's colour by group: 0-7, 8-15, 16-23.
constexpr int kFunctionGroupFont[3] = {32, 31, 29};
constexpr int kFunctionsPerGroup = 8;
constexpr const char* kNoDevice = "----";

// Pictures.
constexpr int kSingleConsole = 831, kDual = 832, kDualLost = 833;
constexpr int kDisconnected = 834, kOfflineEngine = 835, kOnlineConsole = 836, kOnlineEngine = 837,
              kOfflineConsole = 838;
constexpr int kReadOnly = 444, kProtect = 445, kTcManual = 927, kTc = 776;
constexpr int kSolo = 439;
// Indexed by cue kind. CUE_KIND_NONE is the size and has no picture, so the index must be checked
// first.
constexpr int kCuePictures[CUE_KIND_NONE] = {763, 764, 765, 760, 762, 761};
constexpr int kTalkback = 495, kOscillator = 524;
constexpr int kCommInQuiet = 440, kCommInSignal = 822;
constexpr int kLcr = 496, kLcrB = 823;
// Indexed by IoLed, so the order must follow that enum.
constexpr int kIoPictures[IO_LED_COUNT] = {493, 494, 492, 777};
constexpr int kManualFade = 824, kAutoFade = 825, kTracking = 821;

// Engine faces, [selected][engine], by the engine's state.
struct EngineFaces {
  int plain[2][2];   // [engine][selected]
  int lost[2][2];
  int ch96[2][2];
  int ch48[2][2];
};
// Read as [engine][selected]: lost[1][0] is 688, the face of engine B when it is unavailable and
// not selected.
constexpr EngineFaces kEngineFaces{
    {{778, 780}, {695, 779}},
    {{687, 685}, {688, 690}},
    {{684, 683}, {692, 691}},
    {{682, 681}, {694, 693}},
};

// Data addresses.
constexpr int kCsOscillator = 220, kCsCommIn = 218, kCsEngineSize = 264, kCsMonitor = 150;
constexpr int kCommonFade = 39;
constexpr int kStatusCascadeLink = 65;    // Engine Status: 1 the cascade link is up
constexpr int kMeterCommIn[2] = {2140, 2141};
// One cue block for each console, picked by whether CS_CONSOLE_NUMBER is zero.
constexpr int kCueBlock[2] = {ES_CUE_FIRST, ES_CUE_FIRST + ES_CUE_BANK_STRIDE};
constexpr int kCueBlockLength = 28;
constexpr int kTcEventFlags = 0;
constexpr int kTrackingFlags = 0;
// Scene parameters the monitor lamps show.
constexpr int kMonitorParams[] = {4191, 6263, 9888, 9950};
constexpr int kLcrMixBits = 9888;
constexpr int kLcrBBit = 5;
constexpr int kMixBuses = 48;
constexpr int kPanByte = 3;
constexpr int kPanLcrBit = 1;

// Bits of the CM_SYSTEM byte. The slave bit counts only while the cascade bit is set.
constexpr uint8_t kModeMirror = 0x01, kModeDual = 0x02, kModeCascade = 0x04, kModeCascadeSlave = 0x08;
// The fade byte holds the manual flag in its top bit and the progress in the lower seven: 0x32 is
// an automatic fade at 50, 0x80 a manual one.
constexpr uint8_t kFadeManual = 0x80;
constexpr int kFadeProgressMask = 0x7F;
constexpr int kFadeProgressLast = 99;
constexpr int kTcAuto = 7, kTcManualBit = 5;

CSystemData* Store() { return CSystemData::Instance(); }

// The bit handlers receive the change record as an integer, so the value must have started as a
// BitChangeInfo pointer.
const BitChangeInfo* BitsOf(intptr_t info) { return reinterpret_cast<const BitChangeInfo*>(info); }

}  // namespace

// The last digit goes after the point: 457 gives "45.7" and 5 gives "00.5". A number out of range
// leaves an empty string, so the caller can always show the result.
void FormatSceneNumber(int scene, char (&out)[8]) {
  out[0] = 0;
  if (scene < 0 || scene >= SCENE_COUNT) return;
  std::snprintf(out, sizeof out, "%02d.%d", scene / 10, scene % 10);
}

// The range is half open: first 10 and length 3 cover 10, 11 and 12, but not 13. A length of zero
// covers nothing.
bool CDispTop::CoversAddress(uintptr_t first, intptr_t length, int address) {
  return static_cast<intptr_t>(first) <= address && address < static_cast<intptr_t>(first) + length;
}

// Only the engine buttons are numbered from baseId. It has to be TOP_BAR_BASE_ID for them to match
// TOP_ENGINE_A_ID and TOP_ENGINE_B_ID; the other controls have fixed ids or none.
void CDispTop::Create(ui::Window* parent, ui::UINT baseId) {
  m_ConsoleNumber.Create("", kConsoleNumberRect, parent, CONTROL_ID_NONE)
      ->SetFont(kBigFont)
      ->SetBackColour(ui::kBlack);
  m_DualIcon.Create("", kDualIconRect, parent, CONTROL_ID_NONE)->SetBitmap(kSingleConsole);
  for (int e = 0; e < 2; ++e) {
    // Only the first button opens a group, which puts both radio buttons in the same one.
    const uint32_t style = ui::WS_VISIBLE | (e == 0 ? WS_GROUP : 0);
    m_Engine[e]
        .Create("", style, kEngineRect[e], parent, baseId + 1536 + static_cast<ui::UINT>(e), BUTTON_RADIO, false,
                ui::kWhite, ui::kBlack)
        ->SetFont(kEngineFont);
  }
  m_LinkIcon.Create("", kLinkIconRect, parent, CONTROL_ID_NONE)->SetBitmap(kDisconnected);
  m_DeviceName.Create(kNoDevice, kDeviceRect, parent, CONTROL_ID_NONE)
      ->SetFont(kDeviceFont)
      ->SetBackColour(ui::kBlack)
      ->SetStaticEdge(true);
  m_Function.Create("", kFunctionRect, parent, TOP_FUNCTION_LABEL_ID)
      ->SetBackColour(ui::kBlack)
      ->SetFocusable(true, false);
  m_SceneNumber.Create("", kSceneNumberRect, parent, TOP_SCENE_NUMBER_ID)
      ->SetBackColour(ui::kBlack)
      ->SetFont(kBigFont)
      ->SetFocusable(true, false);
  m_SceneTitle.Create("", kSceneTitleRect, parent, TOP_SCENE_TITLE_ID)
      ->SetBackColour(ui::kBlack)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetFont(kTitleFont)
      ->SetFocusable(true, false);
  // Flags and lamps start hidden and appear when a refresh finds a reason to show them.
  for (int f = 0; f < FLAG_COUNT; ++f)
    m_Flags[f].Create("", kFlagRects[f], parent, CONTROL_ID_NONE)
        ->SetBackColour(kFlagBack)
        ->SetBitmap(kFlagPictures[f])
        ->Show(false);
  for (int l = 0; l < LAMP_COUNT; ++l)
    m_Lamps[l].Create("", kLampRects[l], parent, CONTROL_ID_NONE)->SetBackColour(kLampBack)->Show(false);
}

// Cue and LCR are reached through RefreshMonitorLamps, and RefreshPreview draws the scene a second
// time. The I/O lamp is left as it is, because the store does not hold its state.
void CDispTop::RefreshAll() {
  ShowFunctionName();
  RefreshConsoleState();
  RefreshEngineButtons();
  RefreshLinkState();
  RefreshScene();
  RefreshPreview();
  RefreshTimeCode();
  RefreshEdit();
  RefreshMonitorLamps();
  RefreshCommIn();
  RefreshFade();
}

void CDispTop::ShowLamp(Lamp lamp, int picture) {
  CCLabel& label = m_Lamps[lamp];
  if (picture == 0) {
    if (label.IsWindowVisible()) label.Show(false);
    return;
  }
  // The picture is set before the label is shown, so that the lamp does not appear with the
  // picture of its previous state.
  label.SetBitmap(picture);
  if (!label.IsWindowVisible()) label.Show(true);
}

// Hiding a flag leaves its last picture in place; Show is called only when the visibility really
// changes.
void CDispTop::ShowFlag(Flag flag, int picture) {
  CCLabel& label = m_Flags[flag];
  if (picture != 0) label.SetBitmap(picture);
  const bool visible = picture != 0;
  if (label.IsWindowVisible() != visible) label.Show(visible);
}

void CDispTop::ShowFunctionName() {
  CSystemData* sd = Store();
  if (!sd) return;
  // The byte carries more than the function number, so the mask has to come before the
  // comparisons.
  const int f = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK;
  if (f == FUNCTION_MENU) {
    m_Function.SetBitmap(TOP_FUNCTION_MENU_PICTURE);
    return;
  }
  // The label may still hold the menu picture from an earlier call, which has to go before a text
  // is shown.
  m_Function.SetBitmap(0);
  // A number past the table shows nothing.
  if (f >= FUNCTION_MENU) {
    m_Function.SetText("");
    return;
  }
  // The number is below FUNCTION_MENU here, which keeps both table indexes in range: function 13
  // is in group 1 and takes font 31.
  m_Function.SetFont(kFunctionGroupFont[f / kFunctionsPerGroup])->SetText(FunctionNameTable[f]);
}

// The number's colours tell the cascade role: white on black for a master or a console without
// cascade, black on white for a slave. Blinking means that the cascade link is down.
void CDispTop::RefreshConsoleState() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int mode = sd->GetCommonSetupByte(CM_SYSTEM);
  const bool cascadeLinked = sd->GetEngineStatusByte(kStatusCascadeLink, -1) == 1;
  const bool otherLost = sd->GetConsoleStatusBit(CST_LINK_DOWN, 3, 0) || IsEngineOnlyLink(*sd);
  // "2" needs dual mode as well as the console bit; without dual mode a set bit still shows "1".
  m_ConsoleNumber.SetText((mode & kModeDual) && sd->GetConsoleSetupBit(CS_CONSOLE_NUMBER, 0, 0) ? "2" : "1");
  if (!(mode & kModeCascade)) {
    m_ConsoleNumber.SetTextColour(ui::kWhite)->SetBackColour(ui::kBlack)->SetBlink(false);
  } else if (!(mode & kModeCascadeSlave)) {
    m_ConsoleNumber.SetTextColour(ui::kWhite)->SetBackColour(ui::kBlack)->SetBlink(!cascadeLinked);
  } else if (!cascadeLinked) {
    // The blink phase draws the text black: a slave without its link flashes.
    m_ConsoleNumber.SetTextColour(ui::kWhite)->SetBackColour(ui::kWhite)->SetBlink(true);
  } else {
    m_ConsoleNumber.SetTextColour(ui::kBlack)->SetBackColour(ui::kWhite)->SetBlink(false);
  }
  // The lost picture needs dual mode too, so a single console never shows it, whatever the state
  // of the line.
  m_DualIcon.SetBitmap(!(mode & kModeDual) ? kSingleConsole : otherLost ? kDualLost : kDual);
}

// Online the buttons only display: both are disabled and their faces tell reachability and size.
// Offline they can be pressed, B only in mirror mode, and carry plain faces. Without mirror mode A
// is always the checked one.
void CDispTop::RefreshEngineButtons() {
  CSystemData* sd = Store();
  if (!sd) return;
  const bool mirror = sd->GetCommonSetupBit(CM_SYSTEM, 0) != 0;
  const int selected = sd->GetSelectedEngine();
  const bool online = !sd->m_bOffline;
  CCButton& a = m_Engine[0];
  CCButton& b = m_Engine[1];
  const int selA = selected == 0 ? 1 : 0;
  const int selB = selected == 1 ? 1 : 0;
  int plainEngine = -1;   // the engine of an engine link that keeps its plain face
  if (online) {
    if (mirror) {
      // The selected engine is used directly as an index, here and in the offline branch, so it
      // must be 0 or 1.
      m_Engine[selected].SetState(1, false);
      if (sd->m_byOwnId == LINK_ID_PC_ENGINE) {
        // On a direct engine link the plain face goes to the engine at the other end of the
        // mirror: linked to B, engine A (0) keeps it, and the loop below then skips it.
        plainEngine = (sd->m_byLinkFlags & LINK_FLAG_ENGINE_B) ? 0 : 1;
        m_Engine[plainEngine].SetBitmap(kEngineFaces.plain[plainEngine][plainEngine == 0 ? selA : selB]);
      }
    } else {
      a.SetState(1, false);
      b.SetState(0, false);
      b.SetBitmap(kEngineFaces.plain[1][0]);
      plainEngine = 1;
    }
    a.SetEnable(false);
    b.SetEnable(false);
    for (int e = 0; e < 2; ++e) {
      if (e == plainEngine) continue;
      const int sel = e == 0 ? selA : selB;
      // Availability is tested first, so a lost engine shows no size. Engine B, available,
      // selected and with its size bit set, gets ch96[1][1], picture 691.
      const int* faces = !IsEngineAvailable(*sd, e)                          ? kEngineFaces.lost[e]
                         : sd->GetConsoleSetupBit(kCsEngineSize, e, 0) != 0 ? kEngineFaces.ch96[e]
                                                                              : kEngineFaces.ch48[e];
      m_Engine[e].SetBitmap(faces[sel]);
    }
    return;
  }
  a.SetEnable(true);
  if (mirror) {
    m_Engine[selected].SetState(1, false);
    b.SetEnable(true);
    a.SetBitmap(kEngineFaces.plain[0][selA]);
    b.SetBitmap(kEngineFaces.plain[1][selB]);
  } else {
    a.SetState(1, false);
    b.SetState(0, false);
    a.SetBitmap(kEngineFaces.plain[0][1]);
    b.SetBitmap(kEngineFaces.plain[1][0]);
    b.SetEnable(false);
  }
}

// The line decides first: when it is dead the icon is the disconnected one, whatever the offline
// flag and link kind say. The device name's colours tell a serial interface (white on black) from
// the others (black on white).
void CDispTop::RefreshLinkState() {
  CSystemData* sd = Store();
  if (!sd) return;
  const bool consoleLink = sd->m_byOwnId == LINK_ID_PC_CONSOLE;
  int icon = kDisconnected;
  if (sd->m_bLineAlive != 0) {
    icon = sd->m_bOffline ? (consoleLink ? kOfflineConsole : kOfflineEngine)
                          : (consoleLink ? kOnlineConsole : kOnlineEngine);
  }
  m_LinkIcon.SetBitmap(icon);
  if (sd->m_nInterfaceType == INTERFACE_SERIAL) {
    SetFittedPath(m_DeviceName, sd->m_szDevice.empty() ? kNoDevice : sd->m_szDevice)
        ->SetTextColour(ui::kWhite)
        ->SetBackColour(ui::kBlack);
    return;
  }
  // A name that matches no known output shows as it is.
  std::string shown = sd->m_szDevice;
  CSystemData::IsKnownUsbOutName(sd->m_szDevice, &shown);
  SetFittedPath(m_DeviceName, shown)->SetTextColour(ui::kBlack)->SetBackColour(ui::kWhite);
}

void CDispTop::RefreshScene() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int n = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  const uint8_t* record = nullptr;
  if (n >= 0 && n < SCENE_COUNT && sd->m_pLibMemory)
    record = kSceneDirectoryRegion.Record(sd->m_pLibMemory.get(), static_cast<size_t>(n));
  // The extra zero byte ends a title that fills all kTitleSize bytes.
  char title[kTitleSize + 1] = {};
  if (record) std::memcpy(title, record + kSceneDirTitleAt, kTitleSize);
  m_SceneTitle.SetText(title);
  ShowSceneNumber();
  // With a scene number out of range or no library memory, the title is empty and the protect flag
  // keeps its last state.
  if (!record) return;
  switch (record[kSceneDirStatusAt]) {
    case 0:
    case 1: ShowFlag(FLAG_PROTECT, 0); return;
    case 2:
    case 3: ShowFlag(FLAG_PROTECT, kReadOnly); return;
    case 4: ShowFlag(FLAG_PROTECT, kProtect); return;
    default: return;   // an attribute the console does not give: the flag stays
  }
}

void CDispTop::ShowSceneNumber() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int n = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  const int current = sd->GetConsoleSetupWord(CS_CURRENT_SCENE, 0);
  const ui::COLORREF back = sd->IsPreviewOn() ? CONTROL_RED : ui::kBlack;
  // Number and title blink together while the selected scene is not the current one: with 120
  // selected and 118 current, "12.0" blinks.
  const bool blink = n != current;
  m_SceneNumber.SetBackColour(back)->SetBlink(blink);
  m_SceneTitle.SetBackColour(back)->SetBlink(blink);
  char text[8];
  FormatSceneNumber(n, text);
  m_SceneNumber.SetText(text);
}

void CDispTop::RefreshPreview() {
  CSystemData* sd = Store();
  if (!sd) return;
  ShowFlag(FLAG_PREVIEW, sd->IsPreviewOn() ? kFlagPictures[FLAG_PREVIEW] : 0);
  // The scene's background depends on preview too, so it has to be redrawn with the flag.
  RefreshScene();
}

void CDispTop::RefreshEdit() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Any set bit in the byte lights the flag.
  ShowFlag(FLAG_EDIT, sd->GetConsoleSetupByte(CS_CHANGED_FLAGS, 0) ? kFlagPictures[FLAG_EDIT] : 0);
}

void CDispTop::RefreshTimeCode() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Automatic wins when both bits are set.
  const int picture = sd->GetTcEventBit(kTcEventFlags, kTcAuto)         ? kTc
                      : sd->GetTcEventBit(kTcEventFlags, kTcManualBit) ? kTcManual
                                                                        : 0;
  ShowFlag(FLAG_TC, picture);
}

void CDispTop::RefreshMonitorLamps() {
  CSystemData* sd = Store();
  if (!sd) return;
  RefreshCue();
  // Talkback and oscillator share one lamp, and talkback wins.
  const int picture = sd->GetConsoleSetupBit(CS_TALKBACK, 0, 0)     ? kTalkback
                      : sd->GetConsoleSetupBit(kCsOscillator, 0, 0) ? kOscillator
                                                                     : 0;
  ShowLamp(LAMP_TALKBACK, picture);
  RefreshLcr();
}

void CDispTop::RefreshCue() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Solo mode hides the cue kind: the lamp shows solo even when no cue is active.
  if (sd->GetConsoleSetupBit(CS_CUE_MODE, 0, 0)) {
    ShowLamp(LAMP_CUE, kSolo);
    return;
  }
  const int kind = GetActiveCueKind(*sd);
  // The range check protects the picture table; a kind outside it hides the lamp.
  ShowLamp(LAMP_CUE, kind >= 0 && kind < CUE_KIND_NONE ? kCuePictures[kind] : 0);
}

void CDispTop::RefreshCommIn() {
  CSystemData* sd = Store();
  if (!sd) return;
  // The lamp needs both the Comm In bit and a running meter request; otherwise it is hidden rather
  // than shown as quiet.
  if (!sd->GetConsoleSetupBit(kCsCommIn, 1, 0) || sd->m_bMeterRequest != 1) {
    ShowLamp(LAMP_COMM_IN, 0);
    return;
  }
  const int side = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? 1 : 0;
  uint8_t level = 0;
  {
    // The lock covers only the copying of one byte, so the label is changed after it has been
    // released.
    std::lock_guard lock(sd->m_csMeter);
    level = sd->m_abyMeter[kMeterCommIn[side]];
  }
  ShowLamp(LAMP_COMM_IN, level ? kCommInSignal : kCommInQuiet);
}

// The lamp lights as soon as one input or one mix bus uses LCR; the B bit only changes which
// picture it shows.
void CDispTop::RefreshLcr() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int picture = sd->GetSceneBit(SC_STEREO_ON, kLcrBBit) ? kLcrB : kLcr;
  bool on = false;
  for (int i = 0; i < INPUT_CHANNELS && !on; ++i) on = sd->GetSceneBit(InputPanParamAddress(i, kPanByte), kPanLcrBit) != 0;
  // The loops stop at the first hit. The mix bits are packed eight to a byte: bus 13 is bit 5 of
  // its byte.
  for (int j = 0; j < kMixBuses && !on; ++j) on = sd->GetSceneBit(QuickOutputBitAddress(kLcrMixBits, j), j & 7) != 0;
  ShowLamp(LAMP_LCR, on ? picture : 0);
}

void CDispTop::SetIoLed(int index, int on) {
  // An unchanged state returns early, so repeated reports of the same activity cost no redraw.
  if (index < 0 || index >= IO_LED_COUNT || m_anLedState[index] == on) return;
  m_anLedState[index] = on;
  // BUSY is the fallback when none of the first three is lit. With GPI and BUSY both lit the lamp
  // shows 494; when GPI goes out it changes to 777, and when BUSY goes out too it is hidden.
  int shown = IO_LED_BUSY;
  for (int i = IO_LED_RS422; i < IO_LED_BUSY; ++i) {
    if (m_anLedState[i]) {
      shown = i;
      break;
    }
  }
  ShowLamp(LAMP_IO, m_anLedState[shown] ? kIoPictures[shown] : 0);
}

void CDispTop::RefreshFade() {
  CSystemData* sd = Store();
  if (!sd) return;
  const int b = sd->GetCommonSetupByte(kCommonFade);
  const int e = sd->GetSelectedEngine();
  // The live fade byte counts only when the selected engine can be reached: online, and through a
  // console only while the console's line to that engine is up. Otherwise the manual fade setting
  // decides and no automatic fade is shown.
  const bool reachable = !sd->m_bOffline && (sd->m_byOwnId == LINK_ID_PC_ENGINE ||
                                             sd->GetConsoleStatusBit(CST_LINK_DOWN, e, 0) == 0);
  bool manual = false;
  bool automatic = false;
  if (reachable) {
    manual = (b & kFadeManual) != 0;
    const int progress = b & kFadeProgressMask;
    // Progress 0 and values from 100 up mean that no automatic fade is running.
    automatic = progress >= 1 && progress <= kFadeProgressLast;
  } else {
    manual = sd->GetCommonSetupByte(CM_MANUAL_FADE) != 0;
  }
  // One lamp for three states: manual before automatic, and tracking only when neither fade
  // applies.
  const int picture = manual                                            ? kManualFade
                      : automatic                                       ? kAutoFade
                      : sd->GetTrackingBit(kTrackingFlags, 0) != 0      ? kTracking
                                                                        : 0;
  ShowLamp(LAMP_FADE, picture);
}

// ---- Data changes -------------------------------------------------------------------------

int CDispTop::OnSceneData(uintptr_t address, intptr_t length) {
  // A write may span many parameters, so each address is translated. The first watched one ends
  // the search, because a single refresh reads all the monitor lamps again.
  for (intptr_t i = 0; i < length; ++i) {
    int channel = 0;
    int index = 0;
    const int param = SceneAddressToParam(static_cast<int>(address + static_cast<uintptr_t>(i)), &channel, &index, SCENE_NO_BIT);
    for (int watched : kMonitorParams) {
      if (param == watched) {
        RefreshMonitorLamps();
        return 0;
      }
    }
  }
  return 0;
}

int CDispTop::OnSceneBit(uintptr_t address, intptr_t info) {
  int channel = 0;
  int index = 0;
  const int param = SceneAddressToParam(static_cast<int>(address), &channel, &index, SCENE_NO_BIT);
  (void)info;
  // The watched parameters are all different, so at most one refresh runs.
  for (int watched : kMonitorParams)
    if (param == watched) RefreshMonitorLamps();
  return 0;
}

int CDispTop::OnCommonSetupData(uintptr_t address, intptr_t length) {
  if (CoversAddress(address, length, CM_MANUAL_FADE) || CoversAddress(address, length, kCommonFade)) RefreshFade();
  // The same byte holds the dual, cascade and mirror bits, so it affects the console number as
  // well as the engine buttons.
  if (CoversAddress(address, length, CM_SYSTEM)) {
    RefreshConsoleState();
    RefreshEngineButtons();
  }
  return 0;
}

// The refreshes read the whole byte again, so a bit change can be handled as a write of length 1.
int CDispTop::OnCommonSetupBit(uintptr_t address, intptr_t) { return OnCommonSetupData(address, 1); }

int CDispTop::OnConsoleSetupData(uintptr_t address, intptr_t length) {
  // Separate tests, not a choice of one: a single long write can cover several of these addresses
  // and needs each matching refresh.
  auto covers = [&](int a) { return CoversAddress(address, length, a); };
  if (covers(CS_CHANGED_FLAGS)) RefreshEdit();
  // The scene words count once, whichever of their bytes the write covers.
  if (covers(CS_SELECTED_SCENE) || covers(CS_SELECTED_SCENE + 1) || covers(CS_CURRENT_SCENE) || covers(CS_CURRENT_SCENE + 1))
    RefreshScene();
  if (covers(CS_CONSOLE_NUMBER)) RefreshConsoleState();
  if (covers(CS_SELECTED_ENGINE)) RefreshEngineButtons();
  if (covers(CS_PREVIEW)) RefreshPreview();
  if (covers(kCsMonitor) || covers(CS_CUE_MODE) || covers(CS_TALKBACK) || covers(kCsOscillator)) RefreshMonitorLamps();
  if (covers(kCsCommIn)) RefreshCommIn();
  return 0;
}

int CDispTop::OnConsoleSetupBit(uintptr_t address, intptr_t info) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  switch (static_cast<int>(address)) {
    case CS_CHANGED_FLAGS: RefreshEdit(); break;
    case CS_CONSOLE_NUMBER: RefreshConsoleState(); break;
    case CS_PREVIEW:
      // The byte has one preview bit for each engine, and only the selected engine's bit changes
      // the display.
      if (ChangeNamesBit(BitsOf(info), sd->GetSelectedEngine())) RefreshPreview();
      break;
    case kCsMonitor:
    case CS_CUE_MODE:
    case CS_TALKBACK:
    case kCsOscillator: RefreshMonitorLamps(); break;
    case kCsCommIn: RefreshCommIn(); break;
    default: break;
  }
  return 0;
}

int CDispTop::OnEngineSetupData(uintptr_t address, intptr_t length) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  const int side = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? 1 : 0;
  const int first = kCueBlock[side];
  // The last byte of the other console's block is watched as well as the whole of this console's
  // own.
  const int otherLast = kCueBlock[1 - side] + kCueBlockLength - 1;
  const intptr_t a = static_cast<intptr_t>(address);
  // The first part is an overlap test: three bytes written from first - 2 reach the block, two
  // bytes from there stop just before it.
  if ((a < first + kCueBlockLength && a + length > first) || CoversAddress(address, length, otherLast)) RefreshCue();
  return 0;
}

int CDispTop::OnEngineSetupBit(uintptr_t address, intptr_t) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  const int first = kCueBlock[sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? 1 : 0];
  // The roles are turned round here: the fixed block is the range and the changed address is
  // looked up in it.
  if (CoversAddress(static_cast<uintptr_t>(first), kCueBlockLength, static_cast<int>(address))) RefreshCue();
  return 0;
}

int CDispTop::OnConsoleStatusData(uintptr_t address, intptr_t length) {
  if (!CoversAddress(address, length, CST_LINK_DOWN)) return 0;
  // The byte holds the line to the other console and the lines to the engines, so both displays
  // depend on it.
  RefreshConsoleState();
  RefreshEngineButtons();
  return 0;
}

int CDispTop::OnConsoleStatusBit(uintptr_t address, intptr_t info) {
  CSystemData* sd = Store();
  if (!sd || address != CST_LINK_DOWN) return 0;
  constexpr int kConsoleTwoLineBit = 3;   // bits 0 and 1: the engines' lines
  if (ChangeNamesBit(BitsOf(info), kConsoleTwoLineBit)) RefreshConsoleState();
  // While the simulation answers, a lost engine line matters only to a reconnection.
  const bool relevant = !sd->IsVirtualCmuActive() || sd->m_bConnecting;
  bool lineLost = false;
  // Only a line that changed and is now down counts. A line coming up does not repaint the buttons
  // here; OnEngineStatusData does that when the engine's running byte is written non-zero.
  for (int engine = 0; engine < ENGINE_COUNT; ++engine)
    lineLost = lineLost || (ChangeNamesBit(BitsOf(info), engine) && sd->GetConsoleStatusBit(CST_LINK_DOWN, engine, 0));
  if (lineLost && relevant) RefreshEngineButtons();
  return 0;
}

int CDispTop::OnEngineStatusData(int engine, uintptr_t address, intptr_t length) {
  CSystemData* sd = Store();
  if (!sd) return 0;
  if (CoversAddress(address, length, kStatusCascadeLink)) RefreshConsoleState();
  // A write that leaves the running byte at zero does not repaint the buttons.
  if (CoversAddress(address, length, EST_ENGINE_RUNNING) && sd->GetEngineStatusByte(EST_ENGINE_RUNNING, engine) != 0)
    RefreshEngineButtons();
  return 0;
}

int CDispTop::OnTcEventData(uintptr_t address, intptr_t length) {
  if (CoversAddress(address, length, kTcEventFlags)) RefreshTimeCode();
  return 0;
}

int CDispTop::OnTcEventBit(uintptr_t address, intptr_t) { return OnTcEventData(address, 1); }

// There is no address to test, so every fader report reads the fade state again.
int CDispTop::OnFaderData() {
  RefreshFade();
  return 0;
}

int CDispTop::OnTrackingData(uintptr_t address, intptr_t length) {
  // Tracking has no lamp of its own: it is the last choice of the fade lamp, so that lamp is
  // refreshed.
  if (CoversAddress(address, length, kTrackingFlags)) RefreshFade();
  return 0;
}
