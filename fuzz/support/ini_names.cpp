/*
 * Collects names from a text line by line, in file order with duplicates kept, and copies them so
 * that they outlive the text.
 */
#include "support/ini_names.h"

namespace fuzzsupport {

IniNames FindIniNames(std::string_view text, size_t limit) {
    IniNames names;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        size_t open = line.find('[');
        size_t close = line.find(']');
        // Brackets win over an equals sign: "a[b]=c" gives section "b" and no key, while "]x[=1"
        // gives key "]x[".
        if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
            if (names.sections.size() < limit)
                names.sections.emplace_back(line.substr(open + 1, close - open - 1));
        } else if (size_t equals = line.find('='); equals != std::string_view::npos) {
            if (names.keys.size() < limit) names.keys.emplace_back(line.substr(0, equals));
        }
    }
    return names;
}

}  // namespace fuzzsupport
