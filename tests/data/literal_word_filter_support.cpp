/*
 * ReadWords splits a list file at white space, and AddWord files each word by its length in bytes,
 * splitting one with a percent sign into a prefix and a suffix. Filter walks along a line and puts
 * asterisks over matches in a copy. Matching reads the untouched input, so one replacement cannot
 * hide or create another match. A prefix is only remembered as it passes; it is starred once its
 * suffix turns up later in the same line.
 */
#include <algorithm>
#include <vector>

#include "data/literal_word_filter.h"
#include "data/word_filter.h"
#include "platform/win/code_page.h"
#include "platform/win/data_file.h"

namespace {

bool IsWordSeparator(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A lead byte of a double-byte character of the code page.
bool IsLeadByte(unsigned char c) { return (c & 0x80) != 0; }

}  // namespace

bool LiteralWordFilter::ReadWords(const char* path) {
    std::vector<unsigned char> bytes;
    if (!path || !platform::ReadDataFile(path, bytes)) return false;
    int index = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        while (at < bytes.size() && IsWordSeparator(bytes[at])) ++at;
        size_t start = at;
        while (at < bytes.size() && !IsWordSeparator(bytes[at])) ++at;
        if (at == start) break;
        std::string_view word(reinterpret_cast<const char*>(bytes.data()) + start, at - start);
        if (word.size() > WordFilter::kMaxWordBytes)
            word = word.substr(0, platform::AnsiPrefixLength(word, WordFilter::kMaxWordBytes));
        if (word.empty()) continue;
        AddWord(word, index++);
    }
    // Words with a percent sign do not count here: true needs at least one plain word.
    return !plainWords_.empty();
}

void LiteralWordFilter::AddWord(std::string_view word, int index) {
    size_t percent = word.find('%');
    if (percent == std::string_view::npos) {
        plainWords_[word.size()][std::string(word)] = index;
        return;
    }
    // "ab%cd" gives the prefix "ab" and the suffix "cd", tied together by index. Only the first
    // percent sign splits.
    std::string_view prefix = word.substr(0, percent);
    prefixes_[prefix.size()].emplace(std::string(prefix), index);
    suffixes_[index] = std::string(word.substr(percent + 1));
}

const std::string& LiteralWordFilter::Filter(const std::string& text) {
    working_ = text;
    std::string_view line(text);
    size_t pos = 0;
    while (pos < line.size()) {
        // A match has already moved pos past itself, so the step below must not run as well.
        if (MatchPlainWord(line, pos) || MatchPendingSuffix(line, pos)) continue;
        AnnouncePrefixes(line, pos);
        // Takes both bytes of a double-byte character, so that no match starts in its middle.
        if (IsLeadByte(static_cast<unsigned char>(line[pos]))) ++pos;
        ++pos;
    }
    // A prefix seen in this line must not pair with a suffix in the next one.
    prefixPositions_.clear();
    pendingSuffixes_.clear();
    return working_;
}

bool LiteralWordFilter::MatchPlainWord(std::string_view text, size_t& pos) {
    for (const auto& [length, words] : plainWords_) {
        // Lengths come in ascending order, so once one does not fit, no later one will.
        if (pos + length > text.size()) break;
        if (words.find(text.substr(pos, length)) == words.end()) continue;
        std::fill_n(working_.begin() + pos, length, '*');
        pos += length;
        return true;
    }
    return false;
}

bool LiteralWordFilter::MatchPendingSuffix(std::string_view text, size_t& pos) {
    for (const auto& [length, pending] : pendingSuffixes_) {
        // An empty suffix ("word%") would match without advancing and never end the line.
        if (length == 0) continue;
        if (pos + length > text.size()) break;
        auto found = pending.find(text.substr(pos, length));
        if (found == pending.end()) continue;
        std::fill_n(working_.begin() + pos, length, '*');
        // Stars the prefix where it was last seen. The suffix stays pending, so it can match again
        // further on.
        auto announcer = prefixPositions_.find(found->second);
        if (announcer != prefixPositions_.end())
            std::fill_n(working_.begin() + announcer->second, found->second.size(), '*');
        pos += length;
        return true;
    }
    return false;
}

void LiteralWordFilter::AnnouncePrefixes(std::string_view text, size_t pos) {
    for (const auto& [length, prefixes] : prefixes_) {
        if (pos + length > text.size()) break;
        auto [first, last] = prefixes.equal_range(text.substr(pos, length));
        if (first == last) continue;
        prefixPositions_.insert_or_assign(first->first, pos);
        for (auto it = first; it != last; ++it) {
            const std::string& suffix = suffixes_[it->second];
            // If the same suffix is already pending for another prefix, emplace keeps the earlier
            // one.
            pendingSuffixes_[suffix.size()].emplace(suffix, it->first);
        }
    }
}
