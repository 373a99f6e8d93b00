/*
 * Tests how the store reads its settings from the ini file, which values it replaces or refuses,
 * and when it writes them back. Most tests start a store through Reader, change keys in the file
 * with Write, call ReadSettings again and look at the members. Start-up and exit also write to the
 * same file, so a test that needs a clean state removes it first. The last tests go the other way,
 * from members to keys.
 */
#include <fstream>
#include <sstream>

#include "data/store/data_file_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/startup_hooks.h"
#include "platform/sys/ini_file.h"
#include "tests/data/store_fixture.h"
#include "tests/support/pty_pair.h"

namespace datatest {
namespace {

class SettingsTest : public StoreTest {
 protected:
  std::filesystem::path Ini() const { return folder / "VX4E.ini"; }
  void Write(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(plat::IniWriteString(Ini(), section, key, value));
  }
  std::string Read(const char* section, const char* key) const {
    // The marker default makes an absent key differ from every real value the tests write.
    return plat::IniReadString(Ini(), section, key, "<missing>");
  }
  // An empty value reads as the default; this tells an empty key from a missing one.
  bool HasLine(const std::string& line) const {
    std::ifstream in(Ini());
    for (std::string text; std::getline(in, text);) {
      // getline removes only the '\n', so the '\r' of a Windows line end has to go before the
      // comparison.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text == line) return true;
    }
    return false;
  }
  // A store that only reads the settings, with the given device list.
  CSystemData& Reader(std::vector<std::string> devices = {"COM1", "COM3"}) {
    // The list is replaced after start-up, so the new names take effect at the next ReadSettings,
    // which the tests call themselves.
    Start();
    store->m_DeviceList.names = std::move(devices);
    return *store;
  }
};

TEST_F(SettingsTest, DefaultsWithoutAFile) {
  ASSERT_FALSE(std::filesystem::exists(Ini()));
  CSystemData& sd = Reader();
  EXPECT_EQ(Read("HOST", "WAITTIME"), "26");   // start-up leaves the key in the new file
  // Start-up has just created the file; without this removal the defaults would not be read from
  // nothing.
  std::filesystem::remove(Ini());
  sd.ReadSettings();
  EXPECT_EQ(sd.m_nHostKind, 1);
  EXPECT_EQ(sd.m_szDevice, "COM1");
  EXPECT_EQ(sd.m_nBaudRate, 115200);
  EXPECT_EQ(sd.m_nRecvInterval, 200);
  EXPECT_EQ(sd.m_nDebugLevel, 0);
  EXPECT_EQ(sd.m_nUploadWait, 0);
  EXPECT_EQ(sd.m_nWaitTime, 26);
  EXPECT_EQ(sd.m_bDiagnostic, 0);
  EXPECT_EQ(sd.m_bMeterRequest, 1);
  EXPECT_EQ(sd.m_nMeterInterval, 60);
  EXPECT_EQ(sd.m_nMaxDataLen, 240);
  // Unset channel pairs count up from 1: entry 0 is 1 and entry 47 is 48.
  for (int i = 0; i < REMOTE_CHANNEL_PAIRS; ++i) EXPECT_EQ(sd.m_nRemoteChAssign[i], i + 1);
  EXPECT_EQ(sd.m_nRemoteMixAssign + sd.m_nRemoteMatrixAssign + sd.m_nRemoteStereoAssign +
                sd.m_nRemoteAttAssign + sd.m_nRemoteInEqAssign + sd.m_nRemoteOutEqAssign +
                sd.m_nRemoteSceneAssign + sd.m_nRemoteMachine,
            0);
  EXPECT_EQ(sd.m_strRemoteMidiIn, "");
}

TEST_F(SettingsTest, DeviceMustBeListed) {
  // COM1 stands second on purpose: a result of COM1 then means the default was found, and COM3
  // means the fall back to the first name.
  CSystemData& sd = Reader({"COM3", "COM1"});
  std::filesystem::remove(Ini());
  sd.ReadSettings();
  EXPECT_EQ(sd.m_szDevice, "COM1");   // the default, found further down the list
  Write("HOST", "DEVICE", "COM9");
  sd.ReadSettings();
  EXPECT_EQ(sd.m_szDevice, "COM3");   // gone: the first listed device
  Write("HOST", "DEVICE", "com3");
  sd.ReadSettings();
  EXPECT_EQ(sd.m_szDevice, "COM3");   // names compare case-sensitively: not found, first
  sd.m_DeviceList.names.clear();
  sd.ReadSettings();
  EXPECT_EQ(sd.m_szDevice, "");
}

TEST_F(SettingsTest, ASerialDeviceGivenByItsPathIsKeptWholeAndListed) {
  testsupport::PtyPair pty;
  // A by-id style name, longer than any scanned port name.
  const std::filesystem::path link = folder / "usb-VX4E_Serial_Console_0123456789ABCDEF-if00-port0";
  std::filesystem::create_symlink(pty.PortPath(), link);
  CSystemData& sd = Reader({"/dev/ttyS0", "USB MIDI OUT"});
  // One USB-MIDI entry makes the last name the USB one, so a serial path has to be inserted ahead
  // of it.
  sd.m_DeviceList.usbCount = 1;
  for (const std::string& path : {pty.PortPath(), link.string()}) {
    SCOPED_TRACE(path);
    Write("HOST", "DEVICE", path.c_str());
    sd.ReadSettings();
    EXPECT_EQ(sd.m_szDevice, path);
    const auto& names = sd.m_DeviceList.names;
    ASSERT_GE(names.size(), 3u);
    // Counting from the end keeps this valid in the second round, whether or not the first path is
    // still listed.
    EXPECT_EQ(names[names.size() - 2], path) << "among the serial ports, before the USB-MIDI entries";
    EXPECT_EQ(names.back(), "USB MIDI OUT");
  }
  // A path that names nothing is no device.
  Write("HOST", "DEVICE", (folder / "gone").string().c_str());
  sd.ReadSettings();
  EXPECT_EQ(sd.m_szDevice, "/dev/ttyS0");
}

TEST_F(SettingsTest, NumberRangeRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    // A pointer to member lets one loop check a different field for each row.
    int32_t CSystemData::*member;
    int expected;
  };
  // The rows sit on both sides of each limit. INTERVAL accepts 100 to 500 and otherwise becomes
  // 200. The lower limit of BAUDRATE is itself refused: 2400 gives 115200, while 2401 is kept.
  // DIAG has no range, and any non-zero number is stored as 1.
  const Case cases[] = {
      {"HOST", "INTERVAL", "99", &CSystemData::m_nRecvInterval, 200},
      {"HOST", "INTERVAL", "100", &CSystemData::m_nRecvInterval, 100},
      {"HOST", "INTERVAL", "500", &CSystemData::m_nRecvInterval, 500},
      {"HOST", "INTERVAL", "501", &CSystemData::m_nRecvInterval, 200},
      {"HOST", "INTERVAL", "abc", &CSystemData::m_nRecvInterval, 200},   // reads 0
      {"HOST", "INTERVAL", "-300", &CSystemData::m_nRecvInterval, 200},  // large unsigned
      {"HOST", "BAUDRATE", "2400", &CSystemData::m_nBaudRate, 115200},
      {"HOST", "BAUDRATE", "2401", &CSystemData::m_nBaudRate, 2401},
      {"HOST", "BAUDRATE", "921600", &CSystemData::m_nBaudRate, 921600},
      {"HOST", "DEBUG", "3", &CSystemData::m_nDebugLevel, 3},
      {"HOST", "DEBUG", "4", &CSystemData::m_nDebugLevel, 0},
      {"HOST", "UPLOAD", "1000", &CSystemData::m_nUploadWait, 1000},
      {"HOST", "UPLOAD", "1001", &CSystemData::m_nUploadWait, 0},
      {"HOST", "WAITTIME", "100", &CSystemData::m_nWaitTime, 100},
      {"HOST", "WAITTIME", "101", &CSystemData::m_nWaitTime, 26},
      {"HOST", "DIAG", "7", &CSystemData::m_bDiagnostic, 1},
      {"HOST", "DIAG", "-1", &CSystemData::m_bDiagnostic, 1},
      {"METER", "INTERVAL", "0", &CSystemData::m_nMeterInterval, 0},
      {"METER", "INTERVAL", "1001", &CSystemData::m_nMeterInterval, 60},
      {"SYSTEM", "HOST", "2", &CSystemData::m_nHostKind, 1},
  };
  CSystemData& sd = Reader();
  for (const Case& c : cases) {
    // A fresh file for each row keeps the key of an earlier row from affecting this one.
    std::filesystem::remove(Ini());
    Write(c.section, c.key, c.value);
    sd.ReadSettings();
    EXPECT_EQ(sd.*c.member, c.expected) << c.section << " " << c.key << "=" << c.value;
  }
  // METER SW is atomic: its own case.
  for (auto [value, expected] : {std::pair{"0", 0}, {"1", 1}, {"2", 1}}) {
    Write("METER", "SW", value);
    sd.ReadSettings();
    EXPECT_EQ(sd.m_bMeterRequest, expected) << value;
  }
}

// A REMOTE number inside its range replaces the member; outside it the member stays.
TEST_F(SettingsTest, RemoteNumbersOutOfRangeKeepTheMember) {
  struct Case {
    const char* key;
    int highest;
    int32_t CSystemData::*member;
  };
  const Case cases[] = {
      {"ASGNMIX", 5, &CSystemData::m_nRemoteMixAssign},
      {"ASGNMTRX", 2, &CSystemData::m_nRemoteMatrixAssign},
      {"ASGNST", 1, &CSystemData::m_nRemoteStereoAssign},
      {"ASGNATT", 2, &CSystemData::m_nRemoteAttAssign},
      {"ASGNIEQ", 1, &CSystemData::m_nRemoteInEqAssign},
      {"ASGNOEQ", 1, &CSystemData::m_nRemoteOutEqAssign},
      {"ASGNSCENE", 18, &CSystemData::m_nRemoteSceneAssign},
      {"ASGNRMCN", 3, &CSystemData::m_nRemoteMachine},
  };
  CSystemData& sd = Reader();
  // For ASGNMIX, 5 is stored first; then 6 and -1 are both refused and the member still holds 5. A
  // reset to the default 0 would show up here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Write("REMOTE", c.key, std::to_string(c.highest).c_str());
    sd.ReadSettings();
    EXPECT_EQ(sd.*c.member, c.highest);
    Write("REMOTE", c.key, std::to_string(c.highest + 1).c_str());
    sd.ReadSettings();
    EXPECT_EQ(sd.*c.member, c.highest);
    Write("REMOTE", c.key, "-1");
    sd.ReadSettings();
    EXPECT_EQ(sd.*c.member, c.highest);
  }
}

TEST_F(SettingsTest, ChannelAssignmentsParsePairByPairAndBadPairsAreUnassignedOrDefault) {
  CSystemData& sd = Reader();
  // 50 is none of the expected results, so an entry that ReadSettings did not set would be
  // noticed.
  for (int i = 0; i < REMOTE_CHANNEL_PAIRS; ++i) sd.m_nRemoteChAssign[i] = 50;
  // Each entry takes two hex digits of either case. "39" is 57, above the highest 56, and becomes
  // 0; "1g" does not parse and gets its default 5; entry 5 has no digits left and gets its default
  // 6.
  Write("REMOTE", "ASGNCH", "0a39380B1g");   // 10, 57 (out of range), 56, 11, not hex
  sd.ReadSettings();
  const int expected[] = {10, 0, 56, 11, 5, 6};   // NO ASSIGN; the default pairs are 1..48
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sd.m_nRemoteChAssign[i], expected[i]) << i;
  EXPECT_EQ(sd.m_nRemoteChAssign[47], 48);
}

TEST_F(SettingsTest, CardHostReadsNoDevice) {
  CSystemData& sd = Reader();
  // These three values differ from the defaults and from the file, so any read of the device keys
  // would overwrite them visibly.
  sd.m_szDevice = "previous";
  sd.m_nBaudRate = 9600;
  sd.m_nMaxDataLen = 100;
  Write("SYSTEM", "HOST", "0");
  Write("HOST", "DEVICE", "COM3");
  sd.ReadSettings();
  EXPECT_EQ(sd.m_nHostKind, 0);
  EXPECT_EQ(sd.m_szDevice, "previous");
  EXPECT_EQ(sd.m_nBaudRate, 9600);
  EXPECT_EQ(sd.m_nMaxDataLen, 100);
}

TEST_F(SettingsTest, RemoteSectionIsWrittenInItsFormat) {
  CSystemData& sd = Reader();
  // Entry 0 needs two hex digits, and the others repeat 0, 1, 2, so a shifted or unpadded pair
  // would be seen.
  for (int i = 0; i < REMOTE_CHANNEL_PAIRS; ++i) sd.m_nRemoteChAssign[i] = i == 0 ? 0x2a : i % 3;
  sd.m_nRemoteSceneAssign = 12;
  sd.m_strRemoteMidiOut = "Port B";
  sd.WriteRemoteSettings();
  std::string assign = Read("REMOTE", "ASGNCH");
  // 48 entries of two digits give 96 characters. The first four, 0x2a, 1, 2 and 0, come out as
  // "2a010200" in lower case.
  ASSERT_EQ(assign.size(), 96u);
  EXPECT_EQ(assign.substr(0, 8), "2a010200");
  EXPECT_EQ(Read("REMOTE", "ASGNSCENE"), "12");
  EXPECT_EQ(Read("REMOTE", "DEVICEOUT"), "Port B");
  // The input port name was left empty, which Read could not tell from an absent key.
  EXPECT_TRUE(HasLine("DEVICEIN="));
  // Read back, the same values come out.
  for (int32_t& entry : sd.m_nRemoteChAssign) entry = 0;
  // The entries were cleared just before, so the values below can come only from the file.
  sd.ReadSettings();
  EXPECT_EQ(sd.m_nRemoteChAssign[0], 0x2a);
  EXPECT_EQ(sd.m_nRemoteChAssign[47], 47 % 3);
}

TEST_F(SettingsTest, VersionKeyRoundTrip) {
  CSystemData& sd = Reader();
  char buffer[128];
  // The result is the length of the text: 0 without the key, 5 for "V1.23".
  EXPECT_EQ(sd.ReadIniVersion(buffer), 0);
  EXPECT_EQ(sd.WriteIniVersion("V1.23"), 1);
  EXPECT_EQ(sd.ReadIniVersion(buffer), 5);
  EXPECT_STREQ(buffer, "V1.23");
}

// Settings go back to the file at start-up (WAITTIME) and at exit only.
TEST_F(SettingsTest, WrittenBackAtTheFixedMomentsOnly) {
  // 500 is above the WAITTIME limit of 100, so start-up falls back to 26 and writes that over the
  // key.
  Write("HOST", "WAITTIME", "500");
  Write("HOST", "DEVICE", "COM7");
  Write("METER", "SW", "0");
  store = std::make_unique<CSystemData>();
  EXPECT_EQ(Read("HOST", "WAITTIME"), "26");
  // COM7 is not a listed device, yet the key stays as it was until the store is destroyed.
  EXPECT_EQ(Read("HOST", "DEVICE"), "COM7");
  EXPECT_EQ(Read("REMOTE", "ASGNCH"), "<missing>");
  // A request of 5 is written as 1, replacing the "0" the file began with.
  store->m_bMeterRequest = 5;
  store.reset();
  EXPECT_TRUE(HasLine("DEVICE="));   // no device listed: the first of none
  EXPECT_EQ(Read("METER", "SW"), "1");
  EXPECT_EQ(Read("REMOTE", "ASGNCH").size(), 96u);
  EXPECT_EQ(Read("REMOTE", "ASGNRMCN"), "0");
}

}  // namespace
}  // namespace datatest
