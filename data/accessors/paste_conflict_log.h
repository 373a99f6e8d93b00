#pragma once
// The paste log's conflict lines: one "[kind][slot][channel][second] message" line per finding,
// the message chosen by the finding's result bit. The global paste and the unit port copy of
// the selection sets both write through it.
#include <cstdint>

class CLogFile;

// Result bits of the scene and name paste.
enum PasteFinding : int {
  FINDING_CH_PAIR = 0,
  FINDING_MIX_PAIR = 1,
  FINDING_MATRIX_PAIR = 2,
  FINDING_LR_MONO = 3,
  FINDING_MIX_BUS_TYPE = 4,
  FINDING_PAN_MODE = 5,
  FINDING_INPUT_DCA = 6,
  FINDING_OUTPUT_DCA = 7,
  FINDING_INPUT_MUTE = 8,
  FINDING_OUTPUT_MUTE = 9,
  FINDING_PAN_LINK_OFF = 10,
  FINDING_SURROUND = 11,
  FINDING_GEQ_LINK_OFF = 16,
};
// Result bits of the unit paste.
enum UnitPasteFinding : int { FINDING_UNIT_TYPE = 0, FINDING_CARD_TYPE = 1 };
// Result bits that the paste engine itself sets.
constexpr int PASTE_RESULT_NOTHING = 30;
constexpr int PASTE_RESULT_NO_NAME = 31;

// Writes "[kind][slot][channel][second] message" for the lowest set bit of `mask`; kind 0
// takes the unit messages. Nothing for an empty mask, a bit without a message or no log.
void LogPairConflict(CLogFile* log, int kind, int slot, int channel, int second, uint32_t mask);
