/*
 * Decides from the scene's pair flags whether a range of channels holds a linked pair, and from
 * the surround setup whether a range of MIXes touches the surround buses.
 */
#include "screens/channel/copy/ch_copy_rules.h"

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

// A pair flag of the slow section with no getter of its own.
constexpr int kInputPairFlag453 = 453;

// One bit serves both members of a pair: channels 18 and 19 are pair 9 and read bit 1.
bool InputPairFlag453(int c) {
  const CSystemData* sd = CSystemData::Instance();
  const int address = InputPairFlagAddress(kInputPairFlag453, c);
  return sd && address > 0 && sd->GetSceneBit(address, (c >> 1) & 7) != 0;
}

bool InputPairLinked(int c) {
  return IsInputChannelPaired(c) || GetInputGainGang(c) || GetInputAbLink(c) || GetInputPairFlag438(c) ||
         GetInputPairFlag441(c) || GetInputGateLink(c) || GetInputCompLink(c) || GetDelayGang(0, c) ||
         InputPairFlag453(c) || GetInputSurroundLink(c) || GetInputPairPanMode(c) != 0;
}

bool OutputPairLinked(int c) {
  return IsOutputChannelPaired(c) || GetOutputPairFlag2211(c) || GetOutputPairFlag2214(c) || GetOutputCompLink(c) ||
         GetDelayGang(1, c);
}

}  // namespace

bool RangeHasLinkedPair(bool output, int lo, int hi) {
  // hi | 1 lets an odd lo reach the last pair: 5 to 8 visits 5, 7 and 9, where a limit of 8 would
  // miss pair 8/9.
  for (int c = lo; c <= (hi | 1); c += 2)
    if (output ? OutputPairLinked(c) : InputPairLinked(c)) return true;
  return false;
}

// An overlap test of inclusive ranges, so lo must not be above hi.
bool MoveCrossesSurroundBuses(int lo, int hi) {
  return lo < MIX_COUNT && hi < MIX_COUNT && IsSurroundBus(SURROUND_FIRST_MIX) &&
         lo < SURROUND_FIRST_MIX + SURROUND_SENDS && hi >= SURROUND_FIRST_MIX;
}
