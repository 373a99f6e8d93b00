#pragma once
// The shared machinery of the range checks: the state of one check (kind, block number,
// field counter, error flag), the primitives that compare one field with its range and
// repair it, and the report line. Every check owns its state, so checks on different
// threads never mix their reports.
#include <cstdint>

#include "data/records/record_bytes.h"

// Kind numbers of the report line (DataKindNames).
enum class DataKind : uint8_t {
  Unit,
  Patch,
  Name,
  InputEq,
  OutputEq,
  InputComp,
  OutputComp,
  InputGate,
  InputChannel,
  OutputChannel,
  Geq,
  Effect,
  Scene,
  Sample,
  CommonSetup,
  ConsoleSetup,
  EngineSetup,
  SceneSlow,
  SceneQuick,
  SceneNormal,
};
constexpr int kDataKindCount = 20;
constexpr int kDataKindNameSize = 21;
extern const char DataKindNames[kDataKindCount][kDataKindNameSize];

// "[Data Error] %s %d   [%d] 0x%04x"
constexpr const char* kDataErrorFormat = "[Data Error] %s %d   [%d] 0x%04x";
constexpr int kDataErrorLineMax = 96;

// Where the report lines of a check go.
class DataErrorSink {
 public:
  virtual ~DataErrorSink() = default;
  virtual void Report(const char* line) = 0;
};

// Text characters of the records.
constexpr int kTextFirst = 0x20;
constexpr int kTextLast = 0x7E;
constexpr uint8_t kBlank = 0x20;

class DataCheck {
 public:
  DataCheck(DataKind kind, int block, DataErrorSink* sink) : m_Kind(kind), m_nBlock(block), m_pSink(sink) {}

  // The field counter shown in reports.
  int field = 0;
  int Error() const { return m_bError ? 1 : 0; }
  DataKind Kind() const { return m_Kind; }

  // Sets the error flag and reports `value` (16 bits) at the current field.
  void ReportDataError(int value);

  // Out of range: reported and set to the minimum; the counter advances. 1 when repaired.
  // The byte checks run for every field of every block: they are inline, their repair not.
  int CheckRangeU8(uint8_t& byte, int min, int max) {
    const int r = byte < min || byte > max ? Repair(byte, byte, static_cast<uint8_t>(min)) : 0;
    ++field;
    return r;
  }
  int CheckRangeS8(uint8_t& byte, int min, int max) {
    const int v = static_cast<int8_t>(byte);
    const int r = v < min || v > max ? Repair(byte, v, static_cast<uint8_t>(min)) : 0;
    ++field;
    return r;
  }
  // Out of range: reported and set to 0.
  int CheckRangeS8Zero(uint8_t& byte, int min, int max) {
    const int v = static_cast<int8_t>(byte);
    const int r = v < min || v > max ? Repair(byte, v, 0) : 0;
    ++field;
    return r;
  }
  int CheckRangeU16(uint16_t& word, int min, int max);
  // A big-endian word checked as a number and written back high byte first.
  int CheckRangeU16Be(uint8_t* word, int min, int max);
  // The low 7 bits against the range (else the minimum); bit 7 stays.
  int CheckRangeLow7(uint8_t& byte, int min, int max) {
    constexpr int kLow7 = 0x7F, kBit7 = 0x80;
    const int v = byte & kLow7;
    const int r = v < min || v > max ? Repair(byte, byte, static_cast<uint8_t>((byte & kBit7) | min)) : 0;
    ++field;
    return r;
  }
  // Each byte of [from, to): the counter is set to the offset, a nonzero byte becomes 0.
  int CheckZeroBytes(uint8_t* block, int from, int to);
  // The bits under `mask` holding `pattern` are reported and cleared; the counter stays.
  int CheckMaskPattern(uint8_t& byte, int mask, int pattern) {
    if ((byte & mask) != pattern) return 0;
    return Repair(byte, byte, static_cast<uint8_t>(byte & ~mask));
  }
  // A big-endian port id in [low, high) becomes 0xFFFF (no port); others pass.
  int CheckPortId(uint8_t* word, int low, int high);
  // Characters of [from, to) in 0x20-0x7E (else a blank), counter = offset; once a special
  // character pair (0xFE then 0xAC, 0xAD, 0xAE or 0xA9) is seen the rest is not checked.
  int CheckTextWithMarkers(uint8_t* text, int from, int to);
  // Plain text characters of block bytes [from, to), counter = offset.
  int CheckText(uint8_t* block, int from, int to);

 private:
  int Repair(uint8_t& byte, int value, uint8_t replacement);

  DataKind m_Kind;
  int m_nBlock;
  DataErrorSink* m_pSink;
  bool m_bError = false;
};

