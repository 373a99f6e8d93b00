// The device list: the console family's USB-MIDI output names, the order of the entries, the
// selected USB-MIDI entry, and choices outside the list.
#include <string>
#include <vector>

#include "data/link/system_data_device_list.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

constexpr const char* kUsbOutNames[] = {
    "TORVAN USB OUT ", "TORVAN USB OUT", "TORVAN OUT ", "TORVAN OUT", "HR6N USB OUT ", "HR6N USB OUT",
    "HR6N OUT ",       "HR6N OUT",       "KM5TB USB OUT ", "KM5TB USB OUT", "KM5TB OUT ", "KM5TB OUT",
    "HR6N ",           "HR6N",           "KM5TB ",      "KM5TB",
};

// The longest matching name has to win. If "HR6N" were taken first for "HR6N USB OUT 1", the
// display text would keep " USB OUT 1" instead of giving "USB 1".
TEST(UsbOutNames, EveryEntryIsRecognisedAndShowsWhatFollowsIt) {
  for (const char* entry : kUsbOutNames) {
    std::string display;
    EXPECT_EQ(CSystemData::IsKnownUsbOutName(std::string(entry) + "1", &display), 1) << entry;
    EXPECT_EQ(display, "USB 1") << entry;
  }
  std::string display = "untouched";
  // With nothing after the name, the display text is the bare prefix, including its trailing
  // blank.
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("HR6N", &display), 1);
  EXPECT_EQ(display, "USB ");
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("Midi Through Port-0", &display), 0);
  EXPECT_EQ(CSystemData::IsKnownUsbOutName("hr6n usb out 1"), 0);   // the match is exact
}

TEST(PortNames, CompareIgnoresCase) {
  EXPECT_EQ(ComparePortNames("/dev/ttyS0", "/DEV/TTYs0"), 0);
  EXPECT_LT(ComparePortNames("/dev/ttyACM0", "/dev/ttyS0"), 0);
  // A name sorts after any name that is its own beginning.
  EXPECT_GT(ComparePortNames("/dev/ttyUSB10", "/dev/ttyUSB1"), 0);
}

TEST_F(StoreTest, SerialPortsComeFirstSortedThenTheConsoleOutputs) {
  CSystemData& sd = Start(false);
  // Set before the lists are filled, because filling the USB-MIDI part looks for this name to find
  // the selected entry.
  sd.m_szDevice = "HR6N USB OUT 2";
  EXPECT_EQ(sd.FillSerialPortList({"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyacm0",
                                   "/dev/" + std::string(40, 'x')}),   // too long to hold
            1);
  EXPECT_EQ(sd.FillMidiOutList({"HR6N USB OUT 2", "Midi Through Port-0", "KM5TB USB OUT 1", "HR6N USB OUT 1"}), 1);
  const std::vector<std::string> expected = {"/dev/ttyacm0", "/dev/ttyS1", "/dev/ttyUSB0",
                                             "HR6N USB OUT 1", "HR6N USB OUT 2", "KM5TB USB OUT 1"};
  EXPECT_EQ(sd.m_DeviceList.names, expected);
  // Four outputs were offered, but "Midi Through Port-0" is not a known console name and is left
  // out.
  EXPECT_EQ(sd.m_DeviceList.usbCount, 3);
  // The index counts from the start of the whole list: three serial ports, then the second
  // USB-MIDI entry, so 3 + 1 = 4.
  EXPECT_EQ(sd.m_DeviceList.selectedUsb, 4);

  // Listing again replaces the USB-MIDI part; a device that went away is no longer selected.
  EXPECT_EQ(sd.FillMidiOutList({"HR6N USB OUT 1"}), 0);
  EXPECT_EQ(sd.m_DeviceList.names.size(), 4u);
  EXPECT_EQ(sd.m_DeviceList.selectedUsb, -1);
  // Filling the serial part starts the list afresh and drops the USB-MIDI entries too, so the
  // serial ports must be listed before the MIDI outputs.
  EXPECT_EQ(sd.FillSerialPortList({}), 0);
  EXPECT_TRUE(sd.m_DeviceList.names.empty());
}

TEST_F(StoreTest, TheListHoldsAtMost34Devices) {
  CSystemData& sd = Start(false);
  std::vector<std::string> ports;
  for (int i = 0; i < 40; ++i) ports.push_back("/dev/ttyS" + std::to_string(100 + i));
  // 33 ports leave a single free place. The limit applies while names are added, before sorting,
  // so "HR6N USB OUT 2" gets the place although "HR6N USB OUT 1" would sort ahead of it.
  sd.FillSerialPortList(std::vector<std::string>(ports.begin(), ports.begin() + 33));
  sd.FillMidiOutList({"HR6N USB OUT 2", "HR6N USB OUT 1"});
  EXPECT_EQ(sd.m_DeviceList.names.size(), DEVICE_LIST_MAX);
  EXPECT_EQ(sd.m_DeviceList.names.back(), "HR6N USB OUT 2");   // the first one offered
  // Serial ports alone are held to the same limit: 40 offered, 34 kept.
  sd.FillSerialPortList(ports);
  EXPECT_EQ(sd.m_DeviceList.names.size(), DEVICE_LIST_MAX);
}

TEST_F(StoreTest, ChoosingAnEntryOutsideTheListChangesNothing) {
  CSystemData& sd = Start(false);
  sd.FillSerialPortList({"/dev/ttyS0"});
  sd.m_szDevice = "/dev/ttyS0";
  // With one entry only index 0 is valid. These are the index below it, the first one past the
  // end, and one past the largest possible list.
  for (int n : {-1, 1, 34}) {
    sd.SelectDevice(n);
    EXPECT_EQ(sd.m_szDevice, "/dev/ttyS0");
  }
}

}  // namespace
}  // namespace datatest
