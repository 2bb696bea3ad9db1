/*
 * Takes the active dungeon-team name off the list and returns it.
 */
#include <algorithm>

#include "windows/relation_ui.h"

std::string CRelationUI::TakeSelectedRepMember() {
    if (activeRepRow_ < 0 || static_cast<size_t>(activeRepRow_) >= repMembers_.size()) return {};
    // Copied, because the erase destroys the row.
    std::string name = repMembers_[static_cast<size_t>(activeRepRow_)];
    std::erase(repMembers_, name);
    activeRepRow_ = -1;
    return name;
}
