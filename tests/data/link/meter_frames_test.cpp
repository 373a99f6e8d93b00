// Meter frames: where each form puts its payload, and which frames are refused unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "data/link/link_message.h"
#include "data/link/meter_frames.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A frame whose byte i is i + 1 (so every destination shows which byte landed there).
Bytes Frame(int payload) {
  // The status bytes follow the payload. The frames used here stay well below 255 bytes, so no
  // value repeats and none is 0, the value the images are filled with.
  Bytes f(static_cast<size_t>(payload + METER_STATUS_BYTES));
  std::iota(f.begin(), f.end(), uint8_t{1});
  return f;
}

struct Landing {
  int imageOffset;
  int frameByte;   // index into the frame
};

struct FrameCase {
  const char* name;
  uint32_t address;
  int payload;
  std::vector<Landing> landings;   // a sample of where bytes must land
};

// Guards the table the expansion relies on: the segments of an entry must use up its payload
// exactly, and none may reach past the image.
TEST(MeterFrames, TheTableIsConsistent) {
  for (int i = 0; i < METER_FRAME_ENTRIES; ++i) {
    const MeterFrameEntry& e = MeterFrameTable[static_cast<size_t>(i)];
    int sum = 0;
    for (int s = 0; s < e.segmentCount; ++s) {
      const MeterSegment& seg = e.segments[static_cast<size_t>(s)];
      sum += seg.length;
      EXPECT_LE(seg.offset + seg.length, static_cast<int>(METER_IMAGE_SIZE)) << "entry " << i;
    }
    EXPECT_EQ(sum, e.payload) << "entry " << i;
  }
  EXPECT_EQ(MeterFrameTable[METER_FRAME_EMPTY_ENTRY].segmentCount, 0);
}

// The high byte less 0x10 often gives the index, as 0x1F00 gives 15, but the low byte can select
// another entry: 0x2010 is 16 and 0x2020 is 48. Addresses below 0x1000 or from 0x4000 on have no
// table entry and give -1.
TEST(MeterFrames, IndexOffsetAndCountOfTableForms) {
  struct Case {
    uint32_t address;
    int index, offset, count;
  } cases[] = {
      {0x1000, 0, 0, 0},  {0x1F00, 15, 0, 0},  {0x2250, 60, 8, 10}, {0x1405, 4, 8, 3},
      {0x2010, 16, 16, 1}, {0x2020, 48, 8, 1},  {0x2170, 57, 8, 5},  {0x2268, 62, 0, 10},
      {0x1A06, 10, 6, 2},  {0x3600, 38, 0, 3},  {0x0F00, -1, 0, 0},  {0x4000, -1, 0, 0},
  };
  for (const Case& c : cases) {
    int offset = -1;
    int count = -1;
    EXPECT_EQ(MeterFrameIndex(c.address, &offset, &count), c.index) << std::hex << c.address;
    if (c.index < 0) continue;
    EXPECT_EQ(offset, c.offset) << std::hex << c.address;
    EXPECT_EQ(count, c.count) << std::hex << c.address;
  }
}

// In entry 0, frame bytes 0 to 47 land from 144 and byte 48 starts again at 336. For 0x2250 the
// low byte 80 shifts just the last two segments, while 0x2268 shifts them by 104 - 96 = 8. The
// direct form takes the address less 0x4000, so 0x4100 lands at 256.
TEST(MeterFrames, PayloadLandsWhereEachFormSays) {
  const FrameCase cases[] = {
      {"entry 0", 0x1000, 112, {{144, 0}, {191, 47}, {336, 48}, {432, 96}, {447, 111}}},
      {"low byte on the last two segments", 0x2250, 20,
       {{712, 0}, {736, 2}, {880, 14}, {1664 + 80, 16}, {1760 + 80, 18}}},
      {"doubled and rescaled offset", 0x1405, 14, {{2232, 0}, {2248, 4}, {2334, 8}}},
      {"rebased low byte", 0x2268, 20, {{896, 0}, {952, 14}, {1952 + 8, 16}, {1968 + 8, 18}}},
      {"direct form", 0x4100, 8, {{256, 0}, {263, 7}}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t image[METER_IMAGE_SIZE] = {};
    const Bytes frame = Frame(c.payload);
    ASSERT_EQ(ExpandMeterFrame(c.address, frame.data(), image, static_cast<int>(frame.size())),
              c.payload + METER_STATUS_BYTES);
    for (const Landing& l : c.landings) {
      EXPECT_EQ(image[l.imageOffset], frame[static_cast<size_t>(l.frameByte)]) << "image " << l.imageOffset;
    }
    // Whatever the form, the status bytes go to one fixed place in the image.
    EXPECT_EQ(image[METER_STATUS_BYTE], frame[static_cast<size_t>(c.payload)]);
    EXPECT_EQ(image[METER_STATUS_BYTE + 1], frame[static_cast<size_t>(c.payload + 1)]);
  }
}

// Each case must return 0 and leave the image alone. Entry 0 needs 112 payload bytes plus the
// status bytes, so a length of 113 is too short for it.
TEST(MeterFrames, RefusedFramesChangeNothing) {
  struct Case {
    const char* name;
    uint32_t address;
    int length;
  } cases[] = {
      {"empty entry", 0x2F00, 40},
      {"invalid address", 0xF000, 10},
      {"plain image address", 0x0100, 10},
      {"table form shorter than its entry", 0x1000, 113},
      {"direct address past the image", 0x4A81, 4},
      {"direct payload past the image", 0x4A70, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t image[METER_IMAGE_SIZE] = {};
    // Frame adds the status bytes again, so they are taken off here to get exactly c.length bytes.
    const Bytes frame = Frame(c.length - METER_STATUS_BYTES);
    EXPECT_EQ(ExpandMeterFrame(c.address, frame.data(), image, c.length), 0);
    EXPECT_TRUE(std::all_of(std::begin(image), std::end(image), [](uint8_t b) { return b == 0; }));
  }
}

}  // namespace
