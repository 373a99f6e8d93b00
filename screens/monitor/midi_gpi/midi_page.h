#pragma once
// CFMidi: the MIDI PGM CHANGE and MIDI CTRL CHANGE tabs of the MIDI/GPI/TC function, one page
// for both. On the left the MIDI SETUP grid (port sources, switches, modes and the two SINGLE
// MODE MIDI CH knobs), on the right the program change list (2048 rows) or the control change
// list (120 rows); a row button opens the assignment popup. Everything follows the echo.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "sections/midi/midi_setup_panels.h"

class CPMessage;
class CPMidiAssign;

constexpr ui::UINT MIDI_PORT_PANEL_ID = 1536;
constexpr ui::UINT MIDI_MODE_PANEL_ID = 1551;
constexpr ui::UINT MIDI_ECHO_ID = 1560;
constexpr ui::UINT MIDI_INITIALIZE_ID = 1561;
constexpr ui::UINT MIDI_TX_CHANNEL_ID = 5;
constexpr ui::UINT MIDI_RX_CHANNEL_ID = 6;
constexpr ui::UINT MIDI_TX_PORT_FIRST_ID = 1537;   // Tx CONSOLE 1; the Rx column from 1544
constexpr ui::UINT MIDI_PGM_LIST_ID = 1562;
constexpr ui::UINT MIDI_PGM_ROW_FIRST_ID = 1564;
constexpr ui::UINT MIDI_CTRL_LIST_ID = 1582;
constexpr ui::UINT MIDI_CTRL_ROW_FIRST_ID = 1584;
constexpr int MIDI_VISIBLE_ROWS = 18;
constexpr int MIDI_VIEW_PGM = 0;
constexpr int MIDI_VIEW_CTRL = 1;

// What outlives the page: the view shown last and each list's selected and first rows.
struct MidiPageMemory {
  int view = MIDI_VIEW_PGM;
  int row[2] = {0, 0};
  int top[2] = {0, 0};
};
MidiPageMemory& MidiPagePositions();

// The radio choice (0 CONSOLE 1, 1 CONSOLE 2, 2 ENGINE, 3 OFF) a port source byte shows.
int MidiPortChoice(int source);

class CFMidi : public ui::Window {
 public:
  CFMidi();
  ~CFMidi() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int View() const { return m_nView; }
  CCList& List(int view) { return view == MIDI_VIEW_CTRL ? m_CtrlList : m_PgmList; }
  CCButton& RowButton(int view, int r) { return (view == MIDI_VIEW_CTRL ? m_CtrlRows : m_PgmRows)[size_t(r)]; }
  CCMidiPortSource& PortSource() { return m_PortSource; }
  CCMidiMode& Mode() { return m_Mode; }
  CCButton& Echo() { return m_Echo; }
  CCKnob& ChannelKnob(int d) { return m_Channel[size_t(d)]; }
  CPMidiAssign* OpenAssign() const { return m_pAssign.get(); }
  CPMessage* OpenConfirmation() const { return m_pConfirm.get(); }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh(int view);
  void OnClicked(ui::UINT id, int state);
  void OnPopupResult(int result);
  void OnMidiArea(int address, int length);
  void OnMidiBit(int address);
  void OnListMoved(int view);
  void ShowPortColumn(int d);
  void ShowPgmSwitches();
  void ShowCtrlSwitches();
  void ShowKnob(int d);
  void ShowPgmHeading();
  void ShowCtrlColumns();
  void SetPgmRow(int row);
  void SetCtrlRow(int controller);
  void EnableRowButtons();
  void OpenAssignFor(int view, int r);
  // Keys and focus (midi_page_keys.cpp).
  void OnKey(int key, bool shift);
  void OnControlFocus(ui::UINT id);
  void FocusSelectedRow();
  void ScrollOneRow(int delta);
  ui::Window* ControlOf(int id);

  CCMidiPortSource m_PortSource;
  CCMidiMode m_Mode;
  CCButton m_Echo;
  CCButton m_Initialize;
  std::array<CCKnob, 2> m_Channel;
  std::array<CCLabel, 12> m_Headings;
  CCList m_PgmList;
  CCList m_CtrlList;
  std::array<CCButton, MIDI_VISIBLE_ROWS> m_PgmRows;
  std::array<CCButton, MIDI_VISIBLE_ROWS> m_CtrlRows;
  std::unique_ptr<CPMidiAssign> m_pAssign;
  std::unique_ptr<CPMessage> m_pConfirm;
  int m_nView = MIDI_VIEW_PGM;
};
