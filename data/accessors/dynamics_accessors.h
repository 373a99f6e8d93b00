#pragma once
// Dynamics accessors: the gate of every input channel, the compressor of every input and
// output channel, their on switches and pair LINKs. Channel -1 is the library edit record,
// whose one 8-byte record serves both the gate and the compressor.
#include <cstdint>

constexpr int DYN_KEY_SOURCE_MASK = 0x0F;
constexpr int DYN_TYPE_SHIFT = 4;
constexpr int DYN_FILTER_BIT = 7;   // gate: filter off; compressor: filter on / LPF type
constexpr int DYN_FREQ_OFFSET = 4;  // a key-in frequency stores knob + 4
constexpr int GATE_RANGE_ZERO = 70;
constexpr int DYN_THRESHOLD_ZERO = 54;

void SetInputGateParam(int ch, int byte, int value);
int GetInputGateParam(int ch, int byte);
void SetInputCompParam(int ch, int byte, int value);
int GetInputCompParam(int ch, int byte);
void SetOutputCompParam(int ch, int byte, int value);
int GetOutputCompParam(int ch, int byte);
void SetCompParam(int isOutput, int ch, int byte, int value);
int GetCompParam(int isOutput, int ch, int byte);

void SetInputGateThreshold(int ch, int knob);
void SetInputGateAttack(int ch, int value);
void SetInputGateDecay(int ch, int value);
void SetInputGateHold(int ch, int value);
void SetInputGateRange(int ch, int knob);
void SetInputGateKeyInSource(int ch, int source);
void SetGateKeyInFilterFreq(int ch, int filter, int value);
void SetGateKeyInFilterOff(int ch, int filter, int off);

void SetCompThreshold(int isOutput, int ch, int knob);
void SetCompRatio(int isOutput, int ch, int value);
void SetCompAttack(int isOutput, int ch, int value);
void SetCompRelease(int isOutput, int ch, int value);
void SetCompGain(int isOutput, int ch, int value);
void SetCompWidth(int isOutput, int ch, int value);
void SetCompKnee(int isOutput, int ch, int knee);
void SetCompKeyInSource(int isOutput, int ch, int source);
void SetCompKeyInFilterFreq(int isOutput, int ch, int value);
void SetCompKeyInFilterOn(int isOutput, int ch, int on);
void SetCompKeyInFilterType(int type, int isOutput, int ch, int on);

void SetInputGateOn(int ch, int on);
int GetInputGateOn(int ch);
void SetInputCompOn(int ch, int on);
int GetInputCompOn(int ch);
void SetOutputCompOn(int ch, int on);
int GetOutputCompOn(int ch);
void SetInputGateLink(int ch, int on);
int GetInputGateLink(int ch);
void SetInputCompLink(int ch, int on);
int GetInputCompLink(int ch);
void SetOutputCompLink(int ch, int on);
int GetOutputCompLink(int ch);

void StoreDynamicsEditRecord(uint8_t on, uint8_t link, const uint8_t* record, const uint8_t* aux);
void LoadDynamicsEditRecord(uint8_t* on, uint8_t* link, uint8_t* record, uint8_t* aux);
