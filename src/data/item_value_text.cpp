/*
 * Turns table text into numbers. The list readers share ReadList and pass it the single-value
 * reader to use on each piece; truncated values go through TruncateToInt, which holds them to the
 * int range. A null text reads like an empty one throughout.
 */
#include "data/item_value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace itemtext {
namespace {

// The end of the text closes the last piece, so the list is never empty: "1,,3" gives 1, 0, 3,
// "5," gives 5, 0, and null gives a single 0.
template <typename T, typename Read>
std::vector<T> ReadList(const char* text, Read read) {
    std::vector<T> values;
    std::string piece;
    for (const char* at = text ? text : "";; ++at) {
        if (*at == ',' || *at == '\0') {
            values.push_back(read(piece.c_str()));
            piece.clear();
            if (*at == '\0') break;
        } else {
            piece += *at;
        }
    }
    return values;
}

}  // namespace

int32_t ReadInt(const char* text) { return text ? std::atoi(text) : 0; }

float ReadFloat(const char* text) { return text ? static_cast<float>(std::atof(text)) : 0.0f; }

int32_t TruncateToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t WholeSecondsInMs(double seconds) {
    constexpr int32_t kMsPerSecond = 1000;
    // 2147483, so the product stays in range; 1.9 seconds gives 1000.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max() / kMsPerSecond;
    return std::clamp(TruncateToInt(seconds), -kMost, kMost) * kMsPerSecond;
}

int32_t ReadTruncated(const char* text) { return text ? TruncateToInt(std::atof(text)) : 0; }

std::vector<int32_t> ReadIntList(const char* text) { return ReadList<int32_t>(text, ReadInt); }

std::vector<float> ReadFloatList(const char* text) { return ReadList<float>(text, ReadFloat); }

std::vector<int32_t> ReadTruncatedList(const char* text) { return ReadList<int32_t>(text, ReadTruncated); }

void ReadIntPair(const char* text, int32_t& first, int32_t& second) {
    std::string value = text ? text : "";
    size_t comma = value.find(',');
    first = ReadInt(value.substr(0, comma).c_str());
    // Reading stops at a second comma: "1,2,3" gives 1 and 2.
    second = comma == std::string::npos ? 0 : ReadInt(value.c_str() + comma + 1);
}

}  // namespace itemtext
