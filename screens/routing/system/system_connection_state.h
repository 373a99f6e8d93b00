#pragma once
// The link state the SYSTEM CONNECTION diagram is drawn from, read once per redraw.
#include <cstdint>

class CSystemData;

// Console Setup bytes of the diagram (in the setup of each console).
constexpr int CS_CYAN_LINE = 262;      // bit i: cyan link i uses line 2
constexpr int CS_ORANGE_LINES = 263;   // two bits per orange link: 1 line 1, 2 line 2
constexpr int CS_ENGINE_CHANNELS = 264;   // Console Setup A, bit e: engine e has 96 channels
// Engine Setup bytes of the diagram.
constexpr int ES_CONSOLE_LINK = 172;   // bit 0: cyan CONSOLE link on line 2; bit 1: cascade lamps green
constexpr int ES_CASCADE_LINK = 173;   // bits 0-1: orange CONSOLE link line; bit 2 CASCADE IN, bit 3 OUT
constexpr int ES_MONITOR_CUE_TO_6 = 231;
// Console Status byte 71 (CST_LINK_DOWN): bit 3 the link to the other console.
constexpr int LINK_DOWN_OTHER_CONSOLE_BIT = 3;
constexpr uint8_t LINK_DOWN_WATCHED = 0x0F;

struct DiagramState {
  bool offline = true;
  bool engineLink = false;    // online with the own id of an engine link
  bool consoleLink = false;   // online with the own id of a console link
  bool virtualCmu = true;
  bool dual = false;
  int mode = 0;               // the diagram mode
  int selected = 0;           // the selected engine
  int pcConsole = 0;          // 0 console 1, 1 console 2
  uint8_t linkDown = 0;       // Console Status byte 71 of the PC's console
  bool otherConsoleDown = false;   // Console Status 1 byte 71 bit 3

  // An engine that is online but not the one the PC addresses over an engine link.
  bool HidesEngine(int e) const { return engineLink && e != selected; }
};

DiagramState ReadDiagramState(const CSystemData& sd);
// The Console Setup (0 A, 1 B) that holds console c's own settings.
int SetupOfConsole(const CSystemData& sd, int c);
// The two-bit line field of orange link i in a Console Setup byte 263.
inline int OrangeField(int byte, int i) { return (byte >> (2 * i)) & 3; }
