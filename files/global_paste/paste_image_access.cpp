/*
 * Finds and changes single bytes, bits and two-bit fields in scene images passed by the caller, so
 * source and destination can be queried alike. A channel query first gets its block from the base
 * address and channel, then its place inside that block from Index. Pair settings are stored once,
 * so both partners read the same bits.
 */
#include "files/global_paste/paste_image_access.h"

#include <algorithm>

#include "data/maps/scene_layout.h"

namespace paste {

namespace {
// The section a base address lies in decides its block strides.
const SceneInputBlocks& BlocksOf(int base) {
  // Pass the unadvanced base: an address already moved by a stride could fall into the wrong
  // section.
  if (base < 2686) return SLOW_BLOCKS;
  if (base < 10046) return QUICK_BLOCKS;
  return NORMAL_BLOCKS;
}
// Masking with 6 drops the lowest bit, so indexes 4 and 5 both shift by 4.
int TwoBitField(const uint8_t* image, int at, int c) { return (image[at] >> (Index(c) & 6)) & 3; }
}  // namespace

int Index(int c) { return IsStereo(c) ? (c - kStereoFirst) % STEREO_HALVES_PER_BLOCK : c % CHANNELS_PER_GROUP; }
int BlockBase(int base, int c) { return InputGroupRule(BlocksOf(base), base, c, 0); }

void CopyBytes(uint8_t* dst, const uint8_t* src, int offset, int count) { std::copy_n(src + offset, count, dst + offset); }
void CopyBits(uint8_t* dst, const uint8_t* src, int offset, uint8_t mask) {
  dst[offset] = uint8_t((dst[offset] & ~mask) | (src[offset] & mask));
}
void SetBit(uint8_t* image, int offset, int bit, bool on) {
  image[offset] = uint8_t(on ? image[offset] | 1u << bit : image[offset] & ~(1u << bit));
}

// Stereo channels count as paired without reading the image.
int IsInputPairedIn(int c, const uint8_t* image) {
  if (IsStereo(c)) return 1;
  return Bit(image, BlockBase(2832, c) + Index(c) / 16, (Index(c) % 16) >> 1);
}
int GetInputPairModeIn(int c, const uint8_t* image) {
  return TwoBitField(image, BlockBase(IsStereo(c) ? 5808 : 4314, c) + Index(c) / 8, c);
}
int IsInputPanModeBalIn(int c, const uint8_t* image) {
  return TwoBitField(image, BlockBase(IsStereo(c) ? 5809 : 2834, c) + Index(c) / 8, c) == 3;
}
int IsVariPanLinkedIn(int c, const uint8_t* image) {
  const int base = IsStereo(c) ? 6293 : 4287;
  return Bit(image, ChannelBitAt(base, c), ChannelBit(c));
}
void ClearVariPanLink(int c, uint8_t* image) {
  const int base = IsStereo(c) ? 6293 : 4287;
  SetBit(image, ChannelBitAt(base, c), ChannelBit(c), false);
}
int IsMixPairedIn(int m, const uint8_t* image) { return OutputPairBit(image, 9776, m); }
int IsMixBusFixedIn(int m, const uint8_t* image) { return OutputPairBit(image, 2208, m); }
int IsMatrixPairedIn(int k, const uint8_t* image) { return OutputPairBit(image, 9956, k); }
// Must match the addressing in PasteGeqLinks.
int IsGeqLinkedIn(int g, const uint8_t* image) { return Bit(image, 19824 + g / 16, (g / 2) % 8); }

}  // namespace paste
