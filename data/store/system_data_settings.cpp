// Reading and writing the settings file. Every access goes to the file itself with the full
// path; nothing is cached between calls.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "data/store/settings_keys.h"
#include "data/store/system_data.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/paths.h"

namespace {

constexpr size_t kIniTextMax = 127;

// The REMOTE number keys in the order they are read and written.
struct RemoteNumber {
  const NumberKey* key;
  int32_t CSystemData::*member;
};
constexpr RemoteNumber kRemoteNumbers[] = {
    {&KEY_ASGNMIX, &CSystemData::m_nRemoteMixAssign},
    {&KEY_ASGNMTRX, &CSystemData::m_nRemoteMatrixAssign},
    {&KEY_ASGNST, &CSystemData::m_nRemoteStereoAssign},
    {&KEY_ASGNATT, &CSystemData::m_nRemoteAttAssign},
    {&KEY_ASGNIEQ, &CSystemData::m_nRemoteInEqAssign},
    {&KEY_ASGNOEQ, &CSystemData::m_nRemoteOutEqAssign},
    {&KEY_ASGNSCENE, &CSystemData::m_nRemoteSceneAssign},
    {&KEY_ASGNRMCN, &CSystemData::m_nRemoteMachine},
};

// The key's value taken as an unsigned 32-bit number, or nothing when it is outside the
// accepted range.
bool ReadInRange(const std::filesystem::path& file, const NumberKey& key, int32_t* value) {
  uint32_t read = static_cast<uint32_t>(
      plat::IniReadInt(file, key.section, key.key, key.defaultValue));
  if (read < key.lowest || read > key.highest) return false;
  *value = static_cast<int32_t>(read);
  return true;
}

// A key whose value outside the range falls back to its default.
int32_t ReadNumber(const std::filesystem::path& file, const NumberKey& key) {
  int32_t value = key.defaultValue;
  return ReadInRange(file, key, &value) ? value : key.defaultValue;
}

int HexDigit(char c) {
  if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                     : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Sets each entry whose pair of hexadecimal digits parses: to its value in range, to NO ASSIGN
// (0) beyond it; entries whose digits do not parse stay.
void TakeChannelPairs(const std::string& text, int32_t* entries) {
  for (size_t i = 0; i < REMOTE_CHANNEL_PAIRS && 2 * i + 1 < text.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) continue;
    const uint32_t value = static_cast<uint32_t>(high * 16 + low);
    entries[i] = value <= REMOTE_CH_ASSIGN_MAX ? static_cast<int32_t>(value) : 0;
  }
}

std::string DecimalText(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

std::string CSystemData::SettingsPath() const {
  return plat::ResolvePath(SETTINGS_FILE_NAME, false, m_szAppDir).string();
}

void CSystemData::ReadSettings() {
  const std::filesystem::path file = SettingsPath();

  m_nHostKind = ReadNumber(file, KEY_SYSTEM_HOST);
  if (static_cast<uint32_t>(m_nHostKind) != HOST_KIND_CARD) {
    std::string device = plat::IniReadString(file, INI_HOST, INI_KEY_DEVICE, DEFAULT_DEVICE,
                                             kIniTextMax);
    // A port the scan did not find but that exists by its path is kept whole; only a name
    // that names nothing falls back to the first port.
    const auto& names = m_DeviceList.names;
    if (AddSerialPath(device) < 0 && std::find(names.begin(), names.end(), device) == names.end()) {
      device = names.empty() ? std::string() : names.front();
    }
    m_szDevice = device;
    m_nBaudRate = ReadNumber(file, KEY_BAUDRATE);
    m_nMaxDataLen = static_cast<int32_t>(LINK_MAX_DATA);
  }

  m_nRecvInterval = ReadNumber(file, KEY_INTERVAL);
  m_nDebugLevel = ReadNumber(file, KEY_DEBUG);
  m_nUploadWait = ReadNumber(file, KEY_UPLOAD);
  m_nWaitTime = ReadNumber(file, KEY_WAITTIME);
  m_bDiagnostic = plat::IniReadInt(file, INI_HOST, INI_KEY_DIAG, 0) != 0 ? 1 : 0;

  m_bMeterRequest = ReadNumber(file, KEY_METER_SW);
  m_nMeterInterval = ReadNumber(file, KEY_METER_INTERVAL);

  m_strRemoteMidiIn = plat::IniReadString(file, INI_REMOTE, INI_KEY_DEVICEIN, "", kIniTextMax);
  m_strRemoteMidiOut = plat::IniReadString(file, INI_REMOTE, INI_KEY_DEVICEOUT, "", kIniTextMax);

  // Each entry is two hexadecimal digits; a value out of range leaves the pair unassigned, a
  // pair that does not parse (and every pair past the end of the text) takes its default.
  TakeChannelPairs(DEFAULT_REMOTE_CH_ASSIGN, m_nRemoteChAssign);
  TakeChannelPairs(plat::IniReadString(file, INI_REMOTE, INI_KEY_ASGNCH, DEFAULT_REMOTE_CH_ASSIGN, kIniTextMax),
                   m_nRemoteChAssign);

  for (const RemoteNumber& remote : kRemoteNumbers) {
    ReadInRange(file, *remote.key, &(this->*remote.member));
  }
}

int CSystemData::ReadIniVersion(char* buffer) const {
  std::string version =
      plat::IniReadString(SettingsPath(), INI_SYSTEM, INI_KEY_VERSION, "", kIniTextMax);
  std::memcpy(buffer, version.c_str(), version.size() + 1);
  return static_cast<int>(version.size());
}

int CSystemData::WriteIniVersion(const char* text) {
  return plat::IniWriteString(SettingsPath(), INI_SYSTEM, INI_KEY_VERSION, text) ? 1 : 0;
}

void CSystemData::WriteDeviceSetting(const char* name) {
  plat::IniWriteString(SettingsPath(), INI_HOST, INI_KEY_DEVICE, name);
}

void CSystemData::WriteWaitTimeSetting(int n) {
  plat::IniWriteString(SettingsPath(), INI_HOST, INI_KEY_WAITTIME, DecimalText(n));
}

void CSystemData::WriteMeterSwitchSetting(int n) {
  plat::IniWriteString(SettingsPath(), INI_METER, INI_KEY_SW, DecimalText(n));
}

void CSystemData::WriteRemoteSettings() {
  const std::filesystem::path file = SettingsPath();
  plat::IniWriteString(file, INI_REMOTE, INI_KEY_DEVICEIN, m_strRemoteMidiIn);
  plat::IniWriteString(file, INI_REMOTE, INI_KEY_DEVICEOUT, m_strRemoteMidiOut);
  std::string assign;
  for (int32_t entry : m_nRemoteChAssign) {
    char pair[16];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(entry) & 0xFFu);
    assign += pair;
  }
  plat::IniWriteString(file, INI_REMOTE, INI_KEY_ASGNCH, assign);
  for (const RemoteNumber& remote : kRemoteNumbers) {
    plat::IniWriteString(file, INI_REMOTE, remote.key->key, DecimalText(this->*remote.member));
  }
}
