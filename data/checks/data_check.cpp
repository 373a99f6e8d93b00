/*
 * Repairs record fields in place and reports the values it replaced. Each check compares a value
 * with its limits; on failure ReportDataError sets the error flag, which is not cleared again,
 * and, when there is a sink, sends it one line. That line takes its position from the field
 * counter, so the counter must be right before a repair and CheckRangeU16 steps it only
 * afterwards.
 */
#include "data/checks/data_check.h"

#include <cstdio>

namespace {

constexpr uint8_t kMarkerLead = 0xFE;
constexpr uint8_t kMarkerSeconds[] = {0xAC, 0xAD, 0xAE, 0xA9};
constexpr int kWordMask = 0xFFFF;
constexpr int kNoPort = 0xFFFF;

bool IsMarkerSecond(uint8_t byte) {
  for (uint8_t m : kMarkerSeconds)
    if (byte == m) return true;
  return false;
}

}  // namespace

void DataCheck::ReportDataError(int value) {
  m_bError = true;
  if (!m_pSink) return;
  char line[kDataErrorLineMax];
  // Masked to 16 bits, a signed value of -5 is shown as 0xfffb.
  std::snprintf(line, sizeof line, kDataErrorFormat, DataKindNames[static_cast<int>(m_Kind)], m_nBlock, field,
                static_cast<unsigned>(value & kWordMask));
  m_pSink->Report(line);
}

int DataCheck::Repair(uint8_t& byte, int value, uint8_t replacement) {
  ReportDataError(value);
  byte = replacement;
  return 1;
}

int DataCheck::CheckRangeU16(uint16_t& word, int min, int max) {
  int r = 0;
  if (word < min || word > max) {
    ReportDataError(word);
    word = static_cast<uint16_t>(min);
    r = 1;
  }
  ++field;
  return r;
}

int DataCheck::CheckRangeU16Be(uint8_t* word, int min, int max) {
  uint16_t value = static_cast<uint16_t>(GetWordBigEndian(word));
  const int r = CheckRangeU16(value, min, max);
  PutWordBigEndian(word, value);
  return r;
}

int DataCheck::CheckZeroBytes(uint8_t* block, int from, int to) {
  int r = 0;
  for (int i = from; i < to; ++i) {
    field = i;
    if (block[i] != 0) r = Repair(block[i], block[i], 0);
  }
  return r;
}

int DataCheck::CheckPortId(uint8_t* word, int low, int high) {
  const int v = GetWordBigEndian(word);
  // A word already cleared passes here, so a caller testing several ranges reports it once. The
  // counter stays put for the same reason.
  if (v == kNoPort || v < low || v >= high) return 0;
  ReportDataError(v);
  PutWordBigEndian(word, kNoPort);
  return 1;
}

int DataCheck::CheckTextWithMarkers(uint8_t* text, int from, int to) {
  int r = 0;
  const int n = to - from;
  for (int i = 0; i < n; ++i) {
    field = from + i;
    // Tested before the range, since 0xFE lies above 0x7E and would be blanked. A lead in the last
    // position has no second byte and does become a blank.
    if (text[i] == kMarkerLead && i + 1 < n && IsMarkerSecond(text[i + 1])) return r;
    if (text[i] < kTextFirst || text[i] > kTextLast) r = Repair(text[i], text[i], kBlank);
  }
  return r;
}

int DataCheck::CheckText(uint8_t* block, int from, int to) {
  int r = 0;
  for (int i = from; i < to; ++i) {
    field = i;
    r |= CheckRangeU8(block[i], kTextFirst, kTextLast);
  }
  return r;
}
