// The cursor keys and Enter of the unit page: fixed moves that follow the screen layout, and
// the moves inside and out of the card view's unit parameter panels.
#include <algorithm>
#include <array>

#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/unit_types.h"
#include "platform/sys/program_messages.h"
#include "screens/routing/system/unit_setup_page.h"

namespace {

constexpr int G0 = static_cast<int>(UNIT_SETUP_CARD_SELECT_ID);
constexpr int U0 = static_cast<int>(UNIT_SETUP_UNIT_ID);
constexpr int P0 = static_cast<int>(UNIT_SETUP_SLOT_PICTURE_ID);
constexpr int UP = static_cast<int>(UNIT_SETUP_UNIT_PICTURE_ID);
constexpr int LIB = static_cast<int>(UNIT_SETUP_LIBRARY_ID);
constexpr int T0 = static_cast<int>(UNIT_SETUP_TDIF_ID);
constexpr int R0 = static_cast<int>(UNIT_SETUP_RECALL_SAFE_ID);
constexpr int NM = static_cast<int>(UNIT_SETUP_NAME_ID);
constexpr int AD = static_cast<int>(UNIT_SETUP_AUTO_DELAY_ID);
constexpr int NONE = -1;
constexpr int kLastOutputButton = U0 + OUTPUT_UNIT_SLOTS - 1;

// Panel controls by relative id: side 0 A, B, +48V, glyph switch, gain knob, port name; side 1
// the same 100 higher.
constexpr int A_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_A;
constexpr int B_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_B;
constexpr int V_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_48V;
constexpr int S_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_GLYPH;
constexpr int K_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_KNOB;
constexpr int N_ = UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_SHORT_NAME;
constexpr int kSideStep = UNIT_PARM_SIDE_BASE[1] - UNIT_PARM_SIDE_BASE[0];

// Down from unit button n (0-8) into the card view: channel i, the A button of side 0 of panel
// i / 2 when i is even, the B button of side 1 when odd.
constexpr std::array<int, 9> kDownTwoPanels = {0, 0, 0, 1, 1, 2, 3, 3, 3};
// Unit button 3 reads 3 here, which is the B button on side 1 of panel 1; with two panels it reads
// 1, the same button of panel 0.
constexpr std::array<int, 9> kDownFourPanels = {0, 1, 2, 3, 3, 4, 5, 6, 7};
// Up from a panel's A or B button of side 0: the unit button, by panel.
constexpr std::array<int, 2> kUpTwoPanels = {2, 5};
// These are the targets of side 0; NavigatePanels adds one for side 1, so panel 2 leads to button
// 5 or 6.
constexpr std::array<int, 4> kUpFourPanels = {0, 2, 5, 7};

// The vertical moves inside one side of a panel, as (from, to) pairs of side-0 relative ids.
struct Move {
  int from;
  int to;
};
// A control missing from its table ends the vertical move inside the panel: A_ and B_ have no way
// up and N_ has no way down, so the callers take over there. Both tables of a pair need the same
// length, as the conditional expressions in NavigatePanels choose between arrays of one type for
// Lookup.
constexpr Move kUpSide0[] = {{V_, A_}, {S_, V_}, {K_, S_}, {N_, K_}};
constexpr Move kUpSide1[] = {{V_, B_}, {S_, V_}, {K_, S_}, {N_, K_}};
constexpr Move kDownSide0[] = {{A_, V_}, {B_, V_}, {V_, S_}, {S_, K_}, {K_, N_}};
constexpr Move kDownSide1[] = {{A_, B_}, {B_, V_}, {V_, S_}, {S_, K_}, {K_, N_}};

template <size_t N>
int Lookup(const Move (&table)[N], int r) {
  for (const Move& m : table)
    if (m.from == r) return m.to;
  return NONE;
}

bool In(int id, int first, int count) { return id >= first && id < first + count; }
int PanelId(int p) { return static_cast<int>(UnitSetupPanelId(p)); }
int PanelOfControl(int id) {
  for (int p = 0; p < UNIT_SETUP_PANELS; ++p)
    if (id >= PanelId(p) + A_ && id <= PanelId(p) + N_ + kSideStep) return p;
  return NONE;
}

}  // namespace

// Splits the focused id into panel, side and side-0 id, so one scheme serves both sides: the gain
// knob of side 1 gives q = 1 and r = K_. Returns NONE when the move leaves the panels with no
// target of its own, and KeyTarget decides what follows.
int CFUnitSetup::NavigatePanels(ui::WPARAM key, int focused, int panelCount) {
  const int p = PanelOfControl(focused);
  if (p == NONE) return NONE;
  const int rel = focused - PanelId(p);
  const int q = rel >= UNIT_PARM_SIDE_BASE[1] ? 1 : 0;
  const int r = rel - q * kSideStep;   // as on side 0
  const auto at = [&](int panel, int side, int r0) { return PanelId(panel) + r0 + side * kSideStep; };
  switch (key) {
    case KEY_UP: {
      const int to = Lookup(q ? kUpSide1 : kUpSide0, r);
      if (to != NONE) return at(p, q, to);
      if (r != A_ && r != B_) return NONE;
      int n = NONE;
      // Only layouts of two or four panels have a way up to the unit buttons; the p < 2 test keeps
      // the index inside the two-entry table.
      if (panelCount == 2 && p < 2) n = kUpTwoPanels[At(p)];
      else if (panelCount == 4) n = kUpFourPanels[At(p)];
      if (n == NONE) return NONE;
      n += q;
      if (m_nSide == SIDE_OUTPUT && n > OUTPUT_UNIT_SLOTS - 1) n = OUTPUT_UNIT_SLOTS - 1;
      return U0 + n;
    }
    case KEY_DOWN: {
      const int to = Lookup(q ? kDownSide1 : kDownSide0, r);
      return to != NONE ? at(p, q, to) : NONE;
    }
    case KEY_RIGHT:
      if (q == 0) return at(p, 1, r == A_ ? B_ : r);
      if (p + 1 < panelCount) return at(p + 1, 0, r == B_ ? A_ : r);
      // Past the last panel three rows lead on to TDIF buttons; the remaining rows return NONE,
      // which KeyTarget turns into AD.
      if (r == S_) return T0 + 1;
      if (r == K_) return T0 + 2;
      if (r == N_) return T0 + 3;
      return NONE;
    case KEY_LEFT:
      if (q == 1) return at(p, 0, r == B_ ? A_ : r);
      if (p == 0) return NONE;
      return at(p - 1, 1, r == A_ ? B_ : r);
    default: return NONE;
  }
}

int CFUnitSetup::KeyTarget(int f, ui::WPARAM key, bool shift) {
  const bool output = m_nSide == SIDE_OUTPUT;
  const int count = m_nPanelCount;
  const bool dual = IsDualInputCard(m_nShownCard);
  switch (key) {
    case KEY_UP:
      if (In(f, U0, 8)) return P0 + (f - U0);
      if (f == U0 + 8) return P0 + 7;
      if (f == U0 + 9) return NM;
      if (In(f, P0, 8)) return G0 + (f - P0);
      if (f == UP) return G0 + 7;
      if (f == NM) return UP;
      if (In(f, T0 + 1, 3)) return f - 1;
      if (f == T0) return NONE;
      if (In(f, R0, 8)) {
        if (count == 0) return NONE;
        // A dual card has one switch per panel, so switch 1 stands for channel 2, panel 1 side 0;
        // otherwise switch 3 is channel 3, panel 1 side 1. Doubling can pass the last panel, hence
        // the range tests. A hidden port name is stepped over by moving up once more from it.
        const int b = f - R0;
        const int i = dual ? 2 * b : b;
        const int name = PanelId(i / 2) + N_ + (i % 2) * kSideStep;
        if (i / 2 < UNIT_SETUP_PANELS && m_aPanel[At(i / 2)].IsControlVisible(name)) return name;
        return i / 2 < UNIT_SETUP_PANELS ? NavigatePanels(KEY_UP, name, count) : NONE;
      }
      if (f == AD) return LIB;
      return NavigatePanels(key, f, count);
    case KEY_DOWN: {
      if (In(f, G0, 8)) return P0 + (f - G0);
      // Picture 4 leads down to button 5, while buttons 0 to 7 lead up to the picture of their own
      // number. On output the target is held to the last button.
      if (In(f, P0, 8)) return output ? U0 + std::min(f - P0 + 1, OUTPUT_UNIT_SLOTS - 1) : U0 + (f - P0) + 1;
      if (f == UP) return NM;
      if (f == NM) return output ? kLastOutputButton : U0 + 9;
      if (f == LIB) return output ? UP : AD;
      if (In(f, T0, 3)) return f + 1;
      if (f == T0 + 3) return R0 + 7;
      if (f == U0 + 9 || f == AD) return T0;
      if (In(f, U0, 9)) {
        if (count == 0) return AD;
        const int n = f - U0;
        // Button 9 has been handled above, so n stays within the nine table entries; any panel
        // count but 0 and 2 uses the four-panel table.
        const int i = count == 2 ? kDownTwoPanels[At(n)] : kDownFourPanels[At(n)];
        return PanelId(i / 2) + (i % 2 ? B_ + kSideStep : A_);
      }
      const int to = NavigatePanels(key, f, count);
      if (to != NONE) return to;
      const int p = PanelOfControl(f);
      if (p == NONE) return NONE;
      // The bottom of a panel leads to its RECALL SAFE switch: one per panel for a dual card,
      // otherwise two, so side 1 of panel 2 goes to switch 5.
      if (dual) return R0 + p;
      return f - PanelId(p) >= UNIT_PARM_SIDE_BASE[1] ? R0 + 2 * p + 1 : R0 + 2 * p;
    }
    case KEY_RIGHT: {
      // Tested before the general step to f + 1, which would land on a button the output side
      // hides.
      if (output && f == kLastOutputButton) return NM;
      if (f == G0 + 7 || f == P0 + 7) return UP;
      if (f == UP || f == NM) return LIB;
      if (f == U0 + 9) return AD;
      if (In(f, U0, 9)) return f + 1;
      if (In(f, P0, 7) || In(f, G0, 7)) return shift ? UP : f + 1;
      if (In(f, R0, 7)) return f + 1;
      if (f == AD) return NONE;
      const int to = NavigatePanels(key, f, count);
      return to != NONE ? to : AD;
    }
    case KEY_LEFT:
      if (In(f, U0 + 1, 9) || In(f, P0 + 1, 7) || In(f, G0 + 1, 7) || In(f, R0 + 1, 7)) return f - 1;
      if (f == UP || f == NM) return P0 + 7;
      if (f == LIB) return UP;
      if (f == T0 || f == T0 + 1) return PanelId(3) + S_ + kSideStep;
      if (f == T0 + 2) return PanelId(3) + K_ + kSideStep;
      if (f == T0 + 3) return PanelId(3) + N_ + kSideStep;
      if (f == AD) return U0 + 9;
      return NavigatePanels(key, f, count);
    default: return NONE;
  }
}

bool CFUnitSetup::Focus(int id) {
  const int p = PanelOfControl(id);
  if (p != NONE) return m_aPanel[At(p)].FocusControl(id) != 0;
  ui::Window* w = FindDescendant(static_cast<ui::UINT>(id));
  if (!w) return false;
  // The skin host's focus id is set as well as the window focus, because OnKey starts each move
  // from that id.
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
  if (auto* button = dynamic_cast<CCButton*>(w)) button->TakeFocus();
  else w->SetFocus();
  return true;
}

void CFUnitSetup::OnKey(ui::WPARAM key, bool shift) {
  for (CPBase* popup : {m_pUnitSelect.get(), m_pCardSelect.get(), m_pUnitLibrary.get()}) {
    if (popup) {
      popup->SendMessage(WMU_KEY, key, shift ? 1 : 0);
      return;
    }
  }
  const int f = static_cast<int>(GetSkinHost().GetFocusId());
  if (key == KEY_ENTER) {
    if (In(f, P0, 8)) {
      // Enter on a slot picture sends the same message as a click, so OnLabelClicked handles both.
      SendMessage(WMU_LABEL_CLICKED, static_cast<ui::WPARAM>(f), 0);
    } else if (f == NM) {
      if (m_lblName.IsEnabled()) SendMessage(WMU_LABEL_CLICKED, static_cast<ui::WPARAM>(f), 0);
    } else if (const int p = PanelOfControl(f); p != NONE) {
      const int r = f - PanelId(p);
      if (r == N_ || r == N_ + kSideStep) m_aPanel[At(p)].SendMessage(WMU_LABEL_CLICKED, static_cast<ui::WPARAM>(f), 0);
    }
    return;
  }
  const int target = KeyTarget(f, key, shift);
  if (target != NONE) Focus(target);
}
