#pragma once
// What the store resets in its own images: the status images as they stand before any console
// reports (the engine's card slots marked empty, the fixed bytes of both status areas) and the
// flagged port labels of a Unit record.
#include <cstdint>

void InitEngineStatusImage(uint8_t* image);
void InitConsoleStatusImage(uint8_t* image);

// Port labels whose first byte has bit 7 set become 0xAD "---". The "UN" checksum is left
// to the caller.
void ResetFlaggedPortLabels(uint8_t* unit);
