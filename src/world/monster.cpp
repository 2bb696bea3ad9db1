/*
 * Builds monsters from the configuration of the main player's map and runs them from fade-in to
 * dissolve. CreateMonster reuses a pooled object or makes a new one, gives it a fresh model and
 * lists it in the registry. Each monster has two passes: its own, which DrawTranslucent changes
 * while it fades, and one shared by texture for solid drawing. Update moves between them with two
 * counters, fade and fadeCompanion. The drop count ties looting to death, as a dead monster starts
 * to dissolve when no filled slot is left.
 */
#include "world/monster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "data/item_manager.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/monster_configs.h"
#include "state/scene_registry.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/quaternion.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"
#include "world/animation_state.h"
#include "world/name_text.h"
#include "world/object_drawing.h"
#include "world/player.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

// Names the monster entities and the corpses for the life of the process.
int g_monsterCounter = 0;
// Separate from the monster counter because a corpse marker stays with its object through pooling,
// while each use of the object gets a newly named model.
int g_corpseCounter = 0;

// Fade-in weight is 1 - fade, so below 0.2 the monster is more than 0.8 opaque and changes to the
// shared pass.
constexpr float kFadeSolid = 0.2f;
// Taken off fadeCompanion per 40 ms step. From 3.0 that is about 40 steps (1.6 s) still solid,
// then about 20 steps of fading.
constexpr float kDissolveStep = 0.05f;
constexpr float kDissolveEnd = 0.01f;
// The engine's blend factor code "one" (2 would be the source colour).
constexpr int32_t kBlendOne = 1;
constexpr int kLabelShift = 25;

// The pass and texture state of a monster kind as its section sets them up.
void SetUpMonsterPass(sbase::CIni& config, const char* section, const std::string& texture,
                      v3d::RenderPass& pass, v3d::TextureState& state) {
    state.set_texture_name(texture);
    // The pass keeps a bare pointer to the state, so both must live equally long; assign leaves
    // exactly one texture state however often this runs.
    pass.texture_states.assign(1, &state);
    pass.set_alpha_func(kAlphaGreater, kAlphaReference);
    pass.source_blend = config.GetInt(section, "SrcBlendFactor");
    pass.destination_blend = config.GetInt(section, "DestBlendFactor");
    pass.depth_write = config.GetInt(section, "ZWrite") != 0 ? 1 : 0;
    // The remainder folds a non-negative setting into 0 to 2, so 4 becomes 1.
    pass.culling_mode = config.GetInt(section, "CullingMode") % 3;
    pass.depth_test = config.GetInt(section, "ZBuffer") != 0 ? 1 : 0;
    pass.set_alpha_func(config.GetInt(section, "AlphaComFun"),
                        static_cast<uint8_t>(config.GetInt(section, "AlphaRefVal")));
    // One number fills all four channels, so the blend weight is the same for colour and alpha.
    const auto value = static_cast<float>(config.GetInt(section, "ConstBlendValue"));
    pass.blend_colour = v3d::Color(value, value, value, value);
    pass.vertex_shader = 1;
}

// Types 1 to 3 pick a mark and any other type gives an empty string. Outside the Chinese locale
// the result is a blank, which the label there leaves out anyway.
const char* AttackMark(int32_t type) {
    static const char* const kChinese[] = {"\xCE\xEF", "\xC4\xA7", "\xBB\xEC"};
    if (type < 1 || type > 3) return "";
    return g_bLocaleZhCn ? kChinese[type - 1] : " ";
}

// The map is the main player's, or 0 before there is one. As mapId is unsigned, only the upper
// bound needs a check before indexing; an empty entry is logged and gives null.
sbase::CIni* CurrentMonsterConfig() {
    const int map = MainPlayer != nullptr ? MainPlayer->mapId : 0;
    if (map >= kMonsterConfigCapacity || g_pMonsterConfig[map] == nullptr) {
        sbase::LogMsg("CreateMonster: map %d has no monster configuration", map);
        return nullptr;
    }
    return g_pMonsterConfig[map];
}

}  // namespace

CMonster::CMonster() { kind = OBJECT_MONSTER; }

// Entity and node are found by corpseName_, which therefore must not change after Create. The body
// runs before the members are destroyed, so the entity is gone before the pass it draws with.
CMonster::~CMonster() {
    if (corpseNode_ != nullptr) {
        if (g_pSceneManager != nullptr) g_pSceneManager->destroy_entity(corpseName_);
        if (v3d::OctreeSceneNode* parent = corpseNode_->get_parent()) parent->destroy_child(corpseName_);
        corpseNode_ = nullptr;
        corpseEntity_ = nullptr;
    }
}

// Makes the hidden loot marker, then the shadow through the base class. A missing mesh or scene
// root costs only the marker, and a second call keeps the marker already there.
void CMonster::Create() {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    v3d::Mesh* corpse =
        meshes != nullptr ? meshes->get_mesh(sbase::GetLocalizationRoot() + "/UI/Mesh/corpse.tms") : nullptr;
    if (root != nullptr && corpse != nullptr && corpseNode_ == nullptr) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "ui_corpse_%06d", g_corpseCounter++);
        corpseName_ = buffer;
        corpseEntity_ = g_pSceneManager->create_entity_from_mesh(corpseName_, corpse);
        corpseNode_ = corpseEntity_ != nullptr ? root->create_child(corpseName_) : nullptr;
        // An entity without a node is taken back, so a null corpseNode_ also means that no entity
        // is left to free.
        if (corpseEntity_ != nullptr && corpseNode_ == nullptr) {
            g_pSceneManager->destroy_entity(corpseName_);
            corpseEntity_ = nullptr;
        }
        if (corpseNode_ != nullptr) {
            corpseTextureState_ = std::make_unique<v3d::TextureState>();
            corpseTextureState_->set_texture_name("corpse_texture");
            corpsePass_ = std::make_unique<v3d::RenderPass>();
            corpsePass_->texture_states.push_back(corpseTextureState_.get());
            corpsePass_->depth_write = 0;
            corpsePass_->culling_mode = 0;
            // One and one add the marker's colour to what is already drawn; with depth writing off
            // it hides nothing drawn after it.
            corpsePass_->source_blend = kBlendOne;
            corpsePass_->destination_blend = kBlendOne;
            corpseEntity_->set_render_pass(corpsePass_.get());
            corpseNode_->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
            corpseNode_->attach_object(corpseEntity_);
            corpseNode_->set_visible(0);
        }
    }
    CGameObject::Create();
}

// Draws the model through its own pass at a weight from 0 (invisible) to 1 (solid). The shared
// pass must stay untouched here, since other monsters with the same texture would fade too. The
// own pass stays set until Update puts the shared one back.
void CMonster::DrawTranslucent(float value) {
    AvatarModel& model = GetModel();
    if (model.pass == nullptr || model.entity == nullptr) return;
    model.pass->source_blend = kBlendFactor;
    model.pass->destination_blend = kInverseBlendFactor;
    model.pass->blend_colour = v3d::Color(value, value, value, value);
    model.entity->set_render_pass(model.pass.get());
}

void CMonster::Update() {
    CGameObject::Update();
    AvatarModel& model = GetModel();
    // The first step draws at weight 1 - 1.0 = 0. Once fade is under 0.2, each remaining step
    // still sets the own pass first, and the shared pass replaces it within the same step.
    if (fade > kFadeEnd) {
        DrawTranslucent(1.0f - fade);
        fade -= kFadeStep;
        ShowNode(GetShadowNode(), false);
        if (fade < kFadeSolid) {
            if (model.entity != nullptr) model.entity->set_render_pass(sharedPass_);
            ShowNode(GetShadowNode(), true);
        }
    }
    // Death alone does not start the dissolve: fadeCompanion stands still while drops remain, so
    // the body stays until it is looted.
    if (state == STATE_DEAD && dropCount < 1) {
        ShowNode(GetShadowNode(), false);
        if (MainPlayer != nullptr && MainPlayer->GetTarget() == this) MainPlayer->ClearTarget();
        if (fadeCompanion > kDissolveEnd) {
            // From 3.0 down to 1.0 the counter is only a delay; below 1.0 it serves directly as
            // the blend weight.
            if (fadeCompanion < 1.0f) DrawTranslucent(fadeCompanion);
            fadeCompanion -= kDissolveStep;
        } else {
            ShowNode(model.node, false);
        }
    }
}

// Out of draw range the model is hidden and everything else is skipped, so screenPosition and the
// marker keep their last values.
void CMonster::Render() {
    v3d::OctreeSceneNode* node = GetModel().node;
    CPlayer* mainPlayer = MainPlayer;
    if (mainPlayer != nullptr && GroundDistanceTo(mainPlayer->GetPosition()) > kDrawRange) {
        ShowNode(node, false);
        return;
    }
    if (node != nullptr) {
        node->set_visible(1);
        // The heading is mirrored and offset by half a turn: heading 0 gives a rotation of pi,
        // heading pi/2 gives pi/2.
        node->set_orientation(v3d::Quaternion(std::numbers::pi_v<float> - heading, v3d::Vector3::UNIT_Y));
    }
    // Must come before the label, because it projects the label point into screenPosition.
    CGameObject::Render();
    // Names show only while Shift is held, and for a dead monster only as long as it has something
    // to loot.
    if (g_bShiftDown && (state != STATE_DEAD || dropCount > 0)) {
        char label[128];
        if (g_bLocaleZhCn)
            std::snprintf(label, sizeof label, "%s(%s %d)", GetName().c_str(), attackMark, level);
        else
            std::snprintf(label, sizeof label, "%s(L%d)", GetName().c_str(), level);
        const bool friendly = mainPlayer == nullptr || faction == mainPlayer->faction;
        if (const TemplateFontText* font =
                FindTemplateFont(friendly ? "T_friendlynamefont" : "T_enemynamefont")) {
            // Width is counted in bytes, so a two-byte character takes two cells. The text starts
            // that full width plus 25 pixels left of the label point.
            const int width = kLabelPixelsPerByte * static_cast<int>(std::strlen(label));
            DrawNameText(*font, LabelPixel(screenPosition[0]) - width - kLabelShift,
                         LabelPixel(screenPosition[1]), "%s", label);
        }
    }
    if (corpseNode_ != nullptr) corpseNode_->set_position(v3d::Vector3(position.x, 0.0f, position.z));
}

void CMonster::ClearDrops() {
    for (ItemRecord& drop : drops) drop.Clear();
    dropCount = 0;
}

// Replaces all earlier drops. The count is clamped to the slots, so a negative or oversized one
// cannot index outside the array.
void CMonster::SetDrops(const ItemData* items, int32_t count) {
    ClearDrops();
    if (items == nullptr) return;
    count = std::clamp(count, 0, kDropSlots);
    for (int32_t slot = 0; slot < count; ++slot) {
        ItemManager::Instance()->CreateItem(&items[slot], &drops[slot]);
        // Counts only items that got a base: three items of which one has none give 2, and the
        // empty slot does not hold back the dissolve.
        if (drops[slot].base != nullptr) ++dropCount;
    }
    if (dropCount > 0) ShowLootMarker(true);
}

void CMonster::ShowLootMarker(bool show) { ShowNode(corpseNode_, show); }

// Both look-ups must give the same object before the downcast; an object of another kind under
// this id gives null.
CMonster* FindListedMonster(int32_t id) {
    const SceneRegistry& registry = GetMainModuleState().registry;
    CGameObject* object = registry.FindObjectByServerId(id);
    // The monster creator lists only monsters in the monster list.
    return object != nullptr && registry.FindMonsterById(id) == object ? static_cast<CMonster*>(object)
                                                                       : nullptr;
}

void CMonster::RemoveDrop(int32_t slot) {
    // The count follows the filled slots: an empty or unknown slot must not let the corpse
    // dissolve with drops still on it.
    if (slot < 0 || slot >= kDropSlots || drops[slot].base == nullptr) return;
    drops[slot].Clear();
    // When this reaches 0, the next Update of a dead monster drops it as target and starts the
    // dissolve.
    --dropCount;
}

// Null comes back only when the configuration, the name or its section is missing. A failed
// texture or model is reported, and the monster is still listed, so callers must expect one
// without a model.
CMonster* CreateMonster(const char* definitionName, MainModuleState& module, int32_t id, float x, float z) {
    sbase::CIni* config = CurrentMonsterConfig();
    if (config == nullptr || definitionName == nullptr) return nullptr;
    if (!config->HasSection(definitionName)) {
        sbase::LogMsg("CreateMonster: no monster definition %s", definitionName);
        return nullptr;
    }
    const char* section = definitionName;
    SceneRegistry& registry = module.registry;
    // A pooled monster still has its shadow and marker, so only a new one goes through Create. The
    // id is set before AddMonster, while no registry lists the object.
    auto* monster = static_cast<CMonster*>(registry.TakePooledMonster());
    if (monster != nullptr) {
        monster->Reset();
        // Marker and drops belong to the previous use and would otherwise show on the new monster.
        ShowNode(monster->corpseNode_, false);
        monster->ClearDrops();
        monster->SetID(id);
    } else {
        monster = new CMonster();
        monster->SetID(id);
        monster->Create();
    }
    monster->fadeCompanion = 3.0f;
    monster->fade = 1.0f;
    monster->definitionName = definitionName;
    char name[32];
    // Even a reused monster takes a new name, since the scene's entity and node are created under
    // it.
    std::snprintf(name, sizeof name, "monster%06d", g_monsterCounter++);

    AvatarModel model;
    model.name = name;
    model.pass = std::make_unique<v3d::RenderPass>();
    model.texture_state = std::make_unique<v3d::TextureState>();
    const std::string meshPath = std::string("./Monster/") + config->GetString(section, "FileName");
    const std::string texturePath = std::string("./Monster/") + config->GetString(section, "TextureName");
    monster->textureName = texturePath;

    model.entity = g_pSceneManager != nullptr ? g_pSceneManager->create_entity(name, meshPath) : nullptr;
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    model.node = model.entity != nullptr && root != nullptr ? root->create_child(name) : nullptr;
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    // The path is both the texture's name and its file, so later monsters of the kind find it
    // loaded. After the message box, creation goes on.
    if (textures == nullptr || (textures->get_texture(texturePath) == nullptr &&
                                textures->load_texture(texturePath, texturePath, 0, false) == nullptr))
        platform::MessageBoxAnsi("Create monster texture error!", "Monster Texture Error", platform::MB_OK);
    SetUpMonsterPass(*config, section, texturePath, *model.pass, *model.texture_state);
    if (model.node != nullptr) {
        model.node->attach_object(model.entity);
        model.node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
    }
    bool listed = false;
    for (const std::string& mesh : registry.sceneMeshes) listed = listed || mesh == meshPath;
    if (!listed && model.entity != nullptr) registry.sceneMeshes.push_back(meshPath);
    // The first monster with a texture sets up the shared pass. A later kind with the same texture
    // draws solid with those settings, even if its own section differs, while its fading pass
    // follows its own section.
    if (registry.FindMonsterMaterial(texturePath) == nullptr) {
        auto* material = new MonsterMaterial();
        material->name = texturePath;
        material->pass = new v3d::RenderPass();
        material->textureState = new v3d::TextureState();
        SetUpMonsterPass(*config, section, texturePath, *material->pass, *material->textureState);
        registry.monsterMaterials.push_back(material);
    }
    monster->sharedPass_ = registry.FindMonsterMaterial(texturePath);
    if (model.entity != nullptr) {
        model.entity->set_render_pass(monster->sharedPass_);
        // The box comes from the section's six values and replaces whatever bounds the entity had.
        model.entity->set_bounding_box(v3d::AxisBox(
            v3d::Vector3(config->GetFloat(section, "AabbMinX"), config->GetFloat(section, "AabbMinY"),
                         config->GetFloat(section, "AabbMinZ")),
            v3d::Vector3(config->GetFloat(section, "AabbMaxX"), config->GetFloat(section, "AabbMaxY"),
                         config->GetFloat(section, "AabbMaxZ"))));
    }
    monster->labelHeight = config->GetFloat(section, "NameHeight");
    monster->attackRange = config->GetFloat(section, "Range");
    if (model.entity != nullptr && model.node != nullptr) {
        // Moving the model moves its pointers, not the pass and texture state themselves, so the
        // addresses held by the entity and the pass stay good. The local model is empty from here
        // on.
        monster->SetModel(std::move(model));
    } else {
        // Entity or node may exist without the other; this frees whichever was made.
        ReleaseAvatarModel(model);
        sbase::LogMsg("CreateMonster: the model of %s could not be made from %s", section, meshPath.c_str());
    }
    // Follows SetModel because it also moves the model's node, placed at the origin above. A point
    // beyond 240 on either axis is refused and the node stays there.
    monster->SetPosition(x, z);

    monster->SetName(config->GetString(section, "Name"));
    monster->SetShadowScale(config->GetFloat(section, "Shadow"));
    // A kind without a scale keeps its size: scaling by a missing key's 0 would hide it.
    const bool scaled = std::strcmp(config->GetString(section, "Scale"), "NULL") != 0;
    const float scale = scaled ? config->GetFloat(section, "Scale") : 1.0f;
    if (scale != 1.0f && monster->GetModel().node != nullptr)
        monster->GetModel().node->set_scale(v3d::Vector3(scale, scale, scale));

    SetState(monster, STATE_STAND);
    // Starts invisible and without a shadow, so that no frame shows the monster solid before the
    // first Update begins the fade-in.
    monster->DrawTranslucent(0.0f);
    ShowNode(monster->GetShadowNode(), false);

    registry.AddMonster(monster);
    monster->attackSound = config->GetInt(section, "AttackSound");
    monster->deathSound = config->GetInt(section, "DeadSound");
    monster->skillSound = config->GetInt(section, "SkillSound");
    // Zeroing the field and copying one byte less than its size keep the mark terminated and clear
    // the one from an earlier use.
    std::memset(monster->attackMark, 0, sizeof monster->attackMark);
    std::strncpy(monster->attackMark, AttackMark(config->GetInt(section, "AttackType")),
                 sizeof monster->attackMark - 1);
    return monster;
}
