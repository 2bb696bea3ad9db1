#include "scene/scene_node_order.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr int32_t kUnknown = 0;
constexpr int32_t kVisiting = -1;
constexpr int32_t kNever = -2;

}  // namespace

std::vector<uint32_t> SceneNodeCreationOrder(std::span<const MapNodeRecord> records) {
    // Byte-wise order: std::string compares as memcmp does.
    std::map<std::string, uint32_t> byName;
    for (uint32_t i = 0; i < records.size(); ++i)
        byName[FieldText(records[i].name, sizeof records[i].name)] = i;

    std::vector<int32_t> walk(records.size(), kUnknown);
    std::vector<uint32_t> chain;
    for (const auto& [name, first] : byName) {
        // Climb to a record whose walk is known (or to the scene's root), then settle the
        // chain on the way back down.
        chain.clear();
        uint32_t index = first;
        int32_t settled = kNever;
        bool underRoot = false;
        while (true) {
            if (walk[index] != kUnknown) {
                settled = walk[index] == kVisiting ? kNever : walk[index];
                break;
            }
            walk[index] = kVisiting;
            chain.push_back(index);
            const std::string parent = FieldText(records[index].parentName, sizeof records[index].parentName);
            if (parent == "root") {
                underRoot = true;
                settled = 0;
                break;
            }
            auto found = byName.find(parent);
            if (found == byName.end()) break;
            index = found->second;
        }
        // Back down the chain: each record comes in its parent's walk when the parent's name
        // sorts first, else in the next one. The root's entry exists before the first walk, so
        // its children come in walk 1.
        for (size_t k = chain.size(); k-- > 0;) {
            const MapNodeRecord& record = records[chain[k]];
            if (settled == kNever) {
                walk[chain[k]] = kNever;
                continue;
            }
            if (underRoot && k + 1 == chain.size()) {
                walk[chain[k]] = 1;
            } else {
                const bool parentFirst = FieldText(record.parentName, sizeof record.parentName) <
                                         FieldText(record.name, sizeof record.name);
                walk[chain[k]] = settled + (parentFirst ? 0 : 1);
            }
            settled = walk[chain[k]];
        }
    }

    std::vector<uint32_t> order;
    for (const auto& [name, index] : byName) {
        if (walk[index] > 0) order.push_back(index);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&walk](uint32_t a, uint32_t b) { return walk[a] < walk[b]; });
    return order;
}
