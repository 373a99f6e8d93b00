#pragma once
// The MIDI area's two event tables as the MIDI page and its assignment popup read them: the
// program change words (what a received program change recalls) and the control change words
// (which parameter a controller moves), with the parameter rows a controller can be given.
#include <cstdint>
#include <span>

class CSystemData;

constexpr int MIDI_CHANNELS = 16;
constexpr int MIDI_PROGRAMS = 128;
constexpr int MIDI_PGM_ROWS = MIDI_CHANNELS * MIDI_PROGRAMS;
constexpr int MIDI_CONTROLLERS = 120;
constexpr int MIDI_PGM_TABLE_AT = 14;
constexpr int MIDI_PGM_TABLE_END = 4110;
constexpr int MIDI_CTRL_TABLE_AT = 4120;
constexpr int MIDI_CTRL_TABLE_END = 4340;
constexpr int MIDI_CTRL_TABLE_BYTES = MIDI_CTRL_TABLE_END - MIDI_CTRL_TABLE_AT;
constexpr int MIDI_MODE_PGM_AT = 4;
constexpr int MIDI_MODE_CTRL_AT = 10;
constexpr uint16_t MIDI_CTRL_NO_ASSIGN = 0xFFFF;
constexpr uint8_t MIDI_CTRL_LSB = 0x80;   // in a code: the LSB half, or a 14-bit parameter
constexpr int MIDI_PARAM_NAME_SIZE = 20;
constexpr int MIDI_CTRL_TEXT_SIZE = 30;
constexpr int MIDI_SEL_CH = 112;           // an input target of 112 and above: the selected channel

// Program change words: bits 15-14 the kind.
constexpr int MIDI_PGM_KIND_NONE = 0;
constexpr int MIDI_PGM_KIND_SCENE = 1;
constexpr int MIDI_PGM_KIND_EFFECT = 2;
constexpr uint16_t MIDI_PGM_SCENE = 0x4000;
constexpr uint16_t MIDI_PGM_EFFECT = 0x8000;
constexpr int MIDI_EFFECT_LIBRARIES = 199;

// One assignable parameter: its name, its code (bit 7: moved by a controller pair) and the
// base its target number is added to.
struct MidiParameterRow {
  const char* name;
  uint8_t code;
  uint8_t base;
};

// Control change categories 1-7 of the assignment popup: the rows of each target kind.
enum MidiTargetKind : int {
  MIDI_TARGET_NONE = 0,
  MIDI_TARGET_INPUT = 1,
  MIDI_TARGET_DCA = 2,
  MIDI_TARGET_MIX = 3,
  MIDI_TARGET_MATRIX = 4,
  MIDI_TARGET_STEREO = 5,
  MIDI_TARGET_EFFECT = 6,
  MIDI_TARGET_GEQ = 7,
  MIDI_TARGET_KINDS = 8,
};
std::span<const MidiParameterRow> MidiParameterRows(int kind);

// The word address of entry (channel, program), or -1.
int MidiProgramAddress(int channel, int program);
// A reserved controller's fixed text (20 characters), or null for an assignable one.
const char* MidiReservedControllerText(int controller);
// The controller of control change word i (0-109), or -1.
int MidiCtrlWordController(int index);

// The program change list's event text of a word: the scene or effect library with its title.
void BuildPgmChangeEventText(uint16_t word, char* out, int size);
// The control change list's 30-character event text of a controller and its word.
void BuildCtrlChangeEventText(int controller, uint16_t word, const CSystemData* sd, char (&out)[MIDI_CTRL_TEXT_SIZE + 1]);

// The parameter a control change word moves: its target kind, row and target number.
struct MidiCtrlTarget {
  int kind = MIDI_TARGET_NONE;
  int row = -1;
  int number = 0;
  bool lsb = false;
};
MidiCtrlTarget DecodeCtrlChangeWord(uint16_t word);
// The 6-character target field of a kind and number ("CH 6  ", "MIX 3 ", "SEL CH").
void MidiTargetText(int kind, int number, const CSystemData* sd, char (&out)[8]);
