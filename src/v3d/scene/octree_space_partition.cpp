#include "v3d/scene/octree_space_partition.h"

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
        nodes_[index] = nodes_[last];
        nodes_[index]->update_membership(this, index);
    }
    nodes_[last] = nullptr;
    --count_;
}

}  // namespace v3d
