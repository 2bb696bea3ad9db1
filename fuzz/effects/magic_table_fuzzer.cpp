// The magic table (magic.ini) over any bytes: every numbered section loaded as a skill with its
// stages and controller, a spell of it started between two objects and stepped, its cool-down
// started, and the full skill table read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "effects/spell_manager.h"
#include "sbase/ini.h"
#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "v3d/d3d9/d3d9_mesh_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/game_object.h"

namespace {

// The scene the stage effects would be built in. The effect files are looked up under the
// working folder's ./Effect, which holds none: the table's readers are what runs.
struct MagicTableScene {
    MagicTableScene() : textures(fuzzsupport::NullDevice()), meshes(fuzzsupport::NullDevice()) {}
    v3d::D3D9TextureManager textures;
    v3d::D3D9MeshManager meshes;
    v3d::OctreeSceneManager scene;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MagicTableScene world;
    const std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/magic.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    sbase::CIni table(path.c_str(), false);
    CGameObject caster;
    caster.kind = OBJECT_MONSTER;
    caster.SetPosition(1.0f, 2.0f);
    CGameObject target;
    target.kind = OBJECT_PLAYER;
    target.SetPosition(-3.0f, 4.0f);
    {
        SpellManager spells(&world.scene, &table);
        for (const std::string& name : table.SectionNames()) {
            char* end = nullptr;
            const long id = std::strtol(name.c_str(), &end, 10);
            if (end == name.c_str() || *end != '\0' || id < INT32_MIN || id > INT32_MAX) continue;
            const auto skill = static_cast<int32_t>(id);
            SkillControlerInfo* set = spells.GetSkillControlerInfo(skill);
            if (set->stageCount < 0 || set->stageCount > SkillControlerInfo::kMaxStages) __builtin_trap();
            spells.StartSpell(&caster, skill, &target, v3d::Vector3(5.0f, 0.0f, 5.0f));
            spells.StartSpell(&target, skill, nullptr, v3d::Vector3(5.0f, 0.0f, 5.0f));
            spells.StartCoolDown(skill, 999);
        }
        for (int frame = 0; frame < 3; ++frame) spells.Update(0.5f);
        spells.LoadAllSkills();
        for (const auto& [id, record] : spells.AllSkills()) {
            if (record.name[SkillRecord::kNameSize - 1] != '\0' ||
                record.filePathName[SkillRecord::kPathSize - 1] != '\0')
                __builtin_trap();
        }
    }
    return 0;
}
