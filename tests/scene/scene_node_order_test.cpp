/*
 * Holds SceneNodeCreationOrder to a plain model of repeated walks over a name map, first on random
 * forests and then on a chain in the worst order for those walks. Both sides take the same records
 * and return record indices in creation order.
 */
#include "scene/scene_node_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

MapNodeRecord Record(const std::string& name, const std::string& parent) {
    MapNodeRecord record{};
    // The record starts zeroed and the copy stops one byte short, so the name stays terminated.
    std::strncpy(record.name, name.c_str(), sizeof record.name - 1);
    std::strncpy(record.parentName, parent.c_str(), sizeof record.parentName - 1);
    return record;
}

// The loader's walks as they read: the records by name (the later of a name kept), walked in
// name order again and again, each made once its parent exists, until a walk makes nothing.
std::vector<uint32_t> RepeatedWalks(const std::vector<MapNodeRecord>& records) {
    std::map<std::string, uint32_t> byName;
    for (uint32_t i = 0; i < records.size(); ++i) byName[records[i].name] = i;
    std::set<std::string> made = {"root"};
    std::set<uint32_t> done;
    std::vector<uint32_t> order;
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& [name, index] : byName) {
            // A name made earlier in this walk already counts as a parent, so a child that sorts
            // after its parent is made in the same walk, and one that sorts before it waits for
            // the next.
            if (done.count(index) || !made.count(records[index].parentName)) continue;
            made.insert(name);
            done.insert(index);
            order.push_back(index);
            progress = true;
        }
    }
    return order;
}

TEST(SceneNodeOrderTest, EqualsTheRepeatedWalksOnRandomForests) {
    std::mt19937 random(20260101);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<MapNodeRecord> records;
        for (int i = 0; i < count; ++i) {
            // Few names, so that duplicates, self-parents and cycles all occur; "root" too.
            const auto pick = [&] {
                return random() % 13 == 0 ? std::string("root") : "n" + std::to_string(random() % 30);
            };
            // No record is ever named "missing", so such a record and whatever hangs below it must
            // stay out of the order.
            const std::string parent = random() % 5 == 0 ? "missing" : pick();
            records.push_back(Record(pick(), parent));
        }
        ASSERT_EQ(SceneNodeCreationOrder(records), RepeatedWalks(records)) << "round " << round;
    }
}

TEST(SceneNodeOrderTest, AChainWhoseParentsSortAfterTheirChildrenComesRootFirst) {
    std::vector<MapNodeRecord> records;
    // c000 hangs on c001 and so on up to c049, which hangs on the root. Each repeated walk could
    // make just one node, and the expected order is 49 down to 0.
    for (int i = 0; i < 50; ++i) {
        char name[16], parent[16];
        std::snprintf(name, sizeof name, "c%03d", i);
        std::snprintf(parent, sizeof parent, "c%03d", i + 1);
        records.push_back(Record(name, i == 49 ? "root" : parent));
    }
    const std::vector<uint32_t> order = SceneNodeCreationOrder(records);
    ASSERT_EQ(order.size(), 50u);
    for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(order[i], 49 - i);
}

}  // namespace
