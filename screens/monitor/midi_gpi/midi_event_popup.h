#pragma once
// CPMidiEventSetup: the MIDI EVENT SETUP popup of a scene comment. It shows the comment's event
// part as 40 byte cells with a cursor, composes messages from the selectors (MIDI CH, TYPE,
// DATA 1, DATA 2, MIDI PORT, DELAY TIME) with ENTER, edits bytes directly, and on OK hands the
// text and the events back to the store popup (result 1; CANCEL -1).
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/select_map.h"
#include "screens/monitor/midi_gpi/midi_event_record.h"

constexpr ui::UINT MIDI_EVENT_INS_ID = 1536;
constexpr ui::UINT MIDI_EVENT_DEL_ID = 1537;
constexpr ui::UINT MIDI_EVENT_CLEAR_ID = 1538;
constexpr ui::UINT MIDI_EVENT_LEFT_ID = 1539;
constexpr ui::UINT MIDI_EVENT_RIGHT_ID = 1540;
constexpr ui::UINT MIDI_EVENT_COPY_ID = 1541;
constexpr ui::UINT MIDI_EVENT_PASTE_ID = 1542;
constexpr ui::UINT MIDI_EVENT_ENTER_ID = 1543;
constexpr ui::UINT MIDI_EVENT_OK_ID = 1544;
constexpr ui::UINT MIDI_EVENT_CANCEL_ID = 1545;
constexpr ui::UINT MIDI_EVENT_CHANNEL_ID = 1546;   // then TYPE, DATA 1, DATA 2, MIDI PORT, DELAY TIME
constexpr ui::UINT MIDI_EVENT_CELL_ID = 1552;      // + cell 0-39
constexpr int MIDI_EVENT_SELECTORS = 6;
constexpr int MIDI_EVENT_BUTTONS = 10;
enum MidiEventSelector { SEL_CHANNEL = 0, SEL_TYPE, SEL_DATA1, SEL_DATA2, SEL_PORT, SEL_DELAY };

class CPMidiEventSetup : public CPBase {
 public:
  // Parses the 64 comment bytes with the caret at `caret` (0-63), creates and runs the popup.
  CPMidiEventSetup(ui::Window* owner, int ownerValue, int caret, const uint8_t* comment);
  ~CPMidiEventSetup() override;

  const MidiEventRecord& Record() const { return m_Record; }
  CCButton& Button(ui::UINT id) { return m_Buttons[size_t(id - MIDI_EVENT_INS_ID)]; }
  CCSelectMap& Selector(int n) { return m_Selectors[size_t(n)]; }
  CCLabel& Cell(int i) { return m_Cells[size_t(i)]; }
  CCLabel& LengthOver() { return m_LengthOver; }
  // What the selectors hold now.
  const MidiEventSelection& Chosen() const { return m_Chosen; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  // Backspace, Home, End, Insert, Delete, Ctrl+C, Ctrl+V and Ctrl+PageUp/PageDown.
  bool PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void Refresh();
  void ShowSelectors();
  void ShowCells();
  void ShowButtons();
  void OnClicked(ui::UINT id);
  void OnSelector(ui::UINT id, int value);
  // Keys (midi_event_keys.cpp).
  void OnKey(int key, bool shift);
  bool OnKeyDown(ui::WPARAM key);
  ui::Window* ControlOf(int id);
  static const char* SelectorText(uintptr_t arg, ui::UINT id, int value, char* buffer);

  MidiEventRecord m_Record;
  MidiEventSelection m_Chosen;
  std::array<CCButton, MIDI_EVENT_BUTTONS> m_Buttons;
  std::array<CCSelectMap, MIDI_EVENT_SELECTORS> m_Selectors;
  std::array<CCLabel, MIDI_EVENT_SELECTORS> m_SelectorHeadings;
  std::array<CCLabel, MIDI_EVENT_WORDS> m_Cells;
  CCLabel m_Heading;
  CCLabel m_Seconds;
  CCLabel m_LengthOver;
  bool m_bCtrlDown = false;
  bool m_bShiftDown = false;
};
