/*
 * Builds a drawable water surface out of a parsed water file and steps its texture through the
 * frames. Load parses both files, loads the frame textures and keeps the quads, then CreateEntity
 * makes the mesh, copies the quads into its buffers and hangs an entity on a node of the scene.
 * The name made from the water id is the key to the mesh, the entity and the node alike, and the
 * destructor uses it to take them apart again. The render pass and texture state belong to the
 * surface, and the entity only points at them.
 */
#include "scene/water_mesh.h"

#include <cstdio>
#include <cstring>

#include "platform/win/data_file.h"
#include "sbase/log.h"
#include "v3d/core/axis_box.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

namespace {

// Engine codes of the water's mesh and pass.
constexpr uint32_t kWaterBufferUsage = 4;
constexpr int32_t kWaterTriangleList = 3;
constexpr int32_t kWaterCullNone = 0;
constexpr int32_t kWaterBlendSourceAlpha = 4;
constexpr int32_t kWaterBlendInverseSourceAlpha = 5;
// Blended passes are drawn by tag first: the water after the ground and its objects.
constexpr int32_t kWaterNodeTag = -3;

// Three streams, one per vertex field, so that each is copied from the quads as it stands.
// Made by the buffer manager, so that the device behind it can bind it.
v3d::VertexDeclaration* NewWaterDeclaration() {
    v3d::VertexDeclaration* declaration =
        v3d::BaseBufferManager::get_singleton()->create_vertex_declaration();
    // The first number is the stream, which has to match the vertex buffer that FillBuffers copies
    // the same field to. Each stream holds a single field, so the offset within it is 0.
    declaration->add_element(0, 0, v3d::VET_FLOAT3, v3d::VES_POSITION, 0);
    declaration->add_element(1, 0, v3d::VET_COLOUR, v3d::VES_DIFFUSE, 0);
    declaration->add_element(2, 0, v3d::VET_FLOAT2, v3d::VES_TEXTURE_COORDINATES, 0);
    return declaration;
}

// Copies `size` bytes of each quad's field at `offset` into the buffer, quad after quad.
bool FillWaterStream(v3d::BaseBuffer* buffer, const std::vector<WaterQuad>& quads, size_t offset,
                     size_t size) {
    // Tested before the lock, so a buffer too small for all the quads is never partly written: 10
    // quads of 48-byte positions need 480 bytes.
    if (buffer == nullptr || buffer->get_size() < quads.size() * size) return false;
    auto* out = static_cast<uint8_t*>(buffer->lock(0, 0, 0));
    if (out == nullptr) return false;
    for (const WaterQuad& quad : quads) {
        std::memcpy(out, reinterpret_cast<const uint8_t*>(&quad) + offset, size);
        out += size;
    }
    buffer->unlock();
    return true;
}

}  // namespace

// The index serves as the id only until Load replaces it with the one in the file.
CWaterMesh::CWaterMesh(v3d::SceneManager* sceneManager, int32_t index)
    : sceneManager_(sceneManager),
      pass_(std::make_unique<v3d::RenderPass>()),
      state_(std::make_unique<v3d::TextureState>()),
      waterId_(static_cast<uint32_t>(index)) {}

CWaterMesh::~CWaterMesh() {
    if (sceneManager_ != nullptr) {
        // Both pointers are still null when CreateEntity stopped at a taken name, so the surface
        // that holds the name keeps its entity and node. The entity has to go here, before the
        // members are destroyed, because it was given plain pointers to pass_ and state_.
        if (entity_ != nullptr) sceneManager_->destroy_entity(name_);
        if (node_ != nullptr) sceneManager_->get_root_node()->destroy_child(name_);
    }
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::Mesh* mesh = submesh_ != nullptr && meshes != nullptr ? meshes->get_mesh(name_) : nullptr;
    if (mesh == nullptr) return;
    const std::vector<v3d::SubMesh*>& submeshes = mesh->get_submeshes();
    for (uint32_t i = 0; i < submeshes.size(); ++i) {
        if (submeshes[i] == submesh_) {
            mesh->remove_submesh(i);
            break;
        }
    }
}

// Both files are parsed in full before a member or engine object changes. CreateEntity can still
// fail after that, with the members set and the frame textures loaded; what it built by then is
// undone by the destructor, so the caller has to drop the object.
bool CWaterMesh::Load(const std::string& folderDirectory, std::span<const uint8_t> waterFile,
                      const std::string& fileLabel) {
    WaterFileContents file;
    std::string error;
    if (!ParseWaterFile(waterFile, file, error)) {
        sbase::LogMsg("water file %s left out: %s", fileLabel.c_str(), error.c_str());
        return false;
    }
    const std::string packPath = folderDirectory + file.packName + ".texture";
    std::vector<uint8_t> pack;
    std::vector<std::span<const uint8_t>> images;
    if (!platform::ReadDataFile(packPath, pack)) {
        sbase::LogMsg("water file %s left out: its texture pack %s can't be read", fileLabel.c_str(),
                      packPath.c_str());
        return false;
    }
    // The images point into `pack`, which has to stay unchanged until LoadFrameTextures is done.
    // Asking for one image per frame name keeps both lists equally long, as the lookup by frame
    // number there needs.
    if (!ParseTexturePack(pack, file.frameNames.size(), images, error)) {
        sbase::LogMsg("water file %s left out: texture pack %s: %s", fileLabel.c_str(), packPath.c_str(),
                      error.c_str());
        return false;
    }
    packName_ = file.packName;
    frameNames_ = std::move(file.frameNames);
    LoadFrameTextures(images);
    waterId_ = file.waterId;
    triangleCount_ = file.triangleCount;
    vertexCount_ = file.vertexCount;
    quads_ = std::move(file.quads);
    const WaterPlacement& at = file.placement;
    position_ = v3d::Vector3(at.position[0], at.position[1], at.position[2]);
    scale_ = v3d::Vector3(at.scale[0], at.scale[1], at.scale[2]);
    orientation_.x = at.orientation[0];
    orientation_.y = at.orientation[1];
    orientation_.z = at.orientation[2];
    orientation_.w = at.orientation[3];
    if (!CreateEntity(error)) {
        sbase::LogMsg("water file %s left out: surface %s: %s", fileLabel.c_str(), name_.c_str(),
                      error.c_str());
        return false;
    }
    return true;
}

// Needs frameNames_ set first. An image that fails to load is only logged, and its name stays in
// the cycle.
void CWaterMesh::LoadFrameTextures(std::span<const std::span<const uint8_t>> images) {
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures == nullptr) return;
    for (size_t frame = 0; frame < images.size(); ++frame) {
        const std::string& name = frameNames_[frame];
        // A frame another surface loaded already is shared; its bytes here go unused.
        if (textures->get_texture(name) != nullptr) continue;
        const std::span<const uint8_t> image = images[frame];
        if (textures->load_texture_from_memory(name, image.data(), static_cast<uint32_t>(image.size()), 0,
                                               false) == nullptr)
            sbase::LogMsg("water frame %s: the image can't be read", name.c_str());
    }
}

bool CWaterMesh::CreateEntity(std::string& error) {
    char name[32];
    // Id 7 gives "Scene_Water_000007". Longer ids print in full, and the longest, ten digits,
    // takes 23 bytes with the terminator.
    std::snprintf(name, sizeof name, "Scene_Water_%06u", waterId_);
    name_ = name;
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::OctreeSceneNode* root = sceneManager_ != nullptr ? sceneManager_->get_root_node() : nullptr;
    if (root == nullptr || meshes == nullptr || v3d::BaseBufferManager::get_singleton() == nullptr) {
        error = "no scene";
        return false;
    }
    // Two surfaces of one id would share, and then take apart, each other's mesh and node.
    if (sceneManager_->get_entity(name_) != nullptr || root->get_child(name_) != nullptr) {
        error = "the name is taken";
        return false;
    }
    // A surface of no quads has nothing to draw, and the device makes no empty buffers.
    if (quads_.empty()) {
        error = "no quads";
        return false;
    }

    v3d::Mesh* mesh = meshes->create_mesh(name_);
    // submesh_ is stored before the buffers are filled, so that the destructor finds and removes
    // it when the filling fails. The counts were checked against the quads by ParseWaterFile.
    submesh_ = meshes->create_submesh(mesh, NewWaterDeclaration(), triangleCount_, vertexCount_,
                                      kWaterBufferUsage, false, true, false);
    if (submesh_ == nullptr || !FillBuffers(submesh_)) {
        error = "its buffers can't be made";
        return false;
    }
    submesh_->set_primitive_type(kWaterTriangleList);

    entity_ = sceneManager_->create_entity_from_mesh(name_, mesh);
    node_ = root->create_child(name_);
    if (entity_ == nullptr || node_ == nullptr) {
        error = "its entity or node can't be made";
        return false;
    }
    node_->set_tag(kWaterNodeTag);
    v3d::AxisBox box;
    entity_->get_bounding_box(box, true);
    node_->attach_object(entity_);
    node_->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));

    pass_->culling_mode = kWaterCullNone;
    pass_->source_blend = kWaterBlendSourceAlpha;
    pass_->destination_blend = kWaterBlendInverseSourceAlpha;
    // Puts frame 0 into the texture state and leaves the counter at 1, so the surface has its
    // texture before the first timed step.
    AdvanceFrame();
    pass_->texture_states.push_back(state_.get());
    entity_->set_render_pass(pass_.get());

    // The vertices were copied as they stand in the file, so the surface's placement comes from
    // the node alone.
    node_->set_position(position_);
    node_->set_scale(scale_);
    node_->set_orientation(orientation_);
    return true;
}

bool CWaterMesh::FillBuffers(v3d::SubMesh* submesh) {
    constexpr size_t kPositions = sizeof WaterQuad::positions;
    constexpr size_t kColours = sizeof WaterQuad::colours;
    constexpr size_t kUv = sizeof WaterQuad::uv;
    constexpr size_t kIndices = sizeof WaterQuad::indices;
    v3d::IndexBuffer* indices = submesh->get_index_buffer();
    // The quads' 16-bit indices are copied byte for byte, and a 32-bit buffer would read two of
    // them as one. They already number the vertices of the whole surface, so no offset is added
    // per quad.
    if (indices == nullptr || indices->is_32bit()) return false;
    return FillWaterStream(submesh->get_vertex_buffer(0), quads_, offsetof(WaterQuad, positions),
                           kPositions) &&
           FillWaterStream(submesh->get_vertex_buffer(1), quads_, offsetof(WaterQuad, colours), kColours) &&
           FillWaterStream(submesh->get_vertex_buffer(2), quads_, offsetof(WaterQuad, uv), kUv) &&
           FillWaterStream(indices, quads_, offsetof(WaterQuad, indices), kIndices);
}

// currentFrame_ is the frame to show next, one past the one on screen. With three frames it reads
// 3 after the last is shown, and the next call wraps it to 0.
void CWaterMesh::AdvanceFrame() {
    // Without frame names the counter stays at 0 and 1, and the unit shows the empty name.
    if (currentFrame_ < 0 || static_cast<size_t>(currentFrame_) >= frameNames_.size()) currentFrame_ = 0;
    const size_t frame = static_cast<size_t>(currentFrame_);
    state_->set_texture_name(frame < frameNames_.size() ? frameNames_[frame] : std::string());
    ++currentFrame_;
}
