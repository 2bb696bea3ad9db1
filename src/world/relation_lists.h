#pragma once
#include <string>
#include <vector>

#include "world/relation_record.h"

// The main player's friends and enemies as the server lists them: a whole list in the order it
// shows (online players first, each group by its sort key, highest first), and each entry added
// after it at the end, a name as often as it comes. The relation window shows them; the chat
// hides the enemies' lines.
struct RelationLists {
    std::vector<RelationRecord> friends;
    std::vector<RelationRecord> enemies;

    // Whether an enemy has exactly this name (letter case counts).
    bool IsEnemy(const std::string& name) const;
    // Every entry of the name leaves the list.
    static void Remove(std::vector<RelationRecord>& list, const std::string& name);
};

// The records in the order the lists show: online players first, each group by its sort key,
// highest first, records of equal keys as they came.
std::vector<RelationRecord> ShownOrder(std::vector<RelationRecord> records);
// The name of the fixed field, never past it.
std::string RelationName(const RelationRecord& record);
