#pragma once
// The card models an I/O unit can hold, in the order they are searched.
#include <cstdint>

constexpr int CARD_NONE = 255;
constexpr int CARD_UNKNOWN = 254;
constexpr int CARD_MODEL_COUNT = 16;
constexpr int CARD_ROW_BLANK = 14;
constexpr int CARD_ROW_UNKNOWN = 15;

// Card model flags.
constexpr int CARD_FLAG_INPUT = 0x001;
constexpr int CARD_FLAG_OUTPUT = 0x002;
constexpr int CARD_FLAG_FOUR_CHANNELS = 0x004;
constexpr int CARD_FLAG_EIGHT_CHANNELS = 0x008;
constexpr int CARD_FLAG_ANALOG_UNIT = 0x010;    // four port names per card
constexpr int CARD_FLAG_DIGITAL_UNIT = 0x020;   // eight port names per card
constexpr int CARD_FLAG_DIGITAL_FORMAT = 0x040;
constexpr int CARD_FLAG_TWO_CHANNELS = 0x080;   // only channels 0-1 exist
constexpr int CARD_FLAG_MLF = 0x100;
constexpr int CARD_FLAGS_GAIN_PRESET = CARD_FLAG_TWO_CHANNELS | CARD_FLAG_MLF;   // gains reset to 0xF6

// Card ids the model treats specially.
constexpr int CARD_QL4_TD = 1;
constexpr int CARD_QL2_DA = 3;
constexpr int CARD_QL4_AD = 4;
constexpr int CARD_QL2_AD = 6;
constexpr int CARD_VNR2_MLAB = 112;
constexpr int CARD_VNR4_MLF = 118;
constexpr int CARD_VNR2_ML = 125;
constexpr int CARD_VNR4_AD = 126;
constexpr int CARD_VNR4_DA = 127;

struct CardModel {
  uint32_t id;
  uint32_t flags;
  const char* name;
  uint32_t nameLength;
  uint32_t picture[3];   // normal, virtual, not fitting its unit
};

extern const CardModel CardModelTable[CARD_MODEL_COUNT];

// The first row of the id, or the UNKNOWN row when the search reaches it first.
int FindCardModel(int id);
// The flags of a card id (0 for BLANK and UNKNOWN).
int CardFlags(int id);
// The two two-channel cards keep two name records per channel (inputs A and B).
inline bool IsDualInputCard(int id) { return id == CARD_VNR2_MLAB || id == CARD_VNR2_ML; }

// 0 for 255; else 1 when the card's flags lack the side's bit.
int IsCardWrongSide(int id, int side);
// 1 when card `id` does not fit unit type `type`.
int CheckCardModelFlags(int type, int id);
