// The log's set-aside over any folder: each line of the input names a file already in ./Log, the
// day's full file is set aside among them, and afterwards the day's file is gone, its text lies
// under one name, the set-aside files of the log that stay are the newest by the ages their names
// carry and no more than are kept, and every other file is as it was.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "sbase/log_set_aside.h"
#include "support/scratch_data_root.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLog = "SYS";
constexpr const char* kDayFile = "Log/SYS 2024-3-10.log";
constexpr const char* kDayText = "the day's lines";
constexpr size_t kLongestName = 200;

std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator("Log")) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

bool Usable(std::string_view name) {
    return !name.empty() && name.size() <= kLongestName && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           "Log/" + std::string(name) != kDayFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The log's folder is ./Log: the fuzzer works in its scratch root (scripts/run-fuzzers names
    // libFuzzer's folders by their full paths, which the change leaves alone).
    static const bool entered = ::chdir(fuzzsupport::ScratchRoot().c_str()) == 0;
    if (!entered) __builtin_trap();
    std::error_code ec;
    fs::remove_all("Log", ec);
    fs::create_directory("Log");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sbase::SetAsideAgeOf(text, kLog);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view name = text.substr(start, end - start);
        if (Usable(name)) std::ofstream("Log/" + std::string(name)) << "file " << name;
        start = end + 1;
    }
    std::ofstream(kDayFile) << kDayText;
    const std::map<std::string, std::string> before = Folder();

    std::tm at{};
    at.tm_year = 2024 - 1900;
    at.tm_mon = 2;
    at.tm_mday = 10;
    at.tm_hour = 9;
    at.tm_min = 5;
    at.tm_sec = 3;
    sbase::SetAsideLog(kDayFile, kLog, at);
    const std::map<std::string, std::string> after = Folder();

    if (fs::exists(kDayFile)) __builtin_trap();
    int asides = 0, dayTexts = 0;
    sbase::SetAsideAge oldestKept{~0ul, ~0ul, ~0ul, ~0ul, ~0ul};
    for (const auto& [name, content] : after) {
        const auto age = sbase::SetAsideAgeOf(name, kLog);
        if (age) {
            ++asides;
            oldestKept = std::min(oldestKept, *age);
        }
        dayTexts += content == kDayText;
        const auto was = before.find(name);
        if (was != before.end() && was->second != content) __builtin_trap();
    }
    int asidesBefore = 0;
    for (const auto& [name, content] : before) {
        const auto age = sbase::SetAsideAgeOf(name, kLog);
        asidesBefore += age.has_value();
        if (after.count(name) != 0 || "Log/" + name == kDayFile) continue;
        if (!age || *age > oldestKept) __builtin_trap();
    }
    if (asides != std::min(asidesBefore + 1, sbase::kKeptSetAsideLogs)) __builtin_trap();
    // The day's text lies under one name, unless every file kept is newer than the one it took.
    if (dayTexts > 1) __builtin_trap();
    return 0;
}
