#pragma once
// What the eight soft keys of the lower panel stand for: where their assignment records, press
// bits and LED bits are, the function codes, and the texts their captions are built from.
#include <array>
#include <cstdint>

#include "data/assign/assignment_record.h"
#include "data/maps/setup_addresses.h"

constexpr int USER_KEY_COUNT = 8;
constexpr int USER_KEY_PAGE_FIRST = 1;   // lower-panel pages 1-3 are the soft keys
constexpr int USER_KEY_PAGE_LAST = 3;
constexpr int USER_KEY_FIRST_ID = 1082;

constexpr bool IsUserKey(int key) { return key >= 0 && key < USER_KEY_COUNT; }
constexpr bool IsUserKeyPage(int page) { return page >= USER_KEY_PAGE_FIRST && page <= USER_KEY_PAGE_LAST; }

// Lower-panel pages of the three assignment tables.
constexpr int PAGE_USER_DEFINE = 1;
constexpr int PAGE_CONSOLE_GPI = 2;
constexpr int PAGE_ENGINE_GPI = 3;

// Sources of an action: the key on the page shown, console GPI input k, engine GPI input k.
constexpr int SOURCE_KEY = 0;
constexpr int SOURCE_CONSOLE_GPI = 1;
constexpr int SOURCE_ENGINE_GPI = 2;

// One row per page 0-3 (rows 0 and 1 are both the user-define keys): the addresses of record
// bytes 0-7 of key 0 (key k's at + 8k), of the pressed bits and of the LED bits. Rows 0-2 are
// Console Setup A, row 3 the selected engine's Engine Setup.
struct UserKeyAddresses {
  std::array<int, USER_KEY_RECORD_SIZE> record;
  int pressed;
  int led;
};
extern const std::array<UserKeyAddresses, 4> UserKeyAddressTable;

// Short page names for a BOOKMARK caption: [pair mode 0/1][function 0-24][page 0-11];
// an empty entry shows an empty second line.
constexpr int BOOKMARK_FUNCTIONS = 25;
constexpr int BOOKMARK_PAGES = 12;
constexpr int BOOKMARK_MENU = 24;
constexpr int BOOKMARK_NONE = 255;
using BookmarkNames = std::array<std::array<const char*, BOOKMARK_PAGES>, BOOKMARK_FUNCTIONS>;
extern const std::array<BookmarkNames, 2> BookmarkPageNames;

// The transport command text of an MMC (code 1), GPI (3) or remote (4) transport key.
const char* TransportCommandText(int code, int command, int remoteType);
// The name of a monitor source (code 9) or talkback destination (code 18) selection value;
// empty where the kind has no such value.
const char* MonitorSelectionName(int value, bool destination);
// The smallest selection of record bytes 4-7 (255 none), or -1 when none is set.
int SmallestSelection(const uint8_t* selections);
// The ten-byte monitor source (`destination` false) or talkback assignment mask of record
// bytes 4-7; a repeated value and 255 count once / not at all.
std::array<uint8_t, 10> SelectionMask(const uint8_t* selections, bool destination);
