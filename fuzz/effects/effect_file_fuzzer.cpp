// Effect files over any bytes: the reader holds every count and size to the bytes left; a file
// it accepts is built on the null device (meshes, textures, particle systems), shown, stepped
// along its tracks or its mesh animation and freed, as a spell stage does with it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/effect.h"
#include "effects/effect_file.h"
#include "effects/effect_resource.h"
#include "platform/win/message_box.h"
#include "support/null_device.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"

namespace {

// The engine's reports of meshes that do not load go nowhere.
class SilentEffectBoxes : public platform::MessageBoxService {
public:
    int Show(const std::string&, const std::string&, unsigned) override { return platform::IDOK; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentEffectBoxes boxes;
    static v3d::D3D9BaseBufferManager buffers{fuzzsupport::NullDevice()};
    static v3d::D3D9MeshManager meshes{fuzzsupport::NullDevice()};
    static v3d::D3D9TextureManager textures{fuzzsupport::NullDevice()};
    static v3d::OctreeSceneManager scene;
    platform::SetMessageBoxService(&boxes);

    const std::span<const uint8_t> bytes(data, size);
    EffectFileContents file;
    EffectFileError error;
    if (!ParseEffectFile(bytes, file, error)) {
        if (!file.parts.empty() || !file.emitters.empty() || !file.tracks.empty() || error.offset > size)
            __builtin_trap();
        return 0;
    }
    const size_t children = scene.get_root_node()->get_children().size();
    {
        Effect effect;
        effect.resource = new CEffectResource(&scene, 1);
        if (!effect.resource->LoadFromBytes(bytes, "fuzzed")) __builtin_trap();
        effect.Reset(-1, false);
        effect.SetScale(v3d::Vector3(2.0f, 2.0f, 2.0f));
        effect.Show();
        for (int step = 0; step < 8; ++step) {
            effect.position = v3d::Vector3(0.5f * static_cast<float>(step), 0.0f, 0.0f);
            effect.Update(0.05f);
            effect.GetProgress();
        }
        effect.Hide();
    }
    // The resource frees every node it made.
    if (scene.get_root_node()->get_children().size() != children) __builtin_trap();
    textures.remove_all();
    return 0;
}
