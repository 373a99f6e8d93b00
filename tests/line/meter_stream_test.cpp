// The console double's meter levels: what it streams for the program's meter requests must
// expand into the meter image where the program's meters read, with every level changed from
// one frame to the next, or a run against it measures meters that stand still.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "controls/meters/level_meter.h"
#include "data/link/meter_frames.h"
#include "tests/support/console_double/meter_stream.h"

namespace {

using testsupport::Bytes;
using testsupport::MeterStream;

// The ids stand in the header as receiver, then sender, so a request carries 15 before 2.
constexpr uint8_t kPcId = 2;
constexpr uint8_t kConsoleId = 15;
// Set in an address, it asks for a run of image bytes from the position in the lower bits: 0x4000
// | 144 is 0x4090 and fills from byte 144. An address without it, such as 0x1100, asks for a block
// that lands in several places of the image.
constexpr int kRangeFlag = 0x4000;

// The wanted length follows the header high byte first: 300 goes out as 0x01 0x2C, 112 as 0x00
// 0x70.
Bytes Request(AreaCode area, int address, int length) {
  Bytes m(LINK_HEADER_SIZE);
  SetLinkHeader(m.data(), 2, static_cast<uint8_t>(area | LINK_OP_REQUEST), kConsoleId, kPcId, static_cast<uint16_t>(address));
  m.push_back(static_cast<uint8_t>(length >> 8));
  m.push_back(static_cast<uint8_t>(length));
  return m;
}

using MeterImage = std::array<uint8_t, METER_IMAGE_SIZE>;

// The next frames expanded into `image` as the program's receive path does; false when one
// is rejected.
bool ExpandNext(MeterStream& stream, MeterImage& image, AreaCode area, size_t expectedFrames) {
  const std::vector<MeterStream::Frame> frames = stream.NextFrames();
  if (frames.size() != expectedFrames) return false;
  for (const MeterStream::Frame& f : frames) {
    const int length = static_cast<int>(f.data.size());
    if (f.area != area || length > static_cast<int>(LINK_MAX_DATA)) return false;
    // The expander must account for the frame's full length. The image is not cleared here, so
    // bytes that no frame writes keep what the caller put there.
    if (ExpandMeterFrame(static_cast<uint32_t>(f.address), f.data.data(), image.data(), length) != length) return false;
  }
  return true;
}

// The frame count holds for one NextFrames call, not for the two calls together.
struct Streamed {
  const char* what;
  std::vector<Bytes> requests;
  AreaCode area;
  size_t frames;
  std::vector<std::pair<int, int>> filled;   // image (first byte, count) the frames fill
};

TEST(MeterStreamTest, EveryRequestedLevelChangesEachFrameWhereTheMetersRead) {
  // A block's 112 bytes spread over its places: 48 + 48 + 8 + 8 for 0x1100 and 48 + 48 + 16 for
  // 0x1000. A range at 336 after one at 144 adds a second frame, while 144 after 1024 drops the
  // earlier range.
  const Streamed cases[] = {
      {"the METER tab's block", {Request(AREA_METER, 0x1100, 112)}, AREA_METER, 1,
       {{1664, 48}, {1760, 48}, {1952, 8}, {1968, 8}}},
      {"ranges of one tick, on engine B", {Request(20, kRangeFlag | 144, 48), Request(20, kRangeFlag | 336, 48)}, 20, 2,
       {{144, 48}, {336, 48}}},
      {"a range longer than one message", {Request(AREA_METER, kRangeFlag | 1024, 300)}, AREA_METER, 2, {{1024, 300}}},
      {"a new list replaces the one before", {Request(AREA_METER, kRangeFlag | 1024, 8), Request(AREA_METER, kRangeFlag | 144, 4)},
       AREA_METER, 1, {{144, 4}}},
      {"a block replaces the ranges", {Request(AREA_METER, kRangeFlag | 144, 4), Request(AREA_METER, 0x1000, 112)}, AREA_METER, 1,
       {{144, 48}, {336, 48}, {432, 16}}},
  };
  for (const Streamed& c : cases) {
    SCOPED_TRACE(c.what);
    MeterStream stream;
    for (const Bytes& r : c.requests) EXPECT_TRUE(stream.Take(r));
    MeterImage before{}, after{};
    ASSERT_TRUE(ExpandNext(stream, before, c.area, c.frames));
    // The second frame is expanded over a copy of the first, so a level it fails to write stays
    // equal and is caught below.
    after = before;
    ASSERT_TRUE(ExpandNext(stream, after, c.area, c.frames));
    std::vector<bool> filled(METER_IMAGE_SIZE, false);
    for (const auto& [first, count] : c.filled) {
      for (int i = first; i < first + count; ++i) {
        filled[static_cast<size_t>(i)] = true;
        EXPECT_NE(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << "image byte " << i;
        EXPECT_LE(after[static_cast<size_t>(i)], METER_STEP_MAX) << "image byte " << i;
      }
    }
    // Both images began as zeros, so a value outside the filled ranges means a frame wrote where
    // nothing was asked. The status bytes are left out of this check.
    for (int i = 0; i < static_cast<int>(METER_IMAGE_SIZE); ++i) {
      if (i >= METER_STATUS_BYTE && i < METER_STATUS_BYTE + METER_STATUS_BYTES) continue;
      if (!filled[static_cast<size_t>(i)]) {
        EXPECT_EQ(after[static_cast<size_t>(i)], 0) << "image byte " << i << " is no meter asked for";
      }
    }
  }
}

// A refused request must leave the running levels alone: one frame still comes after the two
// refusals. The stop request is itself accepted, and a later range starts the levels again.
TEST(MeterStreamTest, TheStopRequestEndsTheLevelsAndOtherRequestsAskForNone) {
  MeterStream stream;
  ASSERT_TRUE(stream.Take(Request(AREA_METER, 0x1100, 112)));
  EXPECT_FALSE(stream.Take(Request(AREA_METER, 0x0100, 16))) << "a plain read of the meter image";
  EXPECT_FALSE(stream.Take(Request(AREA_SCENE, 0x1000, 112))) << "another area";
  EXPECT_EQ(stream.NextFrames().size(), 1u);
  EXPECT_TRUE(stream.Take(Request(AREA_METER, METER_FRAME_INVALID_FIRST, 1)));
  EXPECT_TRUE(stream.NextFrames().empty());
  ASSERT_TRUE(stream.Take(Request(AREA_METER, kRangeFlag | 144, 4)));
  EXPECT_EQ(stream.NextFrames().size(), 1u) << "asked again";
}

}  // namespace
