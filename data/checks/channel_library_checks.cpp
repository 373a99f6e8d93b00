// The input and output channel library entries.
#include "data/checks/record_checks.h"
#include "data/checks/record_tables.h"
#include "data/records/library_layout.h"

namespace {

constexpr int kStatusMax = 2;
constexpr uint8_t kLinkOn = 255;
// An output entry's first byte is its output kind: 0 MIX, 1 MATRIX, 2 STEREO A, 3 STEREO B, or
// the INITIAL mark; an input entry's is its origin, 0 or the mark.
constexpr uint8_t kInputOriginLast = 0, kOutputKindLast = 3;

int CheckChannel(DataKind kind, uint8_t* record, int number, DataErrorSink* sink, std::span<const FieldRow> rows,
                 uint8_t lastPlainValue) {
  DataCheck check(kind, number, sink);
  CheckLibraryHead(check, record, kStatusMax);
  uint8_t& link = record[kChannelLibraryLinkAt];
  if (link > lastPlainValue && link != kLinkOn) {
    check.ReportDataError(link);
    link = kLinkOn;
  }
  ++check.field;
  ApplyFieldRows(check, record, rows, FieldCounter::Advance);
  return check.Error();
}

}  // namespace

int CheckInputChannelData(uint8_t* record, int number, DataErrorSink* sink) {
  return CheckChannel(DataKind::InputChannel, record, number, sink, InputChannelRows, kInputOriginLast);
}

int CheckOutputChannelData(uint8_t* record, int number, DataErrorSink* sink) {
  return CheckChannel(DataKind::OutputChannel, record, number, sink, OutputChannelRows, kOutputKindLast);
}
