#include "platform/ui/png_art.h"

#include <png.h>

#include <QFile>
#include <QResource>
#include <QSysInfo>
#include <array>
#include <cstring>
#include <vector>

namespace ui {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkHeadBytes = 8;   // length, type
constexpr size_t kChunkCrcBytes = 4;
constexpr size_t kIhdrBytes = 13;
constexpr const char* kHotSpotKey = "HotSpot";   // a cursor's hot spot travels as this text

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Where libpng reads the file from.
struct ReadCursor {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  if (n > cursor->size - cursor->at) png_error(png, "truncated");
  std::memcpy(out, cursor->data + cursor->at, n);
  cursor->at += n;
}

// A damaged file ends the read through the jump; warnings say nothing the picture needs.
void OnWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit samples in the image's 32-bit order: blue, green, red, alpha in memory
// on a little-endian machine, alpha first on a big-endian one; a filler where there is no alpha.
void SetUpSampleTransforms(png_structp png, bool alpha) {
  png_set_expand(png);   // grey below 8 bits and transparency chunks to full samples
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  if (littleEndian) png_set_bgr(png);
  else png_set_swap_alpha(png);
  if (!alpha) png_set_filler(png, 0xFF, littleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
}

// The palette as pixels, with the transparency chunk's alpha when there is one.
std::array<QRgb, 256> PalettePixels(png_structp png, png_infop info, ColourMap mapColour) {
  std::array<QRgb, 256> table{};
  png_colorp palette = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &palette, &count);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
  for (int i = 0; i < count && i < 256; ++i) {
    const int a = i < alphaCount ? alpha[i] : 0xFF;
    table[static_cast<size_t>(i)] = qRgba(palette[i].red, palette[i].green, palette[i].blue, a);
    if (mapColour) table[static_cast<size_t>(i)] = mapColour(table[static_cast<size_t>(i)]);
  }
  return table;
}

// libpng reports a damaged file by a jump back into this frame: what the jump may leave half
// made lives in the caller's. A palette picture is read as its indices, one byte each, and
// looked up in the palette: far less work than libpng's own expansion, pass after pass.
bool ReadPixels(png_structp png, png_infop info, ReadCursor* cursor, ColourMap mapColour, QImage* image,
                std::vector<uint8_t>* indices, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, cursor, ReadFromMemory);
  png_read_info(png, info);
  const bool paletted = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  if (paletted) png_set_packing(png);
  else SetUpSampleTransforms(png, alpha);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  *image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const size_t rowBytes = static_cast<size_t>(width) * (paletted ? 1 : 4);
  if (image->isNull() || png_get_rowbytes(png, info) != rowBytes) return false;
  if (paletted) indices->resize(rowBytes * static_cast<size_t>(height));
  rows->resize(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    (*rows)[static_cast<size_t>(y)] = paletted ? indices->data() + rowBytes * static_cast<size_t>(y) : image->scanLine(y);
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  if (paletted) {
    const std::array<QRgb, 256> table = PalettePixels(png, info, mapColour);
    for (int y = 0; y < height; ++y) {
      const uint8_t* from = (*rows)[static_cast<size_t>(y)];
      auto* to = reinterpret_cast<QRgb*>(image->scanLine(y));
      for (int x = 0; x < width; ++x) to[x] = table[from[x]];
    }
  } else if (mapColour) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
      for (int x = 0; x < width; ++x) row[x] = mapColour(row[x]);
    }
  }
  return true;
}

}  // namespace

QByteArray ReadArtFile(const QString& path) {
  const QResource resource(path);
  if (resource.isValid()) return resource.uncompressedData();
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ReadPngHeader(const QByteArray& png, PngHeader* header) {
  const auto* data = reinterpret_cast<const uint8_t*>(png.constData());
  const size_t size = static_cast<size_t>(png.size());
  if (size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0) return false;
  bool haveHeader = false;
  for (size_t at = kSignatureBytes; at + kChunkHeadBytes <= size;) {
    const uint32_t length = BigEndian32(data + at);
    const char* type = reinterpret_cast<const char*>(data + at + 4);
    const uint8_t* body = data + at + kChunkHeadBytes;
    if (length > size - at - kChunkHeadBytes) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= kIhdrBytes) {
      header->width = static_cast<int>(BigEndian32(body));
      header->height = static_cast<int>(BigEndian32(body + 4));
      const int bitDepth = body[8], colourType = body[9];
      header->oneBit = bitDepth == 1 && (colourType == PNG_COLOR_TYPE_PALETTE || colourType == PNG_COLOR_TYPE_GRAY);
      haveHeader = header->width > 0 && header->height > 0;
    } else if (std::memcmp(type, "tEXt", 4) == 0) {
      const std::string text(reinterpret_cast<const char*>(body), length);
      const size_t end = text.find('\0');
      if (end != std::string::npos && text.compare(0, end, kHotSpotKey) == 0) header->hotSpot = text.substr(end + 1);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      break;   // what the header needs comes before the pixels
    }
    at += kChunkHeadBytes + length + kChunkCrcBytes;
  }
  return haveHeader;
}

QImage DecodePng(const QByteArray& file, ColourMap mapColour) {
  ReadCursor cursor{reinterpret_cast<const uint8_t*>(file.constData()), static_cast<size_t>(file.size()), 0};
  if (cursor.size < kSignatureBytes || png_sig_cmp(cursor.data, 0, kSignatureBytes) != 0) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  QImage image;
  std::vector<uint8_t> indices;
  std::vector<png_bytep> rows;
  const bool read = info && ReadPixels(png, info, &cursor, mapColour, &image, &indices, &rows);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read ? image : QImage();
}

}  // namespace ui
