/*
 * Turns the records of an effect file into scene objects and keeps them placed, visible and
 * stepped. Load reads the bytes and LoadFromBytes parses them, moves the records into maps under
 * names that end in the load number, builds parts and then emitters from those maps, and last
 * hands the tracks to the animation. The maps are shared: the animation holds their addresses and
 * loadedTextures_ points at the image bytes inside their records. Passes and texture states are
 * owned here, while nodes, entities and meshes belong to the engine and are found again by name
 * when they must be freed.
 */
#include "effects/effect_resource.h"

#include "effects/emssive_particle_system.h"
#include "effects/particle_mesh.h"
#include "platform/win/data_file.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "v3d/core/color.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

namespace {

// Effect parts are told apart from other nodes of the scene by this tag.
constexpr int32_t kEffectPartTag = 99;
// The fixed particle step of every frame, in seconds.
constexpr float kParticleStep = 0.015f;
// An emitter's pass: additive by the texture's alpha, drawn on top without writing depth.
constexpr int32_t kEmitterSourceBlend = 4;
constexpr int32_t kEmitterDestinationBlend = 1;

// Each file load numbers its names; the count wraps rather than overflows.
int32_t effectLoadCount = 0;

v3d::Vector3 EffectKeyPosition(const AnimKey& key) {
    return v3d::Vector3(key.position[0], key.position[1], key.position[2]);
}

v3d::Vector3 EffectKeyScale(const AnimKey& key) {
    return v3d::Vector3(key.scale[0], key.scale[1], key.scale[2]);
}

// The file stores x, y, z, w, the engine's member order.
v3d::Quaternion EffectKeyRotation(const AnimKey& key) {
    v3d::Quaternion rotation;
    rotation.x = key.rotation[0];
    rotation.y = key.rotation[1];
    rotation.z = key.rotation[2];
    rotation.w = key.rotation[3];
    return rotation;
}

// A colour byte as the pass takes it: three decimals, cut toward zero.
float EffectColourChannel(uint8_t byte) { return static_cast<float>(byte * 1000 / 255) / 1000.0f; }

// Frees what a name of an earlier load left in the engine, so that the name can be made again:
// the entity first (it detaches itself from every node and must not outlive its mesh), then
// the node and the mesh.
void FreeEffectName(v3d::SceneManager* scene, v3d::OctreeSceneNode* root, const std::string& name) {
    scene->destroy_entity(name);
    if (root != nullptr) root->destroy_child(name);
    if (v3d::MeshManager* meshes = v3d::MeshManager::get_singleton()) meshes->remove_mesh(name);
}

// The blend, compare and operation codes go through as stored; only the colour and the culling
// mode are converted on the way.
void ApplyPartHeader(const EffectPartHeader& header, v3d::RenderPass& pass, v3d::TextureState& state) {
    pass.depth_test = header.depthTest;
    pass.depth_write = header.depthWrite;
    pass.set_alpha_func(static_cast<int32_t>(header.alphaFunction), header.alphaReference);
    // The bytes lie blue, green, red, alpha, so red is read from index 2 and blue from index 0. A
    // byte of 128 gives 128000 / 255 = 501 and so 0.501.
    pass.blend_colour =
        v3d::Color(EffectColourChannel(header.colour[2]), EffectColourChannel(header.colour[1]),
                   EffectColourChannel(header.colour[0]), EffectColourChannel(header.colour[3]));
    // Modes of 3 and above fold back into 0 to 2: a stored 4 becomes 1.
    pass.culling_mode = header.cullingMode % 3;
    pass.source_blend = static_cast<int32_t>(header.sourceBlend);
    pass.destination_blend = static_cast<int32_t>(header.destinationBlend);
    const v3d::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    state.set_colour_blend(static_cast<int32_t>(header.colourOperation),
                           static_cast<int32_t>(header.colourSource1),
                           static_cast<int32_t>(header.colourSource2), white, white, 0.0f);
    // set_colour_blend takes no kind, so it is stored directly.
    state.colour_blend.kind = static_cast<int32_t>(header.colourBlendKind);
    state.u_offset = header.offsetU;
    state.v_offset = header.offsetV;
    state.rotation_angle = header.rotation;
}

}  // namespace

// parts_ and emitters_ are declared after animation_, so they do not exist yet when their
// addresses are passed, and they are destroyed before it. The animation's constructor and
// destructor must therefore not look into them. The addresses stay good for the object's life
// because it cannot be copied.
CEffectResource::CEffectResource(v3d::SceneManager* sceneManager, int32_t playCount)
    : sceneManager_(sceneManager),
      animation_(std::make_unique<Animation>(sceneManager, &parts_, &emitters_, &particleSystems_)) {
    animation_->SetPlayLimit(playCount);
}

// The particle systems were given pointers to their entity, node and mesh, so Clear deletes them
// before DestroyEngineObjects frees those.
CEffectResource::~CEffectResource() {
    Clear();
    DestroyEngineObjects();
}

int32_t CEffectResource::GetLoadCounter() { return effectLoadCount; }

bool CEffectResource::Load(const std::string& path) {
    // The path's first character stands for the data tree's root, where the game runs.
    std::string full;
    // The first character is replaced by ".", whatever it is: "/Effect/a.rvm" becomes
    // "./Effect/a.rvm". The check for an empty path is needed because appending from position 1 of
    // an empty string throws.
    if (!path.empty()) full.append(".").append(path, 1);
    std::vector<uint8_t> bytes;
    if (!platform::ReadDataFile(full, bytes)) {
        sbase::LogMsg("effect %s not loaded: the file cannot be read", full.c_str());
        return false;
    }
    return LoadFromBytes(bytes, full);
}

// A refused file returns before any member or the load number has changed. True means the file was
// parsed; single parts or emitters may still have failed to build.
bool CEffectResource::LoadFromBytes(std::span<const uint8_t> bytes, const std::string& source) {
    EffectFileContents file;
    EffectFileError error;
    if (!ParseEffectFile(bytes, file, error)) {
        sbase::LogMsg("effect %s not loaded: %s at offset %zu", source.c_str(), error.what.c_str(),
                      error.offset);
        return false;
    }
    // With the load number at 7, a record named "fire" becomes "fire_7".
    std::string suffix = "_";
    suffix += std::to_string(effectLoadCount);
    // A later record of the same name replaces the earlier one.
    for (EffectPartRecord& part : file.parts)
        parts_[EffectFieldText(part.key.name, sizeof part.key.name) + suffix] = std::move(part);
    // Moving the records into the member maps lets them outlive `file`, which the pointers in
    // loadedTextures_ depend on.
    for (EffectEmitterRecord& emitter : file.emitters)
        emitters_[EffectFieldText(emitter.key.name, sizeof emitter.key.name) + suffix] = std::move(emitter);

    for (const auto& [name, part] : parts_) {
        // The first part that fails ends this loop, yet the emitters below are still built and the
        // load still succeeds.
        if (!BuildPart(name, part)) break;
    }
    for (const auto& [name, emitter] : emitters_) BuildEmitter(name, emitter);

    // The animation gets the number the suffix was made from, so the counter may go up only after
    // this call.
    animation_->Load(file.tracks, effectLoadCount);
    // Adding as unsigned turns 2147483647 into -2147483648, where a signed addition would be
    // undefined.
    effectLoadCount = static_cast<int32_t>(static_cast<uint32_t>(effectLoadCount) + 1u);
    return true;
}

// Makes the node, mesh and entity under one shared name, then gives the entity a pass with a
// single texture state. Without a root node or mesh manager it fails before touching the engine.
bool CEffectResource::BuildPart(const std::string& name, const EffectPartRecord& part) {
    v3d::OctreeSceneNode* root = sceneManager_ != nullptr ? sceneManager_->get_root_node() : nullptr;
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (root == nullptr || meshes == nullptr) return false;
    FreeEffectName(sceneManager_, root, name);
    // Noted before anything is made, so that the destructor also frees what a part that fails
    // halfway leaves behind.
    engineNames_.push_back(name);
    v3d::OctreeSceneNode* node = root->create_child(name);
    v3d::Mesh* mesh =
        meshes->load_mesh_from_memory(name, part.mesh.data(), static_cast<uint32_t>(part.mesh.size()), 2, 0);
    meshes_.push_back(mesh);
    v3d::Entity* entity = sceneManager_->create_entity_from_mesh(name, mesh);
    // A part that stops here gets no pass and does not appear in names_.
    if (entity == nullptr || node == nullptr) return false;

    node->attach_object(entity);
    node->set_position(EffectKeyPosition(part.key));
    node->set_orientation(EffectKeyRotation(part.key));
    node->set_scale(EffectKeyScale(part.key));
    node->set_visible(1);

    auto pass = std::make_unique<v3d::RenderPass>();
    auto state = std::make_unique<v3d::TextureState>();
    // The pass holds a bare pointer to the state; textureStates_ becomes the owner below.
    pass->texture_states = {state.get()};
    node->set_tag(kEffectPartTag);

    const std::string textureName = EffectTextureName(part.key);
    LoadTexture(textureName, part.texture);
    // The state refers to its texture by name, and LoadTexture has just registered the bytes under
    // that name.
    state->set_texture_name(textureName);
    entity->set_render_pass(pass.get());
    ApplyPartHeader(part.header, *pass, *state);

    // Moving a unique_ptr leaves the object where it is, so the pointers already given to the pass
    // and the entity stay valid.
    textureStates_.push_back(std::move(state));
    renderPasses_.push_back(std::move(pass));
    names_.push_back(name);
    return true;
}

// Works like BuildPart, but the mesh comes from CreateParticleMesh instead of the file, and a
// failure is logged and costs only this emitter.
void CEffectResource::BuildEmitter(const std::string& name, const EffectEmitterRecord& emitter) {
    v3d::OctreeSceneNode* root = sceneManager_ != nullptr ? sceneManager_->get_root_node() : nullptr;
    if (root == nullptr) return;
    FreeEffectName(sceneManager_, root, name);
    engineNames_.push_back(name);
    v3d::Mesh* mesh = CreateParticleMesh(name);
    if (mesh != nullptr) meshes_.push_back(mesh);
    v3d::Entity* entity = mesh != nullptr ? sceneManager_->create_entity_from_mesh(name, mesh) : nullptr;
    v3d::OctreeSceneNode* node = root->create_child(name);
    // Submesh 0 is required because the particle system writes its quads into that submesh's
    // buffers. The mesh is known to be there once the entity is, so the last test cannot reach
    // through null.
    if (entity == nullptr || node == nullptr || mesh->get_submesh(0) == nullptr) {
        sbase::LogMsg("effect emitter %s not built: no mesh, entity or node", name.c_str());
        return;
    }
    node->attach_object(entity);
    node->set_position(EffectKeyPosition(emitter.key));
    node->set_scale(EffectKeyScale(emitter.key));
    node->set_orientation(EffectKeyRotation(emitter.key));

    auto system = std::make_unique<EmssiveParticleSystem>(entity, node, mesh);
    system->ApplyParameters(emitter.parameters);
    particleSystems_[name] = std::move(system);

    const std::string textureName = EffectTextureName(emitter.key);
    LoadTexture(textureName, emitter.texture);
    auto state = std::make_unique<v3d::TextureState>();
    state->set_texture_name(textureName);
    auto pass = std::make_unique<v3d::RenderPass>();
    pass->texture_states = {state.get()};
    pass->depth_write = 0;
    pass->culling_mode = 0;
    pass->source_blend = kEmitterSourceBlend;
    pass->destination_blend = kEmitterDestinationBlend;
    entity->set_render_pass(pass.get());

    textureStates_.push_back(std::move(state));
    renderPasses_.push_back(std::move(pass));
    names_.push_back(name);
}

// The first record to use a texture name decides its image. Paths ending in "a/fire.dds" and
// "b/fire.tga" both give "fire", and only the bytes met first are loaded.
void CEffectResource::LoadTexture(const std::string& textureName, const std::vector<uint8_t>& bytes) {
    if (loadedTextures_.contains(textureName)) return;
    if (v3d::TextureManager* textures = v3d::TextureManager::get_singleton())
        textures->load_texture_from_memory(textureName, bytes.data(), static_cast<uint32_t>(bytes.size()), 0,
                                           false);
    // Points into a record of parts_ or emitters_, so it holds only as long as that record does.
    // The entry is made even without a texture manager, and the name is then not tried again.
    loadedTextures_[textureName] = &bytes;
}

void CEffectResource::Update() {
    for (auto& [name, system] : particleSystems_) system->Update(g_pCamera, kParticleStep);
}

// For a shown effect with tracks this only hands the value to the animation. In the other cases
// each of the three setters applies the placement by itself, so setting all three applies it three
// times.
void CEffectResource::SetPosition(const v3d::Vector3& value) {
    animation_->SetPosition(value);
    if (!animation_->HasTracks() || shown_ == 0) animation_->Apply(false);
}

void CEffectResource::SetOrientation(const v3d::Quaternion& value) {
    animation_->SetOrientation(value);
    if (!animation_->HasTracks() || shown_ == 0) animation_->Apply(false);
}

void CEffectResource::SetScale(const v3d::Vector3& value) {
    animation_->SetScale(value);
    if (!animation_->HasTracks() || shown_ == 0) animation_->Apply(false);
}

void CEffectResource::SetVisible(bool visible) {
    v3d::OctreeSceneNode* root = sceneManager_ != nullptr ? sceneManager_->get_root_node() : nullptr;
    // Nodes are looked up by name on every call instead of being kept, and a part without one is
    // passed over. Emitters go through their particle systems instead.
    for (const auto& [name, part] : parts_) {
        v3d::OctreeSceneNode* node = root != nullptr ? root->get_child(name) : nullptr;
        if (node != nullptr) node->set_visible(visible ? 1 : 0);
    }
    for (auto& [name, system] : particleSystems_) system->SetNodeVisible(visible);
    visible_ = visible ? 1 : 0;
    animation_->SetVisible(visible);
    animation_->SetMeshLoop(false);
}

// loadedTextures_ points into the records of parts_ and emitters_, so the three must be emptied
// together.
void CEffectResource::Clear() {
    textureStates_.clear();
    renderPasses_.clear();
    meshes_.clear();
    names_.clear();
    particleSystems_.clear();
    parts_.clear();
    emitters_.clear();
    loadedTextures_.clear();
}

void CEffectResource::DestroyEngineObjects() {
    // After the engine has shut down (its managers go with its scene managers) there is nothing
    // left to free.
    if (v3d::MeshManager::get_singleton() == nullptr || sceneManager_ == nullptr) return;
    v3d::OctreeSceneNode* root = sceneManager_->get_root_node();
    for (const std::string& name : engineNames_) FreeEffectName(sceneManager_, root, name);
    // With the list empty, a second call frees nothing twice.
    engineNames_.clear();
}
