#pragma once
// The library edit record: one program-wide record, outside every data area, in which the
// library windows edit a channel, EQ or dynamics library entry before it is stored or
// recalled. Accessors called with channel -1 read and write it at once and send nothing.
#include <cstdint>

#include "data/maps/scene_map.h"

constexpr int EDIT_RECORD_SEND_BIT_BYTES = 6;
constexpr int DYNAMICS_RECORD_SIZE = 8;
constexpr int EQ_BAND_SIZE = 4;

struct LibraryEditRecordFields {
  uint8_t divergenceLink;
  int8_t inputPan;   // -63 (L63) .. +63 (R63)
  uint8_t sendLevels[MIX_COUNT];   // send-byte form
  uint8_t preSendTapPoint;
  uint8_t sendPrePost[EDIT_RECORD_SEND_BIT_BYTES];
  uint8_t pairPanMode;
  uint8_t toStereo;
  uint8_t fixedMixPan;
  uint8_t sendOn[EDIT_RECORD_SEND_BIT_BYTES];
  uint8_t dynamicsAux[DYNAMICS_RECORD_SIZE];
  uint8_t dynamicsRecord[DYNAMICS_RECORD_SIZE];   // a gate or a compressor record
  uint8_t dynamicsLink;
  uint8_t dynamicsOn;
  uint8_t outputEqBands[OUTPUT_EQ_BANDS * EQ_BAND_SIZE];
  uint8_t outputEqOn;
  uint8_t inputEqBands[INPUT_EQ_BANDS * EQ_BAND_SIZE];
  uint8_t inputEqOn;
  int8_t attenuator;
  uint8_t hpfOn;
  uint8_t hpfFrequency;
  uint8_t hpfSlope;   // the slope value itself, 0-2
};

extern LibraryEditRecordFields LibraryEditRecord;

// Back to all zero (start-up and tests).
void ResetLibraryEditRecord();
