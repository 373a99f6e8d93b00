// The interface-library loader: the library the settings choose, bound and checked, and each
// way a library can fail with its own message.
#include <filesystem>

#include "data/store/settings_keys.h"
#include "tests/data/link_fixture.h"

namespace linktest {
namespace {

using testsupport::TestIfaceVariant;
using testsupport::TestInterface;

TEST_F(LinkTest, AnAcceptedLibraryIsBoundAndItsLineOpened) {
  // Only ten characters of the version count, and "1, 0, 0, 1" is exactly ten long, so the
  // trailing " test" is ignored.
  CSystemData& sd = Start();   // reports "1, 0, 0, 1 test": equal in its first ten bytes
  ASSERT_TRUE(sd.m_hInterfaceLib);
  EXPECT_TRUE(endpoint.boxes.empty());
  EXPECT_EQ(sd.m_nLoadedType, 1);
  EXPECT_EQ(sd.m_nMaxDataLen, 240);
  EXPECT_TRUE(gInterfaceEntryPoints.MessageSend && gInterfaceEntryPoints.SetCommSignal &&
              gInterfaceEntryPoints.GetTXWtSemaLastCount);
  // A serial library binds no USB connect call.
  EXPECT_EQ(gInterfaceEntryPoints.UsbConnectOnOff, nullptr);
  EXPECT_EQ(sd.m_bLineOpen, 1);

  const TestIfaceStatus status = iface->Status();
  EXPECT_EQ(status.initCalls, 1);
  EXPECT_STREQ(status.initPort, "/dev/ttyS0");   // the configured COM1 is not listed
  EXPECT_EQ(status.initWaitMs, 200);
  EXPECT_EQ(status.initBaud, 115200);
  EXPECT_EQ(status.initSequenceNumbers, 1);
  EXPECT_EQ(status.loopBack, 1);
  EXPECT_EQ(status.activeSense, 1);

  // A second load returns 0 and leaves the loaded library and its type as they were.
  EXPECT_EQ(sd.LoadInterfaceLibrary(), 0);   // one is loaded already
  EXPECT_EQ(sd.m_nLoadedType, 1);

  // Freeing closes the line once, outside any receive call, and clears the entry points, so
  // nothing may call through them afterwards.
  sd.FreeInterfaceLibrary();
  EXPECT_EQ(sd.m_hInterfaceLib, nullptr);
  EXPECT_EQ(sd.m_nLoadedType, INTERFACE_NONE_LOADED);
  EXPECT_EQ(sd.m_bLineOpen, 0);
  EXPECT_EQ(gInterfaceEntryPoints.MessageReceive, nullptr);
  EXPECT_EQ(iface->Status().closeCalls, 1);
  EXPECT_EQ(iface->Status().closedDuringReceive, 0);
}

// The cases fail at different stages: no file, a version that does not match, a missing function,
// and a host kind whose library is absent. In the last one a good libzep.so is present but is not
// the library asked for.
TEST_F(LinkTest, EachLoadFailureHasItsOwnMessageAndLeavesTheProgramOffline) {
  struct Case {
    const char* file;   // nullptr: no library in the folder
    TestIfaceVariant variant;
    const char* device;
    int hostKind;
    const char* message;
  } cases[] = {
      {nullptr, TestIfaceVariant::Good, "COM1", 1, "ZEP.DLL Load Error"},
      {"libzep.so", TestIfaceVariant::OldVersion, "COM1", 1, "ZEP.DLL Version Error"},
      {"libquillon.so", TestIfaceVariant::NoUsbConnect, "HR6N USB OUT 1", 1, "QUILLON.DLL Function Load Error"},
      {"libzep.so", TestIfaceVariant::Good, "COM1", 0, "WEL.DLL Load Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A failed load clears this flag, so it is raised again for each case to show that the case
    // itself clears it.
    gbStartAllowed = 1;
    endpoint.boxes.clear();
    // Both names are removed so that a library from the previous case cannot satisfy this one.
    for (const char* f : {"libzep.so", "libquillon.so"}) std::filesystem::remove(folder / f);
    // The settings are read while the store is constructed, so they have to be in place before it
    // is created.
    SetSetting(INI_SYSTEM, INI_KEY_HOST, std::to_string(c.hostKind));
    SetSetting(INI_HOST, INI_KEY_DEVICE, c.device);
    line.midi = {c.device};
    TestInterface::WriteVersionFile(folder.Path(), "1, 0, 0, 1");
    if (c.file) iface = std::make_unique<TestInterface>(folder.Path(), c.file, c.variant);
    store = std::make_unique<CSystemData>();

    EXPECT_EQ(endpoint.boxes, std::vector<std::string>{c.message});
    EXPECT_EQ(gbStartAllowed, 0);
    EXPECT_EQ(store->m_bOffline, 1);
    EXPECT_EQ(store->m_hInterfaceLib, nullptr);
    EXPECT_EQ(gInterfaceEntryPoints.MessageSend, nullptr);
    if (c.file) {
      // A library that is refused never has its line opened.
      EXPECT_EQ(iface->Status().initCalls, 0);
    }
    store.reset();
    iface.reset();
  }
}

// The function whose absence stops a USB-MIDI device is not required for a serial one.
TEST_F(LinkTest, ALibraryWithoutUsbConnectServesASerialDevice) {
  iface = std::make_unique<TestInterface>(folder.Path(), "libzep.so", TestIfaceVariant::NoUsbConnect);
  store = std::make_unique<CSystemData>();
  EXPECT_TRUE(endpoint.boxes.empty());
  EXPECT_TRUE(store->m_hInterfaceLib);
}

TEST_F(LinkTest, TheVersionCheckUsesTheKeyOfTheInterfaceKind) {
  CSystemData& sd = Start();
  TestInterface::WriteVersionFile(folder.Path(), "2, 0, 0, 0");
  ASSERT_EQ(sd.m_VersionData.Load(sd.m_szAppDir), 0);
  // Text after the tenth character is ignored, while "2, 0, 0, 1" differs in the tenth and is
  // refused.
  EXPECT_EQ(sd.CheckLibraryVersion("2, 0, 0, 0 and more"), 1);
  EXPECT_EQ(sd.CheckLibraryVersion("2, 0, 0, 1"), 0);
  EXPECT_EQ(sd.CheckLibraryVersion("2, 0"), 0);
  // Texts under ten characters compare blank-padded, as the version file's value is.
  TestInterface::WriteVersionFile(folder.Path(), "1.0.0.1");
  ASSERT_EQ(sd.m_VersionData.Load(sd.m_szAppDir), 0);
  EXPECT_EQ(sd.CheckLibraryVersion("1.0.0.1"), 1);
  EXPECT_EQ(sd.CheckLibraryVersion("1.0.0.1   x"), 1);
  EXPECT_EQ(sd.CheckLibraryVersion("1.0.0.10"), 0);
  EXPECT_EQ(sd.CheckLibraryVersion("1.0.0"), 0);
  sd.m_VersionData = CVersionData{};   // no expected version: nothing matches
  EXPECT_EQ(sd.CheckLibraryVersion("2, 0, 0, 0"), 0);
  // Even an empty text is refused when there is no expected version, so a missing version entry
  // cannot let a library through.
  EXPECT_EQ(sd.CheckLibraryVersion(""), 0);
}

}  // namespace
}  // namespace linktest
