/*
 * Compares and folds text byte by byte, changing only ASCII capitals and ignoring the locale.
 */
#include "platform/sys/text_case.h"

namespace plat {

namespace {
// 'Q' becomes 'q'; bytes outside A-Z, including those of accented UTF-8 letters, pass unchanged.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

}  // namespace plat
