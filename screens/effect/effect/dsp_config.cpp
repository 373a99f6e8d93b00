/*
 * Shows a fixed table of DSP allocations as radio buttons and writes the chosen row number to the
 * engine setup. A click on a row opens a confirmation popup and parks the row in m_byPending;
 * OnPopupResult writes it if the answer is OK. The radios are set from the stored byte by
 * ShowAllocation, when the page is activated and when a change to that byte is reported. While
 * m_bConfirming is set, further clicks are ignored and keys go to the popup.
 */
#include "screens/effect/effect/dsp_config.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_cue.h"

namespace {

// Rows: the allocation n, the racks running the branded models, the ordinary effect racks,
// the GEQs left and the GEQs a change to n takes away.
struct DspConfigRow {
  const char* hmx;
  const char* effect;
  const char* geq;
  const char* lostGeqs;
};
// The row index is the stored value n. Row 3 gives racks 1-3 to the models and 4-8 to ordinary
// effects, leaves 24 - 2 * 3 = 18 GEQs and loses 19-24. A null in the last field marks the row
// that loses none.
constexpr std::array<DspConfigRow, DSP_CONFIG_ROWS> kDspConfigRows = {{
    {"-", "1-8", "1-24", nullptr},
    {"1", "2-8", "1-22", "23-24"},
    {"1-2", "3-8", "1-20", "21-24"},
    {"1-3", "4-8", "1-18", "19-24"},
    {"1-4", "5-8", "1-16", "17-24"},
    {"1-5", "6-8", "1-14", "15-24"},
    {"1-6", "7-8", "1-12", "13-24"},
    {"1-7", "8", "1-10", "11-24"},
    {"1-8", "-", "1-8", "9-24"},
}};

constexpr ui::Rect kDspOuterPanel{292, 54, 494, 270};
constexpr ui::Rect kDspTitle{0, 4, 202, 19};
constexpr ui::Rect kDspInnerPanel{8, 23, 195, 212};
constexpr ui::Rect kDspHeader{2, 2, 185, 17};
constexpr ui::Rect kDspColumnHeads[3] = {{2, 19, 83, 34}, {85, 19, 138, 34}, {140, 19, 185, 34}};
constexpr const char* kDspColumnTexts[3] = {"HMX EFFECT", "EFFECT", "GEQ"};
constexpr int kDspRowTop = 36;
// Rows are 16 pixels high with a gap of 1. The last starts at 36 + 17 * 8 = 172 and ends at 188,
// just inside the inner panel's height of 189.
constexpr int kDspRowPitch = 17;
constexpr ui::COLORREF kDspHeaderBack = ui::RGB(115, 115, 115);
constexpr ui::COLORREF kDspColumnBack = ui::RGB(198, 198, 198);
constexpr ui::Rect kDspConfirmRect{0, 0, 370, 150};
constexpr int kDspConfirmIdleSeconds = 30;
constexpr int kDspCueOffMessage = 12;

// Returns the label so that a caller can chain a back colour onto it.
CCLabel* DspLabel(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent, ui::COLORREF textColour) {
  return label.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetTextColour(textColour);
}

}  // namespace

CFDspConfig::CFDspConfig() = default;

// The popup was created with this window as its owner, so it goes before the window is destroyed.
CFDspConfig::~CFDspConfig() {
  ClosePopup();
  Destroy();
}

// The panels are created before what they hold, since each takes its parent by address: the outer
// panel, then the inner one, then headings and rows.
int CFDspConfig::OnCreate() {
  m_Outer.Create(nullptr, kDspOuterPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  DspLabel(m_Title, "DSP ALLOCATION", kDspTitle, &m_Outer, ui::kWhite);
  m_Inner.Create(nullptr, kDspInnerPanel, &m_Outer, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  DspLabel(m_aHeader[0], "AVAILABLE CONFIGURATION", kDspHeader, &m_Inner, ui::kBlack)->SetBackColour(kDspHeaderBack);
  for (size_t c = 0; c < 3; ++c)
    DspLabel(m_aHeader[c + 1], kDspColumnTexts[c], kDspColumnHeads[c], &m_Inner, ui::kBlack)->SetBackColour(kDspColumnBack);
  for (int n = 0; n < DSP_CONFIG_ROWS; ++n) {
    const DspConfigRow& row = kDspConfigRows[static_cast<size_t>(n)];
    const int y = kDspRowTop + kDspRowPitch * n;
    Radio(n).Create(row.hmx, ui::WS_VISIBLE, {2, y, 82, y + 16}, &m_Inner, DSP_CONFIG_RADIO_ID + static_cast<ui::UINT>(n),
                    BUTTON_RADIO, true, ui::kWhite, ui::kWhite);
    DspLabel(EffectLabel(n), row.effect, {85, y + 1, 138, y + 15}, &m_Inner, ui::kBlack)->SetBackColour(ui::kWhite);
    DspLabel(GeqLabel(n), row.geq, {140, y + 1, 185, y + 15}, &m_Inner, ui::kBlack)->SetBackColour(ui::kWhite);
  }
  return 0;
}

void CFDspConfig::ClosePopup() {
  if (!m_bConfirming) return;
  m_bConfirming = false;
  m_pPopup.reset();
}

void CFDspConfig::FocusCurrentControl() {
  if (ui::Window* w = FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

void CFDspConfig::ShowAllocation() {
  const CSystemData* sd = CSystemData::Instance();
  // Without system data the first row is shown.
  const int n = sd ? sd->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1) : 0;
  // A value past the last row selects none.
  for (int k = 0; k < DSP_CONFIG_ROWS; ++k) Radio(k).SetState(k == n ? 1 : 0, false);
}

void CFDspConfig::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Offline there is no console to hear an effect cue: it is switched off.
  if (sd->m_bOffline) {
    const int cue = EffectCueByte();
    // The cue byte is tested before it is cleared, so the message appears just when a cue was
    // really on.
    if (sd->GetEngineSetupByte(cue, -1) != 0) {
      sd->SetEngineSetupByte(cue, 0, -1);
      sd->ShowViewMessage(kDspCueOffMessage);
    }
  }
  GetSkinHost().RegisterPageFocus(&Radio(0), 0);
  ShowAllocation();
}

// Opens the confirmation for a row that is enabled and not yet selected. Id 1796 is row 3, and the
// popup then says that 19-24 of GEQ will not be available. No radio state is set here: the mark
// moves when the written byte is reported back.
void CFDspConfig::OnCtrlClick(ui::UINT id, int) {
  if (id < DSP_CONFIG_RADIO_ID || id >= DSP_CONFIG_RADIO_ID + DSP_CONFIG_ROWS || m_bConfirming) return;
  const int n = static_cast<int>(id - DSP_CONFIG_RADIO_ID);
  if (!Radio(n).IsEnabled() || Radio(n).GetState() != 0) return;
  const DspConfigRow& row = kDspConfigRows[static_cast<size_t>(n)];
  char line1[48];
  if (row.lostGeqs)
    std::snprintf(line1, sizeof line1, "%s of GEQ will not be available.", row.lostGeqs);
  else
    std::snprintf(line1, sizeof line1, "All GEQs will be available.");
  auto popup = std::make_unique<CPMessage>(kDspConfirmRect, this, "DSP ALLOCATION", MESSAGE_CANCEL_OK, kDspConfirmIdleSeconds);
  // A popup that could not be created is dropped with the local pointer, and m_bConfirming stays
  // false, so the next click can try again.
  if (!popup->IsCreated()) return;
  popup->SetText(line1, "Are you sure ?");
  popup->Run();
  m_pPopup = std::move(popup);
  m_byPending = static_cast<uint8_t>(n);
  m_bConfirming = true;
}

// Result 1 writes the parked row; other results close the popup and leave the setup as it was.
// Without an open confirmation the message is ignored. The parent is then marked for repainting
// and updated at once.
void CFDspConfig::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0 || !m_bConfirming) return;
  CSystemData* sd = CSystemData::Instance();
  if (result == 1 && sd) sd->SetEngineSetupByte(ES_HMX_EFFECT_RACKS, m_byPending, -1);
  ClosePopup();
  if (ui::Window* parent = GetParent()) {
    parent->Invalidate(true);
    parent->UpdateWindow();
  }
}

void CFDspConfig::OnEngineSetupChange(int address, int count) {
  // The reported range is half open: address 10 with count 2 covers 10 and 11, and a count of 0
  // covers nothing.
  if (address <= ES_HMX_EFFECT_RACKS && ES_HMX_EFFECT_RACKS < address + count) ShowAllocation();
}

void CFDspConfig::OnCursorKey(ui::WPARAM key, ui::LPARAM shift) {
  if (m_bConfirming && m_pPopup) {
    m_pPopup->SendMessage(WMU_KEY, key, shift);
    return;
  }
  const ui::UINT f = GetSkinHost().GetFocusId();
  const ui::UINT first = DSP_CONFIG_RADIO_ID;
  const ui::UINT last = DSP_CONFIG_RADIO_ID + DSP_CONFIG_ROWS - 1;
  // 0 can stand for no move because the radio ids start at 1793. The ends do not wrap: up on the
  // first row and down on the last leave the focus alone.
  ui::UINT to = 0;
  if (key == KEY_UP && f > first && f <= last) to = f - 1;
  if (key == KEY_DOWN && f >= first && f < last) to = f + 1;
  if (to == 0) return;
  // The id must be stored first, as FocusCurrentControl reads it back to find the window.
  GetSkinHost().SetFocusId(to);
  FocusCurrentControl();
}

ui::LRESULT CFDspConfig::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_KEY: OnCursorKey(wParam, lParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
