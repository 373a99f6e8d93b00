#pragma once
// Meter frames: Meter-area writes at link address 4096 or more carry a packed payload whose
// pieces belong at fixed places of the Meter image, followed by two status bytes.
#include <array>
#include <cstdint>

// Link address forms of a Meter write.
constexpr uint32_t METER_TABLE_FORM_FIRST = 0x1000;
constexpr uint32_t METER_DIRECT_FORM_FIRST = 0x4000;
constexpr uint32_t METER_FRAME_INVALID_FIRST = 0xF000;
constexpr uint32_t METER_DIRECT_OFFSET_MASK = 0x0FFF;
// Meter image bytes that take the last two bytes of every frame.
constexpr int METER_STATUS_BYTE = 2140;
constexpr int METER_STATUS_BYTES = 2;

constexpr int METER_FRAME_ENTRIES = 63;
constexpr int METER_FRAME_MAX_SEGMENTS = 10;
constexpr int METER_FRAME_EMPTY_ENTRY = 31;

struct MeterSegment {
  uint16_t offset;   // in the Meter image
  uint16_t length;
};

struct MeterFrameEntry {
  uint16_t payload;   // bytes; the segment lengths add up to it
  uint8_t segmentCount;
  std::array<MeterSegment, METER_FRAME_MAX_SEGMENTS> segments;
};

extern const std::array<MeterFrameEntry, METER_FRAME_ENTRIES> MeterFrameTable;

// The frame index of a table-form address (-1 when its high byte is outside 16-63), with the
// offset added to the leading segments and how many of them take it.
int MeterFrameIndex(uint32_t address, int* offset, int* count);

// Scatters a frame into the Meter image (METER_IMAGE_SIZE bytes). Returns the frame bytes
// consumed (payload + 2), or 0 when the frame is rejected: bad address, the empty entry, a
// frame shorter than its entry says, or a piece that would land outside the image. A
// rejected frame changes nothing.
int ExpandMeterFrame(uint32_t address, const uint8_t* data, uint8_t* image, int length);
