#pragma once
// The merge of a recalled unit or patch record into the current configuration: detected units
// and cards win over the record, locked patch ranges and dither settings keep their values,
// RECALL SAFE ports keep their head-amp settings.
#include <atomic>
#include <cstdint>

constexpr int RECALL_NO_UNIT = 10;          // the slot ends without a unit
constexpr int RECALL_KEEP_DETECTED = 20;    // the record has no unit, one is detected
constexpr int RECALL_TAKE_RECORD = 30;      // nothing detected, the record has a unit
constexpr int RECALL_OTHER_CLASS = 40;      // a unit of another class is detected
constexpr int RECALL_SAME_CLASS = 50;
constexpr int CARD_RECALL_CLEAR = 51;
constexpr int CARD_RECALL_DETECTED = 52;    // a card is detected where the record has none
constexpr int CARD_RECALL_TAKE = 53;
constexpr int CARD_RECALL_OTHER = 54;       // another card is detected

// Set when the last recall met a lock; the caller shows message 59.
extern std::atomic<int> UnitRecallLockHit;
extern std::atomic<int> PatchRecallLockHit;

// 0 when everything was copied, 2 when locks kept parts of dest.
int CopyPatchRecordWithLocks(uint8_t* dest, const uint8_t* src, int simulated);
// dest is the Unit image; 1 when the result differs from the recalled record.
int ApplyUnitRecord(uint8_t* dest, const uint8_t* src, int simulated);
// 1 when a patch or key-in word was cleared.
int ClearPatchForUnitRecord(const uint8_t* unitRecord, uint8_t* patchRecord, uint8_t* scene);
void SetUnitTypeDefaults(uint8_t* record, int mode);

int GetUnitRecallAction(int unit, int det, int other, int srcType, int side, int mirror);
int GetCardRecallAction(const uint8_t* src, int cardOffset, int detType, int detCard);
