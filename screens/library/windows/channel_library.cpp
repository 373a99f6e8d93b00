/*
 * Runs the part of a channel library window that previews one stored channel record and lets it be
 * edited before recall. The record offsets, limits and selected-channel byte come from m_Side, so
 * the same code serves input and output channels. WindowProc receives clicks, knob values, faders
 * and popup results, passes them to the preview handlers and marks the record edited when they
 * report a change. Edits go to the record bytes behind At and Word, and DrawPreview shows them
 * again. While a parameter popup is open, the pending operation is CHANNEL_LIBRARY_OP_EQ or
 * higher, and that value decides where keys and results go.
 */
#include "screens/library/windows/channel_library.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/fader_db_text.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/value_texts.h"
#include "controls/values/knob.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_map.h"
#include "screens/library/windows/channel_library_records.h"
#include "data/accessors/delay_accessors.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "sections/library/library_kinds.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kChLibGroupFill = GROUP_FILL_COLOUR_FRAMED;
constexpr ui::Point kChLibSectionOffset{8, 28};   // sections sit this far into the client area
constexpr ui::Size kChLibHeadSize{106, 51};
constexpr int kChLibScrollPage = 3;
constexpr int kChLibOffsetLockByte = 2;      // Tracking: OFFSET LOCK of the TRACKING RECALL page
// Common Setup bytes the delay scale's units follow, and the scale each one matters for.
constexpr int kChLibSoundSpeedByte = 28;     // the temperature the distance scales follow
// Values of the CM_DELAY_SCALE setup byte, compared in OnCommonSetup to tell which other setting
// the present scale depends on.
constexpr int kChLibScaleFrame = 5, kChLibScaleBeat = 4, kChLibScaleSample = 2;
constexpr const char* kChLibMinusInfinity = "-\x10\x11";
constexpr int kChLibSendKnobType = 3, kChLibPanScale = 2;
constexpr int kChLibNameKind = 16;   // the text source of the bus names

}  // namespace

CPChannelLibrary::CPChannelLibrary(const LibraryWindowLayout& layout, const ChannelLibrarySide& side, int channel)
    : CPLibraryWindow(layout), m_Side(side), m_nTarget(channel) {}

CPChannelLibrary::~CPChannelLibrary() {
  // The popup is released while this window still exists. Left to member destruction, it would go
  // only after Destroy.
  m_pPopup.reset();
  Destroy();
}

// Words are stored high byte first: 300 becomes 1 and 44. Values must fit 16 bits, as higher ones
// are cut.
void CPChannelLibrary::SetWord(int recordOffset, int value) {
  At(recordOffset) = static_cast<uint8_t>(value >> 8);
  At(recordOffset + 1) = static_cast<uint8_t>(value);
}

// Without system data the last target stands in, so callers always get a channel.
int CPChannelLibrary::SelectedChannel() const {
  CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(m_Side.selectedByte, 0) : m_nTarget;
}

// Missing system data counts as preview, which keeps WriteTracking from writing anything.
bool CPChannelLibrary::Preview() const {
  CSystemData* sd = CSystemData::Instance();
  return !sd || sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0;
}

int CPChannelLibrary::EntryStatus() {
  CDataFiles* files = CurrentDataFiles();
  const uint8_t* record = files ? LibraryRecordOf(files->LibraryMemory(), Kind(), Panel().GetCurrentNumber()) : nullptr;
  return record ? LibraryListedStatus(record[kLibraryStatusAt]) : kStatusEmpty;
}

// ---- Building the preview ------------------------------------------------------------------

CCGroupPanel& CPChannelLibrary::MakeSection(CCGroupPanel& group, const char* title, const ui::Rect& rect) {
  // Moves a section from layout coordinates into the client area: a rect at 10, 10 is created at
  // 18, 38 with its size unchanged.
  const ui::Rect at = ui::Rect::FromSize(rect.left + kChLibSectionOffset.x, rect.top + kChLibSectionOffset.y,
                                         rect.Width(), rect.Height());
  group.Create(title, at, this, CONTROL_ID_NONE, kChLibGroupFill);
  return group;
}

CCLabel& CPChannelLibrary::MakeCaption(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent) {
  label.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return label;
}

CCButton& CPChannelLibrary::MakeToggle(CCButton& button, const char* text, const ui::Rect& rect, ui::Window* parent,
                                       ui::UINT id) {
  button.Create(text, ui::WS_VISIBLE, rect, parent, id, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  return button;
}

void CPChannelLibrary::ShowOnButton(CCButton& button, bool on, const char* onText, const char* offText) {
  button.SetState(on ? 1 : 0, false);
  button.SetText(on ? onText : offText);
}

// All parts are placed relative to one corner, and the slot covers 84 by 77 pixels. Only the knob
// gets an id, because it alone is to be told apart in messages. It starts with the level range;
// SetSlotRange changes it for a pan.
void CPChannelLibrary::CreateSlot(ChannelLibrarySlot& s, ui::Window* parent, ui::Point at, ui::UINT knobId) {
  const int x = at.x, y = at.y;
  s.number.Create("", {x, y, x + 62, y + 13}, parent, CONTROL_ID_NONE)->SetFont(13)->SetBackColour(ui::kBlack);
  s.name.Create("", {x, y + 15, x + 84, y + 28}, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_LIGHT_CYAN);
  s.caption.Create("LEVEL", {x, y + 34, x + 40, y + 47}, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  s.knob.Create({x + 42, y + 30, x + 82, y + 77}, {x, y + 51, x + 40, y + 67}, parent, knobId, FADER_LEVEL_MAX, kChLibSendKnobType);
  s.db.Create("dB", {x + 26, y + 69, x + 38, y + 77}, parent, CONTROL_ID_NONE)->SetFont(0);
}

void CPChannelLibrary::ShowSlotHead(ChannelLibrarySlot& s, int bus, int nameIndex) {
  char number[24];
  std::snprintf(number, sizeof number, "%2d      ", bus);
  s.number.SetText(number);
  s.name.SetTextSource(kChLibNameKind, static_cast<uint8_t>(nameIndex));
}

// The same knob serves as level or pan, so its limit and both end captions must change together.
void CPChannelLibrary::SetSlotRange(ChannelLibrarySlot& slot, bool pan) {
  slot.knob.SetMax(pan ? PAN_MAX : FADER_LEVEL_MAX, false);
  slot.knob.SetCaptions(pan ? "L63" : kChLibMinusInfinity, pan ? "R63" : "+10");
}

// A send byte holds either a level or a pan position, and the byte itself tells which. The result
// is true for a pan. The knob's range is not touched here, so SetSlotRange has to match that
// result.
bool CPChannelLibrary::ShowSendByte(CCKnob& knob, uint8_t byte, int levelScale) {
  if (param::DecodeSendPanByte(byte)) {
    knob.SetValue(byte);
    knob.SetName(PanText(byte));
    knob.SetScale(kChLibPanScale);
    return true;
  }
  // The level also indexes LevelTextTable, so a byte above the fader maximum is cut to it before
  // the lookup.
  const int level = std::min<int>(byte, FADER_LEVEL_MAX);
  knob.SetValue(level);
  knob.SetName(LevelTextTable[static_cast<size_t>(level)]);
  knob.SetScale(levelScale);
  return false;
}

// Brings the record's sends in line with how the output buses are paired now. For a paired bus the
// first byte of the pair becomes a pan: hard left and hard right for the two sides of a paired
// target, centre for a single one. For an unpaired bus that byte becomes 0. The byte at m + 1
// keeps its value.
void CPChannelLibrary::FitPairedSends(int pairingAt, int sends, int sendsSecond, int count, int firstOutput, bool targetPaired) {
  for (int m = 0; m < count; m += 2) {
    // One bit per bus pair, eight pairs to a byte: m = 18 is pair 9, which is bit 1 of the second
    // pairing byte.
    const auto bit = static_cast<uint8_t>(1 << ((m >> 1) & 7));
    uint8_t& pairing = At(pairingAt + (m >> 4));
    const bool busPaired = IsOutputChannelPaired(firstOutput + m);
    pairing = static_cast<uint8_t>(busPaired ? pairing | bit : pairing & ~bit);
    At(sends + m) = !busPaired ? 0 : targetPaired ? CHANNEL_LIBRARY_PAN_HARD_LEFT : CHANNEL_LIBRARY_PAN_CENTRE;
    At(sendsSecond + m) = !busPaired ? 0 : targetPaired ? CHANNEL_LIBRARY_PAN_HARD_RIGHT : CHANNEL_LIBRARY_PAN_CENTRE;
  }
}

void CPChannelLibrary::CreateHead(ui::Point origin) {
  MakeSection(m_grpHead, nullptr, ui::Rect::FromSize(origin.x, origin.y, kChLibHeadSize.cx, kChLibHeadSize.cy));
  m_lblOrigin.Create("", {4, 4, 102, 22}, &m_grpHead, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBackColour(ui::kBlack);
  // The group style stands on L alone, so that L and R form one radio group.
  m_btnLeft.Create("L", ui::WS_VISIBLE | WS_GROUP, {4, 28, 28, 46}, &m_grpHead, CHANNEL_LIBRARY_LEFT_ID, BUTTON_RADIO, true,
                   ui::kWhite, ui::kBlack);
  m_btnPair.CreateAt({36, 28, 70, 46}, &m_grpHead, CHANNEL_LIBRARY_PAIR_ID, false);
  // The pair button only displays a state here, so it is disabled for the operator.
  m_btnPair.SetEnable(false);
  m_btnRight.Create("R", ui::WS_VISIBLE, {78, 28, 102, 46}, &m_grpHead, CHANNEL_LIBRARY_RIGHT_ID, BUTTON_RADIO, true,
                    ui::kWhite, ui::kBlack);
}

void CPChannelLibrary::ShowHead(const char* text, ui::COLORREF colour, bool sideButtons, bool pairButton) {
  m_lblOrigin.SetTextColour(colour);
  m_lblOrigin.SetText(text);
  m_btnLeft.Show(sideButtons);
  m_btnRight.Show(sideButtons);
  // L and R are lit from m_nSide, so a change of side must be stored before the head is drawn, as
  // WindowProc does.
  m_btnLeft.SetState(m_nSide == 0 ? 1 : 0, false);
  m_btnRight.SetState(m_nSide == 1 ? 1 : 0, false);
  m_btnPair.Show(pairButton);
  m_btnPair.SetPairState(true, 0);
}

// ---- Loading and storing -------------------------------------------------------------------

void CPChannelLibrary::LoadSelectedRecord() {
  // Each newly selected entry starts on its left side. This is set before the base class loads the
  // record, so nothing drawn during loading uses the previous entry's side.
  m_nSide = 0;
  CPLibraryWindow::LoadSelectedRecord();
  // The edited mark belongs to the previous record. It is cleared before the panel buttons are
  // updated, so that they reflect an unedited entry.
  ClearEdited();
  Panel().UpdateButtons();
  RefreshRecallEnable();
}

// The sections show only for an entry with data.
void CPChannelLibrary::ShowPreview() {
  // Stored for later as well: FocusFromPanel uses it to keep the focus out of hidden sections.
  m_bHasData = EntryHasData();
  ShowSections(m_bHasData);
  DrawPreview();
}

void CPChannelLibrary::RefreshRecallEnable() { Panel().EnableRecall(CanRecallTo(SelectedChannel())); }

// The target is taken afresh from the console's selection, which may have moved since the window
// opened.
void CPChannelLibrary::ReadCurrentData() {
  m_nTarget = SelectedChannel();
  ReadChannel(m_nTarget);
}

void CPChannelLibrary::RecallEditBuffer() {
  m_nTarget = SelectedChannel();
  // The selection or its pairing can change after the button was enabled, so the check is repeated
  // at the moment of recall. On failure a message appears and nothing is written.
  if (!CanRecallTo(m_nTarget)) {
    if (CSystemData* sd = CSystemData::Instance()) sd->ShowMessage(37);
    return;
  }
  Recall();
}

// Carries a recalled level into the tracking data, but only outside preview, for a real address
// and where the channel's tracking bit is set. With pairWord, two neighbouring bytes get the same
// level, one for each channel of the pair.
void CPChannelLibrary::WriteTracking(int bitAddress, int bit, int offsetAddress, int levelAddress, bool pairWord, int level) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || Preview() || bitAddress <= 0 || !sd->GetTrackingBit(bitAddress, bit)) return;
  const uint8_t zero[2] = {0, 0};
  const uint8_t levels[2] = {static_cast<uint8_t>(level), static_cast<uint8_t>(level)};
  const int length = pairWord ? 2 : 1;
  // The offset returns to zero unless OFFSET LOCK is on; then only the level is replaced.
  if (sd->GetTrackingByte(kChLibOffsetLockByte) == 0) sd->SetTrackingStr(offsetAddress, zero, length);
  sd->SetTrackingStr(levelAddress, levels, length);
}

// ---- Preview edits ---------------------------------------------------------------------------

void CPChannelLibrary::Edited() { MarkEdited(); }

// Sets the delay of the side shown. When the entry is paired and its delays are ganged, the other
// side moves by the same amount, so the difference between them is kept.
void CPChannelLibrary::SetDelay(int knobValue) {
  int s = DelayUnitsToTime(m_Side.delayKind, knobValue);
  const int shownAt = m_nSide == 0 ? m_Side.delay : m_Side.delaySecond;
  const int otherAt = m_nSide == 0 ? m_Side.delaySecond : m_Side.delay;
  if (!IsPairedEntry() || !At(m_Side.delayGang)) {
    SetWord(shownAt, s);
  } else {
    // With 100 shown, 30 on the other side and a new value of 50, d is -50 and the other would
    // reach -20. It stops at 0 and s is raised to 70, so the difference stays 70. The upper limit
    // works the same way in the other direction.
    const int d = s - Word(shownAt);
    const int other = Word(otherAt);
    int t = other + d;
    // The other side already at the limit in the direction of the move: neither moves.
    if ((d < 0 && other == 0) || (d > 0 && other == m_Side.delayLimit)) {
      // The knob has already been turned, so it is redrawn from the unchanged record. Nothing was
      // altered, and the entry is not marked edited.
      ShowShownDelay();
      return;
    }
    if (t < 0) {
      s -= t;
      t = 0;
    }
    if (t > m_Side.delayLimit) {
      s -= t - m_Side.delayLimit;
      t = m_Side.delayLimit;
    }
    SetWord(shownAt, s);
    SetWord(otherAt, t);
  }
  ShowShownDelay();
  Edited();
}

void CPChannelLibrary::RunParameterPopup(std::unique_ptr<CPBase> popup, int op) {
  // Three popups open: none more.
  if (!popup || !popup->IsCreated()) return;
  m_pPopup = std::move(popup);
  // The operation is set before Run because WindowProc uses it to send keys and the popup's result
  // to the right place.
  SetPendingOp(op);
  m_pPopup->Run();
}

void CPChannelLibrary::OnPopupResult(int result) {
  // The values must be read before reset destroys the popup that holds them. They are taken for
  // any result, but only result 1 marks the entry edited.
  TakePopupValues();
  m_pPopup.reset();
  SetPendingOp(LIBRARY_WINDOW_OP_NONE);
  DrawPreview();
  if (result == 1) Edited();
  RestartIdle();
}

void CPChannelLibrary::OnVScroll(int code, int position) {
  // The end of a scroll action carries no new position.
  if (code == static_cast<int>(ui::SB_ENDSCROLL)) return;
  const int current = m_Scroll.GetPos();
  const std::optional<int> next =
      ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, current, kChLibScrollPage, 0, m_Side.scrollMax);
  if (!next) return;
  const int pos = std::clamp(*next, 0, m_Side.scrollMax);
  // Nothing is redrawn when the bar stays put, unless the first slot shown is out of step with it.
  if (pos == current && m_nFirst == 2 * pos) return;
  m_Scroll.SetPos(pos, true);
  // One scroll step moves two slots: position 3 starts at slot 6.
  m_nFirst = 2 * pos;
  OnSlotsScrolled();
}

void CPChannelLibrary::OnPairingChanged(int side, int channel) {
  const bool output = m_Side.selectedByte == CS_SELECTED_OUTPUT;
  // Side 1 is output and 0 is input. A pairing change on the other side does not concern this
  // window.
  if (side != (output ? 1 : 0)) return;
  const int selected = SelectedChannel();
  // Clearing the lowest bit gives both channels of a pair the same number: 4 and 5 both become 4.
  // A change reported for either therefore renews the recall check.
  if ((channel & ~1) == (selected & ~1)) RefreshRecallEnable();
  else Panel().EnableRecall(false);
}

void CPChannelLibrary::OnCommonSetup(int address, int length) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int scale = sd->GetCommonSetupByte(CM_DELAY_SCALE);
  // The message covers a range of setup bytes, and one that affects the delay display is enough.
  // Tempo counts only in the beat scale, frame rate only in the frame scale and sampling mode only
  // in the sample scale, while the sound speed byte and the scale itself count in any.
  for (int a = address; a < address + length; ++a) {
    const bool matters = a == kChLibSoundSpeedByte || a == CM_DELAY_SCALE || (a == CM_FRAME_RATE && scale == kChLibScaleFrame) ||
                         (a == CM_TEMPO && scale == kChLibScaleBeat) || (a == CM_SAMPLING_MODE && scale == kChLibScaleSample);
    if (!matters) continue;
    // The knob's range is renewed first, so that the delay is then shown within the limits of the
    // new units.
    ResetDelayRange();
    ShowShownDelay();
    return;
  }
}

// ---- Keys ------------------------------------------------------------------------------------

bool CPChannelLibrary::Usable(ui::UINT id) {
  const ui::Window* w = FindDescendant(id);
  if (!w || !w->IsWindowVisible() || !w->IsWindowEnabled()) return false;
  // Buttons and knobs have an enabled state of their own besides the window's, and both must allow
  // the focus.
  if (const auto* button = dynamic_cast<const CCButton*>(w)) return button->IsEnabled();
  if (const auto* knob = dynamic_cast<const CCKnob*>(w)) return knob->IsEnabled();
  return true;
}

int CPChannelLibrary::FocusFromPanel(int leaveCode) {
  // A result of -1 means the preview offers no place for the focus. Only leaving the panel to the
  // left can enter the preview, and only while its sections are shown.
  if (leaveCode != LIBRARY_LEAVE_LEFT || !m_bHasData) return -1;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  const bool upper = focus == Panel().ChildId(LIBRARY_PANEL_LIST) || focus == Panel().ChildId(LIBRARY_PANEL_RECALL);
  const bool lower = focus == Panel().ChildId(LIBRARY_PANEL_STORE) || focus == Panel().ChildId(LIBRARY_PANEL_EXIT) ||
                     focus == Panel().ChildId(LIBRARY_PANEL_CLEAR) || focus == Panel().ChildId(LIBRARY_PANEL_APPLY_EDIT) ||
                     focus == Panel().ChildId(LIBRARY_PANEL_TITLE_EDIT);
  if (!upper && !lower) return -1;
  ui::UINT target = PanelLeaveTarget(upper);
  // Passed over when hidden, moving on leftwards.
  for (int guard = 0; target && !Usable(target) && guard < 64; ++guard) target = Neighbour(target, static_cast<int>(KEY_LEFT));
  return target ? static_cast<int>(target) : -1;
}

// Enter opens the popup of a focused graph and does nothing on other controls. Other keys look up
// the neighbour in their direction, and FitMove may adjust it.
void CPChannelLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  if (key == static_cast<int>(KEY_ENTER)) {
    if (IsGraph(focus)) OpenGraphPopup(focus);
    return;
  }
  ui::UINT next = FitMove(Neighbour(focus, key), focus, key);
  // A neighbour that is hidden or disabled is passed over in the same direction.
  for (int guard = 0; next && !Usable(next) && guard < 64; ++guard) next = FitMove(Neighbour(next, key), next, key);
  // Zero means there is no usable neighbour that way, so the focus stays.
  if (next) FocusTo(next);
}

void CPChannelLibrary::OnKeyMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int op = PendingOp();
  if (op >= CHANNEL_LIBRARY_OP_EQ && m_pPopup) m_pPopup->SendMessage(msg, wParam, lParam);
}

ui::LRESULT CPChannelLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const auto id = static_cast<ui::UINT>(wParam);
  switch (msg) {
    case ui::WM_VSCROLL:
      // The upper half of wParam is read as signed 16 bits, so 0xFFFF arrives as -1 and not 65535.
      OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>(static_cast<int16_t>(wParam >> 16)));
      RestartIdle();
      return 0;
    case WMU_CONTROL_CLICKED:
      if (IsPanelControl(id)) break;
      if (id == CHANNEL_LIBRARY_LEFT_ID || id == CHANNEL_LIBRARY_RIGHT_ID) {
        // Changing the side only changes what is displayed, so the entry is not marked edited.
        m_nSide = id == CHANNEL_LIBRARY_LEFT_ID ? 0 : 1;
        DrawPreview();
        RestartIdle();
        return 0;
      }
      // The handler reports whether the record changed, and only then is it marked edited.
      if (OnPreviewClick(id, static_cast<int>(lParam))) Edited();
      return 0;
    case WMU_VALUE_CHANGED:
      if (OnPreviewValue(id, static_cast<int>(lParam))) Edited();
      return 0;
    case WMU_FADER_CHANGED:
      OnFader(static_cast<int>(lParam));
      Edited();
      return 0;
    case WMU_GRAPH_CLICKED:
      // A graph click is ignored while any operation is pending, so a second popup cannot replace
      // the open one.
      if (PendingOp() == LIBRARY_WINDOW_OP_NONE && IsGraph(id)) OpenGraphPopup(id);
      return 0;
    case WMU_POPUP_RESULT:
      // Results of the window's own popups have lower operation numbers and fall through to the
      // base class.
      if (wParam == 0 && PendingOp() >= CHANNEL_LIBRARY_OP_EQ) {
        OnPopupResult(static_cast<int>(lParam));
        return 0;
      }
      break;
    case WMU_KEY:
      // While a parameter popup is open, keys go to it and stop here, so the focus behind it does
      // not move.
      if (PendingOp() >= CHANNEL_LIBRARY_OP_EQ) {
        OnKeyMessage(msg, wParam, lParam);
        return 0;
      }
      // The window has no data wheel: PageUp and PageDown do nothing.
      if (wParam == KEY_PAGE_UP || wParam == KEY_PAGE_DOWN) return 0;
      break;
    case WMU_JOG:
      // Jog movement reaches an open parameter popup only; otherwise it is dropped, and the base
      // class does not see it.
      if (PendingOp() >= CHANNEL_LIBRARY_OP_EQ) OnKeyMessage(msg, wParam, lParam);
      return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    default: break;
  }
  return CPLibraryWindow::WindowProc(msg, wParam, lParam);
}
