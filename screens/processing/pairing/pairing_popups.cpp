#include "screens/processing/pairing/pairing_popups.h"

#include <cstdio>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kIdleSeconds = 30;
constexpr int kIcon = 217;
constexpr int kFont = 9;
constexpr ui::COLORREF kBand = 0x7BA56B;
constexpr int kOutputFlag = 0x80;
constexpr int kModeReset = 3;
constexpr int kModeRelease = 0;
// The console takes a pairing request as event 14, the number it also answers a query with.
constexpr int kPairingRequest = EVT_PAIR_ANSWER;

// The pairing popup.
constexpr ui::Rect kPairingClient{0, 0, 269, 208};
constexpr ui::Rect kPairingCancel{206, 183, 269, 206};
constexpr ui::Point kModeAt{84, 100};
constexpr int kModeStep = 27;
constexpr ui::Size kModeSize{123, 23};
constexpr ui::Rect kPromptRect{85, 56, 244, 70};
constexpr ui::Rect kPairingBand{17, 41, 270, 80};
constexpr int kRuleY = 88;
constexpr int kRuleLeft = 17;
constexpr int kRuleRight = 270;
constexpr ui::Point kPairingIcon{25, 44};

// The releasing popup.
constexpr ui::Rect kReleaseClient{0, 0, 273, 129};
constexpr ui::Rect kReleaseOk{152, 104, 240, 127};
constexpr ui::Rect kReleaseCancel{50, 104, 138, 127};
constexpr ui::Rect kReleaseText{27, 39, 266, 79};
constexpr ui::Rect kReleaseBand{27, 33, 266, 86};
constexpr ui::Point kReleaseIcon{41, 43};

// "CHANNEL", "MIX" or "MATRIX": what the pair is called.
const char* PairKind(int side, int channel) {
  if (side == 0) return "CHANNEL";
  return channel < OUTPUT_MATRIX_FIRST ? "MIX" : "MATRIX";
}
// The short form in the button and message texts.
const char* PairPrefix(int side, int channel) { return side == 0 ? "CH" : PairKind(side, channel); }

std::string PairingTitle(int side, int channel, bool releasing) {
  return std::string(releasing ? "RELEASING " : "") + PairKind(side, channel) + " PAIRING";
}

void PaintIcon(ui::DC& dc, const ui::Bitmap& icon, ui::Point at) {
  if (!icon.IsNull()) dc.DrawBitmap(icon, at.x, at.y);
}

}  // namespace

PairNumbers PairNumbersOf(int side, int channel) {
  const int e = channel & ~1;
  if (side != 0) return e < OUTPUT_MATRIX_FIRST ? PairNumbers{e + 1, e + 2} : PairNumbers{e - 47, e - 46};
  const CSystemData* sd = CSystemData::Instance();
  int a = e;
  int b = e + 1;
  if (sd) {
    char name[DISPLAY_NAME_SIZE];
    sd->GetInputChannelName(e, name, &a, 0);
    sd->GetInputChannelName(e + 1, name, &b, 0);
  }
  return {a + 1, b + 1};
}

int PairingRequestValue(int mode, int side, int channel) {
  return mode << 8 | ((channel & 0x7F) | (side != 0 ? kOutputFlag : 0));
}

// ---- CPPairing --------------------------------------------------------------------------

CPPairing::CPPairing(ui::Window* owner, int sideAndFocus, int channel)
    : m_nSide(sideAndFocus & PAIRING_SIDE_MASK), m_nFocus(sideAndFocus >> PAIRING_FOCUS_SHIFT & 0xFF), m_nChannel(channel) {
  Create(PairingTitle(m_nSide, channel, false).c_str(), kPairingClient, owner, kIdleSeconds);
}

CPPairing::~CPPairing() { Destroy(); }

int CPPairing::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, kPairingCancel, this, PAIRING_CANCEL_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kBlack);
  const PairNumbers n = PairNumbersOf(m_nSide, m_nChannel);
  const char* prefix = PairPrefix(m_nSide, m_nChannel);
  char texts[PAIRING_MODES][32];
  std::snprintf(texts[0], sizeof texts[0], "%s %d to %d", prefix, n.a, n.b);
  std::snprintf(texts[1], sizeof texts[1], "%s %d to %d", prefix, n.b, n.a);
  std::snprintf(texts[2], sizeof texts[2], "%s", "RESET BOTH");
  for (int m = 0; m < PAIRING_MODES; ++m) {
    const ui::Rect r = ui::Rect::FromSize(kModeAt.x, kModeAt.y + kModeStep * m, kModeSize.cx, kModeSize.cy);
    m_btnMode[static_cast<size_t>(m)].Create(texts[m], ui::WS_VISIBLE, {r.left, r.top, r.right - 1, r.bottom - 1}, this,
                                             PAIRING_MODE_FIRST_ID + static_cast<ui::UINT>(m), BUTTON_MOMENTARY, true,
                                             ui::kWhite, ui::kBlack);
  }
  m_lblPrompt.Create("Choose a Pairing Mode.", kPromptRect, this, PAIRING_PROMPT_ID)->SetFont(kFont);
  m_Icon = ui::Bitmap::FromResource(kIcon);
  m_btnCancel.TakeFocus();
  if (m_nFocus == 1 || m_nFocus == 2) m_btnMode[static_cast<size_t>(m_nFocus - 1)].TakeFocus();
  return 0;
}

void CPPairing::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  dc.FillSolidRect(kPairingBand, kBand);
  dc.SelectPen(ui::Pen::Solid(ui::kBlack));
  dc.MoveTo(kRuleLeft, kRuleY);
  dc.LineTo(kRuleRight, kRuleY);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite));
  dc.MoveTo(kRuleLeft, kRuleY + 1);
  dc.LineTo(kRuleRight, kRuleY + 1);
  PaintIcon(dc, m_Icon, kPairingIcon);
}

void CPPairing::OnMode(int mode) {
  for (CCButton& b : m_btnMode) b.SetEnable(false);
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // The simulation pairs the dynamics with the channels only when asked to beforehand.
  if (sd->IsVirtualCmuActive()) {
    if (m_nSide != 0) {
      SetOutputCompLink(m_nChannel, 1);
    } else {
      SetInputGateLink(m_nChannel, 1);
      SetInputCompLink(m_nChannel, 1);
    }
  }
  sd->SendEventWord(kPairingRequest, PairingRequestValue(mode, m_nSide, m_nChannel));
}

ui::LRESULT CPPairing::OnKey(ui::WPARAM key) {
  const ui::UINT f = FocusedControlId();
  const ui::UINT reset = PAIRING_MODE_FIRST_ID + kModeReset - 1;
  const auto focus = [this](ui::UINT id) { return FocusControl(*this, id) ? 1 : 0; };
  switch (key) {
    case KEY_UP:
      if (f == PAIRING_CANCEL_ID) return focus(reset);
      return f > PAIRING_MODE_FIRST_ID && f <= reset ? focus(f - 1) : 0;
    case KEY_DOWN:
      if (f == reset) return focus(PAIRING_CANCEL_ID);
      return f >= PAIRING_MODE_FIRST_ID && f < reset ? focus(f + 1) : 0;
    case KEY_RIGHT: return focus(PAIRING_CANCEL_ID);
    case KEY_LEFT: return f == PAIRING_CANCEL_ID ? focus(reset) : 0;
    case KEY_ENTER:
      if (f >= PAIRING_MODE_FIRST_ID && f <= reset) {
        m_btnMode[f - PAIRING_MODE_FIRST_ID].SetState(0, true);
      } else {
        m_btnCancel.SetState(0, true);
      }
      return 1;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_btnCancel.SetState(0, true); return 1;
    default: return 0;
  }
}

ui::LRESULT CPPairing::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == PAIRING_CANCEL_ID) {
        EndPopup(0);
      } else if (wParam >= PAIRING_MODE_FIRST_ID && wParam < PAIRING_MODE_FIRST_ID + PAIRING_MODES) {
        OnMode(static_cast<int>(wParam - PAIRING_MODE_FIRST_ID) + 1);
      }
      return 0;
    case WMU_KEY: return OnKey(wParam);
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}

// ---- CPPairingRelease -------------------------------------------------------------------

CPPairingRelease::CPPairingRelease(ui::Window* owner, int side, int channel)
    : m_nSide(side & PAIRING_SIDE_MASK), m_nChannel(channel) {
  Create(PairingTitle(m_nSide, channel, true).c_str(), kReleaseClient, owner, kIdleSeconds);
}

CPPairingRelease::~CPPairingRelease() { Destroy(); }

int CPPairingRelease::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_btnOk.Create("OK", ui::WS_VISIBLE, kReleaseOk, this, PAIRING_RELEASE_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                 ui::kBlack);
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, kReleaseCancel, this, PAIRING_CANCEL_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kBlack);
  const PairNumbers n = PairNumbersOf(m_nSide, m_nChannel);
  char text[96];
  std::snprintf(text, sizeof text, "Releasing\n%s %d & %d Pair.\nAre you sure ?", PairPrefix(m_nSide, m_nChannel), n.a, n.b);
  m_lblMessage.Create(text, kReleaseText, this, PAIRING_RELEASE_TEXT_ID)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP)
      ->SetFont(kFont);
  m_Icon = ui::Bitmap::FromResource(kIcon);
  m_btnCancel.TakeFocus();
  return 0;
}

void CPPairingRelease::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  dc.FillSolidRect(kReleaseBand, kBand);
  PaintIcon(dc, m_Icon, kReleaseIcon);
}

ui::LRESULT CPPairingRelease::OnKey(ui::WPARAM key) {
  switch (key) {
    case KEY_RIGHT: return FocusControl(*this, PAIRING_RELEASE_OK_ID) ? 1 : 0;
    case KEY_LEFT: return FocusControl(*this, PAIRING_CANCEL_ID) ? 1 : 0;
    case KEY_PAGE_UP: m_btnOk.SetState(0, true); return 1;
    case KEY_PAGE_DOWN:
    case KEY_ESC: m_btnCancel.SetState(0, true); return 1;
    case KEY_ENTER:
      (FocusedControlId() == PAIRING_CANCEL_ID ? m_btnCancel : m_btnOk).SetState(0, true);
      return 1;
    default: return 0;
  }
}

ui::LRESULT CPPairingRelease::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == PAIRING_CANCEL_ID) {
        EndPopup(0);
      } else if (wParam == PAIRING_RELEASE_OK_ID) {
        if (CSystemData* sd = CSystemData::Instance())
          sd->SendEventWord(kPairingRequest, PairingRequestValue(kModeRelease, m_nSide, m_nChannel));
      }
      return 0;
    case WMU_KEY: return OnKey(wParam);
    case WMU_JOG: return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
