#pragma once
#include <array>
#include <cstdint>

#include "v3d/d3d9/render_parameter.h"

namespace v3d {

// The draw records of one node at a time: one parameter per sub-mesh of its entity's mesh.
// The scene managers share one queue (get_shared) and empty it after each node.
class RenderParaQueue {
public:
    static constexpr uint32_t kCapacity = 128;

    RenderParaQueue() = default;
    RenderParaQueue(const RenderParaQueue&) = delete;
    RenderParaQueue& operator=(const RenderParaQueue&) = delete;
    virtual ~RenderParaQueue() = default;

    // Resets the next parameter, gives it the skinning flag and counts it; null once all
    // parameters are taken, which is reported the first time only, since a mesh with too many
    // sub-meshes would otherwise report every frame.
    RenderParameter* next();
    void clear() { count_ = 0; }
    uint32_t get_count() const { return count_; }
    RenderParameter& get(uint32_t index) { return parameters_[index]; }

    void set_skinning(uint8_t skinning) { skinning_ = skinning; }
    uint8_t get_skinning() const { return skinning_; }

    static RenderParaQueue& get_shared();

private:
    std::array<RenderParameter, kCapacity> parameters_;
    uint32_t count_ = 0;
    uint8_t skinning_ = 0;
    bool full_reported_ = false;
};

}  // namespace v3d
