/*
 * Reads and writes a channel's delay switch, time and gang bit in the scene area. The helpers turn
 * isOutput and ch into a flag target or a word address, which the public functions hand to the
 * param layer. A channel outside its side's range yields NO_FLAG, or for times an early return or
 * 0, so no address is computed for it. Times are clamped against GetDelayMax before they are sent.
 */
#include "data/accessors/delay_accessors.h"

#include <algorithm>

#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"

using namespace param;

namespace {

constexpr int kStereoGangFirstBit = 2;

bool InRange(int isOutput, int ch) { return isOutput ? IsOutputChannel(ch) : IsInputChannel(ch); }

int TimeAddress(int isOutput, int ch) {
  return isOutput ? NormalOutputWordAddress(SC_OUTPUT_DELAY_TIME, ch) : NormalInputWordAddress(SC_INPUT_DELAY_TIME, ch);
}

FlagTarget OnFlag(int isOutput, int ch) {
  if (!InRange(isOutput, ch)) return NO_FLAG;
  // Each STEREO half has its own delay-on bit.
  return isOutput ? FlagInArea(AREA_SCENE, NormalOutputBitAddress(SC_OUTPUT_DELAY_ON, ch), ch & 7)
                  : FlagInArea(AREA_SCENE, NormalInputBitAddress(SC_INPUT_DELAY_ON, ch), ch & 7);
}

FlagTarget GangFlag(int isOutput, int ch) {
  if (!InRange(isOutput, ch)) return NO_FLAG;
  if (isOutput) {
    int bit = IsStereoOutput(ch) ? StereoBus(ch) + kStereoGangFirstBit : PairBit(ch);
    return FlagInArea(AREA_SCENE, OutputPairFlagAddress(SC_MIX_DELAY_GANG, ch), bit);
  }
  // Dropping the lowest bit gives both halves of a stereo pair the same gang bit; other channels
  // use PairBit.
  int bit = IsStereoHalf(ch) ? (ch >> 1) & 3 : PairBit(ch);
  return FlagInArea(AREA_SCENE, InputPairFlagAddress(SC_INPUT_DELAY_GANG, ch), bit);
}

}  // namespace

void SetDelayOn(int isOutput, int ch, int on) { WriteFlag(OnFlag(isOutput, ch), on); }
int GetDelayOn(int isOutput, int ch) { return ReadFlag(OnFlag(isOutput, ch)); }

void SetDelayTime(int isOutput, int ch, int time) {
  if (!InRange(isOutput, ch)) return;
  SendWord(AREA_SCENE, TimeAddress(isOutput, ch), std::clamp(time, 0, GetDelayMax(isOutput ? DELAY_OUTPUT : DELAY_INPUT)));
}

int GetDelayTime(int isOutput, int ch) { return InRange(isOutput, ch) ? GetWord(AREA_SCENE, TimeAddress(isOutput, ch)) : 0; }

// The kind doubles as isOutput, DELAY_INPUT being 0 and DELAY_OUTPUT 1. An input time of 13000
// becomes 12500 here and passes the inner clamp unchanged.
void SetDelayTimeClamped(int kind, int ch, int time) { SetDelayTime(kind, ch, std::clamp(time, 0, GetDelayMax(kind))); }

void SetDelayGang(int isOutput, int ch, int on) { WriteFlag(GangFlag(isOutput, ch), on); }
int GetDelayGang(int isOutput, int ch) { return ReadFlag(GangFlag(isOutput, ch)); }
