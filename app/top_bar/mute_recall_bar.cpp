/*
 * Draws a status row of two channel labels, four mode buttons and twelve keys, and turns clicks on
 * them into writes to the shared CSystemData store. WindowProc is the hub: click messages go to
 * the click handlers, while the area messages that announce changed data decide which Show or
 * Refresh method rereads the store. One mode byte in the store decides whether the keys stand for
 * recall bits or mute group bits, so RefreshKeys and OnControlClicked both read it afresh. Methods
 * that need the store return quietly when there is none.
 */
#include "app/top_bar/mute_recall_bar.h"

#include "app/view/marovin_view.h"
#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"

namespace {

constexpr int kBackgroundId = 358;
constexpr int kBarWidth = 700;
constexpr int kBarHeight = 52;

constexpr ui::Rect kInputRect{1, 15, 131, 50};
constexpr ui::Rect kOutputRect{572, 15, 699, 50};
constexpr ui::Rect kUnitNameRect{136, 15, 216, 32};
constexpr ui::Rect kChNameRect{136, 32, 216, 49};
constexpr ui::Rect kRecallRect{222, 15, 271, 32};
constexpr ui::Rect kMuteRect{222, 32, 271, 49};
constexpr int kKeyLeft = 275, kKeyPitch = 24, kKeyWidth = 23, kKeyTop = 18, kKeyBottom = 46;
constexpr const char* kKeyTexts[MUTE_RECALL_KEYS] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
constexpr int kInputFont = 29;
constexpr int kOutputFont = 31;

// Console Setup A unless noted.
constexpr int kRecallStateByte = 126;     // bits of keys 0-11 over 126-127
constexpr int kMuteMasterByte = 10006;    // Scene: bits of mute groups 0-11 over 10006-10007
constexpr int kNoScene = 65535;
constexpr int kMaskReasonKeyRecall = 2;

CSystemData* Store() { return CSystemData::Instance(); }

// The span is half open: first 126 with length 2 covers 126 and 127 but not 128, and a length of 0
// covers nothing.
bool Covers(ui::WPARAM first, ui::LPARAM length, int address) {
  return static_cast<ui::LPARAM>(first) <= address && address < static_cast<ui::LPARAM>(first) + length;
}

}  // namespace

CMuteRecallBar::CMuteRecallBar() { m_Background = ui::Bitmap::FromResource(kBackgroundId); }

// Members are torn down after this body, so the window goes while the child controls still exist.
CMuteRecallBar::~CMuteRecallBar() { Destroy(); }

// WM_CREATE arrives while the window is being created, so OnCreate has already built the child
// controls when this returns true.
bool CMuteRecallBar::Create(CMarovinView* view) {
  m_pView = view;
  return ui::Window::Create(view, MUTE_RECALL_BAR_RECT, CONTROL_ID_NONE, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP,
                            ui::gstrBarClass);
}

int CMuteRecallBar::OnCreate() {
  m_Input.Create("", kInputRect, this, BAR_INPUT_LABEL_ID)->SetBackColour(ui::kBlack)->SetFont(kInputFont);
  m_Input.SetFocusable(true, true)->SetAutoRepeat(true);
  m_UnitName.Create("UNIT NAME", ui::WS_VISIBLE, kUnitNameRect, this, BAR_UNIT_NAME_ID, BUTTON_RADIO, false, ui::kWhite,
                    ui::kBlack);
  m_ChName.Create("CH NAME", ui::WS_VISIBLE | WS_GROUP, kChNameRect, this, BAR_CH_NAME_ID, BUTTON_RADIO, false,
                  ui::kWhite, ui::kBlack);
  // WS_GROUP opens a new radio group here and MUTE, created next without it, joins that group. The
  // creation order therefore matters: RefreshKeys lights one of the two and leaves the other to
  // the group.
  m_Recall.Create("RECALL", ui::WS_VISIBLE | WS_GROUP, kRecallRect, this, BAR_RECALL_ID, BUTTON_RADIO, false, ui::kWhite,
                  ui::kBlack);
  m_Mute.Create("MUTE", ui::WS_VISIBLE, kMuteRect, this, BAR_MUTE_ID, BUTTON_RADIO, false, ui::kWhite, ui::kBlack);
  for (int k = 0; k < MUTE_RECALL_KEYS; ++k) {
    // Key 11 starts at 275 + 24 * 11 = 539 and ends at 562, short of the output label at 572. The
    // pitch leaves a one-pixel gap between keys.
    const int left = kKeyLeft + kKeyPitch * k;
    m_Keys[static_cast<size_t>(k)].Create(kKeyTexts[k], ui::WS_VISIBLE, {left, kKeyTop, left + kKeyWidth, kKeyBottom},
                                          this, BAR_FIRST_KEY_ID + static_cast<ui::UINT>(k), BUTTON_TOGGLE, false,
                                          ui::kWhite, ui::kBlack);
  }
  m_Output.Create("", kOutputRect, this, BAR_OUTPUT_LABEL_ID)->SetBackColour(ui::kBlack)->SetFont(kOutputFont);
  m_Output.SetFocusable(true, true)->SetAutoRepeat(true);
  return 0;
}

void CMuteRecallBar::OnPaint() {
  ui::PaintDC dc(this);
  dc.BitBlt(0, 0, kBarWidth, kBarHeight, m_Background, 0, 0, ui::SRCCOPY);
}

void CMuteRecallBar::RefreshAll() {
  ShowInputChannel();
  RefreshNameMode();
  ShowOutputChannel();
  RefreshKeys();
}

void CMuteRecallBar::ShowInputChannel() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Zeroed first, so the label gets an empty text if the call writes no name.
  char name[DISPLAY_NAME_SIZE] = {};
  sd->GetInputChannelName(sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0), name, nullptr, 0);
  m_Input.SetText(name);
}

void CMuteRecallBar::ShowOutputChannel() {
  CSystemData* sd = Store();
  if (!sd) return;
  char name[DISPLAY_NAME_SIZE] = {};
  sd->GetOutputChannelName(sd->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0), name, 0);
  m_Output.SetText(name);
}

void CMuteRecallBar::RefreshNameMode() {
  CSystemData* sd = Store();
  if (!sd) return;
  // The two sit in separate radio groups, so each is set: exactly one is lit.
  const int unitNames = sd->GetConsoleSetupBit(CS_NAME_MODE, CS_NAME_MODE_BIT, 0) ? 1 : 0;
  m_UnitName.SetState(unitNames, false);
  m_ChName.SetState(1 - unitNames, false);
}

void CMuteRecallBar::RefreshKeys() {
  CSystemData* sd = Store();
  if (!sd) return;
  // The mode picks both the lit mode button and the source of the key bits, so a mode change needs
  // this whole refresh and not just the button.
  const bool mute = sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) != 0;
  (mute ? m_Mute : m_Recall).SetState(1, false);
  for (int k = 0; k < MUTE_RECALL_KEYS; ++k) {
    // Eight keys fit a byte: k = 9, the key labelled 10, reads bit 1 of the second byte, 10007 for
    // mutes or 127 for recalls.
    const int on = mute ? sd->GetSceneBit(kMuteMasterByte + k / 8, k % 8)
                        : sd->GetConsoleSetupBit(kRecallStateByte + k / 8, k % 8, 0);
    m_Keys[static_cast<size_t>(k)].SetState(on ? 1 : 0, false);
  }
}

void CMuteRecallBar::OnControlClicked(ui::UINT id, ui::LPARAM state) {
  CSystemData* sd = Store();
  if (!sd) return;
  if (id == BAR_CH_NAME_ID || id == BAR_UNIT_NAME_ID) {
    // The stored value is the distance between control ids: CH NAME gives 0 and UNIT NAME 1. The
    // ids must stay adjacent and in this order, as must RECALL and MUTE below.
    sd->SetConsoleSetupBit(CS_NAME_MODE, CS_NAME_MODE_BIT, static_cast<int>(id - BAR_CH_NAME_ID), 0);
  } else if (id == BAR_RECALL_ID || id == BAR_MUTE_ID) {
    // No refresh here: the mode buttons and keys are redrawn when the changed setup byte is
    // announced to WindowProc.
    sd->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, static_cast<int>(id - BAR_RECALL_ID), 0);
  } else if (id >= BAR_FIRST_KEY_ID && id < BAR_FIRST_KEY_ID + MUTE_RECALL_KEYS) {
    const int k = static_cast<int>(id - BAR_FIRST_KEY_ID);
    if (sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) == 0) {
      OnDirectRecall(k);
    } else {
      sd->SetSceneBit(kMuteMasterByte + k / 8, k % 8, state ? 1 : 0);
    }
    // The key shows the console's answer, not the click.
    RefreshKeys();
  }
}

// Recalls the scene assigned to a key and then marks that key's state bit. A key without a scene,
// or a recall that the view refuses, leaves the bits untouched.
void CMuteRecallBar::OnDirectRecall(int key) {
  CSystemData* sd = Store();
  if (!sd) return;
  // Scene numbers are two-byte words from address 0, so key 3 reads the word at 6.
  const int scene = sd->GetCommonSetupWord(2 * key);
  if (scene == kNoScene) return;
  if (m_pView) {
    // The view performs the recall just when the virtual CMU is active; otherwise the flow goes
    // straight on to the mask and the state bits.
    if (sd->IsVirtualCmuActive() && !m_pView->RecallSceneNumber(scene)) return;
    m_pView->SetWindowMask(0, kMaskReasonKeyRecall);
  }
  uint8_t states[2] = {static_cast<uint8_t>(sd->GetConsoleSetupByte(kRecallStateByte, 0)),
                       static_cast<uint8_t>(sd->GetConsoleSetupByte(kRecallStateByte + 1, 0))};
  // The new bit is merged into both current bytes, so keys already marked stay marked. Key 9 sets
  // bit 1 of states[1].
  states[key / 8] = static_cast<uint8_t>(states[key / 8] | (1u << (key % 8)));
  sd->SendConsoleSetupStr(kRecallStateByte, states, 2, 0);
}

void CMuteRecallBar::OnLabelClicked(ui::UINT id, ui::LPARAM flags) {
  CSystemData* sd = Store();
  if (!sd || (id != BAR_INPUT_LABEL_ID && id != BAR_OUTPUT_LABEL_ID)) return;
  // A right click steps the channel up by one and other clicks step it down; Shift is passed on as
  // a separate flag.
  const int delta = (flags & ui::MK_RBUTTON) ? 1 : -1;
  sd->StepSelectedChannel(id == BAR_OUTPUT_LABEL_ID ? 1 : 0, delta, (flags & ui::MK_SHIFT) ? 1 : 0);
}

// A block write can span several fields at once, so the tests are independent and one message may
// trigger several refreshes.
void CMuteRecallBar::OnConsoleSetupData(ui::WPARAM first, ui::LPARAM length) {
  if (Covers(first, length, CS_MUTE_DIRECT_RECALL) || Covers(first, length, kRecallStateByte) ||
      Covers(first, length, kRecallStateByte + 1))
    RefreshKeys();
  if (Covers(first, length, CS_SELECTED_INPUT)) {
    ShowInputChannel();
    RefreshNameMode();
  }
  if (Covers(first, length, CS_SELECTED_OUTPUT)) ShowOutputChannel();
  if (Covers(first, length, CS_NAME_MODE)) RefreshNameMode();
}

void CMuteRecallBar::OnConsoleSetupBit(ui::WPARAM address) {
  // The message is matched by byte address alone, so a change to one key's bit rereads all twelve
  // keys.
  if (address == CS_MUTE_DIRECT_RECALL || address == kRecallStateByte || address == kRecallStateByte + 1) RefreshKeys();
  if (address == CS_NAME_MODE) RefreshNameMode();
}

ui::LRESULT CMuteRecallBar::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint covers it with the bitmap; erasing first
    // would add flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_LABEL_CLICKED: OnLabelClicked(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_AREA_SCENE:
    case WMU_AREA_SCENE_BIT:
      // Only a write that starts on the mute masters.
      if (wParam == kMuteMasterByte || wParam == kMuteMasterByte + 1) RefreshKeys();
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetupData(wParam, lParam); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: OnConsoleSetupBit(wParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
