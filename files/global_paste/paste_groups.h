#pragma once
// The copying rules of the global paste between two memory images: which bytes and bits of
// each chosen channel, output, group or port move from the source into the destination, and
// which differences between the two make an item be skipped and reported. Nothing here
// touches a file; findings go to the result flags and, one line each, to the paste log.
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

// One paste's destination and source and where its log lines go.
struct PasteGroupContext {
  uint8_t* dst;
  const uint8_t* src;
  int kind;
  int slot;
  CLogFile* log;
};

// Writes "[kind][slot][channel][second] message" for the lowest set bit of `mask`; kind 0
// takes the unit messages. Nothing for an empty mask or a bit without a message.
void LogPairConflict(CLogFile* log, int kind, int slot, int channel, int second, uint32_t mask);
// Sets the finding's result bit and logs it.
void ReportFinding(const PasteGroupContext& x, int channel, int second, int bit);

// 1 when kind 1-3 ran its groups, else 0.
int PasteSceneGroups(int kind, int slot, uint8_t* dst, const uint8_t* src, CLogFile* log);
// 1 when kind 1-3 copied its names, else 0; the record's checksum is renewed either way.
int PasteNameGroups(int kind, int entry, uint8_t* dst, const uint8_t* src);
void PasteUnitPorts(int entry, const uint32_t* portMasks, uint8_t* dst, const uint8_t* src, CLogFile* log);
// The three section checksums of a scene image, stored high byte first and returned.
void UpdateSceneSums(uint8_t* image, uint16_t sums[3]);

// The drivers of PasteSceneGroups.
void PasteInputChannels(const PasteGroupContext& x);
void PasteStereoInputs(const PasteGroupContext& x);
void PasteMixes(const PasteGroupContext& x);
void PasteMatrices(const PasteGroupContext& x);
void PasteStereoOutputs(const PasteGroupContext& x);
void PasteDcaGroups(const PasteGroupContext& x);
void PasteEffects(const PasteGroupContext& x);
void PasteGeqLinks(const PasteGroupContext& x);
void PasteGeqs(const PasteGroupContext& x);

// A rewritten send pan of a channel whose VARI PAN LINK stays on.
void ReapplyLinkedSendPans(uint8_t* dst, int c);
