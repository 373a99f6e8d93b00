#pragma once
// Checksums the simulated console stamps into its image sets: a block is n 32-bit words,
// the last holding the 2-letter tag in its lower two bytes and the checksum in its upper
// two, low byte first.
#include <cstddef>
#include <cstdint>

#include "sim/virtual_cmu.h"

// XOR of the first n - 1 little-endian words, folded to 16 bits.
uint16_t VirtualCmuBlockChecksum(const uint8_t* block, size_t words);
void VirtualCmuStampChecksum(uint8_t* block, size_t words);
// Stamps the three scene sections, the patch, the unit and the name block of one set.
void VirtualCmuUpdateChecksums(VirtualCmu& cmu, VirtualCmuSet& set);
