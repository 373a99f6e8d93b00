// Opening and reopening the line, and switching between a serial and a USB-MIDI device.
#include <filesystem>

#include "tests/data/link_fixture.h"

namespace linktest {
namespace {

using testsupport::TestIfaceVariant;
using testsupport::TestInterface;

constexpr const char* kUsbDevice = "HR6N USB OUT 1";

class LineTest : public LinkTest {
 protected:
  // The device names are offered here, before any test creates the store, because the entry
  // numbers used below depend on this list.
  void SetUp() override {
    LinkTest::SetUp();
    line.serial = {"/dev/ttyS0", "/dev/ttyS1"};
    line.midi = {kUsbDevice};
  }
  // Index of the USB-MIDI entry: after the two serial ports.
  static constexpr int kUsbEntry = 2;
};

TEST_F(LineTest, AnotherPortOfTheSameKindOnlyReopensTheLine) {
  CSystemData& sd = Start();
  sd.m_nInterfaceType = INTERFACE_SERIAL;
  // The choices run 0, 1, 0, 1, 0. Each one closes and reopens the line, even the first, which
  // picks the port already in use: one open at the start plus five makes 6 opens and 5 closes.
  for (int i = 0; i < 5; ++i) sd.SelectDevice(i % 2);   // the receive thread keeps polling meanwhile
  const TestIfaceStatus status = iface->Status();
  EXPECT_EQ(status.initCalls, 6);
  EXPECT_EQ(status.closeCalls, 5);
  // The line must never be closed while the receive thread is inside a receive call of the
  // library.
  EXPECT_EQ(status.closedDuringReceive, 0);
  EXPECT_STREQ(status.initPort, "/dev/ttyS0");
  EXPECT_EQ(sd.m_szPrevDevice, "/dev/ttyS0");

  // The same thread still delivers.
  sd.m_bOffline = 0;
  iface->Feed(Message(AREA_NAME, 1, {'n'}));
  // Delivery happens on the receive thread, so the test waits for the message instead of checking
  // at once.
  EXPECT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1; }));
}

TEST_F(LineTest, ADeviceOfTheOtherKindSwapsTheLibraryAndTheReceiveThread) {
  CSystemData& sd = Start();
  // The USB-MIDI library has to be in the folder before the device is chosen, since choosing it
  // loads the library.
  TestInterface usb(folder.Path(), "libquillon.so");
  sd.m_nInterfaceType = INTERFACE_USB_MIDI;
  sd.SelectDevice(kUsbEntry);
  ASSERT_TRUE(sd.m_hInterfaceLib);
  EXPECT_EQ(sd.m_nLoadedType, 2);
  EXPECT_EQ(sd.m_szDevice, kUsbDevice);
  EXPECT_EQ(sd.m_szPrevDevice, kUsbDevice);
  EXPECT_EQ(iface->Status().closeCalls, 1);
  EXPECT_EQ(iface->Status().closedDuringReceive, 0);
  EXPECT_STREQ(usb.Status().initPort, kUsbDevice);
  // Entry points follow the kind of line: the USB connect call is bound and the serial signal call
  // is null again, so callers must test the pointer before using it.
  EXPECT_TRUE(gInterfaceEntryPoints.UsbConnectOnOff);
  EXPECT_EQ(gInterfaceEntryPoints.SetCommSignal, nullptr);

  // The new thread reads the new library.
  sd.m_bOffline = 0;
  usb.Feed(Message(AREA_NAME, 2, {'u'}));
  EXPECT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1; }));
  EXPECT_EQ(sd.m_abyName[2], 'u');
}

TEST_F(LineTest, AFailedSwitchFallsBackToThePreviousDeviceAndLibrary) {
  CSystemData& sd = Start();   // no USB-MIDI library in the folder
  sd.m_nInterfaceType = INTERFACE_USB_MIDI;
  sd.SelectDevice(kUsbEntry);
  // The failed load is reported once, then device, interface type and library all return to the
  // serial ones.
  EXPECT_EQ(endpoint.boxes, std::vector<std::string>{"QUILLON.DLL Load Error"});
  EXPECT_EQ(sd.m_szDevice, "/dev/ttyS0");
  EXPECT_EQ(sd.m_nInterfaceType, INTERFACE_SERIAL);
  ASSERT_TRUE(sd.m_hInterfaceLib);
  EXPECT_EQ(sd.m_nLoadedType, 1);
  // The serial line was opened at the start and again by the fallback.
  EXPECT_EQ(iface->Status().initCalls, 2);
  sd.m_bOffline = 0;
  iface->Feed(Message(AREA_NAME, 3, {'s'}));
  EXPECT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1; }));
}

TEST_F(LineTest, ALineThatDoesNotOpenStillLoopsBack) {
  TestInterface::WriteVersionFile(folder.Path(), "1, 0, 0, 1");
  iface = std::make_unique<TestInterface>(folder.Path(), "libzep.so");
  // Must come before the store is created, because its constructor loads the library and opens the
  // line.
  iface->SetInitResult(VX4E_INIT_FAILED);
  store = std::make_unique<CSystemData>();
  store->SetView(nullptr, &view);
  // A failed open still counts as an open line, with loop-back on and active sensing off, so that
  // fed messages are received.
  EXPECT_EQ(store->m_bLineOpen, 1);
  EXPECT_EQ(iface->Status().activeSense, 0);
  EXPECT_EQ(iface->Status().loopBack, 1);
  store->m_bOffline = 0;
  iface->Feed(Message(AREA_NAME, 4, {'f'}));
  EXPECT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1; }));
}

}  // namespace
}  // namespace linktest
