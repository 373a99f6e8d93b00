#pragma once
// Channel EQ accessors: input EQ with its high-pass filter, attenuator and automatic gain
// adjustment, and output EQ. Inputs 0-111, outputs 0-75; channel -1 is the library edit
// record. Setters send and leave the image to the echo; getters read the image.
#include <cstdint>

// EQ band flag byte (byte 3 of a band record).
constexpr int EQ_BAND_FLAGS = 3;
constexpr uint8_t EQ_TYPE_MASK = 0x07;
constexpr uint8_t EQ_SLOPE_MASK = 0x18;
constexpr uint8_t EQ_BYPASS_MASK = 0x20;
constexpr uint8_t EQ_CROSSOVER_MASK = 0xC0;
constexpr int EQ_SLOPE_SHIFT = 3;
constexpr int EQ_CROSSOVER_SHIFT = 6;
enum EqBandType { EQ_PEAKING = 0, EQ_LOW_SHELF = 1, EQ_HIGH_SHELF = 2, EQ_HPF = 3, EQ_LPF = 4 };

// The attenuator stores value - 96 (-96 dB .. +24 dB).
constexpr int INPUT_ATT_ZERO = 96;

void SetInputHpfOn(int ch, int on);
int GetInputHpfOn(int ch);
void SetInputHpfFreq(int ch, int value);
int GetInputHpfFreq(int ch);
void SetInputHpfSlope(int ch, int slope);
// The whole byte of four channels (the caller takes bits (ch & 3) * 2); channel -1: the slope.
int GetInputHpfSlope(int ch);
// The channel's own slope (0-2): its two bits of that byte; channel -1: the slope.
int GetInputChannelHpfSlope(int ch);
void SetInputEqCrossoverGain(int ch, int choice);
int GetInputEqCrossoverGain(int ch);   // band 0's whole flag byte
void SetInputEqOn(int ch, int on);
int GetInputEqOn(int ch);
void SetInputEqShelving(int ch, int band, int on);
int IsInputEqShelving(int ch, int band);
void SetInputEqLowHpf(int ch, int on);
int IsInputEqLowHpf(int ch);
void SetInputEqLowHpfSlope(int ch, int slope);
int GetInputEqLowHpfSlope(int ch);
void SetInputEqBandParam(int ch, int band, int byte, int value);
int GetInputEqBandParam(int ch, int band, int byte);
void SetInputAtt(int ch, int value);
int GetInputAtt(int ch);   // the stored signed value
void SetAutoGainAdjustEnable(int on);
int GetAutoGainAdjustEnable();
void SetInputGainAdjust(int ch, int on);
int GetInputGainAdjust(int ch);

void SetOutputEqOn(int ch, int on);
int GetOutputEqOn(int ch);
void SetOutputEqBandParam(int ch, int band, int byte, int value);
int GetOutputEqBandParam(int ch, int band, int byte);
void SetOutputEqCrossoverGain(int ch, int choice);
int GetOutputEqBand0Flags(int ch);
int GetOutputEqCrossoverGain(int ch);
void SetOutputEqShelving(int ch, int band, int on);
int IsOutputEqShelving(int ch, int band);
void SetOutputEqHpfLpf(int ch, int band, int on);
int IsOutputEqHpfLpf(int ch, int band);
void SetOutputEqFilterSlope(int ch, int band, int slope);
int GetOutputEqFilterSlope(int ch, int band);
void SetOutputEqBandBypass(int ch, int band, int on);
int IsOutputEqBandBypass(int ch, int band);

// Where the EQ curve of a channel (or of the edit record) reads from.
struct InputEqSource {
  const uint8_t* bands;   // band 0's first byte
  const uint8_t* hpfOn;
  int hpfOnBit;
  const uint8_t* hpfSlope;
  int hpfSlopeShift;
  const uint8_t* hpfFrequency;
};
// False for a channel out of range.
bool GetInputEqAddresses(int ch, InputEqSource* source);

// The 24 band bytes an output EQ curve reads: of a channel in the Scene image, or of the edit
// record for -1; null for a channel out of range.
const uint8_t* GetOutputEqBands(int ch);

void StoreInputEqEditRecord(const uint8_t* hpf, uint8_t att, uint8_t eqOn, const uint8_t* bands);
void LoadInputEqEditRecord(uint8_t* hpf, uint8_t* att, uint8_t* eqOn, uint8_t* bands);
void StoreOutputEqEditRecord(uint8_t eqOn, const uint8_t* bands);
void LoadOutputEqEditRecord(uint8_t* eqOn, uint8_t* bands);
