#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Stars forbidden words in chat lines before they are sent. The word list is plain text in
// the system code page: a word without '%' is forbidden as it stands; "prefix%suffix" forbids
// the prefix together with a later suffix in the same line, leaving the text between them.
// Matching is exact on code-page bytes. At each character the shortest plain word wins, then the
// shortest suffix that an earlier prefix announced; the words live in one byte trie, so a line
// costs a walk from each character instead of a look-up per word length.
class WordFilter {
public:
    // The longest word kept from the list; longer words are cut to it.
    static constexpr size_t kMaxWordBytes = 31;

    WordFilter();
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
    // A node of the byte trie that holds every plain word, pattern prefix and pattern suffix of
    // the list: the path from the root spells the bytes. Node 0 is the root (the empty text).
    struct Node {
        // The patterns whose prefix ends here, as an index into patternLists_, or -1.
        int32_t patterns = -1;
        uint8_t depth = 0;
        bool plain = false;
        // Some pattern's suffix ends here.
        bool suffix = false;
    };
    // A cell of the double array the trie is walked in: the child of the node in cell c along
    // byte b lies in cell base(c) + b when that cell's parent is c. One cell read per byte keeps
    // the walk to one cache line per step.
    struct Cell {
        int32_t base = 0;
        // The parent's cell + 1; 0 while the cell is free.
        uint32_t parent = 0;
        uint32_t node = 0;
        uint8_t flags = 0;
    };
    static constexpr uint8_t kPlainCell = 1;
    static constexpr uint8_t kPrefixCell = 2;
    static constexpr uint8_t kSuffixCell = 4;
    // Where a prefix that announced a suffix was last seen in the current line.
    struct PrefixHit {
        uint32_t node;
        size_t depth;
    };

    void AddWord(std::string_view word, int index);
    uint32_t Insert(std::string_view bytes);
    // Lays the trie out as the double array once words were added since the last run.
    void Compact();
    // The first base at or after `from` whose cells for these bytes are all free.
    int32_t FreeBase(const std::map<unsigned char, uint32_t>& children, int32_t from);
    // Stars the match at `pos`, if any, and answers how far the scan moves on; 0 when nothing
    // matched there and the prefixes found were announced instead.
    size_t MatchAt(std::string_view text, size_t pos);
    void Announce(const PrefixHit& hit, size_t pos);
    void EndLine();

    std::string working_;
    std::wstring wideLine_;
    std::string byteLine_;

    std::vector<Node> nodes_;
    // While words are added: each node's children by byte. Compact() lays them out in cells_,
    // the root in cell 0.
    std::vector<std::map<unsigned char, uint32_t>> children_;
    std::vector<Cell> cells_;
    bool compacted_ = false;
    // The word indexes of the patterns sharing a prefix, in list order.
    std::vector<std::vector<int32_t>> patternLists_;
    // By word index: the node of that pattern's suffix, or 0 for none (or an empty suffix, which
    // would match without moving on and is never looked for). A later list may reuse an index.
    std::vector<uint32_t> suffixOfIndex_;
    bool hasPlainWords_ = false;

    // The state of one line: by suffix node, the prefix node that first announced it (or -1);
    // by prefix node, the position where it was last seen. The touched lists put them back.
    std::vector<int32_t> pendingAnnouncer_;
    std::vector<size_t> prefixPosition_;
    std::vector<uint32_t> touchedSuffixes_;
};
