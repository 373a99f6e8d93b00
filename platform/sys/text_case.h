#pragma once
// ASCII case folding for the names that match case-insensitively (paths, ini sections and keys).
#include <string>
#include <string_view>

namespace plat {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The text with A-Z folded to a-z: equal for exactly the texts EqualsIgnoreCase calls equal.
std::string FoldCase(std::string_view text);

}  // namespace plat
