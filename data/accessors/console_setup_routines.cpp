// Routines over Console Setup and Engine Setup fields: the selection cycle, the routing word,
// the parameter lock, the modified flags, the active cue and the GPI output bits.
#include <cstring>

#include "data/accessors/param_access.h"
#include "data/io/patch_lock.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/maps/status_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"

namespace {

constexpr int kBits = 8;
constexpr int kChoiceMask = 258;
constexpr int kSelectionFirst = 260;
constexpr int kSelectionSecond = 261;
constexpr int kChoices = 8;

constexpr int kSwapFields01 = 1 << 1;
constexpr int kSwapFields23 = 1 << 3;
constexpr int kAlternateDefaults = 1 << 4;
// Each alternate word is its plain word with fields 1 and 2 exchanged: 61356 holds 5 and 6 there,
// 61300 holds 6 and 5.
constexpr uint16_t kChoice4Word = 61356;
constexpr uint16_t kChoice4AlternateWord = 61300;
constexpr uint16_t kDefaultWord = 18056;
constexpr uint16_t kDefaultAlternateWord = 18000;
constexpr uint16_t kLowSixBits = 0x003F;
constexpr int kField3Mask = 7;
constexpr int kField2Mask = 3;
constexpr int kWideFields = 4;      // fields 0-3 are 3 bits wide
constexpr int kNarrowFirstBit = 12;

// Parameter lock.
constexpr int kLockWord = 118;   // Common Setup
constexpr int kLockEnable = 0x8000;
struct LockRange {
  int first, last, mask;
};
// A row locks its addresses, both ends included, when its mask shares a bit with the lock word.
constexpr LockRange kLockRanges[] = {{244, 245, 4}};

// Modified flags and cue.
constexpr int kModifiedEngine = 160;

int Word(const uint8_t* image, int address) { return (image[address] << kBits) | image[address + 1]; }

// The stored words fill addresses 246 to 257 without a gap for choice 4, which has a constant
// instead: s 3 reads 250 and s 5 reads 252. Zero or a number above 7 gets the default word.
uint16_t SelectionWord(const uint8_t* cs, int s) {
  bool alternate = cs[CS_FLIP] & kAlternateDefaults;
  if (s >= 1 && s <= 3) return static_cast<uint16_t>(Word(cs, 244 + 2 * s));
  if (s >= 5 && s <= 7) return static_cast<uint16_t>(Word(cs, 242 + 2 * s));
  if (s == 4) return alternate ? kChoice4AlternateWord : kChoice4Word;
  return alternate ? kDefaultAlternateWord : kDefaultWord;
}

// Fields 0 to 3 start at bits 0, 3, 6 and 9, fields 4 and 5 at bits 12 and 14, which fills the 16
// bits.
int FieldShift(int field) { return field < kWideFields ? 3 * field : kNarrowFirstBit + 2 * (field - kWideFields); }
int FieldMask(int field) { return field < kWideFields ? kField3Mask : kField2Mask; }

// Both fields must have the same width, since a 3-bit value moved into a 2-bit field would spill
// past it. The values are read before either field is cleared.
uint16_t SwapFields(uint16_t word, int a, int b) {
  int va = GetRoutingField(a, word);
  int vb = GetRoutingField(b, word);
  word = static_cast<uint16_t>(word & ~(FieldMask(a) << FieldShift(a)) & ~(FieldMask(b) << FieldShift(b)));
  return static_cast<uint16_t>(word | (vb << FieldShift(a)) | (va << FieldShift(b)));
}

}  // namespace

// Walks the enabled bits upwards and returns the first one after the current choice, or else the
// lowest enabled one. With mask 0x0A, current 1 gives 3 and current 3 wraps to 1. An empty mask
// keeps the current choice.
int NextEnabledSelection(const uint8_t* cs, int which) {
  int mask = cs[kChoiceMask];
  int current = cs[which ? kSelectionSecond : kSelectionFirst];
  int start = current >= kChoices - 1 ? 0 : current + 1;
  int wrapped = -1;
  for (int bit = 0; bit < kChoices && (mask >> bit); ++bit) {
    if (!((mask >> bit) & 1)) continue;
    if (bit >= start) return bit;
    if (wrapped < 0) wrapped = bit;
  }
  return wrapped >= 0 ? wrapped : current;
}

// Fields 0 and 1, the low six bits, come from the first selection and fields 2 to 5 from the
// second. The exchanges come last, so they act on the combined word.
uint16_t ComposeRoutingWord(const uint8_t* cs) {
  uint16_t word = static_cast<uint16_t>((SelectionWord(cs, cs[kSelectionFirst]) & kLowSixBits) |
                                        (SelectionWord(cs, cs[kSelectionSecond]) & ~kLowSixBits));
  if (cs[CS_FLIP] & kSwapFields01) word = SwapFields(word, 0, 1);
  if (cs[CS_FLIP] & kSwapFields23) word = SwapFields(SwapFields(word, 2, 3), 4, 5);
  return word;
}

int GetRoutingField(int field, uint16_t word) {
  if (field < 0 || field > 5) return 0;
  return (word >> FieldShift(field)) & FieldMask(field);
}

// Shows the locked message as a side effect, so call it for a real change and not as a quiet
// query.
bool IsConsoleSetupLocked(int address) {
  int lock = param::GetWord(AREA_COMMON_SETUP, kLockWord);
  if (!(lock & kLockEnable)) return false;
  for (const LockRange& range : kLockRanges) {
    if (address >= range.first && address <= range.last && (range.mask & lock)) {
      ShowParameterLockedMessage();
      return true;
    }
  }
  return false;
}

// True means the lock refused the write; false is also returned when there is no store and nothing
// was written.
bool SetConsoleSetupBitChecked(int address, int bit, int value) {
  if (IsConsoleSetupLocked(address)) return true;
  if (CSystemData* sd = param::Store()) sd->SetConsoleSetupBit(address, bit, value, 0);
  return false;
}

bool SetConsoleSetupByteChecked(int address, int value) {
  if (IsConsoleSetupLocked(address)) return true;
  if (CSystemData* sd = param::Store()) sd->SetConsoleSetupByte(address, value, 0);
  return false;
}

void SetCurrentDataModified(int memory, int value) {
  CSystemData* sd = param::Store();
  if (!sd || memory < 0 || memory > 3) return;
  int current = sd->GetConsoleSetupBit(CS_CHANGED_FLAGS, memory, 0);
  int wanted = value ? 1 : 0;
  // An unchanged flag ends here, so the engine's copy is not touched either. After a change, that
  // copy is still left alone while the selected engine's preview bit is set.
  if (current == wanted) return;
  sd->SetConsoleSetupBit(CS_CHANGED_FLAGS, memory, wanted, 0);
  if (!sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0))
    sd->SetEngineSetupBit(kModifiedEngine, memory, wanted, -1);
}

namespace {

// Raises the flags of the extra cue byte 229 (of either bank) by its bits.
void RaiseExtraCueFlags(int byte, bool* flags) {
  // The index is the bit, the value the flag: a byte of 0x09 raises flags 3 and 0.
  constexpr int kFlagOfBit[] = {3, 5, 4, 0, 2, 1};
  for (int bit = 0; bit < 6; ++bit) {
    if ((byte >> bit) & 1) flags[kFlagOfBit[bit]] = true;
  }
}

}  // namespace

// Collects the hits before choosing, and the lowest flag number wins, so the numbers are the
// priority and the order of the tests does not matter.
int GetActiveCueIndicator() {
  const CSystemData* sd = param::Store();
  if (!sd) return NO_ACTIVE_CUE;
  bool flags[NO_ACTIVE_CUE] = {};
  bool second = sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
  int bank = ES_CUE_FIRST + (second ? ES_CUE_BANK_STRIDE : 0);
  auto cue = [&](int at, int b = 0) { return sd->GetEngineSetupByte((b ? b : bank) + at, -1); };
  for (int a = 0; a < CUE_INPUT_BYTES; ++a) if (cue(CUE_INPUTS_AT + a)) flags[3] = true;
  for (int a = 0; a < CUE_OUTPUT_BYTES; ++a) if (cue(CUE_OUTPUTS_AT + a)) flags[5] = true;
  int stereo = cue(CUE_MIXED_AT);
  if (stereo & 1) flags[0] = true;
  if (stereo & 6) flags[5] = true;
  if (stereo & 8) flags[2] = true;
  if (cue(CUE_EFFECT_AT)) flags[1] = true;
  if (cue(CUE_DCAS_AT) || cue(CUE_DCAS_AT + 1)) flags[4] = true;
  int compat = sd->GetCommonSetupByte(CM_SYSTEM);
  if (compat & 4) RaiseExtraCueFlags(cue(CUE_FLAGS_AT), flags);
  // The other bank counts when system bits 1 and 2 are both set, status bit 3 is clear and the cue
  // banks are linked.
  if ((compat & 6) == 6 && !(sd->GetConsoleStatusByte(CST_LINK_DOWN, 0) & 8) &&
      sd->GetCommonSetupBit(CM_CUE_LINK, 0)) {
    int otherBank = second ? ES_CUE_FIRST : ES_CUE_FIRST + ES_CUE_BANK_STRIDE;
    RaiseExtraCueFlags(cue(CUE_FLAGS_AT, otherBank), flags);
  }
  for (int f = 0; f < NO_ACTIVE_CUE; ++f) if (flags[f]) return f;
  return NO_ACTIVE_CUE;
}

// For outputs that are not skipped, the closing step makes the q bit the inverse of the p bit:
// both 1 clears q, both 0 sets it, and unequal bits already fit. The case of f 13 copies p into q
// instead.
void UpdateGpiOutputBits(uint8_t* image, int kind, int flag) {
  struct GpiLayout {
    int records, s, p, q;
  };
  constexpr GpiLayout kLayouts[] = {{CS_GPI_RECORDS, CS_GPI_MODE, CS_GPI_ACTIVE, CS_GPI_STATE},
                                    {ES_GPI_RECORDS, ES_GPI_MODE, ES_GPI_ACTIVE, ES_GPI_STATE}};
  const GpiLayout& g = kLayouts[kind ? 1 : 0];
  for (int n = 0; n < kBits; ++n) {
    uint8_t m = static_cast<uint8_t>(1u << n);
    if (image[g.s] & m) continue;
    const uint8_t* record = image + g.records + USER_KEY_RECORD_SIZE * n;
    int f = record[0];
    if (record[1] == 1) {
      if (f == 9 || f == 12 || f == 15) continue;
      if (f == 10 && record[4] != 0 && record[4] != 5) continue;
      if (f == 13 && record[3] == 1 && flag == 1) {
        image[g.q] = static_cast<uint8_t>((image[g.q] & ~m) | (image[g.p] & m));
        continue;
      }
    }
    bool p = image[g.p] & m;
    bool q = image[g.q] & m;
    if (p != q) continue;
    image[g.q] = static_cast<uint8_t>(p ? image[g.q] & ~m : image[g.q] | m);
  }
}

// Replaces a number by 0xFFFF when its scene is out of range or its status is none of the three
// accepted ones. Without a store or its library memory, all twelve entries are replaced.
void SanitizeSceneNumberList(uint8_t* list) {
  constexpr int kNumbers = 12;
  const CSystemData* sd = param::Store();
  const uint8_t* memory = sd ? sd->m_pLibMemory.get() : nullptr;
  for (int i = 0; i < kNumbers; ++i) {
    int scene = Word(list, 2 * i);
    bool stored = false;
    if (scene < SCENE_COUNT && memory) {
      int status = kSceneDirectoryRegion.Record(memory, static_cast<size_t>(scene))[kSceneDirStatusAt];
      stored = status == kStatusStored || status == kStatusBuiltIn || status == kStatusProtected;
    }
    if (!stored) list[2 * i] = list[2 * i + 1] = 0xFF;
  }
}
