/*
 * Builds, for each remote model, a fixed list of system exclusive messages and hands them out one
 * per call. MakeResyncTable fills a table from row templates, and RemoteResyncTable keeps the
 * finished tables for the whole run. ResyncRemoteStep holds no state of its own: the caller's
 * cursor carries the row, the running index and the last index of a ranged row, so the same cursor
 * must be passed back until the answer is 0.
 */
#include "remote/resync_table.h"

#include <array>
#include <cstring>

#include "remote/remote_models.h"

namespace {

// Row kinds: 0, 4, 6 once; 7 once with its first 12 bytes; 1 per channel, 2 per matrix,
// 3 per mix, 5 per stereo bus, 8 per mix with 8 + index; 9 ends the table.
constexpr int kResyncOnce = 6;
constexpr int kResyncShortOnce = 7;
constexpr int kResyncChannels = 1;
constexpr int kResyncMatrices = 2;
constexpr int kResyncMixes = 3;
constexpr int kResyncOnceModel = 4;
constexpr int kResyncStereo = 5;
constexpr int kResyncMixesPlus8 = 8;
constexpr int kResyncEnd = 9;
// Above 0x7F, so it cannot be confused with the rows that carry 0x7F as their fixed device byte.
constexpr uint8_t kDd = 0xDD;   // the model's device byte goes here

// The value goes out as four 7-bit groups, highest first, because data bytes must stay below 0x80.
// A value of 128 becomes 00 00 01 00. In a ranged row the channel given here is overwritten when
// the message is sent.
RemoteResyncRow ResyncRow(int kind, uint8_t device, uint8_t command, uint8_t element, uint8_t parameter,
                          uint8_t channel, int32_t value) {
  RemoteResyncRow r{kind, {0xF0, 0x43, 0x10, 0x3E, device, command, element, parameter, channel,
                           static_cast<uint8_t>((value >> 21) & 0x7F), static_cast<uint8_t>((value >> 14) & 0x7F),
                           static_cast<uint8_t>((value >> 7) & 0x7F), static_cast<uint8_t>(value & 0x7F), 0xF7}};
  return r;
}

std::array<RemoteResyncRow, REMOTE_RESYNC_ROWS> MakeResyncTable(int model) {
  std::array<RemoteResyncRow, REMOTE_RESYNC_ROWS> t{};
  int n = 0;
  auto add = [&](const RemoteResyncRow& row) { t[static_cast<size_t>(n++)] = row; };
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x6B, 0x00, 0, 0));
  add(ResyncRow(kResyncOnce, kDd, 0x04, 0x0A, 0x00, 0, 0));
  // Written out by hand because it ends after 12 bytes; the last two bytes of the template stay
  // zero and are not sent.
  RemoteResyncRow recall{kResyncShortOnce, {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x00, 0x00, 0x00, 0x02, 0x00, 0xF7}};
  add(recall);
  add(ResyncRow(kResyncChannels, kDd, 0x03, 0x2E, 0x00, 0, 0));
  add(ResyncRow(kResyncMixesPlus8, kDd, 0x03, 0x2F, 0x00, 8, 0));
  add(ResyncRow(kResyncMatrices, kDd, 0x03, 0x2F, 0x00, 0, 0));
  add(ResyncRow(kResyncOnce, 0x7F, 0x01, 0x11, 0x06, 0, 0));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x01, 0x00, model == 1 ? 0x2B : 0x33, 1));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x6B, 0x00, 0, 1));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x6B, 0x01, 0, 1));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x6B, 0x02, 0, 0));
  add(ResyncRow(kResyncChannels, kDd, 0x03, 0x64, 0x00, 0, 1));
  add(ResyncRow(kResyncMatrices, kDd, 0x03, 0x65, 0x00, 0, 1));
  add(ResyncRow(kResyncMixes, kDd, 0x03, 0x66, 0x00, 0, 1));
  add(ResyncRow(kResyncOnceModel, kDd, 0x03, 0x68, 0x00, 0, 1));
  for (uint8_t e = 0x7C; e <= 0x7F; ++e) add(ResyncRow(kResyncOnce, kDd, 0x03, e, 0x00, 0, 1));
  for (uint8_t p = 0x00; p <= 0x17; ++p) add(ResyncRow(kResyncChannels, 0x7F, 0x01, 0x26, p, 0, 0));
  for (uint8_t p = 0x08; p <= 0x0F; ++p) add(ResyncRow(kResyncMatrices, 0x7F, 0x01, 0x33, p, 0, 0));
  for (uint8_t p = 0x08; p <= 0x0F; ++p) add(ResyncRow(kResyncMixes, 0x7F, 0x01, 0x40, p, 0, 0));
  for (uint8_t p = 0x08; p <= 0x0F; ++p) add(ResyncRow(kResyncStereo, 0x7F, 0x01, 0x56, p, 0, 0));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x2D, 0x00, 0, 1));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x2D, 0x05, 0, 0));
  // The values run from 125 to 136 and cross the 7-bit limit at k = 3, where 128 is split as 01
  // 00.
  for (uint8_t k = 0x00; k <= 0x0B; ++k) add(ResyncRow(kResyncOnce, kDd, 0x03, 0x5F, k, 0, 125 + k));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x2D, 0x09, 0, 0));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x4C, 0x02, 0, 0));
  add(ResyncRow(kResyncOnce, kDd, 0x03, 0x4C, 0x03, 0, 0));
  // The rows above number 84, so the end mark takes index 84, the last of the 85. A row added
  // above needs REMOTE_RESYNC_ROWS raised too, or this write falls outside the array.
  t[static_cast<size_t>(n)].kind = kResyncEnd;
  for (auto& row : t) {
    if (row.bytes[4] == kDd) row.bytes[4] = RemoteModel(model).deviceByte;
  }
  return t;
}

int ResyncRowCount(int machine, int kind) {
  switch (kind) {
    case kResyncChannels: return RemoteModelCount(machine, RemoteBusKind::Channels);
    case kResyncMatrices: return RemoteModelCount(machine, RemoteBusKind::Matrices);
    case kResyncMixes: case kResyncMixesPlus8: return RemoteModelCount(machine, RemoteBusKind::Mixes);
    case kResyncStereo: return RemoteModelCount(machine, RemoteBusKind::Stereo);
    default: return 0;
  }
}

}  // namespace

const RemoteResyncRow* RemoteResyncTable(int model) {
  static const std::array<RemoteResyncRow, REMOTE_RESYNC_ROWS> tables[REMOTE_MODEL_COUNT - 1] = {
      MakeResyncTable(1), MakeResyncTable(2), MakeResyncTable(3)};
  // Model 0 has no table, so models 1 to 3 sit at indices 0 to 2.
  if (model < 1 || model >= REMOTE_MODEL_COUNT) return nullptr;
  return tables[model - 1].data();
}

int ResyncRemoteStep(RemoteResyncCursor& cursor, int model, int machine, uint8_t* buffer) {
  const RemoteResyncRow* table = RemoteResyncTable(model);
  if (!table || cursor.row < 0 || cursor.row >= REMOTE_RESYNC_ROWS) return 0;
  const RemoteResyncRow& row = table[cursor.row];
  if (row.kind >= kResyncEnd) return 0;
  std::memset(buffer, 0, 14);
  if (row.kind == 0 || row.kind == kResyncOnceModel || row.kind == kResyncOnce) {
    std::memcpy(buffer, row.bytes, 14);
    ++cursor.row;
    return 14;
  }
  if (row.kind == kResyncShortOnce) {
    std::memcpy(buffer, row.bytes, 12);
    ++cursor.row;
    return 12;
  }
  // The count is read only when a ranged row starts and then kept in cursor.last. With 4 buses the
  // indices 0 to 3 go out in four calls, and the fourth moves on to the next row.
  if (cursor.index == 0) {
    const int count = ResyncRowCount(machine, row.kind);
    if (count == 0) {
      ++cursor.row;
      return 14;
    }
    cursor.last = count - 1;
  }
  std::memcpy(buffer, row.bytes, 14);
  // For the mixes the first message of the plus-8 kind carries 8, the second 9.
  buffer[8] = static_cast<uint8_t>(cursor.index + (row.kind == kResyncMixesPlus8 ? 8 : 0));
  if (cursor.index < cursor.last) {
    ++cursor.index;
  } else {
    ++cursor.row;
    cursor.index = 0;
  }
  return 14;
}
