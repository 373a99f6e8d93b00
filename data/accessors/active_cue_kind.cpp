/*
 * Ranks the cues stored in one bank of the selected engine's setup and returns the highest kind
 * found. Cascade flags are gathered into one mask first, then each test pairs the bank's own bytes
 * with its mask bit and returns at the first hit. The overload without arguments supplies the live
 * store.
 */
#include "data/accessors/active_cue_kind.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

constexpr int CASCADE_BIT = 2;
constexpr int DUAL_BIT = 1;

// Bits of the cascade byte.
constexpr int kCascadeInput = 0x01, kCascadeOutput = 0x02, kCascadeDca = 0x04, kCascadeKeyIn = 0x08,
              kCascadeSubIn = 0x10, kCascadeEffect = 0x20;

}  // namespace

int GetActiveCueKind(const CSystemData& store) {
  const int block = ES_CUE_FIRST + (store.GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? ES_CUE_BANK_STRIDE : 0);
  auto byte = [&](int offset) { return store.GetEngineSetupByte(block + offset, -1); };
  auto any = [&](int first, int count) {
    for (int n = first; n < first + count; ++n)
      if (byte(n) != 0) return true;
    return false;
  };
  int cascade = 0;
  if (store.GetCommonSetupBit(CM_SYSTEM, CASCADE_BIT)) {
    cascade = byte(CUE_FLAGS_AT);
    if (store.GetCommonSetupBit(CM_SYSTEM, DUAL_BIT) && store.GetCommonSetupBit(CM_CUE_LINK, 0)) {
      // Picks the bank that block does not use; OR-ing keeps the flags of both.
      const int other = block == ES_CUE_FIRST ? ES_CUE_FIRST + ES_CUE_BANK_STRIDE : ES_CUE_FIRST;
      cascade |= store.GetEngineSetupByte(other + CUE_FLAGS_AT, -1);
    }
  }
  // The order of these returns is the ranking: without a key-in flag, mixed at 0x08 and a nonzero
  // effect byte give CUE_KIND_EFFECT, not CUE_KIND_SUB_IN.
  const int mixed = byte(CUE_MIXED_AT);
  if ((mixed & 0x01) || (cascade & kCascadeKeyIn)) return CUE_KIND_KEY_IN;
  if (byte(CUE_EFFECT_AT) != 0 || (cascade & kCascadeEffect)) return CUE_KIND_EFFECT;
  if ((mixed & 0x08) || (cascade & kCascadeSubIn)) return CUE_KIND_SUB_IN;
  if (any(CUE_INPUTS_AT, CUE_INPUT_BYTES) || (cascade & kCascadeInput)) return CUE_KIND_INPUT;
  if (any(CUE_DCAS_AT, CUE_DCA_BYTES) || (cascade & kCascadeDca)) return CUE_KIND_DCA;
  if (any(CUE_OUTPUTS_AT, CUE_OUTPUT_BYTES) || (mixed & 0x06) || (cascade & kCascadeOutput)) return CUE_KIND_OUTPUT;
  return CUE_KIND_NONE;
}

int GetActiveCueKind() {
  const CSystemData* store = CSystemData::Instance();
  return store ? GetActiveCueKind(*store) : CUE_KIND_NONE;
}
