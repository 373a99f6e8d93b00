#pragma once
// Layout of the Scene image: its three checksummed sections, the input channel blocks, the
// forward maps from (parameter id, channel[, index]) to a scene address, the reverse map
// from an address back to the parameter, and the pair queries.
//
// Channels: inputs 0-95 (CH 1-96) and 96-111 (the ST IN halves); outputs 0-47 MIX, 48-71
// MATRIX, 72-75 STEREO A left, A right, B left, B right. A parameter id is the address of its
// bytes for the first channel of group 0 of block 0. Forward maps return 0 for an id they do
// not know; the bit inside the addressed byte is the caller's.
#include <cstdint>

class CSystemData;

// Sections: each ends in a 2-letter tag and a 16-bit checksum.
constexpr int SCENE_SLOW_START = 0;
constexpr int SCENE_QUICK_START = 2688;
constexpr int SCENE_NORMAL_START = 10048;
constexpr int SCENE_END = 20480;
constexpr int SCENE_TRAILER_SIZE = 4;

// Channel spaces.
constexpr int INPUT_MONO_CHANNELS = 96;
constexpr int INPUT_CHANNELS = 112;
constexpr int STEREO_HALF_FIRST = 96;
constexpr int OUTPUT_MATRIX_FIRST = 48;
constexpr int OUTPUT_STEREO_FIRST = 72;
constexpr int OUTPUT_CHANNELS = 76;
constexpr int MIX_COUNT = 48;
// MIX 17-24 are the surround buses in surround mode.
constexpr int SURROUND_SENDS = 8;
constexpr int SURROUND_FIRST_MIX = 16;     // MIX 17, 0-based
constexpr int MATRIX_COUNT = 24;
constexpr int GEQ_COUNT = 24;
constexpr int GEQ_BANDS = 31;
constexpr int INPUT_EQ_BANDS = 4;
constexpr int OUTPUT_EQ_BANDS = 6;
constexpr int PAN_CENTRE = 63;   // centred values (pans): 0..126 shown, value - 63 stored
constexpr int EFFECT_COUNT = 8;
constexpr int DCA_GROUPS = 12;
constexpr int KEY_IN_COUNT = 4;

// Scene memories 0-999.
constexpr int SCENE_COUNT = 1000;
constexpr int LAST_SCENE = SCENE_COUNT - 1;

// The reverse map's `bit` argument when a byte or a run of bytes changed.
constexpr int SCENE_NO_BIT = 255;

// ---- NORMAL section ---------------------------------------------------------------------
int NormalInputAddress(int base, int channel, int stride);
int NormalInputBitAddress(int id, int channel);
int InputGroupAssignAddress(int kind, int channel, int group);   // kind 0 DCA, 1 mute group
int NormalInputQuarterAddress(int channel);
int NormalInputHalfAddress(int channel);
int NormalInputByteAddress(int id, int channel);
int NormalInputWordAddress(int id, int channel);
int InputEqParamAddress(int channel, int band, int field);
int InputGateParamAddress(int channel, int byte);
int InputCompParamAddress(int channel, int byte);
int NormalOutputAddress(int base, int output, int stride);
int NormalOutputBitAddress(int id, int output);
int OutputAssignAddress(int kind, int output);
int OutputMatrixSendAddress(int output, int matrix);
int NormalOutputWordAddress(int id, int output);
int OutputEqParamAddress(int output, int band, int field);
int OutputCompParamAddress(int output, int byte);
int GeqBandAddress(int geq, int band);
int GeqFlagAddress(int geq);
int GeqParamAddress(int geq, int parameter, int part);
int EffectParamAddress(int id, int effect);
int EffectParamWordAddress(int effect, int word);

// ---- QUICK section ----------------------------------------------------------------------
int QuickInputAddress(int base, int channel, int stride);
int QuickInputPairBitAddress(int id, int channel);
int QuickInputBitAddress(int id, int channel);
int InputMixSendOnAddress(int channel, int mix);
int InputMixSendLevelAddress(int channel, int mix);
int QuickInputByteAddress(int id, int channel);
int InputPanParamAddress(int channel, int byte);
int OutputPairByteAddress(int id, int output);
int QuickOutputBitAddress(int id, int output);
int QuickOutputByteAddress(int id, int output);
int DcaByteAddress(int group);
int GroupMasterBitAddress(int id, int group);

// ---- SLOW section -----------------------------------------------------------------------
int InputPairFlagAddress(int id, int channel);
int InputChannelBitAddress(int id, int channel);
int InputSendPrePostAddress(int channel, int mix);
int InputChannelByteAddress(int id, int channel);
int InputChannelRecord6Address(int id, int channel);
int OutputPairFlagAddress(int id, int output);
int MixOnlyBitAddress(int id, int output);
int OutputInsertPointAddress(int id, int output);
int EffectTempoAddress(int effect);
int InputRecallGroupAddress(int channel);
int OutputRecallGroupAddress(int output);
// The slow section's per-channel rows (also the Fader area's layout): a bank of 48 mono
// channels and 8 stereo halves per 56-byte row, one bit per channel in 8 bytes per bank.
// 0 for a channel outside 0-111.
int SlowInputBitAddress(int base, int channel);
int SlowInputRowAddress(int base, int channel);

// ---- Reverse map ------------------------------------------------------------------------
// The parameter id of the scene byte at `address`, with its channel and index (both -1 when
// the parameter has none). `bit` is the bit of a bit write, or SCENE_NO_BIT. 0 for an
// address outside the image, in a trailer, or in bytes that belong to no parameter.
int SceneAddressToParam(int address, int* channel, int* index, int bit);

// ---- Pair queries (read the Scene image of the given store, or of the live one) ---------
bool IsInputChannelPaired(const CSystemData& store, int channel);
int GetInputPairMode(const CSystemData& store, int channel);
bool IsInputPairLinked(const CSystemData& store, int channel);
bool IsOutputChannelPaired(const CSystemData& store, int output);
bool IsGeqLinked(const CSystemData& store, int geq);

bool IsInputChannelPaired(int channel);
int GetInputPairMode(int channel);
bool IsInputPairLinked(int channel);
bool IsOutputChannelPaired(int output);
bool IsGeqLinked(int geq);
