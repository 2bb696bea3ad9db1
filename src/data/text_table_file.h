#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

// The localised .dat text files: UTF-16 little-endian, an optional byte-order mark, one
// "key TAB text" entry per line. The readers keep the exact rules the shipped files were
// written against, odd lines included (see each function).
namespace textfile {

// Hashed and looked up by any string view, so that finding a key costs neither a copy of it nor
// a walk of string comparisons: texts are fetched by key on every notice and list row.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using StringKeyTable = std::unordered_map<std::string, std::wstring, KeyHash, std::equal_to<>>;
using IntKeyTable = std::map<int32_t, std::wstring>;

// String keys are stored in the system code page and hold at most this many bytes; a longer
// key is cut on a character boundary.
constexpr size_t kMaxKeyBytes = 259;

// Reads a UTF-16 text file as the C library's UTF-16 text mode did: the byte-order mark is
// dropped and CR LF reads as LF. False when the file does not open.
bool ReadUtf16Text(const std::string& path, std::u16string& units);

// Key TAB text lines into `table`. The key is the field before the last TAB of a line; a line
// without TAB stores its text under the empty key; a later line replaces an earlier one with
// the same key; a last line without line end counts only when it has a key.
void ReadStringKeyTable(std::u16string_view units, StringKeyTable& table);

// As above with decimal keys read like the C library's atoi. A line without TAB stores its
// text under -1 (the first line of the file under 0), and an empty file gives key 0 with an
// empty text.
void ReadIntKeyTable(std::u16string_view units, IntKeyTable& table);

// Blocks "Name{text}" of a quest text file, handed over in file order as (name, text). Line
// breaks between blocks and at the start of a text vanish, those inside and at the end of a
// text stay; a name is cut at its first line break, so "Name\n{" still names the block.
using QuestBlockSink = std::function<void(std::u16string_view name, std::u16string_view text)>;
void ReadQuestBlocks(std::u16string_view units, const QuestBlockSink& sink);

// A text field's wide form; code units are kept apart until here so that a surrogate pair is
// never split by the line rules (TAB, CR and LF are never surrogates).
std::wstring ToWide(std::u16string_view units);

// The C library's atoi on a UTF-16 field: leading white space, an optional sign, digits up to
// the first other character; 0 without digits; saturated at the 32-bit limits.
int32_t WideAtoi(std::u16string_view units);

}  // namespace textfile
