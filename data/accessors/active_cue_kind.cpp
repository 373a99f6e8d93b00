#include "data/accessors/active_cue_kind.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

// Engine Setup cue block of console 1; console 2's starts ES_CUE_BANK_STRIDE later.
constexpr int kInputFirst = 0, kInputLast = 13;     // 202-215
constexpr int kOutputFirst = 14, kOutputLast = 22;  // 216-224
constexpr int kMixedByte = 23;                      // 225: bit 0 key-in, bits 1-2 output, bit 3 sub-in
constexpr int kEffectByte = 24;                     // 226
constexpr int kDcaFirst = 25, kDcaLast = 26;        // 227-228
constexpr int kCascadeByte = 27;                    // 229: what cascaded consoles cue

constexpr int CASCADE_BIT = 2;
constexpr int DUAL_BIT = 1;

// Bits of the cascade byte.
constexpr int kCascadeInput = 0x01, kCascadeOutput = 0x02, kCascadeDca = 0x04, kCascadeKeyIn = 0x08,
              kCascadeSubIn = 0x10, kCascadeEffect = 0x20;

}  // namespace

int GetActiveCueKind(const CSystemData& store) {
  const int block = ES_CUE_FIRST + (store.GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? ES_CUE_BANK_STRIDE : 0);
  auto byte = [&](int offset) { return store.GetEngineSetupByte(block + offset, -1); };
  auto any = [&](int first, int last) {
    for (int n = first; n <= last; ++n)
      if (byte(n) != 0) return true;
    return false;
  };
  int cascade = 0;
  if (store.GetCommonSetupBit(CM_SYSTEM, CASCADE_BIT)) {
    cascade = byte(kCascadeByte);
    if (store.GetCommonSetupBit(CM_SYSTEM, DUAL_BIT) && store.GetCommonSetupBit(CM_CUE_LINK, 0)) {
      const int other = block == ES_CUE_FIRST ? ES_CUE_FIRST + ES_CUE_BANK_STRIDE : ES_CUE_FIRST;
      cascade |= store.GetEngineSetupByte(other + kCascadeByte, -1);
    }
  }
  const int mixed = byte(kMixedByte);
  if ((mixed & 0x01) || (cascade & kCascadeKeyIn)) return CUE_KIND_KEY_IN;
  if (byte(kEffectByte) != 0 || (cascade & kCascadeEffect)) return CUE_KIND_EFFECT;
  if ((mixed & 0x08) || (cascade & kCascadeSubIn)) return CUE_KIND_SUB_IN;
  if (any(kInputFirst, kInputLast) || (cascade & kCascadeInput)) return CUE_KIND_INPUT;
  if (any(kDcaFirst, kDcaLast) || (cascade & kCascadeDca)) return CUE_KIND_DCA;
  if (any(kOutputFirst, kOutputLast) || (mixed & 0x06) || (cascade & kCascadeOutput)) return CUE_KIND_OUTPUT;
  return CUE_KIND_NONE;
}

int GetActiveCueKind() {
  const CSystemData* store = CSystemData::Instance();
  return store ? GetActiveCueKind(*store) : CUE_KIND_NONE;
}
