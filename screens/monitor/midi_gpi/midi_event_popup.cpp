/*
 * Builds and drives the popup that edits the event cells of a scene comment. The constructor
 * parses the comment into m_Record, and WindowProc then routes clicks, selector changes, jog steps
 * and keys to small handlers. Handlers that edit the record or move its cursor end in Refresh,
 * which reads m_Chosen back from the element at the cursor and redraws selectors, cells and
 * buttons. Changing a selector touches only m_Chosen, so the two can differ until ENTER writes the
 * choice into the record.
 */
#include "screens/monitor/midi_gpi/midi_event_popup.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr ui::Rect kEventPopupRect{0, 0, 494, 315};
constexpr int kEventIdleSeconds = 30;
constexpr int kCellColumns = 10;
constexpr int kCellWidth = 36, kCellHeight = 20;
constexpr ui::Point kFirstCell{100, 62};
constexpr ui::COLORREF kDark = 0x393939;   // empty cells and dimmed selectors
constexpr ui::COLORREF kCellHeader = 0xFFFF80;
constexpr ui::COLORREF kCellMessage = 0x0000FF;
constexpr ui::COLORREF kCellCursorBack = 0x00FFFF;
constexpr ui::COLORREF kCellCursorHeader = 0xFF0000;
constexpr ui::COLORREF kLengthOverColour = 0x0000FF;

// The buttons: {caption, inclusive rectangle}, in id order.
struct EventButton {
  const char* text;
  ui::Rect rect;
};
// OnCreate gives entry b the id MIDI_EVENT_INS_ID + b, so a new or moved entry must keep step with
// the id constants.
constexpr EventButton kEventButtons[MIDI_EVENT_BUTTONS] = {
    {"INS", {280, 38, 314, 58}},      {"DEL", {316, 38, 350, 58}},      {"CLEAR", {352, 38, 400, 58}},
    {"\x1C", {402, 38, 426, 58}},     {"\x1D", {428, 38, 452, 58}},     {"COPY", {30, 106, 94, 126}},
    {"PASTE", {30, 66, 94, 86}},      {"ENTER", {238, 180, 290, 202}},  {"OK", {390, 270, 470, 292}},
    {"CANCEL", {300, 270, 380, 292}},
};
// The selectors: {heading, rectangle, minimum, maximum}.
struct EventSelector {
  const char* heading;
  ui::Rect rect;
  int min, max;
};
// Indexed by MidiEventSelector. SetRange and the clamp in OnSelector both take their limits from
// here; a delay of -1 means no delay.
constexpr EventSelector kEventSelectors[MIDI_EVENT_SELECTORS] = {
    {"MIDI CH", {20, 182, 96, 200}, 0, 15},           {"TYPE", {100, 182, 234, 200}, 0, MIDI_EVENT_TYPES - 1},
    {"DATA 1", {296, 182, 360, 200}, 0, 127},         {"DATA 2", {366, 182, 430, 200}, 0, 127},
    {"MIDI PORT", {20, 236, 120, 254}, 0, MIDI_EVENT_PORTS - 1}, {"DELAY TIME", {130, 236, 190, 254}, -1, MIDI_EVENT_MAX_DELAY},
};

}  // namespace

// Without a comment only the owner value is set and no window is made. Otherwise Parse has to run
// before Create, because OnCreate already reads the record to fill the selectors and cells.
CPMidiEventSetup::CPMidiEventSetup(ui::Window* owner, int ownerValue, int caret, const uint8_t* comment) {
  m_Record.owner = ownerValue;
  if (!comment) return;
  m_Record.Parse(comment, caret);
  if (!Create("MIDI EVENT SETUP", kEventPopupRect, owner, kEventIdleSeconds)) return;
  Run();
  GetSkinHost().SetFocusId(MIDI_EVENT_CANCEL_ID);
  Button(MIDI_EVENT_CANCEL_ID).TakeFocus();
}

CPMidiEventSetup::~CPMidiEventSetup() { Destroy(); }

int CPMidiEventSetup::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  for (int b = 0; b < MIDI_EVENT_BUTTONS; ++b)
    m_Buttons[size_t(b)].Create(kEventButtons[b].text, ui::WS_VISIBLE, kEventButtons[b].rect, this,
                                MIDI_EVENT_INS_ID + ui::UINT(b), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_Heading.Create("MIDI EVENT", {kFirstCell.x, 40, kFirstCell.x + 170, 58}, this, 0)->SetFont(PAIR_FONT1_WHITE);
  for (int i = 0; i < MIDI_EVENT_WORDS; ++i) {
    // For example cell 13 is column 3 of row 1 and starts at x = 100 + 3 * 36 = 208, y = 62 + 20 =
    // 82. The 2 pixels taken off each side length leave a gap between neighbours.
    const int x = kFirstCell.x + kCellWidth * (i % kCellColumns);
    const int y = kFirstCell.y + kCellHeight * (i / kCellColumns);
    m_Cells[size_t(i)].Create("-", {x, y, x + kCellWidth - 2, y + kCellHeight - 2}, this, MIDI_EVENT_CELL_ID + ui::UINT(i))
        ->SetFocusable(true, true);
  }
  for (int n = 0; n < MIDI_EVENT_SELECTORS; ++n) {
    const EventSelector& s = kEventSelectors[n];
    const ui::Rect heading{s.rect.left, s.rect.top - 18, std::max(s.rect.right, s.rect.left + 96), s.rect.top - 1};
    m_SelectorHeadings[size_t(n)].Create(s.heading, heading, this, 0)->SetFont(PAIR_FONT1_WHITE);
    m_Selectors[size_t(n)].Create(s.rect, this, 0, MIDI_EVENT_CHANNEL_ID + ui::UINT(n), &SelectorText,
                                  reinterpret_cast<uintptr_t>(this));
    m_Selectors[size_t(n)].SetRange(s.min, s.max);
  }
  m_Seconds.Create("sec", {194, 236, 224, 254}, this, 0)->SetFont(PAIR_FONT1_WHITE);
  m_LengthOver.Create("LENGTH OVER!", {280, 236, 400, 254}, this, 0)->SetFont(PAIR_FONT1_RED)->SetTextColour(kLengthOverColour);
  m_Chosen = m_Record.Selection();
  Refresh();
  return 0;
}

// The text depends on the active flags in m_Chosen as well as on the value, so m_Chosen has to be
// current before a selector draws. An inactive channel or data byte shows dashes whatever its
// value; channel 0 reads "CH 1".
const char* CPMidiEventSetup::SelectorText(uintptr_t arg, ui::UINT id, int value, char* buffer) {
  const auto* popup = reinterpret_cast<const CPMidiEventSetup*>(arg);
  const MidiEventSelection& c = popup->m_Chosen;
  switch (int(id - MIDI_EVENT_CHANNEL_ID)) {
    case SEL_CHANNEL:
      if (c.channelActive) std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "CH%2d", value + 1);
      else std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "----");
      break;
    case SEL_TYPE: std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%s", MidiEventTypeTable[std::clamp(value, 0, 8)].name); break;
    case SEL_DATA1:
    case SEL_DATA2: {
      const bool active = int(id - MIDI_EVENT_CHANNEL_ID) == SEL_DATA1 ? c.data1Active : c.data2Active;
      if (active) std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%d", value);
      else std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "---");
      break;
    }
    case SEL_PORT: std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%s", MidiEventPortTable[std::clamp(value, 0, 3)].name); break;
    default:
      // The value is in tenths of a second, so 15 reads "1.5".
      if (value < 0) std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "---");
      else std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "%d.%d", value / 10, value % 10);
      break;
  }
  return buffer;
}

void CPMidiEventSetup::ShowSelectors() {
  const MidiEventSelection& c = m_Chosen;
  const int values[MIDI_EVENT_SELECTORS] = {c.channel, c.type, c.data1, c.data2, c.port, c.delay};
  // MIDI CH and the data bytes take no input while the type has none of them; TYPE, MIDI PORT and
  // DELAY TIME are only dimmed at "------" / "---", since a new message starts from there.
  const bool active[MIDI_EVENT_SELECTORS] = {c.channelActive, true, c.data1Active, c.data2Active, true, true};
  const bool dim[MIDI_EVENT_SELECTORS] = {false, c.type == 0, false, false, c.port == 0, c.delay < 0};
  for (int n = 0; n < MIDI_EVENT_SELECTORS; ++n) {
    m_Selectors[size_t(n)].SetSelection(values[n]);
    m_Selectors[size_t(n)].SetMode(active[n]);
    m_Selectors[size_t(n)].SetColour(dim[n] ? kDark : ui::kWhite);
  }
}

void CPMidiEventSetup::ShowCells() {
  const MidiEventElement& el = m_Record.at;
  // Locate leaves g at the cursor when it finds no group, so g counts as a group start only if a
  // 0xFE really stands there.
  const bool group = m_Record.words[size_t(std::clamp(el.g, 0, MIDI_EVENT_WORDS - 1))] == SCENE_EVENT_MARKER;
  for (int i = 0; i < MIDI_EVENT_WORDS; ++i) {
    const uint16_t w = m_Record.words[size_t(i)];
    const bool header = group && i >= el.g && i <= el.h;
    // Of a running status only the status byte and the data group at the cursor are coloured. With
    // FE AC 90 3C 40 3E 41 and the cursor on cell 6, s is 2, d is 5 and e is 7, so cells 2, 5 and
    // 6 are marked and 3 and 4 stay white. Locate sets no d for an exclusive message; max then
    // starts right after the status.
    const bool message = el.message && (i == el.s || (i >= std::max(el.d, el.s + 1) && i < el.e));
    ui::COLORREF text = w == MIDI_EVENT_NONE ? kDark : header ? kCellHeader : message ? kCellMessage : ui::kWhite;
    ui::COLORREF back = ui::kBlack;
    if (i == m_Record.cursor) {
      back = kCellCursorBack;
      text = header ? kCellCursorHeader : message ? kCellMessage : ui::kBlack;
    }
    m_Cells[size_t(i)].SetText(m_Record.CellText(i).c_str())->SetTextColour(text)->SetBackColour(back);
  }
}

void CPMidiEventSetup::ShowButtons() {
  const MidiEventElement& el = m_Record.at;
  const bool any = m_Record.AnyWord();
  // True from the word after the 0xFE to the last header word. INS is off there because an empty
  // word would split the header; on the 0xFE itself it is allowed, as the gap then goes in front
  // of the group.
  const bool inHeader = m_Record.words[size_t(std::clamp(el.g, 0, MIDI_EVENT_WORDS - 1))] == SCENE_EVENT_MARKER &&
                        el.g < m_Record.cursor && m_Record.cursor <= el.h;
  Button(MIDI_EVENT_COPY_ID).SetEnable(any);
  Button(MIDI_EVENT_DEL_ID).SetEnable(any);
  Button(MIDI_EVENT_CLEAR_ID).SetEnable(any);
  Button(MIDI_EVENT_INS_ID).SetEnable(any && !inHeader);
  Button(MIDI_EVENT_LEFT_ID).SetEnable(m_Record.cursor > 0);
  Button(MIDI_EVENT_RIGHT_ID).SetEnable(m_Record.cursor < MIDI_EVENT_WORDS - 1);
  const MidiEventWords& clip = MidiEventClipboard();
  Button(MIDI_EVENT_PASTE_ID).SetEnable(std::any_of(clip.begin(), clip.end(), [](uint16_t w) { return w != MIDI_EVENT_NONE; }));
  const bool over = m_Record.LengthOver();
  Button(MIDI_EVENT_OK_ID).SetEnable(!over);
  m_LengthOver.Show(over);
  // The same conditions as in MidiEventRecord::Enter, which returns without a change when they
  // fail.
  Button(MIDI_EVENT_ENTER_ID).SetEnable(MidiEventTypeTable[std::clamp(m_Chosen.type, 0, 8)].selectable && m_Chosen.port >= 1 &&
                                        m_Chosen.port < MIDI_EVENT_PORTS);
}

// Every operation ends here: the selectors show the element at the cursor again.
void CPMidiEventSetup::Refresh() {
  // This comes first, since the Show methods draw from m_Chosen. Selector changes that were not
  // entered are dropped here.
  m_Chosen = m_Record.Selection();
  ShowSelectors();
  ShowCells();
  ShowButtons();
}

void CPMidiEventSetup::OnClicked(ui::UINT id) {
  // The range test comes first because Button indexes its array with the id. The enabled test
  // matters for calls that do not come from a click, such as the Insert key or Ctrl+V in
  // OnKeyDown.
  if (id < MIDI_EVENT_INS_ID || id > MIDI_EVENT_CANCEL_ID || !Button(id).IsEnabled()) return;
  switch (id) {
    case MIDI_EVENT_INS_ID: m_Record.Insert(); break;
    case MIDI_EVENT_DEL_ID: m_Record.Delete(false); break;
    case MIDI_EVENT_CLEAR_ID: m_Record.Clear(); break;
    case MIDI_EVENT_LEFT_ID: m_Record.SetCursor(m_Record.cursor - 1); break;
    case MIDI_EVENT_RIGHT_ID: m_Record.SetCursor(m_Record.cursor + 1); break;
    case MIDI_EVENT_COPY_ID: m_Record.Copy(); break;
    case MIDI_EVENT_PASTE_ID: m_Record.Paste(); break;
    case MIDI_EVENT_ENTER_ID: m_Record.Enter(m_Chosen); break;
    case MIDI_EVENT_OK_ID: EndPopup(1); return;
    case MIDI_EVENT_CANCEL_ID: EndPopup(-1); return;
    default: return;
  }
  Refresh();
}

// Changes the pending choice only. Refresh must not be called here, since it would reload m_Chosen
// from the record and undo the change.
void CPMidiEventSetup::OnSelector(ui::UINT id, int value) {
  const int n = int(id - MIDI_EVENT_CHANNEL_ID);
  if (n < 0 || n >= MIDI_EVENT_SELECTORS) return;
  value = std::clamp(value, kEventSelectors[n].min, kEventSelectors[n].max);
  MidiEventSelection& c = m_Chosen;
  switch (n) {
    case SEL_CHANNEL: c.channel = value; break;
    // The type decides which other selectors take input: PROGRAM CHANGE turns on the channel and
    // DATA 1 and turns off DATA 2. The clamp above keeps the value a valid table index.
    case SEL_TYPE: {
      c.type = value;
      const MidiEventType& type = MidiEventTypeTable[value];
      c.channelActive = type.selectable && type.channel;
      c.data1Active = type.selectable && type.dataBytes >= 1;
      c.data2Active = type.selectable && type.dataBytes >= 2;
      break;
    }
    case SEL_DATA1: c.data1 = value; break;
    case SEL_DATA2: c.data2 = value; break;
    case SEL_PORT: c.port = value; break;
    default: c.delay = value; break;
  }
  // The words change only on ENTER.
  ShowSelectors();
  // ENTER depends on the chosen type and port.
  ShowButtons();
}

ui::LRESULT CPMidiEventSetup::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnClicked(ui::UINT(wParam)); return 0;
    case WMU_SELECTMAP_RANGE: OnSelector(ui::UINT(wParam), int(lParam)); return 0;
    case WMU_LABEL_CLICKED:
      if (wParam >= MIDI_EVENT_CELL_ID && wParam < MIDI_EVENT_CELL_ID + MIDI_EVENT_WORDS) {
        m_Record.SetCursor(int(wParam - MIDI_EVENT_CELL_ID));
        Refresh();
      }
      return 0;
    case WMU_JOG: {
      const ui::UINT focus = GetSkinHost().GetFocusId();
      // A focused cell takes the cursor first, so the jog changes that cell; with the focus
      // elsewhere it changes the cell at the present cursor.
      if (focus >= MIDI_EVENT_CELL_ID && focus < MIDI_EVENT_CELL_ID + MIDI_EVENT_WORDS)
        m_Record.SetCursor(int(focus - MIDI_EVENT_CELL_ID));
      // The step count is signed: the cast turns ui::WPARAM(-1), as sent for Ctrl+PageDown, back
      // into -1.
      m_Record.Jog(int(static_cast<intptr_t>(wParam)), lParam == 1);
      Refresh();
      return 0;
    }
    case WMU_KEY: OnKey(int(wParam), lParam == 1); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
