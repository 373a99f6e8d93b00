#pragma once
// The last value sent for each byte whose echo has not come back yet. A setter that changes
// some bits of a byte composes the byte from here while its earlier write is on the way, so
// two quick edits of neighbouring bits do not lose the first one (the image still holds the
// old byte until the echo arrives).
#include <cstdint>

// An image byte is identified by the area code of its image (engine B and console B codes
// for those images) and its address.
//
// The byte to compose from: the last value sent while the image still shows a value from
// before that write, else the image's own value.
uint8_t PendingOrImageByte(int areaKey, int address, uint8_t imageValue);
// Notes a byte write of `sent` while the image holds `imageValue`.
void NotePendingByte(int areaKey, int address, uint8_t imageValue, uint8_t sent);
// Forgets every pending byte.
void ResetPendingBytes();
