#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The word filter written as plainly as it reads: at each character, every word length of the
// list is looked up in turn, shortest first. Reads the same list files and gives the same
// answers as WordFilter::Filter, slowly; the tests and the benchmark hold the filter to it.
class LiteralWordFilter {
public:
    bool ReadWords(const char* path);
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
    std::map<size_t, WordMap> plainWords_;
    std::map<size_t, PrefixMap> prefixes_;
    std::map<std::string, size_t, std::less<>> prefixPositions_;
    std::map<size_t, SuffixMap> pendingSuffixes_;
    std::map<int, std::string> suffixes_;
};
