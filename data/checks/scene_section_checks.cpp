// The three sections of a scene image: each section's tables, its final rules, its trailer.
// The field counter is the scene address in every report.
#include "data/checks/record_checks.h"
#include "data/checks/scene_section_tables.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/records/block_trailer.h"

namespace {

constexpr uint8_t kPanForm = 0x80;
constexpr int kMixRunSize = MIX_COUNT;
constexpr int kMatrixRunSize = MATRIX_COUNT;

bool SceneBit(const uint8_t* scene, int address, int bit) { return address > 0 && (scene[address] >> bit & 1) != 0; }
int PairBit(int bus) { return (bus / 2) % 8; }

// The send bytes of one channel to the buses first..first + count - 1, two per bus pair.
int CheckPairLinks(DataCheck& check, uint8_t* scene, int at, int first, int count) {
  int r = 0;
  for (int i = 0; i < count; ++i) {
    const int bus = first + i;
    const int even = bus & ~1;
    check.field = at + i;
    uint8_t& byte = scene[at + i];
    if (bus < MIX_COUNT && SceneBit(scene, OutputPairFlagAddress(SC_MIX_BUS_MODE, bus), PairBit(bus))) continue;
    const bool linked = SceneBit(scene, OutputPairByteAddress(SC_MIX_PAIR_ON, even), PairBit(even));
    const bool wantPan = linked && bus == even;
    if (((byte & kPanForm) != 0) != wantPan) {
      check.ReportDataError(byte);
      byte = static_cast<uint8_t>(wantPan ? byte | kPanForm : byte & ~kPanForm);
      r = 1;
    }
  }
  return r;
}

int ApplySceneRow(DataCheck& check, uint8_t* scene, const FieldRow& row) {
  if (row.rule == FieldRule::SceneMixes || row.rule == FieldRule::SceneMatrices) {
    const bool mixes = row.rule == FieldRule::SceneMixes;
    const int size = mixes ? kMixRunSize : kMatrixRunSize;
    int r = 0;
    for (int at = row.from; at + size <= row.to; at += size)
      r |= CheckPairLinks(check, scene, at, mixes ? 0 : OUTPUT_MATRIX_FIRST, size);
    return r;
  }
  return ApplyFieldRow(check, scene, row, FieldCounter::Offset);
}

void ApplyTables(DataCheck& check, uint8_t* scene, std::span<const SceneTable> tables) {
  for (const SceneTable& table : tables)
    for (uint16_t base : table.bases)
      for (FieldRow row : table.rows) {
        row.from = static_cast<uint16_t>(row.from + base);
        row.to = static_cast<uint16_t>(row.to + base);
        ApplySceneRow(check, scene, row);
      }
}

constexpr int kInsertRowsAt = 348, kInsertRowsEnd = 360;
constexpr int kSceneKindAt = 55;
constexpr int kHalfMax = 47, kHalfRepair = 37;

void SlowFinalRules(DataCheck& check, uint8_t* scene) {
  for (int at = kInsertRowsAt; at < kInsertRowsEnd; ++at) {
    if (scene[at] == 0) continue;
    check.field = at;
    check.CheckMaskPattern(scene[at], 0x08, 0x08);
    check.CheckMaskPattern(scene[at], 0x80, 0x80);
  }
  uint8_t& kind = scene[kSceneKindAt];
  if (kind != 1 && kind != 2 && kind != 4) {
    check.field = kSceneKindAt;
    check.ReportDataError(kind);
    kind = 1;
  }
}

void NormalFinalRules(DataCheck& check, uint8_t* scene) {
  for (int c = 0; c < INPUT_CHANNELS; c += 2) {
    const int at = NormalInputHalfAddress(c);
    if (at <= 0 || scene[at] <= kHalfMax) continue;
    check.field = at;
    check.ReportDataError(scene[at]);
    scene[at] = kHalfRepair;
  }
}

}  // namespace

int CheckSceneSlowData(uint8_t* scene, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::SceneSlow, number, sink);
  ApplyTables(check, scene, SceneSlowTables);
  SlowFinalRules(check, scene);
  RefreshTrailerChecksum(scene, kSceneSlowSection, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckSceneQuickData(uint8_t* scene, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::SceneQuick, number, sink);
  ApplyTables(check, scene, SceneQuickTables);
  RefreshTrailerChecksum(scene, kSceneQuickSection, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckSceneNormalData(uint8_t* scene, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::SceneNormal, number, sink);
  ApplyTables(check, scene, SceneNormalTables);
  NormalFinalRules(check, scene);
  RefreshTrailerChecksum(scene, kSceneNormalSection, ChecksumOrder::HighFirst);
  return check.Error();
}
