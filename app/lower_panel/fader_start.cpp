/*
 * Turns fader movements into transport commands. Scene addresses are mapped to watch indices
 * through one table, and each new level is compared with the level kept for its index. An upward
 * or downward edge then selects a setup record, directly by channel or through the patched port,
 * and the record names the output to drive. The kept levels are the state all the methods share.
 */
#include "app/lower_panel/fader_start.h"

#include "app/lower_panel/user_keys_pane.h"
#include "data/accessors/patch_accessors.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

constexpr uint32_t kTableEnd = 0xFFFFFFFF;
constexpr int kStartLevel = 4;
constexpr int kPortWindow = 32;
constexpr int kRecordPorts = 96;
constexpr int kStart = 1;
constexpr int kEnd = 2;

enum StartKind { kGpi = 1, kMmc = 2, kRs422 = 3 };

CSystemData* Store() { return CSystemData::Instance(); }

}  // namespace

const std::array<FaderWatchRow, 7> FaderWatchTable = {{
    {0, 2988, 3011},    // CH 1-24
    {24, 4476, 4499},   // CH 25-48
    {96, 5860, 5867},   // ST IN 1-4
    {48, 6460, 6483},   // CH 49-72
    {72, 7948, 7971},   // CH 73-96
    {104, 9332, 9339},  // ST IN 5-8
    {kTableEnd, 0, 0},
}};

// The levels found at start become the reference, so faders that are already up do not count as
// moved.
CFaderStart::CFaderStart(CUserKeysPane& outputs) : m_Outputs(outputs) { SnapshotFaderLevels(); }

// Address 4480 lies in the row starting at 4476 with watch 24, so it gives 28.
int CFaderStart::WatchIndexOf(int sceneAddress) {
  for (const FaderWatchRow& row : FaderWatchTable) {
    if (row.firstWatch == kTableEnd) break;
    if (sceneAddress >= static_cast<int>(row.firstAddress) && sceneAddress <= static_cast<int>(row.lastAddress))
      return static_cast<int>(row.firstWatch) + sceneAddress - static_cast<int>(row.firstAddress);
  }
  return -1;
}

void CFaderStart::SnapshotFaderLevels() {
  CSystemData* sd = Store();
  if (!sd) return;
  for (const FaderWatchRow& row : FaderWatchTable) {
    if (row.firstWatch == kTableEnd) break;
    for (uint32_t a = row.firstAddress; a <= row.lastAddress; ++a)
      m_FaderLevels[row.firstWatch + (a - row.firstAddress)] = static_cast<uint8_t>(sd->GetSceneByte(static_cast<int>(a)));
  }
}

void CFaderStart::RescanFaderLevels() {
  CSystemData* sd = Store();
  if (!sd) return;
  for (const FaderWatchRow& row : FaderWatchTable) {
    if (row.firstWatch == kTableEnd) break;
    for (uint32_t a = row.firstAddress; a <= row.lastAddress; ++a)
      CheckFaderStart(static_cast<int>(row.firstWatch + (a - row.firstAddress)), sd->GetSceneByte(static_cast<int>(a)));
  }
}

// The thresholds differ for the two directions: going from 3 to 4 is a start, from 4 to 2 nothing,
// and from 2 to 0 an end.
void CFaderStart::CheckFaderStart(int watch, int level) {
  if (watch < 0 || watch >= FADER_WATCH_COUNT) return;
  uint8_t& kept = m_FaderLevels[static_cast<size_t>(watch)];
  if (kept == level) return;
  int mode = 0;
  if (kept < kStartLevel && level >= kStartLevel)
    mode = kStart;
  else if (kept > 0 && level == 0)
    mode = kEnd;
  // Kept before the checks below, so an edge that may not be sent is dropped and does not turn up
  // later.
  kept = static_cast<uint8_t>(level);
  CSystemData* sd = Store();
  if (mode == 0 || !sd || !sd->IsVirtualCmuActive()) return;

  int record = 0;
  const int assignment = sd->GetEngineSetupByte(ES_FADER_START_UNIT, -1);
  if (assignment == 0) {
    // Only the first channel of each pair starts anything.
    if (watch % 2 != 0) return;
    // The even watch index serves as the byte offset of a word record.
    record = watch;
  } else {
    const int port = sd->GetPatchWord(FindPatchEntry(0, watch));
    // Only the lowest channel patched from a port starts anything.
    for (int lower = 0; lower < watch; ++lower)
      if (sd->GetPatchWord(FindPatchEntry(0, lower)) == port) return;
    // Assignment 2 covers ports 32 to 127, so port 40 uses the record at offset 8. Odd ports start
    // nothing.
    const int base = (assignment - 1) * kPortWindow;
    if (port < base || port >= base + kRecordPorts || port % 2 != 0) return;
    record = port - base;
  }
  // Bits 8 to 10 hold the kind and bits 11 to 12 the target; the low bits depend on the kind.
  // 0x0A13 gives kind 2 (MMC), target 1 and number 19.
  const int w = sd->GetEngineSetupWord(ES_FADER_START_RECORDS + record, -1);
  const int kind = (w >> 8) & 0x07;
  const int target = (w >> 11) & 0x03;
  switch (kind) {
    case kGpi:
      m_Outputs.FaderStartGpi(target, w & 0x07, (w >> 3) & 0x07, mode);
      sd->ShowMessage(0, mode == kStart ? "FADER START [GPI] (START) ...PC" : "FADER START [GPI] (END) ...PC");
      break;
    case kMmc:
      m_Outputs.FaderStartMmc(target, w & 0x7F, mode);
      sd->ShowMessage(0, "FADER START [MMC] ...PC");
      break;
    case kRs422:
      m_Outputs.FaderStartRemote(target, mode);
      sd->ShowMessage(0, "FADER START [RS422] ...PC");
      break;
    default: break;
  }
}
