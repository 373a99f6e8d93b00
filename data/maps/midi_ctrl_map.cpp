// MIDI control-change numbers to their words in the MIDI area: the reserved controllers
// have no word.
#include "data/maps/setup_maps.h"

const ReservedController kReservedControllers[] = {
    {0, "BANK SELECT    (MSB)"}, {6, "DATA ENTRY     (MSB)"}, {32, "BANK SELECT    (LSB)"},
    {38, "DATA ENTRY     (LSB)"}, {96, "DATA INC"},             {97, "DATA DEC"},
    {98, "NRPN           (LSB)"}, {99, "NRPN           (MSB)"}, {100, "RPN            (LSB)"},
    {101, "RPN            (MSB)"}, {255, ""},
};

namespace {
constexpr int kFirstWord = 4120;
constexpr int kLastNumber = 119;
constexpr uint8_t kEndRow = 255;
}  // namespace

int MidiCtrlNumberToAddress(int number) {
  if (number < 0 || number > kLastNumber) return -1;
  int reservedBelow = 0;
  for (const ReservedController* row = kReservedControllers; row->number != kEndRow; ++row) {
    if (row->number < number) ++reservedBelow;
  }
  return kFirstWord + 2 * (number - reservedBelow);
}
