#pragma once
// Card settings of a unit record (the Unit area or a unit library entry) and the cleaners of
// patch words that name ports a unit no longer has. A card slot of an analog unit is one
// group of four ports; card slot c of a digital half is groups 2c and 2c + 1.
#include <cstdint>

#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"

constexpr int UNIT_GLYPH_FIRST = 528;        // + 4 n
constexpr int UNIT_GLYPH_SIZE = 4;
constexpr int UNIT_DITHER_FIRST = 572;       // + 16 n
constexpr int UNIT_DITHER_SIZE = 16;
constexpr int UNIT_BIT_LENGTH_FIRST = 742;   // + n
constexpr int UNIT_AB_BYTES = 2;
constexpr int UNIT_48V_OFFSET = 2;
constexpr int UNIT_48V_BYTES = 4;
constexpr int UNIT_GAIN_OFFSET = 6;
constexpr uint8_t GAIN_PRESET = 0xF6;
constexpr uint8_t DITHER_RESET = 0x08;
constexpr uint8_t BIT_LENGTH_ANALOG = 0xFF;
constexpr int ALL_CARD_SLOTS = -1;

// The patch words that name input ports: sources, insert returns and the special words.
struct PatchWordBlock {
  int address;
  int words;
};
constexpr PatchWordBlock INPUT_PORT_WORD_BLOCKS[] = {
    {PATCH_INPUT_SOURCES, INPUT_CHANNELS}, {PATCH_INPUT_INSERTS, INPUT_CHANNELS}, {PATCH_OUTPUT_INSERTS, 84}};

void ResetCardGroupSettings(int n, int g, uint8_t* record, int apply, int preset);
void ClearGroupGlyphBits(int n, int g, uint8_t* record);
void ClearUnitGlyphBits(int n, uint8_t* record);
void SetGroupBitLength(int n, int c, uint8_t* record);
void ResetUnitGainDefaults(int n, uint8_t* record, int apply);
// c = ALL_CARD_SLOTS resets all 16 bytes.
void ResetOutputDither(int n, int c, uint8_t* record);
void CopyCardGroupSettings(int n, int g, uint8_t* dest, const uint8_t* src, int apply);
void CopyUnitSlotCards(int n, int isOutput, uint8_t* dest, const uint8_t* src);

// `words` are big-endian; key-in words carry input port p as 188 + p.
int ClearUnitPortsInWords(int unit, const uint8_t* unitRecord, uint8_t* words, int count, int force, int keyIn);
// Over the 32 source words of the unit's output ports.
int ClearOutputUnitPortsInWords(int unit, const uint8_t* unitRecord, uint8_t* words, int force);
