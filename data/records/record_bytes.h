#pragma once
// Small helpers for the fields of console records: blank-padded texts without terminator and
// 16-bit values in either byte order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline void PutBlankPadded(uint8_t* at, size_t size, const char* text) {
  std::memset(at, ' ', size);
  std::memcpy(at, text, std::min(size, std::strlen(text)));
}

inline void PutWordBigEndian(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value & 0xFF);
}

inline void PutWordLittleEndian(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value & 0xFF);
  at[1] = uint8_t(value >> 8);
}

inline uint16_t GetWordBigEndian(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }
inline uint16_t GetWordLittleEndian(const uint8_t* at) { return uint16_t(at[1] << 8 | at[0]); }
