/*
 * Checks how a port name is cut down to its device name, and which result an unknown name, an
 * empty name or a send on an unopened port gives.
 */
#include "platform/sys/midi_port.h"

#include <gtest/gtest.h>

namespace {

TEST(MidiPort, DeviceNamesDropTheClientAndAlsaNumbers) {
  // Only the text up to the first colon goes, so later colons stay. With alsa set a final number
  // pair such as 20:0 goes too, but the plain 2 of "Port 2" stays.
  const struct {
    const char* port;
    bool alsa;
    const char* device;
  } cases[] = {
      {"HR6N:HR6N USB OUT 1", false, "HR6N USB OUT 1"},
      {"a2j:HR6N [20] (capture): HR6N USB IN 1", false, "HR6N [20] (capture): HR6N USB IN 1"},
      {"HR6N USB:HR6N USB OUT 1 20:0", true, "HR6N USB OUT 1"},
      {"Midi Through:Midi Through Port-0 14:0", true, "Midi Through Port-0"},
      {"Client:Port 2", true, "Port 2"},
      {"NoClient", false, "NoClient"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::MidiDeviceName(c.port, c.alsa), c.device) << c.port;
}

TEST(MidiPort, MissingDevicesAndClosedPortsAreReported) {
  plat::MidiOut out;
  EXPECT_EQ(out.Open("no such device"), plat::MidiResult::ErrNotFound);
  EXPECT_FALSE(out.IsOpen());
  const uint8_t bytes[] = {0xF0, 0xF7};
  EXPECT_EQ(out.Send(bytes, sizeof bytes), plat::MidiResult::ErrArg);
  plat::MidiIn in;
  EXPECT_EQ(in.Open("", [](const uint8_t*, size_t) {}), plat::MidiResult::ErrArg);
}

}  // namespace
