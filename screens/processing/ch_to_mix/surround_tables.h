#pragma once
// What each surround mode uses: the names of its buses, the bus behind each of the page's
// speaker buttons (and its LFE), and the bus each of the eight meters shows.
#include <array>

constexpr int SURROUND_MODES = 6;          // STEREO, 2-2ch, 3-1ch, 5.1ch, 6.1ch, 7.1ch
constexpr int SURROUND_BUS_NONE = 9;
constexpr int SURROUND_LFE_BUS = 8;
constexpr int SURROUND_POSITIONS = 8;      // buttons 0-5, 6 the 7.1 rear pair's second, 7 the LFE
constexpr int SURROUND_BUTTONS = 6;
constexpr int SURROUND_LFE_POSITION = 7;
constexpr int SURROUND_METERS = 8;

// Rows: modes; entries: buses 0-9 (9 none).
extern const std::array<std::array<const char*, SURROUND_BUS_NONE + 1>, SURROUND_MODES> SurroundBusNameTable;
// Rows: modes; entries: the bus of each button position.
extern const std::array<std::array<int, SURROUND_POSITIONS>, SURROUND_MODES> SurroundButtonTable;
// Rows: modes; entries: the bus of each meter.
extern const std::array<std::array<int, SURROUND_METERS>, SURROUND_MODES> SurroundMeterTable;
// The speaker position of each button: (x, y) of the pan, front up.
extern const std::array<std::array<int, 2>, SURROUND_BUTTONS> SurroundSpeakerTable;

// A surround pan byte as the signed position it holds (-63 to 63).
inline int SurroundPanValue(int byte) { return static_cast<signed char>(byte & 0xFF); }
// A mode byte from the console or a file beyond the last mode counts as STEREO.
int SurroundModeOf(int byte);
bool SurroundHasLfe(int mode);
bool SurroundHasFront(int mode);
bool SurroundHasRear(int mode);
