/*
 * Turns the bytes of a text file into UTF-16 units, and those into key tables or quest blocks.
 * ReadUtf16Text comes first, since the other readers take LF alone as the end of a line. They pass
 * over the units once, gathering a field until a TAB, line feed or brace decides where it goes,
 * and convert it only when it is complete. Tables are added to, not cleared.
 */
#include "data/text_table_file.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/win/code_page.h"
#include "platform/win/data_file.h"

namespace textfile {
namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kReturn = u'\r';

// A line's field loses a stray CR and everything after it: the text-mode read already turned
// CR LF into LF, so a CR left here is damage the shipped readers cut off.
void CutAtReturn(std::u16string& field) {
    size_t cr = field.find(kReturn);
    if (cr != std::u16string::npos) field.erase(cr);
}

std::string ToKey(std::u16string_view units) {
    std::string ansi = platform::WideToAnsiText(ToWide(units));
    // The limit counts converted bytes, not UTF-16 units. Long keys that agree in the part kept
    // share one entry, and the later line wins.
    ansi.resize(platform::AnsiPrefixLength(ansi, kMaxKeyBytes));
    return ansi;
}

}  // namespace

bool ReadUtf16Text(const std::string& path, std::u16string& units) {
    units.clear();
    std::vector<unsigned char> bytes;
    if (!platform::ReadDataFile(path, bytes)) return false;
    size_t at = 0;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) at = 2;
    units.reserve((bytes.size() - at) / 2);
    // An odd last byte is half a code unit and is dropped.
    for (; at + 1 < bytes.size(); at += 2) {
        char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        // The CR already stored is overwritten, so CR LF becomes one unit. CR CR LF leaves a
        // single CR before the LF, which CutAtReturn then removes.
        if (unit == kLineFeed && !units.empty() && units.back() == kReturn)
            units.back() = kLineFeed;
        else
            units.push_back(unit);
    }
    return true;
}

std::wstring ToWide(std::u16string_view units) { return platform::Utf16LeToWide(units.data(), units.size()); }

int32_t WideAtoi(std::u16string_view units) {
    size_t at = 0;
    auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (at < units.size() && isSpace(units[at])) ++at;
    bool negative = false;
    if (at < units.size() && (units[at] == u'+' || units[at] == u'-')) negative = units[at++] == u'-';
    int64_t value = 0;
    for (; at < units.size() && units[at] >= u'0' && units[at] <= u'9'; ++at) {
        value = value * 10 + (units[at] - u'0');
        // Capping at each digit keeps long numbers from overflowing. The cap is 2147483648, one
        // above INT32_MAX, so that "-2147483648" comes out exactly; without a minus sign it drops
        // to 2147483647 below.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

void ReadStringKeyTable(std::u16string_view units, StringKeyTable& table) {
    std::string pendingKey;
    std::u16string field;
    for (char16_t unit : units) {
        if (unit == kLineFeed) {
            CutAtReturn(field);
            // A blank line lands here too and puts an empty text under the empty key.
            table[pendingKey] = ToWide(field);
            field.clear();
            pendingKey.clear();
        } else if (unit == kTab) {
            pendingKey = ToKey(field);
            field.clear();
        } else {
            field.push_back(unit);
        }
    }
    if (!pendingKey.empty()) table[pendingKey] = ToWide(field);
}

void ReadIntKeyTable(std::u16string_view units, IntKeyTable& table) {
    int32_t key = 0;
    int32_t pending = 0;
    std::u16string field;
    for (char16_t unit : units) {
        if (unit == kLineFeed) {
            CutAtReturn(field);
            table[key] = ToWide(field);
            field.clear();
            key = -1;
            pending = -1;
        } else if (unit == kTab) {
            key = WideAtoi(field);
            pending = key;
            field.clear();
        } else {
            field.push_back(unit);
        }
    }
    // After a line feed `pending` is -1, so a file ending in one adds nothing more. In an empty
    // file it is still 0, which gives the entry for key 0.
    if (pending != -1) table[key] = ToWide(field);
}

void ReadQuestBlocks(std::u16string_view units, const QuestBlockSink& sink) {
    std::u16string text;
    std::u16string name;
    for (char16_t unit : units) {
        if (unit == kLineFeed) {
            CutAtReturn(text);
            text.push_back(kLineFeed);
            // A text holding nothing but this line feed has not begun yet, so the break is
            // dropped. "Title\n{\nHi\n}" hands over "Title" and "Hi\n".
            if (text.size() == 1) text.clear();
        } else if (unit == u'{') {
            name = std::move(text);
            text.clear();
        } else if (unit == u'}') {
            size_t lineEnd = name.find(kLineFeed);
            if (lineEnd != std::u16string::npos) name.erase(lineEnd);
            // Both arguments view local strings that change as reading goes on, so the sink must
            // copy what it keeps.
            sink(name, text);
            text.clear();
        } else {
            text.push_back(unit);
        }
    }
}

}  // namespace textfile
