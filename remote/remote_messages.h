#pragma once
// The system-exclusive messages of the remote link: parameter changes (14 bytes: F0 43 1n 3E,
// device byte, command, element, parameter, channel, a 28-bit value in four 7-bit groups, F7),
// name characters, scene messages, and the parser that finds the receive table of a message.
#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int REMOTE_MESSAGE_SIZE = 14;
constexpr uint8_t REMOTE_COMMON_DEVICE = 0x7F;   // understood by every model
constexpr uint8_t REMOTE_CMD_PARAM = 0x01;
constexpr uint8_t REMOTE_CMD_SCENE_SP01 = 0x10;
constexpr uint8_t REMOTE_CMD_SCENE_SP02 = 0x14;
constexpr uint8_t REMOTE_CMD_NAME = 0x02;
constexpr uint8_t REMOTE_CMD_MODEL3 = 0x03;
constexpr uint8_t REMOTE_CMD_MODEL4 = 0x04;
// The transmit tables' class argument of the mix rows.
constexpr int REMOTE_CLASS_CHANNEL = 100;
constexpr int REMOTE_CLASS_MIX = 101;
constexpr int REMOTE_CLASS_MATRIX = 102;
constexpr int REMOTE_CLASS_STEREO = 103;
constexpr int REMOTE_CLASS_GLOBAL = 104;
constexpr int REMOTE_CLASS_DCA = 105;
constexpr int REMOTE_KIND_END = 15;
constexpr int REMOTE_NAME_BUFFER_SIZE = 16;

void PackRemoteValue(uint8_t* out, int32_t value);
// The four value bytes back, sign-extended from bit 27.
int32_t UnpackRemoteValue(const uint8_t* in);

// One message of `kind` (kinds 13 and 14: the run of name character messages from
// `nameBuffer`) at `out`, a zero byte after it; the length, 0 for the kinds that build nothing.
int BuildRemoteSysex(uint8_t* out, int channel, int32_t value, uint8_t element, uint8_t parameter, int kind,
                     int cls, uint8_t deviceByte, const char* nameBuffer);

// Scene messages for remote scene `scene` (0-16383). `entry` is the local scene's directory
// record: the title at its start, the status byte further on.
int BuildRemoteSceneStore(int scene, uint8_t* out);
int BuildRemoteSceneEmpty(int scene, uint8_t* out);
int BuildRemoteSceneTitle(int scene, const uint8_t* entry, uint8_t* out);
int BuildRemoteSceneProtect(int scene, const uint8_t* entry, uint8_t* out);
int BuildRemoteSceneUnprotect(int scene, uint8_t* out);

struct RemoteParamRecord {
  uint8_t element = 0;
  uint8_t parameter = 0;
  uint32_t localParam = 0;
  int32_t argument = 0;
  int32_t channel = 0;
  int32_t value = 0;
  char name[REMOTE_NAME_BUFFER_SIZE + 1] = {};
};

using RemoteRxHandler = void (*)(const RemoteParamRecord&);
struct RemoteRxEntry {
  uint8_t element;
  uint8_t parameter;
  uint32_t localParam;   // REMOTE_RX_END ends a table
  int32_t argument;
  RemoteRxHandler handler;
};
constexpr uint32_t REMOTE_RX_END = 0xFFFFFFFF;

enum class RemoteRxFormat : int { None = 0, ParamChange = 1, SceneSP01 = 2, SceneSP02 = 3 };
enum class RemoteRxTableId : int { None, Normal, SceneSP01, SceneSP02, Name, Model3, Model4 };

// The receive tables, by RemoteRxTableId; each ends with a REMOTE_RX_END row. The receive map
// installs its rows; until then every table is empty and nothing is applied.
void SetRemoteRxTable(RemoteRxTableId id, const RemoteRxEntry* table);

// Which table a message goes to, with its format; `deviceByte` is the identified model's.
RemoteRxTableId FindRemoteRxTable(const uint8_t* message, uint8_t deviceByte, RemoteRxFormat* format);

// Parses the message in `buffer` (`size` bytes readable; positions beyond it read as 0) and
// runs the matching row's handler with the remote origin set to channel + 1 around it.
// The handled row's index, or -1.
int ParseRemoteMessage(const uint8_t* buffer, size_t size, uint8_t deviceByte, RemoteParamRecord* record,
                       const std::function<void(uint8_t origin)>& setOrigin);
