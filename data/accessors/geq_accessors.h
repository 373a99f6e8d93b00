#pragma once
// Graphic EQ accessors: GEQ 1-24 (g 0-23) on switch, gain range, 31 band gains, four notch
// filters, the LINK of a pair, and the GEQ panel's settings in Console Setup.
#include <cstdint>

constexpr int GEQ_RANGES = 4;
constexpr int GEQ_NOTCHES = 4;
constexpr int GEQ_NOTCH_FREQ_OFFSET = 8;

void SetGeqOn(int g, int on);
int IsGeqOn(int g);
void SetGeqRange(int g, int range);
int GetGeqRange(int g);   // 0-3, or -1
void SetGeqBandGain(int g, int band, int gain);
int GetGeqBandGain(int g, int band);
void SetGeqNotchOn(int g, int k, int on);
int IsGeqNotchOn(int g, int k);
void SetGeqNotchValue0(int g, int k, int frequency);
int GetGeqNotchValue0(int g, int k);
void SetGeqNotchValue1(int g, int k, int q);
int GetGeqNotchValue1(int g, int k);
// IsGeqLinked (g) comes with the pair queries of the scene map.
int GetGeqFaderLayer();   // 0-2 the band layers, 3 off the bands, -1 otherwise
void SetGeqMeterPoint(int n, int on);
void SetGeqPanelSetting(int value);
int GetGeqPatchWord(int g);
// The effect racks of the selected engine that run a branded model, 0-8 (more counts as 8).
constexpr int GEQ_HMX_RACKS_MAX = 8;
int GetHmxEffectRacks();
// Keeps g's band gains inside `range` and sends them (to the linked partner as well).
void ClampGeqBandsToRange(int g, int range);
void ToggleLowBit(uint8_t& byte);
