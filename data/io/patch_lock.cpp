/*
 * Puts a lock test in front of the store's patch and unit setters. ActiveLockWord gives 0 when no
 * lock applies, so the later tests look at single bits; WordLocked picks the bit from the address
 * of a patch word, and unit bytes fall under the dither lock by address range. A setter returns 1
 * for a refusal and 0 otherwise, also when there is no store to write to.
 */
#include "data/io/patch_lock.h"

#include "data/io/io_images.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"

using namespace io;

namespace {

constexpr int kDitherFirst = 572;
constexpr int kDitherEnd = 668;
constexpr int kInputSourceIdEnd = 224;       // source ids 0-223: input channels
constexpr int kOutputSourceIdEnd = 376;      // 224-375: output channels

// The lock of one patch word, without the message.
int WordLocked(int lock, int address, int value) {
  if (!(lock & LOCK_ON)) return 0;
  if (address >= PATCH_INPUT_SOURCES && address < PATCH_OUTPUT_INSERTS) return (lock & LOCK_INPUT_PATCH) != 0;
  if (address >= PATCH_OUTPUT_INSERTS && address < PATCH_SPECIAL_WORDS) return (lock & LOCK_OUTPUT_PATCH) != 0;
  if (address >= PATCH_OUTPUT_PORTS && address < PATCH_END) {
    // An output port word is judged by the source it holds and by the new one. With just the input
    // lock on, changing source 10 to 230 is refused for the 10, and so is changing 230 to 10.
    const int current = PatchByte(address) << 8 | PatchByte(address + 1);
    if (current != kWordNone && IsPortSourceLocked(current, lock)) return 1;
    return IsPortSourceLocked(value, lock);
  }
  return 0;
}

}  // namespace

// One bit per engine: a byte of 2 with engine 1 selected gives (2 >> 1) & 1 = 1.
int IsSelectedEngineSimulated() { return (ConsoleSetupByte(CS_PREVIEW) >> SelectedEngine()) & 1; }

int ActiveLockWord() {
  const int lock = CommonWord(PARAMETER_LOCK_WORD);
  return (lock & LOCK_ON) && !IsSelectedEngineSimulated() ? lock : 0;
}

void ShowParameterLockedMessage() {
  if (CSystemData* sd = Store()) sd->ShowViewMessage(PARAMETER_LOCKED_MESSAGE);
}

// Leaves the LOCK_ON test to the caller. Ids from 376 up, 0xFFFF included, belong to neither group
// and give 0.
int IsPortSourceLocked(int id, int lockWord) {
  if (id >= 0 && id < kInputSourceIdEnd) return (lockWord & LOCK_INPUT_PATCH) != 0;
  if (id >= kInputSourceIdEnd && id < kOutputSourceIdEnd) return (lockWord & LOCK_OUTPUT_PATCH) != 0;
  return 0;
}

int IsPatchLocked(int address, int newValue) {
  const int locked = WordLocked(ActiveLockWord(), address, newValue);
  if (locked) ShowParameterLockedMessage();
  return locked;
}

int IsUnitParamLocked(int address) {
  const int lock = ActiveLockWord();
  const int locked = (lock & LOCK_DITHER) && address >= kDitherFirst && address < kDitherEnd;
  if (locked) ShowParameterLockedMessage();
  return locked;
}

int SetPatchWordChecked(int address, int value) {
  if (IsPatchLocked(address, value)) return 1;
  if (CSystemData* sd = Store()) sd->SetPatchWord(address, value);
  return 0;
}

int SetPatchStrChecked(int address, const uint8_t* data, int length) {
  if (length <= 0) return 0;
  // The lock is read once and the whole run tested before anything is written, so one locked word
  // refuses all of it and the message shows once.
  const int lock = ActiveLockWord();
  for (int i = 0; i < length; i += 2) {
    // The last byte of an odd run changes the high half of a word whose low half stays.
    const int value = i + 1 < length ? GetWordBigEndian(data + i) : data[i] << 8 | PatchByte(address + i + 1);
    if (WordLocked(lock, address + i, value)) {
      ShowParameterLockedMessage();
      return 1;
    }
  }
  if (CSystemData* sd = Store()) sd->SetPatchStr(address, data, length);
  return 0;
}

int SetUnitByteChecked(int address, int value) {
  if (IsUnitParamLocked(address)) return 1;
  if (CSystemData* sd = Store()) sd->SetUnitByte(address, value);
  return 0;
}

int SetUnitBitChecked(int address, int bit, int value) {
  if (IsUnitParamLocked(address)) return 1;
  if (CSystemData* sd = Store()) sd->SetUnitBit(address, bit, value);
  return 0;
}
