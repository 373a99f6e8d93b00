/*
 * Builds two panels of MIDI buttons on top of CCGroupPanel. In both, Create only makes the panel
 * window, and the WM_CREATE branch of WindowProc lets the base class set itself up before it adds
 * the buttons. Button ids are the panel's own control id plus a fixed offset, so the ids given to
 * neighbouring panels must leave room for these offsets. CCMidiPortSource puts its buttons inside
 * framed child boxes, while CCMidiMode puts them straight on the panel and paints the frames
 * itself.
 */
#include "sections/midi/midi_setup_panels.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "platform/ui/dc.h"

namespace {

constexpr ui::Size kPortSourceSize{160, 256};
constexpr ui::Size kMidiModeSize{84, 256};
// One less than the box width of 80, so the columns share a border: Tx covers 0 to 80 and Rx 79 to
// 159.
constexpr int kRxColumnShift = 79;
constexpr ui::COLORREF kMidiModeGrey = ui::RGB(132, 132, 132);

// The four row boxes of a column (exclusive rectangles) and their buttons (inclusive, inside
// the box): MIDI PORT with its four choices, then one switch in each of the other rows.
constexpr ui::Rect kPortRowBoxes[] = {{0, 0, 80, 83}, {0, 82, 80, 179}, {0, 177, 80, 229}, {0, 226, 80, 256}};
constexpr const char* kPortChoiceTexts[MIDI_PORT_CHOICES] = {"CONSOLE 1", "CONSOLE 2", "ENGINE", "OFF"};
constexpr ui::Rect kPortChoiceRects[MIDI_PORT_CHOICES] = {
    {4, 4, 75, 21}, {4, 22, 75, 39}, {4, 40, 75, 57}, {4, 61, 75, 78}};
// Relative to row boxes 1 to 3, not to the panel.
constexpr ui::Rect kSwitchRects[MIDI_SWITCHES] = {{4, 37, 75, 58}, {4, 14, 75, 35}, {4, 4, 75, 25}};

// The MIDI MODE column's frames: four boxes 83 wide with the heights of the port rows.
constexpr int kModeBoxHeights[] = {82, 95, 49, 29};
constexpr ui::Rect kModeFill{5, 131, 79, 173};
constexpr ui::Rect kModeBars[] = {{19, 125, 64, 127}, {19, 128, 64, 130}};

}  // namespace

// Destroys the window while the boxes and buttons still exist; the members are destructed only
// after this body has run.
CCMidiPortSource::~CCMidiPortSource() { Destroy(); }

CCMidiPortSource* CCMidiPortSource::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, kPortSourceSize.cx, kPortSourceSize.cy), parent,
                       id, GROUP_FILL_DEFAULT);
  return this;
}

ui::LRESULT CCMidiPortSource::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg != ui::WM_CREATE) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  // The base part comes first, and its failure is passed on: -1 from WM_CREATE makes Windows
  // abandon the window.
  if (OnCreate() == -1) return -1;
  const ui::UINT base = GetDlgCtrlID();
  for (int column = 0; column < 2; ++column) {
    const int shift = kRxColumnShift * column;
    const int portFirst = column ? MIDI_PORT_RX_FIRST : MIDI_PORT_TX_FIRST;
    const int switchFirst = column ? MIDI_SWITCH_RX_FIRST : MIDI_SWITCH_TX_FIRST;
    for (int row = 0; row < 4; ++row) {
      // Boxes are numbered column by column, so Rx row 1 is box 5. Only the box is shifted for Rx;
      // its buttons are children of the box and keep the same rectangles in both columns.
      m_Boxes[size_t(4 * column + row)].Create(nullptr, kPortRowBoxes[row].Offset(shift, 0), this, CONTROL_ID_NONE,
                                               GROUP_FILL_COLOUR_FRAMED);
    }
    for (int c = 0; c < MIDI_PORT_CHOICES; ++c)
      Port(column, c).Create(kPortChoiceTexts[c], ui::WS_VISIBLE | (c == 0 ? WS_GROUP : 0u), kPortChoiceRects[c],
                             &m_Boxes[size_t(4 * column)], base + ui::UINT(portFirst + c), BUTTON_RADIO, true,
                             ui::kWhite, ui::kBlack);
    // Row 0 belongs to the port choices, so switch s goes into row s + 1. For column 1 and s = 2
    // this is box 7, button slot 13 and id base + 14.
    for (int s = 0; s < MIDI_SWITCHES; ++s)
      Switch(column, s).Create("OFF", ui::WS_VISIBLE, kSwitchRects[s], &m_Boxes[size_t(4 * column + 1 + s)],
                               base + ui::UINT(switchFirst + s), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  }
  return 0;
}

CCMidiMode::~CCMidiMode() { Destroy(); }

CCMidiMode* CCMidiMode::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, kMidiModeSize.cx, kMidiModeSize.cy), parent, id,
                       GROUP_FILL_DEFAULT);
  return this;
}

// Offsets 5 and 6 lie between the two groups and have no button, so a loop over the offsets must
// test for null.
CCButton* CCMidiMode::Button(int offset) {
  switch (offset) {
    case MIDI_MODE_PGM_SINGLE: return &m_PgmSingle;
    case MIDI_MODE_PGM_MULTI: return &m_PgmMulti;
    case MIDI_MODE_OMNI: return &m_Omni;
    case MIDI_MODE_BANK: return &m_Bank;
    case MIDI_MODE_CTRL_SINGLE: return &m_CtrlSingle;
    case MIDI_MODE_CTRL_MULTI: return &m_CtrlMulti;
    default: return nullptr;
  }
}

void CCMidiMode::SetBank(int on) {
  char caption[16];
  std::snprintf(caption, sizeof caption, "BANK %s", on ? "ON" : "OFF");
  m_Bank.SetState(on ? 1 : 0, false);
  m_Bank.SetText(caption);
}

void CCMidiMode::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Brush grey = ui::Brush::Solid(kMidiModeGrey);
  dc.FillRect(kModeFill, grey);
  for (const ui::Rect& bar : kModeBars) dc.FillRect(bar, grey);
  int top = 0;
  // Each frame starts where the last one ended: 0 to 82, 82 to 177, 177 to 226 and 226 to 255. The
  // grey fill lies in the second frame, behind OMNI and BANK.
  for (int height : kModeBoxHeights) {
    dc.FrameRect({0, top, 83, top + height}, ui::kBlack);
    top += height;
  }
}

ui::LRESULT CCMidiMode::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_PAINT) {
    OnPaint();
    return 0;
  }
  if (msg != ui::WM_CREATE) return CCGroupPanel::WindowProc(msg, wParam, lParam);
  if (OnCreate() == -1) return -1;
  const ui::UINT base = GetDlgCtrlID();
  struct ModeButton {
    CCButton* button;
    const char* text;
    ui::Rect rect;
    int kind;
    uint32_t group;
    int offset;
  };
  // Buttons: {button, caption, inclusive rectangle, kind, group start, id offset}.
  const ModeButton buttons[] = {
      {&m_PgmSingle, "SINGLE", {9, 106, 73, 123}, BUTTON_RADIO, WS_GROUP, MIDI_MODE_PGM_SINGLE},
      {&m_PgmMulti, "MULTI", {9, 86, 73, 103}, BUTTON_RADIO, 0, MIDI_MODE_PGM_MULTI},
      {&m_CtrlSingle, "SINGLE", {9, 203, 73, 220}, BUTTON_RADIO, WS_GROUP, MIDI_MODE_CTRL_SINGLE},
      {&m_CtrlMulti, "MULTI", {9, 183, 73, 200}, BUTTON_RADIO, 0, MIDI_MODE_CTRL_MULTI},
      {&m_Omni, "OMNI", {9, 134, 73, 151}, BUTTON_TOGGLE, WS_GROUP, MIDI_MODE_OMNI},
      {&m_Bank, "BANK OFF", {9, 152, 73, 169}, BUTTON_TOGGLE, 0, MIDI_MODE_BANK},
  };
  // Creation follows the table order, and a Windows control group runs from one WS_GROUP control
  // to the next. WS_GROUP on OMNI therefore ends the second SINGLE/MULTI group; a new row must not
  // split a radio pair.
  for (const ModeButton& b : buttons)
    b.button->Create(b.text, ui::WS_VISIBLE | b.group, b.rect, this, base + ui::UINT(b.offset), b.kind, true,
                     ui::kWhite, ui::kBlack);
  return 0;
}
