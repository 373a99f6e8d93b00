#pragma once
// The racks' tape sums: TAPE-W2's words 1 + 5 of a rack, kept when its type or its word 8
// turns the tape's level coupling on; the rack page's REC LVL follows them. Program-wide, set by
// the view and by the page, on the UI thread.
#include <cstdint>

uint16_t& EffectTapeSum(int rack);
void ResetEffectTapeSums();
