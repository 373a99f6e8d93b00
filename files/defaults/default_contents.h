#pragma once
// Default contents of every console block: what an image holds when nothing was loaded, what
// a built-in library entry or built-in scene is, and the single MIDI program entries the MIDI
// pages reset. Each builder fills the caller's block (the caller owns its memory and size) and
// writes its trailers last, high byte first. A preset number of 10 or more selects no preset.
#include <cstddef>
#include <cstdint>

#include "data/link/link_message.h"
#include "data/records/store_image_defaults.h"

constexpr size_t SAMPLE_LONG_NAMES_SIZE = 2048;
constexpr size_t SAMPLE_SHORT_NAMES_SIZE = 1024;

// Presets 0..9 exist; the built-in scenes, unit, patch and name entries share their numbers.
constexpr unsigned kPresetCount = 10;

// A list of {16-bit offset, 16 data bytes} rows ended by offset 0xFFFF.
struct PresetChangeRow {
  uint16_t offset;
  uint8_t bytes[16];
};
constexpr uint16_t kPresetChangeEnd = 0xFFFF;
void ApplyPresetChanges(uint8_t* block, const PresetChangeRow* list);

void BuildDefaultUnitRecord(uint8_t* unit, unsigned preset);
void BuildDefaultUnitNames(uint8_t* unit, unsigned preset);
void BuildDefaultPatchRecord(uint8_t* patch, unsigned preset);
// Bytes 0..19, 964..1023 and 2528..2555 keep what the caller's buffer held.
void BuildDefaultNameRecord(uint8_t* name, unsigned preset);
void BuildDefaultScene(uint8_t* scene, unsigned preset);
void SetDefaultChannelParameters(uint8_t* scene);
void BuildDefaultCommonSetup(uint8_t* image);
void BuildDefaultConsoleSetup(uint8_t* image);
void BuildDefaultEngineSetup(uint8_t* image);
void BuildDefaultTcEventList(uint8_t* image);
void BuildDefaultMidiTable(uint8_t* image);
void FillDefaultMidiProgramTables(uint8_t* image);
uint16_t DefaultSceneProgramEntry(unsigned midiChannel, unsigned program);
uint16_t DefaultEffectProgramEntry(unsigned channelIndex, unsigned program);
void CopyDefaultControlAssignments(uint8_t* image);
void BuildDefaultTracking(uint8_t* image);
void BuildDefaultSampleLongNames(uint8_t* table);
void BuildDefaultSampleShortNames(uint8_t* table);

// The titles and comments of the ten built-in scenes (16 and 32 characters, no terminator).
struct PresetSceneTitle {
  char title[17];
  char comment[33];
};
extern const PresetSceneTitle PresetSceneTitles[kPresetCount];
