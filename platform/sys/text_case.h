#pragma once
// ASCII case folding for the names that match case-insensitively (paths, ini sections and keys).
#include <string_view>

namespace plat {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace plat
