#include "windows/services/text_wrap.h"

namespace {

bool IsWrapWide(wchar_t c) { return static_cast<uint32_t>(c) > 128; }

}  // namespace

std::vector<std::wstring> WrapText(std::wstring_view text, int32_t width,
                                   const std::function<int32_t(wchar_t)>& measure, int32_t indentWidth,
                                   size_t indentChars) {
    std::vector<std::wstring> lines;
    auto add = [&lines](std::wstring line) {
        if (!line.empty()) lines.push_back(std::move(line));
    };
    std::wstring line;
    int64_t lineWidth = 0;
    size_t lineLimit = kMaxWrapLine;
    size_t lastSpace = 0;        // in the text
    size_t lastSpaceInLine = 0;  // in the line
    bool hasSpace = false;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (c == L' ') {
            hasSpace = true;
            lastSpace = i;
            lastSpaceInLine = line.size();
        }
        // A line already at its limit is full whatever the width says.
        if (line.size() < lineLimit) {
            lineWidth += measure(c);
            if (lineWidth <= width) {
                line.push_back(c);
                ++i;
                continue;
            }
        }
        const bool wide = IsWrapWide(c) || (!line.empty() && IsWrapWide(line.back()));
        if (hasSpace && !wide) {
            line.resize(lastSpaceInLine);
            i = lastSpace + 1;
        } else if (line.empty()) {
            // A character wider than the whole line still goes somewhere: alone on its line.
            line.push_back(c);
            ++i;
        }
        add(std::move(line));
        line.clear();
        lineWidth = indentWidth;
        lineLimit = indentChars < kMaxWrapLine ? kMaxWrapLine - indentChars : 1;
        hasSpace = false;
    }
    add(std::move(line));
    return lines;
}
