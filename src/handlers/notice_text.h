#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// Notices and chat lines as handlers build them: the parts joined in one buffer kept from message
// to message, so that a line costs no heap work once the buffer has grown. The text stays valid
// until the next join. Handlers join only for a window that takes the line.
const wchar_t* JoinText(std::initializer_list<std::wstring_view> parts);

// A number's decimal digits, as std::to_wstring writes them, without the formatted-output
// machinery and the heap.
class WideNumber {
public:
    explicit WideNumber(int64_t value);
    operator std::wstring_view() const { return {digits_ + start_, kSize - start_}; }

private:
    static constexpr size_t kSize = 24;
    wchar_t digits_[kSize];
    size_t start_ = kSize;
};
