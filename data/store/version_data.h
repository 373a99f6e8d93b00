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

// Field numbers of the keys the program reads itself (rows of VersionKeyTable).
enum class VersionKey : int {
  ManagerText = 27,      // MANAGER_VER_T, this program
  ManagerWord = 28,      // MANAGER_VER_WD
  SerialLibrary = 29,    // ZEPDLL_VER_T
  UsbMidiLibrary = 30,   // QUILLONDLL_VER_T
};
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
  // MANAGER_VER_T without its leading and trailing blanks.
  std::string ManagerVersion() const;
  uint16_t FieldWord(VersionKey key) const;

 private:
  void Store(int field, const std::string& value);

  VersionRecord m_Record{};
};

// The word of a `_WD` value read by character position (quotes not removed).
uint16_t ParseVersionWord(const std::string& value);
