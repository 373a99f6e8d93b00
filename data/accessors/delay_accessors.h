#pragma once
// Delay accessors (on, time, DELAY GANG) and the conversion of a delay time between its stored
// form (0.02-ms steps) and the display units of the current DELAY SCALE.
#include <cstdint>

enum DelayKind { DELAY_INPUT = 0, DELAY_OUTPUT = 1, DELAY_MONITOR = 2 };
enum DelayScale { SCALE_METER = 0, SCALE_FEET, SCALE_SAMPLE, SCALE_MSEC, SCALE_BEAT, SCALE_FRAME };

constexpr int DELAY_MAX_INPUT = 12500;    // 250 ms
constexpr int DELAY_MAX_OUTPUT = 50000;   // 1000 ms
constexpr int DELAY_MAX_MONITOR = 37500;  // 750 ms

int GetDelayMax(int kind);

void SetDelayOn(int isOutput, int ch, int on);
int GetDelayOn(int isOutput, int ch);
void SetDelayTime(int isOutput, int ch, int time);
int GetDelayTime(int isOutput, int ch);
void SetDelayTimeClamped(int kind, int ch, int time);
void SetDelayGang(int isOutput, int ch, int on);
int GetDelayGang(int isOutput, int ch);

double GetSampleRateKhz();
// Display units of the current scale to a stored time, clamped to the kind's maximum.
uint16_t DelayUnitsToTime(int kind, int value);
// A stored time to hundredths of a millisecond and to the current scale's display value;
// returns the display value's number of decimals (0 for an unknown scale, display unset).
int DelayTimeToUnits(int time, int* hundredths, int* display);
int GetMaxDelayInUnits(int kind);
