#pragma once
// The records of the INPUT and OUTPUT CHANNEL LIBRARY: byte offsets in the whole record (the
// window's edit buffer starts at the record's data part, kLibraryBodyAt). "Second" fields are
// the odd channel of a linked pair; an entry of an unpaired channel holds copies there.
#include <cstdint>

#include "data/records/library_layout.h"

struct InputChannelLibraryRecord {
  static constexpr int ORIGIN = 21;   // 0 stored by a user, anything else the INITIAL entry
  static constexpr int PAIRED = 22;
  static constexpr int GAIN_GANG = 23;
  static constexpr int PAIR_FLAG_438 = 24;
  static constexpr int AB_LINK = 25;
  static constexpr int PAIR_FLAG_441 = 26;
  static constexpr int HPF_ON = 27;
  static constexpr int HPF_FREQ = 28;
  static constexpr int HPF_SLOPE = 29;
  static constexpr int ATT = 30;
  static constexpr int EQ_BANDS = 31;   // 4 bands of 4 bytes
  static constexpr int EQ_BAND_BYTES = 16;
  static constexpr int EQ_ON = 47;
  static constexpr int GATE_ON = 48;
  static constexpr int GATE_LINK = 49;
  static constexpr int GATE = 50;   // 8 bytes
  static constexpr int COMP_ON = 58;
  static constexpr int COMP_LINK = 59;
  static constexpr int COMP = 60;   // 8 bytes
  static constexpr int DYNA_BYTES = 8;
  static constexpr int DELAY_ON = 68;
  static constexpr int DELAY_GANG = 69;
  static constexpr int DELAY = 70;          // big-endian samples
  static constexpr int DELAY_SECOND = 72;
  static constexpr int MIX_PAIRING = 74;    // 3 bytes: bit (m >> 1) & 7 of byte m >> 4
  static constexpr int MIX_FIXED = 77;      // same layout, set = FIX
  static constexpr int SENDS = 80;          // 48 send bytes
  static constexpr int SENDS_SECOND = 128;
  static constexpr int SEND_ON = 176;       // 6 bytes: bit m & 7 of byte m >> 3
  static constexpr int SEND_PRE = 182;      // same layout, set = PRE
  static constexpr int PRE_POINT = 188;
  static constexpr int PAN = 189;           // signed
  static constexpr int PAN_SECOND = 190;
  static constexpr int PAN_MODE = 191;      // 0 independent, 1 linked, 2 reversed, 3 BAL
  static constexpr int VARI_PAN_LINK = 192;
  static constexpr int FIXED_MIX_PAN = 193;
  static constexpr int TO_ST = 194;
  static constexpr int INSERT_ON = 195;
  static constexpr int INSERT_POINT = 196;
  static constexpr int DIRECT_OUT_POINT = 197;
  static constexpr int NR_FLAG = 198;
  static constexpr int CHANNEL_ON = 199;
  static constexpr int FADER = 200;
  static constexpr int DCA = 201;           // 2 bytes: DCA 1-8, 9-12
  static constexpr int MUTE = 203;          // 2 bytes
  static constexpr int FADING = 205;
  static constexpr int SURROUND_FLAGS = 207;   // bit 1 LCR on
  static constexpr int CSR = 208;
  static constexpr int DIVERGENCE = 209;        // front, rear, direct-out level, 3 zeros
  static constexpr int DIVERGENCE_SECOND = 215;
  static constexpr int SURROUND_PAN = 221;      // x, y signed
  static constexpr int SURROUND_PAN_SECOND = 223;
  static constexpr int DIVERGENCE_LINK = 228;
  static constexpr int DIVERGENCE_LINK_SECOND = 229;
  static constexpr int GAIN_ADJUST = 230;
  static constexpr int GAIN_ADJUST_SECOND = 231;
  static constexpr int ATT_SECOND = 232;
  static constexpr int SIZE = 233;
};

struct OutputChannelLibraryRecord {
  static constexpr int KIND = 21;   // 0 MIX, 1 MATRIX, 2 STEREO A, 3 STEREO B, 255 INITIAL
  static constexpr int PAIRED = 22;
  static constexpr int MIX_FIXED = 23;
  static constexpr int PAIR_FLAG_2211 = 24;
  static constexpr int PAIR_FLAG_2214 = 25;
  static constexpr int EQ_BANDS = 27;   // 6 bands of 4 bytes
  static constexpr int EQ_BAND_BYTES = 24;
  static constexpr int EQ_ON = 51;
  static constexpr int COMP_ON = 52;
  static constexpr int COMP_LINK = 53;
  static constexpr int COMP = 54;   // 8 bytes
  static constexpr int DELAY_ON = 62;
  static constexpr int DELAY_GANG = 63;
  static constexpr int DELAY = 64;
  static constexpr int DELAY_SECOND = 66;
  static constexpr int MATRIX_PAIRING = 68;   // 2 bytes
  static constexpr int SENDS = 70;            // 24 matrix send bytes
  static constexpr int SENDS_SECOND = 94;
  static constexpr int TO_MATRIX_ON = 118;
  static constexpr int MATRIX_POINT = 119;    // 0 PRE FADER, 1 POST FADER, 2 POST ON
  static constexpr int PAN = 120;
  static constexpr int PAN_SECOND = 121;
  static constexpr int TO_ST = 122;
  static constexpr int ST_POST = 123;
  static constexpr int SURROUND = 124;
  static constexpr int INSERT_ON = 125;
  static constexpr int INSERT_POINT = 126;
  static constexpr int CHANNEL_ON = 127;
  static constexpr int FADER = 128;
  static constexpr int BALANCE = 129;
  static constexpr int STEREO_B_BIT4 = 130;
  static constexpr int FLAG_9944 = 131;
  static constexpr int DCA_HIGH = 133;   // DCA 9-12 in bits 0-3
  static constexpr int MUTE_HIGH = 134;
  static constexpr int LCR_ON = 135;
  static constexpr int CSR = 136;
  static constexpr int STEREO_B_BIT5 = 137;
  static constexpr int SIZE = 138;
};

// Output kinds as the record holds them.
enum OutputChannelKind : int {
  OUTPUT_KIND_MIX = 0,
  OUTPUT_KIND_MATRIX = 1,
  OUTPUT_KIND_STEREO_A = 2,
  OUTPUT_KIND_STEREO_B = 3,
  OUTPUT_KIND_INITIAL = 255,
};

// Send pan bytes (bit 7 set, the pan in bits 0-6 as a 7-bit two's complement number) of a
// fitted INITIAL entry.
constexpr uint8_t CHANNEL_LIBRARY_PAN_HARD_LEFT = 0xC1;    // L63
constexpr uint8_t CHANNEL_LIBRARY_PAN_HARD_RIGHT = 0xBF;   // R63
constexpr uint8_t CHANNEL_LIBRARY_PAN_CENTRE = 0x80;
