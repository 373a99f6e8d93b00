// The three sections of a scene image: each section's tables, its final rules, its trailer.
// The field counter is the scene address in every report.
#include <algorithm>
#include <array>
#include <vector>

#include "data/checks/record_checks.h"
#include "data/checks/scene_section_tables.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/records/block_trailer.h"

namespace {

constexpr uint8_t kPanForm = 0x80;
constexpr int kMixRunSize = MIX_COUNT;
constexpr int kMatrixRunSize = MATRIX_COUNT;
constexpr int kBusCount = OUTPUT_MATRIX_FIRST + MATRIX_COUNT;

bool SceneBit(const uint8_t* scene, int address, int bit) { return address > 0 && (scene[address] >> bit & 1) != 0; }
int PairBit(int bus) { return (bus / 2) % 8; }

// What the pair link rule asks of bit 7 of a send byte to each bus: the even bus of a linked
// pair holds the pan form, every other bus a level; a FIX mix's bytes are not checked (mask
// 0). The pair bits lie outside every checked row, so they are read once per section.
struct PanForms {
  std::array<uint8_t, kBusCount> mask, want;
};

PanForms ReadPanForms(const uint8_t* scene) {
  PanForms forms{};
  for (int bus = 0; bus < kBusCount; ++bus) {
    const int even = bus & ~1;
    if (bus < MIX_COUNT && SceneBit(scene, OutputPairFlagAddress(SC_MIX_BUS_MODE, bus), PairBit(bus))) continue;
    const bool linked = SceneBit(scene, OutputPairByteAddress(SC_MIX_PAIR_ON, even), PairBit(even));
    forms.mask[bus] = kPanForm;
    forms.want[bus] = linked && bus == even ? kPanForm : 0;
  }
  return forms;
}

// The send bytes of one channel at `at` to `count` buses, whose forms start at `first`.
int CheckPairLinks(DataCheck& check, uint8_t* scene, int at, const PanForms& forms, int first, int count) {
  uint8_t wrong = 0;
  for (int i = 0; i < count; ++i) wrong |= (scene[at + i] & forms.mask[first + i]) ^ forms.want[first + i];
  check.field = at + count;
  if (!wrong) return 0;
  for (int i = 0; i < count; ++i) {
    uint8_t& byte = scene[at + i];
    const uint8_t want = forms.want[first + i];
    if ((byte & forms.mask[first + i]) == want) continue;
    check.field = at + i;
    check.ReportDataError(byte);
    byte = static_cast<uint8_t>((byte & ~kPanForm) | want);
  }
  check.field = at + count;
  return 1;
}

int ApplySceneRow(DataCheck& check, uint8_t* scene, const FieldRow& row, const PanForms& forms) {
  if (row.rule == FieldRule::SceneMixes || row.rule == FieldRule::SceneMatrices) {
    const bool mixes = row.rule == FieldRule::SceneMixes;
    const int size = mixes ? kMixRunSize : kMatrixRunSize;
    const int first = mixes ? 0 : OUTPUT_MATRIX_FIRST;
    int r = 0;
    for (int at = row.from; at + size <= row.to; at += size) r |= CheckPairLinks(check, scene, at, forms, first, size);
    return r;
  }
  return ApplyFieldRow(check, scene, row, FieldCounter::Offset);
}

// A row whose every field passes: a byte or word of the full range.
bool TakesAnyValue(const FieldRow& row) {
  constexpr int kAnyWord = 0xFFFF;
  return (row.rule == FieldRule::U8 && row.min <= 0 && row.max >= kAnyByte) ||
         (row.rule == FieldRule::Word && row.min <= 0 && row.max >= kAnyWord);
}

// A section's rows at their scene addresses in address order, so that one pass over the
// section applies every table to every block it serves; rows that pass every value are left
// out of the pass.
std::vector<FieldRow> SectionPass(std::span<const SceneTable> tables) {
  std::vector<FieldRow> rows;
  for (const SceneTable& table : tables)
    for (uint16_t base : table.bases)
      for (FieldRow row : table.rows) {
        if (TakesAnyValue(row)) continue;
        row.from = static_cast<uint16_t>(row.from + base);
        row.to = static_cast<uint16_t>(row.to + base);
        rows.push_back(row);
      }
  std::sort(rows.begin(), rows.end(), [](const FieldRow& a, const FieldRow& b) { return a.from < b.from; });
  return rows;
}

void ApplyPass(DataCheck& check, uint8_t* scene, const std::vector<FieldRow>& pass) {
  const PanForms forms = ReadPanForms(scene);
  for (const FieldRow& row : pass) ApplySceneRow(check, scene, row, forms);
}

const std::vector<FieldRow>& SlowPass() {
  static const std::vector<FieldRow> pass = SectionPass(SceneSlowTables);
  return pass;
}
const std::vector<FieldRow>& QuickPass() {
  static const std::vector<FieldRow> pass = SectionPass(SceneQuickTables);
  return pass;
}
const std::vector<FieldRow>& NormalPass() {
  static const std::vector<FieldRow> pass = SectionPass(SceneNormalTables);
  return pass;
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
  ApplyPass(check, scene, SlowPass());
  SlowFinalRules(check, scene);
  RefreshTrailerChecksum(scene, kSceneSlowSection, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckSceneQuickData(uint8_t* scene, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::SceneQuick, number, sink);
  ApplyPass(check, scene, QuickPass());
  RefreshTrailerChecksum(scene, kSceneQuickSection, ChecksumOrder::HighFirst);
  return check.Error();
}

int CheckSceneNormalData(uint8_t* scene, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::SceneNormal, number, sink);
  ApplyPass(check, scene, NormalPass());
  NormalFinalRules(check, scene);
  RefreshTrailerChecksum(scene, kSceneNormalSection, ChecksumOrder::HighFirst);
  return check.Error();
}
