#pragma once
// Address maps of the Fader, Engine Setup and Tracking areas, the routines that compute over
// Console Setup and Engine Setup fields, the fader dB-step arithmetic of tracking offsets and
// the MIDI control-change map. Channels: inputs 0-111, outputs 0-75. Every map returns 0
// for a kind, id or channel it does not know.
#include <cstdint>

// ---- Fader area -------------------------------------------------------------------------
constexpr int FADER_ON_BASE = 0;
constexpr int FADER_ON_SECOND_BASE = 242;
constexpr int FADER_LEVEL_BASE = 16;
constexpr int FADER_LEVEL_SECOND_BASE = 258;
int FaderInputBitAddress(int base, int channel);
int FaderInputLevelAddress(int base, int channel);
// The output faders the console reports touched: the byte of an output's touch bit (MIX bit
// ch & 7, MATRIX bit (ch - 48) & 7, STEREO A bit 0 and B bit 1) and of its live level.
int FaderOutputBitAddress(int output);
int FaderOutputLevelAddress(int output);
int FaderDcaBitAddress(int group);
int FaderDcaLevelAddress(int group);

// ---- Engine Setup area ------------------------------------------------------------------
int EngineSetupInputBitAddress(int id, int channel);
int EngineSetupOutputBitAddress(int id, int output);
int EngineSetupInputByteAddress(int channel);
int EngineSetupOutputByteAddress(int output);
// The id of the parameter at `address` with its channel (-1 when none); `index` is always -1.
// `bit` is the bit of a bit write or SCENE_NO_BIT.
int EngineSetupAddressToParam(int address, int* channel, int* index, int bit);

// ---- Tracking area ----------------------------------------------------------------------
int InputTrackingBitAddress(int kind, int channel);
int OutputTrackingBitAddress(int kind, int output);
int TrackingGroupBitAddress(int kind, int group);
int InputTrackingByteAddress(int kind, int channel);
int OutputTrackingByteAddress(int kind, int output);
int TrackingGroupByteAddress(int kind, int group);

// ---- Console Setup routines -------------------------------------------------------------
// The next enabled choice after the current selection (byte 260, or 261 for `which` != 0).
int NextEnabledSelection(const uint8_t* consoleSetup, int which);
uint16_t ComposeRoutingWord(const uint8_t* consoleSetup);
int GetRoutingField(int field, uint16_t word);
// True when the parameter lock holds `address` (message 59 is shown then).
bool IsConsoleSetupLocked(int address);
// Console Setup A writes refused under the parameter lock; both return the lock answer.
bool SetConsoleSetupBitChecked(int address, int bit, int value);
bool SetConsoleSetupByteChecked(int address, int value);
// The current memories that keep a modified flag.
constexpr int MEMORY_UNIT = 0, MEMORY_PATCH = 1, MEMORY_NAME = 2, MEMORY_SCENE = 3;
// Sets or clears the modified flag of the current Unit, Patch, Name or Scene.
void SetCurrentDataModified(int memory, int value);
// The active cue indicator 0-5, or 6 when nothing is cued.
int GetActiveCueIndicator();
constexpr int NO_ACTIVE_CUE = 6;

// kind 0 a Console Setup image, 1 an Engine Setup image.
constexpr int GPI_CONSOLE_SETUP = 0, GPI_ENGINE_SETUP = 1;
void UpdateGpiOutputBits(uint8_t* image, int kind, int flag);
// Replaces by 65535 every scene number of the list that names no stored scene.
void SanitizeSceneNumberList(uint8_t* list);

// ---- Fader dB steps ---------------------------------------------------------------------
constexpr int FADER_POSITIONS = 128;
constexpr int FADER_DB_STEP_LIMIT = 48;
int FaderDbStep(int position);
int FaderDbDifference(int a, int b);
int OffsetFaderByDb(int position, int steps);

// ---- MIDI -------------------------------------------------------------------------------
// -1 for a number outside 0-119.
int MidiCtrlNumberToAddress(int number);

struct ReservedController {
  uint8_t number;   // 255 ends the table
  const char* name;
};
extern const ReservedController kReservedControllers[];
