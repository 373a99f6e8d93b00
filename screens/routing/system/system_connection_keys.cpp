// The SYSTEM CONNECTION page's key moves: the SETUP button, the unique number buttons, the
// unit pictures of both engines and the MONITOR/CUE buttons.
#include "controls/base/skin_host.h"
#include "data/io/unit_types.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/system_connection_page.h"

namespace {

constexpr ui::UINT kNone = 0;
constexpr ui::UINT P = CONNECTION_SETUP_ID;
constexpr ui::UINT UA = CONNECTION_UNIQUE_ID;
constexpr ui::UINT UB = CONNECTION_UNIQUE_ID + 1;
constexpr ui::UINT MA = CONNECTION_MONITOR_ID;
constexpr ui::UINT MB = CONNECTION_MONITOR_ID + 1;
constexpr ui::UINT IA1 = CONNECTION_INPUT_UNIT_ID;
constexpr ui::UINT IA5 = IA1 + 4;
constexpr ui::UINT IA6 = IA1 + 5;
constexpr ui::UINT IA10 = IA1 + 9;
// Engine B's input ids follow directly after engine A's ten, the same spacing OnCreate uses when
// it hands them out. The outputs are spaced by six.
constexpr ui::UINT IB1 = IA1 + 10;
constexpr ui::UINT IB5 = IB1 + 4;
constexpr ui::UINT IB6 = IB1 + 5;
constexpr ui::UINT IB10 = IB1 + 9;
constexpr ui::UINT OA1 = CONNECTION_OUTPUT_UNIT_ID;
constexpr ui::UINT OA6 = OA1 + 5;
constexpr ui::UINT OB1 = OA1 + 6;
constexpr ui::UINT OB6 = OB1 + 5;
// From the second input column to the outputs of the same engine.
constexpr ui::UINT kInputAToOutput = OA1 - IA6;   // 43
constexpr ui::UINT kInputBToOutput = OB1 - IB6;   // 39

bool IsUnitPicture(ui::UINT id) { return (id >= IA1 && id <= IB10) || (id >= OA1 && id <= OB6); }

}  // namespace

// Works out the next control without moving anything; kNone means the key has no move from here.
// The layout is two input columns of five and an output column of six per engine, with the unique
// number buttons to the left.
ui::UINT CFSystemConnection::KeyTarget(ui::UINT f, ui::WPARAM key) const {
  const bool uaShown = IsShownControl(*this, UA);
  const bool ubShown = IsShownControl(*this, UB);
  const bool up = key == KEY_UP, down = key == KEY_DOWN, right = key == KEY_RIGHT, left = key == KEY_LEFT;
  if (f == P) {
    if (down || right) return uaShown ? UA : IA1;
    return kNone;
  }
  if (f == UA) return up ? P : down ? (ubShown ? UB : kNone) : right ? IA1 : left ? P : kNone;
  // With engine A's unique button hidden, moving up goes to A's input 5 instead, so focus does not
  // land on a hidden button.
  if (f == UB) return up ? (uaShown ? UA : IA5) : right ? IB1 : left ? P : kNone;
  if (f >= IA1 && f <= IA5) {
    if (up) return f == IA1 ? P : f - 1;
    if (down) return f == IA5 ? MA : f + 1;
    // Five ids further is the same row of the second column: input 1 goes to input 6.
    if (right) return f + 5;
    if (left) return uaShown ? UA : P;
  }
  if (f >= IA6 && f <= IA10) {
    if (up) return f == IA6 ? P : f - 1;
    if (down) return f == IA10 ? MA : f + 1;
    // The fixed offset keeps the row: input 6 goes to output 1 and input 10 to output 5. Output 6
    // has no input beside it, so its left key goes to the MONITOR/CUE button.
    if (right) return f + kInputAToOutput;
    if (left) return f - 5;
  }
  if (f >= IB1 && f <= IB5) {
    if (up) return f == IB1 ? MA : f - 1;
    if (down) return f == IB5 ? MB : f + 1;
    if (right) return f + 5;
    if (left) return ubShown ? UB : P;
  }
  if (f >= IB6 && f <= IB10) {
    if (up) return f == IB6 ? MA : f - 1;
    if (down) return f == IB10 ? MB : f + 1;
    if (right) return f + kInputBToOutput;
    if (left) return f - 5;
  }
  if (f >= OA1 && f <= OA6) {
    if (up) return f == OA1 ? P : f - 1;
    // Engine B may not be drawn, so its first output number is tested for visibility before focus
    // crosses to that engine.
    if (down) return f != OA6 ? f + 1 : m_lblOutputNumber[1][0].IsWindowVisible() ? OB1 : kNone;
    if (left) return f == OA6 ? MA : f - kInputAToOutput;
    return kNone;
  }
  if (f >= OB1 && f <= OB6) {
    if (up) return f == OB1 ? OA6 : f - 1;
    if (down) return f == OB6 ? kNone : f + 1;
    if (left) return f == OB6 ? MB : f - kInputBToOutput;
    return kNone;
  }
  if (f == MA) return up ? IA10 : down ? (m_lblInputNumber[1][5].IsWindowVisible() ? IB6 : kNone) : right ? OA6 : left ? IA5 : kNone;
  if (f == MB) return up ? IB10 : right ? OB6 : left ? IB5 : kNone;
  return kNone;
}

void CFSystemConnection::OnKey(ui::WPARAM key, ui::LPARAM shift) {
  // An open popup takes every key, Enter included, so focus on the page cannot move behind it.
  if (m_pPopup) {
    m_pPopup->SendMessage(WMU_KEY, key, shift);
    return;
  }
  const ui::UINT focused = FocusedControlId();
  if (key == KEY_ENTER) {
    // Enter on a unit picture takes the same path as a mouse click, through OnUnitClick; on other
    // controls this handler does nothing with it.
    if (IsUnitPicture(focused)) SendMessage(WMU_LABEL_CLICKED, focused, 0);
    return;
  }
  const ui::UINT target = KeyTarget(focused, key);
  if (target == kNone) return;
  GetSkinHost().SetFocusId(target);
  // A hidden target keeps the stored focus id without moving the keyboard focus.
  FocusControl(*this, target);
}
