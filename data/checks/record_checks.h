#pragma once
// The top-level range checks: each checks one block or record in place, repairs what is out
// of range, reports each repair to `sink` (may be null) and returns 1 when it repaired
// anything, else 0. Nothing is refused: the block always comes out usable. Blocks with
// checksum trailers get their checksums recomputed (high byte first).
#include <cstdint>

#include "data/checks/checked_record.h"
#include "data/checks/data_check.h"

// Library records and the scene directory entry.
int CheckInputEqData(uint8_t* record, int number, DataErrorSink* sink);
int CheckOutputEqData(uint8_t* record, int number, DataErrorSink* sink);
int CheckInputCompData(uint8_t* record, int number, DataErrorSink* sink);
int CheckOutputCompData(uint8_t* record, int number, DataErrorSink* sink);
int CheckGateData(uint8_t* record, int number, DataErrorSink* sink);
int CheckGeqData(uint8_t* record, int number, DataErrorSink* sink);
int CheckEffectData(uint8_t* record, int number, DataErrorSink* sink);
int CheckSceneDirectoryData(uint8_t* record, int number, DataErrorSink* sink);

// Name, patch and unit records.
int CheckNameData(uint8_t* record, int number, DataErrorSink* sink);
int CheckPatchData(uint8_t* record, int number, DataErrorSink* sink);
int CheckUnitData(uint8_t* record, int number, DataErrorSink* sink);
// The 16 unit-type bytes at `offset` and the 128 card-model bytes after them.
int CheckUnitConfig(DataCheck& check, uint8_t* record, int offset);
// A library entry's title and status byte. After the title the counter counts fields, not
// offsets: the status byte is field 16.
int CheckLibraryHead(DataCheck& check, uint8_t* record, int statusMax);

// Channel library records.
int CheckInputChannelData(uint8_t* record, int number, DataErrorSink* sink);
int CheckOutputChannelData(uint8_t* record, int number, DataErrorSink* sink);

// Setup blocks.
int CheckCommonSetupData(uint8_t* block, DataErrorSink* sink);
int CheckConsoleSetupData(uint8_t* block, DataErrorSink* sink);
int CheckEngineSetupData(uint8_t* block, int engine, DataErrorSink* sink);

// The three sections of a scene image (20480 bytes), each checked on the whole image.
int CheckSceneSlowData(uint8_t* scene, int number, DataErrorSink* sink);
int CheckSceneQuickData(uint8_t* scene, int number, DataErrorSink* sink);
int CheckSceneNormalData(uint8_t* scene, int number, DataErrorSink* sink);

// The check of `kind` on a block of CheckedRecordSize(kind) bytes; None checks nothing.
int CheckRecord(CheckedRecord kind, uint8_t* record, int number, DataErrorSink* sink);
