/*
 * Matches, removes and orders friend and enemy records, reading names through RelationName so that
 * one filling all 18 bytes without a terminator still compares whole.
 */
#include "world/relation_lists.h"

#include <algorithm>
#include <cstring>

bool RelationLists::IsEnemy(const std::string& name) const {
    return std::any_of(enemies.begin(), enemies.end(),
                       [&](const RelationRecord& record) { return RelationName(record) == name; });
}

void RelationLists::Remove(std::vector<RelationRecord>& list, const std::string& name) {
    std::erase_if(list, [&](const RelationRecord& record) { return RelationName(record) == name; });
}

std::vector<RelationRecord> ShownOrder(std::vector<RelationRecord> records) {
    // The partition returns the first offline record, the border between the two sorts below. Keys
    // 5 online, 9 offline, 7 online come out as 7, 5, 9.
    const auto offline = std::stable_partition(
        records.begin(), records.end(), [](const RelationRecord& record) { return record.online != 0; });
    const auto higher = [](const RelationRecord& a, const RelationRecord& b) {
        return a.sortKey > b.sortKey;
    };
    std::stable_sort(records.begin(), offline, higher);
    std::stable_sort(offline, records.end(), higher);
    return records;
}

std::string RelationName(const RelationRecord& record) {
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}
