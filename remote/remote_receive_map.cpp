/*
 * Assembles the parser's receive tables and applies incoming name characters. Channel, bus and
 * global rows are joined into the normal table, the name table is generated from a short element
 * list, and the other four come ready-made. A name character is mapped to a local channel or bus
 * through a fresh assignment, then written to the store one character at a time.
 */
#include "remote/remote_receive_map.h"

#include <array>

#include "data/maps/name_layout.h"
#include "data/store/system_data.h"
#include "remote/remote_receive_rules.h"

namespace {

constexpr int kRemoteNamePositions = 20;
constexpr int kRemoteShortNameEnd = 4;
constexpr int kRemoteLongNameEnd = 12;

// The parameter is the character position: 0-3 the short name, 4-11 the long name.
void RxNameCharacter(const RemoteParamRecord& r) {
  const RemoteAssign a = RemoteRxAssign();
  int offset = 0;
  const int position = r.parameter;
  // Positions 12-19 do have rows, so the padding of a long name is matched and then dropped here.
  if (position >= kRemoteLongNameEnd) return;
  const bool longName = position >= kRemoteShortNameEnd;
  const int index = longName ? position - kRemoteShortNameEnd : position;
  if (r.argument == REMOTE_CLASS_CHANNEL) {
    const int ch = RemoteToLocalChannel(a, r.channel);
    if (ch >= 0) offset = InputNameOffset(ch, longName);
  } else {
    // Stereo names ignore the record's channel and use the assigned stereo bus.
    const int out = r.argument == REMOTE_CLASS_MIX      ? RemoteToLocalMix(a, r.channel)
                    : r.argument == REMOTE_CLASS_MATRIX ? RemoteToLocalMatrix(a, r.channel)
                                                        : RemoteToLocalStereo(a, 0);
    if (out >= 0) offset = OutputNameOffset(out, longName);
  }
  // The offset is still 0 when the channel or bus has no local counterpart, and nothing is
  // written.
  if (offset == 0) return;
  const char c = static_cast<char>(r.value);
  RemoteRxStore().SetNameStr(offset + index, &c, 1);
}

constexpr size_t kRemoteNormalRowCount = 165;

// The normal table: channel rows, bus rows and global rows, then the end row.
std::array<RemoteRxEntry, kRemoteNormalRowCount + 1> BuildRemoteNormalTable() {
  std::array<RemoteRxEntry, kRemoteNormalRowCount + 1> t{};
  size_t n = 0;
  for (const auto rows : {RemoteChannelRxRows(), RemoteBusRxRows(), RemoteGlobalRxRows()}) {
    for (const RemoteRxEntry& row : rows) {
      // Rows beyond the fixed count are dropped, which keeps the last slot free for the end row
      // the parser's search relies on.
      if (n < kRemoteNormalRowCount) t[n++] = row;
    }
  }
  t[n] = {0, 0, REMOTE_RX_END, 0, nullptr};
  return t;
}

// Name elements with the class of their channels.
struct RemoteNameElement {
  uint8_t element;
  int cls;
};
constexpr RemoteNameElement kRemoteNameElements[] = {
    {0x04, REMOTE_CLASS_CHANNEL}, {0x10, REMOTE_CLASS_MIX}, {0x0F, REMOTE_CLASS_MATRIX}, {0x12, REMOTE_CLASS_STEREO}};

// Four elements with 20 positions each and the end row make 81 entries. The element's class
// travels in `argument`, where RxNameCharacter reads it.
std::array<RemoteRxEntry, std::size(kRemoteNameElements) * kRemoteNamePositions + 1> BuildRemoteNameTable() {
  std::array<RemoteRxEntry, std::size(kRemoteNameElements) * kRemoteNamePositions + 1> t{};
  size_t n = 0;
  for (const auto& e : kRemoteNameElements) {
    for (int p = 0; p < kRemoteNamePositions; ++p) t[n++] = {e.element, static_cast<uint8_t>(p), 0, e.cls, RxNameCharacter};
  }
  t[n] = {0, 0, REMOTE_RX_END, 0, nullptr};
  return t;
}

}  // namespace

// Values 41-44 map to 1-4, so 42 gives 2; 40 and 45 give 0.
int RemoteEqQCode(int value) { return value >= 41 && value <= 44 ? value - 40 : 0; }

void InstallRemoteReceiveMap() {
  // Static because the parser keeps only pointers to these rows. They are built on the first call,
  // and later calls install the same tables again.
  static const auto normal = BuildRemoteNormalTable();
  static const auto names = BuildRemoteNameTable();
  SetRemoteRxTable(RemoteRxTableId::Normal, normal.data());
  SetRemoteRxTable(RemoteRxTableId::Name, names.data());
  SetRemoteRxTable(RemoteRxTableId::Model3, RemoteModel3RxTable());
  SetRemoteRxTable(RemoteRxTableId::Model4, RemoteModel4RxTable());
  SetRemoteRxTable(RemoteRxTableId::SceneSP01, RemoteSp01RxTable());
  SetRemoteRxTable(RemoteRxTableId::SceneSP02, RemoteSp02RxTable());
}
