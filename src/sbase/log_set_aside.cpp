#include "sbase/log_set_aside.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace sbase {
namespace {

// Enough tries for every file a second could set aside.
constexpr unsigned kMaxSameSecond = 1000;

// Digits at the front of `text`, taken off it into `value`; false when there are none.
bool TakeNumber(std::string_view& text, unsigned long& value) {
    size_t digits = 0;
    value = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        value = value * 10 + static_cast<unsigned long>(text[digits] - '0');
    text.remove_prefix(digits);
    return digits > 0;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Moves `path` to `aside` unless a file holds that name; false when one does.
bool MoveIfFree(const char* path, const char* aside) {
    if (::link(path, aside) == 0) {
        ::unlink(path);
        return true;
    }
    if (errno == EEXIST) return false;
    // A folder that takes no hard links: the name is checked, then taken.
    if (::access(aside, F_OK) == 0) return false;
    std::rename(path, aside);
    return true;
}

using SetAsideFiles = std::vector<std::pair<SetAsideAge, std::string>>;

// The set-aside files of the log in ./Log, oldest first.
SetAsideFiles FilesOf(const char* name) {
    SetAsideFiles files;
    DIR* folder = ::opendir("Log");
    if (folder == nullptr) return files;
    while (const dirent* entry = ::readdir(folder)) {
        if (const auto age = SetAsideAgeOf(entry->d_name, name)) files.emplace_back(*age, entry->d_name);
    }
    ::closedir(folder);
    std::sort(files.begin(), files.end());
    return files;
}

// The number after every file's set aside in the same second as `age`, so that the new file is
// the newest of them even where an older one's name has been freed.
unsigned long NextNumber(const SetAsideFiles& files, const SetAsideAge& age) {
    unsigned long next = 0;
    for (const auto& [other, file] : files)
        if (std::equal(age.begin(), age.end() - 1, other.begin())) next = std::max(next, other.back() + 1);
    return next;
}

}  // namespace

std::optional<SetAsideAge> SetAsideAgeOf(std::string_view file, std::string_view name) {
    if (file.substr(0, name.size()) != name) return std::nullopt;
    std::string_view rest = file.substr(name.size());
    SetAsideAge age{};
    if (!TakeChar(rest, ' ') || !TakeNumber(rest, age[0]) || !TakeChar(rest, '-') ||
        !TakeNumber(rest, age[1]) || !TakeChar(rest, '-') || !TakeNumber(rest, age[2]) ||
        !TakeChar(rest, '.') || !TakeNumber(rest, age[3]) || !TakeChar(rest, '.'))
        return std::nullopt;
    if (TakeNumber(rest, age[4]) && !TakeChar(rest, '.')) return std::nullopt;
    if (rest != "log") return std::nullopt;
    return age;
}

void SetAsideLog(const char* path, const char* name, const std::tm& at, int kept) {
    const int year = at.tm_year + 1900, month = at.tm_mon + 1;
    const unsigned time = static_cast<unsigned>(at.tm_hour * 10000 + at.tm_min * 100 + at.tm_sec);
    const SetAsideAge age{static_cast<unsigned long>(year), static_cast<unsigned long>(month),
                          static_cast<unsigned long>(at.tm_mday), time, 0};
    unsigned long number = NextNumber(FilesOf(name), age);
    char aside[300];
    for (unsigned tries = 0; tries < kMaxSameSecond; ++tries, ++number) {
        if (number == 0)
            std::snprintf(aside, sizeof aside, "Log/%s %d-%d-%d.%u.log", name, year, month, at.tm_mday, time);
        else
            std::snprintf(aside, sizeof aside, "Log/%s %d-%d-%d.%u.%lu.log", name, year, month, at.tm_mday,
                          time, number);
        if (MoveIfFree(path, aside)) break;
    }
    SetAsideFiles files = FilesOf(name);
    const size_t keep = static_cast<size_t>(std::max(kept, 0));
    if (files.size() <= keep) return;
    files.resize(files.size() - keep);
    for (const auto& file : files) ::unlink(("Log/" + file.second).c_str());
}

}  // namespace sbase
