/*
 * Loads a map into the scene, answers which cell a point lies in and whether it is blocked, and
 * takes the map down again. LoadMap clears the old map, parses the file and runs the stages in
 * order: materials first, because the scene nodes look theirs up by name, then nodes and walk
 * grid, then ground and water when their settings are 1. Objects are made hidden and shown
 * together at the end. LoadDefaultSurfaces must have bound the scene manager and root node before,
 * or no scene object is made. ClearMap works from what the stages recorded in entries_, blocks_,
 * usedMeshes_ and usedTextures_.
 */
#include "scene/terrain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/win/message_box.h"
#include "sbase/log.h"
#include "scene/scene_node_order.h"
#include "scene/water_mesh_manager.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

CTerrain* g_pTerrain = nullptr;

namespace {

// The engine's alpha comparison "greater": scene objects drop their fully clear texels.
constexpr int32_t kSceneObjectAlphaGreater = 4;
// A blocked sub-cell and coarse cell: what the grids hold where no map is.
constexpr uint8_t kGridBlocked = 1;

// A float cut toward zero; NaN and values beyond int32 go to its ends, which lie off any map.
int32_t TruncateToCell(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, ends here too.
    // The bounds are needed because casting a float outside int32 is undefined; 2147483648.0f is
    // exactly 2^31, the first value that no longer fits.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

v3d::Vector3 RecordVector(const float (&v)[3]) { return v3d::Vector3(v[0], v[1], v[2]); }

}  // namespace

// Both grids get their full size once. ReadWalkGrid and ForgetGrid overwrite the bytes in place,
// so pointers from the getters stay valid across map changes.
CTerrain::CTerrain() : coarseGrid_(kCoarseGridBytes, kGridBlocked), walkGrid_(kWalkGridBytes, kGridBlocked) {}

CTerrain::~CTerrain() { ClearMap(); }

void CTerrain::ForgetGrid() {
    header_ = MapHeader{};
    std::fill(walkGrid_.begin(), walkGrid_.end(), kGridBlocked);
    std::fill(coarseGrid_.begin(), coarseGrid_.end(), kGridBlocked);
}

bool CTerrain::LoadMap(const std::string& mapName) {
    SetVisible(false);
    // Set before anything can fail, so a failed load counts as a try as well.
    loadedBefore_ = true;
    ClearMap();

    const std::string path = "./Map/" + mapName;
    std::vector<uint8_t> bytes;
    MapFileContents file;
    std::string error = "missing";
    // When the read fails, ParseMapFile is not run and error keeps its "missing".
    if (!ReadMapFileBytes(path, bytes) || !ParseMapFile(bytes, g_nMapTerrain == 1, file, error)) {
        sbase::LogMsg("map %s not loaded: %s", path.c_str(), error.c_str());
        return false;
    }

    header_ = file.header;
    folderPath_ = FieldText(header_.folderPath, sizeof header_.folderPath);
    angle_ = file.angle;
    ReadMaterials(file);
    ReadSceneNodes(file);
    ReadWalkGrid(file);
    if (g_nMapTerrain == 1) BuildTerrain(file);
    if (g_nMapWater == 1) {
        CWaterMeshManager* water = CWaterMeshManager::Instance();
        water->SetSceneManager(sceneManager_);
        water->ReadSettings(folderPath_);
        water->SetFolder(CWaterMeshManager::FolderOfMapPath(folderPath_));
        water->CreateWater();
    }

    SetVisible(true);
    return true;
}

void CTerrain::ReadMaterials(const MapFileContents& file) {
    // ClearMap resets the counter, so keys run 0, 1, 2 in file order, which leaves -1 free to mean
    // no material.
    for (const MapMaterial& material : file.materials) materials_[materialCounter_++] = material;
}

void CTerrain::ReadSceneNodes(const MapFileContents& file) {
    // The root entry has neither node nor entity. Its null node makes CreateSceneObject hang
    // children on root_, and ClearMap passes over it.
    auto root = std::make_unique<SceneEntry>();
    root->name = "root";
    entries_.emplace("root", std::move(root));

    // The first material of a name in key order is the one that applies.
    std::map<std::string, int32_t> materialOf;
    for (const auto& [key, material] : materials_)
        materialOf.emplace(FieldText(material.name, sizeof material.name), key);

    // A record named "root" would make objects that no entry holds, so nothing would ever
    // remove them; the ground blocks' names are taken by the ground, which is made later and
    // would destroy such an object under its entry's feet.
    std::vector<MapNodeRecord> records;
    records.reserve(file.nodes.size());
    // Filtering comes before ordering because SceneNodeCreationOrder answers indexes into the list
    // it is given. Children of a record dropped for a ground block's name are left out there, as
    // their parent never exists.
    for (const MapNodeRecord& record : file.nodes) {
        const std::string name = FieldText(record.name, sizeof record.name);
        if (name == "root" || name.starts_with(kGroundBlockPrefix)) {
            sbase::LogMsg("scene node %s: the name is taken, the node is left out", name.c_str());
            continue;
        }
        records.push_back(record);
    }
    for (uint32_t index : SceneNodeCreationOrder(records)) {
        const MapNodeRecord& record = records[index];
        auto parent = entries_.find(FieldText(record.parentName, sizeof record.parentName));
        if (parent == entries_.end()) continue;
        auto material = materialOf.find(FieldText(record.name, sizeof record.name));
        CreateSceneObject(record, *parent->second, material != materialOf.end() ? material->second : -1);
    }
}

// Makes the entity, its node under the parent's node and the entry that ClearMap later works from,
// then gives the entity its texture's shared pass and, for a key of 0 or more, its material. When
// the entity cannot be made a message box says so, but node and entry are still made, so that
// children find their parent.
void CTerrain::CreateSceneObject(const MapNodeRecord& record, SceneEntry& parent, int32_t materialKey) {
    if (sceneManager_ == nullptr || root_ == nullptr) return;
    auto entry = std::make_unique<SceneEntry>();
    entry->name = FieldText(record.name, sizeof record.name);
    entry->meshPath = FieldText(record.meshPath, sizeof record.meshPath);
    entry->texturePath = FieldText(record.texturePath, sizeof record.texturePath);
    entry->scale = RecordVector(record.scale);
    entry->orientation = v3d::Quaternion(record.orientation[3], record.orientation[0], record.orientation[1],
                                         record.orientation[2]);
    entry->materialKey = materialKey;

    sceneManager_->destroy_entity(entry->name);
    root_->destroy_child(entry->name);
    v3d::Entity* entity = sceneManager_->create_entity(entry->name, entry->meshPath);
    if (entity == nullptr) platform::MessageBoxAnsi(entry->name.c_str(), "Scene Ent Error", platform::MB_OK);
    RememberName(usedMeshes_, entry->meshPath);

    const v3d::Vector3 position = RecordVector(record.position);
    v3d::OctreeSceneNode* node = nullptr;
    if (parent.node == nullptr) {
        node = root_->create_child(entry->name);
        entry->position = position;
    } else {
        node = parent.node->create_child(entry->name);
        v3d::Vector3 parentWorld;
        parent.node->get_world_position(parentWorld);
        // The record holds a world position, while set_position below gets one relative to the
        // parent: a record at (110, 5, 50) under a parent at (100, 0, 50) gets (10, 5, 0).
        entry->position = position.subtract(parentWorld);
        const std::string parentName = parent.node->get_name();
        entry->parentName = parentName.empty() ? "root" : parentName.substr(0, 63);
    }
    entry->node = node;
    entry->entity = entity;
    if (node != nullptr) {
        if (entity != nullptr) node->attach_object(entity);
        node->set_position(entry->position);
        node->rotate(entry->orientation);
        node->set_scale(entry->scale);
        node->set_visible(false);
    }

    // Fetched before the emplace below, which empties entry; from there on the code works from
    // record, entity and node. The reference stays valid because std::map does not move its
    // elements.
    TexturePass& texture = TexturePassOf(entry->texturePath);
    entries_.emplace(entry->name, std::move(entry));

    if (entity != nullptr) {
        entity->set_render_pass(texture.pass.get());
        // The box as the object stands: scaled by its x scale throughout, then turned.
        v3d::Quaternion turn = v3d::Quaternion::IDENTITY;
        if (node != nullptr) node->get_orientation(turn);
        const v3d::Vector3 scaling(record.scale[0], record.scale[0], record.scale[0]);
        v3d::Matrix4 transform;
        v3d::Matrix4::make_transformation(transform, nullptr, nullptr, &scaling, nullptr, &turn, nullptr);
        v3d::AxisBox box;
        entity->get_mesh()->get_bounding_box(box, true, &transform);
        entity->set_bounding_box(box);
        // Copies of one animated object start at different times.
        if (v3d::Skeleton* skeleton = entity->get_skeleton())
            skeleton->set_time(static_cast<float>(sbase::RandGet(100)));
    }
    // Has to follow attach_object and set_render_pass, because ApplyMaterial reaches the pass
    // through the node's first entity.
    if (materialKey >= 0 && node != nullptr) ApplyMaterial(node, materials_[materialKey]);
}

// Finds or makes the pass of a texture. One that fails to load still gets its pass cached, so the
// message box comes once per path and map, not once per object.
TexturePass& CTerrain::TexturePassOf(const std::string& path) {
    auto found = texturePasses_.find(path);
    if (found != texturePasses_.end()) return found->second;
    TexturePass texture;
    texture.pass = std::make_unique<v3d::RenderPass>();
    texture.state = std::make_unique<v3d::TextureState>();
    texture.state->set_texture_name(path);
    // The pass holds a plain pointer to the state. Moving the TexturePass into the map moves just
    // the unique_ptrs, so the state stays at its address.
    texture.pass->texture_states.push_back(texture.state.get());
    texture.pass->set_alpha_func(kSceneObjectAlphaGreater, 0);
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures != nullptr && textures->load_texture(path, path, 0, false) != nullptr) {
        RememberName(usedTextures_, path);
    } else {
        platform::MessageBoxAnsi(path.c_str(), "Scene Texture Error", platform::MB_OK);
    }
    return texturePasses_.emplace(path, std::move(texture)).first->second;
}

// Writes the material into the pass the entity already has. Objects of one texture share that
// pass, so the settings reach each of them, and the last object created with a material decides.
void CTerrain::ApplyMaterial(v3d::OctreeSceneNode* node, const MapMaterial& material) {
    v3d::Entity* entity = node->get_first_entity();
    v3d::RenderPass* pass = entity != nullptr ? entity->get_render_pass() : nullptr;
    if (pass == nullptr || pass->texture_states.empty() || pass->texture_states[0] == nullptr) return;
    v3d::TextureState* state = pass->texture_states[0];
    pass->depth_test = material.depthTest;
    pass->depth_write = material.depthWrite;
    pass->set_alpha_func(static_cast<int32_t>(material.alphaFunction), material.alphaReference);
    pass->culling_mode = material.cullingMode % 3;
    pass->source_blend = static_cast<int32_t>(material.sourceBlend);
    pass->destination_blend = static_cast<int32_t>(material.destinationBlend);
    const v3d::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    state->colour_blend.kind = static_cast<int32_t>(material.colourBlendKind);
    state->set_colour_blend(static_cast<int32_t>(material.colourOperation),
                            static_cast<int32_t>(material.colourSource1),
                            static_cast<int32_t>(material.colourSource2), white, white, 0.0f);
    state->u_offset = material.offsetU;
    state->v_offset = material.offsetV;
    state->rotation_angle = material.rotation;
    entity->set_render_pass(pass);
}

// Copies the fine grid as the file packs it and reduces each 16 x 16 block of sub-cells to one
// coarse byte. The file's grid must fit in walkGrid_, and the map within kMapMaxCells each way.
void CTerrain::ReadWalkGrid(const MapFileContents& file) {
    const uint32_t width = file.header.width, height = file.header.height;
    const size_t rowBytes = static_cast<size_t>(width) * kSubCellsPerCell;
    std::memcpy(walkGrid_.data(), file.walkGrid.data(), file.walkGrid.size());
    // Cells off a smaller map stay blocked, so that no path leads off it.
    std::fill(coarseGrid_.begin(), coarseGrid_.end(), kGridBlocked);
    for (uint32_t cellRow = 0; cellRow < height; ++cellRow) {
        uint8_t* coarse = coarseGrid_.data() + static_cast<size_t>(cellRow) * kMapMaxCells;
        std::fill(coarse, coarse + width, 0);
        for (uint32_t subRow = 0; subRow < kSubCellsPerCell; ++subRow) {
            // Fine rows are packed at 16 * width bytes, while coarse rows stand a fixed
            // kMapMaxCells apart. With width 64, cell row 2 and sub-row 3 give fine row 35, at
            // byte 35 * 1024 = 35840.
            const uint8_t* row =
                walkGrid_.data() + (static_cast<size_t>(cellRow) * kSubCellsPerCell + subRow) * rowBytes;
            for (uint32_t cell = 0; cell < width; ++cell) {
                const uint8_t* sub = row + static_cast<size_t>(cell) * kSubCellsPerCell;
                uint8_t any = 0;
                // Just the value 1 marks the coarse cell, while IsBlocked counts every non-zero
                // sub-cell as blocked.
                for (uint32_t k = 0; k < kSubCellsPerCell; ++k) any |= static_cast<uint8_t>(sub[k] == 1);
                coarse[cell] |= any;
            }
        }
    }
}

void CTerrain::ClearMap() {
    texturePasses_.clear();
    for (auto& [name, entry] : entries_) {
        if (entry->entity != nullptr && sceneManager_ != nullptr) sceneManager_->destroy_entity(name);
        if (entry->node != nullptr && root_ != nullptr) root_->destroy_child(name);
    }
    entries_.clear();
    materials_.clear();
    folderPath_.clear();
    blockCount_ = 0;
    materialCounter_ = 0;
    // Goes through every slot, not the first blockCount_ of them: ReadTerrainGeometry can lower
    // that count below the number of blocks made.
    for (GroundBlock& block : blocks_) {
        if (block.node != nullptr && sceneManager_ != nullptr && root_ != nullptr) {
            const std::string name = block.node->get_name();
            sceneManager_->destroy_entity(name);
            root_->destroy_child(name);
        }
        // Frees the pass and its layers after the entity drawing with them is gone.
        block = GroundBlock{};
    }
    if (v3d::MeshManager* meshes = v3d::MeshManager::get_singleton()) {
        for (const std::string& name : usedMeshes_) meshes->remove_mesh(name);
    }
    if (v3d::TextureManager* textures = v3d::TextureManager::get_singleton()) {
        for (const std::string& name : usedTextures_) textures->remove_2d_texture(name);
    }
    usedMeshes_.clear();
    usedTextures_.clear();
    ForgetGrid();
    CWaterMeshManager::Instance()->Clear();
}

void CTerrain::SetVisible(bool visible) {
    for (const GroundBlock& block : blocks_) {
        if (block.node != nullptr) block.node->set_visible(visible);
    }
    for (const auto& [name, entry] : entries_) {
        if (entry->node != nullptr) entry->node->set_visible(visible);
    }
}

void CTerrain::RememberName(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void CTerrain::WorldToCell(float x, float z, int32_t& column, int32_t& row) const {
    const float cellX = header_.cellSizeX, cellZ = header_.cellSizeZ;
    if (header_.width == 0 || header_.height == 0) {
        column = row = INT32_MIN;
        return;
    }
    // Shifts the origin to the west edge, cuts to whole units, then divides. With 128 cells of 32
    // units, x = 100.7 gives 2148.7, cut to 2148, and 2148 / 32 = 67.1 makes column 67.
    column = TruncateToCell(static_cast<float>(TruncateToCell(x + header_.width * cellX / 2)) / cellX);
    // Rows count from the north, so z is subtracted: the largest z is row 0.
    row = TruncateToCell(static_cast<float>(TruncateToCell(header_.height * cellZ / 2 - z)) / cellZ);
}

bool CTerrain::IsBlocked(float x, float z) const {
    // NaN would pass the range test below, since its comparisons are false.
    if (header_.width == 0 || header_.height == 0 || !std::isfinite(x) || !std::isfinite(z)) return true;
    const float halfX = header_.width * header_.cellSizeX / 2, halfZ = header_.height * header_.cellSizeZ / 2;
    // The west and north edges belong to the map, the east and south edges do not: x = halfX would
    // give column `columns` and z = -halfZ row `rows`, each one past the end.
    if (x < -halfX || x >= halfX || z > halfZ || z <= -halfZ) return true;
    const int32_t columns = header_.width * static_cast<int32_t>(kSubCellsPerCell);
    const int32_t rows = header_.height * static_cast<int32_t>(kSubCellsPerCell);
    // Rounding can carry a point just inside the east or south edge onto the next sub-cell.
    const int32_t row = std::min(TruncateToCell((halfZ - z) / (header_.cellSizeZ / 16)), rows - 1);
    const int32_t column = std::min(TruncateToCell((x + halfX) / (header_.cellSizeX / 16)), columns - 1);
    return walkGrid_[static_cast<size_t>(row) * columns + column] != 0;
}
