// The chat word filter: the input's first part is the word list (Filter.dat), its second a
// chat line, filtered as code-page bytes and as the GUI's wide text. The trie answers as the
// literal per-length search does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/literal_word_filter.h"
#include "data/word_filter.h"
#include "platform/win/code_page.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    const std::string path = fuzzsupport::WriteScratchFile("/Settings/Sys/Filter.dat", parts[0]);
    WordFilter filter;
    filter.Load();
    std::string line(parts[1]);
    LiteralWordFilter literal;
    literal.ReadWords(path.c_str());
    // Starring replaces bytes one for one.
    const std::string& starred = filter.Filter(line);
    if (starred.size() != line.size() || starred != literal.Filter(line)) __builtin_trap();
    std::wstring wide = platform::AnsiToWideText(line);
    filter.FilterText(wide);
    return 0;
}
