/*
 * Times the chat word filter against a plain literal search over the same input. Each benchmark
 * writes a generated word file, loads its filter from it, then cycles through a set of generated
 * lines, one line to an iteration. Fixed seeds make the words and lines the same in both
 * benchmarks, so their times can be compared. The first benchmark also checks the two filters
 * against each other before its clock starts.
 */
#include "data/word_filter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/literal_word_filter.h"
#include "data/text_convert.h"
#include "platform/win/code_page.h"

namespace {

// Wide characters for the generated words and lines: common ideographs and Latin letters.
const wchar_t kIdeographs[] =
    L"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面"
    L"而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把"
    L"性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质"
    L"气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活"
    L"设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则"
    L"任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美"
    L"再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元"
    L"况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委"
    L"素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江"
    L"型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严";

// The seed is taken by reference, so successive calls carry on one sequence and give different
// words. The length counts wide characters, not the bytes of the returned text.
std::string RandomWord(unsigned& seed, int characters) {
    std::wstring word;
    for (int i = 0; i < characters; ++i) {
        // Unsigned overflow wraps, which keeps the sequence repeatable. From seed 7 the first step
        // gives 3429651764: shifted by 16 it is 52332, divisible by 3, so a letter is picked, and
        // 13397077 % 26 = 5 makes it 'f'.
        seed = seed * 1103515245u + 12345u;
        unsigned pick = (seed >> 16) % 3;
        if (pick == 0)
            word += static_cast<wchar_t>(L'a' + (seed >> 8) % 26);
        else
            word += kIdeographs[(seed >> 4) % (sizeof kIdeographs / sizeof(wchar_t) - 1)];
    }
    return platform::WideToAnsiText(word);
}

// 5,000 words of two to five characters, one in ten a prefix%suffix pattern.
class WordList {
public:
    // The path is fixed, so only one list may exist at a time. The stream closes as the
    // constructor ends, so the file is complete before a filter reads it.
    WordList() : path_((std::filesystem::temp_directory_path() / "bench_word_filter.dat").string()) {
        unsigned seed = 7;
        std::ofstream out(path_, std::ios::binary);
        for (int i = 0; i < 5000; ++i) {
            out << RandomWord(seed, 2 + i % 4);
            // Here i is even, so the prefix has two or four characters: i = 10 gives 2 + 10 % 4 =
            // 4.
            if (i % 10 == 0) out << '%' << RandomWord(seed, 2);
            out << "\r\n";
        }
    }
    ~WordList() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// 64 chat lines of 100 characters made as the words are.
std::vector<std::wstring> ChatLines() {
    std::vector<std::wstring> lines;
    unsigned seed = 99;
    for (int i = 0; i < 64; ++i) lines.push_back(platform::AnsiToWideText(RandomWord(seed, 100)));
    return lines;
}

// The plain per-length search over the same conversions as FilterText: the answer the trie is
// held to, and the speed it is measured against.
const std::wstring& LiteralFilterText(LiteralWordFilter& filter, const std::wstring& line) {
    // The returned reference is to this one string, which the next call overwrites.
    static std::wstring result;
    result = AnsiToWide(filter.Filter(WideToAnsi(line.c_str())).c_str());
    return result;
}

void BM_FilterChatLines(benchmark::State& state) {
    WordList list;
    WordFilter filter;
    filter.ReadWords(list.Path().c_str());
    LiteralWordFilter literal;
    literal.ReadWords(list.Path().c_str());
    const std::vector<std::wstring> lines = ChatLines();
    // A mismatch on one line ends the benchmark before the timed loop.
    for (const std::wstring& line : lines) {
        if (filter.FilterText(line) != LiteralFilterText(literal, line)) {
            state.SkipWithError("the trie and the literal search disagree");
            return;
        }
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.FilterText(lines[next]).data());
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = chat lines of 100 characters");
}
BENCHMARK(BM_FilterChatLines);

void BM_LiteralFilterChatLines(benchmark::State& state) {
    WordList list;
    LiteralWordFilter literal;
    literal.ReadWords(list.Path().c_str());
    const std::vector<std::wstring> lines = ChatLines();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiteralFilterText(literal, lines[next]).data());
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = chat lines of 100 characters, literal search");
}
BENCHMARK(BM_LiteralFilterChatLines);

}  // namespace
