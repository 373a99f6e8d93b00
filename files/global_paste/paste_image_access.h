#pragma once
// Byte and bit access to a Scene image for the global paste: the address of an input
// channel's parameter by its section's block rule, the copy primitives and the readers of
// one image's pair, pan and link state.
#include <cstdint>

namespace paste {

constexpr int kStereoFirst = 96;
constexpr int kInputChannels = 112;
constexpr int kMixes = 48;
constexpr int kMatrices = 24;
constexpr int kSurroundMode = 2347;

inline bool IsStereo(int c) { return c >= kStereoFirst; }
// The channel's position inside its block (0-23 mono, 0-7 stereo).
int Index(int c);
// base + the block offset of c's section (no index).
int BlockBase(int base, int c);
// B(base, -, stride): the channel's address.
inline int Address(int base, int c, int stride = 1) { return BlockBase(base, c) + Index(c) * stride; }

void CopyBytes(uint8_t* dst, const uint8_t* src, int offset, int count);
void CopyBits(uint8_t* dst, const uint8_t* src, int offset, uint8_t mask);
inline void CopyBit(uint8_t* dst, const uint8_t* src, int offset, int bit) { CopyBits(dst, src, offset, uint8_t(1u << bit)); }
inline int Bit(const uint8_t* image, int offset, int bit) { return (image[offset] >> bit) & 1; }
void SetBit(uint8_t* image, int offset, int bit, bool on);

// b(base): the channel's bit in a bit row.
inline int ChannelBitAt(int base, int c) { return BlockBase(base, c) + Index(c) / 8; }
inline int ChannelBit(int c) { return Index(c) % 8; }
inline void CopyChannelBit(uint8_t* dst, const uint8_t* src, int base, int c) { CopyBit(dst, src, ChannelBitAt(base, c), ChannelBit(c)); }
// P(base): the pair flag of a mono input pair.
inline int PairFlagAt(int base, int c) { return base + (c >= 48 ? 888 : 0) + (c % 48) / 16; }
inline int PairFlagBit(int c) { return (c % 16) >> 1; }
// Bit m of a for outputs, and pair bit m of a.
inline void CopyOutputBit(uint8_t* dst, const uint8_t* src, int a, int m) { CopyBit(dst, src, a + m / 8, m % 8); }
inline int OutputPairBit(const uint8_t* image, int a, int m) { return Bit(image, a + m / 16, (m % 16) >> 1); }
inline void CopyOutputPairBit(uint8_t* dst, const uint8_t* src, int a, int m) { CopyBit(dst, src, a + m / 16, (m % 16) >> 1); }

int IsInputPairedIn(int c, const uint8_t* image);
int GetInputPairModeIn(int c, const uint8_t* image);
int IsInputPanModeBalIn(int c, const uint8_t* image);
int IsVariPanLinkedIn(int c, const uint8_t* image);
void ClearVariPanLink(int c, uint8_t* image);
int IsMixPairedIn(int m, const uint8_t* image);
int IsMixBusFixedIn(int m, const uint8_t* image);
int IsMatrixPairedIn(int k, const uint8_t* image);
int IsGeqLinkedIn(int g, const uint8_t* image);

// c's pan byte and its send byte to MIX m.
inline int PanAddress(int c) { return IsStereo(c) ? Address(6252, c) : Address(4164, c); }
inline int SendAddress(int c, int m) { return (IsStereo(c) ? Address(5868, c, 48) : Address(3012, c, 48)) + m; }

}  // namespace paste
