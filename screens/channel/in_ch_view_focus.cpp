// The input CH VIEW page's keys, data wheel and popups: the focus walk over its navigation
// table with the overrides, Enter on the focused control, the wheel on the focused knob,
// fader or scroll bar, the focus after a MIX selection, and the parameter popups and library
// window it opens for its first-side channel.
#include "controls/base/skin_host.h"
#include "controls/values/fader.h"
#include "controls/values/knob.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/in_ch_view.h"
#include "screens/channel/in_ch_view_focus_table.h"

namespace {

// The no-control value is negative, so ShownControl turns it into null without a search, and it
// has to equal the N of the navigation table because WalkFocus compares neighbours with it.
constexpr int kNone = -1;
constexpr int kLabel1 = 1244, kLabel2 = 1257;
constexpr int kEqGraph = 1258, kGateGraph = 1260, kCompGraph = 1261;
// Each base starts a run of consecutive ids: 6 pair buttons, and 12 each of knobs, ON and PRE/POST
// buttons. The arithmetic below breaks if these drift from the ids in InChViewId.
constexpr int kPair = 1270, kKnob = 1276, kOn = 1288, kPrePost = 1300;
constexpr int kScrollBar = 1327;
constexpr int kSendRows = 3;
constexpr int kSideOfPairs = 3, kSideOfSends = 6;
// The knobs and fader the wheel turns.
constexpr int kWheelKnobs[] = {1243, 1256, 1266, 1269, 1312, 1313};
constexpr int kSendKnobsEnd = kKnob + 12;

// Half-open range: for kKnob and 12 it accepts 1276 to 1287.
bool InFamily(int id, int base, int count) { return id >= base && id < base + count; }

}  // namespace

// Null stands for a negative id, an unknown id, a hidden control and, when mustBeEnabled is set, a
// disabled one.
ui::Window* CFInChView::ShownControl(int id, bool mustBeEnabled) const {
  ui::Window* w = id >= 0 ? FindDescendant(static_cast<ui::UINT>(id)) : nullptr;
  if (!w || !w->IsWindowVisible() || (mustBeEnabled && !w->IsWindowEnabled())) return nullptr;
  return w;
}

// The order of the candidates is their preference. A disabled control still counts here, unlike in
// the plain neighbour step of WalkFocus.
int CFInChView::FirstShown(std::span<const int> candidates) const {
  for (int id : candidates)
    if (ShownControl(id, false)) return id;
  return kNone;
}

// Looks for a jump that replaces the table's neighbour. kNone means there is none, or that no
// candidate is shown and there is no fallback; WalkFocus then uses the table row.
int CFInChView::FindOverrideTarget(int key, int id) const {
  const bool right = m_nSendColumn == 1;
  // The overrides that follow the MIX SEND column the user came from.
  if (key == KEY_UP && InFamily(id, kPair, 6)) {
    // Up to the send row the pair button belongs to: 1274 gives k = 8, so the left column tries
    // 1308, 1296, then 1297.
    const int k = 2 * (id - kPair);
    const int left[] = {kPrePost + k, kOn + k, kOn + 1 + k};
    const int col1[] = {kOn + 1 + k};
    return right ? FirstShown(col1) : FirstShown(left);
  }
  if (key == KEY_DOWN && (id == kPair || id == kPair + 1 || id == kPair + 3 || id == kPair + 4)) {
    // The + 1 moves to the row below: 1270 gives k = 2, so the left column starts at knob 1278 and
    // the right one at 1279.
    const int k = 2 * (id - kPair + 1);
    const int col1[] = {kKnob + 1 + k, kOn + 1 + k, kPrePost + 1 + k};
    const int both[] = {kKnob + k, kOn + k, kPrePost + k, kKnob + 1 + k, kOn + 1 + k, kPrePost + 1 + k};
    return right ? FirstShown(col1) : FirstShown(both);
  }
  // Below the last row the two sides are mirrored: side 0 has its buttons on the left and the pan
  // knob on the right, side 1 the reverse.
  if (key == KEY_DOWN && id == kPair + 2) return right ? 1312 : 1314;
  if (key == KEY_DOWN && id == kPair + 5) return right ? 1317 : 1313;
  if (key == KEY_RIGHT && (id == 1301 || id == 1303 || id == 1305)) {
    // From the right column of side 0 to the left column of side 1 in the same row: 1303 gives k =
    // 8, so ON 1296 is tried first.
    const int k = id - 1295;
    const int c[] = {kOn + k, kPrePost + k, kKnob + k};
    return FirstShown(c);
  }
  if (key == KEY_LEFT && id >= kOn + 1 && id < kOn + 12 && (id - kOn) % 2 == 1) {
    // From an ON button in a right column back to the left column of its row: 1291 gives k = 2, so
    // PRE/POST 1302 is tried first.
    const int k = id - (kOn + 1);
    const int c[] = {kPrePost + k, kOn + k, kKnob + k};
    return FirstShown(c);
  }
  // The first entry matching key and id decides; later ones are not tried even when its candidates
  // are all hidden.
  for (const FocusOverride& o : InChViewFocusOverrides()) {
    if (o.key != key || id < o.first || id > o.last) continue;
    const int target = FirstShown(o.candidates);
    return target != kNone ? target : o.fallback;
  }
  return kNone;
}

// Follows the table in one direction, stepping over controls that are hidden or disabled. Down
// from 1259 with 1262 hidden goes on from row 1262 to 1263. An id without a row gives kNone, and
// the focus stays.
int CFInChView::WalkFocus(int key, int from) const {
  int c = from;
  // No row is visited twice: a walk ends within the table.
  for (int steps = 0; steps <= IN_CH_VIEW_FOCUS_ROWS; ++steps) {
    const FocusRow* row = FindFocusRow(c);
    if (!row) return kNone;
    // Asked again at each control stepped over, so a jump can also start from a hidden one.
    const int over = FindOverrideTarget(key, c);
    if (over != kNone) return over;
    // Whatever is not up, down or left counts as right, which relies on MoveFocus having dropped
    // the other keys.
    const int n = key == KEY_UP ? row->up : key == KEY_DOWN ? row->down : key == KEY_LEFT ? row->left : row->right;
    if (n == kNone || n == from) return kNone;
    if (ShownControl(n, true)) return n;
    c = n;
  }
  return kNone;
}

// The host keeps the focus as an id; this carries it over to the window with that id and does
// nothing if the page has none.
void CFInChView::FocusCurrent() {
  if (ui::Window* w = FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

void CFInChView::MoveFocus(int key) {
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  // Tested before the range check below, so Enter works whatever its code is.
  if (key == static_cast<int>(KEY_ENTER)) {
    PressFocused(id);
    return;
  }
  if (key > static_cast<int>(KEY_LEFT)) return;
  const int target = WalkFocus(key, id);
  if (target == kNone) return;
  // The id has to be stored first, because FocusCurrent reads it back from the host.
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(target));
  FocusCurrent();
}

void CFInChView::PressFocused(int id) {
  switch (id) {
    case kLabel1:
    case kLabel2:
      // The unit panel of that side opens its port's short-name editor.
      if (ui::Window* label = FindDescendant(static_cast<ui::UINT>(id)))
        if (ui::Window* panel = label->GetParent()) panel->SendMessage(WMU_LABEL_CLICKED, static_cast<ui::WPARAM>(id), 0);
      return;
    case kEqGraph: OpenPopup(IN_POPUP_EQ); return;
    case kGateGraph: OpenPopup(IN_POPUP_GATE); return;
    case kCompGraph: OpenPopup(IN_POPUP_COMP); return;
    default: return;
  }
}

void CFInChView::StepFocused(int steps) {
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  bool knob = InFamily(id, kKnob, 12);
  for (int k : kWheelKnobs) knob = knob || id == k;
  if (knob) {
    // A hidden or disabled control comes back as null, the cast keeps it null, and the turn is
    // dropped.
    if (auto* w = dynamic_cast<CCKnob*>(ShownControl(id, true))) w->StepNow(steps, false);
    return;
  }
  if (id == static_cast<int>(ID_FADER) && m_Fader.IsWindowVisible()) {
    m_Fader.SetValueChanged(steps);
    return;
  }
  if (id == kScrollBar && m_Scroll.IsWindowVisible()) m_Scroll.ScrollBy(steps);
}

// Remembers the left or right send column for FindOverrideTarget. Pair buttons match nothing here,
// so passing through one keeps the column and the next Up or Down returns to it.
void CFInChView::OnCtrlFocus(int id) {
  switch (id) {
    case 1265: case 1266: case 1268: case 1269: case 1313: case 1314: case 1315: case 1316: m_nSendColumn = 0; return;
    case 1312: case 1317: case 1318: case 1319: m_nSendColumn = 1; return;
    default: break;
  }
  for (int base : {kKnob, kOn, kPrePost})
    if (InFamily(id, base, 12)) m_nSendColumn = (id - base) % 2;
}

// Keeps the focus on the same kind of control and the same side. With MIX 0 at the top, knob 1279
// focused and m = 9 neither paired nor fixed, first becomes 4, index 5 and the result 1281. kNone
// means the focus is outside the sends or need not move.
int CFInChView::FocusForMix(int m) const {
  if (m < 0 || m >= MIX_COUNT) return kNone;
  const int f = static_cast<int>(GetSkinHost().GetFocusId());
  int base = kNone;
  if (InFamily(f, kPair, 6)) base = kPair;
  for (int b : {kKnob, kOn, kPrePost})
    if (InFamily(f, b, 12)) base = b;
  if (base == kNone) return kNone;
  const bool pairs = base == kPair;
  const int offset = pairs ? (f - kPair >= kSideOfPairs ? kSideOfPairs : 0) : (f - base >= kSideOfSends ? kSideOfSends : 0);
  // For a pair button this is not a MIX number, but that does no harm: the column it selects is
  // lost when index is halved.
  const int old = m_nFirstMix + f - base - offset;
  // The first MIX after the scroll that the selection makes.
  int first = m_nFirstMix;
  const int pair = m & ~1;
  if (pair < m_nFirstMix) {
    first = pair;
  } else if (pair > m_nFirstMix + 2 * kSendRows - 2) {
    first = pair - 4;
  }
  int index = m - first;
  // A paired MIX keeps the column of the old focus if that MIX was paired too, and otherwise takes
  // the right column.
  if (IsOutputChannelPaired(m)) index = (index & ~1) + (IsOutputChannelPaired(old) ? old % 2 : 1);
  int family = base;
  if (pairs) {
    index /= 2;
  } else if (IsMixBusFixed(m)) {
    // A fixed bus takes the focus to its ON button, whichever of the three kinds had it.
    family = kOn;
  }
  const int result = family + index + offset;
  return result == f ? kNone : result;
}

// ---- Popups -----------------------------------------------------------------------------

void CFInChView::OpenPopup(InChViewPopupKind kind) {
  // One popup at a time: a second request is ignored until ClosePopup has cleared the kind.
  if (m_nPopupKind != IN_POPUP_NONE) return;
  std::unique_ptr<ui::Window> popup = InChViewPopupSlot::Get().OpenInputPopup(this, kind, m_nChannel);
  // Nothing opened (not built yet, or three popups open): no pointer and no state.
  if (!popup) return;
  m_pPopup = std::move(popup);
  m_nPopupKind = kind;
}

void CFInChView::ClosePopup() {
  m_pPopup.reset();
  m_nPopupKind = IN_POPUP_NONE;
}

void CFInChView::OnGraphClick(int id) {
  if (id == kEqGraph) OpenPopup(IN_POPUP_EQ);
  if (id == kGateGraph) OpenPopup(IN_POPUP_GATE);
  if (id == kCompGraph) OpenPopup(IN_POPUP_COMP);
}

// Returns true only for keys and wheel with a popup open, which keeps them from moving the focus
// or turning knobs on the page beneath.
bool CFInChView::ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (!m_pPopup) return false;
  const bool keys = msg == WMU_KEY || msg == WMU_JOG;
  // The library window follows no channel and no Scene data.
  if (keys || m_nPopupKind != IN_POPUP_LIBRARY) m_pPopup->SendMessage(msg, wParam, lParam);
  return keys;
}

void CFInChView::OnOutputSelect(int mix) {
  // Must come before the scroll: FocusForMix needs the old first MIX to tell which MIX the focus
  // was on, and works out the new position itself.
  const int target = FocusForMix(mix);
  ScrollToMix(mix);
  RefreshMixSends();
  if (target == kNone) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(target));
  FocusCurrent();
}

bool CFInChView::OnFocusMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case WMU_KEY:
      if (!ForwardToPopup(msg, wParam, lParam)) MoveFocus(static_cast<int>(wParam));
      return true;
    case WMU_JOG:
      // Steps are signed, so wParam goes through a signed type to keep a backward turn negative.
      if (!ForwardToPopup(msg, wParam, lParam)) StepFocused(static_cast<int>(static_cast<intptr_t>(wParam)));
      return true;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<int>(wParam)); return true;
    case WMU_GRAPH_CLICKED: OnGraphClick(static_cast<int>(wParam)); return true;
    case WMU_POPUP_RESULT:
      // Any other result is taken too, but leaves the popup open.
      if (wParam == 0) ClosePopup();
      return true;
    case WMU_CONTROL_CLICKED:
      // Clicks from other buttons are handed back to the caller untaken.
      if (wParam != static_cast<ui::WPARAM>(ID_LIBRARY)) return false;
      OpenPopup(IN_POPUP_LIBRARY);
      return true;
    case WMU_SEL_INPUT_CHANNEL:
    case WMU_AREA_SCENE:
    case WMU_AREA_SCENE_BIT:
    case WMU_AREA_ENGINE_SETUP_BIT:
    case WMU_PAIRING_CHANGED:
      // The open popup hears it too; the page handles it as well.
      ForwardToPopup(msg, wParam, lParam);
      return false;
    case WMU_SEL_OUTPUT_CHANNEL: OnOutputSelect(static_cast<int>(wParam)); return true;
    default: return false;
  }
}
