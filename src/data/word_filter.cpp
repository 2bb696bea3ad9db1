/*
 * Builds a byte trie from the word list, packs it into an array of cells and walks that from the
 * characters of a line to star what is forbidden. Adding words grows nodes_ and children_, which
 * share their numbering; the next Filter call then runs Compact, which also sizes the state kept
 * per line. MatchAt either stars a match or announces the suffixes of the prefixes it met, for
 * later positions to find, and EndLine withdraws them. That state lives in the object, so one
 * filter handles one line at a time.
 */
#include "data/word_filter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "data/text_convert.h"
#include "platform/win/code_page.h"
#include "platform/win/data_file.h"
#include "sbase/data_root.h"
#include "sbase/log.h"

namespace {

bool IsWordSeparator(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A lead byte of a double-byte character of the code page.
bool IsLeadByte(unsigned char c) { return (c & 0x80) != 0; }

}  // namespace

bool WordFilter::Load() {
    std::string path = sbase::GetLocalizationRoot() + "/Settings/Sys/Filter.dat";
    return ReadWords(path.c_str());
}

bool WordFilter::ReadWords(const char* path) {
    std::vector<unsigned char> bytes;
    if (!path || !platform::ReadDataFile(path, bytes)) {
        std::printf("The file '%s' was not opened\n", path ? path : "");
        return false;
    }
    // Plain words and patterns share this count, which starts again at 0 for each file.
    int index = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        while (at < bytes.size() && IsWordSeparator(bytes[at])) ++at;
        size_t start = at;
        while (at < bytes.size() && !IsWordSeparator(bytes[at])) ++at;
        if (at == start) break;
        std::string_view word(reinterpret_cast<const char*>(bytes.data()) + start, at - start);
        if (word.size() > kMaxWordBytes) {
            // A longer word would not fit the list's word buffer: keep its head, whole
            // characters only.
            sbase::LogMsg("Filter word of %zu bytes cut to %zu in %s", word.size(), kMaxWordBytes, path);
            // The cut comes before AddWord looks for '%', so a pattern whose '%' lies beyond the
            // limit is kept as a plain word.
            word = word.substr(0, platform::AnsiPrefixLength(word, kMaxWordBytes));
        }
        if (word.empty()) {
            // A long word that opens with a zero byte cuts to nothing, and an empty word would
            // match everywhere without ever moving on.
            sbase::LogMsg("Filter word at byte %zu of %s is empty once cut; skipped", start, path);
            continue;
        }
        AddWord(word, index++);
    }
    // The flag is not reset between files, so a plain word from an earlier list also makes this
    // true.
    return hasPlainWords_;
}

// The root exists from the start, so Insert and MatchAt can begin at node 0 even with no words
// loaded.
WordFilter::WordFilter() : nodes_(1), children_(1) {}

void WordFilter::AddWord(std::string_view word, int index) {
    compacted_ = false;
    // The first '%' alone divides the word: "a%b%c" has the prefix "a" and the suffix "b%c", whose
    // '%' must appear in the line as it stands.
    size_t percent = word.find('%');
    if (percent == std::string_view::npos) {
        nodes_[Insert(word)].plain = true;
        hasPlainWords_ = true;
        return;
    }
    // This reference is good only until the next Insert, which may grow nodes_ and move its
    // elements. That is why the suffix is inserted after the last use of `prefix`.
    Node& prefix = nodes_[Insert(word.substr(0, percent))];
    if (prefix.patterns < 0) {
        prefix.patterns = static_cast<int32_t>(patternLists_.size());
        patternLists_.emplace_back();
    }
    patternLists_[static_cast<size_t>(prefix.patterns)].push_back(index);
    std::string_view suffix = word.substr(percent + 1);
    const size_t slot = static_cast<size_t>(index);
    if (suffixOfIndex_.size() <= slot) suffixOfIndex_.resize(slot + 1, 0);
    suffixOfIndex_[slot] = suffix.empty() ? 0 : Insert(suffix);
    if (suffixOfIndex_[slot] != 0) nodes_[suffixOfIndex_[slot]].suffix = true;
}

uint32_t WordFilter::Insert(std::string_view bytes) {
    uint32_t node = 0;
    for (char c : bytes) {
        // Words with a common beginning share its nodes; a new node is made only where the paths
        // part.
        auto [child, added] = children_[node].try_emplace(static_cast<unsigned char>(c), 0);
        if (added) {
            child->second = static_cast<uint32_t>(nodes_.size());
            Node next;
            // Words hold at most kMaxWordBytes bytes, so the depth fits eight bits. It is also the
            // number of bytes to star for a prefix.
            next.depth = static_cast<uint8_t>(nodes_[node].depth + 1);
            nodes_.push_back(next);
            children_.emplace_back();
        }
        node = child->second;
    }
    return node;
}

void WordFilter::Compact() {
    cells_.assign(1, Cell{});
    // Breadth first from the root: each node's children take the first run of free cells that
    // fits their bytes.
    std::vector<uint32_t> queue{0};
    std::vector<uint32_t> cellOf(nodes_.size(), 0);
    int32_t searchFrom = 1;
    for (size_t next = 0; next < queue.size(); ++next) {
        const uint32_t node = queue[next];
        const auto& children = children_[node];
        // A node without children keeps base 0. The walk still reads a cell from there, but that
        // cell's parent never names this one, so the walk ends.
        if (children.empty()) continue;
        const uint32_t cell = cellOf[node];
        const int32_t base = FreeBase(children, searchFrom);
        cells_[cell].base = base;
        for (const auto& [byte, child] : children) {
            const auto at = static_cast<size_t>(base + byte);
            const Node& info = nodes_[child];
            // The parent is stored plus one, so that 0 can mean a free cell even though the root's
            // own cell is 0.
            cells_[at].parent = cell + 1;
            cells_[at].node = child;
            cells_[at].flags =
                static_cast<uint8_t>((info.plain ? kPlainCell : 0) | (info.patterns >= 0 ? kPrefixCell : 0) |
                                     (info.suffix ? kSuffixCell : 0));
            cellOf[child] = static_cast<uint32_t>(at);
            queue.push_back(child);
        }
        // Cells below the first free one stay taken; the next search starts there.
        while (static_cast<size_t>(searchFrom) < cells_.size() &&
               cells_[static_cast<size_t>(searchFrom)].parent != 0)
            ++searchFrom;
    }
    // Both arrays are indexed by node number, so they must be sized again whenever nodes were
    // added.
    pendingAnnouncer_.assign(nodes_.size(), -1);
    prefixPosition_.assign(nodes_.size(), 0);
    compacted_ = true;
}

int32_t WordFilter::FreeBase(const std::map<unsigned char, uint32_t>& children, int32_t from) {
    const int32_t lowest = children.begin()->first;
    // Cell 0 is the root's, never a child's.
    for (int32_t base = std::max(from - lowest, 1);; ++base) {
        bool fits = true;
        for (const auto& entry : children) {
            const auto at = static_cast<size_t>(base + entry.first);
            // Cells past the end count as free, so the search is sure to finish.
            if (at < cells_.size() && cells_[at].parent != 0) {
                fits = false;
                break;
            }
        }
        if (!fits) continue;
        const auto highest = static_cast<size_t>(base + children.rbegin()->first);
        // Grown here so that the caller can write each child's cell without a check of its own.
        if (cells_.size() <= highest) cells_.resize(highest + 1);
        return base;
    }
}

const std::wstring& WordFilter::FilterText(const std::wstring& line) {
    wideLine_ = line;
    StripLineBreaks(wideLine_);
    // One conversion writes at most kConvertMaxUnits units, terminator included, so a longer line
    // comes back cut.
    byteLine_ = WideToAnsi(wideLine_.c_str());
    byteLine_ = Filter(byteLine_);
    wideLine_ = AnsiToWide(byteLine_.c_str());
    return wideLine_;
}

void WordFilter::StripLineBreaks(std::wstring& text) {
    // Breaks are removed, not turned into spaces: "ab\ncd" becomes "abcd", and a word split over
    // two lines is matched whole.
    std::erase_if(text, [](wchar_t c) { return c == L'\n' || c == L'\r'; });
}

const std::string& WordFilter::Filter(const std::string& text) {
    if (!compacted_) Compact();
    working_ = text;
    // Matching reads the caller's text while the stars go into working_, so bytes already starred
    // can still serve as part of a later match.
    std::string_view line(text);
    size_t pos = 0;
    while (pos < line.size()) {
        if (size_t matched = MatchAt(line, pos)) {
            pos += matched;
            continue;
        }
        // Steps over both bytes of a double-byte character, so that no match begins at its second
        // byte. A lead byte at the very end takes pos one past the size, which the loop condition
        // allows for.
        if (IsLeadByte(static_cast<unsigned char>(line[pos]))) ++pos;
        ++pos;
    }
    EndLine();
    return working_;
}

size_t WordFilter::MatchAt(std::string_view text, size_t pos) {
    // Words are at most kMaxWordBytes long, so the walk meets at most that many prefixes besides
    // the empty one at the root.
    std::array<PrefixHit, kMaxWordBytes + 1> prefixes;
    size_t prefixCount = 0;
    // A pattern such as "%cd" has an empty prefix, which is met at each position and has no bytes
    // to star.
    if (nodes_[0].patterns >= 0) prefixes[prefixCount++] = PrefixHit{0, 0};
    uint32_t suffix = 0;
    size_t suffixDepth = 0;
    uint32_t cell = 0;
    for (size_t depth = 1; pos + depth <= text.size(); ++depth) {
        const auto at =
            static_cast<size_t>(cells_[cell].base) + static_cast<unsigned char>(text[pos + depth - 1]);
        if (at >= cells_.size() || cells_[at].parent != cell + 1) break;
        cell = static_cast<uint32_t>(at);
        const Cell& reached = cells_[at];
        if (reached.flags == 0) continue;
        // The shortest plain word wins over any suffix, however short.
        if (reached.flags & kPlainCell) {
            std::fill_n(working_.begin() + static_cast<std::ptrdiff_t>(pos), depth, '*');
            return depth;
        }
        // A suffix counts only if an earlier position announced it; prefixes met in this walk are
        // announced after it. The first one found is the shortest.
        if (suffix == 0 && (reached.flags & kSuffixCell) && pendingAnnouncer_[reached.node] >= 0) {
            suffix = reached.node;
            suffixDepth = depth;
        }
        if ((reached.flags & kPrefixCell) && prefixCount < prefixes.size())
            prefixes[prefixCount++] = PrefixHit{reached.node, depth};
    }
    // Decided after the walk, because a plain word further along would still have won. With
    // "ab%cd", the line "abxcd" announces at 0, matches at 3 and becomes "**x**".
    if (suffix != 0) {
        std::fill_n(working_.begin() + static_cast<std::ptrdiff_t>(pos), suffixDepth, '*');
        const auto announcer = static_cast<uint32_t>(pendingAnnouncer_[suffix]);
        std::fill_n(working_.begin() + static_cast<std::ptrdiff_t>(prefixPosition_[announcer]),
                    nodes_[announcer].depth, '*');
        return suffixDepth;
    }
    // Reached only without a match, so a prefix that starts where something was starred announces
    // nothing.
    for (size_t i = 0; i < prefixCount; ++i) Announce(prefixes[i], pos);
    return 0;
}

void WordFilter::Announce(const PrefixHit& hit, size_t pos) {
    // Updated at each sighting, so the stars fall on the latest prefix: with "ab%cd", "abxabycd"
    // becomes "abx**y**".
    prefixPosition_[hit.node] = pos;
    for (int32_t index : patternLists_[static_cast<size_t>(nodes_[hit.node].patterns)]) {
        const uint32_t suffix = suffixOfIndex_[static_cast<size_t>(index)];
        // A suffix that is pending already keeps its first announcer.
        if (suffix == 0 || pendingAnnouncer_[suffix] >= 0) continue;
        pendingAnnouncer_[suffix] = static_cast<int32_t>(hit.node);
        touchedSuffixes_.push_back(suffix);
    }
}

// A suffix announced in one line never matches in the next.
void WordFilter::EndLine() {
    // Resetting only the touched suffixes spares a pass over all nodes. prefixPosition_ can keep
    // old values, since it is read only through an announcer that has set it in the same line.
    for (uint32_t suffix : touchedSuffixes_) pendingAnnouncer_[suffix] = -1;
    touchedSuffixes_.clear();
}
