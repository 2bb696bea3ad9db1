/*
 * Keeps a cell's nodes packed at the front of a vector, so adding and removing take constant time
 * in the cell, and tracks the height range they cover.
 */
#include "v3d/scene/octree_space_partition.h"

#include <algorithm>

#include "v3d/scene/octree_scene_node.h"

namespace v3d {

uint32_t OctreeSpacePartition::add_node(OctreeSceneNode* node) {
    if (count_ < nodes_.size()) {
        nodes_[count_] = node;
    } else {
        nodes_.push_back(node);
    }
    return count_++;
}

void OctreeSpacePartition::remove_node(uint32_t index) {
    if (index >= count_) return;
    const uint32_t last = count_ - 1;
    if (index != last) {
        // With three nodes, removing entry 0 moves the node at 2 to 0, and its membership must
        // follow.
        nodes_[index] = nodes_[last];
        nodes_[index]->update_membership(this, index);
    }
    nodes_[last] = nullptr;
    if (--count_ == 0) clear_fit();
}

void OctreeSpacePartition::fit(const AxisBox& node_box) {
    float low = node_box.minimum().y, high = node_box.maximum().y;
    // The first box sets the range alone; stale heights are ignored.
    if (!fitted_empty_) {
        low = std::min(low, fitted_.minimum().y);
        high = std::max(high, fitted_.maximum().y);
    }
    fitted_.set_minimum(Vector3(box_.minimum().x, low, box_.minimum().z));
    fitted_.set_maximum(Vector3(box_.maximum().x, high, box_.maximum().z));
    fitted_empty_ = false;
}

void OctreeSpacePartition::clear_fit() { fitted_empty_ = true; }

}  // namespace v3d
