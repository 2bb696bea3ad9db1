#pragma once
#include <cstdint>
#include <vector>

#include "v3d/core/axis_box.h"

namespace v3d {

class OctreeSceneNode;

// One cell of a scene manager's culling grid and the nodes whose boxes overlap it. Entries
// [0, count) are valid; the list keeps its storage when nodes leave.
class OctreeSpacePartition {
public:
    explicit OctreeSpacePartition(const AxisBox& box) : box_(box) {}
    OctreeSpacePartition(const OctreeSpacePartition&) = delete;
    OctreeSpacePartition& operator=(const OctreeSpacePartition&) = delete;
    virtual ~OctreeSpacePartition() = default;

    // Answers the entry's index, which the node records to leave again.
    virtual uint32_t add_node(OctreeSceneNode* node);
    // Fills the gap with the last node and tells that node its new index.
    virtual void remove_node(uint32_t index);

    const AxisBox& get_box() const { return box_; }
    uint32_t get_count() const { return count_; }
    OctreeSceneNode* get_node(uint32_t index) const { return nodes_[index]; }

private:
    AxisBox box_;
    std::vector<OctreeSceneNode*> nodes_;
    uint32_t count_ = 0;
};

}  // namespace v3d
