/*
 * Checks that messages, a count byte followed by the body, pack into marked frames and unpack to
 * the same bytes. Helpers build a message, strip a serial frame down to its compressed bytes and
 * expand a frame again; the tests compare these with worked byte sequences, then try the longest
 * body and malformed input. The serial and USB forms differ in their leading bytes, so packing and
 * unpacking must name the same head.
 */
#include "iface/common/frame_compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace iface {
namespace {

using Bytes = std::vector<uint8_t>;

// The count is a single byte, so a body may hold at most 255 bytes.
Bytes Message(const Bytes& body) {
  Bytes message(body.size() + 1);
  message[0] = static_cast<uint8_t>(body.size());
  std::copy(body.begin(), body.end(), message.begin() + 1);
  return message;
}

// The compressed bytes between the serial head and the 0xD1.
Bytes Compressed(const Bytes& body) {
  uint8_t frame[kMaxFrameBytes];
  const size_t n = PackFrame(frame, Message(body).data(), FrameHead::Serial);
  EXPECT_EQ(frame[0], kFrameStart);
  EXPECT_EQ(frame[n - 1], kFrameEnd);
  // The length read back covers all between the two marks, its own two bytes included: an 11-byte
  // frame gives 9, though the field holds 7.
  EXPECT_EQ(ReadFrameLength(frame + 1), n - 2);
  return Bytes(frame + 3, frame + n - 1);
}

// A serial frame is passed from the byte after 0xD0, a USB frame whole from its type byte. A
// refused frame gives an empty result.
Bytes Expanded(const Bytes& frameAfterStart, FrameHead head = FrameHead::Serial) {
  uint8_t out[kMaxMessageBytes];
  const size_t n = UnpackFrame(out, frameAfterStart.data(), frameAfterStart.size(), head);
  return Bytes(out, out + n);
}

Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

struct CompressionCase {
  const char* name;
  Bytes body;
  Bytes compressed;
};

TEST(FrameCompression, WorkedExamplesCompressAndExpandBack) {
  // 0xD4 to 0xDE mean 4 to 14 copies of the next byte, so 18 equal bytes split into 14 and 4. A
  // byte from 0xD0 to 0xDF is written as 0xDF and a second byte: high nibble the count less one,
  // low nibble the value's. Four 0xD0 give DF 30; fourteen 0xD5 split into 13 and 1, DF C5 DF 05.
  const CompressionCase cases[] = {
      {"run then reserved pair", {0x00, 0x00, 0x00, 0x00, 0x00, 0xD1, 0xD1}, {0xD5, 0x00, 0xDF, 0x11}},
      {"15 equal", Repeat(0x41, 15), {0xDE, 0x41, 0x41}},
      {"18 equal", Repeat(0x41, 18), {0xDE, 0x41, 0xD4, 0x41}},
      {"28 equal", Repeat(0x41, 28), {0xDE, 0x41, 0xDE, 0x41}},
      {"three stay literal", {0x07, 0x07, 0x07}, {0x07, 0x07, 0x07}},
      {"four become a run", {0x07, 0x07, 0x07, 0x07}, {0xD4, 0x07}},
      {"14 reserved", Repeat(0xD5, 14), {0xDF, 0xC5, 0xDF, 0x05}},
      {"no runs", {0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01}, {0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01}},
      {"run ended by reserved run",
       {0x10, 0x10, 0x10, 0x10, 0xD0, 0xD0, 0xD0, 0xD0, 0x11},
       {0xD4, 0x10, 0xDF, 0x30, 0x11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Compressed(c.body), c.compressed);
    uint8_t frame[kMaxFrameBytes];
    const Bytes message = Message(c.body);
    const size_t n = PackFrame(frame, message.data(), FrameHead::Serial);
    EXPECT_EQ(Expanded(Bytes(frame + 1, frame + n)), message);
  }
}

TEST(FrameCompression, SerialAndUsbHeadsOfOneMessage) {
  const Bytes message{0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01};
  uint8_t frame[kMaxFrameBytes];
  size_t n = PackFrame(frame, message.data(), FrameHead::Serial);
  EXPECT_EQ(Bytes(frame, frame + n),
            (Bytes{0xD0, 0x00, 0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01, 0xD1}));
  n = PackFrame(frame, message.data(), FrameHead::Usb);
  EXPECT_EQ(n, 11u);   // without the leading type byte
  // The returned size leaves out the type byte, so the bytes to send are n + 1.
  const Bytes usb(frame, frame + n + 1);
  EXPECT_EQ(usb, (Bytes{0xC4, 0xD0, 0x00, 0x07, 0xC4, 0x1F, 0x02, 0x06, 0x80, 0x00, 0x01, 0xD1}));
  EXPECT_EQ(Expanded(usb, FrameHead::Usb), message);
}

TEST(FrameCompression, ShortMessages) {
  uint8_t frame[kMaxFrameBytes] = {};
  const uint8_t empty[] = {0x00};
  ASSERT_EQ(PackFrame(frame, empty, FrameHead::Serial), 4u);
  EXPECT_EQ(Bytes(frame, frame + 4), (Bytes{0xD0, 0x00, 0x00, 0xD1}));
  const uint8_t status[] = {0x01, 0x00};
  ASSERT_EQ(PackFrame(frame, status, FrameHead::Serial), 5u);
  EXPECT_EQ(Bytes(frame, frame + 5), (Bytes{0xD0, 0x00, 0x01, 0x00, 0xD1}));
  EXPECT_EQ(PackFrame(frame, empty, FrameHead::Usb), 0u);
  EXPECT_EQ(PackFrame(frame, status, FrameHead::Usb), 0u);
}

TEST(FrameCompression, EveryByteValueRoundTripsAtMaximumLength) {
  Bytes body;
  // The first 128 bytes cycle through 0xD0 to 0xDF without a run, so each doubles; the rest are
  // runs of 14 to 28. That makes 256 + 31 = 287 compressed bytes, enough to need the length's high
  // byte.
  for (int i = 0; i < 255; ++i) body.push_back(static_cast<uint8_t>(i < 128 ? 0xD0 + i % 16 : i / 9));
  uint8_t frame[kMaxFrameBytes];
  const Bytes message = Message(body);
  const size_t n = PackFrame(frame, message.data(), FrameHead::Serial);
  ASSERT_LE(n, kMaxFrameBytes);
  for (size_t i = 1; i + 1 < n; ++i) EXPECT_NE(frame[i], kFrameStart) << i;
  EXPECT_EQ(Expanded(Bytes(frame + 1, frame + n)), message);
}

TEST(FrameCompression, ExpanderIsBoundedAndHandlesCodesTheCompressorNeverWrites) {
  // DF F3: sixteen 0xD3, a count the compressor never produces.
  Bytes out = Expanded({0x00, 0x02, 0xDF, 0xF3});
  ASSERT_EQ(out.size(), 17u);
  EXPECT_EQ(out[0], 16);
  EXPECT_EQ(Bytes(out.begin() + 1, out.end()), Repeat(0xD3, 16));

  // 19 runs of 14 expand past 256 bytes: refused, nothing beyond the buffer is touched.
  Bytes runs{0x00, 38};
  // 19 pairs are the 38 bytes the count field announces, and would expand to 266.
  for (int i = 0; i < 19; ++i) runs.insert(runs.end(), {0xDE, 0x55});
  uint8_t buffer[kMaxMessageBytes + 16];
  std::fill(std::begin(buffer), std::end(buffer), 0xEE);
  EXPECT_EQ(UnpackFrame(buffer, runs.data(), runs.size(), FrameHead::Serial), 0u);
  for (size_t i = kMaxMessageBytes; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xEE);

  // A count field larger than the bytes at hand.
  EXPECT_EQ(Expanded({0x00, 0x09, 0x01, 0x02}).size(), 0u);
}

}  // namespace
}  // namespace iface
