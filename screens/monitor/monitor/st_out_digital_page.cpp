/*
 * Builds and runs the page that sets dither and word length for STEREO OUT A and B. Each output
 * has one byte in Console Setup A, at SOD_CS_DITHER plus the output number: bit 7 switches dither
 * and the low seven bits hold the word length as an offset from 16. Clicks and the Enter key both
 * end in OnClick, which writes through the checked setters and redraws from the store when the
 * write goes through. Changes announced by the area messages reach the same Show methods through
 * WindowProc.
 */
#include "screens/monitor/monitor/st_out_digital_page.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_draw.h"
#include "data/link/link_message.h"
#include "data/maps/setup_maps.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_tab_focus_tables.h"
#include "screens/monitor/monitor/monitor_tab_support.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kStOutLabelFont = 9;
constexpr int kStOutNameFont = 13;
constexpr int kStOutButtonFont = 15;
constexpr int kStOutDitherBit = 7;
// Covers the whole field below the dither bit, so an index beyond the last button is seen as such
// and does not wrap onto a valid length.
constexpr int kStOutLengthMask = 0x7F;
constexpr int kStOutFirstBits = 16;
constexpr int kStOutColumnX[2] = {32, 168};
constexpr int kStOutPerRow = 4;
constexpr const char* kStOutNames[2] = {"STEREO OUT A", "STEREO OUT B"};

}  // namespace

CFStOutDigital::CFStOutDigital() = default;

// A destructor body runs before the members are destroyed, so the control objects still exist
// while the window is taken down.
CFStOutDigital::~CFStOutDigital() { Destroy(); }

// Gives null for an id that no descendant has, and for a control that is not a CCButton, so
// callers must check.
CCButton* CFStOutDigital::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }

int CFStOutDigital::OnCreate() {
  m_Panel.Create("", {244, 60, 538, 232}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED)->SetTitleFont(kStOutLabelFont);
  m_Title.Create("DITHER", {126, 10, 169, 22}, &m_Panel, CONTROL_ID_NONE)->SetFont(kStOutLabelFont);
  char caption[4];
  for (int o = 0; o < 2; ++o) {
    Output& out = m_aOutput[static_cast<size_t>(o)];
    const int x = kStOutColumnX[o];
    out.name.Create(kStOutNames[o], {x, 49, x + 95, 64}, &m_Panel, CONTROL_ID_NONE)
        ->SetFont(kStOutNameFont)
        ->SetStaticEdge(true)
        ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP);
    for (int i = 0; i < SOD_LENGTHS; ++i) {
      std::snprintf(caption, sizeof caption, "%d", kStOutFirstBits + i);
      // Index 6, the 22 bit button, falls in column 2 of row 1: left is x + 48 and top is 86.
      const int left = x + 24 * (i % kStOutPerRow);
      const int top = 70 + 16 * (i / kStOutPerRow);
      // WS_GROUP on the first button of each output starts a new radio group, which keeps the
      // choices for A and B apart. The ids run from A straight on into B; OnClick and KeyTarget
      // both depend on that order.
      out.length[static_cast<size_t>(i)]
          .Create(caption, ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u), {left, top, left + 22, top + 14}, &m_Panel,
                  SOD_LENGTH_FIRST + static_cast<ui::UINT>(SOD_LENGTHS * o + i), BUTTON_RADIO, true, ui::kWhite, 0)
          ->SetFont(kStOutButtonFont);
    }
    // "bit" in the place of the second button of the last row (a label's rectangle is exclusive).
    out.unit.Create("bit", {x + 24, 102, x + 47, 117}, &m_Panel, CONTROL_ID_NONE)->SetFont(0);
    out.dither.Create("OFF", ui::WS_VISIBLE | WS_GROUP, {x, 120, x + 94, 135}, &m_Panel, SOD_DITHER + static_cast<ui::UINT>(o),
                      BUTTON_TOGGLE, true, ui::kWhite, 0)
        ->SetFont(kStOutButtonFont);
  }
  return 0;
}

void CFStOutDigital::ShowDither(int output) {
  montab::ShowOnOff(m_aOutput[static_cast<size_t>(output)].dither, montab::CsBit(SOD_CS_DITHER + output, kStOutDitherBit));
}

void CFStOutDigital::ShowOutput(int output) {
  // An index past 24 bits lights no button.
  const int index = montab::Cs(SOD_CS_DITHER + output) & kStOutLengthMask;
  Output& out = m_aOutput[static_cast<size_t>(output)];
  // Sets every button of the row, so the earlier choice goes out in the same pass that lights the
  // new one.
  for (int i = 0; i < SOD_LENGTHS; ++i) out.length[static_cast<size_t>(i)].SetState(i == index ? 1 : 0, false);
  ShowDither(output);
}

void CFStOutDigital::OnPageRefresh() {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  ShowOutput(0);
  ShowOutput(1);
  GetSkinHost().RegisterPageFocus(&m_aOutput[0].dither, 0);
}

// Both writes ask the parameter lock first; a refused one is not sent.
void CFStOutDigital::OnClick(ui::UINT id, int state) {
  if (id == SOD_DITHER || id == SOD_DITHER + 1) {
    const int output = static_cast<int>(id - SOD_DITHER);
    // A refused write leaves the stored state on the buttons.
    if (SetConsoleSetupBitChecked(SOD_CS_DITHER + output, kStOutDitherBit, state ? 1 : 0)) ShowDither(output);
  } else if (id >= SOD_LENGTH_FIRST && id < SOD_LENGTH_FIRST + 2 * SOD_LENGTHS) {
    // The offset from the first id splits into output and index. With nine lengths, offset 13 is
    // output 1, index 4: 20 bits on STEREO OUT B.
    const int output = static_cast<int>(id - SOD_LENGTH_FIRST) / SOD_LENGTHS;
    const int index = static_cast<int>(id - SOD_LENGTH_FIRST) % SOD_LENGTHS;
    const int address = SOD_CS_DITHER + output;
    // Length and dither share the byte, so the dither bit is carried over from the store. A stored
    // 0x83 (dither on, 19 bits) becomes 0x88 when 24 is chosen.
    if (SetConsoleSetupByteChecked(address, (montab::Cs(address) & ~kStOutLengthMask) | index)) ShowOutput(output);
  }
}

ui::UINT CFStOutDigital::KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift) {
  // The key is used as an index into row.to further down, so anything past KEY_LEFT has to be
  // turned away first.
  if (key > KEY_LEFT) return 0;
  const bool lengthA = focused >= SOD_LENGTH_FIRST && focused < SOD_LENGTH_FIRST + SOD_LENGTHS;
  const bool lengthB = focused >= SOD_LENGTH_FIRST + SOD_LENGTHS && focused < SOD_LENGTH_FIRST + 2 * SOD_LENGTHS;
  // With Shift Right and Left cross to the same index of the other output.
  if (shift && key == KEY_RIGHT && lengthA) return focused + SOD_LENGTHS;
  if (shift && key == KEY_LEFT && lengthB) return focused - SOD_LENGTHS;
  // All other moves come from the table, including Shift with Left on output A or Right on output
  // B, which have nothing to cross to.
  for (const TabFocusRow& row : StOutDigitalFocusRows()) {
    if (row.from == focused) return row.to[key];
  }
  return 0;
}

void CFStOutDigital::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // The focus id can be -1, which as an unsigned value is the largest possible and would pass the
  // lower bound, hence the separate test.
  if (focused < SOD_DITHER || focused == static_cast<ui::UINT>(-1)) return;
  if (key == KEY_ENTER) {
    // As a click on the focused control.
    CCButton* button = Button(focused);
    if (!button) return;
    // Enter on a radio button selects it whatever its state, while a toggle gets the opposite of
    // the state it shows.
    if (button->GetKind() == BUTTON_RADIO) OnClick(focused, 1);
    else OnClick(focused, button->GetState() ? 0 : 1);
    return;
  }
  const ui::UINT target = KeyTarget(focused, key, shift);
  if (target != 0) FocusControl(*this, target);
}

ui::LRESULT CFStOutDigital::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // Holds a pointer only for the bit message. In the other messages lParam is a length, a state or
  // the Shift flag, so it must not be followed there.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      PaintBehind(*this, dc);
      return 0;
    }
    // A nonzero result tells the system that the background is dealt with; WM_PAINT draws it
    // instead.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // The message gives a start address and a length, and one range may cover both output bytes,
      // so each address is tested by itself.
      for (int x = a; x < a + static_cast<int>(lParam); ++x) {
        if (x == SOD_CS_DITHER || x == SOD_CS_DITHER + 1) ShowOutput(x - SOD_CS_DITHER);
      }
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      // A change to one of the length bits does not touch the dither button.
      if ((a == SOD_CS_DITHER || a == SOD_CS_DITHER + 1) && ChangeNamesBit(bit, kStOutDitherBit)) ShowDither(a - SOD_CS_DITHER);
      return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
