// The expected program and interface-library versions, read from "VERSION.DAT" in the program folder:
// lines of "[section]" and "key=value"; a value may stand in double quotes.
#include <fstream>
#include <string>

#include "data/link/expected_version.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/system_data.h"
#include "iface/common/interface_contract.h"
#include "platform/sys/paths.h"
#include "platform/sys/text_case.h"

namespace {

constexpr const char* kVersionFile = "VERSION.DAT";
constexpr const char* kSerialKey = "ZEPDLL_VER_T";
constexpr const char* kUsbMidiKey = "QUILLONDLL_VER_T";
constexpr const char* kBlanks = " \t\r\n";

// Text of blanks alone gives an empty string. Past that test a last non-blank must exist, so the
// length is at least 1.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::string ReadVersionDataValue(const std::string& folder, const char* key) {
  // A file that cannot be opened makes the first getline fail, so it ends in the same empty result
  // as a missing key.
  std::ifstream in(plat::ResolvePath(kVersionFile, false, folder));
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    // Section lines are not tracked: the first line whose whole key matches, ignoring case, wins
    // in whatever section it stands.
    if (equals == std::string::npos || !plat::EqualsIgnoreCase(Trim(line.substr(0, equals)), key)) continue;
    std::string value = Trim(line.substr(equals + 1));
    // Quotes go only as a pair; the size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::string LinkEndpointHooks::ExpectedLibraryVersion(const CSystemData& sd, int interfaceType) {
  std::string value = ReadVersionDataValue(sd.m_szAppDir, interfaceType == INTERFACE_SERIAL ? kSerialKey : kUsbMidiKey);
  // Pads with spaces or cuts to the fixed compare length, so a missing key yields all spaces, not
  // a shorter string.
  value.resize(VX4E_VERSION_COMPARE_LEN, ' ');
  return value;
}
