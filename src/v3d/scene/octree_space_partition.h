#pragma once
#include <cstdint>
#include <vector>

#include "v3d/core/axis_box.h"

namespace v3d {

class OctreeSceneNode;

// One cell of a scene manager's culling grid and the nodes whose boxes overlap it. Entries
// [0, count) are valid; the list keeps its storage when nodes leave.
//
// The cell spans the grid's full height, but what it holds rarely does: the frustum test of the
// cell reads its fitted box, the cell's ground area from the lowest to the highest node box
// placed in it. The heights grow with each node placed, start again when the cell empties, and
// the scene manager refits them from the nodes' boxes when a box changed under a node.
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
    // Meaningful while the cell holds nodes.
    const AxisBox& get_fitted_box() const { return fitted_; }
    // Takes the height of a node box placed in the cell into the fitted box.
    void fit(const AxisBox& node_box);
    // Forgets the heights, for a refit.
    void clear_fit();
    uint32_t get_count() const { return count_; }
    OctreeSceneNode* get_node(uint32_t index) const { return nodes_[index]; }

private:
    AxisBox box_;
    AxisBox fitted_;
    bool fitted_empty_ = true;
    std::vector<OctreeSceneNode*> nodes_;
    uint32_t count_ = 0;
};

}  // namespace v3d
