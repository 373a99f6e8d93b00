/*
 * Builds outgoing remote-link messages in caller-supplied buffers and matches incoming ones
 * against receive tables. The builders share a six-byte start, add their body and close with F7
 * and a zero byte that the returned length leaves out. ParseRemoteMessage picks a table from the
 * device and command bytes, searches its rows in order, fills the record and runs the row's
 * handler. The table pointers are the only state kept between calls; they start on an empty table,
 * so nothing matches until SetRemoteRxTable has installed rows.
 */
#include "remote/remote_messages.h"

#include <cstring>

namespace {

constexpr uint8_t kRemoteHeader[4] = {0xF0, 0x43, 0x10, 0x3E};
constexpr uint8_t kSceneStoredElement = 0x20;
constexpr uint8_t kSceneTitleElement = 0x40;
constexpr uint8_t kSceneEmptyElement = 0x60;
constexpr uint8_t kSceneProtectElement = 0x00;
constexpr uint8_t kSceneStatusStored = 1;   // stored and not protected
constexpr size_t kSceneTitleBytes = 16;
// Offset in the scene's directory record, past the title in bytes 0-15.
constexpr size_t kSceneStatusAt = 20;
// The name kinds: positions and characters each writes.
constexpr int kShortNameKind = 13;
constexpr int kLongNameKind = 14;

// Holds just the end row, so the row search stops at once without needing a null test.
const RemoteRxEntry kEmptyRemoteRxTable[] = {{0, 0, REMOTE_RX_END, 0, nullptr}};
// Indexed by RemoteRxTableId. The slot of None starts as null; ParseRemoteMessage returns on None
// before it would index here.
const RemoteRxEntry* gRemoteRxTables[7] = {nullptr,           kEmptyRemoteRxTable, kEmptyRemoteRxTable,
                                           kEmptyRemoteRxTable, kEmptyRemoteRxTable, kEmptyRemoteRxTable,
                                           kEmptyRemoteRxTable};

void WriteRemoteHeader(uint8_t* out, uint8_t device, uint8_t command) {
  std::memcpy(out, kRemoteHeader, 4);
  out[4] = device;
  out[5] = command;
}

// Writes one full message per character, back to back, with a single zero byte after the last. The
// buffer needs 14 * (characters + spaces) + 1 bytes: 8 characters and 8 spaces take 225, and 224
// is returned. Reading does not stop at a terminator, so `name` must have `characters` readable
// bytes.
int WriteRemoteNameRun(uint8_t* out, int channel, uint8_t element, uint8_t deviceByte, const char* name,
                       int firstPosition, int characters, int spaces) {
  uint8_t* at = out;
  for (int i = 0; i < characters + spaces; ++i, at += REMOTE_MESSAGE_SIZE) {
    WriteRemoteHeader(at, deviceByte, REMOTE_CMD_NAME);
    at[6] = element;
    at[7] = static_cast<uint8_t>(firstPosition + i);
    at[8] = static_cast<uint8_t>(channel & 0x7F);
    // A character fits in the lowest 7-bit group of the value, so the three upper groups are zero.
    at[9] = at[10] = at[11] = 0;
    at[12] = i < characters ? static_cast<uint8_t>(name[i] & 0x7F) : ' ';
    at[13] = 0xF7;
  }
  *at = 0;
  return static_cast<int>(at - out);
}

// Splits the scene number into two 7-bit halves, high half first: scene 300 becomes 2 and 44.
// Returns 9, the index where the caller continues the body.
int WriteRemoteScene(uint8_t* out, uint8_t command, uint8_t element, int scene) {
  WriteRemoteHeader(out, REMOTE_COMMON_DEVICE, command);
  out[6] = element;
  out[7] = static_cast<uint8_t>((scene >> 7) & 0x7F);
  out[8] = static_cast<uint8_t>(scene & 0x7F);
  return 9;
}

int EndRemoteMessage(uint8_t* out, int at) {
  out[at] = 0xF7;
  out[at + 1] = 0;
  return at + 1;
}

}  // namespace

// Going through unsigned keeps the shifts free of the sign. The top four bits are dropped, so
// values from -2^27 to 2^27 - 1 survive the round trip; -1 becomes 7F 7F 7F 7F.
void PackRemoteValue(uint8_t* out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>((v >> 21) & 0x7F);
  out[1] = static_cast<uint8_t>((v >> 14) & 0x7F);
  out[2] = static_cast<uint8_t>((v >> 7) & 0x7F);
  out[3] = static_cast<uint8_t>(v & 0x7F);
}

int32_t UnpackRemoteValue(const uint8_t* in) {
  uint32_t v = (uint32_t{in[0]} << 21) | (uint32_t{in[1]} << 14) | (uint32_t{in[2]} << 7) | in[3];
  // Bit 27 is the sign of the 28-bit value; copying it into bits 28-31 turns 0x0FFFFFFF back into
  // -1.
  if (v & (1u << 27)) v |= 0xF0000000u;
  return static_cast<int32_t>(v);
}

// The kind selects the device byte, the command and how the channel is renumbered. `cls` matters
// only for kind 3, and `nameBuffer` is read only for the two name kinds. An unlisted kind leaves
// `out` untouched.
int BuildRemoteSysex(uint8_t* out, int channel, int32_t value, uint8_t element, uint8_t parameter, int kind,
                     int cls, uint8_t deviceByte, const char* nameBuffer) {
  uint8_t device = REMOTE_COMMON_DEVICE;
  uint8_t command = REMOTE_CMD_PARAM;
  int channelByte = channel;
  switch (kind) {
    case 0: case 8: break;
    case 1: case 4: device = deviceByte; command = REMOTE_CMD_MODEL3; break;
    case 2: case 5: case 9: device = deviceByte; command = REMOTE_CMD_MODEL4; break;
    case 3:
      device = deviceByte;
      command = REMOTE_CMD_MODEL3;
      // In this kind mixes are numbered after eight other channels: mix 0 is sent as 8.
      if (cls == REMOTE_CLASS_MIX) channelByte = channel + 8;
      break;
    case 6: case 7:
      // Folds channels from 8 up back to a count from 0, so 10 is sent as 2 and 7 stays 7.
      if (channel >= 8) channelByte = channel - 8;
      break;
    case kShortNameKind: return WriteRemoteNameRun(out, channel, element, deviceByte, nameBuffer, 0, 4, 0);
    // Characters go to positions 4-11 and blanks to 12-19; the text is still read from the start
    // of `nameBuffer`.
    case kLongNameKind: return WriteRemoteNameRun(out, channel, element, deviceByte, nameBuffer, 4, 8, 8);
    default: return 0;
  }
  WriteRemoteHeader(out, device, command);
  out[6] = element;
  out[7] = parameter;
  out[8] = static_cast<uint8_t>(channelByte & 0x7F);
  PackRemoteValue(out + 9, value);
  return EndRemoteMessage(out, 13);
}

int BuildRemoteSceneStore(int scene, uint8_t* out) {
  int at = WriteRemoteScene(out, REMOTE_CMD_SCENE_SP01, kSceneStoredElement, scene);
  out[at++] = 0x02;
  out[at++] = 0x00;
  return EndRemoteMessage(out, at);
}

// The body ends with the scene number, which makes this a ten-byte message.
int BuildRemoteSceneEmpty(int scene, uint8_t* out) {
  return EndRemoteMessage(out, WriteRemoteScene(out, REMOTE_CMD_SCENE_SP01, kSceneEmptyElement, scene));
}

int BuildRemoteSceneTitle(int scene, const uint8_t* entry, uint8_t* out) {
  int at = WriteRemoteScene(out, REMOTE_CMD_SCENE_SP01, kSceneTitleElement, scene);
  // Copies exactly 16 bytes, whatever they hold. The mask keeps bit 7 clear, because a set bit
  // would mark a status byte inside the message.
  for (size_t i = 0; i < kSceneTitleBytes; ++i) out[at++] = static_cast<uint8_t>(entry[i] & 0x7F);
  return EndRemoteMessage(out, at);
}

int BuildRemoteSceneProtect(int scene, const uint8_t* entry, uint8_t* out) {
  int at = WriteRemoteScene(out, REMOTE_CMD_SCENE_SP02, kSceneProtectElement, scene);
  out[at++] = 0;
  // Only status 1 sends 0; every other status value sends 1.
  out[at++] = entry[kSceneStatusAt] == kSceneStatusStored ? 0 : 1;
  return EndRemoteMessage(out, at);
}

int BuildRemoteSceneUnprotect(int scene, uint8_t* out) {
  int at = WriteRemoteScene(out, REMOTE_CMD_SCENE_SP02, kSceneProtectElement, scene);
  out[at++] = 0;
  out[at++] = 0;
  return EndRemoteMessage(out, at);
}

void SetRemoteRxTable(RemoteRxTableId id, const RemoteRxEntry* table) {
  // The pointer is kept and the rows are not copied, so a table must outlive its use here and end
  // with a REMOTE_RX_END row. Null puts the empty table back.
  gRemoteRxTables[static_cast<int>(id)] = table ? table : kEmptyRemoteRxTable;
}

RemoteRxTableId FindRemoteRxTable(const uint8_t* message, uint8_t deviceByte, RemoteRxFormat* format) {
  *format = RemoteRxFormat::None;
  // The low half of the third byte is ignored, so 10 and 1F both pass, while the builders send 10.
  if (message[0] != kRemoteHeader[0] || message[1] != kRemoteHeader[1] || (message[2] & 0xF0) != kRemoteHeader[2] ||
      message[3] != kRemoteHeader[3]) {
    return RemoteRxTableId::None;
  }
  RemoteRxTableId id = RemoteRxTableId::None;
  RemoteRxFormat found = RemoteRxFormat::ParamChange;
  if (message[4] == REMOTE_COMMON_DEVICE) {
    switch (message[5]) {
      case REMOTE_CMD_PARAM: id = RemoteRxTableId::Normal; break;
      case REMOTE_CMD_SCENE_SP01: id = RemoteRxTableId::SceneSP01; found = RemoteRxFormat::SceneSP01; break;
      case REMOTE_CMD_SCENE_SP02: id = RemoteRxTableId::SceneSP02; found = RemoteRxFormat::SceneSP02; break;
      default: break;
    }
  } else if (deviceByte != 0 && message[4] == deviceByte) {
    // These commands count only when addressed to the identified model. A device byte of 0 matches
    // nothing, even if the message carries 0 there.
    switch (message[5]) {
      case REMOTE_CMD_NAME: id = RemoteRxTableId::Name; break;
      case REMOTE_CMD_MODEL3: id = RemoteRxTableId::Model3; break;
      case REMOTE_CMD_MODEL4: id = RemoteRxTableId::Model4; break;
      default: break;
    }
  }
  if (id != RemoteRxTableId::None) *format = found;
  return id;
}

// The record is cleared first and stays cleared when -1 is returned. A matching row without a
// handler still fills the record and returns its index.
int ParseRemoteMessage(const uint8_t* buffer, size_t size, uint8_t deviceByte, RemoteParamRecord* record,
                       const std::function<void(uint8_t origin)>& setOrigin) {
  *record = RemoteParamRecord{};
  // A short message reads zeros in place of its missing bytes; nothing beyond `size` is read.
  uint8_t m[REMOTE_MESSAGE_SIZE + kSceneTitleBytes] = {};
  std::memcpy(m, buffer, size < sizeof m ? size : sizeof m);
  RemoteRxFormat format = RemoteRxFormat::None;
  const RemoteRxTableId id = FindRemoteRxTable(m, deviceByte, &format);
  if (id == RemoteRxTableId::None) return -1;
  const RemoteRxEntry* table = gRemoteRxTables[static_cast<int>(id)];
  int row = 0;
  for (; table[row].localParam != REMOTE_RX_END; ++row) {
    // The first matching row wins. Scene messages are compared by element alone, since their byte
    // 7 is the high half of the scene number.
    if (table[row].element == m[6] && (format != RemoteRxFormat::ParamChange || table[row].parameter == m[7])) break;
  }
  if (table[row].localParam == REMOTE_RX_END) return -1;
  record->element = m[6];
  record->localParam = table[row].localParam;
  record->argument = table[row].argument;
  if (format == RemoteRxFormat::ParamChange) {
    record->parameter = m[7];
    record->channel = m[8];
    record->value = UnpackRemoteValue(m + 9);
  } else {
    record->channel = (m[7] << 7) | (m[8] & 0x7F);
    if (format == RemoteRxFormat::SceneSP01 && m[6] == kSceneTitleElement) {
      // The field is one byte longer than REMOTE_NAME_BUFFER_SIZE and was cleared above, so the 16
      // title bytes stay zero-terminated.
      std::memcpy(record->name, m + 9, kSceneTitleBytes);
    } else if (format == RemoteRxFormat::SceneSP02 && m[6] == kSceneProtectElement) {
      int v = m[9] * 128 + (m[10] & 0x7F);
      // Bit 13 is the sign of this two-byte value: 7F 7F reads as 16383 and becomes -1.
      if (v & (1 << 13)) v -= 1 << 14;
      record->value = v;
    }
  }
  if (table[row].handler) {
    if (setOrigin) setOrigin(static_cast<uint8_t>(record->channel + 1));
    table[row].handler(*record);
    if (setOrigin) setOrigin(0);
  }
  return row;
}
