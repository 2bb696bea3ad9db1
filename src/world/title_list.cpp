#include "world/title_list.h"

#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"

namespace {

// The title's name takes at most this much of the display text.
constexpr size_t kTitleNameBytes = 32;

}  // namespace

void TitleList::Load(int32_t newCurrentId, size_t count, const TitleEntry* entries) {
    // The lists of the types are emptied where they are, so that each keeps its room from one
    // load to the next; only a list of another type goes.
    for (auto at = titles_.begin(); at != titles_.end();) {
        if (at->first >= 0 && at->first < kTypes) {
            at->second.clear();
            ++at;
        } else {
            at = titles_.erase(at);
        }
    }
    currentId = newCurrentId;
    for (int32_t type = 0; type < kTypes; ++type) titles_[type];
    for (size_t i = 0; i < count && entries != nullptr; ++i)
        if (entries[i].type < kTypes) titles_[entries[i].type].push_back(entries[i]);
    if (currentId != 0) shown = 1;
}

void TitleList::Wear(int32_t titleId) {
    currentId = titleId;
    shown = titleId != 0 ? 1 : 0;
}

size_t TitleList::Count(int32_t type) const {
    if (type >= kTypes) return 0;
    const auto found = titles_.find(type);
    return found != titles_.end() ? found->second.size() : 0;
}

std::vector<TitleEntry>& TitleList::GetByType(int32_t type) { return titles_[type]; }

const char* TitleList::GetCurrentTitleText() {
    display_[0] = '\0';
    if (currentId == 0) return display_;
    const wchar_t* name = TextTable::Instance()->GetDesigName(currentId);
    const std::string narrow = platform::WideToAnsiText(name != nullptr ? name : L"");
    char shortName[kTitleNameBytes + 1];
    platform::CopyAnsiField(shortName, sizeof shortName, narrow);
    const std::string star = platform::WideToAnsiText(L"\u2605");
    platform::CopyAnsiField(display_, sizeof display_, star + shortName + star);
    return display_;
}
