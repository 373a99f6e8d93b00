/*
 * Runs the page that recalls events from time code: it shows the received time, source, frame
 * rate, offset and start time, and edits the event list. Clicks and knob steps write bytes to
 * CSystemData, and the change messages for its two areas make the Show methods read those bytes
 * again. List edits pass a function over the event image to EditTcEvents, which returns the
 * changed span, and then finish in ListChanged. The list's top and selection are kept in
 * TcEventValues, outside the page. A confirmation popup reports by message, and OnPopupResult then
 * carries out the deletion.
 */
#include "screens/monitor/midi_gpi/tc_event_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/inclusive_rect.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/sync/event_numbers.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/monitor/midi_gpi/tc_event_keys.h"
#include "screens/monitor/midi_gpi/tc_event_popup.h"
#include "screens/monitor/midi_gpi/tc_event_writer.h"

namespace {

// Common Setup: the received time code (hours, minutes, seconds, frames; 0xFF while invalid).
constexpr int kTcReceivedTime = 34;
constexpr int kTcCurrentEventWord = EVENT_HIGHLIGHT_WORD;
constexpr int kTcSelectionWord = EVENT_SELECTION_WORD;
constexpr int kTcEngineLinkId = 18;
constexpr int kTcMessageDuplicate = 35;   // "DUPLICATE TC EVENT! CANCELED."
constexpr int kTcMessageFull = 36;        // "TC EVENT FULL! CANCELED."
constexpr int kTcConfirmIdleSeconds = 30;
constexpr ui::Rect kTcConfirmRect{0, 0, 300, 150};
constexpr ui::COLORREF kTcJoinLineColour = 0x393939;
constexpr int kTcJoinLineX[] = {666, 669, 672};
constexpr int kTcJoinLineTop = 186, kTcJoinLineBottom = 247;
constexpr ui::COLORREF kTcTimeColour = 0xFFFF80;

// TIME CODE IN codes by button, and the source code the page answers by writing ENGINE.
constexpr int kTcSourceCodes[TC_SOURCE_BUTTONS] = {0, 1, 2, 6, 7};
constexpr const char* kTcSourceNames[TC_SOURCE_BUTTONS] = {"CONSOLE 1", "CONSOLE 2", "ENGINE", "CONSOLE INT", "OFF"};
// Values of the low five bits of TC_SOURCE_BYTE, not button indexes: CONSOLE INT is button 3 but
// code 6.
constexpr int kTcSourceConsoleInt = 6, kTcSourceOff = 7, kTcSourceRetired = 3, kTcSourceEngine = 2;
// The index is the code stored in TC_FRAME_RATE_BYTE, so the order here must match the stored
// codes.
constexpr const char* kTcRateNames[TC_FRAME_RATES] = {"24", "25", "29.97ND", "29.97DF", "30ND", "30DF"};
constexpr const char* kTcRecallingNames[TC_RECALLING_BUTTONS] = {"DISABLE", "ENABLE\n[ALL MANUAL]", "ENABLE"};
// In the order of the ids from TC_ADD_ID on; creation, EditButton and ControlOf rely on that
// order.
constexpr const char* kTcEditNames[] = {"ADD", "DELETE", "ALL DELETE", "\x04 MOVE UP  ", "\x05 MOVE DOWN"};
constexpr const char* kTcRecallNames[TC_RECALL_BUTTONS] = {"\x1E PREV", "DIRECT", "\x1F NEXT"};
// EVT_TC_EVENT_RECALL values of PREV, DIRECT and NEXT.
constexpr int kTcRecallValues[TC_RECALL_BUTTONS] = {1, 0, 2};

// Panels in page coordinates; the controls inside them in panel coordinates.
constexpr ui::Rect kTcRecallingPanel{29, 7, 332, 64};
constexpr ui::Rect kTcSourcePanel{132, 81, 332, 181};
constexpr ui::Rect kTcRatePanel{132, 191, 332, 251};
constexpr ui::Rect kTcTimePanel{370, 7, 617, 50};
constexpr ui::Rect kTcEditPanel{343, 369, 666, 429};
constexpr ui::Rect kTcRecallPanel{673, 158, 746, 274};
constexpr ui::Point kTcListOrigin{343, 56};
constexpr ui::Point kTcOffsetOrigin{132, 261};
constexpr ui::Point kTcStartOrigin{132, 350};
constexpr ui::Rect kTcSourceRects[TC_SOURCE_BUTTONS] = {
    {5, 18, 100, 37}, {5, 38, 100, 57}, {5, 58, 100, 77}, {5, 78, 100, 97}, {104, 18, 195, 97}};
constexpr ui::Rect kTcEditRects[] = {{4, 17, 84, 37}, {88, 17, 168, 37}, {172, 17, 262, 37},
                                     {4, 39, 124, 58}, {128, 39, 248, 58}};

CSystemData* TcStore() { return CSystemData::Instance(); }
// Without a store every address reads 0, so the helpers below need no null test of their own.
int TcByte(int address) {
  const CSystemData* sd = TcStore();
  return sd ? sd->GetTcEventByte(address) : 0;
}
// Either enable bit counts: 0x20 (ENABLE [ALL MANUAL]) and 0x80 (ENABLE) both put the page in
// recall mode, where UpdateEditButtons locks editing.
bool RecallingEnabled() {
  const int b = TcByte(TC_SOURCE_BYTE);
  return (b >> TC_ENABLE_BIT & 1) || (b >> TC_ENABLE_ALL_MANUAL_BIT & 1);
}
// The range test comes before the read, so callers may pass an index one before or behind the
// list, such as w + 1 or top + r.
bool EventUsed(int i) { return i >= 0 && i < TC_EVENT_COUNT && TcByte(TcTriggerAddress(i)) != TC_NO_EVENT; }
// Has no range or empty test; call EventUsed first, because an empty record also yields a number
// here.
int EventKind(int i) { return TcKindOf(uint8_t(TcByte(TcTriggerAddress(i)))); }
// A received field is usable only in range; 0xFF marks an invalid time code.
bool ReceivedFieldValid(int f, int value) {
  // Frames may reach 29 whatever frame rate is set, matching the 30-per-second count used to order
  // events.
  static constexpr int kTcFieldMax[TIME_CODE_FIELDS] = {23, 59, 59, 29};
  return value >= 0 && value <= kTcFieldMax[f];
}

}  // namespace

CFTcEvent::CFTcEvent() = default;

// Saves the list position while m_List still exists, so a later OnCreate or OnPageRefresh can
// restore it. The popups have this window as parent and go before Destroy.
CFTcEvent::~CFTcEvent() {
  TcEventValues().listTop = m_List.GetTop();
  TcEventValues().listSelection = m_List.GetSel();
  m_pEvent.reset();
  m_pConfirm.reset();
  Destroy();
}

// Creates each panel before the controls inside it, since they take the panel as parent and use
// its coordinates. Ids in a group run upward from its first id; OnClicked and ControlOf turn an id
// back into an index by subtraction.
int CFTcEvent::OnCreate() {
  auto panel = [this](CCGroupPanel& p, const char* title, const ui::Rect& rect) {
    p.Create(title, rect, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  };
  panel(m_RecallingPanel, "EVENT RECALLING", kTcRecallingPanel);
  for (int b = 0; b < TC_RECALLING_BUTTONS; ++b)
    m_Recalling[size_t(b)].Create(kTcRecallingNames[b], ui::WS_VISIBLE | (b == 0 ? WS_GROUP : 0u),
                                  InclusiveRectOfSize(6 + 99 * b, 20, 95, 32), &m_RecallingPanel,
                                  TC_RECALLING_FIRST_ID + ui::UINT(b), BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  panel(m_SourcePanel, "TIME CODE IN", kTcSourcePanel);
  for (int b = 0; b < TC_SOURCE_BUTTONS; ++b)
    m_Source[size_t(b)].Create(kTcSourceNames[b], ui::WS_VISIBLE | (b == 0 ? WS_GROUP : 0u), kTcSourceRects[b],
                               &m_SourcePanel, TC_SOURCE_FIRST_ID + ui::UINT(b), BUTTON_RADIO, true, ui::kWhite,
                               ui::kBlack);
  panel(m_RatePanel, "FRAME RATE", kTcRatePanel);
  // Three rates to a row: code 4 gets column 1 and row 1, so it stands at x 69, y 38.
  for (int c = 0; c < TC_FRAME_RATES; ++c)
    m_Rate[size_t(c)].Create(kTcRateNames[c], ui::WS_VISIBLE | (c == 0 ? WS_GROUP : 0u),
                             ui::Rect::FromSize(5 + 64 * (c % 3), 18 + 20 * (c / 3), 61, 19), &m_RatePanel,
                             TC_RATE_FIRST_ID + ui::UINT(c), BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_Offset.Create(kTcOffsetOrigin, this, TC_OFFSET_ID, TIME_CODE_OFFSET, TIME_CODE_PANEL_GREY);
  m_StartTime.Create(kTcStartOrigin, this, TC_START_TIME_ID, TIME_CODE_START_TIME, TIME_CODE_PANEL_GREY);
  panel(m_TimePanel, "TIME CODE ", kTcTimePanel);
  m_TimeLabel.Create("00:00:00.00", {6, 18, 130, 38}, &m_TimePanel, 0)->SetFont(PAIR_FONT1_WHITE)->SetTextColour(kTcTimeColour);
  m_Capture.Create("CAPTURE", ui::WS_VISIBLE, {150, 17, 240, 38}, &m_TimePanel, TC_CAPTURE_ID, BUTTON_TOGGLE, true,
                   ui::kWhite, ui::kBlack);
  m_List.Create(kTcListOrigin, this, TC_LIST_ID);
  panel(m_EditPanel, "EVENT EDIT", kTcEditPanel);
  for (size_t b = 0; b < m_Edit.size(); ++b)
    m_Edit[b].Create(kTcEditNames[b], ui::WS_VISIBLE, kTcEditRects[b], &m_EditPanel, TC_ADD_ID + ui::UINT(b),
                     BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  panel(m_RecallPanel, "", kTcRecallPanel);
  m_RecallLabel.Create("EVENT\nRECALL", {2, 2, 71, 32}, &m_RecallPanel, 0)->SetFont(PAIR_FONT1_WHITE);
  for (int b = 0; b < TC_RECALL_BUTTONS; ++b)
    m_Recall[size_t(b)].Create(kTcRecallNames[b], ui::WS_VISIBLE, ui::Rect::FromSize(4, 36 + 26 * b, 65, 24),
                               &m_RecallPanel, TC_PREV_ID + ui::UINT(b), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  // The remembered selection is clamped to 0-999 before the conversion to unsigned; a negative
  // value would otherwise become a huge index.
  m_List.SetSel(uint32_t(std::clamp(TcEventValues().listSelection, 0, TC_EVENT_COUNT - 1)), TcEventValues().listTop,
                false);
  return 0;
}

void CFTcEvent::OnPaint() {
  ui::PaintDC dc(this);
  for (int x : kTcJoinLineX) dc.FillSolidRect({x, kTcJoinLineTop, x + 2, kTcJoinLineBottom}, kTcJoinLineColour);
}

// ---- Showing ---------------------------------------------------------------------------

void CFTcEvent::ShowCurrentTimeCode(bool capture) {
  const CSystemData* sd = TcStore();
  if (!sd) return;
  // While the virtual CMU is active, a station whose own id is not 18 shows "--" in all four
  // fields, whatever was received.
  const bool blank = sd->IsVirtualCmuActive() && sd->m_byOwnId != kTcEngineLinkId;
  char pairs[TIME_CODE_FIELDS][12];
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
    const int v = sd->GetCommonSetupByte(kTcReceivedTime + f);
    // Keeps the raw byte, even one shown as "--"; CaptureEvent does the range check before it
    // makes an event.
    if (capture) m_abyCaptured[size_t(f)] = uint8_t(v);
    // One limit of 59 serves all four fields here, so 0xFF shows as "--". The tighter limit per
    // field applies when a time is used for an event.
    if (blank || v > 59) std::snprintf(pairs[f], sizeof pairs[f], "--");
    else std::snprintf(pairs[f], sizeof pairs[f], "%02d", v);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s:%s:%s.%s", pairs[0], pairs[1], pairs[2], pairs[3]);
  m_TimeLabel.SetText(text);
}

void CFTcEvent::ShowInputSource() {
  const int code = TcByte(TC_SOURCE_BYTE) & TC_SOURCE_MASK;
  // Codes without a button (3-5 and past 7) light none.
  for (int b = 0; b < TC_SOURCE_BUTTONS; ++b) m_Source[size_t(b)].SetState(kTcSourceCodes[b] == code, false);
  // The offset's hours run to 47 because 24-47 stand for +0 to +23 and 0-23 for negative offsets;
  // SetOffset converts them back.
  m_Offset.SetFieldMax(TIME_CODE_HOURS, 47);
  ShowTimes();
}

// Bit 7 wins over bit 5: 0x20 lights ENABLE [ALL MANUAL], 0x80 and 0xA0 both light ENABLE, and
// with neither bit DISABLE is lit.
void CFTcEvent::ShowRecallMode() {
  const int b = TcByte(TC_SOURCE_BYTE);
  const int lit = (b >> TC_ENABLE_BIT & 1) ? 2 : (b >> TC_ENABLE_ALL_MANUAL_BIT & 1) ? 1 : 0;
  for (int i = 0; i < TC_RECALLING_BUTTONS; ++i) m_Recalling[size_t(i)].SetState(i == lit, false);
}

// A code outside 0-5 lights no button. The times are shown last, after both groups have taken over
// the frame limit of the new rate.
void CFTcEvent::ShowFrameRate() {
  const int code = TcByte(TC_FRAME_RATE_BYTE);
  for (int c = 0; c < TC_FRAME_RATES; ++c) m_Rate[size_t(c)].SetState(c == code, false);
  m_Offset.UpdateFrameLimit(true);
  m_StartTime.UpdateFrameLimit(true);
  ShowTimes();
}

// The sign is bit 7 of the offset's hours byte and applies to the whole offset, so it goes along
// with each of the four fields. The hours byte itself is passed with that bit still in it.
void CFTcEvent::ShowTimes() {
  const bool negative = (TcByte(TC_OFFSET_BYTE) & 0x80) != 0;
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
    m_Offset.SetField(f, TcByte(TC_OFFSET_BYTE + f), negative);
    m_StartTime.SetField(f, TcByte(TC_START_TIME_BYTE + f), false);
  }
}

void CFTcEvent::RefreshSettings(bool capture) {
  ShowCurrentTimeCode(capture);
  ShowInputSource();
  ShowRecallMode();
  ShowFrameRate();
}

// Rate, offset and start time can be edited only while the source is OFF (code 7). SetFrameRate
// and OnValueChanged test the enabled state set here, so this is also what blocks writes with
// another source.
void CFTcEvent::UpdateGeneratorEnables() {
  const bool generator = (TcByte(TC_SOURCE_BYTE) & TC_SOURCE_MASK) == kTcSourceOff;
  for (CCButton& b : m_Rate) b.SetEnable(generator);
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
    m_Offset.Knob(f).SetEnable(generator, true);
    m_StartTime.Knob(f).SetEnable(generator, true);
  }
}

// Splits the page into two modes. With recalling enabled, the rows and edit buttons are off and
// only the recall buttons can work; otherwise the recall buttons are off and editing depends on
// the selected event. Call it after any change of the list, selection, scroll position or enable
// bits.
void CFTcEvent::UpdateEditButtons() {
  const CSystemData* sd = TcStore();
  if (!sd) return;
  const int s = m_List.GetSel();
  const int top = m_List.GetTop();
  if (RecallingEnabled()) {
    m_List.EnableRows(false, -1);
    for (CCButton& b : m_Edit) b.SetEnable(false);
    m_Capture.SetEnable(false);
    // The word is the index of the event recalled last, or 0xFFFF for none. At 0xFFFF, PREV is off
    // and NEXT is on; at 0, PREV is off and NEXT needs event 1; at 999, NEXT is off because no
    // index follows.
    const int w = sd->GetCommonSetupWord(kTcCurrentEventWord);
    m_Recall[0].SetEnable(w > 0 && w < TC_NO_CURRENT_EVENT && EventUsed(0));
    m_Recall[1].SetEnable(EventUsed(s));
    m_Recall[2].SetEnable(w == TC_NO_CURRENT_EVENT || (w < TC_SCENE_MAX && EventUsed(w + 1)));
    return;
  }
  // The rows are set first because the DELETE test below reads their enabled state.
  for (int r = 0; r < m_List.GetRows(); ++r) m_List.EnableRows(EventUsed(top + r), r);
  const int row = s - top;
  const bool sTimeCode = EventUsed(s) && EventKind(s) == TC_TRIGGER_TIME_CODE;
  // Events fill the list without gaps, so a used record 999 means that it is full, and a used
  // record 0 that there is something to delete.
  EditButton(TC_ADD_ID).SetEnable(!EventUsed(TC_EVENT_COUNT - 1));
  // The selected event must also be in view: with top 20 and selection 5 the row is -15 and DELETE
  // stays off.
  EditButton(TC_DELETE_ID).SetEnable(row >= 0 && row < m_List.GetRows() && m_List.IsRowEnabled(row));
  EditButton(TC_DELETE_ALL_ID).SetEnable(EventUsed(0));
  // Time-code events must stay in ascending time order, so only interval and manual events can be
  // moved. Moving down also needs a used event behind, or the swap would put an empty record
  // inside the list and end it early.
  EditButton(TC_MOVE_UP_ID).SetEnable(s >= 1 && EventUsed(s) && !sTimeCode);
  EditButton(TC_MOVE_DOWN_ID).SetEnable(s < TC_EVENT_COUNT - 1 && EventUsed(s) && EventUsed(s + 1) && !sTimeCode);
  for (CCButton& b : m_Recall) b.SetEnable(false);
  m_Capture.SetEnable(!sd->m_bOffline);
}

// ---- Settings --------------------------------------------------------------------------

void CFTcEvent::SetInputSource(int button) {
  CSystemData* sd = TcStore();
  if (!sd || button < 0 || button >= TC_SOURCE_BUTTONS) return;
  const int byte0 = sd->GetTcEventByte(TC_SOURCE_BYTE);
  const int code = kTcSourceCodes[button];
  if ((byte0 & TC_SOURCE_MASK) == code) return;
  // 0xE0 keeps bits 5-7, so a new source leaves the recall mode alone: 0x82 with CONSOLE INT
  // chosen becomes 0x86.
  sd->SetTcEventByte(TC_SOURCE_BYTE, (byte0 & 0xE0) | code);
  // Marks the received time as invalid, so the time of the former source is neither shown nor
  // captured until new bytes arrive.
  if (code == kTcSourceConsoleInt && !sd->m_bOffline) {
    const uint8_t invalid[TIME_CODE_FIELDS] = {0xFF, 0xFF, 0xFF, 0xFF};
    sd->SetCommonSetupStr(kTcReceivedTime, invalid, TIME_CODE_FIELDS);
  }
  // With ENABLE on, a new running source starts without a current event; switching to OFF keeps
  // the current one.
  if ((byte0 >> TC_ENABLE_BIT & 1) && code != kTcSourceOff) sd->SetCommonSetupWord(kTcCurrentEventWord, TC_NO_CURRENT_EVENT);
}

void CFTcEvent::SetRecallMode(int button) {
  CSystemData* sd = TcStore();
  // Pressing the button that is already lit writes nothing, so it does not reset the current event
  // either.
  if (!sd || button < 0 || button >= TC_RECALLING_BUTTONS || m_Recalling[size_t(button)].GetState()) return;
  // 0x5F clears bits 7 and 5 together, so at most one enable bit is set afterwards: 0x82 becomes
  // 0x02, and button 1 then makes it 0x22.
  int byte0 = sd->GetTcEventByte(TC_SOURCE_BYTE) & 0x5F;
  if (button == 1) byte0 |= 1 << TC_ENABLE_ALL_MANUAL_BIT;
  if (button == 2) byte0 |= 1 << TC_ENABLE_BIT;
  sd->SetTcEventByte(TC_SOURCE_BYTE, byte0);
  if (button == 2) sd->SetCommonSetupWord(kTcCurrentEventWord, TC_NO_CURRENT_EVENT);
}

void CFTcEvent::SetFrameRate(int code) {
  CSystemData* sd = TcStore();
  if (!sd || code < 0 || code >= TC_FRAME_RATES || !m_Rate[size_t(code)].IsEnabled()) return;
  sd->SetTcEventByte(TC_FRAME_RATE_BYTE, code);
  // m is the highest frame number of the new rate. Stored frames above it are lowered: at 24
  // frames per second m is 23, so a 27 in the offset or start time becomes 23.
  const int m = CCTimeCode::FramesPerSecond(code) - 1;
  for (int at : {TC_OFFSET_BYTE + TIME_CODE_FRAMES, TC_START_TIME_BYTE + TIME_CODE_FRAMES})
    if (sd->GetTcEventByte(at) > m) sd->SetTcEventByte(at, m);
}

void CFTcEvent::SetOffset(const std::array<int, TIME_CODE_FIELDS>& time) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  const int h = time[0];
  // Hours 24-47 are +0..+23; 0-23 a negative offset whose complement has those hours.
  if (h == 0 && time[1] == 0 && time[2] == 0 && time[3] == 0) return;   // -24 hours
  // Hours 26 are stored as 2, a positive offset, and hours 23 as 0x97, which is 23 with the sign
  // bit. The four bytes go out in one write, so the sign and the time change together.
  const uint8_t bytes[TIME_CODE_FIELDS] = {uint8_t(h >= 24 ? h - 24 : h | 0x80), uint8_t(time[1]), uint8_t(time[2]),
                                           uint8_t(time[3])};
  sd->SetTcEventStr(TC_OFFSET_BYTE, bytes, TIME_CODE_FIELDS);
}

void CFTcEvent::SetStartTime(const std::array<int, TIME_CODE_FIELDS>& time) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  const uint8_t bytes[TIME_CODE_FIELDS] = {uint8_t(time[0]), uint8_t(time[1]), uint8_t(time[2]), uint8_t(time[3])};
  sd->SetTcEventStr(TC_START_TIME_BYTE, bytes, TIME_CODE_FIELDS);
}

void CFTcEvent::OnValueChanged(ui::UINT id, int value) {
  // The knobs of a group have the ids right behind the group's own id, so TC_OFFSET_ID + 1 is
  // field 0, the hours.
  const bool offset = id > TC_OFFSET_ID && id < TC_START_TIME_ID;
  const bool start = id > TC_START_TIME_ID && id < TC_RATE_FIRST_ID;
  if (!offset && !start) return;
  CCTimeCode& group = offset ? m_Offset : m_StartTime;
  const int f = int(id - (offset ? TC_OFFSET_ID : TC_START_TIME_ID)) - 1;
  if (!group.Knob(f).IsEnabled()) return;
  std::array<int, TIME_CODE_FIELDS> before{}, time{};
  for (int g = 0; g < TIME_CODE_FIELDS; ++g) before[size_t(g)] = group.GetField(g);
  // The group works out the new time in `time`, and more than one field may differ from before. A
  // step that changes nothing is dropped, so it causes no write.
  group.StepField(f, value, time);
  if (time == before) return;
  if (offset) SetOffset(time);
  else SetStartTime(time);
}

// ---- List edits ------------------------------------------------------------------------

void CFTcEvent::ListChanged(int select) {
  // A negative select leaves the selection index as it is. The current event word is reset because
  // an edit can shift the indexes and the old number could then mean another event. The buttons
  // come last, as they depend on the selection and top set here.
  CSystemData* sd = TcStore();
  if (select >= 0) m_List.SetSel(uint32_t(select) | EVENT_SELECT_KEEP_FOCUS, LIST_TOP_AUTO, false);
  if (sd) sd->SetCommonSetupWord(kTcCurrentEventWord, TC_NO_CURRENT_EVENT);
  m_List.InvalidateRows();
  UpdateEditButtons();
}

void CFTcEvent::CaptureEvent() {
  CSystemData* sd = TcStore();
  if (!sd) return;
  // An invalid or out-of-range received time code makes no event: a 0xFF hours byte would
  // end the list there, and bits 5-7 would change the event's kind.
  for (int f = 0; f < TIME_CODE_FIELDS; ++f)
    if (!ReceivedFieldValid(f, m_abyCaptured[size_t(f)])) return;
  // The count is taken before the edit and used inside it, for the search as well as for the span.
  const TcEventCount count = CountTcEvents(*sd);
  if (count.n >= TC_EVENT_COUNT) {
    sd->ShowMessage(kTcMessageFull);
    return;
  }
  const TcRecord record = TcTimeCodeRecord(m_abyCaptured[0], m_abyCaptured[1], m_abyCaptured[2], m_abyCaptured[3]);
  bool duplicate = false;
  int at = 0;
  // The edit returns an empty span for a duplicate time and leaves the image untouched. Otherwise
  // it opens a gap, then fills both records: the action word is set to 0 (recall disabled) so that
  // the new event does not inherit an action left at that index.
  EditTcEvents(*sd, [&](uint8_t* image) -> TcEventSpan {
    at = TcEventList::FindIndex(image, count.n, count.hasTimeCode, record.data(), duplicate);
    if (duplicate) return {};
    TcEventList::OpenAt(image, at);
    TcEventList::WriteTrigger(image, at, record);
    TcEventList::StoreActionWord(image, at, 0);
    // Everything from the new event to the new end has shifted and must be sent: with 10 events
    // and at 4, count is 7, for indexes 4 to 10.
    return {at, count.n + 1 - at};
  });
  if (duplicate) {
    sd->ShowMessage(kTcMessageDuplicate);
    return;
  }
  ListChanged(at);
  m_Capture.SetFocus();
}

void CFTcEvent::DeleteEvent(int result) {
  CSystemData* sd = TcStore();
  if (result != 1 || !sd) return;
  const int s = m_List.GetSel();
  // An empty record gives count 0, and then nothing else happens. After a deletion the selection
  // keeps its index, which now holds the event that came next, or an empty record if the last
  // event was deleted.
  if (EditTcEvents(*sd, [s](uint8_t* image) { return TcEventList::Remove(image, s); }).count > 0) ListChanged(-1);
}

void CFTcEvent::DeleteAllEvents(int result) {
  CSystemData* sd = TcStore();
  if (result != 1 || !sd) return;
  if (EditTcEvents(*sd, [](uint8_t* image) { return TcEventList::RemoveAll(image); }).count > 0) ListChanged(-1);
}

void CFTcEvent::MoveEvent(bool down) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  // Takes the event from the shared selection word, not from m_List. The event's kind is not
  // tested here; OnClicked calls this only while the MOVE button is enabled.
  const int s = sd->GetCommonSetupWord(kTcSelectionWord);
  const int t = down ? s + 1 : s - 1;
  // A selection word out of the list (a file or the console may hold anything) moves nothing.
  if (s < 0 || s >= TC_EVENT_COUNT || t < 0 || t >= TC_EVENT_COUNT) return;
  EditTcEvents(*sd, [s, t](uint8_t* image) { return TcEventList::Swap(image, s, t); });
  // The selection follows the moved event to its new index, so repeated presses carry the same
  // event on.
  sd->SetCommonSetupWord(kTcSelectionWord, t);
  ListChanged(t);
}

// ---- Clicks and popups -----------------------------------------------------------------

void CFTcEvent::OpenRow(int row) {
  const int index = m_List.GetTop() + row;
  if (index < 0 || index >= TC_EVENT_COUNT) return;
  // The click selects the row even if it is empty or a popup is open; the popup below needs a used
  // event and no other popup.
  m_List.SetSel(uint32_t(index) | EVENT_SELECT_KEEP_FOCUS, LIST_TOP_AUTO, false);
  if (!EventUsed(index) || m_pEvent || m_pConfirm) return;
  const int a = TcTriggerAddress(index);
  // The four trigger bytes are passed as stored. The last argument is false for an existing event
  // and true when ADD opens the popup for a new one.
  auto popup = std::make_unique<CPTcEvent>(this, index, TcByte(a), TcByte(a + 1), TcByte(a + 2), TcByte(a + 3), false);
  if (popup->IsCreated()) m_pEvent = std::move(popup);
}

void CFTcEvent::Confirm(ui::UINT id) {
  auto popup = std::make_unique<CPMessage>(kTcConfirmRect, this, "TC EVENT", MESSAGE_CANCEL_OK, kTcConfirmIdleSeconds);
  if (!popup->IsCreated()) return;
  popup->SetText(id == TC_DELETE_ID ? "Will delete a TC event." : "Will delete all TC events.", "Are you sure ?");
  popup->Run();
  m_pConfirm = std::move(popup);
  // Remembers which deletion was asked for; OnPopupResult needs it because the result itself only
  // tells whether the user agreed.
  m_nConfirmFor = id;
}

void CFTcEvent::OnClicked(ui::UINT id, int state) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  // The three ids behind the last row count as rows too and are brought back to the last row
  // shown. Rows are handled before the popup test below, so they still select while a popup is
  // open.
  if (id >= TC_ROW_FIRST_ID && id < TC_ROW_FIRST_ID + EVENT_LIST_MAX_ROWS + 3) {
    OpenRow(std::min(int(id - TC_ROW_FIRST_ID), m_List.GetRows() - 1));
    return;
  }
  if (m_pEvent || m_pConfirm) return;
  if (id >= TC_SOURCE_FIRST_ID && id < TC_SOURCE_FIRST_ID + TC_SOURCE_BUTTONS) {
    // Radio buttons act only when they are switched on; the click that reports state 0 is ignored.
    if (state) SetInputSource(int(id - TC_SOURCE_FIRST_ID));
  } else if (id >= TC_RECALLING_FIRST_ID && id < TC_RECALLING_FIRST_ID + TC_RECALLING_BUTTONS) {
    if (state) SetRecallMode(int(id - TC_RECALLING_FIRST_ID));
  } else if (id >= TC_RATE_FIRST_ID && id < TC_RATE_FIRST_ID + TC_FRAME_RATES) {
    if (state) SetFrameRate(int(id - TC_RATE_FIRST_ID));
  } else if (id == TC_CAPTURE_ID) {
    // CAPTURE is a toggle button used as a push button: it is released first, so it does not stay
    // lit even when it is disabled.
    m_Capture.SetState(0, false);
    if (!m_Capture.IsEnabled()) return;
    // Takes over the time received at this moment; CaptureEvent works from those stored bytes, so
    // this must come first.
    ShowCurrentTimeCode(true);
    CaptureEvent();
  } else if (id == TC_ADD_ID) {
    if (!EditButton(id).IsEnabled()) return;
    std::array<int, TIME_CODE_FIELDS> time{};
    for (int f = 0; f < TIME_CODE_FIELDS; ++f) {
      const int v = sd->GetCommonSetupByte(kTcReceivedTime + f);
      // Each field is judged alone: a received 10, 20, 0xFF, 5 opens the popup with 10, 20, 0, 5.
      time[size_t(f)] = ReceivedFieldValid(f, v) ? v : 0;
    }
    auto popup = std::make_unique<CPTcEvent>(this, m_List.GetSel(), time[0], time[1], time[2], time[3], true);
    if (popup->IsCreated()) m_pEvent = std::move(popup);
  } else if (id == TC_DELETE_ID || id == TC_DELETE_ALL_ID) {
    if (EditButton(id).IsEnabled()) Confirm(id);
  } else if (id == TC_MOVE_UP_ID || id == TC_MOVE_DOWN_ID) {
    if (EditButton(id).IsEnabled()) MoveEvent(id == TC_MOVE_DOWN_ID);
  } else if (id >= TC_PREV_ID && id < TC_PREV_ID + TC_RECALL_BUTTONS) {
    CCButton& button = m_Recall[size_t(id - TC_PREV_ID)];
    button.SetState(0, false);
    if (button.IsEnabled()) sd->SendEventByte(EVT_TC_EVENT_RECALL, kTcRecallValues[id - TC_PREV_ID]);
  }
}

void CFTcEvent::OnPopupResult(int result) {
  // The answer and its purpose are copied before the popups are destroyed and the members cleared.
  // The deletions run last, when no popup is left and ListChanged can update the page.
  const bool confirmed = m_pConfirm != nullptr && result == 1;
  const ui::UINT confirmFor = m_nConfirmFor;
  m_pConfirm.reset();
  m_pEvent.reset();
  m_nConfirmFor = 0;
  UpdateEditButtons();
  const int focus = int(GetSkinHost().GetFocusId());
  // If the focus was on a list row, it moves to the row of the current selection, since FocusOn
  // treats the first row id that way.
  if (focus >= int(TC_ROW_FIRST_ID) && focus < int(TC_ROW_FIRST_ID) + EVENT_LIST_MAX_ROWS) FocusOn(int(TC_ROW_FIRST_ID));
  if (confirmed && confirmFor == TC_DELETE_ID) DeleteEvent(1);
  if (confirmed && confirmFor == TC_DELETE_ALL_ID) DeleteAllEvents(1);
  m_List.InvalidateRows();
  Invalidate(true);
}

// ---- Data from the console -------------------------------------------------------------

void CFTcEvent::OnTcEvent(int address, int length) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  bool listRedrawn = false;
  // A length of 0 or less is handled as one byte.
  const int end = address + std::max(length, 1);
  // Walks the changed bytes and jumps over blocks by setting a to the last byte of the block, so
  // the loop's ++a lands on the next one.
  for (int a = address; a < end; ++a) {
    if (a == TC_SOURCE_BYTE) {
      if ((sd->GetTcEventByte(TC_SOURCE_BYTE) & TC_SOURCE_MASK) == kTcSourceRetired) {
        // The retired source is answered with the whole byte: ENGINE, event recalling off.
        sd->SetTcEventByte(TC_SOURCE_BYTE, kTcSourceEngine);
        // Leaves the rest of the range unhandled once the source byte has been rewritten.
        return;
      }
      ShowInputSource();
      ShowRecallMode();
      UpdateEditButtons();
      UpdateGeneratorEnables();
    } else if (a == TC_FRAME_RATE_BYTE) {
      ShowFrameRate();
    } else if (a >= TC_START_TIME_BYTE && a < TC_TRIGGER_BASE) {
      ShowTimes();
      a = TC_TRIGGER_BASE - 1;
    } else if (a >= TC_ACTION_BASE && !listRedrawn) {
      // The action table starts at 4010, so address 4030 belongs to event 5.
      const int idx = (a - TC_ACTION_BASE) / TC_EVENT_STRIDE;
      const int top = m_List.GetTop();
      // Redraws if the event is in view, or if the change starts above the view and reaches it:
      // from 4030 to 4070 it covers 10 events from index 5, which reaches a top of 12 but not one
      // of 20. One redraw per message is enough.
      if ((idx >= top && idx <= top + EVENT_LIST_MAX_ROWS) ||
          (idx < top && top <= idx + (end - a) / TC_EVENT_STRIDE)) {
        m_List.InvalidateRows();
        UpdateEditButtons();
        listRedrawn = true;
      }
    } else if (a >= TC_TRIGGER_BASE && a < TC_ACTION_BASE) {
      // Changes of trigger bytes alone redraw nothing; the redraw comes with the action bytes.
      a = TC_ACTION_BASE - 1;   // the writers send the action table after the trigger table
    }
  }
}

void CFTcEvent::OnCommonSetup(int address, int length) {
  CSystemData* sd = TcStore();
  if (!sd) return;
  const int end = address + std::max(length, 1);
  // Tests whether the changed bytes overlap the four time bytes 34-37: address 36 with length 1
  // does, 38 does not. The captured time stays untouched here.
  if (address <= kTcReceivedTime + TIME_CODE_FIELDS - 1 && end > kTcReceivedTime) ShowCurrentTimeCode(false);
  // A word takes two bytes, so a change of either one counts.
  if (address <= kTcCurrentEventWord + 1 && end > kTcCurrentEventWord) {
    m_List.InvalidateRows();
    UpdateEditButtons();
    Invalidate(true);
  }
  if (address <= kTcSelectionWord + 1 && end > kTcSelectionWord) {
    const int word = sd->GetCommonSetupWord(kTcSelectionWord);
    // A word past the list selects nothing.
    if (word < TC_EVENT_COUNT && word != m_List.GetSel()) {
      // Here the list follows a selection made elsewhere; a word equal to the present selection
      // leaves the list alone.
      m_List.FollowSel(word);
      UpdateEditButtons();
    }
  }
}

void CFTcEvent::OnPageRefresh() {
  const CSystemData* sd = TcStore();
  GetSkinHost().RegisterPageFocus(&m_Recalling[0], 0);
  TcEventMemory& memory = TcEventValues();
  // Restores the remembered position, then stores what the list really took over, which may differ
  // from what was asked.
  m_List.SetSel(uint32_t(std::clamp(memory.listSelection, 0, TC_EVENT_COUNT - 1)) | EVENT_SELECT_KEEP_FOCUS,
                memory.listTop, false);
  memory.listTop = m_List.GetTop();
  memory.listSelection = m_List.GetSel();
  // Also fills the captured time, so m_abyCaptured holds received bytes from the first refresh on.
  RefreshSettings(true);
  UpdateGeneratorEnables();
  UpdateEditButtons();
  // The recall mode and the source can be changed only with a store present and the virtual CMU
  // inactive.
  const bool console = sd && !sd->IsVirtualCmuActive();
  for (CCButton& b : m_Recalling) b.SetEnable(console);
  for (CCButton& b : m_Source) b.SetEnable(console);
  Invalidate(true);
}

// ---- Keys ------------------------------------------------------------------------------

namespace {

constexpr int kTcFirstRowId = int(TC_ROW_FIRST_ID);
constexpr int kTcLastVisibleRowId = kTcFirstRowId + EVENT_LIST_MAX_ROWS - 1;   // 1589
constexpr int kTcLastRowId = kTcLastVisibleRowId + 3;                          // 1592: ids treated as rows
bool IsTcRowId(int id) { return id >= kTcFirstRowId && id <= kTcLastRowId; }

// Moves from a list row: up and down along the rows, left by the row's height on the page.
int TcEventPageRowMove(int id, int key) {
  // 0 means that there is no special move from this id.
  if (!IsTcRowId(id)) return 0;
  const int r = id - kTcFirstRowId;
  switch (key) {
    case int(KEY_UP): return r == 0 ? int(TC_CAPTURE_ID) : id - 1;
    // Down goes on through 1590-1592, ids that have no control in ControlOf, before it reaches
    // ADD.
    case int(KEY_DOWN): return id == kTcLastRowId ? int(TC_ADD_ID) : id + 1;
    case int(KEY_RIGHT): return int(TC_LIST_ID) + 1;
    default: break;
  }
  // Left: {last row of the band, target}.
  static constexpr int kLeftBands[][2] = {{4, 1540}, {6, 1555}, {9, 1554}, {13, 1548}, {15, 1553}, {18, 1572}};
  // The first band whose last row is not above r decides: row 5 is past 4 but within 6, so it goes
  // to 1555. Rows beyond 18 have no target.
  for (const auto& band : kLeftBands)
    if (r <= band[0]) return band[1];
  return 0;
}

}  // namespace

// Maps an id to its control for the focus code, and gives null for an id without one, such as the
// extra row ids 1590-1592.
ui::Window* CFTcEvent::ControlOf(int id) {
  auto in = [id](ui::UINT first, int count) { return id >= int(first) && id < int(first) + count; };
  if (in(TC_SOURCE_FIRST_ID, TC_SOURCE_BUTTONS)) return &m_Source[size_t(id - int(TC_SOURCE_FIRST_ID))];
  if (in(TC_OFFSET_ID + 1, TIME_CODE_FIELDS)) return &m_Offset.Knob(id - int(TC_OFFSET_ID) - 1);
  if (in(TC_START_TIME_ID + 1, TIME_CODE_FIELDS)) return &m_StartTime.Knob(id - int(TC_START_TIME_ID) - 1);
  if (in(TC_RATE_FIRST_ID, TC_FRAME_RATES)) return &m_Rate[size_t(id - int(TC_RATE_FIRST_ID))];
  if (in(TC_RECALLING_FIRST_ID, TC_RECALLING_BUTTONS)) return &m_Recalling[size_t(id - int(TC_RECALLING_FIRST_ID))];
  if (in(TC_ADD_ID, int(m_Edit.size()))) return &m_Edit[size_t(id - int(TC_ADD_ID))];
  if (in(TC_PREV_ID, TC_RECALL_BUTTONS)) return &m_Recall[size_t(id - int(TC_PREV_ID))];
  if (id == int(TC_CAPTURE_ID)) return &m_Capture;
  if (id == int(TC_LIST_ID)) return &m_List;
  if (id == int(TC_LIST_ID) + 1) return &m_List.ScrollBar();
  if (id >= kTcFirstRowId && id <= kTcLastVisibleRowId) return &m_List.RowButton(id - kTcFirstRowId);
  return nullptr;
}

void CFTcEvent::FocusOn(int id) {
  // A move onto the first row lands on the row of the selection.
  if (id == kTcFirstRowId) id = kTcFirstRowId + std::clamp(m_List.GetSel() - m_List.GetTop(), 0, m_List.GetRows() - 1);
  // Window focus and the skin host's focus id are set together; OnKey and OnJog start from that
  // id, so the two must agree.
  if (ui::Window* w = ControlOf(id)) {
    w->SetFocus();
    GetSkinHost().SetFocusId(ui::UINT(id));
  }
}

void CFTcEvent::OnKey(int key, bool shift) {
  int focus = int(GetSkinHost().GetFocusId());
  const bool onRow = focus >= kTcFirstRowId && focus <= kTcLastVisibleRowId;
  if (key == int(KEY_PAGE_UP) || key == int(KEY_PAGE_DOWN)) {
    if (onRow) m_List.KeyPage(key, ui::UINT(focus), shift);
    return;
  }
  // The list gets the first chance to move within its rows or scroll. If it does not handle the
  // key, the walk starts from the first or last row, so the focus leaves the list instead of
  // stepping to a neighbouring row.
  if (onRow && (key == int(KEY_UP) || key == int(KEY_DOWN))) {
    const bool up = key == int(KEY_UP);
    if ((up ? m_List.KeyUp(ui::UINT(focus), shift) : m_List.KeyDown(ui::UINT(focus), shift)) == LIST_KEY_HANDLED) return;
    focus = up ? kTcFirstRowId : kTcLastVisibleRowId;
  }
  auto available = [this](int id) {
    if (id >= kTcFirstRowId && id <= kTcLastVisibleRowId) return true;   // the rows count as available
    return CanTakeKeyFocus(ControlOf(id));
  };
  // A target of 0 leaves the focus where it is.
  const int target = WalkFocusRows(TcEventPageFocusRows(), focus, key, available, TcEventPageRowMove);
  if (target) FocusOn(target);
}

void CFTcEvent::OnJog(int steps, bool shift) {
  const int focus = int(GetSkinHost().GetFocusId());
  if (steps == 0 || focus < kTcFirstRowId || focus > kTcLastVisibleRowId) return;
  // Only the sign of steps counts: a jog of 1 or 5 pages up once, a negative one pages down once.
  m_List.KeyPage(steps > 0 ? int(KEY_PAGE_UP) : int(KEY_PAGE_DOWN), ui::UINT(focus), shift);
}

ui::LRESULT CFTcEvent::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(int(lParam));
      return 0;
    case WMU_LIST_SELECT:
      // Saved at each selection message, so a page refresh restores the latest position.
      TcEventValues().listTop = m_List.GetTop();
      TcEventValues().listSelection = m_List.GetSel();
      UpdateEditButtons();
      return 0;
    case WMU_KEY:
    case WMU_JOG:
      // An open popup gets the keys and the jog wheel, and the page behind it does not react to
      // them.
      if (m_pEvent) return m_pEvent->SendMessage(msg, wParam, lParam);
      if (m_pConfirm) return m_pConfirm->SendMessage(msg, wParam, lParam);
      if (msg == WMU_KEY) OnKey(int(wParam), lParam == 1);
      else OnJog(int(static_cast<intptr_t>(wParam)), lParam == 1);
      return 0;
    case WMU_AREA_TC_EVENT: OnTcEvent(int(wParam), int(lParam)); return 0;
    case WMU_AREA_TC_EVENT_BIT:
      ShowRecallMode();
      UpdateEditButtons();
      return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(int(wParam), int(lParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
