// Recognising the console family's USB-MIDI output devices by name.
#include <array>
#include <string_view>

#include "data/store/system_data.h"

namespace {

// Tried in this order; a device name matches when it contains the text.
constexpr std::array<std::string_view, 16> UsbOutNameTable = {
    "TORVAN USB OUT ", "TORVAN USB OUT", "TORVAN OUT ", "TORVAN OUT",
    "HR6N USB OUT ",   "HR6N USB OUT",   "HR6N OUT ",   "HR6N OUT",
    "KM5TB USB OUT ",  "KM5TB USB OUT",  "KM5TB OUT ",  "KM5TB OUT",
    "HR6N ",           "HR6N",           "KM5TB ",      "KM5TB",
};

constexpr std::string_view kDisplayPrefix = "USB ";

}  // namespace

int CSystemData::IsKnownUsbOutName(const std::string& name, std::string* display) {
  for (std::string_view entry : UsbOutNameTable) {
    size_t at = name.find(entry);
    if (at == std::string::npos) continue;
    if (display) *display = std::string(kDisplayPrefix) + name.substr(at + entry.size());
    return 1;
  }
  return 0;
}
