/*
 * Lets the operator set the trigger and the recall of one time-code event and puts the result into
 * the event list. The constructor loads the fields from the stored row or from the values of the
 * last OK, and OnCreate builds the controls and shows them. Clicks and knob turns change only the
 * fields and the display until OK calls Apply, which writes through EditTcEvents. The trigger kind
 * being edited lives in the shared TcEventValues rather than in the popup, so it must be set
 * before anything is shown. A negative result from Apply keeps the popup open.
 */
#include "screens/monitor/midi_gpi/tc_event_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/inclusive_rect.h"
#include "controls/lists/event_list.h"
#include "controls/lists/list_data_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "controls/base/skin_host.h"
#include "screens/monitor/midi_gpi/tc_event_keys.h"
#include "screens/monitor/midi_gpi/tc_event_writer.h"

namespace {

constexpr int kTcpMessageDuplicate = 35;   // "DUPLICATE TC EVENT! CANCELED."
constexpr int kTcpMessageFull = 36;        // "TC EVENT FULL! CANCELED."
// Handed to Create; clicks and value changes restart the count through RestartIdle.
constexpr int kTcpIdleSeconds = 30;
// The content lies below the popup's title bar.
// The layout below is given under the title box: every place is moved down by its height, and
// the popup is that much taller.
constexpr int kTcpTop = POPUP_TITLE_BOTTOM;
constexpr ui::Rect kTcpRect{0, 0, 403, 342 + kTcpTop};
constexpr ui::Rect kTcpTriggerPanel{5, 10 + kTcpTop, 397, 137 + kTcpTop};
constexpr ui::Rect kTcpRecallPanel{5, 152 + kTcpTop, 397, 278 + kTcpTop};
constexpr ui::Rect kTcpIntervalSection{113, 23, 182, 117};   // in the trigger panel
constexpr ui::Point kTcpTimeOrigin{182, 23};                 // in the trigger panel
constexpr ui::Rect kTcpSceneSection{113, 23, 382, 116};      // in the recall panel
constexpr ui::Rect kTcpCancelRect{20, 290 + kTcpTop, 180, 330 + kTcpTop};
constexpr ui::Rect kTcpOkRect{222, 290 + kTcpTop, 382, 330 + kTcpTop};
constexpr int kTcpKindButtons = 3, kTcpRecallButtons = 4;
// Trigger buttons top to bottom and the kinds they stand for; recall buttons and their modes.
constexpr const char* kTcpKindNames[kTcpKindButtons] = {"MANUAL", "INTERVAL", "TIME CODE"};
constexpr const char* kTcpRecallNames[kTcpRecallButtons] = {"DIRECT", "INC", "DEC", "DISABLE"};
// Same order as the names and the button ids, so one index serves the three.
constexpr int kTcpRecallModes[kTcpRecallButtons] = {TC_RECALL_DIRECT, TC_RECALL_INC, TC_RECALL_DEC, TC_RECALL_DISABLE};
constexpr char kTcpBlankTitle[] = "                ";
// The action word holds the recall mode in its top two bits and the scene in the 14 below.
constexpr int kTcpRecallShift = 14;
constexpr int kTcpSceneMask = 0x3FFF;
constexpr int kTcpHoursMask = 0x1F;

// May be null, so the helpers here and Apply test it; ApplyAdd and ApplyEdit rely on Apply having
// done so.
CSystemData* TcpStore() { return CSystemData::Instance(); }

// Either enable bit counts. Without a store recalling is taken as off.
bool TcpRecallingEnabled() {
  const CSystemData* sd = TcpStore();
  return sd && (sd->GetTcEventBit(TC_SOURCE_BYTE, TC_ENABLE_BIT) || sd->GetTcEventBit(TC_SOURCE_BYTE, TC_ENABLE_ALL_MANUAL_BIT));
}

int TcpFramesPerSecond() {
  const CSystemData* sd = TcpStore();
  return CCTimeCode::FramesPerSecond(sd ? sd->GetTcEventByte(TC_FRAME_RATE_BYTE) : 0);
}

}  // namespace

// One instance for the whole run, made at the first call. The popup returns a reference to it, so
// a change is seen at once by every later caller.
TcEventMemory& TcEventValues() {
  static TcEventMemory memory;
  return memory;
}

CPTcEvent::CPTcEvent(ui::Window* owner, int index, int byte0, int byte1, int byte2, int byte3, bool add)
    : m_nIndex(index), m_bAdd(add) {
  TcEventMemory& memory = TcEventValues();
  const CSystemData* sd = TcpStore();
  const bool row = index >= 0 && index < TC_EVENT_COUNT;
  int word = 0;
  // The action word is stored high byte first. A row outside the list leaves the word 0.
  if (row && sd) word = sd->GetTcEventByte(TcActionAddress(index)) << 8 | sd->GetTcEventByte(TcActionAddress(index) + 1);
  int scene = word & kTcpSceneMask;
  m_nRecall = word >> kTcpRecallShift;
  if (add) {
    // kind is the working value and lastKind changes only in a successful Apply, so a kind picked
    // in a cancelled popup does not carry over to the next add.
    memory.kind = memory.lastKind;
    m_abyTime = {uint8_t(byte0), uint8_t(byte1), uint8_t(byte2), uint8_t(byte3)};
    m_nInterval = memory.lastInterval;
    m_nRecall = memory.lastRecall;
    scene = memory.lastScene;
  } else {
    const int kind = TcKindOf(uint8_t(byte0));
    if (kind == TC_TRIGGER_TIME_CODE) {
      // The upper three bits of the first byte are not part of the hours and are masked off before
      // the time is shown.
      m_abyTime = {uint8_t(byte0 & kTcpHoursMask), uint8_t(byte1), uint8_t(byte2), uint8_t(byte3)};
      m_nInterval = memory.lastInterval;
    } else if (kind == TC_TRIGGER_DELAY) {
      // The record of an interval event has no time of day, so the fields get the last applied one
      // in case the operator switches to TIME CODE.
      m_abyTime = memory.lastTime;
      // The interval is the last two bytes, high byte first, in tenths of a second: bytes 0 and 25
      // give 25, shown as 2.5.
      m_nInterval = byte2 << 8 | byte3;
    } else {
      m_nInterval = 1;
    }
    // Kinds this system never writes open as MANUAL, which OK can write back.
    memory.kind = kind <= TC_TRIGGER_MANUAL ? kind : TC_TRIGGER_MANUAL;
  }
  // With no row behind the popup the recall is forced to DISABLE and scene 0, overriding what add
  // mode took from the last OK.
  if (index == TC_NO_ROW) {
    m_nRecall = TC_RECALL_DISABLE;
    scene = 0;
  }
  // Must be tested before the clamp below, which hides that the stored scene was out of range.
  m_bSceneKnown = scene <= TC_SCENE_MAX;
  m_nSceneValue = std::min(scene, TC_SCENE_MAX);
  // The fields have to be complete by now, because creating the window runs OnCreate and its
  // ShowAll reads them.
  if (Create("TC EVENT", kTcpRect, owner, kTcpIdleSeconds) == -1) return;
  Run();
  m_Cancel.SetFocus();
}

// Destroyed here, while the controls still exist and messages still reach this class.
CPTcEvent::~CPTcEvent() { Destroy(); }

int CPTcEvent::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_TriggerPanel.Create("EVENT TRIGGER", kTcpTriggerPanel, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  for (int b = 0; b < kTcpKindButtons; ++b)
    m_Kind[size_t(b)].Create(kTcpKindNames[b], ui::WS_VISIBLE | (b == 0 ? WS_GROUP : 0u),
                             InclusiveRectOfSize(8, 20 + 34 * b, 87, 32), &m_TriggerPanel, TCP_KIND_FIRST_ID + ui::UINT(b),
                             BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_IntervalSection.Create("INTERVAL\nTIME", kTcpIntervalSection, &m_TriggerPanel, 0, GROUP_FILL_DEFAULT_FRAMED);
  m_Interval.Create({14, 30, 55, 71}, {4, 72, 65, 86}, &m_IntervalSection, TCP_INTERVAL_ID, TC_INTERVAL_MAX + 1, 0);
  m_Interval.SetRange(0, TC_INTERVAL_MAX);
  m_IntervalUnit.Create("sec", {20, 86, 50, 92}, &m_IntervalSection, 0)->SetFont(PAIR_FONT1_WHITE);
  m_Time.Create(kTcpTimeOrigin, &m_TriggerPanel, TCP_TIME_ID, TIME_CODE_TIME, TIME_CODE_PANEL_GREY);
  m_RecallPanel.Create("RECALL SCENE", kTcpRecallPanel, this, 0, GROUP_FILL_DEFAULT_FRAMED);
  for (int b = 0; b < kTcpRecallButtons; ++b)
    m_RecallButtons[size_t(b)].Create(kTcpRecallNames[b], ui::WS_VISIBLE | (b == 0 ? WS_GROUP : 0u),
                                      InclusiveRectOfSize(8, 20 + 26 * b, 87, 24), &m_RecallPanel,
                                      TCP_RECALL_FIRST_ID + ui::UINT(b), BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_SceneSection.Create("SCENE SELECT", kTcpSceneSection, &m_RecallPanel, 0, GROUP_FILL_DEFAULT_FRAMED);
  m_Scene.Create({14, 24, 55, 65}, {4, 66, 65, 82}, &m_SceneSection, TCP_SCENE_ID, TC_SCENE_MAX + 1, 0);
  m_Scene.SetRange(0, TC_SCENE_MAX);
  m_SceneTitle.Create(kTcpBlankTitle, {80, 40, 260, 60}, &m_SceneSection, 0)->SetFont(PAIR_FONT1_BLACK)->SetBackColour(ui::kWhite);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kTcpCancelRect, this, TCP_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  m_Ok.Create("OK", ui::WS_VISIBLE, kTcpOkRect, this, TCP_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  ShowAll();
  return 0;
}

// ---- Showing ---------------------------------------------------------------------------

void CPTcEvent::ShowIntervalText() {
  // Tenths of a second: 15 shows as 1.5.
  char text[16];
  std::snprintf(text, sizeof text, "%d.%0d", m_nInterval / 10, m_nInterval % 10);
  m_Interval.SetName(text);
}

void CPTcEvent::ShowTimeFields() {
  for (int f = 0; f < TIME_CODE_FIELDS; ++f) m_Time.SetField(f, m_abyTime[size_t(f)], false);
}

// The scene number counts in tenths, so 125 shows as 12.5 and 5 as 00.5. The title is blank unless
// the directory has a record whose status is stored, built-in or protected.
void CPTcEvent::ShowSceneTitle() {
  char number[16];
  std::snprintf(number, sizeof number, "%02d.%d", m_nSceneValue / 10, m_nSceneValue % 10);
  m_Scene.SetName(number);
  const uint8_t* record = m_bSceneKnown ? GetListDataHost().SceneDirectoryRecord(m_nSceneValue) : nullptr;
  const uint8_t status = record ? record[kSceneDirStatusAt] : kStatusEmpty;
  if (status != kStatusStored && status != kStatusBuiltIn && status != kStatusProtected) {
    m_SceneTitle.SetText(kTcpBlankTitle);
    return;
  }
  char title[kSceneDirTitleEnd + 1];
  // Zero bytes become spaces, so a zero inside the title does not cut off the rest and the text
  // keeps its full length.
  for (size_t c = 0; c < kSceneDirTitleEnd; ++c) title[c] = record[c] ? char(record[c]) : ' ';
  title[kSceneDirTitleEnd] = '\0';
  m_SceneTitle.SetText(title);
}

// The section that does not belong to the kind is hidden, so MANUAL shows neither. The buttons are
// set from the kind each time, which keeps them a radio group.
void CPTcEvent::ShowKindSections() {
  const int kind = TcEventValues().kind;
  m_IntervalSection.ShowWindow(kind == TC_TRIGGER_DELAY ? ui::Show::NoActivate : ui::Show::Hide);
  m_Time.ShowWindow(kind == TC_TRIGGER_TIME_CODE ? ui::Show::NoActivate : ui::Show::Hide);
  for (int k = 0; k < kTcpKindButtons; ++k) KindButton(k).SetState(k == kind, false);
}

// A scene can be chosen only for DIRECT; the other modes hide the section but keep the scene
// value.
void CPTcEvent::ShowRecallSection() {
  m_SceneSection.ShowWindow(m_nRecall == TC_RECALL_DIRECT ? ui::Show::NoActivate : ui::Show::Hide);
  for (int b = 0; b < kTcpRecallButtons; ++b) m_RecallButtons[size_t(b)].SetState(kTcpRecallModes[b] == m_nRecall, false);
}

void CPTcEvent::ShowAll() {
  m_Interval.SetValue(std::clamp(m_nInterval, 0, TC_INTERVAL_MAX));
  ShowIntervalText();
  // A stored frames value past the rate still shows: the limit rises until a time field moves.
  m_nFrameLimit = TcpFramesPerSecond();
  // The limit is one past the highest frame. At 25 frames per second a stored 28 raises it from 25
  // to 29.
  if (m_abyTime[TIME_CODE_FRAMES] >= m_nFrameLimit) m_nFrameLimit = m_abyTime[TIME_CODE_FRAMES] + 1;
  m_Time.SetFieldMax(TIME_CODE_FRAMES, m_nFrameLimit);
  ShowTimeFields();
  ShowKindSections();
  if (m_nIndex == TC_NO_ROW) {
    m_nRecall = TC_RECALL_DISABLE;
    m_nSceneValue = 0;
    m_Scene.SetValue(0);
    // OnValueChanged tests this state and ignores the scene knob while it is disabled.
    m_Scene.SetEnable(false, true);
    m_Scene.SetName("00.0");
  } else {
    m_Scene.SetValue(m_nSceneValue);
    ShowSceneTitle();
  }
  ShowRecallSection();
}

// ---- Input -----------------------------------------------------------------------------

void CPTcEvent::OnClicked(ui::UINT id) {
  RestartIdle();
  if (id >= TCP_KIND_FIRST_ID && id < TCP_KIND_FIRST_ID + kTcpKindButtons) {
    // The buttons run opposite to the kind codes: MANUAL, the first id, gives 2, INTERVAL 1 and
    // TIME CODE 0.
    const int kind = int(TCP_KIND_FIRST_ID + kTcpKindButtons - 1 - id);
    TcEventValues().kind = kind;
    ShowKindSections();
  } else if (id >= TCP_RECALL_FIRST_ID && id < TCP_RECALL_FIRST_ID + kTcpRecallButtons) {
    m_nRecall = kTcpRecallModes[id - TCP_RECALL_FIRST_ID];
    ShowRecallSection();
  } else if (id == TCP_OK_ID) {
    // While recalling is enabled the list is not edited: OK closes with 0 and the entries are
    // dropped.
    if (TcpRecallingEnabled()) {
      EndPopup(0);
      return;
    }
    const int r = Apply();
    // A negative result, such as for a duplicate time, leaves the popup open with its entries so
    // they can be changed.
    if (r >= 0) EndPopup(r);
  } else if (id == TCP_CANCEL_ID) {
    EndPopup(-1);
  }
}

void CPTcEvent::OnValueChanged(ui::UINT id, int value) {
  RestartIdle();
  if (id == TCP_SCENE_ID) {
    if (!m_Scene.IsEnabled()) return;
    m_nSceneValue = std::clamp(value, 0, TC_SCENE_MAX);
    // A turn of the knob always lands on a scene inside the range, so its title may be looked up
    // again.
    m_bSceneKnown = true;
    m_Scene.SetValue(m_nSceneValue);
    ShowSceneTitle();
  } else if (id == TCP_INTERVAL_ID) {
    // The shortest interval is 1, a tenth of a second, so a knob at 0 is set back to 1.
    m_nInterval = std::clamp(value, 1, TC_INTERVAL_MAX);
    m_Interval.SetValue(m_nInterval);
    ShowIntervalText();
  } else if (id > TCP_TIME_ID && id <= TCP_TIME_ID + TIME_CODE_FIELDS) {
    // The knob ids start one past TCP_TIME_ID, so 1546 is field 0 and 1549 field 3.
    const int f = int(id - TCP_TIME_ID) - 1;
    const int fps = TcpFramesPerSecond();
    // With 25 frames per second and a stored 28 the limit is 29. The first move of any time field
    // sets it to 25 and the frames to 24. If the frames knob itself moved, that is the whole step,
    // unless its value went past 29; then it is handled as a normal step below.
    if (m_nFrameLimit > fps) {
      // The first move after a stored frames value past the rate brings it back within.
      const bool aboveOld = value > m_nFrameLimit;
      m_nFrameLimit = fps;
      m_Time.SetFieldMax(TIME_CODE_FRAMES, fps);
      m_abyTime[TIME_CODE_FRAMES] = uint8_t(fps - 1);
      m_Time.SetField(TIME_CODE_FRAMES, fps - 1, false);
      if (f == TIME_CODE_FRAMES && !aboveOld) return;
    }
    std::array<int, TIME_CODE_FIELDS> time{};
    m_Time.StepField(f, value, time);
    bool changed = false;
    // The four fields are taken back together, not just the one that was turned, and are redrawn
    // only if one differs.
    for (int g = 0; g < TIME_CODE_FIELDS; ++g) {
      changed |= m_abyTime[size_t(g)] != time[size_t(g)];
      m_abyTime[size_t(g)] = uint8_t(time[size_t(g)]);
    }
    if (changed) ShowTimeFields();
  }
}

// ---- OK --------------------------------------------------------------------------------

void CPTcEvent::StoreActionWord(uint8_t* image, int i) {
  // DIRECT is mode 1, so with scene 125 the word is 0x4000 + 0x7D = 0x407D. The scene is stored
  // for the other modes too.
  TcEventList::StoreActionWord(image, i, m_nRecall << kTcpRecallShift | m_nSceneValue);
}

// Writes both halves of event i, its trigger and its action word. It works on the raw image, so it
// is called only from inside an EditTcEvents edit, which holds the lock.
void CPTcEvent::WriteRecord(uint8_t* image, int i) {
  const int kind = TcEventValues().kind;
  TcRecord record = TcManualRecord();
  if (kind == TC_TRIGGER_TIME_CODE) record = TcTimeCodeRecord(m_abyTime[0], m_abyTime[1], m_abyTime[2], m_abyTime[3]);
  else if (kind == TC_TRIGGER_DELAY) record = TcIntervalRecord(std::clamp(m_nInterval, 1, TC_INTERVAL_MAX));
  TcEventList::WriteTrigger(image, i, record);
  StoreActionWord(image, i);
}

// Inserts a new event and returns its index, or -1 for a duplicate time. The caller must have
// checked that the list has room, since OpenAt makes one more record.
int CPTcEvent::ApplyAdd(int n, bool hasTimeCode) {
  CSystemData& sd = *TcpStore();
  const TcRecord time = TcTimeCodeRecord(m_abyTime[0], m_abyTime[1], m_abyTime[2], m_abyTime[3]);
  bool duplicate = false;
  int j = 0;
  EditTcEvents(sd, [&](uint8_t* image) -> TcEventSpan {
    // A time-code event goes where its time belongs. Other kinds go in at the popup's row;
    // TC_NO_ROW is clamped to n, which appends.
    j = TcEventValues().kind == TC_TRIGGER_TIME_CODE
            ? TcEventList::FindIndex(image, n, hasTimeCode, time.data(), duplicate)
            : std::clamp(m_nIndex, 0, n);
    if (duplicate) return {};
    TcEventList::OpenAt(image, j);
    WriteRecord(image, j);
    // Everything from the new event to the end has shifted and must be sent: with n = 10 and j = 4
    // that is 7 records, 4 to 10.
    return {j, n + 1 - j};
  });
  if (duplicate) {
    sd.ShowMessage(kTcpMessageDuplicate);
    return -1;
  }
  return j;
}

// Rewrites event i and moves it if its new time belongs elsewhere. Returns the final index, or -1
// with the list unchanged if the row is out of range or another event has the time.
int CPTcEvent::ApplyEdit(int n, bool hasTimeCode) {
  CSystemData& sd = *TcpStore();
  const int i = m_nIndex;
  if (i < 0 || i >= n) return -1;
  const TcRecord time = TcTimeCodeRecord(m_abyTime[0], m_abyTime[1], m_abyTime[2], m_abyTime[3]);
  bool clash = false;
  int at = i;
  EditTcEvents(sd, [&](uint8_t* image) -> TcEventSpan {
    if (TcEventValues().kind != TC_TRIGGER_TIME_CODE) {
      WriteRecord(image, i);
      return {i, 1};
    }
    bool duplicate = false;
    const int g = TcEventList::GroupSize(image, i, n);
    const int j = TcEventList::FindIndex(image, n, hasTimeCode, time.data(), duplicate);
    // A match at i itself is the event keeping its own time, which is no clash.
    if (duplicate && j != i) {
      clash = true;
      return {};
    }
    if (j == i) {
      WriteRecord(image, i);
      return {i, 1};
    }
    // Taking the group out moves what follows down by g, so a target behind it drops by g: i = 2,
    // g = 3, j = 8 gives 5.
    at = j > i ? j - g : j;
    const TcEventSpan span = TcEventList::MoveGroup(image, i, g, at);
    // Written after the move, at the place where the event now stands.
    WriteRecord(image, at);
    return span;
  });
  if (clash) {
    sd.ShowMessage(kTcpMessageDuplicate);
    return -1;
  }
  return at;
}

int CPTcEvent::Apply() {
  CSystemData* sd = TcpStore();
  if (!sd) return -1;
  const TcEventCount count = CountTcEvents(*sd);
  if (m_bAdd && count.n >= TC_EVENT_COUNT) {
    sd->ShowMessage(kTcpMessageFull);
    // A full list returns a row rather than -1, so the popup closes after the message.
    return std::max(m_nIndex, 0);
  }
  const int r = m_bAdd ? ApplyAdd(count.n, count.hasTimeCode) : ApplyEdit(count.n, count.hasTimeCode);
  if (r < 0) return r;
  // Selects the written event and clears the current-event highlight, as indexes may have shifted.
  sd->SetCommonSetupWord(EVENT_SELECTION_WORD, r);
  sd->SetCommonSetupWord(EVENT_HIGHLIGHT_WORD, TC_NO_CURRENT_EVENT);
  TcEventMemory& memory = TcEventValues();
  // Reached only after a successful write. Time, interval and scene are remembered only if this
  // event used them, so an unused entry does not replace the last applied one.
  memory.lastKind = memory.kind;
  if (memory.kind == TC_TRIGGER_TIME_CODE) memory.lastTime = m_abyTime;
  if (memory.kind == TC_TRIGGER_DELAY) memory.lastInterval = std::clamp(m_nInterval, 1, TC_INTERVAL_MAX);
  memory.lastRecall = m_nRecall;
  if (m_nRecall == TC_RECALL_DIRECT) memory.lastScene = m_nSceneValue;
  return r;
}

// Null for ids without a control, TCP_TIME_ID itself included, since only its four knobs take the
// focus.
ui::Window* CPTcEvent::ControlOf(int id) {
  if (id >= int(TCP_RECALL_FIRST_ID) && id < int(TCP_RECALL_FIRST_ID) + kTcpRecallButtons)
    return &m_RecallButtons[size_t(id - int(TCP_RECALL_FIRST_ID))];
  if (id > int(TCP_TIME_ID) && id <= int(TCP_TIME_ID) + TIME_CODE_FIELDS) return &m_Time.Knob(id - int(TCP_TIME_ID) - 1);
  if (id >= int(TCP_KIND_FIRST_ID) && id < int(TCP_KIND_FIRST_ID) + kTcpKindButtons)
    return &m_Kind[size_t(id - int(TCP_KIND_FIRST_ID))];
  switch (id) {
    case int(TCP_SCENE_ID): return &m_Scene;
    case int(TCP_INTERVAL_ID): return &m_Interval;
    case int(TCP_OK_ID): return &m_Ok;
    case int(TCP_CANCEL_ID): return &m_Cancel;
    default: return nullptr;
  }
}

void CPTcEvent::OnKey(int key) {
  const int focus = int(GetSkinHost().GetFocusId());
  // Page Down acts as a press only while CANCEL has the focus.
  if (key == int(KEY_ESC) || (key == int(KEY_PAGE_DOWN) && focus == int(TCP_CANCEL_ID))) {
    EndPopup(-1);
    return;
  }
  // A section hidden by the trigger kind or the recall mode, or a disabled knob, is passed.
  auto available = [this](int id) {
    ui::Window* w = ControlOf(id);
    if (!w || !w->IsWindowVisible()) return false;
    if (id == int(TCP_SCENE_ID)) return m_Scene.IsEnabled() && m_SceneSection.IsWindowVisible();
    if (id == int(TCP_INTERVAL_ID)) return m_IntervalSection.IsWindowVisible();
    if (id > int(TCP_TIME_ID) && id <= int(TCP_TIME_ID) + TIME_CODE_FIELDS) return m_Time.IsWindowVisible();
    // Buttons are asked for their own enabled state, other controls for the window's.
    if (const auto* button = dynamic_cast<const CCButton*>(w)) return button->IsEnabled();
    return w->IsWindowEnabled();
  };
  auto replace = [](int id, int k) {
    // From the interval knob Up goes to the TIME CODE button and Right to the first time knob.
    // From the scene knob Up goes to DISABLE, Down to DIRECT and Right to CANCEL.
    if (id == int(TCP_INTERVAL_ID)) return k == int(KEY_UP) ? 1552 : k == int(KEY_RIGHT) ? 1546 : 0;
    if (id == int(TCP_SCENE_ID)) return k == int(KEY_UP) ? 1539 : k == int(KEY_DOWN) ? 1536 : k == int(KEY_RIGHT) ? 1555 : 0;
    return 0;
  };
  const int target = WalkFocusRows(TcEventPopupFocusRows(), focus, key, available, {}, replace);
  if (ui::Window* w = target ? ControlOf(target) : nullptr) {
    w->SetFocus();
    // The next key starts from this id, so it must follow the window focus.
    GetSkinHost().SetFocusId(ui::UINT(target));
  }
}

ui::LRESULT CPTcEvent::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam)); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_KEY: OnKey(int(wParam)); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
