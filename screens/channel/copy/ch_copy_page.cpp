/*
 * Runs the channel copy and move pages: it follows the selected channel as the source, offers the
 * destinations that suit it, and turns EXECUTE into a question and then an event. A change of
 * source or mode must reach SetSource or the stored mode first, since the target list, the option
 * toggles and EXECUTE are all worked out from those two. ExecuteCopy and ExecuteMove fill an event
 * member and open the popup; OnPopupResult sends the event only when the answer is 1. The picked
 * groups, sends and destinations live in selection sets outside the page, which the panel, the
 * list and CanExecute share.
 */
#include "screens/channel/copy/ch_copy_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/selection_sets.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/console_messages.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

ChCopyModes gModes;

// The record numbers run against m_bOutput: output is 0 and input is 1, so the flag cannot be
// passed as the record.
constexpr int kRecordInput = 1, kRecordOutput = 0;
constexpr int kListItems = CHANNEL_LIST_ITEMS;
constexpr int kOptionFirst = ID_CH_COPY_OPTION, kOptionLast = ID_CH_COPY_OPTION + 99;
constexpr int kListFirst = ID_CH_COPY_LIST + 1, kListLast = ID_CH_COPY_LIST + LIST_ID_NONE;
constexpr ui::COLORREF kBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kFrameGrey = ui::RGB(115, 115, 115);

// The rectangle includes its far edge, hence the - 1: a button 72 wide at x = 49 covers 49 to 120.
CCButton& MakeButton(CCButton& b, const char* text, ui::Point at, int width, int height, ui::Window* parent, ui::UINT id,
                     int kind) {
  b.Create(text, ui::WS_VISIBLE, {at.x, at.y, at.x + width - 1, at.y + height - 1}, parent, id, kind, true, ui::kWhite,
           ui::kBlack);
  return b;
}

}  // namespace

ChCopyModes& CopyPageModes() { return gModes; }
void ResetCopyPageModes() { gModes = ChCopyModes{}; }

CFChCopyPage::CFChCopyPage(bool output) : m_bOutput(output) {}

CFChCopyPage::~CFChCopyPage() {
  // The popup was given this page as its owner, so it goes before the page's window is destroyed.
  m_pPopup.reset();
  Destroy();
}

// Any stored value other than CH_MOVE_MODE counts as copy mode.
int CFChCopyPage::Mode() const {
  return (m_bOutput ? gModes.gbyOutChCopyMode : gModes.gbyInChCopyMode) == CH_MOVE_MODE ? CH_MOVE_MODE : CH_COPY_MODE;
}

int CFChCopyPage::OnCreate() {
  m_TitleBar.Create({0, 0}, this, ID_CH_COPY_TITLE, true, true, TITLE_CH_VIEW, 0, 0);
  MakeButton(m_CopyMode, "CH COPY", {49, 89}, 72, 40, this, ID_CH_COPY_MODE, BUTTON_RADIO);
  MakeButton(m_MoveMode, "CH MOVE", {49, 135}, 72, 40, this, ID_CH_MOVE_MODE, BUTTON_RADIO);
  // The mix send buttons become windows on the output page only; code that touches them is
  // therefore guarded by m_bOutput.
  if (m_bOutput) {
    MakeButton(m_WithoutMixSend, "WITHOUT\nMIX SEND", {61, 345}, 65, 32, this, ID_WITHOUT_MIX_SEND, BUTTON_TOGGLE);
    MakeButton(m_WithMixSend, "WITH\nMIX SEND", {61, 377}, 65, 32, this, ID_WITH_MIX_SEND, BUTTON_TOGGLE);
  }
  m_Option.Create(132, 88, this, ID_CH_COPY_OPTION, m_bOutput ? COPY_OPTION_OUTPUT : COPY_OPTION_INPUT);
  MakeButton(m_Execute, "EXECUTE", {340, 233}, 72, 40, this, ID_CH_COPY_EXECUTE, BUTTON_MOMENTARY);
  m_List.Create(418, 88, this, ID_CH_COPY_LIST, CHANNEL_LIST_DESTINATION);
  return 0;
}

void CFChCopyPage::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  const auto line = [&](int x0, int x1, int y, ui::COLORREF colour) {
    dc.SelectPen(ui::Pen::Solid(colour));
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
  };
  line(8, 778, 76, ui::kBlack);
  line(8, 778, 77, ui::kWhite);
  dc.FillSolidRect({420, 90, 721, 419}, kBack);
  for (int x : {122, 125, 128, 131}) dc.FillSolidRect({x, 96, x + 2, 122}, kBack);
  if (m_bOutput) {
    dc.FillSolidRect({49, 335, 133, 418}, kFrameGrey);
    dc.FillSolidRect({55, 340, 133, 413}, kBack);
    line(87, 99, 106, ui::kWhite);
    line(87, 99, 107, ui::kWhite);
  }
}

// ---- The source -------------------------------------------------------------------------

int CFChCopyPage::SelectedChannel() const {
  // Without system data the page falls back to channel 0.
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(m_bOutput ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT, 0) : 0;
}

void CFChCopyPage::SetSource(int channel) {
  // A selected channel from the console or a file that names none keeps the source.
  if (channel < 0 || channel >= (m_bOutput ? OUTPUT_CHANNELS : INPUT_CHANNELS)) return;
  m_nSource = channel;
  // Channels from the stereo range on count as paired without a lookup; the others are paired only
  // while their link is on.
  m_bSourcePaired = m_bOutput ? channel >= OUTPUT_STEREO_FIRST || IsOutputChannelPaired(channel)
                              : channel >= STEREO_HALF_FIRST || IsInputPairLinked(channel);
  // A paired source is held as its even half, so selecting channel 5 of a linked pair 4/5 gives
  // source 4. The rest of the page relies on this when it adds 1 for the partner.
  if (m_bSourcePaired) m_nSource = channel & ~1;
  m_TitleBar.ShowChannel(m_bOutput, m_nSource, true);
}

// The offered destinations depend on both the source and the mode, so this has to run again after
// either changes.
void CFChCopyPage::EnableTargets() {
  const bool move = Mode() == CH_MOVE_MODE;
  if (m_bOutput) move ? m_List.EnableOutputMoveTargets(m_nSource) : m_List.EnableOutputCopyTargets(m_nSource);
  else move ? m_List.EnableInputMoveTargets(m_nSource) : m_List.EnableInputCopyTargets(m_nSource);
}

// A move needs only a destination. A copy also needs at least one group, and if SEND is among the
// groups, at least one send: SEND without a send keeps EXECUTE off even when other groups are
// picked.
bool CFChCopyPage::CanExecute() const {
  const int record = m_bOutput ? kRecordOutput : kRecordInput;
  const bool anyDestination = m_bOutput ? IsOutputChannelSelected(-1) : IsInputChannelSelected(-1);
  if (!anyDestination) return false;
  if (Mode() == CH_MOVE_MODE) return true;
  // The input page's bit 15 (VARI PAN LINK HOLD) alone copies nothing; the output page's
  // WITH MIX SEND does.
  if (!IsCopyGroupSelected(record, -1)) return false;
  return !IsCopyGroupSelected(record, COPY_GROUP_SEND) || IsCopySendSelected(record, -1);
}

// ---- Refresh and modes ------------------------------------------------------------------

void CFChCopyPage::OnPageRefresh() {
  // The source is taken first because the toggle, mix send and target updates below all read
  // m_nSource.
  SetSource(SelectedChannel());
  const bool copy = Mode() == CH_COPY_MODE;
  m_CopyMode.SetState(copy, false);
  m_MoveMode.SetState(!copy, false);
  m_Option.ShowOptions(m_bOutput ? COPY_OPTION_OUTPUT : COPY_OPTION_INPUT);
  m_Option.EnableAll(copy);
  // Enabling every toggle must not wake the hold without PAN/BAL or SEND.
  if (!m_bOutput && copy) m_Option.UpdateVariPanHoldEnable();
  if (m_bOutput) {
    const bool with = IsCopyGroupSelected(kRecordOutput, COPY_GROUP_HOLD) != 0;
    m_WithoutMixSend.SetState(!with, false);
    m_WithMixSend.SetState(with, false);
    // Runs after the stored choice has been shown, and takes it back if the mode or the source
    // does not allow it.
    UpdateMixSendChoice();
  }
  // The destination picks are kept outside the page and would survive from an earlier visit, so a
  // refresh drops them.
  for (int n = 0; n < kListItems; ++n) m_bOutput ? SetOutputChannelSelected(n, 0) : SetInputChannelSelected(n, 0);
  m_List.SetListKind(m_bOutput ? CHANNEL_LIST_OUTPUTS : CHANNEL_LIST_INPUTS);
  if (!copy) {
    if (!m_bOutput) m_Option.EnableGroupButton(COPY_GROUP_HOLD, false);
    EnableTargets();
    m_List.SetLocked(true);
    m_Execute.SetEnable(false);
  } else {
    if (m_bOutput) {
      // EnableAll has just enabled the toggles without regard to the source, so those the source's
      // bus type does not offer are switched off again here.
      UpdateSendToggle();
      UpdateDcaLcrToggles();
    }
    EnableTargets();
    m_List.SetLocked(false);
    UpdateExecute();
  }
  GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 0);
}

// Choosing the current mode again changes nothing. EXECUTE is not updated here; OnControlClicked
// does that once this returns.
void CFChCopyPage::SetMode(int mode) {
  if (mode == Mode()) return;
  const bool copy = mode == CH_COPY_MODE;
  m_Option.EnableAll(copy);
  if (copy && !m_bOutput) m_Option.UpdateVariPanHoldEnable();
  (m_bOutput ? gModes.gbyOutChCopyMode : gModes.gbyInChCopyMode) = static_cast<uint8_t>(mode);
  // The new mode must be stored before this call, since EnableTargets and the update methods below
  // read it through Mode().
  EnableTargets();
  m_List.SetLocked(!copy);
  m_CopyMode.SetState(copy, false);
  m_MoveMode.SetState(!copy, false);
  if (m_bOutput) {
    if (copy) {
      UpdateDcaLcrToggles();
      UpdateSendToggle();
    }
    UpdateMixSendChoice();
  }
}

// WITH MIX SEND is offered only when copying from a MIX bus that is not a surround bus. Otherwise
// the stored bit is cleared along with the buttons, because CanExecute counts it as a picked group
// and could enable EXECUTE on its strength alone.
void CFChCopyPage::UpdateMixSendChoice() {
  if (!m_bOutput) return;
  const bool available = Mode() == CH_COPY_MODE && m_nSource < MIX_COUNT && !IsSurroundBus(m_nSource);
  if (!available) {
    SetCopyGroupSelected(kRecordOutput, COPY_GROUP_HOLD, 0);
    m_WithoutMixSend.SetState(1, false);
    m_WithMixSend.SetState(0, false);
  }
  m_WithoutMixSend.SetEnable(available);
  m_WithMixSend.SetEnable(available);
}

void CFChCopyPage::UpdateSendToggle() {
  // Matrix buses run from OUTPUT_MATRIX_FIRST up to, but not including, OUTPUT_STEREO_FIRST, so a
  // stereo source keeps the SEND toggle.
  const bool matrix = m_nSource >= OUTPUT_MATRIX_FIRST && m_nSource < OUTPUT_STEREO_FIRST;
  m_Option.EnableGroupButton(COPY_GROUP_SEND, Mode() == CH_COPY_MODE && !matrix);
}

void CFChCopyPage::UpdateDcaLcrToggles() {
  // Both toggles apply to MIX sources only, so matrix and stereo sources lose them.
  const bool enable = Mode() == CH_COPY_MODE && m_nSource < MIX_COUNT;
  m_Option.EnableGroupButton(COPY_GROUP_DCA, enable);
  m_Option.EnableGroupButton(COPY_GROUP_LCR, enable);
}

void CFChCopyPage::ChooseMixSend(bool with) {
  if ((IsCopyGroupSelected(kRecordOutput, COPY_GROUP_HOLD) != 0) == with) return;
  // The two buttons show one stored bit in opposite states. On the output page COPY_GROUP_HOLD
  // carries this choice, while the input page uses the same group number for its hold toggle.
  SetCopyGroupSelected(kRecordOutput, COPY_GROUP_HOLD, with);
  m_WithoutMixSend.SetState(!with, false);
  m_WithMixSend.SetState(with, false);
}

// ---- Clicks -----------------------------------------------------------------------------

void CFChCopyPage::OnControlClicked(ui::UINT id) {
  const int n = static_cast<int>(id);
  switch (id) {
    case ID_CH_COPY_MODE: SetMode(CH_COPY_MODE); break;
    case ID_CH_MOVE_MODE: SetMode(CH_MOVE_MODE); break;
    case ID_WITHOUT_MIX_SEND:
      if (m_bOutput) ChooseMixSend(false);
      break;
    case ID_WITH_MIX_SEND:
      if (m_bOutput) ChooseMixSend(true);
      break;
    case ID_CH_COPY_EXECUTE:
      Mode() == CH_MOVE_MODE ? ExecuteMove() : ExecuteCopy();
      // Leaves without UpdateExecute: the page waits for the popup, and OnPopupResult sets the
      // button after the answer.
      return;
    default:
      // A click in the panel may have altered the group bits, so the mix send choice is settled
      // again before UpdateExecute reads them.
      if (m_bOutput && n >= kOptionFirst && n <= kOptionLast) UpdateMixSendChoice();
      // Ids outside both the panel and the list do not affect what can be executed, so EXECUTE
      // stays as it is.
      if (!(n >= kOptionFirst && n <= kOptionLast) && !(n >= kListFirst && n <= kListLast)) return;
      break;
  }
  UpdateExecute();
}

void CFChCopyPage::ChannelName(int channel, char* text) const {
  // The text is emptied first so that the popup gets a valid string even without system data.
  text[0] = '\0';
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (m_bOutput) sd->GetOutputChannelName(channel, text, 0);
  else sd->GetInputChannelName(channel, text, nullptr, 0);
}

// A partner's name is handed on only when that side is a pair; otherwise the popup gets null in
// its place.
void CFChCopyPage::OpenConfirmation(int kind, int source, bool sourcePair, int destination, bool destinationPair) {
  char names[4][DISPLAY_NAME_SIZE];
  ChannelName(source, names[0]);
  ChannelName(source + 1, names[1]);
  ChannelName(destination, names[2]);
  ChannelName(destination + 1, names[3]);
  m_pPopup = std::make_unique<CPDataCopy>(this, kind, names[0], sourcePair ? names[1] : nullptr, names[2],
                                          destinationPair ? names[3] : nullptr);
  if (!m_pPopup->IsCreated()) {
    m_pPopup.reset();   // three popups are open already
    return;
  }
  m_pPopup->Run();
}

void CFChCopyPage::ExecuteCopy() {
  // The result is the first destination with CHANNEL_LIST_MORE set on top if others are picked
  // too. The flag chooses between the one-channel and the many-channel question and is masked off
  // before the number is used to fetch a name.
  const int d = m_List.GetFirstSelected(m_bSourcePaired);
  if (d == CHANNEL_LIST_NOTHING) return;
  const int kind = (d & CHANNEL_LIST_MORE) ? DATA_COPY_CHANNELS : DATA_COPY_CHANNEL;
  ChCopyEventData& e = m_CopyEvent;
  // Clears what an earlier copy left behind, since the two pages fill different lengths of the
  // same array.
  e = ChCopyEventData{};
  // Byte 0 is the source, with a flag added for outputs. The two option fields start at bytes 1
  // and 3, and the destinations follow at byte 6 for outputs or 9 for inputs, leaving the second
  // option field 3 or 6 bytes.
  e.bytes[0] = static_cast<uint8_t>(m_bOutput ? m_nSource | CH_COPY_OUTPUT_FLAG : m_nSource);
  m_Option.GetOptions(&e.bytes[1], &e.bytes[3]);
  m_List.GetSelectionBytes(&e.bytes[m_bOutput ? 6 : 9]);
  e.length = m_bOutput ? CH_COPY_OUTPUT_BYTES : CH_COPY_INPUT_BYTES;
  // The input page names both halves of any pair, linked or not.
  const bool sourcePair = m_bOutput ? m_bSourcePaired : m_nSource < STEREO_HALF_FIRST ? IsInputChannelPaired(m_nSource)
                                                                                       : true;
  const int source = sourcePair ? m_nSource & ~1 : m_nSource;
  // OnPopupResult chooses the event by this flag, so it must be reset in case the last question
  // was a move.
  m_bMovePending = false;
  OpenConfirmation(kind, source, sourcePair, d & ~CHANNEL_LIST_MORE, m_bSourcePaired);
}

void CFChCopyPage::ExecuteMove() {
  const int first = m_List.GetFirstSelected(false);
  if (first == CHANNEL_LIST_NOTHING) return;
  // A move has one destination, so the flag for further picks is simply dropped.
  int d = first & ~CHANNEL_LIST_MORE;
  int source = m_nSource;
  // The move may go up or down; the checks below need the span in ascending order.
  const int lo = std::min(source, d), hi = std::max(source, d);
  // Refused before any event is filled or popup opened; the user only sees the console's message.
  if (m_bOutput && MoveCrossesSurroundBuses(lo, hi)) {
    if (CSystemData* sd = CSystemData::Instance())
      sd->ShowViewMessage(MESSAGE_DATA_TYPE_CONFLICT, ConsoleMessageText(MESSAGE_DATA_TYPE_CONFLICT));
    return;
  }
  const int stereoFirst = m_bOutput ? OUTPUT_STEREO_FIRST : STEREO_HALF_FIRST;
  // One linked pair anywhere in the span makes the whole move go by pairs, so that no pair is
  // split. Moving input 5 to 10 across a linked pair 6/7 becomes a move of 4/5 to 10/11. Spans
  // that start in the stereo range always go by pairs and keep their numbers unrounded.
  const bool pairs = lo < stereoFirst ? RangeHasLinkedPair(m_bOutput, lo, hi) : true;
  if (pairs && lo < stereoFirst) {
    source &= ~1;
    d &= ~1;
  }
  const uint8_t flag = m_bOutput ? CH_COPY_OUTPUT_FLAG : 0;
  m_MoveEvent = {static_cast<uint8_t>(source | flag), static_cast<uint8_t>(d | flag), static_cast<uint8_t>(pairs)};
  m_bMovePending = true;
  OpenConfirmation(DATA_MOVE_CHANNEL, source, pairs, d, pairs);
}

void CFChCopyPage::OnPopupResult(int result) {
  // A result that arrives with no popup open is ignored.
  if (!m_pPopup) return;
  m_pPopup.reset();
  CSystemData* sd = CSystemData::Instance();
  if (result == 1 && sd) {
    // The event was filled when EXECUTE was pressed, so a source that changed while the question
    // was open does not alter what is sent.
    if (m_bMovePending) sd->SendEventStr(EVT_CH_MOVE, &m_MoveEvent, CH_MOVE_BYTES);
    else sd->SendEventStr(EVT_CH_COPY, m_CopyEvent.bytes.data(), m_CopyEvent.length);
  }
  // Either answer ends with the targets offered again and nothing picked; the groups and the
  // send set stay for the next copy of the same kind.
  EnableTargets();
  if (m_bOutput || Mode() == CH_COPY_MODE) UpdateExecute();
  else m_Execute.SetEnable(false);
  // The focus was in the popup, which is gone, so it returns to the SEL button, both in the skin
  // host's record and in the window.
  GetSkinHost().SetFocusId(ID_CH_COPY_SEL);
  m_TitleBar.SelButton().SetFocus();
}

// ---- Notifications ----------------------------------------------------------------------

void CFChCopyPage::OnSelectedChannel(int channel) {
  SetSource(channel);
  const bool copy = Mode() == CH_COPY_MODE;
  if (m_bOutput) {
    // Must follow SetSource, as the new bus type decides whether the mix send choice survives; a
    // choice cleared here also counts in UpdateExecute below.
    UpdateMixSendChoice();
    if (copy) {
      UpdateSendToggle();
      UpdateDcaLcrToggles();
    }
  }
  EnableTargets();
  // In move mode EXECUTE stays off after a change of source until a click in the list lets
  // OnControlClicked work it out again.
  if (copy) UpdateExecute();
  else m_Execute.SetEnable(false);
}

// The side is 1 for outputs and 0 for inputs, and channel may be either half of the pair. Both
// halves are compared because an unpaired source can be odd: with source 5, a change reported for
// 4 matches through 4 | 1 = 5. The targets are offered again whichever pair changed.
void CFChCopyPage::OnPairingChanged(int side, int channel) {
  // The source's own pair changed: its paired flag decides how EXECUTE steps through the
  // destinations, so it is taken again on both pages (a page refresh does not follow the
  // change while a popup is open).
  if (side == (m_bOutput ? 1 : 0) && ((channel & 0xFE) == m_nSource || (channel | 1) == m_nSource))
    SetSource(SelectedChannel());
  EnableTargets();
}

void CFChCopyPage::OnSceneChange(int address, int length) {
  // Goes on only if the changed range covers the surround mode; a length of 0 counts as 1. A
  // change starting 2 before that address is skipped with length 2 and handled with length 3.
  if (address > SC_SURROUND_MODE || address + std::max(length, 1) <= SC_SURROUND_MODE) return;
  if (m_bOutput) {
    // A source that became a surround bus loses WITH MIX SEND, which may have been the
    // only group to copy.
    UpdateMixSendChoice();
    UpdateExecute();
    return;
  }
  // Clearing the surround sends may leave SEND picked with no send, which CanExecute rejects, so
  // EXECUTE is worked out again.
  if (IsSurroundBus(SURROUND_FIRST_MIX)) {
    m_Option.ClearSurroundSends();
    UpdateExecute();
  }
}

ui::LRESULT CFChCopyPage::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    // Reports the background as erased, as OnPaint draws it itself through PaintBehind.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(n);
      return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    // Each page follows only its own side's selection and swallows the other's message.
    case WMU_SEL_INPUT_CHANNEL:
      if (!m_bOutput) OnSelectedChannel(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (m_bOutput) OnSelectedChannel(a);
      return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_KEY:
      // While the confirmation is open the keys belong to it, so the focus behind it cannot move.
      if (m_pPopup) m_pPopup->SendMessage(msg, wParam, lParam);
      else OnKey(a, n == 1);
      return 0;
    case WMU_JOG:
      if (m_pPopup) m_pPopup->SendMessage(msg, wParam, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
