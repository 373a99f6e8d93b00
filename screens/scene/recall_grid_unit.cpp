// The UNIT column of RECALL SAFE: the recall safe of the head-amp port patched to each input
// channel, shown on every row (both channels of a stereo pair have their own port).
#include <cstdio>
#include <cstring>

#include "data/accessors/unit_port_accessors.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/scene/recall_grid.h"

namespace {

constexpr int kUnitCaptionMax = 10;
constexpr int kUnitSafeBytes = 40;
constexpr char kUnitNoPort[] = "----";

}  // namespace

void CRecallGrid::ShowUnitColumn() {
  if (!m_Binding.recallSafe) return;
  const CSystemData* sd = CSystemData::Instance();
  for (int r = 0; r < RECALL_ROWS; ++r) {
    int byte = -1, bit = -1;
    const int port = GetChannelPortRecallSafeBit(Memory().inputFirst + r, &byte, &bit);
    CCButton& cell = m_Unit[r];
    if (byte < 0 || !sd) {
      cell.SetText(kUnitNoPort);
      cell.SetState(0, false);
      cell.SetEnable(false);
      continue;
    }
    char name[DISPLAY_NAME_SIZE] = "";
    int unassigned = 0;
    sd->GetInputPortName(port, name, &unassigned);
    name[kUnitCaptionMax] = '\0';
    cell.SetText(name);
    cell.SetState(ReadByte(byte) >> bit & 1, false);
    cell.SetEnable(true);
  }
  ShowUnitPair();
}

void CRecallGrid::ShowUnitPair() {
  uint8_t bytes[kUnitSafeBytes];
  ReadStr(ES_HEAD_AMP_RECALL_SAFE, bytes, kUnitSafeBytes);
  bool all = true, none = true;
  for (uint8_t b : bytes) {
    all = all && b == 0xFF;
    none = none && b == 0;
  }
  m_UnitAll[0].SetState(all ? 1 : 0, false);
  m_UnitAll[1].SetState(none ? 1 : 0, false);
}

bool CRecallGrid::OnUnitClicked(const RecallCell& c, int state) {
  if (!m_Binding.recallSafe) return false;
  if (c.kind == RECALL_UNIT) {
    int byte = -1, bit = -1;
    GetChannelPortRecallSafeBit(Memory().inputFirst + c.row, &byte, &bit);
    if (byte >= 0) WriteBit(byte, bit, state);
    return true;
  }
  if (c.kind == RECALL_UNIT_ALL) {
    // Written whole, fitted units or not: the console keeps the bits of every slot.
    uint8_t bytes[kUnitSafeBytes];
    std::memset(bytes, c.row == 0 ? 0xFF : 0x00, sizeof bytes);
    WriteStr(ES_HEAD_AMP_RECALL_SAFE, bytes, kUnitSafeBytes);
    return true;
  }
  return false;
}

bool CRecallGrid::IsUnitAddress(int address) {
  return address >= ES_HEAD_AMP_RECALL_SAFE && address < ES_HEAD_AMP_RECALL_SAFE + kUnitSafeBytes;
}
