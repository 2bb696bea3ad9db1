#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Stars forbidden words in chat lines before they are sent. The word list is plain text in
// the system code page: a word without '%' is forbidden as it stands; "prefix%suffix" forbids
// the prefix together with a later suffix in the same line, leaving the text between them.
// Matching is exact on code-page bytes.
class WordFilter {
public:
    // The longest word kept from the list; longer words are cut to it.
    static constexpr size_t kMaxWordBytes = 31;

    WordFilter() = default;
    ~WordFilter() = default;

    // Reads "/Settings/Sys/Filter.dat" under the data root.
    bool Load();
    // Adds the words of a list file. True when at least one plain word was read; a file of
    // patterns only answers false although its patterns are kept.
    bool ReadWords(const char* path);

    // Filters a GUI line (line breaks removed first); the result stays valid until the next
    // call. Goes through the shared conversion buffers, overwriting their last results.
    const std::wstring& FilterText(const std::wstring& line);
    static void StripLineBreaks(std::wstring& text);
    // The filter proper, on code-page bytes; answers the starred copy of the text.
    const std::string& Filter(const std::string& text);

private:
    using WordMap = std::map<std::string, int, std::less<>>;
    using PrefixMap = std::multimap<std::string, int, std::less<>>;
    using SuffixMap = std::map<std::string, std::string, std::less<>>;

    void AddWord(std::string_view word, int index);
    bool MatchPlainWord(std::string_view text, size_t& pos);
    bool MatchPendingSuffix(std::string_view text, size_t& pos);
    void AnnouncePrefixes(std::string_view text, size_t pos);

    std::string working_;
    std::wstring wideLine_;
    std::string byteLine_;
    std::map<size_t, WordMap> plainWords_;
    std::map<size_t, PrefixMap> prefixes_;
    std::map<std::string, size_t, std::less<>> prefixPositions_;
    std::map<size_t, SuffixMap> pendingSuffixes_;
    std::map<int, std::string> suffixes_;
};
