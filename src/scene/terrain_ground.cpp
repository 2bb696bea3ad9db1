// The ground of a map: the four composite surfaces and the 16 x 16-cell blocks drawn over them.
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/win/message_box.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "scene/terrain.h"
#include "state/engine_handles.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/color.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/rect.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

namespace {

// create_texture: a two-dimensional, 32-bit ARGB texture.
constexpr int32_t kCompositeKind = 0;
constexpr int32_t kCompositeReserved = 32;
constexpr int32_t kCompositeFormatArgb = 12;
constexpr uint32_t kCompositeSize = 512;

// The surface keys in load order, and which composite half each fills.
struct SurfaceSlot {
    const char* key;
    uint32_t composite;
    bool lowerHalf;
};
// Each half of each composite is filled by one key: surface0 and ExtendSurface share composite 0,
// and surface1 to surface6 pair up over composites 1 to 3.
constexpr SurfaceSlot kSurfaces[] = {
    {"surface0", 0, false}, {"surface1", 1, false}, {"surface2", 1, true}, {"surface3", 2, false},
    {"surface4", 2, true},  {"surface5", 3, false}, {"surface6", 3, true}, {"ExtendSurface", 0, true},
};

// A block's sub-mesh keeps four of each cell's six file vertices, in this order, and draws
// them as two triangles.
constexpr uint32_t kCellVertices = 4;
constexpr uint32_t kCellIndices = 6;
// The file's vertices 3 and 4 are not read. Put through kCellTriangles, a cell draws file vertices
// 1, 0, 2 and then 2, 0, 5, so mesh vertices 0 and 3 serve both triangles.
constexpr uint32_t kFileVertexOfMeshVertex[kCellVertices] = {2, 1, 5, 0};
constexpr uint16_t kCellTriangles[kCellIndices] = {1, 3, 0, 0, 3, 2};
constexpr uint32_t kBlockVertices = kBlockCells * kCellVertices;
constexpr uint32_t kBlockPrimitives = kBlockCells * 2;

// Engine codes of the ground's pass and layers.
constexpr int32_t kGroundAlphaAlways = 7;
constexpr int32_t kGroundBlendSourceAlpha = 4;
constexpr int32_t kGroundBlendZero = 0;
constexpr int32_t kGroundAddress = 2;
constexpr int32_t kGroundFilter = 2;
constexpr int32_t kGroundModulate = 2;
constexpr int32_t kGroundBlendTextureAlpha = 10;
constexpr int32_t kGroundLayerAlphaOperation = 14;
constexpr int32_t kGroundTriangleList = 3;
constexpr uint32_t kGroundBufferUsage = 4;

// Made by the buffer manager, so that the device behind it can bind it: a plain declaration
// would be refused at every draw and the ground would never show.
v3d::VertexDeclaration* NewGroundDeclaration() {
    v3d::VertexDeclaration* declaration =
        v3d::BaseBufferManager::get_singleton()->create_vertex_declaration();
    // The offsets have to match GroundVertex, whose bytes ReadTerrainGeometry copies in unchanged:
    // position at 0, colour at 12 and four pairs of texture coordinates at 16, 24, 32 and 40, one
    // pair for each composite layer.
    declaration->add_element(0, 0, v3d::VET_FLOAT3, v3d::VES_POSITION, 0);
    declaration->add_element(0, 12, v3d::VET_COLOUR, v3d::VES_DIFFUSE, 0);
    for (uint8_t set = 0; set < 4; ++set) {
        declaration->add_element(0, static_cast<uint16_t>(16 + 8 * set), v3d::VET_FLOAT2,
                                 v3d::VES_TEXTURE_COORDINATES, set);
    }
    return declaration;
}

// The mesh's box as the node is turned now.
void FitGroundBox(v3d::Entity* entity, v3d::OctreeSceneNode* node) {
    if (entity == nullptr || node == nullptr) return;
    v3d::Quaternion turn;
    node->get_orientation(turn);
    v3d::Matrix4 transform;
    v3d::Matrix4::make_transformation(transform, nullptr, nullptr, nullptr, nullptr, &turn, nullptr);
    v3d::AxisBox box;
    entity->get_mesh()->get_bounding_box(box, true, &transform);
    entity->set_bounding_box(box);
}

}  // namespace

// Has to run before the first LoadMap. Without a texture manager the scene is still bound, but the
// composites stay null, which LoadSurfaces passes over.
void CTerrain::LoadDefaultSurfaces(v3d::OctreeSceneNode* root) {
    sceneManager_ = g_pSceneManager;
    root_ = root;
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures == nullptr) return;
    for (uint32_t i = 0; i < composites_.size(); ++i) {
        composites_[i] =
            textures->create_texture(kCompositeNames[i], kCompositeKind, kCompositeSize, kCompositeSize,
                                     kCompositeReserved, 0, kCompositeFormatArgb, 0);
    }
}

std::string CTerrain::GetSurfacePath(const char* key) const {
    // The settings file is named after the map's folder, the last component of its path.
    std::string folder = folderPath_;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // With folderPath_ "./Map/Town/" the stripped copy is "./Map/Town", the name "Town" and the
    // file "./Map/Town/Town.ini". The unstripped path is what gets joined, so it must bring its
    // own closing slash.
    const size_t slash = folder.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    sbase::IniFile settings;
    settings.Set((folderPath_ + name + ".ini").c_str(), "SURFACE");
    char value[260];
    return settings.GetString(key, value, sizeof value) ? std::string(value) : std::string();
}

// Fills the halves of the composites from the files named in the map's settings. A surface that
// cannot be loaded or copied is reported and the loop goes on with the next.
void CTerrain::LoadSurfaces() {
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures == nullptr) return;
    std::set<std::string> loaded;
    for (const SurfaceSlot& slot : kSurfaces) {
        const std::string path = GetSurfacePath(slot.key);
        v3d::Texture* surface = textures->load_texture(path, path, 0, false);
        if (surface == nullptr) {
            platform::MessageBoxAnsi(path.c_str(), "Scene Texture Error", platform::MB_OK);
            continue;
        }
        // Kept as a set and released after the loop, because two keys may name one file. The path
        // is recorded before the composite is checked, so the texture is released either way.
        loaded.insert(path);
        v3d::Texture* composite = composites_[slot.composite];
        if (composite == nullptr) continue;
        const int32_t half = static_cast<int32_t>(kCompositeSize / 2);
        // The lower half is (0, 256, 512, 512), the upper half (0, 0, 512, 256).
        const v3d::Rect target(0, slot.lowerHalf ? half : 0, static_cast<int32_t>(kCompositeSize),
                               slot.lowerHalf ? 2 * half : half);
        if (composite->blt_from(nullptr, surface, &target) != 1) {
            sbase::LogMsg("surface %s (%u x %u) does not fit its composite half", path.c_str(),
                          surface->get_width(), surface->get_height());
        }
    }
    // The pixels live on in the composites.
    for (const std::string& path : loaded) textures->remove_2d_texture(path);
}

// Makes one block's pass, mesh, entity and node; ReadTerrainGeometry writes the vertices later.
// The block's name comes from blockCount_, which equals slot here because ClearMap sets it to 0
// and BuildTerrain goes up slot by slot.
void CTerrain::MakeGroundBlock(uint32_t slot) {
    GroundBlock& block = blocks_[slot];
    block.pass = std::make_unique<v3d::RenderPass>();
    const v3d::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (uint32_t layer = 0; layer < block.states.size(); ++layer) {
        auto state = std::make_unique<v3d::TextureState>();
        state->set_texture_name(kCompositeNames[layer]);
        state->address_u = kGroundAddress;
        state->address_v = kGroundAddress;
        state->address_w = 0;
        state->set_filter(0, kGroundFilter);
        state->set_filter(1, kGroundFilter);
        // Layer 0 is the base; layers 1 to 3 are blended over it, each with its own composite and
        // its own texture coordinate set.
        if (layer == 0) {
            state->set_colour_blend(kGroundModulate, 1, 0, white, white, 0.0f);
        } else {
            state->set_colour_blend(kGroundBlendTextureAlpha, 1, 0, white, white, 0.0f);
            state->set_alpha_blend(kGroundLayerAlphaOperation, 1, 0, 1.0f, 1.0f, 0.0f);
        }
        state->texture_coordinate_set = layer;
        // The pass holds a plain pointer while block.states owns the layer; moving the unique_ptr
        // afterwards leaves the layer at the same address.
        block.pass->texture_states.push_back(state.get());
        block.states[layer] = std::move(state);
    }
    block.pass->set_alpha_func(kGroundAlphaAlways, 0);
    block.pass->source_blend = kGroundBlendSourceAlpha;
    block.pass->destination_blend = kGroundBlendZero;

    char name[32];
    // Counted up before the mesh can fail, so a block that is given up still uses its number and
    // later names stay in step with their slots.
    std::snprintf(name, sizeof name, "%s%04u", kGroundBlockPrefix, blockCount_++);
    sceneManager_->destroy_entity(name);
    root_->destroy_child(name);

    // Ground meshes outlive the map and are reused by name on the next load.
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::Mesh* mesh = meshes->get_mesh(name);
    v3d::SubMesh* submesh = mesh != nullptr ? mesh->get_submesh(0) : nullptr;
    if (mesh == nullptr) mesh = meshes->create_mesh(name);
    // A mesh kept from an earlier map brings its sub-mesh along, so the declaration and sub-mesh
    // are made just when there is none.
    if (submesh == nullptr) {
        submesh = meshes->create_submesh(mesh, NewGroundDeclaration(), kBlockPrimitives, kBlockVertices,
                                         kGroundBufferUsage, false, true, false);
    }
    if (submesh == nullptr) return;
    submesh->set_primitive_type(kGroundTriangleList);
    block.submesh = submesh;

    block.entity = sceneManager_->create_entity_from_mesh(name, mesh);
    block.node = root_->create_child(name);
    if (block.entity == nullptr || block.node == nullptr) return;
    block.node->set_tag(-2);
    block.node->rotate(v3d::Quaternion(angle_, v3d::Vector3(0.0f, 1.0f, 0.0f)));
    FitGroundBox(block.entity, block.node);
    block.node->attach_object(block.entity);
    // The vertices are in world coordinates.
    block.node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
    // The block keeps ownership of the pass, so the entity must be destroyed before the block is
    // reset, as ClearMap does.
    block.entity->set_render_pass(block.pass.get());
    block.pass->culling_mode = 0;
}

void CTerrain::BuildTerrain(const MapFileContents& file) {
    if (sceneManager_ == nullptr || root_ == nullptr || v3d::MeshManager::get_singleton() == nullptr) return;
    header_.width = file.header.width;
    header_.height = file.header.height;
    header_.cellSizeX = file.header.cellSizeX;
    header_.cellSizeZ = file.header.cellSizeZ;
    LoadSurfaces();
    // Counts whole blocks: 128 x 128 cells give 8 * 8 = 64, and 40 x 20 give 2 * 1 = 2, with no
    // ground made for the leftover cells. The cap is the size of blocks_.
    const uint32_t made =
        std::min<uint32_t>((file.header.width / 16u) * (file.header.height / 16u), kMaxGroundBlocks);
    for (uint32_t slot = 0; slot < made; ++slot) MakeGroundBlock(slot);
    ReadTerrainGeometry(file, made);
    if (angle_ == 0.0f) return;
    const v3d::Quaternion turn(angle_, v3d::Vector3(0.0f, 1.0f, 0.0f));
    // A block whose geometry was written has been turned in MakeGroundBlock and in
    // ReadTerrainGeometry already, so this is its third rotate call; its box was last fitted after
    // the second.
    for (uint32_t slot = 0; slot < blockCount_; ++slot) {
        if (blocks_[slot].node != nullptr) blocks_[slot].node->rotate(turn);
    }
    // Blocks opposite each other about the middle of the slots trade boxes: of 64, slot 0 with 63,
    // 1 with 62, up to 31 with 32. With an odd count the middle one keeps its own, and a pair
    // lacking an entity is left alone.
    for (uint32_t i = 0; i < made / 2; ++i) {
        v3d::Entity* a = blocks_[i].entity;
        v3d::Entity* b = blocks_[made - 1 - i].entity;
        if (a == nullptr || b == nullptr) continue;
        const v3d::AxisBox boxA = a->get_local_box();
        a->set_bounding_box(b->get_local_box());
        b->set_bounding_box(boxA);
    }
}

// Copies the file's vertices into the blocks' buffers, writes the indexes, then turns and refits
// each block. file.ground has to hold kBlockFileBytes for each block taken.
void CTerrain::ReadTerrainGeometry(const MapFileContents& file, uint32_t blocksMade) {
    // Only blocks that exist take geometry, and only as many as the file holds.
    blockCount_ = std::min(file.groundBlockCount, blocksMade);
    const v3d::Quaternion turn(angle_, v3d::Vector3(0.0f, 1.0f, 0.0f));
    for (uint32_t slot = 0; slot < blockCount_; ++slot) {
        GroundBlock& block = blocks_[slot];
        v3d::SubMesh* submesh = block.submesh;
        v3d::VertexBuffer* vertices = submesh != nullptr ? submesh->get_vertex_buffer(0) : nullptr;
        v3d::IndexBuffer* indices = submesh != nullptr ? submesh->get_index_buffer() : nullptr;
        // The buffers must have room for a whole block and hold 16-bit indexes, or the writes
        // below would run past their end. A block that fails the test is not turned or refitted
        // either.
        if (vertices == nullptr || indices == nullptr ||
            vertices->get_size() < kBlockVertices * sizeof(GroundVertex) ||
            indices->get_size() < kBlockCells * kCellIndices * sizeof(uint16_t) || indices->is_32bit())
            continue;
        auto* vertexOut = static_cast<GroundVertex*>(vertices->lock(0, 0, 0));
        auto* indexOut = static_cast<uint16_t*>(indices->lock(0, 0, 0));
        if (vertexOut != nullptr && indexOut != nullptr) {
            const uint8_t* blockBytes = file.ground.data() + static_cast<size_t>(slot) * kBlockFileBytes;
            for (uint32_t cell = 0; cell < kBlockCells; ++cell) {
                const uint8_t* cellBytes =
                    blockBytes + static_cast<size_t>(cell) * kFileVerticesPerCell * sizeof(GroundVertex);
                for (uint32_t v = 0; v < kCellVertices; ++v) {
                    std::memcpy(&vertexOut[cell * kCellVertices + v],
                                cellBytes + kFileVertexOfMeshVertex[v] * sizeof(GroundVertex),
                                sizeof(GroundVertex));
                }
                for (uint32_t i = 0; i < kCellIndices; ++i) {
                    // Cell 3 starts at vertex 12 and gets 13, 15, 12, 12, 15, 14. The last of 256
                    // cells reaches 255 * 4 + 3 = 1023, which fits 16 bits.
                    indexOut[cell * kCellIndices + i] =
                        static_cast<uint16_t>(cell * kCellVertices + kCellTriangles[i]);
                }
            }
        }
        // One lock can fail while the other holds, so each buffer is unlocked on its own.
        if (vertexOut != nullptr) vertices->unlock();
        if (indexOut != nullptr) indices->unlock();
        if (block.node != nullptr) block.node->rotate(turn);
        // Comes after the unlock and the turn, so that the box is fitted to the new vertices as
        // the node now stands.
        FitGroundBox(block.entity, block.node);
    }
}
