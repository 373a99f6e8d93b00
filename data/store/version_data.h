#pragma once
// The expected-version record: what "VERSION.DAT" says this release expects of every part of
// the system, read into one fixed 290-byte record. The interface-library check, the settings
// check and the version checks each read a copy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t VERSION_RECORD_SIZE = 290;
using VersionRecord = std::array<uint8_t, VERSION_RECORD_SIZE>;

// The fields of the record, in record order (rows of VersionKeyTable).
enum class VersionKey : int {
  SystemText = 0,        // SYSTEM_VER_T
  ConsoleAppText,        // HR6NAPP_VER_T, the console display application
  ConsoleAppWord,
  ConsoleText,           // HR6N_VER_T
  ConsoleWord,
  EngineText,            // KM5TB_VER_T
  EngineWord,
  AnalogueUnitText,      // RQ3RW3_VER_T
  DigitalUnitText,       // RXZ3_VER_T
  CmuText,               // CCPU_CMU_VER_T
  CnlText,
  HifText,
  InText,
  InselText,
  Mas1Text,
  Mas2Text,
  MeterText,
  OutselText,
  PnlText,
  PsText,
  TcuText,
  EdbText,               // ECPU_EDB_VER_T
  EmuText,
  GdbText,
  IdbText,
  PdbText,
  UifText,
  ManagerText,           // MANAGER_VER_T, this program
  ManagerWord,           // MANAGER_VER_WD
  SerialLibrary,         // ZEPDLL_VER_T
  UsbMidiLibrary,        // QUILLONDLL_VER_T
};
constexpr int VERSION_KEY_COUNT = 31;
// Significant characters of a library version field.
constexpr size_t VERSION_LIBRARY_TEXT = 10;

// One line of the file, as ParseLine classifies it.
enum class VersionLineKind : int { Section = 0, KeyValue = 1, Blank = 2, Other = 3 };
struct VersionLine {
  VersionLineKind kind = VersionLineKind::Other;
  std::string section;
  std::string key;
  std::string value;
};

class CVersionData {
 public:
  CVersionData();   // text fields blank, words 0
  virtual ~CVersionData() = default;

  // Reads "VERSION.DAT" in `programFolder`; -1 when it cannot be opened, else 0. Fields
  // whose keys the file lacks keep what they held.
  int Load(const std::string& programFolder);
  void GetRecord(VersionRecord& destination) const { destination = m_Record; }

  // Returns 1 for a rejected line, else 0.
  static int ParseLine(const std::string& line, VersionLine& result);

  // A text field as stored (blank-padded; a library field to its ten significant characters).
  std::string FieldText(VersionKey key) const;
  // The record's key names, in record order.
  static const char* KeyName(VersionKey key);
  // MANAGER_VER_T without its leading and trailing blanks.
  std::string ManagerVersion() const;
  uint16_t FieldWord(VersionKey key) const;

 private:
  void Store(int field, const std::string& value);

  VersionRecord m_Record{};
};

// The word of a `_WD` value read by character position (quotes not removed).
uint16_t ParseVersionWord(const std::string& value);
