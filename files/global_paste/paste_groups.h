#pragma once
// The copying rules of the global paste between two memory images: which bytes and bits of
// each chosen channel, output, group or port move from the source into the destination, and
// which differences between the two make an item be skipped and reported. Nothing here
// touches a file; findings go to the result flags and, one line each, to the paste log.
#include <cstdint>

#include "data/accessors/paste_conflict_log.h"

class CLogFile;

// One paste's destination and source and where its log lines go.
struct PasteGroupContext {
  uint8_t* dst;
  const uint8_t* src;
  int kind;
  int slot;
  CLogFile* log;
};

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
