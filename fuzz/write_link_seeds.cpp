// Writes the seeds of the link decoders under the folder given, each message framed by the
// program's own packers: frame_unpack/ (one frame per file, byte 0 the head),
// serial_frames/ and usb_sysex/ (the whole stream of frames, cut into reads).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "iface/common/frame_compression.h"
#include "iface/common/sequence_number.h"
#include "iface/usb/usb_sysex_frame.h"
#include "fuzz/seed_files.h"

namespace {

using seeds::AsReads;
using seeds::Bytes;
using seeds::Write;

// Link messages, count byte first: a status answer, a connect answer, short events, runs of
// ordinary and reserved bytes, and the longest message.
std::vector<Bytes> Messages() {
  std::vector<Bytes> messages = {
      {0x01, 0x00},
      {0x01, 0x01},
      {0x06, 0x30, 0x1F, 0x12, 0x01, 0x99, 0x00},
      {0x05, 0x10, 0x02, 0x0F, 0x01, 0xA4},
      {0x08, 0x20, 0x12, 0x0F, 0xD0, 0xD1, 0xDF, 0xD5, 0x00},
  };
  Bytes runs = {0};
  for (int i = 0; i < 20; ++i) runs.push_back(0x40);
  for (int i = 0; i < 17; ++i) runs.push_back(0xD3);
  for (int i = 0; i < 4; ++i) runs.push_back(0x7F);
  runs[0] = static_cast<uint8_t>(runs.size() - 1);
  messages.push_back(runs);
  Bytes longest(256);
  longest[0] = 255;
  for (size_t i = 1; i < longest.size(); ++i) longest[i] = static_cast<uint8_t>(i * 7);
  messages.push_back(longest);
  // The same events as the console link sends them: with a sequence number behind them.
  uint16_t counter = 0xFFFE;
  for (size_t i = 3; i < 5; ++i) {
    Bytes numbered = messages[i];
    numbered.resize(numbered.size() + iface::kSequenceBytes);
    numbered[iface::kSourceByte] = iface::kConsoleLinkId;
    iface::AppendSequenceNumber(numbered.data(), counter);
    messages.push_back(numbered);
  }
  return messages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SEED-FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  Bytes serialStream;
  Bytes usbStream;
  int n = 0;
  for (Bytes message : Messages()) {
    message.resize(iface::kMaxMessageBytes);
    const std::string name = "message" + std::to_string(n++);
    uint8_t frame[iface::kMaxFrameBytes];
    const size_t serial = iface::PackFrame(frame, message.data(), iface::FrameHead::Serial);
    serialStream.insert(serialStream.end(), frame, frame + serial);
    Bytes unpackSeed = {0};
    unpackSeed.insert(unpackSeed.end(), frame + 1, frame + serial);
    Write(folder / "frame_unpack" / (name + ".serial"), unpackSeed);
    if (const size_t usb = iface::PackFrame(frame, message.data(), iface::FrameHead::Usb)) {
      unpackSeed = {1};
      unpackSeed.insert(unpackSeed.end(), frame, frame + usb + 1);
      Write(folder / "frame_unpack" / (name + ".usb"), unpackSeed);
    }
    uint8_t sysex[iface::kMaxSysexFrameBytes];
    const size_t sysexBytes = iface::PackSysexMessage(sysex, message.data());
    usbStream.insert(usbStream.end(), sysex, sysex + sysexBytes);
  }
  for (const size_t readBytes : {1, 64, 255}) {
    const std::string name = "reads" + std::to_string(readBytes);
    Write(folder / "serial_frames" / name, AsReads(serialStream, readBytes));
    Write(folder / "usb_sysex" / name, AsReads(usbStream, readBytes));
  }
  return 0;
}
