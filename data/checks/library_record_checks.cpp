// The library entries (EQ, compressor, gate, GEQ, effect) and the scene directory entry.
#include "data/checks/parameter_groups.h"
#include "data/checks/record_checks.h"
#include "data/records/library_layout.h"

namespace {

constexpr int kLibraryStatusMax = 2;
constexpr int kEntryStatusMax = 4;   // effect entries and scenes

constexpr int kInputEqSwitchesAt = kLibraryBodyAt;
constexpr int kInputEqBandsAt = 24;
constexpr int kInputEqBands = 4;
constexpr int kOutputEqBands = 6;
constexpr int kGeqExtraAt = kLibraryBodyAt + kGeqBandsSize;

constexpr int kSceneLinkMax = 99;
constexpr int kSceneFileNumberMax = int(kSceneFileNumberLimit) - 1;

}  // namespace

// Title characters are numbered by offset, then the status byte gets the title size as its number
// and the caller's next field counts on from there. Callers in this file drop the result because
// the check's error flag already holds it.
int CheckLibraryHead(DataCheck& check, uint8_t* record, int statusMax) {
  int r = check.CheckText(record, 0, kTitleSize);
  check.field = static_cast<int>(kTitleSize);
  return r | check.CheckRangeU8(record[kLibraryStatusAt], 0, statusMax);
}

int CheckInputEqData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::InputEq, number, sink);
  CheckLibraryHead(check, record, kLibraryStatusMax);
  check.CheckRangeU8(record[kInputEqSwitchesAt], 0, 1);
  check.CheckRangeU8(record[kInputEqSwitchesAt + 1], 4, 63);
  check.CheckRangeU8(record[kInputEqSwitchesAt + 2], 0, 2);
  // Band b starts at byte 24 + 4 * b, so the four bands start at 24, 28, 32 and 36.
  for (int b = 0; b < kInputEqBands; ++b) CheckEqBandIn(check, record + kInputEqBandsAt + kEqBandSize * b);
  return check.Error();
}

int CheckOutputEqData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::OutputEq, number, sink);
  CheckLibraryHead(check, record, kLibraryStatusMax);
  for (int b = 0; b < kOutputEqBands; ++b) CheckEqBandOut(check, record + kLibraryBodyAt + kEqBandSize * b);
  return check.Error();
}

namespace {
// Input and output entries go through the same block check; the kind only changes the name in the
// report line.
int CheckComp(DataKind kind, uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(kind, number, sink);
  CheckLibraryHead(check, record, kLibraryStatusMax);
  CheckCompBlock(check, record + kLibraryBodyAt);
  return check.Error();
}
}  // namespace

int CheckInputCompData(uint8_t* record, int number, DataErrorSink* sink) {
  return CheckComp(DataKind::InputComp, record, number, sink);
}
int CheckOutputCompData(uint8_t* record, int number, DataErrorSink* sink) {
  return CheckComp(DataKind::OutputComp, record, number, sink);
}

int CheckGateData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::InputGate, number, sink);
  CheckLibraryHead(check, record, kLibraryStatusMax);
  CheckGateBlock(check, record + kLibraryBodyAt);
  return check.Error();
}

int CheckGeqData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Geq, number, sink);
  CheckLibraryHead(check, record, kLibraryStatusMax);
  CheckGeqBands(check, record + kLibraryBodyAt);
  // The extras follow the 32 band bytes directly, and their field numbers continue from where the
  // band check left the counter.
  CheckGeqExtra(check, record + kGeqExtraAt);
  return check.Error();
}

int CheckEffectData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Effect, number, sink);
  CheckLibraryHead(check, record, kEntryStatusMax);
  CheckEffectType(check, record[kLibraryBodyAt]);
  // Comes after the type check because the type is read from the record again here, so the
  // parameters are judged by the byte as that check left it.
  CheckEffectParams(check, record + kLibraryBodyAt + 1, record[kLibraryBodyAt]);
  return check.Error();
}

int CheckSceneDirectoryData(uint8_t* record, int number, DataErrorSink* sink) {
  DataCheck check(DataKind::Scene, number, sink);
  CheckLibraryHead(check, record, kEntryStatusMax);
  // Starting from 0, the reports for the comment carry offsets within the comment, while the links
  // and the file number below are reported at their offsets in the entry.
  check.CheckTextWithMarkers(record + kSceneDirCommentAt, 0, kCommentSize);
  for (int i = 0; i < kIndexedLibraryKinds; ++i) {
    check.field = kSceneDirUnitLinkAt + i;
    // Bit 7 survives a repair: 0xE4 holds 100 in its low 7 bits, which is over 99, and becomes
    // 0x80.
    check.CheckRangeLow7(record[kSceneDirUnitLinkAt + i], 0, kSceneLinkMax);
  }
  // The file number is the one word of the entry stored low byte first.
  uint8_t* at = record + kSceneDirFileNumberAt;
  // Bytes 0x34, 0x12 are read as 0x1234. The big-endian check would swap them, so the word is
  // assembled here, checked as a plain number and stored back in the same order. A number out of
  // range becomes 0.
  uint16_t fileNumber = static_cast<uint16_t>(at[0] | at[1] << 8);
  check.field = kSceneDirFileNumberAt;
  check.CheckRangeU16(fileNumber, 0, kSceneFileNumberMax);
  at[0] = static_cast<uint8_t>(fileNumber);
  at[1] = static_cast<uint8_t>(fileNumber >> 8);
  return check.Error();
}
