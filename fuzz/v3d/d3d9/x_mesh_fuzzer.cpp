// DirectX .X meshes (text, binary, compressed; 32- and 64-bit floats) over any bytes, imported
// through the engine's mesh manager onto the null device; a mesh that imports is then posed
// through every animation set, bounded and instanced, as the game does with a character.
#include <cstddef>
#include <cstdint>

#include "support/null_device.h"
#include "v3d/core/axis_box.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"

namespace {

void Pose(v3d::Mesh& mesh) {
    v3d::Skeleton* skeleton = mesh.get_skeleton();
    if (skeleton) {
        for (uint32_t set = 0; set < skeleton->get_animation_set_count(); ++set) {
            const char* name = nullptr;
            if (skeleton->get_animation_set_name(set, &name) != 1 || skeleton->set_animation(name) != 1)
                continue;
            skeleton->update(0.0f, nullptr);
            skeleton->update(skeleton->get_period() * 0.5f + 0.01f, nullptr);
        }
    }
    v3d::AxisBox box;
    mesh.get_bounding_box(box, true, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static v3d::D3D9BaseBufferManager buffers{fuzzsupport::NullDevice()};
    v3d::D3D9MeshManager meshes{fuzzsupport::NullDevice()};
    v3d::Mesh* mesh = meshes.load_mesh_from_memory("fuzzed", data, static_cast<uint32_t>(size), 0, 0);
    if (!mesh) return 0;
    Pose(*mesh);
    // A second load of the name is an instance with its own skeleton over the stored buffers,
    // owned by the caller; a mesh without pieces answers itself.
    v3d::Mesh* instance = meshes.load_mesh_from_memory("fuzzed", data, static_cast<uint32_t>(size), 0, 0);
    if (instance && instance != mesh) {
        Pose(*instance);
        delete instance;
    }
    return 0;
}
