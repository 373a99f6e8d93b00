// One entry for every kind of checked record.
#include "data/checks/record_checks.h"

#include <array>

#include "data/link/link_message.h"

namespace {

using Check = int (*)(uint8_t*, int, DataErrorSink*);

// The two setup checks take no number, so these adapters drop it to fit the Check signature.
int CheckCommon(uint8_t* block, int, DataErrorSink* sink) { return CheckCommonSetupData(block, sink); }
int CheckConsole(uint8_t* block, int, DataErrorSink* sink) { return CheckConsoleSetupData(block, sink); }

// `size` is the number of bytes a caller's block must hold. The check itself gets no length, so a
// shorter buffer would be overrun.
struct RecordCheckRow {
  size_t size;
  Check check;
};

// In the order of CheckedRecord.
constexpr std::array<RecordCheckRow, kCheckedRecordCount> kRows{{
    {0, nullptr},
    {88, &CheckSceneDirectoryData},
    {40, &CheckInputEqData},
    {45, &CheckOutputEqData},
    {29, &CheckInputCompData},
    {29, &CheckOutputCompData},
    {29, &CheckGateData},
    {66, &CheckEffectData},
    {61, &CheckGeqData},
    {233, &CheckInputChannelData},
    {138, &CheckOutputChannelData},
    {UNIT_IMAGE_SIZE, &CheckUnitData},
    {PATCH_IMAGE_SIZE, &CheckPatchData},
    {NAME_IMAGE_SIZE, &CheckNameData},
    {COMMON_SETUP_IMAGE_SIZE, &CheckCommon},
    {CONSOLE_SETUP_IMAGE_SIZE, &CheckConsole},
    {ENGINE_SETUP_IMAGE_SIZE, &CheckEngineSetupData},
    {SCENE_IMAGE_SIZE, &CheckSceneSlowData},
    {SCENE_IMAGE_SIZE, &CheckSceneQuickData},
    {SCENE_IMAGE_SIZE, &CheckSceneNormalData},
}};

// Kinds index the table directly, so its rows must follow the enum order; a value past the end
// gives null.
const RecordCheckRow* RowOf(CheckedRecord kind) {
  const auto n = static_cast<size_t>(kind);
  return n < kRows.size() ? &kRows[n] : nullptr;
}

}  // namespace

// 0 means there is nothing to check: the first row, or a kind outside the table.
size_t CheckedRecordSize(CheckedRecord kind) {
  const RecordCheckRow* row = RowOf(kind);
  return row ? row->size : 0;
}

// An unknown kind, a row without a check and a null record all return 0, the same result as a
// record that needed no repair.
int CheckRecord(CheckedRecord kind, uint8_t* record, int number, DataErrorSink* sink) {
  const RecordCheckRow* row = RowOf(kind);
  return row && row->check && record ? row->check(record, number, sink) : 0;
}
