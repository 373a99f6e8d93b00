#pragma once
// The two panels of the MIDI SETUP grid. CCMidiPortSource holds the Tx and Rx columns: in each
// the MIDI PORT choice (CONSOLE 1, CONSOLE 2, ENGINE, OFF) and the program change, control
// change and NRPN switches. CCMidiMode holds the MIDI MODE column: SINGLE or MULTI with OMNI
// and BANK for program changes, SINGLE or MULTI for control changes. Both only build the
// buttons and pass every click to the page, which reads and writes the console's data.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"

// Offsets of the buttons from the panel's id.
constexpr int MIDI_PORT_TX_FIRST = 1;    // CONSOLE 1, CONSOLE 2, ENGINE, OFF: + 1..4
constexpr int MIDI_PORT_RX_FIRST = 8;    // + 8..11
constexpr int MIDI_PORT_CHOICES = 4;
constexpr int MIDI_SWITCH_TX_FIRST = 5;  // PROGRAM CHANGE, CONTROL CHANGE, NRPN: + 5..7
constexpr int MIDI_SWITCH_RX_FIRST = 12; // + 12..14
constexpr int MIDI_SWITCHES = 3;
constexpr int MIDI_MODE_PGM_SINGLE = 1;
constexpr int MIDI_MODE_PGM_MULTI = 2;
constexpr int MIDI_MODE_OMNI = 3;
constexpr int MIDI_MODE_BANK = 4;
constexpr int MIDI_MODE_CTRL_SINGLE = 7;
constexpr int MIDI_MODE_CTRL_MULTI = 8;

class CCMidiPortSource : public CCGroupPanel {
 public:
  ~CCMidiPortSource() override;
  CCMidiPortSource* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  // Column 0 Tx, 1 Rx; choice 0-3 in caption order; switch 0-2 from the top.
  CCButton& Port(int column, int choice) { return m_Buttons[size_t(7 * column + choice)]; }
  CCButton& Switch(int column, int row) { return m_Buttons[size_t(7 * column + MIDI_PORT_CHOICES + row)]; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  std::array<CCGroupPanel, 8> m_Boxes;
  std::array<CCButton, 14> m_Buttons;
};

class CCMidiMode : public CCGroupPanel {
 public:
  ~CCMidiMode() override;
  CCMidiMode* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  // The BANK button's state and its caption "BANK ON" / "BANK OFF", without a click.
  void SetBank(int on);
  // By offset from the panel's id (MIDI_MODE_...); null for an unused offset.
  CCButton* Button(int offset);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnPaint();
  CCButton m_PgmSingle;
  CCButton m_PgmMulti;
  CCButton m_CtrlSingle;
  CCButton m_CtrlMulti;
  CCButton m_Omni;
  CCButton m_Bank;
};
