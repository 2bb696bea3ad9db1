/*
 * Measures loading a text table of 20,000 generated lines and looking up messages in it by key.
 * Both benchmarks call Fixture() first, because it writes the file and points the localization
 * root at it before the table loads. The fixture is shared by the whole program, and its folder is
 * removed at exit.
 */
#include "data/text_table.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sbase/data_root.h"

namespace {

constexpr int kLines = 20000;

std::string KeyOf(int i) { return "MessageKey" + std::to_string(i); }

// A data root in a temporary folder whose Message.dat holds kLines entries of mixed text.
class MessageTableFixture {
public:
    MessageTableFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-text-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        std::filesystem::create_directories(root_ / "Text");
        std::u16string text;
        for (int i = 0; i < kLines; ++i) {
            std::string key = KeyOf(i);
            text.append(key.begin(), key.end());
            text += u"\t\u63D0\u793A\u6587\u5B57 message text number ";
            std::string number = std::to_string(i);
            text.append(number.begin(), number.end());
            text += u"\r\n";
        }
        std::ofstream out(root_ / "Text/Message.dat", std::ios::binary);
        // The UTF-16 little-endian byte order mark; each unit below follows low byte first, so
        // 0x63D0 is written as D0 63.
        out.write("\xFF\xFE", 2);
        for (char16_t unit : text) {
            char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            out.write(bytes, 2);
        }
        out.close();
        sbase::SetLocalizationRoot(root_.string());
    }
    ~MessageTableFixture() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

MessageTableFixture& Fixture() {
    static MessageTableFixture fixture;
    return fixture;
}

void BM_LoadTwentyThousandLines(benchmark::State& state) {
    Fixture();
    for (auto _ : state) {
        // Getting the instance, loading, one lookup and the deletion are all inside the timed
        // loop.
        TextTable* table = TextTable::Instance();
        table->Load();
        benchmark::DoNotOptimize(table->GetMessage("MessageKey0"));
        delete table;
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadTwentyThousandLines)->Unit(benchmark::kMillisecond);

void BM_GetMessage(benchmark::State& state) {
    Fixture();
    TextTable* table = TextTable::Instance();
    table->Load();
    std::vector<std::string> keys;
    // Every seventh key, 2,858 in all from MessageKey0 to MessageKey19999, is built beforehand so
    // that making strings is not timed.
    for (int i = 0; i < kLines; i += 7) keys.push_back(KeyOf(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->GetMessage(keys[next].c_str()));
        if (++next == keys.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    delete table;
}
BENCHMARK(BM_GetMessage);

}  // namespace
