#pragma once
// The function assignments of the console: the 8-byte record that binds a function to a
// user-define key or a GPI IN port, the 2-byte fader-start entry, the GPI OUT tally that shares
// the GPI IN record and the RS422 format byte of a unit. Where they are in the Console Setup and
// Engine Setup images, and how one is read or cleared through the store.
#include <array>
#include <cstdint>

#include "data/maps/setup_addresses.h"

class CSystemData;

// The function code of record byte 0.
enum AssignFunctionCode : int {
  UKF_NO_ASSIGN = 0,
  UKF_MMC_TRANSPORT = 1,
  UKF_MMC_LOCATE = 2,
  UKF_GPI_TRANSPORT = 3,
  UKF_REMOTE_TRANSPORT = 4,
  UKF_REMOTE_LOCATE = 5,
  UKF_GPI_OUT_CONTROL = 6,
  UKF_SCENE_INC_DEC = 7,
  UKF_TAP_TEMPO = 8,
  UKF_MONITOR_SOURCE = 9,
  UKF_SWITCH = 10,
  UKF_PAGE_SELECT = 11,
  UKF_BOOKMARK = 12,
  UKF_TB_ENGINE_B = 13,
  UKF_USER_LED = 14,
  UKF_INPUT_DCA_ON = 15,
  UKF_GEQ_SELECT = 16,
  UKF_TC_EVENT = 17,
  UKF_TALKBACK_DIRECT = 18,
  UKF_LAST = 18,
};

// Panel sub-codes of UKF_SWITCH (record byte 4).
enum UserKeySwitch : int {
  SWITCH_MANUAL_FADE = 0,
  SWITCH_MUTE_DIRECT_RECALL = 1,
  SWITCH_NAME_MODE = 2,
  SWITCH_FLIP_MODULE = 3,
  SWITCH_FLIP_CHANNEL_MIX = 4,
  SWITCH_TRACKING_ENABLE = 5,
  SWITCH_TRACKING_LOCK = 6,
  SWITCH_LAST = 6,
};

// The three record tables: the user-define keys and the console's GPI IN ports in the first
// console's Console Setup, the engine's GPI IN ports in an Engine Setup.
enum AssignTable : int { ASSIGN_TABLE_USER_KEYS = 0, ASSIGN_TABLE_CONSOLE_GPI = 1, ASSIGN_TABLE_ENGINE_GPI = 2 };
constexpr int ASSIGN_TABLE_COUNT = 3;
constexpr int ASSIGN_RECORDS_PER_TABLE = 8;

// Who claims a GPI OUT port.
enum AssignmentSource : int {
  ASSIGN_SOURCE_USER_KEY = 0,
  ASSIGN_SOURCE_GPI_IN = 1,
  ASSIGN_SOURCE_FADER_START = 2,
  ASSIGN_SOURCE_TALLY = 3,
};

// Target units of record byte 2 (codes 1-6) and of the rules: the console or the engine.
constexpr int ASSIGN_UNIT_CONSOLE = 0;
constexpr int ASSIGN_UNIT_ENGINE = 1;

// Record byte offsets.
constexpr int REC_CODE = 0;
constexpr int REC_TALLY = 1;   // GPI IN tables: the tally of the GPI OUT port of the same number
constexpr int REC_UNIT = 2;
constexpr int REC_PARAM = 3;
constexpr int REC_VALUE = 4;
constexpr int REC_SELECTION_SLOTS = 4;   // codes 9 and 18: bytes 4-7
constexpr int SELECTION_SLOT_COUNT = 4;
constexpr uint8_t SELECTION_EMPTY = 255;
constexpr int GPI_OUT_PORTS = 8;

struct UserDefineKeyRecord {
  std::array<uint8_t, USER_KEY_RECORD_SIZE> b{};
  int code() const { return b[REC_CODE]; }
};

// The image address of record k of a table.
int AssignRecordAddress(int table, int k);
// The record as the image holds it; `engine` (0, 1, -1 selected) is the image of the engine
// table. Out-of-range tables or records read as all zero.
UserDefineKeyRecord ReadAssignRecord(const CSystemData& sd, int table, int k, int engine = -1);
// Writes all eight bytes through the store's setter of the table's area.
void WriteAssignRecord(CSystemData& sd, int table, int k, const UserDefineKeyRecord& record, int engine = -1);
// Writes the record as zeros except byte 1, which every rewrite keeps.
void ClearAssignRecord(CSystemData& sd, int table, int k, int engine = -1);

// Fader start: entry e at Engine Setup 372 + 2e.
constexpr int FADER_START_ENTRIES = 56;
constexpr int FADER_START_ENTRY_SIZE = 2;
enum FaderStartKind : int { FADER_START_NONE = 0, FADER_START_GPI = 1, FADER_START_MMC = 2, FADER_START_RS422 = 3 };
constexpr int FADER_START_KIND_LAST = 3;
enum FaderStartUnit : int { FADER_UNIT_CONSOLE_1 = 0, FADER_UNIT_CONSOLE_2 = 1, FADER_UNIT_ENGINE = 2 };

struct FaderStartEntry {
  uint8_t b0 = 0;
  uint8_t b1 = 0;
  int kind() const { return b0 & 0x07; }
  int unit() const { return (b0 >> 3) & 0x03; }
  int startPort() const { return b1 & 0x07; }
  int endPort() const { return (b1 >> 3) & 0x07; }
  int mmcId() const { return b1 & 0x7F; }
};
FaderStartEntry ReadFaderStartEntry(const CSystemData& sd, int e, int engine = -1);
constexpr FaderStartEntry MakeFaderStartEntry(int kind, int unit, int parameter) {
  return {static_cast<uint8_t>((kind & 0x07) | (unit & 0x03) << 3), static_cast<uint8_t>(parameter)};
}

// GPI OUT tallies (byte 1 of the GPI IN record of the port's number): 0 none, else busy.
constexpr int GPI_TALLY_COUNT = 7;
extern const char* const GpiOutTallyNames[GPI_TALLY_COUNT + 1];   // ends with nullptr

// RS422 formats of a unit (Console Setup 405, Engine Setup 299).
enum Rs422FormatCode : int { RS422_FORMAT_P2 = 0, RS422_FORMAT_DENON = 1, RS422_FORMAT_IN_USE = 2 };
int Rs422Format(const CSystemData& sd, int unit, int engine = -1);

// Console Setup A byte 90: 1 on CONSOLE 2 of a dual-console system, else 0.
int ConsoleNumber(const CSystemData& sd);
// A fader-start unit as a rule unit: CONSOLE 1 and 2 are the console, else the engine; -1 for a
// unit of the other console, which the rules of this console leave alone.
int FaderStartRuleUnit(const CSystemData& sd, int faderUnit);
