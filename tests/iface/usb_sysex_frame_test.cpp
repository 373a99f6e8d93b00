/*
 * Checks the conversion between link messages and the MIDI SysEx frames that carry them, in both
 * directions. Sending packs a payload into 7-bit bytes behind a header and ends it with a checksum
 * and F7; receiving takes the body between F0 and F7, checks its header, then unpacks it against
 * the checksum. The helpers build frames from a message or from a raw payload, so malformed
 * payloads can be tried too. The last tests cover the assembler that finds bodies in a byte stream
 * and the pause derived from the previous message's size.
 */
#include "iface/usb/usb_sysex_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "iface/common/frame_compression.h"
#include "iface/usb/quillon_library.h"
#include "iface/usb/sysex_assembler.h"

namespace iface {
namespace {

using Bytes = std::vector<uint8_t>;

// The frame of a link message, built as the library sends it.
Bytes SysexOf(Bytes message) {
  // PackSysexMessage gets a pointer but no length, so the copy is padded to the full message size;
  // the first byte tells how many bytes follow.
  message.resize(kMaxMessageBytes);
  uint8_t frame[kMaxSysexFrameBytes];
  return Bytes(frame, frame + PackSysexMessage(frame, message.data()));
}

// Frames the payload bytes as they are. Packing comes first because BuildSysexFrame needs the
// packed size and the sum that Pack7Bit yields.
Bytes SysexOfPayload(const Bytes& payload) {
  uint8_t frame[2 * kMaxFrameBytes];
  uint32_t sum = 0;
  const size_t packed = Pack7Bit(frame + kSysexPayloadOffset, payload.data(), payload.size(), &sum);
  return Bytes(frame, frame + BuildSysexFrame(frame, packed, sum));
}

// Unpacks a whole frame F0 ... F7 the way the receiver does.
int Unpack(const Bytes& frame, Bytes* payload) {
  const Bytes body(frame.begin() + 1, frame.end() - 1);
  const int checksum = CheckSysexHeader(body.data(), body.size());
  // A refused header gets its own code, to tell it from the -1 of Unpack7Bit.
  if (checksum < 0) return -2;
  payload->assign(600, 0);
  const int n = Unpack7Bit(payload->data(), payload->size(), body.data() + kSysexHeaderBytes,
                           body.size() - kSysexBodyOverheadBytes, checksum);
  if (n >= 0) payload->resize(static_cast<size_t>(n));
  return n;
}

TEST(UsbSysexFrame, WorkedFramesByteForByte) {
  EXPECT_EQ(SysexOf({0x06, 0x30, 0x1F, 0x12, 0x01, 0x99, 0x00}),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x16, 0x4A, 0x57, 0x20, 0x20, 0x38, 0x42, 0x34, 0x32, 0x00,
                   0x30, 0x40, 0x50, 0x00, 0x06, 0x30, 0x1F, 0x12, 0x01, 0x50, 0x19, 0x00, 0x51, 0x23, 0xF7}));
  // The length 0x0B is 11: eight header bytes after it plus three packed ones. Those eleven add up
  // to 0x1C2, whose low seven bits are the checksum 0x42.
  EXPECT_EQ(SysexOfPayload({0x01, 0x00}),
            (Bytes{0xF0, 0x43, 0x00, 0x7E, 0x00, 0x0B, 0x4A, 0x57, 0x20, 0x20, 0x38, 0x42, 0x34, 0x32, 0x00,
                   0x01, 0x00, 0x42, 0xF7}));
}

TEST(UsbSysexFrame, PayloadsOfEverySizeRoundTrip) {
  for (size_t size = 0; size <= 300; ++size) {
    Bytes payload(size);
    for (size_t i = 0; i < size; ++i) payload[i] = static_cast<uint8_t>(i * 37 + size);
    const Bytes frame = SysexOfPayload(payload);
    // MIDI data bytes stay below 0x80; a set high bit inside the frame would read as a status
    // byte.
    for (size_t i = 1; i + 1 < frame.size(); ++i) ASSERT_LT(frame[i], 0x80) << size;
    Bytes back;
    ASSERT_EQ(Unpack(frame, &back), static_cast<int>(size));
    EXPECT_EQ(back, payload) << size;
  }
}

TEST(UsbSysexFrame, TheReceiverIgnoresTheLengthButNotTheChecksumOrHeader) {
  Bytes frame = SysexOf({0x06, 0x30, 0x1F, 0x12, 0x01, 0x99, 0x00});
  Bytes payload;
  frame[5] = 0x33;   // length low
  EXPECT_EQ(Unpack(frame, &payload), 11);
  // The copies keep the altered length, which was just accepted, so each refusal comes from the
  // one byte changed in that copy.
  Bytes badSum = frame;
  badSum[badSum.size() - 2] += 1;
  EXPECT_EQ(Unpack(badSum, &payload), -1);
  Bytes badTag = frame;
  badTag[8] = 'X';
  EXPECT_EQ(Unpack(badTag, &payload), -2);
  EXPECT_EQ(CheckSysexHeader(frame.data() + 1, 5), -1);   // too short to hold a header
  // The output bound holds even for a frame that would rebuild more.
  uint8_t small[4];
  // The 14 packed bytes rebuild 11, and only four fit.
  EXPECT_EQ(Unpack7Bit(small, sizeof small, frame.data() + kSysexPayloadOffset, 14, frame[frame.size() - 2]), -1);
}

// What UnpackSysexBody makes of a whole frame F0 ... F7: the message, or the result code.
Bytes UnpackBody(const Bytes& frame, int* result) {
  const Bytes body(frame.begin() + 1, frame.end() - 1);
  Bytes message(kMaxMessageBytes);
  *result = UnpackSysexBody(message.data(), body.data(), body.size());
  // Zero and the negative codes both leave the message empty, so callers must look at the result
  // to tell them apart.
  message.resize(*result > 0 ? static_cast<size_t>(*result) : 0);
  return message;
}

TEST(UsbSysexFrame, BodiesUnpackToTheMessageOrAreRefused) {
  // A count of 255 and as many data bytes: the largest message a one-byte count can describe.
  Bytes longest(256, 0xD3);
  longest[0] = 255;
  for (const Bytes& message : {Bytes{0x06, 0x30, 0x1F, 0x12, 0x01, 0x99, 0x00}, Bytes{0x03, 0xD0, 0xD1, 0x41}, longest}) {
    int result = 0;
    EXPECT_EQ(UnpackBody(SysexOf(message), &result), message);
  }
  int result = 0;
  EXPECT_EQ(UnpackBody(SysexOfPayload({0x01, 0x00}), &result), (Bytes{0x01, 0x00}));   // the status answer
  // A short payload whose count byte claims more than it holds is no message.
  for (const Bytes& payload : {Bytes{0xFF, 0x00}, Bytes{0x02, 0x01}, Bytes{0x01}}) {
    UnpackBody(SysexOfPayload(payload), &result);
    EXPECT_EQ(result, 0);
  }
  // A count of zero with nothing behind it is complete, unlike {0x01}, which promises a byte it
  // lacks.
  EXPECT_EQ(UnpackBody(SysexOfPayload({0x00}), &result), (Bytes{0x00}));
  Bytes wrongTag = SysexOfPayload({0x01, 0x00});
  wrongTag[7] = 'X';
  UnpackBody(wrongTag, &result);
  EXPECT_EQ(result, kBodyHeaderRefused);
  UnpackBody(Bytes(kSysexBodyOverheadBytes + 1, 0), &result);   // F0 and F7 around 13 bytes
  EXPECT_EQ(result, kBodyHeaderRefused);
}

TEST(SysexAssembler, BodiesAcrossBlocksAndOversizeBodies) {
  std::vector<Bytes> bodies;
  std::vector<size_t> dropped;
  SysexAssembler assembler([&](const uint8_t* body, size_t n) { bodies.emplace_back(body, body + n); },
                           [&](size_t n) { dropped.push_back(n); });
  const Bytes first = {0xF0, 0x43, 0x01, 0x02};
  const Bytes rest = {0x03, 0xF7, 0x55, 0xF0, 0x09, 0xF7};   // noise between bodies is ignored
  // This body has no F7 yet, so the assembler must hold it until the next Feed.
  assembler.Feed(first.data(), first.size());
  EXPECT_TRUE(bodies.empty());
  assembler.Feed(rest.data(), rest.size());
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], (Bytes{0x43, 0x01, 0x02, 0x03}));
  EXPECT_EQ(bodies[1], (Bytes{0x09}));

  // Between F0 and F7 lie kBufferSize + 8 bytes, eight too many. The drop is reported once, as
  // kBufferSize, and the body after it must arrive unharmed.
  Bytes huge(SysexAssembler::kBufferSize + 10, 0x11);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  const Bytes next = {0xF0, 0x22, 0xF7};
  assembler.Feed(huge.data(), huge.size());
  assembler.Feed(next.data(), next.size());
  EXPECT_EQ(dropped, (std::vector<size_t>{SysexAssembler::kBufferSize}));
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[2], (Bytes{0x22}));
}

TEST(LongMessagePause, TwoMillisecondsPerWhole64BytesAndAtLeastTwo) {
  const struct {
    size_t previousBytes;
    uint32_t pauseMs;
  } cases[] = {{0, 2}, {63, 2}, {64, 2}, {127, 2}, {128, 4}, {200, 6}, {512, 16}};
  // Whole division sets the pause: 127 / 64 = 1 gives 2 ms and 200 / 64 = 3 gives 6 ms, while
  // sizes below 64 get the minimum.
  for (const auto& c : cases) EXPECT_EQ(LongMessagePauseMs(c.previousBytes), c.pauseMs) << c.previousBytes;
}

}  // namespace
}  // namespace iface
