#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// The section and key names an ini text seems to hold ("[name]" and "name=" lines), so that a
// fuzzer looks up names that exist as well as names that don't. At most `limit` of each.
struct IniNames {
    std::vector<std::string> sections;
    std::vector<std::string> keys;
};
IniNames FindIniNames(std::string_view text, size_t limit);

}  // namespace fuzzsupport
