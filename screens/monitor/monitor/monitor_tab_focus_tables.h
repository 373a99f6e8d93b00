#pragma once
// The key maps of the TALKBACK, OSCILLATOR, 2TR IN and ST OUT DIGITAL pages as data. A
// target of 0 leaves the focus where it is.
#include <array>
#include <cstdint>
#include <span>

// Rows: the focused control and its targets for Up, Down, Right and Left.
struct TabFocusRow {
  uint16_t from;
  std::array<uint16_t, 4> to;
};
std::span<const TabFocusRow> TalkbackFocusRows();
// Without Shift; with Shift Right and Left cross to the other output's button of the index.
std::span<const TabFocusRow> StOutDigitalFocusRows();

// OSCILLATOR: a target per OSC MODE (0 SINE WAVE 1CH, 1 PINK NOISE, 2 BURST NOISE, 3 SINE
// WAVE 2CH) for each of Up, Down, Left and Right.
using OscModeTargets = std::array<uint16_t, 4>;
struct OscFocusRow {
  uint16_t from;
  std::array<OscModeTargets, 4> to;   // Up, Down, Right, Left
};
std::span<const OscFocusRow> OscillatorFocusRows();
// Left out of the MIX 1-24 left column, by row 0-11 (MIX 1, 3, ... 23), per mode.
std::span<const OscModeTargets> OscillatorGridLeftExits();

// 2TR IN: rules over the six pairs. A control is a kind of control of a pair k.
enum TwoTrackKind : uint8_t {
  TT_NONE,
  TT_IC1,     // INPUT CONSOLE "1"
  TT_IC2,     // INPUT CONSOLE "2"
  TT_SRC,
  TT_ANALOG,  // pairs 0-1 only
  TT_AES,
  TT_COAX,
  TT_GLYPH0,  // unit panel glyph switch and gain knob of side 0, side 1
  TT_KNOB0,
  TT_GLYPH1,
  TT_KNOB1,
};
struct TwoTrackFocusRule {
  uint8_t key;
  TwoTrackKind from;
  uint8_t pairs;          // bit k: the rule holds for pair k
  TwoTrackKind to;        // the target while the INPUT CONSOLE row is in use
  int8_t toPair;          // added to k
  TwoTrackKind otherwise; // the target while the row is not in use
  int8_t otherwisePair;
};
std::span<const TwoTrackFocusRule> TwoTrackFocusRules();
