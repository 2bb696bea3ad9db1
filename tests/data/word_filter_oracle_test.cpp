// The trie filter against the plain per-length search it replaced.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "data/literal_word_filter.h"
#include "data/word_filter.h"
#include "platform/win/code_page.h"
#include "support/temp_dir.h"

namespace {

// A few characters, so that words share heads and lines are dense with matches: four
// ideographs (two share their lead byte), three letters and a digit.
const wchar_t kAlphabet[] = L"坏蛋笨瓜abx1";

class RandomText {
public:
    explicit RandomText(uint32_t seed) : random_(seed) {
        for (const wchar_t* c = kAlphabet; *c; ++c) characters_.push_back(platform::WideToAnsiText({c, 1}));
    }
    uint32_t Below(uint32_t n) { return random_() % n; }
    std::string Text(uint32_t characters) {
        std::string text;
        for (uint32_t i = 0; i < characters; ++i) text += characters_[Below(characters_.size())];
        return text;
    }
    // One to four characters; every other word a pattern, cut between two characters, so that
    // patterns often share a suffix and one prefix may announce what another's did.
    std::string Word() {
        const uint32_t characters = 1 + Below(4);
        if (Below(2) == 0) return Text(characters);
        const uint32_t cut = Below(characters + 1);
        return Text(cut) + "%" + Text(characters - cut);
    }
    // Mostly whole characters; now and then a stray byte, a lone lead byte or a blank.
    std::string Line() {
        std::string line;
        const uint32_t length = Below(40);
        for (uint32_t i = 0; i < length; ++i) {
            switch (Below(16)) {
                case 0:
                    line += static_cast<char>(0x81 + Below(0x7E));
                    break;
                case 1:
                    line += ' ';
                    break;
                default:
                    line += Text(1);
            }
        }
        return line;
    }

private:
    std::mt19937 random_;
    std::vector<std::string> characters_;
};

TEST(WordFilterOracle, EqualsTheLiteralSearchOnFixedSeedLines) {
    testsupport::ScopedTempDir dir;
    constexpr int kLists = 500;
    constexpr int kLinesPerList = 200;
    RandomText random(20090205);
    int starred = 0;
    for (int list = 0; list < kLists; ++list) {
        WordFilter fast;
        LiteralWordFilter literal;
        // Every tenth filter reads a second list, whose word indexes start again at 0.
        const int files = list % 10 == 0 ? 2 : 1;
        for (int file = 0; file < files; ++file) {
            std::string words;
            const uint32_t count = 1 + random.Below(8);
            for (uint32_t i = 0; i < count; ++i) words += random.Word() + (i % 2 ? "\r\n" : " ");
            dir.Write("Filter.dat", words);
            ASSERT_EQ(fast.ReadWords("Filter.dat"), literal.ReadWords("Filter.dat")) << words;
        }
        for (int i = 0; i < kLinesPerList; ++i) {
            const std::string line = random.Line();
            const std::string expected = literal.Filter(line);
            ASSERT_EQ(fast.Filter(line), expected) << "list " << list << " line " << i << ": " << line;
            if (expected != line) ++starred;
        }
    }
    // The lists are small and the alphabet tight: most lines must have met a word, or the
    // comparison above proved little.
    EXPECT_GT(starred, kLists * kLinesPerList / 2);
}

}  // namespace
