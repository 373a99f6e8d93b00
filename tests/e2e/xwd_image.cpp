/*
 * Loads a screen dump whole into memory, checks its header and copies it pixel by pixel into a
 * bitmap. ReadXwd decodes the header with BigEndian, works out from it where the pixels start and
 * how long a row is, and has Channel pick each colour out of the assembled pixel. A failed check
 * gives an empty bitmap.
 */
#include "tests/e2e/xwd_image.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace e2e {

namespace {

// Positions of the header's 32-bit big-endian fields.
enum Field {
  kHeaderSize = 0,
  kPixmapFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColourCount = 19,
  kFieldCount = 25,
};
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kLsbFirst = 0;
constexpr uint32_t kBitsPerPixel24 = 24;   // packed: three bytes a pixel
constexpr uint32_t kBitsPerPixel32 = 32;
constexpr size_t kColourEntrySize = 12;

// The caller makes sure that four bytes follow from `at`. Widening before the shift keeps a first
// byte of 0x80 or more out of an int's sign bit.
uint32_t BigEndian(const std::vector<unsigned char>& data, size_t at) {
  return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) | data[at + 3];
}

// The 8-bit value under `mask` in `pixel`.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // With no bit set in the mask, the loop below would have nothing to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<uint8_t>((pixel & mask) >> shift);
}

}  // namespace

ui::Bitmap ReadXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < kFieldCount * 4) return {};
  std::array<uint32_t, kFieldCount> header{};
  for (size_t i = 0; i < header.size(); ++i) header[i] = BigEndian(data, i * 4);
  const uint32_t bits = header[kBitsPerPixel];
  if (header[kPixmapFormat] != kZPixmap || (bits != kBitsPerPixel24 && bits != kBitsPerPixel32)) return {};
  const size_t bytesPerPixel = bits / 8;
  // The pixels come after the header and the colour table: a 100-byte header with 256 colours puts
  // them at 100 + 256 * 12 = 3172.
  const size_t start = header[kHeaderSize] + header[kColourCount] * kColourEntrySize;
  const int width = static_cast<int>(header[kWidth]);
  const int height = static_cast<int>(header[kHeight]);
  const size_t stride = header[kBytesPerLine];
  if (data.size() < start + stride * static_cast<size_t>(height)) return {};

  ui::Bitmap bitmap = ui::Bitmap::Colour(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &data[start + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel];
      uint32_t pixel = 0;
      for (size_t i = 0; i < bytesPerPixel; ++i) {
        // The bytes 0x11, 0x22, 0x33 become 0x332211 with the low byte first, otherwise 0x112233.
        const size_t shift = header[kByteOrder] == kLsbFirst ? i : bytesPerPixel - 1 - i;
        pixel |= uint32_t{p[i]} << (8 * shift);
      }
      bitmap.SetPixel(x, y, ui::RGB(Channel(pixel, header[kRedMask]), Channel(pixel, header[kGreenMask]),
                                    Channel(pixel, header[kBlueMask])));
    }
  }
  return bitmap;
}

}  // namespace e2e
