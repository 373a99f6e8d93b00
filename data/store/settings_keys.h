#pragma once
// Sections, keys, defaults and accepted ranges of the settings file "VX4E.ini".
#include <cstddef>
#include <cstdint>

constexpr const char* SETTINGS_FILE_NAME = "VX4E.ini";

constexpr const char* INI_SYSTEM = "SYSTEM";
constexpr const char* INI_HOST = "HOST";
constexpr const char* INI_METER = "METER";
constexpr const char* INI_REMOTE = "REMOTE";
constexpr const char* INI_CARD = "CARD";

constexpr const char* INI_KEY_HOST = "HOST";
constexpr const char* INI_KEY_VERSION = "VERSION";
constexpr const char* INI_KEY_DEVICE = "DEVICE";
constexpr const char* INI_KEY_BAUDRATE = "BAUDRATE";
constexpr const char* INI_KEY_INTERVAL = "INTERVAL";
constexpr const char* INI_KEY_DEBUG = "DEBUG";
constexpr const char* INI_KEY_UPLOAD = "UPLOAD";
constexpr const char* INI_KEY_WAITTIME = "WAITTIME";
constexpr const char* INI_KEY_DIAG = "DIAG";
constexpr const char* INI_KEY_SW = "SW";
constexpr const char* INI_KEY_DEVICEIN = "DEVICEIN";
constexpr const char* INI_KEY_DEVICEOUT = "DEVICEOUT";
constexpr const char* INI_KEY_ASGNCH = "ASGNCH";
// The folder the LOAD / SAVE page lists, the last one chosen.
constexpr const char* INI_KEY_DRIVE = "DRIVE";
constexpr size_t INI_DRIVE_CHARS = 2047;

constexpr const char* DEFAULT_DEVICE = "COM1";
constexpr const char* DEFAULT_REMOTE_CH_ASSIGN =
    "0102030405060708090a0b0c0d0e0f101112131415161718"
    "191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f30";
constexpr uint32_t REMOTE_CH_ASSIGN_MAX = 56;
// Host kind 0 selects the card interface library.
constexpr uint32_t HOST_KIND_CARD = 0;
// The recorded program version is read with up to SETTINGS_VERSION_CHARS characters; a plainly
// recorded one has at most SETTINGS_VERSION_MAX_CHARS.
constexpr size_t SETTINGS_VERSION_CHARS = 127;
constexpr size_t SETTINGS_VERSION_MAX_CHARS = 8;

// A number key: its default, its accepted range and whether a value outside the range falls
// back to the default (or leaves the member as it was).
struct NumberKey {
  const char* section;
  const char* key;
  int32_t defaultValue;
  uint32_t lowest;
  uint32_t highest;
  bool outsideKeepsMember;
};

// Keys read into plain number members; the members are bound in the reader, in this order.
constexpr NumberKey KEY_SYSTEM_HOST = {INI_SYSTEM, INI_KEY_HOST, 1, 0, 1, false};
constexpr NumberKey KEY_BAUDRATE = {INI_HOST, INI_KEY_BAUDRATE, 115200, 2401, UINT32_MAX, false};
constexpr NumberKey KEY_INTERVAL = {INI_HOST, INI_KEY_INTERVAL, 200, 100, 500, false};
constexpr NumberKey KEY_DEBUG = {INI_HOST, INI_KEY_DEBUG, 0, 0, 3, false};
constexpr NumberKey KEY_UPLOAD = {INI_HOST, INI_KEY_UPLOAD, 0, 0, 1000, false};
constexpr NumberKey KEY_WAITTIME = {INI_HOST, INI_KEY_WAITTIME, 26, 0, 100, false};
constexpr NumberKey KEY_METER_SW = {INI_METER, INI_KEY_SW, 1, 0, 1, false};
constexpr NumberKey KEY_METER_INTERVAL = {INI_METER, INI_KEY_INTERVAL, 60, 0, 1000, false};

constexpr NumberKey KEY_ASGNMIX = {INI_REMOTE, "ASGNMIX", 0, 0, 5, true};
constexpr NumberKey KEY_ASGNMTRX = {INI_REMOTE, "ASGNMTRX", 0, 0, 2, true};
constexpr NumberKey KEY_ASGNST = {INI_REMOTE, "ASGNST", 0, 0, 1, true};
constexpr NumberKey KEY_ASGNATT = {INI_REMOTE, "ASGNATT", 0, 0, 2, true};
constexpr NumberKey KEY_ASGNIEQ = {INI_REMOTE, "ASGNIEQ", 0, 0, 1, true};
constexpr NumberKey KEY_ASGNOEQ = {INI_REMOTE, "ASGNOEQ", 0, 0, 1, true};
constexpr NumberKey KEY_ASGNSCENE = {INI_REMOTE, "ASGNSCENE", 0, 0, 18, true};
constexpr NumberKey KEY_ASGNRMCN = {INI_REMOTE, "ASGNRMCN", 0, 0, 3, true};
