#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The one-line displays of notices and chat break a long text into lines no wider than their
// list. A Latin line breaks at its last space that fits, the space dropped; where the
// overflowing character or the one before it is wide (above 128, as Chinese is) the line breaks
// just before the overflowing character. Every line takes at least one character, however
// narrow the width, and holds at most kMaxWrapLine characters, however wide.
constexpr size_t kMaxWrapLine = 99;

// `measure` gives the width in pixels of one character drawn alone. No line comes out empty.
// Lines after the first may be indented by the caller: each of them then starts counted at
// `indentWidth` pixels and `indentChars` characters, which the returned line leaves out.
std::vector<std::wstring> WrapText(std::wstring_view text, int32_t width,
                                   const std::function<int32_t(wchar_t)>& measure, int32_t indentWidth = 0,
                                   size_t indentChars = 0);
