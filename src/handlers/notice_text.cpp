#include "handlers/notice_text.h"

#include <string>

const wchar_t* JoinText(std::initializer_list<std::wstring_view> parts) {
    // The program has one thread, and a line is handed on before the next is built.
    static std::wstring text;
    text.clear();
    for (std::wstring_view part : parts) text += part;
    return text.c_str();
}

WideNumber::WideNumber(int64_t value) {
    // Negated as unsigned, so the most negative value keeps its digits.
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits_[--start_] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) digits_[--start_] = L'-';
}
