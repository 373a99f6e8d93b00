/*
 * Shows a running job as two text lines, a bar and an optional CANCEL or STOP button, and builds
 * the line texts for loading and saving files. The job's owner feeds it through SetText, SetRange
 * and SetPos; Run sets the store's waiting status and End clears it. A button press is recorded in
 * m_bCancelRequest and, if one is attached, in the shared request. The cancel mode decides whether
 * the press also closes the popup.
 */
#include "app/dialogs/progress_popup.h"

#include <array>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

constexpr ui::Rect kContentRect{0, 0, 273, 129};
constexpr ui::Rect kLine1Rect{22, 35, 251, 45};
constexpr ui::Rect kLine2Rect{22, 55, 251, 65};
constexpr ui::Rect kBarRect{38, 70, 235, 88};
constexpr ui::Rect kButtonRect{102, 96, 173, 115};   // inclusive
// Added to the base id given by the opener, which must keep the four ids after it free.
constexpr ui::UINT kBarOffset = 1, kButtonOffset = 2, kLine1Offset = 3, kLine2Offset = 4;

constexpr std::array<const char*, 2> kButtonTexts = {"CANCEL", "STOP"};

// The sixteen kinds of data a whole-system file holds, as the progress lines name them.
constexpr std::array<const char*, 16> kKindNames = {
    "SCENE",           "UNIT Library",       "PATCH Library",       "NAME Library",
    "INPUT CH Library", "OUTPUT CH Library", "INPUT EQ Library",    "OUTPUT EQ Library",
    "INPUT GATE Library", "INPUT COMP Library", "OUTPUT COMP Library", "EFFECT Library",
    "GEQ Library",     "SETUP",              "TC Event",            "MIDI PGM/CTRL",
};
constexpr std::array<const char*, 4> kSpecialLoadTexts = {"Data File Backuping...", "Checking Data ID ...",
                                                          "Data File Updating...", "Scene Clear..."};
constexpr int kSpecialBit = 0x80;
constexpr int kSceneKind = 0;

// Scene numbers count in tenths: 7 reads "00.7" and 123 reads "12.3". A scene out of range leaves
// the number blank, and an unknown kind gives an empty text. Kinds other than the scene ignore the
// scene argument.
std::string KindText(const char* verb, int kind, int scene) {
  if (kind < 0 || kind >= static_cast<int>(kKindNames.size())) return {};
  if (kind != kSceneKind) return std::string(verb) + " " + kKindNames[static_cast<size_t>(kind)] + "...";
  // The scene's number in the console's form, "00.0" to "99.9".
  char number[16] = "";
  if (scene >= 0 && scene < SCENE_COUNT) std::snprintf(number, sizeof number, "%02d.%d", scene / 10, scene % 10);
  return std::string(verb) + " " + kKindNames[0] + " No.:" + number + "...";
}

}  // namespace

// With bit 0x80 set, the low seven bits pick one of the special texts: 0x81 gives "Checking Data
// ID ...". From 0x84 on there is no text, and the result is empty.
std::string FileLoadProgressText(int kind, int scene) {
  if (kind & kSpecialBit) {
    const int special = kind & 0x7F;
    return special < static_cast<int>(kSpecialLoadTexts.size()) ? kSpecialLoadTexts[static_cast<size_t>(special)] : "";
  }
  return KindText("Now Loading", kind, scene);
}

std::string FileSaveProgressText(int kind, int scene) { return KindText("Now Saving", kind, scene); }

// The base id and cancel mode must be set before Create, since OnCreate uses them for the
// controls.
CPProgress::CPProgress(ui::Window* owner, ui::UINT baseId, const char* title, int cancelMode)
    : m_nBaseId(baseId), m_byCancelMode(static_cast<uint8_t>(cancelMode)) {
  Create(title, kContentRect, owner, POPUP_DEFAULT_IDLE_SECONDS);
}

// Destroyed here, while the child controls are still alive.
CPProgress::~CPProgress() { Destroy(); }

int CPProgress::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Line1.Create(" ", kLine1Rect, this, m_nBaseId + kLine1Offset)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(POPUP_BODY_COLOUR);
  m_Line2.Create("", kLine2Rect, this, m_nBaseId + kLine2Offset)->SetFont(PAIR_FONT1_WHITE)->SetBackColour(POPUP_BODY_COLOUR);
  m_Bar.Create(kBarRect, this, m_nBaseId + kBarOffset)->SetRange(PROGRESS_RANGE)->SetPos(0);
  m_Button.Create(kButtonTexts[0], ui::WS_VISIBLE, kButtonRect, this, m_nBaseId + kButtonOffset, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kBlack);
  // Applied once the button exists: it replaces the "CANCEL" text given above or hides the button,
  // as the mode asks.
  SetCancelMode(m_byCancelMode);
  return 0;
}

void CPProgress::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
}

// A null pointer leaves that line as it is, so one line can change alone; an empty string clears
// it.
void CPProgress::SetText(const char* line1, const char* line2) {
  if (line1) m_Line1.SetText(line1)->SetBackColour(POPUP_BODY_COLOUR);
  if (line2) m_Line2.SetText(line2)->SetBackColour(POPUP_BODY_COLOUR);
}

// The mode is stored even when there is no button yet, and OnCreate applies it later.
void CPProgress::SetCancelMode(int mode) {
  m_byCancelMode = static_cast<uint8_t>(mode);
  if (!m_Button.IsCreated()) return;
  if (mode == PROGRESS_NO_BUTTON) {
    m_Button.Show(false);
    return;
  }
  // Odd modes read "CANCEL" and even ones "STOP": mode 1 gives index 0, mode 2 index 1, mode 3
  // index 0 again. A mode that shows the button must be at least 1, or the index falls outside the
  // table.
  m_Button.SetText(kButtonTexts[static_cast<size_t>((mode - 1) % 2)]);
  m_Button.Show(true);
}

void CPProgress::SetPos(int position) {
  // The copy kept here holds only the low eight bits, while the bar receives the full value.
  m_byPos = static_cast<uint8_t>(position);
  m_Bar.SetPos(position);
}

void CPProgress::SetRange(int range) { m_Bar.SetRange(range); }

int CPProgress::Run() {
  // No meter requests go out while the popup runs.
  if (CSystemData* sd = CSystemData::Instance()) sd->ChangeStatusFlag(STATUS_OP_SET_WAITING);
  // The skin host's focus id and the real focus are set together before the popup starts to run.
  GetSkinHost().SetFocusId(m_Button.GetDlgCtrlID());
  m_Button.TakeFocus();
  return CPBase::Run();
}

// The popup is ended first and the waiting status cleared after it; the value returned is that of
// EndPopup.
int CPProgress::End(int result) {
  const int ended = EndPopup(result);
  if (CSystemData* sd = CSystemData::Instance()) sd->ChangeStatusFlag(STATUS_OP_CLEAR_WAITING);
  return ended;
}

void CPProgress::OnButton() {
  m_bCancelRequest = 1;
  if (m_pSharedRequest) *m_pSharedRequest = 1;
  // The mode is read before SetCancelMode overwrites it, as the test below needs the old one.
  // Hiding the button also stops a second request. In modes that do not end the popup, it stays
  // open with the request set.
  const int mode = m_byCancelMode;
  SetCancelMode(PROGRESS_NO_BUTTON);
  if (mode == PROGRESS_CANCEL_ENDS || mode == PROGRESS_STOP_ENDS) EndPopup(1);
}

ui::LRESULT CPProgress::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == m_nBaseId + kButtonOffset) OnButton();
      return 0;
    case WMU_KEY:
      // Without a button these keys do nothing and are reported as not handled.
      if (m_byCancelMode != PROGRESS_NO_BUTTON && (wParam == KEY_PAGE_DOWN || wParam == KEY_ESC)) {
        m_Button.SetState(0, true);
        return 1;
      }
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
